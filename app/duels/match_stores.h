#pragma once

#include <QColor>
#include <QHash>
#include <QSet>
#include <QString>

// What the match page keeps beyond its own life, for the rest of the run and in memory only, so
// reopening a match continues where the learner was: the question position per round, the rounds
// whose introduction was acknowledged and the question deadlines. They belong to the signed-in
// learner: a switch of the signed-in user empties them (AppState::addUserSwitchReset), so a second
// learner on the same computer starts fresh. UI thread only.
struct MatchStores {
    // Round key ("<match id>:<round index>") → position of the current question.
    QHash<QString, int> roundProgress;
    // Round keys whose introduction was acknowledged.
    QSet<QString> seenRounds;
    // Question key ("<match id>:<round index>:<question id>") → deadline, ms since the epoch.
    QHash<QString, qint64> deadlines;
};

// The stores; the first use each run starts following the user switches.
MatchStores &matchStores();
QHash<QString, int> &matchRoundProgress();
QSet<QString> &matchSeenRounds();
QHash<QString, qint64> &matchDeadlines();
void clearMatchStores();

QString matchRoundKey(qint64 matchId, qint64 roundIndex);

// A race round's kind: its title, colour and the text key of its description. A kind missing from
// the table (or none) is connections.
struct RaceGameKind {
    QString key;
    QString title;
    QColor color;
    QString textKey;
};
RaceGameKind raceGameKindInfo(const QString &kind);
