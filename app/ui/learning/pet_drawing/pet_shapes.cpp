/*
 * Builds trees of drawing nodes and paints them through one process-wide cache. drawShape walks a
 * tree and hands the product of the opacities down; for a leaf it takes the path from pathFor, a
 * brush from applyFill and a straight-line version from flattened, then fills it. Strokes go the
 * same way, as filled outlines. Paths, outlines and gradients are found by node address, so a node
 * must keep its place and its geometry after its first draw. The colour helpers feed buildShader:
 * shadePetColor derives the gradient stops and PetSkinTint turns them to the skin's hue.
 */
#include "ui/learning/pet_drawing/pet_shapes.h"

#include "ui/painters/svg_path.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------- shapes

PetShape PetShape::pathOf(QString d)
{
    PetShape s;
    s.kind = path;
    s.data = std::move(d);
    return s;
}

// The w and h of an ellipse hold radii, not a full size as in box(): oval(50, 40, 10, 5) covers x
// 40 to 60 and y 35 to 45.
PetShape PetShape::oval(double cx, double cy, double rx, double ry)
{
    PetShape s;
    s.kind = ellipse;
    s.x = cx;
    s.y = cy;
    s.w = rx;
    s.h = ry;
    return s;
}

PetShape PetShape::box(double x, double y, double w, double h, double r)
{
    PetShape s;
    s.kind = rect;
    s.x = x;
    s.y = y;
    s.w = w;
    s.h = h;
    s.radius = r;
    return s;
}

PetShape PetShape::groupOf(std::vector<PetShape> children)
{
    PetShape s;
    s.kind = group;
    s.children = std::move(children);
    return s;
}

// The builders work on a temporary and return a reference to that same temporary. A chain must
// therefore end by initialising a real PetShape in the same expression; a reference kept from it
// would dangle.
PetShape &&PetShape::filled(PetFill f) &&
{
    fill = std::move(f);
    return std::move(*this);
}
// Stores a fill of kind none. Leaving the optional empty instead would make drawShape paint the
// node opaque black.
PetShape &&PetShape::noFill() &&
{
    fill = PetFill::ofKind(PetFill::none);
    return std::move(*this);
}
PetShape &&PetShape::stroked(PetFill f, double width) &&
{
    stroke = std::move(f);
    strokeWidth = width;
    return std::move(*this);
}
PetShape &&PetShape::roundCap() &&
{
    cap = 1;
    return std::move(*this);
}
PetShape &&PetShape::roundJoin() &&
{
    join = 1;
    return std::move(*this);
}
PetShape &&PetShape::alpha(double o) &&
{
    opacity = o;
    return std::move(*this);
}
PetShape &&PetShape::fillAlpha(double o) &&
{
    fillOpacity = o;
    return std::move(*this);
}
PetShape &&PetShape::strokeAlpha(double o) &&
{
    strokeOpacity = o;
    return std::move(*this);
}
PetShape &&PetShape::dash() &&
{
    dashed = true;
    return std::move(*this);
}
PetShape &&PetShape::matrix(std::array<double, 6> m) &&
{
    transform = m;
    return std::move(*this);
}
PetShape &&PetShape::clipTo(QString d) &&
{
    clip = std::move(d);
    return std::move(*this);
}

// ---------------------------------------------------------------- colours

PetSkinTint::PetSkinTint(double hue, double saturation, double brightness)
    : m_hue(hue)
    , m_saturation(saturation)
    , m_brightness(brightness)
{ }

// Both factors are built around the luminance weights 0.213, 0.715 and 0.072. Each of their rows
// sums to 1, so a grey stays grey and only the brightness changes it: 128 at brightness 1.1 gives
// 141.
const std::array<double, 9> &PetSkinTint::matrix() const
{
    if (!m_matrix) {
        const double th = m_hue * M_PI / 180.0, c = std::cos(th), s = std::sin(th), p = m_saturation;
        // At hue 0 (c = 1, s = 0) this is the identity.
        const double H[9] = { 0.213 + 0.787 * c - 0.213 * s, 0.715 - 0.715 * c - 0.715 * s, 0.072 - 0.072 * c + 0.928 * s,
            0.213 - 0.213 * c + 0.143 * s, 0.715 + 0.285 * c + 0.140 * s, 0.072 - 0.072 * c - 0.283 * s,
            0.213 - 0.213 * c - 0.787 * s, 0.715 - 0.715 * c + 0.715 * s, 0.072 + 0.928 * c + 0.072 * s };
        // At p = 1 this is the identity; at p = 0 all three rows become the luminance weights,
        // which gives a grey. Values above 1 push the channels further apart.
        const double S[9] = { 0.213 + 0.787 * p, 0.715 - 0.715 * p, 0.072 - 0.072 * p, 0.213 - 0.213 * p,
            0.715 + 0.285 * p, 0.072 - 0.072 * p, 0.213 - 0.213 * p, 0.715 - 0.715 * p, 0.072 + 0.928 * p };
        std::array<double, 9> m {};
        // The product S · H applied to a colour turns the hue first and changes the saturation
        // afterwards; swapping the factors would change that order.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                m[i * 3 + j] = m_brightness * (S[i * 3] * H[j] + S[i * 3 + 1] * H[3 + j] + S[i * 3 + 2] * H[6 + j]);
        m_matrix = m;
    }
    return *m_matrix;
}

quint32 PetSkinTint::apply(quint32 argb) const
{
    const std::array<double, 9> &m = matrix();
    const double r = ((argb >> 16) & 0xFF) / 255.0, g = ((argb >> 8) & 0xFF) / 255.0, b = (argb & 0xFF) / 255.0;
    auto channel = [&](int i) {
        const double v = m[i * 3] * r + m[i * 3 + 1] * g + m[i * 3 + 2] * b;
        // Saturation and brightness above 1 can push a channel outside 0..1. Without the clamp it
        // would spill into the neighbouring channel's bits when packed.
        return quint32(std::lround(255.0 * std::clamp(v, 0.0, 1.0)));
    };
    return (argb & 0xFF000000u) | (channel(0) << 16) | (channel(1) << 8) | channel(2);
}

PetTintPaint::PetTintPaint(QHash<QString, quint32> c, quint32 a, std::optional<PetSkinTint> t)
    : colours(std::move(c))
    , accent(a)
    , tint(std::move(t))
{
    // QHash has no fixed iteration order, so the keys are sorted to give equal palettes equal
    // hashes.
    QStringList keys = colours.keys();
    keys.sort();
    size_t h = qHash(accent);
    for (const QString &k : keys)
        h = qHashMulti(h, k, colours.value(k));
    if (tint)
        h = qHashMulti(h, tint->saturation(), tint->hue(), tint->brightness());
    // Folds the upper 32 bits into the lower ones. The gradient cache knows a palette by this
    // number alone, and it is computed only here, so colours, accent and tint must not change
    // afterwards.
    hash = uint(h ^ (h >> 32));
}

std::optional<PetSkinTint> petSkinTint(const QString &species, const std::optional<QString> &skin)
{
    static const QHash<QString, double> targets = { { QStringLiteral("teal"), 180 }, { QStringLiteral("violet"), 275 },
        { QStringLiteral("crimson"), 352 }, { QStringLiteral("golden"), 45 } };
    // Each row holds the species' own hue in degrees and the saturation factor for its
    // recolouring.
    static const QHash<QString, std::pair<double, double>> bases = { { QStringLiteral("panda"), { 19, 1.1 } },
        { QStringLiteral("wave"), { 248, 1.1 } }, { QStringLiteral("fox"), { 32, 1.1 } },
        { QStringLiteral("axolotl"), { 340, 1.5 } }, { QStringLiteral("dragon"), { 150, 1.1 } },
        { QStringLiteral("otter"), { 27, 2.2 } }, { QStringLiteral("cloud"), { 206, 1.6 } },
        { QStringLiteral("frog"), { 105, 1.1 } }, { QStringLiteral("hedgehog"), { 31, 1.9 } } };
    if (!skin || !targets.contains(*skin))
        return std::nullopt;
    const double target = targets.value(*skin);
    const auto [base, factor] = bases.value(species, bases.value(QStringLiteral("panda")));
    // Turns the difference into 0..360, since fmod keeps the sign of a negative value. Golden on
    // axolotl: 45 - 340 = -295, plus 360 gives 65. Teal on panda is 180 - 19 = 161 directly.
    const double hue = std::fmod(std::fmod(target - base, 360.0) + 360.0, 360.0);
    const bool golden = *skin == QLatin1String("golden");
    // Golden also gets 15 % more saturation and 10 % more brightness; for axolotl the factor 1.5
    // becomes 1.725.
    return PetSkinTint(hue, golden ? factor * 1.15 : factor, golden ? 1.1 : 1.0);
}

// Moves each channel the fraction |amount| of its way to the target. A red of 100 becomes 131 at
// 0.2 (100 + 155 · 0.2) and 62 at -0.5 (100 - 76 · 0.5). At 0 the colour stays, but its alpha
// still becomes 255.
quint32 shadePetColor(quint32 argb, double amount)
{
    const int target[3] = { amount > 0 ? 255 : 24, amount > 0 ? 255 : 10, amount > 0 ? 255 : 40 };
    const double a = std::abs(amount);
    const int c[3] = { int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF) };
    quint32 out = 0xFF000000u;
    for (int i = 0; i < 3; ++i) {
        const int v = std::clamp(int(std::lround(c[i] + (target[i] - c[i]) * a)), 0, 255);
        out |= quint32(v) << (16 - 8 * i);
    }
    return out;
}

// The offsets are chosen so that the pivot maps to itself. On a y-down surface positive degrees
// turn clockwise: 90 degrees about (10, 0) takes (20, 0) to (10, 10).
QTransform rotateAboutPivot(double degrees, double px, double py)
{
    const double r = degrees * M_PI / 180.0, c = std::cos(r), s = std::sin(r);
    return QTransform(c, s, -s, c, px - c * px + s * py, py - s * px - c * py);
}

double rampAt(const double *values, int n, double t)
{
    if (n <= 0)
        return 0;
    if (n == 1)
        return values[0];
    const double v = std::clamp(t, 0.0, 1.0) * (n - 1);
    // At t = 1 the floor would give the last index, which has no successor, so i stops at n - 2
    // and the fraction becomes 1. For the values 0, 10, 4, t = 0.75 gives v = 1.5, i = 1 and the
    // result 7.
    const int i = std::min(n - 2, int(std::floor(v)));
    return values[i] + (values[i + 1] - values[i]) * (v - i);
}

double rampAt(std::initializer_list<double> values, double t) { return rampAt(values.begin(), int(values.size()), t); }

// ---------------------------------------------------------------- the renderer

PetPathCache &petPathCache()
{
    static PetPathCache cache;
    return cache;
}

// The result refers into the hash, and a later insert may move the entries. Use or copy it before
// asking for another path.
const QPainterPath &PetPathCache::svgPath(const QString &data)
{
    auto it = m_svg.find(data);
    if (it == m_svg.end())
        it = m_svg.insert(data, svgPathToPath(data));
    return *it;
}

// Parses or builds a node's path at its first request and then returns the stored one, so later
// changes to the node's geometry go unseen. The last branch serves rectangles; drawShape handles
// groups itself and never asks for theirs.
const QPainterPath &PetPathCache::pathFor(const PetShape &shape)
{
    auto it = m_shapes.find(&shape);
    if (it != m_shapes.end())
        return *it;
    QPainterPath path;
    if (shape.kind == PetShape::path)
        path = svgPath(shape.data);
    else if (shape.kind == PetShape::ellipse)
        path.addEllipse(QPointF(shape.x, shape.y), shape.w, shape.h);
    else
        path.addRoundedRect(QRectF(shape.x, shape.y, shape.w, shape.h), shape.radius, shape.radius);
    return *m_shapes.insert(&shape, path);
}

// The key holds the node, the outline flag and the scale step but not the path, so a caller must
// pass the same path for the same node and flag every time. The flag keeps a node's fill apart
// from its stroke outline.
const QPainterPath &PetPathCache::flattened(const PetShape &shape, bool outline, const QPainterPath &path, const QTransform &t)
{
    // Steps of a quarter octave, rounded up, and flattened at twice that scale: the lines are finer
    // than the raster engine's own flattening at the scale drawn, so no edge shows a corner.
    const double scale = std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
    // A collapsed or infinite scale has no usable logarithm to turn into an int step, so the path
    // goes back as it came and nothing is cached.
    if (!std::isfinite(scale) || scale <= 0)
        return path;
    // Scale 1 gives step 0 and scale 2 gives step 4. Scale 3 gives 6.34, rounded up to 7, so k
    // below is about 6.73, a little over twice the scale.
    const int step = int(std::ceil(std::log2(scale) * 4));
    const FlatKey key { &shape, outline, step };
    auto it = m_flat.find(key);
    if (it != m_flat.end())
        return *it;
    QPainterPath flat;
    bool curved = false;
    for (int i = 0; i < path.elementCount() && !curved; ++i)
        curved = path.elementAt(i).type == QPainterPath::CurveToElement;
    // A path without curves is already made of lines and is the same at every scale.
    if (!curved) {
        flat = path;
    } else {
        const double k = 2 * std::exp2(step / 4.0);
        const QTransform back = QTransform::fromScale(1 / k, 1 / k);
        // A new path starts with the odd-even rule, while stroker outlines use the winding rule.
        // Without this copy, overlapping parts of an outline would become holes.
        flat.setFillRule(path.fillRule());
        for (const QPolygonF &poly : path.toSubpathPolygons(QTransform::fromScale(k, k))) {
            // The polygons were flattened in enlarged coordinates and must return to the node's
            // own, because the painter applies its transform again when it fills them.
            flat.addPolygon(back.map(poly));
            flat.closeSubpath();
        }
    }
    return *m_flat.insert(key, flat);
}

// Walks the flattened contour and switches between dash and gap every 2 units. A line of 5 units
// gets dashes from 0 to 2 and from 4 to 5. The rest of a dash or gap carries over to the next
// segment, so a dash can bend round a corner.
QPainterPath PetPathCache::dashPath(const QPainterPath &path)
{
    QPainterPath out;
    for (const QPolygonF &poly : path.toSubpathPolygons()) {
        bool on = true;
        double left = 2; // of the current dash or gap
        for (int i = 1; i < poly.size(); ++i) {
            QPointF a = poly[i - 1];
            const QPointF b = poly[i];
            double seg = QLineF(a, b).length();
            if (on && i == 1)
                out.moveTo(a);
            while (seg > 0) {
                const double step = std::min(seg, left);
                const QPointF next = a + (b - a) * (step / QLineF(a, b).length());
                if (on)
                    out.lineTo(next);
                seg -= step;
                left -= step;
                a = next;
                // Repeated subtraction leaves rounding residue, so a tiny remainder counts as used
                // up.
                if (left <= 1e-9) {
                    on = !on;
                    left = 2;
                    if (on)
                        out.moveTo(a);
                }
            }
        }
    }
    return out;
}

QBrush PetPathCache::buildShader(const QRectF &b, const PetFill &fill, const PetTintPaint &palette, bool tinted)
{
    // A box without area cannot carry the unit-square mapping below. Strokes are measured by their
    // node's path too, so a gradient stroke on an exactly horizontal or vertical line comes out
    // transparent.
    if (b.width() <= 0 || b.height() <= 0) {
        QLinearGradient g(0, 0, 0, 1);
        g.setColorAt(0, Qt::transparent);
        g.setColorAt(1, Qt::transparent);
        return QBrush(g);
    }
    // The gradients are defined in a unit square and stretched over the bounds, which turns
    // circles into ellipses. For bounds at (10, 20) of size 40 × 20, the point (0.42, 0.34) lands
    // at (26.8, 26.8).
    const QTransform unit(b.width(), 0, 0, b.height(), b.left(), b.top());
    const quint32 base = palette.colours.value(fill.key, 0xFF888888);
    // Only shaded and soft stops pass through here; the other kinds keep their colours in every
    // skin. Shading comes first and the tint is applied to its result.
    auto t = [&](quint32 c) { return QColor::fromRgba(tinted ? palette.tinted(c) : c); };
    auto stops = [](QGradient &g, std::initializer_list<std::pair<double, QColor>> list) {
        for (const auto &[at, colour] : list)
            g.setColorAt(at, colour);
    };
    QBrush brush;
    switch (fill.kind) {
    case PetFill::shaded: {
        QRadialGradient g(QPointF(0.42, 0.34), 0.78, QPointF(0.36, 0.24), 0);
        stops(g, { { 0, t(shadePetColor(base, 0.3)) }, { 0.45, t(base) }, { 0.86, t(shadePetColor(base, -0.16)) },
                     { 1, t(shadePetColor(base, -0.3)) } });
        brush = QBrush(g);
        break;
    }
    case PetFill::soft: {
        QRadialGradient g(QPointF(0.5, 0.42), 0.6);
        // The last stop is the base colour with alpha 0. The tint leaves alpha alone, so the edge
        // stays fully transparent in every skin.
        stops(g, { { 0, t(shadePetColor(base, 0.12)) }, { 0.7, t(base) }, { 1, t(base & 0x00FFFFFFu) } });
        brush = QBrush(g);
        break;
    }
    case PetFill::accent: {
        QRadialGradient g(QPointF(0.5, 0.72), 0.62);
        const quint32 a = palette.accent;
        stops(g, { { 0, QColor::fromRgba(shadePetColor(a, 0.45)) }, { 0.55, QColor::fromRgba(a) },
                     { 1, QColor::fromRgba(shadePetColor(a, -0.55)) } });
        brush = QBrush(g);
        break;
    }
    case PetFill::shadow: {
        QRadialGradient g(QPointF(0.5, 0.5), 0.5);
        stops(g, { { 0, QColor::fromRgba(0x61180A28) }, { 1, QColor::fromRgba(0x00180A28) } });
        brush = QBrush(g);
        break;
    }
    case PetFill::glow: {
        QRadialGradient g(QPointF(0.5, 0.5), 0.5);
        stops(g, { { 0, QColor::fromRgba(0xF2FFF6C8) }, { 0.4, QColor::fromRgba(0x8CFFD166) },
                     { 1, QColor::fromRgba(0x00FFD166) } });
        brush = QBrush(g);
        break;
    }
    case PetFill::eyeWhite: {
        QLinearGradient g(0, 0, 0, 1);
        stops(g, { { 0, QColor::fromRgba(0xFFD9DCEF) }, { 0.32, QColor::fromRgba(0xFFFFFFFF) },
                     { 1, QColor::fromRgba(0xFFF4F5FB) } });
        brush = QBrush(g);
        break;
    }
    default: {
        QLinearGradient g(0, 0, 0, 1);
        g.setColorAt(0, Qt::transparent);
        g.setColorAt(1, Qt::transparent);
        return QBrush(g);
    }
    }
    brush.setTransform(unit);
    return brush;
}

QBrush PetPathCache::shaderFor(const PetShape &shape, const PetFill &fill, const PetTintPaint &palette, bool tinted)
{
    // The node is part of the key because its bounds place the gradient, and the fill's address
    // tells a node's fill from its stroke. That address must therefore be as lasting as the node.
    const GradientKey key { &shape, &fill, palette.hash, tinted };
    auto it = m_gradients.find(key);
    if (it == m_gradients.end())
        it = m_gradients.insert(key, buildShader(pathFor(shape).boundingRect(), fill, palette, tinted));
    return *it;
}

// Opacity takes effect exactly once: a solid colour takes it into its alpha and returns 1, while a
// gradient returns it for the painter, since the cached brush serves every opacity.
double PetPathCache::applyFill(
    const PetShape &shape, const PetFill &fill, const PetTintPaint &palette, bool tinted, double o, QBrush &target)
{
    if (fill.kind == PetFill::solid) {
        QColor c = QColor::fromRgba(tinted ? palette.tinted(fill.colour) : fill.colour);
        c.setAlphaF(float(c.alphaF() * std::clamp(o, 0.0, 1.0)));
        target = QBrush(c);
        return 1;
    }
    target = shaderFor(shape, fill, palette, tinted);
    return std::clamp(o, 0.0, 1.0);
}

void PetPathCache::drawShape(QPainter &p, const PetShape &shape, const PetTintPaint &palette, bool tinted, double opacity)
{
    const double o = opacity * shape.opacity;
    // At this opacity a colour contributes about half of one 8-bit step, so the whole subtree is
    // skipped. Returning before save() keeps save and restore paired.
    if (o <= 0.002)
        return;
    const bool saved = shape.transform || !shape.clip.isEmpty();
    if (saved) {
        p.save();
        if (shape.transform) {
            const auto &m = *shape.transform;
            p.setTransform(QTransform(m[0], m[1], m[2], m[3], m[4], m[5]), true);
        }
        // Set after the transform, so the clip path is read in the node's own coordinates.
        // Intersecting keeps the clip of an enclosing group in force.
        if (!shape.clip.isEmpty())
            p.setClipPath(svgPath(shape.clip), Qt::IntersectClip);
    }
    if (shape.kind == PetShape::group) {
        // Each child takes the opacity by itself: a group at 0.5 with a child at 0.5 draws that
        // child at 0.25, and overlapping children show through each other.
        for (const PetShape &child : shape.children)
            drawShape(p, child, palette, tinted, o);
    } else {
        const QPainterPath &path = pathFor(shape);
        // The caller's own painter opacity is multiplied in and put back at the end. Nodes without
        // transform or clip are not saved, so otherwise the next sibling would start from this
        // node's opacity.
        const qreal painterOpacity = p.opacity();
        static const PetFill black = PetFill::of(0xFF000000);
        const PetFill &fill = shape.fill ? *shape.fill : black;
        if (fill.kind != PetFill::none) {
            const double layer = applyFill(shape, fill, palette, tinted, o * shape.fillOpacity, m_brush);
            p.setOpacity(painterOpacity * layer);
            p.fillPath(flattened(shape, false, path, p.transform()), m_brush);
        }
        if (shape.stroke && shape.stroke->kind != PetFill::none && shape.strokeWidth > 0) {
            const double layer = applyFill(shape, *shape.stroke, palette, tinted, o * shape.strokeOpacity, m_brush);
            // The outline of a node's stroke never changes: stroked once, then filled every frame.
            auto it = m_outlines.find(&shape);
            if (it == m_outlines.end()) {
                static const Qt::PenCapStyle caps[] = { Qt::FlatCap, Qt::RoundCap, Qt::SquareCap };
                static const Qt::PenJoinStyle joins[] = { Qt::MiterJoin, Qt::RoundJoin, Qt::BevelJoin };
                QPainterPathStroker stroker;
                stroker.setWidth(shape.strokeWidth);
                stroker.setCapStyle(caps[std::clamp(shape.cap, 0, 2)]);
                stroker.setJoinStyle(joins[std::clamp(shape.join, 0, 2)]);
                // Dashes are cut before stroking, so each dash gets its own caps.
                it = m_outlines.insert(&shape, stroker.createStroke(shape.dashed ? dashPath(path) : path));
            }
            p.setOpacity(painterOpacity * layer);
            p.fillPath(flattened(shape, true, *it, p.transform()), m_brush);
        }
        p.setOpacity(painterOpacity);
    }
    if (saved)
        p.restore();
}
