/*
 * Reads a JSON pack file and replaces one level's questions and words in a language database with
 * it, inside a single transaction. A reply that is not a successful pack ends the import before
 * the database is opened. Rows go through one reused insert statement per table that binds texts
 * straight from the parsed file, so the file's bytes and the parser must outlive those statements.
 * Where the triggers can be turned off, the kept counts are recomputed before the commit. The
 * coroutine at the end runs the import on a worker thread and passes its result or exception to
 * the awaiter.
 */
#include "db/pack_import.h"

#include "db/local_db.h"
#include "db/pack_json.h"
#include "db/sql_values.h"

#include <QCoroFuture>
#include <QElapsedTimer>
#include <QFile>
#include <QtConcurrent>
#include <SQLiteCpp/SQLiteCpp.h>
#include <cmath>
#include <exception>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <vector>

// Returned when the file does not parse as JSON or its root is not an object.
const char kPackInvalidReplyText[] = "پاسخ نامعتبر از سرور دریافت شد.";
// Returned when the reply does not report success and carries no message of its own.
const char kPackGenericErrorText[] = "خطایی رخ داد. دوباره تلاش کنید.";

namespace {

using Json = PackJson;
using Index = PackJson::Index;
using Kind = PackJson::Kind;

// Least number of positions a question array must have; positions 0 to 20 are read and anything
// after them is ignored.
constexpr uint32_t kQuestionFields = 21;
// Least number of positions a word array must have (0 to 11); positions 12 to 16 are optional and
// stored as NULL when absent.
constexpr uint32_t kVocabFields = 12;

// Raised inside the transaction, the message comes back as an "internal:" text after a rollback;
// raised before it, the exception reaches the caller.
[[noreturn]] void fail(const std::string &what)
{
    throw std::runtime_error(what);
}

// One insert statement reused for every row of a table. Texts of the pack are bound in place (they
// stay in memory until the import ends); JSON text of lists goes into a buffer per parameter that
// is reused row after row.
class RowInsert {
public:
    RowInsert(sqlite3 *db, const Json &json, const char *sql)
        : m_db(db)
        , m_json(json)
    {
        // The persistent flag tells SQLite that the statement will be kept and run many times.
        const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr);
        if (rc != SQLITE_OK)
            throw SQLite::Exception(db, rc);
        // SQLite numbers parameters from 1, so one extra slot lets the parameter number index the
        // buffers directly; slot 0 stays unused.
        m_buffers.resize(size_t(sqlite3_bind_parameter_count(m_stmt)) + 1);
    }
    ~RowInsert() { sqlite3_finalize(m_stmt); }
    RowInsert(const RowInsert &) = delete;
    RowInsert &operator=(const RowInsert &) = delete;

    void null(int i) { check(sqlite3_bind_null(m_stmt, i)); }
    void integer(int i, qint64 v) { check(sqlite3_bind_int64(m_stmt, i, v)); }
    // Bytes that outlive the statement's next run (the pack, or a constant of the caller).
    void text(int i, std::string_view utf8)
    {
        // SQLITE_STATIC makes SQLite keep the pointer instead of copying, so the bytes must stay
        // unchanged until run() has stepped the statement.
        check(sqlite3_bind_text(m_stmt, i, utf8.data(), int(utf8.size()), SQLITE_STATIC));
    }
    // For texts that exist only as a QString: the UTF-8 copy lives in the parameter's own buffer,
    // so it is still there when run() executes.
    void ownText(int i, const QString &s)
    {
        std::string &b = m_buffers[size_t(i)];
        b = s.toStdString();
        text(i, b);
    }
    void json(int i, Index v)
    {
        std::string &b = m_buffers[size_t(i)];
        // appendJson adds to the end, so without the clear the previous row's text would stay in
        // front of this one.
        b.clear();
        m_json.appendJson(b, v);
        text(i, b);
    }

    // A pack value stored as it comes: a number as a number (whole numbers as integers), a text as
    // a text, null as NULL, true/false as 1/0; a list or object as its JSON text.
    void value(int i, Index v)
    {
        // Tested before kind() is called, because callers also pass Json::kNone for entries a row
        // does not have.
        if (m_json.isNull(v)) {
            null(i);
            return;
        }
        switch (m_json.kind(v)) {
        case Kind::Null:
            null(i);
            break;
        case Kind::True:
        case Kind::False:
            integer(i, m_json.kind(v) == Kind::True ? 1 : 0);
            break;
        case Kind::Number: {
            if (m_json.isInteger(v)) {
                integer(i, m_json.integer(v));
                break;
            }
            const double d = m_json.number(v);
            // A number with no fractional part becomes an integer, so 3.0 is stored as 3 while 2.5
            // stays a double. The magnitude limit keeps the cast within the range of qint64; 1e300
            // is whole but is bound as a double.
            if (d == std::trunc(d) && std::fabs(d) < 9223372036854775807.0)
                integer(i, qint64(d));
            else
                check(sqlite3_bind_double(m_stmt, i, d));
            break;
        }
        case Kind::String:
            text(i, m_json.text(v));
            break;
        case Kind::Array:
        case Kind::Object:
            json(i, v);
            break;
        }
    }

    void run()
    {
        const int rc = sqlite3_step(m_stmt);
        // The reset comes before the result is checked, so the statement is ready for new bindings
        // even after a failed row. A reset keeps the old bindings, which is why the insert
        // functions bind every parameter for each row.
        sqlite3_reset(m_stmt);
        if (rc != SQLITE_DONE)
            throw SQLite::Exception(m_db, rc);
    }

private:
    void check(int rc)
    {
        if (rc != SQLITE_OK)
            throw SQLite::Exception(m_db, rc);
    }

    sqlite3 *m_db;
    const Json &m_json;
    sqlite3_stmt *m_stmt = nullptr;
    std::vector<std::string> m_buffers;
};

bool isKind(const Json &j, Index v, Kind k)
{
    // The kNone test must come first, so that the result of a lookup that found nothing can be
    // passed in and simply gives false.
    return v != Json::kNone && j.kind(v) == k;
}

// An id decides which row a question or word replaces; a missing one would make SQLite invent a
// row id, so such an entry fails the import instead.
void requireId(const Json &j, Index id, const char *what, uint32_t index)
{
    if (j.isNull(id))
        fail(std::string(what) + " " + std::to_string(index) + " has no id");
}

// Categories are shared by the levels, so nothing is deleted first: a listed category replaces its
// row, and one the pack does not list stays.
void insertCategories(sqlite3 *db, const Json &j, Index categories)
{
    if (!isKind(j, categories, Kind::Array))
        fail("categories is not a list");
    RowInsert ins(db, j,
        "INSERT OR REPLACE INTO categories (id, slug, name_fa, name_de, name_en, icon, color, sort) "
        "VALUES (?,?,?,?,?,?,?,?)");
    // The order must match the column list of the statement above, since key k fills parameter k +
    // 1.
    static const char *const keys[] = { "id", "slug", "name_fa", "name_de", "name_en", "icon", "color", "sort" };
    for (uint32_t n = 0; n < j.size(categories); ++n) {
        const Index c = j.element(categories, n);
        if (!isKind(j, c, Kind::Object))
            fail("category " + std::to_string(n) + " is not an object");
        for (int k = 0; k < 8; ++k)
            ins.value(k + 1, j.member(c, keys[k]));
        ins.run();
    }
}

void insertSubcategoryNames(sqlite3 *db, const Json &j, Index names)
{
    RowInsert ins(db, j, "INSERT OR REPLACE INTO sub_i18n (name_fa, en, de) VALUES (?,?,?)");
    // Unlike the other lists, the names may be missing or of another kind; the import then goes on
    // and the stored names stay as they are.
    if (!isKind(j, names, Kind::Object))
        return;
    for (uint32_t n = 0; n < j.size(names); ++n) {
        const Index pair = j.memberValue(names, n);
        if (!isKind(j, pair, Kind::Array))
            fail("subcategory_i18n entry is not a list");
        ins.text(1, j.text(j.memberKey(names, n)));
        // The pair holds the English name, then the German one. A shorter list leaves the rest
        // NULL: ["Food"] sets en and stores no de.
        ins.value(2, j.size(pair) >= 1 ? j.element(pair, 0) : Json::kNone);
        ins.value(3, j.size(pair) >= 2 ? j.element(pair, 1) : Json::kNone);
        ins.run();
    }
}

// Replaces by id and returns the number of entries in the pack, not of rows: two entries with the
// same id count as 2 but leave one row. A single malformed entry throws and so undoes the whole
// import.
qint64 insertQuestions(sqlite3 *db, const Json &j, Index questions, std::string_view level)
{
    if (!isKind(j, questions, Kind::Array))
        fail("questions is not a list");
    RowInsert ins(db, j,
        "INSERT OR REPLACE INTO questions (id, level, category_id, subcategory, q_type, prompt_de, prompt_en, "
        "prompt_fa, options, options_en, options_de, correct_index, accept_answer, expl_fa, expl_en, expl_de, "
        "image_url, clock_hour, clock_minute, vocab_id, hint_fa, de_unavailable, extra) "
        "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0)");
    const uint32_t count = j.size(questions);
    for (uint32_t n = 0; n < count; ++n) {
        const Index a = j.element(questions, n);
        const uint32_t size = isKind(j, a, Kind::Array) ? j.size(a) : 0;
        if (size < kQuestionFields)
            fail("question " + std::to_string(n) + " has " + std::to_string(size) + " fields, needs "
                + std::to_string(kQuestionFields));
        requireId(j, j.element(a, 0), "question", n);
        ins.value(1, j.element(a, 0));
        ins.text(2, level);
        // The level is not part of the array but takes parameter 2, so from here on position p
        // goes to parameter p + 2: position 1 fills parameter 3 and position 20 fills parameter
        // 22.
        for (uint32_t p = 1; p <= 6; ++p) // category_id, subcategory, q_type, prompts
            ins.value(int(p) + 2, j.element(a, p));
        ins.json(9, j.element(a, 7)); // options, always JSON text ("null" too)
        for (uint32_t p = 8; p <= 9; ++p) { // translated options, NULL when absent
            const Index v = j.element(a, p);
            if (j.isNull(v))
                ins.null(int(p) + 2);
            else
                ins.json(int(p) + 2, v);
        }
        for (uint32_t p = 10; p <= 20; ++p) // correct_index ... de_unavailable
            ins.value(int(p) + 2, j.element(a, p));
        ins.run();
    }
    return count;
}

// Works like insertQuestions, with the same shift of p + 2 for positions 1 to 11, but accepts
// arrays of differing length because the last five fields are optional.
qint64 insertVocab(sqlite3 *db, const Json &j, Index vocab, std::string_view level)
{
    if (!isKind(j, vocab, Kind::Array))
        fail("vocab is not a list");
    RowInsert ins(db, j,
        "INSERT OR REPLACE INTO vocab (id, level, word_de, article, plural, tr_fa, tr_en, expl_de, ex_de, ex_fa, "
        "ex_en, sort, examples, syn, ant, pos, conj, pron) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    const uint32_t count = j.size(vocab);
    for (uint32_t n = 0; n < count; ++n) {
        const Index a = j.element(vocab, n);
        const uint32_t size = isKind(j, a, Kind::Array) ? j.size(a) : 0;
        if (size < kVocabFields)
            fail("word " + std::to_string(n) + " has " + std::to_string(size) + " fields, needs "
                + std::to_string(kVocabFields));
        requireId(j, j.element(a, 0), "word", n);
        ins.value(1, j.element(a, 0));
        ins.text(2, level);
        for (uint32_t p = 1; p <= 10; ++p) // word_de ... sort
            ins.value(int(p) + 2, j.element(a, p));
        ins.json(13, j.element(a, 11)); // examples, always JSON text
        // Keeps reads inside the array: for a word of 12 fields at(12) gives kNone, which the
        // checks below turn into NULL.
        const auto at = [&](uint32_t p) { return p < size ? j.element(a, p) : Json::kNone; };
        const auto nonEmptyList = [&](Index v) { return isKind(j, v, Kind::Array) && j.size(v) > 0; };
        const auto nonEmptyText = [&](Index v) { return isKind(j, v, Kind::String) && !j.text(v).empty(); };
        // Empty lists and empty texts are stored as NULL, so these columns hold either real
        // content or nothing. A value of the wrong kind is dropped the same way instead of failing
        // the import.
        nonEmptyList(at(12)) ? ins.json(14, at(12)) : ins.null(14);
        nonEmptyList(at(13)) ? ins.json(15, at(13)) : ins.null(15);
        nonEmptyText(at(14)) ? ins.text(16, j.text(at(14))) : ins.null(16);
        isKind(j, at(15), Kind::Object) ? ins.json(17, at(15)) : ins.null(17);
        nonEmptyText(at(16)) ? ins.text(18, j.text(at(16))) : ins.null(18);
        ins.run();
    }
    return count;
}

// Rows a statement deleted.
qint64 execBound(SQLite::Database &db, const char *sql, const QString &level)
{
    SQLite::Statement st(db, sql);
    st.bind(1, level.toStdString());
    return st.exec();
}

// Triggers keep the question counts, round keys and the words' change count per row, which took
// most of an import's time (and a statement journal per row on a file that already has levels).
// The import turns them off on its own connection and brings those up to date once, from the
// tables, inside its transaction.
bool importWithoutTriggers(SQLite::Database &db)
{
    // With a trigger the recount calls do not stand in for, the triggers stay on and do their work
    // row by row; the caller then skips the recounts.
    if (!contentTriggersAreKnown(db))
        return false;
    // SQLite writes the resulting state back here, and only a confirmed 0 counts as off. The
    // setting belongs to this connection, which the import closes when it ends, so it is not
    // turned back on.
    int enabled = 1;
    const int rc = sqlite3_db_config(db.getHandle(), SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, &enabled);
    return rc == SQLITE_OK && enabled == 0;
}

// The other levels whose questions the pack's rows will replace (a question that moved levels):
// their counts change too.
std::vector<std::optional<std::string>> levelsTakenFrom(
    SQLite::Database &db, const Json &j, Index questions, std::string_view level)
{
    // Builds a JSON array of the pack's ids, such as [12,40], so that a single bound text can
    // carry any number of them into the query.
    std::string ids = "[";
    if (isKind(j, questions, Kind::Array)) {
        for (uint32_t n = 0; n < j.size(questions); ++n) {
            const Index a = j.element(questions, n);
            if (!isKind(j, a, Kind::Array) || j.size(a) == 0 || j.isNull(j.element(a, 0)))
                continue; // fails the insert later
            if (ids.size() > 1)
                ids += ',';
            j.appendJson(ids, j.element(a, 0));
        }
    }
    ids += ']';
    // IS NOT also matches rows whose level is NULL, which <> would leave out. If the pack for A1
    // holds question 12 and the file has it under A2, the result is A2.
    SQLite::Statement st(db,
        "SELECT DISTINCT level FROM questions WHERE extra = 0 AND level IS NOT ?1 "
        "AND id IN (SELECT value FROM json_each(?2))");
    st.bind(1, std::string(level));
    // Bound without a copy, so ids must stay alive and unchanged until the last row is read.
    st.bindNoCopy(2, ids);
    std::vector<std::optional<std::string>> out;
    while (st.executeStep()) {
        const SQLite::Column c = st.getColumn(0);
        out.push_back(c.isNull() ? std::nullopt : std::optional<std::string>(c.getString()));
    }
    return out;
}

// Carries either the import's return value or the exception it threw from the worker to the
// awaiting coroutine.
struct ImportOutcome {
    std::optional<QString> result;
    std::exception_ptr error;
};

} // namespace

// Returns none once the import is committed, and otherwise a text: the reply's own failure, or
// "internal:" plus the reason after a rollback. An unreadable file, a malformed message or data
// member, or a database that cannot be opened throws instead.
std::optional<QString> importPackFile(
    const QString &dbPath, const QString &packPath, const QString &level, qint64 byteCount, PackImportStats *stats)
{
    QElapsedTimer timer;
    timer.start();

    QFile file(packPath);
    if (!file.open(QIODevice::ReadOnly))
        fail("cannot read the pack file " + packPath.toStdString() + ": " + file.errorString().toStdString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        fail("cannot read the pack file " + packPath.toStdString() + ": " + file.errorString().toStdString());
    file.close();

    Json json;
    if (!json.parse(bytes) || json.kind(json.root()) != Kind::Object)
        return QString::fromUtf8(kPackInvalidReplyText);
    const Index root = json.root();

    // Only a JSON true counts as success; a 1 or the text "true" is handled as a refusal, whose
    // message is returned as the result.
    if (!isKind(json, json.member(root, "success"), Kind::True)) {
        const Index message = json.member(root, "message");
        if (json.isNull(message))
            return QString::fromUtf8(kPackGenericErrorText);
        if (json.kind(message) != Kind::String)
            fail("the pack's message is not a text");
        return json.qtext(message);
    }
    const Index data = json.member(root, "data");
    if (!isKind(json, data, Kind::Object))
        fail("the pack's data is not an object");
    if (stats)
        stats->readParseUs = timer.nsecsElapsed() / 1000;

    // Opened only after the reply has proved usable, and outside the try block, so a failure here
    // throws. The timer restarts afterwards, which keeps opening and migrating out of insertUs.
    auto db = openOfflineDb(dbPath);
    sqlite3 *handle = db->getHandle();
    const std::string levelUtf8 = level.toStdString();
    timer.restart();
    try {
        // Takes the write lock at once, so any wait for another writer happens here and the rows
        // read below cannot change before they are replaced.
        db->exec("BEGIN IMMEDIATE");
        const bool bulk = importWithoutTriggers(*db);
        const Index questionList = json.member(data, "questions");
        // Must run before the delete and the inserts: once a question is replaced, the level it
        // came from can no longer be read from the table.
        const auto otherLevels
            = bulk ? levelsTakenFrom(*db, json, questionList, levelUtf8) : std::vector<std::optional<std::string>>();
        // Extra questions from the offline-state pull are not part of any pack; they stay.
        execBound(*db, "DELETE FROM questions WHERE level = ? AND extra = 0", level);
        const qint64 wordsDeleted = execBound(*db, "DELETE FROM vocab WHERE level = ?", level);
        insertCategories(handle, json, json.member(data, "categories"));
        insertSubcategoryNames(handle, json, json.member(data, "subcategory_i18n"));
        const qint64 questions = insertQuestions(handle, json, questionList, levelUtf8);
        const qint64 words = insertVocab(handle, json, json.member(data, "vocab"), levelUtf8);
        if (bulk) {
            // The pack's own level is never in otherLevels, so each affected level is recounted
            // once. The recounts read the tables and therefore have to follow the inserts.
            recountQuestionLevel(*db, levelUtf8);
            for (const auto &other : otherLevels)
                recountQuestionLevel(*db, other);
            // Deletes and inserts both count as writes: 500 words removed and 520 added raise the
            // count by 1020.
            bumpVocabStamp(*db, wordsDeleted + words);
            // Every level: a word the pack replaces may have been another level's.
            recountVocabLevels(*db);
        }
        {
            // Records the pack in the same transaction as its content, so a rolled back import
            // leaves the earlier record of the level in place.
            RowInsert pack(handle, json,
                "INSERT OR REPLACE INTO packs (level, version, count, vocab_count, bytes, downloaded_at) "
                "VALUES (?,?,?,?,?,?)");
            pack.text(1, levelUtf8);
            pack.value(2, json.member(data, "version"));
            pack.integer(3, questions);
            pack.integer(4, words);
            pack.integer(5, byteCount);
            pack.ownText(6, nowIsoText());
            pack.run();
        }
        db->exec("COMMIT");
        // Filled only after the commit, so the time includes it and a failed import leaves these
        // three fields untouched.
        if (stats) {
            stats->insertUs = timer.nsecsElapsed() / 1000;
            stats->questions = questions;
            stats->vocab = words;
        }
    } catch (const std::exception &e) {
        // tryExec reports an error code instead of throwing, which matters when BEGIN itself
        // failed and there is no transaction to roll back.
        db->tryExec("ROLLBACK");
        return QStringLiteral("internal:") + QString::fromUtf8(e.what());
    }
    return std::nullopt;
}

// The parameters are taken by value because a coroutine may outlive the caller's arguments; the
// worker's lambda copies them again for its own thread.
QCoro::Task<std::optional<QString>> runPackImport(QString dbPath, QString packPath, QString level, qint64 byteCount)
{
    auto future = QtConcurrent::run([dbPath, packPath, level, byteCount] {
        ImportOutcome out;
        try {
            out.result = importPackFile(dbPath, packPath, level, byteCount);
        } catch (...) {
            // Caught here and rethrown after the co_await, so that the awaiter sees the original
            // exception type.
            out.error = std::current_exception();
        }
        return out;
    });
    ImportOutcome out = co_await future;
    if (out.error)
        std::rethrow_exception(out.error);
    co_return std::move(out.result);
}
