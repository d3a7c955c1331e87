// The reads behind the vocabulary and words hubs: the index today's words read through, on new
// files and on files of earlier versions, and the personal words counted without reading them.
#include "db_fixture.h"
#include "support/qv_test.h"

using namespace dbtest;

namespace {

// The plan SQLite picks for today's pack words, as the words hub asks for them.
QString dueWordsPlan(SQLite::Database &db)
{
    // The query is planned but not run, so an empty table will do. SQLite plans the text given
    // here, so the result speaks for the hub only as long as both use the same joins, filter and
    // order.
    SQLite::Statement st(db,
        "EXPLAIN QUERY PLAN SELECT v.*, p.strength, p.interval_days, p.ease, p.reps, p.due_at AS due FROM vocab v "
        "JOIN vocab_progress p ON p.vocab_id = v.id WHERE p.due_at <= '2026-03-10' "
        "ORDER BY p.due_at, p.interval_days LIMIT 200");
    // Each result row is one step of the plan, with its readable text in the fourth column. The
    // steps are joined into one string so that a test can search it for an index name or a sort.
    QStringList steps;
    while (st.executeStep())
        steps << QString::fromUtf8(st.getColumn(3).getText());
    return steps.join(QStringLiteral("; "));
}

// A file as the release of `version` left it: version 1 without the scheduling columns, later
// ones with today's tables but without the due index.
void writeVocabFile(const QString &path, int version)
{
    // The oldest layout is written by hand, since openOfflineDb would create today's columns. Here
    // vocab_progress has no interval_days, which the due query and the index test both need, so
    // opening the file later must add it.
    if (version < 5) {
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec("CREATE TABLE vocab (id INTEGER PRIMARY KEY, level TEXT, word_de TEXT, article TEXT, plural TEXT, "
                "tr_fa TEXT, tr_en TEXT, expl_de TEXT, ex_de TEXT, ex_fa TEXT, ex_en TEXT, sort INTEGER, examples TEXT)");
        db.exec("CREATE TABLE vocab_progress (vocab_id INTEGER PRIMARY KEY, strength INTEGER, due_at TEXT)");
        db.exec("INSERT INTO vocab (id, level, word_de) VALUES (1, 'A1', 'Haus'), (2, 'A1', 'Baum'), (3, 'A1', 'Tisch')");
        // By 2026-03-10 word 2 (03-01) and word 1 (03-09) are due and word 3 (04-01) is not, which
        // gives the "2 1" the test expects. The newer layout below uses the same days.
        db.exec("INSERT INTO vocab_progress VALUES (1, 1, '2026-03-09'), (2, 2, '2026-03-01'), (3, 0, '2026-04-01')");
        db.exec("PRAGMA user_version=" + std::to_string(version));
        return;
    }
    // A current file is created first and then turned back, so this branch holds only for versions
    // whose tables match today's apart from the index.
    auto db = openOfflineDb(path);
    // The version has to go back together with the index: with today's number left in place the
    // file would claim to be up to date.
    db->exec("DROP INDEX idx_vocab_progress_due; PRAGMA user_version=" + std::to_string(version));
    db->exec("INSERT INTO vocab (id, level, word_de) VALUES (1, 'A1', 'Haus'), (2, 'A1', 'Baum'), (3, 'A1', 'Tisch')");
    db->exec("INSERT INTO vocab_progress (vocab_id, strength, due_at, interval_days) VALUES "
             "(1, 1, '2026-03-09', 2), (2, 2, '2026-03-01', 4), (3, 0, '2026-04-01', 1)");
}

} // namespace

class VocabHubReadsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newFileReadsDueWordsThroughTheIndex();
    void earlierFileGetsTheIndex_data();
    void earlierFileGetsTheIndex();
    void personalWordsCounted_data();
    void personalWordsCounted();
};

void VocabHubReadsTest::newFileReadsDueWordsThroughTheIndex()
{
    OpenDb f;
    QVERIFY(schemaNames(f.db(), "index").contains(QStringLiteral("idx_vocab_progress_due")));
    // The index must do two jobs: find the rows up to the day, and hand them over by due_at and
    // then interval_days. SQLite would show a separate sort for the second as a TEMP B-TREE step.
    const QString plan = dueWordsPlan(f.db());
    QVERIFY2(plan.contains(QStringLiteral("idx_vocab_progress_due")), qPrintable(plan));
    // Read in the index's order, nothing is sorted afresh.
    QVERIFY2(!plan.contains(QStringLiteral("TEMP B-TREE")), qPrintable(plan));
}

void VocabHubReadsTest::earlierFileGetsTheIndex_data()
{
    QTest::addColumn<int>("version");
    QTest::newRow("1: no scheduling columns yet") << 1;
    // Version 9 takes the second branch of writeVocabFile, so just the index is missing; version 1
    // takes the first and lacks the scheduling columns too.
    QTest::newRow("9: the version before") << 9;
}

void VocabHubReadsTest::earlierFileGetsTheIndex()
{
    QFETCH(int, version);
    qvtest::TempSupportDir dir;
    const QString path = dir.filePath(QStringLiteral("old.db"));
    writeVocabFile(path, version);
    {
        // The file is opened read-only, so the look itself cannot upgrade it, and in a scope of
        // its own, so the connection is closed before openOfflineDb changes the schema.
        SQLite::Database before(path.toStdString(), SQLite::OPEN_READONLY);
        // Shows that the file really starts without the index; otherwise finding it later would
        // prove nothing.
        QVERIFY(!schemaNames(before, "index").contains(QStringLiteral("idx_vocab_progress_due")));
    }
    auto db = openOfflineDb(path);
    // Both starting versions must end at the current number, however many steps lie between.
    QCOMPARE(db->execAndGet("PRAGMA user_version").getInt(), kOfflineDbSchemaVersion);
    QVERIFY(schemaNames(*db, "index").contains(QStringLiteral("idx_vocab_progress_due")));
    QVERIFY(dueWordsPlan(*db).contains(QStringLiteral("idx_vocab_progress_due")));
    // The rows are the file's own, earliest due first.
    QCOMPARE(text(*db, "SELECT group_concat(vocab_id, ' ') FROM (SELECT vocab_id FROM vocab_progress "
                       "WHERE due_at <= '2026-03-10' ORDER BY due_at, interval_days)"),
        QStringLiteral("2 1"));
}

void VocabHubReadsTest::personalWordsCounted_data()
{
    QTest::addColumn<QString>("strengths"); // one value a word, "null" for none; ids from 1
    QTest::addColumn<QString>("change"); // then run on the words
    QTest::addColumn<qint64>("total");
    // Words whose strength reads as 0. NULL and 0.4 count, 0.5 does not because it rounds to 1; so
    // "0.4 0.5 1.5" has one.
    QTest::addColumn<qint64>("fresh");
    QTest::newRow("none") << QString() << QString() << qint64(0) << qint64(0);
    QTest::newRow("new and reviewed") << QStringLiteral("0 1 0 3") << QString() << qint64(4) << qint64(2);
    QTest::newRow("no strength is new") << QStringLiteral("null 2") << QString() << qint64(2) << qint64(1);
    // As a word's strength is read: a fraction counts as its nearest whole.
    QTest::newRow("fractions") << QStringLiteral("0.4 0.5 1.5") << QString() << qint64(3) << qint64(1);
    // The counts are kept as the words change.
    QTest::newRow("a new word reviewed") << QStringLiteral("0 1 0 3")
                                        << QStringLiteral("UPDATE personal_vocab SET strength = 1 WHERE id = 1")
                                        << qint64(4) << qint64(1);
    // Word 4 drops from 3 to no strength and joins words 1 and 3, so three of the four are new.
    QTest::newRow("a word forgotten") << QStringLiteral("0 1 0 3")
                                     << QStringLiteral("UPDATE personal_vocab SET strength = NULL WHERE id = 4")
                                     << qint64(4) << qint64(3);
    // An update that leaves strength alone must not move either count, even though it touches both
    // rows.
    QTest::newRow("other columns changed") << QStringLiteral("0 1")
                                          << QStringLiteral("UPDATE personal_vocab SET due_at = '2026-03-01', reps = 2")
                                          << qint64(2) << qint64(1);
    // Word 3 had strength 0, so the total and the new words both go down by one.
    QTest::newRow("a new word deleted") << QStringLiteral("0 1 0 3")
                                       << QStringLiteral("DELETE FROM personal_vocab WHERE id = 3") << qint64(3)
                                       << qint64(1);
    // Word 2 had strength 1 and comes back with 0: the total stays 2 and both are new. SQLite runs
    // delete triggers for a replaced row only with recursive_triggers on, so counts kept by
    // triggers have to allow for that.
    QTest::newRow("a word replaced") << QStringLiteral("0 1")
                                    << QStringLiteral("INSERT OR REPLACE INTO personal_vocab (id, word_de, strength, "
                                                      "reviewed) VALUES (2, 'Neu', 0, 0)")
                                    << qint64(2) << qint64(2);
    // A DELETE without a WHERE clause must bring both counts to zero just as single deletes would.
    QTest::newRow("all deleted") << QStringLiteral("0 1 0 3") << QStringLiteral("DELETE FROM personal_vocab")
                                 << qint64(0) << qint64(0);
}

void VocabHubReadsTest::personalWordsCounted()
{
    QFETCH(QString, strengths);
    QFETCH(QString, change);
    QFETCH(qint64, total);
    QFETCH(qint64, fresh);
    OpenDb f;
    int id = 0;
    // Skipping empty parts makes the empty string mean no words; otherwise it would split into one
    // empty part and insert a word.
    for (const QString &s : strengths.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // An invalid QVariant is bound as NULL. Other values go in as doubles, so that 0.4 reaches
        // the database as a fraction.
        const QVariant strength = s == QLatin1String("null") ? QVariant() : QVariant(s.toDouble());
        LocalDb::instance().execute(
            QStringLiteral("INSERT INTO personal_vocab (id, word_de, strength, reviewed) VALUES (?, 'Wort', ?, 1)"),
            { ++id, strength });
    }
    if (!change.isEmpty())
        LocalDb::instance().execute(change);
    // The words inserted above all have reviewed = 1, yet those with strength 0 are expected in
    // fresh: the split goes by strength, not by that flag.
    const ContentRepository::PersonalVocabCounts counts = ContentRepository::instance().personalVocabCounts();
    QCOMPARE(counts.total, total);
    QCOMPARE(counts.fresh, fresh);
    // The same split as the words read one by one.
    qint64 freshRead = 0;
    for (const VocabWord &w : ContentRepository::instance().personalVocabAll())
        freshRead += w.strength == 0 ? 1 : 0;
    QCOMPARE(freshRead, fresh);
}

QV_TEST(VocabHubReadsTest)
#include "vocab_hub_reads_test.moc"
