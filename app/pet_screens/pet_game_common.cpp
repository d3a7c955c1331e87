#include "pet_screens/pet_game_common.h"

#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"

#include <QRandomGenerator>
#include <QWidget>
#include <cmath>

namespace {

QRandomGenerator &petGameGenerator()
{
    static QRandomGenerator g = QRandomGenerator::securelySeeded();
    return g;
}

} // namespace

double petGameRandom()
{
    return petGameGenerator().generateDouble();
}

void seedPetGameRandom(quint32 seed)
{
    petGameGenerator().seed(seed);
}

namespace {

ModalOverlay *petSheetOf(QWidget *inside)
{
    for (QWidget *w = inside; w; w = w->parentWidget())
        if (auto *overlay = qobject_cast<ModalOverlay *>(w))
            return overlay;
    return nullptr;
}

} // namespace

void closePetSheet(QWidget *inside)
{
    if (ModalOverlay *overlay = petSheetOf(inside))
        overlay->finish();
}

bool watchPetSheetClose(QWidget *inside, std::function<void()> onClose)
{
    ModalOverlay *overlay = petSheetOf(inside);
    if (!overlay)
        return false;
    QObject::connect(overlay, &ModalOverlay::finished, inside, [onClose = std::move(onClose)] { onClose(); },
        Qt::SingleShotConnection);
    return true;
}

QFont petEmojiFont(qreal px)
{
    QFont f = kit::font(10);
    f.setFamilies({ QStringLiteral("Noto Color Emoji"), f.family() });
    f.setPixelSize(int(std::round(px)));
    return f;
}

QString petReadingLine(const QString &text, Qt::LayoutDirection direction)
{
    return direction == Qt::RightToLeft ? QChar(0x200F) + text : text;
}
