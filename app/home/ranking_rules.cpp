/*
 * Turns server JSON into what the leaderboards draw: lists are filtered down to their objects, and
 * entry counts become page bounds. A sort key picks the entry field, icon and colour together, and
 * rankValueOf reads its field through that same choice, so figure and icon agree. An unknown sort
 * falls back to points in both.
 */
#include "home/ranking_rules.h"

#include "ui/theme/palette.h"
#include "ui/values/json_values.h"

#include <QJsonArray>
#include <algorithm>

QList<QJsonObject> entryMapsOf(const QJsonValue &value)
{
    QList<QJsonObject> out;
    if (!value.isArray())
        return out;
    for (const QJsonValue &item : value.toArray())
        if (item.isObject())
            out.append(item.toObject());
    return out;
}

const QStringList &rankSortKeys()
{
    static const QStringList keys { QStringLiteral("points"), QStringLiteral("streak"), QStringLiteral("rating"),
        QStringLiteral("league") };
    return keys;
}

RankMetric rankMetricFor(const QString &sort)
{
    const Palette &pal = appPalette();
    if (sort == QLatin1String("streak"))
        return { QStringLiteral("streak_count"), QStringLiteral("local_fire_department"), pal.streak };
    if (sort == QLatin1String("rating"))
        return { QStringLiteral("overall_rating"), QStringLiteral("star"), pal.accent };
    if (sort == QLatin1String("league"))
        return { QStringLiteral("league_points"), QStringLiteral("military_tech"), QColor(0x8B, 0x5C, 0xF6) };
    return { QStringLiteral("points"), QStringLiteral("emoji_events"), pal.gold };
}

qint64 rankValueOf(const QJsonObject &entry, const QString &sort)
{
    return asInt(entry.value(rankMetricFor(sort).key));
}

QColor ratingBandColor(qint64 rating)
{
    if (rating >= 85)
        return QColor(0x58, 0xCC, 0x02);
    if (rating >= 65)
        return QColor(0xA3, 0xE6, 0x35);
    if (rating >= 45)
        return QColor(0xFB, 0xBF, 0x24);
    if (rating >= 25)
        return QColor(0xFB, 0x92, 0x3C);
    return QColor(0xFB, 0x71, 0x85);
}

// The first three entries belong to the podium and are not paged, so n + 6 is n - 3 rounded up to
// tens. With 24 entries there are 30 / 10 = 3 pages, and the last covers index 23 alone. With 3 or
// fewer there are no pages and first equals end.
RankPaging rankPaging(int entryCount, int storedPage)
{
    RankPaging p;
    const int n = std::max(0, entryCount);
    p.pages = (n + 6) / 10;
    p.shown = p.pages > 0 ? qBound(0, storedPage, p.pages - 1) : 0;
    p.first = std::min(n, 3 + 10 * p.shown);
    p.end = std::min(13 + 10 * p.shown, n);
    if (p.end < p.first)
        p.end = p.first;
    return p;
}

QList<QJsonObject> topTeachersOf(const QJsonValue &value)
{
    QList<QJsonObject> teachers;
    for (const QJsonObject &t : entryMapsOf(value))
        if (asInt(t.value(QStringLiteral("student_count"))) > 0)
            teachers.append(t);
    // The sort is stable, so teachers with equal counts keep the server's order, which also
    // decides who makes the cut.
    std::stable_sort(teachers.begin(), teachers.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return asInt(a.value(QStringLiteral("student_count"))) > asInt(b.value(QStringLiteral("student_count")));
    });
    if (teachers.size() > 3)
        teachers.resize(3);
    return teachers;
}
