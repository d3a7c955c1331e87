/*
 * Checks what an answered question leaves in the database: its review schedule in srs, the answer
 * in the queue row of the round, and the grade applied to them. Some tests call ContentRepository
 * and OfflineSync directly; others run a round through PracticeQuizSource, from checkAnswer to
 * finish, and then read the tables. The last two cover the daily practice cap and the counts of
 * coming reviews. The singletons are shared state, so each test first makes its own GradeFixture,
 * which signs a user in and sets the app offline.
 */
#include "api/api_client.h"
#include "quiz/practice_quiz_source.h"
#include "state/app_state.h"
#include "state/offline_sync.h"
#include "support/qv_test.h"
#include "support/task_wait.h"
#include "sync_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <SQLiteCpp/SQLiteCpp.h>

using namespace synctest;

namespace {

// ServerDb is the base, so it is built before the singletons are reset and torn down only after
// the destructor has reset them again. A test that needs a guest logs out itself after making the
// fixture.
struct GradeFixture : ServerDb {
    GradeFixture()
    {
        AppState::resetInstance();
        OfflineSync::resetInstance();
        AppState::instance().setSignedInUser(QJsonObject { { "id", 7 }, { "level", "A1" }, { "learn_lang", "de" } });
        AppState::instance().setOnline(false);
    }
    ~GradeFixture()
    {
        AppState::resetInstance();
        OfflineSync::resetInstance();
    }
    static void storeQuestion(qint64 id, int correctIndex = 1)
    {
        LocalDb::instance().execute(
            QStringLiteral("INSERT INTO questions (id, level, category_id, q_type, prompt_de, options, correct_index) "
                           "VALUES (?, 'A1', 3, 'choice', ?, '[\"a\",\"b\"]', ?)"),
            { id, QStringLiteral("Frage %1").arg(id), correctIndex });
    }
    // value(0) gives a default Question when the id is not stored, instead of an out-of-range
    // access.
    static Question question(qint64 id) { return ContentRepository::instance().questionsByIds({ id }).value(0); }
    static QJsonArray queuedAnswers(const QString &clientId)
    {
        const auto rows
            = LocalDb::instance().select(QStringLiteral("SELECT answers FROM queue WHERE client_id = ?"), { clientId });
        if (rows.isEmpty())
            return {};
        // A missing row, empty text and broken JSON all come out as an empty array, so a size of 0
        // does not tell whether the queue row exists.
        return QJsonDocument::fromJson(rows.first().value(QStringLiteral("answers")).toString().toUtf8()).array();
    }
};

} // namespace

class QuestionSrsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void previousStateNeedsEarlierValues();
    void gradeAfterWrongStoresAgain_data();
    void gradeAfterWrongStoresAgain();
    void queuedGradeMarksTheLatestAnswer_data();
    void queuedGradeMarksTheLatestAnswer();
    void signedInRoundLeavesOneReadyRow();
    void guestRoundQueuesNothing();
    void failedCheckWritesNothing();
    void practiceCap_data();
    void practiceCap();
    void upcomingCounts();
};

void QuestionSrsTest::previousStateNeedsEarlierValues()
{
    GradeFixture f;
    QVERIFY(f.started);
    ContentRepository &repo = ContentRepository::instance();
    QVERIFY(!repo.questionSrsState(5));
    // A row from the server pull carries no earlier values.
    LocalDb::instance().execute(QStringLiteral(
        "INSERT INTO srs (question_id, due_at, interval_days, ease, reps) VALUES (5, '2020-01-01', 3, 2.5, 2)"));
    QVERIFY(!repo.questionSrsState(5));
    // Grading is refused as well: a grade is worked out from the schedule before the answer, and
    // this row has none saved.
    QVERIFY(!repo.gradeQuestionSrs(5, QStringLiteral("easy")));
    f.storeQuestion(5);
    // Recording the answer saves the schedule it found. The earlier state is then the pulled row's
    // 3 days, ease 2.5 and 2 reps, not the schedule that the answer wrote.
    repo.recordLocalAnswer(f.question(5), true, 1, true);
    const std::optional<PreviousSrs> prev = repo.questionSrsState(5);
    QVERIFY(prev);
    QCOMPARE(prev->state, (SrsState { 3, 2.5, 2 }));
    QVERIFY(prev->lastCorrect);
}

void QuestionSrsTest::gradeAfterWrongStoresAgain_data()
{
    QTest::addColumn<bool>("right");
    QTest::addColumn<QString>("grade");
    QTest::addColumn<QString>("applied");
    // A wrong answer outweighs the chosen grade: easy is applied as again, and the return value
    // tells the caller so.
    QTest::newRow("wrong then easy") << false << "easy"
                                     << "again";
    QTest::newRow("right then easy") << true << "easy"
                                     << "easy";
    QTest::newRow("right then hard") << true << "hard"
                                     << "hard";
}

void QuestionSrsTest::gradeAfterWrongStoresAgain()
{
    QFETCH(bool, right);
    QFETCH(QString, grade);
    QFETCH(QString, applied);
    GradeFixture f;
    QVERIFY(f.started);
    f.storeQuestion(5);
    ContentRepository &repo = ContentRepository::instance();
    repo.recordLocalAnswer(f.question(5), right, right ? 1 : 0, true);
    // This is the schedule from before the answer. The grade is computed from it with next() and
    // so replaces the step the answer had taken; starting from the current row would move the
    // schedule twice for one answer.
    const SrsState before = repo.questionSrsState(5)->state;
    QCOMPARE(repo.gradeQuestionSrs(5, grade), std::optional<QString>(applied));
    QCOMPARE(repo.srsStateOf(5), before.next(applied));
    const auto rows = LocalDb::instance().select(QStringLiteral("SELECT due_at FROM srs WHERE question_id = 5"));
    QCOMPARE(rows.first().value("due_at").toString(), repo.dueDateIn(before.next(applied).interval_days));
}

void QuestionSrsTest::queuedGradeMarksTheLatestAnswer_data()
{
    QTest::addColumn<QStringList>("grades");
    QTest::addColumn<QString>("expectedLast");
    QTest::newRow("hard") << QStringList { "hard" } << "hard";
    // A grade of good is not stored: it takes away the key that hard had set. In the queue, an
    // answer graded good looks the same as one without a grade.
    QTest::newRow("hard then good removes it") << QStringList { "hard", "good" } << "";
    QTest::newRow("later of two") << QStringList { "again", "easy" } << "easy";
}

void QuestionSrsTest::queuedGradeMarksTheLatestAnswer()
{
    QFETCH(QStringList, grades);
    QFETCH(QString, expectedLast);
    GradeFixture f;
    QVERIFY(f.started);
    OfflineSync &sync = OfflineSync::instance();
    const QString id = sync.openQueueEntry(QStringLiteral("quiz"));
    sync.appendAnswer(id, QJsonObject { { "question_id", 5 }, { "chosen", 1 } });
    sync.appendAnswer(id, QJsonObject { { "question_id", 6 }, { "chosen", 0 } });
    // Question 5 is now in the round twice, at indexes 0 and 2, and only the later entry may
    // receive the grade.
    sync.appendAnswer(id, QJsonObject { { "question_id", 5 }, { "chosen", 0 } });
    for (const QString &g : grades)
        sync.setQueuedAnswerGrade(id, 5, g);
    const QJsonArray list = f.queuedAnswers(id);
    QCOMPARE(list.size(), 3);
    QVERIFY(!list.at(0).toObject().contains("grade"));
    QVERIFY(!list.at(1).toObject().contains("grade"));
    QCOMPARE(list.at(2).toObject().value("grade").toString(), expectedLast);
    // A missing key and an empty grade both read as an empty string in the line above; this one
    // tells them apart.
    QCOMPARE(list.at(2).toObject().contains("grade"), !expectedLast.isEmpty());
    // An unknown row is left alone.
    sync.setQueuedAnswerGrade(QStringLiteral("nope"), 5, QStringLiteral("hard"));
}

void QuestionSrsTest::signedInRoundLeavesOneReadyRow()
{
    GradeFixture f;
    QVERIFY(f.started);
    for (qint64 id : { 5, 6 })
        f.storeQuestion(id);
    const QList<Question> qs = ContentRepository::instance().questionsByIds({ 5, 6 });
    PracticeQuizSource source(QStringLiteral("quiz"), 3, QStringLiteral("A1"), qs, {}, QStringLiteral("t"));
    QList<QuizAnswer> answers;
    // The questions are answered in reverse: 6 wrong, then 5 right. The queue must keep this order
    // and not that of the round, which the question_id checks at the end confirm.
    for (const auto &[q, chosen] : QList<QPair<Question, int>> { { qs[1], 0 }, { qs[0], 1 } }) {
        QuizAnswer a { q, chosen, std::nullopt, qvtest::awaitTask(source.checkAnswer(q, chosen, std::nullopt)), {} };
        answers << a;
    }
    QVERIFY(!answers[0].check.correct);
    QVERIFY(answers[1].check.correct);
    QCOMPARE(answers[1].check.correctIndex, 1);
    // The answer to 5 is already in the queue row at this point, so the grade has to be written
    // into that existing entry.
    qvtest::awaitTask(source.gradeSrs(qs[0], QStringLiteral("easy")));
    const QuizOutcome outcome = qvtest::awaitTask(source.finish(answers));
    QCOMPARE(outcome.correct, 1);
    QCOMPARE(outcome.total, 2);
    QVERIFY(outcome.queued);
    QVERIFY(!outcome.points);
    const auto rows = LocalDb::instance().select(QStringLiteral("SELECT client_id, ready FROM queue"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().value("ready").toInt(), 1);
    const QJsonArray list = f.queuedAnswers(source.clientId());
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0).toObject().value("question_id").toInteger(), qint64(6));
    QCOMPARE(list.at(1).toObject().value("question_id").toInteger(), qint64(5));
    QCOMPARE(list.at(1).toObject().value("grade").toString(), QStringLiteral("easy"));
}

void QuestionSrsTest::guestRoundQueuesNothing()
{
    GradeFixture f;
    QVERIFY(f.started);
    // Both are cleared, since the token is held by ApiClient and not by AppState.
    AppState::instance().logoutToGuest();
    ApiClient::instance().setToken(std::nullopt);
    f.storeQuestion(5);
    const QList<Question> qs { f.question(5) };
    PracticeQuizSource source(QStringLiteral("quiz"), 3, QStringLiteral("A1"), qs, {}, QStringLiteral("t"));
    const AnswerCheck check = qvtest::awaitTask(source.checkAnswer(qs[0], 1, std::nullopt));
    QVERIFY(check.correct);
    const QuizOutcome outcome = qvtest::awaitTask(source.finish({ QuizAnswer { qs[0], 1, std::nullopt, check, {} } }));
    QVERIFY(!outcome.queued);
    QVERIFY(LocalDb::instance().select(QStringLiteral("SELECT client_id FROM queue")).isEmpty());
}

void QuestionSrsTest::failedCheckWritesNothing()
{
    GradeFixture f;
    QVERIFY(f.started);
    f.storeQuestion(5);
    const QList<Question> qs { f.question(5) };
    PracticeQuizSource source(QStringLiteral("quiz"), 3, QStringLiteral("A1"), qs, {}, QStringLiteral("t"));
    // The schedule write fails after the answer was appended to the queue row.
    LocalDb::instance().execute(
        QStringLiteral("CREATE TRIGGER qv_fail_srs BEFORE INSERT ON srs BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    bool threw = false;
    try {
        qvtest::awaitTask(source.checkAnswer(qs[0], 0, std::nullopt));
    } catch (const std::exception &) {
        threw = true;
    }
    QVERIFY(threw);
    // The queue entry, the mistake and the schedule stand or fall together. An answer left in the
    // queue after the exception would be there twice once the check is repeated.
    QCOMPARE(f.queuedAnswers(source.clientId()).size(), 0);
    QVERIFY(LocalDb::instance().select(QStringLiteral("SELECT question_id FROM mistakes")).isEmpty());
    LocalDb::instance().execute(QStringLiteral("DROP TRIGGER qv_fail_srs"));
    // The retry queues one copy.
    QVERIFY(!qvtest::awaitTask(source.checkAnswer(qs[0], 0, std::nullopt)).correct);
    QCOMPARE(f.queuedAnswers(source.clientId()).size(), 1);
}

void QuestionSrsTest::practiceCap_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<int>("localUsed");
    QTest::addColumn<bool>("today");
    QTest::addColumn<int>("used");
    QTest::addColumn<int>("left");
    // For a guest the cap is 30 whatever practice_cap holds, and only local_used counts: 30 - 12 =
    // 18 left. With 45 used, the rest stops at 0 and does not become -15.
    QTest::newRow("guest 12 used") << false << 12 << true << 12 << 18;
    QTest::newRow("guest 45 used") << false << 45 << true << 45 << 0;
    // A count stored under another day is ignored: the 29 give 0 used and the full 30 left.
    QTest::newRow("guest yesterday") << false << 29 << false << 0 << 30;
    // Signed in, practice_used and local_used add up: 20 + 4 = 24. No cap applies although 10 is
    // stored, so there is no remainder either; -1 in the last column stands for std::nullopt.
    QTest::newRow("signed in, stored cap") << true << 4 << true << 24 << -1;
}

void QuestionSrsTest::practiceCap()
{
    QFETCH(bool, signedIn);
    QFETCH(int, localUsed);
    QFETCH(bool, today);
    QFETCH(int, used);
    QFETCH(int, left);
    GradeFixture f;
    QVERIFY(f.started);
    if (!signedIn) {
        AppState::instance().logoutToGuest();
        ApiClient::instance().setToken(std::nullopt);
    }
    LocalDb &db = LocalDb::instance();
    ContentRepository &repo = ContentRepository::instance();
    db.setMeta(QStringLiteral("practice_cap"), QStringLiteral("10"));
    db.setMeta(QStringLiteral("practice_day"), repo.practiceDay());
    db.setMeta(QStringLiteral("practice_used"), QStringLiteral("20"));
    db.setMeta(QStringLiteral("local_used_day"), today ? repo.practiceDay() : QStringLiteral("2001-01-01"));
    db.setMeta(QStringLiteral("local_used"), QString::number(localUsed));
    QCOMPARE(repo.practiceDailyCap(), signedIn ? std::nullopt : std::optional<int>(30));
    QCOMPARE(repo.practiceUsedToday(), used);
    QCOMPARE(repo.practiceLeftToday(), left < 0 ? std::nullopt : std::optional<int>(left));
}

void QuestionSrsTest::upcomingCounts()
{
    GradeFixture f;
    QVERIFY(f.started);
    ContentRepository &repo = ContentRepository::instance();
    QCOMPARE(repo.srsUpcomingCounts(), (QPair<int, int>(0, 0)));
    // Pairs of question id and days until due. The first count takes tomorrow (1 and 2), the
    // second days 2 to 7 (3 and 4). Question 6 is due today and 5 on day 8, just outside the range
    // on either side.
    const QList<QPair<qint64, qint64>> dueIn { { 1, 1 }, { 2, 1 }, { 3, 2 }, { 4, 7 }, { 5, 8 }, { 6, 0 }, { 7, 3 } };
    for (const auto &[id, days] : dueIn) {
        if (id != 7) // a schedule whose question left the bank is not counted
            f.storeQuestion(id);
        LocalDb::instance().execute(
            QStringLiteral("INSERT INTO srs (question_id, due_at, interval_days, ease, reps) VALUES (?, ?, 1, 2.5, 1)"),
            { id, repo.dueDateIn(days) });
    }
    QCOMPARE(repo.srsUpcomingCounts(), (QPair<int, int>(2, 2)));
}

QV_TEST(QuestionSrsTest)
#include "question_srs_test.moc"
