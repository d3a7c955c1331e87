#pragma once

// What the audio and video player plugins share: which sources they accept and how a
// player's state is told to the app.

#include <QDir>
#include <QMediaPlayer>
#include <QString>
#include <QUrl>
#include <QVariantMap>

namespace qvplugin {

// Media comes over http(s) or from a local file; any other scheme gives an empty URL.
inline QUrl mediaSource(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    if (QDir::isAbsolutePath(trimmed) && !trimmed.contains(QLatin1String("://")))
        return QUrl::fromLocalFile(trimmed);
    const QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty())
        return url;
    if (scheme == QLatin1String("file") && url.isLocalFile())
        return url;
    return {};
}

inline bool mediaReady(QMediaPlayer::MediaStatus status)
{
    return status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferingMedia
        || status == QMediaPlayer::BufferedMedia || status == QMediaPlayer::EndOfMedia;
}

// state: the playback state, "completed" at the end of the media, "error" after a failure.
inline QVariantMap playerEvent(int id, const QMediaPlayer *player, const QString &state)
{
    QVariantMap event;
    event.insert(QStringLiteral("id"), id);
    event.insert(QStringLiteral("state"), state);
    event.insert(QStringLiteral("position"), player->position());
    event.insert(QStringLiteral("duration"), player->duration());
    event.insert(QStringLiteral("ready"), mediaReady(player->mediaStatus()));
    if (player->error() != QMediaPlayer::NoError)
        event.insert(QStringLiteral("error"), player->errorString());
    return event;
}

inline QString playbackStateName(QMediaPlayer::PlaybackState state)
{
    switch (state) {
    case QMediaPlayer::PlayingState:
        return QStringLiteral("playing");
    case QMediaPlayer::PausedState:
        return QStringLiteral("paused");
    default:
        return QStringLiteral("stopped");
    }
}

} // namespace qvplugin
