#pragma once

#include <QJsonObject>

// The share of a live question's time that is left, as a pure rule: a state record's left_ms (the
// milliseconds left when the record was made) less sinceMs, over its secs; 0 … 1, and 0 when
// either is missing or secs is not above 0.
double liveTimeShare(const QJsonObject &record, qint64 sinceMs);
