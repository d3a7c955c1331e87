#pragma once

#include "pet/pet_pages.h"
#include "ui/kit/stand_in_page.h"
// The voice game and the wardrobe have their own screens.
#include "pet_screens/pet_voice_game.h"
#include "pet_screens/pet_wardrobe_page.h"

#include <QString>
#include <functional>

// The pet's games, lesson and wardrobe as the pet home opens them in its sheets. Later releases
// fill in their bodies; the inputs are already the final ones.

using PetChangedCallback = std::function<void(const PetState &)>;

#include "pet_screens/pet_catch_game.h"
#include "pet_screens/pet_walk.h"

class PetLessonPage : public StandInPage {
    Q_OBJECT
public:
    // onResult gets the new pet and whether it grew; onLeave (only when the pet home can reach the
    // learning path) leaves for it.
    PetLessonPage(PetState pet, QString uiLang, QString talkLang, std::function<void(const PetState &, bool)> onResult,
        std::function<void()> onLeave, QWidget *parent = nullptr);
    bool canLeave() const { return bool(m_onLeave); }
    // What the lesson hands back when a question was answered, and its way to the learning path.
    void report(const PetState &state, bool grew)
    {
        if (m_onResult)
            m_onResult(state, grew);
    }
    void leave()
    {
        if (m_onLeave)
            m_onLeave();
    }

private:
    std::function<void(const PetState &, bool)> m_onResult;
    std::function<void()> m_onLeave;
};
