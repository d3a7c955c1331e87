/*
 * Draws one of seven small pictures around the box's centre, from fixed offsets that do not scale
 * with the box. paint maps the icon through illustration, then runs the matching branch, which
 * layers its shapes from back to front. The helpers fill and stroke paths with colours and pens
 * passed to them or built on the spot; only the drawLine calls depend on the pen set on the
 * painter.
 */
#include "ui/painters/spotlight_art_painter.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

// fromRgba takes alpha from the top byte, so the leading FF is what makes these colours opaque.
const QColor ink = QColor::fromRgba(0xFF3A3189);
const QColor sun = QColor::fromRgba(0xFFFFB020);
const QColor coral = QColor::fromRgba(0xFFE2554A);
const QColor white = QColor::fromRgba(0xFFFFFFFF);

QPen outlinePen(double width = 2.6)
{
    return QPen(ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}
QPen strokePen(const QColor &c, double width) { return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

QPainterPath rounded(QPointF centre, double w, double h, double r)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(centre.x() - w / 2, centre.y() - h / 2, w, h), r, r);
    return path;
}

void fillAndOutline(QPainter &p, const QPainterPath &path, const QColor &fill)
{
    // The outline follows the fill because its pen, 2.6 wide, reaches 1.3 inside the edge, where
    // the fill would cover it.
    p.fillPath(path, fill);
    p.strokePath(path, outlinePen());
}

void triangle(QPainter &p, QPointF a, QPointF b, QPointF c, const QColor &fill)
{
    QPainterPath path;
    path.moveTo(a);
    path.lineTo(b);
    path.lineTo(c);
    path.closeSubpath();
    p.fillPath(path, fill);
}

void dot(QPainter &p, QPointF c, double r, const QColor &fill)
{
    QPainterPath path;
    path.addEllipse(c, r, r);
    p.fillPath(path, fill);
}

// An arc of the ellipse of the centre and size, in radians as the angles of a canvas (clockwise
// from the x axis, y down).
QPainterPath arc(QPointF centre, double w, double h, double start, double sweep)
{
    const QRectF box(centre.x() - w / 2, centre.y() - h / 2, w, h);
    QPainterPath path;
    // Qt's angles run counter-clockwise in degrees.
    path.arcMoveTo(box, -start * 180 / M_PI);
    // Both signs flip: a start and sweep of π become -180° each, which runs from the left over the
    // top to the right, as the headband needs.
    path.arcTo(box, -start * 180 / M_PI, -sweep * 180 / M_PI);
    return path;
}

} // namespace

SpotlightArtPainter::SpotlightArtPainter(QString icon, QColor colour)
    : m_icon(std::move(icon))
    , m_colour(std::move(colour))
{ }

QString SpotlightArtPainter::illustration(const QString &icon)
{
    // These names and the branches in paint belong together: a name without a branch would draw
    // the bolt, and a branch whose name is not listed is never reached.
    static const QStringList known = { QStringLiteral("videocam"), QStringLiteral("headphones"), QStringLiteral("mic"),
        QStringLiteral("podcasts"), QStringLiteral("sports_esports"), QStringLiteral("nightlight") };
    return known.contains(icon) ? icon : QStringLiteral("bolt");
}

void SpotlightArtPainter::paint(QPainter &p, const QRectF &rect) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double cx = rect.center().x(), cy = rect.center().y();
    auto at = [&](double dx, double dy) { return QPointF(cx + dx, cy + dy); };
    const QColor &c = m_colour;
    const QString which = illustration(m_icon);
    if (which == QLatin1String("videocam")) {
        fillAndOutline(p, rounded(at(-8, 0), 62, 42, 9), white);
        triangle(p, at(-18, -11), at(-18, 11), at(4, 0), c);
        const double lengths[3] = { 10, 20, 14 };
        for (int i = 0; i < 3; ++i) {
            p.setPen(strokePen(ink, 3.6));
            p.drawLine(at(38 + 8 * i, -lengths[i] / 2), at(38 + 8 * i, lengths[i] / 2));
        }
    } else if (which == QLatin1String("headphones")) {
        p.strokePath(arc(at(0, 4), 54, 50, M_PI, M_PI), outlinePen(4));
        // The cups come after the band and cover its ends at (±27, 4).
        fillAndOutline(p, rounded(at(-27, 8), 15, 26, 7), c);
        fillAndOutline(p, rounded(at(27, 8), 15, 26, 7), c);
        dot(p, at(46, -14), 4, sun);
        dot(p, at(-46, -8), 3, coral);
    } else if (which == QLatin1String("mic")) {
        fillAndOutline(p, rounded(at(-18, -6), 50, 30, 10), white);
        // Painted after the bubble's outline, the tail covers the ink along the lower edge at y 9,
        // so the two read as one shape.
        triangle(p, at(-34, 7), at(-38, 20), at(-22, 9), white);
        for (double x : { -30.0, -18.0, -6.0 })
            dot(p, at(x, -6), 3, ink);
        fillAndOutline(p, rounded(at(22, 8), 44, 28, 10), c);
        triangle(p, at(40, 20), at(46, 30), at(32, 22), c);
        p.setPen(strokePen(white, 3));
        p.drawLine(at(12, 8), at(32, 8));
    } else if (which == QLatin1String("podcasts")) {
        fillAndOutline(p, rounded(at(0, -6), 20, 32, 10), c);
        // The arc's lowest point is -2 + 34 / 2 = 15, where the stem begins.
        p.strokePath(arc(at(0, -2), 36, 34, 0, 3.14159), outlinePen());
        p.setPen(outlinePen());
        p.drawLine(at(0, 15), at(0, 25));
        p.drawLine(at(-10, 25), at(10, 25));
        for (int s : { -1, 1 }) {
            const double start = s > 0 ? -0.75 : 2.4;
            p.strokePath(arc(at(2 * s, -6), 60, 30, start, 1), strokePen(c, 3));
            p.strokePath(arc(at(2 * s, -6), 82, 48, start, 1), strokePen(c, 3));
        }
    } else if (which == QLatin1String("sports_esports")) {
        fillAndOutline(p, rounded(at(0, 2), 78, 40, 18), c);
        p.fillPath(rounded(at(-22, 2), 18, 6, 2), white);
        p.fillPath(rounded(at(-22, 2), 6, 18, 2), white);
        for (const auto &[pt, colour] : { std::pair { at(16, 6), sun }, std::pair { at(27, -3), coral } }) {
            QPainterPath b;
            b.addEllipse(pt, 5, 5);
            p.fillPath(b, colour);
            p.strokePath(b, strokePen(ink, 1.6));
        }
    } else if (which == QLatin1String("nightlight")) {
        QPainterPath outer, inner;
        outer.addEllipse(at(-18, 0), 24, 24);
        inner.addEllipse(at(-8, -8), 20, 20);
        // The centres lie about 12.8 apart, more than the radii differ (24 - 20 = 4), so the cut
        // breaks through the rim and leaves a crescent, not a ring.
        fillAndOutline(p, outer.subtracted(inner), sun);
        p.save();
        // Moving before rotating turns the capsule about its own middle, by about 34°
        // anticlockwise.
        p.translate(at(24, 6));
        p.rotate(-0.6 * 180 / M_PI);
        // Two halves of a capsule overlapping by 2 at the middle.
        QPainterPath left, right;
        left.addRoundedRect(QRectF(-17, -8, 18, 16), 8, 8);
        // A radius of 8 on a height of 16 rounds both ends; the square box from x -8 to 1 fills
        // the inner corners, so only the outer end stays round.
        left = left.united(rounded(QPointF(-8 + 4.5, 0), 9, 16, 0));
        right.addRoundedRect(QRectF(-1, -8, 18, 16), 8, 8);
        right = right.united(rounded(QPointF(8 - 4.5, 0), 9, 16, 0));
        fillAndOutline(p, left, white);
        // Drawn second, so that its outline at x -1 lies over the white half, which reaches to 1,
        // and forms the seam.
        fillAndOutline(p, right, coral);
        p.restore();
        // The dots follow the restore because their offsets count from the box's centre along
        // unrotated axes.
        dot(p, at(4, -20), 2.6, white);
        dot(p, at(44, -14), 2.2, white);
    } else {
        QPainterPath bolt;
        bolt.moveTo(at(6, -26));
        bolt.lineTo(at(-16, 4));
        bolt.lineTo(at(-2, 4));
        bolt.lineTo(at(-8, 26));
        bolt.lineTo(at(18, -6));
        bolt.lineTo(at(3, -6));
        bolt.closeSubpath();
        fillAndOutline(p, bolt, sun);
        dot(p, at(-34, -14), 3.4, c);
        dot(p, at(36, 14), 3, coral);
    }
    p.restore();
}
