// The verb index and the single word with its progress, on real database files; and the shipped
// verb table against the starter pack's verbs as the index files them.
#include "db_fixture.h"
#include "state/pack_manager.h"
#include "support/qv_test.h"
#include "support/task_wait.h"
#include "vocab/verbs/verb_data.h"

#include <QSet>

using namespace dbtest;

namespace {

// id|word|sort|strength ("-" for no progress row)
void verbIndexRows(const QStringList &rows)
{
    LocalDb &db = LocalDb::instance();
    for (const QString &r : rows) {
        const QStringList f = r.split(QLatin1Char('|'));
        // Each row is stored with pos 'verb', even Haus and Ärger, so the test that expects those
        // two left out shows that pos alone does not bring a word into the index.
        db.execute(QStringLiteral("INSERT INTO vocab (id, level, word_de, sort, pos) VALUES (?, 'A1', ?, ?, 'verb')"),
            { f.at(0).toLongLong(), f.at(1), f.at(2).toLongLong() });
        // "-" and "0" are different cases: the first leaves the word without a progress row and
        // its strength empty, the second stores a row with strength 0.
        if (f.at(3) != QLatin1String("-"))
            db.execute(QStringLiteral("INSERT INTO vocab_progress (vocab_id, strength, due_at) VALUES (?, ?, "
                                      "'2026-03-01')"),
                { f.at(0).toLongLong(), f.at(3).toLongLong() });
    }
}

// key=id/strength, sorted
QStringList verbIndexText(const ContentRepository::VerbIndex &index)
{
    QStringList out;
    for (auto it = index.cbegin(); it != index.cend(); ++it)
        out << QStringLiteral("%1=%2/%3")
                   .arg(it.key())
                   .arg(it->vocabId)
                   .arg(it->strength ? QString::number(*it->strength) : QStringLiteral("-"));
    // Sorting makes the comparison independent of the index's own iteration order. It goes by
    // character code, so "ändern=4/2" comes after "gehen=2/-" and expected lists must be written
    // that way.
    out.sort();
    return out;
}

} // namespace

class VerbQueriesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void indexKey_data();
    void indexKey();
    void verbIndex_data();
    void verbIndex();
    void vocabWithProgress();
    void starterPackVerbsAreInTheTable();
};

void VerbQueriesTest::indexKey_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("key");
    QTest::newRow("sich") << "sich freuen"
                          << "freuen";
    QTest::newRow("zu") << "zu gehen"
                        << "gehen";
    // Just one leading word is taken off: "zu" goes and the "sich" behind it stays part of the
    // key.
    QTest::newRow("only one") << "zu sich freuen"
                              << "sich freuen";
    QTest::newRow("no blank after it") << "sichern"
                                       << "sichern";
    // The key is trimmed and in lower case with its inner double blank kept, but "sich" stays:
    // behind leading blanks and with a capital it does not count as the prefix.
    QTest::newRow("upper case, blanks before") << "  Sich  Ändern "
                                               << "sich  ändern";
    // Taking off "sich " leaves " freuen ", so the trimming has to reach the blanks that the
    // removed prefix exposes.
    QTest::newRow("trimmed") << "sich  freuen "
                             << "freuen";
}

void VerbQueriesTest::indexKey()
{
    QFETCH(QString, word);
    QFETCH(QString, key);
    QCOMPARE(ContentRepository::verbIndexKey(word), key);
}

void VerbQueriesTest::verbIndex_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("index");
    QTest::newRow("sich and zu keys, nouns left out") << QStringList { "1|sich freuen|1|-", "2|zu gehen|2|-",
        "3|Haus|3|-", "4|ändern|4|2", "5|Ärger|5|-" } << QStringList { "freuen=1/-", "gehen=2/-", "ändern=4/2" };
    // Both words share the key "freuen". Strength 3 beats 1, so word 2 wins although word 1 comes
    // first.
    QTest::newRow("highest strength") << QStringList { "1|freuen|1|1", "2|sich freuen|2|3" }
                                      << QStringList { "freuen=2/3" };
    QTest::newRow("first among equals") << QStringList { "1|freuen|1|2", "2|sich freuen|2|2" }
                                        << QStringList { "freuen=1/2" };
    // A stored strength of 0 still beats a missing one; treating the two as equal would keep word
    // 1 here.
    QTest::newRow("no progress loses to any")
        << QStringList { "1|freuen|1|-", "2|sich freuen|2|0" } << QStringList { "freuen=2/0" };
    QTest::newRow("a later word without progress")
        << QStringList { "1|freuen|1|0", "2|sich freuen|2|-" } << QStringList { "freuen=1/0" };
    // Neither word has progress, so the first in order wins: word 9 with sort 1 comes before word
    // 2 with sort 5, despite its higher id.
    QTest::newRow("vocabulary order is sort, then id")
        << QStringList { "9|sich freuen|1|-", "2|freuen|5|-" } << QStringList { "freuen=9/-" };
}

void VerbQueriesTest::verbIndex()
{
    QFETCH(QStringList, rows);
    QFETCH(QStringList, index);
    // The database has to be open before the rows go in, because LocalDb::instance() takes no file
    // and the helper writes to whichever one is open.
    OpenDb db;
    verbIndexRows(rows);
    QCOMPARE(verbIndexText(ContentRepository::instance().verbIndex()), index);
}

void VerbQueriesTest::vocabWithProgress()
{
    OpenDb db;
    LocalDb &local = LocalDb::instance();
    // The second word has no level, no translation and no progress row, so that reading it shows
    // the defaults.
    local.execute(QStringLiteral("INSERT INTO vocab (id, level, word_de, tr_fa, sort, pos) VALUES (1, 'A2', "
                                 "'gehen', 'رفتن', 1, 'verb'), (2, NULL, 'machen', NULL, 2, 'verb')"));
    local.execute(QStringLiteral("INSERT INTO vocab_progress (vocab_id, strength, due_at, interval_days, ease, reps) "
                                 "VALUES (1, 3, '2026-03-04', 6, 2.3, 2)"));
    ContentRepository &repo = ContentRepository::instance();
    const std::optional<VocabWord> gehen = repo.vocabWithProgress(1);
    QVERIFY(gehen);
    QCOMPARE(gehen->wordDe, QStringLiteral("gehen"));
    QCOMPARE(gehen->level, QStringLiteral("A2"));
    QCOMPARE(gehen->trFa, std::optional<QString>(QStringLiteral("رفتن")));
    QCOMPARE(gehen->strength, 3);
    QCOMPARE(gehen->intervalDays, 6);
    QCOMPARE(gehen->ease, 2.3);
    QCOMPARE(gehen->reps, 2);
    QVERIFY(!gehen->personal);
    const std::optional<VocabWord> machen = repo.vocabWithProgress(2);
    QVERIFY(machen);
    // Without a progress row the word reads as never practised: strength 0, interval 0, ease 2.5.
    // Its NULL level reads as A1.
    QCOMPARE(machen->strength, 0);
    QCOMPARE(machen->intervalDays, 0);
    QCOMPARE(machen->ease, 2.5);
    QCOMPARE(machen->level, QStringLiteral("A1"));
    QVERIFY(!repo.vocabWithProgress(3));
}

void VerbQueriesTest::starterPackVerbsAreInTheTable()
{
    OpenDb db;
    QCoro::waitFor(PackManager::instance().installStarterPack());
    const QList<QVariantMap> verbs
        = LocalDb::instance().select(QStringLiteral("SELECT id, word_de FROM vocab WHERE pos = 'verb'"));
    // Without this floor, a pack that stored no verbs would leave the loop below with nothing to
    // check and the test would pass.
    QVERIFY(verbs.size() > 50);
    // Reset before the load and again at the end, so that no loaded table is carried in from an
    // earlier test or on to a later one.
    resetLoadedVerbs();
    QSet<QString> infs;
    for (const VerbEntry &v : qvtest::awaitTask(loadVerbs()))
        infs.insert(v.value(QStringLiteral("inf")).toString());
    const ContentRepository::VerbIndex index = ContentRepository::instance().verbIndex();
    QStringList missing;
    for (const QVariantMap &row : verbs) {
        // Pack words are looked up under the same key the index uses, so "sich freuen" needs an
        // entry "freuen" in the verb table.
        const QString key = ContentRepository::verbIndexKey(row.value(QStringLiteral("word_de")).toString());
        // Misses are collected rather than failing at the first, so the message names every word
        // that lacks an index key or a table entry.
        if (!index.contains(key) || !infs.contains(key))
            missing << row.value(QStringLiteral("word_de")).toString();
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
    // The loop only goes from the pack to the table; this entry must be there whether or not the
    // pack lists it as a verb.
    QVERIFY(infs.contains(QStringLiteral("möchten")));
    resetLoadedVerbs();
}

// The class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included
// below it.
QV_TEST(VerbQueriesTest)
#include "verb_queries_test.moc"
