#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// A ring split into two coloured segments over a total, clockwise from twelve o'clock, each
// segment a little short of its share so a thin gap of track follows it; what the two counts do
// not cover shows as track. The stroke is 0.12 of the width and stays inside the box.
class SplitRingPainter {
public:
    SplitRingPainter(
        int firstCount, int secondCount, int total, QColor firstColour, QColor secondColour, QColor trackColour)
        : m_first(firstCount)
        , m_second(secondCount)
        , m_total(total)
        , m_firstColour(firstColour)
        , m_secondColour(secondColour)
        , m_track(trackColour)
    { }
    void paint(QPainter &p, const QRectF &rect) const;
    // A new track colour alone does not redraw.
    bool shouldRepaint(const SplitRingPainter &previous) const;

private:
    int m_first, m_second, m_total;
    QColor m_firstColour, m_secondColour, m_track;
};

// One arc of fraction (0 … 1, limited by the caller) clockwise from twelve o'clock over a full
// track, both with round ends, on the largest circle of the stroke width that fits the box's
// centre.
class ProgressRingPainter {
public:
    ProgressRingPainter(qreal fraction, QColor colour, QColor trackColour, qreal strokeWidth)
        : m_fraction(fraction)
        , m_colour(colour)
        , m_track(trackColour)
        , m_stroke(strokeWidth)
    { }
    void paint(QPainter &p, const QRectF &rect) const;
    bool shouldRepaint(const ProgressRingPainter &previous) const;

private:
    qreal m_fraction;
    QColor m_colour, m_track;
    qreal m_stroke;
};
