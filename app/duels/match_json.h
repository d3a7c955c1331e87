#pragma once

#include <QJsonValue>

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
