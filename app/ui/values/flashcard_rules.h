#pragma once

#include "core/ui_language_state.h"
#include "db/vocab_word.h"

#include <QColor>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

// The pure rules of a flashcard session: the typed-answer check, the swipe thresholds, the
// examples of a word, the progress dots and the summary's numbers. No widgets, no I/O.

// A typed word in the form it is compared in: trimmed, lower case, "ß" as "ss", one leading article
// dropped, accents folded, punctuation removed, white space runs as one space.
QString normalizeTyped(const QString &text);
// The typed text names the word, or (for a Chinese word) its reading, the part of expl_de
// before the first " — ", compared without spaces.
bool typedAnswerMatches(const VocabWord &word, const QString &typed);
// The reading shown under a Chinese word: the part of expl_de before the first " — "; none when
// the word has no Han character or expl_de is empty.
std::optional<QString> flashcardReading(const VocabWord &word);

// Swiping: a release beyond ±110 grades ("again" to the left, "good" to the right).
constexpr qreal kFlashcardSwipeLimit = 110;
std::optional<QString> swipeGradeFor(qreal offset);
// The tint over a dragged card: green from 0 on, rose below; opacity |clamp(offset / 140)| × 0.3.
QColor swipeTintColor(qreal offset);
qreal swipeTintOpacity(qreal offset);
// The "again" badge shows below −20 with opacity clamp(−offset / 120, 0, 1); the "good" badge
// above +20 with clamp(offset / 120, 0, 1). 0 means hidden.
qreal swipeAgainBadgeOpacity(qreal offset);
qreal swipeGoodBadgeOpacity(qreal offset);

// One example: the sentence and its translation in the interface language (none when there is
// none for it).
struct FlashcardExample {
    QString sentence;
    std::optional<QString> translation;
};
// ex_de first (when not empty), then every example item whose sentence is not empty.
QList<FlashcardExample> flashcardExamples(const VocabWord &word, Lang uiLang);
// The example index after a tap on "see more": the next one, round to the first.
int nextExampleIndex(int index, int count);

// The colour of an article on the card: der blue, die red, das green, none for any other.
std::optional<QColor> articleColor(const QString &article);

// The kind of a progress dot at a queue position.
enum class FlashcardDotKind { fresh, due, retry };
FlashcardDotKind flashcardDotKind(const VocabWord &word, int position, int initialLength);

// The summary of graded (word, grade) pairs, by word: known counts the words never graded again
// or hard; retry words are those graded again or hard, each once, in the order of their first such
// grade (known + retry = the words graded); the score is known × 100 / words graded rounded half
// away from zero, none without grades.
struct FlashcardSummary {
    int known = 0;
    QList<VocabWord> retryWords;
    std::optional<int> score;
};
FlashcardSummary flashcardSummary(const QList<QPair<VocabWord, QString>> &log);
