#pragma once

// The delayed steps of the word-game screens (star reveals, a message's end, a pause between
// boards). They run through a QTimer bound to the owner, so a closed screen's steps never run;
// tests install a scheduler of their own and move its time by hand.

#include <QObject>
#include <functional>

namespace games {

using DelayScheduler = std::function<void(QObject *owner, int ms, std::function<void()> step)>;

// None restores the QTimer scheduler.
void setDelayScheduler(DelayScheduler scheduler);
// Runs step after ms on the UI thread unless owner is gone by then.
void afterDelay(QObject *owner, int ms, std::function<void()> step);

} // namespace games
