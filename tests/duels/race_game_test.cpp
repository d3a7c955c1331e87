// The race screen: the start with its kinds, the result view, the Connections and pairs boards,
// the end of a race and the give-up control, against the fake server.
#include "race_fixture.h"

#include "duels/race_board_parts.h"
#include "duels/race_protocol.h"
#include "duels/race_rain.h"
#include "ui/learning/quiz_controls/word_game_look.h"
#include "support/qv_test.h"
#include "support/widget_steps.h"
#include "ui/kit/error_views.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/press_controls.h"
#include "ui/values/json_values.h"

#include <QLabel>
#include <QTimer>

using namespace racetest;

// Opens race pages on a fake server and checks what the state object holds against what the
// widgets show. A test usually sets the replies, opens a game record, acts through the state or by
// tapping, moves the simulated clock and then compares. Replies must be set before the action that
// asks for them. Simulated delays pass with the fixture's clock, while network answers and page
// changes need the real event loop, which is why exact checks and waiting checks are mixed.
class RaceGameTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startKinds_data();
    void startKinds();
    void startSendsMatchAndLanguage();
    void cachedStartIsOffline();
    void failedStartRetries();
    void nullResult_data();
    void nullResult();
    void resultRows_data();
    void resultRows();
    void reopenedConnections();
    void applyKeepsOtherBoards();
    void finishWithNoneStopsTheClock();
    void giveUpAsksFirst();
    void giveUpWithoutCallbackIsDisabled();
    void replyAfterCloseIsDropped();
    void replyAfterUserSwitchIsDropped();
};

// Covers the guess cycle: choosing four tiles, sending them, and applying the reply to the
// selection, mistakes, solved groups and result. The delays after a reply run on the simulated
// clock, so their limits are checked to the millisecond.
class RaceConnectionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void selectionHoldsFour();
    void selectionChangeAnimates_data();
    void selectionChangeAnimates();
    void repeatedWrongGuessCostsNothing();
    void oneAwayShowsForAWhile();
    void revealsAndResultTiming_data();
    void revealsAndResultTiming();
    void correctAndDone();
    void solvedGroupKeepsTheOtherTiles();
    void failedGuessCanBeSentAgain();
    void unknownColourIsBlue();
    void wordWithoutIdCountsAsZero();
};

// Uses one fixed deal throughout, in which cards 0 and 2, 1 and 3, 4 and 6, and 5 and 7 belong
// together. Cards 0 and 1 are therefore a sure mismatch.
class RacePairsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void thirdTapWhileComparingIgnored();
    void mismatchTurnsBack();
    void lastPairSendsFinish();
    void failedFinishKeepsBoardAndRetries();
};

namespace {

// Gives an empty string when the label does not exist, so a missing label shows up as a failed
// comparison instead of a null access.
QString raceLabelText(QWidget *root, const QString &name)
{
    auto *l = root->findChild<QLabel *>(name);
    return l ? l->text() : QString();
}

} // namespace

// ---------------------------------------------------------------- start and result

void RaceGameTest::startKinds_data()
{
    QTest::addColumn<QJsonValue>("game");
    QTest::addColumn<QString>("board");
    QTest::addColumn<QString>("title");
    // A kind that is absent, unknown or not a string falls back to Connections, so these first
    // three rows expect the same board as the proper "connections" row.
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << "raceConnections" << "Quori Connections";
    QTest::newRow("unknown") << QJsonValue("chess") << "raceConnections" << "Quori Connections";
    QTest::newRow("number") << QJsonValue(3) << "raceConnections" << "Quori Connections";
    QTest::newRow("connections") << QJsonValue("connections") << "raceConnections" << "Quori Connections";
    QTest::newRow("flip") << QJsonValue("flip") << "racePairs" << "Quori Flip";
    QTest::newRow("search") << QJsonValue("search") << "raceWordSearchPage" << "Quori Search";
    QTest::newRow("wod") << QJsonValue("wod") << "raceWordGuessPage" << "Word of the Day";
    QTest::newRow("rain") << QJsonValue("rain") << "raceRainPage" << "Quori Rain";
}

void RaceGameTest::startKinds()
{
    QFETCH(QJsonValue, game);
    QFETCH(QString, board);
    QFETCH(QString, title);
    RaceFixture f;
    QVERIFY(f.started);
    // Puts the raw value into a Connections record, which is what the fallback rows need. The
    // other known kinds replace the record, since their boards need their own fields.
    QJsonObject record = connectionsGame({}, 0, game);
    if (game == QJsonValue("flip"))
        record = pairsGame();
    else if (game == QJsonValue("search"))
        record = searchGame();
    else if (game == QJsonValue("wod"))
        record = guessGame("de");
    else if (game == QJsonValue("rain"))
        record = rainGame(0, 8000);
    f.open(record);
    QVERIFY(f.st()->game());
    QTRY_VERIFY(f.named<QWidget>(board));
    // The header wraps its parts in Unicode direction isolates, U+2068 and U+2069. They are
    // invisible but would make a plain string comparison fail.
    QCOMPARE(f.named<QLabel>("raceHeader")->text().remove(QChar(0x2068)).remove(QChar(0x2069)), title + " · Race");
    QCOMPARE(f.starts(), 1);
}

// The match number and the interface language travel in the query of a single GET. Starting also
// sets both the stopwatch and the repeating race clock going, and a repeated start must leave that
// as it is.
void RaceGameTest::startSendsMatchAndLanguage()
{
    RaceFixture f("de");
    f.open(connectionsGame(), 42);
    const auto reqs = f.server.requests("match_game");
    QCOMPARE(reqs.size(), 1);
    QCOMPARE(reqs.first().method, QByteArray("GET"));
    QCOMPARE(reqs.first().queryValue("match_id"), QString("42"));
    QCOMPARE(reqs.first().queryValue("ui"), QString("de"));
    // A second start on the same screen sends nothing.
    QCoro::waitFor(f.st()->start());
    QCOMPARE(f.starts(), 1);
    QVERIFY(f.st()->stopwatchRunning());
    QVERIFY(f.st()->clockRunning());
}

void RaceGameTest::cachedStartIsOffline()
{
    RaceFixture f;
    f.open(connectionsGame());
    QVERIFY(f.st()->game());
    f.stack.closePage(f.page);
    // Waits until the first page is really gone, so the widgets found later belong to the second
    // one.
    QTRY_VERIFY(!f.page);
    // The server is gone: the stored answer of the earlier start must not pass for a live race.
    f.replies.insert("start", [](const Request &) { return Reply::drop(); });
    f.page = new RaceGamePage(7);
    f.stack.push(f.page);
    QTRY_VERIFY(f.st()->error());
    // The same match was loaded successfully a moment ago, so a start that fell back to a stored
    // answer would have a game here. A lost connection leads to the online-only view, whereas a
    // server error gives the ordinary error view.
    QVERIFY(!f.st()->game());
    QTRY_VERIFY(f.page->findChild<OnlineOnlyView *>());
    QVERIFY(!f.named<QWidget>("raceConnections"));
}

void RaceGameTest::failedStartRetries()
{
    RaceFixture f;
    f.on("start", Reply::fail("Kaputt", 500));
    f.page = new RaceGamePage(7);
    f.stack.push(f.page);
    QTRY_VERIFY(f.st()->error());
    QTRY_VERIFY(f.page->findChild<ErrorView *>());
    f.on("start", Reply::ok(connectionsGame()));
    QCoro::waitFor(f.st()->retry());
    // A successful retry has to clear the old error as well as set the game. The count of two
    // shows that it asked the server again.
    QVERIFY(!f.st()->error());
    QVERIFY(f.st()->game());
    QCOMPARE(f.starts(), 2);
    QTRY_VERIFY(f.named<QWidget>("raceConnections"));
}

void RaceGameTest::nullResult_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("figure");
    QTest::newRow("connections") << "connections" << "match_race_waiting" << "Time: 0.0s";
    QTest::newRow("flip") << "flip" << "match_race_waiting" << "Time: 0.0s";
    QTest::newRow("rain keeps its own score") << "rain" << "match_race_waiting_score" << "Score: 10";
}

// Reaches a null result by the three routes a race can end on: a guess, a finished pairs board and
// the rain answers. In each case the race is over but the outcome is open, so the page must show
// the waiting text and not stay on the board.
void RaceGameTest::nullResult()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QFETCH(QString, figure);
    RaceFixture f;
    if (kind == "connections") {
        f.on("guess", Reply::ok(QJsonObject {{"mistakes", 0}, {"correct", false}, {"done", true}, {"reveal", QJsonArray {}},
                                             {"result", QJsonValue::Null}}));
        f.open(connectionsGame());
        for (qint64 id : {1, 5, 9, 13})
            f.st()->toggleTile(id);
        QCoro::waitFor(f.st()->guess());
        // With nothing to reveal, the result follows 700 ms after the reply.
        f.time.advance(700);
    } else if (kind == "flip") {
        f.on("finish", Reply::ok(QJsonObject {{"result", QJsonValue::Null}}));
        f.open(pairsGame());
        QCoro::waitFor(f.st()->finishPairs());
    } else {
        f.on("answers", Reply::ok(QJsonObject {{"result", QJsonValue::Null}}));
        // A round with a single item ends as soon as that item is answered, so the next tick sends
        // the answers long before the 8000 ms are up. The score of 10 comes from the board's own
        // count, as the server sent none.
        f.open(rainGame(4000, 8000, 1));
        auto *rain = f.named<RaceRainPage>("raceRainPage");
        QVERIFY(rain);
        rain->state()->setFrameDriverEnabled(false);
        rain->state()->tick();
        f.time.advance(100);
        rain->state()->answer(101);
        rain->state()->tick();
    }
    QTRY_VERIFY(f.st()->result());
    QTRY_VERIFY(f.named<QWidget>("raceResult"));
    QCOMPARE(f.named<QLabel>("raceResultMessage")->property("textKey").toString(), message);
    QCOMPARE(raceLabelText(f.page, "raceResultFigure").remove(QChar(0x2068)).remove(QChar(0x2069)), figure);
    QCOMPARE(raceLabelText(f.page, "raceResultMistakes"), QString("Mistakes: 0"));
    if (kind == "rain")
        QVERIFY(!f.named<QWidget>("raceRainPage"));
}

void RaceGameTest::resultRows_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QJsonObject>("result");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("sign");
    // Carries a winning outcome on purpose: the failed flag takes precedence over it.
    const QJsonObject failed {{"failed", true}, {"outcome", "won"}};
    QTest::newRow("failed connections") << "connections" << failed << "match_race_failed" << "🏁";
    QTest::newRow("failed flip") << "flip" << failed << "match_race_lost_round" << "🏁";
    QTest::newRow("won") << "flip" << QJsonObject {{"outcome", "won"}, {"ms", 12345}} << "match_race_won" << "🏆";
    QTest::newRow("lost rain") << "rain" << QJsonObject {{"outcome", "lost"}} << "match_race_lost_score" << "🏁";
    QTest::newRow("lost connections") << "connections" << QJsonObject {{"outcome", "lost"}} << "match_race_lost" << "🏁";
    QTest::newRow("waiting rain") << "rain" << QJsonObject {{"outcome", "pending"}} << "match_race_waiting_score" << "⏱️";
    QTest::newRow("waiting search") << "search" << QJsonObject {} << "match_race_waiting" << "⏱️";
    // The flag counts just as a JSON true. The text "true" is ignored, so the outcome decides and
    // the race is shown as won.
    QTest::newRow("failed as text is not failed") << "connections" << QJsonObject {{"failed", "true"}, {"outcome", "won"}}
                                                  << "match_race_won" << "🏆";
}

void RaceGameTest::resultRows()
{
    QFETCH(QString, kind);
    QFETCH(QJsonObject, result);
    QFETCH(QString, key);
    QFETCH(QString, sign);
    RaceFixture f;
    QJsonObject game = kind == "flip" ? pairsGame() : kind == "rain" ? rainGame(0, 8000) : kind == "search" ? searchGame() : connectionsGame();
    f.open(game);
    // Hands the result straight to the page state, so the table can be checked without playing
    // each kind of game to its end.
    finishRaceWithResult(*f.st(), result);
    QTRY_VERIFY(f.named<QWidget>("raceResult"));
    QCOMPARE(f.named<QLabel>("raceResultMessage")->property("textKey").toString(), key);
    QCOMPARE(raceLabelText(f.page, "raceResultSign"), sign);
    // One vibration marks the end of the race, whatever the outcome.
    QCOMPARE(f.haptics.count(HapticKind::vibrate), 1);
    // The back button closes the screen.
    qvtest::tap(f.named<QWidget>("raceResultBack"));
    QTRY_VERIFY(!f.page);
}

// A race opened again takes its progress from the server's record. Two solved groups take 8 of the
// 16 tiles off the grid, and 2 mistakes out of an allowance of 4 leave 2 dots.
void RaceGameTest::reopenedConnections()
{
    RaceFixture f;
    f.open(connectionsGame({group("Tiere", "yellow", {1, 2, 3, 4}), group("Farben", "green", {5, 6, 7, 8})}, 2));
    QCOMPARE(f.st()->solvedGroups().size(), 2);
    QCOMPARE(f.st()->gridIds(), (QList<qint64> {9, 10, 11, 12, 13, 14, 15, 16}));
    QCOMPARE(f.st()->mistakes(), 2);
    settle();
    QCOMPARE(f.page->findChildren<QWidget *>(QRegularExpression("^race-tile-")).size(), 8);
    QVERIFY(f.named<QWidget>("race-group-1"));
    auto *dots = f.page->findChild<RaceAllowanceDots *>();
    QVERIFY(dots);
    QCOMPARE(dots->total(), 4);
    QCOMPARE(dots->left(), 2);
}

void RaceGameTest::applyKeepsOtherBoards()
{
    RaceFixture f;
    f.open(connectionsGame({group("Tiere", "yellow", {1, 2, 3, 4})}, 1));
    // The record names another kind of game, so it may move the time but not the Connections
    // progress: one group stays solved, 12 tiles stay on the grid and the mistake remains. The
    // elapsed time is sent as text and still read as a number.
    f.st()->applyGameState(QJsonObject {{"game", "flip"}, {"elapsed_ms", "2500"}});
    QCOMPARE(f.st()->elapsedMs(), 2500.0);
    QCOMPARE(f.st()->solvedGroups().size(), 1);
    QCOMPARE(f.st()->gridIds().size(), 12);
    QCOMPARE(f.st()->mistakes(), 1);
}

void RaceGameTest::finishWithNoneStopsTheClock()
{
    RaceFixture f;
    f.open(connectionsGame());
    f.time.advance(1200);
    // The record starts the race at 1500 ms, and the 1200 ms just passed bring it to 2700.
    QCOMPARE(f.st()->raceTime(), 2700.0);
    finishRaceWithResult(*f.st(), std::nullopt);
    // No result is stored as an empty object, not as an absent one. The page tells a finished race
    // by the presence of a result, so an absent one would leave the board up.
    QCOMPARE(f.st()->result(), std::optional<QJsonObject>(QJsonObject {}));
    QVERIFY(!f.st()->clockRunning());
    QVERIFY(!f.st()->stopwatchRunning());
    f.time.advance(5000);
    QCOMPARE(f.st()->raceTime(), 2700.0);
    const int before = f.st()->rebuilds();
    // A late tick after the end must not rebuild the page, and the time stays frozen at 2700
    // although 5000 ms have passed.
    f.st()->tick();
    QCOMPARE(f.st()->rebuilds(), before);
    QTRY_VERIFY(f.named<QWidget>("raceResult"));
    QCOMPARE(f.named<QLabel>("raceResultMessage")->property("textKey").toString(), QString("match_race_waiting"));
}

// The callback may run just through the confirming button. The counter is checked after each way
// out of the dialog, and each round waits for the overlay to vanish so the next click opens a new
// one.
void RaceGameTest::giveUpAsksFirst()
{
    RaceFixture f;
    f.stack.show();
    int calls = 0;
    auto *button = new RaceGiveUpButton([&calls] { ++calls; });
    f.stack.push(button);
    QTRY_VERIFY(button->isVisible());
    QCOMPARE(button->text(), QString("Give up"));
    QVERIFY(button->font().underline());
    // Dismissed with a tap outside: nothing happens.
    button->click();
    QTRY_VERIFY(f.stack.window()->findChild<ModalOverlay *>());
    auto *overlay = f.stack.window()->findChild<ModalOverlay *>();
    QCOMPARE(overlay->findChild<QLabel *>("message")->text(), QString("Sure? You lose this round."));
    QTest::keyClick(overlay, Qt::Key_Escape);
    QTRY_VERIFY(!f.stack.window()->findChild<ModalOverlay *>());
    QCOMPARE(calls, 0);
    // Cancel: nothing.
    button->click();
    QTRY_VERIFY(f.stack.window()->findChild<QWidget *>("cancel"));
    qvtest::tap(f.stack.window()->findChild<QWidget *>("cancel"));
    QTRY_VERIFY(!f.stack.window()->findChild<ModalOverlay *>());
    QCOMPARE(calls, 0);
    // The confirming button gives up.
    button->click();
    QTRY_VERIFY(f.stack.window()->findChild<QWidget *>("confirm"));
    qvtest::tap(f.stack.window()->findChild<QWidget *>("confirm"));
    QTRY_COMPARE(calls, 1);
}

// An empty callback leaves nothing to confirm, so the button is disabled from the start.
void RaceGameTest::giveUpWithoutCallbackIsDisabled()
{
    RaceGiveUpButton button({});
    QVERIFY(!button.isEnabled());
}

void RaceGameTest::replyAfterCloseIsDropped()
{
    RaceFixture f;
    f.on("start", Reply::ok(connectionsGame()).heldBack());
    f.page = new RaceGamePage(7);
    // A guarded pointer that turns null when the state is destroyed, which lets the last check ask
    // whether the pending request kept it alive.
    QPointer<RaceGamePageState> state = f.page->state();
    f.stack.push(f.page);
    QTRY_COMPARE(f.starts(), 1);
    f.stack.closePage(f.page);
    QTRY_VERIFY(!f.page);
    // A count of one proves that the reply was still held when the page closed. Waiting for its
    // delivery then makes sure it arrived after the page was gone.
    QCOMPARE(f.server.releaseHeld(), 1);
    QVERIFY(f.server.waitDelivered());
    settle();
    QVERIFY(!state);
}

void RaceGameTest::replyAfterUserSwitchIsDropped()
{
    RaceFixture f;
    f.on("start", Reply::ok(connectionsGame()).heldBack());
    f.page = new RaceGamePage(7);
    f.stack.push(f.page);
    QTRY_COMPARE(f.starts(), 1);
    // Here the page stays open while the user changes. The request has to end quietly: the earlier
    // user's game must not appear, and dropping it must not look like an error either.
    AppState::instance().setUserAndNotify(QJsonObject {{"id", 6}, {"name", "Omid"}});
    // The client may already have given up the request of the earlier user; either way its
    // answer must not show.
    f.server.releaseHeld();
    QTRY_VERIFY(!f.st()->startInFlight());
    QVERIFY(!f.st()->game());
    QVERIFY(!f.st()->error());
}

// ---------------------------------------------------------------- connections

void RaceConnectionsTest::selectionHoldsFour()
{
    RaceFixture f;
    f.open(connectionsGame());
    // The fifth tile is ignored and does not push out an older one. Submit needs exactly four
    // tiles, while deselect needs at least one, so taking tile 2 away disables the first and
    // leaves the second enabled.
    for (qint64 id : {1, 2, 3, 4, 5})
        f.st()->toggleTile(id);
    QCOMPARE(f.st()->selected(), (QList<qint64> {1, 2, 3, 4}));
    settle();
    QVERIFY(f.named<QWidget>("raceSubmit")->isEnabled());
    f.st()->toggleTile(2);
    QCOMPARE(f.st()->selected(), (QList<qint64> {1, 3, 4}));
    settle();
    QVERIFY(!f.named<QWidget>("raceSubmit")->isEnabled());
    QVERIFY(f.named<QWidget>("raceDeselect")->isEnabled());
    // A tap on a tile of the board selects it.
    qvtest::tap(f.named<QWidget>("race-tile-9"));
    QCOMPARE(f.st()->selected(), (QList<qint64> {1, 3, 4, 9}));
    f.st()->deselect();
    QVERIFY(f.st()->selected().isEmpty());
    settle();
    QVERIFY(!f.named<QWidget>("raceDeselect")->isEnabled());
}

void RaceConnectionsTest::selectionChangeAnimates_data()
{
    QTest::addColumn<bool>("reduced");
    QTest::newRow("moving") << false;
    QTest::newRow("reduced motion") << true;
}

// A tile taken into the selection (and out of it) turns green and rises over 120 ms, through the
// rebuilds of the race clock; the others and every tile with reduced motion change at once.
void RaceConnectionsTest::selectionChangeAnimates()
{
    QFETCH(bool, reduced);
    // A setting of the whole process, switched back at the end so that later tests animate again.
    kit::setReducedMotion(reduced);
    RaceFixture f;
    f.open(connectionsGame());
    settle();
    // Looks for a running frame timer inside the tile. A missing tile or a tile that has no timer
    // counts as still, so the check also works with reduced motion.
    const auto animating = [&f](const char *tile) {
        auto *w = f.named<QWidget>(tile);
        auto *frames = w ? w->findChild<QTimer *>("lookChangeFrames") : nullptr;
        return frames && frames->isActive();
    };
    QVERIFY(!animating("race-tile-9"));
    qvtest::tap(f.named<QWidget>("race-tile-9"));
    settle();
    QCOMPARE(animating("race-tile-9"), !reduced);
    QVERIFY(!animating("race-tile-10"));
    // The frames run on real time and not on the fixture's clock, so their end is waited for.
    QTRY_VERIFY(!animating("race-tile-9"));
    qvtest::tap(f.named<QWidget>("race-tile-9"));
    settle();
    QCOMPARE(animating("race-tile-9"), !reduced);
    kit::setReducedMotion(false);
}

void RaceConnectionsTest::repeatedWrongGuessCostsNothing()
{
    RaceFixture f;
    f.on("guess", [](const Request &) { return Reply::ok(QJsonObject {{"mistakes", 1}, {"correct", false}}); });
    f.open(connectionsGame());
    // The tap order is deliberately unsorted: the ids are sent in the order in which they were
    // chosen.
    for (qint64 id : {4, 1, 9, 13})
        f.st()->toggleTile(id);
    QCoro::waitFor(f.st()->guess());
    QCOMPARE(f.sent("guess").size(), 1);
    QCOMPARE(f.sent("guess").first().value("ids").toArray(), (QJsonArray {4, 1, 9, 13}));
    QCOMPARE(f.sent("guess").first().value("ui").toString(), QString("en"));
    QCOMPARE(f.st()->mistakes(), 1);
    QVERIFY(f.st()->selected().isEmpty());
    QCOMPARE(f.haptics.count(HapticKind::miss), 1);
    // The same four tiles in reverse order. Guesses are compared as sets, so this is recognised as
    // already tried: no request goes out, no mistake is added, and the selection stays for the
    // player to change.
    for (qint64 id : {13, 9, 4, 1})
        f.st()->toggleTile(id);
    QCoro::waitFor(f.st()->guess());
    QCOMPARE(f.sent("guess").size(), 1);
    QCOMPARE(f.st()->mistakes(), 1);
    QCOMPARE(f.st()->selected().size(), 4);
}

void RaceConnectionsTest::oneAwayShowsForAWhile()
{
    RaceFixture f;
    f.on("guess", Reply::ok(QJsonObject {{"mistakes", 1}, {"correct", false}, {"one_away", true}}));
    f.open(connectionsGame());
    for (qint64 id : {1, 2, 3, 5})
        f.st()->toggleTile(id);
    QCoro::waitFor(f.st()->guess());
    QCOMPARE(f.st()->feedback(), std::optional<QString>("One away!"));
    QVERIFY(f.st()->selected().isEmpty());
    settle();
    QCOMPARE(raceLabelText(f.page, "raceFeedback"), QString("One away!"));
    // The hint lasts 1400 ms: it is still there at 1399 and gone one millisecond later.
    f.time.advance(1399);
    QVERIFY(f.st()->feedback());
    f.time.advance(1);
    QVERIFY(!f.st()->feedback());
    settle();
    QVERIFY(!f.named<QWidget>("raceFeedback"));
}

void RaceConnectionsTest::revealsAndResultTiming_data()
{
    QTest::addColumn<int>("reveals");
    QTest::addColumn<QList<qint64>>("due");
    QTest::newRow("none") << 0 << QList<qint64> {700};
    // Groups appear at 400, 900 and 1400 ms, that is 400 for the first and 500 for each further
    // one. The result comes 700 ms after the last group, at 2100.
    QTest::newRow("three") << 3 << QList<qint64> {400, 900, 1400, 2100};
}

void RaceConnectionsTest::revealsAndResultTiming()
{
    QFETCH(int, reveals);
    QFETCH(QList<qint64>, due);
    RaceFixture f;
    QJsonArray reveal;
    // Group g takes the ids from 1 + 4g to 4 + 4g, so the three groups cover tiles 1 to 12 without
    // overlap.
    for (int g = 0; g < reveals; ++g)
        reveal.append(group(QString("G%1").arg(g), "purple", {1 + 4 * g, 2 + 4 * g, 3 + 4 * g, 4 + 4 * g}));
    f.on("guess", Reply::ok(QJsonObject {{"mistakes", 4}, {"correct", false}, {"done", true}, {"reveal", reveal},
                                         {"result", QJsonObject {{"failed", true}, {"mistakes", 4}}}}));
    f.open(connectionsGame());
    for (qint64 id : {1, 5, 9, 13})
        f.st()->toggleTile(id);
    QCoro::waitFor(f.st()->guess());
    const qint64 t0 = f.time.now;
    QList<qint64> ran;
    // The clock returns the moments at which its timers fired. Taking t0 away turns them into
    // delays since the reply, which can be compared with the expected list.
    for (qint64 at : f.time.advance(700))
        ran << at - t0;
    // Nothing is over at 700 ms when three groups are still to show.
    QCOMPARE(bool(f.st()->result()), reveals == 0);
    for (qint64 at : f.time.advance(3000))
        ran << at - t0;
    QCOMPARE(ran, due);
    QCOMPARE(f.st()->solvedGroups().size(), reveals);
    QVERIFY(f.st()->result());
    QCOMPARE(asInt(f.st()->result()->value("mistakes")), 4);
}

// The guessed group joins the solved ones at once, which makes three. The last group is revealed
// at 400 ms and empties the grid, and the result waits another 700 ms, until 1100, so the player
// sees the full board first.
void RaceConnectionsTest::correctAndDone()
{
    RaceFixture f;
    f.open(connectionsGame({group("A", "yellow", {1, 2, 3, 4}), group("B", "green", {5, 6, 7, 8})}, 1));
    f.on("guess", Reply::ok(QJsonObject {{"mistakes", 1}, {"correct", true}, {"group", group("C", "blue", {9, 10, 11, 12})},
                                         {"done", true}, {"reveal", QJsonArray {group("D", "purple", {13, 14, 15, 16})}},
                                         {"result", QJsonObject {{"outcome", "won"}, {"ms", 40000}}}}));
    for (qint64 id : {9, 10, 11, 12})
        f.st()->toggleTile(id);
    QCoro::waitFor(f.st()->guess());
    QCOMPARE(f.st()->solvedGroups().size(), 3);
    QCOMPARE(f.st()->gridIds().size(), 4);
    QCOMPARE(f.haptics.count(HapticKind::success), 1);
    f.time.advance(400);
    QCOMPARE(f.st()->solvedGroups().size(), 4);
    QVERIFY(f.st()->gridIds().isEmpty());
    QVERIFY(!f.st()->result());
    f.time.advance(700);
    QVERIFY(f.st()->result());
    settle();
    QCOMPARE(f.named<QLabel>("raceResultMessage")->property("textKey").toString(), QString("match_race_won"));
    QVERIFY(!f.named<QWidget>("raceConnectionsGrid"));
}

// A solved group joins the cards and leaves the grid; the board and the other tiles stay the
// same widgets, in their places.
void RaceConnectionsTest::solvedGroupKeepsTheOtherTiles()
{
    RaceFixture f;
    f.open(connectionsGame());
    f.on("guess", Reply::ok(QJsonObject {{"mistakes", 0}, {"correct", true}, {"group", group("C", "blue", {9, 10, 11, 12})}}));
    settle();
    // Both pointers are taken before the guess. Comparing them afterwards shows that the page was
    // updated in place and not built anew, which would lose running animations.
    QWidget *board = f.page->board();
    auto *kept = f.named<QWidget>("race-tile-13");
    QVERIFY(board && kept);
    for (qint64 id : {9, 10, 11, 12})
        f.st()->toggleTile(id);
    QCoro::waitFor(f.st()->guess());
    settle();
    QCOMPARE(f.page->board(), board);
    QCOMPARE(f.named<QWidget>("race-tile-13"), kept);
    QVERIFY(!f.named<QWidget>("race-tile-9"));
    QCOMPARE(f.page->findChildren<QWidget *>(QRegularExpression("^race-tile-")).size(), 12);
    auto *card = f.page->findChild<RaceTapTile *>("race-group-0");
    QVERIFY(card);
    QCOMPARE(card->text(), QString("C"));
    // The card takes its row above the grid, which keeps its place in the board's column.
    QWidget *grid = f.named<QWidget>("raceConnectionsGrid");
    QVERIFY(grid);
    QCOMPARE(kept->parentWidget(), grid);
    // The new card is at index 1 and pushes the grid to 2.
    QCOMPARE(board->layout()->indexOf(card), 1);
    QCOMPARE(board->layout()->indexOf(grid), 2);
    QVERIFY(!f.named<QWidget>("raceSubmit")->isEnabled());
}

// A guess that never got a proper answer must not count as tried. If it did, the second attempt
// would be dropped as a repeat, and the count of two requests would not be reached.
void RaceConnectionsTest::failedGuessCanBeSentAgain()
{
    RaceFixture f;
    f.on("guess", Reply::fail("Kaputt", 500));
    f.open(connectionsGame());
    for (qint64 id : {1, 2, 3, 4})
        f.st()->toggleTile(id);
    QCoro::waitFor(f.st()->guess());
    QVERIFY(!f.st()->guessBusy());
    QCOMPARE(f.st()->selected().size(), 4);
    QVERIFY(f.st()->triedGuesses().isEmpty());
    QCoro::waitFor(f.st()->guess());
    QCOMPARE(f.sent("guess").size(), 2);
}

void RaceConnectionsTest::unknownColourIsBlue()
{
    RaceFixture f;
    f.open(connectionsGame({group("A", "turquoise", {1, 2, 3, 4})}));
    settle();
    auto *card = f.page->findChild<RaceTapTile *>("race-group-0");
    QVERIFY(card);
    // A colour name without an entry of its own takes the blue face and text colour, so the card
    // stays readable.
    QCOMPARE(card->look().fill, ConnectionsGroupColour::of("blue").face);
    QCOMPARE(card->look().ink, ConnectionsGroupColour::of("blue").text);
    QCOMPARE(card->sub(), QString("Wort1 · Wort2 · Wort3 · Wort4"));
}

void RaceConnectionsTest::wordWithoutIdCountsAsZero()
{
    RaceFixture f;
    QJsonObject game = connectionsGame();
    QJsonArray tiles = game.value("tiles").toArray();
    // The seventeenth tile has no id and is filed under 0. The solved group holds a word that
    // lacks its id too, so both meet at 0 and that tile leaves the grid, with the 16 normal ones
    // remaining. The bare "x" in the word list is no object and must not upset the parsing.
    tiles.append(QJsonObject {{"word", "ohne"}});
    game.insert("tiles", tiles);
    game.insert("solved_groups", QJsonArray {QJsonObject {{"label", "X"}, {"words", QJsonArray {QJsonObject {{"word", "ohne"}}, "x"}}}});
    f.open(game);
    QVERIFY(!f.st()->gridIds().contains(0));
    QCOMPARE(f.st()->gridIds().size(), 16);
    QVERIFY(f.st()->tilesById().contains(0));
}

// ---------------------------------------------------------------- pairs

void RacePairsTest::thirdTapWhileComparingIgnored()
{
    RaceFixture f;
    f.open(pairsGame());
    f.st()->tapCard(0);
    // Tapping the open card again neither closes it nor counts as the second card of a move.
    f.st()->tapCard(0);
    QCOMPARE(f.st()->openCards(), (QList<int> {0}));
    f.st()->tapCard(1);
    QVERIFY(f.st()->locked());
    f.st()->tapCard(4);
    QCOMPARE(f.st()->openCards(), (QList<int> {0, 1}));
    QCOMPARE(f.st()->moves(), 1);
    // Two ticks for four taps: the repeated tap and the one during the comparison give no
    // feedback. The move is counted once, when its second card opens.
    QCOMPARE(f.haptics.count(HapticKind::light), 2);
}

void RacePairsTest::mismatchTurnsBack()
{
    RaceFixture f;
    f.open(pairsGame());
    f.st()->tapCard(0);
    f.st()->tapCard(1);
    // A mismatch stays visible for 800 ms, during which the board is locked. The lock and the open
    // cards are released together.
    f.time.advance(799);
    QCOMPARE(f.st()->openCards().size(), 2);
    f.time.advance(1);
    QVERIFY(f.st()->openCards().isEmpty());
    QVERIFY(!f.st()->locked());
    QVERIFY(f.st()->matchedPairs().isEmpty());
    settle();
    QCOMPARE(f.page->findChild<RaceTapTile *>("race-card-0")->text(), QString("?"));
}

void RacePairsTest::lastPairSendsFinish()
{
    RaceFixture f;
    f.on("finish", Reply::ok(QJsonObject {{"result", QJsonObject {{"outcome", "won"}, {"ms", 9000}}}}));
    f.open(pairsGame());
    // One miss, then the four pairs: five moves.
    f.st()->tapCard(0);
    f.st()->tapCard(1);
    f.time.advance(800);
    for (auto [a, b] : QList<std::pair<int, int>> {{0, 2}, {1, 3}, {4, 6}, {5, 7}}) {
        f.st()->tapCard(a);
        f.st()->tapCard(b);
        // Lets the match be settled before the next pair is tapped.
        f.time.advance(350);
    }
    QCOMPARE(f.st()->moves(), 5);
    QVERIFY(f.waitSent("finish", 1));
    // The count sent to the server includes the miss, and the four success signals show that the
    // miss gave none.
    QCOMPARE(f.sent("finish").first().value("moves").toInt(), 5);
    QTRY_VERIFY(f.st()->result());
    QCOMPARE(f.haptics.count(HapticKind::success), 4);
    settle();
    // Matched cards keep showing their words after the race is over, unlike a mismatch, which
    // turns back to a question mark.
    QCOMPARE(f.page->findChild<RaceTapTile *>("race-card-0")->text(), QString("der Hund"));
    QCOMPARE(f.page->findChild<RaceTapTile *>("race-card-2")->text(), QString("dog"));
}

void RacePairsTest::failedFinishKeepsBoardAndRetries()
{
    RaceFixture f;
    f.on("finish", Reply::fail("Kaputt", 500));
    f.open(pairsGame());
    for (auto [a, b] : QList<std::pair<int, int>> {{0, 2}, {1, 3}, {4, 6}, {5, 7}}) {
        f.st()->tapCard(a);
        f.st()->tapCard(b);
        f.time.advance(350);
    }
    QTRY_VERIFY(f.st()->finishFailed());
    // A failed save is not a finished race: the four pairs stay matched and the page offers to
    // retry or go back.
    QVERIFY(!f.st()->result());
    QCOMPARE(f.st()->matchedPairs().size(), 4);
    settle();
    QVERIFY(f.named<QWidget>("raceSaveError"));
    QVERIFY(f.named<QWidget>("raceRetry"));
    QVERIFY(f.named<QWidget>("raceBack"));
    // Taps on the completed board do nothing.
    f.st()->tapCard(0);
    QVERIFY(f.st()->openCards().isEmpty());
    f.on("finish", Reply::ok(QJsonObject {{"result", QJsonObject {{"outcome", "lost"}, {"ms", 20000}}}}));
    // The retry repeats the finish request with the same number of moves. The start count of one
    // shows that the race itself is not loaded again, so nothing the player has done is lost.
    qvtest::tap(f.named<QWidget>("raceRetry"));
    QTRY_VERIFY(f.st()->result());
    QCOMPARE(f.sent("finish").size(), 2);
    QCOMPARE(f.sent("finish").at(0).value("moves"), f.sent("finish").at(1).value("moves"));
    QCOMPARE(f.starts(), 1);
    settle();
    QVERIFY(!f.named<QWidget>("raceSaveError"));
}

QV_TEST(RaceGameTest)
QV_TEST(RaceConnectionsTest)
QV_TEST(RacePairsTest)
#include "race_game_test.moc"
