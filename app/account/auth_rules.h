#pragma once

#include <QString>
#include <optional>

// A corrected address when the domain looks like a near miss of a well-known mail provider or
// of its ending (gmial.com, gmail.con), else none.
std::optional<QString> emailTypoFix(const QString &email);
// Latin letters, combining marks, digits, spaces, full stops, apostrophes, underscores and
// hyphens only.
bool isLatinName(const QString &name);
