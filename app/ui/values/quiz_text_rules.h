#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>
#include <optional>
#include <random>

// Pure text rules of the quiz screens: no widgets, no I/O.

// A Persian (Arabic-script) passage quoted inside a Latin or Chinese prompt. prompt is the
// prompt with the passage replaced by “…”; none when there is no such passage or nothing Latin
// or Chinese would be left around it.
struct QuotedSpan {
    QString prompt;
    QString passage;
    friend bool operator==(const QuotedSpan &, const QuotedSpan &) = default;
};
std::optional<QuotedSpan> quotedRtlSpan(const QString &prompt);

// The first lessons of A1 ("درس ۳", "Lesson 4", below 9) are written on a lenient pad.
bool isEarlyA1Lesson(const QString &level, const std::optional<QString> &subcategory);

// The direction of a text by its first strong letter (Arabic script right to left; Latin, kana,
// CJK and Hangul left to right); digits and punctuation are skipped; left to right when none.
Qt::LayoutDirection optionTextDirection(const QString &text);

// Wraps each Latin phrase of a text holding Hebrew or Arabic script in a left-to-right isolate,
// so a German phrase with its punctuation stays one unit inside Persian; other texts unchanged.
QString isolateLatinRuns(const QString &text);

// The display order of a question's options (indexes into the stored list): shuffled with the
// shared generator, except a true/false item of three and letter placeholders ([A]..[D]).
QList<int> optionOrder(const QStringList &options);
// The one generator behind option orders and tile shuffles; tests seed it.
std::mt19937 &quizShuffleGenerator();
void seedQuizShuffle(quint32 seed);

// The German prompt split at the first U+2063: the part shown and the part read aloud (none when
// there is no separator or nothing after it).
struct PromptParts {
    QString shown;
    std::optional<QString> spoken;
};
PromptParts promptParts(const QString &promptDe);
