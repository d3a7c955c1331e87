// Queries of the review pages: the learner's mistakes and the questions due for spaced repetition.
#include "db/content_repository.h"

#include "db/local_db.h"
#include "db/sql_values.h"

#include <SQLiteCpp/SQLiteCpp.h>

namespace {

// The mistakes page reads every stored mistake; the cap only keeps a damaged file from taking
// the page down.
constexpr int kMistakeListCap = 100000;

const char kMistakeListSql[]
    = "SELECT q.*, s.en AS sub_en, s.de AS sub_de, w.chosen AS your_choice FROM questions q "
      "LEFT JOIN sub_i18n s ON s.name_fa = q.subcategory JOIN mistakes w ON w.question_id = q.id "
      "ORDER BY w.updated_at DESC LIMIT ?";

const char kRecentMistakesSql[] = "SELECT q.*, s.en AS sub_en, s.de AS sub_de FROM questions q "
                                  "LEFT JOIN sub_i18n s ON s.name_fa = q.subcategory "
                                  "JOIN mistakes w ON w.question_id = q.id ORDER BY w.updated_at DESC LIMIT ?";

// Both joined tables go by "s"; the columns read through it exist in only one of them.
const char kDueQuestionsSql[] = "SELECT q.*, s.en AS sub_en, s.de AS sub_de FROM questions q "
                                "LEFT JOIN sub_i18n s ON s.name_fa = q.subcategory "
                                "JOIN srs s ON s.question_id = q.id WHERE s.due_at <= ? ORDER BY s.due_at LIMIT ?";

QList<Question> reviewQuestionsOf(SQLite::Statement &st)
{
    QList<Question> out;
    while (st.executeStep())
        out << Question::fromRow(st);
    return out;
}

} // namespace

int ContentRepository::mistakeCount()
{
    // The mistakes whose question is in the bank, from the kept counts by level.
    SQLite::Statement st(db().db(), "SELECT COALESCE(SUM(n), 0) AS n FROM mistake_tally");
    return st.executeStep() ? int(columnInt(st.getColumn("n")).value_or(0)) : 0;
}

QList<MistakeItem> ContentRepository::mistakeQuestions()
{
    SQLite::Statement st(db().db(), kMistakeListSql);
    st.bind(1, kMistakeListCap);
    QList<MistakeItem> out;
    while (st.executeStep()) {
        MistakeItem item;
        item.question = Question::fromRow(st);
        item.chosen = int(columnInt(st.getColumn("your_choice")).value_or(-1));
        out << item;
    }
    return out;
}

QList<Question> ContentRepository::recentMistakes(int count)
{
    SQLite::Statement st(db().db(), kRecentMistakesSql);
    st.bind(1, qMax(0, count));
    return reviewQuestionsOf(st);
}

QList<Question> ContentRepository::dueQuestions(int count)
{
    SQLite::Statement st(db().db(), kDueQuestionsSql);
    st.bind(1, utf8(practiceDay()));
    st.bind(2, qMax(0, count));
    return reviewQuestionsOf(st);
}
