#pragma once

#include <QString>
#include <optional>

// The reading direction a message's own letters give: the first Hebrew/Arabic-script letter
// (U+0590-U+08FF, U+FB1D-U+FEFC) means right to left, the first Latin letter (A-Z, a-z,
// U+00C0-U+024F) left to right, whichever comes first; none when the text has neither (digits,
// spaces, punctuation and emoji never decide), so it follows the surrounding direction.
// Unlike textDirectionFor (Arabic script or not, never none), which the support thread keeps.
std::optional<Qt::LayoutDirection> textDirectionOf(const QString &text);
