/*
 * Writes words, progress and personal words straight into a temporary database and checks what the
 * content repository reads back from it: counts per level, cards by state, personal words by mode,
 * and verbs in order. Small helpers insert one row each through LocalDb, so a test opens its
 * OpenDb before calling them. The level counts are read in two ways, from the repository and by
 * counting the tables afresh, and both are put into the same text form to be held against one
 * expectation. Where due days matter, a fake clock fixes the day at 2026-03-01.
 */
#include "db_fixture.h"
#include "support/qv_test.h"

using namespace dbtest;

namespace {

// The word's text comes from its id ("Wort3"), so results can be told apart by text as well. An
// empty pos is stored as NULL. The JSON in examples and syn holds a null and a number on purpose,
// to show how the reader turns both into text.
void word(qint64 id, const QString &level, int sort = 0, const QString &pos = QString())
{
    LocalDb::instance().execute(QStringLiteral("INSERT INTO vocab (id, level, word_de, tr_fa, sort, pos, examples, syn) "
                                               "VALUES (?, ?, ?, 'fa', ?, ?, ?, ?)"),
                                {id, level, QStringLiteral("Wort%1").arg(id), sort, pos.isEmpty() ? QVariant() : QVariant(pos),
                                 QStringLiteral("[[\"de\",\"fa\",null]]"), QStringLiteral("[\"Syn\", 3]")});
}

// The word need not exist: one test stores progress for id 20 before any such word does. An
// invalid strength is stored as NULL, which is a row without a strength and not the same as no
// row.
void progress(qint64 id, const QVariant &strength, const QString &due = QStringLiteral("2026-03-01"))
{
    LocalDb::instance().execute(QStringLiteral("INSERT INTO vocab_progress (vocab_id, strength, due_at) VALUES (?, ?, ?)"),
                                {id, strength, due});
}

// Level is stored as NULL for each word. The reviewed flag, strength and due day are set
// separately, so a test can combine them freely, such as reviewed without a strength.
void personal(qint64 id, const QString &wordDe, int reviewed, const QVariant &strength, const QVariant &due,
              const QVariant &examples = QVariant())
{
    LocalDb::instance().execute(QStringLiteral("INSERT INTO personal_vocab (id, word_de, level, strength, due_at, reviewed, "
                                               "examples) VALUES (?, ?, NULL, ?, ?, ?, ?)"),
                                {id, wordDe, strength, due, reviewed, examples});
}

// Keeps the order of the list, so a comparison checks the sorting as well as the selection.
QList<qint64> ids(const QList<VocabWord> &words)
{
    QList<qint64> out;
    for (const VocabWord &w : words)
        out << w.id;
    return out;
}

// Each level's counts as the hub shows them, from the kept rows and counted from the tables.
QString keptVocabCounts()
{
    QStringList out;
    // The levels are fixed, so one without words still shows up as "B1 0/0/0" and a count that
    // lands in the wrong level is seen.
    for (const char *level : { "A1", "A2", "B1" }) {
        const QVariantMap c = ContentRepository::instance().vocabCounts(QLatin1String(level));
        out << QStringLiteral("%1 %2/%3/%4")
                   .arg(QLatin1String(level), c.value(QStringLiteral("new")).toString(),
                       c.value(QStringLiteral("review")).toString(), c.value(QStringLiteral("struggling")).toString());
    }
    return out.join(QStringLiteral("; "));
}

// The reference for the kept counts, worked out from the tables on each call. For four A1 words
// with strengths 2, 0, NULL and no row: 4 - 3 = 1 new, one with at least 1, one below 1. The NULL
// row falls out of both sums because its comparison is NULL, and COALESCE turns the NULL sum of a
// level without rows into 0.
QString countedVocab()
{
    QStringList out;
    for (const char *level : { "A1", "A2", "B1" }) {
        const QVariantMap c = LocalDb::instance()
                                  .select(QStringLiteral("SELECT COUNT(*) - COUNT(p.vocab_id) AS new, "
                                                         "COALESCE(SUM(p.strength >= 1), 0) AS review, "
                                                         "COALESCE(SUM(p.strength < 1), 0) AS struggling FROM vocab v "
                                                         "LEFT JOIN vocab_progress p ON p.vocab_id = v.id WHERE v.level = ?"),
                                      { QLatin1String(level) })
                                  .value(0);
        out << QStringLiteral("%1 %2/%3/%4")
                   .arg(QLatin1String(level), c.value(QStringLiteral("new")).toString(),
                       c.value(QStringLiteral("review")).toString(), c.value(QStringLiteral("struggling")).toString());
    }
    return out.join(QStringLiteral("; "));
}

// The repository returns pairs of a word and its due day as text; only the ids are kept, in the
// order given.
QList<qint64> personalIds(const QString &mode)
{
    QList<qint64> out;
    for (const auto &p : ContentRepository::instance().personalVocab(mode))
        out << p.first.id;
    return out;
}

} // namespace

class VocabQueriesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void countsAndCardsByState();
    void keptCountsFollowWrites_data();
    void keptCountsFollowWrites();
    void personalWordsByMode_data();
    void personalWordsByMode();
    void personalWordRecord();
    void verbsInLevelOrder();
};

void VocabQueriesTest::countsAndCardsByState()
{
    OpenDb env;
    qvtest::FakeClock clock(QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::LocalTime));
    // Sort runs against the id: word 30 gets sort 1 and word 1 gets sort 30. A list ordered by id
    // would therefore start with the wrong card.
    for (int i = 1; i <= 30; ++i)
        word(i, QStringLiteral("A1"), 31 - i);
    word(100, QStringLiteral("A2"));
    progress(1, 2, QStringLiteral("2026-03-04"));
    progress(2, 1, QStringLiteral("2026-03-02"));
    progress(3, 0);
    progress(4, QVariant()); // neither review nor struggling
    progress(100, 1);
    ContentRepository &repo = ContentRepository::instance();
    const QVariantMap counts = repo.vocabCounts(QStringLiteral("A1"));
    // 30 words less the four with a progress row. Word 4 has a row without a strength, so it is in
    // none of the three counts, and they add up to 29.
    QCOMPARE(counts.value(QStringLiteral("new")).toInt(), 26);
    QCOMPARE(counts.value(QStringLiteral("review")).toInt(), 2);
    QCOMPARE(counts.value(QStringLiteral("struggling")).toInt(), 1);
    // Another level's progress counts only there; a level without words counts nothing.
    const QVariantMap other = repo.vocabCounts(QStringLiteral("A2"));
    QCOMPARE(other.value(QStringLiteral("new")).toInt(), 0);
    QCOMPARE(other.value(QStringLiteral("review")).toInt(), 1);
    const QVariantMap none = repo.vocabCounts(QStringLiteral("C1"));
    // The whole map is compared, so a level without words must still carry all three keys with a
    // zero each.
    QCOMPARE(none, (QVariantMap {{"new", qint64(0)}, {"review", qint64(0)}, {"struggling", qint64(0)}}));

    const QList<VocabWord> fresh = repo.vocabCards(QStringLiteral("A1"), QStringLiteral("new"));
    // 26 words are new, but without a limit argument the call returns 20 at most.
    QCOMPARE(fresh.size(), 20);
    QCOMPARE(fresh.first().id, 30); // by sort
    QCOMPARE(fresh.first().strength, 0);
    QCOMPARE(fresh.first().examples, (QList<QStringList>{{"de", "fa", ""}}));
    QCOMPARE(fresh.first().synonyms, (QStringList{"Syn", "3"})); // a number keeps its text form
    // Both words are due after the fixed day, 03-02 and 03-04, and are still returned: review
    // cards are chosen by strength, not by being due.
    QCOMPARE(ids(repo.vocabCards(QStringLiteral("A1"), QStringLiteral("review"))), (QList<qint64>{2, 1}));
    // Word 4, with a row but no strength, is not returned here either.
    QCOMPARE(ids(repo.vocabCards(QStringLiteral("A1"), QStringLiteral("struggling"), 5)), (QList<qint64>{3}));
    QCOMPARE(repo.vocabCards(QStringLiteral("A1"), QStringLiteral("new"), 3).size(), 3);
}

// Each row is one write and the counts it must leave, as new/review/struggling for each level.
// Together they cover inserts, updates, replacements and deletes on both tables, since any of
// these can move a word between counts.
void VocabQueriesTest::keptCountsFollowWrites_data()
{
    // Starting from A1: words 1 to 4 (1 in review, 2 struggling, 3 with a progress row without a
    // strength, 4 new), A2: word 10 in review; progress 20 belongs to no word yet.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    QTest::newRow("as set up") << "" << "A1 1/1/1; A2 0/1/0; B1 0/0/0";
    QTest::newRow("a new word") << "INSERT INTO vocab (id, level) VALUES (5, 'A1')" << "A1 2/1/1; A2 0/1/0; B1 0/0/0";
    // Progress 20 with strength 0 was there first, so the word starts out as struggling and is
    // never counted as new.
    QTest::newRow("a word whose progress came first")
        << "INSERT INTO vocab (id, level) VALUES (20, 'B1')" << "A1 1/1/1; A2 0/1/0; B1 0/0/1";
    QTest::newRow("a word without a level") << "INSERT INTO vocab (id) VALUES (6)" << "A1 1/1/1; A2 0/1/0; B1 0/0/0";
    QTest::newRow("a new word's first review")
        << "INSERT INTO vocab_progress (vocab_id, strength) VALUES (4, 1)" << "A1 0/2/1; A2 0/1/0; B1 0/0/0";
    QTest::newRow("struggling to review")
        << "UPDATE vocab_progress SET strength = 2 WHERE vocab_id = 2" << "A1 1/2/0; A2 0/1/0; B1 0/0/0";
    // The progress row stays, so word 1 leaves review without becoming new again.
    QTest::newRow("review to no strength")
        << "UPDATE vocab_progress SET strength = NULL WHERE vocab_id = 1" << "A1 1/0/1; A2 0/1/0; B1 0/0/0";
    // The row is swapped rather than updated: its old strength 2 must leave review as the new 0
    // enters struggling, or word 1 would be counted twice.
    QTest::newRow("progress replaced")
        << "INSERT OR REPLACE INTO vocab_progress (vocab_id, strength) VALUES (1, 0)" << "A1 1/0/2; A2 0/1/0; B1 0/0/0";
    QTest::newRow("progress upserted")
        << "INSERT INTO vocab_progress (vocab_id, strength) VALUES (2, 3) ON CONFLICT (vocab_id) DO UPDATE SET "
           "strength = excluded.strength"
        << "A1 1/2/0; A2 0/1/0; B1 0/0/0";
    // Words 1 and 3 join word 4 as new. Word 3 was in no count before, so new grows by two while
    // review loses just one.
    QTest::newRow("progress forgotten")
        << "DELETE FROM vocab_progress WHERE vocab_id IN (1, 3)" << "A1 3/0/1; A2 0/1/0; B1 0/0/0";
    // One update changes both ends: word 4 stops being new and becomes struggling, and id 20 has
    // no word whose count could change.
    QTest::newRow("progress moved to another word")
        << "UPDATE vocab_progress SET vocab_id = 4 WHERE vocab_id = 20" << "A1 0/1/2; A2 0/1/0; B1 0/0/0";
    QTest::newRow("a word with progress deleted")
        << "DELETE FROM vocab WHERE id = 1" << "A1 1/0/1; A2 0/1/0; B1 0/0/0";
    QTest::newRow("a word moved to another level")
        << "UPDATE vocab SET level = 'A2' WHERE id = 2" << "A1 1/1/0; A2 0/1/1; B1 0/0/0";
    // The progress row outlives the replaced word, so word 1 turns up in B1 in review and not as
    // new.
    QTest::newRow("a word replaced into another level")
        << "INSERT OR REPLACE INTO vocab (id, level) VALUES (1, 'B1')" << "A1 1/0/1; A2 0/1/0; B1 0/1/0";
    // With its new id the word meets progress 20, which was waiting there, and goes from new to
    // struggling.
    QTest::newRow("a word's id changed")
        << "UPDATE vocab SET id = 20 WHERE id = 4" << "A1 0/1/2; A2 0/1/0; B1 0/0/0";
    QTest::newRow("every word's progress wiped")
        << "DELETE FROM vocab_progress" << "A1 4/0/0; A2 1/0/0; B1 0/0/0";
    QTest::newRow("a level's words deleted")
        << "DELETE FROM vocab WHERE level = 'A1'" << "A1 0/0/0; A2 0/1/0; B1 0/0/0";
}

void VocabQueriesTest::keptCountsFollowWrites()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    OpenDb env;
    // The starting state is written through the same tables, so the counts must already have
    // followed these inserts before the row's own statement runs.
    for (int i = 1; i <= 4; ++i)
        word(i, QStringLiteral("A1"));
    word(10, QStringLiteral("A2"));
    progress(1, 2);
    progress(2, 0);
    progress(3, QVariant());
    progress(10, 1);
    progress(20, 0);
    if (!sql.isEmpty())
        LocalDb::instance().execute(sql);
    // The fresh count comes first: if it fails, the expectation or the setup is wrong, and if only
    // the next line fails, the kept counts have drifted from the tables.
    QCOMPARE(countedVocab(), expected);
    QCOMPARE(keptVocabCounts(), expected);
}

void VocabQueriesTest::personalWordsByMode_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QList<qint64>>("expected");
    // Ordered by due day. Word 5 has none and SQLite sorts NULL first; word 4's "2026-03-01T"
    // comes right after word 2's "2026-03-01", being the same text with one character more.
    QTest::newRow("all") << "all" << QList<qint64>{5, 1, 2, 4, 3, 6};
    QTest::newRow("new leaves out Chinese") << "new" << QList<qint64>{5};
    // Word 6 is Chinese and stays in, unlike in the "new" and "due" lists.
    QTest::newRow("review") << "review" << QList<qint64>{1, 3, 6};
    QTest::newRow("struggling") << "struggling" << QList<qint64>{2, 4};
    // Word 1 is overdue and word 2 due on the day itself, so the limit is inclusive; words 3 and 6
    // fall due later.
    QTest::newRow("due on the practice day, not Chinese") << "due" << QList<qint64>{1, 2};
}

void VocabQueriesTest::personalWordsByMode()
{
    QFETCH(QString, mode);
    QFETCH(QList<qint64>, expected);
    OpenDb env;
    qvtest::FakeClock clock(QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::LocalTime));
    personal(1, QStringLiteral("Haus"), 1, 2, QStringLiteral("2026-02-20"));
    personal(2, QStringLiteral("Baum"), 1, 0, QStringLiteral("2026-03-01"));
    personal(3, QStringLiteral("Tür"), 1, 3, QStringLiteral("2026-03-02"));
    personal(4, QStringLiteral("学校"), 1, 0, QStringLiteral("2026-03-01T"));
    personal(5, QStringLiteral("Neu"), 0, QVariant(), QVariant());
    personal(6, QStringLiteral("你好"), 1, 1, QStringLiteral("2026-03-05"));
    LocalDb::instance().execute(QStringLiteral("INSERT INTO personal_vocab (id, word_de, reviewed) VALUES (7, '中文', 0)"));
    expected.removeAll(7);
    QList<qint64> got = personalIds(mode);
    // Words 5 and 7 both lack a due day, so their order is left open and word 7 is taken out of
    // the full list. In the other modes it stays, so that a Chinese word wrongly listed as new
    // fails the test.
    if (mode == QLatin1String("all"))
        got.removeAll(7);
    QCOMPARE(got, expected);
}

void VocabQueriesTest::personalWordRecord()
{
    OpenDb env;
    personal(1, QStringLiteral("Haus"), 1, QVariant(), QStringLiteral("2026-02-20"), QStringLiteral("[\"a\", \"b\"]"));
    personal(2, QStringLiteral("Baum"), 1, 2, QVariant(), QStringLiteral("[[\"Der Baum\", \"درخت\", null]]"));
    const auto list = ContentRepository::instance().personalVocab(QStringLiteral("all"));
    QCOMPARE(list.size(), 2);
    const VocabWord &noDue = list[0].first;
    // The word inserted second comes first, because it has no due day.
    QCOMPARE(noDue.id, 2);
    QCOMPARE(list[0].second, QString());
    QCOMPARE(noDue.examples, (QList<QStringList>{{"Der Baum", "درخت", ""}}));
    const VocabWord &texts = list[1].first;
    QVERIFY(texts.examples.isEmpty()); // a list of texts is no list of examples
    QVERIFY(texts.personal);
    // A personal word's missing level stays empty, while vocabWithProgress reads a missing level
    // of a pack word as A1.
    QCOMPARE(texts.level, QString());
    QCOMPARE(texts.ease, 2.5);
    QCOMPARE(list[1].second, QStringLiteral("2026-02-20"));
    QCOMPARE(ContentRepository::instance().personalVocabAll().size(), 2);
}

void VocabQueriesTest::verbsInLevelOrder()
{
    OpenDb env;
    word(1, QStringLiteral("B1"), 0, QStringLiteral("verb"));
    word(2, QStringLiteral("A1"), 2, QStringLiteral("verb"));
    word(3, QStringLiteral("A1"), 1, QStringLiteral("verb"));
    word(4, QStringLiteral("A1"), 0, QStringLiteral("noun"));
    const auto verbs = ContentRepository::instance().verbs();
    QStringList words;
    for (const QVariantMap &v : verbs)
        words << v.value(QStringLiteral("word_de")).toString();
    // Level comes before sort: Wort1 has the lowest sort, 0, but is B1 and goes last. The noun
    // Wort4 is left out.
    QCOMPARE(words, (QStringList{"Wort3", "Wort2", "Wort1"}));
    // Fixes the number of columns in a row, so adding or dropping one in the query has to be
    // matched here.
    QCOMPARE(verbs.first().size(), 9);
}

QV_TEST(VocabQueriesTest)
#include "vocab_queries_test.moc"
