#pragma once

// The review pages' fixture: a database and a fake server, an app state that starts as a guest
// and a page stack in a shown window (the result pages' fixture), with rows of questions and
// mistakes and items of the server's review queue.

#include "quiz/practice_quiz_source.h"
#include "quiz/quiz_pages.h"
#include "result_fixture.h"

#include <QJsonArray>
#include <QJsonObject>

namespace reviewtest {

using Reply = qvtest::FakeApiServer::Reply;

struct ReviewFixture : resulttest::ResultFixture {
    void question(qint64 id, const QString &level, const QString &type = QStringLiteral("choice"))
    {
        LocalDb::instance().execute(
            QStringLiteral("INSERT INTO questions (id, level, category_id, q_type, prompt_de, options, correct_index) "
                           "VALUES (?, ?, 3, ?, ?, '[\"a\",\"b\",\"c\"]', 1)"),
            { id, level, type, QStringLiteral("Frage %1").arg(id) });
    }
    // A wrong answer to a new question; later ids are newer.
    void mistake(qint64 id, const QString &level, int chosen = 0)
    {
        question(id, level);
        LocalDb::instance().execute(
            QStringLiteral("INSERT INTO mistakes (question_id, chosen, source, updated_at) VALUES (?, ?, 'solo', ?)"),
            { id, chosen, QStringLiteral("2026-03-01T10:00:00.%1").arg(id, 3, 10, QLatin1Char('0')) });
    }
    void addPack(const QString &level = QStringLiteral("A1"))
    {
        LocalDb::instance().execute(
            QStringLiteral("INSERT INTO packs (level, version, count) VALUES (?, '1', 10)"), { level });
    }
    QuizPage *quizPage() const { return qobject_cast<QuizPage *>(stack.currentWidget()); }
    PracticeQuizSource *practice() const
    {
        QuizPage *page = quizPage();
        return page ? qobject_cast<PracticeQuizSource *>(page->source()) : nullptr;
    }
};

inline QJsonObject queueItem(qint64 id, const QJsonValue &daysUntil = 2, int lastResult = 1)
{
    return QJsonObject { { "id", id }, { "prompt", QStringLiteral("Frage %1").arg(id) }, { "level", "A2" },
        { "last_result", lastResult }, { "days_until", daysUntil } };
}

inline QJsonObject queuePage(const QJsonArray &items, bool hasMore,
    const QJsonObject &counts = { { "total", 95 }, { "due", 4 }, { "tomorrow", 3 }, { "week", 5 }, { "later", 80 },
        { "again", 6 }, { "saved", 2 } })
{
    return QJsonObject { { "counts", counts }, { "items", items }, { "has_more", hasMore } };
}

inline QJsonArray queueItems(qint64 firstId, int n)
{
    QJsonArray out;
    for (int i = 0; i < n; ++i)
        out.append(queueItem(firstId + i));
    return out;
}

} // namespace reviewtest
