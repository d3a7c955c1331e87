/*
 * Paints a chat's send button and keeps its busy state. setBusy stores the flag first and then
 * calls followBusy, which makes or deletes the turning ring to match it; paintEvent draws the
 * square and leaves the icon out while the ring stands there.
 */
#include "ui/kit/chat_send_button.h"

#include "ui/kit/kit_style.h"
#include "ui/kit/spinner.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QPainter>

void paintBusyRing(QPainter &p, const QPointF &centre, qreal radius, const QColor &color, qreal stroke, qreal startDegrees)
{
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kit::alpha(color, 0.25), stroke));
    p.drawEllipse(centre, radius, radius);
    p.setPen(QPen(color, stroke, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree and a negative span runs clockwise: from 90
    // the arc starts at 1440 and covers 100 degrees, ending a little past three o'clock.
    p.drawArc(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), int(startDegrees * 16), -100 * 16);
    p.restore();
}

ChatSendButton::ChatSendButton(bool busy, std::function<void()> action, QWidget *parent)
    : QAbstractButton(parent), m_busy(busy), m_action(std::move(action))
{
    setObjectName(QStringLiteral("chatSend"));
    setFixedSize(46, 46);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(textFor(QStringLiteral("w_support_send_button")));
    // The flag is read at the click, so a later setBusy counts without connecting again.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!m_busy && m_action)
            m_action();
    });
    followBusy();
}

void ChatSendButton::setBusy(bool busy)
{
    m_busy = busy;
    setCursor(busy ? Qt::ArrowCursor : Qt::PointingHandCursor);
    followBusy();
    update();
}

void ChatSendButton::followBusy()
{
    if (m_busy && !m_ring) {
        const Palette &pal = appPalette();
        m_ring = Spinner::centredOn(this, pal.isDark ? pal.onAccent : QColor(Qt::white), 20, 2.2);
    } else if (!m_busy && m_ring) {
        // Deleting the ring also clears the QPointer, which lets the next busy spell make a new
        // one.
        delete m_ring;
    }
}

void ChatSendButton::paintEvent(QPaintEvent *)
{
    const Palette &pal = appPalette();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(isDown() && !m_busy ? pal.accent.darker(112) : pal.accent);
    p.drawRoundedRect(QRectF(rect()), 14, 14);
    // White on the violet; the dark look's light accent takes its own ink.
    const QColor ink = pal.isDark ? pal.onAccent : QColor(Qt::white);
    if (m_busy)
        return;
    QRectF icon(0, 0, 22, 22);
    icon.moveCenter(QRectF(rect()).center());
    // The plane points along the reading direction.
    if (layoutDirection() == Qt::RightToLeft) {
        // Moving by the width and then scaling by -1 sends x to width - x; the centred icon flips
        // in its place.
        p.translate(width(), 0);
        p.scale(-1, 1);
    }
    kit::paintIcon(p, icon, QStringLiteral("send"), ink);
}

