/*
 * Keeps one in-memory MatchStores for the whole process and hands out references into it. The
 * accessors go through matchStores(), so whichever is called first also registers the reset for
 * user switches. The round key and the race kind lookup are plain helpers that touch no stored
 * state.
 */
#include "duels/match_stores.h"

#include "state/app_state.h"

namespace {

MatchStores &stores()
{
    static MatchStores s;
    return s;
}

// Empties the stores at every switch of the signed-in user, from the first use on.
void followUserSwitches()
{
    static const bool registered = [] {
        AppState::addUserSwitchReset(QStringLiteral("match stores"), [] { clearMatchStores(); });
        return true;
    }();
    (void)registered;
}

} // namespace

MatchStores &matchStores()
{
    followUserSwitches();
    return stores();
}

QHash<QString, int> &matchRoundProgress()
{
    return matchStores().roundProgress;
}

QSet<QString> &matchSeenRounds()
{
    return matchStores().seenRounds;
}

QHash<QString, qint64> &matchDeadlines()
{
    return matchStores().deadlines;
}

void clearMatchStores()
{
    // Uses stores() rather than matchStores(), so clearing does not itself register the reset.
    // References handed out earlier stay valid and see the emptied containers.
    stores() = MatchStores {};
}

QString matchRoundKey(qint64 matchId, qint64 roundIndex)
{
    // The colon keeps keys apart: match 1, round 23 gives 1:23, while match 12, round 3 gives
    // 12:3.
    return QString::number(matchId) + QLatin1Char(':') + QString::number(roundIndex);
}

RaceGameKind raceGameKindInfo(const QString &kind)
{
    static const QList<RaceGameKind> kinds = {
        {QStringLiteral("connections"), QStringLiteral("Quori Connections"), QColor(0x34D399), QStringLiteral("match_race_conn")},
        {QStringLiteral("flip"), QStringLiteral("Quori Flip"), QColor(0x8B5CF6), QStringLiteral("match_race_flip")},
        {QStringLiteral("search"), QStringLiteral("Quori Search"), QColor(0x0EA5E9), QStringLiteral("match_race_search")},
        {QStringLiteral("wod"), QStringLiteral("Word of the Day"), QColor(0xF59E0B), QStringLiteral("match_race_wod")},
        {QStringLiteral("rain"), QStringLiteral("Quori Rain"), QColor(0x6366F1), QStringLiteral("match_race_rain")},
    };
    for (const RaceGameKind &k : kinds)
        if (k.key == kind)
            return k;
    // The first row is the fallback, so connections has to stay at the top.
    return kinds.first();
}
