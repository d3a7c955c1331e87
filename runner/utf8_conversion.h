#pragma once

// Strict text conversion for the program's arguments: what cannot be converted exactly
// becomes an empty text, never a text with replacement characters.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace runner {

// Longest argument read, in UTF-16 units; the rest is cut off.
inline constexpr std::size_t kMaxArgumentUnits = 32767;

// The UTF-8 form of a null-terminated UTF-16 text; empty for a null or empty text and for
// invalid UTF-16 (an unpaired surrogate, also one left by the cut at kMaxArgumentUnits).
std::string utf8FromUtf16(const char16_t *text);

// True for well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view text);

// The arguments after the program name; one that is not valid UTF-8 becomes an empty text at
// its place, so the count stays the same.
std::vector<std::string> utf8Arguments(int argc, const char *const *argv);

} // namespace runner
