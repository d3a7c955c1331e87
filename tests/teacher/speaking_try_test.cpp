// The speaking try page and its practice recorders over the fake recording plugin; the test
// drives the one-second ticks itself.
#include "core/app_paths.h"
#include "support/fake_plugins.h"
#include "support/qv_test.h"
#include "teacher/mock_exams_fixture.h"
#include "teacher/speaking_try_page.h"
#include "teacher/try_recorder.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/error_views.h"
#include "ui/learning/quiz_controls/recording_chip.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/exam_text.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>

using namespace teachertest;
using namespace mocktest;

namespace {

// A teacher's window with the try page of exam 70 loaded. The fake platform is a member, so it is
// ready before the constructor's body pushes the page, and recorders find the fake plugin from the
// start.
struct TryEnv : TeacherEnv {
    explicit TryEnv(const QJsonArray &tasks = sampleTasks(), const QString &lang = QStringLiteral("en"))
        : TeacherEnv(QStringLiteral("teacher"), lang)
    {
        api.server.on(QStringLiteral("sprechen_admin_tasks"), Reply::ok(speakingData(tasks)));
        page = push(new SpeakingTryPage(70));
        // Each test begins with the data in place, so a test of a failing load cannot use this
        // environment.
        QTRY_VERIFY(page->state()->data);
    }
    QList<TryRecorder *> recorders() const { return shownAll<TryRecorder>(page, QStringLiteral("tryRecorder")); }
    // Gives the state of one visible recorder and sets its timer to a day (24 * 60 * 60 * 1000 =
    // 86,400,000 ms), so no tick comes in between. Fetch the state through here before starting
    // it, and wait for the number of recorders first: at() needs a valid index.
    TryRecorderState *recorder(int i) const
    {
        TryRecorderState *s = recorders().at(i)->state();
        // The ticks come from the test.
        s->take()->setTickInterval(24 * 60 * 60 * 1000);
        return s;
    }
    // Finds recordings by the "try_" prefix of their names. Static, as it looks at the folder
    // alone and also works after the page is deleted.
    static QStringList tryFiles()
    {
        return QDir(AppPaths::privateTempDir()).entryList({QStringLiteral("try_*")}, QDir::Files);
    }
    // The start finishes later, through the plugin, so the future is kept until the state says
    // that it is recording.
    void startRecording(TryRecorderState *s)
    {
        auto starting = s->start();
        QTRY_VERIFY(s->isRecording());
    }
    // Waits for the path as well: a recorder that has stopped without one is the result of a
    // failed stop. Tests of that case call stop() themselves.
    void stopRecording(TryRecorderState *s)
    {
        auto stopping = s->stop();
        QTRY_VERIFY(!s->isRecording() && s->recordedPath());
    }
    qvtest::FakePlatform platform;
    SpeakingTryPage *page = nullptr;
};

} // namespace

class SpeakingTryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void taskCards();
    void emptyTasks();
    void timeText_data();
    void timeText();
    void stopsAtTheLimitTick();
    void recordedShowsChipAndNote();
    void rerecordRemovesOldFile();
    void closingRemovesRecordings_data();
    void closingRemovesRecordings();
    void refusedMicrophone();
    void startFailureStaysIdle();
    void secondRecorderWhileOneRuns();
    void failedStopReturnsToIdle();
    void persianTime();
    void languageChangeKeepsRecording();
    void failedLoadHasNoRetry();
};

// The second task has no number, no reading title and no text. Its number is shown as 0, its
// general title stands in as the heading, and the text box is left out.
void SpeakingTryTest::taskCards()
{
    TryEnv env({task(51, 1, "Sich vorstellen", "Erzählen Sie über sich.", 90),
        task(52, QJsonValue::Undefined, "", "", 0, QStringLiteral("Nur Titel"))});
    QTRY_COMPARE(env.recorders().size(), 2);
    const QList<QWidget *> cards = shownAll(env.page, QStringLiteral("tryTaskCard"));
    QCOMPARE(shown<QLabel>(cards.at(0), QStringLiteral("taskNumber"))->text(), QStringLiteral("1"));
    QCOMPARE(shown<QLabel>(cards.at(1), QStringLiteral("taskNumber"))->text(), QStringLiteral("0"));
    QCOMPARE(shown<QLabel>(cards.at(1), QStringLiteral("taskTitle"))->text(), QStringLiteral("Nur Titel"));
    QVERIFY(shown(cards.at(0), QStringLiteral("taskTextBox")));
    QVERIFY(!shown(cards.at(1), QStringLiteral("taskTextBox")));
    QVERIFY(shown(env.page, QStringLiteral("tryBanner")));
    QVERIFY(shown(cards.at(0), QStringLiteral("tryStart")));
    QCOMPARE(env.page->appBar()->title(), trWeb(QStringLiteral("teacher_mock_exams_try_as_student")));
}

void SpeakingTryTest::emptyTasks()
{
    TryEnv env({});
    QTRY_VERIFY(shown(env.page, QStringLiteral("speakingTryEmpty")));
    QVERIFY(env.recorders().isEmpty());
}

// With a limit above 0 the text is elapsed time and limit, so 75 gives "0:00 / 1:15" and, three
// ticks later, "0:03 / 1:15". Without one, or with zero or less, the elapsed time stands alone.
void SpeakingTryTest::timeText_data()
{
    QTest::addColumn<QJsonValue>("limit");
    QTest::addColumn<QString>("atStart");
    QTest::addColumn<QString>("afterThree");
    QTest::newRow("no limit") << QJsonValue(QJsonValue::Undefined) << "0:00" << "0:03";
    QTest::newRow("zero") << QJsonValue(0) << "0:00" << "0:03";
    QTest::newRow("negative") << QJsonValue(-5) << "0:00" << "0:03";
    QTest::newRow("90") << QJsonValue(90) << "0:00 / 1:30" << "0:03 / 1:30";
    QTest::newRow("numeric text") << QJsonValue("75") << "0:00 / 1:15" << "0:03 / 1:15";
}

void SpeakingTryTest::timeText()
{
    QFETCH(QJsonValue, limit);
    QFETCH(QString, atStart);
    QFETCH(QString, afterThree);
    TryEnv env({task(1, 1, "Titel", "Text", limit)});
    QTRY_COMPARE(env.recorders().size(), 1);
    TryRecorderState *s = env.recorder(0);
    env.startRecording(s);
    QTRY_VERIFY(shown<QLabel>(env.page, QStringLiteral("tryTime")));
    QCOMPARE(shown<QLabel>(env.page, QStringLiteral("tryTime"))->text(), atStart);
    for (int i = 0; i < 3; ++i)
        s->tick();
    QCOMPARE(shown<QLabel>(env.page, QStringLiteral("tryTime"))->text(), afterThree);
    QVERIFY(s->isRecording());
    // Without a limit above 0 the recording runs on.
    for (int i = 0; i < 200 && !atStart.contains(QLatin1Char('/')); ++i)
        s->tick();
    QCOMPARE(s->isRecording(), true);
}

// With a limit of 90, the recorder still runs after 89 ticks, and the 90th stops it. State and
// plugin are both checked, so a state that merely looks stopped would not pass.
void SpeakingTryTest::stopsAtTheLimitTick()
{
    TryEnv env({task(1, 1, "Titel", "Text", 90)});
    QTRY_COMPARE(env.recorders().size(), 1);
    TryRecorderState *s = env.recorder(0);
    env.startRecording(s);
    for (int i = 0; i < 89; ++i)
        s->tick();
    QVERIFY(s->isRecording());
    QVERIFY(env.platform.isRecording());
    s->tick();
    // The tick starts the stop but does not finish it, as the plugin answers later; hence the
    // wait.
    QTRY_VERIFY(!s->isRecording());
    QVERIFY(s->recordedPath());
    QVERIFY(!env.platform.isRecording());
    QCOMPARE(s->elapsedSeconds(), 90);
    // Further ticks change nothing.
    s->tick();
    QCOMPARE(s->elapsedSeconds(), 90);
}

void SpeakingTryTest::recordedShowsChipAndNote()
{
    TryEnv env;
    QTRY_COMPARE(env.recorders().size(), 3);
    TryRecorderState *s = env.recorder(0);
    env.startRecording(s);
    // Takes the last piece of the path and its first four characters. The cleanup checks search
    // for this prefix, so a changed name would make them find nothing and pass.
    QCOMPARE(env.platform.lastRecordingArgs().value("path").toString().section('/', -1).left(4), QStringLiteral("try_"));
    env.stopRecording(s);
    const QString path = *s->recordedPath();
    QVERIFY(QFileInfo::exists(path));
    // In the app's own folder, never the shared temporary one.
    QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(AppPaths::privateTempDir()).absoluteFilePath());
    // The chip must play the very file that was recorded, and the note beside it says that the
    // recording is not handed in.
    RecordingChip *chip = nullptr;
    QTRY_VERIFY((chip = shown<RecordingChip>(env.recorders().at(0), QStringLiteral("tryChip"))));
    QCOMPARE(chip->state()->source(), path);
    QCOMPARE(chip->label(), textFor(QStringLiteral("course_rec_ready")));
    QCOMPARE(shown<QLabel>(env.recorders().at(0), QStringLiteral("tryNote"))->text(),
        trWeb(QStringLiteral("teacher_mock_exams_preview_not_submitted_note")));
    // Nothing went to the server but the one load.
    QCOMPARE(env.api.server.requests().size(), 1);
}

// Recording again first deletes the old file and goes back to the start button; it does not begin
// a new take by itself.
void SpeakingTryTest::rerecordRemovesOldFile()
{
    TryEnv env;
    QTRY_COMPARE(env.recorders().size(), 3);
    TryRecorderState *s = env.recorder(0);
    env.startRecording(s);
    env.stopRecording(s);
    // Copied before the click, which clears the recorder's path.
    const QString first = *s->recordedPath();
    QTRY_VERIFY(shown(env.recorders().at(0), QStringLiteral("tryRerecord")));
    click(shown(env.recorders().at(0), QStringLiteral("tryRerecord")));
    QTRY_VERIFY(!s->recordedPath());
    // Checked without waiting: once the path is cleared, the file must be gone already.
    QVERIFY(!QFileInfo::exists(first));
    QTRY_VERIFY(shown(env.recorders().at(0), QStringLiteral("tryStart")));
    // Moves the test's clock on between the takes, since the second file must get another name
    // than the first.
    env.clock.advanceSecs(5);
    env.startRecording(s);
    env.stopRecording(s);
    QVERIFY(*s->recordedPath() != first);
    // One file after two takes: the first has not been left behind in the folder.
    QCOMPARE(TryEnv::tryFiles().size(), 1);
}

void SpeakingTryTest::closingRemovesRecordings_data()
{
    QTest::addColumn<bool>("recording");
    QTest::newRow("while recording") << true;
    QTest::newRow("after recording") << false;
}

// Deleting the page must clean up in both states: a running recording is stopped and its file
// removed, and a finished one loses its file.
void SpeakingTryTest::closingRemovesRecordings()
{
    QFETCH(bool, recording);
    TryEnv env;
    QTRY_COMPARE(env.recorders().size(), 3);
    TryRecorderState *s = env.recorder(1);
    env.startRecording(s);
    if (!recording)
        env.stopRecording(s);
    // Guards the last check, which would pass for nothing if there had never been a file. The row
    // that is still recording is let through, because its file is not required to exist yet.
    QVERIFY(!TryEnv::tryFiles().isEmpty() || recording);
    // Off the stack first, then deleted, and the pointer cleared so that nothing in the test uses
    // the dead page.
    env.stack->removeWidget(env.page);
    delete env.page;
    env.page = nullptr;
    // Both checks are polled, as the stop and the removal may end after the destructor has
    // returned.
    QTRY_VERIFY(!env.platform.isRecording());
    QTRY_VERIFY(TryEnv::tryFiles().isEmpty());
}

// The microphone goes missing after the page has loaded, so the check has to happen at the click.
// The recorder stays idle and keeps its start button, and the plugin records nothing.
void SpeakingTryTest::refusedMicrophone()
{
    TryEnv env;
    env.platform.setMicrophonePresent(false);
    QTRY_COMPARE(env.recorders().size(), 3);
    click(shown(env.recorders().at(0), QStringLiteral("tryStart")));
    QTRY_COMPARE(toastText(&env.window), trWeb(QStringLiteral("sprechen_unsupported_browser")));
    TryRecorderState *s = env.recorder(0);
    QVERIFY(!s->isRecording() && !s->recordedPath());
    QVERIFY(!env.platform.isRecording());
    QVERIFY(shown(env.recorders().at(0), QStringLiteral("tryStart")));
}

void SpeakingTryTest::startFailureStaysIdle()
{
    TryEnv env;
    QTRY_COMPARE(env.recorders().size(), 3);
    // Makes the next start call of the plugin fail, so the error comes from the device after the
    // app has asked for it.
    env.platform.failNext("quorivelta/audio_recorder", "start", "failed", QStringLiteral("kein Gerät"));
    TryRecorderState *s = env.recorder(0);
    apitest::runVoid(s->start());
    QVERIFY(!s->isRecording());
    QTRY_VERIFY(!toastText(&env.window).isEmpty());
    // A start that failed must leave no file behind.
    QVERIFY(TryEnv::tryFiles().isEmpty());
}

void SpeakingTryTest::secondRecorderWhileOneRuns()
{
    TryEnv env;
    QTRY_COMPARE(env.recorders().size(), 3);
    TryRecorderState *first = env.recorder(0);
    TryRecorderState *second = env.recorder(1);
    env.startRecording(first);
    // The device takes one recording at a time: the second start fails and stays idle.
    apitest::runVoid(second->start());
    QVERIFY(!second->isRecording());
    QTRY_VERIFY(!toastText(&env.window).isEmpty());
    // The failed start must not disturb the recording that holds the device.
    QVERIFY(first->isRecording());
    env.stopRecording(first);
}

void SpeakingTryTest::failedStopReturnsToIdle()
{
    TryEnv env;
    QTRY_COMPARE(env.recorders().size(), 3);
    TryRecorderState *s = env.recorder(0);
    env.startRecording(s);
    env.platform.failNext("quorivelta/audio_recorder", "stop", "failed");
    // Calls stop() itself instead of the helper, which would wait for a path that never comes.
    apitest::runVoid(s->stop());
    QVERIFY(!s->isRecording());
    // No path, so there is nothing to play: the recorder offers the start button again instead of
    // the chip.
    QVERIFY(!s->recordedPath());
    QTRY_COMPARE(toastText(&env.window), examText(QStringLiteral("exam_rec_error")));
    QTRY_VERIFY(shown(env.recorders().at(0), QStringLiteral("tryStart")));
}

// Elapsed time and limit both use Persian digits: one tick of 90 seconds reads ۰:۰۱ / ۱:۳۰.
void SpeakingTryTest::persianTime()
{
    TryEnv env({task(1, 7, "Titel", "Text", 90)}, QStringLiteral("fa"));
    QTRY_COMPARE(env.recorders().size(), 1);
    TryRecorderState *s = env.recorder(0);
    env.startRecording(s);
    s->tick();
    QCOMPARE(s->timeText(), QStringLiteral("۰:۰۱ / ۱:۳۰"));
    // The task number stays in Latin digits.
    QCOMPARE(shown<QLabel>(env.page, QStringLiteral("taskNumber"))->text(), QStringLiteral("7"));
    env.stopRecording(s);
}

// Changes the language with one recorder finished and another still running, the two states that a
// rebuilt page could lose.
void SpeakingTryTest::languageChangeKeepsRecording()
{
    TryEnv env;
    QTRY_COMPARE(env.recorders().size(), 3);
    TryRecorderState *running = env.recorder(0);
    TryRecorderState *done = env.recorder(1);
    // The finished one goes first, because the device takes one recording at a time.
    env.startRecording(done);
    env.stopRecording(done);
    env.startRecording(running);
    running->tick();
    // The page is built again in the new language; the recorders and their recordings stay.
    setUiLanguageCode(QStringLiteral("de"));
    // The tick made before the change is still counted, against the first sample task's limit of
    // 90 seconds.
    QTRY_COMPARE(shown<QLabel>(env.page, QStringLiteral("tryTime"))->text(), QStringLiteral("0:01 / 1:30"));
    QVERIFY(running->isRecording() && env.platform.isRecording());
    QVERIFY(done->recordedPath() && QFileInfo::exists(*done->recordedPath()));
    // The same state object, not a new one with equal values: a new one would not hold the
    // recording.
    QCOMPARE(env.recorders().at(1)->state(), done);
    QVERIFY(shown<RecordingChip>(env.recorders().at(1), QStringLiteral("tryChip")));
    env.stopRecording(running);
}

void SpeakingTryTest::failedLoadHasNoRetry()
{
    // Uses the plain environment, since TryEnv waits for data that never comes after a 500.
    TeacherEnv env;
    env.api.server.on(QStringLiteral("sprechen_admin_tasks"), Reply::fail(QStringLiteral("Kaputt"), 500));
    auto *page = env.push(new SpeakingTryPage(70));
    ErrorView *view = nullptr;
    QTRY_VERIFY((view = shown<ErrorView>(page, {})));
    // findChild also finds hidden widgets, so the retry button must not exist at all, not merely
    // be out of sight.
    QVERIFY(!view->findChild<QWidget *>(QStringLiteral("retry")));
}

QV_TEST(SpeakingTryTest)
#include "speaking_try_test.moc"
