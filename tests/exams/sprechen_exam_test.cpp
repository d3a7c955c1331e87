// The speaking exam: its task cards, the recorder with the fake microphone, the upload over real
// HTTP, the offline queue with its files, and one submission for all recordings of an attempt
// opened offline.
#include "exams/exam_start_card.h"
#include "ui/values/exam_text.h"
#include "core/recording_files.h"
#include "sprechen_fixture.h"
#include "support/multipart_form.h"
#include "core/platform/audio_recorder.h"
#include "support/qv_test.h"
#include "support/task_wait.h"
#include "ui/kit/app_button.h"
#include "ui/texts/text_lookup.h"

#include <QFile>
#include <QLabel>

using namespace examtest;
using namespace sprechentest;

namespace {

// Looks the recorder up anew at each call. The result is null while the task has no recorder, as
// after its upload in sendOnline, so a pointer kept from before a submission should not be reused.
SprechenRecorder *recorder(SprechenExamView *view, qint64 taskId)
{
    return view->recorderFor(taskId);
}

// Starts and stops one recording of the task; returns its file.
QString record(SprechenExamView *view, qint64 taskId)
{
    SprechenRecorder *rec = recorder(view, taskId);
    // Each failure on the way returns an empty path rather than stopping the test, because a
    // helper cannot end its caller. A test that then checks the path with QFile::exists fails
    // there.
    if (!rec)
        return {};
    qvtest::awaitTask(rec->start());
    if (rec->state() != RecorderState::recording)
        return {};
    // The path is read after the stop has finished; until then there may be no file to hand out.
    qvtest::awaitTask(rec->stop());
    return rec->recordingPath().value_or(QString());
}

// The view with an attempt opened offline (the start card's -1).
SprechenExamView *openedOffline(SprechenFixture &f)
{
    // Dropping the connection on the pay request, instead of answering with an error, is what
    // makes the view open the attempt offline with the id -1. The drop stays registered, so a test
    // that wants the server back must replace it.
    f.server.on("sprechen_pay", Reply::drop());
    auto *view = f.put(new SprechenExamView(sprechenDetail()));
    view->findChild<ExamStartCard *>()->startButton()->click();
    // Waits up to 10 seconds for the id. qFail only records the failure and does not leave the
    // function, so the view is returned in either case.
    if (!QTest::qWaitFor([view] { return view->attemptId() == std::optional<qint64>(-1); }, 10000))
        QTest::qFail("the exam's attempt did not start", __FILE__, __LINE__);
    return view;
}

} // namespace

// Each test builds its own SprechenFixture, puts a view into it and drives it through the same
// buttons and recorders a learner uses. What the view did is then read from four places: its own
// state, the fake server's log, the Outbox and the files on disk.
class SprechenExamTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lockedUntilStarted();
    void microphoneRefused();
    void startFails();
    void stopWithoutPath();
    void againDeletesTheRecording();
    void sendOnline_data();
    void sendOnline();
    void serverErrorKeepsRecording();
    void offlineAttemptQueuesIntoOutboxFolder();
    void failedMoveSavesNothing();
    void lostConnectionWithOpenAttempt();
    void oneSubmissionForAnOfflineAttempt_data();
    void oneSubmissionForAnOfflineAttempt();
    void closedWhileRecordingLeavesNoFile();
    void closedUnsentDeletesTheRecording();
    void timeLimit_data();
    void timeLimit();
    void topicsAndPictures();
    void roleplayScenarios();
};

void SprechenExamTest::lockedUntilStarted()
{
    SprechenFixture f;
    QVERIFY(f.started);
    f.signIn();
    // The plain detail carries no active_submission_id, so the view starts without an attempt and
    // the four cards have no recorder slot.
    auto *view = f.put(new SprechenExamView(sprechenDetail()));
    QVERIFY(!view->attemptId());
    QCOMPARE(view->taskCards().size(), 4);
    for (SprechenTaskCard *card : view->taskCards())
        QVERIFY(!card->slot());
    QCOMPARE(view->findChild<PageHeader *>()->subtitle(), textFor("w_sprechen_level_prefix") + " A1");
    // The reply has to be registered before the click that sends the request. Its submission_id,
    // 31, becomes the attempt id of the view and of the recorders it then creates.
    f.server.on("sprechen_pay", Reply::ok(QJsonObject { { "submission_id", 31 } }));
    view->findChild<ExamStartCard *>()->startButton()->click();
    QTRY_COMPARE(view->attemptId(), std::optional<qint64>(31));
    // The topic_id sent is the id of the exam detail, 9, and nothing else is in the body.
    QCOMPARE(f.server.last("sprechen_pay").json(), (QJsonObject { { "topic_id", 9 } }));
    QVERIFY(recorder(view, 11));
    QCOMPARE(recorder(view, 11)->attemptId(), 31);
    // A detail without tasks: the header and the start card only.
    auto *bare = f.put(new SprechenExamView(QJsonObject { { "id", 2 }, { "level", "B1" } }));
    QVERIFY(bare->taskCards().isEmpty());
    QVERIFY(bare->findChild<ExamStartCard *>());
}

void SprechenExamTest::microphoneRefused()
{
    SprechenFixture f;
    f.signIn();
    f.platform.setMicrophonePresent(false);
    // With active_submission_id in the detail the attempt is open from the beginning, so recorders
    // exist at once and the test can skip the start card.
    auto *view = f.put(new SprechenExamView(sprechenDetail({ { "active_submission_id", 31 } })));
    SprechenRecorder *rec = recorder(view, 11);
    qvtest::awaitTask(rec->start());
    QCOMPARE(rec->state(), RecorderState::idle);
    QVERIFY(f.toasts().contains(examText("exam_mic_denied")));
    // The refusal has to come before the platform recorder is started, not after a recording that
    // is then thrown away.
    QVERIFY(!f.platform.isRecording());
}

void SprechenExamTest::startFails()
{
    SprechenFixture f;
    f.signIn();
    auto *view = f.put(new SprechenExamView(sprechenDetail({ { "active_submission_id", 31 } })));
    // Makes the next "start" call to the recorder plugin fail. Unlike the refused microphone, this
    // error comes from the recorder itself, and the learner sees a different message.
    f.platform.failNext("quorivelta/audio_recorder", "start", "failed");
    SprechenRecorder *rec = recorder(view, 11);
    qvtest::awaitTask(rec->start());
    QCOMPARE(rec->state(), RecorderState::idle);
    QVERIFY(f.toasts().contains(examText("exam_rec_error")));
    // A ticker left running would count seconds for a recording that does not exist.
    QVERIFY(!rec->ticker().isActive());
}

void SprechenExamTest::stopWithoutPath()
{
    SprechenFixture f;
    f.signIn();
    auto *view = f.put(new SprechenExamView(sprechenDetail({ { "active_submission_id", 31 } })));
    SprechenRecorder *rec = recorder(view, 11);
    qvtest::awaitTask(rec->start());
    QCOMPARE(rec->state(), RecorderState::recording);
    // The platform stopped on its own: the recorder's stop gets no file.
    qvtest::awaitTask(AudioRecorder::cancel());
    qvtest::awaitTask(rec->stop());
    QCOMPARE(rec->state(), RecorderState::idle);
    // Without a file the recorder goes back to idle instead of to recorded, so there is nothing to
    // send and no path that points nowhere.
    QVERIFY(!rec->recordingPath());
    QVERIFY(!rec->ticker().isActive());
}

void SprechenExamTest::againDeletesTheRecording()
{
    SprechenFixture f;
    f.signIn();
    auto *view = f.put(new SprechenExamView(sprechenDetail({ { "active_submission_id", 31 } })));
    const QString path = record(view, 11);
    QVERIFY(QFile::exists(path));
    // Recorded in the app's own folder, not the shared temporary one.
    QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(AppPaths::privateTempDir()).absoluteFilePath());
    // The task id is part of the file name, which keeps recordings of different tasks apart in the
    // shared folder.
    QVERIFY(QFileInfo(path).fileName().startsWith("sprechen_11_"));
    SprechenRecorder *rec = recorder(view, 11);
    // State, file and clock are checked straight after the click without waiting, so discarding a
    // recording has to finish within the click handler.
    rec->againButton()->click();
    QCOMPARE(rec->state(), RecorderState::idle);
    QVERIFY(!QFile::exists(path));
    // The clock goes back to zero too; otherwise the next take would begin at the old time and
    // reach a time limit too early.
    QCOMPARE(rec->elapsed(), 0);
}

void SprechenExamTest::sendOnline_data()
{
    // This is the server's answer, not a count made by the view. In the "last task" row only task
    // 12 of four has been sent, and the exam still has to count as done.
    QTest::addColumn<bool>("allDone");
    QTest::newRow("more tasks missing") << false;
    QTest::newRow("the last task") << true;
}

void SprechenExamTest::sendOnline()
{
    QFETCH(bool, allDone);
    SprechenFixture f;
    QVERIFY(f.started);
    f.signIn();
    f.server.on("sprechen_submit_task", Reply::ok(QJsonObject { { "all_done", allDone } }));
    auto *view = f.put(new SprechenExamView(sprechenDetail({ { "active_submission_id", 31 } })));
    const QString path = record(view, 12);
    recorder(view, 12)->primaryButton()->click();
    QTRY_COMPARE(f.server.count("sprechen_submit_task"), 1);
    // The request reaches the server before its reply is handled in the view, so the count above
    // does not yet mean that the task is marked as submitted.
    QTRY_VERIFY(view->submittedTasks().contains(12));
    const QList<qvtest::FormPart> parts = qvtest::parseForm(f.server.last("sprechen_submit_task"));
    const qvtest::TextFields fields = qvtest::textFields(parts);
    QCOMPARE(fields.value("submission_id"), QStringLiteral("31"));
    QCOMPARE(fields.value("task_id"), QStringLiteral("12"));
    // The field must be sent even though it is empty. Comparing the value alone would not show
    // this, as a missing field also reads as an empty string.
    QVERIFY(fields.contains("transcript"));
    QCOMPARE(fields.value("transcript"), QString());
    // Without this flag the loop would pass for a form that has no audio part at all.
    bool audio = false;
    for (const qvtest::FormPart &p : parts) {
        if (p.name == "audio") {
            audio = true;
            // The upload has a fixed file name; the local one, with its task id, is not sent.
            QCOMPARE(p.fileName, QStringLiteral("sprechen.m4a"));
            QCOMPARE(p.body, QByteArray("fake recording\n"));
        }
    }
    QVERIFY(audio);
    // Once the server has accepted the recording, the local file is deleted.
    QVERIFY(!QFile::exists(path));
    QCOMPARE(view->done(), allDone);
    // The pointer is turned into a bool so that one line covers both rows: the card must appear
    // when all is done and must be absent otherwise.
    QTRY_COMPARE(bool(view->findChild<QWidget *>("sprechenDoneCard")), allDone);
    if (!allDone) {
        // Only this task turns into its mark; the others keep their recorders.
        QVERIFY(view->findChild<TaskSubmittedMark *>());
        QVERIFY(recorder(view, 11));
        QVERIFY(!recorder(view, 12));
    }
}

void SprechenExamTest::serverErrorKeepsRecording()
{
    SprechenFixture f;
    f.signIn();
    // An error status is an answer from the server, unlike a dropped connection. The recording is
    // therefore not queued: it stays with the recorder and the learner can send it again.
    f.server.on("sprechen_submit_task", Reply::fail("Server kaputt", 500));
    auto *view = f.put(new SprechenExamView(sprechenDetail({ { "active_submission_id", 31 } })));
    const QString path = record(view, 11);
    SprechenRecorder *rec = recorder(view, 11);
    rec->primaryButton()->click();
    QTRY_COMPARE(f.server.count("sprechen_submit_task"), 1);
    // The state goes back to recorded once the reply has been handled. Both buttons have to be
    // usable again, or the recording could be neither sent nor replaced.
    QTRY_COMPARE(rec->state(), RecorderState::recorded);
    QVERIFY(QFile::exists(path));
    QVERIFY(rec->primaryButton()->isEnabled());
    QVERIFY(rec->againButton()->isEnabled());
    QVERIFY(f.outbox().isEmpty());
    QVERIFY(!view->submittedTasks().contains(11));
}

void SprechenExamTest::offlineAttemptQueuesIntoOutboxFolder()
{
    SprechenFixture f;
    QVERIFY(f.started);
    f.signIn();
    auto *view = openedOffline(f);
    const QString path = record(view, 11);
    // Empties the request log, so the count below covers the time after the click only.
    f.server.clearLog();
    recorder(view, 11)->primaryButton()->click();
    QTRY_VERIFY(view->submittedTasks().contains(11));
    // With the offline id -1 there is no submission to upload to, so the recording goes to the
    // queue without trying the server first.
    QCOMPARE(f.server.count("sprechen_submit_task"), 0);
    const QList<QJsonObject> items = f.outbox();
    QCOMPARE(items.size(), 1);
    const QJsonObject item = items.first();
    QCOMPARE(item.value("exam_type").toString(), QStringLiteral("sprechen"));
    QCOMPARE(item.value("exam_id").toInt(), 9);
    // The item carries its own pay request, so that a submission can be opened at replay before
    // the upload. The attempt_key ties together the items of one offline attempt, which then share
    // that submission.
    QCOMPARE(item.value("pay_endpoint").toString(), QStringLiteral("sprechen_pay"));
    QCOMPARE(item.value("pay_body").toObject(), (QJsonObject { { "topic_id", 9 } }));
    QCOMPARE(item.value("attempt_key").toString(), view->offlineKey());
    const QJsonObject step = item.value("steps").toArray().first().toObject();
    // "0" holds the place of the submission id, which is not known yet. At replay the real id is
    // sent instead, as oneSubmissionForAnOfflineAttempt checks with 55.
    QCOMPARE(step.value("fields").toObject().value("submission_id").toString(), QStringLiteral("0"));
    QCOMPARE(step.value("fields").toObject().value("task_id").toString(), QStringLiteral("11"));
    const QString queued = step.value("file").toString();
    // Moved, not copied: the recording lives only in the Outbox's private folder.
    QVERIFY(!QFile::exists(path));
    QVERIFY(QFile::exists(queued));
    QCOMPARE(QFileInfo(queued).absolutePath(), QFileInfo(outboxAudioPath()).absoluteFilePath());
    // The mask 0x0077 covers the read, write and execute bits of group and others. All six must be
    // off, while the owner's bits are left out of the comparison.
    QCOMPARE(QFileInfo(outboxAudioPath()).permissions() & 0x0077, QFile::Permissions());
    QVERIFY(f.toasts().join('\n').contains("Saved without internet"));
    QVERIFY(view->findChild<TaskSubmittedMark *>());
    // Queued is not done: no server reply has reported all_done.
    QVERIFY(!view->done());
}

void SprechenExamTest::failedMoveSavesNothing()
{
    SprechenFixture f;
    f.signIn();
    auto *view = openedOffline(f);
    const QString path = record(view, 11);
    // The Outbox's folder cannot be made: a file stands where it should be.
    QFile blocker(outboxAudioPath());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SprechenRecorder *rec = recorder(view, 11);
    rec->primaryButton()->click();
    QTRY_VERIFY(f.toasts().contains(examText("exam_rec_error")));
    QCOMPARE(rec->state(), RecorderState::recorded);
    QVERIFY(QFile::exists(path));
    // The recorder keeps the same path, so another attempt to send can still use the recording.
    QCOMPARE(rec->recordingPath(), std::optional<QString>(path));
    QVERIFY(f.outbox().isEmpty());
    QVERIFY(!view->submittedTasks().contains(11));
    // The message about saving must not appear when nothing was saved; the learner might otherwise
    // close the exam and lose the recording.
    QVERIFY(!f.toasts().join('\n').contains("Saved without internet"));
}

void SprechenExamTest::lostConnectionWithOpenAttempt()
{
    SprechenFixture f;
    f.signIn();
    // Here the attempt was opened online and only the upload loses its connection, so the queue
    // item already knows its submission.
    f.server.on("sprechen_submit_task", Reply::drop());
    auto *view = f.put(new SprechenExamView(sprechenDetail({ { "active_submission_id", 31 } })));
    record(view, 13);
    recorder(view, 13)->primaryButton()->click();
    // The task counts as submitted as soon as it is queued, although the server has not received
    // it.
    QTRY_VERIFY(view->submittedTasks().contains(13));
    const QList<QJsonObject> items = f.outbox();
    QCOMPARE(items.size(), 1);
    // Handed to the open attempt: no second submission is opened at replay.
    QCOMPARE(items.first().value("attempt_id").toInt(), 31);
    QVERIFY(!items.first().contains("pay_endpoint"));
    QVERIFY(!items.first().contains("attempt_key"));
}

void SprechenExamTest::oneSubmissionForAnOfflineAttempt_data()
{
    // The two rows differ in when the submission is opened: either one replay handles both items,
    // or the second item is queued after the first has already opened submission 55.
    QTest::addColumn<bool>("secondAfterFirstSent");
    QTest::newRow("both queued, then one sync") << false;
    QTest::newRow("the second queued after the first was sent") << true;
}

void SprechenExamTest::oneSubmissionForAnOfflineAttempt()
{
    QFETCH(bool, secondAfterFirstSent);
    SprechenFixture f;
    QVERIFY(f.started);
    f.signIn();
    auto *view = openedOffline(f);
    // Removes the dropped pay request that openedOffline caused, so that the count at the end sees
    // only the requests made from here on.
    f.server.clearLog();
    record(view, 11);
    recorder(view, 11)->primaryButton()->click();
    QTRY_VERIFY(view->submittedTasks().contains(11));

    // Replaces the dropped replies. The default reply covers the other requests a synchronisation
    // may send, for which the test sets nothing of its own.
    auto serverBack = [&f] {
        f.server.setDefault(Reply::ok());
        f.server.on("sprechen_pay", Reply::ok(QJsonObject { { "submission_id", 55 } }));
        f.server.on("sprechen_submit_task", Reply::ok(QJsonObject { { "all_done", false } }));
    };
    if (secondAfterFirstSent) {
        serverBack();
        // One item was waiting, and flush returns the number sent.
        QCOMPARE(qvtest::awaitTask(Outbox::instance().flush()), 1);
        // The open view learned the attempt's id.
        QCOMPARE(view->attemptId(), std::optional<qint64>(55));
        // Offline again for the second recording.
        f.server.on("sprechen_submit_task", Reply::drop());
    }
    record(view, 12);
    recorder(view, 12)->primaryButton()->click();
    QTRY_VERIFY(view->submittedTasks().contains(12));
    serverBack();
    // The app's synchronisation replays the queue.
    QCoro::waitFor(AppState::instance().sync());
    QTRY_VERIFY(f.outbox().isEmpty());
    // One pay request in both rows: either the two queued items share it, or the first item's
    // request also serves the second.
    QCOMPARE(f.server.count("sprechen_pay"), 1);
    const QList<qvtest::FakeApiServer::Request> uploads = f.server.requests("sprechen_submit_task");
    QStringList sent;
    // Turns each upload into "submission:task", for example "55:11". The list is only searched for
    // the two expected entries, so a task that was uploaded more than once does not fail the test.
    for (const auto &r : uploads) {
        const qvtest::TextFields fields = qvtest::textFields(qvtest::parseForm(r));
        if (!r.body.isEmpty() && fields.contains("submission_id"))
            sent << fields.value("submission_id") + ":" + fields.value("task_id");
    }
    QVERIFY(sent.contains("55:11"));
    QVERIFY(sent.contains("55:12"));
    // The audio files must go together with their queue items, or they would pile up in the
    // folder.
    QVERIFY(filesIn(outboxAudioPath()).isEmpty());
}

void SprechenExamTest::closedWhileRecordingLeavesNoFile()
{
    SprechenFixture f;
    f.signIn();
    auto *view = f.put(new SprechenExamView(sprechenDetail({ { "active_submission_id", 31 } })));
    SprechenRecorder *rec = recorder(view, 11);
    qvtest::awaitTask(rec->start());
    QVERIFY(f.platform.isRecording());
    delete view;
    // Stopping the platform recorder is asynchronous and may finish after the view is gone, so the
    // state is polled instead of checked at once.
    QTRY_VERIFY(!f.platform.isRecording());
    QVERIFY(recordingsOnDisk().isEmpty());
}

void SprechenExamTest::closedUnsentDeletesTheRecording()
{
    SprechenFixture f;
    f.signIn();
    auto *view = f.put(new SprechenExamView(sprechenDetail({ { "active_submission_id", 31 } })));
    const QString path = record(view, 11);
    QVERIFY(QFile::exists(path));
    delete view;
    // Here the recording has already ended, so the file has to be gone as soon as the destructor
    // returns.
    QVERIFY(!QFile::exists(path));
    QVERIFY(recordingsOnDisk().isEmpty());
}

void SprechenExamTest::timeLimit_data()
{
    QTest::addColumn<QJsonValue>("limit");
    QTest::addColumn<QString>("start");
    // -1 stands for "no automatic stop". With a limit the label also shows the total: 90 s is
    // 1:30, so the clock starts at "0:00 / 1:30".
    QTest::addColumn<int>("stopsAt");
    QTest::newRow("90 s") << QJsonValue(90) << "0:00 / 1:30" << 90;
    QTest::newRow("0 means none") << QJsonValue(0) << "0:00" << -1;
    QTest::newRow("negative means none") << QJsonValue(-5) << "0:00" << -1;
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << "0:00" << -1;
}

void SprechenExamTest::timeLimit()
{
    QFETCH(QJsonValue, limit);
    QFETCH(QString, start);
    QFETCH(int, stopsAt);
    SprechenFixture f;
    f.signIn();
    QJsonObject content { { "reading_title_de", "Markt" }, { "reading_text_de", "Text" } };
    // The "absent" row leaves the key out of the content, which is a different input from a limit
    // of 0.
    if (!limit.isUndefined())
        content.insert("time_limit_seconds", limit);
    // The detail is built by hand because task 14 of sprechenDetail has a fixed limit of 90
    // seconds.
    const QJsonObject detail { { "id", 9 }, { "level", "A1" }, { "active_submission_id", 31 },
        { "tasks", QJsonArray { QJsonValue(sprechenTask(14, 1, "reading_summary", content)) } } };
    auto *view = f.put(new SprechenExamView(detail));
    SprechenRecorder *rec = recorder(view, 14);
    qvtest::awaitTask(rec->start());
    QCOMPARE(rec->state(), RecorderState::recording);
    QCOMPARE(rec->timeText(), start);
    QCOMPARE(view->findChild<QLabel *>("recTime")->text(), start);
    QVERIFY(rec->ticker().isActive());
    QCOMPARE(rec->ticker().interval(), 1000);
    // Calls tick() directly, so 90 or 200 seconds pass without waiting for the timer. The bound of
    // 200 ends the rows without a limit, and the state check ends the loop once the recorder has
    // stopped itself.
    for (int s = 1; s <= 200 && rec->state() == RecorderState::recording; ++s) {
        rec->tick();
        if (s == 75 && stopsAt > 0)
            QCOMPARE(rec->timeText(), QStringLiteral("1:15 / 1:30"));
        // Up to second 89 the recorder must still be running, which rules out a stop that comes
        // one tick early.
        if (stopsAt > 0 && s < stopsAt)
            QCOMPARE(rec->state(), RecorderState::recording);
    }
    if (stopsAt > 0) {
        // The automatic stop goes through the asynchronous platform recorder, so the state is
        // polled. The elapsed time must be exactly 90, with no tick counted past the limit.
        QTRY_COMPARE(rec->state(), RecorderState::recorded);
        QCOMPARE(rec->elapsed(), stopsAt);
    } else {
        QCOMPARE(rec->state(), RecorderState::recording);
        QCOMPARE(rec->elapsed(), 200);
    }
}

void SprechenExamTest::topicsAndPictures()
{
    SprechenFixture f;
    f.signIn();
    auto *view = f.put(new SprechenExamView(sprechenDetail({ { "active_submission_id", 31 } })));
    SprechenTaskCard *topics = view->taskCards()[0];
    QCOMPARE(topics->instruction("topics_choice"), QStringLiteral("Wählen Sie Themen und sprechen Sie ein paar Sätze zu jedem."));
    topics->toggleTopic(0);
    topics->toggleTopic(1);
    topics->toggleTopic(2); // a third one is one too many
    QCOMPARE(topics->selected(), (QSet<int> { 0, 1 }));
    // Taking away 0 leaves {1}, which makes room under the choose_count of 2, so topic 2 is now
    // accepted and the result is {1, 2}.
    topics->toggleTopic(0);
    topics->toggleTopic(2);
    QCOMPARE(topics->selected(), (QSet<int> { 1, 2 }));
    // A changed selection rebuilds the tiles. Polling for exactly three makes sure that index 2
    // below is a tile of the current set.
    QTRY_VERIFY(topics->findChildren<AnswerTile *>("sprechenTopic").size() == 3);
    QCOMPARE(topics->findChildren<AnswerTile *>("sprechenTopic")[2]->state(), AnswerTileState::picked);
    QVERIFY(recorder(view, 11)); // the recorder survives the rebuilt content

    SprechenTaskCard *pictures = view->taskCards()[1];
    pictures->selectPicture(0);
    // Pictures allow one choice: the second replaces the first, whereas a topic beyond the limit
    // is ignored.
    pictures->selectPicture(1);
    QCOMPARE(pictures->selected(), (QSet<int> { 1 }));

    // Locked (no attempt yet), taps on topics do nothing.
    auto *locked = f.put(new SprechenExamView(sprechenDetail()));
    locked->taskCards()[0]->toggleTopic(0);
    QVERIFY(locked->taskCards()[0]->selected().isEmpty());
    for (AnswerTile *t : locked->taskCards()[0]->findChildren<AnswerTile *>())
        QVERIFY(!t->isTappable());
}

void SprechenExamTest::roleplayScenarios()
{
    SprechenFixture f;
    f.signIn();
    auto *view = f.put(new SprechenExamView(sprechenDetail()));
    SprechenTaskCard *role = view->taskCards()[2];
    QCOMPARE(role->shownScenario(), 0);
    // The partner hints: one flag for two lines; the second line's label shows nothing.
    QStringList hinted;
    // Writes each label as its path plus "+" or "-", so that the place of a hint and its presence
    // are checked together.
    for (TaskHintLabel *h : role->findChildren<TaskHintLabel *>())
        hinted << h->itemPath() + (h->hasHint() ? "+" : "-");
    QVERIFY(hinted.contains("scenarios[0].partner_hint_fa[0]+"));
    QVERIFY(hinted.contains("scenarios[0].partner_hint_fa[1]-"));
    // Scenario pills work while locked; an index past the end shows the last one.
    role->selectScenario(7);
    // There are two scenarios, so index 7 is brought down to 1, the last valid one.
    QCOMPARE(role->shownScenario(), 1);
    QTRY_COMPARE(role->findChild<QLabel *>("sprechenSituation")->text(), QStringLiteral("Beim Arzt"));
    // No scenarios: no content at all.
    const QJsonObject detail { { "id", 9 }, { "tasks", QJsonArray { QJsonValue(sprechenTask(20, 1, "roleplay", {})) } } };
    auto *empty = f.put(new SprechenExamView(detail));
    // -1 says that no scenario is shown; 0 would point into an empty list.
    QCOMPARE(empty->taskCards()[0]->shownScenario(), -1);
    QVERIFY(empty->taskCards()[0]->findChildren<AnswerTile *>().isEmpty());
}

QV_TEST(SprechenExamTest)
#include "sprechen_exam_test.moc"
