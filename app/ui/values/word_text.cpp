/*
 * Classifies short texts by plain character tests and, for telling German from English, by
 * counting common words.
 */
#include "ui/values/word_text.h"

#include <QRegularExpression>
#include <QSet>

bool isNotBlank(const QString &text)
{
    return !text.trimmed().isEmpty();
}

bool containsArabicScript(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x0600 && c.unicode() <= 0x06FF)
            return true;
    }
    return false;
}

GuessedLanguage guessTextLanguage(const QString &text)
{
    static const QSet<QString> english { "the", "is", "are", "of", "and", "you", "your", "what", "which", "with", "for",
        "this", "that", "these", "those", "does", "do", "mean", "means", "not", "be", "been", "have", "has", "from",
        "it", "he", "she", "they", "we", "my", "would", "can", "could", "should", "there", "their", "where", "when",
        "who", "how", "if", "or", "but", "at", "by", "as", "were", "am", "i", "to", "no", "yes" };
    static const QSet<QString> german { "der", "die", "das", "ein", "eine", "einen", "einem", "einer", "eines", "den",
        "dem", "des", "und", "ist", "sind", "nicht", "ich", "du", "er", "sie", "es", "wir", "ihr", "mit", "von", "zu",
        "für", "auf", "bei", "nach", "aus", "wie", "was", "wer", "wo", "mein", "dein", "sein", "haben", "hat", "bin",
        "war", "wird", "werden", "kann", "auch", "aber", "oder", "wenn", "dass", "noch", "sehr", "im", "am", "zum",
        "zur" };
    static const QRegularExpression umlauts(QStringLiteral("[äöüßÄÖÜẞ]"));
    // The apostrophe is not a separator, so "it's" stays one piece and does not count as "it".
    static const QRegularExpression separators(QStringLiteral("[^a-zäöüß']+"));
    // German starts with one point if the text has such a letter, however many there are.
    int de = umlauts.match(text).hasMatch() ? 1 : 0;
    int en = 0;
    for (const QString &piece : text.toLower().split(separators, Qt::SkipEmptyParts)) {
        if (english.contains(piece))
            ++en;
        // Not an else branch, because "am" is in both lists and scores for both.
        if (german.contains(piece))
            ++de;
    }
    if (en > de)
        return GuessedLanguage::en;
    // English has no lead here, so zero for German means zero for both.
    if (de == 0)
        return GuessedLanguage::unknown;
    return GuessedLanguage::de;
}
