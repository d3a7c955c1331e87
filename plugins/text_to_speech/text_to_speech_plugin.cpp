/*
 * Speaks text with espeak-ng and plays it through Qt's audio output. speak() answers with an
 * utterance id and posts the synthesis to a single worker thread; the samples come back queued to
 * synthesized() on the plugin's thread, which plays them from a buffer, and finish() ends the
 * utterance. One utterance is current at a time, and m_current decides whether a late result, sink
 * signal or timer still counts. A shared atomic flag stops a synthesis from the other thread. Work
 * that touches espeak-ng has to go through SpeechWorker::post(), because the library's state is
 * global.
 */
#include "text_to_speech/text_to_speech_plugin.h"

#include "common/plugin_support.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cmath>
#include <engine/engine.h>
#include <espeak-ng/speak_lib.h>

namespace ch = engine::channels::text_to_speech;
using qvplugin::str;

namespace {

// The app's language codes and the espeak-ng voices that read them.
QByteArray espeakVoiceFor(const QString &language)
{
    // "en_US" becomes "en-us", whose primary part is "en"; "zh-TW" gives "zh" and so the voice
    // "cmn".
    const QString code = language.trimmed().toLower().replace(QLatin1Char('_'), QLatin1Char('-'));
    const QString primary = code.section(QLatin1Char('-'), 0, 0);
    if (primary == QLatin1String("zh") || primary == QLatin1String("cmn"))
        return "cmn";
    if (primary == QLatin1String("en"))
        return code == QLatin1String("en-us") ? "en-us" : "en";
    // The region is dropped, so "de-AT" asks for "de"; a language without a voice shows up as an
    // error in synthesize().
    return primary.toLatin1();
}

const QStringList &appLanguages()
{
    static const QStringList codes = {QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("zh"),
                                      QStringLiteral("tr"), QStringLiteral("fa")};
    return codes;
}

// ---- synthesis, on one worker thread for the whole process (espeak-ng keeps global state) ----

struct SynthOutcome {
    QByteArray pcm; // 16-bit mono samples
    int sampleRate = 0;
    QString error;
    bool cancelled = false;
};

// The way from synthesize() to synthCallback(): both pointers are set just for the length of one
// espeak_Synth() call and are null otherwise.
thread_local QByteArray *t_pcm = nullptr;
thread_local const std::atomic_bool *t_cancel = nullptr;

// Runs inside espeak_Synth() on the worker thread, once per chunk of samples. The samples belong
// to espeak-ng, so they are copied; a call with null samples marks the end of the text.
int synthCallback(short *samples, int count, espeak_EVENT *)
{
    if (samples && count > 0 && t_pcm)
        t_pcm->append(reinterpret_cast<const char *>(samples), qsizetype(count) * qsizetype(sizeof(short)));
    return t_cancel && t_cancel->load() ? 1 : 0; // 1 makes espeak-ng stop this text
}

class SpeechWorker {
public:
    static SpeechWorker &instance()
    {
        if (!s_instance) {
            s_instance = new SpeechWorker;
            // Before the application object goes: end espeak-ng on its own thread and join it.
            qAddPostRoutine([] { delete std::exchange(s_instance, nullptr); });
        }
        return *s_instance;
    }
    // Null until the first speech call and again after shutdown, so a caller can wait for the
    // worker without starting one.
    static SpeechWorker *existing() { return s_instance; }

    // Runs f on the worker thread.
    template <class F>
    void post(F &&f)
    {
        QMetaObject::invokeMethod(m_context, std::forward<F>(f), Qt::QueuedConnection);
    }
    // Waits until everything posted before has run.
    void drain()
    {
        // Must not be called on the worker thread itself: it would wait for its own event loop and
        // never return.
        QMetaObject::invokeMethod(m_context, [] {}, Qt::BlockingQueuedConnection);
    }

    // Worker thread only.
    SynthOutcome synthesize(const QString &text, const QByteArray &voice, int wordsPerMinute, const std::atomic_bool *cancel)
    {
        SynthOutcome out;
        if (!ensureInitialized(&out.error))
            return out;
        // Voice and rate are global in espeak-ng, and availableLanguages() changes the voice too,
        // so both are set anew for each text.
        if (espeak_SetVoiceByName(voice.constData()) != EE_OK) {
            out.error = QStringLiteral("no voice for the language \"%1\"").arg(QString::fromLatin1(voice));
            return out;
        }
        espeak_SetParameter(espeakRATE, wordsPerMinute, 0);
        const QByteArray utf8 = text.toUtf8();
        // In synchronous mode espeak_Synth() returns only after the last callback, so out.pcm is
        // then complete and the pointers into this call can be cleared.
        t_pcm = &out.pcm;
        t_cancel = cancel;
        // The size counts the closing zero byte: "abc" passes 4.
        const espeak_ERROR rc = espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                                             espeakCHARS_UTF8, nullptr, nullptr);
        t_pcm = nullptr;
        t_cancel = nullptr;
        // A stop asked for through the flag is not reported as a failure, whatever espeak_Synth()
        // returned.
        out.cancelled = cancel && cancel->load();
        if (rc != EE_OK && !out.cancelled)
            out.error = QStringLiteral("speech synthesis failed (%1)").arg(int(rc));
        out.sampleRate = m_sampleRate;
        return out;
    }

    QStringList availableLanguages()
    {
        QStringList out;
        QString error;
        if (!ensureInitialized(&error))
            return out;
        // Answers in the app's codes, not the voice names: "zh" is listed if the voice "cmn"
        // loads.
        for (const QString &code : appLanguages()) {
            if (espeak_SetVoiceByName(espeakVoiceFor(code).constData()) == EE_OK)
                out << code;
        }
        return out;
    }

private:
    SpeechWorker()
    {
        m_thread.setObjectName(QStringLiteral("qv-speech"));
        m_context = new QObject;
        m_context->moveToThread(&m_thread);
        // m_context lives on the worker thread and must be deleted there, which Qt still does for
        // deferred deletions as the thread ends.
        QObject::connect(&m_thread, &QThread::finished, m_context, &QObject::deleteLater);
        m_thread.start();
    }

    ~SpeechWorker()
    {
        // espeak_Terminate() needs the worker's event loop, so it comes before quit(); the
        // blocking call also lets earlier posts finish first.
        if (m_initialized)
            QMetaObject::invokeMethod(m_context, [] { espeak_Terminate(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    static inline SpeechWorker *s_instance = nullptr;
    bool ensureInitialized(QString *error)
    {
        // There is one attempt only: a failed start is remembered, and later calls get the same
        // error without trying again.
        if (!m_initTried) {
            m_initTried = true;
            // Synchronous retrieval: espeak-ng hands us the samples and never opens a sound
            // device itself, so it cannot hang on a machine without one. DONT_EXIT keeps it from
            // ending the process when its data is missing.
            m_sampleRate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
            m_initialized = m_sampleRate > 0;
            if (m_initialized)
                espeak_SetSynthCallback(synthCallback);
        }
        if (!m_initialized)
            *error = QStringLiteral("the speech engine (espeak-ng) could not start");
        return m_initialized;
    }

    QThread m_thread;
    QObject *m_context = nullptr;
    bool m_initTried = false;
    bool m_initialized = false;
    int m_sampleRate = 0;
};

// ---- playback, on the UI thread ----

// espeak-ng gives 16-bit mono; a device that does not take that gets the samples resampled
// (linearly, plenty for speech) and spread over its channels.
QByteArray convertPcm(const QByteArray &mono16, int inRate, const QAudioFormat &out)
{
    const auto *in = reinterpret_cast<const qint16 *>(mono16.constData());
    const qsizetype inCount = mono16.size() / 2;
    if (inCount == 0 || inRate <= 0 || out.sampleRate() <= 0 || out.channelCount() <= 0)
        return {};
    // Input samples per output frame: 22050 Hz into 44100 Hz gives 0.5, so 100 samples become 200
    // frames.
    const double step = double(inRate) / double(out.sampleRate());
    const qsizetype outFrames = qsizetype(double(inCount) / step);
    const int channels = out.channelCount();
    QByteArray bytes(outFrames * channels * out.bytesPerSample(), Qt::Uninitialized);
    char *dst = bytes.data();
    for (qsizetype i = 0; i < outFrames; ++i) {
        const double pos = double(i) * step;
        const qsizetype j = qsizetype(pos);
        const double frac = pos - double(j);
        // Frame 3 at step 0.5 lies at 1.5, halfway between samples 1 and 2. qMin() repeats the
        // last sample where j + 1 would run past the end.
        const double a = in[qMin(j, inCount - 1)];
        const double b = in[qMin(j + 1, inCount - 1)];
        // Scales to -1.0 up to just below 1.0, which keeps the Int32 case below in range without a
        // clamp.
        const float v = float((a + (b - a) * frac) / 32768.0);
        for (int c = 0; c < channels; ++c) {
            switch (out.sampleFormat()) {
            case QAudioFormat::UInt8:
                *reinterpret_cast<quint8 *>(dst) = quint8(qBound(0, int(std::lround(v * 127.0f)) + 128, 255));
                break;
            case QAudioFormat::Int16:
                *reinterpret_cast<qint16 *>(dst) = qint16(qBound(-32768, int(std::lround(v * 32767.0f)), 32767));
                break;
            case QAudioFormat::Int32:
                *reinterpret_cast<qint32 *>(dst) = qint32(double(v) * 2147483647.0);
                break;
            case QAudioFormat::Float:
                *reinterpret_cast<float *>(dst) = v;
                break;
            default:
                return {};
            }
            dst += out.bytesPerSample();
        }
    }
    return bytes;
}

// Lives on the messenger's thread; the worker reaches it only by queued calls. An accepted speak()
// gets an id, a "started" event if playback begins, and one final "done", "stopped" or "error"
// unless the plugin is destroyed first.
class TextToSpeechPlugin : public QObject {
public:
    explicit TextToSpeechPlugin(engine::Messenger *messenger) : QObject(messenger), m_messenger(messenger) {}

    ~TextToSpeechPlugin() override
    {
        // Whatever the worker still does for us ends quickly; its answers to this object are
        // dropped with it.
        cancelSynthesis();
        // The worker's jobs hold this object as a bare pointer, so they must have run before it
        // goes. The flag is raised first, or this would wait for a long text to be synthesised in
        // full.
        if (SpeechWorker *worker = SpeechWorker::existing())
            worker->drain();
        stopPlayback();
    }

    void handle(const engine::MethodCall &call, std::shared_ptr<engine::MethodResult> result)
    {
        if (call.method == QLatin1String(ch::kSpeak))
            speak(call.args(), result);
        else if (call.method == QLatin1String(ch::kStop))
            stop(result);
        else if (call.method == QLatin1String(ch::kLanguages))
            languages(result);
        else
            result->notImplemented();
    }

private:
    void speak(const QVariantMap &args, const std::shared_ptr<engine::MethodResult> &result)
    {
        const QString text = args.value(QStringLiteral("text")).toString().trimmed();
        if (text.isEmpty()) {
            qvplugin::invalidArguments(result, QStringLiteral("nothing to say"));
            return;
        }
        double rate = args.value(QStringLiteral("rate"), 1.0).toDouble();
        if (!std::isfinite(rate) || rate <= 0.0)
            rate = 1.0;
        rate = qBound(0.1, rate, 2.0);
        // In espeak-ng's words per minute, where normal is 175: rate 2.0 gives 350, while 0.2
        // gives 35 and is raised to the minimum of 80.
        const int wpm = qBound(espeakRATE_MINIMUM, int(std::lround(espeakRATE_NORMAL * rate)), espeakRATE_MAXIMUM);
        const QByteArray voice = espeakVoiceFor(args.value(QStringLiteral("language")).toString());

        // The old utterance is ended while m_current still holds its id; finish() ignores any
        // other id, and the "stopped" event would be lost.
        if (m_current)
            finish(m_current, QStringLiteral("stopped"));
        const int id = ++m_nextUtterance;
        m_current = id;
        // A new flag for each utterance: resetting the old one could revive a cancelled job that
        // has not yet looked at it.
        m_cancel = std::make_shared<std::atomic_bool>(false);
        result->success(id);

        std::shared_ptr<std::atomic_bool> cancel = m_cancel;
        TextToSpeechPlugin *receiver = this;
        SpeechWorker::instance().post([receiver, id, text, voice, wpm, cancel] {
            SynthOutcome outcome = SpeechWorker::instance().synthesize(text, voice, wpm, cancel.get());
            QMetaObject::invokeMethod(
                receiver, [receiver, id, outcome = std::move(outcome)] { receiver->synthesized(id, outcome); },
                Qt::QueuedConnection);
        });
    }

    void stop(const std::shared_ptr<engine::MethodResult> &result)
    {
        if (m_current)
            finish(m_current, QStringLiteral("stopped"));
        result->success();
    }

    void languages(const std::shared_ptr<engine::MethodResult> &result)
    {
        TextToSpeechPlugin *receiver = this;
        // The worker only collects the codes; the answer is given back on the plugin's thread. An
        // engine that cannot start gives an empty list, not an error.
        SpeechWorker::instance().post([receiver, result] {
            const QStringList codes = SpeechWorker::instance().availableLanguages();
            QMetaObject::invokeMethod(receiver, [result, codes] { result->success(codes); }, Qt::QueuedConnection);
        });
    }

    void synthesized(int id, const SynthOutcome &outcome)
    {
        if (id != m_current)
            return; // stopped or replaced meanwhile; its end was already told
        if (!outcome.error.isEmpty()) {
            finish(id, QStringLiteral("error"), outcome.error);
            return;
        }
        if (outcome.pcm.isEmpty()) {
            finish(id, QStringLiteral("done"));
            return;
        }
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull()) {
            finish(id, QStringLiteral("error"), QStringLiteral("no audio output device"));
            return;
        }
        QAudioFormat format;
        format.setSampleRate(outcome.sampleRate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        QByteArray pcm = outcome.pcm;
        if (!device.isFormatSupported(format)) {
            format = device.preferredFormat();
            pcm = convertPcm(outcome.pcm, outcome.sampleRate, format);
            if (pcm.isEmpty()) {
                finish(id, QStringLiteral("error"), QStringLiteral("the audio device takes no format we can give it"));
                return;
            }
        }
        // The sink pulls from this buffer while playing, so it has to stay open and alive until
        // stopPlayback().
        m_buffer = new QBuffer(this);
        m_buffer->setData(pcm);
        m_buffer->open(QIODevice::ReadOnly);
        m_sink = new QAudioSink(device, format, this);
        connect(m_sink, &QAudioSink::stateChanged, this, [this, id](QAudio::State state) {
            if (id != m_current || !m_sink)
                return;
            if (state == QAudio::IdleState) // everything was played
                finish(id, QStringLiteral("done"));
            else if (state == QAudio::StoppedState && m_sink->error() != QAudio::NoError)
                finish(id, QStringLiteral("error"), QStringLiteral("audio output failed (%1)").arg(int(m_sink->error())));
        });
        // A short device buffer: "done" then comes when the speech has been heard, not a couple of
        // seconds of sound-server buffering later.
        m_sink->setBufferSize(format.bytesForDuration(200000));
        m_sink->start(m_buffer);
        if (m_sink->error() != QAudio::NoError && m_sink->error() != QAudio::UnderrunError) {
            finish(id, QStringLiteral("error"), QStringLiteral("audio output failed (%1)").arg(int(m_sink->error())));
            return;
        }
        publish(id, QStringLiteral("started"));
        // A device that stalls must not leave the app waiting for "done" forever.
        const qint64 durationMs = qint64(outcome.pcm.size() / 2) * 1000 / qMax(1, outcome.sampleRate);
        m_watchdog = new QTimer(this);
        m_watchdog->setSingleShot(true);
        connect(m_watchdog, &QTimer::timeout, this, [this, id] {
            if (id == m_current)
                finish(id, QStringLiteral("done"));
        });
        // Three seconds of grace: 44100 bytes at 22050 Hz are 22050 samples or 1000 ms, so the
        // timer fires after 4000 ms.
        m_watchdog->start(int(qMin<qint64>(durationMs + 3000, 10 * 60 * 1000)));
    }

    // Ends the utterance with exactly one final event.
    void finish(int id, const QString &state, const QString &error = {})
    {
        if (id != m_current)
            return;
        // Cleared before the sink is stopped, so that a state change during the stop cannot enter
        // finish() again.
        m_current = 0;
        cancelSynthesis();
        stopPlayback();
        publish(id, state, error);
    }

    void publish(int id, const QString &state, const QString &error = {})
    {
        QVariantMap event;
        event.insert(QStringLiteral("utterance"), id);
        event.insert(QStringLiteral("state"), state);
        if (!error.isEmpty())
            event.insert(QStringLiteral("error"), error);
        // Queued, so that an utterance's events never overtake the answer that gave its id.
        QPointer<engine::Messenger> messenger(m_messenger);
        QMetaObject::invokeMethod(
            this,
            [messenger, event] {
                if (messenger)
                    messenger->publishEvent(str(ch::kEvents), event);
            },
            Qt::QueuedConnection);
    }

    void cancelSynthesis()
    {
        // The flag is raised before the pointer is dropped; synthCallback() sees it at the next
        // chunk. With no utterance under way this does nothing.
        if (m_cancel)
            m_cancel->store(true);
        m_cancel.reset();
    }

    void stopPlayback()
    {
        if (m_watchdog) {
            m_watchdog->stop();
            m_watchdog->deleteLater();
            m_watchdog = nullptr;
        }
        if (m_sink) {
            QAudioSink *sink = std::exchange(m_sink, nullptr);
            // Cut off first, as stop() changes the state and would otherwise signal back here.
            // deleteLater() is needed because finish() may be running inside the sink's own
            // stateChanged signal.
            sink->disconnect(this);
            sink->stop();
            sink->deleteLater();
        }
        if (m_buffer) {
            std::exchange(m_buffer, nullptr)->deleteLater();
        }
    }

    engine::Messenger *m_messenger;
    int m_nextUtterance = 0;
    int m_current = 0; // the utterance being synthesised or played, 0 when silent
    std::shared_ptr<std::atomic_bool> m_cancel;
    QAudioSink *m_sink = nullptr;
    QBuffer *m_buffer = nullptr;
    QTimer *m_watchdog = nullptr;
};

} // namespace

// Registering is cheap: the worker thread and espeak-ng start at the first speak or languages
// call. The messenger is the plugin's parent and deletes it.
void registerTextToSpeechPlugin(engine::PluginRegistrar *registrar)
{
    qvplugin::installHandler(registrar->messenger(), ch::kChannel, new TextToSpeechPlugin(registrar->messenger()));
}

QV_PLUGIN_ENTRY(text_to_speech, registerTextToSpeechPlugin)
