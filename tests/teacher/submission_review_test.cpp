// The speaking and writing reviews: how a submission is cut into tasks and where its feedback
// goes, what the pages show, what a section's form sends, and the reload after a send.
#include "support/multipart_form.h"
#include "support/qv_test.h"
#include "review_fixture.h"
#include "teacher/dash_controls.h"
#include "teacher/submission_review_pages.h"
#include "ui/kit/cards.h"
#include "ui/kit/error_views.h"
#include "ui/learning/quiz_controls/recording_chip.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/exam_text.h"
#include "ui/values/json_values.h"

#include <QLabel>

using namespace teachertest;

namespace {

// The id is a QJsonValue so that a row can send it as a number, as text or not at all. Undefined
// leaves the key out, which the plans treat differently from an id of 0. Reviewer and date are the
// same in all entries, so the tests tell entries apart by their text.
QJsonObject fb(QJsonValue taskId, const char *text)
{
    QJsonObject f {{"reviewer_name", "Frau Weber"}, {"created_at", "2026-02-28 10:00:00"}, {"feedback_text", text}};
    if (!taskId.isUndefined())
        f.insert("task_id", taskId);
    return f;
}

// Number and id take either JSON type: task(1, 8) and task("2", "9") must both end up as plain
// numbers in the plan.
QJsonObject task(QJsonValue number, QJsonValue id, const char *title = "Eine E-Mail schreiben")
{
    return {{"task_number", number}, {"task_id", id}, {"title_de", title}, {"instructions_fa", "یک ایمیل بنویس."}};
}

// An empty transcript stands for a recording that has none; speakingPage uses that to expect one
// transcript label for two recordings.
QJsonObject recording(QJsonValue number, QJsonValue id, const char *transcript = "Ich heiße Sara.")
{
    return {{"task_number", number}, {"task_id", id}, {"task_title_de", "Sich vorstellen"},
        {"task_instructions_fa", "خودت را معرفی کن."}, {"audio_url", "https://cdn.example.org/a.m4a"},
        {"transcript", transcript}};
}

// The id 31 is the one the writing pages are opened with. There is no homework or course title
// here, and writingPage relies on that when it expects no homework line.
QJsonObject writingSubmission(const QString &answer, const QJsonArray &tasks, const QJsonArray &feedback)
{
    return {{"id", 31}, {"user_name", "Sara Ahmadi"}, {"title_fa", "آزمون نوشتن B1"}, {"title_en", "Writing B1"},
        {"title_de", "Schreiben B1"}, {"submitted_at", "2026-02-27 09:00:00"}, {"text_answer", answer}, {"tasks", tasks},
        {"feedback", feedback}};
}

// Unlike the writing builder this one carries homework_title and course_title, which speakingPage
// expects joined as "Deutsch A2 · Teil 1".
QJsonObject speakingSubmission(const QJsonArray &recordings, const QJsonArray &feedback)
{
    return {{"id", 41}, {"user_name", "Reza Karimi"}, {"title_fa", "آزمون صحبت B1"}, {"title_en", "Speaking B1"},
        {"title_de", "Sprechen B1"}, {"homework_title", "Teil 1"}, {"course_title", "Deutsch A2"},
        {"submitted_at", "2026-02-27 09:00:00"}, {"recordings", recordings}, {"feedback", feedback}};
}

// Keeps the order of the entries, so a comparison with the result also checks the order of the
// feedback.
QStringList texts(const QList<QJsonObject> &feedback)
{
    QStringList out;
    for (const QJsonObject &f : feedback)
        out << f.value("feedback_text").toString();
    return out;
}

// "(text|number|task id|previous texts)" per section, for one comparison per row.
QStringList describe(const ReviewPlan &plan)
{
    QStringList out;
    // The transcript fills the first field when a section has no text, so one format serves both
    // kinds of plan. With neither, the field stays empty, as in "|0|-|x". Chained arg calls fill
    // the lowest marker left in the string, so the text of a row must not itself contain something
    // like %2.
    for (const ReviewSection &s : plan.sections)
        out << QStringLiteral("%1|%2|%3|%4")
                   .arg(s.text.isEmpty() ? s.transcript : s.text)
                   .arg(s.taskNumber)
                   .arg(s.taskId ? QString::number(*s.taskId) : QStringLiteral("-"))
                   .arg(texts(s.previous).join(','));
    return out;
}

// The first line stands before any marker and so belongs to no part. The blank line after "Text A"
// checks that the parts are trimmed: the plan must give "Text A" and "Text B" without line breaks.
const char *const kTwoTasks = "Einleitung ohne Aufgabe\n--- Aufgabe 1 ---\nText A\n\n--- Aufgabe 2 ---\nText B";

} // namespace

// The plan tests call the two plan functions directly, with no window or server. The others build
// their own environment with a fake server, so replies and request counts do not carry over from
// one test to the next.
class SubmissionReviewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writingPlan_data();
    void writingPlan();
    void speakingPlan_data();
    void speakingPlan();
    void sectionSends_data();
    void sectionSends();
    void writingPage();
    void speakingPage();
    void sendReloadsTheReview();
    void notFound();
    void failedLoadThenRetry();
    void persianTaskLabel();
    void notForLearners();
};

// "sections" is written in the form of describe(), and "general" holds the feedback that no
// section took. With tasks, an entry goes to the section with its task id, an entry without an id
// goes to a section without one, and whatever is left becomes general.
void SubmissionReviewTest::writingPlan_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QJsonArray>("tasks");
    QTest::addColumn<QJsonArray>("feedback");
    QTest::addColumn<bool>("hasTasks");
    QTest::addColumn<QStringList>("sections");
    QTest::addColumn<QStringList>("general");
    // Task 8 exists, yet without a marker the answer is not tied to it: number 0, no id. The text
    // field is empty because the answer is expected in wholeAnswer. The single section takes all
    // feedback, so "gut" for task 8 is not lost.
    QTest::newRow("no markers: whole, one section without task id, all feedback")
        << "Liebe Anna, danke für deinen Brief." << QJsonArray {task(1, 8)}
        << QJsonArray {fb(8, "gut"), fb(QJsonValue::Undefined, "allgemein")} << false
        << QStringList {"|0|-|gut,allgemein"} << QStringList {};
    // Ids must match across JSON types: feedback 9 finds the task with id "9", and feedback "8"
    // finds the task with id 8. The entries come in reverse order, so matching by position would
    // fail. Both sections have an id, which leaves "allgemein" for the general list.
    QTest::newRow("introduction dropped, two tasks")
        << kTwoTasks << QJsonArray {task(1, 8), task("2", "9")}
        << QJsonArray {fb(9, "B ok"), fb("8", "A ok"), fb(QJsonValue::Undefined, "allgemein")} << true
        << QStringList {"Text A|1|8|A ok", "Text B|2|9|B ok"} << QStringList {"allgemein"};
    // Missing or extra blanks inside a marker still cut the answer. The lower case line is not a
    // marker and stays in the text of part 3.
    QTest::newRow("marker spacing counts, lower case does not")
        << "---Aufgabe   3---\nDrei\n--- aufgabe 4 ---\nnoch drei" << QJsonArray {task(3, 12)} << QJsonArray {} << true
        << QStringList {"Drei\n--- aufgabe 4 ---\nnoch drei|3|12|"} << QStringList {};
    // No task has number 5, so the part keeps its number but gets "-" as id. That makes it the
    // place for "ohne", while "zu eins" belongs to task 8, which has no part here, and moves to
    // the general list.
    QTest::newRow("part without a task: no id, the feedback without task id")
        << "--- Aufgabe 5 ---\nFünf" << QJsonArray {task(1, 8)}
        << QJsonArray {fb(QJsonValue::Undefined, "ohne"), fb(8, "zu eins")} << true << QStringList {"Fünf|5|-|ohne"}
        << QStringList {"zu eins"};
    // 77 is the id of no part and "x" is no number at all. Both must still appear, once each and
    // in their order, instead of being dropped or repeated under each part.
    QTest::newRow("feedback on no part listed once at the end")
        << kTwoTasks << QJsonArray {task(1, 8), task(2, 9)} << QJsonArray {fb(77, "fremd"), fb("x", "kaputt")} << true
        << QStringList {"Text A|1|8|", "Text B|2|9|"} << QStringList {"fremd", "kaputt"};
    // An empty answer is handled like one without markers: one section without an id, which takes
    // the feedback even though it names task 3.
    QTest::newRow("empty answer: no parts") << "" << QJsonArray {} << QJsonArray {fb(3, "x")} << false
                                            << QStringList {"|0|-|x"} << QStringList {};
}

void SubmissionReviewTest::writingPlan()
{
    QFETCH(QString, answer);
    QFETCH(QJsonArray, tasks);
    QFETCH(QJsonArray, feedback);
    QFETCH(bool, hasTasks);
    QFETCH(QStringList, sections);
    QFETCH(QStringList, general);
    const ReviewPlan plan = writingReviewPlan(writingSubmission(answer, tasks, feedback));
    QCOMPARE(plan.hasTasks, hasTasks);
    QCOMPARE(describe(plan), sections);
    QCOMPARE(texts(plan.general), general);
    // The whole answer is filled just when the text was not cut, so a page cannot show the same
    // text both whole and in parts. A null and an empty QString compare equal, which the row with
    // the empty answer needs.
    QCOMPARE(plan.wholeAnswer, hasTasks ? QString() : answer);
    // The title of the brief comes from the matched task. The condition limits the check to the
    // rows whose first part belongs to task 8, which are the two built on kTwoTasks; the other
    // rows have no such title to compare.
    if (hasTasks && !plan.sections.isEmpty() && plan.sections.first().taskId == std::optional<qint64>(8))
        QCOMPARE(plan.sections.first().briefTitle, QStringLiteral("Eine E-Mail schreiben"));
}

// The same columns as for writing, but the first field of a section is now the transcript, and
// each recording makes one section instead of each marker.
void SubmissionReviewTest::speakingPlan_data()
{
    QTest::addColumn<QJsonArray>("recordings");
    QTest::addColumn<QJsonArray>("feedback");
    QTest::addColumn<bool>("hasTasks");
    QTest::addColumn<QStringList>("sections");
    QTest::addColumn<QStringList>("general");
    // The second recording sends number and id as text and the feedback comes in reverse order, so
    // a match by type or by position would fail.
    QTest::newRow("two tasks, general feedback at the end")
        << QJsonArray {recording(1, 5, "eins"), recording("2", "6", "zwei")}
        << QJsonArray {fb(6, "zu zwei"), fb(5, "zu eins"), fb(QJsonValue::Undefined, "allgemein")} << true
        << QStringList {"eins|1|5|zu eins", "zwei|2|6|zu zwei"} << QStringList {"allgemein"};
    // Neither 0 nor "abc" counts as a task id. Both sections are then without an id, and "ohne"
    // appears under each of them. Feedback that itself says 0 is not matched to the recording with
    // 0; it goes to the general list.
    QTest::newRow("task id 0 or text: no id, the feedback without task id")
        << QJsonArray {recording(1, 0, "null"), recording(2, "abc", "text")}
        << QJsonArray {fb(QJsonValue::Undefined, "ohne"), fb(0, "null-id")} << true
        << QStringList {"null|1|-|ohne", "text|2|-|ohne"} << QStringList {"null-id"};
    // Without recordings there is still one section, so that feedback can be read and sent. It
    // takes both entries in their order, the one for task 5 included.
    QTest::newRow("no recordings: one section with all feedback")
        << QJsonArray {} << QJsonArray {fb(5, "a"), fb(QJsonValue::Undefined, "b")} << false
        << QStringList {"|0|-|a,b"} << QStringList {};
}

void SubmissionReviewTest::speakingPlan()
{
    QFETCH(QJsonArray, recordings);
    QFETCH(QJsonArray, feedback);
    QFETCH(bool, hasTasks);
    QFETCH(QStringList, sections);
    QFETCH(QStringList, general);
    const ReviewPlan plan = speakingReviewPlan(speakingSubmission(recordings, feedback));
    QCOMPARE(plan.hasTasks, hasTasks);
    QCOMPARE(describe(plan), sections);
    QCOMPARE(texts(plan.general), general);
}

// An invalid QVariant builds the section with no task id at all, while QVariant(0) passes an
// optional that holds 0. Both must send the same form, without task_id.
void SubmissionReviewTest::sectionSends_data()
{
    QTest::addColumn<bool>("speaking");
    QTest::addColumn<QVariant>("taskId");
    QTest::addColumn<QString>("sentTaskId"); // "-" for none
    QTest::newRow("speaking task 6") << true << QVariant(6) << "6";
    QTest::newRow("writing task 9") << false << QVariant(9) << "9";
    QTest::newRow("writing without task") << false << QVariant() << "-";
    QTest::newRow("task id 0 is no task") << false << QVariant(0) << "-";
}

// Tests a section on its own, without a review page around it: the keys chosen for speaking or
// writing decide the action and the toast, and the callback reports the finished send.
void SubmissionReviewTest::sectionSends()
{
    QFETCH(bool, speaking);
    QFETCH(QVariant, taskId);
    QFETCH(QString, sentTaskId);
    ReviewEnv env;
    const QString action = speaking ? QStringLiteral("sprechen_feedback") : QStringLiteral("writing_feedback");
    env.api.server.on(action, Reply::ok());
    int done = 0;
    auto *section = new TaskFeedbackSection(speaking ? TaskSectionKeys::speaking() : TaskSectionKeys::writing(), 31,
        taskId.isValid() ? std::optional<qint64>(taskId.toLongLong()) : std::nullopt, {}, [&done] { ++done; });
    env.stack->push(section);
    section->form()->field()->setPlainText(QStringLiteral("Klar und deutlich."));
    qvtest::tap(section->form()->sendButton());
    // The callback is waited for first. By then the request has reached the fake server, so its
    // form can be read and the toast compared without further waiting.
    QTRY_COMPARE(done, 1);
    const qvtest::TextFields fields = qvtest::textFields(qvtest::parseForm(env.api.server.last(action)));
    QCOMPARE(fields.value("submission_id"), QStringLiteral("31"));
    // Without a task the field must be missing from the form; an empty value or "0" would fail
    // here.
    QCOMPARE(fields.contains("task_id"), sentTaskId != QLatin1String("-"));
    if (sentTaskId != QLatin1String("-"))
        QCOMPARE(fields.value("task_id"), sentTaskId);
    QCOMPARE(toastText(&env.window),
        trWeb(speaking ? QStringLiteral("sprechen_feedback_submitted") : QStringLiteral("writing_review_feedback_submitted_toast")));
}

void SubmissionReviewTest::writingPage()
{
    ReviewEnv env;
    // One entry is for task 8 and one has no task id. Since both parts have ids, the second
    // belongs in the general panel.
    env.api.server.on("writing_submissions",
        Reply::ok(QJsonArray {writingSubmission(kTwoTasks, {task(1, 8), task(2, 9)}, {fb(8, "Gute Anrede."), fb(QJsonValue::Undefined, "Insgesamt gut.")})}));
    auto *page = env.push(new WritingReviewPage(31));
    // The page loads after it is pushed, so the card has to be shown before the widgets below can
    // be counted.
    QTRY_VERIFY(qvtest::shown<QWidget>(page, QStringLiteral("reviewCard")));
    QCOMPARE(env.api.server.last("writing_submissions").queryValue("id"), QStringLiteral("31"));
    QCOMPARE(page->findChildren<TaskFeedbackSection *>().size(), 2);
    QStringList answers;
    for (QLabel *l : page->findChildren<QLabel *>(QStringLiteral("reviewAnswer"))) {
        answers << l->text();
        // The answers are German, so they run left to right whatever the direction of the page.
        // Plain text makes markup typed by a learner appear as characters instead of being
        // rendered.
        QCOMPARE(l->layoutDirection(), Qt::LeftToRight);
        QCOMPARE(l->textFormat(), Qt::PlainText);
    }
    // Also shows that the introduction before the first marker does not reach the page as an
    // answer.
    QCOMPARE(answers, (QStringList {"Text A", "Text B"}));
    QStringList labels;
    for (QLabel *l : page->findChildren<QLabel *>(QStringLiteral("reviewTaskLabel")))
        labels << l->text();
    QCOMPARE(labels, (QStringList {"Aufgabe 1", "Aufgabe 2"}));
    QCOMPARE(page->findChildren<QWidget *>(QStringLiteral("taskBrief")).size(), 2);
    QVERIFY(page->findChild<QWidget *>(QStringLiteral("generalFeedback")));
    // Two boxes in total: one under part 1 and one in the general panel. A third would mean that
    // an entry is shown twice.
    QCOMPARE(page->findChildren<FeedbackBox *>().size(), 2);
    // The title may carry invisible direction marks around the name. They are taken out of the
    // copy, so the comparison covers just the visible characters.
    QCOMPARE(page->findChild<QLabel *>(QStringLiteral("reviewTitle"))->text().remove(QChar(0x200F)).remove(QChar(0x2068)).remove(QChar(0x2069)),
        QStringLiteral("Sara Ahmadi — Writing B1"));
    QVERIFY(page->findChild<QLabel *>(QStringLiteral("reviewGermanTitle")));
    QVERIFY(!page->findChild<QLabel *>(QStringLiteral("reviewHomework")));
}

void SubmissionReviewTest::speakingPage()
{
    ReviewEnv env;
    // The second recording has an empty transcript: it must still get its chip but no empty
    // transcript label, hence two chips and one label below.
    env.api.server.on("sprechen_submissions",
        Reply::ok(QJsonArray {speakingSubmission({recording(1, 5), recording(2, 6, "")}, {fb(5, "Schön!")})}));
    auto *page = env.push(new SpeakingReviewPage(41));
    QTRY_VERIFY(qvtest::shown<QWidget>(page, QStringLiteral("reviewCard")));
    QCOMPARE(page->findChildren<RecordingChip *>(QStringLiteral("reviewRecording")).size(), 2);
    QCOMPARE(page->findChildren<QLabel *>(QStringLiteral("reviewTranscript")).size(), 1);
    QCOMPARE(page->findChild<QLabel *>(QStringLiteral("reviewTranscript"))->text(), QStringLiteral("Ich heiße Sara."));
    QVERIFY(page->findChild<QLabel *>(QStringLiteral("reviewHomework")));
    QVERIFY(page->findChild<QLabel *>(QStringLiteral("reviewHomework"))->text().contains(QStringLiteral("Deutsch A2 · Teil 1")));
    const auto sections = page->findChildren<TaskFeedbackSection *>();
    QCOMPARE(sections.size(), 2);
    // The entry for task 5 sits under the first recording only. Nothing is left over, so the
    // general panel must not be built at all.
    QCOMPARE(sections.first()->findChildren<FeedbackBox *>().size(), 1);
    QCOMPARE(sections.last()->findChildren<FeedbackBox *>().size(), 0);
    QVERIFY(!page->findChild<QWidget *>(QStringLiteral("generalFeedback")));
}

void SubmissionReviewTest::sendReloadsTheReview()
{
    ReviewEnv env;
    env.api.server.on("writing_submissions", Reply::ok(QJsonArray {writingSubmission(kTwoTasks, {task(1, 8), task(2, 9)}, {})}));
    env.api.server.on("writing_feedback", Reply::ok());
    auto *page = env.push(new WritingReviewPage(31));
    QTRY_COMPARE(page->findChildren<TaskFeedbackSection *>().size(), 2);
    // Index 1 is the part of task 9. Sending from the second section shows that the new feedback
    // lands in the right part and not simply in the first.
    FeedbackForm *form = page->findChildren<TaskFeedbackSection *>().at(1)->form();
    form->field()->setPlainText(QStringLiteral("Zu kurz."));
    // The new reply has to be in place before the tap, because the page loads again as soon as the
    // send succeeds. With the old reply still set, that reload would bring no feedback and the
    // wait below would run out.
    env.api.server.on("writing_submissions",
        Reply::ok(QJsonArray {writingSubmission(kTwoTasks, {task(1, 8), task(2, 9)}, {fb(9, "Zu kurz.")})}));
    qvtest::tap(form->sendButton());
    QTRY_COMPARE(env.api.server.count("writing_submissions"), 2);
    // The count of 2 shows that the second request arrived, not that its answer was taken over. So
    // the test waits for the feedback in the state, then lets the page rebuild before it looks at
    // widgets.
    QTRY_VERIFY(page->state()->submission && !asMapList(page->state()->submission->value("feedback")).isEmpty());
    qvtest::settleEventsAndLayouts();
    // The sections are looked up again in the card now shown, because the reload may have replaced
    // those found before the tap. For the same reason the old form pointer is not used after it.
    const auto sections = qvtest::shown<QWidget>(page, QStringLiteral("reviewCard"))->findChildren<TaskFeedbackSection *>();
    QCOMPARE(sections.size(), 2);
    QCOMPARE(sections.at(0)->findChildren<FeedbackBox *>().size(), 0);
    QCOMPARE(sections.at(1)->findChildren<FeedbackBox *>().size(), 1);
    QVERIFY(sections.at(1)->findChild<QLabel *>(QStringLiteral("reviewedNote")));
}

void SubmissionReviewTest::notFound()
{
    ReviewEnv env;
    // A successful reply with an empty list means that the review does not exist. It must lead to
    // the not found panel, with neither an error nor an endless loading view.
    env.api.server.on("sprechen_submissions", Reply::ok(QJsonArray()));
    auto *page = env.push(new SpeakingReviewPage(41));
    QTRY_VERIFY(page->state()->notFound);
    QTRY_VERIFY(qvtest::shown<MessagePanel>(page, QStringLiteral("reviewNotFound")));
    QCOMPARE(qvtest::shown<MessagePanel>(page, QStringLiteral("reviewNotFound"))->title(),
        trWeb(QStringLiteral("teacher_course_not_found_title")));
    QVERIFY(!qvtest::shown<LoadingView>(page));
}

// Three loads in a row: the first fails with nothing to show and gives the error view, the second
// succeeds and replaces it, the third fails while a review is on screen.
void SubmissionReviewTest::failedLoadThenRetry()
{
    ReviewEnv env;
    env.api.server.on("writing_submissions", Reply::fail(QStringLiteral("Fehler"), 500));
    auto *page = env.push(new WritingReviewPage(31));
    QTRY_VERIFY(qvtest::shown<ErrorView>(page, QStringLiteral("reviewError")));
    env.api.server.on("writing_submissions", Reply::ok(QJsonArray {writingSubmission("Text", {}, {})}));
    auto again = page->state()->load();
    QTRY_VERIFY(qvtest::shown<QWidget>(page, QStringLiteral("reviewCard")));
    // A failed reload keeps the review on screen.
    env.api.server.on("writing_submissions", Reply::fail(QStringLiteral("Fehler"), 500));
    auto third = page->state()->load();
    // Waits until the failed load has ended. Without this the card check below could pass before
    // the failure arrived and would prove nothing.
    QTRY_VERIFY(third.isReady());
    QVERIFY(page->state()->error);
    QTRY_VERIFY(qvtest::shown<QWidget>(page, QStringLiteral("reviewCard")));
}

void SubmissionReviewTest::persianTaskLabel()
{
    // The environment sets the language, so it must exist before examTaskLabel is called. Only the
    // digit changes to Persian; the German word stays, as the learner sees it in the exam.
    ReviewEnv env(QStringLiteral("fa"));
    QCOMPARE(examTaskLabel(2), QString::fromUtf8("Aufgabe ۲"));
    env.api.server.on("writing_submissions", Reply::ok(QJsonArray {writingSubmission(kTwoTasks, {task(1, 8), task(2, 9)}, {})}));
    auto *page = env.push(new WritingReviewPage(31));
    QTRY_COMPARE(page->findChildren<QLabel *>(QStringLiteral("reviewTaskLabel")).size(), 2);
    // The label on the page may contain a right-to-left mark, which is removed before the
    // comparison with the bare label.
    QCOMPARE(page->findChildren<QLabel *>(QStringLiteral("reviewTaskLabel")).at(1)->text().remove(QChar(0x200F)),
        QString::fromUtf8("Aufgabe ۲"));
}

void SubmissionReviewTest::notForLearners()
{
    TeacherEnv env(QStringLiteral("student"));
    auto *page = env.push(new WritingReviewPage(31));
    QTRY_VERIFY(qvtest::shown<QWidget>(page, QStringLiteral("notTeacherNotice")));
    // Gives a request that is still under way the time to arrive. Otherwise a count of 0 could
    // just mean "not yet" instead of "never asked".
    QVERIFY(env.api.server.waitDelivered());
    QCOMPARE(env.api.server.count("writing_submissions"), 0);
}

QV_TEST(SubmissionReviewTest)
#include "submission_review_test.moc"
