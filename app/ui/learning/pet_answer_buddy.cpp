/*
 * Wraps a mascot in a widget of exactly its size and turns the latest answer result into its
 * reaction.
 */
#include "ui/learning/pet_answer_buddy.h"

#include "ui/learning/pet_mascot.h"

#include <QVBoxLayout>

PetAnswerBuddy::PetAnswerBuddy(int size, QWidget *parent)
    : QWidget(parent)
    , m_mascot(new PetMascot(QuoriReaction::calm, size, this))
{
    setObjectName(QStringLiteral("petAnswerBuddy"));
    setFixedSize(m_mascot->side(), m_mascot->side());
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(m_mascot);
}

void PetAnswerBuddy::setAnswers(int count, bool lastRight)
{
    m_count = count;
    m_lastRight = lastRight;
    // A count below 1 gives calm, whatever lastRight says.
    m_mascot->setReaction(count < 1 ? QuoriReaction::calm : lastRight ? QuoriReaction::cheer : QuoriReaction::sorry);
}
