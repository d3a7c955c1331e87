#pragma once

#include "pet_screens/pet_lesson_page_state.h"

#include <QColor>
#include <QString>
#include <functional>

class QLabel;
class QVBoxLayout;
class QWidget;

// Pieces the pet lesson and its review draw alike.
namespace petlesson {

inline const QColor kRightGreen = QColor(0x34, 0xD3, 0x99);
inline const QColor kWrongRose = QColor(0xFB, 0x71, 0x85);
inline const QColor kCrownAmber = QColor(0xFB, 0xBF, 0x24);

// The right answer's green for text: the bright green on dark, a deeper one that stays readable
// on the light surface.
QColor rightTextColor();
QColor wrongTextColor();

// A column without margins on w, its items spacing apart.
QVBoxLayout *column(QWidget *w, int spacing);
// Plain text that wraps, in the theme font.
QLabel *text(const QString &text, qreal size, int weight, const QColor &color);
// Outside text inside a sentence of the UI language, kept one unit in either direction.
QString isolated(const QString &text);
// A rounded box tinted with a colour (and, with bordered, outlined in it) around a child.
QWidget *tintBox(QWidget *child, const QColor &tint, bool bordered = false);
// One answer option: bold text, a check on the right one and a cross on a wrong choice; tappable
// only with onTap, drawn faded while an answer is on its way.
QWidget *optionTile(const QString &text, PetTileTone tone, std::function<void()> onTap, bool faded = false);

} // namespace petlesson
