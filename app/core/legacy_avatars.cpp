/*
 * Finds kept user pictures by listing the image assets on a worker and storing those whose file
 * name carries a user id in one shared table. The table is filled after the worker's list has come
 * back; lookups then go from id to asset path, and from there to the file on disk. The table has
 * no lock, so filling must be over before another thread reads it.
 */
#include "core/legacy_avatars.h"

#include "core/app_paths.h"

#include <QCoroFuture>
#include <QDirIterator>
#include <QRegularExpression>
#include <QtConcurrent>

namespace {

QHash<qint64, QString> &table()
{
    static QHash<qint64, QString> t;
    return t;
}

QStringList listImageAssets(const QString &assetsDir)
{
    QStringList paths;
    // Not recursive: files in subfolders are left out, and a missing folder gives an empty list.
    QDirIterator it(assetsDir + QStringLiteral("/images"), QDir::Files);
    while (it.hasNext()) {
        it.next();
        paths.append(QStringLiteral("assets/images/") + it.fileName());
    }
    return paths;
}

} // namespace

void LegacyAvatars::fillFrom(const QStringList &assetPaths)
{
    // "user_42.png" gives 42; "user_x.png" and "user_42.old.png" do not match.
    static const QRegularExpression pattern(QStringLiteral("^assets/images/user_(\\d+)\\.\\w+$"));
    for (const QString &path : assetPaths) {
        const auto m = pattern.match(path);
        if (!m.hasMatch())
            continue;
        bool ok = false;
        const qint64 id = m.captured(1).toLongLong(&ok);
        // Digits too large for 64 bits are skipped. Of two files with the same id, the later one
        // in the list wins.
        if (ok)
            table().insert(id, path);
    }
}

void LegacyAvatars::clear()
{
    table().clear();
}

QCoro::Task<void> LegacyAvatars::load()
{
    const QString dir = AppPaths::assetsDir();
    // Named, not a temporary inside the co_await: GCC 12 destroys a lambda temporary's captures
    // there once too often (here the shared assets path, freed while still in use).
    const auto list = [dir] { return listImageAssets(dir); };
    const QStringList paths = co_await QtConcurrent::run(list);
    fillFrom(paths);
}

std::optional<QString> LegacyAvatars::assetFor(std::optional<qint64> userId)
{
    if (!userId)
        return std::nullopt;
    const auto it = table().constFind(*userId);
    if (it == table().constEnd())
        return std::nullopt;
    return *it;
}

std::optional<QString> LegacyAvatars::fileFor(std::optional<qint64> userId)
{
    const auto asset = assetFor(userId);
    if (!asset)
        return std::nullopt;
    // "assets/images/x.png" -> <assets folder>/images/x.png
    return AppPaths::assetPath(asset->mid(int(qstrlen("assets/"))));
}
