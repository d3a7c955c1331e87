/*
 * Converts UTF-16 to UTF-8 and checks UTF-8, giving up on the whole text at the first malformed
 * sequence. utf8FromUtf16() joins surrogate pairs before it calls appendUtf8(), which checks
 * nothing itself, and utf8Arguments() keeps the arguments that isValidUtf8() accepts.
 */
#include "utf8_conversion.h"

#include <cstdint>

namespace runner {

namespace {

void appendUtf8(std::string &out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        // U+00E9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

} // namespace

std::string utf8FromUtf16(const char16_t *text)
{
    if (!text)
        return {};
    std::size_t length = 0;
    while (length < kMaxArgumentUnits && text[length] != 0)
        ++length;

    std::string out;
    // Three bytes a unit is the most needed: a surrogate pair makes four bytes from two units.
    out.reserve(length * 3);
    for (std::size_t i = 0; i < length; ++i) {
        const char16_t u = text[i];
        if (isHighSurrogate(u)) {
            if (i + 1 >= length || !isLowSurrogate(text[i + 1]))
                return {};
            // Each half carries ten bits: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            const std::uint32_t cp = 0x10000 + ((std::uint32_t(u) - 0xD800) << 10) + (std::uint32_t(text[i + 1]) - 0xDC00);
            appendUtf8(out, cp);
            ++i;
        } else if (isLowSurrogate(u)) {
            return {};
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

bool isValidUtf8(std::string_view text)
{
    const auto *s = reinterpret_cast<const unsigned char *>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra;
        std::uint32_t cp;
        std::uint32_t min;
        if ((c & 0xE0) == 0xC0) {
            extra = 1, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, cp = c & 0x07, min = 0x10000;
        } else {
            return false; // a continuation byte or 0xF8..0xFF where a sequence should start
        }
        // n - i counts the lead byte too, so two bytes left are too few when extra is 2. This
        // keeps the loop below inside the text.
        if (n - i <= extra)
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // min catches overlong forms: 0xC0 0xAF decodes to 0x2F, which is below 0x80 and belongs
        // in one byte.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

std::vector<std::string> utf8Arguments(int argc, const char *const *argv)
{
    std::vector<std::string> out;
    if (!argv)
        return out;
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        if (arg && isValidUtf8(arg))
            out.emplace_back(arg);
        else
            out.emplace_back();
    }
    return out;
}

} // namespace runner
