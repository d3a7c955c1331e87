// Word rain: the deals, the frame step, answers, the finish and its screens.
#include "game_screen_fixture.h"
#include "games/games_pages.h"
#include "games/word_game_menu_state.h"
#include "games/word_game_leaderboard_page.h"
#include "games/word_game_views.h"
#include "games/word_rain_page.h"
#include "support/qv_test.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/digits.h"

#include <QJsonArray>

using namespace gamestest;

namespace {

// A signed-in learner whose server deals the given rounds (1, 2, ...) and takes finishes.
struct RainFixture : EngineFixture {
    // The handler reads deals and finishAnswer when a request arrives, so a test can fill them
    // after construction, as long as it does so before the page asks. An action other than finish
    // or lobby is taken as a deal.
    RainFixture()
    {
        signIn();
        server.on("rain", [this](const qvtest::FakeApiServer::Request &r) {
            const QString action = r.method == "POST" ? r.json().value("action").toString() : r.queryValue("action");
            if (action == "finish")
                return Reply::ok(finishAnswer);
            if (action == "lobby")
                return Reply::ok(QJsonObject { { "enough_words", true } });
            // Rounds count from 1, the list from 0: round 2 takes deals[1]. With one deal listed,
            // round 2 falls through to the 500 reply, and so does a missing round, which toInt()
            // reads as 0.
            const int round = r.queryValue("round").toInt();
            if (round >= 1 && round - 1 < deals.size())
                return deals[round - 1];
            return Reply::fail("no more", 500);
        });
    }
    // A rain round screen whose run is driven by the test's ticks.
    WordRainPageState *open(const QString &mode = "classic")
    {
        // This destroys the page held before, so take a fresh state pointer after each open().
        page.reset(new WordRainPage(mode, "A1"));
        // With the frame driver off, time moves only through tick(), which keeps the clock values
        // in the tests exact.
        page->state()->setFrameDriverEnabled(false);
        return page->state();
    }
    void startAndPlay()
    {
        qvtest::awaitTask(page->state()->start());
        page->state()->beginPlay();
    }
    // Ticks in steps of at most 100 ms until the clock has moved on by ms.
    void play(WordRainPageState *s, double ms)
    {
        const double until = s->clock() + ms;
        while (s->clock() < until && !s->over()) {
            // tick() takes microseconds. For 250 ms the steps are 100, 100 and 50; the page would
            // count a longer step as 100 ms, and elapsedUs would run ahead of its clock.
            elapsedUs += qint64(std::min(100.0, until - s->clock()) * 1000);
            s->tick(elapsedUs);
        }
    }
    void answerTarget(WordRainPageState *s)
    {
        // Guards the dereference below. A failed QVERIFY returns from this helper only; the
        // calling test is marked as failed but runs on.
        QVERIFY(s->target());
        s->answer(s->target()->vocabId());
    }
    QList<Reply> deals;
    QJsonObject finishAnswer { { "stars", 3 }, { "points", 40 }, { "board", QJsonObject { { "rows", QJsonArray() } } } };
    std::unique_ptr<WordRainPage> page;
    FakeDelays delays;
    HapticLog haptics;
    // Total microseconds handed to tick(). open() does not set it back, so in screens() the first
    // tick of a later page carries the whole earlier sum and counts as 100 ms.
    qint64 elapsedUs = 0;
};

} // namespace

// Tests that need a page build their own RainFixture, so deals, queue and clock start fresh. The
// usual path is to fill deals, open a mode, call startAndPlay(), then alternate play() and
// answerTarget(). Values that depend on a server reply are polled with QTRY; those that depend on
// ticks alone are compared at once.
class WordRainTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { installKitToastPresenter(); }
    void fallTimes_data();
    void fallTimes();
    void frameStepIsCapped();
    void spawnRule();
    void comboScoresAndPraise();
    void heartsEndTheRun();
    void dailyEndsDone();
    void classicAsksTheNextRound();
    void noRightAnswerSendsNothing();
    void starsAppearInTurn();
    void failedLaterRoundPlaysOut_data();
    void failedLaterRoundPlaysOut();
    void missingNumbersTakeTheDeviceDeal();
    void firstRoundTooSmallCloses();
    void menuLobbyAndFlush();
    void menuDropsAReplyForAnEarlierLevel();
    void screens();
};

// The fall time starts at 9000 ms and loses 160 for each right answer, down to a floor of 3000: 5
// answers take off 800 and leave 8200.
void WordRainTest::fallTimes_data()
{
    QTest::addColumn<int>("correct");
    QTest::addColumn<double>("fall");
    QTest::newRow("start") << 0 << 9000.0;
    QTest::newRow("after 5") << 5 << 8200.0;
    QTest::newRow("after 10") << 10 << 7400.0;
    // Last value above the floor: 37 × 160 = 5920 leaves 3080, while 38 × 160 = 6080 would leave
    // 2920, so the next row expects 3000.
    QTest::newRow("after 37") << 37 << 3080.0;
    QTest::newRow("from 38 on") << 38 << 3000.0;
    QTest::newRow("far on") << 80 << 3000.0;
}

void WordRainTest::fallTimes()
{
    QFETCH(int, correct);
    QFETCH(double, fall);
    QCOMPARE(WordRainPageState::fallFor(9000, 3000, 160, correct), fall);
}

void WordRainTest::frameStepIsCapped()
{
    RainFixture f;
    f.deals << Reply::ok(rainDeal(1, 8));
    WordRainPageState *s = f.open();
    f.startAndPlay();
    QCOMPARE(s->phase(), QString("playing"));
    // A second without frames counts as 100 ms.
    s->tick(1'000'000);
    QCOMPARE(s->clock(), 100.0);
    // The step is measured from the last tick's own time, not from the capped clock: 1,016,000 −
    // 1,000,000 µs is 16 ms, so 100 becomes 116. Time cut off by the cap is not made up later.
    s->tick(1'016'000);
    QCOMPARE(s->clock(), 116.0);
}

// The calls to play() stop the clock at 16, 4416, 4616 and 9116 ms. The second word must come
// between 4416 and 4616, about half a fall after the first, and by 9116 the third is out and the
// first has landed. Nothing is answered, so the timing depends on the fall alone.
void WordRainTest::spawnRule()
{
    RainFixture f;
    f.deals << Reply::ok(rainDeal(1, 8));
    WordRainPageState *s = f.open("daily");
    f.startAndPlay();
    f.play(s, 16);
    QCOMPARE(s->drops().size(), 1);
    QCOMPARE(s->spawnedIds(), QList<qint64>({ 1 }));
    f.play(s, 4400);
    QCOMPARE(s->drops().size(), 1);
    f.play(s, 200);
    QCOMPARE(s->drops().size(), 2);
    f.play(s, 4500);
    // The third spawned as the first landed: two fall, the landed one lingers.
    QCOMPARE(s->drops().size(), 3);
    QCOMPARE(s->drops().first().state, QString("bad"));
    int most = 0;
    // At most 200 × 50 = 10,000 ms more, or until the run ends. Only drops in state "fall" are
    // counted, because landed ones stay in drops() for a while.
    for (int i = 0; i < 200 && !s->over(); ++i) {
        f.play(s, 50);
        const auto falling = std::count_if(s->drops().cbegin(), s->drops().cend(), [](const RainDrop &d) { return d.state == "fall"; });
        most = std::max<int>(most, int(falling));
    }
    QVERIFY(most >= 2 && most <= 3);
}

void WordRainTest::comboScoresAndPraise()
{
    RainFixture f;
    f.deals << Reply::ok(rainDeal(1, 30));
    WordRainPageState *s = f.open("daily");
    f.startAndPlay();
    QList<int> gains;
    QStringList praise;
    for (int k = 0; k < 12; ++k) {
        f.play(s, 16);
        const int before = s->score();
        // A new praise is noticed by its counter, not its text, so a text left over from an
        // earlier answer is not counted again.
        const int praised = s->praiseCounter();
        f.answerTarget(s);
        gains << s->score() - before;
        if (s->praiseCounter() != praised)
            praise << QString::number(s->combo()) + ":" + s->praise().value_or(QString());
        f.play(s, 500);
    }
    // The first right answer earns 10 and each further one in a row 2 more, up to 30: the 11th
    // gives 10 + 10 × 2 = 30, and the 12th stays there.
    QCOMPARE(gains, QList<int>({ 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 30 }));
    QCOMPARE(praise, QStringList({ "5:" + textFor("rain_praise_1"), "10:" + textFor("rain_praise_2") }));
    QCOMPARE(s->bestCombo(), 12);
    QCOMPARE(f.haptics.count(HapticKind::success), 12);
}

void WordRainTest::heartsEndTheRun()
{
    RainFixture f;
    f.deals << Reply::ok(rainDeal(1, 8));
    WordRainPageState *s = f.open("daily");
    f.startAndPlay();
    f.play(s, 16);
    const qint64 first = s->target()->vocabId();
    // A wrong pick: the word stays the target and its button stays used.
    const qint64 wrong = first + 1;
    s->answer(wrong);
    QCOMPARE(s->hearts(), 2);
    // Repeating the same wrong pick costs no heart, and the total of three misses checked at the
    // end shows that it gives no haptic either.
    s->answer(wrong);
    QCOMPARE(s->hearts(), 2);
    QCOMPARE(s->target()->vocabId(), first);
    s->answer(first + 2);
    QCOMPARE(s->hearts(), 1);
    QCOMPARE(s->missesOf(first), 2);
    // Long enough for the first word to land unanswered. That takes the last heart and is the
    // third miss, after the two wrong picks.
    f.play(s, 9100);
    QVERIFY(s->over());
    QCOMPARE(s->finishReason(), QString("over"));
    QCOMPARE(f.haptics.count(HapticKind::miss), 3);
    // No right pick: nothing sent.
    QCOMPARE(f.server.requests("rain").last().method, QByteArray("GET"));
}

void WordRainTest::dailyEndsDone()
{
    RainFixture f;
    f.deals << Reply::ok(rainDeal(1, 24));
    WordRainPageState *s = f.open("daily");
    f.startAndPlay();
    // Once a word is answered nothing is falling, so the next frame brings the next word. The 24
    // passes use up the deal in 24 × 16 = 384 ms of play.
    for (int k = 0; k < 24; ++k) {
        f.play(s, 16);
        f.answerTarget(s);
    }
    // Gives the page a frame with no word left. The result depends on the reply to the finish, so
    // the phase is polled next.
    f.play(s, 16);
    QTRY_COMPARE(s->phase(), QString("done"));
    QCOMPARE(s->finishReason(), QString("done"));
    QCOMPARE(f.server.count("rain"), 2); // the deal and the finish, no second round
    const QJsonObject body = f.server.last("rain").json();
    QCOMPARE(body.value("correct").toInt(), 24);
    QCOMPARE(body.value("mode").toString(), QString("daily"));
    QVERIFY(f.page->resultView());
    QVERIFY(!f.page->resultView()->hasPlayAgain());
    QVERIFY(f.page->findChild<QLabel *>("wgResultTitle"));
    QCOMPARE(f.page->findChild<QLabel *>("wgResultTitle")->text(), textFor("rain_all_done"));
}

void WordRainTest::classicAsksTheNextRound()
{
    RainFixture f;
    f.deals << Reply::ok(rainDeal(1, 8)) << Reply::ok(rainDeal(101, 8));
    WordRainPageState *s = f.open("classic");
    f.startAndPlay();
    // Two spawned: 6 wait, nothing asked yet; the third spawn leaves 5.
    f.play(s, 16);
    f.answerTarget(s);
    f.play(s, 16);
    f.answerTarget(s);
    QCOMPARE(s->queue().size(), 6);
    QCOMPARE(f.server.count("rain"), 1);
    f.play(s, 16);
    QCOMPARE(s->queue().size(), 5);
    QTRY_COMPARE(s->round(), 2);
    const auto deal2 = f.server.last("rain");
    QCOMPARE(deal2.queryValue("round"), QString("2"));
    // The request names the whole first deal, including the five words still waiting in the queue,
    // so the server can avoid dealing one twice.
    QCOMPARE(deal2.queryValue("exclude"), QString("1,2,3,4,5,6,7,8"));
    // The 8 new words join the 5 still waiting instead of replacing them.
    QCOMPARE(s->queue().size(), 13);
}

void WordRainTest::noRightAnswerSendsNothing()
{
    RainFixture f;
    f.deals << Reply::ok(rainDeal(1, 8));
    WordRainPageState *s = f.open("daily");
    f.startAndPlay();
    // Unanswered words land at about 9, 13.5 and 18 s, so the three hearts are gone well within 30
    // s and play() returns early.
    f.play(s, 30000);
    QVERIFY(s->over());
    // Compared without polling: no finish is sent, so the result with 0 stars is ready without
    // waiting for a reply.
    QCOMPARE(s->phase(), QString("done"));
    QCOMPARE(s->result()->value("stars").toInt(), 0);
    QCOMPARE(f.server.count("rain"), 1);
    QVERIFY(f.delays.steps.isEmpty());
}

void WordRainTest::starsAppearInTurn()
{
    RainFixture f;
    f.deals << Reply::ok(rainDeal(1, 8));
    WordRainPageState *s = f.open("daily");
    f.startAndPlay();
    f.play(s, 16);
    // One right answer is enough for the run to be reported. The remaining words fall, and the
    // three stars come from finishAnswer, not from the score.
    f.answerTarget(s);
    f.play(s, 30000);
    QTRY_COMPARE(s->phase(), QString("done"));
    QCOMPARE(f.haptics.count(HapticKind::vibrate), 1);
    QCOMPARE(s->shownStars(), 0);
    // The first star is due after 880 ms and the others 380 ms apart: 880, 1260, 1640. Until the
    // delays advance, shownStars() stays at 0.
    QCOMPARE(f.delays.advance(2000), QList<qint64>({ 880, 1260, 1640 }));
    QCOMPARE(s->shownStars(), 3);
    QVERIFY(f.page->resultView()->starGold(3));
}

void WordRainTest::failedLaterRoundPlaysOut_data()
{
    QTest::addColumn<bool>("tooSmall");
    QTest::newRow("failure") << false;
    QTest::newRow("too few words") << true;
}

void WordRainTest::failedLaterRoundPlaysOut()
{
    QFETCH(bool, tooSmall);
    RainFixture f;
    f.deals << Reply::ok(rainDeal(1, 8)) << (tooSmall ? Reply::ok(rainDeal(101, 3)) : Reply::fail("down", 500));
    WordRainPageState *s = f.open("classic");
    f.startAndPlay();
    f.play(s, 16);
    f.answerTarget(s);
    f.play(s, 16);
    f.answerTarget(s);
    f.play(s, 16);
    QTRY_VERIFY(s->supplyEnded());
    // A bad first round closes the page, as firstRoundTooSmallCloses() shows; a bad later one only
    // ends the supply, and the run goes on.
    QVERIFY(!s->closed());
    // The words still queued and falling play out; the run then finishes and is reported.
    for (int i = 0; i < 40 && !s->over(); ++i) {
        f.play(s, 16);
        if (s->target())
            f.answerTarget(s);
    }
    QTRY_COMPARE(s->phase(), QString("done"));
    QCOMPARE(s->finishReason(), QString("done"));
    // The first deal, the failed round 2 and the finish: round 2 is not asked for again.
    QCOMPARE(f.server.count("rain"), 3);
    // Two words answered before the loop and six in it. The three words of the short deal are not
    // played.
    QCOMPARE(f.server.last("rain").json().value("correct").toInt(), 8);
}

void WordRainTest::missingNumbersTakeTheDeviceDeal()
{
    RainFixture f;
    QJsonObject deal = rainDeal(1, 8, false);
    // A start of 0 ms counts as missing, just like the absent minimum and step, so the checks
    // below expect 9000, 3000 and 160.
    deal.insert("speed", QJsonObject { { "start_ms", 0 } });
    f.deals << Reply::ok(deal);
    WordRainPageState *s = f.open("daily");
    f.startAndPlay();
    QCOMPARE(s->hearts(), 3);
    QCOMPARE(s->startMs(), 9000.0);
    QCOMPARE(s->minMs(), 3000.0);
    QCOMPARE(s->stepMs(), 160.0);
    f.play(s, 16);
    QCOMPARE(s->drops().first().fall, 9000.0);
    // The word appeared at 16 ms and lands 9000 ms later, at 9016, which costs one of the 3 hearts
    // and leaves the run going.
    f.play(s, 9000);
    QVERIFY(!s->over());
    QCOMPARE(s->hearts(), 2);
}

void WordRainTest::firstRoundTooSmallCloses()
{
    RainFixture f;
    f.deals << Reply::ok(rainDeal(1, 7));
    WordRainPageState *s = f.open("classic");
    QSignalSpy closing(s, &WordRainPageState::closeRequested);
    qvtest::awaitTask(s->start());
    QCOMPARE(closing.count(), 1);
    QVERIFY(s->closed());
    QCOMPARE(s->phase(), QString("loading"));
}

void WordRainTest::menuLobbyAndFlush()
{
    RainFixture f;
    f.engine().enqueue(finishEntry("rain", "u:1"));
    WordRainMenuPage menu;
    qvtest::awaitTask(menu.state()->loadLobby());
    QVERIFY(menu.state()->lobby());
    QVERIFY(menu.findChild<WordGameLobbyCard *>());
    // The queue goes out after the lobby answer.
    QTRY_COMPARE(f.server.last("rain").method, QByteArray("POST"));
    // Seeing the POST does not mean that its reply has been handled yet, so the queue is polled as
    // well.
    QTRY_VERIFY(f.queue().isEmpty());
}

void WordRainTest::menuDropsAReplyForAnEarlierLevel()
{
    RainFixture f;
    f.server.on("rain", [](const qvtest::FakeApiServer::Request &r) {
        const QString level = r.queryValue("level");
        const Reply reply = Reply::ok(QJsonObject { { "enough_words", true }, { "level", level } });
        return level == "A1" ? reply.heldBack() : reply;
    });
    WordRainMenuPageState state(nullptr);
    auto first = state.loadLobby();
    // Waits until the A1 reply is really held back; without this the B1 request could go out first
    // and the order under test would not be certain.
    QVERIFY(QTest::qWaitFor([&f] { return f.server.heldCount() == 1; }));
    qvtest::awaitTask(state.setLevel("B1"));
    // The earlier level's answer comes after the later one's.
    QCOMPARE(f.server.releaseHeld(), 1);
    // When this task has ended, the late A1 reply has been dealt with, so a lobby that still names
    // B1 shows that the reply was dropped.
    qvtest::awaitTask(std::move(first));
    QCOMPARE(state.lobby()->value("level").toString(), QString("B1"));
}

void WordRainTest::screens()
{
    RainFixture f;
    QJsonObject finish { { "stars", 2 }, { "points", 36 }, { "new_best", true }, { "streak", QJsonObject { { "current", 4 } } },
        { "board", QJsonObject { { "rows", QJsonArray {
            QJsonObject { { "rank", 1 }, { "name", "Sara" }, { "stars", 3 }, { "score", 420 } },
            QJsonObject { { "rank", 2 }, { "name", "Ali" }, { "stars", 2 }, { "score", 380 }, { "is_me", true } },
            QJsonObject { { "rank", 4 }, { "name", "Mina" }, { "stars", 1 }, { "score", 120 } } } } } } };
    f.finishAnswer = finish;
    LookScope scope;
    for (const ScreenLook &look : screenLooks()) {
        scope.apply(look);
        // The menu.
        f.server.on("rain", [](const qvtest::FakeApiServer::Request &) {
            return Reply::ok(QJsonObject { { "enough_words", true }, { "streak", QJsonObject { { "current", 3 } } },
                { "daily", QJsonObject { { "done", true }, { "stars", 2 } } } });
        });
        {
            WordRainMenuPage menu;
            qvtest::awaitTask(menu.state()->loadLobby());
            takeAppTheme(menu);
            qvtest::saveScreenshot(&menu, "word_rain_menu" + look.suffix, look.lang, QSize(1280, 800));
        }
        if (look.lang == "de")
            continue;
        // Mid-game, right after a praise.
        f.server.on("rain", [&f](const qvtest::FakeApiServer::Request &r) {
            if (r.method == "POST")
                return Reply::ok(f.finishAnswer);
            QJsonObject deal = rainDeal(1, 30);
            QJsonArray items = deal.value("items").toArray();
            for (int k = 0; k < items.size(); ++k) {
                // Qt's JSON containers hand out copies, so each changed item must be written back
                // to the array, and the array to the deal.
                QJsonObject item = items[k].toObject();
                item.insert("word", QStringLiteral("der Apfel%1").arg(k));
                item.insert("tr", QStringLiteral("سیب %1").arg(k));
                item.insert("example", "Der Apfel ist rot.");
                items[k] = item;
            }
            deal.insert("items", items);
            return Reply::ok(deal);
        });
        f.open("daily");
        WordRainPageState *s = f.page->state();
        f.startAndPlay();
        for (int k = 0; k < 5; ++k) {
            // Five right answers in a row bring the first praise. The 2600 ms between them is well
            // short of a landing, so the combo does not break.
            f.play(s, k == 0 ? 16 : 2600);
            f.answerTarget(s);
        }
        f.play(s, 300);
        f.page->resize(1280, 800);
        takeAppTheme(*f.page);
        qvtest::saveScreenshot(f.page.get(), "word_rain_playing" + look.suffix, look.lang, QSize(1280, 800));
        // The result, stars shown.
        qvtest::awaitTask(s->finish("over"));
        // Runs both star steps of the two-star finish, due at 880 and 1260 ms, before the picture
        // is taken.
        f.delays.advance(2000);
        qvtest::saveScreenshot(f.page.get(), "word_rain_result" + look.suffix, look.lang, QSize(1280, 800));
        // The leaderboard sheet.
        f.server.on("rain", Reply::ok(QJsonObject { { "rows", finish.value("board").toObject().value("rows") } }));
        WordGameLeaderboardArgs args;
        args.game = "rain";
        args.mode = "classic";
        args.level = "A1";
        args.title = textFor("rain_mode_classic");
        args.colour = rainModeStyle("classic").face;
        args.icon = rainModeStyle("classic").icon;
        args.valueLabel = [](const QJsonObject &row) { return localizeDigits(row.value("score").toInt()); };
        WordGameLeaderboardPage board(args);
        // The page loads its board without being told to, so the test only waits for it.
        QTRY_VERIFY(board.state()->board());
        takeAppTheme(board);
        qvtest::saveScreenshot(&board, "word_game_leaderboard" + look.suffix, look.lang, QSize(520, 360));
    }
}

QV_TEST(WordRainTest)
#include "word_rain_test.moc"
