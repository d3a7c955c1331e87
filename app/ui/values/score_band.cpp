/*
 * Returns the colour of the first lower bound the fraction reaches, so 0.85 is already green and
 * 0.849 still lime.
 */
#include "ui/values/score_band.h"

QColor scoreBandColour(double fraction)
{
    if (fraction >= 0.85)
        return QColor(0x58, 0xCC, 0x02);
    if (fraction >= 0.65)
        return QColor(0xA3, 0xE6, 0x35);
    if (fraction >= 0.45)
        return QColor(0xD9, 0x77, 0x06);
    if (fraction >= 0.25)
        return QColor(0xFB, 0x92, 0x3C);
    return QColor(0xFB, 0x71, 0x85);
}
