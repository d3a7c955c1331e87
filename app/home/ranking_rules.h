#pragma once

#include <QColor>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

// The pure rules the leaderboards share: how server lists become entries, which figure a sort
// shows, and how the rows are paged.

// The map elements of a list value, in order; anything else gives no entries.
QList<QJsonObject> entryMapsOf(const QJsonValue &value);

// The sort keys, always in this order.
const QStringList &rankSortKeys();

// What a sort shows: the entry key, the icon and the colour of its figure.
struct RankMetric {
    QString key;
    QString icon;
    QColor color;
};
RankMetric rankMetricFor(const QString &sort);
qint64 rankValueOf(const QJsonObject &entry, const QString &sort);

// The rating chip's colour by band (85, 65, 45, 25 and below).
QColor ratingBandColor(qint64 rating);

// Paging of the rows after the podium: ten to a page.
struct RankPaging {
    int pages = 0;
    int shown = 0; // the clamped page index (0 with no pages)
    int first = 0; // index of the first entry of the shown page
    int end = 0; // one past the last
};
RankPaging rankPaging(int entryCount, int storedPage);

// The teachers with students, most first, at most three.
QList<QJsonObject> topTeachersOf(const QJsonValue &value);
