/*
 * Drives the page for an open homework answer through its widgets and checks what reaches the
 * scripted server, which toasts appear and which recording files stay on disk. A test signs in on
 * a CoursesFixture, scripts the submit reply if it expects an upload, and then builds AnswerPage,
 * which registers the homework list and opens the page. From there it types, records and taps, and
 * waits with QTRY macros because replies, toasts and page changes arrive through the event loop.
 * The fixture has to outlive the AnswerPage that refers to it.
 */
#include "api/api_error.h"
#include "api/api_errors.h"
#include "courses/courses_pages.h"
#include "courses/homework_pages.h"
#include "courses_fixture.h"
#include "support/multipart_form.h"
#include "support/qv_test.h"
#include "support/widget_steps.h"
#include "ui/kit/app_button.h"
#include "ui/learning/quiz_controls/recording_chip.h"
#include "ui/texts/text_lookup.h"
#include "ui/ui_language.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QUrlQuery>

using namespace coursetest;

namespace {

// The id 6 has to match the one AnswerPage opens the page with. An empty submission leaves the key
// out altogether, which stands for a learner who has not answered yet.
QJsonObject openHomework(const QJsonObject &submission = {})
{
    QJsonObject hw { { "id", 6 }, { "title", "Sprich über dich" }, { "skill", "sprechen" },
        { "description", "Erzähl!" } };
    if (!submission.isEmpty())
        hw.insert("my_open_submission", submission);
    return hw;
}

// The result can be null while the button is not on show. record() makes use of that and waits
// until the button can be found again before it taps.
AppButton *answerButton(QWidget *page, const char *name)
{
    return qvtest::shown<AppButton>(page, QString::fromLatin1(name));
}

// Looked up afresh at each use, since a reload can leave the page without a visible field for a
// moment; prefilledOnce() tests the pointer for that reason.
QPlainTextEdit *answerField(QWidget *page)
{
    return qvtest::shown<QPlainTextEdit>(page, QStringLiteral("answerField"));
}

// Opens the page on construction and holds the fixture by reference. The page pointer is never
// deleted here and must not be used once the stack has popped the page.
struct AnswerPage {
    CoursesFixture &f;
    HomeworkAnswerPage *page = nullptr;
    explicit AnswerPage(CoursesFixture &fixture, const QJsonObject &homework = openHomework())
        : f(fixture)
    {
        // The list must be scripted before the page opens, because the page takes its homework
        // from this reply.
        f.server.on("homework_list", Reply::ok(QJsonArray { homework }));
        page = f.open(new HomeworkAnswerPage(2, 6));
    }
    // Records and stops; gives the recorded file.
    QString record()
    {
        // One button starts and stops the take. Each wait asks for the new state and for a visible
        // button, so that the next tap has a target. An empty string means that one of the 5 s
        // waits ran out, and callers have to check for it.
        qvtest::tap(answerButton(page, "recordButton"));
        if (!QTest::qWaitFor([&] { return page->state()->isRecording() && answerButton(page, "recordButton"); }, 5000))
            return {};
        qvtest::tap(answerButton(page, "recordButton"));
        if (!QTest::qWaitFor(
                [&] { return page->state()->recordedPath().has_value() && answerButton(page, "recordButton"); }, 5000))
            return {};
        return *page->state()->recordedPath();
    }
};

} // namespace

// The open answer: what the upload carries, how its answers read, and where the recording goes.
class HomeworkAnswerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Expected texts of the tables are looked up in English, as the fixtures show them.
    void initTestCase() { setUiLanguageCode(QStringLiteral("en")); }
    void uploadCarries_data();
    void uploadCarries();
    void blankAnswerIsRequired();
    void uploadAnswers_data();
    void uploadAnswers();
    void timeOutSaysNoConnection();
    void droppedAnswerReachesTheServerOnce_data();
    void droppedAnswerReachesTheServerOnce();
    void prefilledOnce();
    void deletingBringsBackTheEarlierRecording();
    void recordingGoneAfterClose();
    void feedbackCard_data();
    void feedbackCard();
    void localPathOfServerIsNotPlayed();
};

// The blanks matter: "  Ich heiße Sara.  " has to arrive as "Ich heiße Sara.", while "   " trims
// to nothing, so that row may send no text part and the recording alone has to be enough.
void HomeworkAnswerTest::uploadCarries_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("audio");
    QTest::addColumn<bool>("token");
    QTest::newRow("text only") << "  Ich heiße Sara.  " << false << true;
    QTest::newRow("audio only") << "   " << true << true;
    QTest::newRow("both, no token") << "Hallo" << true << false;
}

void HomeworkAnswerTest::uploadCarries()
{
    QFETCH(QString, text);
    QFETCH(bool, audio);
    QFETCH(bool, token);
    CoursesFixture f;
    f.signIn();
    f.server.on("homework_open_submit", Reply::ok());
    AnswerPage a(f);
    answerField(a.page)->setPlainText(text);
    const QString recording = audio ? a.record() : QString();
    QVERIFY(!audio || QFile::exists(recording));
    // The token goes only after the page has loaded and the recording is done, so the upload is
    // the one request here that is made without it.
    if (!token)
        ApiClient::instance().setToken(std::nullopt);
    qvtest::tap(answerButton(a.page, "sendAnswerButton"));
    QTRY_COMPARE(f.server.count("homework_open_submit"), 1);
    const auto req = f.server.last("homework_open_submit");
    QStringList queryKeys;
    for (const auto &[k, v] : req.query.queryItems())
        queryKeys << k;
    // Comparing the whole list pins the order of the keys as well and fails on any additional one.
    QCOMPARE(queryKeys, (QStringList { "_p", "_v" }));
    QCOMPARE(req.queryValue("_p"), QStringLiteral("windows"));
    QCOMPARE(req.header("accept"), QByteArray("application/json"));
    // Without a token the header has to be missing or empty; both compare equal to an empty
    // QByteArray.
    QCOMPARE(req.header("authorization"), token ? QByteArray("Bearer tok") : QByteArray());
    const QList<qvtest::FormPart> parts = qvtest::parseForm(req);
    const qvtest::TextFields fields = qvtest::textFields(parts);
    QCOMPARE(fields.value("homework_id"), QStringLiteral("6"));
    // A blank answer must leave the field out, not send it empty. For the row "   " contains() has
    // to be false, and the value check is then skipped.
    QCOMPARE(fields.contains("text_answer"), !text.trimmed().isEmpty());
    if (fields.contains("text_answer"))
        QCOMPARE(fields.value("text_answer"), text.trimmed());
    // The recording has to be the last part of the form. In the text-only row the last part is a
    // plain field, so the name differs and both sides are false. The homework_id check above has
    // already shown that the list is not empty.
    QCOMPARE(parts.last().name == QLatin1String("audio"), audio);
    if (audio) {
        QCOMPARE(parts.last().fileName, QStringLiteral("answer.m4a"));
        QVERIFY(!parts.last().body.isEmpty());
    }
    // The toast and the closing of the page follow the server's reply, hence the waits. The
    // recording has to be deleted by the time the page has left the top of the stack.
    QTRY_COMPARE(f.toasts(), QStringList { textFor("w_mycourses_hw_open_toast_submitted") });
    QTRY_VERIFY(!qobject_cast<HomeworkAnswerPage *>(f.top()));
    if (audio)
        QVERIFY(!QFile::exists(recording));
}

void HomeworkAnswerTest::blankAnswerIsRequired()
{
    CoursesFixture f;
    f.signIn();
    AnswerPage a(f);
    // Blanks and a line break only, so a plain check for an empty string would let this text
    // through.
    answerField(a.page)->setPlainText("  \n ");
    qvtest::tap(answerButton(a.page, "sendAnswerButton"));
    QTRY_COMPARE(f.errorToasts(), QStringList { textFor("w_mycourses_hw_open_toast_required") });
    // Requests still under way are waited for first; otherwise a count of 0 could just mean that
    // the upload had not arrived yet.
    QVERIFY(f.server.waitDelivered());
    QCOMPARE(f.server.count("homework_open_submit"), 0);
}

void HomeworkAnswerTest::uploadAnswers_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("toast"); // "" = success
    // A message from the server is shown word for word. The rows without one expect the generic
    // text, built with the same status of 200.
    QTest::newRow("success false with a message") << Reply::fail("Zu spät", 200) << "Zu spät";
    QTest::newRow("success false without a message")
        << Reply::json(QJsonObject { { "success", false } }) << errorText(ApiError(apitext::generic(), 200));
    QTest::newRow("no success flag") << Reply::json(QJsonObject { { "data", 1 } })
                                     << errorText(ApiError(apitext::generic(), 200));
    // The success flag in the body decides, not the HTTP status, so this 500 counts as a stored
    // answer.
    QTest::newRow("HTTP 500 with success true") << Reply::json(QJsonObject { { "success", true } }, 500) << "";
    // A body that is not a JSON object is an invalid answer, even if it parses: "[true]" is valid
    // JSON but a list.
    QTest::newRow("non-JSON 200") << Reply::html(200) << errorText(ApiError(apitext::invalidAnswer(), 200));
    QTest::newRow("JSON list") << Reply::raw("[true]") << errorText(ApiError(apitext::invalidAnswer(), 200));
    QTest::newRow("dropped") << Reply::drop() << errorText(ApiError::noConnection());
}

void HomeworkAnswerTest::uploadAnswers()
{
    QFETCH(Reply, reply);
    QFETCH(QString, toast);
    CoursesFixture f;
    f.signIn();
    f.server.on("homework_open_submit", reply);
    AnswerPage a(f);
    answerField(a.page)->setPlainText("Meine Antwort");
    qvtest::tap(answerButton(a.page, "sendAnswerButton"));
    // Qt's network layer sends once more over a fresh connection when one closes unanswered.
    QTRY_VERIFY(f.server.count("homework_open_submit") >= 1);
    // An empty toast column marks success: the page has to leave the top of the stack without an
    // error toast, and the checks for a failed send are skipped.
    if (toast.isEmpty()) {
        QTRY_VERIFY(!qobject_cast<HomeworkAnswerPage *>(f.top()));
        QVERIFY(f.errorToasts().isEmpty());
        return;
    }
    QTRY_COMPARE(f.errorToasts(), QStringList { toast });
    QTRY_VERIFY(!a.page->state()->isBusy());
    // After a failure the page stays open with the text untouched and the button enabled, so the
    // learner can send again without retyping.
    QCOMPARE(f.top(), a.page);
    QCOMPARE(answerField(a.page)->toPlainText(), QStringLiteral("Meine Antwort"));
    QVERIFY(answerButton(a.page, "sendAnswerButton")->isEnabled());
}

void HomeworkAnswerTest::droppedAnswerReachesTheServerOnce_data()
{
    QTest::addColumn<bool>("audio");
    QTest::newRow("text") << false;
    QTest::newRow("text and recording") << true;
}

void HomeworkAnswerTest::droppedAnswerReachesTheServerOnce()
{
    QFETCH(bool, audio);
    CoursesFixture f;
    f.signIn();
    f.server.on("homework_open_submit", Reply::drop());
    AnswerPage a(f);
    answerField(a.page)->setPlainText("Meine Antwort");
    // The take has to be finished before the send, as the send button is disabled while a
    // recording runs.
    if (audio)
        QVERIFY(!a.record().isEmpty());
    qvtest::tap(answerButton(a.page, "sendAnswerButton"));
    // Every try of the send is over once the page says the connection failed.
    QTRY_COMPARE(f.errorToasts(), QStringList { errorText(ApiError::noConnection()) });
    QTRY_VERIFY(!a.page->state()->isBusy());
    // An upload the server may have taken is not sent again behind the learner's back: an answer
    // (or a second recording) would be stored twice.
    QCOMPARE(f.server.count("homework_open_submit"), 1);
}

void HomeworkAnswerTest::timeOutSaysNoConnection()
{
    CoursesFixture f;
    f.signIn();
    ApiClient::Limits limits;
    limits.uploadScale = 0.005; // 90 s become 0.45 s
    ApiClient::instance().setLimits(limits);
    // The server takes the request but keeps its reply, so only the client's own time limit can
    // end the upload.
    f.server.on("homework_open_submit", Reply::ok().heldBack());
    AnswerPage a(f);
    answerField(a.page)->setPlainText("Antwort");
    qvtest::tap(answerButton(a.page, "sendAnswerButton"));
    // Either condition will do: the limit is so short that the busy state may be over before this
    // line looks for it.
    QTRY_VERIFY(a.page->state()->isBusy() || !f.errorToasts().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(f.errorToasts(), QStringList { errorText(ApiError::noConnection()) }, 10000);
    // Checked without a wait, so the busy state has to be cleared by the time the toast is seen.
    QVERIFY(!a.page->state()->isBusy());
    f.server.releaseHeld();
}

// The submission fills the field on the first load only. "Früher" is filled in, the learner types
// "Neu", and a reload that brings "Anders" must leave "Neu" in place.
void HomeworkAnswerTest::prefilledOnce()
{
    CoursesFixture f;
    f.signIn();
    AnswerPage a(f, openHomework({ { "text_answer", "Früher" }, { "status", "submitted" } }));
    QCOMPARE(answerField(a.page)->toPlainText(), QStringLiteral("Früher"));
    QVERIFY(qvtest::shown<QLabel>(a.page, "resubmitNote"));
    answerField(a.page)->setPlainText("Neu");
    f.server.on("homework_list", Reply::ok(QJsonArray { openHomework({ { "text_answer", "Anders" } }) }));
    a.page->loader()->reload();
    // The first request came from opening the page, the second is the reload.
    QTRY_COMPARE(f.server.count("homework_list"), 2);
    QTRY_VERIFY(answerField(a.page) && answerField(a.page)->toPlainText() == QStringLiteral("Neu"));
}

void HomeworkAnswerTest::deletingBringsBackTheEarlierRecording()
{
    CoursesFixture f;
    f.signIn();
    AnswerPage a(f, openHomework({ { "audio_url", "/uploads/a.m4a" }, { "status", "submitted" } }));
    QVERIFY(qvtest::shown<RecordingChip>(a.page, "previousRecordingChip"));
    const QString recording = a.record();
    QVERIFY(QFile::exists(recording));
    QTRY_VERIFY(qvtest::shown<RecordingChip>(a.page, "newRecordingChip"));
    // The chips exclude each other: a new take hides the earlier recording until it is deleted.
    QVERIFY(!qvtest::shown<RecordingChip>(a.page, "previousRecordingChip"));
    QCOMPARE(qvtest::shown<RecordingChip>(a.page, "newRecordingChip")->state()->source(), recording);
    // A second take replaces the first, whose file goes.
    const QString second = a.record();
    // Each take needs a path of its own. This also catches record() handing back the first path
    // because the state still held it.
    QVERIFY(second != recording);
    QVERIFY(!QFile::exists(recording));
    qvtest::tap(answerButton(a.page, "deleteRecordingButton"));
    QTRY_VERIFY(qvtest::shown<RecordingChip>(a.page, "previousRecordingChip"));
    QVERIFY(!QFile::exists(second));
    QVERIFY(!a.page->state()->recordedPath());
    // The earlier recording on the server does not count as a new answer. With no text and no new
    // take, sending has to end in the required toast.
    qvtest::tap(answerButton(a.page, "sendAnswerButton"));
    QTRY_COMPARE(f.errorToasts(), QStringList { textFor("w_mycourses_hw_open_toast_required") });
}

// Closes the page once with a finished take and once in the middle of one. Neither file may stay
// behind.
void HomeworkAnswerTest::recordingGoneAfterClose()
{
    CoursesFixture f;
    f.signIn();
    QString finished, running;
    {
        AnswerPage a(f);
        finished = a.record();
        QVERIFY(QFile::exists(finished));
        f.stack->pop();
    }
    QTRY_VERIFY(!QFile::exists(finished));
    {
        AnswerPage a(f);
        qvtest::tap(answerButton(a.page, "recordButton"));
        QTRY_VERIFY(a.page->state()->isRecording());
        QVERIFY(!answerButton(a.page, "sendAnswerButton")->isEnabled());
        running = f.platform.lastRecordingArgs().value("path").toString();
        // The file name carries the homework id, here 6.
        QVERIFY(running.contains("/hw_6_"));
        f.stack->pop();
    }
    // Closing the page has to stop the platform's recorder too. The file check after it does not
    // wait, so the deletion must be done once the recorder reports that it has stopped.
    QTRY_VERIFY(!f.platform.isRecording());
    QVERIFY(!QFile::exists(running));
}

// The card needs the status "reviewed" and something to show. Feedback of "  " trims to nothing
// and gives no card, and feedback text on a merely submitted answer stays hidden.
void HomeworkAnswerTest::feedbackCard_data()
{
    QTest::addColumn<QJsonObject>("submission");
    QTest::addColumn<bool>("card");
    QTest::addColumn<bool>("text");
    QTest::addColumn<bool>("chip");
    QTest::newRow("audio only") << QJsonObject { { "status", "reviewed" }, { "feedback_audio_url", "/fb.m4a" } } << true
                                << false << true;
    QTest::newRow("text only") << QJsonObject { { "status", "reviewed" }, { "feedback_text", " Gut! " } } << true
                               << true << false;
    QTest::newRow("reviewed without feedback")
        << QJsonObject { { "status", "reviewed" }, { "feedback_text", "  " } } << false << false << false;
    QTest::newRow("not yet reviewed") << QJsonObject { { "status", "submitted" }, { "feedback_text", "Gut" } } << false
                                      << false << false;
}

void HomeworkAnswerTest::feedbackCard()
{
    QFETCH(QJsonObject, submission);
    QFETCH(bool, card);
    QFETCH(bool, text);
    QFETCH(bool, chip);
    CoursesFixture f;
    f.signIn();
    AnswerPage a(f, openHomework(submission));
    QCOMPARE(bool(qvtest::shown<QWidget>(a.page, "feedbackCard")), card);
    QCOMPARE(bool(qvtest::shown<QLabel>(a.page, "feedbackText")), text);
    QCOMPARE(bool(qvtest::shown<RecordingChip>(a.page, "feedbackChip")), chip);
    // The feedback is shown trimmed: " Gut! " becomes "Gut!".
    if (text)
        QCOMPARE(qvtest::shown<QLabel>(a.page, "feedbackText")->text(), QStringLiteral("Gut!"));
}

void HomeworkAnswerTest::localPathOfServerIsNotPlayed()
{
    CoursesFixture f;
    f.signIn();
    // The value looks like an absolute file path. The player must be given an address on the
    // server, not a file of this machine.
    AnswerPage a(f, openHomework({ { "audio_url", "/etc/hosts" }, { "status", "submitted" } }));
    RecordingChip *chip = qvtest::shown<RecordingChip>(a.page, "previousRecordingChip");
    QVERIFY(chip);
    qvtest::tap(chip);
    QTRY_COMPARE(f.audioCalls("setSource").size(), 1);
    const QString source = f.audioCalls("setSource").first().args.value("url").toString();
    // Sections 0 to 2 of the base URL are the scheme, the empty piece between the two slashes and
    // the host. The added slash makes the host match as a whole and not just as the start of a
    // longer one.
    QVERIFY(source.startsWith(ApiClient::instance().baseUrl().section('/', 0, 2) + "/"));
    QVERIFY(source != QStringLiteral("/etc/hosts"));
}

// The class has Q_OBJECT but lives in a .cpp, so the moc output has to be included at the end;
// without it the meta-object code is missing at link time.
QV_TEST(HomeworkAnswerTest)
#include "homework_answer_test.moc"
