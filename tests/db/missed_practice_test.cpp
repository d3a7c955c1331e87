/*
 * Follows the practice of missed questions from the button to the quiz page, with a page stack
 * that is shown, a scripted server and the offline database. The page tests store questions, start
 * practiseMissedQuestions, wait until a QuizPage is on top and read the ids from its source. The
 * task stays pending while that page is up, so they then pop the page and wait for the task before
 * the fixture goes. The last tests check the daily allowance, takeFirst and the answer queue
 * without a page. AppState and OfflineSync are shared by the whole process, so MissedFixture
 * resets both before and after its use.
 */
#include "state/app_state.h"
#include "quiz/practice/missed_practice_button.h"
#include "state/offline_sync.h"
#include "quiz/practice_quiz_source.h"
#include "quiz/quiz_pages.h"
#include "quiz/start_practice.h"
#include "support/qv_test.h"
#include "support/task_wait.h"
#include "sync_fixture.h"
#include "ui/kit/app_button.h"
#include "ui/kit/overlays.h"
#include "ui/kit/sign_in_gates.h"
#include "ui/texts/text_lookup.h"
#include "ui/ui_language.h"

#include <QJsonArray>

using namespace synctest;

namespace {

// Adds the visible side to ServerDb: a page stack with one bare page from which the practice is
// started. The tests check started before anything else, as the rest needs the server and the
// database.
struct MissedFixture : ServerDb {
    // The base class is built before this body runs, so the server and the database are there when
    // the singletons are reset. The language is fixed because the tests compare English texts.
    MissedFixture()
        : stack(new QWidget)
    {
        AppState::resetInstance();
        OfflineSync::resetInstance();
        setUiLanguageCode(QStringLiteral("en"));
        installKitToastPresenter();
        // Taken while the bare page is the only one; later currentWidget() may be the quiz.
        screen = stack.currentWidget();
        stack.resize(500, 700);
        stack.show();
    }
    // This body runs before the stack and the base class are destroyed, so the singletons are
    // reset while the database is still there.
    ~MissedFixture()
    {
        AppState::resetInstance();
        OfflineSync::resetInstance();
    }
    // Index 1 is the right option, which the grading test relies on. The prompt carries the id, so
    // each question has its own text.
    void storeQuestion(qint64 id)
    {
        LocalDb::instance().execute(
            QStringLiteral("INSERT INTO questions (id, level, category_id, q_type, prompt_de, options, correct_index) "
                           "VALUES (?, 'A1', 3, 'choice', ?, '[\"a\",\"b\"]', 1)"),
            { id, QStringLiteral("Frage %1").arg(id) });
    }
    // Level and prompt differ from what storeQuestion writes, so a record from the server can be
    // told from a local one.
    static QJsonObject serverQuestion(qint64 id)
    {
        return QJsonObject { { "id", id }, { "level", "A2" }, { "q_type", "choice" }, { "prompt_de", "Vom Server" },
            { "options", QJsonArray { "x", "y" } }, { "correct_index", 0 } };
    }
    // Null while any other page is on top, so it also serves as the test for whether a quiz is
    // open.
    QuizPage *quizPage() const { return qobject_cast<QuizPage *>(stack.currentWidget()); }
    // In the order of the source's list. Empty if no quiz is open or if its source is of another
    // type.
    QList<qint64> practisedIds() const
    {
        QList<qint64> out;
        if (QuizPage *page = quizPage())
            if (auto *source = qobject_cast<PracticeQuizSource *>(page->source()))
                for (const Question &q : source->questionList())
                    out << q.id;
        return out;
    }
    // Searches from the window down, so a toast is found wherever in the window it was placed.
    // This sees toasts that exist now, not a history.
    QStringList toasts() const
    {
        QStringList out;
        for (Toast *t : stack.window()->findChildren<Toast *>())
            out << t->message();
        return out;
    }
    PageStack stack;
    QWidget *screen = nullptr;
};

} // namespace

class MissedPracticeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void distinctIdsInFirstOrder_data();
    void distinctIdsInFirstOrder();
    void allLocalNeedsNoServer_data();
    void allLocalNeedsNoServer();
    void missingOnesComeFromTheServer();
    void serverFailureShowsOneToastAndGoesOn();
    void serverFailureWithNothingLocalEnds();
    void noQuestionFoundShowsTheToast();
    void dailyLimitShowsThePrompt();
    void practiceLeftKeepsWithinTheCap_data();
    void practiceLeftKeepsWithinTheCap();
    void takeFirstGivesAtMostTheList();
    void sourceGradesAndQueuesAnswers();
};

void MissedPracticeTest::distinctIdsInFirstOrder_data()
{
    QTest::addColumn<QList<qint64>>("missed");
    QTest::addColumn<QList<qint64>>("distinct");
    QTest::newRow("repeat") << QList<qint64> { 5, 3, 5 } << QList<qint64> { 5, 3 };
    QTest::newRow("all the same") << QList<qint64> { 7, 7, 7 } << QList<qint64> { 7 };
    QTest::newRow("none") << QList<qint64> {} << QList<qint64> {};
}

void MissedPracticeTest::distinctIdsInFirstOrder()
{
    QFETCH(QList<qint64>, missed);
    QFETCH(QList<qint64>, distinct);
    MissedFixture f;
    QVERIFY(f.started);
    // Every id is stored locally, so the practice has no reason to ask the server.
    for (qint64 id : distinct)
        f.storeQuestion(id);
    MissedPracticeButton button(missed);
    QCOMPARE(button.distinctIds(), distinct);
    // With nothing missed there is no inner button at all, and the widget hides itself so that it
    // takes no room in a layout.
    if (distinct.isEmpty()) {
        QVERIFY(!button.button());
        // isHidden() tells an explicit hide. This widget is never shown, so isVisible() would be
        // false in any case and prove nothing.
        QVERIFY(button.isHidden());
        return;
    }
    // The label counts questions and not mistakes: 5, 3, 5 reads as 2.
    QCOMPARE(button.button()->shownText(), QStringLiteral("Practise the %1 you missed").arg(distinct.size()));
    QCOMPARE(button.button()->kind(), BtnKind::secondary);

    // The practice runs in the order of first occurrence.
    auto run = practiseMissedQuestions(f.screen, button.distinctIds());
    QTRY_VERIFY(f.quizPage());
    QCOMPARE(f.practisedIds(), distinct);
    auto *practice = qobject_cast<PracticeQuizSource *>(f.quizPage()->source());
    QVERIFY(practice);
    QCOMPARE(practice->questionList().size(), distinct.size());
    QCOMPARE(practice->title(), QStringLiteral("Practise the %1 you missed").arg(distinct.size()));
    QCOMPARE(practice->kind(), QStringLiteral("srs"));
    // Leaving the page is what ends the practice. Waiting for the task keeps it from outliving the
    // fixture it refers to.
    f.stack.pop();
    QTRY_VERIFY(run.isReady());
}

void MissedPracticeTest::allLocalNeedsNoServer_data()
{
    QTest::addColumn<bool>("online");
    QTest::newRow("online") << true;
    QTest::newRow("offline") << false;
}

void MissedPracticeTest::allLocalNeedsNoServer()
{
    QFETCH(bool, online);
    MissedFixture f;
    QVERIFY(f.started);
    AppState::instance().setOnline(online);
    f.storeQuestion(5);
    f.storeQuestion(3);
    // Descending on purpose: a plain read from the table by id would give 3, 5 and fail the
    // comparison.
    auto run = practiseMissedQuestions(f.screen, { 5, 3 });
    QTRY_VERIFY(f.quizPage());
    QCOMPARE(f.practisedIds(), (QList<qint64> { 5, 3 }));
    // Holds for the online row too: with every question at hand, no request is made.
    QCOMPARE(f.server.count(QStringLiteral("srs")), 0);
    f.stack.pop();
    QTRY_VERIFY(run.isReady());
}

void MissedPracticeTest::missingOnesComeFromTheServer()
{
    MissedFixture f;
    QVERIFY(f.started);
    f.storeQuestion(5);
    // The server also sends a broken record and one that was not asked for; both are left out.
    f.server.on(QStringLiteral("srs"),
        Reply::ok(QJsonObject { { "questions",
            QJsonArray { MissedFixture::serverQuestion(8), QJsonObject { { "level", "A1" } },
                MissedFixture::serverQuestion(99), 17, MissedFixture::serverQuestion(3) } } }));
    // Only 5 is stored, so 3, 8 and 4 are asked for. The server knows 8 and 3, and the result
    // keeps the order of this call: 3, 5, 8. Question 4 is found nowhere and is left out.
    auto run = practiseMissedQuestions(f.screen, { 3, 5, 8, 4 });
    QTRY_VERIFY(f.quizPage());
    QCOMPARE(f.practisedIds(), (QList<qint64> { 3, 5, 8 }));
    const auto request = f.server.last(QStringLiteral("srs"));
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.queryValue(QStringLiteral("intent")), QStringLiteral("practice"));
    QCOMPARE(request.queryValue(QStringLiteral("ids")), QStringLiteral("3,8,4"));
    // The title counts the questions found, 3, and not the 4 asked for.
    QCOMPARE(f.quizPage()->source()->title(), QStringLiteral("Practise the 3 you missed"));
    f.stack.pop();
    QTRY_VERIFY(run.isReady());

    // Offline the missing ones are left out without a message.
    AppState::instance().setOnline(false);
    // Drops the request of the first run, so the count below belongs to the offline run alone.
    f.server.clearLog();
    auto offline = practiseMissedQuestions(f.screen, { 3, 5, 8 });
    QTRY_VERIFY(f.quizPage());
    // The first run practised 3 and 8 without storing them, so offline only 5 is left.
    QCOMPARE(f.practisedIds(), QList<qint64> { 5 });
    QCOMPARE(f.server.count(QStringLiteral("srs")), 0);
    QVERIFY(f.toasts().isEmpty());
    f.stack.pop();
    QTRY_VERIFY(offline.isReady());
}

void MissedPracticeTest::serverFailureShowsOneToastAndGoesOn()
{
    MissedFixture f;
    QVERIFY(f.started);
    f.storeQuestion(5);
    f.storeQuestion(3);
    f.server.on(QStringLiteral("srs"), Reply::fail(QStringLiteral("Dienst gestört"), 500));
    // Only 9 needs the server. When the request fails, the two local questions are still
    // practised, in the order given.
    auto run = practiseMissedQuestions(f.screen, { 5, 9, 3 });
    QTRY_VERIFY(f.quizPage());
    QCOMPARE(f.practisedIds(), (QList<qint64> { 5, 3 }));
    QCOMPARE(f.toasts().size(), 1);
    QCOMPARE(f.server.count(QStringLiteral("srs")), 1);
    f.stack.pop();
    QTRY_VERIFY(run.isReady());
}

void MissedPracticeTest::serverFailureWithNothingLocalEnds()
{
    MissedFixture f;
    QVERIFY(f.started);
    f.server.on(QStringLiteral("srs"), Reply::fail(QStringLiteral("Dienst gestört"), 500));
    // No page opens, so the task ends by itself. The server's error is shown to the learner and
    // not passed on to the caller.
    QVERIFY(!run(practiseMissedQuestions(f.screen, { 9 })).failed());
    QVERIFY(!f.quizPage());
    QCOMPARE(f.toasts().size(), 1);
    // One cause, one message: after the server error the general text about no questions must not
    // follow.
    QVERIFY(!f.toasts().contains(textFor(QStringLiteral("quiz_none_left"))));
}

void MissedPracticeTest::noQuestionFoundShowsTheToast()
{
    MissedFixture f;
    QVERIFY(f.started);
    AppState::instance().setOnline(false);
    QVERIFY(!run(practiseMissedQuestions(f.screen, { 9, 10 })).failed());
    QVERIFY(!f.quizPage());
    // Offline there is no server error to show, so here the general message does appear, and only
    // once for both ids.
    QCOMPARE(f.toasts(), QStringList { QStringLiteral("No questions found here.") });
}

void MissedPracticeTest::dailyLimitShowsThePrompt()
{
    MissedFixture f;
    QVERIFY(f.started);
    f.storeQuestion(5);
    LocalDb &db = LocalDb::instance();
    // The count applies only to the day stored with it, so both keys have to be set.
    db.setMeta(QStringLiteral("local_used_day"), ContentRepository::instance().practiceDay());
    db.setMeta(QStringLiteral("local_used"), QStringLiteral("30"));
    // A guest has 30 questions a day, and all 30 are used.
    QCOMPARE(ContentRepository::instance().practiceLeftToday(), std::optional<int>(0));
    auto run = practiseMissedQuestions(f.screen, { 5 });
    QTRY_VERIFY(!ModalOverlay::openOn(f.stack.window()).isEmpty());
    QVERIFY(loginPromptShowing());
    QVERIFY(!f.quizPage());
    // The task waits for the prompt to be answered. Closing it ends the practice, and no quiz
    // opens afterwards either.
    ModalOverlay::openOn(f.stack.window()).first()->finish();
    QTRY_VERIFY(run.isReady());
    QVERIFY(!f.quizPage());
}

void MissedPracticeTest::practiceLeftKeepsWithinTheCap_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QString>("cap");
    QTest::addColumn<int>("serverUsed");
    QTest::addColumn<int>("localUsed");
    QTest::addColumn<bool>("today");
    // -1 stands for no limit and is turned into an empty optional in the comparison.
    QTest::addColumn<int>("left");
    QTest::newRow("guest fresh") << false << "" << 0 << 0 << true << 30;
    // Only the local count is taken off for a guest: 30 - 10 = 20, while the server's 12 plays no
    // part.
    QTest::newRow("guest some used") << false << "" << 12 << 10 << true << 20;
    // 30 - 45 would be -15; the result stops at 0.
    QTest::newRow("guest over") << false << "" << 0 << 45 << true << 0;
    // The 29 belong to another day, so the full 30 are open again.
    QTest::newRow("guest yesterday") << false << "" << 0 << 29 << false << 30;
    QTest::newRow("signed in without cap") << true << "" << 5 << 5 << true << -1;
    // A stored server cap is kept but never limits a signed-in learner.
    QTest::newRow("signed in with cap") << true << "50" << 20 << 5 << true << -1;
}

void MissedPracticeTest::practiceLeftKeepsWithinTheCap()
{
    QFETCH(bool, signedIn);
    QFETCH(QString, cap);
    QFETCH(int, serverUsed);
    QFETCH(int, localUsed);
    QFETCH(bool, today);
    QFETCH(int, left);
    MissedFixture f;
    QVERIFY(f.started);
    if (signedIn)
        AppState::instance().setSignedInUser(QJsonObject { { "id", 7 }, { "level", "A1" }, { "learn_lang", "de" } });
    LocalDb &db = LocalDb::instance();
    const QString day = today ? ContentRepository::instance().practiceDay() : QStringLiteral("2001-01-01");
    // An empty cap means that the key is not written at all, which is not the same as storing an
    // empty text.
    if (!cap.isEmpty())
        db.setMeta(QStringLiteral("practice_cap"), cap);
    // Always today, so the server's count is never ignored merely for being out of date.
    db.setMeta(QStringLiteral("practice_day"), ContentRepository::instance().practiceDay());
    db.setMeta(QStringLiteral("practice_used"), QString::number(serverUsed));
    db.setMeta(QStringLiteral("local_used_day"), day);
    db.setMeta(QStringLiteral("local_used"), QString::number(localUsed));
    QCOMPARE(ContentRepository::instance().practiceLeftToday(), left < 0 ? std::nullopt : std::optional<int>(left));
}

void MissedPracticeTest::takeFirstGivesAtMostTheList()
{
    QList<Question> list;
    for (qint64 id : { 4, 2, 9 }) {
        Question q;
        q.id = id;
        list << q;
    }
    const QuestionBuilder build = takeFirst(list);
    QCOMPARE(build(2).size(), 2);
    // The list keeps its order of 4, 2, 9. Calling the builder again starts from the front, as it
    // does not use the list up.
    QCOMPARE(build(2).value(1).id, qint64(2));
    QCOMPARE(build(10).size(), 3);
    QCOMPARE(build(0).size(), 0);
    // Zero and negative sizes give an empty list, so a caller can pass a computed remainder
    // without checking it first.
    QCOMPARE(build(-1).size(), 0);
}

void MissedPracticeTest::sourceGradesAndQueuesAnswers()
{
    MissedFixture f;
    QVERIFY(f.started);
    // Answers are queued for a signed-in learner; offline, so no synchronisation takes the row.
    AppState::instance().setSignedInUser(QJsonObject { { "id", 7 }, { "level", "A1" }, { "learn_lang", "de" } });
    AppState::instance().setOnline(false);
    f.storeQuestion(5);
    const QList<Question> questions = ContentRepository::instance().questionsByIds({ 5 });
    QCOMPARE(questions.size(), 1);
    const int before = OfflineSync::instance().pendingAnswerCount();
    {
        // The inner block destroys the source before the queue table is read, so the rows are seen
        // as they stay behind.
        PracticeQuizSource source(
            QStringLiteral("srs"), std::nullopt, std::nullopt, questions, takeFirst(questions), QStringLiteral("t"));
        QVERIFY(!source.clientId().isEmpty());
        QVERIFY(qvtest::awaitTask(source.checkAnswer(questions.first(), 1, std::nullopt)).correct);
        QVERIFY(!qvtest::awaitTask(source.checkAnswer(questions.first(), 0, std::nullopt)).correct);
        // Answers count as pending at once, without waiting for finish, and the same question
        // answered twice counts twice.
        QCOMPARE(OfflineSync::instance().pendingAnswerCount(), before + 2);
        const std::unique_ptr<QuizSource> next = qvtest::awaitTask(source.nextRound());
        QVERIFY(next);
        QCOMPARE(qobject_cast<PracticeQuizSource *>(next.get())->questionList().size(), 1);
        // The next round is a source of its own. It is dropped without an answer and must not add
        // a row to the queue.
        next->discard();
        qvtest::awaitTask(source.finish({}));
        QVERIFY(source.closed());
    }
    const auto rows = LocalDb::instance().select(QStringLiteral("SELECT kind, ready FROM queue"));
    // A round is one row: both answers lie in it together. ready starts at 0 for a new row and is
    // 1 here, after finish has closed the round.
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().value("kind").toString(), QStringLiteral("srs"));
    QCOMPARE(rows.first().value("ready").toInt(), 1);
}

QV_TEST(MissedPracticeTest)
#include "missed_practice_test.moc"
