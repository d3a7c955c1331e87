/*
 * Shows seconds as clock text and removes single files, throwing when a removal is refused.
 */
#include "core/recording_files.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

QString formatMinSec(int seconds)
{
    const int s = qMax(0, seconds);
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

void deleteFileSync(const QString &path)
{
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    // exists() follows links, so a link whose target is gone looks missing; the second test still
    // lets it be removed.
    if (!info.exists() && !info.isSymLink())
        return;
    if (info.isDir() && !info.isSymLink())
        throw std::runtime_error("deleteFileSync: not a file: " + path.toStdString());
    QFile file(path);
    if (!file.remove())
        throw std::runtime_error("deleteFileSync: " + file.errorString().toStdString());
}
