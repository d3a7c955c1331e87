#pragma once

#include "games/snake_game_state.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSet>

class QPainter;

// The word snake's board: a night-blue field with a faint checker and a vignette, the letter
// tiles still to eat (bobbing), and the snake as a glowing chain of rounded squares gliding from
// cell to cell between two steps, the eaten letters on its body and its eyes in its heading. A
// pure drawing of the values it is built with; it keeps nothing between frames.
class SnakeBoardPainter {
public:
    struct Input {
        qreal cell = 20;
        int width = 20, height = 20;
        QList<SnakeToken> tokens;
        QSet<int> eaten;
        QList<QPoint> snake;
        QList<QPoint> previous;
        SnakeDirection heading = SnakeDirection::right;
        QStringList letters;
        int eatenCount = 0;
        bool playing = false;
        qint64 lastMove = 0;
        int stepMs = 230;
        qint64 now = 0;
    };
    // Where segment i lies (in cells), whether a joint links it to segment i + 1, its scale and
    // colour, and the word letter drawn on it (−1 for none).
    struct Segment {
        QPointF position;
        bool joint = false;
        qreal scale = 0.92;
        QColor colour;
        int letter = -1;
    };

    explicit SnakeBoardPainter(Input input)
        : m_in(std::move(input))
    {
    }
    // The glide fraction: 1 when not playing, else the share of the step time since the last step.
    qreal glide() const;
    QList<Segment> segments() const;
    void paint(QPainter &p, const QRectF &rect) const;
    bool shouldRepaint(const SnakeBoardPainter &) const { return true; }

private:
    Input m_in;
};
