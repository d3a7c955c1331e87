#include "quiz/practice_quiz_source.h"

#include "core/app_state.h"
#include "db/content_repository.h"
#include "db/offline_sync.h"
#include "quiz/typed_answer.h"

#include <QJsonObject>

PracticeQuizSource::PracticeQuizSource(QString kind, std::optional<qint64> categoryId, std::optional<QString> level,
                                       QList<Question> questions, QuestionBuilder builder, QString title, QObject *parent)
    : QObject(parent), m_kind(std::move(kind)), m_categoryId(categoryId), m_level(std::move(level)),
      m_questions(std::move(questions)), m_builder(std::move(builder)), m_title(std::move(title))
{
    m_clientId = OfflineSync::instance().openQueueEntry(m_kind, m_categoryId, m_level);
}

PracticeQuizSource::~PracticeQuizSource()
{
    if (!m_submitted && !m_clientId.isEmpty()) {
        try {
            OfflineSync::instance().closeQueueEntry(m_clientId);
        } catch (...) {
        }
    }
}

bool PracticeQuizSource::answer(const Question &question, int chosen, const std::optional<QString> &typed)
{
    bool right = false;
    if (typed)
        right = acceptsTypedAnswer(question, *typed);
    else if (question.qType == QLatin1String("speak"))
        right = chosen == 0;
    else
        right = chosen == question.correctIndex;
    QJsonObject entry{{QStringLiteral("question_id"), question.id}};
    if (typed)
        entry.insert(QStringLiteral("text"), *typed);
    else
        entry.insert(QStringLiteral("chosen"), chosen);
    OfflineSync::instance().appendAnswer(m_clientId, entry);
    ContentRepository::instance().recordLocalAnswer(question, right, typed ? -1 : chosen,
                                                    m_kind == QLatin1String("quiz"));
    return right;
}

void PracticeQuizSource::submit()
{
    if (m_submitted)
        return;
    m_submitted = true;
    OfflineSync::instance().closeQueueEntry(m_clientId);
    AppState &app = readAppState();
    app.refreshPendingCount();
    if (app.online())
        auto run = app.sync(true);
}

QList<Question> PracticeQuizSource::nextRound(int count) const
{
    const std::optional<int> left = practiceLeftToday();
    if (left && *left <= 0)
        return {};
    if (!m_builder)
        return {};
    return m_builder(left ? qMin(*left, count) : count);
}
