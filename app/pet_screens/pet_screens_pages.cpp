/*
 * Builds the pet home page on StandInPage with three titles and keeps the navigation callback.
 */
#include "pet_screens/pet_screens_pages.h"

#include <QLocale>

PetHomePage::PetHomePage(std::function<void(int)> openFromHome, QWidget *parent)
    : StandInPage("خانهٔ حیوان", "Pet home", "Haustier", parent), m_openFromHome(std::move(openFromHome))
{
    setObjectName(QStringLiteral("petHomePage"));
}
