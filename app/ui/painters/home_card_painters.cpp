/*
 * Paints three fixed illustrations, each back to front so that overlaps come from drawing order
 * alone. Every paint method moves the origin to its box and places shapes by fractions of the
 * width and height, while the shared helpers for sparkles and letters use fixed sizes. The letter
 * helpers measure and draw with one font and change the painter's font, pen and layout direction.
 * The save and restore in each paint method undo this for the caller.
 */
#include "ui/painters/home_card_painters.h"

#include "ui/kit/kit_style.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

const QColor kHomeInk(0x3A3189);
const QColor kHomeRed(0xE2554A);
const QColor kHomeGreen(0x58CC02);
const QColor kHomeBlue(0x1CB0F6);
const QColor kHomeGold(0xFFB020);

QPen homeInkPen(Qt::PenCapStyle cap)
{
    return QPen(kHomeInk, 3, Qt::SolidLine, cap, Qt::RoundJoin);
}

void homeSparkle(QPainter &p, QPointF c)
{
    const qreal x = c.x(), y = c.y();
    QPainterPath s;
    s.moveTo(x, y - 9);
    // Using the centre as control point bends each side inwards, which makes a four-pointed star
    // 18 units across.
    s.quadTo(c, QPointF(x + 9, y));
    s.quadTo(c, QPointF(x, y + 9));
    s.quadTo(c, QPointF(x - 9, y));
    s.quadTo(c, QPointF(x, y - 9));
    s.closeSubpath();
    p.fillPath(s, kHomeGold);
}

QPainterPath homeRounded(const QRectF &r, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// The drawings' letters are sized in pixels like the rest of the drawing, not in points.
QFont homeFont(qreal size)
{
    QFont f = kit::font(10, 900);
    // Replaces the 10 passed to kit::font. Qt accepts only pixel sizes above zero, hence the lower
    // limit of 1.
    f.setPixelSize(qMax(1, qRound(size)));
    return f;
}

// Text laid out left to right with no width limit; its top left corner at topLeft.
void homeLetters(QPainter &p, const QString &text, qreal size, const QColor &colour, QPointF topLeft)
{
    const QFont f = homeFont(size);
    p.setFont(f);
    p.setPen(colour);
    p.setLayoutDirection(Qt::LeftToRight);
    const QFontMetricsF fm(f);
    // This drawText overload takes the baseline, so adding the ascent turns the top edge into it.
    p.drawText(QPointF(topLeft.x(), topLeft.y() + fm.ascent()), text);
}

QSizeF homeLettersSize(const QString &text, qreal size)
{
    const QFontMetricsF fm(homeFont(size));
    return { fm.horizontalAdvance(text), fm.height() };
}

void homeCentredLetters(QPainter &p, const QString &text, qreal size, const QColor &colour, QPointF centre)
{
    // Centres the line box, whose height is ascent plus descent, not the ink of the glyphs;
    // capitals have nothing in the descent part.
    const QSizeF s = homeLettersSize(text, size);
    homeLetters(p, text, size, colour, centre - QPointF(s.width() / 2, s.height() / 2));
}

} // namespace

void PlacementCardPainter::paint(QPainter &p, const QRectF &rect) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(rect.topLeft());
    const qreal w = rect.width(), h = rect.height();
    const QPen ink = homeInkPen(Qt::RoundCap);

    const QPainterPath board = homeRounded(QRectF(QPointF(0.08 * w, 0.1 * h), QPointF(0.70 * w, 0.92 * h)), 12);
    p.fillPath(board, QColor(0xD9D6EE));
    p.strokePath(board, ink);
    const QPainterPath clip = homeRounded(QRectF(QPointF(0.24 * w, 0.04 * h), QPointF(0.54 * w, 0.18 * h)), 6);
    p.fillPath(clip, QColor(0xF6C98E));
    p.strokePath(clip, ink);

    for (int j = 0; j < 3; ++j) {
        // Rows start at 0.3, 0.52 and 0.74 of the height. Everything inside a row is offset by
        // fractions of the width, so the box stays square and the tick stays inside it when the
        // area is not square.
        const qreal y = (0.3 + 0.22 * j) * h;
        const QPainterPath box = homeRounded(QRectF(0.15 * w, y, 0.14 * w, 0.14 * w), 4);
        p.fillPath(box, Qt::white);
        p.strokePath(box, QPen(kHomeInk, 2.2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        if (j < 2) {
            QPainterPath tick;
            tick.moveTo(0.17 * w, y + 0.075 * w);
            tick.lineTo(0.215 * w, y + 0.115 * w);
            tick.lineTo(0.275 * w, y + 0.02 * w);
            p.strokePath(tick, QPen(kHomeGreen, 3.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        }
        QColor line = kHomeInk;
        line.setAlphaF(0.55);
        p.setPen(QPen(line, 3.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0.36 * w, y + 0.07 * w), QPointF((j == 1 ? 0.6 : 0.62) * w, y + 0.07 * w));
    }

    const QPointF badge(0.78 * w, 0.7 * h);
    const qreal br = 0.19 * w;
    // The badge is drawn after the board because it overlaps the board's right edge.
    p.setPen(ink);
    p.setBrush(kHomeRed);
    p.drawEllipse(badge, br, br);
    homeCentredLetters(p, QStringLiteral("B1"), 16, Qt::white, badge);

    homeSparkle(p, QPointF(0.86 * w, 0.2 * h));
    p.restore();
}

void WordOfDayCardPainter::paint(QPainter &p, const QRectF &rect) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(rect.topLeft());
    const qreal w = rect.width(), h = rect.height();
    const QPen ink = homeInkPen(Qt::FlatCap);

    p.save();
    // With the origin at the card's centre, the card and its letter turn together about that
    // point, by 0.22 radians or about 12.6 degrees clockwise. The inner restore ends the tilt
    // before the page is drawn over the card.
    p.translate(0.72 * w, 0.62 * h);
    p.rotate(0.22 * 180 / M_PI);
    const qreal side = 0.36 * w;
    const QPainterPath card = homeRounded(QRectF(-side / 2, -side / 2, side, side), 10);
    p.fillPath(card, QColor(0xF6C98E));
    p.strokePath(card, ink);
    homeCentredLetters(p, QStringLiteral("W"), 24, kHomeInk, QPointF(0, 0));
    p.restore();

    const QRectF page(QPointF(0.06 * w, 0.14 * h), QPointF(0.64 * w, 0.88 * h));
    const QPainterPath calendar = homeRounded(page, 14);
    p.fillPath(calendar, Qt::white);
    // The clip gives the square-cornered red band the page's rounded top corners. It is lifted
    // before the outline is stroked, since it would cut away the outer half of that line.
    p.save();
    p.setClipPath(calendar);
    p.fillRect(QRectF(QPointF(0.06 * w, 0.14 * h), QPointF(0.64 * w, 0.36 * h)), kHomeRed);
    p.restore();
    p.strokePath(calendar, ink);

    // The two rings sit 0.13 w either side of 0.35 w, the middle of the page, and cross its top
    // edge at 0.14 h.
    p.setPen(QPen(kHomeInk, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0.22 * w, 0.08 * h), QPointF(0.22 * w, 0.2 * h));
    p.drawLine(QPointF(0.48 * w, 0.08 * h), QPointF(0.48 * w, 0.2 * h));

    const QSizeF a = homeLettersSize(QStringLiteral("A"), 30);
    // Centred across the page only; the top is fixed at 0.38 h, just below the red band that ends
    // at 0.36 h.
    homeLetters(p, QStringLiteral("A"), 30, kHomeInk, QPointF(0.35 * w - a.width() / 2, 0.38 * h));

    const QColor boxes[] = { kHomeGreen, kHomeBlue, kHomeGold };
    for (int j = 0; j < 3; ++j)
        p.fillPath(homeRounded(QRectF((0.13 + 0.165 * j) * w, 0.73 * h, 0.13 * w, 0.1 * h), 4), boxes[j]);

    homeSparkle(p, QPointF(0.9 * w, 0.16 * h));
    p.restore();
}

void LearningPathCardPainter::paint(QPainter &p, const QRectF &rect) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(rect.topLeft());
    const qreal w = rect.width(), h = rect.height();
    auto at = [w, h](qreal x, qreal y) { return QPointF(x * w, y * h); };
    const QPointF pts[] = { at(0.08, 0.82), at(0.34, 0.62), at(0.22, 0.34), at(0.6, 0.3), at(0.78, 0.12) };

    // Each curve ends on the next entry of pts, so moving a point moves the road and its stone or
    // flag together. The control points are separate and need adjusting by hand.
    QPainterPath road(pts[0]);
    road.cubicTo(at(0.34, 0.92), at(0.5, 0.62), pts[1]);
    road.cubicTo(at(0.1, 0.55), at(0.08, 0.32), pts[2]);
    road.cubicTo(at(0.34, 0.22), at(0.46, 0.46), pts[3]);
    road.cubicTo(at(0.7, 0.22), at(0.7, 0.2), pts[4]);
    p.strokePath(road, QPen(QColor(0xD9D6EE), 11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.strokePath(road, QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));

    const QColor stones[] = { kHomeGreen, kHomeBlue, kHomeGold, kHomeRed };
    p.setPen(Qt::NoPen);
    // Stops before the last point, which carries the flag. The ink disc of 8.5 under a coloured
    // one of 6 leaves a rim of 2.5.
    for (int j = 0; j < 4; ++j) {
        p.setBrush(kHomeInk);
        p.drawEllipse(pts[j], 8.5, 8.5);
        p.setBrush(stones[j]);
        p.drawEllipse(pts[j], 6, 6);
    }

    const QPointF goal = pts[4];
    p.setPen(QPen(kHomeInk, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(goal, goal - QPointF(0, 20));
    QPainterPath pennant;
    pennant.moveTo(goal.x(), goal.y() - 20);
    pennant.lineTo(goal.x() + 18, goal.y() - 14);
    pennant.lineTo(goal.x(), goal.y() - 8);
    pennant.closeSubpath();
    p.fillPath(pennant, kHomeRed);
    p.restore();
}
