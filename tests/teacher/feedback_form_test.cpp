// The feedback recorder and form against the fake server and the fake recorder: what a send
// carries, the toasts, the seconds counter, re-recording, and where the recordings go.
#include "api/api_error.h"
#include "api/api_errors.h"
#include "support/multipart_form.h"
#include "support/qv_test.h"
#include "core/recording_take.h"
#include "review_fixture.h"
#include "teacher/dash_controls.h"
#include "ui/kit/app_button.h"
#include "ui/learning/quiz_controls/recording_chip.h"
#include "ui/texts/text_lookup.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <engine/channel_names.h>

using namespace teachertest;

namespace {

// The keys are matched to the members of FeedbackFormKeys by position, so their order here has to
// follow the order of declaration there. A swapped pair would still compile and show up as a wrong
// label or toast.
FeedbackFormKeys feedbackWritingKeys()
{
    return {QStringLiteral("writing_feedback_placeholder"), QStringLiteral("writing_send_feedback_btn"),
        QStringLiteral("writing_review_empty_feedback_toast"), QStringLiteral("writing_review_feedback_submitted_toast"),
        QStringLiteral("writing_record_audio"), QStringLiteral("writing_seconds_unit")};
}

// A feedback form for submission 31 and task 4, pushed on the page stack of a review environment,
// with a server that accepts the send. A test changes the server's answer or the platform's
// behaviour after construction and before it taps anything.
struct FeedbackFormEnv : ReviewEnv {
    explicit FeedbackFormEnv(const QString &lang = QStringLiteral("en")) : ReviewEnv(lang)
    {
        // This is the default answer. Tests that need a dropped or a held reply register another
        // one for the same action before they send.
        api.server.on(QStringLiteral("writing_feedback"), Reply::ok());
        // The two fixed fields travel with the comment and the recording, and sends() looks for
        // them in the request. The callback does nothing but count, so a test can tell one
        // completion from two.
        form = new FeedbackForm(QStringLiteral("writing_feedback"),
            {{QStringLiteral("submission_id"), QStringLiteral("31")}, {QStringLiteral("task_id"), QStringLiteral("4")}},
            feedbackWritingKeys(), [this] { ++done; });
        stack->push(form);
    }
    // Replaces the whole content of the field rather than adding to it, so a second call in a test
    // starts from a clean text.
    void type(const QString &text)
    {
        form->field()->setFocus();
        form->field()->setPlainText(text);
    }
    // A guarded pointer, because recordingsGoWhenTheFormCloses() deletes the form while the
    // environment lives on. It turns null then instead of dangling.
    QPointer<FeedbackForm> form;
    // How often the form reported a finished send. It stays 0 after a refused or a failed one.
    int done = 0;
};

} // namespace

class FeedbackFormTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sends_data();
    void sends();
    void nothingToSend_data();
    void nothingToSend();
    void secondsCount_data();
    void secondsCount();
    void rerecordClearsTheRecording();
    void failedSendKeepsTheInput();
    void goodSendStartsOver();
    void recorderLockedWhileSending();
    void recordingsGoWhenTheFormCloses_data();
    void recordingsGoWhenTheFormCloses();
    void deniedMicrophone();
    void recorderFailureShowsWhy_data();
    void recorderFailureShowsWhy();
};

void FeedbackFormTest::sends_data()
{
    QTest::addColumn<QString>("comment");
    QTest::addColumn<bool>("record");
    // The dash keeps "field left out" apart from "field sent empty", which an empty string in this
    // column could not do.
    QTest::addColumn<QString>("sentText"); // "-" for no feedback_text
    QTest::newRow("comment only, trimmed") << "  Gut gemacht!  " << false << "Gut gemacht!";
    QTest::newRow("recording only") << "" << true << "-";
    // Spaces count as no comment once trimmed, yet the recording alone is enough to send, so the
    // request goes out without the text field.
    QTest::newRow("spaces and a recording") << "   " << true << "-";
    QTest::newRow("both") << "Achte auf den Artikel." << true << "Achte auf den Artikel.";
}

void FeedbackFormTest::sends()
{
    QFETCH(QString, comment);
    QFETCH(bool, record);
    QFETCH(QString, sentText);
    FeedbackFormEnv env;
    env.type(comment);
    if (record)
        QVERIFY(!recordComment(env.form).isEmpty());
    qvtest::tap(env.form->sendButton());
    // The tap only starts the send, so the test waits for the request to reach the server before
    // reading its parts.
    QTRY_COMPARE(env.api.server.count(QStringLiteral("writing_feedback")), 1);
    const auto request = env.api.server.last(QStringLiteral("writing_feedback"));
    const QList<qvtest::FormPart> parts = qvtest::parseForm(request);
    const qvtest::TextFields fields = qvtest::textFields(parts);
    QCOMPARE(fields.value(QStringLiteral("submission_id")), QStringLiteral("31"));
    QCOMPARE(fields.value(QStringLiteral("task_id")), QStringLiteral("4"));
    // Presence is checked apart from the value: a feedback_text sent empty would fail here in the
    // rows marked with a dash.
    QCOMPARE(fields.contains(QStringLiteral("feedback_text")), sentText != QLatin1String("-"));
    if (sentText != QLatin1String("-"))
        QCOMPARE(fields.value(QStringLiteral("feedback_text")), sentText);
    // A part with a file name is an upload, and the rest are text fields. This way a stray second
    // file would be counted too.
    QList<qvtest::FormPart> files;
    for (const auto &p : parts)
        if (!p.fileName.isEmpty())
            files << p;
    QCOMPARE(files.size(), record ? 1 : 0);
    if (record) {
        QCOMPARE(files.first().name, QStringLiteral("feedback_audio"));
        // The upload has a fixed name, unlike the file on disk, whose name starts with fb_ as
        // recordingsGoWhenTheFormCloses() checks.
        QCOMPARE(files.first().fileName, QStringLiteral("feedback.m4a"));
        QVERIFY(!files.first().body.isEmpty());
    }
    QCOMPARE(request.queryValue(QStringLiteral("_p")), QStringLiteral("windows"));
    QCOMPARE(request.header("authorization"), QByteArray("Bearer tok"));
    // The callback follows the server's reply, which can come after the request was counted, hence
    // the second wait.
    QTRY_COMPARE(env.done, 1);
}

void FeedbackFormTest::nothingToSend_data()
{
    QTest::addColumn<QString>("comment");
    QTest::newRow("empty") << "";
    // The line break shows that trimming covers whitespace in general and not just the space
    // character.
    QTest::newRow("spaces and a line break") << "  \n  ";
}

void FeedbackFormTest::nothingToSend()
{
    QFETCH(QString, comment);
    FeedbackFormEnv env;
    env.type(comment);
    qvtest::tap(env.form->sendButton());
    QTRY_COMPARE(toastText(&env.window), trWeb(QStringLiteral("writing_review_empty_feedback_toast")));
    // A count of zero read straight after the toast could merely be early. The wait comes first so
    // that a request already under way would be counted.
    QVERIFY(env.api.server.waitDelivered());
    QCOMPARE(env.api.server.count(QStringLiteral("writing_feedback")), 0);
    QCOMPARE(env.done, 0);
    // A refused send must not leave the form in its sending state, which would keep the button
    // loading and the recorder locked.
    QVERIFY(!env.form->state()->sending);
}

void FeedbackFormTest::secondsCount_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("label");
    QTest::newRow("en") << "en" << "75 sec";
    // In Persian both the digits and the unit change, so 75 has to appear in Persian numerals.
    QTest::newRow("fa") << "fa" << QString::fromUtf8("۷۵ ثانیه");
}

void FeedbackFormTest::secondsCount()
{
    QFETCH(QString, lang);
    QFETCH(QString, label);
    FeedbackFormEnv env(lang);
    QVERIFY(startRecording(env.form));
    FeedbackRecorder *recorder = env.form->recorder();
    QVERIFY(recorder->state()->take()->ticker().isActive());
    // The interval ties one tick to one second. The loop below can then stand in for real waiting.
    QCOMPARE(recorder->state()->take()->ticker().interval(), 1000);
    // Calling tick() directly gives 75 seconds at once. The loop does not return to the event
    // loop, so the real timer cannot add a tick in between.
    for (int i = 0; i < 75; ++i)
        recorder->state()->take()->tick();
    QCOMPARE(recorder->state()->seconds(), 75);
    QTRY_VERIFY(recorder->recordButton());
    QCOMPARE(recorder->recordButton()->shownText(), label);
    // The danger kind marks the button as the one that stops a running take. At rest it is
    // secondary, as recorderFailureShowsWhy() checks.
    QCOMPARE(recorder->recordButton()->kind(), BtnKind::danger);
    // No limit: still recording.
    QVERIFY(recorder->state()->recording());
    QVERIFY(env.platform.isRecording());
}

void FeedbackFormTest::rerecordClearsTheRecording()
{
    FeedbackFormEnv env;
    const QString file = recordComment(env.form);
    QVERIFY(!file.isEmpty());
    // The form's state holds the path of the very file the recorder wrote, so the checks after the
    // tap can follow that one file.
    QCOMPARE(env.form->state()->audioPath, std::optional<QString>(file));
    QVERIFY(QFile::exists(file));
    QTRY_VERIFY(qvtest::shown<RecordingChip>(env.form));
    FeedbackRecorder *recorder = env.form->recorder();
    QVERIFY(recorder->rerecordButton());
    // Re-recording goes back to the idle button and does not start a new take by itself: the
    // button below shows the record label, not a seconds count.
    qvtest::tap(recorder->rerecordButton());
    QTRY_VERIFY(recorder->recordButton());
    QVERIFY(!env.form->state()->audioPath);
    // Forgetting the path is not enough. The file has to leave the disk as well, or discarded
    // takes would pile up.
    QVERIFY(!QFile::exists(file));
    QCOMPARE(recorder->recordButton()->shownText(), trWeb(QStringLiteral("writing_record_audio")));
    // A send right after carries the comment only.
    env.type(QStringLiteral("Nur Text"));
    qvtest::tap(env.form->sendButton());
    QTRY_COMPARE(env.api.server.count(QStringLiteral("writing_feedback")), 1);
    for (const auto &p : qvtest::parseForm(env.api.server.last(QStringLiteral("writing_feedback"))))
        QVERIFY(p.fileName.isEmpty());
}

void FeedbackFormTest::failedSendKeepsTheInput()
{
    FeedbackFormEnv env;
    // Replaces the accepting answer from the environment. A dropped connection gives no reply at
    // all, which the form reports as the no-connection error.
    env.api.server.on(QStringLiteral("writing_feedback"), Reply::drop());
    env.type(QStringLiteral("Sehr gut"));
    const QString file = recordComment(env.form);
    QVERIFY(!file.isEmpty());
    qvtest::tap(env.form->sendButton());
    // The toast and the end of sending need not come in the same turn of the event loop, so the
    // wait covers both before the state is read.
    QTRY_VERIFY(!toastText(&env.window).isEmpty() && !env.form->state()->sending);
    QCOMPARE(toastText(&env.window), errorText(std::make_exception_ptr(ApiError::noConnection())));
    QCOMPARE(env.form->field()->text(), QStringLiteral("Sehr gut"));
    // The path and the file are checked separately, because a kept path to a deleted file would
    // make the next try fail.
    QCOMPARE(env.form->state()->audioPath, std::optional<QString>(file));
    QVERIFY(QFile::exists(file));
    // The form shows its kept recording again once it has rebuilt after the failure.
    QTRY_VERIFY(qvtest::shown<RecordingChip>(env.form));
    QCOMPARE(env.done, 0);
    // The button has to come back, since with the input kept the teacher can simply tap send
    // again.
    QTRY_VERIFY(env.form->sendButton()->isEnabled());
}

void FeedbackFormTest::goodSendStartsOver()
{
    FeedbackFormEnv env;
    env.type(QStringLiteral("Prima"));
    const QString file = recordComment(env.form);
    QVERIFY(!file.isEmpty());
    // A guarded pointer to the recorder from before the send. When it reads null below, the old
    // recorder was really destroyed and replaced, not just cleared.
    QPointer<FeedbackRecorder> before = env.form->recorder();
    qvtest::tap(env.form->sendButton());
    QTRY_COMPARE(env.done, 1);
    QCOMPARE(toastText(&env.window), trWeb(QStringLiteral("writing_review_feedback_submitted_toast")));
    QCOMPARE(env.form->field()->text(), QString());
    QVERIFY(!env.form->state()->audioPath);
    // One good send raises the count by exactly one. A count of 2 would mean that the form had
    // started over twice.
    QCOMPARE(env.form->state()->resetCount, 1);
    QVERIFY(before.isNull());
    QVERIFY(env.form->recorder());
    QVERIFY(!env.form->recorder()->state()->recordedPath());
    QTRY_VERIFY(env.form->recorder()->recordButton());
    QCOMPARE(env.form->recorder()->recordButton()->shownText(), trWeb(QStringLiteral("writing_record_audio")));
    // The recording has been uploaded by now, so the local copy goes with the reset.
    QVERIFY(!QFile::exists(file));
    QVERIFY(env.form->sendButton()->isEnabled());
    // One more turn of the event loop gives a repeated callback the chance to show itself before
    // the count is read again.
    QCoreApplication::processEvents();
    QCOMPARE(env.done, 1);
}

void FeedbackFormTest::recorderLockedWhileSending()
{
    FeedbackFormEnv env;
    // The held reply keeps the send open for as long as the test needs. Otherwise the locked state
    // could be over before it is looked at.
    env.api.server.on(QStringLiteral("writing_feedback"), Reply::ok().heldBack());
    env.type(QStringLiteral("Gut"));
    qvtest::tap(env.form->sendButton());
    QTRY_COMPARE(env.api.server.count(QStringLiteral("writing_feedback")), 1);
    QVERIFY(env.form->state()->sending);
    QVERIFY(env.form->sendButton()->isLoading());
    QTRY_VERIFY(env.form->recorder()->recordButton());
    // The disabled button is one lock. The direct call to toggle() below goes past the button, so
    // the state has to refuse as well.
    QVERIFY(!env.form->recorder()->recordButton()->isEnabled());
    // A tap on the locked recorder starts nothing.
    auto run = env.form->recorder()->state()->toggle();
    QCoreApplication::processEvents();
    QVERIFY(!env.platform.isRecording());
    env.api.server.releaseHeld();
    QTRY_COMPARE(env.done, 1);
    // The button can be missing for a moment while the recorder rebuilds, so the null check has to
    // come first in the condition.
    QTRY_VERIFY(env.form->recorder()->recordButton() && env.form->recorder()->recordButton()->isEnabled());
}

void FeedbackFormTest::recordingsGoWhenTheFormCloses_data()
{
    QTest::addColumn<bool>("stillRecording");
    QTest::newRow("finished recording") << false;
    QTest::newRow("running recording") << true;
}

void FeedbackFormTest::recordingsGoWhenTheFormCloses()
{
    QFETCH(bool, stillRecording);
    FeedbackFormEnv env;
    QString file;
    if (stillRecording) {
        QVERIFY(startRecording(env.form));
        // A running take has no finished path in the form's state yet, so the path comes from the
        // arguments the platform was given at the start.
        file = env.platform.lastRecordingArgs().value(QStringLiteral("path")).toString();
    } else {
        file = recordComment(env.form);
        QVERIFY(QFile::exists(file));
    }
    QVERIFY(!file.isEmpty());
    // The prefix confirms that this is a feedback recording before its removal is taken as proof
    // of anything.
    QVERIFY(QFileInfo(file).fileName().startsWith(QLatin1String("fb_")));
    // The stack lets go of the form first, and then the delete runs its destructor at once, as
    // closing the page would in the middle of a take.
    env.stack->removeWidget(env.form);
    delete env.form.data();
    // Stopping the recorder and removing the file may finish after the destructor has returned, so
    // both are waited for rather than read directly.
    QTRY_VERIFY(!env.platform.isRecording());
    QTRY_VERIFY(!QFile::exists(file));
}

void FeedbackFormTest::deniedMicrophone()
{
    FeedbackFormEnv env;
    env.platform.setMicrophonePresent(false);
    // Calls the state directly, without the button. The path through the button is covered by
    // recorderFailureShowsWhy().
    auto run = env.form->recorder()->state()->toggle();
    QTRY_COMPARE(toastText(&env.window), textFor(QStringLiteral("course_rec_denied")));
    QVERIFY(!env.form->recorder()->state()->recording());
    QVERIFY(!env.platform.isRecording());
}

void FeedbackFormTest::recorderFailureShowsWhy_data()
{
    QTest::addColumn<QString>("lang");
    // Otherwise this names the platform call that is made to fail, so the same test body covers a
    // failed start and a failed stop.
    QTest::addColumn<QString>("failing"); // "" = no microphone at all
    QTest::newRow("no microphone") << "en" << "";
    QTest::newRow("no microphone, fa") << "fa" << "";
    QTest::newRow("start fails") << "en" << engine::channels::audio_recorder::kStart;
    QTest::newRow("stop fails") << "en" << engine::channels::audio_recorder::kStop;
}

void FeedbackFormTest::recorderFailureShowsWhy()
{
    QFETCH(QString, lang);
    QFETCH(QString, failing);
    FeedbackFormEnv env(lang);
    QString why = textFor(QStringLiteral("course_rec_denied"));
    if (failing.isEmpty()) {
        env.platform.setMicrophonePresent(false);
    } else {
        // Only one call fails: the startRecording() at the end succeeds without the failure being
        // lifted.
        env.platform.failNext(engine::channels::audio_recorder::kChannel, qPrintable(failing),
            QString::fromLatin1(engine::channels::kFailed), QStringLiteral("the pipeline broke"));
        // The teacher gets the general error text, which errorText() gives for an empty exception
        // pointer, and not the platform's own "the pipeline broke".
        why = errorText(std::exception_ptr());
    }
    FeedbackRecorder *recorder = env.form->recorder();
    // As the teacher does it: the record button, and for a stop, the same button again.
    QTRY_VERIFY(recorder->recordButton() && recorder->recordButton()->isEnabled());
    QTest::mouseClick(recorder->recordButton(), Qt::LeftButton);
    if (failing == QLatin1String(engine::channels::audio_recorder::kStop)) {
        QTRY_VERIFY(recorder->state()->recording());
        // The second click must land on the stop button. Clicking before the recorder has redrawn
        // could hit the old button or none, so the kind is waited for as well.
        QTRY_VERIFY(recorder->recordButton() && recorder->recordButton()->kind() == BtnKind::danger);
        QTest::mouseClick(recorder->recordButton(), Qt::LeftButton);
    }
    QTRY_COMPARE(toastText(&env.window), why);
    QLabel *shown = nullptr;
    // The lookup sits inside the condition because the label does not exist until the failure is
    // handled. It is searched again on each try.
    QTRY_VERIFY((shown = recorder->findChild<QLabel *>(QStringLiteral("feedbackRecorderError"))) && shown->isVisible());
    QCOMPARE(shown->text(), why);
    // Nothing recorded, nothing to send, and the button ready for another try.
    QVERIFY(!recorder->state()->recording());
    QVERIFY(!recorder->state()->recordedPath());
    QVERIFY(!env.form->state()->audioPath);
    QVERIFY(!env.platform.isRecording());
    QTRY_VERIFY(recorder->recordButton());
    QCOMPARE(recorder->recordButton()->kind(), BtnKind::secondary);
    // A recording that then starts clears the reason.
    env.platform.setMicrophonePresent(true);
    // The label has to be gone from the recorder, not just hidden, since findChild() would still
    // find a hidden one.
    QVERIFY(startRecording(env.form));
    QTRY_VERIFY(!recorder->findChild<QLabel *>(QStringLiteral("feedbackRecorderError")));
}

QV_TEST(FeedbackFormTest)
#include "feedback_form_test.moc"
