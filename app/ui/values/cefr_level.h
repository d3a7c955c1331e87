#pragma once

#include <QString>

// The levels in order: "A1", "A2", "B1", "B2", "C1".
inline const char *const kCefrLevels[] = {"A1", "A2", "B1", "B2", "C1"};

// The index of a level text in that order; an unknown text counts as A1 (0), so it can index a list.
int cefrLevelIndex(const QString &level);
