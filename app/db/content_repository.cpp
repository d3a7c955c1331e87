/*
 * Serves the practice content from the local database and records the learner's answers. An answer
 * updates the mastered or mistakes table, moves the question's repetition state on, stores its
 * next due date and may add to the day's use count. Days come from clockNow by way of practiceDay,
 * so due dates and the use count share one idea of today that resists a clock set back. Question
 * totals are summed from question_tally instead of being counted per question. Queries with
 * optional filters gather their SQL and bound values side by side in Conditions.
 */
#include "db/content_repository.h"

#include "core/clock.h"
#include "db/local_db.h"
#include "db/sql_values.h"

#include <QHash>
#include <SQLiteCpp/SQLiteCpp.h>
#include <limits>

namespace {

// A question of this category (the citizenship test) never counts against the daily limit.
constexpr qint64 kUncountedCategory = 18;

// Both limits are in milliseconds: how far the clock may fall behind the stored maximum before it
// is overruled, and how far it must move ahead before a new maximum is written.
constexpr qint64 kSetBackToleranceMs = 10 * 60 * 1000;
constexpr qint64 kForwardStepMs = 60 * 1000;

// Keeps an IN list well below SQLite's limit on bound parameters.
constexpr int kIdsPerQuery = 500;

// The LEFT JOIN keeps questions whose subcategory has no translation; sub_en and sub_de are then
// NULL.
const char kQuestionSelect[] = "SELECT q.*, s.en AS sub_en, s.de AS sub_de FROM questions q "
                               "LEFT JOIN sub_i18n s ON s.name_fa = q.subcategory";

// The holder is created on first use. After resetInstance it is empty until instance() builds a
// new repository, so a reference taken before the reset must not be used any more.
std::unique_ptr<ContentRepository> &repositoryHolder()
{
    static std::unique_ptr<ContentRepository> repo;
    return repo;
}

// The values must stay in the order of their question marks, as binding goes by position. A
// condition added without a value must therefore contain no question mark.
struct Conditions {
    QStringList sql;
    QVariantList binds;
    void add(const char *condition) { sql << QString::fromUtf8(condition); }
    void add(const char *condition, const QVariant &value)
    {
        add(condition);
        binds << value;
    }
    // With no conditions this is empty and would leave a bare WHERE, so each user adds at least
    // one.
    QString joined() const { return sql.join(QStringLiteral(" AND ")); }
};

// The UI-language filters over the kept question counts (local_db.cpp): de_ok and quote_ok are
// the two conditions above, worked out per question when it was written.
void addTallyLanguageConditions(Conditions &c, const QString &uiLang)
{
    // German gets both filters, Persian gets neither, and any other language gets only quote_ok.
    if (uiLang == QLatin1String("de"))
        c.add("t.de_ok = 1");
    if (uiLang != QLatin1String("fa"))
        c.add("t.quote_ok = 1");
}

// The conditions shared by the question and progress counts, in their binding order.
Conditions tallyConditions(qint64 categoryId, const QString &uiLang, const std::optional<QString> &level,
    const std::optional<QString> &subcategory)
{
    Conditions c;
    if (level)
        c.add("t.level = ?", *level);
    c.add("t.category_id = ?", categoryId);
    if (subcategory)
        c.add("t.subcategory = ?", *subcategory);
    addTallyLanguageConditions(c, uiLang);
    return c;
}

// Covers NULL as well, which is what SUM gives when it has no values to add.
qint64 intOr(const SQLite::Statement &st, const char *column, qint64 fallback)
{
    return columnInt(st.getColumn(column)).value_or(fallback);
}

// Fills only what the categories table holds. The counts n, ok and wrong are left to
// categoriesWithCounts.
PracticeCategory categoryFromRow(const SQLite::Statement &st)
{
    PracticeCategory c;
    c.id = intOr(st, "id", 0);
    c.slug = columnText(st.getColumn("slug")).value_or(QString());
    c.nameFa = columnText(st.getColumn("name_fa")).value_or(QString());
    c.nameDe = columnText(st.getColumn("name_de")).value_or(QString());
    c.nameEn = columnText(st.getColumn("name_en"));
    c.color = columnText(st.getColumn("color"));
    return c;
}

} // namespace

// The zero padding makes text order equal date order, which practiceDay relies on: "2024-09-30"
// sorts before "2024-10-01", while "2024-9-30" would sort after it.
QString dayKey(const QDate &date)
{
    return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

// The day changes at local midnight: 23:30 UTC belongs to the next day in a zone two hours ahead.
QString dayKey(const QDateTime &time)
{
    return dayKey(time.toLocalTime().date());
}

std::optional<QString> localImageFileFor(const QString &imageUrl)
{
    SQLite::Statement st(LocalDb::instance().db(), "SELECT file FROM images WHERE url = ?");
    st.bind(1, utf8(imageUrl));
    if (!st.executeStep())
        return std::nullopt;
    return columnText(st.getColumn(0));
}

ContentRepository &ContentRepository::instance()
{
    auto &h = repositoryHolder();
    if (!h)
        h = std::make_unique<ContentRepository>();
    return *h;
}

void ContentRepository::resetInstance()
{
    repositoryHolder().reset();
}

ContentRepository::ContentRepository(QObject *parent)
    : QObject(parent)
{ }

// A database set on this object takes precedence over the shared one.
LocalDb &ContentRepository::db() const
{
    return m_db ? *m_db : LocalDb::instance();
}

// Keeps the latest time seen in clock_max. With 12:00 stored, a clock at 11:55 is accepted, 11:45
// is answered with 12:00, 12:00:30 is returned but not stored, and 12:02 is returned and becomes
// the new maximum.
QDateTime ContentRepository::clockNow()
{
    const QDateTime now = Clock::now().toLocalTime();
    const qint64 n = now.toMSecsSinceEpoch();
    qint64 m = 0;
    try {
        // A missing or unreadable value counts as 0, so the present time is stored as a fresh
        // maximum. If the read itself throws, the device time is used unchecked.
        if (const auto stored = db().getMeta(QStringLiteral("clock_max")))
            m = integerFromText(*stored).value_or(0);
    } catch (const std::exception &) {
        return now;
    }
    constexpr qint64 maxMs = std::numeric_limits<qint64>::max();
    // The first test guards the subtraction: for an extreme stored value it would overflow, which
    // is undefined for signed integers. The forward check below does the same for its addition.
    if (m > std::numeric_limits<qint64>::min() + kSetBackToleranceMs && n < m - kSetBackToleranceMs)
        return QDateTime::fromMSecsSinceEpoch(m).toLocalTime();
    if (m < maxMs - kForwardStepMs && m + kForwardStepMs < n)
        db().setMeta(QStringLiteral("clock_max"), QString::number(n));
    return now;
}

// Gives the later of the local day and the stored practice_day, so a device that lags behind still
// works with the stored day.
QString ContentRepository::practiceDay()
{
    const QString today = dayKey(clockNow());
    const auto server = db().getMeta(QStringLiteral("practice_day"));
    // Only a real day may win the text comparison; anything else would poison every due date.
    if (server && *server > today && QDate::fromString(*server, QStringLiteral("yyyy-MM-dd")).isValid())
        return *server;
    return today;
}

// Counts from the practice day, not the device's date. From 2024-01-30, 3 days give "2024-02-02"
// and 0 days give the same day.
QString ContentRepository::dueDateIn(qint64 days)
{
    QDate day = QDate::fromString(practiceDay(), QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid())
        day = clockNow().date();
    return dayKey(day.addDays(days));
}

void ContentRepository::resetLocalUse()
{
    // The day is written along with the zero, so the next countLocalUse finds a matching day and
    // goes on from there. No signal is sent.
    db().setMeta(QStringLiteral("local_used_day"), practiceDay());
    db().setMeta(QStringLiteral("local_used"), QStringLiteral("0"));
}

void ContentRepository::countLocalUse()
{
    const QString day = practiceDay();
    // A missing day differs from any text too, so the first use ever also starts from zero.
    if (db().getMeta(QStringLiteral("local_used_day")) != day) {
        db().setMeta(QStringLiteral("local_used_day"), day);
        db().setMeta(QStringLiteral("local_used"), QStringLiteral("0"));
    }
    const qint64 used = integerFromText(db().getMeta(QStringLiteral("local_used")).value_or(QString())).value_or(0);
    db().setMeta(QStringLiteral("local_used"), QString::number(used + 1));
    // This counter is separate from the stored one and does not go back to zero here when the day
    // changes. The signal comes after the writes, so a listener that reads local_used finds the
    // new number.
    ++m_localUseCount;
    Q_EMIT localUseCountChanged(m_localUseCount);
}

// A question without a row gets the default state of SrsState, so a first answer needs no special
// case.
SrsState ContentRepository::srsStateOf(qint64 questionId)
{
    SrsState s;
    SQLite::Statement st(db().db(), "SELECT interval_days, ease, reps FROM srs WHERE question_id = ?");
    st.bind(1, int64_t(questionId));
    if (st.executeStep()) {
        s.interval_days = columnInt(st.getColumn(0)).value_or(0);
        s.ease = columnReal(st.getColumn(1)).value_or(2.5);
        s.reps = columnInt(st.getColumn(2)).value_or(0);
    }
    return s;
}

void ContentRepository::recordLocalAnswer(const Question &question, bool right, int chosen, bool topicQuiz)
{
    SQLite::Database &conn = db().db();
    const int64_t id = question.id;
    // A right answer takes the question out of mistakes and into mastered, whatever kind of quiz
    // it came from. A wrong one is noted in mistakes only for a topic quiz; otherwise just the
    // repetition state below changes.
    if (right) {
        SQLite::Statement del(conn, "DELETE FROM mistakes WHERE question_id = ?");
        del.bind(1, id);
        del.exec();
        // OR IGNORE lets a question that is already mastered be answered right again without a
        // constraint error.
        SQLite::Statement ins(conn, "INSERT OR IGNORE INTO mastered (question_id) VALUES (?)");
        ins.bind(1, id);
        ins.exec();
    } else if (topicQuiz) {
        SQLite::Statement ins(
            conn, "INSERT OR REPLACE INTO mistakes (question_id, chosen, source, updated_at) VALUES (?,?,?,?)");
        ins.bind(1, id);
        ins.bind(2, int32_t(chosen));
        ins.bind(3, "solo");
        ins.bind(4, utf8(nowIsoText()));
        ins.exec();
    }

    // This must be read before the row is replaced below, because the old values go into the prev_
    // columns. Only one earlier state is kept, as each answer overwrites the last.
    const SrsState prev = srsStateOf(question.id);
    const SrsState next = prev.next(right ? u"good" : u"again");
    const QString due = dueDateIn(next.interval_days);
    SQLite::Statement srs(conn,
        "INSERT OR REPLACE INTO srs (question_id, due_at, interval_days, ease, reps, prev_interval, prev_ease, "
        "prev_reps, last_result) VALUES (?,?,?,?,?,?,?,?,?)");
    srs.bind(1, id);
    srs.bind(2, utf8(due));
    srs.bind(3, int64_t(next.interval_days));
    srs.bind(4, next.ease);
    srs.bind(5, int64_t(next.reps));
    srs.bind(6, int64_t(prev.interval_days));
    srs.bind(7, prev.ease);
    srs.bind(8, int64_t(prev.reps));
    srs.bind(9, int32_t(right ? 1 : 0));
    srs.exec();

    if (question.categoryId != kUncountedCategory)
        countLocalUse();
}

// The result follows the order of ids, repeats included, and skips ids without a row. For 7, 3, 7
// with no question 3, it holds question 7 twice.
QList<Question> ContentRepository::questionsByIds(const QList<qint64> &ids)
{
    if (ids.isEmpty())
        return {};
    // Repeated ids are dropped for the query, so each one takes up a single bound parameter.
    QList<qint64> unique;
    {
        QSet<qint64> seen;
        for (qint64 id : ids) {
            if (!seen.contains(id)) {
                seen.insert(id);
                unique << id;
            }
        }
    }
    QHash<qint64, Question> found;
    SQLite::Database &conn = db().db();
    // 1200 different ids are read in three queries of 500, 500 and 200.
    for (qsizetype from = 0; from < unique.size(); from += kIdsPerQuery) {
        const qsizetype count = std::min<qsizetype>(kIdsPerQuery, unique.size() - from);
        QString sql = QString::fromUtf8(kQuestionSelect) + QStringLiteral(" WHERE q.id IN (");
        for (qsizetype i = 0; i < count; ++i)
            sql += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
        sql += QLatin1Char(')');
        SQLite::Statement st(conn, utf8(sql));
        // SQLite numbers its parameters from 1, hence the shift.
        for (qsizetype i = 0; i < count; ++i)
            st.bind(int(i + 1), int64_t(unique.at(from + i)));
        while (st.executeStep()) {
            Question q = Question::fromRow(st);
            found.insert(q.id, std::move(q));
        }
    }
    QList<Question> out;
    out.reserve(ids.size());
    // The rows arrive in no set order, so the list is rebuilt from the caller's ids.
    for (qint64 id : ids) {
        const auto it = found.constFind(id);
        if (it != found.constEnd())
            out << *it;
    }
    return out;
}

QList<PracticeCategory> ContentRepository::categoriesWithCounts(const QString &level, const QString &uiLang)
{
    // The same counts as grouping the level's questions (extra = 0 and the UI-language filters),
    // summed from the kept counts (local_db.cpp) instead.
    Conditions c;
    c.add("t.level = ?", level);
    addTallyLanguageConditions(c, uiLang);
    // HAVING drops a category whose questions are all filtered out, so it does not appear with a
    // count of 0.
    const QString sql = QStringLiteral("SELECT c.*, SUM(t.n) AS n, SUM(t.ok) AS ok, SUM(t.wrong) AS wrong "
                                       "FROM categories c JOIN question_tally t ON t.category_id = c.id WHERE ")
        + c.joined() + QStringLiteral(" GROUP BY t.category_id HAVING SUM(t.n) > 0 ORDER BY c.sort, c.id");
    SQLite::Statement st(db().db(), utf8(sql));
    bindValues(st, c.binds);
    QList<PracticeCategory> out;
    while (st.executeStep()) {
        PracticeCategory cat = categoryFromRow(st);
        cat.n = intOr(st, "n", 0);
        cat.ok = intOr(st, "ok", 0);
        cat.wrong = intOr(st, "wrong", 0);
        out << cat;
    }
    return out;
}

qint64 ContentRepository::countQuestions(qint64 categoryId, const QString &uiLang, const std::optional<QString> &level,
    const std::optional<QString> &subcategory)
{
    const Conditions c = tallyConditions(categoryId, uiLang, level, subcategory);
    SQLite::Statement st(
        db().db(), utf8(QStringLiteral("SELECT SUM(t.n) AS c FROM question_tally t WHERE ") + c.joined()));
    bindValues(st, c.binds);
    if (!st.executeStep())
        return 0;
    // A SUM without GROUP BY gives one row even when nothing matches, and its value is then NULL.
    // The fallback here is what turns that into 0.
    return columnInt(st.getColumn(0)).value_or(0);
}

ProgressCounts ContentRepository::progressCounts(const std::optional<QString> &level, qint64 categoryId,
    const QString &uiLang, const std::optional<QString> &subcategory)
{
    const Conditions c = tallyConditions(categoryId, uiLang, level, subcategory);
    const QString sql
        = QStringLiteral("SELECT SUM(t.n) AS n, SUM(t.wrong) AS wrong, SUM(t.ok) AS ok FROM question_tally t WHERE ")
        + c.joined();
    SQLite::Statement st(db().db(), utf8(sql));
    bindValues(st, c.binds);
    ProgressCounts out;
    if (!st.executeStep())
        return out;
    const qint64 n = intOr(st, "n", 0);
    out.wrong = intOr(st, "wrong", 0);
    out.ok = intOr(st, "ok", 0);
    // With n 10, wrong 3 and ok 4 this gives 3; with wrong 6 and ok 6 the difference of -2 becomes
    // 0. The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    out.notAnswered = std::clamp<qint64>(n - out.wrong - out.ok, 0, std::max<qint64>(n, 0));
    return out;
}

std::optional<PracticeCategory> ContentRepository::categoryById(qint64 id)
{
    SQLite::Statement st(db().db(), "SELECT * FROM categories WHERE id = ?");
    st.bind(1, int64_t(id));
    if (!st.executeStep())
        return std::nullopt;
    return categoryFromRow(st);
}

// Clears the mastered and mistakes rows of one level and category, or of one subcategory in it.
// There is no language filter, so questions hidden in the current UI language are reset too, and
// the srs rows stay as they are.
void ContentRepository::resetPractice(
    const QString &level, qint64 categoryId, const std::optional<QString> &subcategory)
{
    Conditions c;
    c.add("q.level = ?", level);
    c.add("q.extra = 0");
    c.add("q.category_id = ?", categoryId);
    if (subcategory)
        c.add("q.subcategory = ?", *subcategory);
    const QString select = QStringLiteral("SELECT q.id FROM questions q WHERE ") + c.joined();
    // A table name cannot be a bound parameter, so it is put into the text from this fixed list.
    // Both statements share the subquery and therefore the same bound values.
    for (const char *table : { "mastered", "mistakes" }) {
        SQLite::Statement st(db().db(),
            utf8(QStringLiteral("DELETE FROM %1 WHERE question_id IN (").arg(QLatin1String(table)) + select
                + QLatin1Char(')')));
        bindValues(st, c.binds);
        st.exec();
    }
}
