/*
 * Builds rounds of four word games from a JSON word pack and judges the guesses of one of them. A
 * deal filters the pack's words, shuffles them with a GameRandom and keeps the first that pass.
 * Daily deals seed that source from the pack's language, its level and the day, so one pack gives
 * one round per day; other deals are unseeded. Each draw moves the state on, so changing the
 * number or order of draws changes the daily rounds. A malformed pack throws JsonTypeError, while
 * too few usable words give an empty deal or nullopt.
 */
#include "games/offline_deals.h"

#include "games/offline_game_scorer.h"
#include "ui/values/json_values.h"

#include <QHash>
#include <QJsonValue>
#include <QMap>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

QString str(const QJsonObject &o, const char *key)
{
    return asText(o.value(QLatin1String(key)));
}

// The word's id for the exclusion test; a word without a readable id is never excluded.
std::optional<qint64> idOf(const QJsonObject &word)
{
    const QJsonValue i = word.value(QStringLiteral("i"));
    // An id written as text, such as "12", counts as unreadable.
    if (!i.isDouble())
        return std::nullopt;
    return asWhole(i, wholeInt64Range);
}

// Two words of one id: the games tell answers apart by id, so such a pack would offer one
// answer twice.
void refuseRepeatedIds(std::vector<qint64> ids)
{
    // Sorting puts equal ids side by side, so one pass over neighbours finds a repeat.
    std::sort(ids.begin(), ids.end());
    if (std::adjacent_find(ids.begin(), ids.end()) != ids.end())
        throw JsonTypeError("word pack: two words have one id");
}

// A pack's words as a deal draws them: the list, each word checked, and the indexes of the words
// whose id is not excluded, in the pack's order. A deal takes a few dozen of thousands of words,
// so only those it takes become objects.
struct WordPool {
    QJsonArray words;
    QList<int> pool;
    QJsonObject at(int n) const { return words.at(n).toObject(); }
};

// Excluded words are still checked, so a bad pack fails whatever the exclusions are. Missing or
// null words give an empty pool. With ids 5, 7, 9 and 7 excluded, the pool is the indexes 0 and 2.
WordPool wordPool(const QJsonObject &pack, const QSet<qint64> &excludeIds)
{
    WordPool out;
    const QJsonValue value = pack.value(QStringLiteral("words"));
    if (value.isUndefined() || value.isNull())
        return out;
    if (!value.isArray())
        throw JsonTypeError("word pack: words is not a list");
    out.words = value.toArray();
    const qsizetype count = out.words.size();
    out.pool.reserve(count);
    std::vector<qint64> ids;
    ids.reserve(count);
    for (qsizetype n = 0; n < count; ++n) {
        const QJsonValue w = out.words.at(n);
        if (!w.isObject()) {
            // A repeat before this word is found first, as a pass word by word finds it.
            refuseRepeatedIds(ids);
            throw JsonTypeError("word pack: a word is not an object");
        }
        const std::optional<qint64> id = idOf(w.toObject());
        if (id)
            ids.push_back(*id);
        if (!id || !excludeIds.contains(*id))
            out.pool << int(n);
    }
    refuseRepeatedIds(std::move(ids));
    return out;
}

// A missing id, a text id or a fraction such as 3.5 throws here. wordPool lets a word without an
// id through, so a rain deal that draws one fails as a whole instead of offering an option that
// cannot be told apart.
qint64 requiredId(const QJsonValue &v)
{
    const std::optional<qint64> id = v.isDouble() && v.toDouble() == std::trunc(v.toDouble()) ? asWhole(v, wholeInt64Range) : std::nullopt;
    if (!id)
        throw JsonTypeError("word pack: a vocabulary id is not an integer");
    return *id;
}

// Renames the pack's short keys to the names the rounds use. A key the pack lacks gives an
// Undefined value, which QJsonObject does not store, so it is absent from the result too; raw is
// the exception, being read through asText.
QJsonObject gameWord(const QJsonObject &e)
{
    return QJsonObject {
        {QStringLiteral("vocab_id"), e.value(QStringLiteral("i"))},
        {QStringLiteral("word"), e.value(QStringLiteral("w"))},
        {QStringLiteral("raw"), str(e, "r")},
        {QStringLiteral("sub"), e.value(QStringLiteral("s"))},
        {QStringLiteral("tr"), e.value(QStringLiteral("t"))},
        {QStringLiteral("example"), e.value(QStringLiteral("e"))},
        {QStringLiteral("example_tr"), e.value(QStringLiteral("et"))},
        {QStringLiteral("review"), false},
    };
}

// For prefix "rain:", language "de" and level "A2" the seed is "rain:de:A2:" followed by the day.
// The prefix keeps two games of one day from sharing a shuffle. An empty day means today's local
// date.
QString daySeed(const QJsonObject &pack, const QString &prefix, const QString &day)
{
    return prefix + str(pack, "lang") + QLatin1Char(':') + str(pack, "level") + QLatin1Char(':')
        + (day.isEmpty() ? todayKey() : day);
}

// nullopt makes GameRandom draw from the platform's generator, so rounds other than the daily one
// are not repeatable.
std::optional<QString> seedIf(bool daily, const QString &seed)
{
    return daily ? std::optional<QString>(seed) : std::nullopt;
}

QJsonArray toArray(const QList<QJsonObject> &list)
{
    QJsonArray a;
    for (const QJsonObject &o : list)
        a.append(o);
    return a;
}

QJsonObject copyKeys(const QJsonObject &from, std::initializer_list<const char *> keys)
{
    QJsonObject out;
    for (const char *k : keys) {
        const QJsonValue v = from.value(QLatin1String(k));
        if (!v.isUndefined())
            out.insert(QLatin1String(k), v);
    }
    return out;
}

} // namespace

// Called for its exceptions alone: it applies the same checks as a deal and drops the pool.
void checkWordPack(const QJsonObject &pack) { wordPool(pack, {}); }

// Turns a word into uppercase letters, one string per letter, or into an empty list if something
// other than letters (Han characters for zh) is left. "rendez-vous (m)" loses " (m)", is
// uppercased, loses its hyphen and gives the ten letters of RENDEZVOUS.
QStringList normalizeGameWord(const QString &word, const QString &lang)
{
    static const QRegularExpression bracket(QStringLiteral("\\s*[(\\[].*$"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression marks(QStringLiteral("[\\s\\-'\u2019.]+"));
    static const QRegularExpression han(QStringLiteral("^\\p{Han}+$"));
    static const QRegularExpression letters(QStringLiteral("^\\p{L}+$"));
    QString s = word;
    s.remove(bracket);
    // Turkish pairs i with dotted İ and ı with plain I. toUpper ignores the language and would
    // turn both into I, so the two letters are replaced before it runs.
    if (lang == QLatin1String("tr")) {
        s.replace(QLatin1Char('i'), QChar(0x0130));
        s.replace(QChar(0x0131), QLatin1Char('I'));
    }
    // Uppercasing can lengthen a word: "Straße" becomes STRASSE with seven letters. Lengths must
    // therefore be taken from the result, not from the raw text.
    s = s.toUpper();
    s.remove(marks);
    if (s.isEmpty())
        return {};
    if (!(lang == QLatin1String("zh") ? han : letters).match(s).hasMatch())
        return {};
    QStringList out;
    // Splitting by code point keeps a character that needs two UTF-16 units together in one grid
    // cell.
    for (const char32_t cp : s.toUcs4())
        out << QString::fromUcs4(&cp, 1);
    return out;
}

// Claims both texts or neither, ignoring case. Words and translations share one set, so after
// "Gift"/"poison" a word "Poison" is refused as well. A pair with two equal texts is refused, and
// an empty translation is claimed like any other, so a second word without one is turned down.
bool SeenWords::take(const QString &raw, const QString &translation)
{
    const QString a = raw.toLower();
    const QString b = translation.toLower();
    if (m_seen.contains(a) || m_seen.contains(b) || a == b)
        return false;
    m_seen.insert(a);
    m_seen.insert(b);
    return true;
}

// Returns up to limit words in shuffled order, fewer when the pool runs out, so callers check the
// size. The whole pool is shuffled first: the draws used depend on the pool's size, not on limit.
// Passing the same seen to several calls keeps their words distinct from one another.
QList<QJsonObject> packWordEntry(const QJsonObject &pack, int limit, GameRandom &random, const QSet<qint64> &excludeIds,
    const std::function<bool(const QString &)> &accept, SeenWords &seen)
{
    const WordPool words = wordPool(pack, excludeIds);
    QList<QJsonObject> out;
    for (const int n : seededShuffle(random, words.pool)) {
        if (out.size() >= limit)
            break;
        const QJsonObject e = words.at(n);
        // accept runs before seen.take, so a word it turns down does not claim its texts and block
        // a later word.
        const QString raw = str(e, "r");
        if (accept && !accept(raw))
            continue;
        if (!seen.take(raw, str(e, "t")))
            continue;
        out << gameWord(e);
    }
    return out;
}

QList<QJsonObject> packWordEntry(const QJsonObject &pack, int limit, GameRandom &random, const QSet<qint64> &excludeIds,
    const std::function<bool(const QString &)> &accept)
{
    SeenWords seen;
    return packWordEntry(pack, limit, random, excludeIds, accept, seen);
}

// Keeps the end of the list: for ids 1 to 5 and limit 3, from is 2 and the set is 3, 4, 5. A list
// shorter than limit is kept whole. This bounds how much of the pack the exclusions can take away.
QSet<qint64> lastIds(const QList<qint64> &ids, int limit)
{
    const qsizetype from = qMax<qsizetype>(0, ids.size() - limit);
    return QSet<qint64>(ids.begin() + from, ids.end());
}

QJsonObject offlineRainDeal(
    const QJsonObject &pack, const QString &mode, int round, const QList<qint64> &excludeIds, const QString &day)
{
    const bool daily = mode == QLatin1String("daily");
    const QString seed = daySeed(pack, QStringLiteral("rain:"), day);
    GameRandom random(seedIf(daily, seed));
    // The daily round asks for 24 words and the others for 20. Fewer than 8 found gives an empty
    // items list, which also guarantees that each item below has at least seven others to take
    // wrong options from.
    const QList<QJsonObject> words = packWordEntry(pack, daily ? 24 : 20, random, lastIds(excludeIds, 400),
        [](const QString &raw) { return raw.size() <= 22; });
    if (words.size() < 8)
        return QJsonObject {{QStringLiteral("items"), QJsonArray()}};
    QList<qint64> ids;
    for (const QJsonObject &w : words)
        ids << requiredId(w.value(QStringLiteral("vocab_id")));
    // The options have their own seeded stream, so their draws do not depend on how many the word
    // shuffle used.
    GameRandom opts(seedIf(daily, seed + QStringLiteral(":opts")));
    QJsonArray items;
    for (qsizetype n = 0; n < words.size(); ++n) {
        QList<qint64> others = ids;
        // Removing the item's own id first keeps the answer from also appearing as a wrong option.
        // The ids differ from one another because wordPool refuses repeats, so the four options
        // are distinct.
        others.removeAt(n);
        QList<qint64> four = seededShuffle(opts, others).mid(0, 3);
        four << ids[n];
        // The answer was appended last; without this second shuffle it would stay the fourth
        // option.
        four = seededShuffle(opts, four);
        QJsonArray optArray;
        for (const qint64 id : std::as_const(four))
            optArray.append(id);
        QJsonObject item = copyKeys(words[n], {"vocab_id", "word", "sub", "tr", "example", "example_tr"});
        item.insert(QStringLiteral("review"), false);
        item.insert(QStringLiteral("opts"), optArray);
        items.append(item);
    }
    return QJsonObject {
        {QStringLiteral("mode"), mode},
        {QStringLiteral("round"), round},
        {QStringLiteral("items"), items},
        {QStringLiteral("hearts"), 3},
        {QStringLiteral("speed"),
            QJsonObject {{QStringLiteral("start_ms"), 9000}, {QStringLiteral("min_ms"), 3000},
                {QStringLiteral("step_ms"), 160}}},
        {QStringLiteral("day_key"), 0},
    };
}

namespace {

// The number is how many entries of the dirs table in offlineSearchDeal may be used, counted from
// its start, so the order of that table matters. 2 allows right and down, 3 adds the diagonal
// down-right, 5 adds left and up, and 8 adds the remaining diagonals. A level not named here gets
// 2.
int directionsFor(const QString &level)
{
    if (level == QLatin1String("A2"))
        return 3;
    if (level == QLatin1String("B1"))
        return 5;
    if (level == QLatin1String("B2") || level == QLatin1String("C1"))
        return 8;
    return 2;
}

QJsonObject emptySearch()
{
    return QJsonObject {{QStringLiteral("grid"), QJsonArray()}, {QStringLiteral("cells"), QJsonArray()},
        {QStringLiteral("words"), QJsonArray()}};
}

} // namespace

QJsonObject offlineSearchDeal(const QJsonObject &pack, const QString &mode, int sizeGiven, int round,
    const QList<qint64> &excludeIds, const QString &day)
{
    const bool daily = mode == QLatin1String("daily");
    // Daily and timed rounds have a fixed grid of 8 by 8 and ignore the size given.
    const int size = (daily || mode == QLatin1String("time")) ? 8 : sizeGiven;
    if (size < 1)
        return emptySearch();
    const int wanted = searchGridWords(size);
    const QString seed = daySeed(pack, QStringLiteral("search:"), day);
    GameRandom random(seedIf(daily, seed));
    const QString lang = str(pack, "lang");
    const bool zh = lang == QLatin1String("zh");
    const int minLetters = zh ? 2 : 3;
    // A word can't be longer than the grid's side: size 6 allows 3 to 6 letters, and size 8 allows
    // 3 to 8, or 2 to 5 for zh.
    const int maxLetters = qMin(size, zh ? 5 : 9);
    static const QRegularExpression blocked(QStringLiteral("[\\s(\\[]"));
    // Two words more than wanted are drawn as spares, since a word may find no place in the grid.
    // Length is measured on the normalized letters, the ones that will be laid out.
    const QList<QJsonObject> words = packWordEntry(pack, wanted + 2, random, lastIds(excludeIds, 300),
        [&](const QString &raw) {
            if (raw.contains(blocked))
                return false;
            const qsizetype n = normalizeGameWord(raw, lang).size();
            return n >= minLetters && n <= maxLetters;
        });
    if (words.size() < 3)
        return emptySearch();

    struct Candidate {
        QJsonObject word;
        QStringList letters;
        int r = 0, c = 0, dr = 0, dc = 0;
    };
    QList<Candidate> candidates;
    for (const QJsonObject &w : words)
        candidates << Candidate {w, normalizeGameWord(w.value(QStringLiteral("raw")).toString(), lang)};
    // Long words go first, while the grid is still empty enough for them. The sort is stable so
    // that words of equal length keep their drawn order and a daily grid comes out the same
    // everywhere. candidates keeps the drawn order for the filler letters below.
    QList<Candidate> order = candidates;
    std::stable_sort(order.begin(), order.end(),
        [](const Candidate &a, const Candidate &b) { return a.letters.size() > b.letters.size(); });

    static const int dirs[8][2] = {{0, 1}, {1, 0}, {1, 1}, {0, -1}, {-1, 0}, {-1, -1}, {1, -1}, {-1, 1}};
    const int d = directionsFor(str(pack, "level"));
    GameRandom grid(seedIf(daily, seed + QStringLiteral(":grid")));
    QList<QStringList> cells(size, QStringList(size));
    QList<Candidate> placed;
    for (Candidate cand : order) {
        const int len = int(cand.letters.size());
        if (len > size)
            continue;
        // A word gets 300 random tries and is left out if none fits. Each try draws direction, row
        // and column in this order, even when the place is then rejected; a daily grid depends on
        // that sequence.
        for (int t = 0; t < 300; ++t) {
            const int di = grid.draw(d);
            const int r = grid.draw(size);
            const int c = grid.draw(size);
            const int dr = dirs[di][0], dc = dirs[di][1];
            // The path is straight and starts inside the grid, so checking its last cell is
            // enough. In a grid of 8, four letters from row 1, column 2 going down-right end at
            // row 4, column 5 and fit; from column 6 they would end at column 9 and are rejected.
            const int er = r + dr * (len - 1), ec = c + dc * (len - 1);
            if (er < 0 || er >= size || ec < 0 || ec >= size)
                continue;
            bool fits = true;
            for (int k = 0; k < len && fits; ++k) {
                const QString &cell = cells[r + dr * k][c + dc * k];
                // Words may cross where they share the same letter. Nothing is written until the
                // whole path has passed, so a failed try leaves the grid unchanged.
                fits = cell.isEmpty() || cell == cand.letters[k];
            }
            if (!fits)
                continue;
            for (int k = 0; k < len; ++k)
                cells[r + dr * k][c + dc * k] = cand.letters[k];
            cand.r = r;
            cand.c = c;
            cand.dr = dr;
            cand.dc = dc;
            placed << cand;
            break;
        }
    }
    // Empty cells are filled with letters of the drawn words, repeats included, so a letter common
    // in the words is as common in the filler and does not give the words away.
    QStringList pool;
    for (const Candidate &cand : std::as_const(candidates))
        pool << cand.letters;
    if (pool.isEmpty())
        pool << QStringLiteral("E");
    for (int r = 0; r < size; ++r)
        for (int c = 0; c < size; ++c)
            if (cells[r][c].isEmpty())
                cells[r][c] = pool[grid.draw(int(pool.size()))];
    // Cut after the grid is filled: a surplus word's letters stay in the grid, but it is not
    // listed. Placement went from long to short, so the shortest words are the ones dropped.
    placed = placed.mid(0, wanted);
    if (placed.size() < 3)
        return emptySearch();

    QJsonArray gridRows, cellRows, wordList;
    for (const QStringList &row : std::as_const(cells)) {
        gridRows.append(row.join(QString()));
        // cells keeps one entry per letter, which the joined row cannot show when a letter takes
        // two UTF-16 units.
        cellRows.append(QJsonArray::fromStringList(row));
    }
    for (const Candidate &cand : std::as_const(placed)) {
        QJsonObject w = copyKeys(cand.word, {"vocab_id", "word", "sub", "tr", "example", "example_tr"});
        // Letter k of text lies at row r + dr * k and column c + dc * k, for k from 0 to len - 1.
        w.insert(QStringLiteral("text"), cand.letters.join(QString()));
        w.insert(QStringLiteral("r"), cand.r);
        w.insert(QStringLiteral("c"), cand.c);
        w.insert(QStringLiteral("dr"), cand.dr);
        w.insert(QStringLiteral("dc"), cand.dc);
        w.insert(QStringLiteral("len"), int(cand.letters.size()));
        w.insert(QStringLiteral("review"), false);
        wordList.append(w);
    }
    return QJsonObject {
        {QStringLiteral("mode"), mode},
        {QStringLiteral("size"), size},
        {QStringLiteral("round"), round},
        {QStringLiteral("grid"), gridRows},
        {QStringLiteral("cells"), cellRows},
        {QStringLiteral("time_ms"), 90000},
        {QStringLiteral("day_key"), 0},
        {QStringLiteral("words"), wordList},
    };
}

QJsonObject offlineFlipDeal(const QJsonObject &pack, const QString &mode, int sizeGiven, int round,
    const QList<qint64> &excludeIds, const QString &day)
{
    // The given size counts only in modes without a fixed number of pairs; marathon grows from 4
    // pairs in round 1 to 12 from round 5 on.
    int pairs = sizeGiven;
    if (mode == QLatin1String("daily"))
        pairs = 8;
    else if (mode == QLatin1String("time"))
        pairs = 6;
    else if (mode == QLatin1String("marathon"))
        pairs = round <= 1 ? 4 : round == 2 ? 6 : round == 3 ? 8 : round == 4 ? 10 : 12;
    const bool daily = mode == QLatin1String("daily");
    const QString seed = daySeed(pack, QString(), day);
    GameRandom random(seedIf(daily, seed));
    const QSet<qint64> excluded = lastIds(excludeIds, 200);

    const WordPool words = wordPool(pack, excluded);
    // Far more words are picked than needed, 64 for 8 pairs and at least 24, so that a theme has a
    // chance to show up several times among them.
    const qsizetype wantPicked = qMax(8 * qMax(pairs, 0), 24);
    QList<QJsonObject> picked;
    SeenWords seen;
    for (const int n : seededShuffle(random, words.pool)) {
        if (picked.size() >= wantPicked)
            break;
        const QJsonObject e = words.at(n);
        const QString w = str(e, "w");
        const QString t = str(e, "t");
        // take comes last in the test, so a word too long for a card does not claim its texts.
        if (w.size() > 22 || t.size() > 36 || !seen.take(w, t))
            continue;
        picked << e;
    }

    QList<int> chosen; // indexes into picked
    // From 8 pairs on, up to 60 percent, rounded up, come from the theme most frequent among the
    // picked words: 5 of 8 pairs, or 8 of 12. Words without a theme are passed over here but can
    // still fill the rest.
    if (pairs >= 8) {
        QList<QString> themeOrder;
        QHash<QString, QList<int>> byTheme;
        for (int n = 0; n < picked.size(); ++n) {
            const QString th = str(picked[n], "th");
            if (th.isEmpty())
                continue;
            // The order of first appearance is kept apart because a QHash has no stable order.
            // With the strict comparison below, a tie goes to the theme met first, so a daily
            // board is repeatable.
            if (!byTheme.contains(th))
                themeOrder << th;
            byTheme[th] << n;
        }
        QString best;
        for (const QString &th : std::as_const(themeOrder))
            if (best.isEmpty() || byTheme[th].size() > byTheme[best].size())
                best = th;
        if (!best.isEmpty())
            chosen = byTheme[best].mid(0, int(std::ceil(0.6 * pairs)));
    }
    for (int n = 0; n < picked.size() && chosen.size() < pairs; ++n)
        if (!chosen.contains(n))
            chosen << n;
    // Back to the order of the draw; otherwise the theme's words would take the lowest pids.
    std::sort(chosen.begin(), chosen.end());
    // Fewer than 4 pairs make no board, so a given size below 4 also ends here.
    if (chosen.size() < 4)
        return QJsonObject {{QStringLiteral("pairs"), QJsonArray()}, {QStringLiteral("cards"), QJsonArray()}};

    QJsonArray pairList;
    QList<QJsonObject> cards;
    for (int pid = 0; pid < chosen.size(); ++pid) {
        QJsonObject word = gameWord(picked[chosen[pid]]);
        QJsonObject pair = copyKeys(word, {"vocab_id", "word", "sub", "tr", "example", "example_tr"});
        pair.insert(QStringLiteral("pid"), pid);
        pair.insert(QStringLiteral("review"), false);
        pairList.append(pair);
        // The two cards of a pair share its pid, which is also the pair's index in pairList.
        cards << QJsonObject {{QStringLiteral("pid"), pid}, {QStringLiteral("side"), QStringLiteral("w")}};
        cards << QJsonObject {{QStringLiteral("pid"), pid}, {QStringLiteral("side"), QStringLiteral("t")}};
    }
    GameRandom cardRandom(seedIf(daily, seed + QStringLiteral(":cards")));
    return QJsonObject {
        {QStringLiteral("mode"), mode},
        {QStringLiteral("size"), int(chosen.size())},
        {QStringLiteral("round"), round},
        {QStringLiteral("pairs"), pairList},
        {QStringLiteral("cards"), toArray(seededShuffle(cardRandom, cards))},
        {QStringLiteral("time_ms"), 60000},
        {QStringLiteral("mistake_budget"), 5},
        {QStringLiteral("day_key"), 0},
    };
}

// Bit g of solved stands for groups[g], so a value of 5 means groups 0 and 2 are solved and gives
// 2.
int OfflineConnectionsRound::solvedCount() const
{
    int n = 0;
    for (int g = 0; g < groups.size(); ++g)
        n += (solved >> g) & 1u;
    return n;
}

// Judges a guess by the unsolved group it hits most and reports the round's state. Once the round
// is done a further guess changes nothing and just gets the final state again. The ids become a
// set, so one sent twice counts once.
QJsonObject OfflineConnectionsRound::guess(const QList<qint64> &ids, const QDateTime &now)
{
    const QSet<qint64> guessed(ids.begin(), ids.end());
    QJsonObject reply;
    bool correct = false;
    bool oneAway = false;
    if (!done()) {
        int best = -1;
        int bestCount = -1;
        for (int g = 0; g < groups.size(); ++g) {
            if ((solved >> g) & 1u)
                continue;
            int count = 0;
            for (const QJsonValue &w : groups[g].value(QStringLiteral("words")).toArray())
                count += guessed.contains(asInt(w.toObject().value(QStringLiteral("vocab_id")), -1)) ? 1 : 0;
            if (count > bestCount) {
                best = g;
                bestCount = count;
            }
        }
        // Three words of one group and one of another give one_away; two and two give a plain
        // miss. Both cost a mistake.
        correct = bestCount == 4;
        oneAway = bestCount == 3;
        if (correct) {
            solved |= 1u << best;
            reply.insert(QStringLiteral("group"), groups[best]);
        } else {
            ++mistakes;
        }
    }
    // These are read after solved and mistakes have changed, so the reply includes the effect of
    // this guess.
    reply.insert(QStringLiteral("correct"), correct);
    reply.insert(QStringLiteral("one_away"), oneAway);
    reply.insert(QStringLiteral("mistakes"), mistakes);
    reply.insert(QStringLiteral("solved"), solvedCount());
    reply.insert(QStringLiteral("done"), done());
    reply.insert(QStringLiteral("failed"), failed());
    if (failed()) {
        QJsonArray reveal;
        for (int g = 0; g < groups.size(); ++g)
            if (!((solved >> g) & 1u))
                reveal.append(groups[g]);
        reply.insert(QStringLiteral("reveal"), reveal);
    }
    if (done()) {
        // A win without mistakes earns 3 stars, one or two mistakes leave 2, more leave 1, and a
        // failed round earns 0.
        const int stars = failed() ? 0 : mistakes == 0 ? 3 : mistakes <= 2 ? 2 : 1;
        const QJsonObject result = OfflineGameScorer::baseResult(stars);
        for (auto it = result.begin(); it != result.end(); ++it)
            reply.insert(it.key(), it.value());
        // At least one second is reported, also when the clock was set back since the start.
        reply.insert(QStringLiteral("ms"), qMax<qint64>(1000, started.msecsTo(now)));
    }
    return reply;
}

// Uses no randomness, so one index can serve many deals of the same pack. Its tiles are positions
// in that pack's words and mean nothing for another pack.
ConnectionsPackIndex connectionsPackIndex(const QJsonObject &pack)
{
    const QJsonValue themesValue = pack.value(QStringLiteral("themes"));
    const QJsonObject themes = themesValue.isObject() ? themesValue.toObject() : QJsonObject();
    const QJsonValue wordsValue = pack.value(QStringLiteral("words"));
    if (!wordsValue.isUndefined() && !wordsValue.isNull() && !wordsValue.isArray())
        throw JsonTypeError("word pack: words is not a list");
    const QJsonArray words = wordsValue.toArray();
    // Tiles are kept as word indexes; only the dealt ones become objects.
    QHash<QString, int> themeSlot;
    themeSlot.reserve(themes.size());
    QList<QList<int>> slotTiles;
    SeenWords seen(words.size());
    const QString thKey = QStringLiteral("th");
    for (qsizetype n = 0; n < words.size(); ++n) {
        const QJsonValue w = words.at(n);
        if (!w.isObject())
            throw JsonTypeError("word pack: a word is not an object");
        const QJsonObject e = w.toObject();
        const QJsonValue th = e.value(thKey);
        if (!th.isString())
            continue;
        const QString theme = th.toString();
        auto slot = themeSlot.constFind(theme);
        if (slot == themeSlot.cend()) {
            // A theme the pack does not list is skipped before its words reach seen, so they do
            // not block the same texts under a listed theme.
            if (!themes.contains(theme))
                continue;
            slot = themeSlot.insert(theme, int(slotTiles.size()));
            slotTiles.append(QList<int>());
        }
        const QString raw = str(e, "r");
        // seen spans the themes, so a repeated text stays with the first word that claimed it and
        // cannot fit two groups.
        if (raw.size() > 20 || !seen.take(raw, str(e, "t")))
            continue;
        slotTiles[*slot] << int(n);
    }
    ConnectionsPackIndex index;
    for (auto it = themeSlot.cbegin(); it != themeSlot.cend(); ++it) {
        const QList<int> &tiles = slotTiles.at(it.value());
        if (tiles.size() >= 4) {
            index.themes << it.key();
            index.tiles.insert(it.key(), tiles);
        }
    }
    // The hash was walked in an unstable order; sorting gives the seeded shuffle of a daily deal
    // the same starting list each time.
    std::sort(index.themes.begin(), index.themes.end());
    return index;
}

std::optional<OfflineConnectionsRound> offlineConnectionsDeal(const QJsonObject &pack, bool daily, const QDateTime &now)
{
    return offlineConnectionsDeal(pack, connectionsPackIndex(pack), daily, now);
}

std::optional<OfflineConnectionsRound> offlineConnectionsDeal(
    const QJsonObject &pack, const ConnectionsPackIndex &index, bool daily, const QDateTime &now)
{
    // One source serves the themes, the colours, the words and the final tile order in turn, so
    // these steps can't be reordered without changing the daily puzzle. The day comes from now,
    // not from the clock.
    GameRandom random(seedIf(daily, daySeed(pack, QStringLiteral("conn:"), todayKey(now))));
    const QJsonValue themesValue = pack.value(QStringLiteral("themes"));
    const QJsonObject themes = themesValue.isObject() ? themesValue.toObject() : QJsonObject();
    const QJsonArray packWordList = pack.value(QStringLiteral("words")).toArray();
    const auto entryAt = [&packWordList](int n) { return packWordList.at(n).toObject(); };
    const QHash<QString, QList<int>> &tilesByTheme = index.tiles;
    QStringList keys = index.themes;
    keys = seededShuffle(random, keys);
    QStringList chosen;
    QSet<QString> families;
    for (const QString &key : std::as_const(keys)) {
        const QJsonValue entry = themes.value(key);
        if (!entry.isArray())
            throw JsonTypeError("word pack: a theme is not a list");
        // Entry 0 of a theme names its family. Taking one theme per family keeps closely related
        // groups out of one puzzle; with fewer than four families there is no deal.
        const QString family = asText(entry.toArray().at(0));
        if (families.contains(family))
            continue;
        families.insert(family);
        chosen << key;
        if (chosen.size() == 4)
            break;
    }
    if (chosen.size() < 4)
        return std::nullopt;
    const QStringList colours = seededShuffle(random,
        QStringList {QStringLiteral("yellow"), QStringLiteral("green"), QStringLiteral("blue"), QStringLiteral("purple")});

    OfflineConnectionsRound round;
    for (int g = 0; g < 4; ++g) {
        const QString &key = chosen[g];
        const QList<int> tiles = tilesByTheme.value(key);
        QStringList posOrder;
        QHash<QString, QList<int>> byPos;
        for (const int n : tiles) {
            const QString pos = str(entryAt(n), "k");
            if (!byPos.contains(pos))
                posOrder << pos;
            byPos[pos] << n;
        }
        // Prefers four words that share one value under "k". With 5, 4 and 2 tiles per value the 5
        // are used; with 3, 3 and 2 none reaches four, so part stays the whole theme.
        std::stable_sort(posOrder.begin(), posOrder.end(),
            [&](const QString &a, const QString &b) { return byPos[a].size() > byPos[b].size(); });
        QList<int> part = tiles;
        for (const QString &pos : std::as_const(posOrder))
            if (byPos[pos].size() >= 4) {
                part = byPos[pos];
                break;
            }
        QJsonArray words;
        for (const int n : seededShuffle(random, part).mid(0, 4)) {
            const QJsonObject t = copyKeys(gameWord(entryAt(n)), {"vocab_id", "word", "sub", "tr"});
            words.append(t);
            // The same tile goes into its group, for judging, and into the flat list, for the
            // board.
            round.tiles << t;
        }
        // The label: entry 2 of a three-entry theme, else entry 1 (packs write both alike).
        const QJsonArray entry = themes.value(key).toArray();
        const QString label = entry.size() >= 3 ? asText(entry.at(2)) : entry.size() >= 2 ? asText(entry.at(1)) : QString();
        round.groups << QJsonObject {{QStringLiteral("theme"), key}, {QStringLiteral("label"), label},
            {QStringLiteral("color"), colours[g]}, {QStringLiteral("words"), words}};
    }
    // The tiles were added group by group, so without this shuffle the board would show the
    // solution.
    round.tiles = seededShuffle(random, round.tiles);
    round.started = now;
    return round;
}
