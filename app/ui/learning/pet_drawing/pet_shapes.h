#pragma once

// The pet's shape renderer: species and accessories are trees of PetShape nodes with PetFill paint
// references, drawn through one process-wide PetPathCache in the palette of a species and skin
// (PetTintPaint, with an optional PetSkinTint recolouring). Colours are 0xAARRGGBB values. Every
// path, node path and gradient is built once and kept for the process; everything runs on the UI
// thread only.

#include <QBrush>
#include <QHash>
#include <QPainterPath>
#include <QPen>
#include <QString>
#include <QTransform>
#include <array>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

// A paint reference for a fill or a stroke.
struct PetFill {
    enum Kind : int { none = 0, solid = 1, shaded = 2, soft = 3, accent = 4, shadow = 5, glow = 6, eyeWhite = 7 };
    int kind = solid;
    quint32 colour = 0xFF000000;
    QString key; // palette key of shaded and soft: fur, light, deep, gold

    static PetFill of(quint32 argb) { return { solid, argb, {} }; }
    static PetFill shade(const QString &key) { return { shaded, 0, key }; }
    static PetFill softOf(const QString &key) { return { soft, 0, key }; }
    static PetFill ofKind(int kind) { return { kind, 0, {} }; }
};

// One node of a shape tree. Trees are constants: the cache knows a node by its address, so a tree
// must stay where it was built (the tables hold them in statics).
struct PetShape {
    enum Kind : int { path = 0, ellipse = 1, rect = 2, group = 3 };
    int kind = path;
    QString data;            // SVG path data of a path node
    double x = 0, y = 0;     // ellipse centre or rectangle top-left
    double w = 0, h = 0;     // ellipse radii or rectangle size
    double radius = 0;       // rectangle corner radius
    std::vector<PetShape> children;
    std::optional<PetFill> fill;   // none: opaque black
    std::optional<PetFill> stroke; // none: no stroke
    double strokeWidth = 1;
    int cap = 0;  // butt, round, square
    int join = 0; // miter, round, bevel
    double opacity = 1;
    double fillOpacity = 1;
    double strokeOpacity = 1;
    bool dashed = false;
    std::optional<std::array<double, 6>> transform; // a, b, c, d, e, f as in SVG matrix()
    QString clip;

    static PetShape pathOf(QString d);
    static PetShape oval(double cx, double cy, double rx, double ry);
    static PetShape box(double x, double y, double w, double h, double r = 0);
    static PetShape groupOf(std::vector<PetShape> children);

    // Builders for the tables.
    PetShape &&filled(PetFill f) &&;
    PetShape &&filled(quint32 argb) && { return std::move(*this).filled(PetFill::of(argb)); }
    PetShape &&noFill() &&;
    PetShape &&stroked(PetFill f, double width) &&;
    PetShape &&stroked(quint32 argb, double width) && { return std::move(*this).stroked(PetFill::of(argb), width); }
    PetShape &&roundCap() &&;
    PetShape &&roundJoin() &&;
    PetShape &&alpha(double o) &&;
    PetShape &&fillAlpha(double o) &&;
    PetShape &&strokeAlpha(double o) &&;
    PetShape &&dash() &&;
    PetShape &&matrix(std::array<double, 6> m) &&;
    PetShape &&clipTo(QString d) &&;
};

// The recolouring of a skin: a 3×3 matrix M = brightness · S(saturation) · H(hue), built at the
// first colour it converts. Alpha passes through.
class PetSkinTint {
public:
    PetSkinTint(double hue, double saturation, double brightness);
    double hue() const { return m_hue; }
    double saturation() const { return m_saturation; }
    double brightness() const { return m_brightness; }
    quint32 apply(quint32 argb) const;
    const std::array<double, 9> &matrix() const;
    bool operator==(const PetSkinTint &o) const
    {
        return m_hue == o.m_hue && m_saturation == o.m_saturation && m_brightness == o.m_brightness;
    }

private:
    double m_hue, m_saturation, m_brightness;
    mutable std::optional<std::array<double, 9>> m_matrix;
};

// The palette one species is painted with in one skin.
struct PetTintPaint {
    QHash<QString, quint32> colours; // fur, light, deep, gold
    quint32 accent = 0xFF000000;
    std::optional<PetSkinTint> tint;
    uint hash = 0;

    PetTintPaint(QHash<QString, quint32> colours, quint32 accent, std::optional<PetSkinTint> tint);
    quint32 tinted(quint32 argb) const { return tint ? tint->apply(argb) : argb; }
};

// The skin's recolouring of a species: none for no skin or an unknown one; an unknown species
// takes panda's row.
std::optional<PetSkinTint> petSkinTint(const QString &species, const std::optional<QString> &skin);

// The colour moved toward white (amount > 0) or the shade (24, 10, 40) by |amount|; always opaque.
quint32 shadePetColor(quint32 argb, double amount);
// A rotation by degrees about (px, py).
QTransform rotateAboutPivot(double degrees, double px, double py);
inline QTransform rotateAboutPivot(double degrees, std::pair<double, double> pivot)
{
    return rotateAboutPivot(degrees, pivot.first, pivot.second);
}
// Linear key frames over t in 0..1 (clamped); one value is constant.
double rampAt(std::initializer_list<double> values, double t);
double rampAt(const double *values, int n, double t);

// Parsed paths, node paths, stroke outlines and gradients for the whole process, and the one
// brush that every fill and stroke reuses.
class PetPathCache {
public:
    void drawShape(QPainter &p, const PetShape &shape, const PetTintPaint &palette, bool tinted, double opacity = 1);
    const QPainterPath &pathFor(const PetShape &shape);
    const QPainterPath &svgPath(const QString &data);
    QBrush shaderFor(const PetShape &shape, const PetFill &fill, const PetTintPaint &palette, bool tinted);
    // 2-unit dashes and gaps along each contour, each contour starting with a dash.
    static QPainterPath dashPath(const QPainterPath &path);
    static QBrush buildShader(const QRectF &bounds, const PetFill &fill, const PetTintPaint &palette, bool tinted);
    int gradientCount() const { return int(m_gradients.size()); }
    int pathCount() const { return int(m_shapes.size()); }

private:
    // The path as straight lines fine enough for the scale of t, made once per quarter octave of
    // scale and kept: the raster engine would flatten every curve again on every frame.
    const QPainterPath &flattened(const PetShape &shape, bool outline, const QPainterPath &path, const QTransform &t);
    struct FlatKey {
        const PetShape *shape;
        bool outline;
        int step;
        bool operator==(const FlatKey &o) const = default;
    };
    friend size_t qHash(const FlatKey &k, size_t seed) { return qHashMulti(seed, k.shape, k.outline, k.step); }
    QHash<FlatKey, QPainterPath> m_flat;
    // Sets the shared brush (fills) or pen (strokes); returns the painter opacity the draw takes.
    double applyFill(const PetShape &shape, const PetFill &fill, const PetTintPaint &palette, bool tinted, double o,
        QBrush &target);
    struct GradientKey {
        const void *shape;
        const void *fill;
        uint hash;
        bool tinted;
        bool operator==(const GradientKey &o) const = default;
    };
    friend size_t qHash(const GradientKey &k, size_t seed) { return qHashMulti(seed, k.shape, k.fill, k.hash, k.tinted); }
    QHash<QString, QPainterPath> m_svg;
    QHash<const PetShape *, QPainterPath> m_shapes;
    QHash<const PetShape *, QPainterPath> m_outlines; // the filled outline of each node's stroke
    QHash<GradientKey, QBrush> m_gradients;
    QBrush m_brush;
};

// The one path cache of all avatars.
PetPathCache &petPathCache();
// The palette of a species in a skin, built once per pair and kept (the same object for every
// avatar of that pair).
const PetTintPaint &petTintPaint(const QString &species, const std::optional<QString> &skin);
