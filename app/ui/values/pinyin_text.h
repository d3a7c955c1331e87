#pragma once

#include <QString>
#include <optional>

// Pinyin of Chinese text from a reading table compiled into the app (the first Mandarin reading
// of each character). The table is loaded on first use; any thread may call after that.

// Tone-marked syllables of a run of Han characters, separated by single spaces; a character the
// table lacks stays as written.
QString hanToPinyin(const QString &han);
// The reading of one character, or none.
std::optional<QString> pinyinReadingOf(char32_t character);
// A prompt with its Han runs replaced by pinyin; the particles 们吗呢吧的么 take their neutral
// tone, punctuation, Latin and digits stay where they are, runs of spaces become one.
QString textToPinyin(const QString &text);
// How many characters the table holds (0 when it could not be read).
int pinyinTableSize();
