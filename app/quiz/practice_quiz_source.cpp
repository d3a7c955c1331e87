/*
 * Plays one round from questions held in memory and keeps its results on the device. The
 * constructor opens a queue row; each checked answer goes into that row and into the local
 * progress, and a later SRS grade is attached to the queued answer. Closing the row ends the
 * round, whether through finish, abandon, discard or the destructor, and m_closed keeps these
 * paths from closing it twice.
 */
#include "quiz/practice_quiz_source.h"

#include "api/api_client.h"
#include "db/content_repository.h"
#include "db/local_db.h"
#include "quiz/typed_answer.h"
#include "state/app_state.h"
#include "state/offline_sync.h"

#include <QJsonObject>
#include <SQLiteCpp/SQLiteCpp.h>

PracticeQuizSource::PracticeQuizSource(QString kind, std::optional<qint64> categoryId, std::optional<QString> level,
    QList<Question> questions, QuestionBuilder builder, QString title, QObject *parent)
    : QuizSource(parent)
    , m_kind(std::move(kind))
    , m_categoryId(categoryId)
    , m_level(std::move(level))
    , m_questions(std::move(questions))
    , m_builder(std::move(builder))
    , m_title(std::move(title))
{
    m_clientId = OfflineSync::instance().openQueueEntry(m_kind, m_categoryId, m_level);
}

PracticeQuizSource::~PracticeQuizSource()
{
    // A destructor must not let an exception out, since that would end the program, so a failing
    // close is swallowed here.
    if (!m_closed && !m_clientId.isEmpty()) {
        try {
            OfflineSync::instance().closeQueueEntry(m_clientId);
        } catch (...) { }
    }
}

bool PracticeQuizSource::isRightAnswer(const Question &question, int chosen, const std::optional<QString> &text)
{
    // Typed text outranks the index: when text is present, chosen is ignored.
    if (text)
        return acceptsTypedAnswer(question, *text);
    if (question.qType == QLatin1String("speak"))
        return chosen == 0;
    return chosen == question.correctIndex;
}

QCoro::Task<QList<Question>> PracticeQuizSource::questions()
{
    // A copy: QCoro moves out of a member handed to co_return, which would empty the list.
    co_return QList<Question>(m_questions);
}

QCoro::Task<AnswerCheck> PracticeQuizSource::checkAnswer(Question question, int chosen, std::optional<QString> text)
{
    const bool right = isRightAnswer(question, chosen, text);
    QJsonObject entry { { QStringLiteral("question_id"), question.id } };
    if (text)
        entry.insert(QStringLiteral("text"), *text);
    else
        entry.insert(QStringLiteral("chosen"), chosen);
    {
        // The transaction rolls back when it is destroyed without commit, so an exception from
        // either write undoes both.
        SQLite::Transaction tx(LocalDb::instance().db());
        OfflineSync::instance().appendAnswer(m_clientId, entry);
        // A typed answer has no option, so it is recorded with -1 in place of an index.
        ContentRepository::instance().recordLocalAnswer(
            question, right, text ? -1 : chosen, m_kind == QLatin1String("quiz"));
        tx.commit();
    }
    co_return checkFromQuestion(question, right);
}

QCoro::Task<std::optional<PreviousSrs>> PracticeQuizSource::previousSrs(Question question)
{
    co_return ContentRepository::instance().questionSrsState(question.id);
}

QCoro::Task<void> PracticeQuizSource::gradeSrs(Question question, QString grade)
{
    const std::optional<QString> applied = ContentRepository::instance().gradeQuestionSrs(question.id, grade);
    // The queue gets the grade the repository returned, which need not be the one asked for; with
    // none returned, the queued answer stays as it was.
    if (applied)
        OfflineSync::instance().setQueuedAnswerGrade(m_clientId, question.id, *applied);
    co_return;
}

void PracticeQuizSource::closeRow()
{
    if (m_closed)
        return;
    OfflineSync::instance().closeQueueEntry(m_clientId);
    // Set only after the close succeeded: if it throws, the flag stays false and the destructor
    // tries again.
    m_closed = true;
}

QCoro::Task<QuizOutcome> PracticeQuizSource::finish(QList<QuizAnswer> answers)
{
    closeRow();
    AppState &app = readAppState();
    app.refreshPendingCount();
    QuizOutcome outcome;
    outcome.total = int(answers.size());
    for (const QuizAnswer &a : answers)
        outcome.correct += a.check.correct ? 1 : 0;
    // Only a signed-in learner's answers wait in the queue; a guest's round leaves nothing to send.
    outcome.queued = !answers.isEmpty() && ApiClient::instance().hasToken();
    if (app.online())
        auto run = app.sync(true);
    co_return outcome;
}

QCoro::Task<void> PracticeQuizSource::abandon()
{
    closeRow();
    readAppState().refreshPendingCount();
    co_return;
}

void PracticeQuizSource::discard()
{
    try {
        closeRow();
    } catch (...) { }
}

QCoro::Task<std::unique_ptr<QuizSource>> PracticeQuizSource::nextRound()
{
    if (!m_builder)
        co_return std::unique_ptr<QuizSource>();
    // The builder runs before a new source exists, so an empty result opens no queue row.
    QList<Question> next = m_builder(m_roundSize);
    if (next.isEmpty())
        co_return std::unique_ptr<QuizSource>();
    auto source
        = std::make_unique<PracticeQuizSource>(m_kind, m_categoryId, m_level, std::move(next), m_builder, m_title);
    // The constructor takes no round size; without this line the following round would fall back
    // to 10.
    source->setRoundSize(m_roundSize);
    co_return std::unique_ptr<QuizSource>(std::move(source));
}
