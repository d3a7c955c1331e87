/*
 * Compares path texts with a slash ending the folder, so /data/files2 is not inside /data/files;
 * an empty argument gives false.
 */
#include "db/path_inside.h"

#include <QDir>
#include <QFileInfo>

bool isPathInside(const QString &file, const QString &folder)
{
    if (file.isEmpty() || folder.isEmpty())
        return false;
    const QString clean = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
    QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    return clean.startsWith(root) && clean.size() > root.size();
}
