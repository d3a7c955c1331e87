#pragma once

#include <QStringView>
#include <Qt>

// The reading direction of one line by its first strong letter: a code point in U+0590–U+08FF
// or U+FB1D–U+FEFC (Hebrew, Arabic script) gives right to left; one in A–Z, a–z,
// U+00C0–U+024F, U+0400–U+04FF or U+4E00–U+9FFF (Latin, Cyrillic, CJK) gives left to right;
// everything else is skipped, and a line without either is left to right. Surrogate pairs
// count as one code point.
Qt::LayoutDirection lineDirectionOf(QStringView text);
