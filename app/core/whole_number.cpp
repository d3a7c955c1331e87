/*
 * Turns JSON values, texts and doubles into whole numbers checked against a WholeRange. asWhole
 * picks the route by JSON kind, and a value that fits qint64 ends in inRange, which clamps or
 * refuses. The saturating sums stand apart and share no state with the readers.
 */
#include "core/whole_number.h"

#include <QCborValue>
#include <QtNumeric>
#include <cmath>

namespace {

// Needs min <= max, which the callers test first. With a range of 0 to 100, 130 gives 100 under
// Clamp and none under Refuse.
std::optional<qint64> inRange(qint64 n, const WholeRange &range)
{
    if (n >= range.min && n <= range.max)
        return n;
    if (range.outside == OutOfRange::Refuse)
        return std::nullopt;
    return n < range.min ? range.min : range.max;
}

} // namespace

std::optional<qint64> wholeOf(double d, const WholeRange &range)
{
    if (range.min > range.max || std::isnan(d))
        return std::nullopt;
    // -2.5 becomes -3 when rounded and -2 when truncated.
    const double whole = range.roundHalfAway ? std::round(d) : std::trunc(d);
    // Beyond qint64 (infinities included) the value is past one end of any range; it is never
    // converted.
    if (whole >= 9223372036854775808.0)
        return range.outside == OutOfRange::Clamp ? std::optional<qint64>(range.max) : std::nullopt;
    if (whole < -9223372036854775808.0)
        return range.outside == OutOfRange::Clamp ? std::optional<qint64>(range.min) : std::nullopt;
    // The cast is defined only because the two tests above have turned away whatever qint64 cannot
    // hold.
    return inRange(qint64(whole), range);
}

std::optional<qint64> wholeOfText(const QString &text, const WholeRange &range)
{
    if (range.min > range.max)
        return std::nullopt;
    const QString s = text.trimmed();
    qsizetype i = 0;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        ++i;
    // Blank text and a lone sign hold no digits.
    if (i == s.size())
        return std::nullopt;
    for (qsizetype j = i; j < s.size(); ++j) {
        if (s[j] < QLatin1Char('0') || s[j] > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const qint64 n = s.toLongLong(&ok);
    // Digits beyond qint64 give none, under Clamp too.
    if (!ok)
        return std::nullopt;
    return inRange(n, range);
}

std::optional<qint64> asWhole(const QJsonValue &value, const WholeRange &range)
{
    if (value.isDouble()) {
        // A whole number the value holds exactly (a parsed integer beyond 2^53 included) is read
        // as it is, not through a double that would round it.
        if (QCborValue::fromJsonValue(value).isInteger())
            return range.min <= range.max ? inRange(value.toInteger(), range) : std::nullopt;
        return wholeOf(value.toDouble(), range);
    }
    if (value.isString())
        return wholeOfText(value.toString(), range);
    return std::nullopt;
}

qint64 saturatingAdd(qint64 a, qint64 b)
{
    qint64 out = 0;
    // A sum overflows only when both operands have the same sign, so the sign of b tells which end
    // was passed.
    if (qAddOverflow(a, b, &out))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return out;
}

qint64 saturatingSub(qint64 a, qint64 b)
{
    qint64 out = 0;
    // A difference overflows upward only when b is negative.
    if (qSubOverflow(a, b, &out))
        return b < 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return out;
}
