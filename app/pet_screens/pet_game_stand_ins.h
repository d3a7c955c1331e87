#pragma once

#include "pet/pet_pages.h"
#include "ui/kit/stand_in_page.h"

#include <QString>
#include <functional>

// The pet's games, lesson and wardrobe as the pet home opens them in its sheets. Later releases
// fill in their bodies; the inputs are already the final ones.

using PetChangedCallback = std::function<void(const PetState &)>;

class PetCatchGame : public StandInPage {
    Q_OBJECT
public:
    PetCatchGame(QString uiLang, PetLook look, PetChangedCallback onPetChanged, QWidget *parent = nullptr);
    PetLook look() const { return m_look; }

private:
    PetLook m_look;
    PetChangedCallback m_onPetChanged;
};

class PetWalk : public StandInPage {
    Q_OBJECT
public:
    PetWalk(QString talkLang, QString uiLang, PetLook look, PetChangedCallback onPetChanged, QWidget *parent = nullptr);

private:
    PetLook m_look;
    PetChangedCallback m_onPetChanged;
};

class PetVoiceGame : public StandInPage {
    Q_OBJECT
public:
    PetVoiceGame(QString talkLang, QString uiLang, PetLook look, PetChangedCallback onPetChanged, QWidget *parent = nullptr);

private:
    PetLook m_look;
    PetChangedCallback m_onPetChanged;
};

#include "pet_screens/pet_lesson_page.h"

class PetWardrobePage : public StandInPage {
    Q_OBJECT
public:
    PetWardrobePage(PetState pet, PetChangedCallback onPetChanged, QWidget *parent = nullptr);

private:
    PetChangedCallback m_onPetChanged;
};
