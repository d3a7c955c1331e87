/*
 * Draws a language's flag from plain fills, lines and ellipses, chosen by an exact, case-sensitive
 * match on the language code. FlagPainter::paint clips to the box, moves the origin to its top
 * left corner and builds the flag in layers, so later shapes cover earlier ones. The helpers draw
 * in those local coordinates and may overflow the box, because the clip cuts them. The outer save
 * and restore hand the painter back as it came.
 */
#include "ui/painters/flag_painter.h"

#include <QPainter>
#include <cmath>

QPainterPath fivePointStar(QPointF centre, qreal outer, qreal innerRatio)
{
    QPainterPath path;
    for (int k = 0; k < 10; ++k) {
        // Starting at -90 degrees puts the first point at the top, as y grows downwards. With
        // outer 10 and innerRatio 0.4, k = 0 lies at radius 10 and k = 1 at radius 4.
        const qreal angle = (k * 36 - 90) * M_PI / 180;
        const qreal r = k % 2 == 0 ? outer : outer * innerRatio;
        const QPointF pt(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle));
        if (k == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

namespace {

void flagBands(QPainter &p, qreal w, qreal h, const QColor (&bands)[3])
{
    // At h = 30 the bands start at 0, 10 and 20, each 10.5 high; the next band covers the spill,
    // and the clip in paint cuts the last one at 30.
    for (int j = 0; j < 3; ++j)
        p.fillRect(QRectF(0, j * h / 3, w, (j + 1) * h / 3 + 0.5 - j * h / 3), bands[j]);
}

void flagLine(QPainter &p, QPointF a, QPointF b, const QColor &c, qreal width)
{
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(a, b);
    p.setPen(Qt::NoPen);
}

} // namespace

void FlagPainter::paint(QPainter &p, const QRectF &rect) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Must come before the translation, since rect is in the caller's coordinates. Intersecting
    // keeps a clip the caller has set.
    p.setClipRect(rect, Qt::IntersectClip);
    p.translate(rect.topLeft());
    const qreal w = rect.width(), h = rect.height();
    p.setPen(Qt::NoPen);
    const QString &lang = m_language;
    if (lang == QLatin1String("de")) {
        flagBands(p, w, h, { QColor(0x111111), QColor(0xDD0000), QColor(0xFFCE00) });
    } else if (lang == QLatin1String("fa")) {
        flagBands(p, w, h, { QColor(0x239F40), QColor(0xFFFFFF), QColor(0xDA0000) });
        p.setBrush(QColor(0xDA0000));
        p.drawEllipse(QPointF(w / 2, h / 2), 0.1 * h, 0.1 * h);
    } else if (lang == QLatin1String("hi")) {
        flagBands(p, w, h, { QColor(0xFF9933), QColor(0xFFFFFF), QColor(0x138808) });
        p.setPen(QPen(QColor(0x000080), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(w / 2, h / 2), 0.14 * h, 0.14 * h);
    } else if (lang == QLatin1String("zh")) {
        const QColor yellow(0xFFDE00);
        p.fillRect(QRectF(0, 0, w, h), QColor(0xDE2910));
        p.setBrush(yellow);
        p.drawPath(fivePointStar(QPointF(0.22 * w, 0.3 * h), 0.2 * h, 0.4));
        const QPointF discs[]
            = { { 0.42 * w, 0.14 * h }, { 0.5 * w, 0.26 * h }, { 0.5 * w, 0.42 * h }, { 0.42 * w, 0.54 * h } };
        for (const QPointF &c : discs)
            p.drawEllipse(c, 0.04 * h, 0.04 * h);
    } else if (lang == QLatin1String("ar")) {
        p.fillRect(QRectF(0, 0, w, h), QColor(0x006C35));
        QColor bar(Qt::white);
        bar.setAlphaF(0.9);
        p.setBrush(bar);
        p.drawRoundedRect(QRectF(QPointF(0.22 * w, 0.36 * h), QPointF(0.78 * w, 0.44 * h)), 2, 2);
        p.fillRect(QRectF(QPointF(0.28 * w, 0.62 * h), QPointF(0.72 * w, 0.67 * h)), Qt::white);
    } else if (lang == QLatin1String("tr")) {
        const QColor red(0xE30A17);
        p.fillRect(QRectF(0, 0, w, h), red);
        p.setBrush(Qt::white);
        // The smaller red disc, shifted right, cuts this one into a crescent; the star follows, or
        // the red would hide part of it.
        p.drawEllipse(QPointF(0.4 * w, 0.5 * h), 0.26 * h, 0.26 * h);
        p.setBrush(red);
        p.drawEllipse(QPointF(0.46 * w, 0.5 * h), 0.21 * h, 0.21 * h);
        p.setBrush(Qt::white);
        p.drawPath(fivePointStar(QPointF(0.6 * w, 0.5 * h), 0.11 * h, 0.4));
    } else {
        const QColor red(0xC8102E);
        p.fillRect(QRectF(0, 0, w, h), QColor(0x012169));
        // White goes under red for the diagonals, then again for the upright cross. In a 60 × 40
        // box that leaves a white border of 2.4 along the red cross.
        flagLine(p, { 0, 0 }, { w, h }, Qt::white, 0.2 * h);
        flagLine(p, { w, 0 }, { 0, h }, Qt::white, 0.2 * h);
        flagLine(p, { 0, 0 }, { w, h }, red, 0.09 * h);
        flagLine(p, { w, 0 }, { 0, h }, red, 0.09 * h);
        p.fillRect(QRectF(QPointF(0.4 * w, 0), QPointF(0.6 * w, h)), Qt::white);
        p.fillRect(QRectF(QPointF(0, 0.34 * h), QPointF(w, 0.66 * h)), Qt::white);
        p.fillRect(QRectF(QPointF(0.44 * w, 0), QPointF(0.56 * w, h)), red);
        p.fillRect(QRectF(QPointF(0, 0.4 * h), QPointF(w, 0.6 * h)), red);
    }
    p.restore();
}
