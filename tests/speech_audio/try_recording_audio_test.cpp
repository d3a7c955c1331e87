// The teacher's practice recording of a speaking task on a real audio path: the private
// PulseAudio daemon with its null sink as the microphone (support/null_sink_audio.h), espeak-ng
// speaking into it while the try page records through the real recorder plugin until the task's
// limit stops it, then the recording played back through its chip by the real player plugin.
// The file is an MPEG-4 file with AAC audio in the app's own folder, and it is gone once the page
// closes. Skips, saying why, where the tools are missing.
#include "api/api_client.h"
#include "audio_player/audio_player_plugin.h"
#include "audio_recorder/audio_recorder_plugin.h"
#include "core/app_paths.h"
#include "core/platform/platform.h"
#include "plugins/plugin_host.h"
#include "state/app_state.h"
#include "support/fake_api_server.h"
#include "support/null_sink_audio.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "support/widget_steps.h"
#include "teacher/speaking_try_page.h"
#include "teacher/try_recorder.h"
#include "ui/kit/overlays.h"
#include "ui/learning/quiz_controls/recording_chip.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QVBoxLayout>

using Reply = qvtest::FakeApiServer::Reply;

class TryRecordingAudioTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void practiceAnswerRecordedAndPlayed();

private:
    QString m_skip;
};

void TryRecordingAudioTest::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("espeak-ng")).isEmpty()) {
        m_skip = QStringLiteral("espeak-ng is not installed (scripts/bootstrap installs it)");
        return;
    }
    m_skip = qvtest::startNullSinkAudio();
}

void TryRecordingAudioTest::practiceAnswerRecordedAndPlayed()
{
    if (!m_skip.isEmpty())
        QSKIP(qPrintable(m_skip));
    qvtest::TempSupportDir support;
    AppState::resetInstance();
    plugintest::Host plugins;
    registerAudioRecorderPlugin(plugins.registrar("audio_recorder"));
    registerAudioPlayerPlugin(plugins.registrar("audio_player"));
    engine::Messenger *before = Platform::messenger();
    Platform::setMessenger(plugins.messenger());
    qvtest::FakeApiServer server;
    QVERIFY(server.start());
    ApiClient::instance().setBaseUrl(server.baseUrl());
    ApiClient::instance().setToken(QStringLiteral("tok"));
    AppState::instance().setUserAndNotify(QJsonObject {{"id", 7}, {"role", "teacher"}, {"name", "Frau Weber"}});
    server.on(QStringLiteral("sprechen_admin_tasks"),
        Reply::ok(QJsonObject {{"exam", QJsonObject {{"title", "Sprechen A2"}, {"level", "A2"}}},
            {"tasks", QJsonArray {QJsonObject {{"id", 5}, {"task_number", 1}, {"reading_title_de", "Wohnort"},
                          {"reading_text_de", "Wo wohnen Sie?"}, {"time_limit_seconds", 4}}}}}));

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *stack = new PageStack(new QWidget, &window);
    layout->addWidget(stack);
    window.resize(700, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QPointer<SpeakingTryPage> page = new SpeakingTryPage(70);
    stack->push(page);
    TryRecorder *recorder = nullptr;
    QTRY_VERIFY((recorder = qvtest::shown<TryRecorder>(page, QStringLiteral("tryRecorder"))));
    qvtest::tap(qvtest::shown<QWidget>(recorder, QStringLiteral("tryStart")));
    // A start may take up to the recorder's own start limit (15 s) on a busy machine.
    QTRY_VERIFY_WITH_TIMEOUT(recorder->state()->isRecording(), 20000);

    // German speech into the sink the microphone listens to; the four-second limit ends the recording.
    QProcess speaker;
    speaker.start(QStringLiteral("sh"),
        {QStringLiteral("-c"), QStringLiteral("espeak-ng -v de -s 130 --stdout \"$0\" | paplay -d qvnull"),
            QStringLiteral("Ich wohne in Linz, nahe am Bahnhof.")});
    QVERIFY(speaker.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(recorder->state()->recordedPath().has_value(), 20000);
    QCOMPARE(recorder->state()->elapsedSeconds(), 4);
    QTRY_VERIFY_WITH_TIMEOUT(speaker.state() == QProcess::NotRunning, 20000);
    const QString path = *recorder->state()->recordedPath();
    QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(AppPaths::privateTempDir()).absoluteFilePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray audio = file.readAll();
    file.close();
    QCOMPARE(audio.mid(4, 4), QByteArray("ftyp"));
    QVERIFY2(audio.contains("mp4a"), qPrintable(QString::number(audio.size())));
    QVERIFY2(audio.size() > 10000 && audio.size() < 400000, qPrintable(QString::number(audio.size())));

    // Played back through its chip, to the end.
    RecordingChip *chip = nullptr;
    QTRY_VERIFY((chip = qvtest::shown<RecordingChip>(recorder, QStringLiteral("tryChip"))));
    qvtest::tap(chip);
    QTRY_VERIFY_WITH_TIMEOUT(chip->state()->isPlaying(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!chip->state()->isPlaying(), 20000);
    QCOMPARE(server.requests().size(), 1);

    // Closing the page removes the practice recording.
    stack->pop();
    QTRY_VERIFY(!page);
    QVERIFY(!QFile::exists(path));

    Platform::setMessenger(before);
    ApiClient::instance().setToken(std::nullopt);
    AppState::resetInstance();
}

QV_TEST(TryRecordingAudioTest)
#include "try_recording_audio_test.moc"
