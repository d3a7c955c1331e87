#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QString>

// The day a practice was finished, as stored under qv_rem_practised_day: year, month and day
// without leading zeros ("2026-1-5").
QString practiceDayKey(const QDateTime &when);
// Stores today's practiceDayKey, then runs onPracticeRecorded.
QCoro::Task<void> markPractisedToday();
// Hooks after a recorded practice; nothing is scheduled on this platform, so both complete at once.
QCoro::Task<void> onPracticeRecorded();
QCoro::Task<void> onStreakChanged(qint64 streak);
