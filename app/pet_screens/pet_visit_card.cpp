#include "pet_screens/pet_visit_card.h"

PetVisitCard::PetVisitCard(int userId, QWidget *parent) : QWidget(parent), m_userId(userId)
{
    setObjectName(QStringLiteral("petVisitCard"));
}
