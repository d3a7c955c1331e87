#include "pet_home_fixture.h"
#include "pet_screens/pet_catch_game.h"
#include "pet_screens/pet_lesson_page.h"
#include "support/qv_test.h"
#include "ui/texts/text_lookup.h"

#include <QSignalSpy>

using namespace pettest;

// The pet home's state: loading, speech, care actions with their reactions and delays, offline
// care, sheets, leaving, small talk, the weather city and the timers' end.
class PetHomeStateTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void guestMakesNoServerCall();
    void storedPetShowsBeforeTheServerAnswers();
    void failedFetchWithNothingStored();
    void storedPetWhenOffline_data();
    void storedPetWhenOffline();
    void lateAnswerChangesNothing_data();
    void lateAnswerChangesNothing();
    void sayReplacesAndClears();
    void bubbleCaptionHiddenWhenTheUiSpeaksThePetsLanguage_data();
    void bubbleCaptionHiddenWhenTheUiSpeaksThePetsLanguage();
    void petTextsInThePersianHome_data();
    void petTextsInThePersianHome();
    void quickCareRunsEveryStepApart();
    void feedReactions_data();
    void feedReactions();
    void washAlreadyCleanShowsNoToast();
    void throwsBackflipEveryThird();
    void tapsOfALearnerAndAGuest_data();
    void tapsOfALearnerAndAGuest();
    void dropWhileAWashWaitsDoesNothing();
    void offlineCareRefusesWhatTheServerWould_data();
    void offlineCareRefusesWhatTheServerWould();
    void offlineGiftSaysItOpensOnline();
    void gamesGoToTheGardenBeforeTheSheet();
    void lessonResultWithoutGrowthCelebratesNothing();
    void growthCelebrates();
    void leaveWithoutShellCallbackOnlyCloses();
    void sceneTapWhileAsleepWalksNowhere();
    void smallTalkWaitsForSheetsAndBubbles();
    void noTimerAfterThePageCloses();
    void citySearch_data();
    void citySearch();
    void automaticButtonClearsTheCity();
    void storedCityLoadsItsWeather();
    void soundSwitchStoresOff();
};

void PetHomeStateTest::guestMakesNoServerCall()
{
    HomeFixture f(false);
    qvtest::awaitTask(f.state->refresh());
    QVERIFY(f.server.requests().isEmpty());
    QVERIFY(!f.state->isSignedIn());
    QCOMPARE(f.state->bubbleView().main, textFor("pet_say_guest"));
    QVERIFY(f.state->actionBar().isEmpty());
    QVERIFY(!f.state->smallTalkTimerActive());
    QVERIFY(f.state->avatarLook(10).locked);
}

void PetHomeStateTest::storedPetShowsBeforeTheServerAnswers()
{
    HomeFixture f;
    f.store().publish(PetState(named("Stored")));
    f.server.on("pet_state", Reply::ok(named("Fresh")).heldBack());
    QStringList names;
    connect(f.state.get(), &PetHomePageState::changed, f.state.get(),
        [&] { names << (f.state->pet() ? f.state->pet()->name() : QString()); });
    bool done = false;
    auto run = [&]() -> QCoro::Task<void> {
        co_await f.state->refresh();
        done = true;
    };
    auto task = run();
    QTRY_COMPARE(f.server.count("pet_state"), 1);
    QCOMPARE(f.state->pet()->name(), QStringLiteral("Stored"));
    f.server.releaseHeld();
    QTRY_VERIFY(done);
    QCOMPARE(f.state->pet()->name(), QStringLiteral("Fresh"));
    QCOMPARE(names.first(), QStringLiteral("Stored"));
    QVERIFY(f.state->smallTalkTimerActive());
}

void PetHomeStateTest::failedFetchWithNothingStored()
{
    HomeFixture f;
    f.server.on("pet_state", Reply::fail("boom", 500));
    qvtest::awaitTask(f.state->refresh());
    QVERIFY(!f.state->pet());
    QVERIFY(f.state->loadFailed());
    QCOMPARE(f.state->bubbleView().main, textFor("pet_load_error"));
    QVERIFY(f.state->actionBar().isEmpty());
}

void PetHomeStateTest::storedPetWhenOffline_data()
{
    QTest::addColumn<bool>("restart");
    QTest::addColumn<bool>("cached");
    QTest::addColumn<bool>("fedOffline");
    QTest::newRow("restarted, nothing cached") << true << false << false;
    QTest::newRow("restarted, cached") << true << true << false;
    QTest::newRow("restarted, cached answer older than an offline feed") << true << true << true;
    QTest::newRow("reopened, cached answer older than an offline feed") << false << true << true;
    QTest::newRow("restarted, offline feed, nothing cached") << true << false << true;
}

// The pet was fetched once; then the server is gone. The page opened again (after a restart of
// the app or not) shows the pet kept on the device, with its rooms and care actions, and what was
// done offline since, never the response cache's older answer.
void PetHomeStateTest::storedPetWhenOffline()
{
    QFETCH(bool, restart);
    QFETCH(bool, cached);
    QFETCH(bool, fedOffline);
    HomeFixture f;
    f.load(carePet(40, 50, 80, { { "name", "Kiwi" }, { "grew_from", 1 }, { "stage", 2 } }));
    QCOMPARE(f.state->pet()->name(), QStringLiteral("Kiwi"));
    f.server.setDefault(Reply::drop());
    f.server.on("pet_state", Reply::drop());
    f.server.on("pet_feed", Reply::drop());
    if (fedOffline)
        QVERIFY(!run(PetService::feed("tea")).failed());
    const double food = f.store().state()->need("food");
    QCOMPARE(food > 40, fedOffline);
    if (!cached)
        ApiClient::instance().clearCache();
    if (restart)
        PetStore::resetInstance();
    f.state = std::make_unique<PetHomePageState>();
    f.state->timers().setManual(true);
    f.state->setContext(&f.host);
    f.state->setSoundHook([&f](const QString &s) { f.sounds << s; });
    const int confetti = f.state->confetti();
    f.sounds.clear();
    qvtest::awaitTask(f.state->refresh());
    QVERIFY(f.state->pet());
    QVERIFY(!f.state->loadFailed());
    QCOMPARE(f.state->pet()->name(), QStringLiteral("Kiwi"));
    QCOMPARE(f.state->pet()->need("food"), food);
    QVERIFY(!f.state->actionBar().isEmpty());
    f.state->setRoom("kitchen");
    QVERIFY(!f.state->actionBar().isEmpty());
    // The growth in the first answer is not celebrated again by an old copy of it.
    QCOMPARE(f.state->confetti(), confetti);
    QVERIFY(!f.sounds.contains("level"));
}

void PetHomeStateTest::lateAnswerChangesNothing_data()
{
    setUiLanguageCode("en");
    QTest::addColumn<bool>("userSwitch");
    QTest::newRow("page left") << false;
    QTest::newRow("another user") << true;
}

void PetHomeStateTest::lateAnswerChangesNothing()
{
    QFETCH(bool, userSwitch);
    HomeFixture f;
    f.server.on("pet_state", Reply::ok(named("Late")).heldBack());
    bool done = false;
    auto run = [&]() -> QCoro::Task<void> {
        co_await f.state->refresh();
        done = true;
    };
    auto task = run();
    QTRY_COMPARE(f.server.count("pet_state"), 1);
    if (userSwitch)
        AppState::instance().setUserAndNotify(userRecord(8));
    else
        f.state->setActive(false);
    QSignalSpy changed(f.state.get(), &PetHomePageState::changed);
    f.server.releaseHeld();
    QTRY_VERIFY(done);
    QVERIFY(!f.state->pet());
    QCOMPARE(changed.count(), 0);
    QVERIFY(!f.state->smallTalkTimerActive());
}

void PetHomeStateTest::sayReplacesAndClears()
{
    HomeFixture f;
    f.state->say("one", "eins", 6000);
    f.advance(1000);
    f.state->say("two", "zwei", 6000);
    QCOMPARE(f.bubbleLine(), QStringLiteral("two"));
    f.advance(5999);
    QCOMPARE(f.bubbleLine(), QStringLiteral("two"));
    f.advance(1);
    QVERIFY(!f.state->bubble());
}

void PetHomeStateTest::bubbleCaptionHiddenWhenTheUiSpeaksThePetsLanguage_data()
{
    setUiLanguageCode("en");
    QTest::addColumn<QString>("ui");
    QTest::addColumn<bool>("captionShown");
    QTest::newRow("German UI, German pet") << "de" << false;
    QTest::newRow("Persian UI") << "fa" << true;
}

void PetHomeStateTest::bubbleCaptionHiddenWhenTheUiSpeaksThePetsLanguage()
{
    QFETCH(QString, ui);
    QFETCH(bool, captionShown);
    HomeFixture f;
    setUiLanguageCode(ui);
    f.load(carePet(50, 50, 80, { { "wants", QJsonObject { { "code", "play" } } } }));
    const PetHomePageState::BubbleView v = f.state->bubbleView();
    QCOMPARE(v.main, petLineForUi(petLine("de", "play", f.state->pet()->stage()), ui));
    QCOMPARE(!v.sub.isEmpty(), captionShown);
    QVERIFY(v.actionable);
    // A said line hides the idle action until it ends.
    f.state->say("hallo", "salam", 1000);
    QVERIFY(!f.state->bubbleView().actionable);
    f.state->onBubbleTap();
    QCOMPARE(f.state->room(), QStringLiteral("home"));
}

void PetHomeStateTest::petTextsInThePersianHome_data()
{
    QTest::addColumn<QString>("ui");
    QTest::addColumn<int>("stage");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("shownName");
    QTest::newRow("Persian, a hatchling laughs in Persian letters") << "fa" << 1 << "Quori" << "هی‌هی!" << "کوئوری";
    QTest::newRow("Persian, no name given") << "fa" << 1 << "" << "هی‌هی!" << "کوئوری";
    QTest::newRow("Persian, a grown pet speaks German") << "fa" << 4 << "Kiwi" << "Mir geht es gut!" << "Kiwi";
    QTest::newRow("English") << "en" << 1 << "Quori" << "Hihi!" << "Quori";
    QTest::newRow("German") << "de" << 2 << "" << "Hihi!" << "Quori";
}

// The idle happy line of a pet aged 0 days and the name its home shows.
void PetHomeStateTest::petTextsInThePersianHome()
{
    QFETCH(QString, ui);
    QFETCH(int, stage);
    QFETCH(QString, name);
    QFETCH(QString, line);
    QFETCH(QString, shownName);
    HomeFixture f;
    setUiLanguageCode(ui);
    QJsonObject pet = carePet(90, 90, 90, { { "stage", stage }, { "age_days", 0 } });
    if (name.isEmpty())
        pet.remove("name");
    else
        pet.insert("name", name);
    f.load(pet);
    QCOMPARE(withoutZwnj(f.state->bubbleView().main), withoutZwnj(line));
    QCOMPARE(f.state->avatarLook(10).name, std::optional<QString>(shownName));
}

void PetHomeStateTest::quickCareRunsEveryStepApart()
{
    HomeFixture f;
    f.load(carePet(40, 50, 30, { { "gift_ready", true } }));
    f.server.clearLog();
    f.server.on("pet_gift", Reply::ok(carePet(40, 50, 30, { { "gift", "kite" } })));
    f.server.on("pet_feed", Reply::ok(carePet(70, 50, 30, { { "right", true } })));
    f.server.on("pet_wash", Reply::ok(carePet(70, 100, 30)));
    f.server.on("pet_sleep", Reply::ok(carePet(70, 100, 30, { { "asleep", true } })));
    bool done = false;
    auto run = [&]() -> QCoro::Task<void> {
        co_await f.state->quickCare();
        done = true;
    };
    auto task = run();
    QVERIFY(f.state->quickCareRunning());
    // Each pause starts when the step's answer has come back: time moves only once it runs.
    QTRY_COMPARE(f.sent(), QStringList { "pet_gift" });
    QTRY_VERIFY(f.state->pausing());
    f.advance(1399);
    QVERIFY(f.server.waitDelivered());
    QCOMPARE(f.server.count("pet_feed"), 0);
    f.advance(1);
    QTRY_COMPARE(f.server.count("pet_feed"), 1);
    QCOMPARE(f.server.last("pet_feed").json(), (QJsonObject { { "food", "tea" } }));
    QTRY_VERIFY(f.state->pausing());
    f.advance(1400);
    QTRY_COMPARE(f.server.count("pet_wash"), 1);
    QTRY_VERIFY(f.state->pausing());
    f.advance(1400);
    QTRY_COMPARE(f.server.count("pet_sleep"), 1);
    QTRY_VERIFY(f.state->pausing());
    QVERIFY(!done);
    f.advance(1400);
    QTRY_VERIFY(done);
    QCOMPARE(f.sent(), (QStringList { "pet_gift", "pet_feed", "pet_wash", "pet_sleep" }));
    QVERIFY(!f.state->quickCareRunning());
    // The pet went to sleep: the last words are the goodnight, not the end text.
    QCOMPARE(f.bubbleSub(), textFor("pet_say_goodnight"));
}

void PetHomeStateTest::feedReactions_data()
{
    setUiLanguageCode("en");
    QTest::addColumn<QString>("want");
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("clip");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("sub");
    QTest::addColumn<QString>("sound");
    QTest::newRow("right food") << "tea" << Reply::ok(carePet(70, 50, 80, { { "right", true } })) << "chew" << yumLine("de")
                                << textFor("pet_yum") << "yum";
    QTest::newRow("wrong food, tea wanted") << "tea" << Reply::ok(carePet(60, 50, 80, { { "right", false } })) << "yuck"
                                            << foodWishLine("tea") << textFor("pet_food_wrong") << "wrong";
    QTest::newRow("wrong food, nothing wanted") << "" << Reply::ok(carePet(60, 50, 80)) << "yuck" << textFor("pet_food_wrong")
                                                << textFor("pet_food_wrong") << "wrong";
    QTest::newRow("not hungry") << "tea" << Reply::fail("full", 400, "pet_not_hungry") << "shakeNo" << textFor("pet_full") << ""
                                << "full";
}

void PetHomeStateTest::feedReactions()
{
    QFETCH(QString, want);
    QFETCH(Reply, reply);
    QFETCH(QString, clip);
    QFETCH(QString, line);
    QFETCH(QString, sub);
    QFETCH(QString, sound);
    HomeFixture f;
    QJsonObject pet = carePet(50, 50, 80);
    pet.insert("food", QJsonObject { { "want", want }, { "options", QJsonArray { "tea", "pie" } } });
    f.load(pet);
    f.server.on("pet_feed", reply);
    qvtest::awaitTask(f.state->feed("pie"));
    QCOMPARE(f.state->reaction().clip, clip);
    QCOMPARE(f.bubbleLine(), line);
    QCOMPARE(f.bubbleSub(), sub);
    QVERIFY(!f.state->busy());
    f.advance(2000);
    QVERIFY(f.sounds.contains(sound));
    if (clip == QLatin1String("chew"))
        QCOMPARE(f.state->reaction().clip, QStringLiteral("cheer"));
}

void PetHomeStateTest::washAlreadyCleanShowsNoToast()
{
    HomeFixture f;
    f.load(carePet(50, 50, 80));
    f.server.on("pet_wash", Reply::fail("clean", 400, "pet_clean_already"));
    qvtest::awaitTask(f.state->wash());
    QCOMPARE(f.state->reaction().clip, QStringLiteral("shakeNo"));
    QCOMPARE(f.bubbleLine(), textFor("pet_clean_already"));
    QVERIFY(f.host.findChildren<Toast *>().isEmpty());
}

void PetHomeStateTest::throwsBackflipEveryThird()
{
    HomeFixture f;
    f.load(carePet(50, 50, 80));
    f.state->setRoom("garden");
    f.server.on("pet_note", Reply::ok(carePet(50, 50, 80, { { "name", "Played" } })));
    QStringList clips;
    for (int i = 1; i <= 6; ++i) {
        f.random = i % 2 ? 0.0 : 1.0;
        f.state->throwBall();
        QCOMPARE(f.state->ballThrows(), i);
        QCOMPARE(f.state->walkTarget().x, f.state->ballX());
        QVERIFY(std::abs(f.state->ballX()) <= 26);
        f.advance(750);
        clips << f.state->reaction().clip;
        if (i == 3)
            QTRY_COMPARE(f.server.count("pet_note"), 1);
    }
    QCOMPARE(clips, (QStringList { "hop", "hop", "backflip", "hop", "hop", "backflip" }));
    QTRY_COMPARE(f.server.count("pet_note"), 2);
    QCOMPARE(f.server.last("pet_note").json(), (QJsonObject { { "event", "play" } }));
}

void PetHomeStateTest::tapsOfALearnerAndAGuest_data()
{
    setUiLanguageCode("en");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QStringList>("subs");
    QTest::newRow("learner: taps 3, 6, 9, 12")
        << true << QStringList { "", "", "pet_tap_2", "", "", "pet_tap_3", "", "", "pet_tap_4", "", "", "pet_tap_1" };
    QTest::newRow("guest cycles") << false << QStringList { "pet_guest_tap_1", "pet_guest_tap_2", "pet_guest_tap_3", "pet_guest_tap_1" };
}

void PetHomeStateTest::tapsOfALearnerAndAGuest()
{
    QFETCH(bool, signedIn);
    QFETCH(QStringList, subs);
    HomeFixture f(signedIn);
    if (signedIn)
        f.load(carePet(50, 50, 80));
    for (const QString &key : subs) {
        f.advance(3000); // the last line has gone
        f.state->onPetTap();
        if (key.isEmpty())
            QVERIFY(!f.state->bubble());
        else if (signedIn)
            QCOMPARE(f.bubbleSub(), textFor(key));
        else
            QCOMPARE(f.bubbleLine(), textFor(key));
    }
}

void PetHomeStateTest::dropWhileAWashWaitsDoesNothing()
{
    HomeFixture f;
    f.load(carePet(50, 50, 80));
    f.server.on("pet_wash", Reply::ok(carePet(50, 100, 80)).heldBack());
    f.state->onDrop(QStringLiteral("🧼"));
    QTRY_COMPARE(f.server.count("pet_wash"), 1);
    QVERIFY(f.state->busy());
    f.state->onDrop(QStringLiteral("tea"));
    QCOMPARE(f.server.releaseHeld(), 1);
    QTRY_VERIFY(!f.state->busy());
    QVERIFY(f.server.waitDelivered());
    QCOMPARE(f.server.count("pet_feed"), 0);
}

void PetHomeStateTest::offlineCareRefusesWhatTheServerWould_data()
{
    setUiLanguageCode("en");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("clip");
    QTest::addColumn<QString>("line");
    QTest::newRow("feed at food 90") << "feed" << "shakeNo" << textFor("pet_full");
    QTest::newRow("wash at clean 95") << "wash" << "shakeNo" << textFor("pet_clean_already");
}

void PetHomeStateTest::offlineCareRefusesWhatTheServerWould()
{
    QFETCH(QString, action);
    QFETCH(QString, clip);
    QFETCH(QString, line);
    HomeFixture f;
    f.load(carePet(90, 95, 80));
    f.server.on("pet_feed", Reply::drop());
    f.server.on("pet_wash", Reply::drop());
    if (action == "feed")
        qvtest::awaitTask(f.state->feed("tea"));
    else
        qvtest::awaitTask(f.state->wash());
    QCOMPARE(f.state->reaction().clip, clip);
    QCOMPARE(f.bubbleLine(), line);
    QVERIFY(f.queuedActions(7).isEmpty());
    QVERIFY(f.host.findChildren<Toast *>().isEmpty());
}

void PetHomeStateTest::offlineGiftSaysItOpensOnline()
{
    HomeFixture f;
    f.load(carePet(50, 50, 80, { { "gift_ready", true } }));
    f.server.on("pet_gift", Reply::drop());
    qvtest::awaitTask(f.state->openGift());
    QVERIFY(f.bubbleLine().endsWith(textFor("pet_gift_offline")));
    QVERIFY(!f.bubbleLine().contains(textFor("pet_gift_ball")));
    QCOMPARE(f.queuedActions(7), QStringList { "gift" });

    // Online, the gift is named.
    f.server.on("pet_gift", Reply::ok(carePet(50, 50, 80, { { "gift", "kite" } })));
    qvtest::awaitTask(f.state->openGift());
    QCOMPARE(f.bubbleLine(), QString::fromUtf8("🪁 ") + textFor("pet_gift_got", { { "gift", textFor("pet_gift_kite") } }));
}

void PetHomeStateTest::gamesGoToTheGardenBeforeTheSheet()
{
    HomeFixture f;
    f.load(carePet(50, 50, 80));
    bool gardenBeforeSheet = false;
    connect(f.state.get(), &PetHomePageState::changed, this, [&] {
        if (f.state->room() == "garden" && f.sheets().isEmpty())
            gardenBeforeSheet = true;
    });
    f.state->runAction("games");
    QVERIFY(gardenBeforeSheet);
    QCOMPARE(f.sheets().size(), 1);
    QVERIFY(f.sheets().first()->findChild<PetCatchGame *>());
    QVERIFY(f.state->sheetOpen());
    f.sheets().first()->finish();
    QTRY_VERIFY(!f.state->sheetOpen());
}

void PetHomeStateTest::lessonResultWithoutGrowthCelebratesNothing()
{
    HomeFixture f;
    f.load(carePet(50, 50, 80));
    f.state->openLesson();
    auto *lesson = f.sheets().first()->findChild<PetLessonPage *>();
    QVERIFY(lesson);
    QVERIFY(!lesson->canLeave()); // no shell callback
    lesson->report(PetState(carePet(50, 50, 80, { { "name", "Taught" } })), true);
    QCOMPARE(f.state->pet()->name(), QStringLiteral("Taught"));
    QCOMPARE(f.state->confetti(), 0);
}

void PetHomeStateTest::growthCelebrates()
{
    HomeFixture f;
    f.server.on("pet_state", Reply::ok(carePet(50, 50, 80, { { "stage", 3 }, { "grew_from", 2 } })));
    qvtest::awaitTask(f.state->refresh());
    QCOMPARE(f.state->confetti(), 1);
    QCOMPARE(f.state->reaction().clip, QStringLiteral("cheer"));
    QVERIFY(f.sounds.contains("level"));
    QCOMPARE(f.bubbleLine(), petLine("de", "grew", 3));
    QCOMPARE(f.bubbleSub(), textFor("pet_grew", { { "stage", textFor("pet_stage_3") } }));
}

void PetHomeStateTest::leaveWithoutShellCallbackOnlyCloses()
{
    {
        HomeFixture f;
        f.state->leaveTo(2);
        QCOMPARE(f.closes, 1);
    }
    QList<int> opened;
    HomeFixture f(true, [&](int target) { opened << target; });
    f.load(carePet(50, 50, 80));
    f.state->openLesson();
    auto *lesson = f.sheets().first()->findChild<PetLessonPage *>();
    QVERIFY(lesson->canLeave());
    lesson->leave();
    QCOMPARE(f.closes, 1);
    QCOMPARE(opened, QList<int> { 1 });
}

void PetHomeStateTest::sceneTapWhileAsleepWalksNowhere()
{
    HomeFixture f;
    f.load(carePet(50, 50, 80, { { "asleep", true } }));
    f.state->setSceneArea(400, 500);
    f.state->onSceneTap(350);
    QCOMPARE(f.state->walkTarget().counter, 0);
    f.load(carePet(50, 50, 80));
    f.state->onSceneTap(350);
    QCOMPARE(f.state->walkTarget().counter, 1);
    QVERIFY(f.state->walkTarget().x > 0);
}

void PetHomeStateTest::smallTalkWaitsForSheetsAndBubbles()
{
    HomeFixture f;
    f.random = 0.0; // every wait is 26 s
    f.load(carePet(50, 50, 80));
    QVERIFY(f.state->smallTalkTimerActive());
    f.state->say("busy", "", 60000);
    f.advance(26000);
    QCOMPARE(f.bubbleLine(), QStringLiteral("busy"));
    QVERIFY(f.state->recentTopics().isEmpty());
    QVERIFY(f.state->smallTalkTimerActive());
    f.advance(34000); // the bubble has gone; the next try comes 26 s after the last
    QVERIFY(!f.state->bubble());
    f.advance(26000 - 8000);
    QCOMPARE(f.state->recentTopics().size(), 1);
    const QString topic = f.state->recentTopics().first();
    QCOMPARE(f.bubbleLine(), smallTalkLine("de", topic, f.state->pet()->stage()));
    QCOMPARE(f.bubbleSub(), textFor("pet_chat_" + topic));
    QCOMPARE(f.state->reaction().clip, petTopicClip(topic));
}

void PetHomeStateTest::noTimerAfterThePageCloses()
{
    HomeFixture f;
    f.load(carePet(50, 50, 80, { { "food", QJsonObject { { "want", "tea" } } } }));
    f.state->start();
    f.server.on("pet_feed", Reply::ok(carePet(70, 50, 80, { { "right", true } })));
    qvtest::awaitTask(f.state->feed("tea"));
    QVERIFY(f.state->timers().activeCount() >= 3);
    f.state->setActive(false);
    QCOMPARE(f.state->timers().activeCount(), 0);
    QVERIFY(!f.state->clockTimerActive());
    QVERIFY(!f.state->smallTalkTimerActive());
}

void PetHomeStateTest::citySearch_data()
{
    setUiLanguageCode("en");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("error");
    const QJsonObject bonn { { "city", "Bonn" }, { "country", "DE" }, { "lat", 50.7 }, { "lon", 7.1 }, { "weather", "snow" }, { "temp", 6.5 } };
    QTest::newRow("found") << " Bonn " << Reply::ok(bonn) << true << "Bonn" << "";
    QTest::newRow("one letter between spaces") << "  B  " << Reply::ok(bonn) << false << "Köln" << "";
    QTest::newRow("nothing found keeps the old city") << "Xyz" << Reply::ok(QJsonObject {}) << true << "Köln"
                                                     << textFor("pet_city_hint");
    QTest::newRow("server refuses") << "Xyz" << Reply::fail("No such place", 404) << true << "Köln" << "No such place";
}

void PetHomeStateTest::citySearch()
{
    QFETCH(QString, typed);
    QFETCH(Reply, reply);
    QFETCH(bool, sent);
    QFETCH(QString, city);
    QFETCH(QString, error);
    HomeFixture f;
    const QJsonObject koeln { { "city", "Köln" }, { "country", "DE" }, { "lat", 50.9 }, { "lon", 6.9 } };
    f.prefs().setString("qv_weather_city", QString::fromUtf8(QJsonDocument(koeln).toJson(QJsonDocument::Compact)));
    f.server.on("weather", Reply::ok(QJsonObject { { "weather", "rain" }, { "temp", 3 } }));
    qvtest::awaitTask(f.state->loadWeatherCity());
    QCOMPARE(f.state->serverWeather(), std::optional<QString>("rain"));
    f.server.clearLog();
    f.server.on("weather", reply);

    bool closed = false;
    auto run = [&]() -> QCoro::Task<void> { co_await f.state->openCitySheet(); closed = true; };
    auto task = run();
    QVERIFY(f.state->citySheet());
    qvtest::awaitTask(f.state->searchCity(typed));
    QCOMPARE(f.server.count("weather") == 1, sent);
    QCOMPARE(f.state->weatherCity()->value("city").toString(), city);
    const QJsonObject stored = QJsonDocument::fromJson(f.prefs().getString("qv_weather_city")->toUtf8()).object();
    QCOMPARE(stored.value("city").toString(), city);
    if (city == "Bonn") {
        QCOMPARE(f.server.last("weather").queryValue("q"), QStringLiteral("Bonn"));
        QTRY_VERIFY(closed);
        QCOMPARE(f.state->serverWeather(), std::optional<QString>("snow"));
        QCOMPARE(petCityLabel(f.state->weatherCity(), f.state->weather()), QString::fromUtf8("Bonn · 7°"));
    } else {
        QVERIFY(!closed);
        QCOMPARE(f.state->citySheet()->error, error);
        QVERIFY(!f.state->citySheet()->searching);
        QCOMPARE(f.state->serverWeather(), std::optional<QString>("rain"));
        // Closed here, while what the waiting step writes to still exists.
        f.sheets().first()->finish();
        QTRY_VERIFY(closed);
    }
}

void PetHomeStateTest::automaticButtonClearsTheCity()
{
    HomeFixture f;
    f.prefs().setString("qv_weather_city", R"({"city":"Bonn","country":"DE","lat":50.7,"lon":7.1})");
    f.server.on("weather", Reply::ok(QJsonObject { { "weather", "snow" } }));
    qvtest::awaitTask(f.state->loadWeatherCity());
    QVERIFY(f.state->weatherCity());
    qvtest::awaitTask(f.state->clearCity());
    QVERIFY(!f.state->weatherCity());
    QVERIFY(!f.state->serverWeather());
    QVERIFY(!f.prefs().getString("qv_weather_city"));
}

void PetHomeStateTest::storedCityLoadsItsWeather()
{
    HomeFixture f;
    f.prefs().setString("qv_weather_city", R"({"city":"Bonn","country":"DE","lat":50.7,"lon":7.1})");
    f.server.on("weather", Reply::ok(QJsonObject { { "weather", "hail" } }));
    qvtest::awaitTask(f.state->loadWeatherCity());
    QCOMPARE(f.server.last("weather").queryValue("name"), QStringLiteral("Bonn"));
    QCOMPARE(f.server.last("weather").queryValue("lat"), QStringLiteral("50.7"));
    QCOMPARE(f.state->serverWeather(), std::optional<QString>("clear"));
}

void PetHomeStateTest::soundSwitchStoresOff()
{
    HomeFixture f;
    setPetSound(false);
    QCOMPARE(f.prefs().getString("qv_pet_sound"), std::optional<QString>("off"));
    QVERIFY(!PetSound::instance().soundOn());
    QCOMPARE(petSoundTooltip(false, "en"), QStringLiteral("Sound on"));
    QCOMPARE(petSoundTooltip(true, "en"), QStringLiteral("Sound off"));
}

QV_TEST(PetHomeStateTest)
#include "pet_home_state_test.moc"
