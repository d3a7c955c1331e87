/*
 * Scans for the first code point in a right-to-left or Latin range and returns its direction at
 * once.
 */
#include "ui/values/text_direction_of.h"

std::optional<Qt::LayoutDirection> textDirectionOf(const QString &text)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t cp = text.at(i).unicode();
        // A surrogate pair is joined and its second half skipped; an unpaired surrogate is tested
        // as it is and falls in neither range.
        if (QChar::isHighSurrogate(cp) && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        if ((cp >= 0x0590 && cp <= 0x08FF) || (cp >= 0xFB1D && cp <= 0xFEFC))
            return Qt::RightToLeft;
        if ((cp >= U'A' && cp <= U'Z') || (cp >= U'a' && cp <= U'z') || (cp >= 0x00C0 && cp <= 0x024F))
            return Qt::LeftToRight;
    }
    return std::nullopt;
}
