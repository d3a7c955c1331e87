/*
 * Answers the puzzle's questions as plain functions: which keys a language has, how a guess
 * compares with them, how much is revealed, and which sizes and colours tiles, keys and ranks get.
 * Keys and guessed letters meet through one normalisation, so both sides of a comparison have to
 * go through it. Nothing is kept between calls except an optional time zone, which has to be set
 * before the next-word time is asked for in that zone.
 */
#include "vocab/word_of_day_rules.h"

#include "core/clock.h"

#include <QJsonObject>
#include <QJsonValue>
#include <algorithm>
#include <cmath>

namespace {

std::optional<QTimeZone> &wotdZoneOverride()
{
    static std::optional<QTimeZone> zone;
    return zone;
}

QString wotdLetterText(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble());
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return QString();
}

} // namespace

QStringList wotdAlphabet(const QString &lang)
{
    QStringList latin;
    for (char c = 'A'; c <= 'Z'; ++c)
        latin << QString(QLatin1Char(c));
    if (lang == QLatin1String("en") || lang == QLatin1String("zh"))
        return latin;
    if (lang == QLatin1String("tr"))
        return QString::fromUtf8("A B C Ç D E F G Ğ H I İ J K L M N O Ö P R S Ş T U Ü V Y Z").split(QLatin1Char(' '));
    return latin
        + QStringList { QString::fromUtf8("Ä"), QString::fromUtf8("Ö"), QString::fromUtf8("Ü"),
              QString::fromUtf8("ß") };
}

QString wotdNormalizedLetter(const QString &letter)
{
    // toUpper() turns ß into SS, which would match no key, so ß is handed back unchanged.
    if (letter == QString::fromUtf8("ß"))
        return letter;
    return letter.toUpper();
}

WotdLetterResult wotdLetterResult(const QJsonArray &guessedLetters, const QString &key)
{
    const QString wanted = wotdNormalizedLetter(key);
    for (const QJsonValue &entry : guessedLetters) {
        const QJsonObject item = entry.toObject();
        if (wotdNormalizedLetter(wotdLetterText(item.value(QLatin1String("letter")))) != wanted)
            continue;
        const QJsonValue correct = item.value(QLatin1String("correct"));
        return correct.isBool() && correct.toBool() ? WotdLetterResult::right : WotdLetterResult::wrong;
    }
    return WotdLetterResult::notGuessed;
}

int wotdRevealedCount(const QJsonArray &pattern)
{
    int n = 0;
    for (const QJsonValue &v : pattern)
        if (!v.isNull() && !v.isUndefined() && !(v.isString() && v.toString().isEmpty()))
            ++n;
    return n;
}

double wotdProgress(const QJsonArray &pattern)
{
    return pattern.isEmpty() ? 0.0 : double(wotdRevealedCount(pattern)) / double(pattern.size());
}

WotdTileLayout wotdTileLayout(double width, int count)
{
    WotdTileLayout out;
    if (count <= 0)
        return out;
    out.count = count;
    // 41 less the gap of 7 leaves a tile at least 34; the gap added to the width makes up for the
    // last tile, which has none after it. For 320 and 10 letters, 327 / 41 allows 7 in a row, so
    // there are 2 rows of 5, and (320 - 28) / 5 = 58.4 is capped to 50.
    const int most = std::clamp(int(std::floor((width + WotdTileLayout::gap) / 41.0)), 1, count);
    out.rows = (count + most - 1) / most;
    out.perRow = (count + out.rows - 1) / out.rows;
    out.tileWidth = std::clamp((width - (out.perRow - 1) * WotdTileLayout::gap) / out.perRow, 30.0, 50.0);
    out.tileHeight = 1.2 * out.tileWidth;
    return out;
}

double wotdKeySide(double width)
{
    // The 40 is five gaps of 8, so six keys fill the width until a limit steps in: 328 gives 48,
    // while 400 would give 60 and gets 54.
    return std::clamp((width - 40.0) / 6.0, 30.0, 54.0);
}

std::optional<QColor> wotdMedalColor(int rank)
{
    switch (rank) {
    case 1:
        return QColor(0xFBBF24);
    case 2:
        return QColor(0xC0C0CC);
    case 3:
        return QColor(0xCD7F32);
    default:
        return std::nullopt;
    }
}

QString nextWordTimeText(const QDateTime &now, const QTimeZone &zone)
{
    const QDateTime release(now.toUTC().date(), QTime(18, 30), Qt::UTC);
    return release.toTimeZone(zone).toString(QStringLiteral("HH:mm"));
}

QString nextWordTimeText()
{
    return nextWordTimeText(Clock::now(), wotdZoneOverride().value_or(QTimeZone::systemTimeZone()));
}

void setNextWordTimeZone(const std::optional<QTimeZone> &zone)
{
    wotdZoneOverride() = zone;
}
