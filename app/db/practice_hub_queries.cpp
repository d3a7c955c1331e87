#include "db/content_repository.h"

#include "db/local_db.h"
#include "db/sql_values.h"

#include <SQLiteCpp/SQLiteCpp.h>

namespace {

constexpr int kHubDefaultDailyGoal = 20;

// The UI-language filters of the practice queries. Both are constants: nothing from outside ever
// becomes part of the statement text.
const char kHubDeCondition[] = "q.de_unavailable = 0";
// A German prompt quoting Persian text (a quotation mark followed later by a Persian letter) is
// meant for Persian speakers only.
const char kHubPersianQuoteCondition[] = "q.prompt_de NOT GLOB '*[\"\u201C\u00AB\u201E]*[\u0622-\u06CC]*'";

qint64 hubIntColumn(const SQLite::Statement &st, const char *column)
{
    return columnInt(st.getColumn(column)).value_or(0);
}

} // namespace

QList<Question> ContentRepository::pickQuestions(int count, const QString &uiLang, const std::optional<QString> &level,
    std::optional<qint64> categoryId, const std::optional<QString> &subcategory, const std::optional<QString> &mode)
{
    // SQLite reads a negative limit as no limit at all: a negative count is no round, not the bank.
    if (count <= 0)
        return {};
    QStringList where { QStringLiteral("q.extra = 0") };
    QVariantList binds;
    if (mode) {
        if (*mode == QLatin1String("wrong"))
            where << QStringLiteral("q.id IN (SELECT question_id FROM mistakes)");
        else if (*mode == QLatin1String("correct"))
            where << QStringLiteral(
                "q.id IN (SELECT question_id FROM mastered) AND q.id NOT IN (SELECT question_id FROM mistakes)");
        else
            where << QStringLiteral(
                "q.id NOT IN (SELECT question_id FROM mastered) AND q.id NOT IN (SELECT question_id FROM mistakes)");
    }
    if (level) {
        where << QStringLiteral("q.level = ?");
        binds << *level;
    }
    if (categoryId) {
        where << QStringLiteral("q.category_id = ?");
        binds << *categoryId;
    }
    if (subcategory) {
        where << QStringLiteral("q.subcategory = ?");
        binds << *subcategory;
    }
    if (uiLang == QLatin1String("de"))
        where << QString::fromUtf8(kHubDeCondition);
    if (uiLang != QLatin1String("fa"))
        where << QString::fromUtf8(kHubPersianQuoteCondition);
    binds << qint64(count);
    // The round's ids are drawn first and their rows read after: the random order then sorts ids,
    // not whole rows (a level alone is 20,000 questions).
    const QString sql = QStringLiteral("SELECT q.id FROM questions q WHERE ") + where.join(QStringLiteral(" AND "))
        + QStringLiteral(" ORDER BY (q.id IN (SELECT question_id FROM mastered)), RANDOM() LIMIT ?");
    SQLite::Statement st(db().db(), utf8(sql));
    bindValues(st, binds);
    QList<qint64> ids;
    while (st.executeStep())
        ids << st.getColumn(0).getInt64();
    // In the drawn order, through the questions' own select (with the subcategory names).
    return questionsByIds(ids);
}

QHash<qint64, qint64> ContentRepository::masteredPerCategory(const QString &level)
{
    SQLite::Statement st(db().db(),
        "SELECT q.category_id AS c, COUNT(*) AS n FROM questions q JOIN mastered m ON m.question_id = q.id "
        "WHERE q.level = ? AND q.extra = 0 GROUP BY q.category_id");
    st.bind(1, utf8(level));
    QHash<qint64, qint64> out;
    while (st.executeStep()) {
        if (const auto c = columnInt(st.getColumn("c")))
            out.insert(*c, hubIntColumn(st, "n"));
    }
    return out;
}

int ContentRepository::dailyQuestionGoal()
{
    const std::optional<QString> stored = db().getMeta(QStringLiteral("daily_question_goal"));
    if (!stored)
        return kHubDefaultDailyGoal;
    bool ok = false;
    const int goal = stored->trimmed().toInt(&ok);
    return ok ? goal : kHubDefaultDailyGoal;
}

QList<SubcategoryStat> ContentRepository::subcategoryStats(
    qint64 categoryId, const QString &level, const QString &uiLang)
{
    QString sql
        = QStringLiteral("SELECT q.subcategory AS name, s.en, s.de, COUNT(*) AS n, "
                         "SUM(CASE WHEN m.question_id IS NOT NULL THEN 1 ELSE 0 END) AS done, "
                         "SUM(CASE WHEN w.question_id IS NOT NULL THEN 1 ELSE 0 END) AS wrong, "
                         "SUM(CASE WHEN w.question_id IS NULL AND m.question_id IS NOT NULL THEN 1 ELSE 0 END) AS ok "
                         "FROM questions q LEFT JOIN sub_i18n s ON s.name_fa = q.subcategory "
                         "LEFT JOIN mastered m ON m.question_id = q.id LEFT JOIN mistakes w ON w.question_id = q.id "
                         "WHERE q.category_id = ? AND q.level = ? AND q.extra = 0 AND q.subcategory IS NOT NULL ");
    if (uiLang == QLatin1String("de"))
        sql += QStringLiteral("AND ") + QString::fromUtf8(kHubDeCondition);
    sql += QLatin1Char(' ');
    if (uiLang != QLatin1String("fa"))
        sql += QStringLiteral("AND ") + QString::fromUtf8(kHubPersianQuoteCondition);
    sql += QStringLiteral(" GROUP BY q.subcategory ORDER BY q.subcategory");
    SQLite::Statement st(db().db(), utf8(sql));
    st.bind(1, int64_t(categoryId));
    st.bind(2, utf8(level));
    QList<SubcategoryStat> out;
    while (st.executeStep()) {
        SubcategoryStat row;
        row.name = columnText(st.getColumn("name")).value_or(QString());
        row.en = columnText(st.getColumn("en"));
        row.de = columnText(st.getColumn("de"));
        row.n = hubIntColumn(st, "n");
        row.done = hubIntColumn(st, "done");
        row.wrong = hubIntColumn(st, "wrong");
        row.ok = hubIntColumn(st, "ok");
        out << row;
    }
    return out;
}
