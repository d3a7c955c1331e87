/*
 * Paints one writing cell in layers: the steady part (grid, outline, written strokes, hint), then
 * the animated strokes, then the line under the user's finger. With a cache that fits the target,
 * the steady part and the finished animation strokes come from a kept image, and just the stroke
 * in progress and the ink are drawn live. Without one, the same helpers draw everything in the
 * same order. Strokes are addressed by index throughout, so outlines and medians must run in
 * parallel.
 */
#include "ui/learning/hanzi_writing/hanzi_pad_painter.h"

#include "ui/painters/svg_path.h"
#include "ui/values/digits.h"

#include <QImage>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The kept image reaches this far past the cell on every side: the grid's antialiased ends do.
constexpr double kPadCacheMargin = 2;

// Maps the 1024 unit data box, whose y runs up from -124 to 900, into the cell with 8 pixels left
// free around it. For a side of 216 the scale is 200 / 1024, so y = 900 lands on 8 and y = -124 on
// 208. It must stay equal to hanziDataToCell(), or the medians would no longer lie on their
// outlines.
QTransform padOutlineTransform(double side)
{
    const double s = (side - 16) / 1024;
    return QTransform(s, 0, 0, -s, 8, side - 8 - 124 * s);
}

void padDashedLine(QPainter &p, QPointF a, QPointF b)
{
    // A cell of side 0 gives lines without length, which would otherwise divide by zero below.
    const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
    if (length <= 0)
        return;
    const QPointF unit = (b - a) / length;
    for (const auto &[from, to] : hanziDashPieces(length))
        p.drawLine(a + unit * from, a + unit * to);
}

// The start of `line` up to `part` of its length.
QPainterPath padPartialLine(const QList<QPointF> &line, double part)
{
    QPainterPath path;
    if (line.isEmpty())
        return path;
    double total = 0;
    for (qsizetype i = 0; i + 1 < line.size(); ++i)
        total += QLineF(line.at(i), line.at(i + 1)).length();
    double left = total * part;
    path.moveTo(line.first());
    // Whole segments are used up until the rest falls inside one. With segments of 30 and 10 and a
    // part of 0.5, 20 is left, so the path ends two thirds along the first. A single point yields
    // a path with just its start, which paintAnimation() turns into a dot.
    for (qsizetype i = 0; i + 1 < line.size() && left > 0; ++i) {
        const QLineF segment(line.at(i), line.at(i + 1));
        if (segment.length() <= left) {
            path.lineTo(segment.p2());
            left -= segment.length();
        } else {
            path.lineTo(segment.pointAt(left / segment.length()));
            left = 0;
        }
    }
    return path;
}

} // namespace

QList<QPainterPath> hanziOutlinePaths(const HanziStrokeData &data)
{
    QList<QPainterPath> paths;
    paths.reserve(data.strokes.size());
    for (const QString &stroke : data.strokes)
        paths << svgPathToPath(stroke);
    return paths;
}

QList<std::pair<double, double>> hanziDashPieces(double length)
{
    QList<std::pair<double, double>> pieces;
    // A length of 10 gives [0, 4] and [8, 10], the last piece being cut at the end of the line.
    for (double r = 0; r < length; r += 8)
        pieces << std::pair { r, std::min(r + 4, length) };
    return pieces;
}

HanziPadPainter::HanziPadPainter(Input input)
    : m_in(std::move(input))
{
    // When the caller has no parsed outlines, the pointer is aimed at this object's own list, so
    // the rest of the code reads one place. The data, and outlines passed in, must outlive the
    // painter.
    if (m_in.data && !m_in.outlines) {
        m_ownOutlines = hanziOutlinePaths(*m_in.data);
        m_in.outlines = &m_ownOutlines;
    }
}

void HanziPadPainter::paint(QPainter &p, const QRectF &rect) const
{
    p.save();
    p.translate(rect.topLeft());
    p.setRenderHint(QPainter::Antialiasing);
    // Splits the animation in two: strokes below this index no longer change and can come from the
    // image, while the rest is drawn anew each frame.
    const int finished = finishedAnimationStrokes();
    if (m_in.cache && cacheFits(p)) {
        // Drawn from minus the margin, so that the cell's origin inside the image falls on the
        // origin of the rect.
        p.drawImage(QPointF(-kPadCacheMargin, -kPadCacheMargin), refreshCache(*m_in.cache, p, finished));
    } else {
        paintSteady(p);
        paintAnimation(p, 0, finished);
    }
    paintAnimation(p, finished, std::numeric_limits<int>::max());
    paintInk(p);
    p.restore();
}

namespace {

int padWrittenCount(const HanziPadPainter::Input &in, int n)
{
    // A locked cell shows every stroke as written. The clamp keeps the count within the outlines
    // that get indexed.
    return in.locked ? n : std::clamp(in.writtenCount, 0, n);
}

std::optional<int> padHintStroke(const HanziPadPainter::Input &in, int n)
{
    // An index outside the character means no hint. The cache key and the drawing both ask here,
    // so they can't disagree.
    if (in.hintStroke && *in.hintStroke >= 0 && *in.hintStroke < n)
        return in.hintStroke;
    return std::nullopt;
}

bool padWholeNumber(qreal v)
{
    return std::abs(v - std::round(v)) < 1e-6;
}

} // namespace

int HanziPadPainter::finishedAnimationStrokes() const
{
    if (!m_in.animation || !m_in.data || !m_in.outlines)
        return 0;
    const double t = *m_in.animation;
    const int n = int(m_in.outlines->size());
    int j = 0;
    // Each stroke takes 1 / (n + 0.5) of the animation, and the last half share is a pause with
    // the whole character visible. With 4 strokes and t = 0.5 the position is 2.25, so strokes 0
    // and 1 are finished and stroke 2 is a quarter done.
    while (j < n && std::clamp(t * (n + 0.5) - j, 0.0, 1.0) >= 1)
        ++j;
    return j;
}

// The kept image is copied pixel for pixel, so it serves only where the cell lands on whole device
// pixels at the image's own ratio, with nothing that would blend the parts differently from
// drawing them one by one (an opacity, another composition mode).
bool HanziPadPainter::cacheFits(const QPainter &p) const
{
    if (!p.device() || p.opacity() < 1.0 || p.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const qreal dpr = p.device()->devicePixelRatioF();
    const QTransform t = p.deviceTransform();
    // Rotation and shearing are ruled out by the transform type, and any scale other than the
    // device ratio by the two comparisons.
    return t.type() <= QTransform::TxScale && std::abs(t.m11() - dpr) < 1e-6 && std::abs(t.m22() - dpr) < 1e-6
        && padWholeNumber(t.dx()) && padWholeNumber(t.dy());
}

const QImage &HanziPadPainter::refreshCache(HanziPadCache &cache, const QPainter &p, int finished) const
{
    const int n = m_in.outlines ? int(m_in.outlines->size()) : 0;
    // Everything paintSteady() reads, and what the finished strokes depend on, has to be in this
    // key, or a change would leave an old picture on screen. The error colour is absent because it
    // is used for the ink alone.
    HanziPadCache::Key key;
    key.side = m_in.side;
    key.dpr = p.device()->devicePixelRatioF();
    // Without stroke data these fields keep their defaults, so the data's arrival changes the key
    // and forces a redraw.
    if (m_in.data && m_in.outlines) {
        key.strokes = m_in.data->strokes;
        key.medians = m_in.data->medians;
        key.written = padWrittenCount(m_in, n);
        key.showOutline = m_in.showOutline;
        key.hintStroke = padHintStroke(m_in, n);
    }
    key.writtenColour = m_in.writtenColour;
    key.inkColour = m_in.inkColour;
    key.hintColour = m_in.hintColour;
    key.guideColour = m_in.guideColour;
    // The stroke numbers in the kept image are derived from this font.
    key.font = p.font();

    auto begin = [&](QPainter &cp, QImage &image) {
        cp.begin(&image);
        cp.setRenderHint(QPainter::Antialiasing);
        cp.setFont(p.font());
        cp.translate(kPadCacheMargin, kPadCacheMargin);
    };
    if (cache.m_key != key) {
        // The small deduction keeps rounding noise from adding a pixel: a side of 96 at ratio 1.5
        // gives exactly (96 + 4) * 1.5 = 150.
        const int pixels = int(std::ceil((m_in.side + 2 * kPadCacheMargin) * key.dpr - 1e-6));
        if (cache.m_base.width() != pixels || cache.m_base.devicePixelRatio() != key.dpr) {
            cache.m_base = QImage(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
            cache.m_base.setDevicePixelRatio(key.dpr);
        }
        cache.m_base.fill(Qt::transparent);
        QPainter cp;
        begin(cp, cache.m_base);
        paintSteady(cp);
        // Its twin is made now, so a stroke finishing later only copies pixels into it.
        cache.m_withFinished = cache.m_base.copy();
        cache.m_key = std::move(key);
        cache.m_finished = 0;
        ++cache.m_redraws;
    }
    // The animation started again: back to the cell without its strokes, nothing drawn.
    if (finished < cache.m_finished)
        cache.m_finished = 0;
    if (finished > cache.m_finished) {
        // The second image may still hold strokes from an earlier run, so it starts from the
        // steady cell again. Both images share size and format, which makes the plain byte copy
        // valid and keeps the buffer already allocated.
        if (cache.m_finished == 0)
            std::memcpy(cache.m_withFinished.bits(), cache.m_base.constBits(), size_t(cache.m_base.sizeInBytes()));
        QPainter cp;
        begin(cp, cache.m_withFinished);
        // Adds just the newly finished strokes: going from 2 to 3 draws index 2 alone.
        paintAnimation(cp, cache.m_finished, finished);
        cache.m_finished = finished;
    }
    return cache.m_finished > 0 ? cache.m_withFinished : cache.m_base;
}

void HanziPadPainter::paintSteady(QPainter &p) const
{
    const double S = m_in.side;
    QPen guide(m_in.guideColour, 0.8);
    // Flat ends keep each dash at its 4 pixels instead of reaching into the gaps.
    guide.setCapStyle(Qt::FlatCap);
    p.setPen(guide);
    padDashedLine(p, { 0, S / 2 }, { S, S / 2 });
    padDashedLine(p, { S / 2, 0 }, { S / 2, S });
    padDashedLine(p, { 0, 0 }, { S, S });
    padDashedLine(p, { S, 0 }, { 0, S });

    if (!m_in.data || !m_in.outlines)
        return;
    const QTransform toCell = padOutlineTransform(S);
    const QList<QPainterPath> &outlines = *m_in.outlines;
    const int n = int(outlines.size());
    p.setPen(Qt::NoPen);
    auto fillStroke = [&](int index, QColor colour) { p.fillPath(toCell.map(outlines.at(index)), colour); };

    if (m_in.showOutline) {
        QColor faint = m_in.guideColour;
        faint.setAlphaF(faint.alphaF() * 0.7);
        for (int i = 0; i < n; ++i)
            fillStroke(i, faint);
    }
    const int written = padWrittenCount(m_in, n);
    for (int i = 0; i < written; ++i)
        fillStroke(i, m_in.writtenColour);
    if (const std::optional<int> hintStroke = padHintStroke(m_in, n)) {
        QColor hint = m_in.hintColour;
        hint.setAlphaF(hint.alphaF() * 0.85);
        fillStroke(*hintStroke, hint);
    }
}

void HanziPadPainter::paintAnimation(QPainter &p, int from, int to) const
{
    if (!m_in.animation || !m_in.data || !m_in.outlines)
        return;
    const double S = m_in.side;
    const QTransform toCell = padOutlineTransform(S);
    const QList<QPainterPath> &outlines = *m_in.outlines;
    const int n = int(outlines.size());
    const double t = *m_in.animation;
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    QFont numberFont = p.font();
    numberFont.setPixelSize(11);
    numberFont.setWeight(QFont::Black);
    p.setPen(Qt::NoPen);
    for (int j = from; j < std::min(n, to); ++j) {
        const double progress = std::clamp(t * (n + 0.5) - j, 0.0, 1.0);
        // Later strokes are even further behind, so the first one not yet begun ends the loop.
        if (progress <= 0)
            break;
        QList<QPointF> centre;
        for (QPointF point : m_in.data->medians.at(j))
            centre << hanziDataToCell(point, S);
        // The layer covers only the stroke: the outline bounds everything it keeps.
        const QPainterPath outline = toCell.map(outlines.at(j));
        const QRect bounds = outline.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
        // Sized in device pixels, so the stroke stays sharp on scaled screens.
        QImage layer(bounds.size() * dpr, QImage::Format_ARGB32_Premultiplied);
        layer.setDevicePixelRatio(dpr);
        layer.fill(Qt::transparent);
        {
            // The whole stroke is filled with ink, then DestinationIn keeps only what a thick pen
            // along the median has covered so far, so the stroke appears to grow within its true
            // shape. The inner scope ends this painter before the layer is drawn.
            QPainter lp(&layer);
            lp.setRenderHint(QPainter::Antialiasing);
            lp.translate(-bounds.topLeft());
            lp.fillPath(outline, m_in.inkColour);
            lp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            QPen reveal(Qt::black, 0.16 * S, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            lp.setPen(reveal);
            lp.setBrush(Qt::NoBrush);
            const QPainterPath part = padPartialLine(centre, progress);
            // A path with nothing but its start draws no line, so a tiny segment with round caps
            // stands in as a dot.
            if (part.elementCount() > 1)
                lp.drawPath(part);
            else
                lp.drawLine(centre.first(), centre.first() + QPointF(0.01, 0));
        }
        p.drawImage(QPointF(bounds.topLeft()), layer);

        p.setFont(numberFont);
        p.setPen(m_in.hintColour);
        // The number is centred 6 pixels up and left of the point where the stroke begins.
        const QPointF at = centre.first() + QPointF(-6, -6);
        p.drawText(QRectF(at.x() - 10, at.y() - 8, 20, 16), Qt::AlignCenter, localizeDigits(j + 1));
        p.setPen(Qt::NoPen);
    }
}

void HanziPadPainter::paintInk(QPainter &p) const
{
    if (m_in.points.isEmpty())
        return;
    QPen ink(m_in.errorFlash ? m_in.errorColour : m_in.inkColour, 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(ink);
    p.setBrush(Qt::NoBrush);
    if (m_in.points.size() == 1) {
        // One touch point has no length, and the round caps turn this short line into a dot 9
        // pixels wide.
        p.drawLine(m_in.points.first(), m_in.points.first() + QPointF(0.1, 0));
    } else {
        QPainterPath line(m_in.points.first());
        for (qsizetype i = 1; i < m_in.points.size(); ++i)
            line.lineTo(m_in.points.at(i));
        p.drawPath(line);
    }
}
