#pragma once

#include "ui/speech/tts_service.h" // containsHan

#include <QString>

// Small text rules of the word screens.
// True when the trimmed text is not empty.
bool isNotBlank(const QString &text);
// True when the text holds a character of the Arabic block (U+0600 … U+06FF): Persian or Arabic.
bool containsArabicScript(const QString &text);

// What a text of Latin letters most likely is, by its letters ä ö ü ß and a few very common
// words of each language.
enum class GuessedLanguage { de, en, unknown };
GuessedLanguage guessTextLanguage(const QString &text);
