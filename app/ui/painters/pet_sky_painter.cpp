#include "ui/painters/pet_sky_painter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QRadialGradient>
#include <QTransform>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <unordered_map>

namespace {

double fract(double x) { return x - std::floor(x); }

// Maps a colour drawn at a design-space height to what it becomes under the overlays. Identity
// when the overlays are drawn afterwards.
using Tint = std::function<QColor(QColor, double)>;

QColor plain(QColor c, double) { return c; }

// Whether a shape of these half-sizes around c reaches into the visible part of the design space:
// most particles of a wide area fall outside it and cost nothing then.
bool within(const QRectF &visible, QPointF c, double rx, double ry)
{
    return visible.intersects(QRectF(c.x() - rx - 1, c.y() - ry - 1, 2 * rx + 2, 2 * ry + 2));
}

void disc(QPainter &p, QPointF c, quint32 argb, double r, double opacity = 1, const Tint &tint = plain)
{
    QColor colour = QColor::fromRgba(argb);
    colour.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    p.setPen(Qt::NoPen);
    p.setBrush(tint(colour, c.y()));
    p.drawEllipse(c, r, r);
}

void ellipse(QPainter &p, double rx, double ry, quint32 argb, QPointF c, double opacity = 1, const Tint &tint = plain)
{
    QColor colour = QColor::fromRgba(argb);
    colour.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    p.setPen(Qt::NoPen);
    p.setBrush(tint(colour, c.y()));
    p.drawEllipse(c, rx, ry);
}

// Frames on screen copy their small moving shapes from images made once per look: a flake, a
// star or a puff rasterised as a path each frame costs far more than copying its pixels.
struct Sprites {
    QTransform base; // the painter's own transform: logical coordinates of the area
    QTransform design; // the design space in those coordinates
    qreal dpr = 1;
};

// A filled ellipse of half-axes (in logical pixels) and colour; with a soft stop in (0, 1) the
// colour fades out from that fraction of the radius to the rim.
// The centre sits at a half-pixel step (shift, in device pixels, 0 or 1 per axis) inside the
// image, so a copied shape lands within a quarter pixel of where the path would be.
const QImage &ellipseSprite(double rx, double ry, QColor colour, double softStop, qreal dpr, QPoint shift)
{
    struct Key {
        int rx, ry, dpr;
        QRgb colour;
        int soft, sx, sy;
        bool operator==(const Key &o) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key &k) const { return qHashMulti(0, k.rx, k.ry, k.dpr, k.colour, k.soft, k.sx, k.sy); }
    };
    static std::unordered_map<Key, QImage, KeyHash> sprites;
    const Key key { int(std::lround(rx * 100)), int(std::lround(ry * 100)), int(std::lround(dpr * 100)), colour.rgba(),
        int(std::lround(softStop * 1000)), shift.x(), shift.y() };
    if (const auto it = sprites.find(key); it != sprites.end())
        return it->second;
    // A new size (a resize, another screen) makes new sprites: the old ones are not kept forever.
    if (sprites.size() > 2000)
        sprites.clear();
    const int w = int(std::ceil(2 * rx * dpr)) + 2, h = int(std::ceil(2 * ry * dpr)) + 2;
    QImage img(std::max(w, 1), std::max(h, 1), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter q(&img);
        q.setRenderHint(QPainter::Antialiasing);
        q.setPen(Qt::NoPen);
        const QPointF centre(std::floor(w / 2.0) + 0.5 * shift.x(), std::floor(h / 2.0) + 0.5 * shift.y());
        if (softStop > 0) {
            QRadialGradient grad(centre, rx * dpr);
            grad.setColorAt(0, colour);
            grad.setColorAt(std::clamp(softStop, 0.0, 1.0), colour);
            QColor clear = colour;
            clear.setAlpha(0);
            grad.setColorAt(1, clear);
            q.setBrush(grad);
        } else {
            q.setBrush(colour);
        }
        q.drawEllipse(centre, rx * dpr, ry * dpr);
    }
    return sprites.emplace(key, std::move(img)).first->second;
}

// Copies the sprite of an ellipse of the design space centred at c; the painter is in the
// sprites' base transform.
void blitEllipse(QPainter &p, const Sprites &sp, QPointF c, double rx, double ry, const QColor &colour, double opacity,
    double softStop = 0)
{
    if (opacity <= 0)
        return;
    const double lrx = rx * sp.design.m11(), lry = ry * sp.design.m22();
    // The centre in device pixels, split into a whole pixel and a half-pixel step.
    const QPointF at = sp.base.map(sp.design.map(c)) * sp.dpr;
    const double hx = std::round(at.x() * 2), hy = std::round(at.y() * 2);
    const QPoint shift(int(hx) & 1, int(hy) & 1);
    const QImage &img = ellipseSprite(lrx, lry, colour, softStop, sp.dpr, shift);
    const QPointF whole((hx - shift.x()) / 2 - std::floor(img.width() / 2.0), (hy - shift.y()) / 2 - std::floor(img.height() / 2.0));
    p.setOpacity(std::min(opacity, 1.0));
    p.save();
    p.resetTransform();
    p.scale(1 / sp.dpr, 1 / sp.dpr);
    p.drawImage(whole, img);
    p.restore();
}

const double kStars[12][3] = { { 20, 30, 1.4 }, { 52, 62, 1.0 }, { 88, 24, 1.6 }, { 128, 50, 1.1 },
        { 165, 28, 1.5 }, { 180, 84, 1.0 }, { 34, 110, 1.2 }, { 74, 96, 0.9 }, { 150, 120, 1.3 }, { 110, 14, 1.0 },
        { 14, 70, 1.0 }, { 190, 150, 1.1 } };

// The dark disc that cuts the moon into a crescent; it covers part of a star.
const QPointF kMoonBite(158, 41);
constexpr double kMoonBiteRadius = 15;
constexpr quint32 kMoonBiteColour = 0xFF14173D;

void drawStars(QPainter &p, double t, double b, const QRectF &visible, const Tint &tint, bool underMoonBite,
    const Sprites *sprites)
{
    for (int i = 0; i < 12; ++i) {
        const double phase = fract((t - (i % 6) * 0.45) / 3);
        const QPointF at(kStars[i][0], kStars[i][1]);
        const double r = kStars[i][2];
        if (!within(visible, at, r, r))
            continue;
        const double opacity = b * (0.25 + 0.75 * (0.5 - 0.5 * std::cos(2 * M_PI * phase)));
        const bool bitten = underMoonBite && QLineF(at, kMoonBite).length() < kMoonBiteRadius + r + 1;
        if (sprites && !bitten) {
            p.save();
            p.setTransform(sprites->base);
            blitEllipse(p, *sprites, at, r, r, tint(QColor(255, 255, 255), at.y()), opacity);
            p.restore();
            continue;
        }
        disc(p, at, 0xFFFFFFFF, r, opacity, tint);
        // Drawn over a still moon, a star the bite covers gets the bite back over it.
        if (bitten) {
            p.save();
            p.setClipRect(QRectF(at - QPointF(r + 1, r + 1), QSizeF(2 * r + 2, 2 * r + 2)), Qt::IntersectClip);
            disc(p, kMoonBite, kMoonBiteColour, kMoonBiteRadius, 1, tint);
            p.restore();
        }
    }
}

void drawClouds(QPainter &p, double t, quint32 colour, bool extra, const QRectF &visible, const Tint &tint,
    const Sprites *sprites)
{
    static const double puffs[8][4] = { { 46, 52, 26, 8 }, { 62, 46, 16, 9 }, { 146, 88, 28, 8 }, { 164, 82, 14, 8 },
        { 96, 26, 34, 10 }, { 112, 20, 20, 10 }, { 40, 140, 30, 9 }, { 170, 170, 26, 8 } };
    const double dx = PetSkyPainter::cloudOffset(t);
    if (sprites) {
        p.save();
        p.setTransform(sprites->base);
    }
    for (int i = 0; i < (extra ? 8 : 4); ++i) {
        const QPointF at(puffs[i][0] + dx, puffs[i][1]);
        if (!within(visible, at, puffs[i][2], puffs[i][3]))
            continue;
        if (sprites) {
            // A puff keeps its height as it drifts, so its colour under the overlays stays too.
            QColor c = QColor::fromRgba(colour);
            c.setAlphaF(0.92f);
            blitEllipse(p, *sprites, at, puffs[i][2], puffs[i][3], tint(c, at.y()), 1);
        } else {
            ellipse(p, puffs[i][2], puffs[i][3], colour, at, 0.92, tint);
        }
    }
    if (sprites)
        p.restore();
}

void drawRain(QPainter &p, double t, const QRectF &visible, const Tint &tint)
{
    QPen pen(Qt::white, 0.9, Qt::SolidLine, Qt::RoundCap);
    for (int j = 0; j < 30; ++j) {
        const auto factor = PetSkyPainter::rainFactor(j, t);
        if (!factor)
            continue;
        const double delay = ((53 * j) % 100) / 100.0, period = 0.7 + ((17 * j) % 5) / 10.0;
        const double ph = fract((t - delay) / period);
        const double x0 = (37 * j) % 200;
        if (!within(visible, QPointF(x0 - 1.5 - 14 * ph, 330 * ph - 9), 2, 6))
            continue;
        QColor c = QColor::fromRgba(0xFFDBEAFE);
        c.setAlphaF(float(std::clamp(0.7 * *factor, 0.0, 1.0)));
        pen.setColor(tint(c, 330 * ph - 9));
        p.setPen(pen);
        p.drawLine(QPointF(x0 - 14 * ph, 330 * ph - 14), QPointF(x0 - 3 - 14 * ph, 330 * ph - 4));
    }
    p.setPen(Qt::NoPen);
}

void drawSnow(QPainter &p, double t, const QRectF &visible, const Tint &tint, const Sprites *sprites)
{
    struct Layer {
        int count;
        double rMin, rMax, pMin, pMax, opacity;
        bool blur;
    };
    static const Layer layers[3] = { { 70, 0.7, 1.3, 11, 16, 0.7, false }, { 52, 1.5, 2.6, 7, 10, 0.92, false },
        { 26, 3.0, 4.6, 4.2, 6.2, 0.95, true } };
    p.setPen(Qt::NoPen);
    if (sprites) {
        p.save();
        p.setTransform(sprites->base);
    }
    for (int j = 0; j < 3; ++j) {
        const Layer &L = layers[j];
        for (int g = 0; g < L.count; ++g) {
            const int l = (17 * j + 53 * g) % 100;
            const double u = ((31 * j + 97 * g) % 100) / 100.0;
            const double x = std::fmod(g * 211.0 / L.count + 9 * j + 6.0 * l / 100, 200);
            const double r = L.rMin + (L.rMax - L.rMin) * u;
            const double period = L.pMin + (L.pMax - L.pMin) * u;
            const double ph = fract((t + (l / 100.0) * L.pMax) / period);
            double y, dx, factor;
            if (ph < 0.5) {
                y = 320 * ph;
                dx = 16 * ph;
                factor = ph < 0.1 ? ph / 0.1 : 1;
            } else {
                const double f = (ph - 0.5) / 0.5;
                y = 160 + 160 * f;
                dx = 8 - 14 * f;
                factor = 1 - 0.4 * f;
            }
            const QPointF c(x + dx, y - 8);
            const double o = L.opacity * factor;
            if (!within(visible, c, r + 1.6, r + 1.6))
                continue;
            if (sprites) {
                const QColor w = tint(QColor(255, 255, 255), c.y());
                if (L.blur)
                    blitEllipse(p, *sprites, c, r + 1.6, r + 1.6, w, o, std::clamp((r - 0.8) / (r + 1.6), 0.0, 1.0));
                else
                    blitEllipse(p, *sprites, c, r, r, w, o);
                continue;
            }
            if (L.blur) {
                // A soft-edged disc stands in for the blur of sigma 0.8.
                QRadialGradient grad(c, r + 1.6);
                QColor w = tint(QColor(255, 255, 255), c.y());
                w.setAlphaF(float(std::clamp(o, 0.0, 1.0)));
                grad.setColorAt(0, w);
                grad.setColorAt(std::clamp((r - 0.8) / (r + 1.6), 0.0, 1.0), w);
                w.setAlphaF(0);
                grad.setColorAt(1, w);
                p.setBrush(grad);
                p.drawEllipse(c, r + 1.6, r + 1.6);
            } else {
                disc(p, c, 0xFFFFFFFF, r, o, tint);
            }
        }
    }
    if (sprites)
        p.restore();
}

} // namespace

PetSkyPainter::PetSkyPainter(QString scene, QString weather, bool dim, double seconds)
    : m_scene(std::move(scene))
    , m_weather(std::move(weather))
    , m_dim(dim)
    , m_t(seconds)
{ }

bool PetSkyPainter::shouldRepaint(const PetSkyPainter &old) const
{
    return m_scene != old.m_scene || m_weather != old.m_weather || m_dim != old.m_dim || m_t != old.m_t;
}

bool PetSkyPainter::bright() const
{
    return m_scene == QLatin1String("sky") || m_scene == QLatin1String("day") || m_scene == QLatin1String("dawn")
        || m_scene == QLatin1String("meadow");
}

double PetSkyPainter::cloudOffset(double t)
{
    double m = std::fmod(t / 14, 2);
    if (m < 0)
        m += 2;
    if (m >= 1)
        m = 2 - m;
    const double e = m < 0.5 ? 2 * m * m : 1 - (2 - 2 * m) * (2 - 2 * m) / 2;
    return 48 * e - 24;
}

std::optional<double> PetSkyPainter::rainFactor(int j, double t)
{
    const double delay = ((53 * j) % 100) / 100.0, period = 0.7 + ((17 * j) % 5) / 10.0;
    double ph = (t - delay) / period;
    if (ph < 0)
        return std::nullopt;
    ph = fract(ph);
    return ph < 0.12 ? ph / 0.12 : 1 - (ph - 0.12) * 0.8 / 0.88;
}

std::optional<PetSkyPainter::Clouds> PetSkyPainter::clouds() const
{
    const QString &s = m_scene;
    if (s == QLatin1String("sky") || s == QLatin1String("meadow"))
        return Clouds { 0xFFFFFFFF, false };
    if (s == QLatin1String("day"))
        return overcast() ? Clouds { 0xFFE2E8F0, true } : Clouds { 0xFFFFFFFF, false };
    if (s == QLatin1String("dawn"))
        return Clouds { 0xFFFFD9DE, overcast() };
    if (s == QLatin1String("sunset"))
        return Clouds { 0xFFFECDD3, overcast() };
    if (s == QLatin1String("night") && overcast())
        return Clouds { 0xFF3B4270, true };
    return std::nullopt;
}

bool PetSkyPainter::showsSun() const
{
    return (m_scene == QLatin1String("day") && !overcast()) || m_scene == QLatin1String("dawn")
        || m_scene == QLatin1String("sunset");
}

double PetSkyPainter::starBrightness() const
{
    if (m_scene == QLatin1String("galaxy"))
        return 1;
    if (m_scene == QLatin1String("night"))
        return (m_weather == QLatin1String("clear") || snowy()) ? 1 : 0.35;
    return 0;
}

QList<quint32> PetSkyPainter::overlays() const
{
    QList<quint32> out;
    if (overcast() && bright() && !snowy())
        out << 0x73334155;
    if (snowy() && bright())
        out << 0xB394A3B8;
    if (overcast() && !bright())
        out << 0x26000000;
    if (m_dim)
        out << 0x8C050816;
    return out;
}

namespace {

// Where the 200 × 300 design space lands so that it covers the area, centred.
QTransform designTransform(const QRectF &rect)
{
    const double s = std::max(rect.width() / 200, rect.height() / 300);
    return QTransform::fromTranslate(rect.left() + (rect.width() - 200 * s) / 2, rect.top() + (rect.height() - 300 * s) / 2)
        .scale(s, s);
}

// Each overlay as the vertical gradient it fills the area with (one stop: a flat colour).
QGradientStops overlayStops(quint32 o)
{
    if (o == 0x73334155)
        return { { 0, QColor::fromRgba(0x73334155) }, { 1, QColor::fromRgba(0x2664748B) } };
    if (o == 0xB394A3B8)
        return { { 0, QColor::fromRgba(0xB394A3B8) }, { 0.5, QColor::fromRgba(0x8CCBD5E1) },
            { 1, QColor::fromRgba(0x66FFFFFF) } };
    return { { 0, QColor::fromRgba(o) } };
}

// The overlay's premultiplied colour at a fraction of the height, interpolated as gradients are.
std::array<double, 4> overlayAt(const QGradientStops &stops, double f)
{
    const auto premul = [](const QColor &c) {
        const double a = c.alphaF();
        return std::array<double, 4> { c.redF() * a, c.greenF() * a, c.blueF() * a, a };
    };
    if (stops.size() == 1 || f <= stops.first().first)
        return premul(stops.first().second);
    for (qsizetype i = 1; i < stops.size(); ++i) {
        if (f <= stops[i].first) {
            const double w = (f - stops[i - 1].first) / (stops[i].first - stops[i - 1].first);
            const auto a = premul(stops[i - 1].second), b = premul(stops[i].second);
            return { a[0] + (b[0] - a[0]) * w, a[1] + (b[1] - a[1]) * w, a[2] + (b[2] - a[2]) * w,
                a[3] + (b[3] - a[3]) * w };
        }
    }
    return premul(stops.last().second);
}

} // namespace

void PetSkyPainter::paintStill(QPainter &p, const QRectF &rect) const
{
    // 1. Background.
    if (m_scene == QLatin1String("galaxy")) {
        QRadialGradient g(QPointF(rect.left() + 0.3 * rect.width(), rect.top() + 0.2 * rect.height()),
            std::max(1.2 * rect.width(), 0.9 * rect.height()));
        g.setColorAt(0, QColor::fromRgba(0xFF7C3AED));
        g.setColorAt(0.45, QColor::fromRgba(0xFF312E81));
        g.setColorAt(1, QColor::fromRgba(0xFF0B1030));
        p.fillRect(rect, g);
    } else {
        struct Bg {
            const char *scene;
            quint32 a, b, c;
            double mid;
        };
        static const Bg bgs[] = { { "day", 0xFF2E9CF0, 0xFF6CC3FB, 0xFFD7EFFF, 0.55 },
            { "dawn", 0xFF6B8BD6, 0xFFF0A5B5, 0xFFFFD79A, 0.45 }, { "meadow", 0xFF38BDF8, 0xFFBAE6FD, 0xFFDCFCE7, 0.55 },
            { "sunset", 0xFF6D28D9, 0xFFDB2777, 0xFFFB923C, 0.45 }, { "night", 0xFF050816, 0xFF14173D, 0xFF26235E, 0.6 } };
        Bg bg { "sky", 0xFF38BDF8, 0xFF7DD3FC, 0xFFE0F2FE, 0.55 };
        for (const Bg &b : bgs)
            if (m_scene == QLatin1String(b.scene))
                bg = b;
        QLinearGradient g(QPointF(rect.center().x(), rect.top()), QPointF(rect.center().x(), rect.bottom()));
        g.setColorAt(0, QColor::fromRgba(bg.a));
        g.setColorAt(bg.mid, QColor::fromRgba(bg.b));
        g.setColorAt(1, QColor::fromRgba(bg.c));
        p.fillRect(rect, g);
    }

    // 2. The design space covers the area.
    p.save();
    p.setClipRect(rect, Qt::IntersectClip);
    p.setTransform(designTransform(rect), true);

    // 3. The still part of the scene: sun, moon, hills, nebulae. Stars and clouds move.
    const QString &sc = m_scene;
    if (sc == QLatin1String("day") && !overcast()) {
        disc(p, QPointF(158, 48), 0xFFFEF08A, 30, 0.28);
        disc(p, QPointF(158, 48), 0xFFFDE047, 17);
    } else if (sc == QLatin1String("dawn")) {
        disc(p, QPointF(52, 238), 0xFFFFF7AE, 54, 0.3);
        disc(p, QPointF(52, 238), 0xFFFDE68A, 26);
        ellipse(p, 130, 62, 0xFF7C5A8F, QPointF(30, 312));
        ellipse(p, 100, 58, 0xFF5B4478, QPointF(180, 316));
    } else if (sc == QLatin1String("sunset")) {
        disc(p, QPointF(100, 250), 0xFFFDE047, 46, 0.95);
        disc(p, QPointF(100, 250), 0xFFFDE047, 66, 0.18);
        ellipse(p, 110, 58, 0xFF4C1D95, QPointF(30, 312));
        ellipse(p, 100, 56, 0xFF3B0764, QPointF(180, 316));
    } else if (sc == QLatin1String("night")) {
        disc(p, QPointF(150, 46), 0xFFFEF9C3, 17);
        disc(p, kMoonBite, kMoonBiteColour, kMoonBiteRadius);
    } else if (sc == QLatin1String("galaxy")) {
        const struct {
            double rx, ry;
            quint32 c;
            QPointF at;
            double turn;
        } nebulae[2] = { { 70, 30, 0xFF22D3EE, { 60, 90 }, -25 }, { 80, 30, 0xFFF472B6, { 150, 200 }, 20 } };
        for (const auto &n : nebulae) {
            p.save();
            p.translate(n.at);
            p.rotate(n.turn);
            ellipse(p, n.rx, n.ry, n.c, QPointF(0, 0), 0.18);
            p.restore();
        }
    }

    // 4. Meadow ground, below where the clouds drift.
    if (sc == QLatin1String("meadow")) {
        ellipse(p, 120, 64, 0xFF4ADE80, QPointF(40, 300));
        ellipse(p, 110, 58, 0xFF22C55E, QPointF(170, 306));
        const std::pair<QPointF, quint32> flowers[5] = { { { 30, 262 }, 0xFFF472B6 }, { { 70, 276 }, 0xFFFDE047 },
            { { 128, 270 }, 0xFFFFFFFF }, { { 164, 258 }, 0xFFF472B6 }, { { 100, 288 }, 0xFFFDE047 } };
        for (const auto &[at, colour] : flowers)
            disc(p, at, colour, 3);
    }
    // 5. Snow lying on the ground.
    if (snowy() && sc != QLatin1String("meadow")) {
        ellipse(p, 130, 46, 0xFFCBD5E1, QPointF(20, 304));
        ellipse(p, 120, 44, 0xFFE2E8F0, QPointF(180, 308));
        ellipse(p, 150, 44, 0xFFFFFFFF, QPointF(100, 318));
    }
    p.restore();
}

void PetSkyPainter::paintOverlays(QPainter &p, const QRectF &rect) const
{
    for (quint32 o : overlays()) {
        const QGradientStops stops = overlayStops(o);
        if (stops.size() == 1) {
            p.fillRect(rect, stops.first().second);
        } else {
            QLinearGradient g(rect.topLeft(), rect.bottomLeft());
            g.setStops(stops);
            p.fillRect(rect, g);
        }
    }
}

void PetSkyPainter::paintMoving(QPainter &p, const QRectF &rect, bool underOverlays) const
{
    const double t = m_t;
    const QTransform design = designTransform(rect);
    Tint tint = plain;
    if (underOverlays && !overlays().isEmpty()) {
        // Drawn over a picture that has the overlays already, a colour takes what the overlays
        // would have made of it: each one blends its colour at that height over it.
        QList<QGradientStops> layers;
        for (quint32 o : overlays())
            layers << overlayStops(o);
        const double top = rect.top(), height = rect.height(), oy = design.dy(), s = design.m22();
        tint = [layers, top, height, oy, s](QColor c, double y) {
            const double f = std::clamp((oy + s * y - top) / height, 0.0, 1.0);
            double r = c.redF(), g = c.greenF(), b = c.blueF();
            for (const QGradientStops &stops : layers) {
                const auto o = overlayAt(stops, f);
                r = r * (1 - o[3]) + o[0];
                g = g * (1 - o[3]) + o[1];
                b = b * (1 - o[3]) + o[2];
            }
            QColor out = QColor::fromRgbF(float(r), float(g), float(b));
            out.setAlpha(c.alpha());
            return out;
        };
    }
    p.save();
    p.setClipRect(rect, Qt::IntersectClip);
    // On screen the small shapes are copied from sprites; the whole picture still draws them.
    std::optional<Sprites> sprites;
    if (underOverlays)
        sprites = Sprites { p.transform(), design, p.device() ? p.device()->devicePixelRatioF() : 1.0 };
    // Under overlays that change with the height a flake's colour changes as it falls: those
    // flakes are drawn as shapes.
    bool flatTint = true;
    for (quint32 o : overlays())
        flatTint = flatTint && overlayStops(o).size() == 1;
    const Sprites *sp = sprites ? &*sprites : nullptr;
    p.setTransform(design, true);
    p.setPen(Qt::NoPen);
    const QRectF visible = design.inverted().mapRect(rect);
    if (const double b = starBrightness(); b > 0)
        drawStars(p, t, b, visible, tint, m_scene == QLatin1String("night"), sp);
    if (const auto c = clouds())
        drawClouds(p, t, c->colour, c->extra, visible, tint, sp);
    if (m_weather == QLatin1String("rain"))
        drawRain(p, t, visible, tint);
    if (snowy())
        drawSnow(p, t, visible, tint, flatTint ? sp : nullptr);
    p.restore();
}

void PetSkyPainter::paint(QPainter &p, const QRectF &rect) const
{
    if (rect.isEmpty())
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    paintStill(p, rect);
    paintMoving(p, rect, false);
    paintOverlays(p, rect);
    p.restore();
}

QPixmap PetSkyPainter::stillPixmap(QSize size, qreal dpr) const
{
    // What stays between frames, per scene, weather, veil, size and pixel ratio; the last few kept.
    struct Key {
        QString scene, weather;
        bool dim;
        QSize size;
        int dpr100;
        bool operator==(const Key &o) const = default;
    };
    static QList<std::pair<Key, QPixmap>> cache;
    const Key key { m_scene, m_weather, m_dim, size, int(std::lround(dpr * 100)) };
    for (const auto &[k, pm] : std::as_const(cache))
        if (k == key)
            return pm;
    QPixmap pm(size * dpr);
    pm.setDevicePixelRatio(dpr);
    {
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const QRectF r(QPointF(0, 0), QSizeF(size));
        paintStill(p, r);
        paintOverlays(p, r);
    }
    cache.prepend({ key, pm });
    if (cache.size() > 8)
        cache.removeLast();
    return pm;
}

void PetSkyPainter::paintFrame(QPainter &p, const QRect &rect) const
{
    if (rect.isEmpty())
        return;
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    p.save();
    p.drawPixmap(rect.topLeft(), stillPixmap(rect.size(), dpr));
    p.setRenderHint(QPainter::Antialiasing);
    paintMoving(p, rect, true);
    p.restore();
}
