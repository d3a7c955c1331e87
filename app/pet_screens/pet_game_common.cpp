/*
 * Gives the pet games one random source, access to the sheet around a widget, and emoji drawing
 * through a pixmap cache. drawPetEmoji() takes its picture from petEmojiPixmap(), which uses
 * petEmojiFont() on the first request for a key.
 */
#include "pet_screens/pet_game_common.h"

#include "ui/kit/enclosing_overlay.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"

#include <QHash>
#include <QPainter>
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

void closePetSheet(QWidget *inside)
{
    if (ModalOverlay *overlay = kit::enclosingOverlay(inside))
        overlay->finish();
}

bool watchPetSheetClose(QWidget *inside, std::function<void()> onClose)
{
    ModalOverlay *overlay = kit::enclosingOverlay(inside);
    if (!overlay)
        return false;
    // With the widget as context, the connection ends when it is destroyed, so onClose does not
    // run for a dead page.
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
    // U+200F is an invisible right-to-left mark; as the first strong character it sets the line's
    // base direction.
    return direction == Qt::RightToLeft ? QChar(0x200F) + text : text;
}

QPixmap petEmojiPixmap(const QString &emoji, qreal px, qreal devicePixelRatio)
{
    static QHash<QString, QPixmap> cache;
    // Each distinct size adds a lasting entry, so an animated pop should vary the box and keep px
    // constant.
    const QString key = emoji + QLatin1Char('@') + QString::number(px) + QLatin1Char('x') + QString::number(devicePixelRatio);
    const auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    // For px 30 the side is 38 (37.5 rounded up), and at a pixel ratio of 2 the pixmap holds 76 by
    // 76 pixels.
    const qreal side = std::ceil(px * 1.25);
    QPixmap pm(QSize(int(std::ceil(side * devicePixelRatio)), int(std::ceil(side * devicePixelRatio))));
    pm.setDevicePixelRatio(devicePixelRatio);
    pm.fill(Qt::transparent);
    {
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(petEmojiFont(px));
        p.setPen(Qt::black);
        p.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, emoji);
    }
    cache.insert(key, pm);
    return pm;
}

void drawPetEmoji(QPainter &p, const QRectF &box, const QString &emoji, qreal px)
{
    const QPixmap pm = petEmojiPixmap(emoji, px, p.device() ? p.device()->devicePixelRatioF() : 1.0);
    const qreal side = pm.width() / pm.devicePixelRatio();
    // A box 57 high with a side of 38 scales by 1.5; at exactly 1 smoothing is not switched on
    // here.
    const qreal scale = box.height() / side;
    const QSizeF size(side * scale, side * scale);
    const QRectF target(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
    const bool exact = qAbs(scale - 1.0) < 1e-6;
    if (!exact)
        p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(target, pm, QRectF(pm.rect()));
}
