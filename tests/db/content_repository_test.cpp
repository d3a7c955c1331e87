/*
 * Checks ContentRepository on a temporary SQLite database: guarded clock, practice day, local use
 * count, answer recording with its review schedule, language filters, lookups and reset. Each test
 * builds an OpenDb, which opens the shared LocalDb and drops both services again at the end. Tests
 * that depend on time add a FakeClock and move it by hand. Rows are seeded with raw SQL,
 * insertQuestion or setMeta, then the call under test runs. Results are read from return values
 * and often straight from the tables, so a wrong write shows up without relying on the
 * repository's own reading.
 */
#include "db_fixture.h"
#include "support/qv_test.h"
#include "ui/ui_language.h"

using namespace dbtest;

namespace {

// Local time, because a practice day is a local calendar day. The offsets of a few minutes used
// below stay within 2026-03-01; only the step of 24 hours leaves it.
const QDateTime kStart(QDate(2026, 3, 1), QTime(10, 0), Qt::LocalTime);

// Writes through LocalDb::instance(), not through db, so an OpenDb must be alive. An empty
// QVariant() stores NULL, which the filter tests need for the prompt and for de_unavailable. The
// right option is index 1, the text b.
void insertQuestion(SQLite::Database &db, qint64 id, const QString &level, qint64 category,
    const QVariant &subcategory = QVariant(), const QVariant &promptDe = QStringLiteral("Frage"),
    const QVariant &deUnavailable = 0, int extra = 0)
{
    LocalDb::instance().execute(QStringLiteral("INSERT INTO questions (id, level, category_id, subcategory, q_type, "
                                               "prompt_de, options, correct_index, de_unavailable, extra) "
                                               "VALUES (?, ?, ?, ?, 'choice', ?, '[\"a\",\"b\"]', 1, ?, ?)"),
        { id, level, category, subcategory, promptDe, deUnavailable, extra });
    Q_UNUSED(db);
}

// One question of each kind the UI-language filters tell apart, all in level A1, category 3.
void insertFilterFixture(SQLite::Database &db)
{
    db.exec("INSERT INTO categories (id, slug, name_fa, name_de, name_en, color, sort) VALUES "
            "(3, 'alltag', 'روزمره', 'Alltag', 'Everyday', '#fff', 2), (4, NULL, NULL, NULL, NULL, NULL, 1)");
    insertQuestion(db, 1, "A1", 3);
    insertQuestion(db, 2, "A1", 3, QVariant(), QStringLiteral("Nur Persisch"), 1);
    insertQuestion(db, 3, "A1", 3, QVariant(), QStringLiteral("Unklar"), QVariant());
    insertQuestion(db, 4, "A1", 3, QVariant(), QStringLiteral("Was heißt \u201Eخانه\u201C?"));
    insertQuestion(db, 5, "A1", 3, QVariant(), QStringLiteral("Was heißt \u00ABدر\u00BB?"));
    insertQuestion(db, 6, "A1", 3, QVariant(), QVariant());
    insertQuestion(db, 7, "A1", 3, QVariant(), QStringLiteral("Er sagt \u201EHallo\u201C und \u0622"));
    insertQuestion(db, 8, "A1", 3, QVariant(), QStringLiteral("خانه ohne Anführung"));
    // Question 9 is an extra one and must stay out of the counts, so it is in no list of passing
    // ids. Question 10 gives category 4 its single question, so that category is listed with n = 1
    // in each language.
    insertQuestion(db, 9, "A1", 3, QVariant(), QStringLiteral("Extra"), 0, 1);
    insertQuestion(db, 10, "A1", 4, QStringLiteral("sub"), QStringLiteral("Andere Kategorie"));
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row, so the two names must change together.
class ContentRepositoryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clockNowGuardsAgainstSetBack_data();
    void clockNowGuardsAgainstSetBack();
    void clockNowCatchesUpAfterSetBack();
    void practiceDayFollowsLaterServerDay_data();
    void practiceDayFollowsLaterServerDay();
    void dueDateRollsOverMonths();
    void localUseCountsPerPracticeDay();
    void rightAnswerMastersAndSchedules();
    void wrongAnswerInTopicQuizAndReview();
    void uiLanguageFilters_data();
    void uiLanguageFilters();
    void countsBySubcategoryAndLevel();
    void questionsByIdsKeepsOrderAndDuplicates();
    void categoryByIdAndReset();
    void localImageFile();
};

void ContentRepositoryTest::clockNowGuardsAgainstSetBack_data()
{
    // The rows sit on both sides of two limits. Going back, 5 minutes are tolerated and 11 are
    // not. Going ahead, 30 seconds leave clock_max alone and 61 seconds move it, so calls close
    // together do not write each time.
    QTest::addColumn<bool>("haveMax");
    QTest::addColumn<qint64>("offsetMs"); // device clock minus clock_max
    QTest::addColumn<bool>("returnsMax");
    QTest::addColumn<bool>("maxMoves");
    QTest::newRow("no clock_max yet: stored") << false << qint64(0) << false << true;
    QTest::newRow("set back 5 min: device time") << true << qint64(-5 * 60000) << false << false;
    QTest::newRow("set back 11 min: latest seen") << true << qint64(-11 * 60000) << true << false;
    QTest::newRow("30 s ahead: unchanged") << true << qint64(30000) << false << false;
    QTest::newRow("61 s ahead: moves") << true << qint64(61000) << false << true;
}

void ContentRepositoryTest::clockNowGuardsAgainstSetBack()
{
    QFETCH(bool, haveMax);
    QFETCH(qint64, offsetMs);
    QFETCH(bool, returnsMax);
    QFETCH(bool, maxMoves);
    OpenDb open;
    qvtest::FakeClock clock(kStart);
    const qint64 max = kStart.toMSecsSinceEpoch();
    if (haveMax)
        setMeta(QStringLiteral("clock_max"), QString::number(max));
    clock.advanceMs(offsetMs);
    const QDateTime now = ContentRepository::instance().clockNow();
    // Eleven minutes back, the device says 09:49 and clock_max 10:00, so 10:00 comes back. Five
    // minutes back, the device's 09:55 is returned, yet the stored value must stay 10:00: a
    // tolerated step back does not lower clock_max.
    QCOMPARE(now.toMSecsSinceEpoch(), returnsMax ? max : clock.now().toMSecsSinceEpoch());
    const qint64 stored = getMeta(QStringLiteral("clock_max")).value_or(QStringLiteral("0")).toLongLong();
    QCOMPARE(stored, maxMoves ? clock.now().toMSecsSinceEpoch() : (haveMax ? max : 0));
}

void ContentRepositoryTest::clockNowCatchesUpAfterSetBack()
{
    OpenDb open;
    qvtest::FakeClock clock(kStart);
    auto &repo = ContentRepository::instance();
    // Called for its side effect: it stores 10:00 as clock_max, the mark for the steps below.
    repo.clockNow();
    const qint64 max = kStart.toMSecsSinceEpoch();
    // Back a day: the practice day must not fall back with it.
    clock.advanceSecs(-24 * 3600);
    QCOMPARE(repo.clockNow().toMSecsSinceEpoch(), max);
    QCOMPARE(repo.practiceDay(), QStringLiteral("2026-03-01"));
    clock.set(kStart.addSecs(-11 * 60));
    QCOMPARE(repo.clockNow().toMSecsSinceEpoch(), max);
    clock.set(kStart.addSecs(-9 * 60));
    QCOMPARE(repo.clockNow(), clock.now().toLocalTime());
    // A value that is not a number counts as 0.
    setMeta(QStringLiteral("clock_max"), QStringLiteral("garbage"));
    // Read as 0, the stored value lies far behind the device time, so this call also replaces it
    // with the current milliseconds.
    QCOMPARE(repo.clockNow(), clock.now().toLocalTime());
    QCOMPARE(
        getMeta(QStringLiteral("clock_max")), std::optional<QString>(QString::number(clock.now().toMSecsSinceEpoch())));
    // Without a database the device time is used.
    LocalDb::instance().close();
    QCOMPARE(repo.clockNow(), clock.now().toLocalTime());
}

void ContentRepositoryTest::practiceDayFollowsLaterServerDay_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << QString() << "2026-03-01";
    QTest::newRow("server later") << "2026-03-02"
                                  << "2026-03-02";
    QTest::newRow("server earlier") << "2026-02-28"
                                    << "2026-03-01";
    // As text, zzzz sorts after a date that starts with a digit, so taking the larger string alone
    // would return it. A value that is no date has to be dropped first.
    QTest::newRow("not a day") << "zzzz"
                               << "2026-03-01";
}

void ContentRepositoryTest::practiceDayFollowsLaterServerDay()
{
    QFETCH(QString, server);
    QFETCH(QString, expected);
    OpenDb open;
    qvtest::FakeClock clock(kStart);
    if (!server.isEmpty())
        setMeta(QStringLiteral("practice_day"), server);
    QCOMPARE(ContentRepository::instance().practiceDay(), expected);
}

void ContentRepositoryTest::dueDateRollsOverMonths()
{
    OpenDb open;
    qvtest::FakeClock clock(QDateTime(QDate(2026, 1, 30), QTime(12, 0), Qt::LocalTime));
    QCOMPARE(ContentRepository::instance().dueDateIn(3), QStringLiteral("2026-02-02"));
    QCOMPARE(ContentRepository::instance().dueDateIn(0), QStringLiteral("2026-01-30"));
    // The year is padded to four digits. With this fixed width, comparing two keys as text gives
    // the same order as comparing the dates.
    QCOMPARE(dayKey(QDate(987, 1, 2)), QStringLiteral("0987-01-02"));
}

void ContentRepositoryTest::localUseCountsPerPracticeDay()
{
    OpenDb open;
    qvtest::FakeClock clock(kStart);
    auto &repo = ContentRepository::instance();
    QSignalSpy spy(&repo, &ContentRepository::localUseCountChanged);
    // Seven uses are left over from the day before. The count belongs to the stored day, so the
    // first use on 2026-03-01 starts again at 1 instead of going on to 8.
    setMeta(QStringLiteral("local_used_day"), QStringLiteral("2026-02-28"));
    setMeta(QStringLiteral("local_used"), QStringLiteral("7"));
    repo.countLocalUse();
    QCOMPARE(getMeta(QStringLiteral("local_used_day")), std::optional<QString>(QStringLiteral("2026-03-01")));
    QCOMPARE(getMeta(QStringLiteral("local_used")), std::optional<QString>(QStringLiteral("1")));
    repo.countLocalUse();
    QCOMPARE(getMeta(QStringLiteral("local_used")), std::optional<QString>(QStringLiteral("2")));
    QCOMPARE(repo.localUseCount(), 2);
    QCOMPARE(spy.count(), 2);
    setMeta(QStringLiteral("local_used"), QStringLiteral("junk"));
    repo.countLocalUse();
    QCOMPARE(getMeta(QStringLiteral("local_used")), std::optional<QString>(QStringLiteral("1")));
    repo.resetLocalUse();
    QCOMPARE(getMeta(QStringLiteral("local_used")), std::optional<QString>(QStringLiteral("0")));
}

void ContentRepositoryTest::rightAnswerMastersAndSchedules()
{
    OpenDb open;
    qvtest::FakeClock clock(kStart);
    SQLite::Database &db = open.db();
    insertQuestion(db, 1, "A1", 3);
    db.exec("INSERT INTO mistakes VALUES (1, 0, 'solo', 'x')");
    auto &repo = ContentRepository::instance();
    Question q = repo.questionsByIds({ 1 }).first();

    // The last argument is true for a topic quiz. With false, as in the review round of the next
    // test, a wrong answer adds no mistake.
    repo.recordLocalAnswer(q, true, 1, true);
    QCOMPARE(count(db, "SELECT COUNT(*) FROM mistakes"), 0);
    QCOMPARE(count(db, "SELECT COUNT(*) FROM mastered WHERE question_id = 1"), 1);
    // A question without an srs row starts from interval 0, ease 2.5 and reps 0, and these go into
    // the prev_ columns. The first right answer sets 3 days, so 2026-03-01 leads to 2026-03-04.
    // Joining the columns into one string lets one comparison cover them all.
    QCOMPARE(text(db,
                 "SELECT due_at || '|' || interval_days || '|' || ease || '|' || reps || '|' || prev_interval || "
                 "'|' || prev_ease || '|' || prev_reps || '|' || last_result FROM srs WHERE question_id = 1"),
        QStringLiteral("2026-03-04|3|2.5|1|0|2.5|0|1"));
    QCOMPARE(getMeta(QStringLiteral("local_used")), std::optional<QString>(QStringLiteral("1")));

    // Again right: mastered stays one row, the schedule grows from the stored state.
    repo.recordLocalAnswer(q, true, 1, true);
    QCOMPARE(count(db, "SELECT COUNT(*) FROM mastered"), 1);
    // Three days times the ease of 2.5 give 7.5, stored as 8. The prev_ columns hold the state
    // just before this answer, so prev_interval is now 3.
    QCOMPARE(text(db, "SELECT interval_days || '|' || reps || '|' || prev_interval FROM srs"), QStringLiteral("8|2|3"));
    QCOMPARE(repo.srsStateOf(1), (SrsState { 8, 2.5, 2 }));

    // Citizenship questions do not count against the daily limit.
    q.categoryId = 18;
    repo.recordLocalAnswer(q, true, 1, true);
    QCOMPARE(getMeta(QStringLiteral("local_used")), std::optional<QString>(QStringLiteral("2")));
    QCOMPARE(repo.localUseCount(), 2);
}

void ContentRepositoryTest::wrongAnswerInTopicQuizAndReview()
{
    OpenDb open;
    qvtest::FakeClock clock(kStart);
    SQLite::Database &db = open.db();
    insertQuestion(db, 1, "A1", 3);
    insertQuestion(db, 2, "A1", 3);
    db.exec("INSERT INTO mistakes VALUES (1, 0, 'server', 'old')");
    db.exec("INSERT INTO srs (question_id, due_at, interval_days, ease, reps) VALUES (2, '2026-02-01', 3, 2.5, 1)");
    auto &repo = ContentRepository::instance();
    const QList<Question> qs = repo.questionsByIds({ 1, 2 });

    repo.recordLocalAnswer(qs[0], false, 2, true);
    QCOMPARE(text(db, "SELECT chosen || '|' || source || '|' || updated_at FROM mistakes WHERE question_id = 1"),
        QStringLiteral("2|solo|2026-03-01T10:00:00.000"));
    // A first review graded again: due today, no ease penalty.
    QCOMPARE(text(db,
                 "SELECT due_at || '|' || interval_days || '|' || ease || '|' || last_result FROM srs "
                 "WHERE question_id = 1"),
        QStringLiteral("2026-03-01|0|2.5|0"));

    // In a review round a wrong answer leaves the mistakes alone.
    repo.recordLocalAnswer(qs[1], false, 0, false);
    QCOMPARE(count(db, "SELECT COUNT(*) FROM mistakes WHERE question_id = 2"), 0);
    // Question 2 started at 3 days, ease 2.5 and reps 1. The wrong answer cuts the interval to 1
    // day and the ease by 0.2 to 2.3, while reps still rises to 2. The old values move to the
    // prev_ columns. Question 1 had no earlier review, so it got interval 0 and kept its ease.
    QCOMPARE(text(db,
                 "SELECT interval_days || '|' || ease || '|' || reps || '|' || prev_interval || '|' || prev_ease "
                 "|| '|' || prev_reps FROM srs WHERE question_id = 2"),
        QStringLiteral("1|2.3|2|3|2.5|1"));
    QCOMPARE(count(db, "SELECT COUNT(*) FROM mastered"), 0);
}

void ContentRepositoryTest::uiLanguageFilters_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QList<qint64>>("passing"); // ids of category 3 that pass
    // 1 plain, 2 not in German, 3 de_unavailable NULL, 4 and 5 quote Persian, 6 NULL prompt,
    // 7 quote then a Persian letter later, 8 Persian without a quote.
    QTest::newRow("fa: everything") << "fa" << QList<qint64> { 1, 2, 3, 4, 5, 6, 7, 8 };
    // Question 7 fails although its quotation closes before the Persian letter: such a letter
    // anywhere after an opening quote is enough. Question 6 has no prompt to test and fails too.
    QTest::newRow("en: no quoted Persian") << "en" << QList<qint64> { 1, 2, 3, 8 };
    // Question 3 drops out along with question 2, so NULL in de_unavailable is handled like 1, not
    // like 0.
    QTest::newRow("de: also not the unavailable ones") << "de" << QList<qint64> { 1, 8 };
    QTest::newRow("zh overlay: like en") << "zh" << QList<qint64> { 1, 2, 3, 8 };
}

void ContentRepositoryTest::uiLanguageFilters()
{
    QFETCH(QString, lang);
    QFETCH(QList<qint64>, passing);
    OpenDb open;
    SQLite::Database &db = open.db();
    insertFilterFixture(db);
    // Question 1 is in both tables and must count as wrong, not as ok. Question 4 passes only in
    // fa, and question 2 fails in de, so the progress counts have to apply the same filter as the
    // question count.
    db.exec("INSERT INTO mistakes (question_id) VALUES (1), (4)");
    db.exec("INSERT INTO mastered (question_id) VALUES (1), (8), (2)");
    auto &repo = ContentRepository::instance();

    // For en the passing ids are 1, 2, 3 and 8: n is 4, question 1 is wrong, 2 and 8 are ok, and
    // one is left unanswered. For de they are 1 and 8, which leaves none unanswered.
    const qint64 n = passing.size();
    const qint64 wrong = passing.count(1) + passing.count(4);
    const qint64 ok = passing.count(8) + passing.count(2);
    QCOMPARE(repo.countQuestions(3, lang, QStringLiteral("A1")), n);
    QCOMPARE(repo.countQuestions(3, lang), n);
    const ProgressCounts p = repo.progressCounts(QStringLiteral("A1"), 3, lang);
    QCOMPARE(p.ok, ok);
    QCOMPARE(p.wrong, wrong);
    QCOMPARE(p.notAnswered, n - ok - wrong);

    const QList<PracticeCategory> cats = repo.categoriesWithCounts(QStringLiteral("A1"), lang);
    QCOMPARE(cats.size(), 2);
    // Sorted by sort: category 4 (sort 1) first, with its NULL texts read as empty.
    QCOMPARE(cats[0].id, qint64(4));
    QCOMPARE(cats[0].slug, QString());
    QVERIFY(!cats[0].nameEn);
    QCOMPARE(cats[0].n, qint64(1));
    QCOMPARE(cats[1].id, qint64(3));
    QCOMPARE(cats[1].nameEn, std::optional<QString>(QStringLiteral("Everyday")));
    QCOMPARE(cats[1].n, n);
    QCOMPARE(cats[1].ok, ok);
    QCOMPARE(cats[1].wrong, wrong);

    // The default UI language comes from the app's UI language.
    const QString before = uiLanguageCode();
    setUiLanguageCode(lang);
    QCOMPARE(repo.countQuestions(3), n);
    setUiLanguageCode(before);
}

void ContentRepositoryTest::countsBySubcategoryAndLevel()
{
    OpenDb open;
    SQLite::Database &db = open.db();
    db.exec("INSERT INTO categories (id, sort) VALUES (3, 1)");
    // Its quote marks would widen the condition if the text were pasted into the SQL. As a plain
    // value it matches question 3 alone.
    const QString tricky = QStringLiteral("x' OR '1'='1");
    insertQuestion(db, 1, "A1", 3, QStringLiteral("خانه"));
    insertQuestion(db, 2, "A1", 3, QStringLiteral("خانه"));
    insertQuestion(db, 3, "A1", 3, tricky);
    insertQuestion(db, 4, "B1", 3, QStringLiteral("خانه"));
    auto &repo = ContentRepository::instance();
    QCOMPARE(repo.countQuestions(3, "fa", QStringLiteral("A1"), QStringLiteral("خانه")), qint64(2));
    QCOMPARE(repo.countQuestions(3, "fa", std::nullopt, QStringLiteral("خانه")), qint64(3));
    QCOMPARE(repo.countQuestions(3, "fa", QStringLiteral("A1"), tricky), qint64(1));
    QCOMPARE(repo.countQuestions(3, "fa", QStringLiteral("' OR 1=1 --")), qint64(0));
    QCOMPARE(repo.countQuestions(99, "fa"), qint64(0));
    // No question is C1. The counts are then zero, and the category list leaves out category 3
    // although its row exists.
    const ProgressCounts none = repo.progressCounts(QStringLiteral("C1"), 3, "fa");
    QCOMPARE(none.ok + none.notAnswered + none.wrong, qint64(0));
    QVERIFY(repo.categoriesWithCounts(QStringLiteral("C1"), "fa").isEmpty());
}

void ContentRepositoryTest::questionsByIdsKeepsOrderAndDuplicates()
{
    OpenDb open;
    SQLite::Database &db = open.db();
    db.exec("INSERT INTO sub_i18n VALUES ('خانه', 'Home', 'Zuhause')");
    insertQuestion(db, 1, "A1", 3, QStringLiteral("خانه"));
    insertQuestion(db, 2, "A1", 3);
    insertQuestion(db, 3, "A1", 3, QVariant(), QStringLiteral("Extra"), 0, 1);
    auto &repo = ContentRepository::instance();
    QVERIFY(repo.questionsByIds({}).isEmpty());
    // Id 99 does not exist and is left out without an error, 1 is returned at both of its places,
    // and the order is the one asked for, not that of the table. Question 3 is an extra one: a
    // lookup by id returns it, unlike the counts.
    const QList<Question> qs = repo.questionsByIds({ 3, 99, 1, 2, 1 });
    QList<qint64> ids;
    for (const Question &q : qs)
        ids << q.id;
    QCOMPARE(ids, (QList<qint64> { 3, 1, 2, 1 }));
    QCOMPARE(qs[1].subcategoryEn, std::optional<QString>(QStringLiteral("Home")));
    QCOMPARE(qs[1].options, (QStringList { "a", "b" }));
    QCOMPARE(qs[1].correctIndex, 1);

    // More ids than one statement may bind.
    SQLite::Transaction t(db);
    // Adds 1200 rows, ids 100 to 1299. One transaction spares SQLite a commit after each insert.
    // It must be committed explicitly, since a Transaction that goes out of scope without that
    // rolls back.
    for (qint64 id = 100; id < 1300; ++id)
        insertQuestion(db, id, "B1", 3);
    t.commit();
    QList<qint64> many;
    // Asked for from the highest id down, so a result in table order would have its first and last
    // id swapped.
    for (qint64 id = 1299; id >= 100; --id)
        many << id;
    const QList<Question> got = repo.questionsByIds(many);
    QCOMPARE(got.size(), many.size());
    QCOMPARE(got.first().id, qint64(1299));
    QCOMPARE(got.last().id, qint64(100));
}

void ContentRepositoryTest::categoryByIdAndReset()
{
    OpenDb open;
    SQLite::Database &db = open.db();
    db.exec("INSERT INTO categories (id, slug, name_fa, name_de, sort) VALUES (3, 'alltag', 'روزمره', 'Alltag', 1)");
    auto &repo = ContentRepository::instance();
    QVERIFY(!repo.categoryById(42));
    const auto c = repo.categoryById(3);
    QVERIFY(c);
    QCOMPARE(c->nameDe, QStringLiteral("Alltag"));
    QCOMPARE(c->n + c->ok + c->wrong, qint64(0));

    // Only question 1 matches the first reset. Each of the others differs in one respect: 2 in
    // subcategory, 3 in level, 4 in category and 5 in being an extra question.
    insertQuestion(db, 1, "A1", 3, QStringLiteral("a"));
    insertQuestion(db, 2, "A1", 3, QStringLiteral("b"));
    insertQuestion(db, 3, "B1", 3, QStringLiteral("a"));
    insertQuestion(db, 4, "A1", 5, QStringLiteral("a"));
    insertQuestion(db, 5, "A1", 3, QStringLiteral("a"), QStringLiteral("x"), 0, 1);
    db.exec("INSERT INTO mastered VALUES (1), (2), (3), (4), (5)");
    db.exec("INSERT INTO mistakes (question_id) VALUES (1), (3)");
    db.exec("INSERT INTO srs (question_id, due_at) VALUES (1, 'd')");

    repo.resetPractice(QStringLiteral("A1"), 3, QStringLiteral("a"));
    QCOMPARE(text(db, "SELECT group_concat(question_id) FROM (SELECT question_id FROM mastered ORDER BY 1)"),
        QStringLiteral("2,3,4,5"));
    QCOMPARE(text(db, "SELECT group_concat(question_id) FROM mistakes"), QStringLiteral("3"));
    // The srs row of question 1 is still there: a reset clears the mastered and mistake rows but
    // leaves the review schedule.
    QCOMPARE(count(db, "SELECT COUNT(*) FROM srs"), 1);
    // Without a subcategory the reset covers the whole category at this level, so question 2 goes
    // too.
    repo.resetPractice(QStringLiteral("A1"), 3);
    QCOMPARE(text(db, "SELECT group_concat(question_id) FROM (SELECT question_id FROM mastered ORDER BY 1)"),
        QStringLiteral("3,4,5"));
}

void ContentRepositoryTest::localImageFile()
{
    OpenDb open;
    open.db().exec("INSERT INTO images VALUES ('https://x/a.png', '/tmp/a.png'), ('https://x/b.png', NULL)");
    // A known image whose path is NULL and an image with no row both give no value. The test
    // creates no file at /tmp/a.png; what it checks is the stored path.
    QCOMPARE(
        localImageFileFor(QStringLiteral("https://x/a.png")), std::optional<QString>(QStringLiteral("/tmp/a.png")));
    QVERIFY(!localImageFileFor(QStringLiteral("https://x/b.png")));
    QVERIFY(!localImageFileFor(QStringLiteral("https://x/c.png")));
}

QV_TEST(ContentRepositoryTest)
#include "content_repository_test.moc"
