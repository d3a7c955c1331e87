/*
 * Moves the card's centre to the origin, turns it there with perspective and moves it back, so the
 * centre line stays put.
 */
#include "ui/kit/card_perspective.h"

#include <cmath>

QTransform applyCardPerspective(qreal angle, const QSizeF &size)
{
    const qreal c = std::cos(angle);
    const qreal s = std::sin(angle);
    const qreal cx = size.width() / 2;
    const qreal cy = size.height() / 2;
    const QTransform turn(c, 0, -kCardPerspective * s, 0, 1, 0, 0, 0, 1);
    return QTransform::fromTranslate(-cx, -cy) * turn * QTransform::fromTranslate(cx, cy);
}
