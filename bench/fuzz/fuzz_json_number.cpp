// libFuzzer target: asWhole, the checked reader of counts, sizes and percents, and asInt. The first
// bytes choose a range and its rules; the rest is read as a raw double (any bit pattern: NaN,
// infinities, huge and tiny values), as a text, or as JSON numbers. Each answer is checked against
// a plain reference computed in long double (exact for every qint64 and every whole double). A
// parsed JSON integer is held exactly and read exactly.
#include "ui/values/json_values.h"

#include <QCborValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

[[noreturn]] void fail(const char *what, double d)
{
    std::fprintf(stderr, "asWhole: %s (value %.17g)\n", what, d);
    std::abort();
}

void check(const QJsonValue &value, const WholeRange &range)
{
    const std::optional<qint64> got = asWhole(value, range);
    (void)asInt(value);
    if (got && (*got < range.min || *got > range.max))
        fail("answer outside the range", value.toDouble());
    if (!value.isDouble() || range.min > range.max)
        return;
    const double d = value.toDouble();
    if (std::isnan(d)) {
        if (got)
            fail("a number from NaN", d);
        return;
    }
    // A parsed integer beyond 2^53 is held exactly and read exactly; any other number through
    // its double.
    const bool exact = QCborValue::fromJsonValue(value).isInteger();
    const long double whole = exact ? (long double)value.toInteger()
                                    : range.roundHalfAway ? std::round(d) : std::trunc(d);
    const long double lo = (long double)range.min;
    const long double hi = (long double)range.max;
    std::optional<qint64> expected;
    if (whole >= lo && whole <= hi)
        expected = qint64(whole);
    else if (range.outside == OutOfRange::Clamp)
        expected = whole < lo ? range.min : range.max;
    if (got != expected)
        fail("answer differs from the reference", d);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 17)
        return 0;
    qint64 a = 0;
    qint64 b = 0;
    std::memcpy(&a, data, 8);
    std::memcpy(&b, data + 8, 8);
    const uint8_t rules = data[16];
    WholeRange range;
    // Mostly ordered ranges, sometimes a reversed one (which reads nothing).
    range.min = (rules & 8) || a <= b ? a : b;
    range.max = (rules & 8) || a <= b ? b : a;
    if (rules & 16) {
        range.min = 0;
        range.max = (rules & 32) ? 100 : jsonWholeMax;
    }
    range.outside = (rules & 1) ? OutOfRange::Clamp : OutOfRange::Refuse;
    range.roundHalfAway = rules & 2;
    const char *rest = reinterpret_cast<const char *>(data + 17);
    const size_t restSize = size - 17;
    switch ((rules >> 2) & 1) {
    case 0:
        if (restSize >= 8) {
            double d = 0;
            std::memcpy(&d, rest, 8);
            check(QJsonValue(d), range);
        }
        check(QJsonValue(QString::fromUtf8(rest, qsizetype(restSize))), range);
        break;
    case 1: {
        const QByteArray list = QByteArray("[") + QByteArray(rest, qsizetype(restSize)) + "]";
        const QJsonDocument doc = QJsonDocument::fromJson(list);
        for (const QJsonValue &v : doc.array())
            check(v, range);
        break;
    }
    }
    return 0;
}
