#include "games/snake_board_painter.h"

#include "ui/kit/kit_style.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace {

QColor argb(quint32 v)
{
    return QColor::fromRgba(v);
}

QColor withAlpha(QColor c, qreal a)
{
    c.setAlphaF(a);
    return c;
}

// A soft round glow: a radial gradient standing in for a blurred disc of the radius.
void glowDisc(QPainter &p, QPointF centre, qreal radius, const QColor &colour, qreal sigma)
{
    const qreal outer = radius + 2 * sigma;
    QRadialGradient g(centre, outer);
    g.setColorAt(0, colour);
    g.setColorAt(std::clamp(radius / outer, 0.0, 1.0) * 0.7, colour);
    g.setColorAt(1, withAlpha(colour, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, outer, outer);
}

void centredText(QPainter &p, QPointF centre, const QString &text, qreal size, const QColor &colour)
{
    QFont f = kit::font(size * 0.75, 900); // the size is in pixels, the font in points
    f.setPixelSize(std::max(1, int(std::round(size))));
    p.setFont(f);
    p.setPen(colour);
    QTextOption o(Qt::AlignCenter);
    o.setTextDirection(Qt::LeftToRight);
    p.drawText(QRectF(centre.x() - size * 2, centre.y() - size, size * 4, size * 2), text, o);
}

} // namespace

qreal SnakeBoardPainter::glide() const
{
    if (!m_in.playing)
        return 1;
    return std::clamp(qreal(m_in.now - m_in.lastMove) / std::max(1, m_in.stepMs), 0.0, 1.0);
}

QList<SnakeBoardPainter::Segment> SnakeBoardPainter::segments() const
{
    const qsizetype n = m_in.snake.size();
    const qreal t = glide();
    const qreal d = std::max<qreal>(qreal(n - 1), 1);
    QList<Segment> out(n);
    for (qsizetype i = 0; i < n; ++i) {
        const QPoint cur = m_in.snake[i];
        const QPoint prev = i < m_in.previous.size() ? m_in.previous[i] : cur;
        Segment &s = out[i];
        if (std::abs(prev.x() - cur.x()) <= 1 && std::abs(prev.y() - cur.y()) <= 1)
            s.position = QPointF(prev) + QPointF(cur - prev) * t;
        else
            s.position = QPointF(cur); // a wrap jumps across the board
        const qreal x = i / d;
        s.scale = 0.92 - x * 0.2;
        s.colour = QColor(int(std::round(200 - 150 * x)), int(std::round(236 - 80 * x)), int(std::round(255 - 50 * x)));
    }
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const QPointF a = out[i].position, b = out[i + 1].position;
        out[i].joint = std::abs(a.x() - b.x()) < 1.6 && std::abs(a.y() - b.y()) < 1.6;
    }
    const bool forward = m_in.heading == SnakeDirection::left || m_in.heading == SnakeDirection::up;
    for (int j = 1; j <= m_in.eatenCount && j < n; ++j) {
        const int letter = forward ? j - 1 : m_in.eatenCount - j;
        if (letter >= 0 && letter < m_in.letters.size())
            out[j].letter = letter;
    }
    return out;
}

void SnakeBoardPainter::paint(QPainter &p, const QRectF &rect) const
{
    const qreal c = m_in.cell;
    p.save();
    p.translate(rect.topLeft());
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF canvas(0, 0, m_in.width * c, m_in.height * c);
    p.setClipRect(canvas);

    // 1–3: field, checker, vignette.
    QLinearGradient field(canvas.topLeft(), canvas.bottomRight());
    field.setColorAt(0, argb(0xFF0C1020));
    field.setColorAt(1, argb(0xFF161B30));
    p.fillRect(canvas, field);
    const QColor checker(255, 255, 255, int(std::round(255 * 0.022)));
    for (int y = 0; y < m_in.height; ++y)
        for (int x = (y % 2); x < m_in.width; x += 2)
            p.fillRect(QRectF(x * c, y * c, c, c), checker);
    QRadialGradient vignette(canvas.center(), 0.75 * std::min(canvas.width(), canvas.height()));
    vignette.setColorAt(0.33, withAlpha(argb(0xFF88CAEC), 0.05));
    vignette.setColorAt(1.0, QColor(0, 0, 0, int(255 * 0.38)));
    p.fillRect(canvas, vignette);

    // 4: tiles still to eat.
    for (int i = 0; i < m_in.tokens.size(); ++i) {
        if (m_in.eaten.contains(i))
            continue;
        const SnakeToken &tok = m_in.tokens[i];
        const qreal bob = std::sin(1.3 * i + m_in.now / 420.0) * c * 0.035;
        const QRectF tile(tok.cell.x() * c + 0.09 * c, tok.cell.y() * c + 0.09 * c + bob, 0.82 * c, 0.82 * c);
        QRadialGradient glow(tile.center(), 0.41 * c + 0.08 * c + 0.7 * c);
        glow.setColorAt(0.45, withAlpha(argb(0xFFFBBF24), 0.4));
        glow.setColorAt(1, withAlpha(argb(0xFFFBBF24), 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawRoundedRect(tile.adjusted(-0.5 * c, -0.5 * c, 0.5 * c, 0.5 * c), 0.6 * c, 0.6 * c);
        QLinearGradient face(tile.topLeft(), tile.bottomLeft());
        face.setColorAt(0, argb(0xFFFDE68A));
        face.setColorAt(1, argb(0xFFF59E0B));
        p.setBrush(face);
        p.drawRoundedRect(tile, 0.26 * c, 0.26 * c);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 255, 255, int(255 * 0.55)), std::max(0.05 * c, 1.0)));
        p.drawRoundedRect(tile.adjusted(0.6, 0.6, -0.6, -0.6), 0.26 * c, 0.26 * c);
        centredText(p, tile.center(), tok.letter, 0.6 * c, argb(0xFF3A2A05));
    }

    // 5–8: the snake's glow and body, tail first so the head lies on top.
    const QList<Segment> segs = segments();
    const auto centre = [c](const Segment &s) { return s.position * c + QPointF(c / 2, c / 2); };
    for (qsizetype i = segs.size() - 1; i >= 0; --i)
        glowDisc(p, centre(segs[i]), c * segs[i].scale * 0.62, withAlpha(argb(0xFF88CAEC), 0.4), 0.45 * c);
    for (qsizetype i = segs.size() - 1; i >= 0; --i) {
        const Segment &s = segs[i];
        if (i + 1 < segs.size() && s.joint) {
            p.setPen(QPen(s.colour, c * s.scale * 0.86, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(centre(s), centre(segs[i + 1]));
        }
        const qreal edge = c * s.scale;
        p.setPen(Qt::NoPen);
        p.setBrush(s.colour);
        p.drawRoundedRect(QRectF(centre(s) - QPointF(edge / 2, edge / 2), QSizeF(edge, edge)), 0.38 * edge, 0.38 * edge);
    }
    // 9: the eaten letters on the body.
    for (const Segment &s : segs) {
        if (s.letter >= 0)
            centredText(p, centre(s), m_in.letters[s.letter], 0.56 * c, argb(0xFF06202E));
    }
    // 10: the eyes.
    if (!segs.isEmpty()) {
        const QPointF dir(snakeStep(m_in.heading));
        const QPointF across(-dir.y(), dir.x());
        const QPointF head = centre(segs.first()) + dir * 0.12 * c;
        for (int side : { -1, 1 }) {
            const QPointF eye = head + across * side * 0.17 * c;
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawEllipse(eye, 0.12 * c, 0.12 * c);
            p.setBrush(argb(0xFF06202E));
            p.drawEllipse(eye + dir * 0.04 * c, 0.06 * c, 0.06 * c);
        }
    }
    p.restore();
}
