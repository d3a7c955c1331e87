#pragma once

#include <QDateTime>
#include <QString>

// The day label of a chat thread for a time: "Today", "Yesterday", else the date in full (the
// Persian solar date yyyy/mm/dd in the Persian UI, else yyyy-mm-dd), in the UI's digits.
QString chatDateLabelText(const QDateTime &time);
// The time of a conversation row: hh:mm today, "Yesterday", else mm/dd (Persian solar month and
// day in the Persian UI) without a year; digits in the UI's.
QString conversationTimeLabel(const QDateTime &time);
// The same local calendar day.
bool sameLocalDay(const QDateTime &a, const QDateTime &b);
