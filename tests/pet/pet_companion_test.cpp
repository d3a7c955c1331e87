/*
 * Checks how the pet companion reacts to right and wrong answers: the buddy's mood and clip, the
 * bubble's phrase and the mascot's reaction. The state classes are fed a running answer count with
 * a verdict, and the letters they yield are joined and compared with an expected string. The
 * widget tests script the server's pet_state reply and wait until the loaded pet replaces the
 * built-in panda. Hide time, test-run flag, languages and layout direction are process-wide, so a
 * test that changes one has to put it back.
 */
#include "core/ui_language_state.h"
#include "pet_fixture.h"
#include "pet_screens/pet_screens_pages.h"
#include "praise_letters.h"
#include "support/qv_test.h"
#include "ui/kit/kit_style.h"
#include "ui/learning/pet_drawing/pet_avatar.h"
#include "ui/speech/pet_praise_bubble.h"
#include "ui/ui_language.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

using namespace pettest;
using namespace praisetest;
using namespace std::chrono_literals;

namespace {

// The test-run flag put back after a test turned it.
struct TestRunScope {
    // The destructor passes nullopt whatever was set before, so two scopes are used one after the
    // other and not nested: the end of an inner one would drop the outer one's setting too.
    explicit TestRunScope(bool on) { kit::MotionSettings::instance().setTestRunForTest(on); }
    ~TestRunScope() { kit::MotionSettings::instance().setTestRunForTest(std::nullopt); }
};

} // namespace

class PetCompanionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls cleanup after each test function and each data row, also after a failed one.
    // The hide time is static, so without this the 30 ms or 400 ms set by a bubble test would
    // carry over to the tests that follow.
    void cleanup() { PetPraiseBubbleState::setHideAfter(3800ms); }
    void buddyFollowsTheStreaks_data();
    void buddyFollowsTheStreaks();
    void bubbleListsFollowTheAnswers_data();
    void bubbleListsFollowTheAnswers();
    void bubbleRepeatsALineOnlyOnceItWentAway();
    void newEventReplacesTheLineAndRestartsItsTime();
    void phraseReadsLeftToRightOnRightToLeftPages();
    void mascotReactions_data();
    void mascotReactions();
    void mascotBeforeAnyPetThenTheLoadedOne_data();
    void mascotBeforeAnyPetThenTheLoadedOne();
    void buddyDrawsTheLoadedPet();
};

void PetCompanionTest::buddyFollowsTheStreaks_data()
{
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QString>("moods");
    QTest::addColumn<QString>("clips");
    // Moods: o ok, h happy, d sad. Clips: r a small cheer, s a big one, w a dismayed one.
    QTest::newRow("nine right") << "RRRRRRRRR"
                                << "ohhhhhhhh"
                                << "rrsrrsrrs";
    // One wrong answer gives ok and the second in a row sad; the first right one then goes back to
    // ok and the second gives happy. So the mood needs two equal answers in a row to leave ok,
    // while the clip follows from the first one.
    QTest::newRow("two wrong, then right") << "WWRR"
                                           << "odoh"
                                           << "wwrr";
    // The big cheer comes on the third right answer in a row. Here the wrong answer drops a streak
    // of two, so the cheer waits for answer 6 instead of coming on answer 4, the third right one
    // in total.
    QTest::newRow("a wrong answer starts the streak again") << "RRWRRR"
                                                            << "ohoohh"
                                                            << "rrwrrs";
    QTest::newRow("wrong all along") << "WWW"
                                     << "odd"
                                     << "www";
}

void PetCompanionTest::buddyFollowsTheStreaks()
{
    QFETCH(QString, answers);
    QFETCH(QString, moods);
    QFETCH(QString, clips);
    PetAnswerBuddyState buddy;
    QCOMPARE(buddy.mood(), QStringLiteral("ok"));
    QCOMPARE(buddy.trigger(), (PetReaction { 0, QStringLiteral("blink") }));
    QString seenMoods, seenClips;
    int count = 0;
    for (const bool right : answersOf(answers)) {
        // The pre-increment makes the first call report one answer, not zero. Each new answer also
        // raises the trigger's counter by one, so count and counter stay equal through the loop.
        QVERIFY(buddy.setAnswers(++count, right));
        QCOMPARE(buddy.trigger().counter, count);
        seenMoods += buddy.mood() == QLatin1String("happy") ? QStringLiteral("h")
            : buddy.mood() == QLatin1String("sad")          ? QStringLiteral("d")
                                                            : QStringLiteral("o");
        seenClips += clipListLetter(buddy.trigger().clip);
        // The same count again, or none, is no new answer.
        QVERIFY(!buddy.setAnswers(count, !right));
        QCOMPARE(buddy.trigger().counter, count);
    }
    QCOMPARE(seenMoods, moods);
    QCOMPARE(seenClips, clips);
    QVERIFY(!buddy.setAnswers(0, true));
}

void PetCompanionTest::bubbleListsFollowTheAnswers_data()
{
    QTest::addColumn<bool>("encourage");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QString>("lists");
    QTest::newRow("nine right: a streak line on the 3rd, 6th, 9th") << false << "RRRRRRRRR"
                                                                    << "ppsppspps";
    QTest::newRow("a wrong answer comforts and ends the streak") << false << "RRWRRR"
                                                                 << "ppcpps";
    QTest::newRow("encouragement whatever the verdict") << true << "WRWW"
                                                        << "eeee";
}

void PetCompanionTest::bubbleListsFollowTheAnswers()
{
    QFETCH(bool, encourage);
    QFETCH(QString, answers);
    QFETCH(QString, lists);
    PetPraiseBubbleState bubble(encourage);
    // lastCorrect is true before the first answer, and an encouraging bubble keeps it true after a
    // wrong one, which is why the check in the loop reads encourage || right.
    QVERIFY(bubble.lastCorrect());
    QString seen;
    int count = 0;
    for (const bool right : answersOf(answers)) {
        QVERIFY(bubble.setEvent(++count, right));
        seen += listLetter(bubble.list());
        QVERIFY(bubble.line());
        QVERIFY(wordToastPhrases(*bubble.list()).contains(*bubble.line()));
        QCOMPARE(bubble.lastCorrect(), encourage || right);
    }
    QCOMPARE(seen, lists);
}

void PetCompanionTest::bubbleRepeatsALineOnlyOnceItWentAway()
{
    PetPraiseBubbleState::setHideAfter(30ms);
    // One seed can not show that a repeat is allowed, as its third pick may happen to be another
    // line. The test collects over the seeds and asks for at least one repeat, while the ban on
    // repeating a shown line is checked for each seed.
    bool repeatedAfterHiding = false;
    for (quint32 seed = 0; seed < 40; ++seed) {
        // Wrong answers all along: every pick comes from the comfort lines.
        PetPraiseBubbleState bubble;
        bubble.setRandomSeed(seed);
        bubble.setEvent(1, false);
        const WordToastPhrase first = *bubble.line();
        // While it is shown the next pick is another line.
        bubble.setEvent(2, false);
        QVERIFY2(!(*bubble.line() == first), qPrintable(QStringLiteral("seed %1").arg(seed)));
        const WordToastPhrase second = *bubble.line();
        QTRY_VERIFY(!bubble.line());
        QVERIFY(!bubble.list());
        bubble.setEvent(3, false);
        repeatedAfterHiding = repeatedAfterHiding || *bubble.line() == second;
    }
    QVERIFY(repeatedAfterHiding);
}

void PetCompanionTest::newEventReplacesTheLineAndRestartsItsTime()
{
    // The two limits below do not meet: the second answer comes with less than 250 ms of the 400
    // left, and more than 300 must be left right after it, which holds only if the timer started
    // anew.
    PetPraiseBubbleState::setHideAfter(400ms);
    PetPraiseBubbleState bubble;
    QSignalSpy changed(&bubble, &PetPraiseBubbleState::changed);
    bubble.setEvent(1, true);
    QCOMPARE(listLetter(bubble.list()), QStringLiteral("p"));
    // Wait until most of its time has passed, then answer again.
    QTRY_VERIFY(bubble.hideTimerActive() && bubble.hideTimerRemainingMs() < 250);
    bubble.setEvent(2, false);
    QCOMPARE(listLetter(bubble.list()), QStringLiteral("c"));
    QVERIFY(bubble.hideTimerRemainingMs() > 300);
    QCOMPARE(changed.count(), 2);
    QTRY_VERIFY(!bubble.line());
    QCOMPARE(changed.count(), 3);
}

void PetCompanionTest::phraseReadsLeftToRightOnRightToLeftPages()
{
    // An English learner with a Persian UI ("Great!" over its meaning ...).
    const QString uiBefore = uiLanguageCode();
    const Qt::LayoutDirection directionBefore = QGuiApplication::layoutDirection();
    setUiLanguageCode(QStringLiteral("fa"));
    UiLanguageState::instance().setLearnLangCode(QStringLiteral("en"));
    // Builds a fresh bubble after the direction is set, since a widget takes the application's
    // direction. With seed 5 in both calls the same phrase is picked, so the pictures can differ
    // through the direction alone.
    const auto bubbleImage = [](Qt::LayoutDirection direction) {
        // As the app sets it for Persian.
        QGuiApplication::setLayoutDirection(direction);
        PetPraiseBubble bubble;
        bubble.setRandomSeed(5);
        bubble.resize(400, 80);
        bubble.setEvent(1, true);
        bubble.resize(400, bubble.heightForWidth(400));
        QImage image(bubble.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        bubble.render(&image);
        // The phrase's line, above its Persian meaning.
        QRect phrase = bubble.bubbleRect().toAlignedRect();
        // Keeps 9 pixels plus one line of the phrase font from the top of the bubble. The Persian
        // meaning below is cut off, so its place has no say in the comparison.
        phrase.setHeight(9 + QFontMetrics(kit::font(15, 800)).height());
        return image.copy(phrase);
    };
    const QImage ltr = bubbleImage(Qt::LeftToRight);
    const QImage rtl = bubbleImage(Qt::RightToLeft);
    // Put back before the checks: a failing QCOMPARE returns from the function at once, and code
    // after it would not run.
    QGuiApplication::setLayoutDirection(directionBefore);
    UiLanguageState::instance().setLearnLangCode(QStringLiteral("de"));
    setUiLanguageCode(uiBefore);
    // Two null images compare equal, so an empty crop would pass the next check unnoticed.
    QVERIFY(!ltr.isNull());
    // The same picture: the mark stays at the end of the phrase on a right-to-left page.
    QCOMPARE(rtl, ltr);
}

void PetCompanionTest::mascotReactions_data()
{
    QTest::addColumn<int>("reaction");
    QTest::addColumn<QString>("mood");
    QTest::newRow("cheer") << int(QuoriReaction::cheer) << "happy";
    QTest::newRow("calm") << int(QuoriReaction::calm) << "ok";
    QTest::newRow("sorry") << int(QuoriReaction::sorry) << "sad";
}

void PetCompanionTest::mascotReactions()
{
    QFETCH(int, reaction);
    QFETCH(QString, mood);
    const auto r = QuoriReaction(reaction);
    {
        // A test run plays no clip.
        TestRunScope testRun(true);
        // In a test run the mood is still set, but scheduleReaction leaves nothing pending and the
        // trigger stays at its first value, counter 0 with blink.
        PetMascotState state(r);
        QCOMPARE(state.mood(), mood);
        state.scheduleReaction();
        QVERIFY(!state.reactionPending());
        QCOMPARE(state.trigger(), (PetReaction { 0, QStringLiteral("blink") }));
    }
    TestRunScope testRun(false);
    // The state starts in a different reaction, so that setReaction has a change to act on: cheer
    // and sorry start from calm, calm starts from cheer.
    const QuoriReaction other = r == QuoriReaction::calm ? QuoriReaction::cheer : QuoriReaction::calm;
    PetMascotState state(other);
    state.setReaction(r);
    QCOMPARE(state.mood(), mood);
    QVERIFY(state.reactionPending());
    QTRY_COMPARE(state.trigger().counter, 1);
    QVERIFY(PetMascotState::clipsOf(r).contains(state.trigger().clip));
    // The same reaction again schedules nothing; scheduling again replaces a pending clip.
    state.setReaction(r);
    QVERIFY(!state.reactionPending());
    // Two calls, one clip: the counter goes from 1 to 2 and nothing stays pending, where two
    // queued clips would have ended at 3.
    state.scheduleReaction();
    state.scheduleReaction();
    QTRY_COMPARE(state.trigger().counter, 2);
    QVERIFY(!state.reactionPending());
}

void PetCompanionTest::mascotBeforeAnyPetThenTheLoadedOne_data()
{
    QTest::addColumn<bool>("token");
    QTest::newRow("signed in with a token") << true;
    QTest::newRow("no session token") << false;
}

void PetCompanionTest::mascotBeforeAnyPetThenTheLoadedOne()
{
    QFETCH(bool, token);
    Fixture f;
    if (!token)
        ApiClient::instance().setToken(std::nullopt);
    AppState::instance().setUserAndNotify(userRecord(7));
    f.server.on("pet_state",
        Reply::ok(petWith({ { "stage", 2 }, { "name", "Momo" }, { "look", QJsonObject { { "species", "fox" } } } })));
    QWidget window;
    window.resize(300, 300);
    // Owned by the window, which is declared after the fixture and so destroyed first, mascot
    // included, before the fixture takes its server down.
    auto *mascot = new PetMascot(QuoriReaction::sorry, 120, &window);
    // Before any pet: a stage-4 panda in the mood of the reaction, silent, taking no touches.
    PetAvatarLook look = mascot->look();
    QCOMPARE(look.stage, 4);
    QCOMPARE(look.species.value_or(QString()), QStringLiteral("panda"));
    QCOMPARE(look.mood, QStringLiteral("sad"));
    QCOMPARE(look.size, 120.0);
    QVERIFY(look.silent);
    QVERIFY(look.noTouch);
    QCOMPARE(look.frameCap, 30);
    QVERIFY(look.pauseOffscreen);
    QCOMPARE(look.language, QStringLiteral("de"));
    QVERIFY(!mascot->avatar()->isInteractive());
    QCOMPARE(f.server.count("pet_state"), 0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (!token) {
        // Without a session nothing is asked once the first frame is out; the panda stays.
        QCoreApplication::processEvents();
        QVERIFY(f.server.waitDelivered());
        QVERIFY(!PetStore::instance().loading());
        QCOMPARE(f.server.count("pet_state"), 0);
        QCOMPARE(mascot->look().stage, 4);
        return;
    }
    // The reply arrives through the event loop, so the look is polled. The mood stays sad, as it
    // comes from the reaction and not from the loaded pet.
    QTRY_COMPARE(mascot->look().stage, 2);
    look = mascot->look();
    QCOMPARE(look.species.value_or(QString()), QStringLiteral("fox"));
    QCOMPARE(look.name.value_or(QString()), QStringLiteral("Momo"));
    QCOMPARE(look.mood, QStringLiteral("sad"));
    QCOMPARE(f.server.count("pet_state"), 1);
    // A new reaction changes the mood; the test run plays no clip.
    mascot->setReaction(QuoriReaction::cheer);
    QCOMPARE(mascot->look().mood, QStringLiteral("happy"));
    QCOMPARE(mascot->state()->trigger().counter, 0);
    // The fixture drops the store: the load has ended by then.
    QTRY_VERIFY(!PetStore::instance().loading());
}

void PetCompanionTest::buddyDrawsTheLoadedPet()
{
    Fixture f;
    AppState::instance().setUserAndNotify(userRecord(7));
    f.server.on("pet_state", Reply::ok(petWith({ { "stage", 3 }, { "look", QJsonObject { { "species", "cat" } } } })));
    QWidget window;
    auto *buddy = new PetAnswerBuddy(48, &window);
    QCOMPARE(buddy->avatar()->look().stage, 4);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(buddy->avatar()->look().stage, 3);
    QCOMPARE(buddy->avatar()->look().species.value_or(QString()), QStringLiteral("cat"));
    QCOMPARE(buddy->avatar()->look().size, 48.0);
    QVERIFY(buddy->avatar()->look().noTouch);
    QVERIFY(!buddy->avatar()->look().pauseOffscreen);
    buddy->setAnswers(1, false);
    buddy->setAnswers(2, false);
    QCOMPARE(buddy->avatar()->look().mood, QStringLiteral("sad"));
    QCOMPARE(buddy->avatar()->look().reaction->counter, 2);
    QTRY_VERIFY(!PetStore::instance().loading());
}

QV_TEST(PetCompanionTest)
#include "pet_companion_test.moc"
