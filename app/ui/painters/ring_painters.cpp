/*
 * Paints two ring styles as thick stroked arcs over a track circle, both starting at twelve
 * o'clock, which is -90 in the screen angles ringArc takes. The track is drawn first and the
 * coloured arcs over it, between a save and a restore of the painter. The repaint checks compare
 * stored inputs with the previous painter's.
 */
#include "ui/painters/ring_painters.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

// A clockwise arc on the circle of rect from startDeg (screen angles: 0 at three o'clock,
// growing clockwise) over sweepDeg.
QPainterPath ringArc(const QRectF &rect, qreal startDeg, qreal sweepDeg)
{
    QPainterPath path;
    // QPainterPath counts angles anticlockwise.
    path.arcMoveTo(rect, -startDeg);
    path.arcTo(rect, -startDeg, -sweepDeg);
    return path;
}

} // namespace

void SplitRingPainter::paint(QPainter &p, const QRectF &rect) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal t = 0.12 * rect.width();
    // A pen straddles its path, so half the stroke comes off each side: a box 100 wide gets a
    // stroke of 12 and a ring 88 wide.
    const QRectF ring = rect.adjusted(t / 2, t / 2, -t / 2, -t / 2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(m_track, t, Qt::SolidLine, Qt::FlatCap));
    p.drawEllipse(ring);
    if (m_total != 0) {
        qreal start = -90;
        const std::pair<int, QColor> segments[] = { { m_first, m_firstColour }, { m_second, m_secondColour } };
        for (const auto &[count, colour] : segments) {
            if (count <= 0)
                continue;
            const qreal share = count * 360.0 / m_total;
            // One of four has a share of 90° and a sweep of about 88.85°. The floor keeps a tiny
            // count from getting a negative sweep, which would run backwards.
            const qreal sweep = std::max(share - 0.02 * 180 / M_PI, 0.001 * 180 / M_PI);
            p.setPen(QPen(colour, t, Qt::SolidLine, Qt::FlatCap));
            p.drawPath(ringArc(ring, start, sweep));
            // Advancing by the full share, not the shortened sweep, is what leaves the gap.
            start += share;
        }
    }
    p.restore();
}

bool SplitRingPainter::shouldRepaint(const SplitRingPainter &previous) const
{
    return previous.m_first != m_first || previous.m_second != m_second || previous.m_total != m_total
        || previous.m_firstColour != m_firstColour || previous.m_secondColour != m_secondColour;
}

void ProgressRingPainter::paint(QPainter &p, const QRectF &rect) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The shorter side decides, so the ring stays a circle in an oblong box.
    const qreal r = (std::min(rect.width(), rect.height()) - m_stroke) / 2;
    const QRectF ring(rect.center() - QPointF(r, r), QSizeF(2 * r, 2 * r));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(m_track, m_stroke, Qt::SolidLine, Qt::RoundCap));
    p.drawEllipse(ring);
    if (m_fraction > 0) {
        p.setPen(QPen(m_colour, m_stroke, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(ringArc(ring, -90, m_fraction * 360));
    }
    p.restore();
}

bool ProgressRingPainter::shouldRepaint(const ProgressRingPainter &previous) const
{
    return previous.m_fraction != m_fraction || previous.m_colour != m_colour || previous.m_track != m_track
        || previous.m_stroke != m_stroke;
}
