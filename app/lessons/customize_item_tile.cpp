/*
 * Draws a tappable tile around one child widget and reports the tap through a callback. Whether it
 * is selected or locked is given once to the constructor; the mouse handlers change only
 * m_pressed, which paintEvent reads to darken the fill. Locking changes the look and not the
 * input: a locked tile is faded and carries a lock icon, yet its callback still runs.
 */
#include "lessons/customize_item_tile.h"

#include "ui/kit/kit_style.h"
#include "ui/theme/palette.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr int tileSquareSide = 54;
constexpr double tileCornerRadius = 12;
constexpr double tileLockSize = 12;
constexpr double tileLockInset = 5;
constexpr double tileLockedOpacity = 0.45;

} // namespace

CustomizeItemTile::CustomizeItemTile(
    bool selected, bool locked, std::function<void()> onTap, QWidget *child, int width, QWidget *parent)
    : QWidget(parent)
    , m_selected(selected)
    , m_locked(locked)
    , m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("customizeItemTile"));
    setCursor(Qt::PointingHandCursor);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    if (child)
        layout->addWidget(child, 0, Qt::AlignCenter);
    setFixedWidth(width);
    if (width == tileSquareSide)
        setFixedHeight(tileSquareSide);
    if (m_locked) {
        // The effect covers the whole widget, so the child and the lock icon fade together with
        // the background.
        auto *fade = new QGraphicsOpacityEffect(this);
        fade->setOpacity(tileLockedOpacity);
        setGraphicsEffect(fade);
    }
}

// Gives a null rectangle when unlocked. In a tile 54 wide the icon starts at x = 54 - 5 - 12 = 37,
// or at x = 5 in a right-to-left layout.
QRectF CustomizeItemTile::lockRect() const
{
    if (!m_locked)
        return {};
    const double x = layoutDirection() == Qt::RightToLeft ? tileLockInset : width() - tileLockInset - tileLockSize;
    return { x, tileLockInset, tileLockSize, tileLockSize };
}

void CustomizeItemTile::paintEvent(QPaintEvent *)
{
    const Palette &pal = appPalette();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double borderWidth = m_selected ? 1.6 : 1.0;
    // A pen is centred on its path, so the box shrinks by half the border, 0.8 a side for 1.6, to
    // keep the stroke inside the widget.
    const QRectF box = QRectF(rect()).adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2);
    QColor fill;
    if (m_selected) {
        fill = pal.accent;
        fill.setAlphaF(0.10);
    } else {
        fill = pal.isDark ? QColor(255, 255, 255, 0x0D) : QColor(0x0F, 0x17, 0x2A, 0x0B);
    }
    if (m_pressed)
        fill = fill.darker(110);
    QPainterPath shape;
    shape.addRoundedRect(box, tileCornerRadius, tileCornerRadius);
    p.fillPath(shape, fill);
    p.setPen(QPen(m_selected ? pal.accent : pal.border, borderWidth));
    p.drawPath(shape);
    if (m_locked)
        kit::paintIcon(p, lockRect(), QStringLiteral("lock"), pal.textMuted);
}

void CustomizeItemTile::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        update();
    }
}

void CustomizeItemTile::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing outside the tile cancels the tap.
    const bool tap = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    update();
    // The callback comes last, when the pressed state is already cleared.
    if (tap && m_onTap)
        m_onTap();
}
