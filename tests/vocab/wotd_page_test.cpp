// The word-of-the-day puzzle against the fake server: a guest's letters in the database and in
// the requests, one guess at a time, the local counter on a fake clock, hint, keys, result card
// and the leaderboard with its sort switch.
#include "db/content_repository.h"
#include "ui/values/digits.h"
#include "db/local_db.h"
#include "games/games_pages.h"
#include "pet_screens/pet_screens_pages.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "ui/kit/app_button.h"
#include "ui/kit/error_views.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/press_controls.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "wotd_fixture.h"

#include <QJsonArray>
#include <QLabel>

using namespace wotdtest;

namespace {

// The state request and the guess request are answered in this same shape, so one helper serves
// both queues.
Reply wotdStateReply(const QJsonObject &state)
{
    return Reply::ok(QJsonObject { { "state", state } });
}

// A state with the word revealed, which the page treats as finished even when solved is false. The
// mistakes travel as a string, "2" and not 2, so the page has to read numbers from text too. They
// are also independent of guessed_letters, which holds a single correct letter whatever the count.
QJsonObject wotdSolvedState(int mistakes, bool today = true, bool solved = true)
{
    QJsonObject s { { "puzzle_id", 5 }, { "is_today", today }, { "solved", solved },
        { "reveal_pattern", QJsonArray { "H", "a", "u", "s" } },
        { "guessed_letters", QJsonArray { QJsonObject { { "letter", "H" }, { "correct", true } } } },
        { "fehler_count", QString::number(mistakes) }, { "lang", "de" }, { "solve_seconds", 33 },
        { "reveal", hausPuzzle().reveal } };
    return s;
}

} // namespace

// Answers come from two sources. f.wotd works out states from a puzzle and the letters guessed,
// while f.server.enqueue() puts one prepared reply ahead of it, used up by the next request to
// that endpoint. A reply marked heldBack() waits for releaseHeld(), which lets a test act between
// request and answer. Guest letters, the learning language and the haptic and speaker hooks live
// outside the page, so tests check or reset them apart from it.
class WotdPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void guestLettersKey_data();
    void guestLettersKey();
    void guestLettersTravelWithRequests();
    void guessAfterLanguageSwitchStoresNothing();
    void signedInSendsNoLetters();
    void oneGuessInFlight();
    void failedGuessKeepsState();
    void stateThatIsNotAMapFails();
    void counterRunsOnTheClock();
    void reopenedPuzzleCountsFromZero();
    void hint_data();
    void hint();
    void keyboardOfTheWordsLanguage_data();
    void keyboardOfTheWordsLanguage();
    void resultCard_data();
    void resultCard();
    void wordCard_data();
    void wordCard();
    void snakeLinkOpensTheGame();
    void leaderboardShowsTenRows();
    void sortSwitch();
    void staleLeaderboardAnswerDropped();
    void emptyLeaderboardHidesSection();
    void guestSolvesWithoutLeaderboard();
    void lettersStoredAfterTheScreenClosed();
    void hapticTap_data();
    void hapticTap();
    void lastAnswersShownOffline();
};

void WotdPageTest::guestLettersKey_data()
{
    QTest::addColumn<int>("daysLater");
    QTest::addColumn<QString>("askedLang");
    QTest::addColumn<QString>("letters");
    QTest::newRow("same day and language") << 0 << "de"
                                           << "HX";
    QTest::newRow("another language") << 0 << "en"
                                      << "";
    QTest::newRow("a new practice day") << 1 << "de"
                                        << "";
}

// Letters are stored together with a key made of day and language, and are handed out only while
// both still match. Saved as "2026-03-01|de", they are gone for "en" on the same day, and for "de"
// once the clock has moved 24 hours to 2 March.
void WotdPageTest::guestLettersKey()
{
    QFETCH(int, daysLater);
    QFETCH(QString, askedLang);
    QFETCH(QString, letters);
    qvtest::FakeClock clock(QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::LocalTime));
    dbtest::OpenDb db;
    ContentRepository &repo = ContentRepository::instance();
    // Before anything is saved the answer is an empty string, the same as for letters whose key no
    // longer matches.
    QCOMPARE(repo.guestWotdLetters(QStringLiteral("de")), QString());
    repo.saveGuestWotd(QStringLiteral("de"), QStringLiteral("HX"));
    QCOMPARE(LocalDb::instance().getMeta(QStringLiteral("guest_wotd_key")), QStringLiteral("2026-03-01|de"));
    clock.advanceSecs(qint64(daysLater) * 24 * 3600);
    QCOMPARE(repo.guestWotdLetters(askedLang), letters);
}

void WotdPageTest::guestLettersTravelWithRequests()
{
    WotdFixture f;
    QVERIFY(f.started);
    f.wotd.addPuzzle(hausPuzzle());
    WordOfDayPage *page = f.open();
    QCOMPARE(page->shownPhase(), QStringLiteral("playing"));
    // No letters yet: gl is empty (an empty value leaves the pair out of the query).
    QCOMPARE(f.server.last("word_of_day_state").queryValue("gl"), QString());
    QVERIFY(!f.server.last("word_of_day_state").query.hasQueryItem("id"));

    QVERIFY(f.guess(page, "H"));
    // A missing key would also read as an empty string on the next line, so contains() is what
    // proves that a guest's first guess sends prev, if empty.
    QVERIFY(f.server.last("word_of_day_guess").json().contains("prev"));
    QCOMPARE(f.server.last("word_of_day_guess").json().value("prev").toString(), QString());
    QCOMPARE(f.server.last("word_of_day_guess").json().value("letter").toString(), QStringLiteral("H"));
    QCOMPARE(f.server.last("word_of_day_guess").json().value("puzzle_id").toInt(), 5);
    // A wrong letter is stored too: the server keeps no record of a guest.
    QVERIFY(f.guess(page, "X"));
    // prev holds the letters before this guess: the X travels in its own field and joins the
    // stored letters only with the answer.
    QCOMPARE(f.server.last("word_of_day_guess").json().value("prev").toString(), QStringLiteral("H"));
    QCOMPARE(ContentRepository::instance().guestWotdLetters("de"), QStringLiteral("HX"));
    QCOMPARE(page->state()->mistakes(), 1);
    QCOMPARE(int(WotdFixture::keyboard(page)->key("X")->result()), int(WotdLetterResult::wrong));
    QVERIFY(!WotdFixture::keyboard(page)->key("X")->isEnabled());
    // A guessed letter is locked whether it was right (H) or wrong (X); an untried one stays open.
    QVERIFY(!WotdFixture::keyboard(page)->key("H")->isEnabled());
    QVERIFY(WotdFixture::keyboard(page)->key("A")->isEnabled());
    // Four tiles for "Haus", with the H in its place. The wrong X leaves no trace here, only in
    // the mistakes and on its key.
    QCOMPARE(qvtest::shown<WotdTilesView>(page)->letters(), (QStringList { "H", "", "", "" }));

    // Opened again, the stored letters come along.
    WordOfDayPage *again = f.open();
    QCOMPARE(f.server.last("word_of_day_state").queryValue("gl"), QStringLiteral("HX"));
    // The one mistake comes back by way of the letters sent in gl: H is in the word, X is not.
    QCOMPARE(again->state()->mistakes(), 1);
}

// The guess leaves while German is being learned and is answered after the switch to English.
// Storing it then could file a German puzzle's letter under the wrong language, so neither the
// letters nor their key may be written.
void WotdPageTest::guessAfterLanguageSwitchStoresNothing()
{
    WotdFixture f;
    f.wotd.addPuzzle(hausPuzzle());
    WordOfDayPage *page = f.open();
    QCOMPARE(page->shownPhase(), QStringLiteral("playing"));
    f.server.enqueue(
        "word_of_day_guess", wotdStateReply(f.wotd.stateFor(hausPuzzle(), QStringLiteral("H"))).heldBack());
    qvtest::tap(WotdFixture::keyboard(page)->key("H"));
    // The request has to be out before the switch, otherwise the guess would not straddle the two
    // languages.
    QTRY_COMPARE(f.server.count("word_of_day_guess"), 1);
    qvtest::awaitTask(AppState::instance().setLearnLang(LearnLang::en));
    QCOMPARE(LocalDb::instance().lang(), QStringLiteral("en"));
    QCOMPARE(f.server.releaseHeld(), 1);
    // The end of busy marks the answer as handled; only after that does the absence of stored
    // letters mean anything.
    QTRY_VERIFY(!page->state()->busy());
    QVERIFY(!LocalDb::instance().getMeta("guest_wotd_letters"));
    QVERIFY(!LocalDb::instance().getMeta("guest_wotd_key"));
    // Looked up once more with German active again, so that a letter filed on that side would show
    // up as well.
    qvtest::awaitTask(AppState::instance().setLearnLang(LearnLang::de));
    QVERIFY(!LocalDb::instance().getMeta("guest_wotd_letters"));
}

void WotdPageTest::signedInSendsNoLetters()
{
    WotdFixture f;
    f.signIn();
    f.wotd.addPuzzle(hausPuzzle());
    // Letters kept from a guest's play on this device are not sent.
    ContentRepository::instance().saveGuestWotd("de", "HX");
    WordOfDayPage *page = f.open();
    QVERIFY(!f.server.last("word_of_day_state").query.hasQueryItem("gl"));
    QVERIFY(f.guess(page, "A"));
    QVERIFY(!f.server.last("word_of_day_guess").json().contains("prev"));
    // The member's guess of A leaves the guest's stored letters as they were.
    QCOMPARE(ContentRepository::instance().guestWotdLetters("de"), QStringLiteral("HX"));
    // For a member the server does the record keeping. It holds just "A", so the guest's H and X
    // were not merged in.
    QCOMPARE(f.wotd.memberLetters(5), QStringLiteral("A"));
}

void WotdPageTest::oneGuessInFlight()
{
    WotdFixture f;
    f.wotd.addPuzzle(hausPuzzle());
    WordOfDayPage *page = f.open();
    f.server.enqueue(
        "word_of_day_guess", wotdStateReply(f.wotd.stateFor(hausPuzzle(), QStringLiteral("H"))).heldBack());
    qvtest::tap(WotdFixture::keyboard(page)->key("H"));
    QTRY_VERIFY(page->state()->busy());
    // Every key is disabled while the guess runs, and a second guess does nothing.
    QTRY_VERIFY(WotdFixture::keyboard(page) && !WotdFixture::keyboard(page)->key("A")->isEnabled());
    // Called on the state directly, past the disabled keys, so it is the state's own check for a
    // running guess that has to stop it.
    auto second = page->state()->guess("A");
    QTRY_COMPARE(f.server.count("word_of_day_guess"), 1);
    QCOMPARE(f.server.releaseHeld(), 1);
    QTRY_VERIFY(!page->state()->busy());
    // Counted again after the first guess has ended: a second guess that was merely put off until
    // then would show up as another request.
    QCOMPARE(f.server.count("word_of_day_guess"), 1);
    QTRY_VERIFY(WotdFixture::keyboard(page)->key("A")->isEnabled());
}

void WotdPageTest::failedGuessKeepsState()
{
    WotdFixture f;
    f.wotd.addPuzzle(hausPuzzle());
    WordOfDayPage *page = f.open();
    // A copy, taken before the guess, so that the comparison below is with the old content and not
    // with whatever the state holds by then.
    const QJsonObject before = *page->state()->puzzle();
    f.server.enqueue("word_of_day_guess", Reply::fail(QStringLiteral("Try later"), 500));
    QVERIFY(f.guess(page, "H"));
    QCOMPARE(*page->state()->puzzle(), before);
    QTRY_VERIFY(f.toasts().contains(QStringLiteral("Try later")));
    // The key stays usable and the letter is not stored, so after a server error the same letter
    // can be tried again without counting as guessed.
    QVERIFY(WotdFixture::keyboard(page)->key("H")->isEnabled());
    QCOMPARE(ContentRepository::instance().guestWotdLetters("de"), QString());
}

// The request itself succeeds here; it is the string "soon" where a map belongs that must lead to
// the error view instead of an empty puzzle.
void WotdPageTest::stateThatIsNotAMapFails()
{
    WotdFixture f;
    f.wotd.addPuzzle(hausPuzzle());
    f.server.enqueue("word_of_day_state", Reply::ok(QJsonObject { { "state", "soon" } }));
    WordOfDayPage *page = f.open();
    QVERIFY(page->state()->loadError());
    QTRY_COMPARE(page->shownPhase(), QStringLiteral("error"));
    QVERIFY(qvtest::shown<ErrorView>(page));
    // The retry loads again and shows the puzzle.
    auto retry = page->state()->load();
    // The prepared bad reply was used up by the first load, so this one gets the regular state
    // from the fake.
    QTRY_COMPARE(page->shownPhase(), QStringLiteral("playing"));
}

// The start is fixed by the first guess at 10:00:00. A tick 7 seconds later shows 7, and the guess
// after 5 more leaves the start where it was, 12 seconds back. Once the word is solved, further
// ticks change nothing.
void WotdPageTest::counterRunsOnTheClock()
{
    qvtest::FakeClock clock(QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::LocalTime));
    WotdFixture f;
    f.wotd.addPuzzle(hausPuzzle());
    WordOfDayPage *page = f.open();
    WordOfDayPageState *s = page->state();
    // Nothing guessed yet: no counter.
    QVERIFY(!s->tickerRunning());
    QVERIFY(f.guess(page, "H"));
    QVERIFY(s->tickerRunning());
    QCOMPARE(s->counterStart(), clock.now());
    clock.advanceSecs(7);
    // Called by hand because the fake clock only changes what time it is; the elapsed seconds are
    // worked out in the tick.
    s->tick();
    QCOMPARE(s->elapsedSeconds(), 7);
    QTRY_COMPARE(qvtest::shown<StatPill>(page, "wotdTimer")->text(), secondsText(7));
    // A later state keeps the start.
    clock.advanceSecs(5);
    QVERIFY(f.guess(page, "A"));
    QCOMPARE(s->counterStart(), clock.now().addSecs(-12));
    // Solved: the counter stops and keeps its last value.
    QVERIFY(f.guess(page, "U"));
    QVERIFY(f.guess(page, "S"));
    QVERIFY(s->solved());
    QVERIFY(!s->tickerRunning());
    clock.advanceSecs(30);
    s->tick();
    // The value kept is that of the last tick before the end. The clock alone would give 7 + 5 +
    // 30 = 42 by now.
    QCOMPARE(s->elapsedSeconds(), 7);
}

// Stored letters mean that play has begun, so the counter runs at once. It starts from the moment
// of opening, as the time spent in an earlier visit is not carried over.
void WotdPageTest::reopenedPuzzleCountsFromZero()
{
    qvtest::FakeClock clock(QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::LocalTime));
    WotdFixture f;
    f.wotd.addPuzzle(hausPuzzle());
    ContentRepository::instance().saveGuestWotd("de", "HX");
    WordOfDayPage *page = f.open();
    QVERIFY(page->state()->tickerRunning());
    QCOMPARE(page->state()->elapsedSeconds(), 0);
    QCOMPARE(page->state()->counterStart(), clock.now());
}

void WotdPageTest::hint_data()
{
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("button");
    QTest::newRow("a hint") << "Man wohnt darin." << true;
    // A hint of spaces alone counts as no hint, so no button may lead to an empty card.
    QTest::newRow("only spaces") << "   " << false;
    QTest::newRow("none") << "" << false;
}

void WotdPageTest::hint()
{
    QFETCH(QString, hint);
    QFETCH(bool, button);
    WotdFixture f;
    Puzzle p = hausPuzzle();
    p.hint = hint;
    f.wotd.addPuzzle(p);
    WordOfDayPage *page = f.open();
    QCOMPARE(page->shownPhase(), QStringLiteral("playing"));
    AppButton *b = qvtest::shown<AppButton>(page, "wotdHintButton");
    QCOMPARE(bool(b), button);
    // The rows without a button have nothing more to check, and the tap below needs a real widget.
    if (!b)
        return;
    QVERIFY(!qvtest::shown<QWidget>(page, "wotdHintCard"));
    qvtest::tap(b);
    QTRY_VERIFY(qvtest::shown<QLabel>(page, "wotdHintText"));
    QCOMPARE(qvtest::shown<QLabel>(page, "wotdHintText")->text(), hint.trimmed());
    // The hint takes the button's place: before the tap only the button is there, afterwards only
    // the text.
    QVERIFY(!qvtest::shown<AppButton>(page, "wotdHintButton"));
    // Only on this screen: nothing was sent.
    QCOMPARE(f.server.count("word_of_day_guess"), 0);
}

void WotdPageTest::keyboardOfTheWordsLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<int>("keys");
    // 26 basic letters plus ä, ö, ü and ß make 30. Turkish has 29 letters of its own, and a
    // language without its own layout, such as fr below, gets the German keys.
    QTest::newRow("de") << "de" << 30;
    QTest::newRow("tr") << "tr" << 29;
    QTest::newRow("en") << "en" << 26;
    QTest::newRow("fr: German keys") << "fr" << 30;
}

// Only the puzzle's language changes, not the word or the interface, so the set of keys must
// follow the lang field of the state.
void WotdPageTest::keyboardOfTheWordsLanguage()
{
    QFETCH(QString, lang);
    QFETCH(int, keys);
    WotdFixture f;
    Puzzle p = hausPuzzle();
    p.lang = lang;
    f.wotd.addPuzzle(p);
    WordOfDayPage *page = f.open();
    WotdKeyboard *board = WotdFixture::keyboard(page);
    QVERIFY(board);
    QCOMPARE(board->keys().size(), keys);
    // Left to right in every UI language, rows centred.
    QCOMPARE(board->layoutDirection(), Qt::LeftToRight);
    // The first two keys of the list sit side by side, which makes their x positions enough to see
    // the direction.
    QVERIFY(board->keys().first()->x() < board->keys().at(1)->x());
    QCOMPARE(board->keys().first()->width(), int(board->keySide()));
}

// A reaction of -1 stands for no mascot. Up to 2 mistakes give cheer and 3 give calm, but an
// unsolved puzzle gives sorry however few the mistakes, here 1. The snake link needs today's
// puzzle, and the solving time needs both a signed-in user and a solved word.
void WotdPageTest::resultCard_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<int>("mistakes");
    QTest::addColumn<bool>("today");
    QTest::addColumn<bool>("solved");
    QTest::addColumn<int>("reaction");
    QTest::addColumn<bool>("time");
    QTest::addColumn<bool>("snake");
    QTest::newRow("solved, 2 mistakes: cheer")
        << true << 2 << true << true << int(QuoriReaction::cheer) << true << true;
    QTest::newRow("solved, 3 mistakes: calm") << true << 3 << true << true << int(QuoriReaction::calm) << true << true;
    QTest::newRow("an old one not solved: sorry")
        << true << 1 << false << false << int(QuoriReaction::sorry) << false << false;
    QTest::newRow("an old one solved: no snake")
        << true << 0 << false << true << int(QuoriReaction::cheer) << true << false;
    // The prepared state does carry 33 solving seconds; the page leaves them out because the user
    // is a guest.
    QTest::newRow("a guest: icon, no time") << false << 1 << true << true << -1 << false << true;
}

void WotdPageTest::resultCard()
{
    QFETCH(bool, signedIn);
    QFETCH(int, mistakes);
    QFETCH(bool, today);
    QFETCH(bool, solved);
    QFETCH(int, reaction);
    QFETCH(bool, time);
    QFETCH(bool, snake);
    WotdFixture f;
    if (signedIn)
        f.signIn();
    f.server.enqueue("word_of_day_state", wotdStateReply(wotdSolvedState(mistakes, today, solved)));
    // The finished page of a signed-in user also asks for the leaderboard, so an empty one is
    // provided to keep the result card the only subject.
    f.wotd.setLeaderboard({});
    WordOfDayPage *page = f.open(5);
    QCOMPARE(f.server.last("word_of_day_state").queryValue("id"), QStringLiteral("5"));
    QTRY_COMPARE(page->shownPhase(), QStringLiteral("finished"));
    PetMascot *mascot = qvtest::shown<PetMascot>(page);
    QCOMPARE(bool(mascot), reaction >= 0);
    if (mascot) {
        QCOMPARE(int(mascot->reaction()), reaction);
        QCOMPARE(mascot->side(), 110);
    } else {
        QVERIFY(qvtest::shown<QWidget>(page, "wotdResultIcon"));
    }
    QCOMPARE(bool(qvtest::shown<StatPill>(page, "wotdSolveTime")), time);
    // An old puzzle left unsolved shows no mistakes, although the state contains a count.
    QCOMPARE(bool(qvtest::shown<StatPill>(page, "wotdMistakes")), solved);
    if (solved)
        QCOMPARE(qvtest::shown<StatPill>(page, "wotdMistakes")->text(),
            textFor("wotd_mistakes", { { "n", QString::number(mistakes) } }));
    QCOMPARE(bool(qvtest::shown<WotdSnakeLink>(page)), snake);
    // The keyboard goes as soon as the phase is finished, for an unsolved old puzzle as well.
    QVERIFY(!WotdFixture::keyboard(page));
    QCOMPARE(qvtest::shown<QLabel>(page, "wotdResultTitle")->text(), textFor(solved ? "wotd_solved" : "wotd_title"));
}

void WotdPageTest::wordCard_data()
{
    QTest::addColumn<QString>("ui");
    QTest::addColumn<QString>("translation");
    QTest::addColumn<QString>("exampleTranslation");
    QTest::newRow("en") << "en"
                        << "house"
                        << "The house is big.";
    QTest::newRow("fa") << "fa" << QString::fromUtf8("خانه") << QString::fromUtf8("خانه بزرگ است.");
    // With a German interface this page expects the Persian texts, the same as for fa. The home
    // cards choose differently: they show the German explanation, or the English translation when
    // there is none.
    QTest::newRow("de") << "de" << QString::fromUtf8("خانه") << QString::fromUtf8("خانه بزرگ است.");
}

void WotdPageTest::wordCard()
{
    QFETCH(QString, ui);
    QFETCH(QString, translation);
    QFETCH(QString, exampleTranslation);
    WotdFixture f;
    setUiLanguageCode(ui);
    QStringList spoken;
    // The speaker is replaced by one that records its text, so no sound is needed. It refers to
    // the local list.
    kit::setSpeaker([&spoken](const QString &text) { spoken << text; });
    f.server.enqueue("word_of_day_state", wotdStateReply(wotdSolvedState(0)));
    WordOfDayPage *page = f.open();
    QTRY_VERIFY(qvtest::shown<QLabel>(page, "wotdWord"));
    QCOMPARE(qvtest::shown<QLabel>(page, "wotdWord")->text(), QStringLiteral("Haus"));
    QCOMPARE(qvtest::shown<StatPill>(page, "wotdArticle")->text(), QStringLiteral("das"));
    // The colour goes with the article: das uses the palette's success colour.
    QCOMPARE(qvtest::shown<StatPill>(page, "wotdArticle")->color(), appPalette().success);
    QCOMPARE(qvtest::shown<QLabel>(page, "wotdTranslation")->text(), translation);
    QCOMPARE(qvtest::shown<QLabel>(page, "wotdExample")->text(), QString::fromUtf8("Das Haus ist groß."));
    QCOMPARE(qvtest::shown<QLabel>(page, "wotdExampleTranslation")->text(), exampleTranslation);
    qvtest::tap(qvtest::shown<QWidget>(page, "wotdSpeak"));
    // The article is spoken along with the noun, though the screen shows them in two separate
    // widgets.
    QCOMPARE(spoken, QStringList { QStringLiteral("das Haus") });
    // Must be taken back before the test returns, since the recording function refers to a local
    // variable that ends here.
    kit::setSpeaker({});
}

void WotdPageTest::snakeLinkOpensTheGame()
{
    WotdFixture f;
    f.server.enqueue("word_of_day_state", wotdStateReply(wotdSolvedState(0)));
    WordOfDayPage *page = f.open();
    QTRY_VERIFY(qvtest::shown<WotdSnakeLink>(page));
    qvtest::tap(qvtest::shown<WotdSnakeLink>(page));
    SnakeGamePage *snake = nullptr;
    QTRY_VERIFY((snake = qobject_cast<SnakeGamePage *>(f.navigator->top())));
    // The id comes from the loaded state: the page itself was opened without one.
    QCOMPARE(snake->puzzleId(), std::optional<int>(5));
    QVERIFY(!snake->secondFlag());
}

void WotdPageTest::leaderboardShowsTenRows()
{
    WotdFixture f;
    f.signIn();
    QList<QJsonObject> rows;
    // 25 rows, more than the page shows. Row i has i / 5 mistakes and 20 + i seconds, and row 4 is
    // the user's own.
    for (int i = 1; i <= 25; ++i)
        rows << qvtest::FakeWordOfDay::leaderRow(100 + i, QStringLiteral("Learner %1").arg(i), i / 5, 20 + i, i == 4);
    // A row without numbers shows zeros.
    rows[1].remove("fehler_count");
    // Index 1 is the learner ranked 2. Without the removal this row would show 22 seconds, so the
    // expected zero time proves that the gap was filled; its mistakes would be 2 / 5 = 0 in either
    // case.
    rows[1].remove("solve_seconds");
    f.wotd.setLeaderboard(rows);
    f.server.enqueue("word_of_day_state", wotdStateReply(wotdSolvedState(0)));
    WordOfDayPage *page = f.open();
    QTRY_COMPARE(page->findChildren<WotdLeaderRow *>().size(), 10);
    QCOMPARE(f.server.last("word_of_day_leaderboard").queryValue("sort"), QStringLiteral("fehler"));
    QCOMPARE(f.server.last("word_of_day_leaderboard").queryValue("puzzle_id"), QStringLiteral("5"));
    const QList<WotdLeaderRow *> shown = page->findChildren<WotdLeaderRow *>();
    QList<int> ranks;
    for (WotdLeaderRow *row : shown)
        ranks << row->findChild<WotdRankBadge *>()->rank();
    // Sorted so that the check concerns which ranks are shown and does not rest on the order in
    // which findChildren() returns the widgets.
    std::sort(ranks.begin(), ranks.end());
    QCOMPARE(ranks, (QList<int> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }));
    for (WotdRankBadge *badge : page->findChildren<WotdRankBadge *>()) {
        QCOMPARE(badge->medal(), wotdMedalColor(badge->rank()));
        QCOMPARE(badge->circle(), badge->rank() <= 3 ? 30 : 28);
        // The badge has to be a direct child of its row; with a container in between this cast
        // would give null.
        auto *row = qobject_cast<WotdLeaderRow *>(badge->parentWidget());
        QCOMPARE(row->isMe(), badge->rank() == 4);
        if (badge->rank() == 2) {
            QCOMPARE(row->mistakesText(), QStringLiteral("0"));
            QCOMPARE(row->timeText(), secondsText(0));
        }
    }
    // The loop compares each badge with the same function that supplies the colour, so one fixed
    // value is checked here on its own.
    QCOMPARE(wotdMedalColor(1), QColor(0xFBBF24));
}

// Ana leads by mistakes (0 against 2) and Bo by time (10 seconds against 50), so the name in the
// first row tells which order the server was asked for.
void WotdPageTest::sortSwitch()
{
    WotdFixture f;
    f.signIn();
    f.wotd.setLeaderboard(
        { qvtest::FakeWordOfDay::leaderRow(1, "Ana", 0, 50), qvtest::FakeWordOfDay::leaderRow(2, "Bo", 2, 10, true) });
    f.server.enqueue("word_of_day_state", wotdStateReply(wotdSolvedState(2)));
    WordOfDayPage *page = f.open();
    QTRY_VERIFY(qvtest::shown<WotdSortSwitch>(page));
    QCOMPARE(f.server.count("word_of_day_leaderboard"), 1);
    WotdSortSwitch *sw = qvtest::shown<WotdSortSwitch>(page);
    // The selected segment sends nothing.
    QTest::mouseClick(sw, Qt::LeftButton, {}, sw->segmentRect("fehler").center().toPoint());
    // Gives a request sent by mistake the chance to arrive before the count is read again.
    QVERIFY(f.server.waitDelivered());
    QCOMPARE(f.server.count("word_of_day_leaderboard"), 1);
    QTest::mouseClick(sw, Qt::LeftButton, {}, sw->segmentRect("time").center().toPoint());
    // Checked without waiting: the choice changes at the click, the rows only when the new answer
    // comes.
    QCOMPARE(page->state()->sort(), QStringLiteral("time"));
    QTRY_COMPARE(f.server.count("word_of_day_leaderboard"), 2);
    QCOMPARE(f.server.last("word_of_day_leaderboard").queryValue("sort"), QStringLiteral("time"));
    QTRY_COMPARE(page->state()->leaderboardRows().value(0).value("name").toString(), QStringLiteral("Bo"));
    // The switch is looked up afresh on each try, and again before the last click, because a
    // pointer from before the reload may no longer be the one on screen.
    QTRY_VERIFY(qvtest::shown<WotdSortSwitch>(page) && qvtest::shown<WotdSortSwitch>(page)->selected() == "time");
    // The column that is sorted by is the one emphasised, so the two kinds of chip must be in
    // opposite states.
    for (WotdStatChip *chip : page->findChildren<WotdStatChip *>("wotdRowTime"))
        QVERIFY(chip->emphasised());
    for (WotdStatChip *chip : page->findChildren<WotdStatChip *>("wotdRowMistakes"))
        QVERIFY(!chip->emphasised());
    sw = qvtest::shown<WotdSortSwitch>(page);
    QTest::mouseClick(sw, Qt::LeftButton, {}, sw->segmentRect("time").center().toPoint());
    QVERIFY(f.server.waitDelivered());
    QCOMPARE(f.server.count("word_of_day_leaderboard"), 2);
}

void WotdPageTest::staleLeaderboardAnswerDropped()
{
    WotdFixture f;
    f.signIn();
    const QList<QJsonObject> byTime { qvtest::FakeWordOfDay::leaderRow(2, "Fast", 4, 9) };
    // The fake's own leaderboard answers the second request, as the prepared reply is taken by the
    // first.
    f.wotd.setLeaderboard(byTime);
    // The answer to the first load (by mistakes) comes only after the one asked by time.
    f.server.enqueue("word_of_day_leaderboard",
        Reply::ok(QJsonObject { { "rows", QJsonArray { QJsonValue(qvtest::FakeWordOfDay::leaderRow(1, "Careful", 0, 80)) } } })
            .heldBack());
    f.server.enqueue("word_of_day_state", wotdStateReply(wotdSolvedState(0)));
    WordOfDayPage *page = f.open();
    // The first request must have claimed the held reply before the sort changes; otherwise the
    // request by time would receive it.
    QTRY_COMPARE(f.server.count("word_of_day_leaderboard"), 1);
    page->state()->setSort("time");
    QTRY_COMPARE(page->state()->leaderboardRows().size(), 1);
    QCOMPARE(page->state()->leaderboardRows().first().value("name").toString(), QStringLiteral("Fast"));
    QCOMPARE(f.server.releaseHeld(), 1);
    // The late answer for the old sort changes nothing.
    QVERIFY(f.server.waitDelivered());
    // "Careful" belongs to the sort by mistakes. Had the answer been accepted, the list would
    // contradict the selected segment.
    QCOMPARE(page->state()->leaderboardRows().first().value("name").toString(), QStringLiteral("Fast"));
}

void WotdPageTest::emptyLeaderboardHidesSection()
{
    WotdFixture f;
    f.signIn();
    f.wotd.setLeaderboard({});
    f.server.enqueue("word_of_day_state", wotdStateReply(wotdSolvedState(0)));
    WordOfDayPage *page = f.open();
    // Shows that the leaderboard was asked for, so the section is missing because the answer was
    // empty and not because nothing was loaded.
    QTRY_COMPARE(f.server.count("word_of_day_leaderboard"), 1);
    QTRY_COMPARE(page->shownPhase(), QStringLiteral("finished"));
    QVERIFY(!page->findChild<QWidget *>("wotdLeaderboard"));
    QVERIFY(!page->findChild<WotdSortSwitch *>());
}

void WotdPageTest::guestSolvesWithoutLeaderboard()
{
    WotdFixture f;
    f.wotd.addPuzzle(hausPuzzle());
    // There is a row to show, so the missing section below can only come from the user being a
    // guest.
    f.wotd.setLeaderboard({ qvtest::FakeWordOfDay::leaderRow(1, "Ana", 0, 50) });
    WordOfDayPage *page = f.open();
    for (const QString l : { "H", "A", "U" })
        QVERIFY(f.guess(page, l));
    // Three of the four letters are found, which must not end the puzzle yet.
    QCOMPARE(page->shownPhase(), QStringLiteral("playing"));
    const int before = f.server.count("word_of_day_guess");
    qvtest::tap(WotdFixture::keyboard(page)->key("S"));
    QTRY_VERIFY(f.server.count("word_of_day_guess") > before && page->state()->solved());
    QTRY_COMPARE(page->shownPhase(), QStringLiteral("finished"));
    QCOMPARE(f.server.count("word_of_day_leaderboard"), 0);
    QVERIFY(!page->findChild<QWidget *>("wotdLeaderboard"));
    QVERIFY(!qvtest::shown<StatPill>(page, "wotdSolveTime"));
    // The stored letters are the keys pressed, in their order and in capitals, not the spelling
    // "Haus".
    QCOMPARE(ContentRepository::instance().guestWotdLetters("de"), QStringLiteral("HAUS"));
}

// Storing a guest's letter must not depend on the page being alive: the server keeps no record of
// it, so a letter lost here would be missing from the next request.
void WotdPageTest::lettersStoredAfterTheScreenClosed()
{
    WotdFixture f;
    f.wotd.addPuzzle(hausPuzzle());
    WordOfDayPage *page = f.open();
    f.server.enqueue(
        "word_of_day_guess", wotdStateReply(f.wotd.stateFor(hausPuzzle(), QStringLiteral("H"))).heldBack());
    qvtest::tap(WotdFixture::keyboard(page)->key("H"));
    QTRY_COMPARE(f.server.count("word_of_day_guess"), 1);
    // QPointer turns null when the page is deleted, which allows waiting for the real destruction
    // and not just for the pop.
    QPointer<WordOfDayPage> gone(page);
    QVERIFY(f.navigator->pop());
    QTRY_VERIFY(!gone);
    // Released only now, so the answer finds no page left to receive it.
    QCOMPARE(f.server.releaseHeld(), 1);
    QTRY_COMPARE(ContentRepository::instance().guestWotdLetters("de"), QStringLiteral("H"));
}

void WotdPageTest::hapticTap_data()
{
    QTest::addColumn<bool>("on");
    QTest::newRow("haptics on") << true;
    QTest::newRow("haptics off") << false;
}

// The guess goes straight to the state, without a key press, so the one tap counted comes from the
// guess itself.
void WotdPageTest::hapticTap()
{
    QFETCH(bool, on);
    WotdFixture f;
    f.wotd.addPuzzle(hausPuzzle());
    int taps = 0;
    setLightTapHandler([&taps] { ++taps; });
    const bool before = hapticsEnabled;
    hapticsEnabled = on;
    WordOfDayPage *page = f.open();
    auto sent = page->state()->guess("H");
    QTRY_VERIFY(!page->state()->busy());
    // Both hooks are restored before the comparison, because a failing QCOMPARE returns at once.
    // The handler also refers to the local counter and must not outlive it.
    hapticsEnabled = before;
    setLightTapHandler({});
    QCOMPARE(taps, on ? 1 : 0);
}

// All four letters of the word are already with the server, so the first page opens as solved and
// loads the leaderboard at once. That visit fills the response cache on which the second one
// relies.
void WotdPageTest::lastAnswersShownOffline()
{
    WotdFixture f;
    f.signIn();
    f.wotd.addPuzzle(hausPuzzle());
    f.wotd.setMemberLetters(5, "HAUS");
    f.wotd.setLeaderboard({ qvtest::FakeWordOfDay::leaderRow(1, "Ana", 0, 50) });
    WordOfDayPage *online = f.open();
    // Both answers must have arrived before the connection is cut, or there would be no stored
    // leaderboard to fall back on.
    QTRY_COMPARE(online->state()->leaderboardRows().size(), 1);
    // The server out of reach: the state and the leaderboard come from the response cache.
    ApiClient::instance().setBaseUrl(QStringLiteral("http://127.0.0.1:9/api"));
    // A new page with a state of its own, so what it shows cannot be left over from the first one.
    WordOfDayPage *offline = f.open();
    QVERIFY(offline->state()->puzzle());
    QVERIFY(offline->state()->solved());
    QTRY_COMPARE(offline->state()->leaderboardRows().size(), 1);
    QCOMPARE(offline->shownPhase(), QStringLiteral("finished"));
}

QV_TEST(WotdPageTest)
#include "wotd_page_test.moc"
