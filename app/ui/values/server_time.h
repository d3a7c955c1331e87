#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <array>
#include <optional>

// A server time. The server writes Iran time without a zone: a date alone means the end of that day
// and a time without Z or an offset is taken at +03:30. None for malformed text.
std::optional<QDateTime> parseServerDateTime(const QString &text);
// An ISO 8601 date-time (T or a space between date and time, Z or an offset), or none.
std::optional<QDateTime> parseIsoDateTime(const QString &text);
// A server time from a JSON value, in local time; none for null or unparsable text.
std::optional<QDateTime> parseServerTimeLocal(const QJsonValue &value);

// A Gregorian date (month 1-12) in the Persian solar calendar: year, month (1-12), day.
std::array<int, 3> gregorianToJalali(int year, int month, int day);

// "just now", "5 min ago", "3 h ago", "2 d ago" in the UI language, measured against Clock::now();
// "" for null or unparsable values.
QString timeAgoText(const QJsonValue &serverTime);
