#pragma once

#include <QSizeF>
#include <QTransform>

// The perspective entry of a card turning about its vertical centre line: depth z = −x sin a
// gives w = 1 + 0.0012 z, so the far edge shrinks as the card turns.
inline constexpr qreal kCardPerspective = 0.0012;

// A card of size turned by angle (radians) about its vertical centre line, in the card's own
// coordinates (top left at 0, 0). The flashcards and the word-flip cards turn this way.
QTransform applyCardPerspective(qreal angle, const QSizeF &size);
