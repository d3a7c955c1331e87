#pragma once

#include <QCoroTask>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

// The app's recording settings: AAC-LC in an MPEG-4 audio file (".m4a") at 128000 bit/s,
// 44100 Hz, 2 channels, unless a caller asks for WAV.
struct RecordingSettings {
    enum class Encoder { AacMpeg4, Wav };
    Encoder encoder = Encoder::AacMpeg4;
    int bitRate = 128000;
    int sampleRate = 44100;
    int numChannels = 2;

    static RecordingSettings wav()
    {
        RecordingSettings s;
        s.encoder = Encoder::Wav;
        return s;
    }
    QString fileSuffix() const { return encoder == Encoder::Wav ? QStringLiteral(".wav") : QStringLiteral(".m4a"); }
};

// The level readings of a running recording, until cancelled (or the owner goes).
class RecorderLevelSubscription : public QObject {
    Q_OBJECT
public:
    RecorderLevelSubscription(std::function<void(double dbfs)> onLevel, QObject *owner);
    ~RecorderLevelSubscription() override;
    void cancel();
    bool isActive() const { return bool(m_connection); }

private:
    QMetaObject::Connection m_connection;
};

// The microphone. One recording at a time. Failures throw engine::ChannelError; codes from
// engine::channels::audio_recorder: kNoInput (no microphone), kBusy (already recording).
class AudioRecorder {
public:
    // True when a microphone is connected.
    static QCoro::Task<bool> hasPermission();
    // Completes once recording runs.
    static QCoro::Task<void> start(QString path, RecordingSettings settings = {});
    // The finished file, or none when nothing was recording.
    static QCoro::Task<std::optional<QString>> stop();
    // Stops and removes the unfinished file.
    static QCoro::Task<void> cancel();
    static QCoro::Task<bool> isRecording();
    // The input's peak in dBFS about every 120 ms while a recording runs, on the UI thread.
    static RecorderLevelSubscription *subscribeLevels(QObject *owner, std::function<void(double dbfs)> onLevel);

    // A new file path in the app's own folder (mode 0700), never the shared temp folder:
    // prefix ("hw_", "fb_", "try_", ...; letters, digits, '_' and '-' only), time, random part.
    static QString newRecordingPath(const QString &prefix, const RecordingSettings &settings = {});
};
