/*
 * Draws a service mark in 48-unit coordinates: the painter is moved and scaled to the box, then
 * one branch, picked by an exact, case-sensitive name, stacks its shapes from back to front. The
 * glyphs come from path strings that svgPathToPath turns into painter paths, held in
 * function-local statics. The closing restore undoes the pen, brush and transform changes.
 */
#include "ui/painters/social_logo_painter.h"

#include "ui/painters/svg_path.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// Our own drawings of the glyphs, in the 48-unit space.
// A paper plane flying up to the right: the near wing, the far wing and the tail fold, with thin
// gaps between them for the folds.
constexpr char16_t kSocialPlaneData[] = u"M10.9 23.4 L36.6 12.9 L20.9 27.5 L15.3 25.6 C12.6 24.7 11.6 24.2 10.9 23.4 Z"
                                        u"M22.5 28.4 L37.1 14.3 L31.9 34.2 C31.6 35.3 30.6 35.7 29.7 35.1 Z"
                                        u"M21.2 29.4 L25.3 32.2 L21.9 35.4 C21.4 35.9 20.7 35.6 20.8 34.9 Z";
// A speech bubble ring with its tail at the lower left, and a handset inside.
constexpr char16_t kSocialBubbleData[] = u"M12.94 30.94 A13.5 13.5 0 1 1 17.25 34.89 L10.4 37.8 Z"
                                         u"M35 23.2 A11 11 0 1 0 13 23.2 A11 11 0 1 0 35 23.2 Z"
                                         u"M19.2 16.6 C19.8 16.4 20.4 16.6 20.7 17.2 L22.1 20.3 C22.3 20.8 22.2 21.4"
                                         u" 21.8 21.8 L20.8 22.7 C21.6 24.5 23 26 24.9 27 L25.9 26 C26.3 25.6 26.9"
                                         u" 25.5 27.4 25.7 L30.5 27.1 C31.1 27.4 31.3 28 31.1 28.6 L30.6 30 C30.3"
                                         u" 30.8 29.5 31.3 28.6 31.2 C22.6 30.5 17.6 25.4 16.9 19.5 C16.8 18.6 17.3"
                                         u" 17.8 18.1 17.5 Z";
// The play triangle of the video mark.
constexpr char16_t kSocialPlayData[] = u"M20 17.5 31 24l-11 6.5v-13Z";

const QPainterPath &socialPlanePath()
{
    static const QPainterPath path = svgPathToPath(kSocialPlaneData);
    return path;
}

const QPainterPath &socialBubblePath()
{
    // The outlines nest, and a QPainterPath fills by the odd-even rule unless told otherwise: the
    // circle inside the bubble becomes a hole, and the handset inside that hole is filled again.
    static const QPainterPath path = svgPathToPath(kSocialBubbleData);
    return path;
}

const QPainterPath &socialPlayPath()
{
    // After the move, 31 24 has no letter of its own and is read as a line; the relative steps
    // then reach 20 30.5 and return to 20 17.5.
    static const QPainterPath path = svgPathToPath(kSocialPlayData);
    return path;
}

} // namespace

void SocialLogoPainter::paint(QPainter &p, const QRectF &rect) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(rect.topLeft());
    // Scaling follows the move, so the box's corner is not itself scaled. The factors are
    // separate: a 96 by 48 box stretches the mark to double width.
    p.scale(rect.width() / 48, rect.height() / 48);
    p.setPen(Qt::NoPen);
    if (m_service == QLatin1String("telegram")) {
        p.setBrush(QColor(0x26A5E4));
        p.drawEllipse(QPointF(24, 24), 24, 24);
        p.setBrush(Qt::white);
        p.drawPath(socialPlanePath());
    } else if (m_service == QLatin1String("whatsapp")) {
        p.setBrush(QColor(0x25D366));
        p.drawEllipse(QPointF(24, 24), 24, 24);
        p.setBrush(Qt::white);
        p.drawPath(socialBubblePath());
    } else if (m_service == QLatin1String("instagram")) {
        const QRectF square(QPointF(1, 1), QPointF(47, 47));
        // Alignment (-0.4, 1.14) of the square, radius 1.5 times its side.
        QRadialGradient g(
            QPointF(square.center().x() - 0.4 * square.width() / 2, square.center().y() + 1.14 * square.height() / 2),
            1.5 * square.width());
        // The gradient's centre works out at (14.8, 50.22), just below the square's lower edge at
        // 47, with a radius of 69; the first two stops hold one colour out to 13.8 units.
        g.setColorAt(0, QColor(0xFDF497));
        g.setColorAt(0.2, QColor(0xFDF497));
        g.setColorAt(0.4, QColor(0xFD5949));
        g.setColorAt(0.6, QColor(0xD6249F));
        g.setColorAt(1.0, QColor(0x285AEB));
        p.setBrush(g);
        p.drawRoundedRect(square, 13, 13);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, 2.6));
        p.drawRoundedRect(QRectF(QPointF(13.5, 13.5), QPointF(34.5, 34.5)), 6.5, 6.5);
        p.drawEllipse(QPointF(24, 24), 6, 6);
        // With the pen still on, the dot's radius would grow from 1.7 to 3.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(31.6, 16.4), 1.7, 1.7);
    } else {
        p.setBrush(QColor(0xFF0000));
        p.drawRoundedRect(QRectF(QPointF(1, 8), QPointF(47, 40)), 9, 9);
        p.setBrush(Qt::white);
        p.drawPath(socialPlayPath());
    }
    p.restore();
}
