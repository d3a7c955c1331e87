/*
 * Turns a JSON object into compact text with a chosen key order. Two mutually recursive functions
 * append to one buffer and carry the path of the current object, which selects its key order.
 */
#include "pet/pet_json.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// A scalar's JSON text: QJsonDocument writes arrays and objects only.
QByteArray petScalarText(const QJsonValue &value)
{
    QByteArray text = QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact);
    // Cuts off the array's brackets, so the wrapped text ["a\"b"] yields "a\"b" with Qt's quoting
    // and escaping kept.
    return text.mid(1, text.size() - 2);
}

void petAppendValue(QByteArray &out, const QJsonValue &value, const QString &path, const PetKeyOrders &orders);

void petAppendObject(QByteArray &out, const QJsonObject &object, const QString &path, const PetKeyOrders &orders)
{
    out += '{';
    bool first = true;
    for (const QString &key : petOrderedKeys(object, orders.value(path))) {
        if (!first)
            out += ',';
        first = false;
        out += petScalarText(QJsonValue(key));
        out += ':';
        // The path grows by one key per level: theme inside unlock is looked up as unlock.theme.
        petAppendValue(out, object.value(key), path.isEmpty() ? key : path + QLatin1Char('.') + key, orders);
    }
    out += '}';
}

void petAppendValue(QByteArray &out, const QJsonValue &value, const QString &path, const PetKeyOrders &orders)
{
    // Arrays go to Qt whole, so objects inside them keep sorted keys whatever the orders say.
    if (value.isObject())
        petAppendObject(out, value.toObject(), path, orders);
    else if (value.isArray())
        out += QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    else
        out += petScalarText(value);
}

} // namespace

QStringList petOrderedKeys(const QJsonObject &object, const QStringList &order)
{
    QStringList keys;
    // An ordered key the object lacks is skipped, and one listed twice is written once.
    for (const QString &key : order)
        if (object.contains(key) && !keys.contains(key))
            keys << key;
    for (const QString &key : object.keys())
        if (!keys.contains(key))
            keys << key;
    return keys;
}

QByteArray petJsonText(const QJsonObject &object, const PetKeyOrders &orders)
{
    QByteArray out;
    petAppendObject(out, object, QString(), orders);
    return out;
}

