#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Comparing what a learner typed with a clip's sentence, word by word. Pure functions.

enum class DictationMark { correct, wrong, misplaced };

// One step of the alignment of typed words with the sentence: "match", "sub", "del" or "ins",
// and the index of the typed word it covers (-1 for "del").
struct AlignStep {
    QString kind;
    int typedIndex = -1;
};

struct DictationComparison {
    // One entry per typed token given, in order; none for a token that normalises to nothing.
    QList<std::optional<DictationMark>> marks;
    int correct = 0;
    // The number of normalised words of the sentence.
    int referenceWords = 0;

    // correct / referenceWords, 0 without reference words.
    double score() const { return referenceWords > 0 ? double(correct) / referenceWords : 0.0; }
};

// A piece of typed text: a run of white space, one CJK ideograph, or a run of other characters.
struct TypedRun {
    QString text;
    bool space = false;
};
// The typed text cut into runs, white space kept.
QList<TypedRun> typedRuns(const QString &text);
// The tokens of a typed text: the runs without the white space.
QStringList typedTokens(const QString &text);
// True when the text ends with white space or its last token holds a CJK ideograph.
bool isLastWordComplete(const QString &text, const QStringList &tokens);
// Lower case (locale-independent), with every run of characters that are neither letters nor
// numbers removed: "Müde!" gives "müde", "z.B." gives "zb".
QString normalizeWord(const QString &word);
// Aligns the typed words with the best-fitting beginning of the sentence and marks each one.
DictationComparison compareDictation(const QString &reference, const QStringList &typed);
// The tokens whose marks colour the answer: all when the last word is finished, else all but it.
QStringList finishedTokens(const QString &text, const QStringList &tokens);
