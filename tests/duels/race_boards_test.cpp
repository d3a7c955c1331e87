// The boards of the rain race, the race word search and the race word guess, against the fake
// server with the race time moved by hand.
#include "race_fixture.h"

#include "core/app_lifecycle.h"
#include "duels/race_board_parts.h"
#include "duels/race_rain.h"
#include "duels/race_word_guess.h"
#include "duels/race_word_search.h"
#include "support/qv_test.h"
#include "support/widget_steps.h"
#include "ui/values/json_values.h"

#include <QLabel>
#include <QTimer>

using namespace racetest;

// Three Qt test classes check how the race boards turn game records, taps and server replies into
// state and widgets. Most rain tests make the frames by hand: time.advance() moves the clock and
// tick() then lets the state act on it, so many expectations need a tick after the advance. Word
// search and word guess mostly go through awaited calls such as onCellTap(), onLetter() and
// giveUp(), with the replies scripted beforehand through f.on(). sent() reads back the posted
// bodies. Where a state or page is involved, the RaceFixture is created first, because it installs
// the clock and the server they use.
class RainRaceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lateOpeningSkipsTheCountdown();
    void countdownShowsTheSeconds();
    void tapsCloserThan520msDropped_data();
    void tapsCloserThan520msDropped();
    void scoresWithStreak_data();
    void scoresWithStreak();
    void landedWordShowsTheCorrection();
    void lastWordSubmitsAtOnce();
    void timeOutSendsOnlyPlayedWords();
    void raceAlreadyOverFinishesOnFirstFrame();
    void zeroNumbersNeverDivide();
    void failedSubmitShowsOverlayAndRetries();
    void answerButtons();
    void hiddenScreenStopsTheDriver();
    void waitingSpinnerTurnsByItself();
};

// Covers the line between two tapped cells, the request made from it, and the colouring of found
// and revealed words. Qt Test runs a slot once per row of the slot with the same name plus _data.
class RaceSearchTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cellsBetween_data();
    void cellsBetween();
    void wordColours_data();
    void wordColours();
    void anchorRules();
    void selectionSentAsTapped_data();
    void selectionSentAsTapped();
    void correctWithoutWordIsAMiss();
    void sharedCellShowsLaterPlacement();
    void doneWithoutRevealOrResult();
    void giveUpReveals();
    void gridAndWordsLeftToRight();
};

// Covers the keys per language, the life of a pressed letter, the dots for mistakes left, and the
// solution card at the end. Most tests build the page directly, without the surrounding race page,
// and pass a fixed time of 0.0.
class RaceGuessTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keyboards_data();
    void keyboards();
    void guessedKeyIsDisabled();
    void allowanceDots_data();
    void allowanceDots();
    void doneShowsSolution_data();
    void doneShowsSolution();
    void failedLetterCanBePressedAgain();
};

namespace {

// A rain state without a page, for tests that need only the rules. What the state reports at the
// end is collected in results, so a test can check both that it was reported and how often.
struct Rain {
    explicit Rain(const QJsonObject &game)
        : state(game, 7, [this](QJsonObject r) { results << r; }, nullptr)
    {
        // With the driver off, no frame comes between two steps of a test; the state moves on only
        // through the calls the test makes.
        state.setFrameDriverEnabled(false);
    }
    // Declared before results and so constructed first. The callback appends to results, so it may
    // run only once the whole struct exists; in these tests the answers go out from tick(), well
    // after construction.
    RaceRainPageState state;
    QList<QJsonObject> results;
};

} // namespace

// ---------------------------------------------------------------- rain

void RainRaceTest::lateOpeningSkipsTheCountdown()
{
    // The fixture must exist before the state, which reads its time from the fixture's clock, and
    // must outlive it. Declaring it first gives both orders.
    RaceFixture f;
    Rain rain(rainGame(4000, 8000));
    QVERIFY(!rain.state.countdown());
    rain.state.tick();
    // The first word starts falling at the race time of the first frame, here the 4000 ms already
    // elapsed, not at the end of the countdown at 3000. A late player thus gets the full fall.
    QCOMPARE(rain.state.fallStart(), std::optional<double>(4000));
    QVERIFY(rain.state.playing());
    f.time.advance(1000);
    // 1000 ms of the default 4000 ms fall gives 0.25. Progress follows the clock directly; no tick
    // is needed in between.
    QCOMPARE(rain.state.fallProgress(), 0.25);
}

void RainRaceTest::countdownShowsTheSeconds()
{
    RaceFixture f;
    Rain rain(rainGame(500, 8000));
    QVERIFY(rain.state.countdown());
    // The countdown ends at race time 3000. At 500 there are 2500 ms left, shown as 3: part
    // seconds are rounded up.
    QCOMPARE(rain.state.countdownSeconds(), 3);
    rain.state.tick();
    // A frame during the countdown must not start a word, or it would be falling before the player
    // can answer.
    QVERIFY(!rain.state.fallStart());
    f.time.advance(1600);
    // Race time is now 500 + 1600 = 2100, so 900 ms are left and still show as 1, not 0.
    QCOMPARE(rain.state.countdownSeconds(), 1);
    f.time.advance(900);
    // 2100 + 900 = 3000: the countdown is over exactly at its end, not one millisecond later.
    QVERIFY(!rain.state.countdown());
    rain.state.tick();
    QCOMPARE(rain.state.fallStart(), std::optional<double>(3000));
}

void RainRaceTest::tapsCloserThan520msDropped_data()
{
    QTest::addColumn<int>("gap");
    QTest::addColumn<int>("answered");
    // The limit itself is allowed: a gap of 519 ms loses the second tap, a gap of 520 ms counts
    // it.
    QTest::newRow("519 ms") << 519 << 1;
    QTest::newRow("520 ms") << 520 << 2;
}

void RainRaceTest::tapsCloserThan520msDropped()
{
    QFETCH(int, gap);
    QFETCH(int, answered);
    RaceFixture f;
    Rain rain(rainGame(4000, 8000));
    rain.state.tick();
    rain.state.answer(101);
    f.time.advance(gap);
    // No tick comes between the two answers, so the second one is accepted or dropped by the clock
    // alone.
    rain.state.answer(102);
    QCOMPARE(rain.state.answers().size(), answered);
}

void RainRaceTest::scoresWithStreak_data()
{
    QTest::addColumn<QList<bool>>("rights");
    QTest::addColumn<QList<int>>("scores");
    QTest::addColumn<QList<bool>>("streakPill");
    // A hit gives 10 points plus 2 for each hit directly before it: 10, then 12 makes 22. The miss
    // adds nothing and resets the streak, so the last hit is worth 10 again and ends at 32. The
    // pill shows from a streak of two.
    QTest::newRow("right right wrong right") << QList<bool> {true, true, false, true} << QList<int> {10, 22, 22, 32}
                                             << QList<bool> {false, true, false, false};
    // The bonus keeps growing over five hits: 10 + 12 + 14 + 16 + 18 = 70.
    QTest::newRow("five hits") << QList<bool> {true, true, true, true, true} << QList<int> {10, 22, 36, 52, 70}
                               << QList<bool> {false, true, true, true, true};
}

void RainRaceTest::scoresWithStreak()
{
    QFETCH(QList<bool>, rights);
    QFETCH(QList<int>, scores);
    QFETCH(QList<bool>, streakPill);
    RaceFixture f;
    f.on("answers", Reply::ok(QJsonObject {{"result", QJsonObject {{"outcome", "won"}}}}).heldBack());
    // One word more than there are answers, so the last answer does not end the race and the score
    // and pill can still be read on a running board.
    auto *page = new RaceRainPage(rainGame(4000, 30000, int(rights.size()) + 1), 7, {}, {});
    f.stack.push(page);
    page->state()->setFrameDriverEnabled(false);
    for (int k = 0; k < rights.size(); ++k) {
        page->state()->tick();
        const qint64 id = 101 + k;
        // The word with id 101 + k is answered rightly by its own id. The next id is also among
        // its options, so it makes a real wrong choice.
        page->state()->answer(rights.at(k) ? id : id + 1);
        QCOMPARE(page->state()->score(), scores.at(k));
        QCOMPARE(page->findChild<QWidget *>("rainStreakPill")->isVisibleTo(page), streakPill.at(k));
        // More than the 520 ms between taps, so the next answer is not dropped.
        f.time.advance(600);
    }
    if (rights.size() == 4)
        QCOMPARE(page->findChild<QWidget *>("rainStreakPill")->isVisibleTo(page), false);
    QCOMPARE(f.haptics.count(HapticKind::success), int(rights.count(true)));
    QCOMPARE(f.haptics.count(HapticKind::miss), int(rights.count(false)));
    // The score as the player sees it.
    QCOMPARE(page->findChild<QWidget *>("rainScorePill")->findChild<QLabel *>()->text(), QString::number(scores.last()));
    f.stack.closePage(page);
}

void RainRaceTest::landedWordShowsTheCorrection()
{
    RaceFixture f;
    // A fall of 2000 ms instead of 4000, so the second word can land well within the play time.
    Rain rain(rainGame(4000, 30000, 5, 2000));
    rain.state.tick();
    rain.state.answer(101);
    f.time.advance(520);
    // This frame brings on word 102 and starts its fall. Without it, the 2000 ms below would not
    // count as that word's fall.
    rain.state.tick();
    f.time.advance(2000);
    rain.state.tick();
    QCOMPARE(rain.state.answers().size(), 2);
    // A landed word is recorded as a miss with a null option, so the server can tell it from a
    // wrong choice. The id is a number here although the game record carries vocab_id as a string.
    QCOMPARE(rain.state.answers().at(1), (QJsonObject {{"id", 102}, {"opt", QJsonValue::Null}}));
    QCOMPARE(rain.state.streak(), 0);
    QCOMPARE(rain.state.feedback(), std::optional<QString>("Wort102 = word 102"));
    QCOMPARE(rain.state.flash(), std::optional<QString>("bad"));
    // The flash ends after 280 ms while the correction stays to be read; it goes after 280 + 820 =
    // 1100 ms.
    f.time.advance(280);
    QVERIFY(!rain.state.flash());
    QVERIFY(rain.state.feedback());
    f.time.advance(820);
    QVERIFY(!rain.state.feedback());
}

void RainRaceTest::lastWordSubmitsAtOnce()
{
    RaceFixture f;
    f.on("answers", Reply::ok(QJsonObject {{"result", QJsonObject {{"outcome", "won"}, {"score", 99}}}}));
    // Two words only, so the second answer uses up the list long before the 30000 ms are over.
    Rain rain(rainGame(4000, 30000, 2));
    rain.state.tick();
    rain.state.answer(101);
    f.time.advance(600);
    rain.state.tick();
    rain.state.answer(102);
    // Finishing is noticed on the frame after the last answer.
    rain.state.tick();
    QVERIFY(rain.state.finished());
    QTRY_COMPARE(rain.results.size(), 1);
    QCOMPARE(f.sent("answers").size(), 1);
    // The posted list keeps the order of play, with word id and chosen option both as numbers.
    QCOMPARE(f.sent("answers").first().value("answers").toArray(),
        (QJsonArray {QJsonObject {{"id", 101}, {"opt", 101}}, QJsonObject {{"id", 102}, {"opt", 102}}}));
    QCOMPARE(f.sent("answers").first().value("match_id").toInt(), 7);
    // The server's score stands.
    QCOMPARE(asInt(rain.results.first().value("score")), 99);
}

void RainRaceTest::timeOutSendsOnlyPlayedWords()
{
    RaceFixture f;
    f.on("answers", Reply::ok(QJsonObject {{"result", QJsonObject {{"outcome", "lost"}}}}));
    // Play runs from 3000 to 3000 + 3000 = 6000. Opening at 4000 leaves 2000 ms, and the 10000 ms
    // fall keeps words from landing meanwhile.
    Rain rain(rainGame(4000, 3000, 5, 10000));
    rain.state.tick();
    rain.state.answer(101);
    f.time.advance(1000);
    rain.state.tick();
    rain.state.answer(102);
    // At 5000 there is 1000 ms left, which is inside the hurry phase.
    QVERIFY(rain.state.hurry());
    f.time.advance(1000); // the play time is over
    // An answer at the very end is refused even though no frame has closed the race yet: the check
    // is on the clock, not on finished().
    rain.state.answer(103);
    QCOMPARE(rain.state.answers().size(), 2);
    rain.state.tick();
    QTRY_COMPARE(rain.results.size(), 1);
    QCOMPARE(f.sent("answers").first().value("answers").toArray().size(), 2);
    // No score from the server: the local one is handed on.
    QCOMPARE(asInt(rain.results.first().value("score")), 22);
}

void RainRaceTest::raceAlreadyOverFinishesOnFirstFrame()
{
    RaceFixture f;
    f.on("answers", Reply::ok(QJsonObject {{"result", QJsonValue::Null}}));
    // 11000 is exactly 3000 of countdown plus 8000 of play, so the end itself already counts as
    // over.
    Rain rain(rainGame(11000, 8000));
    QVERIFY(!rain.state.playing());
    rain.state.tick();
    QVERIFY(rain.state.finished());
    QTRY_COMPARE(rain.results.size(), 1);
    // An empty list is still sent: the server has to hear that this player is done.
    QCOMPARE(f.sent("answers").first().value("answers").toArray(), QJsonArray {});
    // A null result is treated like one without a score: the callback gets an object holding the
    // local score of 0.
    QCOMPARE(rain.results.first(), (QJsonObject {{"score", 0}}));
}

void RainRaceTest::zeroNumbersNeverDivide()
{
    RaceFixture f;
    QJsonObject game = rainGame(4000, 8000);
    // Progress divides by the fall time. With zero it must read as a finished fall, 1.0, rather
    // than infinity or not-a-number.
    game.insert("fall_ms", 0);
    Rain rain(game);
    rain.state.tick();
    QCOMPARE(rain.state.fallProgress(), 1.0);
    f.time.advance(16);
    rain.state.tick();
    // A word with no fall time has landed by the next frame and is recorded as one answer.
    QCOMPARE(rain.state.answers().size(), 1);
    // No items, duration or fall time at all. The elapsed 3500 ms lie past the countdown, so
    // playing() is false because no play time remains, not because the countdown is running.
    QJsonObject empty {{"game", "rain"}, {"elapsed_ms", 3500}};
    Rain none(empty);
    QCOMPARE(none.state.remaining(), 0.0);
    QVERIFY(!none.state.playing());
    auto *page = new RaceRainPage(empty, 7, {}, {});
    page->resize(400, 700);
    QImage image(page->size(), QImage::Format_ARGB32);
    // Rendering runs the paint code on the empty game, where a division by a missing length would
    // show up.
    page->render(&image);
    delete page;
}

void RainRaceTest::failedSubmitShowsOverlayAndRetries()
{
    RaceFixture f;
    f.on("answers", Reply::fail("Kaputt", 500));
    // Opened through the race page, not alone, because the test also follows the change to the
    // result screen after the retry.
    f.open(rainGame(4000, 30000, 1));
    auto *rain = f.named<RaceRainPage>("raceRainPage");
    QVERIFY(rain);
    rain->state()->setFrameDriverEnabled(false);
    rain->state()->tick();
    rain->state()->answer(101);
    rain->state()->tick();
    QTRY_VERIFY(rain->state()->error());
    QVERIFY(!rain->state()->tickerRunning());
    QTRY_VERIFY(rain->findChild<QWidget *>("rainSaveError")->isVisibleTo(rain));
    // A failed submit must not pass for a result; the race page stays on the board until the
    // answers are saved.
    QVERIFY(!f.st()->result());
    f.on("answers", Reply::ok(QJsonObject {{"result", QJsonObject {{"outcome", "won"}}}}));
    qvtest::tap(rain->findChild<QWidget *>("rainRetry"));
    QVERIFY(!rain->state()->error());
    // The driver is off, so the frame after the retry has to be made by hand.
    rain->state()->tick();
    QTRY_VERIFY(f.st()->result());
    QCOMPARE(f.sent("answers").size(), 2);
    // The retry sends the same answers again; nothing played is lost or added.
    QCOMPARE(f.sent("answers").at(0).value("answers"), f.sent("answers").at(1).value("answers"));
    // The second reply has no score, so the local 10 for the single hit is used.
    QCOMPARE(asInt(f.st()->result()->value("score")), 10);
    settle();
    QVERIFY(!f.named<QWidget>("raceRainPage"));
    QVERIFY(f.named<QWidget>("raceResult"));
}

void RainRaceTest::answerButtons()
{
    RaceFixture f;
    auto *page = new RaceRainPage(rainGame(4000, 30000), 7, {}, {});
    f.stack.push(page);
    page->state()->setFrameDriverEnabled(false);
    page->state()->tick();
    QList<QString> names;
    for (const char *n : {"rain-opt-101", "rain-opt-102", "rain-opt-103", "rain-opt-104"}) {
        auto *b = page->findChild<QWidget *>(n);
        QVERIFY2(b, n);
        QVERIFY(b->isEnabled());
    }
    qvtest::tap(page->findChild<QWidget *>("rain-opt-101"));
    QCOMPARE(page->state()->score(), 10);
    QCOMPARE(page->state()->answers().first().value("opt").toInt(), 101);
    f.stack.closePage(page);
}

void RainRaceTest::hiddenScreenStopsTheDriver()
{
    RaceFixture f;
    f.open(rainGame(0, 8000));
    auto *rain = f.named<RaceRainPage>("raceRainPage");
    QVERIFY(rain);
    QTRY_VERIFY(rain->isVisible());
    // The driver is left on here, since its stopping and starting is what is tested.
    QVERIFY(rain->state()->tickerRunning());
    f.stack.hide();
    QVERIFY(!rain->state()->tickerRunning());
    QVERIFY(!f.st()->clockRunning());
    f.time.advance(2000);
    f.stack.show();
    QTRY_VERIFY(rain->state()->tickerRunning());
    // The race clock kept running while hidden.
    QCOMPARE(rain->state()->now(), 2000.0);
    // The same in the background.
    AppLifecycle::instance().setState(AppLifecycle::State::paused);
    QVERIFY(!rain->state()->tickerRunning());
    AppLifecycle::instance().setState(AppLifecycle::State::resumed);
    QVERIFY(rain->state()->tickerRunning());
    // Hands the shared lifecycle object back to the platform, so the state set here does not carry
    // over into later tests.
    AppLifecycle::instance().followPlatform();
}

// Once the race is over the frame driver stops; the spinner shown while the answers are sent
// keeps turning on frames of its own, which stop with the screen.
void RainRaceTest::waitingSpinnerTurnsByItself()
{
    RaceFixture f;
    // A reply held for a minute keeps the submit open, so the spinner is still on screen when the
    // timer is checked.
    f.on("answers", Reply::ok(QJsonObject {{"result", QJsonObject {{"outcome", "won"}}}}).delayed(60000));
    f.open(rainGame(11000, 8000));
    auto *rain = f.named<RaceRainPage>("raceRainPage");
    QVERIFY(rain);
    QTRY_VERIFY(rain->isVisible());
    rain->state()->setFrameDriverEnabled(false);
    rain->state()->tick();
    QVERIFY(rain->state()->finished());
    QVERIFY(!rain->state()->tickerRunning());
    auto *frames = rain->findChild<QTimer *>("rainSpinFrames");
    QVERIFY(frames);
    QTRY_VERIFY(frames->isActive());
    f.stack.hide();
    QVERIFY(!frames->isActive());
}

// ---------------------------------------------------------------- word search

void RaceSearchTest::cellsBetween_data()
{
    QTest::addColumn<int>("r1");
    QTest::addColumn<int>("c1");
    QTest::addColumn<int>("r2");
    QTest::addColumn<int>("c2");
    QTest::addColumn<QString>("cells");
    // Two rows down and one column across is neither straight nor diagonal, so there is no line. A
    // single cell is no line either.
    QTest::newRow("knight's move") << 0 << 0 << 2 << 1 << "none";
    QTest::newRow("same cell") << 1 << 1 << 1 << 1 << "none";
    // The cells come in the order of the taps, starting at the first, even when the line runs up
    // or to the left.
    QTest::newRow("up-left diagonal") << 3 << 3 << 0 << 0 << "3:3 2:2 1:1 0:0";
    QTest::newRow("right to left") << 2 << 4 << 2 << 1 << "2:4 2:3 2:2 2:1";
    QTest::newRow("down") << 0 << 2 << 2 << 2 << "0:2 1:2 2:2";
    QTest::newRow("anti-diagonal") << 0 << 3 << 3 << 0 << "0:3 1:2 2:1 3:0";
}

void RaceSearchTest::cellsBetween()
{
    QFETCH(int, r1);
    QFETCH(int, c1);
    QFETCH(int, r2);
    QFETCH(int, c2);
    QFETCH(QString, cells);
    // The leading :: is needed: inside this slot the plain name would find the slot itself, not
    // the free function.
    const auto line = ::cellsBetween({r1, c1}, {r2, c2});
    QStringList got;
    if (line)
        for (const RaceCell &c : *line)
            got << c.text();
    QCOMPARE(line ? got.join(' ') : QString("none"), cells);
}

void RaceSearchTest::wordColours_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("0") << 0 << QColor(0xF59E0B);
    QTest::newRow("10") << 10 << QColor(0x3B82F6);
    // Negative indexes must give a colour as well. -1 and -9 lie eight apart and share one, which
    // fits a round of eight colours: both land on place 7, and 10 lands on place 2.
    QTest::newRow("-1") << -1 << QColor(0x84CC16);
    QTest::newRow("-9") << -9 << QColor(0x84CC16);
}

void RaceSearchTest::wordColours()
{
    QFETCH(int, index);
    QFETCH(QColor, colour);
    QCOMPARE(raceWordColour(index), colour);
}

void RaceSearchTest::anchorRules()
{
    RaceFixture f;
    RaceWordSearchPageState s(searchGame(), 7, {}, nullptr);
    QCoro::waitFor(s.onCellTap(1, 1));
    QCOMPARE(s.anchor(), std::optional<RaceCell>(RaceCell {1, 1}));
    QCoro::waitFor(s.onCellTap(1, 1));
    QCOMPARE(s.anchor(), std::optional<RaceCell>(RaceCell {1, 1}));
    // From 1:1 to 3:2 is two down and one across, so no line. The tap becomes the new anchor
    // instead, without a request and without a mistake; the repeated tap on 1:1 before it simply
    // kept the anchor.
    QCoro::waitFor(s.onCellTap(3, 2));
    QCOMPARE(s.anchor(), std::optional<RaceCell>(RaceCell {3, 2}));
    QCOMPARE(f.sent("find").size(), 0);
    QCOMPARE(s.mistakes(), 0);
}

void RaceSearchTest::selectionSentAsTapped_data()
{
    QTest::addColumn<QList<int>>("taps");
    // Four numbers: row and column of the first tap, then of the second. Each row runs against the
    // usual reading direction in some way, to show that the ends are not swapped into order.
    QTest::newRow("right to left") << QList<int> {0, 3, 0, 0};
    QTest::newRow("bottom to top") << QList<int> {4, 0, 1, 0};
    QTest::newRow("diagonal up") << QList<int> {4, 4, 1, 1};
    QTest::newRow("anti-diagonal") << QList<int> {3, 0, 0, 3};
}

void RaceSearchTest::selectionSentAsTapped()
{
    QFETCH(QList<int>, taps);
    RaceFixture f;
    // The reply names HUND whatever was tapped: the board takes the found word from the server and
    // does not check the letters itself.
    f.on("find", Reply::ok(QJsonObject {{"mistakes", 0}, {"correct", true}, {"word", placement(0, 0, 0, 0, 1, 4, "HUND")}}));
    RaceWordSearchPageState s(searchGame(), 7, {}, nullptr);
    QCoro::waitFor(s.onCellTap(taps[0], taps[1]));
    QCoro::waitFor(s.onCellTap(taps[2], taps[3]));
    QCOMPARE(f.sent("find").size(), 1);
    const QJsonObject body = f.sent("find").first();
    QCOMPARE(QList<int>({body.value("r1").toInt(), body.value("c1").toInt(), body.value("r2").toInt(), body.value("c2").toInt()}), taps);
    QVERIFY(!body.contains("ui"));
    QCOMPARE(s.found().size(), 1);
    QVERIFY(!s.busy());
    QVERIFY(!s.anchor());
}

void RaceSearchTest::correctWithoutWordIsAMiss()
{
    RaceFixture f;
    f.on("find", Reply::ok(QJsonObject {{"mistakes", 3}, {"correct", true}}));
    RaceWordSearchPageState s(searchGame(), 7, {}, nullptr);
    QCoro::waitFor(s.onCellTap(0, 0));
    QCoro::waitFor(s.onCellTap(0, 2));
    // The count is taken over from the reply, so one miss moves it from 0 straight to 3.
    QCOMPARE(s.mistakes(), 3);
    QVERIFY(s.found().isEmpty());
    // The tapped line flashes, including 0:1, which was never tapped itself. It lasts 600 ms:
    // still there at 599, gone one millisecond later.
    QCOMPARE(s.flashCells(), (QSet<QString> {"0:0", "0:1", "0:2"}));
    QCOMPARE(f.haptics.count(HapticKind::miss), 1);
    f.time.advance(599);
    QVERIFY(!s.flashCells().isEmpty());
    f.time.advance(1);
    QVERIFY(s.flashCells().isEmpty());
}

void RaceSearchTest::sharedCellShowsLaterPlacement()
{
    RaceFixture f;
    // HUND covers 0:0 to 0:3 and UK runs down from 0:1 to 1:1. They share 0:1, which takes the
    // colour of UK because it comes later in the list.
    RaceWordSearchPageState s(searchGame({placement(0, 0, 0, 0, 1, 4, "HUND"), placement(10, 0, 1, 1, 0, 2, "UK")}), 7, {}, nullptr);
    QHash<QString, QColor> colours = s.cellColours();
    QCOMPARE(colours.value("0:0"), QColor(0xF59E0B));
    QCOMPARE(colours.value("0:1"), QColor(0x3B82F6));
    QCOMPARE(colours.value("1:1"), QColor(0x3B82F6));
    // The revealed word runs down column 0 from 0:0 and is laid over the found ones: 0:0 turns
    // grey, while 0:2, which only HUND covers, keeps its colour.
    s.finishFromReply(QJsonObject {{"reveal", QJsonArray {placement(1, 0, 0, 1, 0, 5, "HAUSB")}}});
    colours = s.cellColours();
    QCOMPARE(colours.value("0:0"), QColor(0x94A3B8));
    QCOMPARE(colours.value("0:2"), QColor(0xF59E0B));
}

void RaceSearchTest::doneWithoutRevealOrResult()
{
    RaceFixture f;
    f.on("find", Reply::ok(QJsonObject {{"mistakes", 0}, {"correct", true}, {"word", placement(0, 0, 0, 0, 1, 4, "HUND")}, {"done", true}}));
    int results = 0;
    RaceWordSearchPageState s(searchGame(), 7, [&results](QJsonObject) { ++results; }, nullptr);
    QCoro::waitFor(s.onCellTap(0, 0));
    QCoro::waitFor(s.onCellTap(0, 3));
    QVERIFY(s.finished());
    QVERIFY(s.reveal().isEmpty());
    // The board ends on done alone, but without a result there is nothing to hand on, so the
    // callback is not run.
    QCOMPARE(results, 0);
    // Taps after the end do nothing.
    QCoro::waitFor(s.onCellTap(1, 1));
    QVERIFY(!s.anchor());
}

void RaceSearchTest::giveUpReveals()
{
    RaceFixture f;
    // The placement is word 1, from row 3, column 1, going right for four cells: MAUS in the row
    // SMAUS.
    f.on("giveup", Reply::ok(QJsonObject {{"reveal", QJsonArray {placement(1, 3, 1, 0, 1, 4, "MAUS")}},
                                          {"result", QJsonObject {{"failed", true}}}}));
    f.open(searchGame());
    auto *board = f.named<RaceWordSearchPage>("raceWordSearchPage");
    QVERIFY(board);
    QCoro::waitFor(board->state()->giveUp());
    QVERIFY(board->state()->finished());
    QTRY_VERIFY(f.st()->result());
    QCOMPARE(f.sent("giveup").size(), 1);
    QVERIFY(!f.sent("giveup").first().contains("ui"));
    settle();
    QVERIFY(!f.named<QWidget>("raceGiveUp"));
    auto *word = f.page->findChild<QWidget *>("search-word-1")->findChild<QLabel *>("word");
    QCOMPARE(word->text(), QString("MAUS"));
    // A word missing from the reveal keeps its blanks, one for each of its four letters.
    QCOMPARE(f.page->findChild<QWidget *>("search-word-0")->findChild<QLabel *>("word")->text(), QString("_ _ _ _"));
    QCOMPARE(f.named<QLabel>("raceResultMessage")->property("textKey").toString(), QString("match_race_lost_round"));
}

void RaceSearchTest::gridAndWordsLeftToRight()
{
    RaceFixture f("fa");
    f.open(searchGame());
    // The page is mirrored for a right-to-left language, but the grid must not be: its columns are
    // sent to the server by number, and mirrored words would read backwards.
    f.page->setLayoutDirection(Qt::RightToLeft);
    settle();
    auto *a = f.page->findChild<QWidget *>("search-cell-0:0");
    auto *b = f.page->findChild<QWidget *>("search-cell-0:1");
    QVERIFY(a && b);
    QTRY_VERIFY(a->x() < b->x());
    QCOMPARE(f.page->findChild<QWidget *>("searchGrid")->layoutDirection(), Qt::LeftToRight);
}

// ---------------------------------------------------------------- word guess

void RaceGuessTest::keyboards_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("last");
    // The 26 basic letters plus three umlauts, placed at the end.
    QTest::newRow("de") << "de" << 29 << "ÄÖÜ";
    QTest::newRow("tr") << "tr" << 29 << "VYZ";
    QTest::newRow("en") << "en" << 26 << "XYZ";
    QTest::newRow("zh") << "zh" << 26 << "XYZ";
    // A language without a keyboard of its own falls back to the 26 basic letters instead of an
    // empty board.
    QTest::newRow("unknown") << "xx" << 26 << "XYZ";
}

void RaceGuessTest::keyboards()
{
    QFETCH(QString, lang);
    QFETCH(int, count);
    QFETCH(QString, last);
    const QStringList keys = raceGuessKeyboard(lang);
    QCOMPARE(keys.size(), count);
    QCOMPARE(keys.mid(keys.size() - 3).join(QString()), last);
    if (lang == "tr") {
        for (const char *absent : {"Q", "W", "X"})
            QVERIFY(!keys.contains(absent));
        QVERIFY(keys.contains("I"));
        QVERIFY(keys.contains(QString::fromUtf8("İ")));
    }
    RaceFixture f;
    RaceWordGuessPage page(guessGame(lang), 7, [] { return 0.0; }, {});
    // The page must show exactly one key widget for each letter of the list.
    QCOMPARE(page.findChildren<QWidget *>(QRegularExpression("^wod-key-")).size(), count);
}

void RaceGuessTest::guessedKeyIsDisabled()
{
    RaceFixture f;
    f.on("letter", Reply::ok(QJsonObject {{"pattern", QJsonArray {QJsonValue::Null, "U", QJsonValue::Null, QJsonValue::Null}},
                                          {"guessed", QJsonArray {QJsonObject {{"letter", "U"}, {"correct", true}}}}, {"mistakes", 0},
                                          {"correct", true}}));
    auto *page = new RaceWordGuessPage(guessGame("de"), 7, [] { return 0.0; }, {});
    f.stack.push(page);
    qvtest::tap(page->findChild<QWidget *>("wod-key-U"));
    // Both conditions are needed: busy() may also be false before the request has started, so only
    // the recorded letter shows that the reply was applied.
    QTRY_VERIFY(!page->state()->busy() && !page->state()->guessed().isEmpty());
    QCOMPARE(f.sent("letter").size(), 1);
    QCOMPARE(f.sent("letter").first().value("letter").toString(), QString("U"));
    QCOMPARE(f.sent("letter").first().value("ui").toString(), QString("en"));
    QCOMPARE(f.haptics.count(HapticKind::success), 1);
    settle();
    // Looked up after settle(), because the rebuild that follows the reply may have replaced the
    // earlier key.
    auto *key = page->findChild<RaceTapTile *>("wod-key-U");
    QVERIFY(!key->isEnabled());
    QCOMPARE(key->look().fill, QColor(0x22C55E));
    QCOMPARE(page->findChild<RaceTapTile *>("wod-slot-1")->text(), QString("U"));
    // Calls the state directly, past the disabled key: a letter already guessed is refused there
    // too, so the count stays at one request.
    QCoro::waitFor(page->state()->onLetter("U"));
    QCOMPARE(f.sent("letter").size(), 1);
    f.stack.closePage(page);
}

void RaceGuessTest::allowanceDots_data()
{
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("mistakes");
    QTest::addColumn<int>("pink");
    QTest::newRow("6 with 2") << 6 << 2 << 4;
    // Nine mistakes of six would leave -3; the dots stop at 0.
    QTest::newRow("more than allowed") << 6 << 9 << 0;
    QTest::newRow("none made") << 5 << 0 << 5;
}

void RaceGuessTest::allowanceDots()
{
    QFETCH(int, max);
    QFETCH(int, mistakes);
    QFETCH(int, pink);
    RaceFixture f;
    RaceWordGuessPage page(guessGame("de", max, mistakes), 7, [] { return 0.0; }, {});
    auto *dots = page.findChild<RaceAllowanceDots *>();
    QVERIFY(dots);
    QCOMPARE(dots->total(), max);
    QCOMPARE(dots->left(), pink);
}

void RaceGuessTest::doneShowsSolution_data()
{
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("tr");
    QTest::addColumn<bool>("result");
    // Word and sub share one label, with two spaces between them. An empty result object still
    // counts as a result, so the callback runs.
    QTest::newRow("with sub") << QJsonObject {{"reveal", QJsonObject {{"word", "Hund"}, {"sub", "der"}, {"tr", "dog"}}}, {"result", QJsonObject {}}}
                              << "Hund  der" << "dog" << true;
    // With no sub the label has no trailing spaces, and a missing translation gives an empty text.
    // No result means no callback.
    QTest::newRow("word alone") << QJsonObject {{"reveal", QJsonObject {{"word", "Hund"}}}} << "Hund" << "" << false;
    // The dash stands for no card at all; the test compares it with whether the card exists.
    QTest::newRow("no reveal") << QJsonObject {{"result", QJsonObject {{"failed", true}}}} << "-" << "-" << true;
}

void RaceGuessTest::doneShowsSolution()
{
    QFETCH(QJsonObject, reply);
    QFETCH(QString, word);
    QFETCH(QString, tr);
    QFETCH(bool, result);
    RaceFixture f;
    f.on("giveup", Reply::ok(reply));
    int results = 0;
    RaceWordGuessPage page(guessGame("de"), 7, [] { return 0.0; }, [&results](QJsonObject) { ++results; });
    QCoro::waitFor(page.state()->giveUp());
    // Unlike the word search, whose requests carry no ui, the word guess sends the language of the
    // interface.
    QCOMPARE(f.sent("giveup").first().value("ui").toString(), QString("en"));
    QVERIFY(page.state()->finished());
    QCOMPARE(results, result ? 1 : 0);
    settle();
    QVERIFY(!page.findChild<QWidget *>("guessKeyboard"));
    QVERIFY(!page.findChild<QWidget *>("raceGiveUp"));
    auto *card = page.findChild<QWidget *>("guessSolution");
    QCOMPARE(bool(card), word != "-");
    if (card) {
        QCOMPARE(card->findChild<QLabel *>("main")->text(), word);
        QCOMPARE(card->findChild<QLabel *>("second")->text(), tr);
    }
}

void RaceGuessTest::failedLetterCanBePressedAgain()
{
    RaceFixture f;
    f.on("letter", Reply::fail("Kaputt", 500));
    RaceWordGuessPage page(guessGame("de"), 7, [] { return 0.0; }, {});
    QCoro::waitFor(page.state()->onLetter("A"));
    // The failure must release the busy state and leave the letter unrecorded; either one left
    // behind would block the second press, which has to reach the server again.
    QVERIFY(!page.state()->busy());
    QVERIFY(page.state()->guessed().isEmpty());
    QCoro::waitFor(page.state()->onLetter("A"));
    QCOMPARE(f.sent("letter").size(), 2);
}

// The test classes use Q_OBJECT inside a .cpp file, so the moc output is included at the very end,
// where the classes are already defined.
QV_TEST(RainRaceTest)
QV_TEST(RaceSearchTest)
QV_TEST(RaceGuessTest)
#include "race_boards_test.moc"
