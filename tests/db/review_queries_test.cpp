/*
 * Checks the repository's queries over stored mistakes and due questions: their order, limits,
 * level filter and counts. Each test opens an OpenDb first, because the small insert helpers write
 * through LocalDb::instance() and the queries run through ContentRepository::instance(), both on
 * that same database. Some tests compare with fixed ids, while the paging and counting tests work
 * out the expected result a second way and require both to agree. Several set up a mistake whose
 * question is not in the bank, to show that it is neither listed nor counted.
 */
#include "db_fixture.h"
#include "support/qv_test.h"

using namespace dbtest;

namespace {

// The practice day is a calendar day, so the moment is given in local time and falls on 2026-03-10
// whatever the machine's time zone.
const QDateTime kReviewStart(QDate(2026, 3, 10), QTime(10, 0), Qt::LocalTime);

// Category, options and correct index are fixed because the tests here vary only id, level and
// subcategory. An empty QVariant stands for no subcategory.
void reviewQuestion(qint64 id, const QString &level, const QVariant &subcategory = QVariant())
{
    LocalDb::instance().execute(QStringLiteral("INSERT INTO questions (id, level, category_id, subcategory, q_type, "
                                               "prompt_de, options, correct_index) "
                                               "VALUES (?, ?, 3, ?, 'choice', ?, '[\"a\",\"b\",\"c\"]', 1)"),
        { id, level, subcategory, QStringLiteral("Frage %1").arg(id) });
}

// The question need not exist: tests pass id 99 to store a mistake without one. The times are ISO
// texts of one width, so their text order is also their order in time.
void reviewMistake(qint64 id, const QVariant &chosen, const QString &updatedAt)
{
    LocalDb::instance().execute(
        QStringLiteral("INSERT INTO mistakes (question_id, chosen, source, updated_at) VALUES (?, ?, 'solo', ?)"),
        { id, chosen, updatedAt });
}

// Takes a plain day without a time, unlike the timestamps of the mistakes.
void reviewDue(qint64 id, const QString &dueAt)
{
    LocalDb::instance().execute(QStringLiteral("INSERT INTO srs (question_id, due_at) VALUES (?, ?)"), { id, dueAt });
}

// Keeps the order of the questions, so comparing the result checks the sorting as well as the
// selection.
QList<qint64> idListOf(const QList<Question> &questions)
{
    QList<qint64> out;
    for (const Question &q : questions)
        out << q.id;
    return out;
}

} // namespace

class ReviewQueriesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mistakesNewestFirstWithTheirChoice();
    void mistakesOfQuestionsNoLongerInTheBankAreLeftOut();
    void recentMistakesTakesTheNewest_data();
    void recentMistakesTakesTheNewest();
    void dueQuestionsUpToThePracticeDay_data();
    void dueQuestionsUpToThePracticeDay();
    void mistakePagesFollowTheList_data();
    void mistakePagesFollowTheList();
    void mistakeCountsFollowEveryWrite_data();
    void mistakeCountsFollowEveryWrite();
};

void ReviewQueriesTest::mistakesNewestFirstWithTheirChoice()
{
    OpenDb open;
    open.db().exec("INSERT INTO sub_i18n (name_fa, en, de) VALUES ('خانواده', 'Family', 'Familie')");
    reviewQuestion(1, "A1", QStringLiteral("خانواده"));
    reviewQuestion(2, "B1");
    reviewQuestion(3, "A2");
    // The days 1, 5 and 3 for ids 1, 2 and 3 give the order 2, 3, 1, which neither the order of
    // insertion nor the order of ids would produce.
    reviewMistake(1, 2, QStringLiteral("2026-03-01T10:00:00.000"));
    reviewMistake(2, QVariant(), QStringLiteral("2026-03-05T08:00:00.000"));
    reviewMistake(3, 0, QStringLiteral("2026-03-03T09:30:00.000"));

    const QList<MistakeItem> items = ContentRepository::instance().mistakeQuestions();
    QCOMPARE(items.size(), 3);
    QCOMPARE(items.at(0).question.id, 2);
    QCOMPARE(items.at(1).question.id, 3);
    QCOMPARE(items.at(2).question.id, 1);
    // No stored choice reads as -1; the others as stored.
    QCOMPARE(items.at(0).chosen, -1);
    // 0 is a real choice, the first option, and must stay distinct from the -1 of a missing one.
    QCOMPARE(items.at(1).chosen, 0);
    QCOMPARE(items.at(2).chosen, 2);
    // The rows carry the subtopic's names and the question's own fields.
    QCOMPARE(items.at(2).question.subcategoryEn, std::optional<QString>(QStringLiteral("Family")));
    QCOMPARE(items.at(2).question.subcategoryDe, std::optional<QString>(QStringLiteral("Familie")));
    QCOMPARE(items.at(2).question.options.size(), 3);
    QCOMPARE(items.at(0).question.level, QStringLiteral("B1"));
    QCOMPARE(ContentRepository::instance().mistakeCount(), 3);
}

void ReviewQueriesTest::mistakesOfQuestionsNoLongerInTheBankAreLeftOut()
{
    OpenDb open;
    reviewQuestion(1, "A1");
    reviewMistake(1, 0, QStringLiteral("2026-03-01T10:00:00.000"));
    // This mistake is newer than the other, so it would head the lists if the queries did not
    // require its question.
    reviewMistake(99, 1, QStringLiteral("2026-03-09T10:00:00.000"));
    auto &repo = ContentRepository::instance();
    QCOMPARE(repo.mistakeCount(), 1);
    QCOMPARE(repo.mistakeQuestions().size(), 1);
    QCOMPARE(idListOf(repo.recentMistakes(5)), (QList<qint64> { 1 }));
    // The delete goes straight to the table and not through the repository, so a count remembered
    // from the call above would show up here as 1.
    open.db().exec("DELETE FROM mistakes");
    QCOMPARE(repo.mistakeCount(), 0);
    QVERIFY(repo.mistakeQuestions().isEmpty());
}

void ReviewQueriesTest::recentMistakesTakesTheNewest_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<qint64>>("expected");
    QTest::newRow("two") << 2 << QList<qint64> { 4, 2 };
    // By date the order is 4 (day 8), 2 (day 4), 3 (day 2), 1 (day 1); a count above four returns
    // them all.
    QTest::newRow("more than there are") << 20 << QList<qint64> { 4, 2, 3, 1 };
    QTest::newRow("none") << 0 << QList<qint64> {};
    // SQLite takes a negative LIMIT as no limit, so -3 passed on unchanged would return every
    // mistake instead of none.
    QTest::newRow("negative") << -3 << QList<qint64> {};
}

void ReviewQueriesTest::recentMistakesTakesTheNewest()
{
    QFETCH(int, count);
    QFETCH(QList<qint64>, expected);
    OpenDb open;
    for (qint64 id : { 1, 2, 3, 4 })
        reviewQuestion(id, "A1");
    reviewMistake(1, 0, QStringLiteral("2026-03-01T10:00:00.000"));
    reviewMistake(2, 0, QStringLiteral("2026-03-04T10:00:00.000"));
    reviewMistake(3, 0, QStringLiteral("2026-03-02T10:00:00.000"));
    reviewMistake(4, 0, QStringLiteral("2026-03-08T10:00:00.000"));
    QCOMPARE(idListOf(ContentRepository::instance().recentMistakes(count)), expected);
}

void ReviewQueriesTest::dueQuestionsUpToThePracticeDay_data()
{
    QTest::addColumn<QString>("serverDay");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<qint64>>("expected");
    // Due: 3 (03-01), 1 (03-09), 2 (03-10 = today); 4 tomorrow, 5 has no row, 6 is not in the bank.
    QTest::newRow("today") << QString() << 10 << QList<qint64> { 3, 1, 2 };
    // The limit cuts after sorting by due day, so question 2, due today, is the one left out.
    QTest::newRow("limited, oldest first") << QString() << 2 << QList<qint64> { 3, 1 };
    // The stored practice day overrides the clock's date: with 03-11 question 4 becomes due
    // although the clock still says 03-10.
    QTest::newRow("server a day ahead") << "2026-03-11" << 10 << QList<qint64> { 3, 1, 2, 4 };
    QTest::newRow("none asked") << QString() << 0 << QList<qint64> {};
}

void ReviewQueriesTest::dueQuestionsUpToThePracticeDay()
{
    QFETCH(QString, serverDay);
    QFETCH(int, count);
    QFETCH(QList<qint64>, expected);
    OpenDb open;
    // Must be in place before dueQuestions is called, or the real date would decide what is due.
    qvtest::FakeClock clock(kReviewStart);
    open.db().exec("INSERT INTO sub_i18n (name_fa, en, de) VALUES ('سفر', 'Travel', 'Reisen')");
    for (qint64 id : { 1, 2, 3, 4, 5 })
        reviewQuestion(id, "A2", id == 2 ? QVariant(QStringLiteral("سفر")) : QVariant());
    reviewDue(1, QStringLiteral("2026-03-09"));
    reviewDue(2, QStringLiteral("2026-03-10"));
    reviewDue(3, QStringLiteral("2026-03-01"));
    reviewDue(4, QStringLiteral("2026-03-11"));
    reviewDue(6, QStringLiteral("2026-03-01"));
    // The other rows leave the practice day unset, so that the clock's date applies.
    if (!serverDay.isEmpty())
        setMeta(QStringLiteral("practice_day"), serverDay);
    const QList<Question> due = ContentRepository::instance().dueQuestions(count);
    // The order is part of the check. The loop below tests question 2 only where it was returned;
    // two of the rows leave it out.
    QCOMPARE(idListOf(due), expected);
    // The subtopic names come through although both joined tables go by the same name.
    for (const Question &q : due)
        if (q.id == 2)
            QCOMPARE(q.subcategoryEn, std::optional<QString>(QStringLiteral("Travel")));
}

void ReviewQueriesTest::mistakePagesFollowTheList_data()
{
    QTest::addColumn<QString>("level"); // empty: every level
    QTest::addColumn<int>("limit");
    QTest::newRow("all, a page") << "" << 3;
    QTest::newRow("all, more than there are") << "" << 40;
    QTest::newRow("B1") << "B1" << 40;
    QTest::newRow("B1, a page") << "B1" << 1;
    QTest::newRow("a level without mistakes") << "C1" << 40;
    // As a bound value this text equals no stored level, so the page is empty; pasted into the SQL
    // it would match every level.
    QTest::newRow("a level text is only a value") << "B1' OR '1'='1" << 40;
    QTest::newRow("no room") << "" << 0;
}

void ReviewQueriesTest::mistakePagesFollowTheList()
{
    QFETCH(QString, level);
    QFETCH(int, limit);
    OpenDb open;
    const QStringList levels { "A1", "B1", "B1", "A2", "B1", "Z9" };
    for (int i = 0; i < levels.size(); ++i) {
        reviewQuestion(i + 1, levels.at(i));
        // For i from 0 to 5, (i * 7) % 6 gives 0 to 5, so the days run from 10 to 15 with no two
        // alike. Newest first is therefore ids 6 down to 1, with no ties that could make the order
        // uncertain.
        reviewMistake(i + 1, i % 3, QStringLiteral("2026-03-%1T10:00:00.000").arg(10 + (i * 7) % 6));
    }
    // Being the newest, it would take a place on a short page if the limit were applied before
    // mistakes without a question are dropped. The page of three must be 6, 5, 4.
    reviewMistake(99, 1, QStringLiteral("2026-03-30T10:00:00.000")); // its question is gone
    auto &repo = ContentRepository::instance();
    // The counts add up to six, which leaves out the mistake of question 99.
    QCOMPARE(repo.mistakeCountsByLevel(), (QHash<QString, int> { { "A1", 1 }, { "B1", 3 }, { "A2", 1 }, { "Z9", 1 } }));

    // The expected page is cut from the full list, whose order has a test of its own, so this test
    // shows that paging agrees with it.
    QList<MistakeItem> want;
    for (const MistakeItem &item : repo.mistakeQuestions())
        if (level.isEmpty() || item.question.level == level)
            want << item;
    // Filter first, then cut: for B1 with limit 1 this leaves question 5, while cutting first
    // would leave only question 6 and then nothing.
    want = want.mid(0, limit);
    const auto got = repo.mistakeQuestionsPage(level.isEmpty() ? std::nullopt : std::optional<QString>(level), limit);
    // A difference in size ends the test here, which keeps the indexes in the loop valid for both
    // lists.
    QCOMPARE(got.size(), want.size());
    for (int i = 0; i < got.size(); ++i) {
        QCOMPARE(got.at(i).question.id, want.at(i).question.id);
        QCOMPARE(got.at(i).chosen, want.at(i).chosen);
    }
}

// Each row is raw SQL run after the same setup, where the counts are A1 1, B1 3, A2 1 and Z9 1.
// The rows cover changes to either table, since a mistake's level comes from its question.
void ReviewQueriesTest::mistakeCountsFollowEveryWrite_data()
{
    QTest::addColumn<QString>("write");
    QTest::newRow("nothing") << "";
    // REPLACE removes the old row, but SQLite fires delete triggers for it only when recursive
    // triggers are on. Counting just the insert would take B1 from 3 to 4.
    QTest::newRow("a mistake made again (replaced)")
        << "INSERT OR REPLACE INTO mistakes (question_id, chosen, updated_at) VALUES (2, 0, '2026-04-01')";
    QTest::newRow("a mistake answered right") << "DELETE FROM mistakes WHERE question_id = 2";
    QTest::newRow("every mistake wiped") << "DELETE FROM mistakes";
    // Question 7 is also A1 and had no mistake, so one is taken off and one added at the same
    // level and A1 stays at 1.
    QTest::newRow("a mistake moved to another question") << "UPDATE mistakes SET question_id = 7 WHERE question_id = 1";
    // No mistake is written here, yet B1 must fall to 2 and C1 appear with 1.
    QTest::newRow("a question moves level") << "UPDATE questions SET level = 'C1' WHERE id = 2";
    // The mistake still counts, under no level: B1 falls to 2 and the total stays at 6.
    QTest::newRow("a question loses its level") << "UPDATE questions SET level = NULL WHERE id = 3";
    // The mistake keeps pointing at id 1, which no longer exists, so it drops out of the counts.
    QTest::newRow("a question's id changes") << "UPDATE questions SET id = 8 WHERE id = 1";
    QTest::newRow("a question replaced in place")
        << "INSERT OR REPLACE INTO questions (id, level, category_id) VALUES (2, 'A2', 3)";
    QTest::newRow("a question leaves the bank") << "DELETE FROM questions WHERE id = 3";
    // The mistake of question 99 was stored before its question, so this insert alone must bring
    // B2 to 1.
    QTest::newRow("the question of a stored mistake arrives")
        << "INSERT INTO questions (id, level, category_id) VALUES (99, 'B2', 3)";
    QTest::newRow("an extra question's mistake")
        << "INSERT INTO questions (id, level, category_id, extra) VALUES (30, 'B1', 3, 1); "
           "INSERT INTO mistakes (question_id) VALUES (30)";
    QTest::newRow("a question without a level")
        << "INSERT INTO questions (id, category_id) VALUES (31, 3); INSERT INTO mistakes (question_id) VALUES (31)";
    // The question goes first and already takes its mistake out of the count; deleting the mistake
    // afterwards must not subtract it again and push A2 to -1.
    QTest::newRow("a question and its mistake leave together")
        << "DELETE FROM questions WHERE id = 4; DELETE FROM mistakes WHERE question_id = 4";
}

void ReviewQueriesTest::mistakeCountsFollowEveryWrite()
{
    // The counts by level are kept as the mistakes and the questions change; they must match a
    // count of the mistakes whose question is in the bank, by that question's level.
    QFETCH(QString, write);
    OpenDb open;
    // Seven questions but mistakes for only the first six; the last one is the target of the moved
    // mistake.
    const QStringList levels { "A1", "B1", "B1", "A2", "B1", "Z9", "A1" };
    for (int i = 0; i < levels.size(); ++i)
        reviewQuestion(i + 1, levels.at(i));
    for (int i = 1; i <= 6; ++i)
        reviewMistake(i, 0, QStringLiteral("2026-03-%1T10:00:00.000").arg(10 + i));
    reviewMistake(99, 1, QStringLiteral("2026-03-30T10:00:00.000")); // its question is not in the bank
    if (!write.isEmpty())
        open.db().exec(write.toStdString());
    QHash<QString, int> counted;
    int total = 0;
    // This reference count reads the two tables themselves, so it stays right whatever happens to
    // the kept counts.
    SQLite::Statement st(open.db(),
        "SELECT q.level, COUNT(*) FROM mistakes w JOIN questions q ON q.id = w.question_id GROUP BY q.level");
    while (st.executeStep()) {
        const SQLite::Column level = st.getColumn(0);
        // A NULL level is filed under an empty text. Adding instead of assigning matters because a
        // level stored as empty text would share that key.
        counted[level.isNull() ? QString() : QString::fromStdString(level.getString())] += st.getColumn(1).getInt();
        total += st.getColumn(1).getInt();
    }
    auto &repo = ContentRepository::instance();
    // The hashes must match key by key, so a level whose last mistake is gone has to be absent,
    // not present with 0.
    QCOMPARE(repo.mistakeCountsByLevel(), counted);
    QCOMPARE(repo.mistakeCount(), total);
}

QV_TEST(ReviewQueriesTest)
#include "review_queries_test.moc"
