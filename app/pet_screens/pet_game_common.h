#pragma once

#include <QFont>
#include <QPixmap>
#include <QString>
#include <QtGlobal>
#include <functional>

class QPainter;
class QRectF;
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
// An emoji drawn once at a pixel size and device pixel ratio, in a square 1.25 times that size,
// kept for the run: scaling the colour emoji font's bitmaps on every frame is slow.
QPixmap petEmojiPixmap(const QString &emoji, qreal px, qreal devicePixelRatio);
// Draws the emoji's pixmap centred in box, at box's height over 1.25 (a pop's scale included).
void drawPetEmoji(QPainter &p, const QRectF &box, const QString &emoji, qreal px);
