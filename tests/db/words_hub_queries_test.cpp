// Today's words of the flashcards tab: the daily quota, the words first seen today, and the due
// and new words of today's review, on a real database file.
#include "db_fixture.h"
#include "support/qv_test.h"

#include <QStringList>

using namespace dbtest;

namespace {

// Adds one pack word whose headword is built from its id, so id 7 becomes Wort7 and holds no Han
// character. Until todayProgress adds a row for the same id the word counts as new, and sort then
// gives its place among the new words of its level.
void todayWord(qint64 id, const QString &level, int sort = 0)
{
    LocalDb::instance().execute(
        QStringLiteral("INSERT INTO vocab (id, level, word_de, tr_fa, sort) VALUES (?, ?, ?, 'fa', ?)"),
        { id, level, QStringLiteral("Wort%1").arg(id), sort });
}

// Gives a pack word its learning state. An invalid QVariant as firstSeen stands for a word with
// progress but no recorded first day, which must not count towards today's new words.
void todayProgress(qint64 id, const QString &due, const QVariant &firstSeen = QVariant(), int interval = 1)
{
    LocalDb::instance().execute(QStringLiteral("INSERT INTO vocab_progress (vocab_id, strength, due_at, first_seen_on, "
                                               "interval_days) VALUES (?, 1, ?, ?, ?)"),
        { id, due, firstSeen, interval });
}

// Adds one of the learner's own words, which hold headword and progress in a single row. Here
// reviewed decides between new (0) and possibly due (1), so a new word is passed with 0 and an
// invalid due value. Ids are counted apart from the pack's, so both tables may hold an id 1.
void todayPersonal(
    qint64 id, const QString &word, int reviewed, const QVariant &due, const QVariant &firstSeen = QVariant())
{
    LocalDb::instance().execute(QStringLiteral("INSERT INTO personal_vocab (id, word_de, strength, due_at, reviewed, "
                                               "first_seen_on) VALUES (?, ?, 0, ?, ?, ?)"),
        { id, word, due, reviewed, firstSeen });
}

// Keeps the order of the words, so comparing two of these lists checks order as well as content.
QList<qint64> todayIds(const QList<VocabWord> &words)
{
    QList<qint64> out;
    for (const VocabWord &w : words)
        out << w.id;
    return out;
}

} // namespace

// Each test opens a database of its own through OpenDb, and those that depend on the day pin the
// clock to 9:00 on 2026-03-10. Dates in the rows are therefore to be read against that day: the
// 10th is still due, the 11th is not.
class WordsHubQueriesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newWordsPerDay_data();
    void newWordsPerDay();
    void newWordsTodayCountsBothTables();
    void dueWordsInDueOrder();
    void dueHeadIsTheWholeListsStart_data();
    void dueHeadIsTheWholeListsStart();
    void newWordsWithinTheQuota_data();
    void newWordsWithinTheQuota();
    void compareByKeyOrdersByDueText();
    void dueCountIsTheListsLength_data();
    void dueCountIsTheListsLength();
    void chineseMarkFollowsTheScript();
    void ownDueCountFollowsEveryWrite_data();
    void ownDueCountFollowsEveryWrite();
};

void WordsHubQueriesTest::newWordsPerDay_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("expected");
    // An invalid QVariant means that no setting is written at all, unlike the last row, which
    // stores an empty text. Both must fall back to 10.
    QTest::newRow("missing") << QVariant() << 10;
    QTest::newRow("a number") << QVariant(QStringLiteral("15")) << 15;
    QTest::newRow("blanks around") << QVariant(QStringLiteral(" 7 ")) << 7;
    QTest::newRow("not a number") << QVariant(QStringLiteral("many")) << 10;
    QTest::newRow("empty") << QVariant(QStringLiteral("")) << 10;
}

void WordsHubQueriesTest::newWordsPerDay()
{
    QFETCH(QVariant, stored);
    QFETCH(int, expected);
    OpenDb env;
    // The setting is stored as text, so the number has to be parsed on reading. That is why blanks
    // and words are among the cases.
    if (stored.isValid())
        setMeta(QStringLiteral("srs_new_per_day"), stored.toString());
    QCOMPARE(ContentRepository::instance().newWordsPerDay(), expected);
}

void WordsHubQueriesTest::newWordsTodayCountsBothTables()
{
    OpenDb env;
    qvtest::FakeClock clock(QDateTime(QDate(2026, 3, 10), QTime(9, 0), Qt::LocalTime));
    for (int i = 1; i <= 5; ++i) {
        todayWord(i, QStringLiteral("A1"));
        // Words 1 to 4 were first seen today and word 5 has no first day. With word 6 from
        // yesterday the pack gives 4, and own word 1 makes it 5.
        todayProgress(i, QStringLiteral("2026-03-20"), i <= 4 ? QVariant(QStringLiteral("2026-03-10")) : QVariant());
    }
    todayWord(6, QStringLiteral("A1"));
    todayProgress(6, QStringLiteral("2026-03-20"), QStringLiteral("2026-03-09"));
    todayPersonal(1, QStringLiteral("eins"), 1, QStringLiteral("2026-03-11"), QStringLiteral("2026-03-10"));
    todayPersonal(2, QStringLiteral("zwei"), 1, QStringLiteral("2026-03-11"), QStringLiteral("2026-03-08"));
    QCOMPARE(ContentRepository::instance().newWordsToday(), 5);
    // A later server day counts as today.
    setMeta(QStringLiteral("practice_day"), QStringLiteral("2026-03-09"));
    // The stored day is the 9th, yet the words first seen on the 10th still count. Matching the
    // 9th alone would find just pack word 6 and give 1.
    QCOMPARE(ContentRepository::instance().newWordsToday(), 5);
}

void WordsHubQueriesTest::dueWordsInDueOrder()
{
    OpenDb env;
    qvtest::FakeClock clock(QDateTime(QDate(2026, 3, 10), QTime(9, 0), Qt::LocalTime));
    // 45 pack words due across levels, one due tomorrow, and the learner's own words.
    for (int i = 1; i <= 45; ++i) {
        todayWord(i, i % 2 ? QStringLiteral("A1") : QStringLiteral("B1"));
        // The intervals run against the ids: word 1 gets 99 days and word 45 gets 55. All share
        // one due day, so the checks below, with 45 ahead and 1 at the end, would fail for a list
        // in plain id order.
        todayProgress(i, QStringLiteral("2026-03-10"), QVariant(), 100 - i);
    }
    todayWord(46, QStringLiteral("A1"));
    todayProgress(46, QStringLiteral("2026-03-11"));
    todayPersonal(900, QStringLiteral("gestern"), 1, QStringLiteral("2026-03-09"));
    todayPersonal(901, QStringLiteral("morgen"), 1, QStringLiteral("2026-03-11"));
    todayPersonal(902, QStringLiteral("neu"), 0, QVariant());
    todayPersonal(903, QStringLiteral("汉字"), 1, QStringLiteral("2026-03-01"));
    // The level passed here does not narrow the due words: the 22 B1 words are expected beside the
    // 23 A1 words. With own word 900 that makes 46.
    const ContentRepository::TodayWords today = ContentRepository::instance().dueWords(QStringLiteral("A1"));
    QCOMPARE(today.due.size(), 46);
    // The personal word due yesterday first, then the pack words of today, the larger interval
    // first (the order the query read them in).
    QCOMPARE(today.due.first().id, qint64(900));
    QVERIFY(today.due.first().personal);
    QCOMPARE(today.due.at(1).id, qint64(45));
    QCOMPARE(today.due.last().id, qint64(1));
    // Words 46 and 901 are due tomorrow. Word 903 has been due since the 1st and is still left
    // out, because its headword is Chinese.
    QVERIFY(!todayIds(today.due).contains(46));
    QVERIFY(!todayIds(today.due).contains(901));
    QVERIFY(!todayIds(today.due).contains(903));
}

void WordsHubQueriesTest::dueHeadIsTheWholeListsStart_data()
{
    QTest::addColumn<int>("limit");
    // A limit of 0 asks for no due words; it must not be read as "no limit".
    QTest::newRow("none") << 0;
    QTest::newRow("one") << 1;
    // Six Chinese words are due before everything else, one more than this limit. Cutting to 5
    // before leaving them out would return an empty head instead of five words.
    QTest::newRow("a page of Chinese words first") << 5;
    QTest::newRow("the review's 30") << 30;
    // Past the end of the list, mid() returns what there is, so the head must equal all 240 words.
    QTest::newRow("more than the list holds") << 1000;
}

// Compares the limited list with the start of the full one, rather than with fixed ids. Pack words
// and own words are merged by due day, so a limit applied to either source must still leave enough
// words for the merged head to be right.
void WordsHubQueriesTest::dueHeadIsTheWholeListsStart()
{
    QFETCH(int, limit);
    OpenDb env;
    qvtest::FakeClock clock(QDateTime(QDate(2026, 3, 10), QTime(9, 0), Qt::LocalTime));
    // More pack words due than the list takes (205 of 200), the learner's own words due between
    // them, the earliest of those Chinese (left out), one not reviewed and one due tomorrow.
    for (int i = 1; i <= 205; ++i) {
        todayWord(i, QStringLiteral("A1"));
        // The days run from the 1st to the 9th and the intervals from 0 to 3, so many words tie on
        // both. The limited list has to break those ties in the same way as the full one.
        todayProgress(i, QStringLiteral("2026-03-%1").arg(1 + i % 9, 2, 10, QLatin1Char('0')), QVariant(), i % 4);
    }
    // The own ids start at 500, clear of the pack's 1 to 205, so a bare id tells which table a
    // word came from.
    for (int i = 0; i < 6; ++i)
        todayPersonal(500 + i, QStringLiteral("汉字%1").arg(i), 1, QStringLiteral("2026-02-01"));
    for (int i = 0; i < 40; ++i)
        todayPersonal(600 + i, QStringLiteral("eigen%1").arg(i), 1,
            QStringLiteral("2026-03-%1").arg(1 + i % 10, 2, 10, QLatin1Char('0')));
    todayPersonal(700, QStringLiteral("neu"), 0, QVariant());
    todayPersonal(701, QStringLiteral("morgen"), 1, QStringLiteral("2026-03-11"));
    ContentRepository &repo = ContentRepository::instance();
    const QList<qint64> whole = todayIds(repo.dueWords(QStringLiteral("A1")).due);
    // 200 pack words after the cap plus the 40 own words due from the 1st to the 10th. The six
    // Chinese words, the unreviewed 700 and tomorrow's 701 add nothing.
    QCOMPARE(whole.size(), 240);
    QCOMPARE(repo.dueWordsCount(), 240);
    const ContentRepository::TodayWords head = repo.dueWords(QStringLiteral("A1"), limit);
    QCOMPARE(todayIds(head.due), whole.mid(0, limit));
    // The new words are the same with or without a limit.
    QCOMPARE(todayIds(head.fresh), todayIds(repo.dueWords(QStringLiteral("A1")).fresh));
}

void WordsHubQueriesTest::newWordsWithinTheQuota_data()
{
    QTest::addColumn<QVariant>("perDay");
    QTest::addColumn<int>("seenToday");
    QTest::addColumn<QList<qint64>>("expected");
    // The quota left is 10 - 7 = 3. The own words take two places and the first word of the level
    // takes the third.
    QTest::newRow("10 a day, 7 seen: 3, own words first") << QVariant() << 7 << QList<qint64> { 900, 901, 101 };
    // All 10 places are open but just six words qualify: two own words and four of A1. Word 200 is
    // B1 and stays out.
    QTest::newRow("10 a day, none seen: own words, then the level's words in order")
        << QVariant() << 0 << QList<qint64> { 900, 901, 101, 102, 103, 104 };
    QTest::newRow("quota used up") << QVariant(QStringLiteral("7")) << 7 << QList<qint64> {};
    // Here 3 - 7 is -4, which must give an empty list. SQLite reads a negative LIMIT as no limit,
    // so an unclamped remainder used there would return every new word.
    QTest::newRow("more seen than the quota") << QVariant(QStringLiteral("3")) << 7 << QList<qint64> {};
    QTest::newRow("one left: an own word") << QVariant(QStringLiteral("8")) << 7 << QList<qint64> { 900 };
}

void WordsHubQueriesTest::newWordsWithinTheQuota()
{
    QFETCH(QVariant, perDay);
    QFETCH(int, seenToday);
    QFETCH(QList<qint64>, expected);
    OpenDb env;
    qvtest::FakeClock clock(QDateTime(QDate(2026, 3, 10), QTime(9, 0), Qt::LocalTime));
    if (perDay.isValid())
        setMeta(QStringLiteral("srs_new_per_day"), perDay.toString());
    // These words use up the quota through their first day. They are due on the 20th and already
    // have progress, so they appear neither as due nor as new.
    for (int i = 0; i < seenToday; ++i) {
        todayWord(i + 1, QStringLiteral("A1"));
        todayProgress(i + 1, QStringLiteral("2026-03-20"), QStringLiteral("2026-03-10"));
    }
    // New words of the level in pack order, one of another level, and two own words never reviewed.
    todayWord(103, QStringLiteral("A1"), 3);
    // The insertion order 103, 101, 104, 102 differs from the pack order, so a list that followed
    // insertion would fail. Word 200 has the lowest sort value and would come first among the pack
    // words if the level were ignored.
    todayWord(101, QStringLiteral("A1"), 1);
    todayWord(104, QStringLiteral("A1"), 4);
    todayWord(102, QStringLiteral("A1"), 2);
    todayWord(200, QStringLiteral("B1"), 0);
    todayPersonal(900, QStringLiteral("eigen"), 0, QVariant());
    todayPersonal(901, QStringLiteral("selbst"), 0, QVariant());
    const ContentRepository::TodayWords today = ContentRepository::instance().dueWords(QStringLiteral("A1"));
    QCOMPARE(todayIds(today.fresh), expected);
}

// Due days in ISO form sort correctly as plain text, which is what lets the key be a string. Both
// words are left at their defaults, so the key alone decides.
void WordsHubQueriesTest::compareByKeyOrdersByDueText()
{
    VocabWord a, b;
    QVERIFY(ContentRepository::compareByKey({ a, QStringLiteral("2026-03-09") }, { b, QStringLiteral("2026-03-10") }));
    // Equal keys must compare false both ways round: the standard sort algorithms require a strict
    // order.
    QVERIFY(!ContentRepository::compareByKey({ a, QStringLiteral("2026-03-10") }, { b, QStringLiteral("2026-03-10") }));
    QVERIFY(ContentRepository::compareByKey({ a, QString() }, { b, QStringLiteral("2026-03-01") }));
}

QV_TEST(WordsHubQueriesTest)
void WordsHubQueriesTest::dueCountIsTheListsLength_data()
{
    QTest::addColumn<int>("packDue");
    QTest::addColumn<QStringList>("ownDue");
    QTest::addColumn<int>("expected");
    // Builds a string from one code point. Those above U+FFFF need a surrogate pair, which a
    // single QChar cannot hold.
    const auto ucs4 = [](char32_t c) { return QString::fromUcs4(&c, 1); };
    QTest::newRow("nothing due") << 0 << QStringList {} << 0;
    QTest::newRow("only Chinese own words") << 0 << QStringList { "汉字", "中文", "学习" } << 0;
    QTest::newRow("German and Chinese") << 3 << QStringList { "Baum", "汉字", "Haus" } << 5;
    // One Han character anywhere in the headword is enough to leave the word out, so just "Tee"
    // counts.
    QTest::newRow("one Han character among Latin letters") << 0 << QStringList { "Tee茶", "Tee" } << 1;
    QTest::newRow("kana and Hangul are not Han") << 0 << QStringList { "ひらがな", "カタカナ", "한국어" } << 3;
    QTest::newRow("iteration mark and ideographic zero") << 0 << QStringList { "人々", "〇" } << 0;
    // The first two code points are Han and drop out; the emoji and the Persian word stay, which
    // gives 2. A check that looked at single UTF-16 units would miss the Han ones.
    QTest::newRow("beyond the first plane")
        << 0 << QStringList { ucs4(0x20000), ucs4(0x3134A), ucs4(0x1F600), QStringLiteral("درخت") } << 2;
    QTest::newRow("no headword") << 0 << QStringList { QString() } << 1;
    // The cap of 200 holds for pack words alone: 205 shrink to 200, "eigen" adds one, and "汉" adds
    // none.
    QTest::newRow("pack words over the 200 and own words") << 205 << QStringList { "eigen", "汉" } << 201;
}

// The list and the count are each held against the same expected number, so the badge cannot drift
// from the list by a cap or a filter applied in one of them.
void WordsHubQueriesTest::dueCountIsTheListsLength()
{
    QFETCH(int, packDue);
    QFETCH(QStringList, ownDue);
    QFETCH(int, expected);
    OpenDb env;
    qvtest::FakeClock clock(QDateTime(QDate(2026, 3, 10), QTime(9, 0), Qt::LocalTime));
    for (int i = 1; i <= packDue; ++i) {
        todayWord(i, QStringLiteral("A1"));
        todayProgress(i, QStringLiteral("2026-03-05"));
    }
    for (int i = 0; i < ownDue.size(); ++i)
        todayPersonal(500 + i, ownDue.at(i), 1, QStringLiteral("2026-03-0%1").arg(1 + i % 9));
    // Neither counts: one not reviewed yet, one due tomorrow.
    todayPersonal(900, QStringLiteral("neu"), 0, QVariant());
    todayPersonal(901, QStringLiteral("morgen"), 1, QStringLiteral("2026-03-11"));
    ContentRepository &repo = ContentRepository::instance();
    QCOMPARE(repo.dueWords(QStringLiteral("A1")).due.size(), expected);
    QCOMPARE(repo.dueWordsCount(), expected);
}

void WordsHubQueriesTest::chineseMarkFollowsTheScript()
{
    // Every edge of the Han script in Qt's tables, and its neighbours: an own word of that one
    // character is left out of the due words exactly when it is Han; a new headword marks afresh.
    QList<char32_t> edges;
    bool wasHan = false;
    // The loop runs one past the last code point, U+10FFFF, so that a Han run reaching the end
    // would still be closed. The bounds test comes first and keeps QChar::script from seeing the
    // invalid value. Each change of script records the character before it and the one after it.
    for (char32_t c = 0; c <= 0x110000; ++c) {
        const bool han = c < 0x110000 && QChar::script(c) == QChar::Script_Han;
        if (han != wasHan)
            edges << c - 1 << c;
        wasHan = han;
    }
    // Guards against a table scan that finds nothing, which would let the loop below pass without
    // testing a character.
    QVERIFY(edges.size() >= 20);
    OpenDb env;
    qvtest::FakeClock clock(QDateTime(QDate(2026, 3, 10), QTime(9, 0), Qt::LocalTime));
    ContentRepository &repo = ContentRepository::instance();
    QStringList wrong;
    for (char32_t c : std::as_const(edges)) {
        // Surrogates are halves of a UTF-16 pair and no characters by themselves, so they cannot
        // make a headword.
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const bool han = QChar::script(c) == QChar::Script_Han;
        // Emptying the table leaves the new word as the sole one that can count, so the result is
        // exactly 0 or 1, and id 1 can be used again.
        LocalDb::instance().execute(QStringLiteral("DELETE FROM personal_vocab"));
        todayPersonal(1, QStringLiteral("a") + QString::fromUcs4(&c, 1) + QStringLiteral("b"), 1,
            QStringLiteral("2026-03-01"));
        if (repo.dueWordsCount() != (han ? 0 : 1) || repo.dueWords(QStringLiteral("A1")).due.size() != (han ? 0 : 1))
            wrong << QString::number(uint(c), 16);
        // The new headword is of the opposite kind, so the expected count flips: a Han word
        // becomes "Wort" and counts, any other becomes "字" and drops out. A mark set at insertion
        // and left alone would fail here.
        LocalDb::instance().execute(
            QStringLiteral("UPDATE personal_vocab SET word_de = ? WHERE id = 1"), { han ? QStringLiteral("Wort") : QStringLiteral("字") });
        if (repo.dueWordsCount() != (han ? 1 : 0))
            wrong << QStringLiteral("after renaming ") + QString::number(uint(c), 16);
    }
    // Failures are gathered as hex code points and reported together, so one run shows every edge
    // that is off.
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
}

// Before any write, words 1, 2 and 3 are due, which makes 3. Each row changes one thing that can
// move a word in or out: grading the later word 5 to today gives 4, for example, and deleting word
// 2 gives 2.
void WordsHubQueriesTest::ownDueCountFollowsEveryWrite_data()
{
    QTest::addColumn<QString>("write");
    QTest::newRow("nothing") << "";
    QTest::newRow("a due word graded to next week")
        << "UPDATE personal_vocab SET due_at = '2026-03-17', reviewed = 1 WHERE id = 2";
    QTest::newRow("a later word graded to today")
        << "UPDATE personal_vocab SET due_at = '2026-03-10' WHERE id = 5";
    QTest::newRow("a new word reviewed for the first time")
        << "UPDATE personal_vocab SET reviewed = 1, due_at = '2026-03-09' WHERE id = 6";
    QTest::newRow("a grade undone to never reviewed") << "UPDATE personal_vocab SET reviewed = 0 WHERE id = 1";
    QTest::newRow("a headword becomes Chinese") << "UPDATE personal_vocab SET word_de = '汉字' WHERE id = 3";
    QTest::newRow("a Chinese headword becomes German") << "UPDATE personal_vocab SET word_de = 'Baum' WHERE id = 4";
    QTest::newRow("a due day removed") << "UPDATE personal_vocab SET due_at = NULL WHERE id = 1";
    QTest::newRow("a word deleted") << "DELETE FROM personal_vocab WHERE id = 2";
    QTest::newRow("every word deleted (a pull)") << "DELETE FROM personal_vocab";
    // SQLite's REPLACE removes the old row without firing delete triggers unless
    // recursive_triggers is on. A tally kept by triggers could then go on counting the old word 2.
    QTest::newRow("a word replaced by the pull")
        << "INSERT OR REPLACE INTO personal_vocab (id, word_de, due_at, reviewed) VALUES (2, 'neu', '2026-03-11', 1)";
    QTest::newRow("a new Chinese word due")
        << "INSERT INTO personal_vocab (id, word_de, due_at, reviewed) VALUES (20, '中文', '2026-03-01', 1)";
    // As text, '2026-03-10T08:00' is greater than '2026-03-10', so this word is not yet due and
    // the count stays 3. It still belongs in the tally.
    QTest::newRow("a due time of day today")
        << "INSERT INTO personal_vocab (id, word_de, due_at, reviewed) VALUES (21, 'Zeit', '2026-03-10T08:00', 1)";
    // Words 1, 2 and 22 share the 2nd for a moment. Removing one must lower that day from 3 to 2
    // and not drop the day.
    QTest::newRow("two words due the same day, one goes")
        << "INSERT INTO personal_vocab (id, word_de, due_at, reviewed) VALUES (22, 'zwei', '2026-03-02', 1); "
           "DELETE FROM personal_vocab WHERE id = 1";
}

void WordsHubQueriesTest::ownDueCountFollowsEveryWrite()
{
    // The own words' part of the due count is kept by due day as the words change; it must match
    // a count of the words themselves, and keep no day that holds none.
    QFETCH(QString, write);
    OpenDb env;
    qvtest::FakeClock clock(QDateTime(QDate(2026, 3, 10), QTime(9, 0), Qt::LocalTime));
    todayPersonal(1, QStringLiteral("eins"), 1, QStringLiteral("2026-03-02"));
    todayPersonal(2, QStringLiteral("zwei"), 1, QStringLiteral("2026-03-02"));
    todayPersonal(3, QStringLiteral("drei"), 1, QStringLiteral("2026-03-10"));
    todayPersonal(4, QStringLiteral("字"), 1, QStringLiteral("2026-03-01"));
    todayPersonal(5, QStringLiteral("später"), 1, QStringLiteral("2026-03-12"));
    todayPersonal(6, QStringLiteral("neu"), 0, QVariant());
    // The statement runs directly on the database, past the repository, so the tally has to follow
    // changes it was not told about.
    if (!write.isEmpty())
        env.db().exec(write.toStdString());
    // Counts from the words themselves, without the stored mark. The GLOB range covers the basic
    // block of Chinese characters, which is enough for the headwords used here.
    const qint64 counted = count(env.db(),
        "SELECT COUNT(*) FROM personal_vocab WHERE reviewed = 1 AND due_at <= '2026-03-10' AND word_de NOT GLOB "
        "'*[一-鿿]*'");
    QCOMPARE(qint64(ContentRepository::instance().dueWordsCount()), counted);
    QCOMPARE(count(env.db(), "SELECT COUNT(*) FROM personal_due_tally WHERE n <= 0"), qint64(0));
    // The tally also holds days still to come: at the start it sums to 4, words 1, 2, 3 and 5,
    // though just 3 are due. COALESCE is needed because SUM over an empty table is NULL, as after
    // deleting every word.
    QCOMPARE(count(env.db(), "SELECT COALESCE(SUM(n), 0) FROM personal_due_tally"),
        count(env.db(), "SELECT COUNT(*) FROM personal_vocab WHERE reviewed = 1 AND han = 0 AND due_at IS NOT NULL"));
}

#include "words_hub_queries_test.moc"
