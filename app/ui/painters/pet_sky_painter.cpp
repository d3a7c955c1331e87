#include "ui/painters/pet_sky_painter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <cmath>

namespace {

double fract(double x) { return x - std::floor(x); }

void disc(QPainter &p, QPointF c, quint32 argb, double r, double opacity = 1)
{
    QColor colour = QColor::fromRgba(argb);
    colour.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(c, r, r);
}

void ellipse(QPainter &p, double rx, double ry, quint32 argb, QPointF c, double opacity = 1)
{
    QColor colour = QColor::fromRgba(argb);
    colour.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(c, rx, ry);
}

void drawStars(QPainter &p, double t, double b)
{
    static const double stars[12][3] = { { 20, 30, 1.4 }, { 52, 62, 1.0 }, { 88, 24, 1.6 }, { 128, 50, 1.1 },
        { 165, 28, 1.5 }, { 180, 84, 1.0 }, { 34, 110, 1.2 }, { 74, 96, 0.9 }, { 150, 120, 1.3 }, { 110, 14, 1.0 },
        { 14, 70, 1.0 }, { 190, 150, 1.1 } };
    for (int i = 0; i < 12; ++i) {
        const double phase = fract((t - (i % 6) * 0.45) / 3);
        disc(p, QPointF(stars[i][0], stars[i][1]), 0xFFFFFFFF, stars[i][2],
            b * (0.25 + 0.75 * (0.5 - 0.5 * std::cos(2 * M_PI * phase))));
    }
}

void drawClouds(QPainter &p, double t, quint32 colour, bool extra)
{
    static const double puffs[8][4] = { { 46, 52, 26, 8 }, { 62, 46, 16, 9 }, { 146, 88, 28, 8 }, { 164, 82, 14, 8 },
        { 96, 26, 34, 10 }, { 112, 20, 20, 10 }, { 40, 140, 30, 9 }, { 170, 170, 26, 8 } };
    const double dx = PetSkyPainter::cloudOffset(t);
    for (int i = 0; i < (extra ? 8 : 4); ++i)
        ellipse(p, puffs[i][2], puffs[i][3], colour, QPointF(puffs[i][0] + dx, puffs[i][1]), 0.92);
}

void drawRain(QPainter &p, double t)
{
    QPen pen(Qt::white, 0.9, Qt::SolidLine, Qt::RoundCap);
    for (int j = 0; j < 30; ++j) {
        const auto factor = PetSkyPainter::rainFactor(j, t);
        if (!factor)
            continue;
        const double delay = ((53 * j) % 100) / 100.0, period = 0.7 + ((17 * j) % 5) / 10.0;
        const double ph = fract((t - delay) / period);
        const double x0 = (37 * j) % 200;
        QColor c = QColor::fromRgba(0xFFDBEAFE);
        c.setAlphaF(float(std::clamp(0.7 * *factor, 0.0, 1.0)));
        pen.setColor(c);
        p.setPen(pen);
        p.drawLine(QPointF(x0 - 14 * ph, 330 * ph - 14), QPointF(x0 - 3 - 14 * ph, 330 * ph - 4));
    }
    p.setPen(Qt::NoPen);
}

void drawSnow(QPainter &p, double t)
{
    struct Layer {
        int count;
        double rMin, rMax, pMin, pMax, opacity;
        bool blur;
    };
    static const Layer layers[3] = { { 70, 0.7, 1.3, 11, 16, 0.7, false }, { 52, 1.5, 2.6, 7, 10, 0.92, false },
        { 26, 3.0, 4.6, 4.2, 6.2, 0.95, true } };
    p.setPen(Qt::NoPen);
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
            if (L.blur) {
                // A soft-edged disc stands in for the blur of sigma 0.8.
                QRadialGradient grad(c, r + 1.6);
                QColor w(255, 255, 255);
                w.setAlphaF(float(std::clamp(o, 0.0, 1.0)));
                grad.setColorAt(0, w);
                grad.setColorAt(std::clamp((r - 0.8) / (r + 1.6), 0.0, 1.0), w);
                w.setAlphaF(0);
                grad.setColorAt(1, w);
                p.setBrush(grad);
                p.drawEllipse(c, r + 1.6, r + 1.6);
            } else {
                disc(p, c, 0xFFFFFFFF, r, o);
            }
        }
    }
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

void PetSkyPainter::paint(QPainter &p, const QRectF &rect) const
{
    if (rect.isEmpty())
        return;
    const double t = m_t;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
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
    p.setClipRect(rect);
    const double s = std::max(rect.width() / 200, rect.height() / 300);
    p.translate(rect.left() + (rect.width() - 200 * s) / 2, rect.top() + (rect.height() - 300 * s) / 2);
    p.scale(s, s);

    // 3. Scene layer.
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
        drawStars(p, t, starBrightness());
        disc(p, QPointF(150, 46), 0xFFFEF9C3, 17);
        disc(p, QPointF(158, 41), 0xFF14173D, 15);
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
        drawStars(p, t, 1);
    }
    if (const auto c = clouds())
        drawClouds(p, t, c->colour, c->extra);

    // 4. Meadow ground.
    if (sc == QLatin1String("meadow")) {
        ellipse(p, 120, 64, 0xFF4ADE80, QPointF(40, 300));
        ellipse(p, 110, 58, 0xFF22C55E, QPointF(170, 306));
        const std::pair<QPointF, quint32> flowers[5] = { { { 30, 262 }, 0xFFF472B6 }, { { 70, 276 }, 0xFFFDE047 },
            { { 128, 270 }, 0xFFFFFFFF }, { { 164, 258 }, 0xFFF472B6 }, { { 100, 288 }, 0xFFFDE047 } };
        for (const auto &[at, colour] : flowers)
            disc(p, at, colour, 3);
    }
    // 5-7. Weather.
    if (m_weather == QLatin1String("rain"))
        drawRain(p, t);
    if (snowy() && sc != QLatin1String("meadow")) {
        ellipse(p, 130, 46, 0xFFCBD5E1, QPointF(20, 304));
        ellipse(p, 120, 44, 0xFFE2E8F0, QPointF(180, 308));
        ellipse(p, 150, 44, 0xFFFFFFFF, QPointF(100, 318));
    }
    if (snowy())
        drawSnow(p, t);
    p.restore();

    // 8. Overlays over the full size.
    for (quint32 o : overlays()) {
        if (o == 0x73334155) {
            QLinearGradient g(rect.topLeft(), rect.bottomLeft());
            g.setColorAt(0, QColor::fromRgba(0x73334155));
            g.setColorAt(1, QColor::fromRgba(0x2664748B));
            p.fillRect(rect, g);
        } else if (o == 0xB394A3B8) {
            QLinearGradient g(rect.topLeft(), rect.bottomLeft());
            g.setColorAt(0, QColor::fromRgba(0xB394A3B8));
            g.setColorAt(0.5, QColor::fromRgba(0x8CCBD5E1));
            g.setColorAt(1, QColor::fromRgba(0x66FFFFFF));
            p.fillRect(rect, g);
        } else {
            p.fillRect(rect, QColor::fromRgba(o));
        }
    }
    p.restore();
}
