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

// A calendar date as the learner reads it: in Persian the solar date in Persian digits
// ("۱۴۰۵/۰۹/۲۶"), in English "17 Dec 2026", in German "17.12.2026". "" for an invalid date.
QString localDateText(const QDate &date);
// The date and the 24-hour clock of a time, in local time, the same way ("۱۴۰۵/۰۹/۲۶، ۰۵:۵۸").
QString localDateTimeText(const QDateTime &time);
// A stored "yyyy-MM-dd" or "yyyy-MM-dd HH:mm" text (an ISO date-time too) as localDateText or
// localDateTimeText; other text unchanged.
QString localDateTimeText(const QString &stored);

// "just now", "5 min ago", "3 h ago", "2 d ago" in the UI language, measured against Clock::now();
// "" for null or unparsable values.
QString timeAgoText(const QJsonValue &serverTime);
// The same text for a time that many seconds before Clock::now().
QString timeAgoText(qint64 secondsAgo);
