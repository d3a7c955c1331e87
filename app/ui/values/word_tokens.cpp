/*
 * Splits a text into words in a single pass, collecting characters until a separator or an
 * ideograph ends the word.
 */
#include "ui/values/word_tokens.h"

namespace {

bool isCjkSeparator(char16_t c)
{
    static const char16_t marks[] = u"，。！？、；：“”‘’…（）《》「」『』";
    // The loop ends at the literal's terminating zero.
    for (const char16_t *m = marks; *m; ++m) {
        if (*m == c)
            return true;
    }
    return false;
}

} // namespace

bool isScriptWhitespace(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A)
        || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

bool hasCjk(const QString &text)
{
    for (const QChar c : text) {
        if (isCjkIdeograph(c.unicode()))
            return true;
    }
    return false;
}

QStringList tokenizeWords(const QString &text)
{
    // Decided once for the whole text: without an ideograph, full-width punctuation stays part of
    // its word.
    const bool cjk = hasCjk(text);
    QStringList words;
    QString word;
    auto flush = [&] {
        if (!word.isEmpty()) {
            words.append(word);
            word.clear();
        }
    };
    // Every unit of the ranges involved is a single UTF-16 unit, so the walk needs no surrogate care.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (isScriptWhitespace(u) || (cjk && isCjkSeparator(u))) {
            flush();
        } else if (cjk && isCjkIdeograph(u)) {
            // The collected word must go out before the ideograph to keep the order: 我用App学 gives
            // 我, 用, App, 学.
            flush();
            words.append(QString(c));
        } else {
            word += c;
        }
    }
    // The last word has no separator after it, so it is added here.
    flush();
    return words;
}
