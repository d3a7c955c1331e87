#pragma once

#include <QList>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <optional>

class QPainter;
class QRect;

// The sky behind the pet home: a gradient background with sun, moon, stars, nebulae, hills,
// flowers and drifting clouds by scene, rain streaks and snowflakes by weather, overcast and snow
// overlays and a dark veil while the pet sleeps. Drawn in a 200 × 300 design space scaled to cover
// the area, centred and clipped. Every position is a pure function of t (seconds) and integer
// hashes of the particle index, so a frame holds no state. Never mirrored right to left.
class PetSkyPainter {
public:
    // scene: sky, day, dawn, meadow, sunset, night or galaxy (anything else draws the sky
    // background alone); weather: clear, rain, snow, anything else overcast.
    PetSkyPainter(QString scene, QString weather, bool dim, double seconds = 0);
    void paint(QPainter &p, const QRectF &rect) const;
    // The same picture for a frame on screen: what does not move (background, sun, moon, hills,
    // overlays) from a cached pixmap, and only stars, clouds, rain and snow drawn over it.
    void paintFrame(QPainter &p, const QRect &rect) const;
    // The cached still picture for an area of that size at that pixel ratio.
    QPixmap stillPixmap(QSize size, qreal dpr) const;
    bool shouldRepaint(const PetSkyPainter &old) const;

    // What a frame shows, for tests.
    bool overcast() const { return m_weather != QLatin1String("clear"); }
    bool snowy() const { return m_weather == QLatin1String("snow"); }
    bool bright() const;
    // The cloud colour and whether the extra puffs show; none when the scene has no clouds.
    struct Clouds {
        quint32 colour;
        bool extra;
    };
    std::optional<Clouds> clouds() const;
    bool showsSun() const;
    double starBrightness() const; // 0 when no stars
    // The full-size overlay colours over the design space, in drawing order.
    QList<quint32> overlays() const;
    static double cloudOffset(double seconds);
    // Rain drop j at t: its opacity factor, none before its first fall.
    static std::optional<double> rainFactor(int j, double seconds);

private:
    void paintStill(QPainter &p, const QRectF &rect) const;
    // Over the overlays already drawn, each colour is mapped through them instead.
    void paintMoving(QPainter &p, const QRectF &rect, bool underOverlays) const;
    void paintOverlays(QPainter &p, const QRectF &rect) const;

    QString m_scene;
    QString m_weather;
    bool m_dim;
    double m_t;
};
