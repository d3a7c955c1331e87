#include "db_fixture.h"
#include "support/qv_test.h"

#include <QtConcurrent>
#include <sqlite3.h>

using namespace dbtest;

namespace {

qint64 rowsOf(SQLite::Database &db, const std::string &sql) { return db.execAndGet(sql).getInt64(); }

bool schemaHasTable(SQLite::Database &db, const char *name)
{
    SQLite::Statement st(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    st.bind(1, name);
    return st.executeStep();
}

const char kDropKeptMistakesAndDueDays[]
    = "DROP TRIGGER mistake_tally_insert; DROP TRIGGER mistake_tally_delete; DROP TRIGGER mistake_tally_update; "
      "DROP TRIGGER mistake_tally_q_insert; DROP TRIGGER mistake_tally_q_delete; DROP TRIGGER mistake_tally_q_update; "
      "DROP TABLE mistake_tally; DROP TRIGGER personal_due_insert; DROP TRIGGER personal_due_delete; "
      "DROP TRIGGER personal_due_update; DROP TABLE personal_due_tally";

// A file of version 8 (today's schema without the vocabulary count, the kept word counts, the own
// words' Chinese mark and due days and the mistakes' counts, and without the round keys unless
// kept), with one question a round could draw, three words and three own words.
void writeUpgradableFile(const QString &path, bool keepRoundKeys)
{
    auto db = openOfflineDb(path);
    db->exec(kDropKeptMistakesAndDueDays);
    db->exec("INSERT INTO questions (id, level, category_id, prompt_de) VALUES (1, 'A1', 3, 'Frage')");
    // Words with progress from before their counts were kept.
    db->exec("DROP TRIGGER vocab_tally_insert; DROP TRIGGER vocab_tally_delete; DROP TRIGGER vocab_tally_update; "
             "DROP TRIGGER vocab_tally_progress_insert; DROP TRIGGER vocab_tally_progress_delete; "
             "DROP TRIGGER vocab_tally_progress_update; DROP TABLE vocab_tally; DROP TRIGGER personal_tally_insert; "
             "DROP TRIGGER personal_tally_delete; DROP TRIGGER personal_tally_update; DROP TABLE personal_tally");
    // Own words from before each kept whether it is Chinese.
    db->exec("DROP TRIGGER personal_han_insert; DROP TRIGGER personal_han_update; "
             "DROP INDEX idx_personal_vocab_due_kept; ALTER TABLE personal_vocab DROP COLUMN han");
    db->exec("INSERT INTO personal_vocab (id, word_de, strength) VALUES (1, 'eigen', 0), (2, 'selbst', 2), "
             "(3, '汉字', 0)");
    db->exec("INSERT INTO vocab (id, level) VALUES (1, 'A1'), (2, 'A1'), (3, 'B1'); "
             "INSERT INTO vocab_progress (vocab_id, strength) VALUES (1, 2), (3, 0)");
    if (!keepRoundKeys)
        db->exec("DROP TRIGGER draw_q_insert; DROP TRIGGER draw_q_delete; DROP TRIGGER draw_q_update; "
                 "DROP TABLE question_draw");
    db->exec("DROP TRIGGER vocab_stamp_insert; DROP TRIGGER vocab_stamp_delete; DROP TRIGGER vocab_stamp_update; "
             "DROP TABLE vocab_stamp; PRAGMA user_version=8");
}

} // namespace

// The schema's creation and upgrade as one whole: a new file in one commit, an upgrade that fails
// half-way leaves nothing of itself, and two connections that open one old file at once upgrade
// it once.
class SchemaUpgradeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newFileHasTheWholeSchema();
    void failedUpgradeLeavesTheOldFile();
    void twoOpensAtOnceUpgradeOnce();
    void keptMistakeAndDueCountsFilledAtUpgrade();
};

void SchemaUpgradeTest::newFileHasTheWholeSchema()
{
    qvtest::TempSupportDir dir;
    const QString path = dir.filePath(QStringLiteral("new.db"));
    {
        auto db = openOfflineDb(path);
        QCOMPARE(db->execAndGet("PRAGMA user_version").getInt(), kOfflineDbSchemaVersion);
        QVERIFY(db->getHandle() && sqlite3_get_autocommit(db->getHandle()) != 0); // no transaction left open
    }
    // Everything was committed: a second connection sees the schema and the count's row.
    SQLite::Database again(path.toStdString(), SQLite::OPEN_READONLY);
    for (const char *table : { "questions", "vocab", "packs", "question_draw", "vocab_stamp", "vocab_tally", "srs" })
        QVERIFY2(schemaHasTable(again, table), table);
    QCOMPARE(rowsOf(again, "SELECT COUNT(*) FROM vocab_stamp"), qint64(1));
}

void SchemaUpgradeTest::failedUpgradeLeavesTheOldFile()
{
    qvtest::TempSupportDir dir;
    const QString path = dir.filePath(QStringLiteral("v8.db"));
    writeUpgradableFile(path, false);
    {
        // Something of the name the upgrade writes its count into, which it cannot write: the
        // upgrade stops after the round keys' table was made.
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
        db.exec("CREATE VIEW vocab_stamp AS SELECT 1 AS id, 0 AS n");
    }
    QVERIFY_THROWS_EXCEPTION(SQLite::Exception, openOfflineDb(path));

    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    QCOMPARE(db.execAndGet("PRAGMA user_version").getInt(), 8);
    QVERIFY(!schemaHasTable(db, "question_draw"));
    QCOMPARE(rowsOf(db, "SELECT COUNT(*) FROM sqlite_master WHERE name LIKE 'draw_q_%'"), qint64(0));
    QCOMPARE(rowsOf(db, "SELECT COUNT(*) FROM questions"), qint64(1));

    // With the obstacle gone the next open does the whole upgrade.
    {
        SQLite::Database rw(path.toStdString(), SQLite::OPEN_READWRITE);
        rw.exec("DROP VIEW vocab_stamp");
    }
    auto upgraded = openOfflineDb(path);
    QCOMPARE(upgraded->execAndGet("PRAGMA user_version").getInt(), kOfflineDbSchemaVersion);
    QCOMPARE(rowsOf(*upgraded, "SELECT COUNT(*) FROM question_draw"), qint64(1));
    // The words' counts are filled from the words already there.
    QCOMPARE(rowsOf(*upgraded, "SELECT n * 1000 + seen * 100 + review * 10 + struggling FROM vocab_tally WHERE level = 'A1'"),
        qint64(2110));
    QCOMPARE(rowsOf(*upgraded, "SELECT n * 1000 + seen * 100 + review * 10 + struggling FROM vocab_tally WHERE level = 'B1'"),
        qint64(1101));
    QCOMPARE(rowsOf(*upgraded, "SELECT n * 10 + fresh FROM personal_tally"), qint64(32));
    QCOMPARE(rowsOf(*upgraded, "SELECT group_concat(id) FROM personal_vocab WHERE han = 1"), qint64(3));
    QCOMPARE(rowsOf(*upgraded, "SELECT COUNT(*) FROM personal_vocab WHERE han = 0"), qint64(2));
}

void SchemaUpgradeTest::twoOpensAtOnceUpgradeOnce()
{
    qvtest::TempSupportDir dir;
    const QString path = dir.filePath(QStringLiteral("v8.db"));
    writeUpgradableFile(path, true);
    // The round keys are rebuilt from the questions once: a second rebuild over the first would
    // leave the same rows, so the rebuild is made to count itself (it first empties the table).
    {
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
        db.exec("CREATE TABLE rebuilds (n INTEGER)");
        db.exec("CREATE TRIGGER count_rebuild AFTER DELETE ON question_draw BEGIN INSERT INTO rebuilds VALUES (1); END");
    }
    const auto open = [path]() -> QString {
        try {
            return openOfflineDb(path) ? QString() : QStringLiteral("no connection");
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
    };
    auto first = QtConcurrent::run(open);
    auto second = QtConcurrent::run(open);
    QCOMPARE(first.result(), QString());
    QCOMPARE(second.result(), QString());
    auto db = openOfflineDb(path);
    QCOMPARE(db->execAndGet("PRAGMA user_version").getInt(), kOfflineDbSchemaVersion);
    QCOMPARE(rowsOf(*db, "SELECT COUNT(*) FROM question_draw WHERE id = 1"), qint64(1));
    QCOMPARE(rowsOf(*db, "SELECT COUNT(*) FROM rebuilds"), qint64(1));
    QVERIFY(schemaHasTable(*db, "vocab_stamp"));
    QCOMPARE(rowsOf(*db, "SELECT COUNT(*) FROM vocab_stamp"), qint64(1));
}

void SchemaUpgradeTest::keptMistakeAndDueCountsFilledAtUpgrade()
{
    // A file of version 12 (before the mistakes' counts by level and the own words' due days were
    // kept) with mistakes and own words: the upgrade fills both from the rows already there, and
    // the counts follow the writes after it.
    qvtest::TempSupportDir dir;
    const QString path = dir.filePath(QStringLiteral("v12.db"));
    {
        auto db = openOfflineDb(path);
        db->exec(kDropKeptMistakesAndDueDays);
        db->exec("INSERT INTO questions (id, level, category_id) VALUES (1, 'A1', 3), (2, 'B1', 3), (3, 'B1', 3), "
                 "(4, NULL, 3); INSERT INTO mistakes (question_id) VALUES (1), (2), (3), (4), (9)");
        db->exec("INSERT INTO personal_vocab (id, word_de, due_at, reviewed) VALUES (1, 'eins', '2026-03-01', 1), "
                 "(2, 'zwei', '2026-03-01', 1), (3, '汉字', '2026-03-01', 1), (4, 'vier', '2026-03-05', 1), "
                 "(5, 'neu', '2026-03-01', 0)");
        db->exec("PRAGMA user_version=12");
    }
    auto db = openOfflineDb(path);
    QCOMPARE(db->execAndGet("PRAGMA user_version").getInt(), kOfflineDbSchemaVersion);
    const auto joined = [&](const char *sql) { return QString::fromStdString(db->execAndGet(sql).getString()); };
    const char *mistakes
        = "SELECT group_concat(r, ' ') FROM (SELECT quote(level) || ':' || n AS r FROM mistake_tally WHERE n <> 0 "
          "ORDER BY level)";
    const char *days = "SELECT group_concat(r, ' ') FROM (SELECT due_at || ':' || n AS r FROM personal_due_tally "
                       "ORDER BY due_at)";
    QCOMPARE(joined(mistakes), QStringLiteral("NULL:1 'A1':1 'B1':2"));
    QCOMPARE(joined(days), QStringLiteral("2026-03-01:2 2026-03-05:1"));
    db->exec("DELETE FROM mistakes WHERE question_id = 2; UPDATE personal_vocab SET due_at = '2026-03-05' WHERE id = 1");
    QCOMPARE(joined(mistakes), QStringLiteral("NULL:1 'A1':1 'B1':1"));
    QCOMPARE(joined(days), QStringLiteral("2026-03-01:1 2026-03-05:2"));
}

QV_TEST(SchemaUpgradeTest)
#include "schema_upgrade_test.moc"
