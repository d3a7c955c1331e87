#pragma once

#include <QString>
#include <QStringList>

// White space as JavaScript-style regular expressions see it (\s): ASCII spaces and controls
// \t-\r, the no-break space, the Unicode space separators, line and paragraph separators, the
// ideographic space and the BOM. Not the zero-width non-joiner.
bool isScriptWhitespace(char32_t c);
// CJK ideographs of the ranges U+3400-U+9FFF and U+F900-U+FAFF.
inline bool isCjkIdeograph(char32_t c) { return (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF); }
// True when the text holds at least one CJK ideograph.
bool hasCjk(const QString &text);

// The words of a text. In a text with CJK ideographs every ideograph is a word of its own and the
// full-width punctuation and quotes separate words; otherwise words are the runs between white space.
QStringList tokenizeWords(const QString &text);
