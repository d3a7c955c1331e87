#pragma once

#include <QList>
#include <QSet>
#include <QString>

// Word-level comparison of what a learner said with the text they were asked to say.

enum class WordMark { correct, wrong, missing };

// One expected word, as written in the expected text, with its mark.
struct AlignedWord {
    QString text;
    WordMark mark = WordMark::missing;

    friend bool operator==(const AlignedWord &, const AlignedWord &) = default;
};

// A word as compared: lower case, without . ! ? ؟ ، and commas.
QString normalizeToken(const QString &word);

// One entry per expected word, in text order: correct, wrong (said as another word) or missing.
// Extra spoken words are not listed. A minimal word-level edit alignment (unit costs).
QList<AlignedWord> alignWords(const QString &expected, const QString &spoken);
// The share of correct words, 0 for an empty list.
double alignmentScore(const QList<AlignedWord> &words);
inline bool isCorrectWord(const AlignedWord &word) { return word.mark == WordMark::correct; }

// A piece of a text for tappable reading: a known phrase (a dictionary entry of up to six Han
// characters) or a stretch of other text.
struct PhraseSegment {
    QString text;
    bool known = false;

    friend bool operator==(const PhraseSegment &, const PhraseSegment &) = default;
};
// Cuts a text into known phrases, longest match first at each Han character, and the unknown text
// between them.
QList<PhraseSegment> groupKnownPhrases(const QString &text, const QSet<QString> &knownPhrases);
