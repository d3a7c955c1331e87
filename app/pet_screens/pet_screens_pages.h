#pragma once

#include "pet_screens/pet_speech_bubble.h"
// The pet card of another user's profile.
#include "pet_screens/pet_visit_card.h"
#include "ui/kit/stand_in_page.h"

#include <QString>
#include <functional>
#include <optional>

// Pages of this part of the app that are still stand-ins: each has its final name and arguments,
// and later releases fill in their bodies.

class PetHomePage : public StandInPage {
    Q_OBJECT
public:
    explicit PetHomePage(std::function<void(int)> openFromHome = {}, QWidget *parent = nullptr);
    std::function<void(int)> openFromHome() const { return m_openFromHome; }

private:
    std::function<void(int)> m_openFromHome;
};
