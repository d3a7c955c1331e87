/*
 * Drives the pet's actions through a fake server that answers, refuses, stalls or drops, and
 * checks what reaches the server, the store and the stored queue. An action first lets waiting
 * entries go out, then is sent itself; if the server cannot be reached, or an older entry had to
 * stay, it is applied to the local pet and queued. flushQueue() sends the entries oldest first and
 * stops at the first one it must keep. Queues are stored per user id, so the signed-in user has to
 * be set before acting.
 */
#include "pet_fixture.h"
#include "support/qv_test.h"

#include <QSignalSpy>

using namespace pettest;

namespace {

// Builds an entry in the stored shape: action, arguments and time in milliseconds. The tests pass
// small times such as 1 and 2, which also tell the entries apart.
QJsonObject entry(const char *a, const QJsonObject &args, qint64 at)
{
    return QJsonObject { { "a", a }, { "args", args }, { "at", at } };
}

} // namespace

// The pet actions, online and offline, and the per-user queue of offline actions.
class PetQueueTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void actOnlinePublishesTheServersPet();
    void actFailures_data();
    void actFailures();
    void unknownActionFailsWithoutRequest_data();
    void unknownActionFailsWithoutRequest();
    void offlineWithoutUserQueuesNothing();
    void queueKeepsTheNewest200();
    void unreachableServerKeepsTheFirstEntry();
    void learnEntryLeavesWithoutRequest();
    void flushOutcomes_data();
    void flushOutcomes();
    void storedQueueShapes_data();
    void storedQueueShapes();
    void changesDuringASlowSend_data();
    void changesDuringASlowSend();
    void otherUsersQueueIsNeitherReadNorSent();
    void actWaitsForARunningFlush();
    void actQueuesBehindAKeptEntry_data();
    void actQueuesBehindAKeptEntry();
    void offlineActionOnAPetWithTextNeeds();
};

void PetQueueTest::actOnlinePublishesTheServersPet()
{
    Fixture f;
    f.store().setUserId(7);
    f.server.on("pet_feed", Reply::ok(petWith({ { "name", "Fed" }, { "ate", "tea" } })));
    const auto out = run(PetService::feed("tea"));
    QVERIFY(!out.failed());
    QCOMPARE(out.value->name(), QStringLiteral("Fed"));
    QCOMPARE(f.server.last("pet_feed").json(), (QJsonObject { { "food", "tea" } }));
    QCOMPARE(f.store().state()->name(), QStringLiteral("Fed"));
    QVERIFY(f.queuedActions(7).isEmpty());

    f.server.on("pet_sleep", Reply::ok(petWith({ { "asleep", false } })));
    // The argument is the state the pet is in, not the one wanted: true, for a sleeping pet, sends
    // "wake".
    QVERIFY(!run(PetService::setSleep(true)).failed());
    QCOMPARE(f.server.last("pet_sleep").json(), (QJsonObject { { "action", "wake" } }));
    // The empty object is a successful reply without a pet, so the call must not fail and the pet
    // from pet_sleep must stay in the store.
    f.server.on("pet_note", Reply::ok(QJsonObject()));
    QVERIFY(!run(PetService::note("walk")).failed());
    QCOMPARE(f.server.last("pet_note").json(), (QJsonObject { { "event", "walk" } }));
    // An empty answer never replaces the pet.
    QCOMPARE(f.store().state()->map().value("asleep").toBool(), false);
}

// The status of the queued rows, -1, is not looked at. The late reply takes 2000 ms, well over the
// 400 ms limit the test sets, so it counts as a time-out.
void PetQueueTest::actFailures_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<bool>("queued");
    QTest::addColumn<int>("status");
    QTest::newRow("dropped connection: queued and applied") << Reply::drop() << true << -1;
    QTest::newRow("time-out: queued and applied") << Reply::ok(named("Late")).delayed(2000) << true << -1;
    QTest::newRow("refused: passed on") << Reply::fail("pet_not_hungry", 400, "pet_not_hungry") << false << 400;
    QTest::newRow("server error: passed on") << Reply::fail("boom", 500) << false << 500;
}

void PetQueueTest::actFailures()
{
    QFETCH(Reply, reply);
    QFETCH(bool, queued);
    QFETCH(int, status);
    Fixture f;
    f.shortenLimits(400);
    f.store().setUserId(7);
    // A known start for the local effect: a brezel adds 30, so food goes from 40 to 70 when the
    // action is applied offline and stays at 40 when the server's error is passed on.
    f.store().publish(PetState(petWith({ { "needs", QJsonObject { { "food", 40 } } } })));
    f.server.on("pet_feed", reply);
    const auto out = run(PetService::feed("brezel"));
    if (queued) {
        QVERIFY(!out.failed());
        QCOMPARE(out.value->need("food"), 70.0);
        QCOMPARE(f.store().state()->need("food"), 70.0);
        const QList<QJsonObject> queue = PetService::loadQueue(7);
        QCOMPARE(queue.size(), 1);
        QCOMPARE(petOrderedKeys(queue.first(), {}), (QStringList { "a", "args", "at" }));
        // The entry carries the time of the action, taken from the fixture's clock.
        QCOMPARE(queue.first().value("at").toInteger(), f.clock.now().toMSecsSinceEpoch());
        QVERIFY(
            f.prefs().getString(PetService::queueKey(7))->startsWith(R"([{"a":"feed","args":{"food":"brezel"},"at":)"));
    } else {
        // The server did answer here, so nothing may be applied or queued: a later flush would
        // repeat an action the caller was already told had failed.
        const auto e = apitest::apiErrorOf(out.error);
        QVERIFY(e);
        QCOMPARE(e->status, status);
        QVERIFY(f.queuedActions(7).isEmpty());
        QCOMPARE(f.store().state()->need("food"), 40.0);
    }
}

void PetQueueTest::unknownActionFailsWithoutRequest_data()
{
    QTest::addColumn<bool>("online");
    QTest::newRow("online") << true;
    QTest::newRow("offline") << false;
}

// "learn" is a valid queue entry, but act() must not take it. Both names have to fail before the
// connection matters; otherwise the offline case would queue an action act() does not know.
void PetQueueTest::unknownActionFailsWithoutRequest()
{
    QFETCH(bool, online);
    Fixture f;
    f.store().setUserId(7);
    f.server.setDefault(online ? Reply::ok(named("X")) : Reply::drop());
    for (const char *action : { "dance", "learn" }) {
        const auto out = run(PetService::act(action, {}));
        QVERIFY(apitest::failedWith<std::invalid_argument>(out.error));
    }
    QVERIFY(f.server.requests().isEmpty());
    QVERIFY(f.queuedActions(7).isEmpty());
}

// Without a user there is no queue to hold the action, so the connection error reaches the caller,
// still unhandled, and no local effect is applied. Nothing may be stored under the user id 0
// either.
void PetQueueTest::offlineWithoutUserQueuesNothing()
{
    Fixture f;
    f.server.on("pet_wash", Reply::drop());
    const auto out = run(PetService::wash());
    const auto e = apitest::apiErrorOf(out.error);
    QVERIFY(e);
    QCOMPARE(e->status, 0);
    QVERIFY(!e->handled);
    QVERIFY(!f.store().state());
    QVERIFY(!f.prefs().contains(PetService::queueKey(0)));
}

void PetQueueTest::queueKeepsTheNewest200()
{
    Fixture f;
    f.store().setUserId(7);
    // One more than the limit: events "0" to "200" are 201 entries, so "0" falls out and the queue
    // runs from "1" to "200".
    for (int i = 0; i < 201; ++i) {
        f.clock.advanceMs(1000);
        QVERIFY(!run(PetService::actOffline("note", { { "event", QString::number(i) } })).failed());
    }
    const QList<QJsonObject> queue = PetService::loadQueue(7);
    QCOMPARE(queue.size(), 200);
    QCOMPARE(queue.first().value("args").toObject().value("event").toString(), QStringLiteral("1"));
    QCOMPARE(queue.last().value("args").toObject().value("event").toString(), QStringLiteral("200"));
    QCOMPARE(queue.last().value("at").toInteger(), f.clock.now().toMSecsSinceEpoch());
}

// The second and third note find an older entry waiting that still cannot be sent. A size of 3
// shows that these failed attempts neither lose nor double an entry, and the poke stays in front.
void PetQueueTest::unreachableServerKeepsTheFirstEntry()
{
    Fixture f;
    f.store().setUserId(7);
    f.server.setDefault(Reply::drop());
    for (const char *event : { "poke", "talk", "walk" })
        QVERIFY(!run(PetService::note(event)).failed());
    const QList<QJsonObject> queue = PetService::loadQueue(7);
    QCOMPARE(queue.size(), 3);
    QCOMPARE(queue.first().value("args").toObject().value("event").toString(), QStringLiteral("poke"));
}

// Learn has no request of its own: the flush takes the entry out without contacting the server,
// and the local effect was already applied when it was queued.
void PetQueueTest::learnEntryLeavesWithoutRequest()
{
    Fixture f;
    f.store().setUserId(7);
    const auto out = run(PetService::actOffline("learn", { { "correct", true } }));
    QCOMPARE(out.value->need("learn"), 64.0);
    QCOMPARE(f.store().state()->need("learn"), 64.0);
    qvtest::awaitTask(PetService::flushQueue());
    QVERIFY(f.queuedActions(7).isEmpty());
    QVERIFY(f.server.requests().isEmpty());
}

// A queued entry leaves only when the server took it or refused it; anything that says the
// server could not deal with it now keeps it first and stops the flush.
void PetQueueTest::flushOutcomes_data()
{
    // A 400 is final for its entry, while a 401 keeps it although both are client errors. In the
    // rows that keep the feed, the note is not sent either, since it must not overtake the feed.
    QTest::addColumn<Reply>("feedReply");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("sent");
    const QStringList both { "feed", "note" };
    QTest::newRow("refused: dropped, the next sent") << Reply::fail("pet_not_hungry", 400, "pet_not_hungry")
                                                     << QStringList() << QStringList { "pet_feed", "pet_note" };
    QTest::newRow("taken") << Reply::ok(named("Fed")) << QStringList() << QStringList { "pet_feed", "pet_note" };
    QTest::newRow("503 keeps") << Reply::fail("busy", 503) << both << QStringList { "pet_feed" };
    QTest::newRow("500 keeps") << Reply::fail("boom", 500) << both << QStringList { "pet_feed" };
    QTest::newRow("time-out keeps") << Reply::ok(named("Late")).delayed(2000) << both << QStringList { "pet_feed" };
    QTest::newRow("401 keeps") << Reply::fail("login", 401) << both << QStringList { "pet_feed" };
    QTest::newRow("dropped connection keeps") << Reply::drop() << both << QStringList { "pet_feed" };
}

void PetQueueTest::flushOutcomes()
{
    QFETCH(Reply, feedReply);
    QFETCH(QStringList, left);
    QFETCH(QStringList, sent);
    Fixture f;
    f.shortenLimits(400);
    f.store().setUserId(7);
    PetService::saveQueue(7, { entry("feed", { { "food", "tea" } }, 1), entry("note", { { "event", "poke" } }, 2) });
    f.server.on("pet_feed", feedReply);
    // The note would be accepted, so the outcome depends on the feed's reply alone.
    f.server.on("pet_note", Reply::ok(named("Noted")));
    qvtest::awaitTask(PetService::flushQueue());
    QCOMPARE(f.queuedActions(7), left);
    // A dropped connection is tried again below the client (by the network library and by the
    // client's own retry): one entry, several arrivals.
    QStringList actions = f.sent();
    actions.removeDuplicates();
    QCOMPARE(actions, sent);
    // The flag has to be cleared however the flush ends, also when it stops early.
    QVERIFY(!f.store().flushing());
}

// The readable count is what loadQueue() returns, which is not what gets sent: an object with a
// numeric action or with text as arguments is still loaded, and is thrown out by the flush. Such
// an entry must not block the valid one behind it.
void PetQueueTest::storedQueueShapes_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("readable");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QJsonObject>("lastBody");
    QTest::newRow("an object instead of a list")
        << QByteArray(R"({"a":"note","args":{},"at":1})") << 0 << QStringList() << QJsonObject();
    QTest::newRow("not JSON") << QByteArray("[{") << 0 << QStringList() << QJsonObject();
    QTest::newRow("elements that are no objects are skipped")
        << QByteArray(R"([1,"x",null,{"a":"note","args":{"event":"poke"},"at":1}])") << 1 << QStringList { "pet_note" }
        << QJsonObject { { "event", "poke" } };
    QTest::newRow("missing args sent as {}")
        << QByteArray(R"([{"a":"wash","at":1}])") << 1 << QStringList { "pet_wash" } << QJsonObject();
    QTest::newRow("numeric action removed without request")
        << QByteArray(R"([{"a":5,"args":{},"at":1},{"a":"note","args":{"event":"talk"},"at":2}])") << 2
        << QStringList { "pet_note" } << QJsonObject { { "event", "talk" } };
    QTest::newRow("arguments that are no object dropped, the next sent")
        << QByteArray(R"([{"a":"feed","args":"tea","at":1},{"a":"note","args":{"event":"walk"},"at":2}])") << 2
        << QStringList { "pet_note" } << QJsonObject { { "event", "walk" } };
}

void PetQueueTest::storedQueueShapes()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, readable);
    QFETCH(QStringList, sent);
    QFETCH(QJsonObject, lastBody);
    Fixture f;
    f.store().setUserId(7);
    // Written as raw text, since saveQueue() takes a list of objects and could not produce these
    // shapes.
    f.storeQueueText(7, stored);
    f.server.setDefault(Reply::ok(named("Server")));
    QCOMPARE(PetService::loadQueue(7).size(), readable);
    qvtest::awaitTask(PetService::flushQueue());
    QCOMPARE(f.sent(), sent);
    // last() needs a non-empty list, and the rows without a sent action make no request.
    if (!sent.isEmpty())
        QCOMPARE(f.server.requests().last().json(), lastBody);
    QVERIFY(PetService::loadQueue(7).isEmpty());
    QVERIFY(!f.store().flushing());
}

void PetQueueTest::changesDuringASlowSend_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("another user signs in") << "user";
    QTest::newRow("the queue is trimmed to 200") << "trim";
}

// The flush belongs to the user it started for and takes out exactly the entry it sent.
void PetQueueTest::changesDuringASlowSend()
{
    QFETCH(QString, change);
    Fixture f;
    AppState &app = AppState::instance();
    // The user is set through AppState, not on the store directly, so that the change in mid-flush
    // takes the same way as a sign-in.
    app.setUserAndNotify(userRecord(7));
    PetService::saveQueue(7, { entry("feed", { { "food", "tea" } }, 1), entry("note", { { "event", "poke" } }, 2) });
    PetService::saveQueue(8, { entry("wash", {}, 3) });
    // Held until releaseHeld(), which fixes the moment of the change: the feed has arrived, but
    // its answer is still open.
    f.server.on("pet_feed", Reply::ok(named("Fed by 7")).heldBack());
    f.server.on("pet_note", Reply::ok(named("Noted")));
    f.server.on("pet_wash", Reply::ok(named("Washed")));
    // A QCoro task starts running when it is called, so the request goes out while the test
    // carries on; the task is awaited further down.
    QCoro::Task<void> flush = PetService::flushQueue();
    QTRY_COMPARE(f.server.count("pet_feed"), 1);

    if (change == QLatin1String("user")) {
        app.setUserAndNotify(userRecord(8));
        f.server.releaseHeld();
        // The server took the feed, so it leaves the queue of user 7 although 8 is now signed in.
        // The note stays, because sending it now would act for user 8, and the pet in the late
        // reply must not be shown or saved as the pet of 8.
        qvtest::awaitTask(std::move(flush));
        QCOMPARE(f.sent(), QStringList { "pet_feed" });
        QCOMPARE(f.queuedActions(7), QStringList { "note" });
        QCOMPARE(f.queuedActions(8), QStringList { "wash" });
        QVERIFY(!f.store().state());
        QVERIFY(!f.prefs().contains("qv_my_pet"));

        // Back as user 7, a new flush picks up the note that was left and does not send the feed
        // again.
        app.setUserAndNotify(userRecord(7));
        qvtest::awaitTask(PetService::flushQueue());
        QCOMPARE(f.sent(), (QStringList { "pet_feed", "pet_note" }));
        QCOMPARE(f.queuedActions(8), QStringList { "wash" });
    } else {
        // Two entries plus 200 make 202, so the trim drops the feed and the poke and leaves the
        // 200 talks. The clock moves on for each, which gives entries of equal content different
        // times.
        for (int i = 0; i < 200; ++i) {
            f.clock.advanceMs(10);
            QVERIFY(!run(PetService::actOffline("note", { { "event", "talk" } })).failed());
        }
        QCOMPARE(PetService::loadQueue(7).size(), 200);
        f.server.releaseHeld();
        qvtest::awaitTask(std::move(flush));
        // The feed was trimmed away while it was on its way: nothing else went in its place, and
        // the flush went on with what the queue now holds.
        QCOMPARE(f.server.count("pet_feed"), 1);
        // All 200 talks must arrive. Had the flush simply removed the first entry after its feed
        // was answered, it would have dropped an unsent talk and only 199 would be counted.
        QCOMPARE(f.server.count("pet_note"), 200);
        QVERIFY(PetService::loadQueue(7).isEmpty());
    }
}

void PetQueueTest::otherUsersQueueIsNeitherReadNorSent()
{
    Fixture f;
    PetService::saveQueue(7, { entry("feed", { { "food", "tea" } }, 1) });
    f.store().setUserId(8);
    f.server.setDefault(Reply::ok(named("Server")));
    // Called without an id, loadQueue() reads the queue of the current user, here 8, which is
    // empty although 7 has an entry.
    QVERIFY(PetService::loadQueue().isEmpty());
    QVERIFY(!run(PetService::wash()).failed());
    QCOMPARE(f.sent(), QStringList { "pet_wash" });
    QCOMPARE(f.queuedActions(7), QStringList { "feed" });
}

// A wake made while an older queued sleep is still on its way reaches the server after it, so
// the pet ends up awake.
void PetQueueTest::actWaitsForARunningFlush()
{
    Fixture f;
    f.store().setUserId(7);
    PetService::saveQueue(7, { entry("sleep", { { "action", "sleep" } }, 1) });
    // The sleep is answered 400 ms late and the wake at once. Sent side by side, the wake would be
    // answered first and the late sleep reply would then leave the pet asleep.
    f.server.on("pet_sleep", [](const qvtest::FakeApiServer::Request &r) {
        const bool wake = r.json().value("action").toString() == QLatin1String("wake");
        const Reply reply = Reply::ok(petWith({ { "asleep", !wake } }));
        return wake ? reply : reply.delayed(400);
    });
    QCoro::Task<void> flush = PetService::flushQueue();
    // The sleep must be on its way before the wake is made; otherwise the test would not show that
    // the action waits.
    QTRY_COMPARE(f.server.count("pet_sleep"), 1);
    const PetState awake = qvtest::awaitTask(PetService::setSleep(true));
    qvtest::awaitTask(std::move(flush));
    QVERIFY(!awake.isAsleep());
    QCOMPARE(f.server.count("pet_sleep"), 2);
    QCOMPARE(f.server.requests().last().json().value("action").toString(), QStringLiteral("wake"));
    QVERIFY(!f.store().state()->isAsleep());
}

void PetQueueTest::actQueuesBehindAKeptEntry_data()
{
    QTest::addColumn<Reply>("feedReply");
    QTest::newRow("500") << Reply::fail("boom", 500);
    QTest::newRow("503") << Reply::fail("busy", 503);
    QTest::newRow("time-out") << Reply::ok(named("Late")).delayed(2000);
    QTest::newRow("dropped connection") << Reply::drop();
}

// A queued feed the server could not take now stays first; a poke made then is queued behind it
// rather than sent ahead of it, and once the server answers again both arrive in that order.
void PetQueueTest::actQueuesBehindAKeptEntry()
{
    QFETCH(Reply, feedReply);
    Fixture f;
    f.shortenLimits(400);
    f.store().setUserId(7);
    PetService::saveQueue(7, { entry("feed", { { "food", "tea" } }, 1) });
    f.server.on("pet_feed", feedReply);
    f.server.on("pet_note", Reply::ok(named("Noted")));
    // The note first tries the waiting feed, which fails again, so the note itself is not sent.
    // The call still succeeds, because the action was applied and queued.
    const auto out = run(PetService::note("poke"));
    QVERIFY(!out.failed());
    QCOMPARE(f.queuedActions(7), (QStringList { "feed", "note" }));
    QCOMPARE(f.server.count("pet_note"), 0);

    f.server.on("pet_feed", Reply::ok(named("Fed")));
    qvtest::awaitTask(PetService::flushQueue());
    QVERIFY(f.queuedActions(7).isEmpty());
    QStringList actions = f.sent();
    // The feed arrives at least twice, once when it is kept and once when it is taken. Removing
    // duplicates keeps the first of each, so the order of the two actions can still be compared.
    actions.removeDuplicates();
    QCOMPARE(actions, (QStringList { "pet_feed", "pet_note" }));
    QCOMPARE(f.server.requests().last().json(), (QJsonObject { { "event", "poke" } }));
    // The note was answered last, so its pet is the one that stays in the store.
    QCOMPARE(f.store().state()->name(), QStringLiteral("Noted"));
}

// The reducer runs before the queue is written: the local effect and the queued entry go together.
void PetQueueTest::offlineActionOnAPetWithTextNeeds()
{
    Fixture f;
    f.store().setUserId(7);
    f.store().publish(PetState(petWith({ { "needs", QJsonObject { { "food", "50" } } } })));
    f.server.on("pet_feed", Reply::drop());
    const auto out = run(PetService::feed("tea"));
    QVERIFY(!out.failed());
    // The text "50" is read as a number and the tea adds 10. A reducer that failed on the text
    // would have to leave the queue empty as well, or the server would later get an action the
    // local pet never showed.
    QCOMPARE(f.store().state()->need("food"), 60.0);
    QCOMPARE(f.queuedActions(7), QStringList { "feed" });
}

QV_TEST(PetQueueTest)
#include "pet_queue_test.moc"
