#pragma once

#include <QPainterPath>
#include <QStringView>

// Builds a path from SVG 1.1 path data: the commands M, L, H, V, C, S, Q, T, A and Z, absolute
// (upper case) and relative (lower case), argument groups repeated without the letter (after M
// they are lines), numbers with sign, decimal point and exponent, separated by white space, commas
// or nothing where the grammar allows ("1.5.5", "-1-2", arc flags "01"). Arcs become cubic
// curves. Empty text gives an empty path. Data that breaks the grammar ends the path where it
// breaks: the segments read before the fault are kept, an incomplete segment is dropped, and
// data that does not start with a move gives an empty path. Never throws.
QPainterPath svgPathToPath(QStringView data);
