#pragma once

#include "quiz/quiz_source.h"

#include <QList>
#include <QWidget>

// The screen that replaces the quiz page once a session is submitted: the score, points and
// streak, another round, and a review of every answer. The page owns the source.
class QuizResultPage : public QWidget {
    Q_OBJECT
public:
    QuizResultPage(QuizSource *source, QList<QuizAnswer> answers, QuizOutcome outcome, QWidget *parent = nullptr);
    QuizSource *source() const { return m_source; }

private:
    QuizSource *m_source;
    QList<QuizAnswer> m_answers;
    QuizOutcome m_outcome;
};
