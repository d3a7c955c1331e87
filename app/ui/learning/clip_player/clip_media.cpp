/*
 * Decides what a clip address may play and writes playback times; web addresses pass unchanged,
 * while local files are compared with the clip folders by their real location.
 */
#include "ui/learning/clip_player/clip_media.h"

#include "db/local_db.h"
#include "state/pack_manager.h"
#include "core/recording_files.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <cmath>

QStringList clipMediaFolders()
{
    return {PackManager::instance().clipDir(), LocalDb::instance().folder() + QStringLiteral("/my_videos")};
}

std::optional<QString> clipMediaSource(const QString &address)
{
    const QString text = address.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return url.host().isEmpty() ? std::nullopt : std::optional<QString>(text);
    if (scheme != QLatin1String("file") || !url.host().isEmpty())
        return std::nullopt;
    // Resolves links and ".." first and is empty for a missing file, so the folder test below sees
    // the real place.
    const QString canonical = QFileInfo(url.toLocalFile()).canonicalFilePath();
    if (canonical.isEmpty() || !QFileInfo(canonical).isFile())
        return std::nullopt;
    for (const QString &folder : clipMediaFolders()) {
        const QString root = QFileInfo(folder).canonicalFilePath();
        // The added slash keeps a sibling such as "my_videos_old" from matching "my_videos".
        if (!root.isEmpty() && canonical.startsWith(root + QLatin1Char('/')))
            return canonical;
    }
    return std::nullopt;
}

QString formatClipTime(qint64 ms)
{
    // Negative times count as 0; 59,499 ms still gives 59 seconds.
    return formatMinSec(int(std::floor(double(qMax<qint64>(0, ms)) / 1000.0 + 0.5)));
}
