#pragma once

#include <QColor>
#include <QString>

#include "core/user_profile.h"

struct Palette;

// "HSK 1" … "HSK 6" for A1 … C2 when learning Chinese ("zh"); any other text, or any other
// learned language, gives the level unchanged.
QString hskLevelName(const QString &level, const QString &learnLang);
QString hskLevelName(const QString &level, LearnLang learnLang);
// Level colours: chips, badges, and the level pills of a palette.
QColor levelColor(const QString &level);
QColor levelColorWarm(const QString &level);
QColor levelShadeGold(const Palette &palette, const QString &level);
// An icon colour readable on a light tint: dark palettes keep it; light ones darken it (at most
// 20 steps of 0.04 lightness) until it reaches 4.5 : 1 against white.
QColor readableOnLight(const Palette &palette, const QColor &color);
