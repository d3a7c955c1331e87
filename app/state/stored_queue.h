#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

class PrefStore;

// The offline queues kept as JSON lists in the preferences (the Outbox, pending grades, game
// plays, pet actions) are read through here, so no stored text is overwritten by the next save
// just because this version could not read it.

// The elements of the list stored under key; none when the key is absent. A text that is no
// JSON list is moved aside into the support folder (unreadable_queues/<key>-<UTC time>.json,
// mode 0600), reported once through the client error report, and the key is removed so the
// queue starts empty beside it.
QJsonArray loadStoredQueue(PrefStore &prefs, const QString &key);
// The same, keeping the elements that are JSON objects: a malformed element drops only itself.
QList<QJsonObject> loadStoredQueueObjects(PrefStore &prefs, const QString &key);
// Where loadStoredQueue puts the texts it could not read.
QString unreadableQueuesDir();
