#pragma once

#include <QCoroTask>
#include <QSet>
#include <QString>

// The process-wide flashcard preferences, read once a run by loadFlashcardPrefs: the card style
// (fc_style: "type" and "listen" are kept, anything else is "classic"), autoplay (fc_autoplay,
// true when absent) and the words hidden for good (fc_suspended, a list of decimal ids). A value
// stored with another type, or an id that is no decimal number, reads as absent.
QCoro::Task<void> loadFlashcardPrefs();
// The same, at once: what a deck calls before it builds its queue, so the hidden words are known.
void ensureFlashcardPrefsLoaded();
QString flashcardStyle();
bool flashcardAutoplay();
const QSet<qint64> &suspendedVocabIds();

// The vocabulary hub's style picker: stores fc_style and the value.
void setFlashcardStyle(const QString &style);
void setFlashcardAutoplay(bool on);
// Adds the id to the hidden words and stores the whole set. False when the store could not be
// written (the id stays hidden for this run).
bool suspendVocabLocally(qint64 wordId);

// Tests start a run over: the next loadFlashcardPrefs reads the store again.
void resetFlashcardPrefsForTest();
