#pragma once

#include <QtGlobal>

class QWidget;

// What the pet games share besides their pet (pet_game_avatar.h).

// The pet games' random source: one generator for the whole app, seeded afresh at start, so two
// walks or two voice rounds usually differ. A real in [0, 1).
double petGameRandom();
// Restarts the sequence from a seed, so tests see the same draws every run.
void seedPetGameRandom(quint32 seed);

// Closes the pet sheet the widget sits in; nothing when it sits in none.
void closePetSheet(QWidget *inside);
