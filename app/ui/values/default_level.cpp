/*
 * Picks a screen's level by comparing ranks in a fixed A1 to C1 order; the one-argument form feeds
 * in the app state's current level.
 */
#include "ui/values/default_level.h"

#include "state/app_state.h"

namespace {

int defaultLevelRank(const QString &level)
{
    static const QStringList order { QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1"),
        QStringLiteral("B2"), QStringLiteral("C1") };
    return qMax(0, int(order.indexOf(level)));
}

} // namespace

QString pickDefaultLevel(const QStringList &levels, const QString &current)
{
    if (levels.contains(current))
        return current;
    const int rank = defaultLevelRank(current);
    // The last lower level in list order wins: current B2 with A1, B1, C1 gives B1. It stays null
    // when none is lower.
    QString below;
    for (const QString &level : levels)
        if (defaultLevelRank(level) < rank)
            below = level;
    if (!below.isNull())
        return below;
    if (!levels.isEmpty())
        return levels.first();
    return current;
}

QString pickDefaultLevel(const QStringList &levels)
{
    return pickDefaultLevel(levels, readAppState().currentLevel());
}
