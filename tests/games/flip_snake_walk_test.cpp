// Word flip and the word snake on a real X display. A guest without a server opens word flip
// from the games hub and plays a classic board from the starter word list through the preview
// to its result; a signed-in learner solves the word snake and sees its time and rank, then
// solves it again while the server cannot be reached and sees that the solve waits to be sent.
// Run by CTest on a virtual display (flip_snake_walk); skipped elsewhere. Screens:
// build/screens/flip_walk_guest_*_en.png and snake_walk_learner_*_en.png.
#include "api/api_client.h"
#include "game_screen_fixture.h"
#include "games/flip_game_page.h"
#include "games/games_pages.h"
#include "games/snake_game_state.h"
#include "games/word_game_views.h"
#include "home/home_feature_tiles.h"
#include "state/app_state.h"
#include "state/outbox.h"
#include "support/qv_test.h"
#include "support/walk_window.h"
#include "ui/kit/press_controls.h"
#include "ui/texts/text_lookup.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QLabel>

using namespace gamestest;

namespace {

// Gives null while a page of another type is on top, which lets QTRY_VERIFY wait for a page change
// by calling it again.
template <class T> T *topPage(qvtest::WalkWindow &w)
{
    return qobject_cast<T *>(w.navigator->top());
}

// Several children may share a name, so hidden ones are passed over and the first one visible
// within its window is taken. Null means there is none yet, which QTRY_VERIFY can poll.
template <class T = QWidget> T *shown(QWidget *parent, const QString &name)
{
    for (T *w : parent->findChildren<T *>(name)) {
        if (w->isVisibleTo(parent->window()))
            return w;
    }
    return nullptr;
}

void click(QWidget *w)
{
    // A null widget is recorded as a failure here, before rect() would be called on it.
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// The snake lies on row 3 at x 4, 3, 2, and H, A, U, S wait on the same row at x 5 to 8. Moving
// right from x 4 it meets the letters in spelling order after four cells, so the walk solves the
// puzzle without steering.
QJsonObject snakePuzzle(bool solved)
{
    QJsonArray snake;
    for (int x = 4; x >= 2; --x)
        snake.append(QJsonObject { { "x", x }, { "y", 3 } });
    return QJsonObject { { "puzzle_id", 5 }, { "tick_ms", 230 }, { "letters", QJsonArray { "H", "A", "U", "S" } },
        { "map", QJsonObject { { "width", 12 }, { "height", 8 },
                     { "tokens", QJsonArray { QJsonObject { { "x", 5 }, { "y", 3 }, { "ch", "H" } }, QJsonObject { { "x", 6 }, { "y", 3 }, { "ch", "A" } },
                                     QJsonObject { { "x", 7 }, { "y", 3 }, { "ch", "U" } }, QJsonObject { { "x", 8 }, { "y", 3 }, { "ch", "S" } } } },
                     { "snake", snake } } },
        { "my", QJsonObject { { "attempts", solved ? 1 : 0 } } }, { "board", QJsonArray() }, { "meaning", QJsonObject { { "en", "house" } } } };
}

} // namespace

// Both walks use real widgets and real time. FakeDelays is not installed here, so steps are
// awaited with QTRY macros whose limits are upper bounds, not expected durations.
class FlipSnakeWalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void guestPlaysFlipOffline();
    void learnerSolvesTheSnake();
};

void FlipSnakeWalkTest::guestPlaysFlipOffline()
{
    // The platform check comes before the fixture, so a skipped run changes no process-wide state.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("runs on a virtual X display (CTest flip_snake_walk)");
    EngineFixture f;
    installKitToastPresenter();
    // AppState outlives this test, so the last line of the test switches it back online.
    AppState::instance().setOnline(false);
    qvtest::WalkWindow w(QStringLiteral("flip_walk_guest"), QSize(1100, 900));
    QVERIFY(w.exposed);
    auto *hub = new GamesHubPage;
    w.navigator->push(hub);
    GameHubCard *flipCard = nullptr;
    for (GameHubCard *card : hub->cards()) {
        // Both sides come from the current UI language, so the card is found by its title whatever
        // that language is.
        if (card->title() == textFor("flip_title"))
            flipCard = card;
    }
    click(flipCard);
    QTRY_VERIFY(topPage<FlipLobbyPage>(w));
    FlipLobbyPage *lobby = topPage<FlipLobbyPage>(w);
    // The play button appears once the lobby has its words, and the long limit leaves time for the
    // starter list to load.
    QTRY_VERIFY_WITH_TIMEOUT(shown<GameButton>(lobby, "wgPlay_classic"), 20000);
    QVERIFY(!lobby->findChild<WordGameLobbyCard *>()->packsPanel());
    w.snap("lobby");
    // Choosing 4 makes the board differ from the usual size, and s->size() below confirms that the
    // choice reached the game.
    click(shown(lobby, "flipSizeTap_4"));
    QTRY_VERIFY(shown<GameButton>(lobby, "wgPlay_classic"));
    click(shown<GameButton>(lobby, "wgPlay_classic"));
    QTRY_VERIFY(topPage<FlipGamePage>(w));
    FlipGamePage *game = topPage<FlipGamePage>(w);
    FlipGamePageState *s = game->state();
    QTRY_COMPARE_WITH_TIMEOUT(s->phase(), QString("preview"), 20000);
    QCOMPARE(s->size(), 4);
    w.snap("preview");
    // The preview runs in real time here. It lasts 2 seconds, so 5 leaves room for a slow machine.
    QTRY_COMPARE_WITH_TIMEOUT(s->phase(), QString("ready"), 5000);
    // Each pair: its two cards, found through the board the state holds.
    const QList<FlipCard> cards = s->cards();
    // Pair ids already played. The second card of a pair comes up again later in the outer loop
    // and must not be tapped then.
    QSet<qint64> done;
    for (int i = 0; i < cards.size(); ++i) {
        if (done.contains(cards[i].pairId))
            continue;
        int j = -1;
        for (int k = i + 1; k < cards.size(); ++k) {
            if (cards[k].pairId == cards[i].pairId)
                j = k;
        }
        QVERIFY(j > i);
        // Taps are ignored while the previous pair resolves, so the next pair waits for the lock
        // to open.
        QTRY_VERIFY(!s->locked());
        QTest::mouseClick(game->boardWidget(), Qt::LeftButton, {}, game->cardCentre(i));
        QTest::mouseClick(game->boardWidget(), Qt::LeftButton, {}, game->cardCentre(j));
        done.insert(cards[i].pairId);
        QTRY_VERIFY(s->matched().contains(cards[i].pairId) || s->finished());
        if (done.size() == 2)
            w.snap("match");
    }
    QTRY_COMPARE_WITH_TIMEOUT(s->phase(), QString("done"), 20000);
    QCOMPARE(s->matchedCount(), int(done.size()));
    // The result reveals its stars one after another, so the picture waits until the shown number
    // reaches the earned one.
    QTRY_COMPARE_WITH_TIMEOUT(game->resultView()->shownStars(), game->resultView()->resultStars(), 5000);
    w.snap("result");
    click(shown<GameButton>(game, "wgLobby"));
    // Compares with the pointer kept from before the game: the player returns to the same lobby
    // page, not to a new one.
    QTRY_COMPARE(w.navigator->top(), static_cast<QWidget *>(lobby));
    // A guest's offline game leaves nothing waiting in the engine's queue.
    QVERIFY(f.queue().isEmpty());
    AppState::instance().setOnline(true);
}

void FlipSnakeWalkTest::learnerSolvesTheSnake()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("runs on a virtual X display (CTest flip_snake_walk)");
    EngineFixture f;
    f.signIn();
    Outbox::resetInstance();
    // The same owner that signIn gave the engine, so a solve kept by the outbox belongs to the
    // signed-in learner.
    Outbox::instance().setOwnerSource([] { return QStringLiteral("u:1"); });
    installKitToastPresenter();
    // A GET hands out the unsolved puzzle on both runs, so the second run can solve it again. A
    // POST answers with the time and rank that the result view must show.
    f.server.on("word_snake", [](const qvtest::FakeApiServer::Request &r) {
        if (r.method == "POST")
            return Reply::ok(QJsonObject { { "my", QJsonObject { { "attempts", 1 }, { "solved", true }, { "solve_ms", 3100 }, { "rank", 2 } } },
                { "board", QJsonArray { QJsonObject { { "rank", 1 }, { "name", "Sara" }, { "attempts", 1 }, { "solve_ms", 2500 } },
                               QJsonObject { { "rank", 2 }, { "name", "You" }, { "attempts", 1 }, { "solve_ms", 3100 }, { "is_me", true } } } } });
        return Reply::ok(snakePuzzle(false));
    });
    qvtest::WalkWindow w(QStringLiteral("snake_walk_learner"), QSize(900, 1000));
    QVERIFY(w.exposed);
    for (int run = 0; run < 2; ++run) {
        // The word of the day opens the snake with its puzzle.
        auto *page = new SnakeGamePage(5, false);
        w.navigator->push(page);
        SnakeGamePageState *s = page->state();
        // The speed buttons show that the puzzle has arrived.
        QTRY_VERIFY_WITH_TIMEOUT(shown(page, "snakeSpeed_2"), 20000);
        // The drop is set after the puzzle has loaded. Set earlier, its single use would fall on
        // the request for the puzzle and not on the solve.
        if (run == 1)
            f.server.dropBeforeBody("word_snake", 1); // the solve cannot reach the server
        click(shown(page, "snakeSpeed_2"));
        QTRY_COMPARE_WITH_TIMEOUT(s->phase(), QString("playing"), 5000);
        if (run == 0)
            w.snap("playing");
        // No key is pressed between playing and solved: the puzzle's layout lets the snake run
        // straight over its letters.
        QTRY_COMPARE_WITH_TIMEOUT(s->phase(), QString("solved"), 10000);
        if (run == 0) {
            QTRY_VERIFY_WITH_TIMEOUT(shown<QLabel>(page, "snakeResultRank"), 10000);
            QCOMPARE(shown<QLabel>(page, "snakeResultRank")->text(), QString("#2"));
            // The reply's solve_ms of 3100 is shown as 3.1 seconds.
            QVERIFY(shown<QLabel>(page, "snakeResultTime")->text().contains("3.1"));
            w.snap("solved");
        } else {
            // With the reply lost, the page shows the pending label, and the outbox holds exactly
            // one entry for the solve.
            QTRY_VERIFY_WITH_TIMEOUT(shown<QLabel>(page, "snakePending"), 10000);
            QCOMPARE(Outbox::instance().count(), 1);
            w.snap("solved_offline");
        }
        w.navigator->pop();
    }
    // The outbox is process-wide, so the waiting solve and the owner hook must not stay for later
    // code.
    Outbox::resetInstance();
}

QV_TEST(FlipSnakeWalkTest)
#include "flip_snake_walk_test.moc"
