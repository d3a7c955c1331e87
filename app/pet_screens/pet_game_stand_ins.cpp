#include "pet_screens/pet_game_stand_ins.h"

PetCatchGame::PetCatchGame(QString, PetLook look, PetChangedCallback onPetChanged, QWidget *parent)
    : StandInPage("بازی توپ‌گیری", "Catch", "Fangen", parent), m_look(std::move(look)), m_onPetChanged(std::move(onPetChanged))
{
    setObjectName(QStringLiteral("petCatchGame"));
}

PetWalk::PetWalk(QString, QString, PetLook look, PetChangedCallback onPetChanged, QWidget *parent)
    : StandInPage("پیاده‌روی", "Walk", "Spaziergang", parent), m_look(std::move(look)), m_onPetChanged(std::move(onPetChanged))
{
    setObjectName(QStringLiteral("petWalk"));
}

PetLessonPage::PetLessonPage(PetState, QString, QString, std::function<void(const PetState &, bool)> onResult,
    std::function<void()> onLeave, QWidget *parent)
    : StandInPage("درس با حیوان", "Pet lesson", "Lektion mit dem Haustier", parent), m_onResult(std::move(onResult)),
      m_onLeave(std::move(onLeave))
{
    setObjectName(QStringLiteral("petLessonPage"));
}
