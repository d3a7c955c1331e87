/*
 * Runs a step after a delay through a replaceable scheduler if one is set, else through a QTimer.
 */
#include "games/game_delays.h"

#include <QPointer>
#include <QTimer>

namespace games {

namespace {

DelayScheduler &schedulerSlot()
{
    static DelayScheduler scheduler;
    return scheduler;
}

} // namespace

void setDelayScheduler(DelayScheduler scheduler)
{
    schedulerSlot() = std::move(scheduler);
}

void afterDelay(QObject *owner, int ms, std::function<void()> step)
{
    if (!owner)
        return;
    if (schedulerSlot()) {
        // The scheduler may call back after the owner died, so the guard drops the step.
        QPointer<QObject> guard(owner);
        schedulerSlot()(owner, ms, [guard, step = std::move(step)] {
            if (guard)
                step();
        });
        return;
    }
    QTimer::singleShot(ms, owner, std::move(step));
}

} // namespace games
