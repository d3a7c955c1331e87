#include "quiz/quiz_result_page.h"

// Placeholder body; the result page replaces it.

QuizResultPage::QuizResultPage(QuizSource *source, QList<QuizAnswer> answers, QuizOutcome outcome, QWidget *parent)
    : QWidget(parent)
    , m_source(source)
    , m_answers(std::move(answers))
    , m_outcome(std::move(outcome))
{
    if (m_source)
        m_source->setParent(this);
}
