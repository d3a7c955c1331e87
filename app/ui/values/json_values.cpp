/*
 * Reads loosely typed JSON values into plain C++ ones, with a strict and a lenient way for maps
 * and lists. Whole numbers go through intOf and other scalars through asText, so the rules for
 * null and for numbers sent as text sit in one place each. The strict readers throw JsonTypeError,
 * while the lenient ones skip or replace what does not fit.
 */
#include "ui/values/json_values.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <cmath>

namespace {

bool isNullish(const QJsonValue &v) { return v.isNull() || v.isUndefined(); }

// Numbers are converted directly, so a fraction is truncated; every other kind is first turned
// into text and must then read as a whole number.
std::optional<qint64> intOf(const QJsonValue &v)
{
    if (isNullish(v))
        return std::nullopt;
    if (v.isDouble())
        return asWhole(v, wholeInt64Range);
    return wholeOfText(asText(v), wholeInt64Range);
}

// All or nothing: one item of another kind throws, and the maps gathered before it are lost to the
// caller.
QList<QJsonObject> mapsOfList(const QJsonArray &array)
{
    QList<QJsonObject> out;
    out.reserve(array.size());
    for (const QJsonValue &item : array) {
        if (!item.isObject())
            throw JsonTypeError("list item is not a map");
        out.append(item.toObject());
    }
    return out;
}

QList<QJsonObject> mapItemsOfList(const QJsonArray &array)
{
    QList<QJsonObject> out;
    for (const QJsonValue &item : array) {
        if (item.isObject())
            out.append(item.toObject());
    }
    return out;
}

} // namespace

qint64 asInt(const QJsonValue &value, qint64 defaultValue) { return intOf(value).value_or(defaultValue); }

QString asText(const QJsonValue &value, const QString &defaultValue)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return defaultValue;
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    }
    return defaultValue;
}

QJsonObject asJsonMap(const QJsonValue &value)
{
    if (value.isObject())
        return value.toObject();
    if (isNullish(value))
        return QJsonObject();
    throw JsonTypeError("value is not a map");
}

QJsonObject asJsonMapOrEmpty(const QJsonValue &value) { return value.isObject() ? value.toObject() : QJsonObject(); }

QList<QJsonObject> asMapList(const QJsonValue &value)
{
    // Null is handled before the call because asMapListRequired throws on it.
    if (isNullish(value))
        return {};
    return asMapListRequired(value);
}

QList<QJsonObject> asMapListRequired(const QJsonValue &value)
{
    if (!value.isArray())
        throw JsonTypeError("value is not a list");
    return mapsOfList(value.toArray());
}

QList<QJsonObject> asMapItems(const QJsonValue &value)
{
    return value.isArray() ? mapItemsOfList(value.toArray()) : QList<QJsonObject>();
}

QList<QJsonObject> asMapItemsStrict(const QJsonValue &value)
{
    if (isNullish(value))
        return {};
    if (!value.isArray())
        throw JsonTypeError("value is not a list");
    return mapItemsOfList(value.toArray());
}

std::optional<qint64> userIdOf(const QJsonObject &record)
{
    QJsonValue v = record.value(QLatin1String("user_id"));
    // Only a null or absent user_id leads to id. A user_id that is there but unreadable gives
    // none, even when id holds a number.
    if (isNullish(v))
        v = record.value(QLatin1String("id"));
    return intOf(v);
}

bool asFlag(const QJsonValue &value)
{
    // The texts "1" and "true" and the number 2 all count as false.
    return value == QJsonValue(true) || (value.isDouble() && value.toDouble() == 1.0);
}

std::optional<QString> asTextOrNone(const QJsonValue &value)
{
    // Null and "" give none, but 0 gives "0", an empty map gives "{}" and a text of blanks is
    // kept.
    const QString text = asText(value);
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}
