#pragma once

// What the pet walks do alike on the main shell's home.
#include "home/home_feature_tiles.h"
#include "pet_screens/pet_home_state.h"
#include "pet_screens/pet_screens_pages.h"
#include "support/walk_window.h"
#include "support/widget_steps.h"

#include <QTest>

namespace pettest {

// Taps the pet's tile on the home tab (its label is always the pet's default name) and waits for
// the pet home with its pet; home is the page then, null when it did not come.
inline void openPetHomeFromTile(qvtest::WalkWindow &w, PetHomePage *&home)
{
    home = nullptr;
    HomeFeatureTile *tile = nullptr;
    QTRY_VERIFY([&] {
        for (auto *tiles : w.window.findChildren<HomeFeatureTiles *>())
            for (HomeFeatureTile *t : tiles->tiles())
                if (t->label() == QLatin1String("Quori") && t->isVisible())
                    tile = t;
        return tile != nullptr;
    }());
    qvtest::clickInView(tile);
    PetHomePage *page = nullptr;
    QTRY_VERIFY((page = w.window.findChild<PetHomePage *>()) && page->isVisible());
    QTRY_VERIFY(page->state()->pet());
    home = page;
}

} // namespace pettest
