#include "audio_recorder/audio_recorder_plugin.h"

#include "audio_recorder/wav_conform.h"
#include "common/plugin_support.h"

#include <QAudioDevice>
#include <QAudioInput>
#include <QAudioSource>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaRecorder>
#include <QTimer>
#include <QUrl>
#include <cmath>
#include <engine/engine.h>
#include <optional>
#include <utility>

namespace ch = engine::channels::audio_recorder;
using qvplugin::str;

namespace {

// Starting and stopping go through the media backend's pipeline; if it never reports back,
// the caller hears a failure instead of waiting for good. A start waits for the input's first
// sound, which a busy machine can hold back for seconds.
constexpr int kStartTimeLimitMs = 15000;
constexpr int kStopTimeLimitMs = 5000;
// A try whose pipeline gets no sound while the level reader has heard this much of the same
// input is stuck (it writes nothing, and about one pipeline in four is so on this back end) and
// replaced; one that hears nothing at all (neither does the level reader) is replaced only after
// the longer wait, since the input itself may be slow to start. The start's time limit ends the
// tries.
constexpr int kStuckAfterHeardMs = 1500;
constexpr int kSoundWaitMs = 6000;
constexpr int kStartCheckMs = 250;
constexpr int kMaxAttempts = 8;

class AudioRecorderPlugin : public QObject {
public:
    explicit AudioRecorderPlugin(engine::Messenger *messenger) : QObject(messenger), m_messenger(messenger) {}

    void handle(const engine::MethodCall &call, std::shared_ptr<engine::MethodResult> result)
    {
        const QString &m = call.method;
        if (m == QLatin1String(ch::kHasPermission))
            result->success(!QMediaDevices::audioInputs().isEmpty());
        else if (m == QLatin1String(ch::kIsRecording))
            result->success(isRecording());
        else if (m == QLatin1String(ch::kStart))
            start(call.args(), result);
        else if (m == QLatin1String(ch::kStop))
            stop(result, false);
        else if (m == QLatin1String(ch::kCancel))
            stop(result, true);
        else
            result->notImplemented();
    }

private:
    bool isRecording() const { return m_recorder && m_recorder->recorderState() != QMediaRecorder::StoppedState; }

    void ensureObjects()
    {
        if (m_recorder)
            return;
        m_session = new QMediaCaptureSession(this);
        m_input = new QAudioInput(this);
        m_recorder = new QMediaRecorder(this);
        m_session->setAudioInput(m_input);
        m_session->setRecorder(m_recorder);
        connect(m_recorder, &QMediaRecorder::recorderStateChanged, this, &AudioRecorderPlugin::stateChanged);
        connect(m_recorder, &QMediaRecorder::durationChanged, this, [this](qint64 ms) {
            if (m_recorder->recorderState() != QMediaRecorder::RecordingState)
                return;
            if (ms > 0 && m_pendingStart) {
                confirmStart();
                return;
            }
            if (!m_pendingStart)
                publish(QStringLiteral("recording"), ms);
        });
        connect(m_recorder, &QMediaRecorder::errorOccurred, this, [this](QMediaRecorder::Error, const QString &text) {
            m_lastError = text;
            if (auto pending = std::exchange(m_pendingStart, nullptr))
                pending->error(str(engine::channels::kFailed), QStringLiteral("recording did not start: %1").arg(text));
        });
    }

    void start(const QVariantMap &args, const std::shared_ptr<engine::MethodResult> &result)
    {
        if (isRecording() || m_pendingStart || m_pendingStop) {
            result->error(str(ch::kBusy), QStringLiteral("a recording is already running"));
            return;
        }
        const QString path = args.value(QStringLiteral("path")).toString();
        const QFileInfo info(path);
        if (path.isEmpty() || !info.isAbsolute() || !info.absoluteDir().exists() || info.isDir()) {
            qvplugin::invalidArguments(result, QStringLiteral("the recording needs an absolute file path in an existing folder"));
            return;
        }
        const QAudioDevice device = QMediaDevices::defaultAudioInput();
        if (device.isNull()) {
            result->error(str(ch::kNoInput), QStringLiteral("no microphone is connected"));
            return;
        }
        const bool wav = args.value(QStringLiteral("encoder")).toString() == QLatin1String("wav");
        if (wav) {
            m_format.setFileFormat(QMediaFormat::Wave);
            m_format.setAudioCodec(QMediaFormat::AudioCodec::Wave);
        } else {
            m_format.setFileFormat(QMediaFormat::Mpeg4Audio);
            m_format.setAudioCodec(QMediaFormat::AudioCodec::AAC);
        }
        m_bitRate = qBound(16000, args.value(QStringLiteral("bitRate"), 128000).toInt(), 320000);
        m_channels = qBound(1, args.value(QStringLiteral("numChannels"), 2).toInt(), 2);
        m_sampleRate = qBound(8000, args.value(QStringLiteral("sampleRate"), 44100).toInt(), 96000);
        // Some media back ends record WAV in the device's own shape whatever they are told (the
        // GStreamer one of Qt 6.4 does): the finished file is brought to the asked one.
        m_wavShape = wav ? std::optional<std::pair<int, int>>({ m_channels, m_sampleRate }) : std::nullopt;
        m_device = device;
        m_path = info.absoluteFilePath();
        m_lastError.clear();
        m_cancelling = false;
        m_pendingStart = result;
        m_attempt = 0;
        startLevels(device);
        beginAttempt();
        armTimeLimit(kStartTimeLimitMs);
    }

    // One try at recording into m_path. Now and then the media back end sets a pipeline up that
    // never receives a sound from the input while a second reader of the same input does; such a
    // pipeline is dropped and a fresh one tried, as long as the start's time limit allows.
    void beginAttempt()
    {
        ensureObjects();
        m_input->setDevice(m_device);
        m_recorder->setMediaFormat(m_format);
        m_recorder->setEncodingMode(QMediaRecorder::ConstantBitRateEncoding);
        m_recorder->setAudioBitRate(m_bitRate);
        m_recorder->setAudioSampleRate(m_sampleRate);
        m_recorder->setAudioChannelCount(m_channels);
        m_recorder->setOutputLocation(QUrl::fromLocalFile(m_path));
        m_recorder->record();
        ++m_attempt;
        m_attemptClock.start();
        m_attemptLevelBytes = m_levelBytes;
        if (!m_startCheck) {
            m_startCheck = new QTimer(this);
            m_startCheck->setInterval(kStartCheckMs);
            connect(m_startCheck, &QTimer::timeout, this, [this] { checkStart(); });
        }
        m_startCheck->start();
    }

    void checkStart()
    {
        if (!m_pendingStart) {
            m_startCheck->stop();
            return;
        }
        if (m_attempt >= kMaxAttempts)
            return;
        readLevels();
        const qint64 heardMs = m_levelSource ? m_levelSource->format().durationForBytes(qint32(m_levelBytes - m_attemptLevelBytes)) / 1000 : 0;
        if (heardMs < kStuckAfterHeardMs && m_attemptClock.elapsed() < kSoundWaitMs)
            return;
        qInfo("audio recorder: no sound reached the recorder in %lld ms (the input gave %lld ms), trying a fresh recorder",
              qint64(m_attemptClock.elapsed()), heardMs);
        dropObjects();
        QFile::remove(m_path);
        beginAttempt();
    }

    void dropObjects()
    {
        if (m_recorder)
            disconnect(m_recorder, nullptr, this, nullptr);
        delete std::exchange(m_recorder, nullptr);
        delete std::exchange(m_session, nullptr);
        delete std::exchange(m_input, nullptr);
    }

    // The recorder itself reports no levels: a second reader of the same input measures the
    // peak of each interval for the level events.
    void startLevels(const QAudioDevice &device)
    {
        stopLevels();
        QAudioFormat format;
        format.setSampleRate(16000);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        if (!device.isFormatSupported(format))
            format = device.preferredFormat();
        m_levelSource = new QAudioSource(device, format, this);
        m_levelPeak = 0;
        m_levelBytes = 0;
        m_attemptLevelBytes = 0;
        m_levelIo = m_levelSource->start();
        if (!m_levelIo) {
            stopLevels();
            return;
        }
        connect(m_levelIo, &QIODevice::readyRead, this, [this] { readLevels(); });
        m_levelTimer = new QTimer(this);
        m_levelTimer->setInterval(ch::kLevelIntervalMs);
        connect(m_levelTimer, &QTimer::timeout, this, [this] {
            readLevels();
            const double peak = m_levelPeak;
            m_levelPeak = 0;
            QVariantMap event;
            event.insert(QStringLiteral("state"), QStringLiteral("level"));
            event.insert(QStringLiteral("level"), peak > 0 ? qMax(-160.0, 20.0 * std::log10(peak)) : -160.0);
            m_messenger->publishEvent(str(ch::kEvents), event);
        });
        m_levelTimer->start();
    }

    void readLevels()
    {
        if (!m_levelIo || !m_levelSource)
            return;
        const QByteArray bytes = m_levelIo->readAll();
        m_levelBytes += bytes.size();
        const QAudioFormat f = m_levelSource->format();
        const int bytesPerSample = f.bytesPerSample();
        if (bytesPerSample <= 0)
            return;
        const char *data = bytes.constData();
        const qsizetype count = bytes.size() / bytesPerSample;
        for (qsizetype i = 0; i < count; ++i) {
            const float v = f.normalizedSampleValue(data + i * bytesPerSample);
            m_levelPeak = qMax(m_levelPeak, double(std::fabs(v)));
        }
    }

    void stopLevels()
    {
        if (m_levelTimer) {
            m_levelTimer->stop();
            m_levelTimer->deleteLater();
            m_levelTimer = nullptr;
        }
        if (m_levelSource) {
            m_levelSource->stop();
            m_levelSource->deleteLater();
            m_levelSource = nullptr;
        }
        m_levelIo = nullptr;
    }

    void stop(const std::shared_ptr<engine::MethodResult> &result, bool cancel)
    {
        if (!isRecording() && !m_pendingStart) {
            // Nothing runs: no file, and a file an earlier stop handed over stays the app's.
            result->success();
            return;
        }
        if (m_pendingStop) {
            result->error(str(ch::kBusy), QStringLiteral("the recording is already stopping"));
            return;
        }
        if (auto pending = std::exchange(m_pendingStart, nullptr))
            pending->error(str(engine::channels::kFailed), QStringLiteral("the recording was stopped before it started"));
        m_cancelling = cancel;
        m_pendingStop = result;
        stopLevels();
        m_recorder->stop();
        armTimeLimit(kStopTimeLimitMs);
    }

    void publish(const QString &state, qint64 durationMs)
    {
        QVariantMap event;
        event.insert(QStringLiteral("state"), state);
        event.insert(QStringLiteral("duration"), durationMs);
        m_messenger->publishEvent(str(ch::kEvents), event);
    }

    void stateChanged(QMediaRecorder::RecorderState state)
    {
        if (state == QMediaRecorder::RecordingState) {
            // The backend says "recording" as soon as it has set the pipeline up, before the
            // input delivers anything (on a busy machine, seconds later): the start completes
            // once sound reaches the encoder, so nothing said before that is lost.
            if (m_recorder->duration() > 0)
                confirmStart();
            return;
        }
        if (state != QMediaRecorder::StoppedState)
            return;
        stopLevels();
        publish(QStringLiteral("stopped"), m_recorder->duration());
        if (auto pending = std::exchange(m_pendingStart, nullptr)) {
            pending->error(str(engine::channels::kFailed),
                           QStringLiteral("recording did not start: %1").arg(m_lastError.isEmpty() ? QStringLiteral("stopped") : m_lastError));
        }
        finishStop();
    }

    void confirmStart()
    {
        publish(QStringLiteral("recording"), m_recorder->duration());
        if (auto pending = std::exchange(m_pendingStart, nullptr))
            pending->success();
    }

    void finishStop()
    {
        auto pending = std::exchange(m_pendingStop, nullptr);
        const QString actual = m_recorder->actualLocation().toLocalFile();
        const QString path = actual.isEmpty() ? m_path : actual;
        if (m_cancelling) {
            QFile::remove(path);
            if (pending)
                pending->success();
            return;
        }
        const bool exists = QFileInfo::exists(path);
        if (exists && m_wavShape)
            qvplugin::conformWavFile(path, m_wavShape->first, m_wavShape->second);
        if (pending)
            pending->success(exists ? QVariant(path) : QVariant());
    }

    void armTimeLimit(int ms)
    {
        const int generation = ++m_generation;
        QTimer::singleShot(ms, this, [this, generation] {
            if (generation != m_generation)
                return;
            if (auto pending = std::exchange(m_pendingStart, nullptr)) {
                m_recorder->stop();
                pending->error(str(engine::channels::kFailed), QStringLiteral("the recorder did not start in time"));
            }
            if (m_pendingStop)
                finishStop();
        });
    }

    engine::Messenger *m_messenger;
    QMediaCaptureSession *m_session = nullptr;
    QAudioInput *m_input = nullptr;
    QMediaRecorder *m_recorder = nullptr;
    std::shared_ptr<engine::MethodResult> m_pendingStart;
    std::shared_ptr<engine::MethodResult> m_pendingStop;
    QString m_path;
    QString m_lastError;
    bool m_cancelling = false;
    // Channels and sample rate a WAV recording was asked for.
    std::optional<std::pair<int, int>> m_wavShape;
    QAudioDevice m_device;
    QMediaFormat m_format;
    int m_bitRate = 128000;
    int m_channels = 1;
    int m_sampleRate = 44100;
    int m_attempt = 0;
    int m_generation = 0;
    QAudioSource *m_levelSource = nullptr;
    QIODevice *m_levelIo = nullptr;
    QTimer *m_levelTimer = nullptr;
    double m_levelPeak = 0;
    // What the level reader has read since it opened, and at the start of the current try.
    qint64 m_levelBytes = 0;
    qint64 m_attemptLevelBytes = 0;
    QElapsedTimer m_attemptClock;
    QTimer *m_startCheck = nullptr;
};

} // namespace

void registerAudioRecorderPlugin(engine::PluginRegistrar *registrar)
{
    qvplugin::installHandler(registrar->messenger(), ch::kChannel, new AudioRecorderPlugin(registrar->messenger()));
}

QV_PLUGIN_ENTRY(audio_recorder, registerAudioRecorderPlugin)
