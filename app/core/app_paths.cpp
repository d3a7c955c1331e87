#include "core/app_paths.h"

#include <QDir>
#include <QDirIterator>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString &supportOverride()
{
    static QString dir;
    return dir;
}

QString &assetsOverride()
{
    static QString dir;
    return dir;
}

} // namespace

QString AppPaths::supportDir()
{
    QString dir = supportOverride();
    if (dir.isEmpty()) {
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + QStringLiteral("/Quorivelta");
    }
    // The learner's progress, queued answers and cached server replies are theirs alone: the
    // folder is the owner's only (0700), also when an older build left it readable to others.
    static QString privateDir;
    if (dir != privateDir || !QFileInfo::exists(dir)) {
        QDir().mkpath(dir);
        if (QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            privateDir = dir;
    }
    return dir;
}

void AppPaths::setSupportDir(const QString &dir) { supportOverride() = dir; }

QString AppPaths::assetsDir()
{
    // The engine hands the app its assets folder at start (app_entry.cpp), the tests theirs.
    if (!assetsOverride().isEmpty())
        return assetsOverride();
    return QStringLiteral("assets");
}

void AppPaths::setAssetsDir(const QString &dir) { assetsOverride() = dir; }

QString AppPaths::assetPath(const QString &relative) { return assetsDir() + QLatin1Char('/') + relative; }

QString AppPaths::privateTempDir()
{
    const QString dir = ensureSubdir(QStringLiteral("tmp"));
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return dir;
}

void AppPaths::removeOldTempFiles(const QString &dir, qint64 maxAgeSecs)
{
    const QDateTime oldest = QDateTime::currentDateTimeUtc().addSecs(-maxAgeSecs);
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.lastModified().toUTC() < oldest)
            QFile::remove(info.filePath());
    }
}

QString AppPaths::ensureSubdir(const QString &relative)
{
    const QString dir = supportDir() + QLatin1Char('/') + relative;
    QDir().mkpath(dir);
    return dir;
}
