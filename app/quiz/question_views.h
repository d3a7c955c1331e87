#pragma once

#include <QWidget>

class QuizPageState;

// What the quiz page shows of the current question. Each view reads the page state, rebuilds
// itself when the state changes, and changes it only through the state's operations.

// The prompt and everything around it: chips, picture, clock, listen buttons, pinyin,
// translation and hint.
class QuestionCard : public QWidget {
    Q_OBJECT
public:
    explicit QuestionCard(QuizPageState *state, QWidget *parent = nullptr);

private:
    QuizPageState *m_state;
};

// The controls for answering, by question type.
class AnswerArea : public QWidget {
    Q_OBJECT
public:
    explicit AnswerArea(QuizPageState *state, QWidget *parent = nullptr);

private:
    QuizPageState *m_state;
};

// The verdict, the right answer and the explanation; empty while the question is open.
class FeedbackCard : public QWidget {
    Q_OBJECT
public:
    explicit FeedbackCard(QuizPageState *state, QWidget *parent = nullptr);

private:
    QuizPageState *m_state;
};
