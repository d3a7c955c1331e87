#pragma once

#include <QFont>
#include <QString>
#include <QtGlobal>
#include <functional>

class QWidget;

// What the pet games share besides their pet (pet_game_avatar.h).

// The pet games' random source: one generator for the whole app, seeded afresh at start, so two
// walks or two voice rounds usually differ. A real in [0, 1).
double petGameRandom();
// Restarts the sequence from a seed, so tests see the same draws every run.
void seedPetGameRandom(quint32 seed);

// Closes the pet sheet the widget sits in; nothing when it sits in none.
void closePetSheet(QWidget *inside);
// Runs onClose (once, while the widget lives) when the pet sheet the widget sits in closes, by
// any way: its close button, the backdrop, Escape. False when it sits in no sheet (yet).
bool watchPetSheetClose(QWidget *inside, std::function<void()> onClose);

// A line laid out in the screen's reading direction, whatever its first letter: counts alone
// ("۲ / ۵ · ⭐ ۱") would read left to right, their first count on the left, and a German word
// would stand at the left edge of a right-to-left screen.
QString petReadingLine(const QString &text, Qt::LayoutDirection direction);

// The colour emoji face at a pixel size, the theme font behind it for anything it lacks.
QFont petEmojiFont(qreal px);
