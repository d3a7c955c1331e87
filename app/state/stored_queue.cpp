#include "state/stored_queue.h"

#include "core/app_paths.h"
#include "core/pref_store.h"
#include "state/client_error.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>

namespace {

// Keys are the app's own names; anything else in a file name becomes "_".
QString fileSafe(const QString &key)
{
    QString out = key;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (!((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-'))
            c = QLatin1Char('_');
    }
    return out;
}

bool writePrivateFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Queued answers are the learner's own: readable by the owner only.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// Moves an unreadable queue text out of the preferences; the name of the file it went to, or
// none when no file could be written (the text then stays under a key of its own).
QString setAside(PrefStore &prefs, const QString &key, const QString &text)
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    const QString path = unreadableQueuesDir() + QLatin1Char('/') + fileSafe(key) + QLatin1Char('-') + stamp
        + QStringLiteral(".json");
    if (writePrivateFile(path, text.toUtf8())) {
        prefs.remove(key);
        return path;
    }
    prefs.setString(key + QStringLiteral(".unreadable"), text);
    prefs.remove(key);
    return QString();
}

} // namespace

QString unreadableQueuesDir()
{
    const QString dir = AppPaths::ensureSubdir(QStringLiteral("unreadable_queues"));
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return dir;
}

QJsonArray loadStoredQueue(PrefStore &prefs, const QString &key)
{
    const std::optional<QString> text = prefs.getString(key);
    if (!text)
        return {};
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (error.error == QJsonParseError::NoError && doc.isArray())
        return doc.array();
    const QString path = setAside(prefs, key, *text);
    reportClientError(QStringLiteral("stored queue %1 is no JSON list (%2 characters); kept aside %3")
                          .arg(key)
                          .arg(text->size())
                          .arg(path.isEmpty() ? QStringLiteral("in the preferences") : QStringLiteral("in a file")));
    return {};
}

QList<QJsonObject> loadStoredQueueObjects(PrefStore &prefs, const QString &key)
{
    QList<QJsonObject> out;
    for (const QJsonValue &v : loadStoredQueue(prefs, key)) {
        if (v.isObject())
            out << v.toObject();
    }
    return out;
}
