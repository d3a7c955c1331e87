/*
 * Holds one process-wide optional folder path: init() fills it once the directory exists, folder()
 * hands out a copy, and it stays empty until init() or setFolder() has run.
 */
#include "core/photo_cache.h"

#include "core/app_paths.h"

#include <QDir>

namespace {
std::optional<QString> &folderRef()
{
    static std::optional<QString> f;
    return f;
}
} // namespace

QCoro::Task<void> PhotoCache::init()
{
    const QString path = AppPaths::supportDir() + QStringLiteral("/photos");
    if (QDir().mkpath(path))
        folderRef() = path;
    else
        folderRef() = std::nullopt;
    co_return;
}

std::optional<QString> PhotoCache::folder()
{
    return folderRef();
}

void PhotoCache::setFolder(std::optional<QString> folder)
{
    folderRef() = std::move(folder);
}
