// The word games on a real X display. A guest without a server opens the games hub, plays the
// day's word rain from its menu to the result, then a Connections guess and a word search with a
// hint, all from the starter word list; a signed-in learner then finishes a rain round with the
// server and opens the round's leaderboard. Run by CTest on a virtual display (word_games_walk);
// skipped elsewhere. Screens: build/screens/word_games_walk_guest_*_en.png and
// word_games_walk_learner_*_en.png.
#include "api/api_client.h"
#include "state/app_state.h"
#include "game_screen_fixture.h"
#include "games/connections_board_page.h"
#include "games/games_pages.h"
#include "games/word_game_leaderboard_page.h"
#include "games/word_game_menu_state.h"
#include "games/word_game_views.h"
#include "games/word_rain_page.h"
#include "games/word_search_page.h"
#include "home/home_feature_tiles.h"
#include "support/qv_test.h"
#include "support/fixtures/word_rain_routes.h"
#include "support/walk_window.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"

#include <QApplication>
#include <QGuiApplication>
#include <QJsonArray>
#include <QScrollArea>

using namespace gamestest;

namespace {

// The cast gives null while a page of another type is on top, so QTRY_VERIFY(topPage<X>(w)) is
// also the wait for a navigation to end. Callers then ask once more for the pointer they keep.
template <class T> T *topPage(qvtest::WalkWindow &w)
{
    return qobject_cast<T *>(w.navigator->top());
}

// The shown one of the children of that name (a rebuilt screen part leaves its old one to be
// deleted later).
template <class T = QWidget> T *shown(QWidget *parent, const QString &name)
{
    // findChildren searches the whole subtree, and isVisibleTo(window) leaves out hidden children
    // and those inside a hidden parent. The result is null while no match is shown, so callers put
    // the lookup in a QTRY wait where the part may still be on its way.
    for (T *w : parent->findChildren<T *>(name)) {
        if (w->isVisibleTo(parent->window()))
            return w;
    }
    return nullptr;
}

// A null widget fails the test here, before rect() is read. QVERIFY returns from this helper
// alone, so the calling slot goes on to its next line.
void click(QWidget *w)
{
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Plays a rain round on the screen: each falling word's right answer is tapped as it comes.
void playRain(qvtest::WalkWindow &w, WordRainPage *page)
{
    // The round has to be loaded before the start button is of use, hence the long wait for
    // "ready".
    QTRY_COMPARE_WITH_TIMEOUT(page->state()->phase(), QString("ready"), 20000);
    click(page->findChild<GameButton *>("rainStart"));
    QCOMPARE(page->state()->phase(), QString("playing"));
    // The combo can stay at 5 over several polls; the flag keeps it to one picture a round.
    bool snapped = false;
    // QTRY evaluates the lambda over and over and runs the event loop in between, so each
    // evaluation is one step of play with at most one tap. The words fall between the polls, and
    // the wait ends when the phase is "done" or after 60 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            // Board and target are read anew on each poll, since both can change while events run.
            // A moment without a board or a falling word passes without a tap.
            RainBoard *board = page->board();
            const RainDrop *t = page->state()->target();
            if (board && t) {
                // optionIds and answerRects share their index. With options 4, 9, 2 and a target
                // of 9, i is 1 and the second rectangle is tapped. If the target's id is not among
                // the options, i is -1 and the step waits for the next poll.
                const QList<qint64> ids = board->optionIds();
                const int i = int(ids.indexOf(t->vocabId()));
                if (i >= 0)
                    QTest::mouseClick(board, Qt::LeftButton, {}, board->answerRects().at(i).center().toPoint());
                if (!snapped && page->state()->combo() == 5) {
                    snapped = true;
                    w.snap("rain_praise");
                }
            }
            return page->state()->phase() == QLatin1String("done");
        }(),
        60000);
}

} // namespace

// Each slot builds its own fixture, window and pages, so none needs another to have run. The
// online flag of AppState is shared by the whole process, which is why both guest slots set it to
// true again as their last step.
class WordGamesWalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void guestPlaysOffline();
    void guestLeavesEveryMenuAndSwipesAgainstTheClock();
    void learnerFinishesOnline();
};

void WordGamesWalkTest::guestPlaysOffline()
{
    // The check comes before the fixture is built, so a skipped run has changed nothing that would
    // need undoing.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("runs on a virtual X display (CTest word_games_walk)");
    EngineFixture f;
    installKitToastPresenter();
    // Set before the first page is built, so that a page which looks at the flag at its start
    // already finds the device offline.
    AppState::instance().setOnline(false);
    qvtest::WalkWindow w(QStringLiteral("word_games_walk_guest"), QSize(1100, 860));
    QVERIFY(w.exposed);
    auto *hub = new GamesHubPage;
    w.navigator->push(hub);
    // Cards are told apart by their title in the current UI language. Without a match the pointer
    // stays null and click() fails the test.
    GameHubCard *rainCard = nullptr;
    for (GameHubCard *card : hub->cards()) {
        if (card->title() == textFor("rain_title"))
            rainCard = card;
    }
    click(rainCard);
    QTRY_VERIFY(topPage<WordRainMenuPage>(w));
    WordRainMenuPage *menu = topPage<WordRainMenuPage>(w);
    QTRY_VERIFY_WITH_TIMEOUT(menu->findChild<WordGameLobbyCard *>(), 20000);
    // A guest plays from the device: no packs panel that would promise a later sync.
    QVERIFY(!menu->findChild<WordGameLobbyCard *>()->packsPanel());
    w.snap("rain_menu");
    click(menu->findChild<GameButton *>("wgPlay_daily"));
    QTRY_VERIFY(topPage<WordRainPage>(w));
    WordRainPage *rain = topPage<WordRainPage>(w);
    playRain(w, rain);
    QCOMPARE(rain->state()->finishReason(), QString("done"));
    // The day's round is played once, so its result must not offer another go.
    QVERIFY(!rain->resultView()->hasPlayAgain());
    w.snap("rain_result");
    click(rain->findChild<GameButton *>("wgLobby"));
    // Compares pointers: the lobby button has to lead back to the very menu the round was started
    // from, not to a new one. The cast gives both sides the same type, which QTRY_COMPARE needs.
    QTRY_COMPARE(w.navigator->top(), static_cast<QWidget *>(menu));
    // One pop for the menu and one for the hub below it, so the next game starts from the
    // navigator as it was at the beginning.
    w.navigator->pop();
    w.navigator->pop();

    // Connections: a guess on the device's board.
    auto *conn = new ConnectionsHubPage;
    w.navigator->push(conn);
    QTRY_VERIFY_WITH_TIMEOUT(conn->findChild<GameButton *>("wgPlay_free"), 20000);
    click(conn->findChild<GameButton *>("wgPlay_free"));
    QTRY_VERIFY(topPage<ConnectionsBoardPage>(w));
    ConnectionsBoardPage *board = topPage<ConnectionsBoardPage>(w);
    QTRY_COMPARE_WITH_TIMEOUT(board->state()->phase(), QString("playing"), 20000);
    // Taps the first four places of the board's order, whatever groups they belong to. The tiles
    // are named by the value in the order, not by the place: an order that starts 7, 2 taps
    // connTile_7 and then connTile_2.
    for (int i = 0; i < 4; ++i) {
        const QString tile = QStringLiteral("connTile_%1").arg(board->state()->order().at(i));
        // Looked up afresh for the wait and for the click, because a tap can rebuild the board and
        // leave the earlier tile waiting to be deleted.
        QTRY_VERIFY(shown(board, tile));
        click(shown(board, tile));
    }
    QCOMPARE(board->state()->selected().size(), 4);
    QTRY_VERIFY(shown<GameButton>(board, "connSubmit") && shown<GameButton>(board, "connSubmit")->isEnabled());
    click(shown<GameButton>(board, "connSubmit"));
    // The four tiles are not chosen to be right, so either outcome counts: one mistake or one
    // solved group. Waiting for busy to end keeps the check from reading a guess still being
    // judged.
    QTRY_VERIFY(!board->state()->busy() && (board->state()->mistakes() == 1 || board->state()->solved().size() == 1));
    w.snap("connections_guess");
    board->closeScreen();
    w.navigator->pop();

    // Word search with a hint.
    auto *search = new WordSearchMenuPage;
    w.navigator->push(search);
    QTRY_VERIFY_WITH_TIMEOUT(search->findChild<GameButton *>("wgPlay_classic"), 20000);
    click(search->findChild<GameButton *>("wgPlay_classic"));
    QTRY_VERIFY(topPage<WordSearchPage>(w));
    WordSearchPage *grid = topPage<WordSearchPage>(w);
    QTRY_COMPARE_WITH_TIMEOUT(grid->state()->phase(), QString("playing"), 20000);
    // The hint button takes taps once the board is laid out and the hint is offered.
    QTRY_VERIFY_WITH_TIMEOUT(grid->findChild<QWidget *>("wsHint") && grid->findChild<QWidget *>("wsHint")->isVisible()
            && grid->findChild<QWidget *>("wsHint")->isEnabled(),
        20000);
    click(grid->findChild<QWidget *>("wsHint"));
    QTRY_COMPARE(grid->state()->hintsUsed(), 1);
    QVERIFY(grid->state()->hintCell());
    w.snap("search_hint");
    grid->closeScreen();
    // A finished rain round, a guess and a hint have gone by, and none of it may be left waiting
    // to be sent to the server.
    QVERIFY(f.queue().isEmpty());
    AppState::instance().setOnline(true);
}

void WordGamesWalkTest::guestLeavesEveryMenuAndSwipesAgainstTheClock()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("runs on a virtual X display (CTest word_games_walk)");
    EngineFixture f;
    installKitToastPresenter();
    AppState::instance().setOnline(false);
    qvtest::WalkWindow w(QStringLiteral("word_games_walk_ways_back"), QSize(1100, 860));
    QVERIFY(w.exposed);
    auto *hub = new GamesHubPage;
    w.navigator->push(hub);
    // Each word game's menu, entered from the hub's card, is left each of the three ways.
    const QStringList titles {textFor("rain_title"), textFor("conn_title"), textFor("search_title"), textFor("flip_title")};
    // These are labels only: they pick the branch below and name the failing case in the message.
    const QStringList ways {"arrow", "escape", "mouse back"};
    for (const QString &title : titles) {
        GameHubCard *card = nullptr;
        for (GameHubCard *c : hub->cards())
            if (c->title() == title)
                card = c;
        QVERIFY2(card, qPrintable(title));
        // The climb goes through every ancestor, so a card inside nested scroll areas is brought
        // into view in each. Once per title is enough, as the hub stays the same object for the
        // three ways.
        for (QWidget *up = card->parentWidget(); up; up = up->parentWidget())
            if (auto *area = qobject_cast<QScrollArea *>(up))
                area->ensureWidgetVisible(card);
        for (const QString &way : ways) {
            click(card);
            // The page type differs from game to game, so the wait compares with the hub instead
            // of using topPage.
            QVERIFY(QTest::qWaitFor([&] { return w.navigator->top() != hub; }));
            QWidget *menu = w.navigator->top();
            QVERIFY(QTest::qWaitFor([&] { return menu->findChild<WordGameLobbyCard *>() != nullptr; }, 20000));
            if (way == QLatin1String("arrow")) {
                IconButton *back = nullptr;
                // The predicate also stores what it finds, so the button clicked below is the one
                // that ended the wait.
                QVERIFY2(QTest::qWaitFor([&] { return (back = shown<IconButton>(menu, "appBarBack")) != nullptr; }), qPrintable(title));
                if (title == titles.first())
                    w.snap("menu_with_back");
                click(back);
            } else if (way == QLatin1String("escape")) {
                // Nothing on the menu has the focus: the key reaches the window itself.
                if (QWidget *focused = QApplication::focusWidget())
                    focused->clearFocus();
                QTest::keyClick(&w.window, Qt::Key_Escape);
            } else {
                QWidget *lobby = menu->findChild<WordGameLobbyCard *>();
                // Pressed on the lobby card and not on the window, so this covers the back button
                // used over the menu's content.
                QTest::mousePress(lobby, Qt::BackButton, {}, lobby->rect().center());
                QTest::mouseRelease(lobby, Qt::BackButton, {}, lobby->rect().center());
            }
            QVERIFY2(QTest::qWaitFor([&] { return w.navigator->top() == hub; }), qPrintable(title + " / " + way));
        }
    }

    // Word search against the clock: a swipe along the first word finds it while the clock runs.
    auto *search = new WordSearchMenuPage;
    w.navigator->push(search);
    QTRY_VERIFY_WITH_TIMEOUT(search->findChild<GameButton *>("wgPlay_time"), 20000);
    click(search->findChild<GameButton *>("wgPlay_time"));
    QTRY_VERIFY(topPage<WordSearchPage>(w));
    WordSearchPage *page = topPage<WordSearchPage>(w);
    QTRY_COMPARE_WITH_TIMEOUT(page->state()->phase(), QString("playing"), 20000);
    // The cell centres below are worked out from the grid's size, so it must have been laid out
    // before square() is read.
    QVERIFY(QTest::qWaitFor([&] { return page->grid() && page->grid()->isVisible() && page->grid()->width() > 100; }));
    WordSearchGrid *grid = page->grid();
    // Letter k of the word lies at row r + k * dr and column c + k * dc, for k from 0 to len - 1.
    const QJsonObject word = page->state()->words().first();
    const int r = int(word.value("r").toInteger()), c = int(word.value("c").toInteger());
    const int dr = int(word.value("dr").toInteger()), dc = int(word.value("dc").toInteger());
    const int len = int(word.value("len").toInteger());
    const QRectF sq = grid->square();
    // With a square 400 wide and a size of 8, side is 50. For r = 2, c = 1, dr = 0, dc = 1, letter
    // 3 is in column 4 and its centre is 225 right of and 125 below the square's corner.
    const qreal side = sq.width() / page->state()->size();
    const auto centre = [&](int k) {
        return QPointF(sq.left() + (c + k * dc + 0.5) * side, sq.top() + (r + k * dr + 0.5) * side).toPoint();
    };
    QTest::mousePress(grid, Qt::LeftButton, {}, centre(0));
    // Starts at 1, as the press already covers letter 0. Going cell by cell keeps the pointer on
    // the word's own line.
    for (int k = 1; k < len; ++k) {
        QTest::mouseMove(grid, centre(k));
        // The clock moves on while the finger is down.
        const double before = page->state()->timeFraction();
        // The fraction falls as time runs out. Waiting for a drop after each move puts a clock
        // update inside the swipe at every letter, which is where a redraw could disturb it.
        QVERIFY(QTest::qWaitFor([&] { return page->state()->timeFraction() < before; }));
    }
    // The same grid object must have lasted through the swipe; a clock update that rebuilt it
    // would have lost the press.
    QCOMPARE(page->grid(), grid);
    // One cell for each letter, checked before the release because that ends the swipe.
    QCOMPARE(page->state()->path().size(), qsizetype(len));
    QTest::mouseRelease(grid, Qt::LeftButton, {}, centre(len - 1));
    QTRY_COMPARE(page->state()->foundCount(), 1);
    w.snap("search_time_found");
    // The hint button takes its tap while the clock ticks too.
    QTRY_VERIFY(shown(page, "wsHint"));
    click(shown(page, "wsHint"));
    QTRY_COMPARE(page->state()->hintsUsed(), 1);
    page->closeScreen();
    AppState::instance().setOnline(true);
}

void WordGamesWalkTest::learnerFinishesOnline()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("runs on a virtual X display (CTest word_games_walk)");
    EngineFixture f;
    f.signIn();
    installKitToastPresenter();
    const QJsonArray rows { QJsonObject { { "rank", 1 }, { "name", "Sara" }, { "stars", 3 }, { "score", 420 } },
        QJsonObject { { "rank", 2 }, { "name", "You" }, { "stars", 2 }, { "score", 160 }, { "is_me", true } } };
    qvtest::WordRainRoutes rainRoutes;
    // The data and routes are set up before the menu is pushed, so its first request already finds
    // them.
    rainRoutes.data().items = rainDeal(1, 8).value("items").toArray();
    rainRoutes.data().boardRows = rows;
    rainRoutes.install(f.server);
    qvtest::WalkWindow w(QStringLiteral("word_games_walk_learner"), QSize(1100, 860));
    QVERIFY(w.exposed);
    auto *menu = new WordRainMenuPage;
    w.navigator->push(menu);
    QTRY_VERIFY_WITH_TIMEOUT(menu->findChild<GameButton *>("wgPlay_daily"), 20000);
    click(menu->findChild<GameButton *>("wgPlay_daily"));
    QTRY_VERIFY(topPage<WordRainPage>(w));
    WordRainPage *rain = topPage<WordRainPage>(w);
    playRain(w, rain);
    // playRain taps the target's own answer for each of the 8 words dealt, so the round sent to
    // the server must report 8 correct.
    QCOMPARE(f.server.last("rain").json().value("correct").toInt(), 8);
    // Waited for apart from the "done" phase, since the number of stars shown can reach 2 after
    // the round has ended.
    QTRY_COMPARE_WITH_TIMEOUT(rain->state()->shownStars(), 2, 5000);
    w.snap("rain_online_result");
    click(rain->findChild<GameButton *>("wgLobby"));
    QTRY_COMPARE(w.navigator->top(), static_cast<QWidget *>(menu));
    QTRY_VERIFY(menu->findChild<WordGameLobbyCard *>());
    // The menu may have been rebuilt on the way back, so the banner is taken through shown(). The
    // trophy is the first PressScale inside it.
    QWidget *trophy = shown(menu, "wgDailyBanner")->findChild<PressScale *>();
    click(trophy);
    // The leaderboard opens as an overlay on the window and not as a navigator page, so topPage
    // would not find it.
    QTRY_VERIFY(!ModalOverlay::openOn(&w.window).isEmpty());
    auto *sheet = ModalOverlay::openOn(&w.window).first()->findChild<WordGameLeaderboardPage *>();
    QVERIFY(sheet);
    QTRY_VERIFY(sheet->state()->board());
    QString size;
    // Requests to "rain" carry different actions; the last one asking for the board is kept. If
    // there was none, size stays empty and the comparison with "0" fails, so this also proves that
    // the board was asked for.
    for (const auto &r : f.server.requests("rain")) {
        if (r.queryValue("action") == "board")
            size = r.queryValue("size");
    }
    QCOMPARE(size, QString("0"));
    w.snap("rain_leaderboard");
    ModalOverlay::openOn(&w.window).first()->finish();
}

// The class has Q_OBJECT in a .cpp file, so its moc output must be included after it.
QV_TEST(WordGamesWalkTest)
#include "word_games_walk_test.moc"
