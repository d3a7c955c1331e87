// The pure word-game rules: random source, word letters, the four deals, stars and Connections.
#include "games/game_random.h"
#include "games/offline_deals.h"
#include "games/offline_game_scorer.h"
#include "games_fixture.h"
#include "support/qv_test.h"
#include "ui/values/json_values.h"

#include <QJsonDocument>
#include <QSet>

using namespace gamestest;

// Feeds small packs from the fixture helpers to the dealers and the scorer and checks what comes
// back. The tests build on each other in subject: first the text hash and the generator seeded
// from it, then shuffling and word letters, then whole deals that rest on them, and scores and
// Connections guesses. Random modes are checked by rules that hold for any draw, in places over
// repeated runs, while daily deals depend on a date and can be compared exactly. Each test makes
// its own packs and generators, so they can run in any order.
class WordGameRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hash();
    void draws_data();
    void draws();
    void shuffles_data();
    void shuffles();
    void normalize_data();
    void normalize();
    void rainOptions_data();
    void rainOptions();
    void searchGrid_data();
    void searchGrid();
    void connectionsFamilies();
    void connectionsFewThemes();
    void flipSizes_data();
    void flipSizes();
    void excludeKeepsLastIds_data();
    void excludeKeepsLastIds();
    void dailySameEverywhere_data();
    void dailySameEverywhere();
    void dailyDealsPinned_data();
    void dailyDealsPinned();
    void malformedPack();
    void repeatedIdsRefused_data();
    void repeatedIdsRefused();
    void stars_data();
    void stars();
    void queueScore_data();
    void queueScore();
    void idsNoIntegerHolds();
    void connectionsGuesses();
    void connectionsSolvedFast();
};

// The generator starts from the text's 32-bit FNV-1a hash with the lowest bit set: for "a" the
// hash 3826002220 is even, so the state becomes 3826002221.
void WordGameRulesTest::hash()
{
    QCOMPARE(fnv1a32(QStringLiteral("a")), 0xE40C292Cu);
    QCOMPARE(GameRandom(QStringLiteral("a")).state(), 3826002221u);
    QCOMPARE(fnv1a32(QStringLiteral("rain:de:A1:2026-03-01")), 0x680E4612u);
    QCOMPARE(GameRandom(QStringLiteral("rain:de:A1:2026-03-01")).state(), 0x680E4613u);
    GameRandom a(QStringLiteral("a"));
    const quint32 states[] = {1142853273u, 745630623u, 559147230u};
    for (const quint32 s : states) {
        // Each draw takes one xorshift step with shifts 13, 17 and 5: 0xE40C292D becomes
        // 0x6129892D, then 0x6129B9B9, then 0x441E8E99, which is 1142853273. A bound of 1 leaves
        // only 0 to return, but the state still moves on.
        a.draw(1);
        QCOMPARE(a.state(), s);
    }
    // Every seeded start is odd, the empty text's hash included.
    QVERIFY(GameRandom(QString()).state() & 1u);
}

// A draw is the new state modulo the bound: 1142853273, 745630623 and 559147230 give 3, 3 and 0
// for bound 10. A bound of 0 is raised to 1, which avoids a division by zero and yields 0 each
// time.
void WordGameRulesTest::draws_data()
{
    QTest::addColumn<QString>("seed");
    QTest::addColumn<int>("bound");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("a, 10") << "a" << 10 << QList<int> {3, 3, 0, 8, 7};
    QTest::newRow("rain 2026, 100") << "rain:de:A1:2026-03-01" << 100 << QList<int> {53, 33, 14};
    QTest::newRow("bound 0 counts as 1") << "a" << 0 << QList<int> {0, 0, 0};
}

void WordGameRulesTest::draws()
{
    QFETCH(QString, seed);
    QFETCH(int, bound);
    QFETCH(QList<int>, expected);
    // One generator serves the whole list, so each number depends on the draws before it.
    GameRandom random(seed);
    QList<int> got;
    for (qsizetype k = 0; k < expected.size(); ++k)
        got << random.draw(bound);
    QCOMPARE(got, expected);
}

// The shuffle goes from the last place down and swaps place i with place draw(i + 1). For the 2026
// seed the first state is 3108157653, so draw(10) gives 3 and value 3 lands last. The next state,
// 626364633, gives 3 for bound 9; place 3 now holds the 9 swapped there before, and that goes to
// place 8.
void WordGameRulesTest::shuffles_data()
{
    QTest::addColumn<QString>("seed");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("rain 2025") << "rain:de:A1:2025-03-01" << QList<int> {5, 4, 6, 7, 2, 0, 3, 1};
    QTest::newRow("rain 2026") << "rain:de:A1:2026-03-01" << QList<int> {2, 8, 5, 7, 1, 0, 4, 6, 9, 3};
}

void WordGameRulesTest::shuffles()
{
    QFETCH(QString, seed);
    QFETCH(QList<int>, expected);
    // The list starts as 0, 1, 2 and so on, so each value in the result names the place it came
    // from.
    QList<int> list;
    for (int k = 0; k < expected.size(); ++k)
        list << k;
    GameRandom random(seed);
    QCOMPARE(seededShuffle(random, list), expected);
}

// An empty list means that the word cannot be played. Bracketed text and hyphens are dropped and
// the rest is kept, but a digit or a mix of Han and Latin letters rejects the whole word.
void WordGameRulesTest::normalize_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("letters");
    QTest::newRow("article in brackets") << "Haus (das)" << "de" << QStringList {"H", "A", "U", "S"};
    // Upper case follows the word's language: in Turkish, i becomes the dotted capital U+0130 and
    // only the dotless letter becomes a plain I. Upper-casing without the language would turn both
    // into I.
    QTest::newRow("turkish dotted i") << "istanbul" << "tr"
                                      << QStringList {QString(QChar(0x130)), "S", "T", "A", "N", "B", "U", "L"};
    QTest::newRow("turkish dotless i") << QString("k\u0131z") << "tr" << QStringList {"K", "I", "Z"};
    QTest::newRow("digit") << "Haus1" << "de" << QStringList {};
    QTest::newRow("han and latin") << QString("\u4E2Da") << "zh" << QStringList {};
    QTest::newRow("han") << QString("\u4E2D\u6587") << "zh" << QStringList {QString("\u4E2D"), QString("\u6587")};
    QTest::newRow("hyphen") << "E-Mail" << "de" << QStringList {"E", "M", "A", "I", "L"};
    QTest::newRow("only marks") << " - ." << "de" << QStringList {};
}

void WordGameRulesTest::normalize()
{
    QFETCH(QString, word);
    QFETCH(QString, lang);
    QFETCH(QStringList, letters);
    QCOMPARE(normalizeGameWord(word, lang), letters);
}

// Eight words are enough for a rain round; seven give an empty item list, not an error. With 30
// words the mode sets the length, 20 for classic and 24 for daily.
void WordGameRulesTest::rainOptions_data()
{
    QTest::addColumn<int>("words");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("items");
    QTest::newRow("8 words") << 8 << "classic" << 8;
    QTest::newRow("7 words") << 7 << "classic" << 0;
    QTest::newRow("classic takes 20") << 30 << "classic" << 20;
    QTest::newRow("daily takes 24") << 30 << "daily" << 24;
}

void WordGameRulesTest::rainOptions()
{
    QFETCH(int, words);
    QFETCH(QString, mode);
    QFETCH(int, items);
    const QJsonObject deal = offlineRainDeal(pack(words), mode, 1, {});
    const QJsonArray list = deal.value("items").toArray();
    QCOMPARE(list.size(), items);
    // The ids of the whole round are gathered first, because an item's options may name words that
    // come later in the list.
    QSet<qint64> dealt;
    for (const QJsonValue &v : list)
        dealt.insert(asInt(v.toObject().value("vocab_id")));
    for (const QJsonValue &v : list) {
        const QJsonObject item = v.toObject();
        QSet<qint64> opts;
        for (const QJsonValue &o : item.value("opts").toArray())
            opts.insert(asInt(o));
        // A set drops repeats, so a size of four means four different ids.
        QCOMPARE(opts.size(), 4);
        QVERIFY(opts.contains(asInt(item.value("vocab_id"))));
        // A subset test: the wrong answers, too, must be words dealt in this round.
        QVERIFY(dealt.contains(opts));
        // Compared as a JSON value, so a missing key fails; toBool() would read it as false.
        QCOMPARE(item.value("review"), QJsonValue(false));
    }
    if (items > 0) {
        QCOMPARE(deal.value("hearts").toInt(), 3);
        QCOMPARE(deal.value("speed").toObject().value("start_ms").toInt(), 9000);
    }
}

// The last column is the most words a grid may hold for its level and size. The test accepts any
// count from three up to it, so it does not depend on how many words find a place in a random
// grid.
void WordGameRulesTest::searchGrid_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("maxWords");
    QTest::newRow("A1 size 8") << "A1" << 8 << 6;
    QTest::newRow("A1 size 6") << "A1" << 6 << 4;
    QTest::newRow("B2 size 10") << "B2" << 10 << 8;
}

void WordGameRulesTest::searchGrid()
{
    QFETCH(QString, level);
    QFETCH(int, size);
    QFETCH(int, maxWords);
    // Longer words too, which a small grid must leave out.
    QJsonObject p = pack(40, level);
    QJsonArray words = p.value("words").toArray();
    // Donnerstag has 10 letters and Telefon 7: at size 6 neither fits, at size 8 only Telefon, at
    // size 10 both.
    words.append(word(900, "Donnerstag", "thursday"));
    words.append(word(901, "Telefon", "phone"));
    // value() returned a copy, so the longer array has to be put back into the pack.
    p.insert("words", words);
    QSet<QString> candidateLetters;
    for (const QJsonValue &w : words)
        for (const QString &l : normalizeGameWord(w.toObject().value("r").toString(), "de"))
            candidateLetters.insert(l);
    // Classic grids are random, so twenty are checked instead of one.
    for (int run = 0; run < 20; ++run) {
        const QJsonObject deal = offlineSearchDeal(p, "classic", size, 1, {});
        const QJsonArray cells = deal.value("cells").toArray();
        QCOMPARE(cells.size(), size);
        const QJsonArray list = deal.value("words").toArray();
        QVERIFY(list.size() >= 3);
        QVERIFY(list.size() <= maxWords);
        for (const QJsonValue &v : list) {
            const QJsonObject w = v.toObject();
            const int len = w.value("len").toInt();
            QVERIFY(len <= size);
            const int dr = w.value("dr").toInt(), dc = w.value("dc").toInt();
            // A1 words run only to the right or downwards; for B2 the test leaves the direction
            // open.
            if (level == "A1")
                QVERIFY((dr == 0 && dc == 1) || (dr == 1 && dc == 0));
            QString spelled;
            // Reads the word back from the grid, starting at row r, column c and moving by dr and
            // dc per letter: r 2, c 1, dr 0, dc 1 and len 4 cover columns 1 to 4 of row 2. Done
            // for each word, this also shows that crossing words agree on the cells they share.
            for (int k = 0; k < len; ++k)
                spelled += cells[w.value("r").toInt() + dr * k].toArray()[w.value("c").toInt() + dc * k].toString();
            QCOMPARE(spelled, w.value("text").toString());
        }
        // Filler cells are held to the same rule as word cells: their letters must occur in the
        // pack's own words, so no letter foreign to the list turns up.
        for (const QJsonValue &row : cells)
            for (const QJsonValue &cell : row.toArray())
                QVERIFY2(candidateLetters.contains(cell.toString()), qPrintable(cell.toString()));
    }
}

void WordGameRulesTest::connectionsFamilies()
{
    // t1 and t2 share the family "animals": at most one of them is ever dealt.
    const QJsonObject p = themedPack({{"t1", "animals"}, {"t2", "animals"}, {"t3", "food"}, {"t4", "home"},
        {"t5", "time"}});
    // Five themes in four families leave only one shape: t3, t4, t5 and either t1 or t2. A deal
    // that ignored families would put t1 and t2 together in three of the five possible choices, so
    // thirty runs would almost surely show it.
    for (int run = 0; run < 30; ++run) {
        const auto round = offlineConnectionsDeal(p, false, QDateTime::currentDateTime());
        QVERIFY(round);
        QCOMPARE(round->groups.size(), 4);
        QCOMPARE(round->tiles.size(), 16);
        QSet<QString> themes;
        for (const QJsonObject &g : round->groups) {
            themes.insert(g.value("theme").toString());
            QCOMPARE(g.value("words").toArray().size(), 4);
            QCOMPARE(g.value("label").toString(), g.value("theme").toString() + "-label");
        }
        QVERIFY(!(themes.contains("t1") && themes.contains("t2")));
        QVERIFY(!round->tiles.first().contains("pos"));
    }
}

// Both packs have four themes and still cannot fill a round, the first for want of a fourth
// family, the second for want of a fourth word in each theme. The dealer then returns an empty
// result, not a smaller round.
void WordGameRulesTest::connectionsFewThemes()
{
    // Three families only: no round.
    QVERIFY(!offlineConnectionsDeal(themedPack({{"t1", "a"}, {"t2", "a"}, {"t3", "b"}, {"t4", "c"}}), true,
        QDateTime::currentDateTime()));
    // A theme with three words does not count.
    QVERIFY(!offlineConnectionsDeal(themedPack({{"t1", "a"}, {"t2", "b"}, {"t3", "c"}, {"t4", "d"}}, 3), false,
        QDateTime::currentDateTime()));
}

// In the classic rows the asked size is cut to what the pack can fill: 10 words at size 12 give 10
// pairs, and 3 words give none. Daily deals 8 pairs although 4 are asked for, and time deals 6
// although 10 are. Marathon grows with the round, from 6 pairs in round 2 to 12 in round 7.
void WordGameRulesTest::flipSizes_data()
{
    QTest::addColumn<int>("words");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("round");
    QTest::addColumn<int>("pairs");
    QTest::newRow("marathon round 7") << 40 << "marathon" << 6 << 7 << 12;
    QTest::newRow("marathon round 2") << 40 << "marathon" << 6 << 2 << 6;
    QTest::newRow("daily") << 40 << "daily" << 4 << 1 << 8;
    QTest::newRow("time") << 40 << "time" << 10 << 1 << 6;
    QTest::newRow("10 words at 12") << 10 << "classic" << 12 << 1 << 10;
    QTest::newRow("3 words") << 3 << "classic" << 6 << 1 << 0;
}

void WordGameRulesTest::flipSizes()
{
    QFETCH(int, words);
    QFETCH(QString, mode);
    QFETCH(int, size);
    QFETCH(int, round);
    QFETCH(int, pairs);
    const QJsonObject deal = offlineFlipDeal(pack(words), mode, size, round, {});
    QCOMPARE(deal.value("pairs").toArray().size(), pairs);
    QCOMPARE(deal.value("cards").toArray().size(), 2 * pairs);
    if (pairs > 0) {
        // The deal reports the pairs it really holds, not the number asked for, so the 10-word row
        // must say 10 and not 12.
        QCOMPARE(deal.value("size").toInt(), pairs);
        // Groups the cards by pid. As there are 2 * pairs cards in all, finding exactly one t and
        // one w under each pid also proves that there are as many pids as pairs. The sides are
        // sorted because card order is not fixed.
        QMap<int, QStringList> sides;
        for (const QJsonValue &c : deal.value("cards").toArray())
            sides[c.toObject().value("pid").toInt()] << c.toObject().value("side").toString();
        for (auto it = sides.begin(); it != sides.end(); ++it) {
            it.value().sort();
            QCOMPARE(it.value(), QStringList({"t", "w"}));
        }
    }
}

// The limit is how many ids from the end of the exclude list the game takes into account; it
// differs per game.
void WordGameRulesTest::excludeKeepsLastIds_data()
{
    QTest::addColumn<QString>("game");
    QTest::addColumn<int>("limit");
    QTest::newRow("rain 400") << "rain" << 400;
    QTest::newRow("search 300") << "search" << 300;
    QTest::newRow("flip 200") << "flip" << 200;
}

void WordGameRulesTest::excludeKeepsLastIds()
{
    QFETCH(QString, game);
    QFETCH(int, limit);
    // Words 1..30 are playable; the exclude list names ids 1..30 first and then `limit` ids the
    // pack does not have, so only those last ones count and 1..30 come back.
    QList<qint64> exclude;
    for (qint64 id = 1; id <= 30; ++id)
        exclude << id;
    for (qint64 id = 0; id < limit; ++id)
        exclude << 10000 + id;
    const QJsonObject p = pack(30);
    const char *list = game == "rain" ? "items" : game == "search" ? "words" : "pairs";
    // The dealers differ in their arguments, so this picks the right one and returns only how many
    // entries it dealt.
    auto dealt = [&](const QList<qint64> &ids) {
        const QJsonObject deal = game == "rain" ? offlineRainDeal(p, "classic", 1, ids)
            : game == "search"                  ? offlineSearchDeal(p, "classic", 8, 1, ids)
                                                : offlineFlipDeal(p, "classic", 6, 1, ids);
        return deal.value(list).toArray().size();
    };
    QVERIFY(dealt(exclude) > 0);
    // One more id of the pack at the end: still counted, the rest of the list too.
    QCOMPARE(dealt(exclude.mid(0, 30)), 0);
}

void WordGameRulesTest::dailySameEverywhere_data()
{
    QTest::addColumn<QString>("game");
    QTest::newRow("rain") << "rain";
    QTest::newRow("search") << "search";
    QTest::newRow("flip") << "flip";
    QTest::newRow("connections") << "connections";
}

void WordGameRulesTest::dailySameEverywhere()
{
    QFETCH(QString, game);
    const QJsonObject p = themedPack({{"t1", "a"}, {"t2", "b"}, {"t3", "c"}, {"t4", "d"}, {"t5", "e"}, {"t6", "f"}}, 6);
    const QDateTime day(QDate(2026, 3, 1), QTime(9, 0));
    // Turns a deal of any of the four games into bytes, so that one comparison covers both content
    // and order. The date comes from the given time, not from the clock, and the exclude ids 3 and
    // 4 are the same in each call that takes them.
    auto deal = [&](const QString &mode, const QDateTime &at) -> QByteArray {
        const QString key = todayKey(at);
        QJsonObject d;
        if (game == "rain")
            d = offlineRainDeal(p, mode, 1, {3, 4}, key);
        else if (game == "search")
            d = offlineSearchDeal(p, mode, 8, 1, {3, 4}, key);
        else if (game == "flip")
            d = offlineFlipDeal(p, mode, 6, 1, {3, 4}, key);
        else {
            // Connections takes the time itself instead of a key and does not return plain JSON,
            // so its groups and tiles are put into one array to be compared like the other deals.
            const auto round = offlineConnectionsDeal(p, mode == "daily", at);
            QJsonArray groups;
            for (const QJsonObject &g : round->groups)
                groups.append(g);
            for (const QJsonObject &t : round->tiles)
                groups.append(t);
            d.insert("all", groups);
        }
        return QJsonDocument(d).toJson(QJsonDocument::Compact);
    };
    // 09:00 and 10:00 fall on the same date, so the deals must match byte for byte; the check
    // after it makes sure that the next date gives another deal.
    QCOMPARE(deal("daily", day), deal("daily", day.addSecs(3600)));
    QVERIFY(deal("daily", day) != deal("daily", day.addDays(1)));
    // Random modes differ from call to call (a few tries, as two draws may agree by chance).
    bool differs = false;
    for (int k = 0; k < 5 && !differs; ++k)
        differs = deal("classic", day) != deal("classic", day);
    QVERIFY(differs);
}

// Rain is written as vocab_id:options, search as eight grid rows and then id@row,column, flip as
// eight vocab ids and then sixteen cards of pid and side. Order counts throughout, so one random
// draw more or fewer in a dealer changes the text from there on. Adjacent literals join without a
// gap, so each piece but the last ends with a space.
void WordGameRulesTest::dailyDealsPinned_data()
{
    QTest::addColumn<QString>("game");
    QTest::addColumn<QString>("expected");
    QTest::newRow("rain") << "rain"
                          << "35:36,27,31,35 28:35,11,21,28 31:19,31,23,21 23:7,35,30,23 21:11,14,21,10 11:36,31,32,11 "
                             "5:5,8,14,15 19:23,19,32,27 26:7,5,26,28 29:11,5,29,30 2:15,2,36,5 25:25,2,8,36 "
                             "27:27,19,26,36 17:36,28,17,5 36:5,32,36,13 30:11,8,35,30 1:21,8,1,5 32:10,32,14,17 "
                             "8:10,8,2,25 13:13,31,7,17 10:21,35,23,10 15:15,21,36,29 7:31,2,14,7 14:1,13,7,14";
    QTest::newRow("search") << "search"
                            << "KBSOKARB UORLFSLK ALARUALK IOKUKTRB KLKLAAUE KOLOEKMN FULOIAIE LRLOURLK "
                               "7@0,2 19@6,0 11@2,1 9@1,4 24@3,6 36@3,7";
    QTest::newRow("flip") << "flip"
                          << "20 6 15 10 5 18 21 14 4t 0w 7w 4w 2w 3t 6w 3w 6t 1w 2t 5w 7t 1t 5t 0t";
}

// A daily round is the same on every device, whichever version of the app deals it: the words,
// their order and every draw after them stay as they were dealt before.
void WordGameRulesTest::dailyDealsPinned()
{
    QFETCH(QString, game);
    QFETCH(QString, expected);
    // Themed words (flip's daily round takes most from one theme), two of them excluded.
    const QJsonObject p = themedPack({{"t1", "a"}, {"t2", "b"}, {"t3", "c"}}, 12);
    const QList<qint64> exclude {3, 4};
    QStringList got;
    if (game == "rain") {
        for (const QJsonValue &item : offlineRainDeal(p, "daily", 1, exclude, "2026-03-01").value("items").toArray()) {
            QStringList opts;
            for (const QJsonValue &o : item["opts"].toArray())
                opts << QString::number(asInt(o));
            got << QString::number(asInt(item["vocab_id"])) + ":" + opts.join(",");
        }
    } else if (game == "search") {
        const QJsonObject deal = offlineSearchDeal(p, "daily", 8, 1, exclude, "2026-03-01");
        // Under grid each row is one string, while cells, read in the search test above, holds it
        // as an array of letters.
        for (const QJsonValue &row : deal.value("grid").toArray())
            got << row.toString();
        for (const QJsonValue &w : deal.value("words").toArray())
            got << QStringLiteral("%1@%2,%3").arg(asInt(w["vocab_id"])).arg(asInt(w["r"])).arg(asInt(w["c"]));
    } else {
        const QJsonObject deal = offlineFlipDeal(p, "daily", 8, 1, exclude, "2026-03-01");
        for (const QJsonValue &pair : deal.value("pairs").toArray())
            got << QString::number(asInt(pair["vocab_id"]));
        // pid numbers the pairs within the round, here 0 to 7, and is not a vocab id.
        for (const QJsonValue &card : deal.value("cards").toArray())
            got << QString::number(asInt(card["pid"])) + card["side"].toString();
    }
    QCOMPARE(got.join(' '), expected);
}

// An entry that is not an object stops the deal, although the ten good words would be enough for a
// round. An id of the wrong type inside a proper entry must lead to the same error.
void WordGameRulesTest::malformedPack()
{
    QJsonObject p = pack(10);
    QJsonArray words = p.value("words").toArray();
    words.append(QStringLiteral("not a word"));
    p.insert("words", words);
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, offlineRainDeal(p, "classic", 1, {}));
    QJsonObject badId = pack(10);
    QJsonArray w2 = badId.value("words").toArray();
    QJsonObject first = w2[0].toObject();
    first.insert("i", "x1");
    w2[0] = first;
    badId.insert("words", w2);
    // A rain deal builds option lists from the ids and needs them all to be integers.
    bool threw = false;
    // Classic deals are random, so up to ten tries are allowed and the first type error ends them.
    // Only JsonTypeError is caught, so another kind of exception does not count as a pass.
    for (int k = 0; k < 10 && !threw; ++k) {
        try {
            offlineRainDeal(badId, "classic", 1, {});
        } catch (const JsonTypeError &) {
            threw = true;
        }
    }
    QVERIFY(threw);
}

// Two words may not share an id, and ids are compared as numbers, so 1 and 1.0 clash. An id that
// is text is not taken for a repeat and gets through the pack check.
void WordGameRulesTest::repeatedIdsRefused_data()
{
    QTest::addColumn<QJsonValue>("secondId"); // the second word's id; the first word's is 1
    QTest::addColumn<bool>("refused");
    QTest::newRow("the first word's id") << QJsonValue(1) << true;
    QTest::newRow("the first word's id with a fraction part of zero") << QJsonValue(1.0) << true;
    QTest::newRow("an id of its own") << QJsonValue(999) << false;
    QTest::newRow("no readable id") << QJsonValue("x") << false;
}

void WordGameRulesTest::repeatedIdsRefused()
{
    QFETCH(QJsonValue, secondId);
    QFETCH(bool, refused);
    QJsonObject p = pack(12);
    QJsonArray words = p.value("words").toArray();
    QJsonObject second = words[1].toObject();
    second.insert("i", secondId);
    words[1] = second;
    p.insert("words", words);
    // The check on its own and three dealers must all refuse the pack, so a repeated id is caught
    // whichever of them meets it first. The return keeps these rows away from the checks for
    // accepted packs.
    if (refused) {
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, checkWordPack(p));
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, offlineRainDeal(p, "daily", 1, {}, "2026-03-01"));
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, offlineFlipDeal(p, "daily", 4, 1, {}, "2026-03-01"));
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, offlineSearchDeal(p, "daily", 8, 1, {}, "2026-03-01"));
        return;
    }
    checkWordPack(p);
    // The text id ends here, because a rain deal needs integer ids. isDouble() is true for whole
    // numbers as well, so the row with 999 goes on to a real deal.
    if (!secondId.isDouble())
        return;
    // Every rain item offers four different answers, its own among them.
    const QJsonArray items = offlineRainDeal(p, "daily", 1, {}, "2026-03-01").value("items").toArray();
    QVERIFY(!items.isEmpty());
    for (const QJsonValue &item : items) {
        QSet<qint64> opts;
        for (const QJsonValue &o : item["opts"].toArray())
            opts.insert(asInt(o));
        QCOMPARE(opts.size(), 4);
        QVERIFY(opts.contains(asInt(item["vocab_id"])));
    }
}

// Several rows sit on the two sides of a limit: 22 and 21 correct, 40 and 39 correct, 54000 and
// 54001 ms. A finished game in these rows gets at least one star, even when the body has no
// correct key at all.
void WordGameRulesTest::stars_data()
{
    QTest::addColumn<QString>("game");
    QTest::addColumn<QJsonObject>("body");
    QTest::addColumn<int>("stars");
    QTest::newRow("rain daily 22") << "rain" << QJsonObject {{"mode", "daily"}, {"correct", 22}} << 3;
    QTest::newRow("rain daily 21") << "rain" << QJsonObject {{"mode", "daily"}, {"correct", 21}} << 2;
    QTest::newRow("rain daily 13") << "rain" << QJsonObject {{"mode", "daily"}, {"correct", 13}} << 1;
    QTest::newRow("rain classic 40") << "rain" << QJsonObject {{"mode", "classic"}, {"correct", 40}} << 3;
    QTest::newRow("rain classic 39") << "rain" << QJsonObject {{"mode", "classic"}, {"correct", 39}} << 2;
    QTest::newRow("rain nothing") << "rain" << QJsonObject {{"mode", "classic"}} << 1;
    QTest::newRow("search 54000") << "search" << QJsonObject {{"mode", "classic"}, {"size", 8}, {"hints", 0}, {"ms", 54000}} << 3;
    QTest::newRow("search 54001") << "search" << QJsonObject {{"mode", "classic"}, {"size", 8}, {"hints", 0}, {"ms", 54001}} << 2;
    // Hints weigh more than speed: at 1000 ms, far below the limit, one hint still costs the third
    // star and two hints leave only one.
    QTest::newRow("search one hint") << "search" << QJsonObject {{"mode", "classic"}, {"size", 8}, {"hints", 1}, {"ms", 1000}} << 2;
    QTest::newRow("search two hints") << "search" << QJsonObject {{"mode", "classic"}, {"size", 8}, {"hints", 2}, {"ms", 1000}} << 1;
    QTest::newRow("search size 7 counts 6") << "search" << QJsonObject {{"mode", "classic"}, {"size", 7}, {"ms", 54000}} << 3;
    QTest::newRow("search time 14") << "search" << QJsonObject {{"mode", "time"}, {"found", 14}} << 3;
    // Flip compares moves with pairs: 9 moves for 6 pairs and 12 for the daily 8 are both 1.5 per
    // pair and give three stars. Blind is more lenient, with two stars for the 15 moves that earn
    // one in classic. Marathon goes by matched pairs, so 999 moves do no harm there.
    QTest::newRow("flip 9 moves") << "flip" << QJsonObject {{"mode", "classic"}, {"size", 6}, {"moves", 9}} << 3;
    QTest::newRow("flip 14 moves") << "flip" << QJsonObject {{"mode", "classic"}, {"size", 6}, {"moves", 14}} << 2;
    QTest::newRow("flip 15 moves") << "flip" << QJsonObject {{"mode", "classic"}, {"size", 6}, {"moves", 15}} << 1;
    QTest::newRow("flip blind 15") << "flip" << QJsonObject {{"mode", "blind"}, {"size", 6}, {"moves", 15}} << 2;
    QTest::newRow("flip size 0") << "flip" << QJsonObject {{"mode", "classic"}, {"size", 0}, {"moves", 1}} << 1;
    QTest::newRow("flip marathon 30") << "flip" << QJsonObject {{"mode", "marathon"}, {"matched", 30}, {"moves", 999}} << 3;
    QTest::newRow("flip daily counts 8") << "flip" << QJsonObject {{"mode", "daily"}, {"size", 2}, {"moves", 12}} << 3;
}

void WordGameRulesTest::stars()
{
    QFETCH(QString, game);
    QFETCH(QJsonObject, body);
    QFETCH(int, stars);
    const QJsonObject result = OfflineGameScorer::scoreFinish(game, body);
    QCOMPARE(result.value("stars").toInt(), stars);
    QCOMPARE(result.value("points").toInt(), 0);
    QCOMPARE(result.value("new_best"), QJsonValue(false));
    // isNull() is false for a missing key, so my_rank has to be present and null.
    QVERIFY(result.value("board").toObject().value("my_rank").isNull());
    QVERIFY(!result.contains("pending"));
}

// Classic search counts down from 100000 so that fewer hints rank higher; two hints take off 300.
// In time mode the number of found words is the score. The qint64 casts are needed because QtTest
// wants values of exactly the column's type.
void WordGameRulesTest::queueScore_data()
{
    QTest::addColumn<QString>("game");
    QTest::addColumn<QJsonObject>("body");
    QTest::addColumn<qint64>("score");
    QTest::newRow("search no hint") << "search" << QJsonObject {{"mode", "classic"}} << qint64(100000);
    QTest::newRow("search two hints") << "search" << QJsonObject {{"mode", "classic"}, {"hints", 2}} << qint64(99700);
    QTest::newRow("search time") << "search" << QJsonObject {{"mode", "time"}, {"found", 9}} << qint64(9);
    QTest::newRow("rain") << "rain" << QJsonObject {{"score", 230}} << qint64(230);
    QTest::newRow("flip") << "flip" << QJsonObject {{"matched", 7}} << qint64(7);
}

void WordGameRulesTest::queueScore()
{
    QFETCH(QString, game);
    QFETCH(QJsonObject, body);
    QFETCH(qint64, score);
    QCOMPARE(OfflineGameScorer::queueScore(game, body), score);
    // A missing correct key counts as nothing, as the stars rows show, but one of the wrong type
    // is an error.
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, OfflineGameScorer::scoreFinish("rain", QJsonObject {{"correct", "many"}}));
}

namespace {

// Returns the ids in the group's own word order, in the form that guess() takes.
QList<qint64> idsOf(const QJsonObject &group)
{
    QList<qint64> ids;
    for (const QJsonValue &w : group.value("words").toArray())
        ids << asInt(w.toObject().value("vocab_id"));
    return ids;
}

} // namespace

void WordGameRulesTest::connectionsGuesses()
{
    // The deal and the guesses both get their time as an argument, so the elapsed time is exact
    // and the test never waits.
    const QDateTime start(QDate(2026, 3, 1), QTime(10, 0));
    auto round = offlineConnectionsDeal(themedPack({{"t1", "a"}, {"t2", "b"}, {"t3", "c"}, {"t4", "d"}}), false, start);
    QVERIFY(round);
    // Copied before the first guess, so the ids used below stay the same whatever guess() does to
    // the round.
    const QList<QJsonObject> groups = round->groups;
    // Three words of one group and one of another make the near miss that one_away reports; it is
    // still a mistake.
    QList<qint64> oneAway = idsOf(groups[0]).mid(0, 3);
    oneAway << idsOf(groups[1]).first();
    QJsonObject reply = round->guess(oneAway, start);
    QCOMPARE(reply.value("one_away"), QJsonValue(true));
    QCOMPARE(reply.value("correct"), QJsonValue(false));
    QCOMPARE(reply.value("mistakes").toInt(), 1);
    // Repeating the same wrong guess is counted again, so the total rises to 2.
    reply = round->guess(oneAway, start);
    QCOMPARE(reply.value("mistakes").toInt(), 2);
    reply = round->guess(idsOf(groups[2]), start);
    QCOMPARE(reply.value("correct"), QJsonValue(true));
    QCOMPARE(reply.value("group").toObject().value("theme"), groups[2].value("theme"));
    QCOMPARE(reply.value("solved").toInt(), 1);
    // The third and fourth mistakes. The correct guess in between did not reset the count, so the
    // fourth ends the round without stars. One group was solved, which leaves three to reveal.
    round->guess(oneAway, start);
    reply = round->guess(oneAway, start);
    QCOMPARE(reply.value("failed"), QJsonValue(true));
    QCOMPARE(reply.value("done"), QJsonValue(true));
    QCOMPARE(reply.value("stars").toInt(), 0);
    QCOMPARE(reply.value("reveal").toArray().size(), 3);

    // Solved with three mistakes: one star.
    auto second = offlineConnectionsDeal(themedPack({{"t1", "a"}, {"t2", "b"}, {"t3", "c"}, {"t4", "d"}}), false, start);
    // These ids come from the first deal, but both packs are built alike and the guess mixes two
    // themes, so it is wrong here too. Three mistakes stay one short of losing.
    for (int k = 0; k < 3; ++k)
        second->guess(oneAway, start);
    for (int g = 0; g < 4; ++g)
        reply = second->guess(idsOf(second->groups[g]), start.addSecs(30));
    QCOMPARE(reply.value("done"), QJsonValue(true));
    QCOMPARE(reply.value("failed"), QJsonValue(false));
    QCOMPARE(reply.value("stars").toInt(), 1);
    // Measured from the deal to the last guess: 30 seconds, or 30000 ms.
    QCOMPARE(reply.value("ms").toInt(), 30000);
}

// Four correct guesses without a mistake give three stars. The 500 ms they took are reported as
// 1000, so such a short time is raised to a full second.
void WordGameRulesTest::connectionsSolvedFast()
{
    const QDateTime start(QDate(2026, 3, 1), QTime(10, 0));
    auto round = offlineConnectionsDeal(themedPack({{"t1", "a"}, {"t2", "b"}, {"t3", "c"}, {"t4", "d"}}), true, start);
    QJsonObject reply;
    for (int g = 0; g < 4; ++g)
        reply = round->guess(idsOf(round->groups[g]), start.addMSecs(500));
    QCOMPARE(reply.value("stars").toInt(), 3);
    QCOMPARE(reply.value("ms").toInt(), 1000);
}

// A damaged pack whose ids no integer holds: such a word is never taken for an excluded one, and
// a deal that would hand it out stops with a type error instead of an id made up by the cast.
void WordGameRulesTest::idsNoIntegerHolds()
{
    QJsonObject p = pack(30);
    QJsonArray words = p.value("words").toArray();
    for (qsizetype k = 0; k < words.size(); ++k) {
        QJsonObject w = words[k].toObject();
        // qint64 ends near 9.2e18 on both sides, so neither value fits. Even places get the
        // negative one and odd places the huge one, which covers both ends of the range.
        w.insert("i", k % 2 ? 1e300 : -1e19);
        words[k] = w;
    }
    p.insert("words", words);
    // The excluded id is the smallest qint64, which a plain cast of such a value commonly yields.
    // A dealer that relied on the cast would take the words for excluded and return an empty deal
    // instead of throwing.
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, offlineRainDeal(p, "classic", 1, {std::numeric_limits<qint64>::min()}));
}

// The moc output is included after this because the Q_OBJECT class is defined in the source file
// itself and not in a header.
QV_TEST(WordGameRulesTest)
#include "word_game_rules_test.moc"
