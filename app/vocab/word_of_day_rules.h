#pragma once

#include <QColor>
#include <QDateTime>
#include <QJsonArray>
#include <QStringList>
#include <QTimeZone>
#include <optional>

// The word-of-the-day puzzle's rules that need no screen: the keyboards, the letter results, the
// tile and key layouts and the time of the next word.

// The keys of a word's language: de A–Z, Ä, Ö, Ü and ß (30); en and zh A–Z; tr the Turkish
// alphabet without Q, W and X (29). Any other code gets the German keys.
QStringList wotdAlphabet(const QString &lang);

// How letters are compared: "ß" stays "ß", any other text in upper case.
QString wotdNormalizedLetter(const QString &letter);

enum class WotdLetterResult { notGuessed, right, wrong };
// The first entry of guessed_letters whose letter matches the key decides: right when its correct
// is exactly true, wrong otherwise.
WotdLetterResult wotdLetterResult(const QJsonArray &guessedLetters, const QString &key);

// Revealed items of reveal_pattern (null and "" are hidden) over its length; 0 for an empty one.
int wotdRevealedCount(const QJsonArray &pattern);
double wotdProgress(const QJsonArray &pattern);

// Tiles of a word of n letters in a width: rows as even as they come, only the last one shorter.
struct WotdTileLayout {
    int count = 0;
    int perRow = 0;
    int rows = 0;
    double tileWidth = 0;
    double tileHeight = 0;
    static constexpr double gap = 7;
    double height() const { return rows > 0 ? rows * tileHeight + (rows - 1) * gap : 0; }
};
WotdTileLayout wotdTileLayout(double width, int count);

// The side of a key of the letter keyboard in a width, 30 to 54; 8 between keys and rows.
inline constexpr double kWotdKeyGap = 8;
double wotdKeySide(double width);

// The medal colour of ranks 1 to 3 (gold, silver, bronze), none for the others.
std::optional<QColor> wotdMedalColor(int rank);

// 18:30 UTC of now's UTC date in that zone, as HH:mm.
QString nextWordTimeText(const QDateTime &now, const QTimeZone &zone);
// The same for Clock::now() in the zone set for the app (the system's unless one was set).
QString nextWordTimeText();
// The zone nextWordTimeText() uses; none restores the system zone.
void setNextWordTimeZone(const std::optional<QTimeZone> &zone);
