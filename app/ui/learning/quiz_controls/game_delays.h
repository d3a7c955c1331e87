#pragma once

// The delayed steps of the game screens (star reveals, a message's end, a pause between
// boards). They run through a QTimer bound to the owner, so a closed screen's steps never run;
// tests install a scheduler of their own and move its time by hand.

#include <QJsonObject>
#include <QObject>
#include <functional>

namespace games {

using DelayScheduler = std::function<void(QObject *owner, int ms, std::function<void()> step)>;

// None restores the QTimer scheduler.
void setDelayScheduler(DelayScheduler scheduler);
// Runs step after ms on the UI thread unless owner is gone by then.
void afterDelay(QObject *owner, int ms, std::function<void()> step);

// A finish answer's stars, held to 0..3.
int answerStars(const QJsonObject &answer);
// Reveals a finish answer's stars one by one: star k at 500 + 380·k ms with the success cue,
// each only while current() still holds; show gets k.
void revealStars(QObject *owner, const QJsonObject &answer, std::function<bool()> current, std::function<void(int)> show);

} // namespace games
