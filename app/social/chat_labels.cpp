/*
 * Turns a message time into the short texts shown in a thread and in a conversation row. Both
 * label functions move the time to the local zone, sort its date with dayOf(), and write the
 * numbers out through calendarDate() only when it is neither today nor yesterday.
 */
#include "social/chat_labels.h"

#include "core/clock.h"
#include "core/ui_language_state.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/digits.h"
#include "ui/values/server_time.h"

namespace {

enum class Day { today, yesterday, other };

Day dayOf(const QDate &date)
{
    const QDateTime now = Clock::now().toLocalTime();
    if (date == now.date())
        return Day::today;
    if (date == now.addSecs(-24 * 3600).date())
        return Day::yesterday;
    return Day::other;
}

// Year, month and day in the UI's calendar.
std::array<int, 3> calendarDate(const QDate &d)
{
    if (uiLang() == Lang::fa)
        return gregorianToJalali(d.year(), d.month(), d.day());
    return {d.year(), d.month(), d.day()};
}

} // namespace

bool sameLocalDay(const QDateTime &a, const QDateTime &b) { return a.toLocalTime().date() == b.toLocalTime().date(); }

QString chatDateLabelText(const QDateTime &time)
{
    // The zone is changed before the date is taken, because the day can differ: 22:30 UTC is
    // already 02:00 on the next day at UTC+3:30.
    const QDate date = time.toLocalTime().date();
    switch (dayOf(date)) {
    case Day::today: return chatText(QStringLiteral("chat_today"));
    case Day::yesterday: return chatText(QStringLiteral("chat_yesterday"));
    case Day::other: break;
    }
    const auto [y, m, d] = calendarDate(date);
    const QString sep = uiLang() == Lang::fa ? QStringLiteral("/") : QStringLiteral("-");
    // Month and day are padded before the digits are localized: 2024, 3 and 5 give 2024-03-05.
    return localizeDigits(QString::number(y) + sep + twoDigits(m) + sep + twoDigits(d));
}

QString conversationTimeLabel(const QDateTime &time)
{
    const QDateTime local = time.toLocalTime();
    switch (dayOf(local.date())) {
    case Day::today:
        return localizeDigits(twoDigits(local.time().hour()) + QLatin1Char(':') + twoDigits(local.time().minute()));
    case Day::yesterday: return chatText(QStringLiteral("chat_yesterday"));
    case Day::other: break;
    }
    const auto [y, m, d] = calendarDate(local.date());
    Q_UNUSED(y);
    return localizeDigits(twoDigits(m) + QLatin1Char('/') + twoDigits(d));
}
