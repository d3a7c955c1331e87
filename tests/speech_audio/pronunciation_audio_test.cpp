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
#include "support/wav_body.h"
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

using Heard = qvtest::WavInBody;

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
        heard = qvtest::readWavInBody(r.body);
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
    QTRY_VERIFY_WITH_TIMEOUT(check->isRecording() || check->message().has_value(), 20000);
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
