/*
 * Walks a line until the first character that settles its direction, so "12. سلام" is right to
 * left.
 */
#include "ui/values/line_direction.h"

Qt::LayoutDirection lineDirectionOf(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        // Persian digits such as ۱ (U+06F1) lie in this range and decide the direction, while 0–9
        // are skipped.
        if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFEFC))
            return Qt::RightToLeft;
        if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= 0x00C0 && c <= 0x024F)
            || (c >= 0x0400 && c <= 0x04FF) || (c >= 0x4E00 && c <= 0x9FFF))
            return Qt::LeftToRight;
    }
    return Qt::LeftToRight;
}
