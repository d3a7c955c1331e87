// Word search: the swipe, the match, hints, colours, the clock, rounds of time mode and the menu.
#include "core/clock.h"
#include "game_screen_fixture.h"
#include "games/games_pages.h"
#include "games/word_game_menu_state.h"
#include "games/word_game_views.h"
#include "games/word_search_page.h"
#include "support/qv_test.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"

#include <QJsonArray>

using namespace gamestest;

// Lets a QList<SearchCell> travel in a QVariant, which the path column of snap_data() and its
// QFETCH rely on. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(QList<SearchCell>)

namespace {

// A size × size board whose words run left to right, one a row from row 0, ids from first on;
// the other cells hold "X".
QJsonObject searchDeal(int first, int count, int size = 8, bool withTime = true)
{
    QList<QStringList> rows(size, QStringList(size, QStringLiteral("X")));
    QJsonArray words;
    for (int k = 0; k < count; ++k) {
        // Three letters: W, one that depends on first + k, and one that depends on k. From first =
        // 1 the words are WBA, WCB, WDC; from first = 4 they are WEA, WFB, WGC, so boards differ.
        // The fixed length is why the tests swipe three cells.
        const QString text = QStringLiteral("W%1").arg(QChar(u'A' + (first + k) % 26)) + QChar(u'A' + k % 26);
        for (int j = 0; j < text.size(); ++j)
            rows[k % size][j] = text.mid(j, 1);
        // Keep count within size: past it, k % size goes back to row 0 and a later word overwrites
        // an earlier one. The cells hold text, while "word" adds an article that is not on the
        // board.
        words.append(QJsonObject { { "vocab_id", first + k }, { "text", text }, { "r", k % size }, { "c", 0 }, { "dr", 0 }, { "dc", 1 },
            { "len", text.size() }, { "word", "das " + text }, { "tr", QStringLiteral("tr%1").arg(first + k) } });
    }
    QJsonArray cells;
    for (const QStringList &r : rows)
        cells.append(QJsonArray::fromStringList(r));
    QJsonObject deal { { "size", size }, { "cells", cells }, { "words", words } };
    if (withTime)
        deal.insert("time_ms", 90000);
    return deal;
}

struct SearchFixture : EngineFixture {
    // Finishes are recorded in the order they arrive and answered with two stars. A GET that is
    // not a deal gets the lobby answer, and a round past the end of deals gets an error.
    SearchFixture()
    {
        signIn();
        // Game time now stands still until a test adds to mono. The delays are a separate clock,
        // so a test that lets a pause pass often has to move both.
        Clock::setMonotonicSource([this] { return mono; });
        server.on("search", [this](const qvtest::FakeApiServer::Request &r) {
            if (r.method == "POST") {
                finishes << r.json();
                return Reply::ok(QJsonObject { { "stars", 2 } });
            }
            if (r.queryValue("action") != "deal")
                return Reply::ok(QJsonObject { { "enough_words", true } });
            const int round = r.queryValue("round").toInt();
            if (round >= 1 && round - 1 < deals.size())
                return deals[round - 1];
            return Reply::fail("no more boards", 500);
        });
    }
    // The source set in the constructor captures this fixture, so it must be removed before mono
    // goes away.
    ~SearchFixture() { Clock::setMonotonicSource({}); }
    WordSearchPageState *open(const QString &mode = "classic", int size = 8)
    {
        page.reset(new WordSearchPage(mode, "A1", size));
        return page->state();
    }
    // Swipes along row r from column 0 to column n − 1 (backward when asked) on a 400 px grid.
    void swipeRow(WordSearchPageState *s, int r, int n, bool backward = false)
    {
        const qreal cell = 400.0 / s->size();
        // Centre of a cell: on a board of 8 a cell is 50 px wide, so column 2 of row 0 lies at
        // (125, 25).
        const auto at = [&](int c) { return QPointF(c * cell + cell / 2, r * cell + cell / 2); };
        // Only the two end points are given; the page works out the cells between them. With n = 1
        // both points are the same, which makes a tap.
        s->onSwipeStart(at(backward ? n - 1 : 0), 400);
        s->onSwipeUpdate(at(backward ? 0 : n - 1), 400);
        s->onSwipeEnd();
    }
    void findAll(WordSearchPageState *s)
    {
        // Relies on the layout of searchDeal(): word k fills the first three cells of row k.
        // Swiping a word found earlier only counts as a wrong try.
        for (int k = 0; k < s->words().size(); ++k)
            swipeRow(s, k, 3);
    }
    QList<Reply> deals;
    QList<QJsonObject> finishes;
    qint64 mono = 1000;
    std::unique_ptr<WordSearchPage> page;
    FakeDelays delays;
    HapticLog haptics;
};

} // namespace

// A test fills deals, opens a page and awaits start(), then swipes. From there two things are
// moved by hand: mono with tick() for the game's time limit, and delays.advance() for pauses, the
// shake and the stars. The finishes list shows what was reported, so its size also proves that a
// run was not sent twice.
class WordSearchTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { installKitToastPresenter(); }
    void snap_data();
    void snap();
    void cellUnderPointer();
    void swipes();
    void sameSpotIsNoRepaint();
    void clockTickKeepsTheBoard();
    void coloursRunOn();
    void hints();
    void sevenHintsSendSix();
    void classicTimeIncludesThePause();
    void timeMode();
    void boardAfterTheEndIsDropped();
    void failedNextBoardFinishes_data();
    void failedNextBoardFinishes();
    void missingTimeLimit();
    void firstBoardTooSmallCloses();
    void menuSizes();
    void logo();
    void screens();
};

void WordSearchTest::snap_data()
{
    QTest::addColumn<int>("r0");
    QTest::addColumn<int>("c0");
    QTest::addColumn<int>("r1");
    QTest::addColumn<int>("c1");
    QTest::addColumn<QList<SearchCell>>("path");
    // One row down and two columns right is about 27°, nearer to the diagonal than to the row. The
    // longer side gives the length, 2 steps, hence three cells. In the next row 1 by 3 is about
    // 18° and snaps to the row.
    QTest::newRow("diagonal") << 0 << 0 << 1 << 2 << QList<SearchCell>({ { 0, 0 }, { 1, 1 }, { 2, 2 } });
    QTest::newRow("row") << 0 << 0 << 1 << 3 << QList<SearchCell>({ { 0, 0 }, { 0, 1 }, { 0, 2 }, { 0, 3 } });
    // Two diagonal steps from (6, 6) would end at (8, 4), below the last row, so the path stops at
    // (7, 5).
    QTest::newRow("clipped") << 6 << 6 << 7 << 4 << QList<SearchCell>({ { 6, 6 }, { 7, 5 } });
    QTest::newRow("one cell") << 3 << 3 << 3 << 3 << QList<SearchCell>({ { 3, 3 } });
    QTest::newRow("up") << 3 << 2 << 1 << 2 << QList<SearchCell>({ { 3, 2 }, { 2, 2 }, { 1, 2 } });
    QTest::newRow("up-right") << 2 << 0 << 0 << 2 << QList<SearchCell>({ { 2, 0 }, { 1, 1 }, { 0, 2 } });
}

void WordSearchTest::snap()
{
    QFETCH(int, r0);
    QFETCH(int, c0);
    QFETCH(int, r1);
    QFETCH(int, c1);
    QFETCH(QList<SearchCell>, path);
    QCOMPARE(snapSwipePath({ r0, c0 }, { r1, c1 }, 8), path);
}

void WordSearchTest::cellUnderPointer()
{
    SearchFixture f;
    f.deals << Reply::ok(searchDeal(1, 3));
    WordSearchPageState *s = f.open();
    qvtest::awaitTask(s->start());
    // With 50 px cells, x = 399 still falls in column 7, the last one.
    QCOMPARE(s->cellAt({ 399, 0 }, 400), std::optional<SearchCell>(SearchCell { 0, 7 }));
    QVERIFY(!s->cellAt({ 401, 10 }, 400));
    // −1 / 50 truncates to 0, so a check on the divided value alone would take this point for
    // column 0; it has to count as outside.
    QVERIFY(!s->cellAt({ -1, 10 }, 400));
    // A swipe that starts outside the grid sets nothing.
    s->onSwipeStart({ -5, 10 }, 400);
    s->onSwipeUpdate({ 100, 10 }, 400);
    QVERIFY(s->path().isEmpty());
}

void WordSearchTest::swipes()
{
    SearchFixture f;
    f.deals << Reply::ok(searchDeal(1, 3));
    WordSearchPageState *s = f.open();
    qvtest::awaitTask(s->start());
    // A tap is ignored.
    f.swipeRow(s, 0, 1);
    QVERIFY(!s->wrong());
    QCOMPARE(f.haptics.count(HapticKind::miss), 0);
    // Backward.
    f.swipeRow(s, 1, 3, true);
    QCOMPARE(s->foundCount(), 1);
    QVERIFY(s->found().contains(2));
    QCOMPARE(s->lastFound()->value("vocab_id").toInt(), 2);
    // The found word again shakes.
    f.swipeRow(s, 1, 3);
    QVERIFY(s->wrong());
    QCOMPARE(f.haptics.count(HapticKind::miss), 1);
    // The shake lasts 350 ms on the delay clock; after that the wrong mark is gone and the found
    // count is unchanged.
    f.delays.advance(350);
    QVERIFY(!s->wrong());
    QCOMPARE(s->foundCount(), 1);
}

void WordSearchTest::clockTickKeepsTheBoard()
{
    // Against the clock the time bar moves ten times a second; the board under the pointer stays
    // the same widget, so a press made before a tick is still there at its release.
    SearchFixture f;
    f.deals << Reply::ok(searchDeal(1, 3));
    WordSearchPageState *s = f.open("time");
    f.page->resize(520, 900);
    f.page->show();
    qvtest::awaitTask(s->start());
    QVERIFY(QTest::qWaitFor([&] { return f.page->grid() && f.page->grid()->isVisible(); }));
    // These pointers are compared again after the ticks: a rebuilt widget would have a new
    // address, and the press held on the old grid would be lost.
    WordSearchGrid *grid = f.page->grid();
    QWidget *bar = f.page->findChild<QWidget *>("wsProgress");
    QWidget *hint = f.page->findChild<QWidget *>("wsHint");
    QVERIFY(bar && hint);
    // The mouse events go through the real widget, so the points come from the square it draws,
    // not from the 400 px grid used elsewhere.
    const qreal side = grid->square().width() / s->size();
    const auto centre = [&](int c) { return (grid->square().topLeft() + QPointF((c + 0.5) * side, 0.5 * side)).toPoint(); };
    QTest::mousePress(grid, Qt::LeftButton, {}, centre(0));
    // 9 of 90 seconds gone leaves a fraction of 0.9.
    f.mono += 9000;
    s->tick();
    QCOMPARE(s->timeFraction(), 0.9);
    QTest::mouseMove(grid, centre(2));
    f.mono += 9000;
    s->tick();
    QCOMPARE(f.page->grid(), grid);
    QCOMPARE(f.page->findChild<QWidget *>("wsProgress"), bar);
    QCOMPARE(f.page->findChild<QWidget *>("wsHint"), hint);
    QCOMPARE(s->path().size(), qsizetype(3));
    QTest::mouseRelease(grid, Qt::LeftButton, {}, centre(2));
    QCOMPARE(s->foundCount(), 1);
}

void WordSearchTest::sameSpotIsNoRepaint()
{
    SearchFixture f;
    f.deals << Reply::ok(searchDeal(1, 3));
    WordSearchPageState *s = f.open();
    qvtest::awaitTask(s->start());
    QSignalSpy repaints(s, &WordSearchPageState::pathChanged);
    s->onSwipeStart({ 10, 10 }, 400);
    s->onSwipeUpdate({ 120, 10 }, 400);
    s->onSwipeUpdate({ 125, 14 }, 400);
    s->onSwipeUpdate({ 130, 20 }, 400);
    // The start sets cell (0, 0) and the first move reaches column 2: two signals. x = 125 and 130
    // are still in column 2 (100 to 149) and y stays in row 0, so the path is unchanged and
    // nothing is emitted.
    QCOMPARE(repaints.count(), 2);
    QCOMPARE(s->path().size(), 3);
}

void WordSearchTest::coloursRunOn()
{
    SearchFixture f;
    for (int b = 0; b < 4; ++b)
        f.deals << Reply::ok(searchDeal(1 + 3 * b, 3));
    WordSearchPageState *s = f.open("time");
    qvtest::awaitTask(s->start());
    QList<int> colours;
    for (int b = 0; b < 4; ++b) {
        QTRY_COMPARE(s->phase(), QString("playing"));
        QCOMPARE(s->round(), b + 1);
        for (int k = 0; k < 3; ++k) {
            f.swipeRow(s, k, 3);
            colours << s->found().value(1 + 3 * b + k);
        }
        // Finding the last word puts the page "between" boards at once; the next board is asked
        // for after 800 ms. The fourth board is left there, so no fifth is requested.
        if (b < 3) {
            QCOMPARE(s->phase(), QString("between"));
            f.mono += 800;
            f.delays.advance(800);
        }
    }
    // Colours go by the number of finds in the whole run, not on the board: ten of them, then the
    // 11th and 12th finds start again at 0.
    QCOMPARE(colours, QList<int>({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1 }));
    QCOMPARE(s->foundCount(), 12);
    // Each board excluded every word dealt before it.
    QCOMPARE(f.server.requests("search").at(3).queryValue("exclude"), QString("1,2,3,4,5,6,7,8,9"));
}

void WordSearchTest::hints()
{
    SearchFixture f;
    f.deals << Reply::ok(searchDeal(1, 3));
    WordSearchPageState *s = f.open();
    qvtest::awaitTask(s->start());
    f.swipeRow(s, 0, 3);
    f.swipeRow(s, 1, 3);
    s->useHint();
    s->useHint();
    // One word is left, so both hints go to it: each use is counted, but its id is listed once.
    QCOMPARE(s->hintsUsed(), 2);
    QCOMPARE(s->hintedIds(), QList<qint64>({ 3 }));
    QCOMPARE(s->hintCell(), std::optional<SearchCell>(SearchCell { 2, 0 }));
    // Finding the word at the hinted cell clears the mark; then no word is left to hint.
    f.swipeRow(s, 2, 3);
    QVERIFY(!s->hintCell());
    s->useHint();
    QCOMPARE(s->hintsUsed(), 2);
    f.delays.advance(650);
    QTRY_COMPARE(s->phase(), QString("done"));
    QCOMPARE(f.finishes.last().value("hints").toInt(), 2);
    // Word 3 was found in the end, yet it is reported as missed because it needed a hint.
    QCOMPARE(f.finishes.last().value("missed").toArray(), QJsonArray({ 3 }));
}

void WordSearchTest::sevenHintsSendSix()
{
    SearchFixture f;
    f.deals << Reply::ok(searchDeal(1, 8));
    WordSearchPageState *s = f.open();
    qvtest::awaitTask(s->start());
    // A hint can fall on a word that already had one, so the loop runs until seven different ids
    // are listed; 2000 tries keep it from running forever.
    for (int i = 0; i < 2000 && s->hintedIds().size() < 7; ++i)
        s->useHint();
    QCOMPARE(s->hintedIds().size(), 7);
    f.findAll(s);
    f.delays.advance(650);
    QTRY_COMPARE(s->phase(), QString("done"));
    // Both the report and the page's own list of missed words stop at six, though seven words were
    // hinted.
    QCOMPARE(f.finishes.last().value("missed").toArray().size(), 6);
    QCOMPARE(s->missedWords().size(), 6);
}

void WordSearchTest::classicTimeIncludesThePause()
{
    SearchFixture f;
    f.deals << Reply::ok(searchDeal(1, 3));
    WordSearchPageState *s = f.open();
    qvtest::awaitTask(s->start());
    f.mono += 5000;
    f.findAll(s);
    QCOMPARE(s->phase(), QString("playing"));
    f.mono += 650;
    f.delays.advance(650);
    QTRY_COMPARE(s->phase(), QString("done"));
    // 5000 ms of search plus the 650 ms pause after the last word, during which the phase is still
    // "playing".
    QCOMPARE(f.finishes.last().value("ms").toInt(), 5650);
    QCOMPARE(f.finishes.last().value("found").toInt(), 3);
    // The fake delays give times from their own start, where 650 ms had already passed, so the two
    // stars come at 1530 and 1910.
    QCOMPARE(f.delays.advance(2000), QList<qint64>({ 650 + 880, 650 + 1260 }));
    QCOMPARE(s->shownStars(), 2);
}

void WordSearchTest::timeMode()
{
    SearchFixture f;
    f.deals << Reply::ok(searchDeal(1, 3)) << Reply::ok(searchDeal(4, 3));
    WordSearchPageState *s = f.open("time");
    qvtest::awaitTask(s->start());
    f.mono += 45000;
    s->tick();
    QCOMPARE(s->timeFraction(), 0.5);
    // The pause between boards counts.
    f.findAll(s);
    f.mono += 800;
    f.delays.advance(800);
    QTRY_COMPARE(s->round(), 2);
    s->tick();
    // The limit covers the whole run: 45,000 ms on the first board plus the 800 ms pause are used
    // up, and the second board does not start afresh.
    QCOMPARE(s->timeFraction(), 1.0 - 45800.0 / 90000.0);
    // 45,800 + 44,200 = 90,000, so this tick lands exactly on the limit, and that already ends the
    // run.
    f.mono += 44200;
    s->tick();
    QTRY_COMPARE(s->phase(), QString("done"));
    QCOMPARE(s->finishReason(), QString("time"));
    QCOMPARE(f.finishes.last().value("ms").toInt(), 90000);
    QCOMPARE(f.finishes.last().value("found").toInt(), 3);
    QCOMPARE(f.finishes.size(), 1);
    // A tick after the end must not send a second finish.
    s->tick();
    QCOMPARE(f.finishes.size(), 1);
}

void WordSearchTest::boardAfterTheEndIsDropped()
{
    SearchFixture f;
    f.deals << Reply::ok(searchDeal(1, 3)) << Reply::ok(searchDeal(4, 3)).heldBack();
    WordSearchPageState *s = f.open("time");
    qvtest::awaitTask(s->start());
    f.findAll(s);
    f.delays.advance(800);
    // The time runs out while the next board is on its way.
    QTRY_COMPARE(f.server.count("search"), 2);
    f.mono += 90000;
    s->tick();
    QTRY_COMPARE(s->phase(), QString("done"));
    QCOMPARE(f.finishes.size(), 1);
    // The board now arrives.
    int released = 0;
    // QTRY_VERIFY evaluates its expression again and again, and the reply may not be held yet on
    // the first try. Adding up the counts keeps an earlier success from being replaced by a later
    // 0.
    QTRY_VERIFY((released += f.server.releaseHeld()) > 0);
    QVERIFY(f.server.waitDelivered());
    QCOMPARE(s->round(), 1);
    // Still the three ids of the first board: the late deal changed neither the round nor the
    // excluded words.
    QCOMPARE(s->exclude().size(), 3);
    QCOMPARE(s->phase(), QString("done"));
}

void WordSearchTest::failedNextBoardFinishes_data()
{
    QTest::addColumn<bool>("tooSmall");
    QTest::newRow("failure") << false;
    QTest::newRow("two words") << true;
}

void WordSearchTest::failedNextBoardFinishes()
{
    QFETCH(bool, tooSmall);
    SearchFixture f;
    f.deals << Reply::ok(searchDeal(1, 3)) << (tooSmall ? Reply::ok(searchDeal(4, 2)) : Reply::fail("down", 500));
    WordSearchPageState *s = f.open("time");
    qvtest::awaitTask(s->start());
    f.findAll(s);
    // 20 s is well inside the limit, so the reason must be "done", not "time".
    f.mono += 20000;
    f.delays.advance(800);
    QTRY_COMPARE(s->phase(), QString("done"));
    // Only the first board may close the page; here three words are already found, and the run is
    // finished and reported.
    QVERIFY(!s->closed());
    QCOMPARE(s->finishReason(), QString("done"));
    QCOMPARE(f.finishes.size(), 1);
    QCOMPARE(f.finishes.last().value("found").toInt(), 3);
}

void WordSearchTest::missingTimeLimit()
{
    SearchFixture f;
    f.deals << Reply::ok(searchDeal(1, 3, 8, false));
    WordSearchPageState *s = f.open("time");
    qvtest::awaitTask(s->start());
    QCOMPARE(s->timeLimit(), 90000);
    // Had the missing limit been read as 0, this tick would end the run at once.
    f.mono += 100;
    s->tick();
    QCOMPARE(s->phase(), QString("playing"));
}

void WordSearchTest::firstBoardTooSmallCloses()
{
    SearchFixture f;
    f.deals << Reply::ok(searchDeal(1, 2));
    WordSearchPageState *s = f.open();
    QSignalSpy closing(s, &WordSearchPageState::closeRequested);
    qvtest::awaitTask(s->start());
    // Two words are one too few, so start() asks for the page to be closed and no finish is sent.
    QCOMPARE(closing.count(), 1);
    QVERIFY(f.finishes.isEmpty());
}

void WordSearchTest::menuSizes()
{
    SearchFixture f;
    WordSearchMenuPageState state(nullptr);
    // The chosen size counts for classic only; daily and time stay at 8.
    state.selectSize(12);
    QCOMPARE(state.sizeFor("classic"), 12);
    QCOMPARE(state.sizeFor("daily"), 8);
    QCOMPARE(state.sizeFor("time"), 8);
    // 7 is not accepted as a size, so the earlier choice of 12 is kept.
    state.selectSize(7);
    QCOMPARE(state.selectedSize(), 12);
}

void WordSearchTest::logo()
{
    QCOMPARE(WordSearchLogo::letters().size(), 16);
    QCOMPARE(WordSearchLogo::letters().mid(4, 4), QString("IVEL"));
}

void WordSearchTest::screens()
{
    SearchFixture f;
    LookScope scope;
    for (const ScreenLook &look : screenLooks()) {
        scope.apply(look);
        f.server.on("search", Reply::ok(QJsonObject { { "enough_words", true } }));
        {
            WordSearchMenuPage menu;
            qvtest::awaitTask(menu.state()->loadLobby());
            takeAppTheme(menu);
            qvtest::saveScreenshot(&menu, "word_search_menu" + look.suffix, look.lang, QSize(1280, 900));
        }
        if (look.lang == "de")
            continue;
        // A second fixture for each look, with its own server, deals and page. While it lives it
        // supplies the game clock, and its destructor removes that source again.
        SearchFixture g;
        // Applied again after the new fixture is set up, so that the page opens with this look.
        scope.apply(look);
        g.deals << Reply::ok(searchDeal(1, 5));
        WordSearchPageState *s = g.open("classic");
        qvtest::awaitTask(s->start());
        g.page->resize(1280, 820);
        takeAppTheme(*g.page);
        g.swipeRow(s, 0, 3);
        s->useHint();
        // With 50 px cells this goes from row 2, column 0 to column 2. The swipe stays open for
        // the picture, and onSwipeEnd() afterwards finds the word there.
        s->onSwipeStart({ 25, 125 }, 400);
        s->onSwipeUpdate({ 125, 125 }, 400);
        qvtest::saveScreenshot(g.page.get(), "word_search_playing" + look.suffix, look.lang, QSize(1280, 820));
        s->onSwipeEnd();
        g.page->showRules();
        qvtest::saveScreenshot(g.page.get(), "word_search_rules" + look.suffix, look.lang, QSize(1280, 820));
        // Closes the rules so that they do not cover the result picture.
        for (ModalOverlay *o : ModalOverlay::openOn(g.page->window()))
            o->finish();
        // Rows 0 and 2 are already found, so those swipes only shake; rows 1, 3 and 4 complete the
        // board.
        g.findAll(s);
        g.delays.advance(650);
        QTRY_COMPARE(s->phase(), QString("done"));
        // Long enough for both stars, which are due 880 and 1260 ms after the result.
        g.delays.advance(2000);
        qvtest::saveScreenshot(g.page.get(), "word_search_result" + look.suffix, look.lang, QSize(1280, 820));
    }
}

QV_TEST(WordSearchTest)
#include "word_search_test.moc"
