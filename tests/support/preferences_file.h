#pragma once

// A preference store's file written from outside the program, for a device that is to start in
// a given state (the demo server's signed-in device, the benches' learner): the entries as the
// store keeps them ({"t": type, "v": value}) in its file of version 1, readable by the owner only.
// Header-only, so programs outside the tests' support library can use it too.
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QString>

namespace qvtest {

inline QJsonObject prefEntry(const char *type, const QJsonValue &value)
{
    return QJsonObject { { QStringLiteral("t"), QLatin1String(type) }, { QStringLiteral("v"), value } };
}

// FOLDER/preferences.json with these entries; false when it cannot be written.
inline bool writePreferencesFile(const QString &folder, const QJsonObject &values)
{
    QSaveFile file(folder + QStringLiteral("/preferences.json"));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    file.write(QJsonDocument(QJsonObject { { QStringLiteral("version"), 1 }, { QStringLiteral("values"), values } })
                   .toJson());
    return file.commit();
}

} // namespace qvtest
