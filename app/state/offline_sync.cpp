/*
 * Holds a learner's offline answers and card grades until they are sent, and brings server
 * progress back into the local database. Answers gather as JSON lists in rows of the queue table:
 * openQueueEntry adds a row, appendAnswer fills it and closeQueueEntry marks it ready. flushQueue
 * sends the pending grades first and then the rows in batches; a row is deleted once the server
 * names its client_id in the results. pullState replaces local progress, so it declines while
 * answers are still queued. Pending grades are kept apart, as one JSON list in PrefStore, tagged
 * with the owner that currentOwner returns.
 */
#include "state/offline_sync.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "core/clock.h"
#include "core/pref_store.h"
#include "db/local_db.h"
#include "db/sql_values.h"
#include "state/app_state.h"
#include "state/client_error.h"
#include "state/stored_queue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>
#include <SQLiteCpp/SQLiteCpp.h>
#include <memory>
#include <stdexcept>

namespace {

const QString kGradesKey = QStringLiteral("qv_pending_grades");

std::unique_ptr<OfflineSync> &offlineSyncHolder()
{
    static std::unique_ptr<OfflineSync> h;
    return h;
}

QString compact(const QJsonArray &list)
{
    // The compact form writes an empty list as exactly "[]", the text that the queue's SQL
    // compares against. An indented form would make empty rows look filled.
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

// The answers of a row; none when the text is not a JSON list.
std::optional<QJsonArray> decodeAnswers(const QVariant &text)
{
    QJsonParseError err {};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toString().toUtf8(), &err);
    if (err.error != QJsonParseError::NoError || !doc.isArray())
        return std::nullopt;
    return doc.array();
}

// A server value as it is stored: whole numbers as integers, lists and maps as JSON text.
QVariant sqlOf(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Bool:
        return qint64(v.toBool() ? 1 : 0);
    case QJsonValue::Double: {
        const double d = v.toDouble();
        // JSON has a single number type, so 3.0 is stored as the integer 3 while 2.5 stays a real.
        if (d == double(qint64(d)))
            return qint64(d);
        return d;
    }
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Array:
        return compact(v.toArray());
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    default:
        // Null and undefined both become an invalid QVariant. QJsonArray::at() returns undefined
        // past the end, so a server row that is too short takes this path for its missing columns.
        return QVariant();
    }
}

QVariant orDefault(const QJsonValue &v, const QVariant &fallback)
{
    // Only an absent or null value takes the fallback; a 0 or an empty string from the server is
    // kept.
    return (v.isNull() || v.isUndefined()) ? fallback : sqlOf(v);
}

QVariant realOr(const QJsonValue &v, double fallback)
{
    if (v.isNull() || v.isUndefined())
        return fallback;
    // Keeps the value a real: an ease of 2.0 would turn into the integer 2 in sqlOf.
    return v.toVariant().toDouble();
}

// The decimal text of a meta value from the server; none when absent or null.
std::optional<QString> metaText(const QJsonValue &v)
{
    if (v.isNull() || v.isUndefined())
        return std::nullopt;
    if (v.isString())
        return v.toString();
    if (v.isDouble()) {
        const double d = v.toDouble();
        // A whole number is written without a fraction, so 20.0 becomes "20".
        return d == double(qint64(d)) ? QString::number(qint64(d)) : QString::number(d);
    }
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
}

QJsonArray arrayOf(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toArray();
}

void exec(SQLite::Database &db, const char *sql, const QVariantList &params)
{
    SQLite::Statement st(db, sql);
    bindValues(st, params);
    st.exec();
}

// The pulled progress written over the local tables; the caller holds the transaction.
void writeState(SQLite::Database &db, const QJsonObject &s)
{
    // Each table is emptied and filled again, so progress the server no longer lists disappears
    // locally. A throw part way leaves tables half written, which is why the caller has to roll
    // back.
    db.exec("DELETE FROM mistakes");
    for (const QJsonValue &v : arrayOf(s, "mistakes")) {
        const QJsonArray a = v.toArray();
        exec(db, "INSERT OR REPLACE INTO mistakes (question_id, chosen, source, updated_at) VALUES (?,?,?,?)",
            { sqlOf(a.at(0)), sqlOf(a.at(1)), sqlOf(a.at(2)), sqlOf(a.at(3)) });
    }
    db.exec("DELETE FROM srs");
    for (const QJsonValue &v : arrayOf(s, "srs")) {
        const QJsonArray a = v.toArray();
        exec(db, "INSERT OR REPLACE INTO srs (question_id, due_at, interval_days, ease, reps) VALUES (?,?,?,?,?)",
            { sqlOf(a.at(0)), sqlOf(a.at(1)), orDefault(a.at(2), qint64(0)), realOr(a.at(3), 2.5),
                orDefault(a.at(4), qint64(0)) });
    }
    db.exec("DELETE FROM vocab_progress");
    for (const QJsonValue &v : arrayOf(s, "vocab_progress")) {
        const QJsonArray a = v.toArray();
        exec(db,
            "INSERT OR REPLACE INTO vocab_progress (vocab_id, strength, due_at, interval_days, ease, reps, "
            "first_seen_on) VALUES (?,?,?,?,?,?,?)",
            { sqlOf(a.at(0)), sqlOf(a.at(1)), sqlOf(a.at(2)), orDefault(a.at(3), qint64(0)), realOr(a.at(4), 2.5),
                orDefault(a.at(5), qint64(0)), sqlOf(a.at(6)) });
    }
    db.exec("DELETE FROM personal_vocab");
    for (const QJsonValue &v : arrayOf(s, "personal_vocab")) {
        const QJsonObject p = v.toObject();
        // Each example object is flattened to a list in the fixed order German, Persian, English.
        // Entries that are not objects are skipped, and with no examples left the column gets a
        // null instead of "[]".
        QJsonArray examples;
        for (const QJsonValue &e : p.value(QStringLiteral("examples")).toArray()) {
            if (!e.isObject())
                continue;
            const QJsonObject eo = e.toObject();
            examples.append(QJsonArray { eo.value(QStringLiteral("example_de")), eo.value(QStringLiteral("example_fa")),
                eo.value(QStringLiteral("example_en")) });
        }
        auto k = [&](const char *key) { return p.value(QLatin1String(key)); };
        exec(db,
            "INSERT OR REPLACE INTO personal_vocab (id, word_de, article, plural, tr_fa, ex_de, ex_fa, level, "
            "strength, due_at, reviewed, interval_days, ease, reps, first_seen_on, our_fa, examples) "
            "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
            { sqlOf(k("id")), sqlOf(k("word_de")), sqlOf(k("article")), sqlOf(k("plural")), sqlOf(k("translation_fa")),
                sqlOf(k("example_de")), sqlOf(k("example_fa")), sqlOf(k("level")), sqlOf(k("strength")),
                sqlOf(k("due_at")), qint64(k("reviewed").toBool() ? 1 : 0), orDefault(k("interval_days"), qint64(0)),
                realOr(k("ease"), 2.5), orDefault(k("reps"), qint64(0)), sqlOf(k("first_seen_on")),
                sqlOf(k("our_translation_fa")), examples.isEmpty() ? QVariant() : QVariant(compact(examples)) });
    }
    // An answer without this value leaves the stored setting alone, unlike practice_cap below,
    // which is handed to setMeta even when it is none.
    if (const auto n = metaText(s.value(QStringLiteral("srs_new_per_day"))))
        setMeta(QStringLiteral("srs_new_per_day"), n);
    db.exec("DELETE FROM mastered");
    for (const QJsonValue &v : arrayOf(s, "mastered"))
        exec(db, "INSERT OR IGNORE INTO mastered (question_id) VALUES (?)", { sqlOf(v) });
    // Only rows marked extra are removed, so the other questions survive a pull. The insert below
    // uses OR IGNORE, so an extra question that clashes with a row already there does not replace
    // it.
    db.exec("DELETE FROM questions WHERE extra = 1");
    for (const QJsonValue &v : arrayOf(s, "extra_questions")) {
        const QJsonArray a = v.toArray();
        QVariantList params;
        // The 22 positions follow the column list of the insert below, whose last column, extra,
        // is the literal 1. Position 7 is options and is always written as a JSON list, "[]" when
        // missing. Positions 8 and 9, options_en and options_de, may arrive as text or as a list,
        // and stay null when absent. Moving a column means moving these numbers too.
        for (int i = 0; i < 22; ++i) {
            const QJsonValue e = a.at(i);
            if (i == 7)
                params << QString::fromUtf8(QJsonDocument(QJsonArray(e.toArray())).toJson(QJsonDocument::Compact));
            else if ((i == 8 || i == 9) && !e.isNull() && !e.isUndefined())
                params << (e.isString() ? QVariant(e.toString()) : QVariant(compact(e.toArray())));
            else
                params << sqlOf(e);
        }
        exec(db,
            "INSERT OR IGNORE INTO questions (id, category_id, subcategory, q_type, prompt_de, prompt_en, prompt_fa, "
            "options, options_en, options_de, correct_index, accept_answer, expl_fa, expl_en, expl_de, image_url, "
            "clock_hour, clock_minute, vocab_id, hint_fa, de_unavailable, level, extra) "
            "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,1)",
            params);
    }
    const QJsonObject practice = s.value(QStringLiteral("practice")).toObject();
    setMeta(QStringLiteral("practice_cap"), metaText(practice.value(QStringLiteral("cap"))));
    setMeta(QStringLiteral("practice_used"),
        metaText(practice.value(QStringLiteral("used"))).value_or(QStringLiteral("0")));
    const QJsonValue today = s.value(QStringLiteral("today"));
    // Checked after the tables were rewritten; the exception still undoes them because pullState
    // rolls the transaction back.
    if (!today.isUndefined() && !today.isNull() && !today.isString())
        throw std::runtime_error("offline_state: today is not a text");
    setMeta(QStringLiteral("practice_day"), today.isString() ? std::optional<QString>(today.toString()) : std::nullopt);
    setMeta(QStringLiteral("clock_max"), std::nullopt);
}

// What a failed grade means for the entry.
enum class GradeOutcome { Sent, KeepAndStop, Drop };

} // namespace

OfflineSync &OfflineSync::instance()
{
    auto &h = offlineSyncHolder();
    if (!h)
        h.reset(new OfflineSync);
    return *h;
}

void OfflineSync::resetInstance()
{
    offlineSyncHolder().reset();
}

QString OfflineSync::currentOwner() const
{
    // A source set in m_ownerSource wins over the session.
    if (m_ownerSource)
        return m_ownerSource();
    const auto &user = AppState::instance().user();
    // Both a token and a loaded user are needed for a user owner such as "u:42"; with either one
    // missing the guest id is used. The prefixes keep a user and a guest with the same id apart.
    if (ApiClient::instance().hasToken() && user)
        return QStringLiteral("u:%1").arg(user->id());
    return QStringLiteral("g:") + ApiClient::instance().guestId();
}

QString OfflineSync::openQueueEntry(
    const QString &kind, std::optional<qint64> categoryId, const std::optional<QString> &level)
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
    const QString now = nowIsoText();
    // The row starts with an empty list and ready = 0, so flushQueue leaves it alone until it
    // holds an answer and has been closed or left untouched for an hour.
    LocalDb::instance().execute(
        QStringLiteral("INSERT INTO queue (client_id, kind, category_id, level, answers, created_at, updated_at, "
                       "ready) VALUES (?,?,?,?,?,?,?,0)"),
        { id, kind, categoryId ? QVariant(*categoryId) : QVariant(), level ? QVariant(*level) : QVariant(),
            QStringLiteral("[]"), now, now });
    return id;
}

void OfflineSync::closeQueueEntry(const QString &clientId)
{
    LocalDb &db = LocalDb::instance();
    db.execute(QStringLiteral("UPDATE queue SET ready = 1 WHERE client_id = ?"), { clientId });
    // A session closed without an answer has nothing to send, so its row is removed at once.
    db.execute(QStringLiteral("DELETE FROM queue WHERE client_id = ? AND answers = '[]'"), { clientId });
}

void OfflineSync::appendAnswer(const QString &clientId, const QJsonObject &answer)
{
    // Without a token nothing is queued, and the caller is not told.
    if (!ApiClient::instance().hasToken())
        return;
    LocalDb &db = LocalDb::instance();
    const auto rows = db.select(QStringLiteral("SELECT answers FROM queue WHERE client_id = ?"), { clientId });
    if (rows.isEmpty())
        return;
    const auto answers = decodeAnswers(rows.first().value(QStringLiteral("answers")));
    // Throwing here keeps the unreadable text in the row; carrying on with an empty list would
    // overwrite it.
    if (!answers)
        throw std::runtime_error("queue row answers are not a JSON list");
    QJsonArray list = *answers;
    list.append(answer);
    db.execute(QStringLiteral("UPDATE queue SET answers = ?, updated_at = ? WHERE client_id = ?"),
        { compact(list), nowIsoText(), clientId });
}

void OfflineSync::setQueuedAnswerGrade(const QString &clientId, qint64 questionId, const QString &grade)
{
    LocalDb &db = LocalDb::instance();
    const auto rows = db.select(QStringLiteral("SELECT answers FROM queue WHERE client_id = ?"), { clientId });
    if (rows.isEmpty())
        return;
    const auto answers = decodeAnswers(rows.first().value(QStringLiteral("answers")));
    if (!answers)
        throw std::runtime_error("queue row answers are not a JSON list");
    QJsonArray list = *answers;
    // Searches from the end because a question can be answered more than once in a session, and
    // the grade belongs to the latest answer.
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        QJsonObject entry = list.at(i).toObject();
        if (!list.at(i).isObject() || entry.value(QStringLiteral("question_id")).toInteger(-1) != questionId)
            continue;
        // "good" is expressed by leaving the key out, so going from another grade back to "good"
        // has to remove it.
        if (grade == QLatin1String("good"))
            entry.remove(QStringLiteral("grade"));
        else
            entry.insert(QStringLiteral("grade"), grade);
        list[i] = entry;
        break;
    }
    db.execute(QStringLiteral("UPDATE queue SET answers = ?, updated_at = ? WHERE client_id = ?"),
        { compact(list), nowIsoText(), clientId });
}

bool OfflineSync::removeLastAnswer(const QString &clientId)
{
    LocalDb &db = LocalDb::instance();
    const auto rows = db.select(QStringLiteral("SELECT answers FROM queue WHERE client_id = ?"), { clientId });
    if (rows.isEmpty())
        return false;
    const auto answers = decodeAnswers(rows.first().value(QStringLiteral("answers")));
    // Unlike the two methods above, an unreadable list is reported as false here, the same as an
    // empty one. Removing the only answer writes "[]" again, so the row then counts as empty.
    if (!answers || answers->isEmpty())
        return false;
    QJsonArray list = *answers;
    list.removeLast();
    db.execute(QStringLiteral("UPDATE queue SET answers = ?, updated_at = ? WHERE client_id = ?"),
        { compact(list), nowIsoText(), clientId });
    return true;
}

bool OfflineSync::hasPendingAnswers()
{
    // Compares the text without parsing it, so a row with unreadable answers counts as pending
    // here although pendingAnswerCount adds nothing for it.
    return !LocalDb::instance().select(QStringLiteral("SELECT 1 FROM queue WHERE answers <> '[]' LIMIT 1")).isEmpty();
}

int OfflineSync::pendingAnswerCount()
{
    int n = 0;
    for (const QVariantMap &row : LocalDb::instance().select(QStringLiteral("SELECT answers FROM queue"))) {
        if (const auto answers = decodeAnswers(row.value(QStringLiteral("answers"))))
            n += int(answers->size());
    }
    return n;
}

QCoro::Task<std::optional<QJsonObject>> OfflineSync::sendBatch(QJsonArray batch)
{
    QJsonObject body;
    body.insert(QStringLiteral("batches"), batch);
    const QJsonValue answer = co_await ApiClient::instance().post(QStringLiteral("offline_sync"), body);
    const QJsonObject map = answer.toObject();
    // Only rows the server names are deleted. A batch entry missing from the results stays in the
    // queue and is sent again by a later flush. If the request throws, no row is touched.
    for (const QJsonValue &r : map.value(QStringLiteral("results")).toArray()) {
        const QJsonValue id = r.toObject().value(QStringLiteral("client_id"));
        if (id.isString())
            LocalDb::instance().execute(QStringLiteral("DELETE FROM queue WHERE client_id = ?"), { id.toString() });
    }
    co_return map;
}

QCoro::Task<std::optional<QJsonObject>> OfflineSync::flushQueue()
{
    // A second flush started while the first is waiting for the server would read the same rows
    // and send them twice, so it returns none at once.
    if (m_busy)
        co_return std::nullopt;
    m_busy = true;
    // The destructor resets m_busy however the coroutine ends, by co_return or by an exception
    // from sendBatch. Otherwise one failed flush would block all later ones.
    struct Clear {
        bool &flag;
        ~Clear() { flag = false; }
    } clear { m_busy };

    try {
        // A failure with the grades must not keep the answers from being sent.
        co_await flushPendingGrades();
    } catch (...) { }

    LocalDb &db = LocalDb::instance();
    // One hour ago, in the text form that updated_at is compared with. Rows idle for longer are
    // treated as abandoned: empty ones are deleted, and filled ones are sent even though they were
    // never closed.
    const QString cutoff = localIsoText(Clock::now().toLocalTime().addSecs(-3600));
    db.execute(QStringLiteral("DELETE FROM queue WHERE answers = '[]' AND updated_at < ?"), { cutoff });
    const auto rows = db.select(QStringLiteral("SELECT * FROM queue WHERE answers <> '[]' AND (ready = 1 OR "
                                               "updated_at < ?) ORDER BY created_at"),
        { cutoff });
    std::optional<QJsonObject> last;
    QJsonArray batch;
    int counted = 0;
    for (const QVariantMap &row : rows) {
        const QString clientId = row.value(QStringLiteral("client_id")).toString();
        const auto answers = decodeAnswers(row.value(QStringLiteral("answers")));
        if (!answers) {
            // One unreadable row must not hold back the others: it stays, reported once a run.
            if (!m_reportedRows.contains(clientId)) {
                m_reportedRows.insert(clientId);
                reportClientError(
                    QStringLiteral("offline queue row ") + clientId + QStringLiteral(": answers are not a JSON list"));
            }
            continue;
        }
        const int n = int(answers->size());
        // The batch goes out before the row that would exceed the limit is added. If the limit
        // were 100, rows of 60, 30 and 20 answers would make one batch of 90 and one of 20. A
        // single row above the limit is not split; the test for an empty batch lets it travel
        // without sending an empty request first.
        if (counted + n > kMaxBatchAnswers && !batch.isEmpty()) {
            last = co_await sendBatch(batch);
            batch = QJsonArray();
            counted = 0;
        }
        QJsonObject entry;
        entry.insert(QStringLiteral("client_id"), clientId);
        entry.insert(QStringLiteral("kind"), row.value(QStringLiteral("kind")).toString());
        entry.insert(QStringLiteral("lang"), db.lang());
        const QVariant category = row.value(QStringLiteral("category_id"));
        if (!category.isNull())
            entry.insert(QStringLiteral("category_id"), category.toLongLong());
        const QVariant level = row.value(QStringLiteral("level"));
        if (!level.isNull())
            entry.insert(QStringLiteral("level"), level.toString());
        entry.insert(QStringLiteral("answered_at"), row.value(QStringLiteral("updated_at")).toString());
        entry.insert(QStringLiteral("answers"), *answers);
        batch.append(entry);
        counted += n;
    }
    if (!batch.isEmpty())
        last = co_await sendBatch(batch);
    // This is the answer to the last batch only, or none when there was nothing to send.
    co_return last;
}

QCoro::Task<void> OfflineSync::flushPendingGrades()
{
    PrefStore &prefs = PrefStore::instance();
    const QList<QJsonObject> list = readPendingGrades(prefs);
    if (list.isEmpty())
        co_return;
    const QString owner = currentOwner();
    QJsonArray kept;
    bool stop = false;
    for (const QJsonObject &entry : list) {
        // Another user's grades wait for that user; grades from before owners were recorded are
        // sent by the first flush, as they were.
        const QJsonValue u = entry.value(QStringLiteral("u"));
        // Once stop is set, the remaining entries are kept without a request, in their old order.
        if (stop || (u.isString() && u.toString() != owner)) {
            kept.append(entry);
            continue;
        }
        QJsonObject body;
        body.insert(QStringLiteral("question_id"), entry.value(QStringLiteral("q")));
        body.insert(QStringLiteral("grade"), entry.value(QStringLiteral("g")));
        GradeOutcome outcome = GradeOutcome::Sent;
        try {
            co_await ApiClient::instance().post(QStringLiteral("srs_grade"), body);
        } catch (const ApiError &e) {
            // The error itself decides: a failure that may pass keeps this entry and ends the
            // sending, while a final refusal drops it with a report, so that one bad grade does
            // not block those behind it.
            if (e.keepsQueuedItem()) {
                outcome = GradeOutcome::KeepAndStop;
            } else {
                outcome = GradeOutcome::Drop;
                reportClientError(
                    QStringLiteral("pending grade %1: ").arg(entry.value(QStringLiteral("q")).toVariant().toString())
                    + e.message);
            }
        } catch (const ApiTimeout &) {
            // Handled ahead of the general std::exception branch, which would drop the grade
            // instead of keeping it.
            outcome = GradeOutcome::KeepAndStop;
        } catch (const std::exception &e) {
            outcome = GradeOutcome::Drop;
            reportClientError(QStringLiteral("pending grade: ") + QString::fromUtf8(e.what()));
        }
        if (outcome == GradeOutcome::KeepAndStop) {
            kept.append(entry);
            stop = true;
        }
    }
    if (!kept.isEmpty())
        prefs.setString(kGradesKey, compact(kept));
    else
        prefs.remove(kGradesKey);
}

QCoro::Task<std::optional<QJsonObject>> OfflineSync::pullState(QStringList levels)
{
    // Queued answers are not yet part of the server's state, so writing that state over the local
    // tables would lose their effect.
    if (hasPendingAnswers())
        co_return std::nullopt;
    LocalDb &local = LocalDb::instance();
    const ApiQuery query { { QStringLiteral("levels"), levels.join(QLatin1Char(',')) },
        { QStringLiteral("lang"), local.lang() } };
    // Remembered before the wait, so that the owner can be compared once the reply has arrived.
    // The queue is checked again for the same reason, since an answer may be added during the
    // wait.
    const QString owner = currentOwner();
    const ApiReply reply = co_await ApiClient::instance().getReply(QStringLiteral("offline_state"), query);
    // An old answer from the response cache must never overwrite newer local progress.
    if (reply.fromCache)
        throw ApiError::noConnection();
    // Another learner signed in while it was on its way: it is not theirs to keep.
    if (hasPendingAnswers() || currentOwner() != owner)
        co_return std::nullopt;
    const QJsonObject s = reply.data.toObject();
    SQLite::Database &db = LocalDb::instance().db();
    db.exec("BEGIN");
    try {
        writeState(db, s);
        db.exec("COMMIT");
    } catch (...) {
        try {
            // A failing rollback is swallowed so that the rethrow below still carries the original
            // error.
            db.exec("ROLLBACK");
        } catch (...) { }
        throw;
    }
    co_return s;
}

QCoro::Task<std::optional<QJsonObject>> OfflineSync::refreshPracticeMeter()
{
    const QJsonValue meter = co_await ApiClient::instance().get(QStringLiteral("practice_meter_status"));
    setMeta(QStringLiteral("practice_cap"), metaText(meter.toObject().value(QStringLiteral("cap"))));
    // The new cap is already stored by now, so a failure to load the user only costs the return
    // value. A failure of the first request does reach the caller.
    try {
        const QJsonValue me = co_await ApiClient::instance().get(QStringLiteral("me"));
        co_return me.toObject();
    } catch (...) {
        co_return std::nullopt;
    }
}

QList<QJsonObject> readPendingGrades(PrefStore &prefs)
{
    return loadStoredQueueObjects(prefs, kGradesKey);
}

void dropPendingGradesOf(PrefStore &prefs, const QString &owner)
{
    const QList<QJsonObject> all = readPendingGrades(prefs);
    QJsonArray kept;
    for (const QJsonObject &e : all) {
        const QJsonValue u = e.value(QStringLiteral("u"));
        // Entries without a text owner belong to no one in particular and are kept.
        if (!(u.isString() && u.toString() == owner))
            kept.append(e);
    }
    // Nothing was dropped, so the stored text is not rewritten.
    if (kept.size() == all.size())
        return;
    if (kept.isEmpty())
        prefs.remove(kGradesKey);
    else
        prefs.setString(kGradesKey, compact(kept));
}

bool addPendingGrade(qint64 questionId, const QString &grade)
{
    PrefStore &prefs = PrefStore::instance();
    const QString owner = OfflineSync::instance().currentOwner();
    QJsonArray list;
    for (const QJsonObject &e : readPendingGrades(prefs)) {
        const QJsonValue u = e.value(QStringLiteral("u"));
        const bool sameOwner = !u.isString() || u.toString() == owner;
        // A new grade replaces the same owner's earlier one for this question, so only the latest
        // is sent. Grading question 7 "hard" and then "good" leaves one entry, "good", at the end
        // of the list. An entry without an owner counts as the current owner's, while another
        // owner's grade for the same question stays.
        if (sameOwner && e.value(QStringLiteral("q")).toVariant().toLongLong() == questionId)
            continue;
        list.append(e);
    }
    QJsonObject entry;
    entry.insert(QStringLiteral("q"), questionId);
    entry.insert(QStringLiteral("g"), grade);
    entry.insert(QStringLiteral("u"), owner);
    list.append(entry);
    // The result is that of the write, so false tells the caller that the grade was not stored.
    return prefs.setString(kGradesKey, compact(list));
}
