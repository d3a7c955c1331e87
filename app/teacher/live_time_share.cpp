/*
 * Turns a record's remaining time into a fraction for the time bar, returning 0 early when the
 * time is absent or the length is unusable.
 */
#include "teacher/live_time_share.h"

#include "core/whole_number.h"

#include <QJsonValue>
#include <algorithm>

double liveTimeShare(const QJsonObject &record, qint64 sinceMs)
{
    const QJsonValue left = record.value(QStringLiteral("left_ms"));
    if (left.isUndefined() || left.isNull())
        return 0;
    const qint64 secs = asWhole(record.value(QStringLiteral("secs")), wholeInt64Range).value_or(0);
    if (secs <= 0)
        return 0;
    // Times below none are none left; the top stays where a difference cannot overflow.
    const qint64 leftMs = asWhole(left, {.min = 0, .max = jsonWholeMax, .outside = OutOfRange::Clamp}).value_or(0);
    const qint64 remaining = std::max<qint64>(0, saturatingSub(leftMs, sinceMs));
    // Left 15000, since 5000 and secs 20 give 10000 / 20000 = 0.5; a negative sinceMs could exceed
    // 1 without the clamp.
    return std::clamp(double(remaining) / (double(secs) * 1000.0), 0.0, 1.0);
}
