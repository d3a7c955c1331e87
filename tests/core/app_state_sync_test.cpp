/*
 * Drives AppState::sync against a scripted server and a fake clock, and checks when a run pulls
 * offline_state, when it is held back and what follows a pull. The sync tests each build a
 * SyncEnv, which starts from fresh singletons, a signed-in user and default answers. They change
 * the server's answers, run a sync and then count requests by endpoint. A reply set with on()
 * stays in force, while one given to enqueue() is used once and goes first. The
 * unread-notification table needs no server.
 */
#include "db/sync_fixture.h"
#include "state/app_state.h"
#include "state/offline_sync.h"
#include "state/outbox.h"
#include "support/qv_test.h"

#include <QJsonArray>
#include <QSignalSpy>

using namespace synctest;

namespace {

struct SyncEnv : ServerDb {
    SyncEnv()
    {
        // Fresh instances keep failure times, queued items and users of an earlier test out of
        // this one.
        AppState::resetInstance();
        OfflineSync::resetInstance();
        Outbox::resetInstance();
        // The level B1 matters: pullsTheUsersLevelWithoutPacks expects it back in the request.
        AppState::instance().setSignedInUser(QJsonObject{{"id", 7}, {"level", "B1"}, {"learn_lang", "de"}});
        server.on(QStringLiteral("offline_state"), Reply::ok(QJsonObject{{"practice", QJsonObject{{"cap", 30}}}}));
        server.on(QStringLiteral("notifications"), Reply::ok(QJsonArray{}));
    }
    // The destructor body runs before the members and the ServerDb base are destroyed, so the
    // singletons go while the clock and the server still exist.
    ~SyncEnv()
    {
        AppState::resetInstance();
        OfflineSync::resetInstance();
        Outbox::resetInstance();
    }
    // Blocks until the sync coroutine has ended, so pull counts can be compared at once. Work that
    // a sync sets off may end later, which is why some tests use QTRY_COMPARE.
    void syncNow(bool quiet) { QCoro::waitFor(AppState::instance().sync(quiet)); }
    int pulls() const { return server.count(QStringLiteral("offline_state")); }
    // As a member it exists before the constructor body first creates AppState. Time moves only by
    // advanceSecs, so waits of minutes cost nothing.
    qvtest::FakeClock clock{QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::LocalTime)};
};

} // namespace

class AppStateSyncTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void nothingWithoutSignedInUser();
    void quietRunsHeldBackAfterAServerFailure();
    void unreachableServerDoesNotHoldBack();
    void waitingAnswersRefreshTheMeterInsteadOfPulling();
    void pullsTheUsersLevelWithoutPacks();
    void successFlushesTheOutboxAndCountsUnread();
    void triggersRunAQuietSync();
    void unreadNotification_data();
    void unreadNotification();
};

// Covers both halves of the precondition: first a user without a token, then a token without a
// user. Neither may send a request or emit changed.
void AppStateSyncTest::nothingWithoutSignedInUser()
{
    SyncEnv env;
    QVERIFY(env.started);
    AppState &state = AppState::instance();
    ApiClient::instance().setToken(std::nullopt);
    QSignalSpy changed(&state, &AppState::changed);
    env.syncNow(false);
    AppState::resetInstance();
    ApiClient::instance().setToken(QStringLiteral("tok"));
    // The reset replaced the instance, so the first spy can't see signals of the new one.
    QSignalSpy changed2(&AppState::instance(), &AppState::changed);
    QCoro::waitFor(AppState::instance().sync(false));
    QCOMPARE(changed.count() + changed2.count(), 0);
    QVERIFY(env.server.requests().isEmpty());
}

// After a server failure quiet runs wait 120 s, while a visible run ignores the wait and a success
// ends it.
void AppStateSyncTest::quietRunsHeldBackAfterAServerFailure()
{
    SyncEnv env;
    QVERIFY(env.started);
    AppState &state = AppState::instance();
    env.server.enqueue(QStringLiteral("offline_state"), Reply::fail(QStringLiteral("boom"), 500));
    env.syncNow(true);
    QVERIFY(state.syncFailed());
    // A 500 is still an answer, so the failure doesn't count as being offline.
    QVERIFY(state.online());
    QCOMPARE(env.pulls(), 1);

    env.clock.advanceSecs(30);
    env.syncNow(true);
    QCOMPARE(env.pulls(), 1);
    env.syncNow(false); // a visible run goes ahead
    QCOMPARE(env.pulls(), 2);
    QVERIFY(!state.syncFailed());
    QVERIFY(state.lastSyncOk());
    QVERIFY(!state.syncing());

    // The clock stands 30 s after the first failure. This quiet run reaches the server only
    // because the visible success lifted the wait.
    env.server.enqueue(QStringLiteral("offline_state"), Reply::fail(QStringLiteral("boom"), 500));
    env.syncNow(true);
    QCOMPARE(env.pulls(), 3);
    // 121 s after the second failure is just past the limit, so the fourth pull goes out.
    env.clock.advanceSecs(121);
    env.syncNow(true);
    QCOMPARE(env.pulls(), 4);
}

// No connection sets online to false but leaves syncFailed false, so the quiet run 30 s later is
// not held back.
void AppStateSyncTest::unreachableServerDoesNotHoldBack()
{
    SyncEnv env;
    QVERIFY(env.started);
    AppState &state = AppState::instance();
    ApiClient::instance().setBaseUrl(QStringLiteral("http://127.0.0.1:1/api")); // nobody listens there
    env.syncNow(true);
    QVERIFY(!state.online());
    QVERIFY(!state.syncFailed());
    ApiClient::instance().setBaseUrl(env.server.baseUrl());
    env.clock.advanceSecs(30);
    env.syncNow(true);
    // One pull, not two: the first attempt went to the dead address and never reached the fake
    // server.
    QCOMPARE(env.pulls(), 1);
    QVERIFY(state.online());
}

void AppStateSyncTest::waitingAnswersRefreshTheMeterInsteadOfPulling()
{
    SyncEnv env;
    QVERIFY(env.started);
    // The entry is opened but never finished. Its answer therefore stays pending and is not sent
    // to offline_sync.
    const QString row = OfflineSync::instance().openQueueEntry(QStringLiteral("quiz"));
    OfflineSync::instance().appendAnswer(row, QJsonObject{{"question_id", 1}, {"chosen", 0}});
    // The cap 12 differs from the 30 in the default offline_state answer, so the stored value
    // shows which endpoint it came from.
    env.server.on(QStringLiteral("practice_meter_status"), Reply::ok(QJsonObject{{"cap", 12}}));
    env.server.on(QStringLiteral("me"), Reply::ok(QJsonObject{{"id", 7}, {"name", "Neu"}, {"level", "B1"}}));
    env.syncNow(true);
    QCOMPARE(env.pulls(), 0);
    QCOMPARE(env.server.count(QStringLiteral("offline_sync")), 0); // the set is still open
    QCOMPARE(LocalDb::instance().getMeta(QStringLiteral("practice_cap")), std::optional<QString>(QStringLiteral("12")));
    QCOMPARE(AppState::instance().user()->map().value("name").toString(), QStringLiteral("Neu"));
    QCOMPARE(AppState::instance().pendingAnswers(), 1);
}

void AppStateSyncTest::pullsTheUsersLevelWithoutPacks()
{
    SyncEnv env;
    QVERIFY(env.started);
    env.syncNow(true);
    QCOMPARE(env.server.last(QStringLiteral("offline_state")).queryValue(QStringLiteral("levels")), QStringLiteral("B1"));
    // Inserted as A2, A1 but expected as "A1,A2", so the levels are sorted. Once packs exist, the
    // user's own B1 is no longer asked for.
    LocalDb::instance().execute(QStringLiteral("INSERT INTO packs (level, version) VALUES ('A2', 'v1'), ('A1', 'v1')"));
    env.syncNow(true);
    QCOMPARE(env.server.last(QStringLiteral("offline_state")).queryValue(QStringLiteral("levels")), QStringLiteral("A1,A2"));
}

void AppStateSyncTest::successFlushesTheOutboxAndCountsUnread()
{
    SyncEnv env;
    QVERIFY(env.started);
    QCoro::waitFor(Outbox::instance().add(QJsonObject{{"kind", "post"}, {"endpoint", "placement_submit"}, {"body", QJsonObject{}}}));
    env.server.on(QStringLiteral("placement_submit"), Reply::ok());
    // Two of the three count as unread: the one with 0 and the one without is_read. The text "1"
    // counts as read.
    env.server.on(QStringLiteral("notifications"),
                  Reply::ok(QJsonArray{QJsonObject{{"is_read", 0}}, QJsonObject{{"is_read", "1"}}, QJsonObject{}}));
    env.syncNow(true);
    // The flush and the unread count may finish after sync returns, so both are polled.
    QTRY_COMPARE(Outbox::instance().count(), 0);
    QTRY_COMPARE(AppState::instance().unreadCount(), 2);
    QCOMPARE(env.server.count(QStringLiteral("placement_submit")), 1);

    // A failed pull: the Outbox waits.
    QCoro::waitFor(Outbox::instance().add(QJsonObject{{"kind", "post"}, {"endpoint", "placement_submit"}, {"body", QJsonObject{}}}));
    env.server.enqueue(QStringLiteral("offline_state"), Reply::fail(QStringLiteral("x"), 500));
    env.syncNow(false);
    QCOMPARE(Outbox::instance().count(), 1);
}

// Calls the handlers directly instead of waiting for real timers or platform events. Each starts a
// run without handing back its end, so the pulls are polled.
void AppStateSyncTest::triggersRunAQuietSync()
{
    SyncEnv env;
    QVERIFY(env.started);
    AppState &state = AppState::instance();
    state.bindOfflineHooks();

    state.onSyncTick(); // the 5-minute timer
    QTRY_COMPARE(env.pulls(), 1);
    env.clock.advanceSecs(300);
    state.onResumed(); // back in the foreground
    QTRY_COMPARE(env.pulls(), 2);
    // Going offline first makes the next call a real change from offline to online.
    state.setOnline(false);
    QCoro::waitFor(state.onConnectivityChanged(true)); // reconnection
    QTRY_COMPARE(env.pulls(), 3);
    QVERIFY(state.online());

    // After a server failure the next trigger within 120 s is held back, a later one is not.
    env.server.enqueue(QStringLiteral("offline_state"), Reply::fail(QStringLiteral("x"), 500));
    state.onSyncTick();
    QTRY_COMPARE(env.pulls(), 4);
    QTRY_VERIFY(state.syncFailed());
    env.clock.advanceSecs(60);
    state.onResumed();
    state.onSyncTick();
    // Gives a run that was started by mistake the chance to send its request before the count is
    // compared.
    QCoreApplication::processEvents();
    QCOMPARE(env.pulls(), 4);
    // 60 + 61 = 121 s since the failure, so this tick may pull again.
    env.clock.advanceSecs(61);
    state.onSyncTick();
    QTRY_COMPARE(env.pulls(), 5);
    QTRY_VERIFY(!state.syncFailed());

    // The hooks of the other services.
    QCOMPARE(state.hooks().pendingAnswers(), 0);
    QVERIFY(state.hooks().outdatedLevels().isEmpty());
}

// Flags may come as a boolean, a number or text, and each form has a read and an unread row. A
// missing flag means unread, but an element that is no object is not counted at all.
void AppStateSyncTest::unreadNotification_data()
{
    QTest::addColumn<QJsonValue>("element");
    QTest::addColumn<bool>("unread");
    QTest::newRow("read true") << QJsonValue(QJsonObject{{"is_read", true}}) << false;
    QTest::newRow("read 1") << QJsonValue(QJsonObject{{"is_read", 1}}) << false;
    QTest::newRow("read \"1\"") << QJsonValue(QJsonObject{{"is_read", "1"}}) << false;
    QTest::newRow("unread 0") << QJsonValue(QJsonObject{{"is_read", 0}}) << true;
    QTest::newRow("unread false") << QJsonValue(QJsonObject{{"is_read", false}}) << true;
    QTest::newRow("unread \"0\"") << QJsonValue(QJsonObject{{"is_read", "0"}}) << true;
    QTest::newRow("absent") << QJsonValue(QJsonObject{}) << true;
    QTest::newRow("not a map") << QJsonValue(5) << false;
}

void AppStateSyncTest::unreadNotification()
{
    QFETCH(QJsonValue, element);
    QFETCH(bool, unread);
    QCOMPARE(isUnreadNotification(element), unread);
}

QV_TEST(AppStateSyncTest)
#include "app_state_sync_test.moc"
