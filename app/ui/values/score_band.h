#pragma once

#include <QColor>

// Colour of a score given as a fraction 0..1: 0.85 green, 0.65 lime, 0.45 amber, 0.25 orange, else rose.
QColor scoreBandColour(double fraction);
