/*
 * Turns server time texts into QDateTime values, and dates and ages into display text in the UI
 * language. A JSON value passes through parseServerTimeLocal, parseServerDateTime and
 * parseIsoDateTime in turn. A failed parse comes back as nullopt, which timeAgoText turns into an
 * empty string. Persian dates take the extra step through gregorianToJalali.
 */
#include "ui/values/server_time.h"

#include "core/clock.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

std::optional<QDateTime> parseIsoDateTime(const QString &text)
{
    QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!t.isValid())
        return std::nullopt;
    return t;
}

std::optional<QDateTime> parseServerDateTime(const QString &text)
{
    static const QRegularExpression zone(QStringLiteral("(Z|[+-]\\d\\d:?\\d\\d)$"));
    QString s = text.trimmed();
    // Ten characters are taken as a date alone: "2026-12-17" ends up as
    // "2026-12-17T23:59:59+03:30", which is 20:29:59 UTC.
    if (s.size() == 10)
        s += QStringLiteral(" 23:59:59");
    if (!zone.match(s).hasMatch()) {
        s.replace(QLatin1Char(' '), QLatin1Char('T'));
        s += QStringLiteral("+03:30");
    }
    return parseIsoDateTime(s);
}

std::optional<QDateTime> parseServerTimeLocal(const QJsonValue &value)
{
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    const auto t = parseServerDateTime(asText(value));
    if (!t)
        return std::nullopt;
    return t->toLocalTime();
}

std::array<int, 3> gregorianToJalali(int gy, int gm, int gd)
{
    static const int daysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    // A month outside 1-12 would read past the table; keep it in range instead.
    gm = std::clamp(gm, 1, 12);
    // From March on the year's own leap day has passed, so the leap-year count below must include
    // the current year; in January and February it must not.
    const long long gy2 = gm > 2 ? gy + 1 : gy;
    long long days = 355666 + 365LL * gy + (gy2 + 3) / 4 - (gy2 + 99) / 100 + (gy2 + 399) / 400 + gd
        + daysBefore[gm - 1];
    // 12053 days are 33 solar years with 8 leap days, and 1461 are four years with one. 2026-12-17
    // gives days = 1095999, which is 90 cycles (year 1375) and 11229 days, then 7 blocks of four
    // years (1403) and 1002 days.
    long long jy = -1595 + 33 * (days / 12053);
    days %= 12053;
    jy += 4 * (days / 1461);
    days %= 1461;
    // The first year of a block has 366 days, hence the day taken off before dividing by 365. In
    // the example 1002 adds 2 years (1405) and leaves day 271.
    if (days > 365) {
        jy += (days - 1) / 365;
        days = (days - 1) % 365;
    }
    int jm;
    int jd;
    // The first six months have 31 days, 186 in all. Day 271 is 85 days past them: month 7 + 2 =
    // 9, day 1 + 25 = 26, so 1405/09/26.
    if (days < 186) {
        jm = int(1 + days / 31);
        jd = int(1 + days % 31);
    } else {
        jm = int(7 + (days - 186) / 30);
        jd = int(1 + (days - 186) % 30);
    }
    return {int(jy), jm, jd};
}

QString timeAgoText(const QJsonValue &serverTime)
{
    const auto t = parseServerTimeLocal(serverTime);
    if (!t)
        return QString();
    return timeAgoText(t->secsTo(Clock::now()));
}

QString timeAgoText(qint64 secs)
{
    // A time in the future gives negative seconds and lands here too.
    if (secs < 60)
        return textFor(QStringLiteral("match_ago_now"));
    const qint64 minutes = secs / 60;
    if (minutes < 60)
        return textFor(QStringLiteral("match_ago_m"), {{QStringLiteral("n"), localizeDigits(minutes)}});
    const qint64 hours = minutes / 60;
    // Divisions round down, so 47 hours read as 1 day.
    if (hours > 23)
        return textFor(QStringLiteral("match_ago_d"), {{QStringLiteral("n"), localizeDigits(hours / 24)}});
    return textFor(QStringLiteral("match_ago_h"), {{QStringLiteral("n"), localizeDigits(hours)}});
}

QString localDateText(const QDate &date)
{
    if (!date.isValid())
        return QString();
    switch (uiLang()) {
    case Lang::fa: {
        const std::array<int, 3> j = gregorianToJalali(date.year(), date.month(), date.day());
        return toPersianDigits(
            QString::number(j[0]) + QLatin1Char('/') + twoDigits(j[1]) + QLatin1Char('/') + twoDigits(j[2]));
    }
    case Lang::de:
        return date.toString(QStringLiteral("dd.MM.yyyy"));
    case Lang::en:
        break;
    }
    return QLocale(QLocale::English).toString(date, QStringLiteral("d MMM yyyy"));
}

QString localDateTimeText(const QDateTime &time)
{
    if (!time.isValid())
        return QString();
    // Convert before taking the date, because the local day can differ from the stored one around
    // midnight.
    const QDateTime local = time.toLocalTime();
    QString clock = twoDigits(local.time().hour()) + QLatin1Char(':') + twoDigits(local.time().minute());
    if (uiLang() == Lang::fa)
        return localDateText(local.date()) + QStringLiteral("، ") + toPersianDigits(clock);
    return localDateText(local.date()) + QStringLiteral(", ") + clock;
}

QString localDateTimeText(const QString &stored)
{
    const QString text = stored.trimmed();
    // A date alone has no time to convert, so it is shown as the same calendar day in every time
    // zone.
    if (text.size() == 10) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        return date.isValid() ? localDateText(date) : stored;
    }
    // This form carries no zone and is read as local time, so the clock is shown as stored.
    QDateTime at = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
    if (!at.isValid())
        at = QDateTime::fromString(text, Qt::ISODateWithMs);
    return at.isValid() ? localDateTimeText(at) : stored;
}
