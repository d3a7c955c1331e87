#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <limits>
#include <optional>
#include <stdexcept>

// Tolerant readers of decoded server JSON, where numbers may come as text and lists may be missing.

// A value of the wrong kind where the reader requires one; the caller's catch handles it like any
// other bad answer.
class JsonTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A number truncated toward zero, or a text holding a decimal integer; else the default (null,
// other text, out-of-range numbers).
qint64 asInt(const QJsonValue &value, qint64 defaultValue = 0);
// Null gives the default; a text itself; numbers in their shortest form, booleans as true/false,
// maps and lists as compact JSON.
QString asText(const QJsonValue &value, const QString &defaultValue = QString());

// The largest whole number a JSON number holds exactly (2^53 - 1): the top of every count, size
// and percent range, so sums and products of a few of them stay far inside qint64.
inline constexpr qint64 jsonWholeMax = 9007199254740991;

// What a count, size or percent read from JSON does with a value outside its range.
enum class OutOfRange {
    Clamp, // the nearest end of the range
    Refuse, // none, as if the value were missing
};

// How a count, size or percent read from JSON is checked; the defaults fit a count or a size.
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

// A map as it is; null gives an empty map; any other kind throws JsonTypeError.
QJsonObject asJsonMap(const QJsonValue &value);
// A map as it is; anything else, null included, gives an empty map.
QJsonObject asJsonMapOrEmpty(const QJsonValue &value);
// A list whose items are all maps; null gives an empty list; another kind, or an item that is not a
// map, throws JsonTypeError.
QList<QJsonObject> asMapList(const QJsonValue &value);
// As asMapList, but null throws too.
QList<QJsonObject> asMapListRequired(const QJsonValue &value);
// The map items of a list, others skipped; a value that is not a list gives an empty list.
QList<QJsonObject> asMapItems(const QJsonValue &value);
// As asMapItems, but a value that is neither a list nor null throws JsonTypeError.
QList<QJsonObject> asMapItemsStrict(const QJsonValue &value);

// A JSON true, or the number 1 (some records write their flags as 0 and 1).
bool asFlag(const QJsonValue &value);
// The text of a value (as asText reads it), or none when that is empty.
std::optional<QString> asTextOrNone(const QJsonValue &value);

// A record's user id: user_id, or id when user_id is null or absent; a number truncated or a
// decimal text; none when it cannot be read.
std::optional<qint64> userIdOf(const QJsonObject &record);
