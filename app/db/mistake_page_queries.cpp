// The mistakes page's reads: its counts and one page of its list (see mistake_queries.cpp for the
// whole list these follow).
#include "db/content_repository.h"

#include "db/local_db.h"
#include "db/sql_values.h"

#include <SQLiteCpp/SQLiteCpp.h>

QHash<QString, int> ContentRepository::mistakeCountsByLevel()
{
    // The kept counts (mistake_tally): a row a level, whatever the number of mistakes.
    SQLite::Statement st(db().db(), "SELECT level, n FROM mistake_tally WHERE n <> 0");
    QHash<QString, int> out;
    while (st.executeStep())
        out[columnText(st.getColumn("level")).value_or(QString())] += int(columnInt(st.getColumn("n")).value_or(0));
    return out;
}

QList<MistakeItem> ContentRepository::mistakeQuestionsPage(const std::optional<QString> &level, int limit)
{
    // Read along the mistakes' time index, newest first; the level is a bound value.
    std::string sql = "SELECT q.*, s.en AS sub_en, s.de AS sub_de, w.chosen AS your_choice FROM questions q "
                      "LEFT JOIN sub_i18n s ON s.name_fa = q.subcategory JOIN mistakes w ON w.question_id = q.id ";
    if (level)
        sql += "WHERE q.level = ? ";
    sql += "ORDER BY w.updated_at DESC LIMIT ?";
    SQLite::Statement st(db().db(), sql);
    int at = 1;
    if (level)
        st.bind(at++, utf8(*level));
    st.bind(at, qMax(0, limit));
    QList<MistakeItem> out;
    while (st.executeStep()) {
        MistakeItem item;
        item.question = Question::fromRow(st);
        item.chosen = int(columnInt(st.getColumn("your_choice")).value_or(-1));
        out << item;
    }
    return out;
}
