#pragma once

// Small pieces the teacher's tool screens (hub, analytics, profile, suggestions, partner rooms)
// share beside the kit of dash_kit.h and dash_controls.h.

#include <QColor>
#include <QJsonValue>
#include <QString>
#include <functional>
#include <optional>

class DashPage;
class QLabel;
class QWidget;

// A refresh button in the page's app bar and F5, both running refresh. The button is given back
// so the page can hide it while the teacher notice is shown.
QWidget *addRefreshAction(DashPage *page, const QString &objectName, std::function<void()> refresh);

// A number of a server map, or none when the value is missing or not a number (text included).
std::optional<double> numberOrNone(const QJsonValue &value);

// Text from the server or another user, plain, in the theme font; wrapped to at most maxLines
// lines (0: no limit) with an ellipsis. leftToRight: read and aligned left to right in every UI
// language (German prompts and questions).
QWidget *serverText(const QString &text, qreal size, int weight, const QColor &color, int maxLines = 0,
    bool leftToRight = false);

// The content in a card of the tool screens (named name), with 12 of space below it.
QWidget *cardWithGap(QWidget *content, const char *name);
