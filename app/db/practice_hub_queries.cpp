#include "db/content_repository.h"

#include "db/local_db.h"
#include "db/sql_values.h"

#include <QRandomGenerator>
#include <SQLiteCpp/SQLiteCpp.h>
#include <algorithm>
#include <array>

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
    // A level alone draws from the level's round keys (local_db.cpp), which hold the UI-language
    // filters as flags; with a topic the questions' own index narrows the rows enough.
    const bool byKeys = level && !categoryId && !subcategory;
    const QString id = byKeys ? QStringLiteral("d.id") : QStringLiteral("q.id");
    QStringList where;
    QVariantList binds;
    if (byKeys) {
        where << QStringLiteral("d.level = ?");
        binds << *level;
        if (uiLang != QLatin1String("fa"))
            where << QStringLiteral("d.quote_ok = 1");
        if (uiLang == QLatin1String("de"))
            where << QStringLiteral("d.de_ok = 1");
    } else {
        where << QStringLiteral("q.extra = 0");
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
    }
    if (mode) {
        if (*mode == QLatin1String("wrong"))
            where << id + QStringLiteral(" IN (SELECT question_id FROM mistakes)");
        else if (*mode == QLatin1String("correct"))
            where << id + QStringLiteral(" IN (SELECT question_id FROM mastered) AND ") + id
                    + QStringLiteral(" NOT IN (SELECT question_id FROM mistakes)");
        else
            where << id + QStringLiteral(" NOT IN (SELECT question_id FROM mastered) AND ") + id
                    + QStringLiteral(" NOT IN (SELECT question_id FROM mistakes)");
    }
    // The round is drawn here, not by ORDER BY RANDOM(), which sorts all of the level's 20,000
    // keys for 30 of them: one pass keeps a uniform sample of count ids of each group (not
    // mastered, mastered), the not-mastered ones first. In the modes "new" and "correct" every
    // candidate is in the same group, so nothing is looked up for it.
    const bool masteryVaries = !mode || *mode == QLatin1String("wrong");
    const QString sql = QStringLiteral("SELECT ") + id
        + (masteryVaries ? QStringLiteral(", ") + id + QStringLiteral(" IN (SELECT question_id FROM mastered)")
                         : QStringLiteral(", 0"))
        + (byKeys ? QStringLiteral(" FROM question_draw d WHERE ") : QStringLiteral(" FROM questions q WHERE "))
        + where.join(QStringLiteral(" AND "));
    SQLite::Statement st(db().db(), utf8(sql));
    bindValues(st, binds);
    QRandomGenerator &rng = *QRandomGenerator::global();
    std::array<QList<qint64>, 2> kept;
    std::array<qint64, 2> seen {};
    while (st.executeStep()) {
        const int group = st.getColumn(1).getInt() ? 1 : 0;
        const qint64 qid = st.getColumn(0).getInt64();
        QList<qint64> &sample = kept[group];
        const qint64 n = ++seen[group];
        if (sample.size() < count)
            sample << qid;
        else if (const qint64 slot = rng.bounded(n); slot < count)
            sample[slot] = qid;
    }
    for (QList<qint64> &sample : kept)
        std::shuffle(sample.begin(), sample.end(), rng);
    QList<qint64> ids = kept[0];
    ids << kept[1].mid(0, count - ids.size());
    // In the drawn order, through the questions' own select (with the subcategory names).
    return questionsByIds(ids);
}

QHash<qint64, qint64> ContentRepository::masteredPerCategory(const QString &level)
{
    // The level's mastered questions (extra = 0) per category, summed from the kept counts
    // (local_db.cpp): going through the questions table reads every question of the level.
    SQLite::Statement st(db().db(),
        "SELECT t.category_id AS c, SUM(t.mastered) AS n FROM question_tally t WHERE t.level = ? "
        "GROUP BY t.category_id HAVING SUM(t.mastered) > 0");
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
    // The topic's questions of the level (extra = 0, the UI-language filters) grouped by
    // subcategory, summed from the kept counts: their groups carry the subcategory and both
    // filters, and done, ok and wrong are the tally's mastered, ok and wrong.
    QString sql = QStringLiteral("SELECT t.subcategory AS name, s.en, s.de, SUM(t.n) AS n, SUM(t.mastered) AS done, "
                                 "SUM(t.wrong) AS wrong, SUM(t.ok) AS ok FROM question_tally t "
                                 "LEFT JOIN sub_i18n s ON s.name_fa = t.subcategory "
                                 "WHERE t.category_id = ? AND t.level = ? AND t.subcategory IS NOT NULL");
    if (uiLang == QLatin1String("de"))
        sql += QStringLiteral(" AND t.de_ok = 1");
    if (uiLang != QLatin1String("fa"))
        sql += QStringLiteral(" AND t.quote_ok = 1");
    sql += QStringLiteral(" GROUP BY t.subcategory HAVING SUM(t.n) > 0 ORDER BY t.subcategory");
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
