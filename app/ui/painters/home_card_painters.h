#pragma once

#include <QRectF>

class QPainter;

// The fixed drawings beside three home-card titles, drawn by proportions of their box with a few
// sizes in pixels that do not scale (sparkles, milestones, pennant, strokes). Flat style: ink
// #3A3189, pale fills and red, green, blue and gold accents; they ignore the theme.

// A clipboard with two ticked rows and an empty one, a "B1" badge and a sparkle (104 × 104).
class PlacementCardPainter {
public:
    void paint(QPainter &p, const QRectF &rect) const;
};

// A calendar page with "A" over a tilted "W" card, three coloured boxes and a sparkle (110 × 96).
class WordOfDayCardPainter {
public:
    void paint(QPainter &p, const QRectF &rect) const;
};

// A winding road with four milestones and a flag at the goal (150 × 84).
class LearningPathCardPainter {
public:
    void paint(QPainter &p, const QRectF &rect) const;
};
