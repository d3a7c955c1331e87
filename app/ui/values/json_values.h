#pragma once

#include "core/whole_number.h"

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
