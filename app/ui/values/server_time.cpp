#include "ui/values/server_time.h"

#include "core/clock.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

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
    const long long gy2 = gm > 2 ? gy + 1 : gy;
    long long days = 355666 + 365LL * gy + (gy2 + 3) / 4 - (gy2 + 99) / 100 + (gy2 + 399) / 400 + gd
        + daysBefore[gm - 1];
    long long jy = -1595 + 33 * (days / 12053);
    days %= 12053;
    jy += 4 * (days / 1461);
    days %= 1461;
    if (days > 365) {
        jy += (days - 1) / 365;
        days = (days - 1) % 365;
    }
    int jm;
    int jd;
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
    const qint64 secs = t->secsTo(Clock::now());
    if (secs < 60)
        return textFor(QStringLiteral("match_ago_now"));
    const qint64 minutes = secs / 60;
    if (minutes < 60)
        return textFor(QStringLiteral("match_ago_m"), {{QStringLiteral("n"), localizeDigits(minutes)}});
    const qint64 hours = minutes / 60;
    if (hours > 23)
        return textFor(QStringLiteral("match_ago_d"), {{QStringLiteral("n"), localizeDigits(hours / 24)}});
    return textFor(QStringLiteral("match_ago_h"), {{QStringLiteral("n"), localizeDigits(hours)}});
}
