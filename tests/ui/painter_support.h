#pragma once

// Shared by the painter tests: render a painter into an image and read colours back at points of
// the box's own coordinates.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <cmath>

namespace paintertest {

// A transparent image of the box's logical size at a pixel ratio, with the painter's drawing.
template <typename P> QImage render(const P &painter, QSizeF size, qreal dpr = 1, QColor background = Qt::transparent)
{
    QImage img((size * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(background);
    QPainter p(&img);
    painter.paint(p, QRectF(QPointF(0, 0), size));
    p.end();
    return img;
}

// The colour at a logical point (un-premultiplied).
inline QColor at(const QImage &img, qreal x, qreal y)
{
    const qreal dpr = img.devicePixelRatio();
    return img.pixelColor(int(std::floor(x * dpr)), int(std::floor(y * dpr)));
}

// Equal within a tolerance per channel (anti-aliasing and gradients round).
inline bool near(const QColor &a, const QColor &b, int tolerance = 6)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

inline QString describe(const QColor &c)
{
    return c.name(QColor::HexArgb);
}

} // namespace paintertest

// "expected #ff…, got #ff…" for QVERIFY2.
#define QV_COLOUR_NEAR(actual, expected, tolerance)                                                                    \
    QVERIFY2(paintertest::near((actual), (expected), (tolerance)),                                                     \
        qPrintable(QStringLiteral("expected %1, got %2")                                                               \
                       .arg(paintertest::describe(expected), paintertest::describe(actual))))
