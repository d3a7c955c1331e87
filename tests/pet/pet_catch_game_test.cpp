// The catch game against the fake server: five turns with the pet's reactions and the end
// clips, the progress line, one answer per tap, the languages asked and answered in, play again,
// failures, and an offline round from the German starter pack.
#include "db/content_repository.h"
#include "db/local_db.h"
#include "db/pack_import.h"

#include "pet_fixture.h"
#include "pet_screens/pet_catch_game.h"
#include "pet_screens/pet_catch_state.h"
#include "pet_screens/pet_home_state.h"
#include "ui/kit/overlays.h"
#include "core/detached_task.h"
#include "support/qv_test.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/digits.h"
#include "support/test_paths.h"
#include "support/widget_steps.h"
#include "ui/ui_language.h"

#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>

using namespace pettest;

namespace {

// The reply carries no right index; whether a tap was right comes only from the answer reply. The
// token ends in n, so a test can tell which question an answer belongs to: n = 1 gives "srv-1".
QJsonObject wordQuestion(int n, const QString &word = QStringLiteral("der Apfel"))
{
    return QJsonObject { { "kind", "word" }, { "token", QStringLiteral("srv-%1").arg(n) }, { "word", word },
        { "options", QJsonArray { "apple", "pear", "plum", "fig" } } };
}

// correctIndex is a position in the question's options. The pet's name follows the grade, so the
// names the game hands on show which replies reached it.
QJsonObject answerOf(bool right, int correctIndex = 0)
{
    return QJsonObject { { "correct", right }, { "correct_index", correctIndex },
        { "pet", named(right ? QStringLiteral("Happy") : QStringLiteral("Sorry")) } };
}

// A signed-in learner (7) with the catch game in a shown window; the pause runs on manual time.
class CatchFixture : public Fixture {
public:
    // With build = false no game exists yet, so a test can put its own server replies in place
    // before open() creates one.
    explicit CatchFixture(const QString &ui = QStringLiteral("en"), bool build = true)
    {
        setUiLanguageCode(ui);
        AppState::instance().setUserAndNotify(userRecord(7));
        store().setUserId(7);
        int n = 0;
        // The mutable lambda keeps its own n between calls, so the tokens run srv-1, srv-2 and so
        // on, starting over with each fixture.
        server.on("pet_question", [n](const qvtest::FakeApiServer::Request &) mutable {
            return Reply::ok(wordQuestion(++n));
        });
        // open() reads uiLang, so it has to be set before the call below.
        uiLang = ui;
        if (build)
            open();
    }
    // The game goes first, by hand: its callbacks write to handed and sounds, which are declared
    // after it and would otherwise be destroyed before it.
    ~CatchFixture()
    {
        game.reset();
        setUiLanguageCode(QStringLiteral("en"));
    }
    // Replaces the game with a new one and hooks up its recorders. It does not wait for the first
    // question, so callers wait for takesTaps() themselves.
    void open()
    {
        game = std::make_unique<PetCatchGame>(uiLang, PetLook { "fox", std::nullopt, std::nullopt, std::nullopt,
                                                              std::nullopt, 3, "de" },
            [this](const PetState &s) { handed << s.name(); });
        // From here the pause ends only when a test calls advance(), so a slow machine can't end
        // it early.
        state()->timers().setManual(true);
        state()->setSoundHook([this](const QString &s) { sounds << s; });
        game->setLayoutDirection(uiLang == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
        game->resize(560, 720);
        game->show();
    }
    PetCatchGameState *state() const { return game->state(); }
    // Lets pending events and layouts finish first, so the text matches the current state. A
    // missing label gives an empty string, which then fails the caller's comparison instead of
    // crashing.
    QString label(const char *name) const
    {
        qvtest::settleEventsAndLayouts();
        auto *l = game->findChild<QLabel *>(QString::fromLatin1(name));
        return l ? l->text() : QString();
    }
    // Taps tile i as a learner does, once the turn takes taps.
    bool tapWhenReady(int i)
    {
        // qWaitFor keeps the event loop running, so the fake server's replies can arrive
        // meanwhile. After five seconds without an open turn the tap is given up and the caller's
        // QVERIFY fails.
        if (!QTest::qWaitFor([this] { return state()->takesTaps(); }, 5000))
            return false;
        return tapNow(i);
    }
    // Clicks whether or not the game takes taps, which is how tests hit shut tiles. True means
    // only that tile i exists and was clicked, not that the click had an effect.
    bool tapNow(int i)
    {
        qvtest::settleEventsAndLayouts();
        const QList<PetCatchTile *> tiles = game->tiles();
        if (i >= tiles.size())
            return false;
        QTest::mouseClick(tiles.at(i), Qt::LeftButton);
        return true;
    }

    // Every answer on its way, a released held one included, has reached the game.
    void roundTrip() { QVERIFY(server.waitDelivered()); }

    QString uiLang;
    std::unique_ptr<PetCatchGame> game;
    // Names of the pets the game passed to its callback, in order; one entry for each answer the
    // game took.
    QStringList handed;
    QStringList sounds;
};

} // namespace

class PetCatchGameTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rounds_data();
    void rounds();
    void languages_data();
    void languages();
    void oneTapOneAnswer_data();
    void oneTapOneAnswer();
    void playAgainKeepsTheBallCount();
    void failures_data();
    void failures();
    void offlineQuestionShowsItsPrompt();
    void ballFlight_data();
    void ballFlight();
    void endScreens();
    void allAnswersShowInTheSheet_data();
    void allAnswersShowInTheSheet();
};

// The clip for a right answer depends on the total so far, not on the run: the first two give
// "hop", the third and later "backflip". In "rrrwr" the last answer is the fourth right one, so it
// gets "backflip" although a wrong one came just before. The end clip goes by score: 0 and 1
// "shrug", 2 and 3 "clap", 4 and 5 "cheer".
void PetCatchGameTest::rounds_data()
{
    QTest::addColumn<QString>("ui");
    QTest::addColumn<QString>("answers"); // r right, w wrong
    QTest::addColumn<QStringList>("reactions");
    QTest::addColumn<QString>("endClip");
    QTest::addColumn<QString>("score");
    // The Persian texts start with U+200F, the right-to-left mark. It is invisible but part of the
    // compared string.
    QTest::newRow("r r r w r, Persian") << "fa" << "rrrwr"
                                       << QStringList { "hop", "hop", "backflip", "oops", "backflip" } << "cheer"
                                       << "\u200F۴ / ۵";
    QTest::newRow("r r r w r, English") << "en" << "rrrwr"
                                        << QStringList { "hop", "hop", "backflip", "oops", "backflip" } << "cheer"
                                        << "4 / 5";
    QTest::newRow("score 0") << "en" << "wwwww" << QStringList(5, "oops") << "shrug"
                             << "0 / 5";
    QTest::newRow("score 1") << "en" << "wwwwr" << QStringList { "oops", "oops", "oops", "oops", "hop" } << "shrug"
                             << "1 / 5";
    QTest::newRow("score 2") << "en" << "rwwwr" << QStringList { "hop", "oops", "oops", "oops", "hop" } << "clap"
                             << "2 / 5";
    QTest::newRow("score 3") << "de" << "wrrwr" << QStringList { "oops", "hop", "hop", "oops", "backflip" } << "clap"
                             << "3 / 5";
    QTest::newRow("score 5") << "en" << "rrrrr"
                             << QStringList { "hop", "hop", "backflip", "backflip", "backflip" } << "cheer"
                             << "5 / 5";
}

// Five turns as a learner plays them: the reactions, the progress line before the first answer
// and in the pause after it, the sounds, the pets handed on, and the end's score and clip.
void PetCatchGameTest::rounds()
{
    QFETCH(QString, ui);
    QFETCH(QString, answers);
    QFETCH(QStringList, reactions);
    QFETCH(QString, endClip);
    QFETCH(QString, score);
    CatchFixture f(ui);
    // One reply is queued for each letter, in turn order. The test always taps tile 0, so a wrong
    // reply names index 1 as the right one to stay consistent with that tap.
    for (const QChar a : answers)
        f.server.enqueue("pet_answer", Reply::ok(answerOf(a == 'r', a == 'r' ? 0 : 1)));
    const bool fa = ui == QLatin1String("fa");
    QTRY_VERIFY(f.state()->takesTaps());
    QCOMPARE(f.label("petCatchProgress"), fa ? QStringLiteral("\u200F۱ / ۵ · ⭐ ۰") : QStringLiteral("1 / 5 · ⭐ 0"));
    QCOMPARE(f.label("petCatchWord"), QStringLiteral("der Apfel"));
    QStringList seen;
    // Only the growth from this starting value is checked: one for each turn, then one more for
    // the end clip, six in all.
    int counter = f.state()->reaction().counter;
    for (int turn = 0; turn < 5; ++turn) {
        QVERIFY(f.tapWhenReady(0));
        QTRY_COMPARE(f.state()->answered(), turn + 1);
        // The counter has to move even when the clip repeats, as in "hop", "hop"; the clip name
        // alone would not show that a new reaction began.
        QCOMPARE(f.state()->reaction().counter, ++counter);
        seen << f.state()->reaction().clip;
        // The line already names the coming turn while the pause runs. After a right first answer
        // it reads "2 / 5 · ⭐ 1", after a wrong one "2 / 5 · ⭐ 0".
        if (turn == 0) {
            const QString right = answers.at(0) == 'r' ? QStringLiteral("1") : QStringLiteral("0");
            QCOMPARE(f.label("petCatchProgress"),
                fa ? QStringLiteral("\u200F۲ / ۵ · ⭐ ") + toPersianDigits(right) : QStringLiteral("2 / 5 · ⭐ ") + right);
        }
        // The pause: the tiles are shut until it ends.
        QVERIFY(!f.state()->takesTaps());
        // One millisecond short of the pause nothing may have moved on: the count stands and the
        // pick is still set. The last millisecond, advanced below, then loads the next question
        // or, after turn five, ends the game.
        f.state()->timers().advance(PetCatchGameState::kPauseMs - 1);
        QCOMPARE(f.state()->answered(), turn + 1);
        QVERIFY(f.state()->pick());
        f.state()->timers().advance(1);
    }
    QCOMPARE(seen, reactions);
    QCOMPARE(f.state()->phase(), PetCatchGameState::Phase::end);
    QCOMPARE(f.state()->reaction().clip, endClip);
    QCOMPARE(f.state()->reaction().counter, counter + 1);
    QCOMPARE(f.label("petCatchScore"), score);
    QVERIFY(f.game->findChild<QWidget *>("petCatchAgain"));
    QCOMPARE(f.server.count("pet_answer"), 5);
    // Five, not six: the end must not load another question.
    QCOMPARE(f.server.count("pet_question"), 5);
    QCOMPARE(f.handed.size(), 5);
    QCOMPARE(f.handed.first(), answers.at(0) == 'r' ? QStringLiteral("Happy") : QStringLiteral("Sorry"));
    QStringList sounds;
    for (const QChar a : answers)
        sounds << (a == 'r' ? "ball" : "wrong");
    QCOMPARE(f.sounds, sounds);
}

// "asked" is the language sent with the question request, "answered" the one sent with the answer.
// They differ only in the German row; the Chinese row shows that the UI language is not simply
// passed through.
void PetCatchGameTest::languages_data()
{
    QTest::addColumn<QString>("ui");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("answered");
    QTest::newRow("German UI asks in English, answers in German") << "de" << "en" << "de";
    QTest::newRow("Chinese UI uses English both ways") << "zh" << "en" << "en";
    QTest::newRow("Persian both ways") << "fa" << "fa" << "fa";
    QTest::newRow("Arabic both ways") << "ar" << "ar" << "ar";
    QTest::newRow("English") << "en" << "en" << "en";
}

void PetCatchGameTest::languages()
{
    QFETCH(QString, ui);
    QFETCH(QString, asked);
    QFETCH(QString, answered);
    CatchFixture f(ui);
    f.server.on("pet_answer", Reply::ok(answerOf(true)));
    QVERIFY(f.tapWhenReady(2));
    QTRY_COMPARE(f.server.count("pet_answer"), 1);
    const auto q = f.server.last("pet_question");
    QCOMPARE(q.queryValue("lang"), asked);
    QCOMPARE(q.queryValue("mode"), QStringLiteral("word"));
    // The whole body is compared, so an extra or missing field fails too. The token is that of the
    // first question, and the choice is the index of the tapped tile, counted from 0.
    QCOMPARE(f.server.last("pet_answer").json(),
        (QJsonObject { { "token", "srv-1" }, { "choice", 2 }, { "lang", answered } }));
}

void PetCatchGameTest::oneTapOneAnswer_data()
{
    QTest::addColumn<QString>("when");
    QTest::newRow("a double tap while the answer is on its way") << "in flight";
    QTest::newRow("a tap in the pause after the answer") << "pause";
    QTest::newRow("a tap on the old tiles while the next question loads") << "loading";
    QTest::newRow("a tap before the first question arrives") << "first load";
}

// However the learner taps, each turn sends one answer.
void PetCatchGameTest::oneTapOneAnswer()
{
    // The value of "when" picks the moment of the extra taps. All rows but "first load" then meet
    // in the same closing checks.
    QFETCH(QString, when);
    CatchFixture f(QStringLiteral("en"), false);
    // A held reply stays at the server until releaseHeld(), which keeps the game in its loading
    // state for as long as the test needs.
    if (when == QLatin1String("first load"))
        f.server.on("pet_question", Reply::ok(wordQuestion(1)).heldBack());
    f.server.on("pet_answer", Reply::ok(answerOf(true)).heldBack());
    f.open();
    if (when == QLatin1String("first load")) {
        QTRY_COMPARE(f.server.count("pet_question"), 1);
        QVERIFY(f.game->tiles().isEmpty());
        QCOMPARE(f.label("petCatchWord"), QStringLiteral("…"));
        // There is no tile to click yet, so the state is called directly; it has to refuse the tap
        // by itself.
        startDetached(f.state()->tap(0));
        QCOMPARE(f.server.count("pet_answer"), 0);
        QVERIFY(!f.state()->isAnswering());
        return;
    }
    QVERIFY(f.tapWhenReady(1));
    // Tries the same tile, another tile and a direct call to the state. The direct call goes past
    // the widgets, so shutting the tiles alone would not be enough to pass.
    if (when == QLatin1String("in flight")) {
        QVERIFY(f.state()->isAnswering());
        QVERIFY(f.tapNow(1));
        QVERIFY(f.tapNow(0));
        startDetached(f.state()->tap(1));
    }
    QTRY_COMPARE(f.server.count("pet_answer"), 1);
    // The returned number is how many replies were waiting, so 1 also shows that the extra taps
    // sent no second request.
    QCOMPARE(f.server.releaseHeld(), 1);
    QTRY_COMPARE(f.state()->answered(), 1);
    if (when == QLatin1String("pause")) {
        QVERIFY(f.tapNow(0));
        startDetached(f.state()->tap(2));
    }
    if (when == QLatin1String("loading")) {
        // The held reply must be in place before the pause ends, because the end of the pause is
        // what asks for question 2.
        f.server.on("pet_question", Reply::ok(wordQuestion(2)).heldBack());
        f.state()->timers().advance(PetCatchGameState::kPauseMs);
        QTRY_COMPARE(f.server.count("pet_question"), 2);
        QCOMPARE(f.state()->phase(), PetCatchGameState::Phase::loading);
        // The last word and options stay, without taps.
        QCOMPARE(f.label("petCatchWord"), QStringLiteral("der Apfel"));
        QCOMPARE(f.game->tiles().size(), 4);
        QVERIFY(!f.game->tiles().first()->isEnabled());
        QVERIFY(f.tapNow(0));
        startDetached(f.state()->tap(0));
    }
    // Once every request of the taps has arrived, a second answer sent by them would be counted.
    f.server.releaseHeld();
    f.roundTrip();
    QCOMPARE(f.server.count("pet_answer"), 1);
    // The first answer was released earlier, so anything held now would come from a second one.
    QCOMPARE(f.server.releaseHeld(), 0);
    QCOMPARE(f.state()->answered(), 1);
    QCOMPARE(f.handed.size(), 1);
}

// Play again starts the count over, but the ball count goes on, so the next right answer starts
// a fresh flight.
void PetCatchGameTest::playAgainKeepsTheBallCount()
{
    CatchFixture f;
    f.server.on("pet_answer", Reply::ok(answerOf(true)));
    for (int turn = 0; turn < 5; ++turn) {
        QVERIFY(f.tapWhenReady(0));
        QTRY_COMPARE(f.state()->answered(), turn + 1);
        f.state()->timers().advance(PetCatchGameState::kPauseMs);
    }
    QCOMPARE(f.state()->phase(), PetCatchGameState::Phase::end);
    // Every answer was right, so five turns give five balls.
    QCOMPARE(f.state()->ballCount(), 5);
    const int counter = f.state()->reaction().counter;
    auto *again = f.game->findChild<QWidget *>("petCatchAgain");
    QVERIFY(again);
    QTest::mouseClick(again, Qt::LeftButton);
    QTRY_VERIFY(f.state()->takesTaps());
    QCOMPARE(f.state()->answered(), 0);
    QCOMPARE(f.state()->score(), 0);
    QCOMPARE(f.label("petCatchProgress"), QStringLiteral("1 / 5 · ⭐ 0"));
    QVERIFY(f.tapWhenReady(0));
    QTRY_COMPARE(f.state()->answered(), 1);
    QCOMPARE(f.state()->ballCount(), 6);
    // The score began again at 0, so the first right answer earns "hop"; a score carried over from
    // the last game would have given "backflip". The reaction counter, like the ball count, runs
    // on.
    QCOMPARE(f.state()->reaction(), (PetReaction { counter + 1, "hop" }));
    QVERIFY(f.state()->ballFlies());
}

void PetCatchGameTest::failures_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("the question fails: the load error stays") << "question";
    QTest::newRow("the answer fails: a new question for the same turn") << "answer";
    QTest::newRow("closed while the answer is on its way") << "closed answering";
    QTest::newRow("closed in the pause") << "closed pausing";
    QTest::newRow("a wrong answer whose right index is outside the options") << "index outside";
}

void PetCatchGameTest::failures()
{
    QFETCH(QString, fault);
    CatchFixture f(QStringLiteral("en"), false);
    if (fault == QLatin1String("question"))
        f.server.on("pet_question", Reply::fail("boom", 500));
    // The queued failure is used for the first answer, ahead of the standing reply set below.
    if (fault == QLatin1String("answer"))
        f.server.enqueue("pet_answer", Reply::fail("boom", 500));
    // In the other rows the answer is wrong and names index 9, while the question has only options
    // 0 to 3.
    if (fault == QLatin1String("closed answering"))
        f.server.on("pet_answer", Reply::ok(answerOf(true)).heldBack());
    else
        f.server.on("pet_answer", Reply::ok(answerOf(false, 9)));
    f.open();
    if (fault == QLatin1String("question")) {
        QTRY_COMPARE(f.state()->phase(), PetCatchGameState::Phase::none);
        QCOMPARE(f.label("petCatchError"), textFor("pet_load_error"));
        QVERIFY(f.game->tiles().isEmpty());
        return;
    }
    QVERIFY(f.tapWhenReady(0));
    // A failed answer does not use up the turn: a second question is fetched, the progress line
    // stays at turn 1 and no pet is handed on.
    if (fault == QLatin1String("answer")) {
        QTRY_COMPARE(f.server.count("pet_question"), 2);
        QTRY_VERIFY(f.state()->takesTaps());
        QCOMPARE(f.state()->answered(), 0);
        QCOMPARE(f.label("petCatchProgress"), QStringLiteral("1 / 5 · ⭐ 0"));
        QVERIFY(f.handed.isEmpty());
        return;
    }
    if (fault == QLatin1String("closed answering")) {
        QTRY_COMPARE(f.server.count("pet_answer"), 1);
        // The request is already at the server when the game is disposed, so its reply comes back
        // to a closed game.
        f.state()->dispose();
        f.server.releaseHeld();
        // The answer arrives (the service publishes its pet) and changes nothing in the game.
        QTRY_VERIFY(f.store().state());
        QCOMPARE(f.state()->answered(), 0);
        QVERIFY(!f.state()->pick());
        QVERIFY(f.handed.isEmpty());
        // No timer may be running: the late answer must not start a pause in a closed game.
        QCOMPARE(f.state()->timers().activeCount(), 0);
        return;
    }
    QTRY_COMPARE(f.state()->answered(), 1);
    if (fault == QLatin1String("closed pausing")) {
        // The single timer is the pause. Disposing has to cancel it, or advancing the time below
        // would ask for a second question.
        QCOMPARE(f.state()->timers().activeCount(), 1);
        f.state()->dispose();
        QCOMPARE(f.state()->timers().activeCount(), 0);
        f.state()->timers().advance(PetCatchGameState::kPauseMs);
        // The phase stays "ready" throughout the pause, so an unchanged phase together with one
        // question request shows that nothing went on.
        QCOMPARE(f.state()->phase(), PetCatchGameState::Phase::ready);
        QCOMPARE(f.server.count("pet_question"), 1);
        return;
    }
    // Only the picked tile is marked; no tile is the right one.
    const QList<PetCatchTile *> tiles = f.game->tiles();
    QCOMPARE(tiles.at(0)->mark(), PetCatchTile::Mark::wrong);
    for (int i = 1; i < tiles.size(); ++i)
        QCOMPARE(tiles.at(i)->mark(), PetCatchTile::Mark::none);
    QCOMPARE(f.state()->reaction().clip, QStringLiteral("oops"));
}

// Without a connection the question comes from the German starter pack, has no word and shows
// its prompt; the answer is graded on the device and queued for the pet.
void PetCatchGameTest::offlineQuestionShowsItsPrompt()
{
    // The game is opened only after the database is filled, since its first question has to come
    // from there.
    CatchFixture f(QStringLiteral("en"), false);
    // Both are shared instances, so they are dropped here and again at the end, to keep this
    // test's database apart from the other tests.
    ContentRepository::resetInstance();
    LocalDb::resetInstance();
    QCoro::waitFor(LocalDb::instance().open(QStringLiteral("de")));
    const QString pack = qvtest::sourcePath("assets/starter/de.json");
    // The import returns an error text, or nothing when it worked, hence the negated check below.
    const auto imported = importPackFile(LocalDb::instance().filePath(), pack, QStringLiteral("A1"), QFileInfo(pack).size());
    QVERIFY2(!imported, qPrintable(imported.value_or(QString())));
    f.server.on("pet_question", Reply::drop());
    f.server.on("pet_answer", Reply::drop());
    f.open();
    QTRY_VERIFY(f.state()->takesTaps());
    // A copy, so the checks below do not depend on what the state holds later.
    const PetQuestion q = *f.state()->question();
    QVERIFY(isOfflinePetToken(q.token()));
    QVERIFY(q.word().isEmpty());
    QVERIFY(!q.prompt().isEmpty());
    QCOMPARE(f.label("petCatchWord"), q.prompt());
    QCOMPARE(f.game->tiles().size(), q.optionTexts().size());
    QVERIFY(f.tapWhenReady(0));
    QTRY_COMPARE(f.state()->answered(), 1);
    // The server would count an answer even though its reply is dropped, so 0 means the game never
    // sent one. The answer shows up as a queued "learn" action for user 7 instead.
    QCOMPARE(f.server.count("pet_answer"), 0);
    QCOMPARE(f.queuedActions(7), QStringList { "learn" });
    QCOMPARE(f.handed.size(), 1);
    // The game is destroyed before the repository and the database are reset, so it is not left
    // running without them.
    f.game.reset();
    ContentRepository::resetInstance();
    LocalDb::resetInstance();
}

// Bottom and scale are linear in v: bottom = -80 + 120v and scale = 0.6 + 0.4v, so v = 0.5 gives
// -20 and 0.8. Opacity stays 1 up to v = 0.8 and then falls evenly to 0, so v = 0.9 gives 0.5.
void PetCatchGameTest::ballFlight_data()
{
    QTest::addColumn<double>("v");
    QTest::addColumn<double>("bottom");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("opacity");
    QTest::newRow("start, below the stage") << 0.0 << -80.0 << 0.6 << 1.0;
    QTest::newRow("half way") << 0.5 << -20.0 << 0.8 << 1.0;
    QTest::newRow("fade begins") << 0.8 << 16.0 << 0.92 << 1.0;
    QTest::newRow("fading") << 0.9 << 28.0 << 0.96 << 0.5;
    QTest::newRow("end, above the stage") << 1.0 << 40.0 << 1.0 << 0.0;
}

void PetCatchGameTest::ballFlight()
{
    QFETCH(double, v);
    QFETCH(double, bottom);
    QFETCH(double, scale);
    QFETCH(double, opacity);
    const PetCatchBall::Pose p = PetCatchBall::poseAt(v);
    // The values are compared with a small tolerance because steps such as 0.6 + 0.4 * 0.9 are not
    // exact in floating point.
    QVERIFY(qAbs(p.bottom - bottom) < 1e-9);
    QVERIFY(qAbs(p.scale - scale) < 1e-9);
    QVERIFY(qAbs(p.opacity - opacity) < 1e-9);
}

// The end of a game (four of five right) as the learner sees it, in Persian and English.
void PetCatchGameTest::allAnswersShowInTheSheet_data()
{
    QTest::addColumn<QString>("ui");
    QTest::addColumn<QSize>("window");
    // False means that all four tiles must be in view as the sheet opens; true lets the test
    // scroll to each one first.
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("1400 x 900") << "en" << QSize(1400, 900) << false;
    QTest::newRow("1400 x 900, Persian") << "fa" << QSize(1400, 900) << false;
    QTest::newRow("the window's minimum size") << "en" << QSize(420, 620) << true;
    QTest::newRow("the window's minimum size, Persian") << "fa" << QSize(420, 620) << true;
}

// The game as the pet home opens it, in its sheet over a window: each of the four answers can be
// seen (at the smallest window after scrolling to it) and the right one, tapped, wins the turn.
void PetCatchGameTest::allAnswersShowInTheSheet()
{
    QFETCH(QString, ui);
    QFETCH(QSize, window);
    QFETCH(bool, scrolls);
    CatchFixture f(ui, false);
    // The last tile is the right one, the one likeliest to be cut off at the bottom.
    f.server.on("pet_answer", Reply::ok(answerOf(true, 3)));
    QWidget host;
    // The fixture's open() is not used here, so the reading direction is set on the host window
    // instead.
    host.setLayoutDirection(ui == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
    host.resize(window);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    // Becomes null by itself if the game widget is deleted, so it never dangles.
    QPointer<PetCatchGame> game;
    // The builder writes to the local "game" by reference, and the QVERIFY after this call needs
    // it set, so it has to run before startDetached() returns.
    startDetached(showPetSheet(&host, [&](std::function<void()>) {
        game = new PetCatchGame(ui, PetLook { "fox", std::nullopt, std::nullopt, std::nullopt, std::nullopt, 3, "de" },
            [](const PetState &) {});
        return game.data();
    }));
    QVERIFY(game);
    QVERIFY(QTest::qWaitFor([&] { return game->state()->takesTaps() && game->tiles().size() == 4; }, 5000));
    qvtest::settleEventsAndLayouts();
    const QList<PetCatchTile *> tiles = game->tiles();
    // Climbs from a tile through its parents to the nearest scroll area; it stays null if there is
    // none, which the check below reports.
    QScrollArea *scroll = nullptr;
    for (QWidget *w = tiles.first(); w && !scroll; w = w->parentWidget())
        scroll = qobject_cast<QScrollArea *>(w);
    QVERIFY(scroll);
    for (PetCatchTile *tile : tiles) {
        QVERIFY(tile->height() > 20);
        // The box around the tiles must get the full height it needs at its width; a lower one
        // would squeeze the tiles.
        QCOMPARE(tile->parentWidget()->height(), tile->parentWidget()->heightForWidth(tile->parentWidget()->width()));
        if (scrolls)
            scroll->ensureWidgetVisible(tile, 0, 0);
        qvtest::settleEventsAndLayouts();
        // The visible region leaves out what parent widgets clip, so it equals the tile's own
        // rectangle only if no edge is cut off.
        QVERIFY2(tile->visibleRegion().boundingRect() == tile->rect(), qPrintable(tile->objectName()));
    }
    PetCatchTile *right = tiles.at(3);
    // The loop may have left the view elsewhere, so the tile is brought back before the click.
    scroll->ensureWidgetVisible(right, 0, 0);
    qvtest::settleEventsAndLayouts();
    QTest::mouseClick(right, Qt::LeftButton);
    QTRY_COMPARE(game->state()->score(), 1);
    // Ends the sheet while its host window, a local variable, still exists.
    for (ModalOverlay *o : ModalOverlay::openOn(&host))
        o->finish();
}

// Plays "rrrwr" to the end in both languages and saves a picture of each. Only the phase and the
// existence of the file are checked; how the screen looks is not compared with anything.
void PetCatchGameTest::endScreens()
{
    for (const char *lang : { "fa", "en" }) {
        // A new fixture for each language: its destructor puts the UI back to English before the
        // next one starts.
        CatchFixture f(QString::fromLatin1(lang));
        for (const char a : QByteArray("rrrwr"))
            f.server.enqueue("pet_answer", Reply::ok(answerOf(a == 'r', a == 'r' ? 0 : 1)));
        for (int turn = 0; turn < 5; ++turn) {
            QVERIFY(f.tapWhenReady(0));
            QTRY_COMPARE(f.state()->answered(), turn + 1);
            // After the fifth turn this step leads to the end screen instead of another question.
            f.state()->timers().advance(PetCatchGameState::kPauseMs);
        }
        QCOMPARE(f.state()->phase(), PetCatchGameState::Phase::end);
        qvtest::settleEventsAndLayouts();
        QVERIFY(QFile::exists(qvtest::saveScreenshot(f.game.get(), "pet_catch_end", QString::fromLatin1(lang), QSize(560, 560))));
    }
}

QV_TEST(PetCatchGameTest)
#include "pet_catch_game_test.moc"
