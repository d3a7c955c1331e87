// Measures the content-pack import against a bare prepared insert of the same rows, and a level's
// update and the practice queries on a database of 100,000 questions (five levels; a larger bank
// spreads its questions over the five levels alike). Run it on a Release or RelWithDebInfo build:
//   build/bench/bench_pack_import [questions=20000] [words=5000] [bank=100000]
#include "bench_pack_data.h"
#include "core/app_paths.h"
#include "db/content_repository.h"
#include "db/local_db.h"
#include "db/pack_import.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <SQLiteCpp/SQLiteCpp.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sqlite3.h>
#include <variant>

namespace {

using benchpack::kCategories;
using benchpack::makePack;
using benchpack::writeFile;

// Both the import and the bare insert run this often, each run into a new database file. The count
// is odd, so median() returns a true middle value.
constexpr int kRepeats = 5;
constexpr int kQueryRuns = 50;
// The index is used as the level number throughout main: kLevels[4] is "C1" and goes with
// level_4.json, the file the update step imports again.
const char *const kLevels[] = { "A1", "A2", "B1", "B2", "C1" };

// The rows as plain values, converted before the clock starts: the bare insert measures binding
// and stepping only.
using Value = std::variant<std::monostate, qint64, double, std::string>;
using Row = std::vector<Value>;

// Turns one JSON cell into the value bindRow will bind: booleans become 0 or 1, lists and objects
// become compact JSON text, and null becomes SQL NULL. QJsonArray::at gives an undefined value
// past the end, so a row shorter than expected is filled up with NULLs as well.
Value plain(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Bool:
        return qint64(v.toBool());
    case QJsonValue::Double: {
        const double d = v.toDouble();
        // JSON has one number type, so whole numbers are told apart by value: 3.0 is bound as the
        // integer 3, while 2.5 stays a double.
        if (d == std::trunc(d))
            return qint64(d);
        return d;
    }
    case QJsonValue::String:
        return v.toString().toStdString();
    case QJsonValue::Array:
        return QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact).toStdString();
    case QJsonValue::Object:
        return QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact).toStdString();
    default:
        return std::monostate();
    }
}

// Builds each row in the column order of the INSERT statements in bareInsertUs: the id, the level,
// then the remaining cells as the pack orders them. The level is not read from the row, so it is
// slipped in as "A1", the level main imports this pack under. Rows are appended; the vectors are
// not cleared first.
void bareRows(const QJsonObject &pack, std::vector<Row> &questions, std::vector<Row> &words)
{
    const QJsonObject data = pack.value("data").toObject();
    for (const QJsonValue &e : data.value("questions").toArray()) {
        const QJsonArray a = e.toArray();
        Row r;
        r.push_back(plain(a.at(0)));
        r.push_back(std::string("A1"));
        // Id, level and 20 cells make 22 values, one for each placeholder of the questions
        // statement; its last column, extra, is a literal 0 there.
        for (int p = 1; p <= 20; ++p)
            r.push_back(plain(a.at(p)));
        questions.push_back(std::move(r));
    }
    for (const QJsonValue &e : data.value("vocab").toArray()) {
        const QJsonArray a = e.toArray();
        Row r;
        r.push_back(plain(a.at(0)));
        r.push_back(std::string("A1"));
        // Id, level and 16 cells make the 18 values of the vocab statement. A change to either
        // column list has to change the matching loop bound too.
        for (int p = 1; p <= 16; ++p)
            r.push_back(plain(a.at(p)));
        words.push_back(std::move(r));
    }
}

// Binds a value to every position, NULL included. That matters because sqlite3_reset keeps old
// bindings: a skipped NULL would leave the previous row's value in place.
void bindRow(sqlite3_stmt *st, const Row &row)
{
    for (size_t i = 0; i < row.size(); ++i) {
        // SQLite numbers its parameters from 1, the row's values from 0.
        const int idx = int(i + 1);
        const Value &v = row[i];
        if (std::holds_alternative<qint64>(v))
            sqlite3_bind_int64(st, idx, std::get<qint64>(v));
        else if (std::holds_alternative<double>(v))
            sqlite3_bind_double(st, idx, std::get<double>(v));
        else if (std::holds_alternative<std::string>(v)) {
            const std::string &s = std::get<std::string>(v);
            // SQLITE_STATIC makes SQLite use the string's own memory without copying it. The row
            // must therefore stay alive and unchanged until the statement has been stepped;
            // insertAll holds to this by stepping while it still refers to the row.
            sqlite3_bind_text(st, idx, s.data(), int(s.size()), SQLITE_STATIC);
        } else
            sqlite3_bind_null(st, idx);
    }
}

// Prepares the statement once and reuses it for all rows, through the C interface directly. It
// opens no transaction of its own; the caller has to hold one. Any failure ends the program
// through qFatal, so a time is never reported for a partial insert.
void insertAll(sqlite3 *db, const char *sql, const std::vector<Row> &rows)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        qFatal("prepare: %s", sqlite3_errmsg(db));
    for (const Row &r : rows) {
        bindRow(st, r);
        if (sqlite3_step(st) != SQLITE_DONE)
            qFatal("step: %s", sqlite3_errmsg(db));
        // A statement that has been stepped accepts new bindings only after a reset; without it
        // the next row's binds would be refused.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

// BEGIN IMMEDIATE to COMMIT of the same question and word rows into a fresh file.
qint64 bareInsertUs(const QString &path, const std::vector<Row> &questions, const std::vector<Row> &words)
{
    // Opened before the clock starts, so creating the file and whatever openOfflineDb does stay
    // out of the measured time.
    auto db = openOfflineDb(path);
    QElapsedTimer t;
    t.start();
    // One transaction spans both tables. Without it each row would commit on its own, and the
    // figure would mostly show the cost of commits.
    db->exec("BEGIN IMMEDIATE");
    insertAll(db->getHandle(),
        "INSERT OR REPLACE INTO questions (id, level, category_id, subcategory, q_type, prompt_de, prompt_en, "
        "prompt_fa, options, options_en, options_de, correct_index, accept_answer, expl_fa, expl_en, expl_de, "
        "image_url, clock_hour, clock_minute, vocab_id, hint_fa, de_unavailable, extra) "
        "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0)",
        questions);
    insertAll(db->getHandle(),
        "INSERT OR REPLACE INTO vocab (id, level, word_de, article, plural, tr_fa, tr_en, expl_de, ex_de, ex_fa, "
        "ex_en, sort, examples, syn, ant, pos, conj, pron) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
        words);
    db->exec("COMMIT");
    return t.nsecsElapsed() / 1000;
}

// Takes a copy, so the caller's list keeps its order. The list must not be empty. For an even
// count it returns the upper of the two middle values: with 50 runs, index 25, the 26th smallest.
template <typename T> T median(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <typename F> double medianMs(F f)
{
    std::vector<qint64> ns;
    f(); // warm the page cache and the statement path once
    for (int i = 0; i < kQueryRuns; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        ns.push_back(t.nsecsElapsed());
    }
    return double(median(ns)) / 1e6;
}

// The counting statements as they ran over the questions table before the kept counts, for the
// before-and-after figures.
const char kBenchGlob[] = "q.prompt_de NOT GLOB '*[\"\u201C\u00AB\u201E]*[\u0622-\u06CC]*'";

// Gives the language filter as text to append to a WHERE clause: nothing but a space for "fa", the
// quote test for "en", and both the de_unavailable test and the quote test for "de". The text for
// "de" starts without a space, so the statement before it must end with one.
QString benchLanguageClauses(const char *ui)
{
    QString out;
    if (QByteArray(ui) == "de")
        out += QStringLiteral("AND q.de_unavailable = 0");
    out += QLatin1Char(' ');
    // The pattern matches a prompt holding one of the four quote marks with a character of the
    // given Arabic-script range somewhere after it; NOT GLOB leaves such prompts out.
    if (QByteArray(ui) != "fa")
        out += QStringLiteral("AND ") + QString::fromUtf8(kBenchGlob);
    return out;
}

// The placeholders come in the order level, category, and the level's is there only with
// withLevel. Callers must pass their values to match: { "B1", 3 } with it, { 3 } without.
QString directCountSql(const char *ui, bool withLevel)
{
    QString sql = QStringLiteral("SELECT COUNT(*) AS c FROM questions q WHERE q.extra = 0");
    if (withLevel)
        sql += QStringLiteral(" AND q.level = ?");
    sql += QStringLiteral(" AND q.category_id = ?");
    if (QByteArray(ui) == "de")
        sql += QStringLiteral(" AND q.de_unavailable = 0");
    if (QByteArray(ui) != "fa")
        sql += QStringLiteral(" AND ") + QString::fromUtf8(kBenchGlob);
    return sql;
}

QString directCategoriesSql(const char *ui)
{
    return QStringLiteral("SELECT c.*, COUNT(q.id) AS n FROM categories c JOIN questions q ON q.category_id = c.id "
                          "WHERE q.level = ? AND q.extra = 0 ")
        + benchLanguageClauses(ui) + QStringLiteral(" GROUP BY c.id ORDER BY c.sort, c.id");
}

// A question found in both mastered and mistakes counts as wrong and not as ok. The left joins
// keep questions found in neither, which add 0 to both sums.
QString directProgressSql(const char *ui)
{
    return QStringLiteral("SELECT q.category_id AS c, SUM(CASE WHEN w.question_id IS NOT NULL THEN 1 ELSE 0 END) AS "
                          "wrong, SUM(CASE WHEN w.question_id IS NULL AND m.question_id IS NOT NULL THEN 1 ELSE 0 END) "
                          "AS ok FROM questions q LEFT JOIN mastered m ON m.question_id = q.id LEFT JOIN mistakes w "
                          "ON w.question_id = q.id WHERE q.level = ? AND q.extra = 0 ")
        + benchLanguageClauses(ui) + QStringLiteral(" GROUP BY q.category_id");
}

// Steps a statement with its values to the end; the sum of the first column of every row.
qint64 runDirect(SQLite::Database &db, const QString &sql, const QVariantList &values)
{
    // Prepared anew on each call, so the "before" times include preparing the statement as well as
    // running it.
    SQLite::Statement st(db, sql.toStdString());
    for (int i = 0; i < values.size(); ++i) {
        if (values[i].typeId() == QMetaType::QString)
            st.bind(i + 1, values[i].toString().toStdString());
        else
            st.bind(i + 1, int64_t(values[i].toLongLong()));
    }
    qint64 sum = 0;
    // Reads through all rows, so a grouped statement is timed to its end. For a plain COUNT(*)
    // there is a single row, and the sum is the count itself.
    while (st.executeStep())
        sum += st.getColumn(0).getInt64();
    return sum;
}

void printPlan(SQLite::Database &db, const char *label, const QString &sql)
{
    std::printf("  plan of %s:\n", label);
    // EXPLAIN QUERY PLAN does not run the query, so the placeholders can stay unbound. Column 3
    // holds the readable description of each step.
    SQLite::Statement st(db, ("EXPLAIN QUERY PLAN " + sql).toStdString());
    while (st.executeStep())
        std::printf("    %s\n", st.getColumn(3).getText());
}

} // namespace

// Runs two independent halves: the import comparison on files of its own, then the queries on
// big.db, which is filled, given progress, updated and only then handed to LocalDb. QV_BENCH_PART
// picks one half; any other value, or none, runs both.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int questionCount = argc > 1 ? QByteArray(argv[1]).toInt() : 20000;
    const int wordCount = argc > 2 ? QByteArray(argv[2]).toInt() : 5000;
    // At least 5, so that each level gets one question or more. The division below drops a
    // remainder: 100,003 gives 20,000 per level.
    const int bankCount = std::max(5, argc > 3 ? QByteArray(argv[3]).toInt() : 100000);
    const int perLevel = bankCount / 5;
    QTemporaryDir dir;
    // Points the app's support directory at the temporary one before any database is opened.
    AppPaths::setSupportDir(dir.path());
    // QV_BENCH_PART=import or =queries runs one half (for profiling).
    const QByteArray part = qgetenv("QV_BENCH_PART");
    std::printf("SQLite %s, threadsafe=%d\n", sqlite3_libversion(), sqlite3_threadsafe());

    // 1. Import against a bare insert of the same rows.
    if (part != "queries") {
        const QJsonObject pack = makePack(1, questionCount, wordCount, 42);
        const QString packPath = dir.filePath("pack_A1.json");
        const qint64 packBytes = writeFile(packPath, pack);
        std::vector<Row> qRows, wRows;
        bareRows(pack, qRows, wRows);
        const double rows = double(qRows.size() + wRows.size());

        std::vector<qint64> importInsert, importTotal, importParse, bare;
        for (int r = 0; r < kRepeats; ++r) {
            const QString importDb = dir.filePath(QStringLiteral("import_%1.db").arg(r));
            PackImportStats stats;
            QElapsedTimer t;
            t.start();
            const auto result = importPackFile(importDb, packPath, "A1", packBytes, &stats);
            importTotal.push_back(t.nsecsElapsed() / 1000);
            if (result)
                qFatal("import failed: %s", qPrintable(*result));
            importInsert.push_back(stats.insertUs);
            importParse.push_back(stats.readParseUs);
            // Import and bare insert take turns within one loop, so a slow spell of the machine
            // tends to fall on both.
            bare.push_back(bareInsertUs(dir.filePath(QStringLiteral("bare_%1.db").arg(r)), qRows, wRows));
        }
        const double importInsertS = median(importInsert) / 1e6;
        const double importTotalS = median(importTotal) / 1e6;
        const double bareS = median(bare) / 1e6;
        std::printf("\npack: %d questions, %d words, %.1f MB JSON (median of %d runs)\n", questionCount, wordCount,
            packBytes / 1e6, kRepeats);
        std::printf("  importPackFile insert work   %8.0f rows/s  (%.3f s, BEGIN IMMEDIATE..COMMIT)\n",
            rows / importInsertS, importInsertS);
        std::printf("  bare prepared insert         %8.0f rows/s  (%.3f s)\n", rows / bareS, bareS);
        // This ratio compares speeds, the next line compares times, so they are inverses: 0.4 s
        // for the import against 0.2 s bare prints 0.50 here and 2.00x below.
        std::printf("  ratio import/bare            %8.2f\n", bareS / importInsertS);
        std::printf("  import insert time against the bare insert: %.2fx\n", importInsertS / bareS);
        std::printf("  importPackFile whole call    %8.0f rows/s  (%.3f s, with reading and parsing the file)\n",
            rows / importTotalS, importTotalS);
        std::printf("    of which reading and parsing %.3f s; the rest opens the file and checkpoints on close\n",
            median(importParse) / 1e6);
    }
    if (part == "import")
        return 0;

    // 2. Practice queries on the bank (five levels of a fifth each).
    const QString bigDb = dir.filePath("big.db");
    for (int l = 0; l < 5; ++l) {
        const QString path = dir.filePath(QStringLiteral("level_%1.json").arg(l));
        // Each level starts its own block of ids and has its own seed: with 20,000 per level the
        // blocks start at 1, 20,001, 40,001 and so on.
        const qint64 bytes = writeFile(path, makePack(1 + l * perLevel, perLevel, 1000, 100 + l));
        if (const auto result = importPackFile(bigDb, path, kLevels[l], bytes))
            qFatal("import failed: %s", qPrintable(*result));
    }
    {
        // Some progress, as a learner who practised a while would have.
        auto db = openOfflineDb(bigDb);
        // Multiples of 77 land in both tables, so the progress counts also meet questions that are
        // mastered and mistaken at once.
        db->exec("INSERT OR IGNORE INTO mastered SELECT id FROM questions WHERE id % 7 = 0");
        db->exec("INSERT OR IGNORE INTO mistakes (question_id) SELECT id FROM questions WHERE id % 11 = 0");
    }
    {
        // A level's update on that file: its questions and 1,000 words replaced.
        const QString path = dir.filePath(QStringLiteral("level_4.json"));
        const qint64 bytes = QFileInfo(path).size();
        std::vector<qint64> insert, whole;
        // C1 is already in the file before the first run, so all three runs replace existing rows.
        for (int r = 0; r < 3; ++r) {
            PackImportStats stats;
            QElapsedTimer t;
            t.start();
            if (const auto result = importPackFile(bigDb, path, kLevels[4], bytes, &stats))
                qFatal("import failed: %s", qPrintable(*result));
            whole.push_back(t.nsecsElapsed() / 1000);
            insert.push_back(stats.insertUs);
        }
        std::printf("\nreplacing level C1 of %d questions: insert work %.3f s, whole call %.3f s (median of 3)\n",
            5 * perLevel, median(insert) / 1e6, median(whole) / 1e6);
    }
    LocalDb::instance().adopt(openOfflineDb(bigDb), "de", bigDb);
    auto &repo = ContentRepository::instance();
    const qint64 total = LocalDb::instance().db().execAndGet("SELECT COUNT(*) FROM questions").getInt64();
    // A fixed seed draws the same ids on every start. bounded() excludes its upper limit, so
    // adding 1 gives 1 to 5 * perLevel; an id may come up twice.
    QRandomGenerator rng(7);
    QList<qint64> ids;
    for (int i = 0; i < 50; ++i)
        ids << 1 + rng.bounded(5 * perLevel);

    std::printf("\nqueries on %lld questions (median of %d runs)\n", static_cast<long long>(total), kQueryRuns);
    qint64 n = 0;
    SQLite::Database &conn = LocalDb::instance().db();
    // Before: the statements over the questions table; after: the repository's, over the kept counts.
    std::printf("  before  countQuestions(level, category, en)   %8.3f ms\n", medianMs([&] {
        n = runDirect(conn, directCountSql("en", true), { QStringLiteral("B1"), 3 });
    }));
    std::printf("  before  countQuestions(category, de, all)     %8.3f ms\n",
        medianMs([&] { n = runDirect(conn, directCountSql("de", false), { 3 }); }));
    for (const char *ui : { "en", "fa" })
        std::printf("  before  categoriesWithCounts(level, %s)       %8.3f ms\n", ui, medianMs([&] {
            // The old topic list took two statements, one for the counts and one for the progress;
            // their times are measured together.
            n = runDirect(conn, directCategoriesSql(ui), { QStringLiteral("B1") })
                + runDirect(conn, directProgressSql(ui), { QStringLiteral("B1") });
        }));
    std::printf("  after   countQuestions(level, category, en)   %8.3f ms\n",
        medianMs([&] { n = repo.countQuestions(3, "en", QStringLiteral("B1")); }));
    std::printf("  after   countQuestions(category, de, all)     %8.3f ms\n",
        medianMs([&] { n = repo.countQuestions(3, "de"); }));
    std::printf("  after   categoriesWithCounts(level, en)       %8.3f ms\n",
        medianMs([&] { n = repo.categoriesWithCounts(QStringLiteral("B1"), "en").size(); }));
    std::printf("  after   categoriesWithCounts(level, fa)       %8.3f ms\n",
        medianMs([&] { n = repo.categoriesWithCounts(QStringLiteral("B1"), "fa").size(); }));
    std::printf("  questionsByIds(50 ids)                        %8.3f ms\n",
        medianMs([&] { n = repo.questionsByIds(ids).size(); }));

    // Every count the kept rows give equals the count over the questions table.
    bool same = true;
    for (const char *ui : { "fa", "en", "de" }) {
        for (int l = 0; l < 5; ++l) {
            const QString level = QString::fromLatin1(kLevels[l]);
            for (const PracticeCategory &c : repo.categoriesWithCounts(level, ui)) {
                // Once same is false, && skips the remaining comparisons and the result stays
                // false.
                same = same && c.n == runDirect(conn, directCountSql(ui, true), { level, c.id });
                same = same && c.n == repo.countQuestions(c.id, ui, level);
            }
        }
        // Asks for every category number, so one without questions is compared as well.
        for (int c = 1; c <= kCategories; ++c)
            same = same && repo.countQuestions(c, ui) == runDirect(conn, directCountSql(ui, false), { c });
    }
    const qint64 directWrong = runDirect(conn,
        QStringLiteral("SELECT COUNT(*) FROM questions q JOIN mistakes w ON "
                       "w.question_id = q.id WHERE q.level = ? AND q.extra = 0"),
        { QStringLiteral("B1") });
    qint64 keptWrong = 0;
    // Uses "fa" because that language adds no filter, just as the direct statement above has none;
    // another language could leave questions out of the sum.
    for (const PracticeCategory &c : repo.categoriesWithCounts(QStringLiteral("B1"), "fa"))
        keptWrong += c.wrong;
    same = same && directWrong == keptWrong;
    std::printf("  kept counts equal the direct counts: %s\n", same ? "yes" : "NO");

    printPlan(conn, "the direct level count", directCountSql("en", true));
    printPlan(conn, "the direct count over all levels", directCountSql("de", false));
    printPlan(conn, "the direct topic counts", directCategoriesSql("en"));
    printPlan(conn, "the direct topic progress", directProgressSql("en"));
    // This statement and the next are written out here, not taken from the repository: a query
    // changed there does not change the plan printed here.
    printPlan(conn, "countQuestions now",
        QStringLiteral("SELECT SUM(t.n) AS c FROM question_tally t WHERE t.level = ? AND t.category_id = ? AND "
                       "t.quote_ok = 1"));
    printPlan(conn, "categoriesWithCounts now",
        QStringLiteral(
            "SELECT c.*, SUM(t.n) AS n, SUM(t.ok) AS ok, SUM(t.wrong) AS wrong FROM categories c JOIN "
            "question_tally t ON t.category_id = c.id WHERE t.level = ? AND t.quote_ok = 1 GROUP BY t.category_id "
            "HAVING SUM(t.n) > 0 ORDER BY c.sort, c.id"));
    Q_UNUSED(n);
    // Drops the instance while the temporary directory still exists; dir removes its files when
    // main returns. conn must not be used after this.
    LocalDb::resetInstance();
    return 0;
}
