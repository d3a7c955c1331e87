/*
 * Draws a tile whose whole look follows one number, m_progress, from 0 (clear) to 1 (selected).
 * The constructor sets it outright, setSelected moves it with or without animation, and paintEvent
 * blends fill, border colour and border width from it. Presses are tracked by hand, and a tap only
 * calls the given action: the selection changes when the owner calls setSelected.
 */
#include "ui/learning/course_home/customize_item_tile.h"

#include "ui/kit/kit_style.h"
#include "ui/theme/palette.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace {

// Serves both as the width that marks a tile as square and as the height such a tile gets.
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
    , m_progress(selected ? 1 : 0)
{
    setObjectName(QStringLiteral("customizeItemTile"));
    setCursor(Qt::PointingHandCursor);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    if (child)
        layout->addWidget(child, 0, Qt::AlignCenter);
    // 0: the width the layout gives (the frame grid shares its row in thirds).
    if (width > 0)
        setFixedWidth(width);
    if (width == tileSquareSide)
        setFixedHeight(tileSquareSide);
    // The effect covers the whole widget, so the child and the lock icon fade along with the box.
    if (m_locked) {
        auto *fade = new QGraphicsOpacityEffect(this);
        fade->setOpacity(tileLockedOpacity);
        setGraphicsEffect(fade);
    }
}

// A call with the current state returns early, so it neither restarts nor disturbs a running
// animation.
void CustomizeItemTile::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    const qreal target = selected ? 1.0 : 0.0;
    if (kit::animationsOff()) {
        // A running animation would otherwise go on writing m_progress and overwrite the value set
        // below.
        if (m_anim)
            m_anim->stop();
        m_progress = target;
        update();
        return;
    }
    if (!m_anim) {
        m_anim = new QVariantAnimation(this);
        m_anim->setDuration(200);
        connect(m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            m_progress = v.toReal();
            update();
        });
    }
    // Starts from the value now on screen, so a change of mind midway does not jump: cleared at
    // 0.4, the tile runs from 0.4 back to 0.
    m_anim->stop();
    m_anim->setStartValue(m_progress);
    m_anim->setEndValue(target);
    m_anim->start();
}

// Depends on the current width and direction, so it is worked out on every call. A 54-wide tile
// has the icon at x = 54 - 5 - 12 = 37, or at 5 in right-to-left layouts.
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
    const double t = m_progress;
    // Grows from 1.0 to 1.6, for example 1.3 halfway. The box is inset by half of it, so the
    // border never leaves the tile.
    const double borderWidth = 1.0 + 0.6 * t;
    const QRectF box = QRectF(rect()).adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2);
    const auto mix = [t](const QColor &a, const QColor &b) {
        return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
            a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
    };
    QColor on = pal.accent;
    on.setAlphaF(0.10);
    const QColor off = pal.isDark ? QColor(255, 255, 255, 0x0D) : QColor(0x0F, 0x17, 0x2A, 0x0B);
    // At both ends the exact colour is used, and only values in between are blended, alpha
    // included.
    QColor fill = t >= 1 ? on : t <= 0 ? off : mix(off, on);
    if (m_pressed)
        fill = fill.darker(110);
    QPainterPath shape;
    shape.addRoundedRect(box, tileCornerRadius, tileCornerRadius);
    p.fillPath(shape, fill);
    p.setPen(QPen(t >= 1 ? pal.accent : t <= 0 ? pal.border : mix(pal.border, pal.accent), borderWidth));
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
    // Counts as a tap only if the left press began on this tile and the release is still inside
    // it; dragging off cancels.
    const bool tap = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    update();
    // Called last, after the pressed state is cleared, so the tile does not stay dark while the
    // action runs.
    if (tap && m_onTap)
        m_onTap();
}
