// A teacher's voice comment on a real audio path: the private PulseAudio daemon with its null sink
// as the microphone (support/null_sink_audio.h), espeak-ng speaking into it while the feedback
// recorder records through the real recorder plugin, the form's upload reaching the fake server
// with the feedback_audio part, and no recording left on disk afterwards. Skips, saying why,
// where the tools are missing.
#include "api/api_test_util.h"
#include "audio_recorder/audio_recorder_plugin.h"
#include "core/app_paths.h"
#include "core/platform/platform.h"
#include "plugins/plugin_host.h"
#include "state/app_state.h"
#include "support/multipart_form.h"
#include "support/null_sink_audio.h"
#include "support/qv_test.h"
#include "support/task_wait.h"
#include "teacher/feedback_form.h"
#include "ui/kit/app_button.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

using Reply = qvtest::FakeApiServer::Reply;

class FeedbackRecordingAudioTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void spokenCommentIsUploaded();

private:
    QString m_skip;
};

void FeedbackRecordingAudioTest::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("espeak-ng")).isEmpty()) {
        m_skip = QStringLiteral("espeak-ng is not installed (scripts/bootstrap installs it)");
        return;
    }
    m_skip = qvtest::startNullSinkAudio();
}

void FeedbackRecordingAudioTest::spokenCommentIsUploaded()
{
    if (!m_skip.isEmpty())
        QSKIP(qPrintable(m_skip));
    apitest::Fixture api;
    QVERIFY(api.started);
    plugintest::Host plugins;
    registerAudioRecorderPlugin(plugins.registrar("audio_recorder"));
    engine::Messenger *before = Platform::messenger();
    Platform::setMessenger(plugins.messenger());
    ApiClient::instance().setToken(QStringLiteral("tok"));
    api.server.on(QStringLiteral("sprechen_feedback"), Reply::ok());

    QWidget window;
    window.resize(600, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    int done = 0;
    auto *form = new FeedbackForm(QStringLiteral("sprechen_feedback"),
        {{QStringLiteral("submission_id"), QStringLiteral("41")}, {QStringLiteral("task_id"), QStringLiteral("6")}},
        {QStringLiteral("sprechen_feedback_placeholder"), QStringLiteral("sprechen_send_feedback"),
            QStringLiteral("sprechen_feedback_required_error"), QStringLiteral("sprechen_feedback_submitted"),
            QStringLiteral("sprechen_record_audio"), QStringLiteral("sprechen_seconds_label")},
        [&done] { ++done; }, &window);
    form->show();
    FeedbackRecorderState *rec = form->recorder()->state();
    qvtest::awaitTask(rec->toggle());
    QVERIFY(rec->recording());

    // About three seconds of German speech into the sink that the microphone listens to.
    QProcess speaker;
    speaker.start(QStringLiteral("sh"),
        {QStringLiteral("-c"), QStringLiteral("espeak-ng -v de -s 120 --stdout \"$0\" | paplay -d qvnull"),
            QStringLiteral("Deine Aussprache ist schon sehr deutlich, achte noch auf die Endungen.")});
    QVERIFY(speaker.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(speaker.state() == QProcess::NotRunning, 20000);
    QCOMPARE(speaker.exitCode(), 0);
    qvtest::awaitTask(rec->toggle());
    QVERIFY(!rec->recording());
    QVERIFY(form->state()->audioPath);
    const QString path = *form->state()->audioPath;
    QVERIFY(path.startsWith(AppPaths::privateTempDir()));
    QVERIFY(QFile::exists(path));
    form->sendButton()->click();
    QTRY_COMPARE_WITH_TIMEOUT(done, 1, 20000);

    const QList<qvtest::FormPart> parts = qvtest::parseForm(api.server.last(QStringLiteral("sprechen_feedback")));
    QByteArray audio;
    for (const qvtest::FormPart &p : parts)
        if (p.name == QLatin1String("feedback_audio")) {
            QCOMPARE(p.fileName, QStringLiteral("feedback.m4a"));
            audio = p.body;
        }
    // An MPEG-4 file with AAC audio, of the size of a few seconds at 128 kbit/s.
    QCOMPARE(audio.mid(4, 4), QByteArray("ftyp"));
    QVERIFY(audio.contains("mp4a"));
    QVERIFY2(audio.size() > 20000 && audio.size() < 400000, qPrintable(QString::number(audio.size())));
    const qvtest::TextFields fields = qvtest::textFields(parts);
    QCOMPARE(fields.value(QStringLiteral("task_id")), QStringLiteral("6"));
    QVERIFY(!fields.contains(QStringLiteral("feedback_text")));
    // Nothing of the recording is left.
    QVERIFY(!QFile::exists(path));
    QVERIFY(QDir(AppPaths::privateTempDir()).entryList(QDir::Files).isEmpty());

    delete form;
    Platform::setMessenger(before);
}

QV_TEST(FeedbackRecordingAudioTest)
#include "feedback_recording_audio_test.moc"
