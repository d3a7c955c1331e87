// The word-games engine: lobbies and deals with the device fallback, finishes, the queue.
#include "api/api_errors.h"
#include "engine_fixture.h"
#include "support/qv_test.h"
#include "ui/values/json_values.h"

#include <QJsonArray>

using namespace gamestest;

// The fake server's Reply is a meta type through api/api_test_util.h (engine_fixture.h).

class WordGamesEngineTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void guestNeverAsksTheServer();
    void dealFailure_data();
    void dealFailure();
    void cachedDealFallsBack();
    void offlineRunStaysOffline();
    void excludeAndRound();
    void dailyAlikeOnAFreshEngine_data();
    void dailyAlikeOnAFreshEngine();
    void flipLobbyBacks();
    void enoughWords_data();
    void enoughWords();
    void noPack();
    void finishRetriesThenQueues();
    void guestFinishStaysLocal();
    void offlineRunFinishQueuesAPlay();
    void deviceGuessesAreJudgedHere();
    void playsGoThirtyAtATime();
    void refusedFinishIsDropped();
    void flushKeeps_data();
    void flushKeeps();
    void transientStopsAfterOneRequest();
    void decksMerge();
    void appendedDuringFlushSurvives();
    void orderAfterFlush();
    void entriesWaitForTheirOwner();
    void deckQueuedOnlyWithAToken();
};

// No signIn() is called, so the lobby and the deal both have to come from the pack file. The
// request log is checked at the end and covers both calls.
void WordGamesEngineTest::guestNeverAsksTheServer()
{
    EngineFixture f;
    QVERIFY(f.started);
    f.writePackFile(pack(30));
    const auto lobby = run(f.engine().request("rain", params("lobby")));
    QVERIFY(!lobby.error);
    QCOMPARE(lobby.value->value("offline"), QJsonValue(true));
    const auto deal = run(f.engine().request("rain", params("deal", {{"mode", "classic"}})));
    QVERIFY(!deal.error);
    // The pack holds 30 words, of which a rain deal takes 20.
    QCOMPARE(deal.value->value("items").toArray().size(), 20);
    QCOMPARE(f.server.requests().size(), 0);
}

// Only failures that look temporary fall back to the device. A 500 or a 400 reaches the caller as
// an error, even though a usable pack is on disk.
void WordGamesEngineTest::dealFailure_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<bool>("offline");
    QTest::newRow("503 falls back") << Reply::fail("busy", 503) << true;
    QTest::newRow("502 falls back") << Reply::fail("bad gateway", 502) << true;
    QTest::newRow("unreachable falls back") << Reply::drop() << true;
    QTest::newRow("500 is shown") << Reply::fail("boom", 500) << false;
    QTest::newRow("400 is shown") << Reply::fail("bad", 400) << false;
}

void WordGamesEngineTest::dealFailure()
{
    QFETCH(Reply, reply);
    QFETCH(bool, offline);
    EngineFixture f;
    f.signIn();
    f.writePackFile(pack(30));
    f.server.on("rain", reply);
    const auto deal = run(f.engine().request("rain", params("deal")));
    // Each row ends in exactly one of two ways: a device deal with the run marked offline, or an
    // error with no offline run left behind.
    QCOMPARE(bool(deal.error), !offline);
    QCOMPARE(f.engine().isOfflineRun("rain"), offline);
    if (offline)
        QCOMPARE(deal.value->value("items").toArray().size(), 20);
    else
        QVERIFY(apiErrorOf(deal.error)->status >= 400);
}

// A signed-in learner loses the connection after a good answer. The engine has to deal afresh from
// the pack instead of handing out the answer it received earlier.
void WordGamesEngineTest::cachedDealFallsBack()
{
    EngineFixture f;
    f.signIn();
    f.writePackFile(pack(30));
    f.server.on("connections", Reply::ok(QJsonObject {{"run_id", 55}, {"tiles", QJsonArray {1, 2}}}));
    auto online = run(f.engine().request("connections", params("deal", {{"mode", "daily"}})));
    QCOMPARE(online.value->value("run_id").toInt(), 55);
    // Offline now: the client holds yesterday's answer, which must not pass for a live run.
    f.server.on("connections", Reply::drop());
    // The "from" key and the empty item list mark the server's answer. A device deal has no such
    // key and holds 20 items, so the two cannot be confused below.
    f.server.on("rain", Reply::ok(QJsonObject {{"items", QJsonArray()}, {"from", "server"}}));
    QVERIFY(!run(f.engine().request("rain", params("deal"))).error);
    f.server.on("rain", Reply::drop());
    // The request is identical to the one that succeeded, which is the case where a remembered
    // answer would match.
    const auto cached = run(f.engine().request("rain", params("deal")));
    QVERIFY(!cached.error);
    QVERIFY(!cached.value->contains("from"));
    QCOMPARE(cached.value->value("items").toArray().size(), 20);
    QVERIFY(f.engine().isOfflineRun("rain"));
}

// Once round 1 was dealt on the device, the later rounds of that run stay there, even if the
// server is back. Only a new round 1 asks the server again and clears the offline mark.
void WordGamesEngineTest::offlineRunStaysOffline()
{
    EngineFixture f;
    f.signIn();
    f.writePackFile(pack(30));
    f.server.on("flip", Reply::fail("busy", 503));
    QVERIFY(!run(f.engine().request("flip", params("deal", {{"round", 1}}))).error);
    QVERIFY(f.engine().isOfflineRun("flip"));
    f.server.on("flip", Reply::ok(QJsonObject {{"pairs", QJsonArray()}, {"from", "server"}}));
    // Clearing the log removes the failed first deal, so the counts below start from zero.
    f.server.clearLog();
    const auto second = run(f.engine().request("flip", params("deal", {{"round", 2}})));
    QCOMPARE(f.server.count("flip"), 0);
    QVERIFY(!second.value->contains("from"));
    const auto next = run(f.engine().request("flip", params("deal", {{"round", 1}})));
    QCOMPARE(f.server.count("flip"), 1);
    QVERIFY(next.value->contains("from"));
    QVERIFY(!f.engine().isOfflineRun("flip"));
}

void WordGamesEngineTest::excludeAndRound()
{
    // Empty and non-numeric parts are skipped and the rest keeps its order, so "12,,x,7" gives 12
    // and 7.
    QCOMPARE(WordGamesEngine::parseExclude("12,,x,7"), (QList<qint64> {12, 7}));
    EngineFixture f;
    f.writePackFile(pack(12));
    // Words 3..12 only can be dealt: 12 and 7 stay out, the others are fine.
    QJsonObject p = params("deal", {{"round", 2.9}, {"exclude", "12,,x,7"}, {"size", 12}});
    const auto deal = run(f.engine().request("flip", p));
    QVERIFY(!deal.error);
    // A fractional round is cut off, not rounded: 2.9 becomes 2.
    QCOMPARE(deal.value->value("round").toInt(), 2);
    for (const QJsonValue &v : deal.value->value("pairs").toArray()) {
        const qint64 id = asInt(v.toObject().value("vocab_id"));
        QVERIFY(id != 12 && id != 7);
    }
    // Twelve pairs were asked for, but 12 words less the 2 excluded leave 10. The deal comes out
    // shorter and is not filled up with excluded words.
    QCOMPARE(deal.value->value("pairs").toArray().size(), 10);
}

void WordGamesEngineTest::dailyAlikeOnAFreshEngine_data()
{
    QTest::addColumn<QString>("game");
    for (const char *game : {"rain", "search", "flip", "connections"})
        QTest::newRow(game) << game;
}

// A daily deal has to depend on the day and the request, not on anything an engine remembers. Two
// engines on the same day give equal JSON, including the order of array items, and the next day
// gives something else.
void WordGamesEngineTest::dailyAlikeOnAFreshEngine()
{
    QFETCH(QString, game);
    EngineFixture f;
    f.writePackFile(themedPack({{"t1", "a"}, {"t2", "b"}, {"t3", "c"}, {"t4", "d"}, {"t5", "e"}, {"t6", "f"}}, 6));
    const QJsonObject daily = params("deal", {{"mode", "daily"}, {"exclude", "3,9"}});
    const auto first = run(f.engine().request(game, daily));
    QVERIFY(!first.error);
    // This discards the engine and its memory, so the next call goes through instance() to reach
    // the new one.
    WordGamesEngine::resetInstance();
    const auto second = run(WordGamesEngine::instance().request(game, daily));
    QCOMPARE(*second.value, *first.value);
    // The fixture's clock moves on by exactly one day while the pack and the request stay the
    // same, so the date alone has to change the deal.
    f.clock.advanceSecs(24 * 3600);
    QVERIFY(*run(WordGamesEngine::instance().request(game, daily)).value != *first.value);
}

// The card backs from the last online lobby are kept for later offline lobbies. Before any such
// answer, or when the stored text cannot be parsed, the defaults 0, 6 and 1 apply.
void WordGamesEngineTest::flipLobbyBacks()
{
    EngineFixture f;
    f.signIn();
    f.writePackFile(pack(30));
    const QJsonObject defaults = f.engine().offlineLobby("flip", pack(30));
    QCOMPARE(defaults.value("back_id").toInt(), 0);
    QCOMPARE(defaults.value("backs").toInt(), 6);
    QCOMPARE(defaults.value("unlocked_backs").toInt(), 1);
    // All three numbers differ from the defaults, so finding them again offline proves that they
    // came from this answer.
    f.server.on("flip", Reply::ok(QJsonObject {{"back_id", 3}, {"backs", 8}, {"unlocked_backs", 4}, {"offline", false}}));
    QVERIFY(!run(f.engine().request("flip", params("lobby"))).error);
    f.server.on("flip", Reply::fail("busy", 504));
    const auto offline = run(f.engine().request("flip", params("lobby")));
    // The online answer said offline false, yet the fallback lobby says true: that flag describes
    // the current lobby and is not restored with the backs.
    QCOMPARE(offline.value->value("offline"), QJsonValue(true));
    QCOMPARE(offline.value->value("back_id").toInt(), 3);
    QCOMPARE(offline.value->value("backs").toInt(), 8);
    QCOMPARE(offline.value->value("unlocked_backs").toInt(), 4);
    // An unreadable stored value gives the defaults.
    PrefStore::instance().setString("qv_flip_lobby", "[not json");
    QCOMPARE(f.engine().offlineLobby("flip", pack(30)).value("backs").toInt(), 6);
}

// The rows sit on both sides of the limits: rain needs 20 words and flip 12. For connections the
// number alone is not enough, as 40 words without themes are still refused.
void WordGamesEngineTest::enoughWords_data()
{
    QTest::addColumn<QString>("game");
    QTest::addColumn<int>("words");
    QTest::addColumn<bool>("enough");
    QTest::newRow("rain 19") << "rain" << 19 << false;
    QTest::newRow("rain 20") << "rain" << 20 << true;
    QTest::newRow("search 19") << "search" << 19 << false;
    QTest::newRow("flip 12") << "flip" << 12 << true;
    QTest::newRow("flip 11") << "flip" << 11 << false;
    QTest::newRow("connections without themes") << "connections" << 40 << false;
}

void WordGamesEngineTest::enoughWords()
{
    QFETCH(QString, game);
    QFETCH(int, words);
    QFETCH(bool, enough);
    EngineFixture f;
    // offlineLobby() is called directly with a pack, so neither a server reply nor a pack file is
    // involved.
    const QJsonObject lobby = f.engine().offlineLobby(game, pack(words));
    QCOMPARE(lobby.value("enough_words"), QJsonValue(enough));
    QCOMPARE(lobby.value("lang").toString(), QString("de"));
    QCOMPARE(lobby.value("streak").toObject().value("current").toInt(), 0);
    // The positive case for connections needs a themed pack, which the words column cannot
    // describe, so it runs along with the rain rows.
    if (game == "rain")
        QCOMPARE(f.engine().offlineLobby("connections",
            themedPack({{"t1", "a"}, {"t2", "b"}, {"t3", "c"}, {"t4", "d"}})).value("enough_words"), QJsonValue(true));
}

// The 503 sends the engine to the device, where no pack was written. The caller then gets the
// engine's own no_pack error with status 0 instead of the server's 503.
void WordGamesEngineTest::noPack()
{
    EngineFixture f;
    f.signIn();
    f.server.on("search", Reply::fail("busy", 503));
    const auto deal = run(f.engine().request("search", params("deal")));
    const auto error = apiErrorOf(deal.error);
    QVERIFY(error);
    QCOMPARE(error->status, 0);
    QCOMPARE(error->code.value_or(QString()), QString("no_pack"));
    // U+200C is the zero-width non-joiner used in Persian spelling; the built-in message has to
    // keep it.
    QVERIFY(error->message.contains(QChar(0x200C)));
    QVERIFY(!error->handled);
    ApiErrors::loadJson(R"({"code": {"no_pack": {"en": "To play offline, download this level's words once while you're online."}}})");
    // Once the table has an entry for the code, its text wins over the message carried by the
    // error.
    QVERIFY(errorText(*error).startsWith("To play offline"));
}

// A temporary failure while finishing must not lose the result. After the last attempt the engine
// works out a result itself, marks it pending and queues the request for later.
void WordGamesEngineTest::finishRetriesThenQueues()
{
    EngineFixture f;
    f.signIn();
    f.server.on("search", Reply::fail("bad gateway", 502));
    const QJsonObject body {{"action", "finish"}, {"mode", "classic"}, {"size", 8}, {"ms", 1000}};
    const auto result = run(f.engine().submit("search", body));
    QVERIFY(!result.error);
    QCOMPARE(f.server.count("search"), 3);
    // Three attempts have two pauses between them, the second twice as long as the first. There is
    // no pause after the last attempt.
    QCOMPARE(f.waits, (QList<qint64> {1200, 2400}));
    QCOMPARE(result.value->value("pending"), QJsonValue(true));
    QCOMPARE(result.value->value("stars").toInt(), 3);
    QCOMPARE(f.kinds(), QStringList {"finish"});
    // The body is stored unchanged so that it can be sent again as it was, and the owner ties it
    // to the learner who played.
    QCOMPARE(f.queue().first().value("body").toObject(), body);
    QCOMPARE(f.queue().first().value("owner").toString(), QString("u:1"));
    // A failure that is not transient reaches the screen and queues nothing.
    f.server.on("rain", Reply::fail("refused", 400));
    QVERIFY(apiErrorOf(run(f.engine().submit("rain", {{"action", "finish"}})).error));
    // The queue still holds just the earlier search entry, so the refused rain finish added
    // nothing.
    QCOMPARE(f.queue().size(), 1);
}

// A guest has no account to send to, so the result is worked out on the device, nothing is queued
// and the pending key is absent.
void WordGamesEngineTest::guestFinishStaysLocal()
{
    EngineFixture f;
    const auto result = run(f.engine().submit("rain", {{"action", "finish"}, {"mode", "daily"}, {"correct", 22}}));
    // In daily mode 22 correct answers give three stars; the classic run in
    // offlineRunFinishQueuesAPlay() gets two for 25.
    QCOMPARE(result.value->value("stars").toInt(), 3);
    QVERIFY(!result.value->contains("pending"));
    QCOMPARE(f.server.requests().size(), 0);
    QVERIFY(f.queue().isEmpty());
}

// The server never dealt this run, so its finish does not go to the game's own endpoint. It
// becomes a "play" entry that carries the whole outcome and travels through wg_sync.
void WordGamesEngineTest::offlineRunFinishQueuesAPlay()
{
    EngineFixture f;
    f.signIn();
    f.writePackFile(pack(30));
    f.server.on("rain", Reply::drop());
    QVERIFY(!run(f.engine().request("rain", params("deal"))).error);
    // Sync has to fail here, since a successful one would empty the queue before the test can look
    // at the entry.
    f.server.on("wg_sync", Reply::fail("busy", 503));
    const QJsonObject body {{"action", "finish"}, {"mode", "classic"}, {"correct", 25}, {"score", 310}, {"level", "A1"},
        {"ms", 4000}, {"missed", QJsonArray {4, 5}}};
    f.server.clearLog();
    const auto result = run(f.engine().submit("rain", body));
    QCOMPARE(result.value->value("pending"), QJsonValue(true));
    QCOMPARE(f.server.count("rain"), 0);
    // submit() starts a flush on its own. The test waits for its request and then for its end,
    // because the queue is only settled after that.
    QTRY_COMPARE(f.server.count("wg_sync"), 1);
    QTRY_VERIFY(!f.engine().isFlushing());
    QCOMPARE(f.kinds(), QStringList {"play"});
    const QJsonObject play = f.queue().first().value("play").toObject();
    QCOMPARE(play.value("game").toString(), QString("rain"));
    QCOMPARE(play.value("score").toInt(), 310);
    // The body contains no stars; the engine adds them to the play itself.
    QCOMPARE(play.value("stars").toInt(), 2);
    QCOMPARE(play.value("missed").toArray(), (QJsonArray {4, 5}));
    QCOMPARE(f.server.last("wg_sync").json().value("plays").toArray().first().toObject(), play);
}

// After a device deal the engine holds the connections round and judges guesses without the
// server. A successful server deal ends that, otherwise guesses for a server run would be checked
// against old groups.
void WordGamesEngineTest::deviceGuessesAreJudgedHere()
{
    EngineFixture f;
    f.signIn();
    f.writePackFile(themedPack({{"t1", "a"}, {"t2", "b"}, {"t3", "c"}, {"t4", "d"}}));
    f.server.on("connections", Reply::fail("busy", 503));
    const auto deal = run(f.engine().request("connections", params("deal", {{"mode", "daily"}})));
    // Four themes with four words each make the 16 tiles. The run id 0 goes with a deal that no
    // server run stands behind.
    QCOMPARE(deal.value->value("tiles").toArray().size(), 16);
    QCOMPARE(deal.value->value("run_id").toInt(), 0);
    f.server.clearLog();
    const auto guess = run(f.engine().submit("connections", {{"action", "guess"}, {"ids", QJsonArray {1, 2, 3, 4}}}));
    QCOMPARE(guess.value->value("correct"), QJsonValue(true));
    QCOMPARE(f.server.requests().size(), 0);
    // A server deal drops the device round: the next guess goes to the server.
    f.server.on("connections", Reply::ok(QJsonObject {{"run_id", 9}, {"correct", false}}));
    QVERIFY(!run(f.engine().request("connections", params("deal"))).error);
    QVERIFY(!f.engine().hasConnectionsRound());
}

// One flush sends a single batch of at most 30 plays and returns how many were accepted, so 45
// entries take two calls: 30, then 15.
void WordGamesEngineTest::playsGoThirtyAtATime()
{
    EngineFixture f;
    f.signIn();
    QList<QJsonObject> entries;
    for (int n = 0; n < 45; ++n)
        entries << playEntry(n);
    f.engine().saveQueue(entries);
    f.server.on("wg_sync", Reply::ok());
    QCOMPARE(*run(f.engine().flushQueue()).value, 30);
    QCOMPARE(f.server.last("wg_sync").json().value("plays").toArray().size(), 30);
    QCOMPARE(f.queue().size(), 15);
    // Entry n has score n. A first remaining score of 30 shows that entries 0 to 29 went out,
    // oldest first.
    QCOMPARE(f.queue().first().value("play").toObject().value("score").toInt(), 30);
    QCOMPARE(*run(f.engine().flushQueue()).value, 15);
    QVERIFY(f.queue().isEmpty());
}

// A 400 will not get better by trying again, so that entry is dropped and the flush goes on with
// the next one. Only the accepted search finish counts in the result.
void WordGamesEngineTest::refusedFinishIsDropped()
{
    EngineFixture f;
    f.signIn();
    f.engine().saveQueue({finishEntry("rain"), finishEntry("search")});
    f.server.on("rain", Reply::fail("invalid", 400));
    f.server.on("search", Reply::ok());
    QCOMPARE(*run(f.engine().flushQueue()).value, 1);
    QCOMPARE(f.server.count("search"), 1);
    QVERIFY(f.queue().isEmpty());
}

void WordGamesEngineTest::flushKeeps_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<int>("left");
    QTest::newRow("401 keeps") << Reply::fail("login", 401) << 45;
    QTest::newRow("429 keeps") << Reply::fail("slow down", 429) << 45;
    // The rule for the queue is wider than for deals: a 500 is shown to the player when dealing,
    // but here it keeps the entries.
    QTest::newRow("500 keeps") << Reply::fail("boom", 500) << 45;
    // An answer that cannot be read does not prove that the plays were stored, so they stay.
    QTest::newRow("unreadable keeps") << Reply::raw("<html>oops") << 45;
    // The refusal covers only the 30 plays that were sent: 45 less 30 leaves 15.
    QTest::newRow("refused batch drops only itself") << Reply::fail("invalid", 422) << 15;
}

void WordGamesEngineTest::flushKeeps()
{
    QFETCH(Reply, reply);
    QFETCH(int, left);
    EngineFixture f;
    f.signIn();
    QList<QJsonObject> entries;
    for (int n = 0; n < 45; ++n)
        entries << playEntry(n);
    f.engine().saveQueue(entries);
    f.server.on("wg_sync", reply);
    // Dropped plays do not count as sent, so even the 422 row returns 0.
    QCOMPARE(*run(f.engine().flushQueue()).value, 0);
    QCOMPARE(f.queue().size(), left);
    // The highest score is still at the end, so whatever remains has kept its order.
    QCOMPARE(f.queue().last().value("play").toObject().value("score").toInt(), 44);
}

// A temporary failure on the first entry ends the whole flush: the other three are not tried and
// all four stay queued. Unlike submit(), a flush does not repeat the request.
void WordGamesEngineTest::transientStopsAfterOneRequest()
{
    EngineFixture f;
    f.signIn();
    f.engine().saveQueue({finishEntry("rain"), finishEntry("search"), playEntry(1), deckEntry({3})});
    f.server.on("rain", Reply::fail("busy", 503));
    QCOMPARE(*run(f.engine().flushQueue()).value, 0);
    QCOMPARE(f.server.requests().size(), 1);
    QCOMPARE(f.kinds(), (QStringList {"finish", "finish", "play", "deck"}));
    // A second flush while one runs returns 0 at once.
    f.server.on("rain", Reply::ok().heldBack());
    // The held reply keeps this flush open, so the next call meets one that is still running.
    auto first = f.engine().flushQueue();
    QCOMPARE(*run(f.engine().flushQueue()).value, 0);
    f.server.on("search", Reply::ok());
    f.server.on("wg_sync", Reply::ok());
    // One rain request came from the failed flush above, so the one now being held is the second.
    QTRY_COMPARE(f.server.count("rain"), 2);
    QCOMPARE(f.server.releaseHeld(), 1);
    // Two finishes, one play and one deck entry make 4.
    QCOMPARE(qvtest::awaitTask(std::move(first)), 4);
}

// Waiting deck entries are joined into one request, with repeated ids sent once in the order first
// seen: 5, 7 and 7, 9 become 5, 7, 9. The joined request counts as 1 in the result, not 2.
void WordGamesEngineTest::decksMerge()
{
    EngineFixture f;
    f.signIn();
    f.engine().saveQueue({deckEntry({5, 7}), deckEntry({7, 9})});
    f.server.on("wg_sync", Reply::ok());
    QCOMPARE(*run(f.engine().flushQueue()).value, 1);
    QCOMPARE(f.server.count("wg_sync"), 1);
    QCOMPARE(f.server.last("wg_sync").json().value("ids").toArray(), (QJsonArray {5, 7, 9}));
    QCOMPARE(f.server.last("wg_sync").json().value("action").toString(), QString("deck"));
}

void WordGamesEngineTest::appendedDuringFlushSurvives()
{
    EngineFixture f;
    f.signIn();
    f.engine().saveQueue({playEntry(1)});
    f.server.on("wg_sync", Reply::ok().heldBack());
    auto flush = f.engine().flushQueue();
    // Waiting for the request ensures that the flush has already picked its entries before the
    // next one is added.
    QTRY_COMPARE(f.server.count("wg_sync"), 1);
    f.engine().enqueue(playEntry(2));
    QCOMPARE(f.server.releaseHeld(), 1);
    QCOMPARE(qvtest::awaitTask(std::move(flush)), 1);
    // Ending a flush must remove only what was sent. Writing back the list as it stood at the
    // start would lose play 2.
    QCOMPARE(f.queue().size(), 1);
    QCOMPARE(f.queue().first().value("play").toObject().value("score").toInt(), 2);
}

// Kept entries are put back by kind, so deck and play come out as play and deck. The finish added
// while the request was open follows after them, although in an untouched queue finishes go first.
void WordGamesEngineTest::orderAfterFlush()
{
    EngineFixture f;
    f.signIn();
    f.engine().saveQueue({deckEntry({1}), playEntry(1)});
    f.server.on("wg_sync", Reply::fail("busy", 503).heldBack());
    auto flush = f.engine().flushQueue();
    QTRY_COMPARE(f.server.count("wg_sync"), 1);
    f.engine().enqueue(finishEntry("rain"));
    QCOMPARE(f.server.releaseHeld(), 1);
    QCOMPARE(qvtest::awaitTask(std::move(flush)), 0);
    QCOMPARE(f.kinds(), (QStringList {"play", "deck", "finish"}));
}

void WordGamesEngineTest::entriesWaitForTheirOwner()
{
    EngineFixture f;
    f.signIn("1");
    // The entry names no owner; enqueue() adds the current learner's.
    f.engine().enqueue(QJsonObject {{"kind", "play"}, {"play", QJsonObject {{"game", "rain"}}}});
    QCOMPARE(f.queue().first().value("owner").toString(), QString("u:1"));
    f.server.on("wg_sync", Reply::ok());
    f.signIn("2");
    // The count covers only what the current learner could send. The entry of learner 1 is still
    // in the queue, but learner 2 neither sees nor sends it.
    QCOMPARE(f.engine().waitingCount(), 0);
    QCOMPARE(*run(f.engine().flushQueue()).value, 0);
    QCOMPARE(f.server.count("wg_sync"), 0);
    QCOMPARE(f.queue().size(), 1);
    f.signIn("1");
    QCOMPARE(f.engine().waitingCount(), 1);
    QCOMPARE(*run(f.engine().flushQueue()).value, 1);
    QVERIFY(f.queue().isEmpty());
}

// With the connection gone, a guest gets an error and nothing is stored, as there is no owner to
// send it for later. A signed-in learner gets "queued" instead, and "added" once the server
// answers.
void WordGamesEngineTest::deckQueuedOnlyWithAToken()
{
    EngineFixture f;
    f.server.on("wg_sync", Reply::drop());
    const auto guest = run(f.engine().addToDeck({5}));
    QCOMPARE(apiErrorOf(guest.error)->status, 0);
    QVERIFY(f.queue().isEmpty());
    f.signIn();
    QCOMPARE(*run(f.engine().addToDeck({5, 6})).value, QString("queued"));
    QCOMPARE(f.kinds(), QStringList {"deck"});
    f.server.on("wg_sync", Reply::ok());
    QCOMPARE(*run(f.engine().addToDeck({7})).value, QString("added"));
    f.server.on("wg_sync", Reply::fail("bad", 400));
    // A refusal is reported to the caller even with a signed-in learner; only the lost connection
    // above led to "queued".
    QCOMPARE(apiErrorOf(run(f.engine().addToDeck({8})).error)->status, 400);
}

QV_TEST(WordGamesEngineTest)
#include "word_games_engine_test.moc"
