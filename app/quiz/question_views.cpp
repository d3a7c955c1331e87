#include "quiz/question_views.h"

// Placeholder bodies; the question views replace them.

QuestionCard::QuestionCard(QuizPageState *state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{ }

AnswerArea::AnswerArea(QuizPageState *state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{ }

FeedbackCard::FeedbackCard(QuizPageState *state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{ }
