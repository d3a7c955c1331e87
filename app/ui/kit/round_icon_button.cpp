/*
 * Builds and paints a round button around a single named icon, on top of QAbstractButton's own
 * click and key handling. The setters change the state that paintEvent reads afresh on each
 * repaint, together with the current palette.
 */
#include "ui/kit/round_icon_button.h"

#include "ui/kit/kit_style.h"
#include "ui/theme/palette.h"

#include <QPainter>

RoundIconButton::RoundIconButton(QString icon, QColor color, bool filled, QString tip, std::function<void()> onTap,
                                 QWidget *parent, int side)
    : QAbstractButton(parent), m_icon(std::move(icon)), m_color(color), m_filled(filled), m_side(side)
{
    setFixedSize(side, side);
    setTip(tip);
    setCursor(Qt::PointingHandCursor);
    // Reached by Tab only, so a click does not take the focus from a field being typed in.
    setFocusPolicy(Qt::TabFocus);
    // An empty std::function throws when called, so without a callback nothing is connected.
    if (onTap)
        connect(this, &QAbstractButton::clicked, this, [cb = std::move(onTap)] { cb(); });
}

void RoundIconButton::setIconName(const QString &icon)
{
    if (m_icon == icon)
        return;
    m_icon = icon;
    update();
}

void RoundIconButton::setTip(const QString &tip)
{
    setToolTip(tip);
    setAccessibleName(tip);
}

void RoundIconButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette &pal = appPalette();
    if (!isEnabled())
        p.setOpacity(0.45);
    if (m_filled) {
        p.setPen(Qt::NoPen);
        p.setBrush(isDown() ? pal.accent.darker(112) : pal.accent);
        p.drawEllipse(rect());
    }
    // The icon scales with the button: a side of 40 gives 22.
    const qreal side = m_side * 0.55;
    QRectF ir(0, 0, side, side);
    ir.moveCenter(QRectF(rect()).center());
    // Moving the origin to the right edge and flipping x maps x to width - x. The icon is centred,
    // so it turns round without shifting.
    if (m_filled && m_icon == QLatin1String("send") && layoutDirection() == Qt::RightToLeft) {
        p.translate(width(), 0);
        p.scale(-1, 1);
    }
    kit::paintIcon(p, ir, m_icon, m_filled ? pal.onAccent : m_color);
}
