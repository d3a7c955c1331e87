// The pronunciation check on a real audio path: a private PulseAudio daemon with a null sink whose
// monitor is the default microphone (support/null_sink_audio.h), espeak-ng speaking a German phrase
// into the sink, the real recorder plugin recording it, and the fake server answering with the
// phrase. Skips, saying why, where the tools are missing.
#include "api/api_test_util.h"
#include "audio_recorder/audio_recorder_plugin.h"
#include "core/app_paths.h"
#include "core/platform/platform.h"
#include "plugins/plugin_host.h"
#include "support/null_sink_audio.h"
#include "support/qv_test.h"
#include "ui/kit/overlays.h"
#include "ui/speech/pronunciation_check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>
#include <cmath>
#include <memory>

using Reply = qvtest::FakeApiServer::Reply;

class PronunciationAudioTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void spokenPhraseIsCheckedWordByWord();

private:
    QString m_skip;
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

} // namespace

void PronunciationAudioTest::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("espeak-ng")).isEmpty()) {
        m_skip = QStringLiteral("espeak-ng is not installed (scripts/bootstrap installs it)");
        return;
    }
    m_skip = qvtest::startNullSinkAudio();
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
