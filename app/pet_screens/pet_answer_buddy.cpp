#include "pet_screens/pet_answer_buddy.h"

// Placeholder body; the pet replaces it.

PetAnswerBuddy::PetAnswerBuddy(int size, QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(size, size);
}

void PetAnswerBuddy::setAnswers(int count, bool lastRight)
{
    m_count = count;
    m_lastRight = lastRight;
    update();
}
