/*
 * Runs the pet store, the pet service and the pet-sound setting against a scripted server, a
 * preference store and a clock that moves only when a case advances it. Most cases publish or load
 * a pet and then compare the places it can show up: the state and summary held in memory, the two
 * preference entries, and the notifications caught by signal spies. A held-back reply stops a load
 * half way, so the state in between can be checked before releaseHeld lets it finish. The store,
 * the app state and the sound setting are singletons, so a case makes its Fixture before it
 * touches them.
 */
#include "pet_fixture.h"
#include "shell/boot.h"
#include "support/qv_test.h"
#include "support/fake_plugins.h"
#include "core/app_paths.h"
#include "ui/kit/kit_style.h"

#include <QFileInfo>
#include <QSignalSpy>

using namespace pettest;

namespace {

// The summary entry carries its uid among its own keys; the state entry wraps the whole pet as uid
// plus pet. A publish writes both and clearing removes both.
const QString kMyPet = QStringLiteral("qv_my_pet");
const QString kMyPetState = QStringLiteral("qv_my_pet_state");

// A missing entry is read as empty text, so the optional is never dereferenced while empty.
QJsonObject storedState(PrefStore &prefs)
{
    return parse(prefs.getString(kMyPetState).value_or(QString()));
}

// Seeds both entries without going through the store, which therefore holds nothing in memory. A
// later load has to find the pet in the preferences.
void storePetOf(PrefStore &prefs, qint64 uid, const QString &name)
{
    const PetState pet(named(name));
    prefs.setString(kMyPet, QString::fromUtf8(PetSummary::of(pet, uid).toJsonText()));
    prefs.setString(
        kMyPetState, QString::fromUtf8(QJsonDocument(QJsonObject { { "uid", uid }, { "pet", pet.map() } }).toJson()));
}

// The test-run flag as the case needs it; back to the environment's afterwards.
struct TestRunAs {
    explicit TestRunAs(bool on) { kit::MotionSettings::instance().setTestRunForTest(on); }
    // A failing QCOMPARE returns from the case early. The destructor still runs then, so the
    // override cannot reach the next case.
    ~TestRunAs() { kit::MotionSettings::instance().setTestRunForTest(std::nullopt); }
};

} // namespace

// The pet store: publishing, whose pet it holds, loading from the preferences and the server,
// clearing at sign-out, and the pet-sound setting.
class PetStoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void publishWithoutUserDoesNothing();
    void publishKeepsEventKeysOutOfStorage();
    void publishIfFilledIgnoresAnEmptyPet();
    void republishingTheHeldRecordNotifiesNoOne();
    void userSwitchThroughAppStateResetsTheStore();
    void storedPetOnlyForItsUser_data();
    void storedPetOnlyForItsUser();
    void fetchesAtMostEveryTenMinutes();
    void oneRequestWhileAnotherWaits();
    void failedFetchIsRetriedAtOnce();
    void clearThenLoadAsksAgain();
    void cachedPetStateIsNoFetch_data();
    void cachedPetStateIsNoFetch();
    void soundSetting_data();
    void soundSetting();
    void soundSwitchStoresTheChoice();
    void soundsFollowTheSwitchAndTheAppsSound_data();
    void soundsFollowTheSwitchAndTheAppsSound();
    void signOutHookIsInstalled();
};

// No setUserId comes before the publish, so the pet has no owner. Nothing is held, stored or
// notified in that state.
void PetStoreTest::publishWithoutUserDoesNothing()
{
    Fixture f;
    QSignalSpy states(&f.store(), &PetStore::stateChanged);
    f.store().publish(PetState(named("Mo")));
    QCOMPARE(states.count(), 0);
    QVERIFY(!f.store().state());
    QVERIFY(!f.store().summary());
    QVERIFY(!f.prefs().contains(kMyPet));
    QVERIFY(!f.prefs().contains(kMyPetState));
}

// The notified pet still carries grew_from and ate, while the stored copy drops both and keeps the
// rest. A listener has to take such keys from the notification, because a pet read back from the
// preferences no longer has them.
void PetStoreTest::publishKeepsEventKeysOutOfStorage()
{
    Fixture f;
    f.store().setUserId(7);
    QSignalSpy states(&f.store(), &PetStore::stateChanged);
    QSignalSpy summaries(&f.store(), &PetStore::summaryChanged);
    const PetState pet(petWith({ { "grew_from", 2 }, { "ate", "brezel" }, { "stage", 3 }, { "name", "Mo" } }));
    f.store().publish(pet);
    QCOMPARE(states.count(), 1);
    const auto notified = states.first().first().value<std::optional<PetState>>();
    QVERIFY(notified && notified->isSameRecord(pet));
    QCOMPARE(notified->grewFrom(), std::optional<qint64>(2));
    QCOMPARE(notified->map().value("ate").toString(), QStringLiteral("brezel"));

    const QJsonObject stored = storedState(f.prefs());
    QCOMPARE(stored.value("uid").toInt(), 7);
    QVERIFY(!stored.value("pet").toObject().contains("grew_from"));
    QVERIFY(!stored.value("pet").toObject().contains("ate"));
    QCOMPARE(stored.value("pet").toObject().value("name").toString(), QStringLiteral("Mo"));
    // The raw text is compared because parsing would hide the key order: a QJsonObject sorts its
    // keys and would put pet before uid.
    QVERIFY(f.prefs().getString(kMyPetState)->startsWith(QStringLiteral(R"({"uid":7,"pet":{"name":"Mo","look":)")));

    QCOMPARE(summaries.count(), 1);
    // The stage follows the published map, while the uid is the one given to setUserId.
    QCOMPARE(f.store().summary()->stage, 3);
    QCOMPARE(f.store().summary()->uid, 7);
    QVERIFY(f.prefs().getString(kMyPet)->startsWith(QStringLiteral(R"({"uid":7,"species":"panda","skin":null,)")));
}

// An empty pet is handed back to the caller as it came, but it replaces neither the held record
// nor the stored text.
void PetStoreTest::publishIfFilledIgnoresAnEmptyPet()
{
    Fixture f;
    f.store().setUserId(7);
    const PetState held(named("Mo"));
    f.store().publish(held);
    const QString before = *f.prefs().getString(kMyPetState);
    QSignalSpy states(&f.store(), &PetStore::stateChanged);
    const PetState empty;
    QVERIFY(f.store().publishIfFilled(empty).isSameRecord(empty));
    QCOMPARE(states.count(), 0);
    QVERIFY(f.store().state()->isSameRecord(held));
    QCOMPARE(*f.prefs().getString(kMyPetState), before);
}

// Sameness goes by record, not by content. Two pets built from equal data are two records, so
// publishing both gives two notifications of each kind; publishing the second one again leaves the
// counts at 2.
void PetStoreTest::republishingTheHeldRecordNotifiesNoOne()
{
    Fixture f;
    f.store().setUserId(7);
    QSignalSpy states(&f.store(), &PetStore::stateChanged);
    QSignalSpy summaries(&f.store(), &PetStore::summaryChanged);
    f.store().publish(PetState(named("Mo")));
    const PetState second(named("Mo"));
    f.store().publish(second);
    QCOMPARE(states.count(), 2);
    QCOMPARE(summaries.count(), 2);

    // With the entries gone, the next publish has to write them again. Only the notifications are
    // skipped for a record already held, not the storing.
    f.prefs().remove(kMyPet);
    f.prefs().remove(kMyPetState);
    f.store().publish(second);
    QCOMPARE(states.count(), 2);
    QCOMPARE(summaries.count(), 2);
    QVERIFY(f.prefs().contains(kMyPet));
    QVERIFY(f.prefs().contains(kMyPetState));
}

// Another account signing in empties the store before any pet action of the new user runs.
void PetStoreTest::userSwitchThroughAppStateResetsTheStore()
{
    Fixture f;
    AppState &app = AppState::instance();
    app.setUserAndNotify(userRecord(7));
    QCOMPARE(f.store().userId(), 7);
    f.store().publish(PetState(named("Seven")));
    // Made after the first publish, so the single signal counted below is the one from the reset.
    QSignalSpy states(&f.store(), &PetStore::stateChanged);

    app.setUserAndNotify(userRecord(8));
    QCOMPARE(f.store().userId(), 8);
    QVERIFY(!f.store().state());
    QVERIFY(!f.store().summary());
    QCOMPARE(states.count(), 1);
    // Listeners learn of the reset through an empty optional, so they must check it before they
    // read a pet.
    QVERIFY(!states.first().first().value<std::optional<PetState>>());

    // A refresh of the same user's record keeps the pet.
    f.store().publish(PetState(named("Eight")));
    app.setUserAndNotify(userRecord(8));
    QCOMPARE(f.store().state()->name(), QStringLiteral("Eight"));

    app.logoutToGuest();
    // A guest is user id 0, the same id the store has after clearing.
    QCOMPARE(f.store().userId(), 0);
    QVERIFY(!f.store().state());
}

void PetStoreTest::storedPetOnlyForItsUser_data()
{
    QTest::addColumn<qint64>("signingIn");
    QTest::addColumn<bool>("shownAtOnce");
    QTest::newRow("the stored pet's own user") << qint64(7) << true;
    QTest::newRow("another user") << qint64(8) << false;
}

// The reply is held back, so the load stops between reading the preferences and getting the
// server's pet. In that gap user 7 sees Stored and user 8 sees nothing, because the stored uid is
// 7. After the release both hold Server, under the uid that signed in.
void PetStoreTest::storedPetOnlyForItsUser()
{
    QFETCH(qint64, signingIn);
    QFETCH(bool, shownAtOnce);
    Fixture f;
    storePetOf(f.prefs(), 7, QStringLiteral("Stored"));
    f.server.on("pet_state", Reply::ok(named("Server")).heldBack());
    // A QCoro task starts running at once, up to its first wait. It is kept here so that it can be
    // awaited after the release.
    QCoro::Task<void> loading = f.store().load(signingIn);
    // Runs the event loop until the server has the request, so the checks below see the load at
    // its waiting point.
    QTRY_COMPARE(f.server.count("pet_state"), 1);
    QCOMPARE(bool(f.store().summary()), shownAtOnce);
    QCOMPARE(bool(f.store().state()), shownAtOnce);
    if (shownAtOnce) {
        QCOMPARE(f.store().summary()->name, QStringLiteral("Stored"));
        QCOMPARE(f.store().state()->name(), QStringLiteral("Stored"));
    }
    QCOMPARE(f.server.releaseHeld(), 1);
    qvtest::awaitTask(std::move(loading));
    QCOMPARE(f.store().summary()->name, QStringLiteral("Server"));
    QCOMPARE(f.store().summary()->uid, signingIn);
    QVERIFY(f.store().fetched());
}

void PetStoreTest::fetchesAtMostEveryTenMinutes()
{
    Fixture f;
    f.server.on("pet_state", Reply::ok(named("Server")));
    qvtest::awaitTask(f.store().load(7));
    QCOMPARE(f.server.count("pet_state"), 1);
    // The request carries the local hour by the fake clock, as a plain number without a leading
    // zero.
    QCOMPARE(f.server.last("pet_state").queryValue("h"), QString::number(f.clock.now().toLocalTime().time().hour()));
    // The limit is inclusive: 599 s after the fetch nothing is asked, and one more second makes
    // 600 s and a second request.
    f.clock.advanceSecs(599);
    qvtest::awaitTask(f.store().load(7));
    QCOMPARE(f.server.count("pet_state"), 1);
    f.clock.advanceSecs(1);
    qvtest::awaitTask(f.store().load(7));
    QCOMPARE(f.server.count("pet_state"), 2);
    QCOMPARE(f.store().lastFetch(), std::optional<QDateTime>(f.clock.now()));
}

void PetStoreTest::oneRequestWhileAnotherWaits()
{
    Fixture f;
    storePetOf(f.prefs(), 7, QStringLiteral("Stored"));
    f.server.on("pet_state", Reply::ok(named("Server")).heldBack());
    QCoro::Task<void> first = f.store().load(7);
    QTRY_COMPARE(f.server.count("pet_state"), 1);
    QVERIFY(f.store().loading());
    // This load ends while the reply is still held back, so it neither asks again nor waits for
    // the first one. A caller that awaited it may still see the stored pet, as the check below
    // does.
    qvtest::awaitTask(f.store().load(7));
    QCOMPARE(f.server.count("pet_state"), 1);
    QCOMPARE(f.store().state()->name(), QStringLiteral("Stored"));
    f.server.releaseHeld();
    qvtest::awaitTask(std::move(first));
    QVERIFY(!f.store().loading());
    QCOMPARE(f.store().state()->name(), QStringLiteral("Server"));
}

void PetStoreTest::failedFetchIsRetriedAtOnce()
{
    Fixture f;
    // The queued reply is used up by the first request; the standing one answers from the second
    // on.
    f.server.enqueue("pet_state", Reply::fail("boom", 500));
    f.server.on("pet_state", Reply::ok(named("Server")));
    qvtest::awaitTask(f.store().load(7));
    QVERIFY(!f.store().fetched());
    QVERIFY(!f.store().state());
    // The clock has not moved since the failure, so a failed fetch does not start the ten-minute
    // wait.
    qvtest::awaitTask(f.store().load(7));
    QCOMPARE(f.server.count("pet_state"), 2);
    QVERIFY(f.store().fetched());
}

void PetStoreTest::clearThenLoadAsksAgain()
{
    Fixture f;
    f.server.on("pet_state", Reply::ok(named("Server")));
    qvtest::awaitTask(f.store().load(7));
    // Puts a learn action into the queue of user 7, which has to outlive the clearing below.
    QVERIFY(qvtest::awaitTask(PetService::actOffline("learn", { { "correct", true } })).map().size() > 0);
    QVERIFY(f.prefs().contains(kMyPet));

    clearPetCache();
    QCOMPARE(f.store().userId(), 0);
    QVERIFY(!f.store().state());
    QVERIFY(!f.store().summary());
    QVERIFY(!f.store().fetched());
    QVERIFY(!f.store().lastFetch());
    QVERIFY(!f.prefs().contains(kMyPet));
    QVERIFY(!f.prefs().contains(kMyPetState));
    // Clearing drops the pet, the fetch time and both entries, but not the queued actions. They
    // are looked up by user id here, as the store itself is back at 0.
    QCOMPARE(f.queuedActions(7), QStringList { "learn" });

    // Same user and no time passed: the second request shows that the ten-minute wait was cleared
    // along with the pet.
    qvtest::awaitTask(f.store().load(7));
    QCOMPARE(f.server.count("pet_state"), 2);
}

void PetStoreTest::cachedPetStateIsNoFetch_data()
{
    QTest::addColumn<bool>("holdsPet");
    QTest::newRow("a newer pet is held") << true;
    QTest::newRow("no pet held") << false;
}

// Offline, pet_state is answered from the response cache: an hour-old pet. It never covers the
// pet the learner changed since, and it does not count as a fetch.
void PetStoreTest::cachedPetStateIsNoFetch()
{
    QFETCH(bool, holdsPet);
    Fixture f;
    // This first answer also fills the response cache, which is the only source left once the
    // server stops answering.
    f.server.on("pet_state", Reply::ok(named("Old")));
    qvtest::awaitTask(f.store().load(7));
    const QDateTime firstFetch = *f.store().lastFetch();
    if (holdsPet)
        f.store().publish(PetState(named("Newer")));
    else {
        // Going to another user and back empties the store's memory. With both preference entries
        // removed too, the pet can only come from the response cache.
        f.store().setUserId(8);
        f.store().setUserId(7);
        f.prefs().remove(kMyPet);
        f.prefs().remove(kMyPetState);
    }

    f.server.on("pet_state", Reply::drop());
    // Exactly the ten-minute limit, so the load does try the server again and falls back to the
    // cache.
    f.clock.advanceSecs(600);
    qvtest::awaitTask(f.store().load(7));
    QCOMPARE(f.store().state()->name(), holdsPet ? QStringLiteral("Newer") : QStringLiteral("Old"));
    // In both rows the time of the first real fetch stays. An answer from the cache must not move
    // it, or the next real request would be put off.
    QCOMPARE(f.store().lastFetch(), std::optional<QDateTime>(firstFetch));
    QVERIFY(holdsPet ? f.store().fetched() : !f.store().fetched());

    // A direct caller does get the old pet, marked as coming from the cache, while the store keeps
    // what it holds.
    const PetStateReply reply = qvtest::awaitTask(PetService::fetchState(f.clock.now().toLocalTime().time().hour()));
    QVERIFY(reply.fromCache);
    QCOMPARE(reply.state.name(), QStringLiteral("Old"));
    QCOMPARE(f.store().state()->name(), holdsPet ? QStringLiteral("Newer") : QStringLiteral("Old"));
}

void PetStoreTest::soundSetting_data()
{
    // Only the text off turns the sound off; a missing or unknown text counts as on. The cached
    // value and soundOn differ in the test-run row alone, where the cached value is off although
    // the setting still reads on.
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("testRun");
    QTest::addColumn<bool>("cached");
    QTest::addColumn<bool>("soundOn");
    QTest::newRow("off") << QVariant("off") << false << false << false;
    QTest::newRow("on") << QVariant("on") << false << true << true;
    QTest::newRow("other text") << QVariant("x") << false << true << true;
    QTest::newRow("missing") << QVariant() << false << true << true;
    QTest::newRow("test run") << QVariant("on") << true << false << true;
}

void PetStoreTest::soundSetting()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, testRun);
    QFETCH(bool, cached);
    QFETCH(bool, soundOn);
    Fixture f;
    // Has to come before the load, which settles the cached value.
    TestRunAs run(testRun);
    if (stored.isValid())
        f.prefs().setString("qv_pet_sound", stored.toString());
    PetSound &sound = PetSound::instance();
    qvtest::awaitTask(sound.load());
    QCOMPARE(sound.cached(), std::optional<bool>(cached));
    QCOMPARE(sound.soundOn(), soundOn);
    // Loaded once a run.
    f.prefs().setString("qv_pet_sound", cached ? "off" : "on");
    // The stored text is now the opposite of the cached value, so outside a test run a second read
    // would change the result.
    qvtest::awaitTask(sound.load());
    QCOMPARE(sound.cached(), std::optional<bool>(cached));
}

// The setting, the cached value and the stored text all change before setPetSound returns, so
// nothing is awaited in between. Off and then on are two changes and give two notifications.
void PetStoreTest::soundSwitchStoresTheChoice()
{
    Fixture f;
    QSignalSpy changes(&PetSound::instance(), &PetSound::soundOnChanged);
    setPetSound(false);
    QCOMPARE(PetSound::instance().soundOn(), false);
    QCOMPARE(PetSound::instance().cached(), std::optional<bool>(false));
    QCOMPARE(f.prefs().getString("qv_pet_sound"), std::optional<QString>("off"));
    setPetSound(true);
    QCOMPARE(f.prefs().getString("qv_pet_sound"), std::optional<QString>("on"));
    QCOMPARE(changes.count(), 2);
}

void PetStoreTest::soundsFollowTheSwitchAndTheAppsSound_data()
{
    QTest::addColumn<QString>("sound");
    QTest::addColumn<std::optional<bool>>("petSwitch"); // none: never switched in this run
    QTest::addColumn<bool>("appSound");
    QTest::addColumn<QString>("file"); // empty: nothing plays
    QTest::newRow("switch on: the poke") << "poke" << std::optional<bool>(true) << true << "pet_poke.wav";
    QTest::newRow("switch on: eating") << "yum" << std::optional<bool>(true) << true << "pet_yum.wav";
    // The file name cannot always be built from the sound's name: ball plays pet_happy.wav.
    QTest::newRow("switch on: a happy chirp") << "ball" << std::optional<bool>(true) << true << "pet_happy.wav";
    QTest::newRow("switch on: sleep") << "sleep" << std::optional<bool>(true) << true << "pet_sleep.wav";
    QTest::newRow("switch off") << "poke" << std::optional<bool>(false) << true << "";
    QTest::newRow("the app's sound off") << "poke" << std::optional<bool>(true) << false << "";
    QTest::newRow("a test run that never switched it on") << "poke" << std::optional<bool>() << true << "";
    QTest::newRow("a sound without a file") << "step" << std::optional<bool>(true) << true << "";
}

// What the pet's sound hook plays through the audio plugin. Each silent row then plays a sound
// that may be heard, and waits for it, before it checks that nothing came first.
void PetStoreTest::soundsFollowTheSwitchAndTheAppsSound()
{
    QFETCH(QString, sound);
    QFETCH(std::optional<bool>, petSwitch);
    QFETCH(bool, appSound);
    QFETCH(QString, file);
    Fixture f;
    qvtest::FakePlatform platform;
    const bool appSoundBefore = soundEnabled;
    soundEnabled = appSound;
    // An empty optional leaves the switch untouched, which is a case of its own and not the same
    // as switching it off.
    if (petSwitch)
        setPetSound(*petSwitch);
    playPetSound(sound);
    // Lists the file names in the order the plugin was given them, so a sound too many shows up as
    // well as a wrong one.
    const auto sources = [&platform] {
        QStringList out;
        for (const auto &c : platform.audioCalls())
            if (c.method == QLatin1String("setSource"))
                out << QFileInfo(c.args.value("url").toString()).fileName();
        return out;
    };
    // The empty check has to come first, because last() may not be called on an empty list.
    const auto played = [&platform] {
        return !platform.audioCalls().isEmpty() && platform.audioCalls().last().method == QLatin1String("play");
    };
    if (file.isEmpty()) {
        soundEnabled = true;
        setPetSound(true);
        playPetSound(QStringLiteral("sleep"));
        QVERIFY(QTest::qWaitFor(played));
        // The whole list is compared: a poke that had got through would stand in front of
        // pet_sleep.wav.
        QCOMPARE(sources(), QStringList { "pet_sleep.wav" });
    } else {
        QVERIFY(QTest::qWaitFor(played));
        QCOMPARE(sources(), QStringList { file });
        // QFileInfo gives size 0 for a path that does not exist, so this also proves that the url
        // names a real file.
        for (const auto &c : platform.audioCalls())
            if (c.method == QLatin1String("setSource"))
                QVERIFY(QFileInfo(c.args.value("url").toString()).size() > 44);
    }
    soundEnabled = appSoundBefore;
}

// Calls the clearing through the hook in the app state rather than directly, so it covers the
// binding made at boot as well as the clearing.
void PetStoreTest::signOutHookIsInstalled()
{
    Fixture f;
    f.store().setUserId(7);
    f.store().publish(PetState(named("Mo")));
    bindBootServices();
    QVERIFY(AppState::instance().hooks().clearPetCache);
    AppState::instance().hooks().clearPetCache();
    QCOMPARE(f.store().userId(), 0);
    QVERIFY(!f.prefs().contains(kMyPet));
    resetBootSeams();
}

QV_TEST(PetStoreTest)
#include "pet_store_test.moc"
