/*
 * Reads a clock field of a Duo record as whole seconds and moves both clocks on by one second,
 * keeping an absent clock apart from one that stands at 0.
 */
#include "duels/duo_clock.h"

#include "core/whole_number.h"

#include <QJsonValue>

std::optional<qint64> duoClockSeconds(const QJsonObject &state, const QString &key)
{
    const QJsonValue v = state.value(key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    return asWhole(v, {.min = 0, .max = jsonWholeMax, .outside = OutOfRange::Clamp}).value_or(0);
}

void duoClockTick(std::optional<qint64> &countdown, std::optional<qint64> &runningTime)
{
    if (countdown)
        countdown = qMax<qint64>(0, saturatingSub(*countdown, 1));
    if (runningTime)
        runningTime = saturatingAdd(*runningTime, 1);
}
