#include "pet_screens/pet_game_stand_ins.h"

PetVoiceGame::PetVoiceGame(QString, QString, PetLook look, PetChangedCallback onPetChanged, QWidget *parent)
    : StandInPage("بازی صدا", "Voice game", "Sprachspiel", parent), m_look(std::move(look)),
      m_onPetChanged(std::move(onPetChanged))
{
    setObjectName(QStringLiteral("petVoiceGame"));
}

PetLessonPage::PetLessonPage(PetState, QString, QString, std::function<void(const PetState &, bool)> onResult,
    std::function<void()> onLeave, QWidget *parent)
    : StandInPage("درس با حیوان", "Pet lesson", "Lektion mit dem Haustier", parent), m_onResult(std::move(onResult)),
      m_onLeave(std::move(onLeave))
{
    setObjectName(QStringLiteral("petLessonPage"));
}

PetWardrobePage::PetWardrobePage(PetState, PetChangedCallback onPetChanged, QWidget *parent)
    : StandInPage("کمد لباس", "Wardrobe", "Kleiderschrank", parent), m_onPetChanged(std::move(onPetChanged))
{
    setObjectName(QStringLiteral("petWardrobePage"));
}
