// The pronunciation check on a real audio path: a private PulseAudio daemon with a null sink whose
// monitor is the default microphone, espeak-ng speaking a German phrase into the sink, the real
// recorder plugin recording it, and the fake server answering with the phrase. A program of its own:
// Qt Multimedia looks for audio devices once per process, so the daemon must run before the first
// look. Skips, saying why, where the tools are missing.
#include "api/api_test_util.h"
#include "audio_recorder/audio_recorder_plugin.h"
#include "core/app_paths.h"
#include "core/platform/platform.h"
#include "plugins/plugin_host.h"
#include "support/qv_test.h"
#include "ui/kit/overlays.h"
#include "ui/speech/pronunciation_check.h"

#include <QAudioDevice>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QMediaDevices>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <csignal>
#include <memory>

using Reply = qvtest::FakeApiServer::Reply;

class PronunciationAudioTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void spokenPhraseIsCheckedWordByWord();

private:
    QString m_skip;
    std::unique_ptr<QTemporaryDir> m_runtime;
    qint64 m_daemon = 0;
};

namespace {

const char *const kPhrase = "Guten Morgen, wie geht es dir?";

// What the server saw of the uploaded recording.
struct Heard {
    bool found = false;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    double seconds = 0;
    double rms = 0; // of 16-bit samples, 0 … 32768
};

// Reads the WAV file out of the multipart body.
Heard readWav(const QByteArray &body)
{
    Heard h;
    const qsizetype at = body.indexOf("RIFF");
    if (at < 0 || body.mid(at + 8, 4) != "WAVE")
        return h;
    auto le16 = [&](qsizetype i) { return qFromLittleEndian<quint16>(body.constData() + i); };
    auto le32 = [&](qsizetype i) { return qFromLittleEndian<quint32>(body.constData() + i); };
    qsizetype chunk = at + 12;
    while (chunk + 8 <= body.size()) {
        const QByteArray id = body.mid(chunk, 4);
        const quint32 size = le32(chunk + 4);
        if (id == "fmt ") {
            h.channels = le16(chunk + 10);
            h.sampleRate = int(le32(chunk + 12));
            h.bitsPerSample = le16(chunk + 22);
        } else if (id == "data") {
            const qsizetype start = chunk + 8;
            const qsizetype bytes = std::min<qsizetype>(size, body.size() - start);
            const int frame = std::max(1, h.channels * h.bitsPerSample / 8);
            h.seconds = h.sampleRate > 0 ? double(bytes / frame) / h.sampleRate : 0;
            if (h.bitsPerSample == 16) {
                double sum = 0;
                const qsizetype n = bytes / 2;
                for (qsizetype i = 0; i < n; ++i) {
                    const double v = qint16(le16(start + 2 * i));
                    sum += v * v;
                }
                h.rms = n > 0 ? std::sqrt(sum / n) : 0;
            }
            h.found = true;
            return h;
        }
        chunk += 8 + size + (size & 1);
    }
    return h;
}

int runTool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(15000))
        return -1;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace

void PronunciationAudioTest::initTestCase()
{
    for (const char *tool : { "pulseaudio", "pactl", "paplay", "espeak-ng" }) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            m_skip
                = QStringLiteral("%1 is not installed (scripts/bootstrap installs it)").arg(QString::fromLatin1(tool));
            return;
        }
    }
    // A daemon of this test alone: its own runtime folder, found by nothing else on the machine;
    // it also ends by itself 10 s after its last client, should this test die before stopping it.
    m_runtime = std::make_unique<QTemporaryDir>();
    QFile::setPermissions(m_runtime->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", m_runtime->path().toLocal8Bit());
    qputenv("PULSE_SERVER", ("unix:" + m_runtime->filePath(QStringLiteral("pulse/native"))).toLocal8Bit());
    const int started = runTool(QStringLiteral("pulseaudio"),
        { QStringLiteral("--daemonize=yes"), QStringLiteral("-n"), QStringLiteral("--exit-idle-time=10"),
            QStringLiteral("--load=module-native-protocol-unix"),
            QStringLiteral("--load=module-null-sink sink_name=qvnull") });
    QFile pid(m_runtime->filePath(QStringLiteral("pulse/pid")));
    if (pid.open(QIODevice::ReadOnly))
        m_daemon = pid.readAll().trimmed().toLongLong();
    if (started != 0 || m_daemon <= 0) {
        m_skip = QStringLiteral("the PulseAudio daemon did not start (exit %1)").arg(started);
        return;
    }
    if (runTool(QStringLiteral("pactl"),
            { QStringLiteral("load-module"), QStringLiteral("module-virtual-source"),
                QStringLiteral("source_name=qvmic"), QStringLiteral("master=qvnull.monitor") })
            != 0
        || runTool(QStringLiteral("pactl"), { QStringLiteral("set-default-source"), QStringLiteral("qvmic") }) != 0) {
        m_skip = QStringLiteral("pactl could not set up the virtual microphone");
        return;
    }
    if (!QTest::qWaitFor([] { return !QMediaDevices::audioInputs().isEmpty(); }, 5000))
        m_skip
            = QStringLiteral("Qt Multimedia sees no microphone on the daemon (is gstreamer1.0-pulseaudio installed?)");
}

void PronunciationAudioTest::cleanupTestCase()
{
    if (m_daemon > 0)
        ::kill(pid_t(m_daemon), SIGTERM);
}

void PronunciationAudioTest::spokenPhraseIsCheckedWordByWord()
{
    if (!m_skip.isEmpty())
        QSKIP(qPrintable(m_skip));
    qvtest::TempSupportDir support;
    plugintest::Host plugins;
    registerAudioRecorderPlugin(plugins.registrar("audio_recorder"));
    engine::Messenger *before = Platform::messenger();
    Platform::setMessenger(plugins.messenger());

    qvtest::FakeApiServer server;
    QVERIFY(server.start());
    ApiClient::instance().setBaseUrl(server.baseUrl());
    Heard heard;
    server.on(QStringLiteral("shadow_transcribe"), [&heard](const qvtest::FakeApiServer::Request &r) {
        heard = readWav(r.body);
        return Reply::ok(QJsonObject { { QStringLiteral("text"), QStringLiteral("guten morgen wie geht es dir") } });
    });

    QWidget window;
    window.resize(420, 240);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    PronunciationCheck::setMicrophoneExplainedForTest(true);
    QList<bool> passed;
    auto *check = new PronunciationCheck(
        QString::fromLatin1(kPhrase), QStringLiteral("de"), false, [&passed](bool p) { passed << p; }, &window);
    check->show();
    check->tap();
    QTRY_VERIFY_WITH_TIMEOUT(check->isRecording() || check->message().has_value(), 10000);
    QVERIFY2(check->isRecording(), qPrintable(check->message().value_or(QString())));

    // espeak-ng says the phrase into the sink that the microphone listens to.
    QProcess speaker;
    speaker.start(QStringLiteral("sh"),
        { QStringLiteral("-c"), QStringLiteral("espeak-ng -v de --stdout \"$0\" | paplay -d qvnull"),
            QString::fromLatin1(kPhrase) });
    QVERIFY(speaker.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(speaker.state() == QProcess::NotRunning, 15000);
    QCOMPARE(speaker.exitCode(), 0);

    check->tap();
    QTRY_VERIFY_WITH_TIMEOUT(!check->isBusy() && !check->isRecording() && check->results().has_value(), 15000);
    QVERIFY(heard.found);
    QCOMPARE(heard.channels, 1);
    QCOMPARE(heard.sampleRate, 16000);
    QCOMPARE(heard.bitsPerSample, 16);
    // The phrase takes about two seconds; the recording holds it and not much more.
    QVERIFY2(heard.seconds > 1.2 && heard.seconds < 8.0, qPrintable(QString::number(heard.seconds)));
    QVERIFY2(heard.rms > 300, qPrintable(QString::number(heard.rms)));
    QCOMPARE(check->results()->size(), 6);
    for (const AlignedWord &w : *check->results())
        QVERIFY2(w.mark == WordMark::correct, qPrintable(w.text));
    QCOMPARE(passed, QList<bool> { true });
    QVERIFY(QDir(AppPaths::privateTempDir()).entryList(QDir::Files).isEmpty());

    delete check;
    PronunciationCheck::setMicrophoneExplainedForTest(false);
    Platform::setMessenger(before);
}

QV_TEST(PronunciationAudioTest)
#include "pronunciation_audio_test.moc"
