#pragma once

#include <QSizeF>
#include <QTransform>

// How strongly a turning card's far edge shrinks: a point x from the centre line, at depth
// z = −x sin a, is scaled by 1 / (1 + 0.0012 z).
inline constexpr qreal kCardPerspective = 0.0012;

// A card of size turned by angle (radians) about its vertical centre line, in the card's own
// coordinates (top left at 0, 0). The flashcards and the word-flip cards turn this way.
QTransform applyCardPerspective(qreal angle, const QSizeF &size);
