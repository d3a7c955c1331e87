#include "ui/values/json_values.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <cmath>

namespace {

bool isNullish(const QJsonValue &v) { return v.isNull() || v.isUndefined(); }

std::optional<qint64> truncatedNumber(double d)
{
    // 2^63 itself is out of range; below -2^63 too.
    if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0)
        return std::nullopt;
    return qint64(std::trunc(d));
}

// Optional sign and ASCII digits only, surrounding white space allowed; no overflow.
std::optional<qint64> decimalInteger(const QString &text)
{
    const QString s = text.trimmed();
    qsizetype i = 0;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        ++i;
    if (i == s.size())
        return std::nullopt;
    for (qsizetype j = i; j < s.size(); ++j) {
        if (s[j] < QLatin1Char('0') || s[j] > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const qint64 n = s.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

std::optional<qint64> intOf(const QJsonValue &v)
{
    if (isNullish(v))
        return std::nullopt;
    if (v.isDouble())
        return truncatedNumber(v.toDouble());
    return decimalInteger(asText(v));
}

std::optional<qint64> inRange(qint64 n, const WholeRange &range)
{
    if (n >= range.min && n <= range.max)
        return n;
    if (range.outside == OutOfRange::Refuse)
        return std::nullopt;
    return n < range.min ? range.min : range.max;
}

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

std::optional<qint64> asWhole(const QJsonValue &value, const WholeRange &range)
{
    if (range.min > range.max)
        return std::nullopt;
    if (value.isDouble()) {
        const double d = value.toDouble();
        if (std::isnan(d))
            return std::nullopt;
        const double whole = range.roundHalfAway ? std::round(d) : std::trunc(d);
        // Beyond qint64 (infinities included) the value is past one end of any range; it is
        // never converted.
        if (whole >= 9223372036854775808.0)
            return range.outside == OutOfRange::Clamp ? std::optional<qint64>(range.max) : std::nullopt;
        if (whole < -9223372036854775808.0)
            return range.outside == OutOfRange::Clamp ? std::optional<qint64>(range.min) : std::nullopt;
        return inRange(qint64(whole), range);
    }
    if (!value.isString())
        return std::nullopt;
    const std::optional<qint64> n = decimalInteger(value.toString());
    return n ? inRange(*n, range) : std::nullopt;
}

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
    if (isNullish(v))
        v = record.value(QLatin1String("id"));
    return intOf(v);
}

bool asFlag(const QJsonValue &value)
{
    return value == QJsonValue(true) || (value.isDouble() && value.toDouble() == 1.0);
}

std::optional<QString> asTextOrNone(const QJsonValue &value)
{
    const QString text = asText(value);
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}
