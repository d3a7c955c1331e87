/*
 * Runs delayed steps through one process-wide slot, using the installed scheduler when it is set
 * and a single-shot QTimer otherwise, and queues the star reveal on top of that.
 */
#include "ui/learning/quiz_controls/game_delays.h"

#include "ui/kit/press_controls.h"
#include "ui/values/json_values.h"

#include <algorithm>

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
        // The installed scheduler may call the step at any later time, so the wrapper checks the
        // owner again then.
        QPointer<QObject> guard(owner);
        schedulerSlot()(owner, ms, [guard, step = std::move(step)] {
            if (guard)
                step();
        });
        return;
    }
    QTimer::singleShot(ms, owner, std::move(step));
}

int answerStars(const QJsonObject &answer)
{
    return int(std::clamp<qint64>(asInt(answer.value(QStringLiteral("stars"))), 0, 3));
}

void revealStars(QObject *owner, const QJsonObject &answer, std::function<bool()> current, std::function<void(int)> show)
{
    const int stars = answerStars(answer);
    for (int k = 1; k <= stars; ++k) {
        // Three stars queue steps at 880, 1260 and 1640 ms at once; zero stars queue nothing.
        afterDelay(owner, 500 + 380 * k, [current, show, k] {
            if (!current())
                return;
            hapticFeedback(HapticKind::success);
            show(k);
        });
    }
}

} // namespace games
