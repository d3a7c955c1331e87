/*
 * Checks how a homework's JSON is read into facts and how the detail page turns them into buttons,
 * dialogs, requests and follow-up pages. facts() calls homeworkFacts() directly, without a fixture
 * or a page. The other tests script homework_list, open HomeworkDetailPage for course 2 and
 * homework 4, tap a button and look at the top of the page stack. The start replies are scripted
 * before the tap, and a second homework_list request is the sign that the page has reloaded.
 */
#include "courses/courses_pages.h"
#include "courses/homework_pages.h"
#include "courses_fixture.h"
#include "exams/exams_pages.h"
#include "quiz/quiz_pages.h"
#include "support/qv_test.h"
#include "support/widget_steps.h"
#include "ui/kit/app_button.h"
#include "ui/texts/text_lookup.h"
#include "ui/ui_language.h"

#include <QLabel>

using namespace coursetest;

namespace {

// Entries of extra replace those with the same key, so passing "skill" overrides "lesen". The
// replacement is not deep: a "quiz" entry would replace the whole inner object, with its question
// count and pass mark.
QJsonObject quizHomework(const QJsonObject &extra = {})
{
    QJsonObject hw { { "id", 4 }, { "title", "Quiz 1" }, { "skill", "lesen" },
        { "quiz", QJsonObject { { "question_count", 5 }, { "pass_percent", 60 }, { "max_attempts", 3 } } } };
    for (auto it = extra.begin(); it != extra.end(); ++it)
        hw.insert(it.key(), it.value());
    return hw;
}

// The type goes into the inner exam object. The homework itself has no skill unless extra brings
// one, so its facts rest on the exam.
QJsonObject examHomework(const QString &type, const QJsonObject &extra = {})
{
    QJsonObject hw { { "id", 4 }, { "title", "Exam" },
        { "exam",
            QJsonObject {
                { "exam_type", type }, { "title_de", "Prüfung" }, { "task_count", 3 }, { "max_attempts", 1 } } } };
    for (auto it = extra.begin(); it != extra.end(); ++it)
        hw.insert(it.key(), it.value());
    return hw;
}

// The correct index 0 points at option "a".
QJsonObject quizQuestion(int id)
{
    return QJsonObject { { "id", id }, { "q_type", "choice" }, { "prompt_de", "Frage" },
        { "options", QJsonArray { "a", "b" } }, { "correct_index", 0 } };
}

// Gives null for a button that is not shown; resultPage() uses this to check that there is no
// result button.
AppButton *detailButton(QWidget *page, const char *name)
{
    return qvtest::shown<AppButton>(page, QString::fromLatin1(name));
}

} // namespace

// A homework's facts, its action area and what its start buttons do.
class HomeworkDetailTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Expected texts of the tables are looked up in English, as the fixtures show them.
    void initTestCase() { setUiLanguageCode(QStringLiteral("en")); }
    void facts_data();
    void facts();
    void oneTryUsed();
    void emptySessionIsSubmittedAndReloads();
    void unusableStart_data();
    void unusableStart();
    void cachedStartOpensNoQuiz();
    void questionsOpenTheQuiz();
    void doneExamAsksFirst_data();
    void doneExamAsksFirst();
    void unknownExamTypeToastsAndReloads();
    void resultPage_data();
    void resultPage();
};

// Each expected string names the facts that are true, in the order in which facts() appends them.
// A new fact has to be added in the same place in both.
void HomeworkDetailTest::facts_data()
{
    QTest::addColumn<QJsonObject>("homework");
    QTest::addColumn<QString>("expected"); // the true facts, in order
    // "schreiben" alone would make this an open answer, but a quiz or an exam rules that out. The
    // inner "lesen" exam still counts as graded automatically.
    QTest::newRow("quiz with exam is a quiz, not open")
        << quizHomework({ { "exam", QJsonObject { { "exam_type", "lesen" } } }, { "skill", "schreiben" } })
        << "quiz exam canAttempt autoGraded";
    // No my_can_attempt is given here, and a missing flag counts as allowed.
    QTest::newRow("quiz taken, attempts left")
        << quizHomework({ { "my_attempts_used", 1 } }) << "quiz canAttempt quizTaken";
    // The count comes as the text "1" and still has to read as a number. One of 3 attempts is
    // used, yet the quiz is exhausted, because my_can_attempt is false and outweighs the count.
    QTest::newRow("quiz exhausted") << quizHomework({ { "my_attempts_used", "1" }, { "my_can_attempt", false } })
                                    << "quiz quizTaken quizExhausted";
    // For a reading exam a best score is enough to call it done; no exam status is needed.
    QTest::newRow("reading exam with best score")
        << examHomework("lesen", { { "my_best_score_percent", 80 } }) << "exam canAttempt autoGraded examDone";
    // Paid only means that the exam may be taken, so it is neither done nor blocked.
    QTest::newRow("speaking paid is not done")
        << examHomework("sprechen", { { "my_exam_status", "paid" } }) << "exam canAttempt";
    QTest::newRow("writing submitted, blocked")
        << examHomework("writing", { { "my_exam_status", "submitted" }, { "my_can_attempt", false } })
        << "exam examDone examBlocked";
    QTest::newRow("schreiben with exam is the exam")
        << examHomework("writing", { { "skill", "schreiben" } }) << "exam canAttempt";
    // With neither quiz nor exam the skill decides: "sprechen" asks for an open answer, "lesen" in
    // the next row does not.
    QTest::newRow("open sprechen") << QJsonObject { { "id", 4 }, { "skill", "sprechen" } } << "open canAttempt";
    QTest::newRow("lesen needs no answer") << QJsonObject { { "id", 4 }, { "skill", "lesen" } } << "canAttempt";
}

void HomeworkDetailTest::facts()
{
    QFETCH(QJsonObject, homework);
    QFETCH(QString, expected);
    const HomeworkFacts f = homeworkFacts(homework);
    QStringList shown;
    if (f.hasQuiz)
        shown << "quiz";
    if (f.hasExam)
        shown << "exam";
    if (f.openAnswer)
        shown << "open";
    if (f.canAttempt)
        shown << "canAttempt";
    if (f.autoGradedExam)
        shown << "autoGraded";
    if (f.quizTaken)
        shown << "quizTaken";
    if (f.quizExhausted)
        shown << "quizExhausted";
    if (f.examDone)
        shown << "examDone";
    if (f.examBlocked)
        shown << "examBlocked";
    // Comparing one joined string checks the false facts too: a name too many fails just like a
    // missing one.
    QCOMPARE(shown.join(' '), expected);
}

void HomeworkDetailTest::oneTryUsed()
{
    CoursesFixture f;
    f.signIn();
    QJsonObject hw = quizHomework({ { "my_attempts_used", 1 }, { "my_can_attempt", false } });
    // Replaces the inner object to lower max_attempts from 3 to 1, which is the case the one-try
    // notice is for.
    hw.insert("quiz", QJsonObject { { "question_count", 5 }, { "pass_percent", 60 }, { "max_attempts", 1 } });
    // The homework with id 3 comes first, so a page that took the first entry instead of looking
    // for id 4 would fail here.
    f.server.on("homework_list", Reply::ok(QJsonArray { QJsonObject { { "id", 3 } }, hw }));
    auto *page = f.open(new HomeworkDetailPage(2, 4));
    QCOMPARE(f.server.last("homework_list").queryValue("course_id"), QStringLiteral("2"));
    QVERIFY(qvtest::shown<QWidget>(page, "homeworkDone"));
    QCOMPARE(
        qvtest::shown<QLabel>(page, "homeworkAttemptsNotice")->text(), textFor("w_mycourse_hw_detail_one_try_used"));
    QCOMPARE(detailButton(page, "homeworkStartButton")->text(), textFor("w_mycourse_hw_redo_button"));
    // The used-up start button stays visible but disabled, while the result can still be opened.
    QVERIFY(!detailButton(page, "homeworkStartButton")->isEnabled());
    QVERIFY(detailButton(page, "homeworkResultButton")->isEnabled());
    qvtest::tap(detailButton(page, "homeworkResultButton"));
    QTRY_VERIFY(qobject_cast<CourseQuizReviewPage *>(f.top()));
    // The review page has to be opened for the same homework, not just be of the right type.
    QCOMPARE(qobject_cast<CourseQuizReviewPage *>(f.top())->homeworkId(), 4);
}

// A session with a total of 5 but no questions has nothing left to ask. The page has to submit it
// with an empty answer list and reload, without opening the quiz. A total of 0 is another case,
// covered by unusableStart().
void HomeworkDetailTest::emptySessionIsSubmittedAndReloads()
{
    CoursesFixture f;
    f.signIn();
    f.server.on("homework_list", Reply::ok(QJsonArray { quizHomework() }));
    f.server.on("homework_quiz_start",
        Reply::ok(QJsonObject { { "session_id", "s1" }, { "questions", QJsonArray {} }, { "total", 5 } }));
    f.server.on("homework_quiz_submit", Reply::ok());
    auto *page = f.open(new HomeworkDetailPage(2, 4));
    qvtest::tap(detailButton(page, "homeworkStartButton"));
    QTRY_COMPARE(f.server.count("homework_quiz_submit"), 1);
    const QJsonObject body = f.server.last("homework_quiz_submit").json();
    QCOMPARE(body.value("homework_id").toInt(), 4);
    QCOMPARE(body.value("session_id").toString(), QStringLiteral("s1"));
    QCOMPARE(body.value("answers").toArray(), QJsonArray {});
    // This is the same v that cachedStartOpensNoQuiz() puts into its cache key.
    QCOMPARE(f.server.last("homework_quiz_start").queryValue("v"), QStringLiteral("2"));
    QTRY_COMPARE(f.server.count("homework_list"), 2);
    QTRY_VERIFY(!page->state()->isBusy());
    QVERIFY(!qobject_cast<QuizPage *>(f.top()));
}

void HomeworkDetailTest::unusableStart_data()
{
    QTest::addColumn<QJsonObject>("data");
    QTest::addColumn<QString>("toast");
    // No questions exist at all, so there is nothing to submit and the page reports an empty quiz.
    QTest::newRow("total 0") << QJsonObject { { "session_id", "s1" }, { "total", 0 } } << textFor("course_quiz_empty");
    // Questions without a session cannot be submitted later, so they count as empty too.
    QTest::newRow("no session") << QJsonObject { { "questions", QJsonArray { quizQuestion(1) } }, { "total", 1 } }
                                << textFor("course_quiz_empty");
    // A number in place of the session text is an error whose wording is left open: with an empty
    // toast column the test only asks for exactly one toast.
    QTest::newRow("session not a text") << QJsonObject { { "session_id", 5 },
        { "questions", QJsonArray { quizQuestion(1) } } }
                                        << QString();
}

void HomeworkDetailTest::unusableStart()
{
    QFETCH(QJsonObject, data);
    QFETCH(QString, toast);
    CoursesFixture f;
    f.signIn();
    f.server.on("homework_list", Reply::ok(QJsonArray { quizHomework() }));
    f.server.on("homework_quiz_start", Reply::ok(data));
    auto *page = f.open(new HomeworkDetailPage(2, 4));
    qvtest::tap(detailButton(page, "homeworkStartButton"));
    QTRY_COMPARE(f.errorToasts().size(), 1);
    if (!toast.isEmpty())
        QCOMPARE(f.errorToasts().first(), toast);
    QTRY_VERIFY(!page->state()->isBusy());
    // The start button has to be usable again, so that the learner can retry.
    QVERIFY(detailButton(page, "homeworkStartButton")->isEnabled());
    QCOMPARE(f.server.count("homework_quiz_submit"), 0);
    QVERIFY(!qobject_cast<QuizPage *>(f.top()));
}

// Puts a good start answer into the cache and lets the server drop the call. The page has to
// report the error and must not open a quiz from the stored session "old".
void HomeworkDetailTest::cachedStartOpensNoQuiz()
{
    CoursesFixture f;
    f.signIn();
    ApiClient &api = ApiClient::instance();
    // The key has to be built from the parameters the page sends, homework 4 and v 2. With any
    // other key the stored answer could never be picked up and the test would prove nothing.
    const ApiQuery query { { "homework_id", 4 }, { "v", 2 } };
    api.cacheResponse(api.responseCacheKey("homework_quiz_start", query),
        QString::fromUtf8(
            QJsonDocument(QJsonObject { { "success", true },
                              { "data",
                                  QJsonObject { { "session_id", "old" },
                                      { "questions", QJsonArray { quizQuestion(1) } }, { "total", 1 } } } })
                .toJson()));
    f.server.on("homework_list", Reply::ok(QJsonArray { quizHomework() }));
    f.server.on("homework_quiz_start", Reply::drop());
    auto *page = f.open(new HomeworkDetailPage(2, 4));
    qvtest::tap(detailButton(page, "homeworkStartButton"));
    QTRY_COMPARE(f.errorToasts().size(), 1);
    QTRY_VERIFY(!page->state()->isBusy());
    QVERIFY(!qobject_cast<QuizPage *>(f.top()));
    QCOMPARE(f.top(), page);
}

void HomeworkDetailTest::questionsOpenTheQuiz()
{
    CoursesFixture f;
    f.signIn();
    f.server.on("homework_list", Reply::ok(QJsonArray { quizHomework() }));
    f.server.on("homework_quiz_start",
        Reply::ok(QJsonObject { { "session_id", "s1" },
            { "questions", QJsonArray { quizQuestion(1), quizQuestion(2) } }, { "total", 2 } }));
    auto *page = f.open(new HomeworkDetailPage(2, 4));
    qvtest::tap(detailButton(page, "homeworkStartButton"));
    QTRY_VERIFY(qobject_cast<QuizPage *>(f.top()));
    // The page stays busy for as long as the quiz lies on top of it. Popping the quiz triggers the
    // reload, and only then is the page free again.
    QVERIFY(page->state()->isBusy());
    f.stack->pop();
    QTRY_COMPARE(f.server.count("homework_list"), 2);
    QTRY_VERIFY(!page->state()->isBusy());
}

// The rows follow the facts table: a reading exam with a score is done and needs a confirmation, a
// paid speaking exam is not done and starts at once.
void HomeworkDetailTest::doneExamAsksFirst_data()
{
    QTest::addColumn<QJsonObject>("homework");
    QTest::addColumn<bool>("asks");
    QTest::newRow("reading with a score") << examHomework("lesen", { { "my_best_score_percent", 80 } }) << true;
    QTest::newRow("speaking paid") << examHomework("sprechen", { { "my_exam_status", "paid" } }) << false;
}

void HomeworkDetailTest::doneExamAsksFirst()
{
    QFETCH(QJsonObject, homework);
    QFETCH(bool, asks);
    CoursesFixture f;
    f.signIn();
    f.server.on("homework_list", Reply::ok(QJsonArray { homework }));
    // The reply says "sprechen" in both rows. The reading row therefore shows that the page to
    // open is chosen by the server's answer and not by the homework's own type.
    f.server.on("homework_exam_start", Reply::ok(QJsonObject { { "exam_id", 31 }, { "exam_type", "sprechen" } }));
    auto *page = f.open(new HomeworkDetailPage(2, 4));
    qvtest::tap(detailButton(page, "homeworkStartButton"));
    if (asks) {
        // Declining comes first and must not start anything. The overlay has to be gone before the
        // second tap, so that answerDialog(true) meets a new dialog.
        QVERIFY(f.answerDialog(false));
        QTRY_VERIFY(ModalOverlay::openOn(&f.window).isEmpty());
        QVERIFY(f.server.waitDelivered());
        QCOMPARE(f.server.count("homework_exam_start"), 0);
        qvtest::tap(detailButton(page, "homeworkStartButton"));
        QVERIFY(f.answerDialog(true));
    }
    QTRY_VERIFY(qobject_cast<SprechenExamPage *>(f.top()));
    QCOMPARE(f.server.last("homework_exam_start").json().value("homework_id").toInt(), 4);
}

// The start request succeeds, but there is no page for the type "vocab". The learner gets one
// toast, and the page reloads and stays on top.
void HomeworkDetailTest::unknownExamTypeToastsAndReloads()
{
    CoursesFixture f;
    f.signIn();
    f.server.on("homework_list", Reply::ok(QJsonArray { examHomework("vocab") }));
    f.server.on("homework_exam_start", Reply::ok(QJsonObject { { "exam_id", 31 }, { "exam_type", "vocab" } }));
    auto *page = f.open(new HomeworkDetailPage(2, 4));
    qvtest::tap(detailButton(page, "homeworkStartButton"));
    QTRY_COMPARE(f.errorToasts().size(), 1);
    QTRY_COMPARE(f.server.count("homework_list"), 2);
    QTRY_VERIFY(!page->state()->isBusy());
    QCOMPARE(f.top(), page);
}

void HomeworkDetailTest::resultPage_data()
{
    QTest::addColumn<QJsonObject>("homework");
    QTest::addColumn<QString>("page"); // class name, "" = no button
    // my_can_attempt is false in every row of this table, which is why resultPage() can expect a
    // disabled start button throughout.
    const QJsonObject blocked { { "my_can_attempt", false }, { "my_exam_status", "submitted" } };
    // Writing and speaking results open a history page, which needs no payment id.
    QTest::newRow("writing without payment id") << examHomework("writing", blocked) << "WritingHistoryPage";
    QTest::newRow("speaking") << examHomework("sprechen", blocked) << "SprechenHistoryPage";
    QJsonObject reading { { "my_can_attempt", false }, { "my_best_score_percent", 70 }, { "my_last_payment_id", 88 } };
    // Reading and listening results open the review of one attempt, so they depend on
    // my_last_payment_id.
    QTest::newRow("reading with payment id") << examHomework("lesen", reading) << "LesenReviewPage";
    QTest::newRow("listening with payment id") << examHomework("listening", reading) << "ListeningReviewPage";
    // The rows above already hold their own copies, so removing the id affects only the row that
    // follows, where no result button may appear.
    reading.remove("my_last_payment_id");
    QTest::newRow("reading without payment id") << examHomework("lesen", reading) << "";
}

void HomeworkDetailTest::resultPage()
{
    QFETCH(QJsonObject, homework);
    QFETCH(QString, page);
    CoursesFixture f;
    f.signIn();
    f.server.on("homework_list", Reply::ok(QJsonArray { homework }));
    auto *detail = f.open(new HomeworkDetailPage(2, 4));
    QVERIFY(!detailButton(detail, "homeworkStartButton")->isEnabled());
    AppButton *result = detailButton(detail, "homeworkResultButton");
    // Turns the pointer into a yes or no: the button has to exist exactly when the row names a
    // page.
    QCOMPARE(bool(result), !page.isEmpty());
    if (!result)
        return;
    qvtest::tap(result);
    // The class name comes from the meta object of the page on top, so the exact class has to
    // match; a qobject_cast would accept a derived one as well.
    QTRY_COMPARE(QString::fromLatin1(f.top()->metaObject()->className()), page);
}

QV_TEST(HomeworkDetailTest)
#include "homework_detail_test.moc"
