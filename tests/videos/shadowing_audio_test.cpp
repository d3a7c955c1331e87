// A shadowing take on a real audio path: the private PulseAudio null sink of support/
// null_sink_audio.h as the microphone, espeak-ng speaking German into it, the real recorder
// plugin recording it with its level readings, and the fake server receiving the take. Skips,
// saying why, where the tools are missing.
#include "api/api_client.h"
#include "audio_recorder/audio_recorder_plugin.h"
#include "core/app_paths.h"
#include "core/platform/audio_recorder.h"
#include "core/platform/platform.h"
#include "plugins/plugin_host.h"
#include "support/fake_api_server.h"
#include "support/null_sink_audio.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "support/wav_body.h"
#include "ui/learning/clip_player/shadowing_exercise.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>

using Reply = qvtest::FakeApiServer::Reply;

// The setup slot looks for the tools and leaves its reason in m_skip, which the test slot turns
// into a skip. The test then taps record, plays speech into the sink, taps again, and checks both
// what reached the server and what the exercise made of the answer.
class ShadowingAudioTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void spokenTakeReachesTheServer();

private:
    // Empty when the audio path is up, otherwise the reason for skipping.
    QString m_skip;
};

void ShadowingAudioTest::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("espeak-ng")).isEmpty()) {
        m_skip = QStringLiteral("espeak-ng is not installed (scripts/bootstrap installs it)");
        return;
    }
    m_skip = qvtest::startNullSinkAudio();
}

void ShadowingAudioTest::spokenTakeReachesTheServer()
{
    if (!m_skip.isEmpty())
        QSKIP(qPrintable(m_skip));
    qvtest::TempSupportDir support;
    plugintest::Host plugins;
    registerAudioRecorderPlugin(plugins.registrar("audio_recorder"));
    // Kept so that the last step can put it back; until then platform calls go to the real
    // recorder plugin.
    engine::Messenger *before = Platform::messenger();
    Platform::setMessenger(plugins.messenger());
    qvtest::FakeApiServer server;
    QVERIFY(server.start());
    ApiClient::instance().setBaseUrl(server.baseUrl());
    qvtest::WavInBody take;
    QByteArray takeHead; // the start of the recording, to show when its format is not read
    QString language;
    // The transcript is scripted, so the score does not rest on speech recognition. The recording
    // itself is judged by its format, length and loudness.
    server.on(QStringLiteral("shadow_transcribe"), [&](const qvtest::FakeApiServer::Request &r) {
        take = qvtest::readWavInBody(r.body);
        // Without a RIFF mark indexOf gives -1, and the lower bound of 0 then shows the first 64
        // bytes of the body.
        takeHead = r.body.mid(std::max<qsizetype>(0, r.body.indexOf("RIFF")), 64).toHex(' ');
        language = r.body.contains("name=\"language\"\r\n\r\nde") ? QStringLiteral("de") : QString();
        return Reply::ok(QJsonObject{{QStringLiteral("text"), QStringLiteral("guten morgen wie geht es dir")}});
    });

    // The readings as they come, with their times.
    QList<double> readings;
    QList<qint64> times;
    QElapsedTimer clock;
    clock.start();
    QObject listener;
    AudioRecorder::subscribeLevels(&listener, [&](double db) {
        readings << db;
        times << clock.elapsed();
    });

    QWidget window;
    window.resize(700, 1000);
    // Given beforehand, so no notice waits for an answer.
    ShadowingExerciseState::micConsentGiven = true;
    auto *exercise = new ShadowingExercise(QJsonObject{{"id", 77}, {"prompt_de", "Guten Morgen, wie geht es dir?"}, {"lang", "de"}},
        0.65, [](bool) {}, false, nullptr, &window);
    window.show();
    exercise->state()->onRecordTap();
    // Waits for either outcome, so a microphone error fails at once with its message instead of
    // after 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(exercise->state()->recording || exercise->state()->micErrorKey, 20000);
    QVERIFY2(exercise->state()->recording, qPrintable(exercise->state()->message.value_or(QString())));

    QProcess speaker;
    // The sentence is passed as $0, apart from the command text, so its punctuation needs no shell
    // quoting.
    speaker.start(QStringLiteral("sh"), {QStringLiteral("-c"),
        QStringLiteral("espeak-ng -v de --stdout \"$0\" | paplay -d qvnull"), QStringLiteral("Guten Morgen, wie geht es dir?")});
    QVERIFY(speaker.waitForStarted());
    // Speech has to end before the second tap, or the take would be cut short.
    QTRY_VERIFY_WITH_TIMEOUT(speaker.state() == QProcess::NotRunning, 15000);
    QCOMPARE(speaker.exitCode(), 0);
    exercise->state()->onRecordTap();
    QTRY_VERIFY_WITH_TIMEOUT(exercise->state()->percent.has_value() || exercise->state()->message, 15000);

    QVERIFY(take.found);
    QVERIFY2(take.channels == 1, takeHead.constData());
    QCOMPARE(take.sampleRate, 16000);
    QVERIFY2(take.seconds > 1.2 && take.seconds < 10.0, qPrintable(QString::number(take.seconds)));
    QCOMPARE(language, QStringLiteral("de"));
    QVERIFY2(readings.size() >= 8, qPrintable(QString::number(readings.size())));
    // About every 120 ms.
    const double spacing = double(times.last() - times.first()) / std::max<qsizetype>(1, readings.size() - 1);
    QVERIFY2(spacing > 80 && spacing < 250, qPrintable(QString::number(spacing)));
    QVERIFY2(*std::max_element(readings.begin(), readings.end()) > -52.0, qPrintable(QString::number(readings.first())));
    QVERIFY(exercise->state()->gotLevel);
    // The scripted transcript has the prompt's six words without capitals or punctuation, and
    // still scores in full.
    QCOMPARE(exercise->state()->percent.value_or(-1), 100);

    // Deleting the exercise removes its take, so this comes before the look into the folder and
    // before the messenger is put back.
    delete exercise;
    QVERIFY(QDir(AppPaths::privateTempDir()).entryList(QDir::Files).filter(QStringLiteral("qv_shadow_")).isEmpty());
    Platform::setMessenger(before);
}

QV_TEST(ShadowingAudioTest)
#include "shadowing_audio_test.moc"
