/*
 * Draws one frame of the snake board, back to front, from the values in Input. paint() lays down
 * the backdrop and the uneaten tiles, then asks segments() for the snake's geometry, which in turn
 * takes its progress between two cells from glide(). Glows, backdrop and letter layouts sit in
 * function-level static caches shared by all painters, since a new painter may be built for each
 * frame. Those caches have no lock, so painting has to stay on one thread.
 */
#include "games/snake_board_painter.h"

#include "ui/kit/kit_style.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QHash>
#include <QRadialGradient>
#include <QStaticText>
#include <algorithm>
#include <cmath>

namespace {

QColor argb(quint32 v)
{
    // fromRgba() keeps the alpha in the top byte, which the QColor constructor taking a QRgb would
    // ignore.
    return QColor::fromRgba(v);
}

QColor withAlpha(QColor c, qreal a)
{
    c.setAlphaF(a);
    return c;
}

// A soft round glow, a disc of the radius blurred by sigma, drawn once per size and colour.
const QImage &glowSprite(qreal radius, qreal sigma, const QColor &colour)
{
    static QHash<QString, QImage> sprites;
    // Sizes are rounded to quarter pixels, so nearly equal radii share one image and a resize does
    // not fill the cache with near copies. The returned reference points into the hash and must be
    // used before the next call, which may insert or clear.
    const QString key = QStringLiteral("%1:%2:%3").arg(qRound(radius * 4)).arg(qRound(sigma * 4)).arg(colour.rgba());
    auto it = sprites.find(key);
    if (it != sprites.end())
        return *it;
    if (sprites.size() > 256)
        sprites.clear();
    // The image reaches two sigmas past the disc: radius 9.8 and sigma 7 give an outer radius of
    // 23.8 and a side of 48 + 2 = 50 pixels.
    const qreal outer = radius + 2 * sigma;
    const int side = int(std::ceil(outer * 2)) + 2;
    QImage img(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it is cleared before the glow is blended in.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(side / 2.0, side / 2.0), outer);
    g.setColorAt(0, colour);
    g.setColorAt(std::clamp(radius / outer, 0.0, 1.0) * 0.7, colour);
    g.setColorAt(1, withAlpha(colour, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QPointF(side / 2.0, side / 2.0), outer, outer);
    p.end();
    return *sprites.insert(key, img);
}

// The field, its checker and the vignette of a board of cells × cell.
QImage backdrop(QSize cells, qreal c, qreal dpr)
{
    static QImage cached;
    static QString cachedKey;
    // One backdrop is kept, and a change of board size, cell size or pixel ratio replaces it.
    const QString key = QStringLiteral("%1x%2:%3:%4").arg(cells.width()).arg(cells.height()).arg(c).arg(dpr);
    if (key == cachedKey)
        return cached;
    const QRectF canvas(0, 0, cells.width() * c, cells.height() * c);
    QImage img((canvas.size() * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    // Set before the painter opens, so drawing uses logical units: a 400 x 400 canvas at ratio 2
    // fills 800 x 800 pixels.
    img.setDevicePixelRatio(dpr);
    QPainter p(&img);
    QLinearGradient field(canvas.topLeft(), canvas.bottomRight());
    field.setColorAt(0, argb(0xFF0C1020));
    field.setColorAt(1, argb(0xFF161B30));
    p.fillRect(canvas, field);
    const QColor checker(255, 255, 255, int(std::round(255 * 0.022)));
    for (int y = 0; y < cells.height(); ++y)
        for (int x = (y % 2); x < cells.width(); x += 2)
            p.fillRect(QRectF(x * c, y * c, c, c), checker);
    // On a 400 x 400 canvas the radius is 300, and the corners, about 283 from the centre, come
    // close to the darkest stop. Points beyond the radius on a longer board keep that last colour.
    QRadialGradient vignette(canvas.center(), 0.75 * std::min(canvas.width(), canvas.height()));
    vignette.setColorAt(0.33, withAlpha(argb(0xFF88CAEC), 0.05));
    vignette.setColorAt(1.0, QColor(0, 0, 0, int(255 * 0.38)));
    p.fillRect(canvas, vignette);
    p.end();
    cached = img;
    cachedKey = key;
    return cached;
}

// A letter of the board, laid out once per text, size and colour, centred on a point.
void centredText(QPainter &p, QPointF centre, const QString &text, qreal size, const QColor &colour)
{
    static QHash<QString, QStaticText> texts;
    const int px = std::max(1, int(std::round(size)));
    // Colour is not part of the key because the painter's pen supplies it when the text is drawn.
    const QString key = QStringLiteral("%1:%2").arg(px).arg(text);
    auto it = texts.find(key);
    if (it == texts.end()) {
        if (texts.size() > 512)
            texts.clear();
        QStaticText t(text);
        QTextOption o;
        o.setTextDirection(Qt::LeftToRight);
        t.setTextOption(o);
        // Plain text keeps a character such as "<" from being read as markup.
        t.setTextFormat(Qt::PlainText);
        it = texts.insert(key, t);
    }
    QFont f = kit::font(10, 900);
    f.setPixelSize(px);
    p.setFont(f);
    p.setPen(colour);
    // Lays the text out with this font first, since the size read next, and so the centring,
    // depends on it.
    it->prepare(QTransform(), f);
    const QSizeF sz = it->size();
    p.drawStaticText(centre - QPointF(sz.width() / 2, sz.height() / 2), *it);
}

} // namespace

qreal SnakeBoardPainter::glide() const
{
    if (!m_in.playing)
        return 1;
    // 115 ms into a 230 ms step gives 0.5. A late step holds the snake at 1, on its current cells,
    // and the lower bound of 1 ms prevents a division by zero.
    return std::clamp(qreal(m_in.now - m_in.lastMove) / std::max(1, m_in.stepMs), 0.0, 1.0);
}

QList<SnakeBoardPainter::Segment> SnakeBoardPainter::segments() const
{
    const qsizetype n = m_in.snake.size();
    const qreal t = glide();
    // At least 1, so a snake of a single segment does not divide by zero.
    const qreal d = std::max<qreal>(qreal(n - 1), 1);
    QList<Segment> out(n);
    for (qsizetype i = 0; i < n; ++i) {
        const QPoint cur = m_in.snake[i];
        // A segment with no previous cell, as when the snake has just grown, stays on its current
        // one.
        const QPoint prev = i < m_in.previous.size() ? m_in.previous[i] : cur;
        Segment &s = out[i];
        if (std::abs(prev.x() - cur.x()) <= 1 && std::abs(prev.y() - cur.y()) <= 1)
            s.position = QPointF(prev) + QPointF(cur - prev) * t;
        else
            s.position = QPointF(cur); // a wrap jumps across the board
        // Runs from 0 at the head to 1 at the tail, shrinking the scale from 0.92 to 0.72 and
        // darkening the colour from (200, 236, 255) to (50, 156, 205).
        const qreal x = i / d;
        s.scale = 0.92 - x * 0.2;
        s.colour = QColor(int(std::round(200 - 150 * x)), int(std::round(236 - 80 * x)), int(std::round(255 - 50 * x)));
    }
    // Needs the final positions of both neighbours, hence a second pass. Segments on opposite
    // edges after a wrap get no joint, which would otherwise streak across the board; the last
    // segment has none either.
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const QPointF a = out[i].position, b = out[i + 1].position;
        out[i].joint = std::abs(a.x() - b.x()) < 1.6 && std::abs(a.y() - b.y()) < 1.6;
    }
    // Keeps the word readable on a straight body. With three letters eaten, heading left puts
    // letter 0 just behind the head; heading right puts letter 2 there and letter 0 third, so both
    // read left to right. Up and down likewise read from the top.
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
    // From here on coordinates start at the board's corner. Only the position of rect is used; the
    // extent comes from the cell count and cell size, and the clip cuts glows at the edge.
    p.translate(rect.topLeft());
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF canvas(0, 0, m_in.width * c, m_in.height * c);
    p.setClipRect(canvas);

    // 1–3: field, checker, vignette: the same for every frame of a board, so drawn once.
    p.drawImage(canvas, backdrop(QSize(m_in.width, m_in.height), c, p.device() ? p.device()->devicePixelRatioF() : 1.0));

    // 4: tiles still to eat.
    for (int i = 0; i < m_in.tokens.size(); ++i) {
        // eaten holds indexes into tokens, not cells.
        if (m_in.eaten.contains(i))
            continue;
        const SnakeToken &tok = m_in.tokens[i];
        // The 1.3 per index puts tiles out of step with each other; at a cell of 20 they move 0.7
        // up and down, about once every 2.6 s.
        const qreal bob = std::sin(1.3 * i + m_in.now / 420.0) * c * 0.035;
        const QRectF tile(tok.cell.x() * c + 0.09 * c, tok.cell.y() * c + 0.09 * c + bob, 0.82 * c, 0.82 * c);
        const QImage &glow = glowSprite(0.41 * c + 0.08 * c, 0.35 * c, withAlpha(argb(0xFFFBBF24), 0.4));
        p.drawImage(QRectF(tile.center() - QPointF(glow.width(), glow.height()) / (2 * glow.devicePixelRatio()),
                        QSizeF(glow.size()) / glow.devicePixelRatio()),
            glow);
        p.setPen(Qt::NoPen);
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
    // All glows come before any body, so no glow washes over a neighbouring segment.
    for (qsizetype i = segs.size() - 1; i >= 0; --i) {
        const QImage &glow = glowSprite(c * segs[i].scale * 0.62, 0.45 * c, withAlpha(argb(0xFF88CAEC), 0.4));
        const QSizeF gs = QSizeF(glow.size()) / glow.devicePixelRatio();
        p.drawImage(QRectF(centre(segs[i]) - QPointF(gs.width() / 2, gs.height() / 2), gs), glow);
    }
    for (qsizetype i = segs.size() - 1; i >= 0; --i) {
        const Segment &s = segs[i];
        // The joint runs to the segment behind, which is already drawn, and this segment's own
        // square then covers the near end.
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
        // A separate pass, because the joint of the segment ahead would otherwise paint over the
        // letter. segments() has already checked the index against letters.
        if (s.letter >= 0)
            centredText(p, centre(s), m_in.letters[s.letter], 0.56 * c, argb(0xFF06202E));
    }
    // 10: the eyes.
    if (!segs.isEmpty()) {
        const QPointF dir(snakeStep(m_in.heading));
        // The heading turned by a quarter, so the eyes sit side by side whichever way the snake
        // moves.
        const QPointF across(-dir.y(), dir.x());
        const QPointF head = centre(segs.first()) + dir * 0.12 * c;
        for (int side : { -1, 1 }) {
            const QPointF eye = head + across * side * 0.17 * c;
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawEllipse(eye, 0.12 * c, 0.12 * c);
            p.setBrush(argb(0xFF06202E));
            // The pupil is shifted towards the heading; for a one-cell step, 0.04 + 0.06 stays
            // inside the white's 0.12.
            p.drawEllipse(eye + dir * 0.04 * c, 0.06 * c, 0.06 * c);
        }
    }
    p.restore();
}
