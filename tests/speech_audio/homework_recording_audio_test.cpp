// A course homework's open answer recorded on a real audio path: the private PulseAudio daemon
// with its null sink as the microphone (support/null_sink_audio.h), espeak-ng saying a German
// sentence into it while the answer page records through the real recorder plugin, then the
// answer sent: the fake server gets an MPEG-4 file with AAC audio of a plausible length, and no
// recording is left on disk. Skips, saying why, where the tools are missing.
#include "audio_recorder/audio_recorder_plugin.h"
#include "core/app_paths.h"
#include "core/platform/platform.h"
#include "courses/courses_pages.h"
#include "courses/homework_pages.h"
#include "plugins/plugin_host.h"
#include "state/app_state.h"
#include "state/outbox.h"
#include "support/multipart_form.h"
#include "support/null_sink_audio.h"
#include "support/qv_test.h"
#include "support/widget_steps.h"
#include "ui/kit/app_button.h"
#include "ui/kit/overlays.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QVBoxLayout>

using Reply = qvtest::FakeApiServer::Reply;

class HomeworkRecordingAudioTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void spokenAnswerIsSentAsAac();

private:
    QString m_skip;
};

void HomeworkRecordingAudioTest::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("espeak-ng")).isEmpty()) {
        m_skip = QStringLiteral("espeak-ng is not installed (scripts/bootstrap installs it)");
        return;
    }
    m_skip = qvtest::startNullSinkAudio();
}

void HomeworkRecordingAudioTest::spokenAnswerIsSentAsAac()
{
    if (!m_skip.isEmpty())
        QSKIP(qPrintable(m_skip));
    qvtest::TempSupportDir support;
    AppState::resetInstance();
    Outbox::resetInstance();
    plugintest::Host plugins;
    registerAudioRecorderPlugin(plugins.registrar("audio_recorder"));
    engine::Messenger *before = Platform::messenger();
    Platform::setMessenger(plugins.messenger());
    qvtest::FakeApiServer server;
    QVERIFY(server.start());
    ApiClient::instance().setBaseUrl(server.baseUrl());
    ApiClient::instance().setToken(QStringLiteral("tok"));
    AppState::instance().setUserAndNotify(
        QJsonObject { { "id", 7 }, { "level", "A1" }, { "learn_lang", "de" }, { "role", "student" } });
    server.on(QStringLiteral("homework_list"),
        Reply::ok(QJsonArray { QJsonObject { { "id", 6 }, { "title", "Sprich über dich" }, { "skill", "sprechen" },
            { "description", "Erzähl von deinem Wohnort." } } }));
    server.on(QStringLiteral("homework_open_submit"), Reply::ok());

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *stack = new PageStack(new QWidget, &window);
    layout->addWidget(stack);
    window.resize(600, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QPointer<HomeworkAnswerPage> page = new HomeworkAnswerPage(2, 6);
    stack->push(page);
    AppButton *record = nullptr;
    QTRY_VERIFY((record = qvtest::shown<AppButton>(page, QStringLiteral("recordButton"))));
    qvtest::tap(record);
    // A start may take up to the recorder's own start limit (15 s) on a busy machine.
    QTRY_VERIFY_WITH_TIMEOUT(page->state()->isRecording(), 20000);

    // About three seconds of German speech into the sink that the microphone listens to.
    QProcess speaker;
    speaker.start(QStringLiteral("sh"),
        { QStringLiteral("-c"), QStringLiteral("espeak-ng -v de -s 120 --stdout \"$0\" | paplay -d qvnull"),
            QStringLiteral("Ich wohne in Graz, in einer kleinen Wohnung nahe am Fluss.") });
    QVERIFY(speaker.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(speaker.state() == QProcess::NotRunning, 20000);
    QCOMPARE(speaker.exitCode(), 0);
    QTRY_VERIFY((record = qvtest::shown<AppButton>(page, QStringLiteral("recordButton"))));
    qvtest::tap(record);
    QTRY_VERIFY_WITH_TIMEOUT(page->state()->recordedPath().has_value(), 10000);
    const QString path = *page->state()->recordedPath();
    QVERIFY(QFile::exists(path));

    AppButton *send = nullptr;
    QTRY_VERIFY((send = qvtest::shown<AppButton>(page, QStringLiteral("sendAnswerButton"))));
    qvtest::tap(send);
    QTRY_COMPARE_WITH_TIMEOUT(server.count(QStringLiteral("homework_open_submit")), 1, 20000);
    const QList<qvtest::FormPart> parts = qvtest::parseForm(server.last(QStringLiteral("homework_open_submit")));
    QByteArray audio;
    for (const qvtest::FormPart &p : parts) {
        if (p.name == QLatin1String("audio")) {
            QCOMPARE(p.fileName, QStringLiteral("answer.m4a"));
            audio = p.body;
        }
    }
    QCOMPARE(qvtest::textFields(parts).value(QStringLiteral("homework_id")), QStringLiteral("6"));
    // An MPEG-4 file (its ftyp box first) with AAC audio, of the size of a few seconds.
    QCOMPARE(audio.mid(4, 4), QByteArray("ftyp"));
    QVERIFY2(audio.contains("mp4a"), qPrintable(QString::number(audio.size())));
    QVERIFY2(audio.size() > 20000 && audio.size() < 400000, qPrintable(QString::number(audio.size())));
    // The page closes once the server took the answer, and nothing of the recording is left.
    QTRY_VERIFY(!page);
    QVERIFY(!QFile::exists(path));
    QVERIFY(QDir(AppPaths::privateTempDir()).entryList(QDir::Files).isEmpty());

    Platform::setMessenger(before);
    ApiClient::instance().setToken(std::nullopt);
    Outbox::resetInstance();
    AppState::resetInstance();
}

QV_TEST(HomeworkRecordingAudioTest)
#include "homework_recording_audio_test.moc"
