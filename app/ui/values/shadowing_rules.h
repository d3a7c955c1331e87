#pragma once

#include "ui/values/text_alignment.h"

#include <QColor>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

struct Palette;

// The rules of a shadowing take and of the script display, without widgets or I/O.

// A take is silent when a level reading arrived and the loudest stayed below -52.0 dBFS.
inline constexpr double kSilentTakeDb = -52.0;
bool isSilentTake(bool gotLevel, double peakDb);
// The level bar's fill for a reading: -60 dBFS and below empty, 0 dBFS full.
double micLevelOf(double dbfs);
// A share as a whole percent, halves away from zero (2/3 gives 67, 5/8 gives 63).
int scorePercent(double score);
// An error's text up to its first line break, trimmed, at most 140 characters.
QString firstErrorLine(const QString &text);

// A word as the doubtful-word list compares it: lower case, only letters, digits, ' and ’.
QString doubtKey(const QString &word);
QSet<QString> doubtKeys(const QStringList &doubt);

// How a script word is drawn after (or before) a take.
enum class ScriptUnderline { none, dotted, wavy };
struct ScriptWordStyle {
    QColor color;
    ScriptUnderline underline = ScriptUnderline::none;
};
// mark none: a Chinese segment without marks (normal text colour).
ScriptWordStyle scriptWordStyle(
    std::optional<WordMark> mark, bool verdictPresent, bool doubtful, bool cjk, const Palette &palette);
// The mark of a Chinese segment from the marks of its ideographs: wrong before missing before correct.
std::optional<WordMark> segmentMark(const QList<WordMark> &marks);
// The word a tap looks up: without leading and trailing characters that are not letters or digits.
QString tappedWord(const QString &text);
