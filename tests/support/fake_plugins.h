#pragma once

// In-memory stand-ins for every platform channel. CI has no speakers, microphone, keyring or
// network manager, so tests script here what the platform would do and read back what the
// app asked of it.

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <optional>
#include <engine/messenger.h>

namespace qvtest {

namespace detail {
template <class T>
QCoro::Task<std::optional<engine::ChannelError>> catchChannelError(QCoro::Task<T> task)
{
    try {
        co_await task;
    } catch (const engine::ChannelError &e) {
        co_return e;
    } catch (const std::exception &e) {
        co_return engine::ChannelError(QStringLiteral("exception"), QString::fromUtf8(e.what()));
    }
    co_return std::nullopt;
}
} // namespace detail

// QCoro::waitFor (0.8) never returns when the task throws. Wait through this instead: the
// channel error the task ended with, or none when it succeeded.
template <class T>
std::optional<engine::ChannelError> waitForChannelError(QCoro::Task<T> task)
{
    return QCoro::waitFor(detail::catchChannelError(std::move(task)));
}

// Owns a Messenger with a fake on every channel and points Platform::setMessenger at it for
// its lifetime (the previous messenger comes back on destruction). Answers and events come
// through the event loop, as the real plugins' do.
class FakePlatform {
public:
    FakePlatform();
    ~FakePlatform();
    FakePlatform(const FakePlatform &) = delete;
    FakePlatform &operator=(const FakePlatform &) = delete;

    engine::Messenger *messenger() const;

    // Any channel: the next call of this method fails with the given error code.
    void failNext(const char *channel, const char *method, const QString &code, const QString &message = {});
    // Every call that reached a fake, as "channel method".
    QStringList calls() const;

    // Secure storage: the stored values; when unavailable every call fails with "unavailable".
    QMap<QString, QString> &secureValues();
    void setSecureStorageUnavailable(bool unavailable);

    // Connectivity: kinds as the channel names them ("wifi", "ethernet", "mobile", "other",
    // "none"); setting them publishes a change event.
    void setConnectivity(const QStringList &kinds);

    void setTimeZone(const QString &ianaId);

    // Text to speech. Utterances end "done" on the next turn of the event loop unless
    // setSpeechFinishesAtOnce(false); then finishUtterance ends them.
    struct Utterance {
        int id = 0;
        QString text;
        QString language;
        double rate = 1.0;
    };
    QList<Utterance> spoken() const;
    void setSpeechFinishesAtOnce(bool atOnce);
    void finishUtterance(int id, const QString &state = QStringLiteral("done"), const QString &error = {});
    int speechStops() const;

    // Recorder: a microphone is present unless told otherwise; stop writes a small file at the
    // path start was given and answers with it.
    void setMicrophonePresent(bool present);
    bool isRecording() const;
    QVariantMap lastRecordingArgs() const;
    // A level reading (dBFS) as the recorder publishes it while recording.
    void emitRecorderLevel(double dbfs);
    // The next stop answers with no file.
    void setNextStopWithoutFile(bool none);

    // URL launcher (the URLs it was asked to launch, allowed or not) and sharing.
    QStringList launchedUrls() const;
    QList<QVariantMap> shared() const;

    // File selection: results handed out in order; without a scripted result the user cancels.
    void enqueueOpenFilesResult(const QStringList &paths);
    void enqueueSaveFileResult(const std::optional<QString> &path);
    QList<QVariantMap> fileRequests() const;

    // Deep links.
    void setInitialLink(const std::optional<QString> &link);
    void pushLink(const QString &link);

    // Audio and video players: every call with its arguments, and events as the plugin sends.
    struct PlayerCall {
        int id = 0;
        QString method;
        QVariantMap args;
    };
    QList<PlayerCall> audioCalls() const;
    QList<PlayerCall> videoCalls() const;
    int liveAudioPlayers() const;
    int liveVideoPlayers() const;
    // Publishes a player event; extra fields (position, duration, ready, width, ...) are merged in.
    void emitAudioEvent(int id, const QString &state, const QVariantMap &extra = {});
    void emitVideoEvent(int id, const QString &state, const QVariantMap &extra = {});
    void completeAudio(int id);
    void completeVideo(int id);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace qvtest
