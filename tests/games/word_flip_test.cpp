// Word flip: deals, the preview, taps, matches and misses, the blind lone card, the clock, rounds,
// the finish, the views' rules, the lobby and its leaderboard sheet.
#include "core/clock.h"
#include "game_screen_fixture.h"
#include "games/flip_game_page.h"
#include "games/games_pages.h"
#include "games/word_game_leaderboard_page.h"
#include "games/word_game_menu_state.h"
#include "games/word_game_views.h"
#include "state/app_state.h"
#include "support/qv_test.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"

#include <QJsonArray>

using namespace gamestest;

namespace {

// n pairs with pair ids 1..n and word ids first..first+n−1; the board lays pair k's word card at
// 2(k−1) and its translation at 2(k−1)+1.
QJsonObject flipDeal(int first, int n, bool withNumbers = true)
{
    // Pair ids restart at 1 on each board while word ids follow first. flipDeal(5, 4) has pair ids
    // 1 to 4 and word ids 5 to 8, so a test can tell a board's pairs from its words.
    QJsonArray pairs, cards;
    for (int k = 1; k <= n; ++k) {
        pairs.append(QJsonObject { { "pid", k }, { "vocab_id", first + k - 1 }, { "word", QStringLiteral("Wort%1").arg(first + k - 1) },
            { "tr", QStringLiteral("word %1").arg(first + k - 1) }, { "example", "" } });
        cards.append(QJsonObject { { "pid", k }, { "side", "w" } });
        // The translation card carries its pair id as text and the word card as a number, so each
        // pair of a deal matches only if both forms are read alike.
        cards.append(QJsonObject { { "pid", QString::number(k) }, { "side", "t" } });
    }
    QJsonObject deal { { "pairs", pairs }, { "cards", cards } };
    if (withNumbers) {
        deal.insert("time_ms", 60000);
        deal.insert("mistake_budget", 5);
    }
    return deal;
}

// A signed-in learner, a scripted flip endpoint and two separate clocks. The game measures its
// time on mono, while previews, resolves and pauses run on delays. Moving one does not move the
// other, so a test that wants game time to pass during a pause must move both.
struct FlipFixture : EngineFixture {
    FlipFixture()
    {
        signIn();
        Clock::setMonotonicSource([this] { return mono; });
        server.on("flip", [this](const qvtest::FakeApiServer::Request &r) {
            if (r.method == "POST") {
                // Every POST to flip lands here, so a test that counts finishes also proves that
                // nothing else was posted.
                finishes << r.json();
                return Reply::ok(finishAnswer);
            }
            const QString action = r.queryValue("action");
            if (action == "board") {
                // Notes the size asked for before answering with an empty board.
                boardSizes << r.queryValue("size").toInt();
                return Reply::ok(QJsonObject { { "rows", QJsonArray() } });
            }
            // A request that is neither a board nor a deal gets the lobby as it stands at that
            // moment, so a test may edit lobby between two loads.
            if (action != "deal")
                return Reply::ok(lobby);
            const int round = r.queryValue("round").toInt();
            // Round n takes deals[n - 1], so asking for a round again gives the same reply. A
            // round past the list fails with status 500.
            if (round >= 1 && round - 1 < deals.size())
                return deals[round - 1];
            return Reply::fail("no more boards", 500);
        });
    }
    // The source reads mono through this fixture, so it is removed before the member goes.
    ~FlipFixture() { Clock::setMonotonicSource({}); }
    FlipGamePageState *open(const QString &mode = "classic", int size = 6)
    {
        // The size sent to the server is 6 by default, whatever number of pairs the scripted deal
        // holds. The two differ in most tests here on purpose of neither: the board follows the
        // deal.
        page.reset(new FlipGamePage(mode, "A1", size, 0));
        return page->state();
    }
    // Starts a game and ends its preview: the board waits for the first tap.
    FlipGamePageState *ready(const QString &mode = "classic", int pairs = 4)
    {
        // The default deal is added only to an empty list, so pairs has no effect once a test has
        // scripted its own deals.
        if (deals.isEmpty())
            deals << Reply::ok(flipDeal(1, pairs));
        FlipGamePageState *s = open(mode);
        qvtest::awaitTask(s->start());
        // 2000 ms is exactly the length of the preview. The game clock stays unstarted until the
        // first tap.
        delays.advance(2000);
        return s;
    }
    // Turns both cards of pair k (1-based) and lets the match resolve.
    void match(FlipGamePageState *s, int k)
    {
        // Pair 3, for example, has its cards at 4 and 5. The match counts 320 ms after the second
        // tap, and until then the board is locked.
        s->onCardTap(2 * (k - 1));
        s->onCardTap(2 * (k - 1) + 1);
        delays.advance(320);
    }
    // Turns the word cards of pairs j and k: a miss, resolved after 950 ms.
    void miss(FlipGamePageState *s, int j, int k)
    {
        // Pairs 1 and 4 give cards 0 and 6, both word sides. j and k must differ, because a second
        // tap on a face-up card is ignored and no move would be made.
        s->onCardTap(2 * (j - 1));
        s->onCardTap(2 * (k - 1));
        delays.advance(950);
    }
    QList<Reply> deals;
    QList<QJsonObject> finishes;
    QList<int> boardSizes;
    QJsonObject finishAnswer { { "stars", 2 } };
    QJsonObject lobby { { "enough_words", true }, { "back_id", 2 }, { "unlocked_backs", 3 } };
    // Monotonic milliseconds seen by the game. It stands still unless a test adds to it.
    qint64 mono = 1000;
    std::unique_ptr<FlipGamePage> page;
    // Declared after page and therefore destroyed before it, so steps still queued are dropped
    // while the page they may refer to exists.
    FakeDelays delays;
    HapticLog haptics;
};

} // namespace

// Slots ending in _data supply the rows that the test of the same name reads with QFETCH. Most
// tests build a FlipFixture, script its deals, and drive the page's state directly instead of
// clicking.
class WordFlipTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { installKitToastPresenter(); }
    void cardReading_data();
    void cardReading();
    void dealSize_data();
    void dealSize();
    void previewAndFirstTap();
    void matchesAndMisses_data();
    void matchesAndMisses();
    void blindLoneCard_data();
    void blindLoneCard();
    void praise();
    void marathonHearts();
    void timeMode();
    void firstMillisecond();
    void missedWords();
    void boardAfterTheEndIsDropped();
    void failedNextRoundFinishes_data();
    void failedNextRoundFinishes();
    void missingNumbers();
    void starsAppear();
    void viewRules_data();
    void viewRules();
    void flameSize_data();
    void flameSize();
    void lobby();
    void lobbyBacks_data();
    void lobbyBacks();
    void guestBackAndTrophy();
    void staleLobbyDropped();
    void boardSizes_data();
    void boardSizes();
    void boardScores();
    void screens();
};

void WordFlipTest::cardReading_data()
{
    QTest::addColumn<QJsonValue>("pid");
    QTest::addColumn<QJsonValue>("side");
    QTest::addColumn<qint64>("pair");
    QTest::addColumn<bool>("word");
    // A fractional id is cut, not rounded: 7.9 becomes 7.
    QTest::newRow("number") << QJsonValue(7.9) << QJsonValue("w") << qint64(7) << true;
    QTest::newRow("numeric text") << QJsonValue("7") << QJsonValue("t") << qint64(7) << false;
    // Text that is no number gives pair 0, and a card without a side is not a word card.
    QTest::newRow("text") << QJsonValue("x") << QJsonValue() << qint64(0) << false;
    // The side is case-sensitive: a capital W does not make a word card.
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << QJsonValue("W") << qint64(0) << false;
}

void WordFlipTest::cardReading()
{
    QFETCH(QJsonValue, pid);
    QFETCH(QJsonValue, side);
    QFETCH(qint64, pair);
    QFETCH(bool, word);
    QJsonObject card;
    // Undefined and null stand for an absent key in the rows, so the key is left out instead of
    // being stored with an empty value.
    if (!pid.isUndefined())
        card.insert("pid", pid);
    if (!side.isNull())
        card.insert("side", side);
    const FlipCard c = FlipCard::fromJson(card);
    QCOMPARE(c.pairId, pair);
    QCOMPARE(c.wordSide, word);
}

void WordFlipTest::dealSize_data()
{
    QTest::addColumn<QJsonObject>("deal");
    QTest::addColumn<bool>("plays");
    // Four pairs are the fewest that play, so 3 and 4 test both sides of the limit.
    QTest::newRow("3 pairs") << flipDeal(1, 3) << false;
    QTest::newRow("4 pairs") << flipDeal(1, 4) << true;
    QJsonObject twoWords = flipDeal(1, 4);
    QJsonArray cards = twoWords.value("cards").toArray();
    // Card 1 was the translation of pair 1. Pair 1 now has two word cards and no translation,
    // though the number of cards is still right.
    cards[1] = QJsonObject { { "pid", 1 }, { "side", "w" } };
    twoWords.insert("cards", cards);
    QTest::newRow("a pair with two word cards") << twoWords << false;
    QJsonObject stray = flipDeal(1, 4);
    cards = stray.value("cards").toArray();
    // Card 7 was the translation of pair 4. It now names a pair the deal does not list, and pair 4
    // is left with one card.
    cards[7] = QJsonObject { { "pid", 9 }, { "side", "t" } };
    stray.insert("cards", cards);
    QTest::newRow("a card of no pair") << stray << false;
    QJsonObject noCards = flipDeal(1, 4);
    noCards.remove("cards");
    QTest::newRow("no cards") << noCards << false;
}

void WordFlipTest::dealSize()
{
    QFETCH(QJsonObject, deal);
    QFETCH(bool, plays);
    FlipFixture f;
    f.deals << Reply::ok(deal);
    FlipGamePageState *s = f.open();
    QSignalSpy closing(s, &FlipGamePageState::closeRequested);
    qvtest::awaitTask(s->start());
    // A refused first deal never leaves loading, keeps no cards and asks once for the page to
    // close. A good one holds 8 cards, two for each of its 4 pairs.
    QCOMPARE(s->phase(), plays ? QString("preview") : QString("loading"));
    QCOMPARE(closing.count(), plays ? 0 : 1);
    QCOMPARE(s->cards().size(), plays ? 8 : 0);
    QCOMPARE(f.server.last("flip").queryValue("size"), QString("6"));
}

void WordFlipTest::previewAndFirstTap()
{
    FlipFixture f;
    f.deals << Reply::ok(flipDeal(1, 4));
    FlipGamePageState *s = f.open();
    qvtest::awaitTask(s->start());
    QCOMPARE(s->phase(), QString("preview"));
    // The preview shows faces without listing them in faceUp, so the list is still empty after the
    // ignored tap below.
    QVERIFY(s->showsFace(3));
    s->onCardTap(0);
    QVERIFY(s->faceUp().isEmpty());
    // 1999 ms is one short of the preview's end, and the next single millisecond brings ready.
    f.delays.advance(1999);
    QCOMPARE(s->phase(), QString("preview"));
    f.delays.advance(1);
    QCOMPARE(s->phase(), QString("ready"));
    QVERIFY(!s->showsFace(3));
    // The first tap starts the clock and turns the card.
    f.mono += 500;
    s->onCardTap(2);
    QCOMPARE(s->phase(), QString("playing"));
    QVERIFY(s->started());
    QCOMPARE(s->faceUp(), QList<int>({ 2 }));
    QCOMPARE(f.haptics.count(HapticKind::selection), 1);
    // A face-up card takes no second tap.
    s->onCardTap(2);
    QCOMPARE(s->faceUp(), QList<int>({ 2 }));
    // Closed during a preview, the timer does nothing.
    FlipFixture g;
    // Building g put its own delay scheduler in place of the one from f, so the preview step of
    // this second game waits in g.delays.
    g.deals << Reply::ok(flipDeal(1, 4));
    FlipGamePageState *t = g.open();
    qvtest::awaitTask(t->start());
    t->close();
    g.delays.advance(2000);
    // The step came due after close, yet the phase stays at preview: a closed game must not move
    // on.
    QCOMPARE(t->phase(), QString("preview"));
}

void WordFlipTest::matchesAndMisses_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<bool>("match");
    // Cards 0 and 1 are the two sides of pair 1, and cards 2 and 3 those of pair 2. Order within a
    // pair does not matter, but two word sides never match.
    QTest::newRow("word then its translation") << 0 << 1 << true;
    QTest::newRow("translation then its word") << 1 << 0 << true;
    QTest::newRow("two word cards") << 0 << 2 << false;
    QTest::newRow("a word and another's translation") << 0 << 3 << false;
}

void WordFlipTest::matchesAndMisses()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(bool, match);
    FlipFixture f;
    FlipGamePageState *s = f.ready();
    s->onCardTap(first);
    s->onCardTap(second);
    // A move is a pair of turned cards, so two taps count as one.
    QCOMPARE(s->moves(), 1);
    QVERIFY(s->locked());
    // While the pair resolves nothing else turns.
    s->onCardTap(5);
    QCOMPARE(s->faceUp().size(), 2);
    if (match) {
        f.delays.advance(320);
        // The set holds pair ids, not card positions.
        QCOMPARE(s->matched(), QSet<qint64>({ 1 }));
        QCOMPARE(s->matchedCount(), 1);
        QCOMPARE(s->lastMatch()->value("word").toString(), QString("Wort1"));
        QVERIFY(s->faceUp().isEmpty());
        QCOMPARE(f.haptics.count(HapticKind::success), 1);
        // A matched card takes no tap.
        s->onCardTap(first);
        QVERIFY(s->faceUp().isEmpty());
    } else {
        // The mistake counts at the second tap, before the cards are marked wrong.
        QCOMPARE(s->mistakes(), 1);
        // The wrong mark and its haptic come 280 ms after the second tap. The remaining 670 ms
        // complete the 950 after which the cards turn back and the lock opens.
        f.delays.advance(280);
        QCOMPARE(s->wrong(), QList<int>({ first, second }));
        QCOMPARE(f.haptics.count(HapticKind::miss), 1);
        f.delays.advance(670);
        QVERIFY(s->wrong().isEmpty());
        QVERIFY(s->faceUp().isEmpty());
        QVERIFY(!s->locked());
        QCOMPARE(s->heartsLeft(), 5); // hearts fall in marathon only
    }
    QVERIFY(!s->locked());
}

void WordFlipTest::blindLoneCard_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("second");
    QTest::addColumn<bool>("turnsBack");
    QTest::newRow("blind alone") << "blind" << false << true;
    QTest::newRow("blind with a second card") << "blind" << true << false;
    QTest::newRow("classic alone") << "classic" << false << false;
}

void WordFlipTest::blindLoneCard()
{
    QFETCH(QString, mode);
    QFETCH(bool, second);
    QFETCH(bool, turnsBack);
    FlipFixture f;
    FlipGamePageState *s = f.ready(mode);
    s->onCardTap(0);
    // At 1500 ms a lone blind card is still up, which the row with a second card relies on.
    f.delays.advance(1500);
    if (second) {
        s->onCardTap(2);
        f.delays.advance(500);
        // The second tap cancels the turn-back of the lone card. At 2000 ms both cards are up,
        // since their miss resolves 950 ms after the second tap, at 2450.
        QCOMPARE(s->faceUp(), QList<int>({ 0, 2 }));
        return;
    }
    f.delays.advance(500);
    // By 2000 ms a lone card has turned back in blind mode, while in classic it stays up for as
    // long as the player waits.
    QCOMPARE(s->faceUp(), turnsBack ? QList<int>() : QList<int>({ 0 }));
}

void WordFlipTest::praise()
{
    FlipFixture f;
    f.deals << Reply::ok(flipDeal(1, 8));
    FlipGamePageState *s = f.ready("classic", 8);
    f.match(s, 1);
    // A first match makes a streak of 1, which earns no praise.
    QVERIFY(!s->praise());
    // The texts for streaks 2 to 6. The fourth is repeated because the praise stops rising at a
    // streak of 5.
    const QStringList keys { "flip_praise_1", "flip_praise_2", "flip_praise_3", "flip_praise_4", "flip_praise_4" };
    for (int k = 2; k <= 6; ++k) {
        f.match(s, k);
        QCOMPARE(s->streak(), k);
        QCOMPARE(s->praise()->second, textFor(keys[k - 2]));
        // The first part is a running number that grows with each praise: a streak of 2 gives 1
        // and a streak of 6 gives 5. It tells two praises with the same text apart.
        QCOMPARE(s->praise()->first, k - 1);
    }
    // Pairs 7 and 8 are the ones still open, and missing them ends the streak without matching
    // either.
    f.miss(s, 7, 8);
    QCOMPARE(s->streak(), 0);
    f.match(s, 7);
    QCOMPARE(s->praise()->first, 5); // a streak of 1 adds no praise
}

void WordFlipTest::marathonHearts()
{
    FlipFixture f;
    f.deals << Reply::ok(flipDeal(1, 6));
    FlipGamePageState *s = f.ready("marathon", 6);
    QCOMPARE(s->heartsLeft(), 5);
    // The deal allows 5 mistakes, so four misses leave one heart. The same two pairs can be missed
    // again because their cards turn back each time.
    for (int k = 1; k <= 4; ++k) {
        f.miss(s, 1, 2);
        QCOMPARE(s->heartsLeft(), 5 - k);
    }
    s->onCardTap(0);
    s->onCardTap(2);
    // The fifth mistake does not end the game at the tap. At 949 ms it still plays, and it ends
    // when the miss resolves at 950.
    f.delays.advance(949);
    QCOMPARE(s->phase(), QString("playing"));
    f.delays.advance(1);
    QTRY_COMPARE(s->phase(), QString("done"));
    QCOMPARE(s->endReason(), QString("mistakes"));
    QCOMPARE(f.finishes.size(), 1);
    QCOMPARE(f.finishes.last().value("mistakes").toInt(), 5);
}

void WordFlipTest::timeMode()
{
    FlipFixture f;
    f.deals << Reply::ok(flipDeal(1, 4)) << Reply::ok(flipDeal(5, 4));
    FlipGamePageState *s = f.ready("time");
    // This tap starts the clock, so the 30000 ms added next are half of the 60000 allowed.
    s->onCardTap(4);
    f.mono += 30000;
    s->tick();
    QCOMPARE(s->timeLeft(), 0.5);
    QCOMPARE(s->progress(), 0.5);
    // A cleared board leads to the next one, without a preview; the pause counts.
    s->onCardTap(5);
    f.delays.advance(320);
    // Pair 3 is skipped because cards 4 and 5 have just matched it.
    for (int k = 1; k <= 4; ++k) {
        if (k != 3)
            f.match(s, k);
    }
    QCOMPARE(s->phase(), QString("between"));
    // Between two boards taps are ignored.
    s->onCardTap(0);
    QVERIFY(s->faceUp().isEmpty());
    // Both clocks move by 700: mono for the game's time, delays for the step that asks for the
    // next board.
    f.mono += 700;
    f.delays.advance(700);
    QTRY_COMPARE(s->round(), 2);
    QCOMPARE(s->phase(), QString("playing"));
    // The word ids of the first board go with the request, so the next board can bring other
    // words.
    QCOMPARE(f.server.last("flip").queryValue("exclude"), QString("1,2,3,4"));
    // The clock has now run 30000 + 700 + 40000 = 70700 ms. The finish reports 60000, because the
    // time is held to the limit.
    f.mono += 40000;
    s->tick();
    QTRY_COMPARE(s->phase(), QString("done"));
    QCOMPARE(s->endReason(), QString("time"));
    QCOMPARE(f.finishes.size(), 1);
    QCOMPARE(f.finishes.last().value("ms").toInt(), 60000);
    QCOMPARE(f.finishes.last().value("matched").toInt(), 4);
    // A tick after the end must not send a second finish.
    s->tick();
    QCOMPARE(f.finishes.size(), 1);
}

void WordFlipTest::firstMillisecond()
{
    FlipFixture f;
    FlipGamePageState *s = f.ready();
    for (int k = 1; k <= 4; ++k)
        f.match(s, k);
    QTRY_COMPARE(s->phase(), QString("done"));
    // mono never moved, so the measured time is 0, and the finish reports 1 as the least value.
    QCOMPARE(f.finishes.last().value("ms").toInt(), 1);
    QCOMPARE(f.finishes.last().value("moves").toInt(), 4);
    // The size sent is the one the page was opened with, not the 4 pairs of the deal.
    QCOMPARE(f.finishes.last().value("size").toInt(), 6);
}

void WordFlipTest::missedWords()
{
    FlipFixture f;
    f.deals << Reply::ok(flipDeal(1, 6));
    FlipGamePageState *s = f.ready("classic", 6);
    // Word 1 (pair 1) is missed 3 times, word 2 twice, word 3 once; word 4, 5 and 6 with them.
    f.miss(s, 1, 4);
    f.miss(s, 1, 5);
    f.miss(s, 1, 2);
    f.miss(s, 2, 6);
    f.miss(s, 3, 6);
    // Each miss counts for both words turned. The five misses give word 1 three, words 2 and 6 two
    // each, and words 3, 4 and 5 one each.
    QCOMPARE(s->missCounts().value(1), 3);
    QCOMPARE(s->missCounts().value(6), 2);
    for (int k = 1; k <= 6; ++k)
        f.match(s, k);
    QTRY_COMPARE(s->phase(), QString("done"));
    // Two misses are enough for the list, so words 1, 2 and 6 are sent and words with a single
    // miss are not.
    QCOMPARE(f.finishes.last().value("missed").toArray(), QJsonArray({ 1, 2, 6 }));
    QCOMPARE(s->struggled().size(), 3);
    QCOMPARE(s->struggled().first().value("word").toString(), QString("Wort1"));
}

void WordFlipTest::boardAfterTheEndIsDropped()
{
    FlipFixture f;
    // The second reply is held at the server, so the game can end while its next board is still on
    // the way.
    f.deals << Reply::ok(flipDeal(1, 4)) << Reply::ok(flipDeal(5, 4)).heldBack();
    FlipGamePageState *s = f.ready("time");
    for (int k = 1; k <= 4; ++k)
        f.match(s, k);
    f.delays.advance(700);
    // The request for the second board must have arrived before the time runs out. Otherwise the
    // test would not reach the case it is about.
    QTRY_COMPARE(f.server.count("flip"), 2);
    f.mono += 60000;
    s->tick();
    QTRY_COMPARE(s->phase(), QString("done"));
    int released = 0;
    // releaseHeld may give 0 on an early try, so the sum over the retries is checked, not the last
    // call alone.
    QTRY_VERIFY((released += f.server.releaseHeld()) > 0);
    QVERIFY(f.server.waitDelivered());
    // Round 1 and four excluded words show that the late board was not taken in. It would have
    // made them 2 and 8.
    QCOMPARE(s->round(), 1);
    QCOMPARE(s->exclude().size(), 4);
    QCOMPARE(s->phase(), QString("done"));
    QCOMPARE(f.finishes.size(), 1);
}

void WordFlipTest::failedNextRoundFinishes_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("tooSmall");
    QTest::newRow("marathon, failure") << "marathon" << false;
    QTest::newRow("marathon, 3 pairs") << "marathon" << true;
    QTest::newRow("time, failure") << "time" << false;
}

void WordFlipTest::failedNextRoundFinishes()
{
    QFETCH(QString, mode);
    QFETCH(bool, tooSmall);
    FlipFixture f;
    // A second board of 3 pairs is below the smallest playable size and is treated like a failed
    // request.
    f.deals << Reply::ok(flipDeal(1, 4)) << (tooSmall ? Reply::ok(flipDeal(5, 3)) : Reply::fail("down", 500));
    FlipGamePageState *s = f.ready(mode);
    QSignalSpy closing(s, &FlipGamePageState::closeRequested);
    for (int k = 1; k <= 4; ++k)
        f.match(s, k);
    // 20 of the 60 seconds are used, so in time mode the end comes from the missing board and not
    // from the clock.
    f.mono += 20000;
    f.delays.advance(700);
    QTRY_COMPARE(s->phase(), QString("done"));
    QCOMPARE(s->endReason(), QString("done"));
    // Unlike a bad first deal, a bad later one does not close the page. The game finishes with the
    // 4 pairs already matched.
    QCOMPARE(closing.count(), 0);
    QCOMPARE(f.finishes.size(), 1);
    QCOMPARE(f.finishes.last().value("matched").toInt(), 4);
}

void WordFlipTest::missingNumbers()
{
    FlipFixture f;
    f.deals << Reply::ok(flipDeal(1, 4, false));
    FlipGamePageState *s = f.ready("marathon");
    // The deal has neither number, so the game falls back to 60000 ms and 5 mistakes.
    QCOMPARE(s->timeLimit(), 60000);
    QCOMPARE(s->mistakeBudget(), 5);
    f.miss(s, 1, 2);
    // A missing budget read as 0 would have ended the marathon at this first miss.
    QCOMPARE(s->phase(), QString("playing"));
    QCOMPARE(s->heartsLeft(), 4);
}

void WordFlipTest::starsAppear()
{
    FlipFixture f;
    FlipGamePageState *s = f.ready();
    for (int k = 1; k <= 4; ++k)
        f.match(s, k);
    QTRY_COMPARE(s->phase(), QString("done"));
    // Due times are absolute on the fake clock, so the result's steps are measured from here.
    const qint64 at = f.delays.now;
    const QList<qint64> ran = f.delays.advance(3000);
    // One step runs for each of the 2 stars, 880 ms after the result and then 380 ms later. There
    // is no step for a third star.
    QCOMPARE(ran, QList<qint64>({ at + 880, at + 1260 }));
    QCOMPARE(s->shownStars(), 2);
    QCOMPARE(f.haptics.count(HapticKind::vibrate), 1);
    QCOMPARE(f.page->resultView()->shownStars(), 2);
    QVERIFY(!f.page->resultView()->starGold(3));
}

void WordFlipTest::viewRules_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qreal>("size");
    // The row names are text lengths. The size drops from 17 to 15 between 5 and 6 characters and
    // from 13 to 11 between 14 and 15.
    QTest::newRow("5") << "Hallo" << qreal(17);
    QTest::newRow("6") << "Hallo!" << qreal(15);
    QTest::newRow("14") << "Hallo, du da!!" << qreal(13);
    QTest::newRow("15") << "Hallo, du da!!!" << qreal(11);
}

void WordFlipTest::viewRules()
{
    QFETCH(QString, text);
    QFETCH(qreal, size);
    QCOMPARE(flipCardFontSize(text), size);
    QCOMPARE(FlipGamePage::shakeOffset(0), 0.0);
    // QCOMPARE allows a relative error, which is useless next to zero, so the end of the shake is
    // checked against an absolute bound.
    QVERIFY(std::abs(FlipGamePage::shakeOffset(1)) < 1e-9);
    QVERIFY(FlipGamePage::flipCurve(0.5) > 1.0); // the turn overshoots
    QCOMPARE(FlipGamePage::flipCurve(1), 1.0);
    // The praise grows from 0.4 past its full size to 1.18, then settles at 1.0 and has nearly
    // faded at the end.
    QCOMPARE(FlipGamePage::praiseLook(0).scale, 0.4);
    QCOMPARE(FlipGamePage::praiseLook(0.22).scale, 1.18);
    QCOMPARE(FlipGamePage::praiseLook(0.99).scale, 1.0);
    QVERIFY(FlipGamePage::praiseLook(0.99).opacity < 0.05);
}

void WordFlipTest::flameSize_data()
{
    QTest::addColumn<int>("streak");
    QTest::addColumn<int>("px");
    // A streak of 1 shows no flame. It starts at 26 pixels for 2, and 9 is no larger than 6, so
    // growth has stopped by then.
    QTest::newRow("1") << 1 << 0;
    QTest::newRow("2") << 2 << 26;
    QTest::newRow("6") << 6 << 34;
    QTest::newRow("9") << 9 << 34;
}

void WordFlipTest::flameSize()
{
    QFETCH(int, streak);
    QFETCH(int, px);
    QCOMPARE(flipFlameSize(streak), px);
}

void WordFlipTest::lobby()
{
    FlipFixture f;
    FlipLobbyPageState state(nullptr);
    qvtest::awaitTask(state.loadLobby());
    QCOMPARE(state.back(), 2);
    QCOMPARE(state.unlockedBacks(), 3);
    state.selectSize(10);
    // Blind boards stop at 8 pairs. The choice of 10 is kept for classic and only cut for blind.
    QCOMPARE(state.sizeFor("blind"), 8);
    QCOMPARE(state.sizeFor("classic"), 10);
    QCOMPARE(state.size(), 10);
    // 5 is not a size on offer, so the earlier choice stays.
    state.selectSize(5);
    QCOMPARE(state.size(), 10);
    f.lobby.remove("back_id");
    qvtest::awaitTask(state.loadLobby());
    // A lobby without back_id falls back to the first back, number 0.
    QCOMPARE(state.back(), 0);
    // A signed-in learner's back goes to the server.
    f.lobby.insert("unlocked_backs", 6);
    qvtest::awaitTask(state.loadLobby());
    // Backs count from 0, so back 4 needs at least 5 unlocked. The lobby was loaded again with 6
    // for this.
    qvtest::awaitTask(state.chooseBack(4));
    QCOMPARE(state.back(), 4);
    QCOMPARE(f.server.last("flip").json().value("back_id").toInt(), 4);
}

void WordFlipTest::lobbyBacks_data()
{
    QTest::addColumn<QJsonValue>("unlocked");
    QTest::addColumn<QList<bool>>("open");
    QTest::newRow("one") << QJsonValue(1) << QList<bool>({ true, false, false, false, false, false });
    // A missing count unlocks nothing, not even back 0.
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << QList<bool>(6, false);
    QTest::newRow("all") << QJsonValue(6) << QList<bool>(6, true);
}

void WordFlipTest::lobbyBacks()
{
    QFETCH(QJsonValue, unlocked);
    QFETCH(QList<bool>, open);
    FlipFixture f;
    if (unlocked.isUndefined())
        f.lobby.remove("unlocked_backs");
    else
        f.lobby.insert("unlocked_backs", unlocked);
    f.lobby.insert("back_id", 0);
    FlipLobbyPage page;
    qvtest::awaitTask(page.state()->loadLobby());
    for (int i = 0; i < 6; ++i) {
        QWidget *back = page.findChild<QWidget *>(QStringLiteral("flipBack_%1").arg(i));
        QVERIFY(back);
        QCOMPARE(back->property("locked").toBool(), !open[i]);
        // Back 0 looks selected only when it is open. This is read before chooseBack in the same
        // pass, which may move the selection to back i.
        QCOMPARE(back->property("selected").toBool(), i == 0 && open[0]);
        // A locked back takes no tap.
        qvtest::awaitTask(page.state()->chooseBack(i));
        // Back 0 is the current one from the start, so it holds even when locked. Another locked
        // back leaves the earlier choice in place.
        QCOMPARE(page.state()->back() == i, open[i] || i == 0);
    }
}

void WordFlipTest::guestBackAndTrophy()
{
    FlipFixture f;
    ApiClient::instance().setToken(std::nullopt);
    f.owner = QString();
    // A guest's lobby comes from the device, with the backs of the last online lobby.
    PrefStore::instance().setString("qv_flip_lobby", R"({"back_id":0,"backs":6,"unlocked_backs":3})");
    FlipLobbyPageState state(nullptr);
    qvtest::awaitTask(state.loadLobby());
    QCOMPARE(state.unlockedBacks(), 3);
    // Taken after the lobby has loaded, so the comparison below covers just the choice of a back:
    // a guest's choice sends nothing.
    const int before = f.server.count("flip");
    qvtest::awaitTask(state.chooseBack(2));
    QCOMPARE(state.back(), 2);
    QCOMPARE(f.server.count("flip"), before);
    // A guest's lobby shows no packs panel.
    FlipLobbyPage page;
    qvtest::awaitTask(page.state()->loadLobby());
    QVERIFY(!page.findChild<WordGameLobbyCard *>()->packsPanel());
    PrefStore::instance().remove("qv_flip_lobby");
}

void WordFlipTest::staleLobbyDropped()
{
    FlipFixture f;
    FlipLobbyPageState state(nullptr);
    f.server.on("flip", [](const qvtest::FakeApiServer::Request &r) {
        // The two levels answer with different backs, 1 and 3, so the value shows which reply won.
        // The A1 reply is held and arrives last.
        const bool a1 = r.queryValue("level") == "A1";
        const Reply reply = Reply::ok(QJsonObject { { "enough_words", true }, { "back_id", a1 ? 1 : 3 }, { "unlocked_backs", 6 } });
        return a1 ? reply.heldBack() : reply;
    });
    auto first = state.setLevel("A1");
    auto second = state.setLevel("A2");
    qvtest::awaitTask(std::move(second));
    QCOMPARE(state.back(), 3);
    int released = 0;
    QTRY_VERIFY((released += f.server.releaseHeld()) > 0);
    // Waiting for the first task makes sure its late reply has been handled before the checks.
    // Without it they could pass too early.
    qvtest::awaitTask(std::move(first));
    QCOMPARE(state.back(), 3);
    QCOMPARE(state.level(), QString("A2"));
}

void WordFlipTest::boardSizes_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("chips");
    QTest::newRow("classic") << "classic" << 5;
    QTest::newRow("blind") << "blind" << 3;
    QTest::newRow("time") << "time" << 0;
    QTest::newRow("marathon") << "marathon" << 0;
    QTest::newRow("daily") << "daily" << 0;
}

void WordFlipTest::boardSizes()
{
    QFETCH(QString, mode);
    QFETCH(int, chips);
    FlipFixture f;
    FlipLeaderboardSheet sheet(mode, "A1");
    // Nothing calls load here: the sheet asks for its board by itself.
    QTRY_VERIFY(sheet.state()->board().has_value());
    // Modes without size chips also send size 6, and the board is asked for once.
    QCOMPARE(f.boardSizes, QList<int>({ 6 }));
    QCOMPARE(int(sheet.findChildren<QWidget *>(QRegularExpression("^wgBoardSize_")).size()), chips);
    QLabel *empty = sheet.findChild<QLabel *>("wgBoardEmpty");
    QVERIFY(empty);
    QCOMPARE(empty->text(), textFor("flip_board_empty"));
}

void WordFlipTest::boardScores()
{
    // No fixture is built here, and the one of an earlier test leaves the language at fa. The
    // decimal point in 42.3 needs en.
    setUiLanguageCode("en");
    QCOMPARE(FlipLeaderboardSheet::scoreText(QJsonObject { { "matched", 12 } }), QString("12"));
    QVERIFY(FlipLeaderboardSheet::scoreText(QJsonObject { { "ms", 42300 } }).contains("42.3"));
    QVERIFY(FlipLeaderboardSheet::scoreText(QJsonObject { { "ms", 42300 } }).endsWith(textFor("flip_seconds_suffix")));
}

void WordFlipTest::screens()
{
    LookScope scope;
    for (const ScreenLook &look : screenLooks({ "fa", "en" })) {
        FlipFixture f;
        // The look is applied after the fixture, whose constructor sets the language to en.
        scope.apply(look);
        f.lobby.insert("unlocked_backs", 4);
        f.lobby.insert("streak", QJsonObject { { "current", 3 } });
        {
            FlipLobbyPage menu;
            qvtest::awaitTask(menu.state()->loadLobby());
            takeAppTheme(menu);
            qvtest::saveScreenshot(&menu, "flip_lobby" + look.suffix, look.lang, QSize(1280, 1400));
        }
        {
            FlipLeaderboardSheet sheet("classic", "A1");
            // Replaces the fixture's handler with filled rows, and the explicit load below fetches
            // them. The long name and the gap from rank 2 to 4 put the layout under strain.
            f.server.on("flip", Reply::ok(QJsonObject { { "rows", QJsonArray {
                QJsonObject { { "rank", 1 }, { "name", "Sara" }, { "stars", 3 }, { "ms", 21400 } },
                QJsonObject { { "rank", 2 }, { "name", "A very long name of a learner who plays every day" }, { "stars", 2 }, { "ms", 30100 }, { "is_me", true } },
                QJsonObject { { "rank", 4 }, { "name", "Ali" }, { "stars", 1 }, { "matched", 9 } } } } }));
            qvtest::awaitTask(sheet.state()->load());
            takeAppTheme(sheet);
            qvtest::saveScreenshot(&sheet, "flip_leaderboard" + look.suffix, look.lang, QSize(560, 420));
        }
        FlipFixture g;
        // Building g set the language back to en, so the look is applied a second time.
        scope.apply(look);
        g.deals << Reply::ok(flipDeal(1, 8));
        FlipGamePageState *s = g.open("marathon", 8);
        g.page->resize(1280, 900);
        takeAppTheme(*g.page);
        qvtest::awaitTask(s->start());
        qvtest::saveScreenshot(g.page.get(), "flip_preview" + look.suffix, look.lang, QSize(1280, 900));
        g.delays.advance(2000);
        g.match(s, 1);
        g.match(s, 2);
        g.miss(s, 3, 4);
        // Cards 8 and 11 are the word of pair 5 and the translation of pair 6. After 300 ms the
        // wrong mark, due at 280, is visible, and the cards have not yet turned back.
        s->onCardTap(8);
        s->onCardTap(11);
        g.delays.advance(300);
        qvtest::saveScreenshot(g.page.get(), "flip_miss_hearts" + look.suffix, look.lang, QSize(1280, 900));
        // 300 + 650 completes the 950 ms of the miss, so the board is unlocked for the next
        // matches.
        g.delays.advance(650);
        g.match(s, 5);
        // The second match in a row makes a streak of 2, which brings up the first praise for the
        // picture.
        g.match(s, 6);
        qvtest::saveScreenshot(g.page.get(), "flip_praise" + look.suffix, look.lang, QSize(1280, 900));
        g.finishAnswer = QJsonObject { { "stars", 2 }, { "points", 40 }, { "new_best", true },
            { "board", QJsonObject { { "rows", QJsonArray { QJsonObject { { "rank", 1 }, { "name", "Sara" }, { "stars", 3 } },
                                                   QJsonObject { { "rank", 4 }, { "name", "Ali" }, { "stars", 2 }, { "is_me", true } } } } } } };
        g.server.on("flip", Reply::ok(g.finishAnswer));
        // Ends the game directly, with two pairs still open, so the picture needs no further
        // misses.
        qvtest::awaitTask(s->finish("mistakes"));
        // 3000 ms is past the second star's 1260, so both stars are shown when the picture is
        // taken.
        g.delays.advance(3000);
        qvtest::saveScreenshot(g.page.get(), "flip_result" + look.suffix, look.lang, QSize(1280, 900));
    }
}

QV_TEST(WordFlipTest)
#include "word_flip_test.moc"
