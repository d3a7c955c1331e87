#pragma once

// Small pieces the teacher's tool screens (hub, analytics, profile, suggestions, partner rooms)
// share beside the kit of dash_kit.h and dash_controls.h.

#include "teacher/dash_kit.h"

#include <QColor>
#include <QJsonValue>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

// A teacher screen that loads again on request: a refresh button in its app bar (named
// refreshName) and F5 run reload() for a teacher, as does the page's opening. The button hides
// while the teacher notice is shown.
class RefreshingDashPage : public DashPage {
    Q_OBJECT
public:
    explicit RefreshingDashPage(const QString &refreshName, QWidget *parent = nullptr);

protected:
    // Starts the screen's load (its own loads drop the replies of older ones).
    virtual void reload() = 0;
    void startLoads() override { reload(); }
    void gateShown(bool teacher) override;

private:
    void refresh();
    QWidget *m_refresh = nullptr;
};

// A number of a server map, or none when the value is missing or not a number (text included).
std::optional<double> numberOrNone(const QJsonValue &value);

// Text from the server or another user, plain, in the theme font; wrapped to at most maxLines
// lines (0: no limit) with an ellipsis. leftToRight: read and aligned left to right in every UI
// language (German prompts and questions).
QWidget *serverText(
    const QString &text, qreal size, int weight, const QColor &color, int maxLines = 0, bool leftToRight = false);

// The content in a card of the tool screens (named name), with 12 of space below it.
QWidget *cardWithGap(QWidget *content, const char *name);
