#pragma once

#include <QWidget>

class PetMascot;

// A small pet beside the quiz progress bar that reacts to each answer: calm before the first,
// cheering after a right one, sorry after a wrong one.
class PetAnswerBuddy : public QWidget {
    Q_OBJECT
public:
    explicit PetAnswerBuddy(int size = 48, QWidget *parent = nullptr);
    // The number of answers so far and whether the last one was right.
    void setAnswers(int count, bool lastRight);
    int answerCount() const { return m_count; }
    bool lastRight() const { return m_lastRight; }
    PetMascot *mascot() const { return m_mascot; }

private:
    int m_count = 0;
    bool m_lastRight = false;
    PetMascot *m_mascot;
};
