#pragma once

// One media player of the audio or video plugin: the QMediaPlayer with its audio output, the
// state the app last heard, and the events it publishes. The plugin keeps these by id.

#include "common/media_support.h"
#include "common/plugin_support.h"

#include <QAudioOutput>
#include <QElapsedTimer>
#include <QMediaPlayer>
#include <QObject>
#include <functional>

namespace qvplugin {

class MediaPlayerHandle : public QObject {
public:
    // Fields the video player adds to every event (the frame size).
    using ExtraFields = std::function<void(QVariantMap &)>;

    MediaPlayerHandle(int id, engine::Messenger *messenger, const char *eventChannel, QObject *parent)
        : QObject(parent), m_id(id), m_messenger(messenger), m_eventChannel(str(eventChannel))
    {
        m_player = new QMediaPlayer(this);
        m_output = new QAudioOutput(this);
        m_player->setAudioOutput(m_output);
        connect(m_player, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState s) {
            // At the end of the media the player stops first; "completed" follows from the status.
            publish(playbackStateName(s));
        });
        connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
            if (s == QMediaPlayer::EndOfMedia)
                publish(QStringLiteral("completed"));
            else if (s == QMediaPlayer::LoadedMedia)
                publish(m_state);
        });
        connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString &) {
            if (error != QMediaPlayer::NoError)
                publish(QStringLiteral("error"));
        });
        connect(m_player, &QMediaPlayer::durationChanged, this, [this] { publish(m_state); });
        connect(m_player, &QMediaPlayer::positionChanged, this, [this] {
            // The backend reports positions many times a second; a few updates are enough for a
            // progress bar and keep the channel quiet.
            if (!m_sincePosition.isValid() || m_sincePosition.elapsed() >= m_positionIntervalMs)
                publish(m_state);
        });
    }

    ~MediaPlayerHandle() override
    {
        // No events from a player the app has let go of.
        m_player->disconnect(this);
        m_player->stop();
    }

    // Called when the app lets go of the player, possibly from inside one of this player's own
    // signals (a "completed" listener that closes the screen): silence it now, delete it once
    // the signal has returned.
    void release()
    {
        m_player->disconnect(this);
        deleteLater();
    }

    int id() const { return m_id; }
    const QString &currentState() const { return m_state; }
    QMediaPlayer *player() const { return m_player; }
    void setExtraFields(ExtraFields extra) { m_extra = std::move(extra); }
    // A screen that follows the play head closely (a sentence loop) asks for more position
    // events; the default keeps the channel quiet.
    void setPositionInterval(qint64 ms) { m_positionIntervalMs = qBound(qint64(20), ms, qint64(1000)); }
    qint64 positionInterval() const { return m_positionIntervalMs; }

    void publish(const QString &state)
    {
        m_state = state;
        m_sincePosition.start();
        QVariantMap event = playerEvent(m_id, m_player, state);
        if (m_extra)
            m_extra(event);
        m_messenger->publishEvent(m_eventChannel, event);
    }

    static bool isSharedMethod(const QString &m)
    {
        static const QStringList methods = {QStringLiteral("setSource"), QStringLiteral("play"), QStringLiteral("pause"),
                                            QStringLiteral("stop"), QStringLiteral("seek"), QStringLiteral("setVolume"),
                                            QStringLiteral("setRate")};
        return methods.contains(m);
    }

    // The calls both players share (isSharedMethod); false for any other method.
    bool handle(const engine::MethodCall &call, const std::shared_ptr<engine::MethodResult> &result)
    {
        const QVariantMap args = call.args();
        const QString &m = call.method;
        if (m == QLatin1String("setSource")) {
            const QUrl url = mediaSource(args.value(QStringLiteral("url")).toString());
            if (url.isEmpty()) {
                result->error(str(engine::channels::kRejected), QStringLiteral("media plays only from http(s) or a local file"));
                return true;
            }
            m_player->setSource(url);
            m_state = QStringLiteral("stopped");
            result->success();
        } else if (m == QLatin1String("play")) {
            m_player->play();
            result->success();
        } else if (m == QLatin1String("pause")) {
            m_player->pause();
            result->success();
        } else if (m == QLatin1String("stop")) {
            m_player->stop();
            result->success();
        } else if (m == QLatin1String("seek")) {
            m_player->setPosition(qMax<qint64>(0, args.value(QStringLiteral("position")).toLongLong()));
            result->success();
        } else if (m == QLatin1String("setVolume")) {
            m_output->setVolume(float(qBound(0.0, args.value(QStringLiteral("volume")).toDouble(), 1.0)));
            result->success();
        } else if (m == QLatin1String("setRate")) {
            const double rate = args.value(QStringLiteral("rate")).toDouble();
            if (!(rate > 0.0)) {
                invalidArguments(result, QStringLiteral("rate must be above 0"));
                return true;
            }
            m_player->setPlaybackRate(qBound(0.25, rate, 4.0));
            result->success();
        } else {
            return false;
        }
        return true;
    }

private:
    int m_id;
    engine::Messenger *m_messenger;
    QString m_eventChannel;
    QMediaPlayer *m_player;
    QAudioOutput *m_output;
    QString m_state = QStringLiteral("stopped");
    QElapsedTimer m_sincePosition;
    qint64 m_positionIntervalMs = 200;
    ExtraFields m_extra;
};

} // namespace qvplugin
