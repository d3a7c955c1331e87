#pragma once

#include "core/whole_number.h"

#include <QJsonObject>
#include <QJsonValue>
#include <limits>

// The two ways the match screens read a server flag or an optional key.
// JSON true itself (not 1, not "true").
inline bool matchIsTrue(const QJsonValue &value)
{
    return value.isBool() && value.toBool();
}

// The key is there with a value (absent and null count as missing).
inline bool matchPresent(const QJsonValue &value)
{
    return !value.isUndefined() && !value.isNull();
}

// How many of the round's questions the learner answered (your_answered_count): never below none,
// and a count beyond an int stays a count beyond every round's end instead of wrapping to a small
// one.
inline int matchAnsweredCount(const QJsonObject &round)
{
    return int(asWhole(round.value(QStringLiteral("your_answered_count")),
                       {.min = 0, .max = std::numeric_limits<int>::max(), .outside = OutOfRange::Clamp})
                   .value_or(0));
}
