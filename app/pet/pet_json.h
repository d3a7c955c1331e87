#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

// QJsonObject keeps its keys sorted; the pet's stored and shown records have a fixed key order of
// their own. Key orders by path: "" for the top level, "look" for the object under look,
// "unlock.theme" one level deeper. Keys an order does not name follow in sorted order.
using PetKeyOrders = QHash<QString, QStringList>;

// Compact JSON text of the object with its keys in the given orders.
QByteArray petJsonText(const QJsonObject &object, const PetKeyOrders &orders = {});

// The keys of the object in the order petJsonText writes them at the top level.
QStringList petOrderedKeys(const QJsonObject &object, const QStringList &order);
