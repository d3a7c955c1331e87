#pragma once

#include <QColor>
#include <QString>
#include <functional>

class QBoxLayout;
class QWidget;

// The colour of a finished round of clips by the share learned: success from 0.6, warning from
// 0.4, wrong below.
QColor clipRoundColour(double learnedShare);

// The foot of a finished round's card: "again" (primary, with the replay icon) runs again, "back"
// (secondary) closes page on its stack; both full width.
void addClipRoundButtons(QBoxLayout *col, QWidget *page, const QString &againText, std::function<void()> again,
                         const QString &backText);
