/*
 * Works out a question's next srs state for a grade and counts the questions due in the coming
 * days. gradeQuestionSrs starts from the prev_ columns that questionSrsState reads and leaves them
 * and last_result unwritten, so grading again starts from the same state instead of building on
 * the last grade.
 */
#include "db/content_repository.h"
#include "db/local_db.h"
#include "db/sql_values.h"

#include <SQLiteCpp/SQLiteCpp.h>

std::optional<PreviousSrs> ContentRepository::questionSrsState(qint64 questionId)
{
    SQLite::Statement st(
        db().db(), "SELECT prev_interval, prev_ease, prev_reps, last_result FROM srs WHERE question_id = ?");
    st.bind(1, int64_t(questionId));
    if (!st.executeStep())
        return std::nullopt;
    // prev_reps alone decides whether a previous state exists; a missing interval or ease just
    // gets a default.
    const std::optional<qint64> reps = columnInt(st.getColumn(2));
    if (!reps)
        return std::nullopt;
    PreviousSrs prev;
    prev.state.interval_days = columnInt(st.getColumn(0)).value_or(0);
    prev.state.ease = columnReal(st.getColumn(1)).value_or(2.5);
    prev.state.reps = *reps;
    // An absent last_result compares unequal to 1, so it counts as not correct.
    prev.lastCorrect = columnInt(st.getColumn(3)) == 1;
    return prev;
}

std::optional<QString> ContentRepository::gradeQuestionSrs(qint64 questionId, const QString &grade)
{
    const std::optional<PreviousSrs> prev = questionSrsState(questionId);
    if (!prev)
        return std::nullopt;
    // After a wrong answer the requested grade is overruled by "again"; the return value tells the
    // caller which one was used.
    const QString applied = prev->lastCorrect ? grade : QStringLiteral("again");
    const SrsState next = prev->state.next(applied);
    SQLite::Statement st(
        db().db(), "UPDATE srs SET due_at = ?, interval_days = ?, ease = ?, reps = ? WHERE question_id = ?");
    st.bind(1, utf8(dueDateIn(next.interval_days)));
    st.bind(2, int64_t(next.interval_days));
    st.bind(3, next.ease);
    st.bind(4, int64_t(next.reps));
    st.bind(5, int64_t(questionId));
    st.exec();
    return applied;
}

// If today is the 10th, the first count covers the 11th and the second the 12th to the 17th; what
// is due by the 10th is in neither. Text comparison works because ISO dates sort in time order.
QPair<int, int> ContentRepository::srsUpcomingCounts()
{
    const QDate today = QDate::fromString(practiceDay(), Qt::ISODate);
    const std::string tomorrow = utf8(today.addDays(1).toString(Qt::ISODate));
    const std::string weekEnd = utf8(today.addDays(7).toString(Qt::ISODate));
    SQLite::Statement dueTomorrow(
        db().db(), "SELECT COUNT(*) AS n FROM srs s JOIN questions q ON q.id = s.question_id WHERE s.due_at = ?");
    dueTomorrow.bind(1, tomorrow);
    dueTomorrow.executeStep();
    SQLite::Statement dueWeek(db().db(),
        "SELECT COUNT(*) AS n FROM srs s JOIN questions q ON q.id = s.question_id "
        "WHERE s.due_at > ? AND s.due_at <= ?");
    dueWeek.bind(1, tomorrow);
    dueWeek.bind(2, weekEnd);
    dueWeek.executeStep();
    return { dueTomorrow.getColumn(0).getInt(), dueWeek.getColumn(0).getInt() };
}
