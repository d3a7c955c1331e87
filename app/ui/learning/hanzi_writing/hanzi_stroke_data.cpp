/*
 * Parses a character's strokes and medians from JSON, sizes and maps the writing cell, and judges
 * whether a drawn line matches an expected stroke. Parsing is all or nothing, so accepted data has
 * equally many strokes and medians, and no median without points. matchStroke() compares two lines
 * through the distance and direction helpers, with limits in data units rather than cell pixels.
 */
#include "ui/learning/hanzi_writing/hanzi_stroke_data.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

double strokeDistance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

double strokeDistanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double len2 = ab.x() * ab.x() + ab.y() * ab.y();
    if (len2 == 0)
        return strokeDistance(p, a);
    const QPointF ap = p - a;
    // The clamp holds the nearest point on the segment. From (0, 0) to (10, 0), the point (14, 3)
    // gives t = 1 and a distance of 5, not the 3 to the endless line.
    const double t = std::clamp((ap.x() * ab.x() + ap.y() * ab.y()) / len2, 0.0, 1.0);
    return strokeDistance(p, a + ab * t);
}

double strokeDistanceToLine(QPointF p, const QList<QPointF> &line)
{
    if (line.size() == 1)
        return strokeDistance(p, line.first());
    double best = std::numeric_limits<double>::infinity();
    for (qsizetype i = 0; i + 1 < line.size(); ++i)
        best = std::min(best, strokeDistanceToSegment(p, line.at(i), line.at(i + 1)));
    return best;
}

double strokeLineLength(const QList<QPointF> &line)
{
    double total = 0;
    for (qsizetype i = 0; i + 1 < line.size(); ++i)
        total += strokeDistance(line.at(i), line.at(i + 1));
    return total;
}

double strokeCosine(QPointF u, QPointF v)
{
    const double lu = std::hypot(u.x(), u.y());
    const double lv = std::hypot(v.x(), v.y());
    // A step without length has no direction and counts as neutral, which also avoids dividing by
    // zero.
    if (lu == 0 || lv == 0)
        return 0;
    return (u.x() * v.x() + u.y() * v.y()) / (lu * lv);
}

} // namespace

std::optional<HanziStrokeData> HanziStrokeData::fromJson(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonValue strokes = doc.object().value(QLatin1String("strokes"));
    const QJsonValue medians = doc.object().value(QLatin1String("medians"));
    if (!strokes.isArray() || !medians.isArray())
        return std::nullopt;
    const QJsonArray strokeList = strokes.toArray();
    const QJsonArray medianList = medians.toArray();
    // The painter indexes medians by outline number, so unequal counts are refused here.
    if (strokeList.isEmpty() || strokeList.size() != medianList.size())
        return std::nullopt;
    HanziStrokeData data;
    for (const QJsonValue &s : strokeList) {
        if (!s.isString())
            return std::nullopt;
        data.strokes << s.toString();
    }
    for (const QJsonValue &m : medianList) {
        const QJsonArray points = m.toArray();
        if (!m.isArray() || points.isEmpty())
            return std::nullopt;
        QList<QPointF> line;
        for (const QJsonValue &p : points) {
            const QJsonArray xy = p.toArray();
            if (!p.isArray() || xy.size() != 2 || !xy.at(0).isDouble() || !xy.at(1).isDouble())
                return std::nullopt;
            line << QPointF(xy.at(0).toDouble(), xy.at(1).toDouble());
        }
        data.medians << line;
    }
    return data;
}

QString hanziDataKey(char32_t codePoint)
{
    // Lowercase hex without prefix or padding, so U+4E00 becomes 4e00.
    return QString::number(uint(codePoint), 16);
}

QList<char32_t> hanziPadCharacters(const QString &text)
{
    QList<char32_t> chars;
    // Going through UCS-4 keeps characters beyond the 16 bit range whole. Repeated characters each
    // stay in the list.
    for (char32_t c : text.toUcs4()) {
        if (!QChar::isSpace(c))
            chars << c;
    }
    return chars;
}

int padCellSize(double screenWidth, int count)
{
    const double available = std::clamp(screenWidth - 56, 0.0, 560.0);
    const int n = std::clamp(count, 1, 99);
    // A width of 400 with 3 cells leaves 344, and 344 / 3 - 8 rounds down to 106. The lower bound
    // of 96 wins even when the cells then no longer fit in one row.
    return std::clamp(int(std::floor(available / n - 8)), 96, 220);
}

QPointF hanziDataToCell(QPointF data, double side)
{
    const double s = (side - 16) / 1024;
    return { 8 + s * data.x(), side - 8 - s * (data.y() + 124) };
}

QPointF hanziCellToData(QPointF cell, double side)
{
    // Exact inverse of hanziDataToCell(). The side must not be 16, where the scale becomes zero.
    const double s = (side - 16) / 1024;
    return { (cell.x() - 8) / s, (side - 8 - cell.y()) / s - 124 };
}

bool matchStroke(const QList<QPointF> &drawn, const QList<QPointF> &expected, int strokeIndex, double tolerance)
{
    if (drawn.size() < 2 || expected.isEmpty())
        return false;

    double sum = 0;
    for (QPointF p : drawn)
        sum += strokeDistanceToLine(p, expected);
    // The first stroke may lie twice as far off on average, as nothing is written yet to align it
    // with.
    const double limit = (strokeIndex == 0 ? 350.0 : 175.0) * tolerance;
    if (sum / drawn.size() > limit)
        return false;

    if (strokeDistance(expected.first(), drawn.first()) > 250 * tolerance)
        return false;
    if (strokeDistance(expected.last(), drawn.last()) > 250 * tolerance)
        return false;

    if (expected.size() >= 2) {
        double cosines = 0;
        // Each drawn step takes its best agreement with any expected segment, and the mean must be
        // above zero. A straight stroke drawn backwards scores -1 throughout and fails.
        for (qsizetype i = 0; i + 1 < drawn.size(); ++i) {
            const QPointF u = drawn.at(i + 1) - drawn.at(i);
            double best = -std::numeric_limits<double>::infinity();
            for (qsizetype j = 0; j + 1 < expected.size(); ++j)
                best = std::max(best, strokeCosine(u, expected.at(j + 1) - expected.at(j)));
            cosines += best;
        }
        if (cosines / (drawn.size() - 1) <= 0)
            return false;
    }

    // Refuses strokes that are too short; the added 25 softens the ratio for tiny ones. At
    // tolerance 1 and an expected length of 200, drawing 50 gives 75 / 225 = 0.33 and fails, while
    // 60 gives 0.38 and passes.
    const double ratio = tolerance * (strokeLineLength(drawn) + 25) / (strokeLineLength(expected) + 25);
    return ratio >= 0.35;
}
