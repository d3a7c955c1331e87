#include "pet_screens/pet_game_common.h"

#include "ui/kit/overlays.h"

#include <QRandomGenerator>
#include <QWidget>

namespace {

QRandomGenerator &generator()
{
    static QRandomGenerator g = QRandomGenerator::securelySeeded();
    return g;
}

} // namespace

double petGameRandom()
{
    return generator().generateDouble();
}

void seedPetGameRandom(quint32 seed)
{
    generator().seed(seed);
}

void closePetSheet(QWidget *inside)
{
    for (QWidget *w = inside; w; w = w->parentWidget()) {
        if (auto *overlay = qobject_cast<ModalOverlay *>(w)) {
            overlay->finish();
            return;
        }
    }
}
