#pragma once

#include <QJsonObject>
#include <optional>

// A course's places as the server's course record gives them; pure rules, no widgets.

// A course's places: none when capacity is absent, null or negative (no limit); an empty or
// non-numeric text reads as 0 (always full); one beyond what a JSON number holds exactly is that
// top.
std::optional<qint64> courseCapacity(const QJsonObject &course);
// capacity − enrolled_count held to 0 … capacity (a count below none is none); none without a
// capacity.
std::optional<qint64> courseSpotsLeft(const QJsonObject &course);
