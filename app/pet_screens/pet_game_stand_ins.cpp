#include "pet_screens/pet_game_stand_ins.h"

PetLessonPage::PetLessonPage(PetState, QString, QString, std::function<void(const PetState &, bool)> onResult,
    std::function<void()> onLeave, QWidget *parent)
    : StandInPage("درس با حیوان", "Pet lesson", "Lektion mit dem Haustier", parent), m_onResult(std::move(onResult)),
      m_onLeave(std::move(onLeave))
{
    setObjectName(QStringLiteral("petLessonPage"));
}
