#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

// The id and edit time of every message, each as "null" or "<length>:<text>", the messages
// joined by ",": two lists have the same signature exactly when they are the same thread.
QString messagesSignature(const QList<QJsonObject> &messages);
