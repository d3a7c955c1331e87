#pragma once

#include <QStringView>
#include <QtGlobal>

// Spaced-repetition state of one card (a question or a word). A value: next() returns the state
// after a review and leaves the receiver unchanged. No I/O, so the scheduler can be tested alone.
struct SrsState {
    // Whole days until the next review; 0 means due again the same day. Never above 365.
    qint64 interval_days = 0;
    // Growth factor, kept between 1.3 and 3.0 with two decimals.
    double ease = 2.5;
    // Reviews made so far.
    qint64 reps = 0;

    // The state after a review graded "again", "hard", "good" or "easy"; any other grade text is
    // treated as "good".
    SrsState next(QStringView grade) const;

    friend bool operator==(const SrsState &, const SrsState &) = default;
};

// A card's strength 0-5 for a new interval: 0 after "again" or for an interval of 0 days, then 1 up
// to 2 days, 2 up to 6, 3 up to 15, 4 up to 30, 5 beyond.
int srsStrength(qint64 intervalDays, QStringView grade);

// What is known of a card's schedule before its latest answer: the state then, and whether the
// latest stored answer was right.
struct PreviousSrs {
    SrsState state;
    bool lastCorrect = false;
};
