/*
 * Checks the question-bank queries of ContentRepository: the random draw of a practice round with
 * its filters, the mastered and subtopic counts, and the daily goal setting. Tests open a
 * database, write rows into questions, mastered and mistakes through LocalDb, and compare the ids
 * or counts the repository returns with fixed values. The last test has no fixed values: after
 * each batch of writes it computes the same numbers with plain joins and expects both sides to
 * agree. Many expected id sets lean on the rows of hubFixture, so a change to one of those rows
 * means working through the sets again.
 */
#include "db_fixture.h"
#include "support/qv_test.h"

#include <QSet>

using namespace dbtest;

namespace {

void hubInsert(qint64 id, const QString &level, qint64 category, const QVariant &subcategory = QVariant(),
    const QVariant &promptDe = QStringLiteral("Frage"), const QVariant &deUnavailable = 0, int extra = 0)
{
    // The values that vary are bound, so a null QVariant for subcategory or prompt is stored as
    // SQL NULL. The options are fixed at a and b with index 1 correct; the tests here look at
    // which questions come back, not at their answers.
    LocalDb::instance().execute(QStringLiteral("INSERT INTO questions (id, level, category_id, subcategory, q_type, "
                                               "prompt_de, options, correct_index, de_unavailable, extra) "
                                               "VALUES (?, ?, ?, ?, 'choice', ?, '[\"a\",\"b\"]', 1, ?, ?)"),
        { id, level, category, subcategory, promptDe, deUnavailable, extra });
}

void hubMaster(qint64 id)
{
    // Mastering a question twice leaves the one row and raises no error;
    // keptCountsFollowEveryWrite uses this to show that a repeat is not counted again.
    LocalDb::instance().execute(QStringLiteral("INSERT OR IGNORE INTO mastered (question_id) VALUES (?)"), { id });
}

void hubMistake(qint64 id)
{
    // A repeat here replaces the row instead of skipping it, so SQLite deletes and inserts where
    // hubMaster does nothing. Counts kept beside the table have to come out unchanged after both
    // kinds of repeat.
    LocalDb::instance().execute(
        QStringLiteral("INSERT OR REPLACE INTO mistakes (question_id, chosen, source) VALUES (?, 0, 'solo')"), { id });
}

// Level A1, category 3: 1 new, 2 mastered, 3 wrong, 4 both, 5 extra, 6 not for a German UI,
// 7 a German prompt quoting Persian, 8 subcategory "s1" (new); 9 level A2 category 3; 10 A1 cat 4.
void hubFixture()
{
    // In A1 and category 3 this gives seven questions for a Persian UI: 1, 2, 3, 4, 6, 7 and 8.
    // English loses 7, German loses 6 and 7, which leaves six and five. Question 4 is both
    // mastered and wrong, the case that shows which of the two wins.
    hubInsert(1, "A1", 3);
    hubInsert(2, "A1", 3);
    hubInsert(3, "A1", 3);
    hubInsert(4, "A1", 3);
    hubInsert(5, "A1", 3, QVariant(), QStringLiteral("Extra"), 0, 1);
    hubInsert(6, "A1", 3, QVariant(), QStringLiteral("Nur Persisch"), 1);
    // The prompt has an opening quote with Persian letters after it. Question 6 is the
    // counterpart: no Persian in the prompt but de_unavailable set, so each of the two language
    // filters has a row that it alone removes.
    hubInsert(7, "A1", 3, QVariant(), QStringLiteral("Was heißt \u201Eخانه\u201C?"));
    hubInsert(8, "A1", 3, QStringLiteral("s1"));
    hubInsert(9, "A2", 3, QStringLiteral("s1"));
    hubInsert(10, "A1", 4);
    hubMaster(2);
    hubMistake(3);
    hubMaster(4);
    hubMistake(4);
}

QSet<qint64> idSetOf(const QList<Question> &questions)
{
    // A set makes the comparison independent of the random order, but it also hides repeats. Tests
    // that care about repeats or order check the size, the positions or the question_draw table as
    // well.
    QSet<qint64> out;
    for (const Question &q : questions)
        out.insert(q.id);
    return out;
}

using IdSet = QSet<qint64>;

} // namespace

// Qt Test finds the tests through these private slots. A slot whose name is that of a test with
// _data added fills a table, and the test then runs once per row of it. Renaming one half of such
// a pair cuts the test off from its rows.
class PracticeHubQueriesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pickQuestionsFilters_data();
    void pickQuestionsFilters();
    void pickQuestionsPutsMasteredLast();
    void pickQuestionsDrawsEveryCandidate_data();
    void pickQuestionsDrawsEveryCandidate();
    void levelRoundFollowsEdits_data();
    void levelRoundFollowsEdits();
    void pickQuestionsTakesNoInputIntoTheStatement();
    void masteredPerCategoryCountsTheLevel();
    void dailyQuestionGoal_data();
    void dailyQuestionGoal();
    void subcategoryStatsListsNamedSubtopics();
    void keptCountsFollowEveryWrite();
};

void PracticeHubQueriesTest::pickQuestionsFilters_data()
{
    // QFETCH finds a column by its name and type, but the values streamed into newRow are matched
    // by position. A new column therefore needs a value at the same place in each row below.
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("ui");
    QTest::addColumn<QString>("level"); // empty: none
    QTest::addColumn<qint64>("category"); // 0: none
    QTest::addColumn<QString>("sub"); // empty: none
    QTest::addColumn<QString>("mode"); // empty: none
    QTest::addColumn<IdSet>("expected");
    // Ten questions are stored and only the extra one, 5, is missing. Without a level the draw
    // crosses A1 and A2, and in Persian neither 6 nor 7 is held back.
    QTest::newRow("no filter, fa: every level, all but extra") << 50 << "fa"
                                                               << "" << qint64(0) << ""
                                                               << "" << IdSet { 1, 2, 3, 4, 6, 7, 8, 9, 10 };
    QTest::newRow("en drops the quoted Persian") << 50 << "en"
                                                 << "A1" << qint64(3) << ""
                                                 << "" << IdSet { 1, 2, 3, 4, 6, 8 };
    QTest::newRow("de also drops de_unavailable") << 50 << "de"
                                                  << "A1" << qint64(3) << ""
                                                  << "" << IdSet { 1, 2, 3, 4, 8 };
    // The three modes split the seven visible questions without overlap: wrong takes 3 and 4,
    // correct takes 2, new takes 1, 6, 7 and 8. Question 4 is in both tables and goes to wrong, so
    // a mistake outweighs mastery.
    QTest::newRow("wrong: in the mistakes, mastered or not") << 50 << "fa"
                                                             << "A1" << qint64(3) << ""
                                                             << "wrong" << IdSet { 3, 4 };
    QTest::newRow("correct: mastered and not wrong") << 50 << "fa"
                                                     << "A1" << qint64(3) << ""
                                                     << "correct" << IdSet { 2 };
    QTest::newRow("new: neither") << 50 << "fa"
                                  << "A1" << qint64(3) << ""
                                  << "new" << IdSet { 1, 6, 7, 8 };
    QTest::newRow("any other mode counts as new") << 50 << "fa"
                                                  << "A1" << qint64(3) << ""
                                                  << "zzz" << IdSet { 1, 6, 7, 8 };
    // The name s1 occurs in A1 as question 8 and in A2 as question 9. With no level given both
    // must come back; the next row adds the level and keeps only 9.
    QTest::newRow("subcategory without category") << 50 << "fa"
                                                  << "" << qint64(0) << "s1"
                                                  << "" << IdSet { 8, 9 };
    QTest::newRow("subcategory with level") << 50 << "fa"
                                            << "A2" << qint64(3) << "s1"
                                            << "" << IdSet { 9 };
    QTest::newRow("level alone") << 50 << "fa"
                                 << "A2" << qint64(0) << ""
                                 << "" << IdSet { 9 };
    // A level alone draws through the round keys, which carry both language filters themselves.
    QTest::newRow("level alone, en drops the quoted Persian") << 50 << "en"
                                                             << "A1" << qint64(0) << ""
                                                             << "" << IdSet { 1, 2, 3, 4, 6, 8, 10 };
    QTest::newRow("level alone, de also drops de_unavailable") << 50 << "de"
                                                              << "A1" << qint64(0) << ""
                                                              << "" << IdSet { 1, 2, 3, 4, 8, 10 };
    QTest::newRow("level alone, new") << 50 << "fa"
                                      << "A1" << qint64(0) << ""
                                      << "new" << IdSet { 1, 6, 7, 8, 10 };
    QTest::newRow("level alone, wrong, de") << 50 << "de"
                                            << "A1" << qint64(0) << ""
                                            << "wrong" << IdSet { 3, 4 };
    QTest::newRow("level alone, correct, en") << 50 << "en"
                                              << "A1" << qint64(0) << ""
                                              << "correct" << IdSet { 2 };
    QTest::newRow("category alone") << 50 << "fa"
                                    << "" << qint64(4) << ""
                                    << "" << IdSet { 10 };
    QTest::newRow("mode alone") << 50 << "fa"
                                << "" << qint64(0) << ""
                                << "correct" << IdSet { 2 };
    // All three bound values at once: any other binding order finds nothing.
    QTest::newRow("level, category, subcategory and mode together") << 50 << "en"
                                                                    << "A1" << qint64(3) << "s1"
                                                                    << "new" << IdSet { 8 };
    QTest::newRow("category and subcategory without level") << 50 << "fa"
                                                            << "" << qint64(3) << "s1"
                                                            << "" << IdSet { 8, 9 };
    // Three are asked for and two match. The round comes out shorter than the count and is not
    // filled up with questions of another mode or with repeats.
    QTest::newRow("count beyond the matches gives them all") << 3 << "fa"
                                                             << "A1" << qint64(3) << ""
                                                             << "wrong" << IdSet { 3, 4 };
    QTest::newRow("count 0") << 0 << "fa"
                             << "" << qint64(0) << ""
                             << "" << IdSet {};
    // SQLite takes a negative LIMIT as no limit. A count of -1 handed on to such a clause would
    // bring back all nine questions of the Persian UI, so the empty result has to be decided from
    // the count itself.
    QTest::newRow("negative count is no round, not the whole bank") << -1 << "fa"
                                                                    << "" << qint64(0) << ""
                                                                    << "" << IdSet {};
}

void PracticeHubQueriesTest::pickQuestionsFilters()
{
    QFETCH(int, count);
    QFETCH(QString, ui);
    QFETCH(QString, level);
    QFETCH(qint64, category);
    QFETCH(QString, sub);
    QFETCH(QString, mode);
    QFETCH(IdSet, expected);
    OpenDb open;
    hubFixture();
    // The table writes an absent filter as an empty string or 0, and here it becomes std::nullopt.
    // No row can therefore test a filter that is present but empty.
    const auto opt = [](const QString &s) { return s.isEmpty() ? std::nullopt : std::optional<QString>(s); };
    const QList<Question> got = ContentRepository::instance().pickQuestions(
        count, ui, opt(level), category ? std::optional<qint64>(category) : std::nullopt, opt(sub), opt(mode));
    QCOMPARE(idSetOf(got), expected);
    // The set comparison passes even if a question is drawn twice; comparing the sizes as well
    // catches the repeat.
    QCOMPARE(got.size(), expected.size());
}

void PracticeHubQueriesTest::pickQuestionsPutsMasteredLast()
{
    OpenDb open;
    hubFixture();
    // A smaller count than the matches: the mastered ones (2, 4) are the ones left out.
    for (int round = 0; round < 5; ++round) {
        // The draw is random, so a single pass could come out right by luck. In German five
        // questions match, 1, 2, 3, 4 and 8, and with four places exactly one of the two mastered
        // ones has to be dropped each time.
        const QList<Question> got
            = ContentRepository::instance().pickQuestions(4, QStringLiteral("de"), QStringLiteral("A1"), 3);
        QCOMPARE(got.size(), 4);
        // The fourth is one of the mastered ones, the first three are the new and wrong ones.
        QVERIFY(got.at(3).id == 2 || got.at(3).id == 4);
        // The extra parentheses are needed: braces do not group for the preprocessor, so the
        // commas inside the set would split QCOMPARE into too many arguments.
        QCOMPARE(idSetOf(got.mid(0, 3)), (IdSet { 1, 3, 8 }));
    }
    // The subcategory names come with the question.
    LocalDb::instance().execute(QStringLiteral("INSERT INTO sub_i18n (name_fa, en, de) VALUES ('s1', 'S-en', 'S-de')"));
    // Only question 9 is in A2 with subcategory s1, so five asked for give one. Its English name
    // can only come from the sub_i18n row added just above, since the question itself stores
    // nothing but the key s1.
    const QList<Question> named = ContentRepository::instance().pickQuestions(
        5, QStringLiteral("fa"), QStringLiteral("A2"), std::nullopt, QStringLiteral("s1"));
    QCOMPARE(named.size(), 1);
    QCOMPARE(named.first().subcategoryEn, std::optional<QString>(QStringLiteral("S-en")));
}

void PracticeHubQueriesTest::pickQuestionsDrawsEveryCandidate_data()
{
    QTest::addColumn<qint64>("category");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<IdSet>("expected"); // what rounds of one question of A1 draw, in Persian
    // Eight questions of A1 are visible in Persian. The mastered 2 and 4 do not turn up in a round
    // of one, because six others stand before them.
    QTest::newRow("a level alone") << qint64(0) << "" << IdSet { 1, 3, 6, 7, 8, 10 };
    QTest::newRow("a level and a topic") << qint64(3) << "" << IdSet { 1, 3, 6, 7, 8 };
    QTest::newRow("a level alone, new ones") << qint64(0) << "new" << IdSet { 1, 6, 7, 8, 10 };
    QTest::newRow("a level alone, wrong ones: the mastered one last") << qint64(0) << "wrong" << IdSet { 3 };
    // Question 2 is mastered and still drawn: mastery moves a question to the back but does not
    // exclude it, and nothing else matches this mode.
    QTest::newRow("a level alone, correct ones") << qint64(0) << "correct" << IdSet { 2 };
}

void PracticeHubQueriesTest::pickQuestionsDrawsEveryCandidate()
{
    QFETCH(qint64, category);
    QFETCH(QString, mode);
    QFETCH(IdSet, expected);
    OpenDb open;
    hubFixture();
    // Rounds of one: each not-mastered candidate comes up (a draw that kept the first rows it
    // read would not), and no mastered one while any other is left.
    IdSet drawn;
    // With six equally likely candidates, the chance of missing a given one in 300 rounds is
    // (5/6)^300, less than one in 10^23. A failure here points at the draw and not at bad luck.
    for (int round = 0; round < 300; ++round) {
        const QList<Question> got = ContentRepository::instance().pickQuestions(1, QStringLiteral("fa"),
            QStringLiteral("A1"), category ? std::optional<qint64>(category) : std::nullopt, std::nullopt,
            mode.isEmpty() ? std::nullopt : std::optional<QString>(mode));
        QCOMPARE(got.size(), 1);
        drawn.insert(got.first().id);
    }
    QCOMPARE(drawn, expected);
}

void PracticeHubQueriesTest::levelRoundFollowsEdits_data()
{
    // Each edit is one raw statement run on the finished fixture, so the round of a level has to
    // follow plain SQL writes and not only calls of the repository. Before the edit, A1 holds 1,
    // 2, 3, 4, 6, 7, 8 and 10 in Persian, the same without 7 in English, and without 6 and 7 in
    // German.
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("ui");
    QTest::addColumn<IdSet>("expected"); // a round of A1 alone
    QTest::newRow("a prompt now quotes Persian")
        << "UPDATE questions SET prompt_de = 'Was heißt \u201Eدر\u201C?' WHERE id = 1" << "en"
        << IdSet { 2, 3, 4, 6, 8, 10 };
    QTest::newRow("a prompt no longer quotes Persian")
        << "UPDATE questions SET prompt_de = 'Was heißt Haus?' WHERE id = 7" << "en"
        << IdSet { 1, 2, 3, 4, 6, 7, 8, 10 };
    // NOT GLOB on a NULL prompt gives NULL, which a WHERE clause treats as no match. The expected
    // set follows that rule: question 1 drops out for English although it quotes nothing.
    QTest::newRow("a prompt becomes empty") << "UPDATE questions SET prompt_de = NULL WHERE id = 1" << "en"
                                            << IdSet { 2, 3, 4, 6, 8, 10 };
    QTest::newRow("now available in German") << "UPDATE questions SET de_unavailable = 0 WHERE id = 6" << "de"
                                             << IdSet { 1, 2, 3, 4, 6, 8, 10 };
    QTest::newRow("moved to another level") << "UPDATE questions SET level = 'A2' WHERE id = 1" << "fa"
                                            << IdSet { 2, 3, 4, 6, 7, 8, 10 };
    QTest::newRow("moved into the level") << "UPDATE questions SET level = 'A1' WHERE id = 9" << "fa"
                                          << IdSet { 1, 2, 3, 4, 6, 7, 8, 9, 10 };
    // A NULL level equals no level, so question 10 leaves A1 without arriving anywhere else.
    QTest::newRow("no level any more") << "UPDATE questions SET level = NULL WHERE id = 10" << "fa"
                                       << IdSet { 1, 2, 3, 4, 6, 7, 8 };
    QTest::newRow("became extra") << "UPDATE questions SET extra = 1 WHERE id = 2" << "fa"
                                  << IdSet { 1, 3, 4, 6, 7, 8, 10 };
    QTest::newRow("no longer extra") << "UPDATE questions SET extra = 0 WHERE id = 5" << "fa"
                                     << IdSet { 1, 2, 3, 4, 5, 6, 7, 8, 10 };
    // REPLACE removes the old row and inserts a new one under the same id, and SQLite fires delete
    // triggers for the removed row only with recursive_triggers on. Data kept beside the table can
    // miss the removal: here that would leave two entries for 6, in the next row an entry for 3
    // still under A1.
    QTest::newRow("a pack's new copy replaces it")
        << "INSERT OR REPLACE INTO questions (id, level, category_id, prompt_de, de_unavailable, extra) "
           "VALUES (6, 'A1', 3, 'Frage', 0, 0)"
        << "de" << IdSet { 1, 2, 3, 4, 6, 8, 10 };
    QTest::newRow("a pack's copy in another level replaces it")
        << "INSERT OR REPLACE INTO questions (id, level, category_id, prompt_de) VALUES (3, 'B1', 3, 'Frage')"
        << "fa" << IdSet { 1, 2, 4, 6, 7, 8, 10 };
    QTest::newRow("deleted") << "DELETE FROM questions WHERE id = 4" << "fa" << IdSet { 1, 2, 3, 6, 7, 8, 10 };
    QTest::newRow("the level removed") << "DELETE FROM questions WHERE level = 'A1'" << "fa" << IdSet {};
}

void PracticeHubQueriesTest::levelRoundFollowsEdits()
{
    QFETCH(QString, edit);
    QFETCH(QString, ui);
    QFETCH(IdSet, expected);
    OpenDb open;
    hubFixture();
    LocalDb::instance().execute(edit);
    ContentRepository &repo = ContentRepository::instance();
    QCOMPARE(idSetOf(repo.pickQuestions(50, ui, QStringLiteral("A1"))), expected);
    // The keys hold each question once, so no round repeats one.
    QCOMPARE(count(open.db(), "SELECT COUNT(*) FROM question_draw"),
        count(open.db(), "SELECT COUNT(DISTINCT id) FROM question_draw"));
}

void PracticeHubQueriesTest::pickQuestionsTakesNoInputIntoTheStatement()
{
    OpenDb open;
    hubFixture();
    // Values that would change a statement built from text are plain values here.
    auto &repo = ContentRepository::instance();
    // Pasted between quotes, this level would close the string and add a condition that is true
    // for each row. Bound as a value it is just the name of a level that no question has, so the
    // round is empty.
    QVERIFY(repo.pickQuestions(10, QStringLiteral("fa"), QStringLiteral("A1' OR '1'='1")).isEmpty());
    QVERIFY(repo.pickQuestions(10, QStringLiteral("fa"), std::nullopt, std::nullopt, QStringLiteral("s1' OR 1=1 --"))
                .isEmpty());
    // Neither call may have changed the bank either: the ten fixture rows are still there.
    QCOMPARE(count(open.db(), "SELECT COUNT(*) FROM questions"), qint64(10));
}

void PracticeHubQueriesTest::masteredPerCategoryCountsTheLevel()
{
    OpenDb open;
    hubFixture();
    hubMaster(5); // extra: not counted
    hubMaster(9); // another level
    hubMaster(10);
    const QHash<qint64, qint64> got = ContentRepository::instance().masteredPerCategory(QStringLiteral("A1"));
    // Category 3 counts the fixture's 2 and 4. The mistake on 4 does not take it out, unlike in
    // the correct mode of the draw, which leaves it to wrong.
    QCOMPARE(got.value(3), qint64(2));
    QCOMPARE(got.value(4), qint64(1));
    QCOMPARE(got.size(), 2);
    // A level without questions gives an empty hash, not entries holding zero.
    QVERIFY(ContentRepository::instance().masteredPerCategory(QStringLiteral("C1")).isEmpty());
}

void PracticeHubQueriesTest::dailyQuestionGoal_data()
{
    QTest::addColumn<QString>("stored"); // "<absent>" for none
    QTest::addColumn<int>("expected");
    // Text that is not a whole integer falls back to 20, the same as no entry. A stored 0 is a
    // valid goal and has to be told apart from a failed conversion, for which QString::toInt also
    // returns 0.
    QTest::newRow("absent") << "<absent>" << 20;
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("35") << "35" << 35;
    QTest::newRow("not a number") << "lots" << 20;
    QTest::newRow("not an integer") << "12.5" << 20;
    QTest::newRow("empty") << "" << 20;
}

void PracticeHubQueriesTest::dailyQuestionGoal()
{
    QFETCH(QString, stored);
    QFETCH(int, expected);
    OpenDb open;
    // The marker keeps two cases apart that an empty string alone would merge: no meta row at all,
    // and a row holding empty text.
    if (stored != QLatin1String("<absent>"))
        setMeta(QStringLiteral("daily_question_goal"), stored);
    QCOMPARE(ContentRepository::instance().dailyQuestionGoal(), expected);
}

void PracticeHubQueriesTest::subcategoryStatsListsNamedSubtopics()
{
    OpenDb open;
    // hubFixture is not used here. In Persian, subtopic a holds questions 3, 4 and 5, and b holds
    // 1 and 2; question 7 is extra and 8 belongs to A2, so neither adds to b.
    hubInsert(1, "A1", 3, QStringLiteral("b"));
    hubInsert(2, "A1", 3, QStringLiteral("b"));
    hubInsert(3, "A1", 3, QStringLiteral("a"));
    hubInsert(4, "A1", 3, QStringLiteral("a"), QStringLiteral("Was heißt \u201Eخانه\u201C?"));
    hubInsert(5, "A1", 3, QStringLiteral("a"), QStringLiteral("Frage"), 1);
    hubInsert(6, "A1", 3); // no subcategory: not listed
    hubInsert(7, "A1", 3, QStringLiteral("b"), QStringLiteral("Extra"), 0, 1);
    hubInsert(8, "A2", 3, QStringLiteral("b"));
    LocalDb::instance().execute(QStringLiteral("INSERT INTO sub_i18n (name_fa, en, de) VALUES ('b', 'Bee', 'Bie')"));
    hubMaster(1);
    hubMaster(2);
    hubMistake(2);
    hubMistake(3);
    auto &repo = ContentRepository::instance();

    const QList<SubcategoryStat> fa = repo.subcategoryStats(3, QStringLiteral("A1"), QStringLiteral("fa"));
    QCOMPARE(fa.size(), 2);
    QCOMPARE(fa[0].name, QStringLiteral("a"));
    QCOMPARE(fa[0].n, qint64(3));
    QCOMPARE(fa[0].wrong, qint64(1));
    // Only b gets a row in sub_i18n. A subtopic without one is still listed, with its translated
    // names absent.
    QCOMPARE(fa[0].en, std::nullopt);
    QCOMPARE(fa[1].name, QStringLiteral("b"));
    QCOMPARE(fa[1].en, std::optional<QString>(QStringLiteral("Bee")));
    QCOMPARE(fa[1].de, std::optional<QString>(QStringLiteral("Bie")));
    // Both questions of b are mastered, so done is 2. Question 2 is also a mistake: it counts in
    // done and in wrong but not in ok, which leaves ok at 1. The fields overlap, so done plus
    // wrong can exceed n.
    QCOMPARE(fa[1].n, qint64(2));
    QCOMPARE(fa[1].done, qint64(2));
    QCOMPARE(fa[1].wrong, qint64(1));
    QCOMPARE(fa[1].ok, qint64(1));

    // Index 0 is a, since the list is sorted by name. English drops 4 for its quoted Persian and
    // keeps 3 and 5; German drops 5 as well and keeps only 3.
    QCOMPARE(repo.subcategoryStats(3, QStringLiteral("A1"), QStringLiteral("en")).at(0).n, qint64(2));
    QCOMPARE(repo.subcategoryStats(3, QStringLiteral("A1"), QStringLiteral("de")).at(0).n, qint64(1));
    // A topic whose questions have no subcategory lists nothing.
    hubInsert(20, "A1", 9);
    QVERIFY(repo.subcategoryStats(9, QStringLiteral("A1"), QStringLiteral("fa")).isEmpty());
}

// The counts over the questions table, as the hub's statements were written before the kept counts.
ProgressCounts hubDirectCounts(SQLite::Database &db, const QString &level, qint64 category, const QString &ui)
{
    // Each question falls into one of three groups: wrong if it has a mistake, ok if it is
    // mastered without one, otherwise not answered. For the plain fixture, A1 and category 3 in
    // Persian give 7 questions: 2 wrong (3, 4), 1 ok (2) and 4 not answered. The left joins keep
    // unanswered questions in the total.
    QString sql = QStringLiteral("SELECT COUNT(*), SUM(w.question_id IS NOT NULL), SUM(w.question_id IS NULL AND "
                                 "m.question_id IS NOT NULL) FROM questions q LEFT JOIN mastered m ON m.question_id = "
                                 "q.id LEFT JOIN mistakes w ON w.question_id = q.id WHERE q.extra = 0 AND q.level = ? "
                                 "AND q.category_id = ?");
    if (ui == QLatin1String("de"))
        sql += QStringLiteral(" AND q.de_unavailable = 0");
    // German gets both conditions, English only this one, Persian neither. The pattern matches a
    // quote character with a letter from U+0622 to U+06CC anywhere after it, so Persian without a
    // quote before it does not hide a question.
    if (ui != QLatin1String("fa"))
        sql += QStringLiteral(" AND q.prompt_de NOT GLOB '*[\"\u201C\u00AB\u201E]*[\u0622-\u06CC]*'");
    SQLite::Statement st(db, sql.toStdString());
    st.bind(1, level.toStdString());
    st.bind(2, int64_t(category));
    // An aggregate without GROUP BY returns one row even when no question matches. The sums are
    // NULL then, which SQLite reads as integer 0, so the result is all zeros.
    st.executeStep();
    const qint64 n = st.getColumn(0).getInt64();
    ProgressCounts out;
    out.wrong = st.getColumn(1).getInt64();
    out.ok = st.getColumn(2).getInt64();
    out.notAnswered = n - out.wrong - out.ok;
    return out;
}

// The mastered counts and the subtopic rows by the hub's statements over the questions table.
QHash<qint64, qint64> hubDirectMastered(SQLite::Database &db, const QString &level)
{
    // The inner join leaves out categories with nothing mastered, so they have no key. The hashes
    // are compared key by key, and an entry of 0 on the repository's side would fail. There is no
    // language filter, as masteredPerCategory takes only a level.
    SQLite::Statement st(db,
        "SELECT q.category_id, COUNT(*) FROM questions q JOIN mastered m ON m.question_id = q.id WHERE q.level = ? "
        "AND q.extra = 0 GROUP BY q.category_id");
    st.bind(1, level.toStdString());
    QHash<qint64, qint64> out;
    while (st.executeStep())
        out.insert(st.getColumn(0).getInt64(), st.getColumn(1).getInt64());
    return out;
}

QStringList hubDirectSubtopics(SQLite::Database &db, qint64 category, const QString &level, const QString &ui)
{
    // Each subtopic becomes one line of name, en, de, total, done, wrong and ok, with a dash for
    // NULL. In the first check, s1 of A1 and category 3 reads s1|One|Eins|1|1|0|1: question 8
    // alone, mastered.
    QString sql = QStringLiteral("SELECT q.subcategory, s.en, s.de, COUNT(*), SUM(m.question_id IS NOT NULL), "
                                 "SUM(w.question_id IS NOT NULL), SUM(w.question_id IS NULL AND m.question_id IS NOT "
                                 "NULL) FROM questions q LEFT JOIN sub_i18n s ON s.name_fa = q.subcategory LEFT JOIN "
                                 "mastered m ON m.question_id = q.id LEFT JOIN mistakes w ON w.question_id = q.id "
                                 "WHERE q.category_id = ? AND q.level = ? AND q.extra = 0 AND q.subcategory IS NOT "
                                 "NULL");
    if (ui == QLatin1String("de"))
        sql += QStringLiteral(" AND q.de_unavailable = 0");
    if (ui != QLatin1String("fa"))
        sql += QStringLiteral(" AND q.prompt_de NOT GLOB '*[\"\u201C\u00AB\u201E]*[\u0622-\u06CC]*'");
    // The order is part of the comparison: the lists are compared line by line, so the repository
    // must return its subtopics in this order too.
    sql += QStringLiteral(" GROUP BY q.subcategory ORDER BY q.subcategory");
    SQLite::Statement st(db, sql.toStdString());
    st.bind(1, int64_t(category));
    st.bind(2, level.toStdString());
    QStringList out;
    while (st.executeStep()) {
        QStringList row;
        for (int i = 0; i < 7; ++i)
            row << (st.getColumn(i).isNull() ? QStringLiteral("-")
                                             : QString::fromStdString(st.getColumn(i).getString()));
        out << row.join(QLatin1Char('|'));
    }
    return out;
}

QStringList hubKeptSubtopics(qint64 category, const QString &level, const QString &ui)
{
    // Builds the same lines from the repository's structs. The seven fields must stay in the order
    // of the columns selected in hubDirectSubtopics, and an absent name must give the same dash,
    // or the two lists cannot match.
    QStringList out;
    for (const SubcategoryStat &r : ContentRepository::instance().subcategoryStats(category, level, ui))
        out << QStringList { r.name, r.en.value_or(QStringLiteral("-")), r.de.value_or(QStringLiteral("-")),
            QString::number(r.n), QString::number(r.done), QString::number(r.wrong), QString::number(r.ok) }
                   .join(QLatin1Char('|'));
    return out;
}

void PracticeHubQueriesTest::keptCountsFollowEveryWrite()
{
    OpenDb open;
    SQLite::Database &db = open.db();
    auto &repo = ContentRepository::instance();
    // Compares twelve combinations of language, level and category after each step. The expected
    // numbers are read from the tables anew on each call, so steps can build on one another with
    // no totals to update by hand. A failing QVERIFY2 returns from the lambda only, so later steps
    // still run.
    const auto check = [&](const char *step) {
        for (const QString &ui : { QStringLiteral("fa"), QStringLiteral("en"), QStringLiteral("de") }) {
            for (const QString &level : { QStringLiteral("A1"), QStringLiteral("A2") }) {
                for (qint64 cat : { 3, 4 }) {
                    const ProgressCounts want = hubDirectCounts(db, level, cat, ui);
                    const ProgressCounts got = repo.progressCounts(level, cat, ui);
                    const QByteArray where
                        = QByteArray(step) + " " + ui.toUtf8() + " " + level.toUtf8() + " " + QByteArray::number(cat);
                    QVERIFY2(got.ok == want.ok && got.wrong == want.wrong && got.notAnswered == want.notAnswered,
                        where.constData());
                    // The total must equal the sum of the three groups, since each visible
                    // question belongs to exactly one of them.
                    QVERIFY2(repo.countQuestions(cat, ui, level) == want.ok + want.wrong + want.notAnswered,
                        where.constData());
                    QVERIFY2(
                        hubKeptSubtopics(cat, level, ui) == hubDirectSubtopics(db, cat, level, ui), where.constData());
                }
                QVERIFY2(repo.masteredPerCategory(level) == hubDirectMastered(db, level), step);
            }
        }
    };
    hubFixture();
    hubInsert(11, "A1", 3, QStringLiteral("s2"));
    // The prompt quotes Persian, so s1 in category 4 is listed for Persian only; English and
    // German must list no subtopic there.
    hubInsert(12, "A1", 4, QStringLiteral("s1"), QStringLiteral("Was heißt \u201E\u062F\u201C?"));
    hubMaster(8);
    hubMistake(11);
    db.exec("INSERT INTO sub_i18n (name_fa, en, de) VALUES ('s1', 'One', 'Eins')");
    check("fixture");
    // Progress written both ways round, and REPLACE of an existing row.
    hubMistake(1);
    hubMistake(1);
    // Question 1 is wrong first and mastered afterwards, the reverse of question 4 in the fixture.
    // Either way it has to count as wrong, and the repeated calls must not count it twice.
    hubMaster(1);
    hubMaster(1);
    check("answers");
    // Question 1 is still mastered, so it moves from wrong to ok, while 3 goes back to not
    // answered. The next statement does the same to 2, which had been ok.
    db.exec("DELETE FROM mistakes WHERE question_id IN (1, 3)");
    db.exec("DELETE FROM mastered WHERE question_id = 2");
    check("deleted answers");
    // A question replaced by one of another category, level and prompt; an update; a delete.
    db.exec("INSERT OR REPLACE INTO questions (id, level, category_id, prompt_de, extra) VALUES "
            "(4, 'A2', 4, 'Was heißt \u201E\u0628\u201C?', 0)");
    // Question 1 moves to category 4 together with its mastered row, and the German counts lose it
    // altogether. Kept counts have to subtract under the old values and add under the new ones.
    db.exec("UPDATE questions SET category_id = 4, de_unavailable = 1 WHERE id = 1");
    db.exec("UPDATE questions SET extra = 1 WHERE id = 2");
    db.exec("DELETE FROM questions WHERE id = 7");
    check("questions changed");
    // Progress for a question of a level not yet downloaded counts once the level arrives.
    hubMaster(50);
    hubMistake(51);
    // Until this insert the progress rows for 50 and 51 match nothing in the joins. Once the
    // questions exist, 50 must arrive as ok and 51 as wrong, not both as not answered.
    hubInsert(50, "A2", 3);
    hubInsert(51, "A2", 3);
    check("later level");
    // Removing a level and wiping the user's rows.
    db.exec("DELETE FROM questions WHERE level = 'A1' AND extra = 0");
    // Only the extra questions 2 and 5 are left in A1, so its counts have to be zero and its
    // subtopic lists empty.
    check("level removed");
    LocalDb::instance().wipeUserTables();
    check("wiped");
}

QV_TEST(PracticeHubQueriesTest)
#include "practice_hub_queries_test.moc"
