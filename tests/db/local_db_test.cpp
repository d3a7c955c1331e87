/*
 * Checks the offline database on real SQLite files in temporary folders: the schema of a new file,
 * the upgrade of older ones, the switch between language files, the meta and cache stores and the
 * wipe of user data. Tests reach a file either through the shared LocalDb instance, once an OpenDb
 * has opened it, or through openOfflineDb, which hands the test a connection of its own. The
 * upgrade runs inside that open, so those tests prepare a file, let go of its connection and then
 * open it again. writeOldFile and fillFile set the starting rows with plain SQL, and verifyWiped
 * counts exactly what fillFile wrote, so a change to one needs the other changed too.
 */
#include "db_fixture.h"
#include "support/qv_test.h"

#include <QDir>
#include <QFile>

using namespace dbtest;

namespace {

// The schema of a file written by an old release: no scheduling columns, vocab without the later
// word columns.
void writeOldFile(const QString &path, int version)
{
    // The temporary folder holds no such file yet, so OPEN_CREATE is needed. The connection closes
    // when this function returns, which leaves the file free for openOfflineDb.
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db.exec("CREATE TABLE vocab (id INTEGER PRIMARY KEY, level TEXT, word_de TEXT, article TEXT, plural TEXT, "
            "tr_fa TEXT, tr_en TEXT, expl_de TEXT, ex_de TEXT, ex_fa TEXT, ex_en TEXT, sort INTEGER, examples TEXT)");
    // Only two columns here, which is why the insert below can go without a column list. Interval,
    // ease and reps have to come from the upgrade.
    db.exec("CREATE TABLE srs (question_id INTEGER PRIMARY KEY, due_at TEXT)");
    db.exec("CREATE TABLE vocab_progress (vocab_id INTEGER PRIMARY KEY, strength INTEGER, due_at TEXT)");
    db.exec("CREATE TABLE personal_vocab (id INTEGER PRIMARY KEY, word_de TEXT, article TEXT, plural TEXT, "
            "tr_fa TEXT, ex_de TEXT, ex_fa TEXT, level TEXT, strength INTEGER, due_at TEXT, reviewed INTEGER)");
    db.exec("INSERT INTO vocab (id, level, word_de) VALUES (1, 'A1', 'Haus')");
    db.exec("INSERT INTO srs VALUES (5, '2024-01-01')");
    // The strengths are picked for the backfill: 2 and 4 for the plain rule, NULL for a word
    // without a strength, 9 for the upper limit of the interval.
    db.exec("INSERT INTO vocab_progress VALUES (1, 2, '2024-01-01'), (2, NULL, NULL), (3, 4, NULL), (4, 9, NULL)");
    db.exec("INSERT INTO personal_vocab (id, word_de, strength, reviewed) VALUES (1, 'Baum', 3, 1), "
            "(2, 'Tisch', NULL, 0)");
    db.exec("PRAGMA user_version=" + std::to_string(version));
}

// Rows of the user tables and the user meta keys, plus content a wipe must keep.
void fillFile(SQLite::Database &db)
{
    // OR REPLACE with fixed ids keeps this at one row per table, even on a file that already has
    // these rows. The first three tables are the content a wipe must keep.
    db.exec("INSERT OR REPLACE INTO questions (id, level, category_id, prompt_de) VALUES (1, 'A1', 3, 'Frage')");
    db.exec("INSERT OR REPLACE INTO vocab (id, level, word_de) VALUES (1, 'A1', 'Haus')");
    db.exec("INSERT OR REPLACE INTO packs (level, version, count) VALUES ('A1', 'v1', 1)");
    db.exec("INSERT OR REPLACE INTO mistakes VALUES (1, 2, 'solo', 'x')");
    db.exec("INSERT OR REPLACE INTO srs (question_id, due_at) VALUES (1, '2026-01-01')");
    db.exec("INSERT OR REPLACE INTO vocab_progress (vocab_id, strength) VALUES (1, 2)");
    db.exec("INSERT OR REPLACE INTO personal_vocab (id, word_de) VALUES (1, 'Baum')");
    db.exec("INSERT OR REPLACE INTO mastered VALUES (1)");
    db.exec("INSERT OR REPLACE INTO queue (client_id, kind, answers) VALUES ('c1', 'quiz', '[]')");
    db.exec("INSERT OR REPLACE INTO cache VALUES ('progress', '{}', 'x')");
    // Ten keys, of which a wipe removes five: the three practice_ keys, srs_new_per_day and
    // grammar_learned. The other five stay, and verifyWiped counts them. Joining the key into the
    // SQL works because these are fixed literals without quotes.
    for (const char *key : { "practice_cap", "practice_used", "practice_day", "srs_new_per_day", "setup_done",
             "local_used", "clock_max", "last_topic", "grammar_learned", "guest_story_day" })
        db.exec(std::string("INSERT OR REPLACE INTO meta VALUES ('") + key + "', '1')");
}

// Expects a file that fillFile has filled and a wipe has gone over. By default a failed check
// returns from this function only, so the calling test is marked as failed but runs on. The name
// in which tells the files apart in the message about leftover rows.
void verifyWiped(SQLite::Database &db, const QString &which)
{
    // A table name cannot be bound as a parameter, so it is joined into the statement.
    for (const char *table : { "mistakes", "srs", "vocab_progress", "personal_vocab", "mastered", "queue", "cache" })
        QVERIFY2(count(db, std::string("SELECT COUNT(*) FROM ") + table) == 0,
            qPrintable(which + QStringLiteral(": rows left in ") + QLatin1String(table)));
    QCOMPARE(count(db,
                 "SELECT COUNT(*) FROM meta WHERE key IN ('practice_cap', 'practice_used', 'practice_day', "
                 "'srs_new_per_day', 'grammar_learned')"),
        0);
    // Exactly one row, not just some: this fails both when the wipe takes content away and when
    // fillFile starts to write more of it.
    QCOMPARE(count(db, "SELECT COUNT(*) FROM questions"), 1);
    QCOMPARE(count(db, "SELECT COUNT(*) FROM vocab"), 1);
    QCOMPARE(count(db, "SELECT COUNT(*) FROM packs"), 1);
    // Ten keys written less five removed. The total covers every key in the table, so a meta key
    // that the open itself began to store would break this count.
    QCOMPARE(count(db, "SELECT COUNT(*) FROM meta"), 5);
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot it is named after. Every test makes its own OpenDb or TempSupportDir, so none depends on
// files another one left.
class LocalDbTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fileNamesPerLanguage();
    void newFileHasWholeSchemaAtCurrentVersion();
    void oldFileIsMigrated_data();
    void oldFileIsMigrated();
    void version8FileGetsRoundKeysAndVocabStamp();
    void currentOrNewerFileIsLeftAlone_data();
    void currentOrNewerFileIsLeftAlone();
    void switchLanguageKeepsOrReplacesConnection();
    void failedSwitchKeepsTheOpenFile();
    void metaAndCache();
    void wipeUserDataClearsEveryLanguageFile();
    void wipeReportsAFileItCouldNotClear();
};

void LocalDbTest::fileNamesPerLanguage()
{
    // German has the plain name without a code; the other languages tested carry theirs after an
    // underscore.
    QCOMPARE(offlineDbFileName(QStringLiteral("de")), QStringLiteral("offline.db"));
    QCOMPARE(offlineDbFileName(QStringLiteral("zh")), QStringLiteral("offline_zh.db"));
    QCOMPARE(offlineDbFileName(QStringLiteral("tr")), QStringLiteral("offline_tr.db"));

    OpenDb open(QStringLiteral("de"));
    const QString folder = open.dir.path() + QStringLiteral("/quorivelta");
    QCOMPARE(LocalDb::instance().folder(), folder);
    QCOMPARE(LocalDb::instance().filePath(), folder + QStringLiteral("/offline.db"));
    QVERIFY(QFile::exists(folder + QStringLiteral("/offline.db")));
    // The switch is a coroutine. waitFor runs the event loop until it has finished, so the
    // language and the new file can be checked straight after.
    QCoro::waitFor(LocalDb::instance().switchLanguage(QStringLiteral("tr")));
    QCOMPARE(LocalDb::instance().lang(), QStringLiteral("tr"));
    QVERIFY(QFile::exists(folder + QStringLiteral("/offline_tr.db")));
}

void LocalDbTest::newFileHasWholeSchemaAtCurrentVersion()
{
    OpenDb open;
    // The checks run on LocalDb's own connection. synchronous, busy_timeout, cache_size and
    // foreign_keys are settings of a connection and are not stored in the file, so a second
    // connection would not show them.
    SQLite::Database &db = open.db();
    QCOMPARE(db.execAndGet("PRAGMA user_version").getInt(), kOfflineDbSchemaVersion);
    QCOMPARE(text(db, "PRAGMA journal_mode"), QStringLiteral("wal"));
    QCOMPARE(db.execAndGet("PRAGMA synchronous").getInt(), 1); // NORMAL
    // In milliseconds: a statement waits up to five seconds for a lock before it fails.
    QCOMPARE(db.execAndGet("PRAGMA busy_timeout").getInt(), 5000);
    // A negative cache size is in KiB, so this is 64 MiB; a positive one would count pages.
    QCOMPARE(db.execAndGet("PRAGMA cache_size").getInt(), -65536);
    QCOMPARE(db.execAndGet("PRAGMA foreign_keys").getInt(), 0);

    // The whole schema by table. Names are compared as sets in full, so an extra table or column
    // fails as surely as a missing one, and a schema change has to be entered here as well.
    const QHash<QString, QStringList> expected = {
        { "meta", { "key", "value" } },
        { "packs", { "level", "version", "count", "vocab_count", "bytes", "downloaded_at" } },
        { "categories", { "id", "slug", "name_fa", "name_de", "name_en", "icon", "color", "sort" } },
        { "sub_i18n", { "name_fa", "en", "de" } },
        { "questions",
            { "id", "level", "category_id", "subcategory", "q_type", "prompt_de", "prompt_en", "prompt_fa", "options",
                "options_en", "options_de", "correct_index", "accept_answer", "expl_fa", "expl_en", "expl_de",
                "image_url", "clock_hour", "clock_minute", "vocab_id", "hint_fa", "de_unavailable", "extra" } },
        { "vocab",
            { "id", "level", "word_de", "article", "plural", "tr_fa", "tr_en", "expl_de", "ex_de", "ex_fa", "ex_en",
                "sort", "examples", "syn", "ant", "pos", "conj", "pron" } },
        { "images", { "url", "file" } },
        { "clips",
            { "id", "level", "prompt_de", "prompt_fa", "prompt_en", "video_url", "contributor_name", "file",
                "bytes" } },
        { "mistakes", { "question_id", "chosen", "source", "updated_at" } },
        { "srs",
            { "question_id", "due_at", "interval_days", "ease", "reps", "prev_interval", "prev_ease", "prev_reps",
                "last_result" } },
        { "vocab_progress", { "vocab_id", "strength", "due_at", "interval_days", "ease", "reps", "first_seen_on" } },
        { "personal_vocab",
            { "id", "word_de", "article", "plural", "tr_fa", "ex_de", "ex_fa", "level", "strength", "due_at",
                "reviewed", "interval_days", "ease", "reps", "first_seen_on", "our_fa", "examples", "han" } },
        { "mastered", { "question_id" } },
        { "queue", { "client_id", "kind", "category_id", "level", "answers", "created_at", "updated_at", "ready" } },
        { "cache", { "key", "json", "updated_at" } },
        { "question_tally",
            { "level", "category_id", "subcategory", "de_ok", "quote_ok", "n", "mastered", "ok", "wrong" } },
        { "question_draw", { "level", "quote_ok", "de_ok", "id" } },
        { "vocab_stamp", { "id", "n" } },
        { "vocab_tally", { "level", "n", "seen", "review", "struggling" } },
        { "personal_tally", { "id", "n", "fresh" } },
        { "mistake_tally", { "level", "n" } },
        { "personal_due_tally", { "due_at", "n" } },
    };
    QCOMPARE(schemaNames(db, "table"), QSet<QString>(expected.keyBegin(), expected.keyEnd()));
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        // As sets, because only the presence of a column matters and not its position.
        const QSet<QString> want(it.value().begin(), it.value().end());
        QCOMPARE(columnsOf(db, it.key().toUtf8().constData()), want);
    }
    QCOMPARE(schemaNames(db, "index"),
        QSet<QString>({ QStringLiteral("idx_q_pick"), QStringLiteral("idx_vocab_level"),
            QStringLiteral("idx_clips_level"), QStringLiteral("idx_tally"), QStringLiteral("idx_mistakes_recent"),
            QStringLiteral("idx_vocab_progress_due"), QStringLiteral("idx_vocab_progress_seen"),
            QStringLiteral("idx_personal_vocab_seen"), QStringLiteral("idx_personal_vocab_due"),
            QStringLiteral("idx_personal_vocab_due_kept") }));
    // In an index the order of columns does matter: this one can serve a search by level, or by
    // level and category, but not by subcategory alone. group_concat puts the order into the
    // compared text.
    QCOMPARE(text(db, "SELECT group_concat(name) FROM pragma_index_info('idx_q_pick')"),
        QStringLiteral("level,category_id,subcategory"));
    // With sort as the second column, the words of one level can be read in order without a
    // separate sorting step.
    QCOMPARE(
        text(db, "SELECT group_concat(name) FROM pragma_index_info('idx_vocab_level')"), QStringLiteral("level,sort"));

    // Defaults of the added columns apply to new rows.
    db.exec("INSERT INTO srs (question_id) VALUES (1)");
    // In SQL, joining with NULL gives NULL, so one missing default is enough to spoil the whole
    // text.
    QCOMPARE(text(db, "SELECT interval_days || '/' || ease || '/' || reps FROM srs"), QStringLiteral("0/2.5/0"));
    db.exec("INSERT INTO questions (id) VALUES (1)");
    QCOMPARE(text(db, "SELECT de_unavailable || '/' || extra FROM questions"), QStringLiteral("0/0"));
    db.exec("INSERT INTO queue (client_id) VALUES ('a')");
    QCOMPARE(count(db, "SELECT ready FROM queue"), 0);
}

void LocalDbTest::oldFileIsMigrated_data()
{
    QTest::addColumn<int>("version");
    // Whether the open works out reps and interval_days from the old strength. It does so for the
    // files stamped 1, 3 and 4, but not for 5, 7 or 0, although writeOldFile gives them all the
    // same tables.
    QTest::addColumn<bool>("backfilled");
    QTest::newRow("version 1") << 1 << true;
    QTest::newRow("version 3") << 3 << true;
    QTest::newRow("version 4") << 4 << true;
    QTest::newRow("version 5: columns only") << 5 << false;
    QTest::newRow("version 7: the mistakes index only") << 7 << false;
    QTest::newRow("version 0 with old tables: columns only") << 0 << false;
}

void LocalDbTest::oldFileIsMigrated()
{
    QFETCH(int, version);
    QFETCH(bool, backfilled);
    qvtest::TempSupportDir dir;
    const QString path = dir.filePath(QStringLiteral("old.db"));
    writeOldFile(path, version);

    auto db = openOfflineDb(path);
    QCOMPARE(db->execAndGet("PRAGMA user_version").getInt(), kOfflineDbSchemaVersion);
    // writeOldFile makes no mistakes table, so this index also proves that the upgrade created the
    // table under it.
    QVERIFY(schemaNames(*db, "index").contains(QStringLiteral("idx_mistakes_recent")));
    QVERIFY(columnsOf(*db, "vocab").contains(QStringLiteral("pron")));
    QVERIFY(columnsOf(*db, "srs").contains(QStringLiteral("last_result")));
    QVERIFY(columnsOf(*db, "personal_vocab").contains(QStringLiteral("our_fa")));
    QVERIFY(schemaNames(*db, "table").contains(QStringLiteral("queue")));
    QCOMPARE(text(*db, "SELECT word_de FROM vocab WHERE id = 1"), QStringLiteral("Haus"));

    // Gives "reps/interval_days" of one row, so that a single comparison covers both columns.
    const auto schedule = [&](const char *table, const char *key, int id) {
        return text(*db,
            std::string("SELECT reps || '/' || interval_days FROM ") + table + " WHERE " + key + " = "
                + std::to_string(id));
    };
    // reps takes over the strength, and the interval is two to the power of it, at most 32 days.
    // Strength 2 gives 2/4 and 4 gives 4/16; 9 would give 512 and is held at 32. NULL counts as 0,
    // which gives 0/1.
    if (backfilled) {
        QCOMPARE(schedule("vocab_progress", "vocab_id", 1), QStringLiteral("2/4"));
        QCOMPARE(schedule("vocab_progress", "vocab_id", 2), QStringLiteral("0/1"));
        QCOMPARE(schedule("vocab_progress", "vocab_id", 3), QStringLiteral("4/16"));
        QCOMPARE(schedule("vocab_progress", "vocab_id", 4), QStringLiteral("9/32"));
        QCOMPARE(schedule("personal_vocab", "id", 1), QStringLiteral("3/8"));
        QCOMPARE(schedule("personal_vocab", "id", 2), QStringLiteral("0/1"));
    } else {
        // Without the backfill the added columns keep their defaults, whatever the strength says:
        // the row with strength 2 reads 0/0 and not 2/4.
        QCOMPARE(schedule("vocab_progress", "vocab_id", 1), QStringLiteral("0/0"));
        QCOMPARE(schedule("personal_vocab", "id", 1), QStringLiteral("0/0"));
    }
    // The srs table has no strength to derive anything from, so the defaults are expected for
    // every version.
    QCOMPARE(text(*db, "SELECT interval_days || '/' || ease || '/' || reps FROM srs WHERE question_id = 5"),
        QStringLiteral("0/2.5/0"));
    // Closes the connection, so that the next open starts from the file alone.
    db.reset();

    // Opening again runs nothing more: the backfill does not repeat over rows reset to 0 since.
    auto again = openOfflineDb(path);
    // With the rows at 0 a repeated backfill would show: strengths 2, NULL, 4 and 9 would bring
    // the sum of reps back to 15.
    again->exec("UPDATE vocab_progress SET reps = 0, interval_days = 0");
    again.reset();
    again = openOfflineDb(path);
    QCOMPARE(count(*again, "SELECT SUM(reps) FROM vocab_progress"), 0);
}

void LocalDbTest::version8FileGetsRoundKeysAndVocabStamp()
{
    qvtest::TempSupportDir dir;
    const QString path = dir.filePath(QStringLiteral("v8.db"));
    {
        // A file of version 8: today's schema without the round keys and the vocabulary count.
        auto db = openOfflineDb(path);
        // The triggers have to go together with their tables. One left behind would fire on the
        // inserts below, write to a table that is gone and make the insert fail.
        db->exec("DROP TRIGGER draw_q_insert; DROP TRIGGER draw_q_delete; DROP TRIGGER draw_q_update; "
                 "DROP TABLE question_draw; DROP TRIGGER vocab_stamp_insert; DROP TRIGGER vocab_stamp_delete; "
                 "DROP TRIGGER vocab_stamp_update; DROP TABLE vocab_stamp; PRAGMA user_version=8");
        // One question for each case: 1 is plain, 2 has a quoted Persian word in its prompt, 3 is
        // marked de_unavailable, 4 is marked extra, 5 has no level and 6 belongs to another level.
        db->exec("INSERT INTO questions (id, level, category_id, prompt_de, de_unavailable, extra) VALUES "
                 "(1, 'A1', 3, 'Frage', 0, 0), (2, 'A1', 3, 'Was heißt „خانه“?', 0, 0), "
                 "(3, 'A1', 3, 'Frage', 1, 0), (4, 'A1', 3, 'Frage', 0, 1), (5, NULL, 3, 'Frage', 0, 0), "
                 "(6, 'B1', 4, 'Frage', 0, 0)");
        db->exec("INSERT INTO vocab (id, level, word_de) VALUES (1, 'A1', 'Haus')");
    }
    // The rows above were written without triggers, so the keys checked next can only come from
    // the upgrade reading the existing questions. Questions 4 and 5 get no key; 2 loses quote_ok
    // and 3 loses de_ok.
    auto db = openOfflineDb(path);
    QCOMPARE(db->execAndGet("PRAGMA user_version").getInt(), kOfflineDbSchemaVersion);
    // Every question a round of a level can draw, with its two filters.
    QCOMPARE(text(*db, "SELECT group_concat(level || ':' || id || ':' || quote_ok || de_ok, ' ') FROM "
                       "(SELECT * FROM question_draw ORDER BY level, id)"),
        QStringLiteral("A1:1:11 A1:2:01 A1:3:10 B1:6:11"));
    // From now on the keys and the count follow the writes.
    db->exec("INSERT INTO questions (id, level, category_id, prompt_de) VALUES (7, 'A1', 3, 'Frage')");
    // The insert names neither de_unavailable nor extra. Both default to 0, so the question can be
    // drawn and gets its key from the trigger.
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM question_draw WHERE id = 7"), qint64(1));
    // Only the difference is checked, so the value the upgrade starts from does not matter.
    const qint64 stamp = count(*db, "SELECT n FROM vocab_stamp");
    db->exec("INSERT INTO vocab (id, level, word_de) VALUES (2, 'A1', 'Baum')");
    db->exec("UPDATE vocab SET plural = 'Bäume' WHERE id = 2");
    db->exec("DELETE FROM vocab WHERE id = 1");
    // n counts writes and not words: insert, update and delete each add one, although the table
    // ends with one row, just as it began.
    QCOMPARE(count(*db, "SELECT n FROM vocab_stamp"), stamp + 3);
}

void LocalDbTest::currentOrNewerFileIsLeftAlone_data()
{
    QTest::addColumn<int>("version");
    // The equal case guards the boundary: the upgrade may run only for a version below the current
    // one.
    QTest::newRow("current") << kOfflineDbSchemaVersion;
    QTest::newRow("newer") << kOfflineDbSchemaVersion + 1;
}

void LocalDbTest::currentOrNewerFileIsLeftAlone()
{
    QFETCH(int, version);
    qvtest::TempSupportDir dir;
    const QString path = dir.filePath(QStringLiteral("cur.db"));
    {
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        // A single table makes interference visible, as any schema step that ran would leave more
        // tables behind.
        db.exec("CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT)");
        db.exec("PRAGMA user_version=" + std::to_string(version));
    }
    auto db = openOfflineDb(path);
    QCOMPARE(schemaNames(*db, "table"), QSet<QString> { QStringLiteral("meta") });
    // A newer file must keep its higher number. If it were stamped down, a later upgrade would run
    // its steps over a schema that already has them.
    QCOMPARE(db->execAndGet("PRAGMA user_version").getInt(), version);
}

void LocalDbTest::switchLanguageKeepsOrReplacesConnection()
{
    OpenDb open(QStringLiteral("de"));
    LocalDb &local = LocalDb::instance();
    // Only the address is kept, to tell below whether the same connection object is still in use.
    SQLite::Database *before = &local.db();
    local.setMeta(QStringLiteral("k"), QStringLiteral("de-value"));
    QCoro::waitFor(local.switchLanguage(QStringLiteral("de")));
    // Switching to the language already open must not reopen the file, so a reference obtained
    // from db() before the call stays valid.
    QCOMPARE(&local.db(), before);

    QCoro::waitFor(local.switchLanguage(QStringLiteral("zh")));
    QCOMPARE(local.lang(), QStringLiteral("zh"));
    QVERIFY(local.filePath().endsWith(QStringLiteral("/offline_zh.db")));
    // Meta belongs to the file and not to the app: a key set under German is absent here and is
    // found again after switching back.
    QVERIFY(!local.getMeta(QStringLiteral("k")));
    local.execute(QStringLiteral("INSERT INTO queue (client_id, kind) VALUES (?, ?)"),
        { QStringLiteral("zh-1"), QStringLiteral("quiz") });

    QCoro::waitFor(local.switchLanguage(QStringLiteral("de")));
    QCOMPARE(local.getMeta(QStringLiteral("k")), std::optional<QString>(QStringLiteral("de-value")));
    // Answers queued under one language stay in that file.
    QVERIFY(local.select(QStringLiteral("SELECT * FROM queue")).isEmpty());
    QCoro::waitFor(local.switchLanguage(QStringLiteral("zh")));
    const auto rows = local.select(QStringLiteral("SELECT client_id FROM queue"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().value(QStringLiteral("client_id")).toString(), QStringLiteral("zh-1"));
}

void LocalDbTest::failedSwitchKeepsTheOpenFile()
{
    OpenDb open(QStringLiteral("de"));
    // A folder where the file should be makes the open fail.
    QVERIFY(QDir().mkpath(open.folder() + QStringLiteral("/offline_en.db")));
    // The error has to reach the caller through the task; the checks below show that it leaves the
    // old file open and in use.
    QVERIFY(errorOf(LocalDb::instance().switchLanguage(QStringLiteral("en"))));
    QCOMPARE(LocalDb::instance().lang(), QStringLiteral("de"));
    QVERIFY(LocalDb::instance().isOpen());
    // No comparison is needed: if the connection were gone, the write would throw and fail the
    // test.
    LocalDb::instance().setMeta(QStringLiteral("still"), QStringLiteral("usable"));
}

void LocalDbTest::metaAndCache()
{
    OpenDb open;
    LocalDb &local = LocalDb::instance();
    // Deleting an absent key is a no-op.
    setMeta(QStringLiteral("nothing"), std::nullopt);
    // An absent key reads as no value, which is different from an empty text.
    QVERIFY(!getMeta(QStringLiteral("nothing")));
    setMeta(QStringLiteral("k"), QStringLiteral("1"));
    // A second write to the same key replaces the first, and setting nullopt removes the key
    // altogether.
    setMeta(QStringLiteral("k"), QStringLiteral("2"));
    QCOMPARE(getMeta(QStringLiteral("k")), std::optional<QString>(QStringLiteral("2")));
    setMeta(QStringLiteral("k"), std::nullopt);
    QVERIFY(!getMeta(QStringLiteral("k")));
    // Keys and values with quotes are bound, not spliced.
    setMeta(QStringLiteral("it's"), QStringLiteral("x'); DROP TABLE meta; --"));
    QCOMPARE(getMeta(QStringLiteral("it's")), std::optional<QString>(QStringLiteral("x'); DROP TABLE meta; --")));

    // Stands before the first cache write, because the time is taken when the row is written. The
    // 250 milliseconds make sure that the fraction is stored too.
    qvtest::FakeClock clock(QDateTime(QDate(2026, 3, 1), QTime(10, 0, 5, 250)));
    QJsonObject obj { { "t", 5 }, { "words", QJsonArray { "a", "ö" } } };
    writeApiCache(QStringLiteral("zh_lexicon"), obj);
    QCOMPARE(dbCacheGet(QStringLiteral("zh_lexicon")), std::optional<QJsonValue>(obj));
    QCOMPARE(local.select(QStringLiteral("SELECT updated_at FROM cache")).first().value("updated_at").toString(),
        clock.now().toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
    dbCachePut(QStringLiteral("n"), QJsonValue(3));
    QCOMPARE(dbCacheGet(QStringLiteral("n")), std::optional<QJsonValue>(QJsonValue(3)));
    // The two readers differ: dbCacheGet parses the stored JSON, while readApiCache returns the
    // text as it is, so the number 3 comes back as "3".
    QCOMPARE(readApiCache(QStringLiteral("n")), std::optional<QString>(QStringLiteral("3")));

    // Goes through cachePut to store text that is not JSON. The parsing reader treats it as if
    // nothing were there, and the raw reader still returns it.
    local.cachePut(QStringLiteral("broken"), QStringLiteral("{not json"));
    QVERIFY(!dbCacheGet(QStringLiteral("broken")));
    QCOMPARE(readApiCache(QStringLiteral("broken")), std::optional<QString>(QStringLiteral("{not json")));
    QVERIFY(!dbCacheGet(QStringLiteral("absent")));

    // Without a connection the quiet forms give nothing and ignore writes; the others throw.
    LocalDb::instance().close();
    QVERIFY(!dbCacheGet(QStringLiteral("n")));
    // Passes by not throwing. The value is dropped, since there is no file to take it.
    dbCachePut(QStringLiteral("n"), QJsonValue(4));
    QVERIFY_THROWS_EXCEPTION(std::exception, readApiCache(QStringLiteral("n")));
    QVERIFY_THROWS_EXCEPTION(std::exception, getMeta(QStringLiteral("k")));
}

void LocalDbTest::wipeUserDataClearsEveryLanguageFile()
{
    OpenDb open(QStringLiteral("zh"));
    const QString folder = open.folder();
    fillFile(open.db());
    // Files of the other languages, each with the previous user's rows; English has no file.
    for (const char *code : { "de", "tr" }) {
        // The connection ends with each pass of the loop, so the wipe finds these files closed, as
        // they would be for languages not in use.
        auto other = openOfflineDb(folder + QLatin1Char('/') + offlineDbFileName(QLatin1String(code)));
        fillFile(*other);
    }

    LocalDb::instance().wipeUserData();

    // Done by the time the call returns: nothing has to run in between.
    verifyWiped(open.db(), QStringLiteral("zh (open)"));
    for (const char *code : { "de", "tr" }) {
        // Opens the file anew, so the check reads what the wipe really left in it.
        auto other = openOfflineDb(folder + QLatin1Char('/') + offlineDbFileName(QLatin1String(code)));
        verifyWiped(*other, QLatin1String(code));
    }
    // Opening a database creates a missing file, so the wipe must look for the file first and skip
    // a language that has none.
    QVERIFY(!QFile::exists(folder + QStringLiteral("/offline_en.db")));
}

void LocalDbTest::wipeReportsAFileItCouldNotClear()
{
    OpenDb open(QStringLiteral("de"));
    const QString folder = open.folder();
    fillFile(open.db());
    {
        // The block closes this connection before the wipe opens the same file.
        auto tr = openOfflineDb(folder + QStringLiteral("/offline_tr.db"));
        fillFile(*tr);
    }
    // Not a database: the wipe cannot clear it and must not pretend it did.
    QFile junk(folder + QStringLiteral("/offline_zh.db"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    // The content has to be real junk. SQLite accepts an empty file as a new, empty database, and
    // the wipe would then succeed.
    junk.write(QByteArray(4096, 'x'));
    // Closing flushes the bytes to disk; until then the wipe could find an empty file.
    junk.close();

    bool threw = false;
    // Caught by hand because the message matters too: it has to name the language whose file is
    // still full.
    try {
        LocalDb::instance().wipeUserData();
    } catch (const std::exception &e) {
        threw = true;
        QVERIFY(QString::fromUtf8(e.what()).contains(QStringLiteral("zh")));
    }
    QVERIFY(threw);
    // The files that could be cleared were, also the one after the failing file.
    verifyWiped(open.db(), QStringLiteral("de (open)"));
    // The error comes only after all files have been tried. Stopping at the first failure would
    // leave the previous user's rows in this one.
    auto tr = openOfflineDb(folder + QStringLiteral("/offline_tr.db"));
    verifyWiped(*tr, QStringLiteral("tr"));
}

QV_TEST(LocalDbTest)
#include "local_db_test.moc"
