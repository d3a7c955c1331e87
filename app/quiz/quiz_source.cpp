#include "quiz/quiz_source.h"

#include "state/app_state.h"

QuizSource::QuizSource(QObject *parent)
    : QObject(parent)
{
    // Read once so the flag stays the same for the session even if the language changes under it.
    const AppState &app = readAppState();
    m_pinyinHelp = app.currentLearnLang() == LearnLang::zh;
    m_generation = app.generation();
}

bool QuizSource::stillCurrent() const
{
    return readAppState().isCurrent(m_generation);
}

QuizSource::~QuizSource() = default;

QCoro::Task<AnswerCheck> QuizSource::checkWriting(Question question, bool padVerdict, WritingStrokes strokes)
{
    Q_UNUSED(strokes);
    // The pad's verdict, with what was to be written for a miss.
    const AnswerCheck check = checkFromQuestion(question, padVerdict);
    co_return check;
}

QCoro::Task<std::optional<PreviousSrs>> QuizSource::previousSrs(Question question)
{
    Q_UNUSED(question);
    co_return std::nullopt;
}

QCoro::Task<void> QuizSource::gradeSrs(Question question, QString grade)
{
    Q_UNUSED(question);
    Q_UNUSED(grade);
    co_return;
}

QCoro::Task<void> QuizSource::abandon()
{
    co_return;
}

QCoro::Task<std::unique_ptr<QuizSource>> QuizSource::nextRound()
{
    co_return std::unique_ptr<QuizSource>();
}

AnswerCheck QuizSource::checkFromQuestion(const Question &question, bool correct)
{
    AnswerCheck check;
    check.correct = correct;
    check.correctIndex = question.correctIndex;
    if (question.isTypedAnswer())
        check.correctText = question.expectedAnswerText();
    else if (question.qType == QLatin1String("write"))
        // A written character has no option to mark: the verdict shows what was to be written.
        check.correctText = question.acceptAnswer.value_or(QString()).section(QLatin1Char('|'), 0, 0);
    check.explanationFa = question.explanationFa;
    check.explanationEn = question.explanationEn;
    check.explanationDe = question.explanationDe;
    return check;
}
