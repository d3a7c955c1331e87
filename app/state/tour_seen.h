#pragma once

#include <QString>

// The preference that records on this device that a user has seen (or declined) the guided tour:
// qv_tour_seen_<id>, the user record's numeric id in decimal (0 when the record has none).
QString tourSeenPrefKey(qint64 userId);
