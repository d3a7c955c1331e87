// Word snake: the puzzle load, the wrap, steering, the letter rule, the solve and failure
// reports, the board size, the painter's glide, scales and letters, and the screens.
#include "core/clock.h"
#include "game_screen_fixture.h"
#include "games/games_pages.h"
#include "games/snake_board_painter.h"
#include "games/snake_game_state.h"
#include "state/outbox.h"
#include "support/qv_test.h"
#include "ui/kit/error_views.h"
#include "ui/kit/kit_style.h"
#include "ui/texts/text_lookup.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QLabel>
#include <QTimer>

using namespace gamestest;

// The tables of wrap and bodyCollision have QList<QPoint> columns. Column values are stored by
// meta-type, so the type is declared before QTest::addColumn and QFETCH use it.
Q_DECLARE_METATYPE(QList<QPoint>)

namespace {

// Keeps the order of the points, which matters for a snake: the first cell sent is the head, and
// the tests read it back as body().first().
QJsonArray cells(const QList<QPoint> &points)
{
    QJsonArray out;
    for (const QPoint &p : points)
        out.append(QJsonObject { { "x", p.x() }, { "y", p.y() } });
    return out;
}

// A puzzle on a w × h board: the snake and the letter tiles given, the word given.
QJsonObject puzzle(const QList<QPoint> &snake, const QList<std::pair<QString, QPoint>> &tokens, const QStringList &letters, int w = 8,
    int h = 6)
{
    // Tiles keep the order they are given in, so a test can refer to one by its index, as
    // letters() does with eaten().contains(1).
    QJsonArray toks;
    for (const auto &[ch, cell] : tokens)
        toks.append(QJsonObject { { "x", cell.x() }, { "y", cell.y() }, { "ch", ch } });
    // The fixed values are ones the tests count on. The id 41 differs from the 7 that open() asks
    // for, so a report shows which of the two it carries. The 2 attempts make the next finished
    // run the third.
    return QJsonObject { { "puzzle_id", 41 }, { "tick_ms", 200 }, { "letters", QJsonArray::fromStringList(letters) },
        { "map", QJsonObject { { "width", w }, { "height", h }, { "tokens", toks }, { "snake", cells(snake) } } },
        { "speeds", QJsonArray { QJsonObject { { "id", 1 }, { "tick_ms", 320 } }, QJsonObject { { "id", 2 }, { "tick_ms", 230 } } } },
        { "my", QJsonObject { { "attempts", 2 } } }, { "board", QJsonArray() }, { "meaning", QJsonObject { { "en", "house" }, { "fa", "خانه" } } } };
}

// Joins a fake server, a hand-moved clock and fake delays around one snake page. A test sets
// answer first, then calls open() or playing(), then drives the returned state with steer() and
// step(). Nothing here depends on real time except the waits for the fake server's replies.
struct SnakeFixture : EngineFixture {
    SnakeFixture()
    {
        signIn();
        // The source captures this, so the destructor has to take it out again; otherwise Clock
        // would go on reading mono from a fixture that is gone.
        Clock::setMonotonicSource([this] { return mono; });
        // One endpoint serves both directions: a POST is a run's report and is recorded, anything
        // else is a request for the puzzle. The replies are read when a request comes in, so a
        // test may change answer or reportReply after the page is open, as the retry in load()
        // does.
        server.on("word_snake", [this](const qvtest::FakeApiServer::Request &r) {
            if (r.method == "POST") {
                reports << r.json();
                return reportReply;
            }
            return Reply::ok(answer);
        });
    }
    ~SnakeFixture() { Clock::setMonotonicSource({}); }
    // Replaces the page and turns the event loop until the state has loaded. A timeout gives a
    // warning and still returns the state, so the failure shows up in the caller's next check.
    // Passing nullopt asks for no particular puzzle.
    SnakeGamePageState *open(std::optional<int> id = 7)
    {
        page.reset(new SnakeGamePage(id, false));
        SnakeGamePageState *s = page->state();
        if (!QTest::qWaitFor([s] { return s->loaded(); }))
            qWarning("the puzzle did not load");
        return s;
    }
    // Starts a run at 200 ms and lets the countdown end.
    SnakeGamePageState *playing(std::optional<int> id = 7)
    {
        SnakeGamePageState *s = open(id);
        s->startRun(2, 200);
        // The countdown is three counts of 700 ms, so 2100 ms ends it exactly. The first timed
        // step would need another 200 ms, which leaves the snake on its starting cells for tests
        // that call step() themselves.
        delays.advance(2100);
        return s;
    }
    // The default snake lies in row 2 with its head at (3,2) and starts heading right. The cell
    // ahead is empty and H waits at (5,2), so a single step in any direction taken by the tests
    // eats nothing.
    QJsonObject answer = puzzle({ { 3, 2 }, { 2, 2 }, { 1, 2 } }, { { "H", { 5, 2 } }, { "A", { 6, 2 } } }, { "H", "A" });
    // Differs from the loaded answer in attempts, rank and board rows, so a test can tell that the
    // reply to a report has been taken over by the state.
    Reply reportReply = Reply::ok(QJsonObject { { "my", QJsonObject { { "attempts", 3 }, { "solved", true }, { "solve_ms", 900 }, { "rank", 4 } } },
        { "board", QJsonArray { QJsonObject { { "rank", 1 }, { "name", "Sara" }, { "attempts", 1 }, { "solve_ms", 8000 } } } } });
    QList<QJsonObject> reports;
    // Moves when a test adds to it and not with delays.advance(), so a solve time is exactly the
    // sum of what the test added.
    qint64 mono = 1000;
    std::unique_ptr<SnakeGamePage> page;
    FakeDelays delays;
    HapticLog haptics;
};

} // namespace

// Qt Test runs each slot once per row of the slot with the same name plus _data. The tests that
// need a page build their own SnakeFixture inside the slot, so every row starts from a fresh page
// and server.
class WordSnakeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { installKitToastPresenter(); }
    void load_data();
    void load();
    void wrap_data();
    void wrap();
    void bodyCollision_data();
    void bodyCollision();
    void steering();
    void countdown();
    void letters_data();
    void letters();
    void slotChangeAnimates_data();
    void slotChangeAnimates();
    void defaultSpeed();
    void solvedOnOpen();
    void boardSize_data();
    void boardSize();
    void triesBoard();
    void solveReports_data();
    void solveReports();
    void failureReport();
    void hint_data();
    void hint();
    void painterGlide();
    void painterScalesAndColours();
    void painterLetters();
    void screens();
};

// The error rows are copies of one good answer with a single thing changed, so a row that fails
// points to one check in the loader.
void WordSnakeTest::load_data()
{
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<QString>("shown");
    const QJsonObject good = puzzle({ { 3, 2 } }, {}, { "H" });
    QTest::newRow("playable") << good << "ready";
    // The map here is a number, which could not be played. The row expects the locked screen all
    // the same, so the lock has to be looked at before the map is read.
    QJsonObject locked { { "locked", true }, { "map", 5 } };
    QTest::newRow("locked") << locked << "locked";
    QJsonObject noMap = good;
    noMap.remove("map");
    QTest::newRow("no map") << noMap << "error";
    QJsonObject noMy = good;
    noMy.remove("my");
    QTest::newRow("no my") << noMy << "error";
    QJsonObject zeroWide = good;
    // value().toObject() hands back a copy, so a changed map must be inserted into the answer
    // again or the row would still hold the good one.
    QJsonObject map = zeroWide.value("map").toObject();
    map.insert("width", 0);
    zeroWide.insert("map", map);
    QTest::newRow("0 wide") << zeroWide << "error";
    QJsonObject noSnake = good;
    map = noSnake.value("map").toObject();
    map.insert("snake", QJsonArray());
    noSnake.insert("map", map);
    QTest::newRow("empty snake") << noSnake << "error";
    QJsonObject noTick = good;
    noTick.insert("tick_ms", 0);
    QTest::newRow("step time 0") << noTick << "error";
    QJsonObject badRow = good;
    // One bad row is enough to turn the whole answer into an error, even though the map and the
    // word are fine.
    badRow.insert("board", QJsonArray { 3 });
    QTest::newRow("a row that is no map") << badRow << "error";
}

void WordSnakeTest::load()
{
    QFETCH(QJsonObject, answer);
    QFETCH(QString, shown);
    SnakeFixture f;
    f.answer = answer;
    SnakeGamePageState *s = f.open();
    // The id given to the page has to reach the server as a query item; 7 is the default of
    // open().
    QCOMPARE(f.server.last("word_snake").queryValue("puzzle_id"), QString("7"));
    if (shown == "ready") {
        QCOMPARE(s->phase(), QString("ready"));
        QVERIFY(f.page->findChild<QWidget *>("snakeSpeedPanel"));
    } else if (shown == "locked") {
        QVERIFY(s->locked());
        QCOMPARE(f.page->findChild<QLabel *>("snakeLocked")->text(), textFor("snake_locked"));
    } else {
        QVERIFY(s->error());
        QVERIFY(f.page->findChild<ErrorView *>("snakeError"));
        QVERIFY(!f.page->findChild<QWidget *>("snakeBoard"));
        // The error offers a retry that asks again; a good answer then shows the game.
        auto *retry = f.page->findChild<QAbstractButton *>("retry");
        QVERIFY(retry);
        // The first load is already counted, so the retry is recognised by one request more than
        // this number and not by a fixed total.
        const int asked = f.server.count("word_snake");
        f.answer = puzzle({ { 3, 2 } }, {}, { "H" });
        retry->click();
        QVERIFY(QTest::qWaitFor([&] { return f.server.count("word_snake") == asked + 1 && s->loaded(); }));
        QVERIFY(!s->error());
        QCOMPARE(s->phase(), QString("ready"));
    }
}

// The board is 8 by 6, so columns run from 0 to 7 and rows from 0 to 5. Going up from row 0
// therefore lands in row 5, and going right from column 7 lands in column 0.
void WordSnakeTest::wrap_data()
{
    QTest::addColumn<QList<QPoint>>("snake");
    QTest::addColumn<int>("dir");
    QTest::addColumn<QPoint>("head");
    QTest::newRow("right from the last column") << QList<QPoint>({ { 7, 2 }, { 6, 2 } }) << int(SnakeDirection::right) << QPoint(0, 2);
    QTest::newRow("up from row 0") << QList<QPoint>({ { 3, 0 }, { 2, 0 } }) << int(SnakeDirection::up) << QPoint(3, 5);
    QTest::newRow("down from the last row") << QList<QPoint>({ { 3, 5 }, { 3, 4 } }) << int(SnakeDirection::down) << QPoint(3, 0);
}

void WordSnakeTest::wrap()
{
    QFETCH(QList<QPoint>, snake);
    QFETCH(int, dir);
    QFETCH(QPoint, head);
    SnakeFixture f;
    f.answer = puzzle(snake, {}, { "H" });
    SnakeGamePageState *s = f.playing();
    s->steer(SnakeDirection(dir));
    s->step();
    QCOMPARE(s->body().first(), head);
    // There are no tiles on this board, so the tail has to give up a cell for the one the head
    // takes, across the edge as well.
    QCOMPARE(s->body().size(), snake.size());
}

void WordSnakeTest::bodyCollision_data()
{
    QTest::addColumn<QList<QPoint>>("snake");
    QTest::addColumn<bool>("fails");
    // Heading down into a ring: (1,1) is the head, the tail ends at (1,2) below it.
    QTest::newRow("onto the tail") << QList<QPoint>({ { 1, 1 }, { 2, 1 }, { 2, 2 }, { 1, 2 } }) << false;
    // The fifth segment at (0,2) is now the tail, so (1,2) stays occupied during the step. In the
    // row above, (1,2) is the tail itself and moves away as the head arrives.
    QTest::newRow("onto the body") << QList<QPoint>({ { 1, 1 }, { 2, 1 }, { 2, 2 }, { 1, 2 }, { 0, 2 } }) << true;
}

void WordSnakeTest::bodyCollision()
{
    QFETCH(QList<QPoint>, snake);
    QFETCH(bool, fails);
    SnakeFixture f;
    f.answer = puzzle(snake, {}, { "H" });
    SnakeGamePageState *s = f.playing();
    s->steer(SnakeDirection::down);
    // Taken before the step to show that running into the body leaves the snake where it was: the
    // head is not moved onto the cell it hit.
    const QList<QPoint> before = s->body();
    s->step();
    if (fails) {
        QCOMPARE(s->phase(), QString("failed"));
        QCOMPARE(s->message(), textFor("snake_fail_self"));
        QCOMPARE(s->body(), before);
    } else {
        QCOMPARE(s->phase(), QString("playing"));
        QCOMPARE(s->body().first(), QPoint(1, 2));
    }
}

// steer() fills a queue of one heading and step() turns it into the real one. A reversal is judged
// against the real heading, not the queued one. Were it judged against the queue, up followed by
// left would pass within one step, and the snake at (3,2) would turn back into its own cell (2,2).
void WordSnakeTest::steering()
{
    SnakeFixture f;
    SnakeGamePageState *s = f.playing();
    s->steer(SnakeDirection::left); // against the heading
    QCOMPARE(s->queuedHeading(), SnakeDirection::right);
    s->steer(SnakeDirection::up);
    s->steer(SnakeDirection::left); // the heading is still right: ignored
    s->step();
    QCOMPARE(s->heading(), SnakeDirection::up);
    QCOMPARE(s->body().first(), QPoint(3, 1));
    // Pressing works only through the pad; in the ready phase nothing is taken.
    SnakeFixture g;
    SnakeGamePageState *t = g.open();
    t->steer(SnakeDirection::down);
    QCOMPARE(t->queuedHeading(), SnakeDirection::right);
}

// Walks over both sides of each time limit: 699 ms against 700 for the last count, and 319 ms
// against 320 for the first step.
void WordSnakeTest::countdown()
{
    SnakeFixture f;
    SnakeGamePageState *s = f.open();
    s->startRun(1, 320);
    QCOMPARE(s->phase(), QString("countdown"));
    QCOMPARE(s->countdown(), 3);
    s->steer(SnakeDirection::down); // a press during the countdown sets the first step
    f.delays.advance(700);
    QCOMPARE(s->countdown(), 2);
    f.delays.advance(700);
    QCOMPARE(s->countdown(), 1);
    f.delays.advance(699);
    QCOMPARE(s->phase(), QString("countdown"));
    f.delays.advance(1);
    QCOMPARE(s->phase(), QString("playing"));
    // The whole countdown took 3 × 700 ms of fake time, with no extra delay between the last count
    // and the start of play.
    QCOMPARE(f.delays.now, 2100);
    f.delays.advance(319);
    QCOMPARE(s->body().first(), QPoint(3, 2));
    f.delays.advance(1);
    // The head goes down from (3,2) to (3,3), which shows that the press made during the countdown
    // was kept for the first step.
    QCOMPARE(s->body().first(), QPoint(3, 3));
    f.delays.advance(320);
    QCOMPARE(s->body().first(), QPoint(3, 4));
    // Closing the screen stops the steps.
    s->dispose();
    // At 320 ms a step this span would hold three more steps, so an unmoved head shows that the
    // timer has really stopped.
    f.delays.advance(1000);
    QCOMPARE(s->body().first(), QPoint(3, 4));
}

// The snake's head starts at (3,2), so the three tiles are met one per step in the order listed.
// The phase and eaten columns give the state after the run ends.
void WordSnakeTest::letters_data()
{
    QTest::addColumn<QStringList>("word");
    QTest::addColumn<QStringList>("tiles"); // at (4,2), (5,2), (6,2)
    QTest::addColumn<QString>("phase");
    QTest::addColumn<int>("eaten");
    QTest::newRow("right order solves") << QStringList { "H", "A", "T" } << QStringList { "H", "A", "T" } << "solved" << 3;
    // H is taken at (4,2). At (5,2) the snake meets T while A is due, so the run fails with one
    // letter collected.
    QTest::newRow("wrong letter") << QStringList { "H", "A", "T" } << QStringList { "H", "T", "A" } << "failed" << 1;
    // Tiles are matched by their letter, so with two equal letters it does not matter which tile
    // was meant for which slot.
    QTest::newRow("a repeated letter takes either tile") << QStringList { "O", "O", "X" } << QStringList { "O", "O", "X" } << "solved" << 3;
}

void WordSnakeTest::letters()
{
    QFETCH(QStringList, word);
    QFETCH(QStringList, tiles);
    QFETCH(QString, phase);
    QFETCH(int, eaten);
    SnakeFixture f;
    f.answer = puzzle({ { 3, 2 }, { 2, 2 } }, { { tiles[0], { 4, 2 } }, { tiles[1], { 5, 2 } }, { tiles[2], { 6, 2 } } }, word);
    SnakeGamePageState *s = f.playing();
    // A wrong letter ends the run before the third step, so the loop looks at the phase and makes
    // no step after the end.
    for (int k = 0; k < 3 && s->phase() == "playing"; ++k) {
        // Calling step() directly does not move the clock, so the time of a step is added by hand;
        // three steps give the 600 ms checked below.
        f.mono += 200;
        s->step();
    }
    QCOMPARE(s->phase(), phase);
    QCOMPARE(s->collected(), eaten);
    if (phase == "failed") {
        QCOMPARE(s->message(), textFor("snake_fail_wrong", { { "ch", "T" } }));
        // Unlike a hit on the body, a wrong letter does let the head move onto the tile's cell,
        // yet the tile is not counted as eaten.
        QCOMPARE(s->body().first(), QPoint(5, 2));
        QVERIFY(!s->eaten().contains(1));
    } else {
        // The last letter solves at once, with the stopwatch's time.
        QCOMPARE(s->elapsed(), 600);
        // Two segments at the start and one more for each of the three letters.
        QCOMPARE(s->body().size(), 5);
    }
    QTRY_COMPARE(f.reports.size(), 1);
    QCOMPARE(f.reports.last().value("action").toString(), phase == "failed" ? QString("fail") : QString("solve"));
    // The report names the puzzle by the id in the answer, not by the 7 the page was opened with.
    QCOMPARE(f.reports.last().value("puzzle_id").toInt(), 41);
}

void WordSnakeTest::slotChangeAnimates_data()
{
    QTest::addColumn<bool>("reduced");
    QTest::newRow("moving") << false;
    QTest::newRow("reduced motion") << true;
}

// The slot of an eaten letter and the next one change their look over a quarter second; the
// slots that did not change, and every slot with reduced motion, draw their look at once.
void WordSnakeTest::slotChangeAnimates()
{
    QFETCH(bool, reduced);
    // This setting belongs to the kit and not to the page, so it is set before the page is built
    // and put back at the end for the tests that follow.
    kit::setReducedMotion(reduced);
    SnakeFixture f;
    f.answer = puzzle({ { 3, 2 }, { 2, 2 } }, { { "H", { 4, 2 } }, { "A", { 5, 2 } }, { "T", { 6, 2 } } }, { "H", "A", "T" });
    SnakeGamePageState *s = f.playing();
    // Looks the label up by name on each call, because a step rebuilds the widgets and a kept
    // pointer would go stale. A missing label or timer counts as not animating.
    const auto animating = [&f](int slot) {
        auto *label = f.page->findChild<QLabel *>(QStringLiteral("snakeSlot_%1").arg(slot));
        auto *frames = label ? label->findChild<QTimer *>("lookChangeFrames") : nullptr;
        return frames && frames->isActive();
    };
    QVERIFY(!animating(0));
    f.mono += 200;
    s->step();
    // The rebuilt body replaces the last one, which goes at the next turn of the loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(s->collected(), 1);
    QCOMPARE(f.page->findChild<QLabel *>("snakeSlot_0")->text(), QString("H"));
    // Eating H changes slot 0 from next to eaten and slot 1 from waiting to next. Slot 2 was
    // waiting before and still is, so it has nothing to animate.
    QCOMPARE(animating(0), !reduced);
    QCOMPARE(animating(1), !reduced);
    QVERIFY(!animating(2));
    QTRY_VERIFY(!animating(0) && !animating(1));
    kit::setReducedMotion(false);
}

void WordSnakeTest::defaultSpeed()
{
    SnakeFixture f;
    // With no speeds in the answer the state offers one of its own, id 2 at 230 ms, and has it
    // selected.
    f.answer.remove("speeds");
    SnakeGamePageState *s = f.open();
    QCOMPARE(s->speeds().size(), 1);
    QCOMPARE(s->speeds().first().id, 2);
    QCOMPARE(s->speeds().first().stepMs, 230);
    QCOMPARE(s->speedId(), 2);
    // A speed of no time is not offered.
    SnakeFixture g;
    g.answer.insert("speeds", QJsonArray { QJsonObject { { "id", 3 }, { "tick_ms", 0 } }, QJsonObject { { "id", 1 }, { "tick_ms", 300 } } });
    QCOMPARE(g.open()->speeds().size(), 1);
}

void WordSnakeTest::solvedOnOpen()
{
    SnakeFixture f;
    // A puzzle solved earlier opens in its result without a run. The time comes from the answer,
    // 65000 ms shown as 1:05, while collected stays 0 and the slots stay empty. The answer has no
    // rank, so the rank label is left out.
    f.answer.insert("my", QJsonObject { { "attempts", 4 }, { "solved", true }, { "solve_ms", 65000 } });
    SnakeGamePageState *s = f.open();
    QCOMPARE(s->phase(), QString("solved"));
    QCOMPARE(s->elapsed(), 65000);
    QCOMPARE(s->collected(), 0);
    QVERIFY(f.page->findChild<QWidget *>("snakeResultCard"));
    QVERIFY(!f.page->findChild<QWidget *>("snakePad"));
    QVERIFY(!f.page->findChild<QWidget *>("snakeSpeedPanel"));
    QVERIFY(f.page->findChild<QLabel *>("snakeResultTime")->text().contains("1:05"));
    QVERIFY(!f.page->findChild<QLabel *>("snakeResultRank"));
    QVERIFY(f.page->findChild<QLabel *>("snakeSlot_0")->text().isEmpty());
}

// All rows use a board of 20 by 20 cells. At 300 the cell is 13, less than 300 / 20 = 15, so not
// all of the width goes to cells. At 1000 it stops at 26. At 200 it does not go below 12, which
// makes the board 240 wide, more than the width available.
void WordSnakeTest::boardSize_data()
{
    QTest::addColumn<int>("available");
    QTest::addColumn<int>("cell");
    QTest::addColumn<int>("board");
    QTest::newRow("300") << 300 << 13 << 260;
    QTest::newRow("1000") << 1000 << 26 << 520;
    QTest::newRow("200") << 200 << 12 << 240;
}

void WordSnakeTest::boardSize()
{
    QFETCH(int, available);
    QFETCH(int, cell);
    QFETCH(int, board);
    const SnakeBoardSize s = snakeBoardSize(available, 20, 20);
    QCOMPARE(s.cell, cell);
    QCOMPARE(s.width, board);
}

void WordSnakeTest::triesBoard()
{
    SnakeFixture f;
    QJsonArray rows;
    // Twelve rows are two more than the page draws: the state keeps all of them after sorting, and
    // the limit of ten is applied to the widgets.
    for (int k = 1; k <= 12; ++k)
        rows.append(QJsonObject { { "rank", k }, { "name", QStringLiteral("P%1").arg(k) }, { "attempts", k }, { "solve_ms", 1000 * k } });
    f.answer.insert("board", rows);
    SnakeGamePageState *s = f.open();
    s->setBoardSort("tries");
    QCOMPARE(s->shownRows().size(), 12);
    // Choosing a sort replaces the row widgets, and the old ones wait for deletion. Without this
    // call findChildren could still count them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(int(f.page->findChildren<QWidget *>("snakeRow").size()), 10);
    f.answer.insert("board", QJsonArray());
    SnakeFixture g;
    g.answer.insert("board", QJsonArray());
    g.open();
    QVERIFY(g.page->findChild<QLabel *>("snakeBoardEmpty"));
}

// A status of 0 means that the connection is cut before a reply. The pending column says whether
// the solve must then be waiting in the outbox.
void WordSnakeTest::solveReports_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("pending");
    QTest::newRow("learner, answered") << true << 200 << false;
    QTest::newRow("learner, offline") << true << 0 << true;
    QTest::newRow("learner, server trouble") << true << 503 << true;
    QTest::newRow("guest, offline") << false << 0 << false;
}

void WordSnakeTest::solveReports()
{
    QFETCH(bool, signedIn);
    QFETCH(int, status);
    QFETCH(bool, pending);
    SnakeFixture f;
    if (!signedIn) {
        ApiClient::instance().setToken(std::nullopt);
        f.owner = QString();
    }
    // A new outbox instance is made before the owner is set and dropped again at the end, so the
    // owner given here does not carry over into other tests.
    Outbox::resetInstance();
    Outbox::instance().setOwnerSource([signedIn] { return signedIn ? QStringLiteral("u:1") : QStringLiteral("g:guest-1"); });
    // The outbox may already hold entries, so the checks below compare with this count instead of
    // expecting 0 or 1.
    const int before = Outbox::instance().count();
    f.answer = puzzle({ { 3, 2 }, { 2, 2 } }, { { "H", { 4, 2 } } }, { "H" });
    SnakeGamePageState *s = f.playing();
    // The trouble is set up after playing() has loaded the puzzle. Set earlier, the cut would hit
    // the puzzle request, as both use the same endpoint.
    if (status == 0)
        f.server.dropBeforeBody("word_snake", 1);
    else if (status != 200)
        f.reportReply = Reply::fail("busy", status);
    f.mono += 1500;
    s->step();
    QCOMPARE(s->phase(), QString("solved"));
    // The try is counted by the state at the moment of the solve, from 2 to 3, without waiting for
    // the server's reply.
    QCOMPARE(s->attempts(), 3);
    if (pending) {
        // Both a cut connection and a 503 keep a learner's solve for later sending. The result
        // card is still shown, with the locally measured 1500 ms.
        QTRY_VERIFY(s->pending());
        QCOMPARE(Outbox::instance().count(), before + 1);
        QVERIFY(f.page->findChild<QLabel *>("snakePending"));
        QVERIFY(f.page->findChild<QLabel *>("snakeResultTime")->text().contains("1.5"));
    } else if (status == 200) {
        QTRY_VERIFY(s->my()->value("rank").toInt() == 4);
        QVERIFY(!s->pending());
        QTRY_VERIFY(f.page->findChild<QLabel *>("snakeResultRank"));
        QCOMPARE(s->boardRows().size(), 1);
    } else {
        // Waits until the cut has happened, since before that the report would look unsent for any
        // user. A guest's solve is then not put in the outbox.
        QTRY_COMPARE(f.server.cutOff("word_snake"), 1);
        QVERIFY(!s->pending());
        QCOMPARE(Outbox::instance().count(), before);
    }
    Outbox::resetInstance();
}

void WordSnakeTest::failureReport()
{
    SnakeFixture f;
    // The reply claims 1 try, fewer than the 3 the state has counted by then, so taking it over
    // blindly would be noticed.
    f.reportReply = Reply::ok(QJsonObject { { "my", QJsonObject { { "attempts", 1 } } } });
    f.answer = puzzle({ { 3, 2 }, { 2, 2 } }, { { "X", { 4, 2 } } }, { "H" });
    SnakeGamePageState *s = f.playing();
    s->step();
    QCOMPARE(s->phase(), QString("failed"));
    QCOMPARE(s->attempts(), 3);
    QTRY_COMPARE(f.reports.size(), 1);
    // A further round trip to the same endpoint gives the report's reply time to arrive; checking
    // at once would pass before the reply had any effect.
    qvtest::awaitTask(ApiClient::instance().get("word_snake"));
    // A reply never lowers the tries.
    QCOMPARE(s->attempts(), 3);
    // A new run starts from the failed board.
    QVERIFY(f.page->findChild<QLabel *>("snakeFailReason"));
    s->startRun(2, 230);
    QCOMPARE(s->phase(), QString("countdown"));
    // startRun() puts the snake back on its starting cells; the failed step had moved it on to the
    // tile.
    QCOMPARE(s->body().first(), QPoint(3, 2));
    // Without a puzzle id no query is sent; an id of 0 counts as none.
    SnakeFixture g;
    g.open(std::nullopt);
    QVERIFY(!g.server.last("word_snake").query.hasQueryItem("puzzle_id"));
    SnakeFixture h;
    h.open(0);
    QVERIFY(!h.server.last("word_snake").query.hasQueryItem("puzzle_id"));
}

// The interface language comes first, then English, then Persian. The row for tr has no entry of
// its own and takes en.
void WordSnakeTest::hint_data()
{
    QTest::addColumn<QString>("ui");
    QTest::addColumn<QJsonObject>("meaning");
    QTest::addColumn<QString>("hint");
    const QJsonObject all { { "fa", "خانه" }, { "de", "Haus" }, { "en", "house" } };
    QTest::newRow("fa") << "fa" << all << "خانه";
    QTest::newRow("de") << "de" << all << "Haus";
    QTest::newRow("tr takes en") << "tr" << all << "house";
    // A text of blanks counts as missing, so de is passed over, and as there is no en either, fa
    // is used.
    QTest::newRow("de without de") << "de" << QJsonObject { { "fa", "خانه" }, { "de", " " } } << "خانه";
    QTest::newRow("none") << "en" << QJsonObject() << "";
}

void WordSnakeTest::hint()
{
    QFETCH(QString, ui);
    QFETCH(QJsonObject, meaning);
    QFETCH(QString, hint);
    QCOMPARE(snakeHintText(meaning, ui), hint);
}

void WordSnakeTest::painterGlide()
{
    SnakeBoardPainter::Input in;
    // The snake has just moved right across the edge of an 8 wide board: the head went from column
    // 7 to 0, and the others moved up by one cell.
    in.snake = { { 0, 2 }, { 7, 2 }, { 6, 2 } };
    in.previous = { { 7, 2 }, { 6, 2 }, { 5, 2 } };
    in.width = 8;
    in.lastMove = 1000;
    in.stepMs = 200;
    // 100 of the 200 ms of a step have passed, so a gliding segment is drawn halfway between its
    // earlier cell and its present one.
    in.now = 1100;
    // Not playing: every segment at its cell.
    QCOMPARE(SnakeBoardPainter(in).segments().at(1).position, QPointF(7, 2));
    in.playing = true;
    const QList<SnakeBoardPainter::Segment> segs = SnakeBoardPainter(in).segments();
    // The head wrapped: it jumps to its cell and no joint links it to the next segment.
    QCOMPARE(segs[0].position, QPointF(0, 2));
    QVERIFY(!segs[0].joint);
    // Halfway from column 6 to column 7. The head's way from 7 to 0 is not drawn like this, as it
    // would slide back across the whole board.
    QCOMPARE(segs[1].position, QPointF(6.5, 2));
    QVERIFY(segs[1].joint);
    // A segment that just grew has no earlier place.
    in.snake << QPoint(5, 2);
    // There are four cells but three earlier ones, so the last segment has nothing to glide from
    // and is drawn on its own cell.
    QCOMPARE(SnakeBoardPainter(in).segments().at(3).position, QPointF(5, 2));
}

void WordSnakeTest::painterScalesAndColours()
{
    SnakeBoardPainter::Input in;
    in.snake = { { 3, 2 }, { 2, 2 }, { 1, 2 } };
    QList<SnakeBoardPainter::Segment> segs = SnakeBoardPainter(in).segments();
    QCOMPARE(segs[0].scale, 0.92);
    QCOMPARE(segs[1].colour.rgba(), 0xFF7DC4E6u);
    QVERIFY(qAbs(segs[1].scale - 0.82) < 1e-9);
    QCOMPARE(segs[2].colour.rgba(), 0xFF329CCDu);
    in.snake = { { 3, 2 }, { 2, 2 } };
    segs = SnakeBoardPainter(in).segments();
    QVERIFY(qAbs(segs[1].scale - 0.72) < 1e-9); // d = 1
    QCOMPARE(segs[1].colour.rgba(), 0xFF329CCDu);
    // A snake of one segment has no length to divide by; it must come out as a plain head.
    in.snake = { { 3, 2 } };
    QCOMPARE(SnakeBoardPainter(in).segments().at(0).scale, 0.92);
}

// Segments carry an index into letters, with -1 for the head, which shows none. Three letters are
// eaten and two cells follow the head, so one letter finds no place; S at index 3 is not eaten yet
// and must not appear.
void WordSnakeTest::painterLetters()
{
    SnakeBoardPainter::Input in;
    in.snake = { { 4, 2 }, { 3, 2 }, { 2, 2 } };
    in.letters = { "H", "A", "U", "S" };
    in.eatenCount = 3;
    in.heading = SnakeDirection::right;
    QList<SnakeBoardPainter::Segment> segs = SnakeBoardPainter(in).segments();
    // More letters than cells behind the head: two are drawn, reading left to right.
    QCOMPARE(segs[0].letter, -1);
    // Heading right, the cell behind the head is the rightmost one, so it takes the later letter:
    // A and then U from left to right.
    QCOMPARE(segs[1].letter, 2);
    QCOMPARE(segs[2].letter, 1);
    in.heading = SnakeDirection::left;
    segs = SnakeBoardPainter(in).segments();
    // Heading left, the order along the body turns round so that the word still reads from left to
    // right, and here the first two letters are shown.
    QCOMPARE(segs[1].letter, 0);
    QCOMPARE(segs[2].letter, 1);
}

// Saves pictures of the main states for each look in fa and en. Each state gets its own fixture,
// and the look is applied before the page is opened so that the page is built with it.
void WordSnakeTest::screens()
{
    LookScope scope;
    for (const ScreenLook &look : screenLooks({ "fa", "en" })) {
        const QList<QPoint> body { { 6, 5 }, { 5, 5 }, { 4, 5 }, { 3, 5 } };
        const auto shot = [&](SnakeFixture &f, const QString &name) {
            takeAppTheme(*f.page);
            qvtest::saveScreenshot(f.page.get(), name + look.suffix, look.lang, QSize(720, 1100));
        };
        {
            SnakeFixture f;
            scope.apply(look);
            f.answer = puzzle(body, { { "H", { 9, 5 } }, { "A", { 12, 2 } }, { "U", { 3, 9 } }, { "S", { 14, 11 } } }, { "H", "A", "U", "S" }, 16, 14);
            f.answer.insert("streak", QJsonObject { { "current", 3 } });
            SnakeGamePageState *s = f.open();
            f.page->resize(720, 1100);
            shot(f, "snake_ready");
            s->startRun(2, 230);
            f.delays.advance(700);
            shot(f, "snake_countdown");
            // Together with the 700 ms before the countdown picture this makes 2100 ms, the end of
            // the countdown, with no timed step taken yet.
            f.delays.advance(1400);
            // The moves up to the playing picture are chosen to pass two tiles in word order:
            // right from (6,5) to H at (9,5), up to (9,2), then right to A at (12,2). The snake
            // has grown from four to six segments by then.
            for (int k = 0; k < 3; ++k)
                s->step();
            s->steer(SnakeDirection::up);
            for (int k = 0; k < 3; ++k)
                s->step();
            s->steer(SnakeDirection::right);
            for (int k = 0; k < 3; ++k)
                s->step();
            shot(f, "snake_playing");
            s->steer(SnakeDirection::down);
            for (int k = 0; k < 3 && s->phase() == "playing"; ++k)
                s->step();
            s->steer(SnakeDirection::left);
            for (int k = 0; k < 8 && s->phase() == "playing"; ++k)
                s->step();
            shot(f, "snake_failed");
        }
        {
            SnakeFixture f;
            scope.apply(look);
            f.answer.insert("my", QJsonObject { { "attempts", 3 }, { "solved", true }, { "solve_ms", 41200 }, { "rank", 4 }, { "flawless", true },
                                      { "points", 15 } });
            f.answer.insert("board", QJsonArray { QJsonObject { { "rank", 1 }, { "name", "Sara" }, { "attempts", 1 }, { "solve_ms", 21400 } },
                                         QJsonObject { { "rank", 4 }, { "name", "Ali" }, { "attempts", 3 }, { "solve_ms", 41200 }, { "is_me", true } } });
            f.open();
            f.page->resize(720, 1100);
            shot(f, "snake_solved");
        }
        {
            SnakeFixture f;
            scope.apply(look);
            f.answer = QJsonObject { { "locked", true } };
            f.open();
            f.page->resize(720, 500);
            // The locked screen holds little, so it is taken at a height of 500 and does not go
            // through shot, which is fixed at 1100.
            takeAppTheme(*f.page);
            qvtest::saveScreenshot(f.page.get(), "snake_locked" + look.suffix, look.lang, QSize(720, 500));
        }
    }
}

// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code is included at the
// very end, where the full class is known.
QV_TEST(WordSnakeTest)
#include "word_snake_test.moc"
