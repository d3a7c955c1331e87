#pragma once

#include "games/game_random.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The rounds the word games deal on the device from a word pack (word_pack.h), with the keys the
// game screens read from a server deal. Daily rounds are seeded from the pack's lang and level
// and the local day, so every device deals the same daily round from the same pack; other modes
// draw at random. The deals never change the pack; a malformed pack (a word that is no object,
// an option id that is no integer, a theme that is no list) throws JsonTypeError.

// Throws JsonTypeError for a pack the deals refuse: words that are no list, a word that is no
// object, two words of one id.
void checkWordPack(const QJsonObject &pack);

// The grid letters of a word: brackets and what follows dropped, Turkish i/ı cased as İ/I, upper
// case, spaces, hyphens, apostrophes and dots removed; letters only (Han characters only for
// "zh"), else an empty list. One text per code point.
QStringList normalizeGameWord(const QString &word, const QString &lang);

// The duplicate test of one round: a word's raw form and its translation, in lower case, must
// both be new (to the one set that holds both) and differ from each other.
class SeenWords {
public:
    SeenWords() = default;
    // Room for the words of a pass over that many pack words.
    explicit SeenWords(qsizetype words) { m_seen.reserve(2 * words); }
    bool take(const QString &raw, const QString &translation);

private:
    QSet<QString> m_seen;
};

// Up to limit game words {vocab_id, word, raw, sub, tr, example, example_tr, review}: the words
// whose i is not excluded, shuffled with random, whose raw form accept() allows and that pass the
// duplicate test of seen.
QList<QJsonObject> packWordEntry(const QJsonObject &pack, int limit, GameRandom &random, const QSet<qint64> &excludeIds,
    const std::function<bool(const QString &raw)> &accept, SeenWords &seen);
QList<QJsonObject> packWordEntry(const QJsonObject &pack, int limit, GameRandom &random, const QSet<qint64> &excludeIds,
    const std::function<bool(const QString &raw)> &accept);

// The last `limit` ids of a list, as a set.
QSet<qint64> lastIds(const QList<qint64> &ids, int limit);

// Word rain: {mode, round, items, hearts, speed, day_key}; fewer than 8 usable words: {items: []}.
// day is the YYYY-MM-DD of the daily seed (todayKey() when empty).
QJsonObject offlineRainDeal(const QJsonObject &pack, const QString &mode, int round, const QList<qint64> &excludeIds,
    const QString &day = QString());
// Word search: {mode, size, round, grid, cells, time_ms, day_key, words}; no grid: empty lists.
QJsonObject offlineSearchDeal(const QJsonObject &pack, const QString &mode, int size, int round,
    const QList<qint64> &excludeIds, const QString &day = QString());
// Word flip: {mode, size, round, pairs, cards, time_ms, mistake_budget, day_key}; fewer than 4
// pairs: {pairs: [], cards: []}.
QJsonObject offlineFlipDeal(const QJsonObject &pack, const QString &mode, int size, int round,
    const QList<qint64> &excludeIds, const QString &day = QString());

// A Connections round dealt on the device; its guesses are judged here.
struct OfflineConnectionsRound {
    QList<QJsonObject> tiles; // 16 {vocab_id, word, sub, tr} in the order shown
    QList<QJsonObject> groups; // 4 {theme, label, color, words}
    quint32 solved = 0; // bit i: group i solved
    int mistakes = 0;
    QDateTime started;

    int solvedCount() const;
    bool failed() const { return mistakes >= 4; }
    bool done() const { return solvedCount() == 4 || failed(); }
    // One guess of four vocabulary ids: {correct, one_away, group?, mistakes, solved, done, failed,
    // reveal?, and when done the local result and ms (since the deal, at least 1000)}. A guess
    // after the end changes nothing.
    QJsonObject guess(const QList<qint64> &ids, const QDateTime &now);
};

// What a Connections deal needs from a pack, read in one pass over all its words: the themes
// with at least four usable words (in the order of their names) and those words' indexes. It
// depends on the pack alone, so it is built once per pack (on a worker: a pass over thousands of
// words takes longer than a frame) and every deal from that pack uses it. Throws JsonTypeError
// for a malformed words list.
struct ConnectionsPackIndex {
    QStringList themes;
    QHash<QString, QList<int>> tiles;
};
ConnectionsPackIndex connectionsPackIndex(const QJsonObject &pack);

// Four themes of four words from different families, or none.
// now is the deal's start and gives the daily seed's day.
std::optional<OfflineConnectionsRound> offlineConnectionsDeal(const QJsonObject &pack, bool daily, const QDateTime &now);
// The same deal from the pack's index.
std::optional<OfflineConnectionsRound> offlineConnectionsDeal(
    const QJsonObject &pack, const ConnectionsPackIndex &index, bool daily, const QDateTime &now);
