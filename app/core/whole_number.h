#pragma once

// The one checked reader of whole numbers from outside (server replies, stored files, packs),
// and the arithmetic that keeps sums and differences of such numbers defined.

#include <QJsonValue>
#include <QString>
#include <QtGlobal>
#include <limits>
#include <optional>

// The largest whole number a JSON number holds exactly (2^53 - 1): the top of every count, size
// and percent range, so sums and products of a few of them stay far inside qint64.
inline constexpr qint64 jsonWholeMax = 9007199254740991;

// What a count, size or percent read from outside does with a value outside its range.
enum class OutOfRange {
    Clamp, // the nearest end of the range
    Refuse, // none, as if the value were missing
};

// How a count, size or percent is checked; the defaults fit a count or a size.
struct WholeRange {
    qint64 min = 0;
    qint64 max = jsonWholeMax;
    OutOfRange outside = OutOfRange::Refuse;
    bool roundHalfAway = false; // else a fraction is truncated toward zero
};

// Every value an int, or a qint64, holds (an index or an id); beyond it, none.
inline constexpr WholeRange wholeIntRange {.min = std::numeric_limits<int>::min(),
                                           .max = std::numeric_limits<int>::max()};
inline constexpr WholeRange wholeInt64Range {.min = std::numeric_limits<qint64>::min(),
                                             .max = std::numeric_limits<qint64>::max()};

// The one reader of numbers that count, size, index or make a percent: a finite JSON number
// (truncated or rounded as the range says) or a text holding a decimal integer, checked against
// the range. Null, absent, other kinds, other text, and a value outside the range that the range
// refuses give none; no input is ever cast unchecked.
std::optional<qint64> asWhole(const QJsonValue &value, const WholeRange &range = {});
// The same rules for a number already read as a double (a database column, a computed value).
std::optional<qint64> wholeOf(double value, const WholeRange &range = {});
// The same rules for a text: optional sign and ASCII digits, white space around allowed.
std::optional<qint64> wholeOfText(const QString &text, const WholeRange &range = {});

// Sums and differences that stop at the ends of qint64 instead of overflowing.
qint64 saturatingAdd(qint64 a, qint64 b);
qint64 saturatingSub(qint64 a, qint64 b);
