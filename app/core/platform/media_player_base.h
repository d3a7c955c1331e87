#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

namespace platform_detail {
class Notice;
}

// What the audio and the video player have in common: one platform player, created when the
// object is, released when it is destroyed, with the last state the platform reported.
// Commands throw engine::ChannelError; a source that is neither http(s) nor a local file
// fails with engine::channels::kRejected.
class MediaPlayerBase : public QObject {
    Q_OBJECT
public:
    enum class State { Idle, Stopped, Playing, Paused, Completed, Error };
    Q_ENUM(State)

    ~MediaPlayerBase() override;

    // An http(s) address or a local file path.
    QCoro::Task<void> setSource(QString source);
    QCoro::Task<void> play();
    QCoro::Task<void> pause();
    QCoro::Task<void> stop();
    QCoro::Task<void> seek(qint64 positionMs);
    QCoro::Task<void> setVolume(double volume); // 0..1
    QCoro::Task<void> setRate(double rate);     // 1.0 = normal speed

    State state() const { return m_state; }
    bool isPlaying() const { return m_state == State::Playing; }
    // The source is loaded and can play.
    bool isReady() const { return m_ready; }
    qint64 position() const { return m_position; }
    qint64 duration() const { return m_duration; }
    QString errorString() const { return m_error; }

Q_SIGNALS:
    void stateChanged(MediaPlayerBase::State state);
    void positionChanged(qint64 positionMs);
    void durationChanged(qint64 durationMs);
    void completed();
    void errorOccurred(const QString &message);
    // After every report of the platform, whatever changed.
    void changed();

    // The platform player exists (or could not be created).
    void creationSettled();

protected:
    // discard: releases what a creation answer handed over when this object is already gone.
    MediaPlayerBase(const char *channel, const char *events, void (*discard)(const QVariant &answer), QObject *parent);

    int playerId() const { return m_id; }
    QCoro::Task<int> waitForPlayer();
    QCoro::Task<void> send(const char *method, QVariantMap args = {});
    virtual void adoptCreation(const QVariant &answer);
    virtual void readEvent(const QVariantMap &event);

private:
    void onEvent(const QVariant &event);
    void settleCreation();

    const char *m_channel;
    int m_id = 0;
    bool m_creating = true;
    QList<QPointer<platform_detail::Notice>> m_creationWaits;
    QString m_createError;
    QString m_createErrorCode;
    State m_state = State::Idle;
    bool m_ready = false;
    qint64 m_position = 0;
    qint64 m_duration = 0;
    QString m_error;
};
