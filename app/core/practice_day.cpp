#include "core/practice_day.h"

#include "core/clock.h"
#include "core/pref_store.h"

QString practiceDayKey(const QDateTime &when)
{
    const QDate d = when.date();
    return QStringLiteral("%1-%2-%3").arg(d.year()).arg(d.month()).arg(d.day());
}

QCoro::Task<void> onPracticeRecorded() { co_return; }

QCoro::Task<void> onStreakChanged(qint64) { co_return; }

QCoro::Task<void> markPractisedToday()
{
    PrefStore::instance().setString(QStringLiteral("qv_rem_practised_day"), practiceDayKey(Clock::now().toLocalTime()));
    co_await onPracticeRecorded();
}
