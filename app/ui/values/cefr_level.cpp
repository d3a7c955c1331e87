/*
 * Finds a level by exact, case-sensitive comparison with the kCefrLevels entries.
 */
#include "ui/values/cefr_level.h"

int cefrLevelIndex(const QString &level)
{
    for (int i = 0; i < 5; ++i) {
        if (level == QLatin1String(kCefrLevels[i]))
            return i;
    }
    return 0;
}
