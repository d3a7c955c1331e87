/*
 * Sets up four pet pages on StandInPage, each constructor handing it a Persian, an English and a
 * German title. The callback, and the look where one is given, are stored, while the unnamed
 * language and pet arguments are dropped. Each page also gets an object name by which it can be
 * found.
 */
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

PetVoiceGame::PetVoiceGame(QString, QString, PetLook look, PetChangedCallback onPetChanged, QWidget *parent)
    : StandInPage("بازی صدا", "Voice game", "Sprachspiel", parent), m_look(std::move(look)),
      m_onPetChanged(std::move(onPetChanged))
{
    setObjectName(QStringLiteral("petVoiceGame"));
}

PetWardrobePage::PetWardrobePage(PetState, PetChangedCallback onPetChanged, QWidget *parent)
    : StandInPage("کمد لباس", "Wardrobe", "Kleiderschrank", parent), m_onPetChanged(std::move(onPetChanged))
{
    setObjectName(QStringLiteral("petWardrobePage"));
}
