/*
 * Builds the level pill for a course, or returns nullptr for an empty or "all" level, so callers
 * must test the result.
 */
#include "ui/learning/course_badges.h"

#include "ui/kit/elements.h"
#include "ui/theme/palette.h"

StatPill *levelBadge(const QString &level, QWidget *parent)
{
    if (level.isEmpty() || level == QLatin1String("all"))
        return nullptr;
    auto *pill = new StatPill(level, appPalette().levelShade(level), {}, parent);
    pill->setObjectName(QStringLiteral("levelBadge"));
    return pill;
}
