/*
 * Drives the sync strip through its states and checks what it shows and what a tap on it does. The
 * kinds rows call the pure function that picks a kind, while the shows rows change the app state
 * under a live strip and read back its text, icon and action. The two tap tests use the strip
 * inside a signed-in shell: online, a click must start a sync that reaches the fake server;
 * offline, it must leave the request list unchanged. All of them set the queue size through a hook
 * on the app state, which has to be refreshed before the count changes.
 */
#include "shell/shell_fixture.h"
#include "shell/sync_strip.h"
#include "support/qv_test.h"

#include <QJsonArray>
#include <QLabel>

using namespace shelltest;

namespace {
// The hook captures n by value, so it stays valid after this function returns and keeps answering
// n even after a sync. Callers wait for the count or the strip's kind before checking further.
void setQueued(AppState &state, int n)
{
    state.hooks().pendingAnswers = [n] { return n; };
    state.refreshPendingCount();
}
// What the server got of a sync's requests. The shell's pages ask for their own data after
// signing in and again when they are rebuilt (the training tab's topics, the banner's link
// status), at their own pace; those are not the strip's doing.
QStringList syncRequests(const qvtest::FakeApiServer &server)
{
    // Matched against the whole path. The result keeps order and repeats, so a second request to
    // the same endpoint still makes two lists differ.
    static const QStringList syncs{QStringLiteral("/api/offline_sync.php"), QStringLiteral("/api/offline_state.php"),
        QStringLiteral("/api/srs_grade.php"), QStringLiteral("/api/practice_meter_status.php"), QStringLiteral("/api/me.php")};
    QStringList paths;
    for (const auto &r : server.requests())
        if (syncs.contains(r.path))
            paths << r.path;
    return paths;
}
} // namespace

class SyncStripTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void kinds_data();
    void kinds();
    void shows_data();
    void shows();
    void tapOnlineStartsAVisibleSync();
    void tapOfflineDoesNothing();
};

void SyncStripTest::kinds_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<int>("queued");
    QTest::addColumn<bool>("syncing");
    // The enum travels as an int, so the column and the comparison need no metatype or printer for
    // it.
    QTest::addColumn<int>("kind");
    QTest::newRow("online, none") << true << 0 << false << int(SyncStripKind::hidden);
    // A running sync alone shows nothing: with no answers queued the strip stays hidden.
    QTest::newRow("online, none, syncing") << true << 0 << true << int(SyncStripKind::hidden);
    QTest::newRow("offline, none") << false << 0 << false << int(SyncStripKind::offline);
    // Being offline wins over syncing, with an empty queue and with a filled one.
    QTest::newRow("offline, none, syncing") << false << 0 << true << int(SyncStripKind::offline);
    QTest::newRow("offline, 4") << false << 4 << false << int(SyncStripKind::offlinePending);
    QTest::newRow("offline, 4, syncing") << false << 4 << true << int(SyncStripKind::offlinePending);
    QTest::newRow("online, 1") << true << 1 << false << int(SyncStripKind::pendingOne);
    QTest::newRow("online, 2") << true << 2 << false << int(SyncStripKind::pending);
    QTest::newRow("online, 1, syncing") << true << 1 << true << int(SyncStripKind::syncing);
    QTest::newRow("online, 9, syncing") << true << 9 << true << int(SyncStripKind::syncing);
}

void SyncStripTest::kinds()
{
    QFETCH(bool, online);
    QFETCH(int, queued);
    QFETCH(bool, syncing);
    QFETCH(int, kind);
    QCOMPARE(int(syncStripKind(online, queued, syncing)), kind);
}

void SyncStripTest::shows_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<int>("queued");
    QTest::addColumn<bool>("syncing");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<bool>("action");
    QTest::newRow("online, none, syncing") << true << 0 << true << QString() << QString() << false;
    QTest::newRow("offline") << false << 0 << false << "You're offline — practice goes on"
                             << "cloud_off" << false;
    QTest::newRow("offline, 3") << false << 3 << false << "You're offline — 3 answers waiting to be sent"
                                << "cloud_off" << false;
    QTest::newRow("one") << true << 1 << false << "One answer not sent yet"
                         << "cloud_upload" << true;
    QTest::newRow("five") << true << 5 << false << "5 answers not sent yet"
                          << "cloud_upload" << true;
    QTest::newRow("syncing") << true << 5 << true << "Sending your answers…"
                             << "cloud_upload" << false;
}

void SyncStripTest::shows()
{
    QFETCH(bool, online);
    QFETCH(int, queued);
    QFETCH(bool, syncing);
    QFETCH(QString, text);
    QFETCH(QString, icon);
    QFETCH(bool, action);
    coretest::Fixture f;
    QVERIFY(f.initState());
    AppState &state = AppState::instance();
    // Built before the state changes, so each row checks that an existing strip follows the app
    // state.
    SyncStrip strip;
    strip.resize(400, 40);
    state.setOnline(online);
    setQueued(state, queued);
    state.setSyncStatus(syncing, false, std::nullopt, std::nullopt);
    // Waits for the count first, so that the text is not judged against the old queue.
    QTRY_COMPARE(state.pendingAnswers(), queued);
    QTRY_COMPARE(strip.text(), text);
    QCOMPARE(strip.iconName(), icon);
    QCOMPARE(strip.actionText(), action ? QStringLiteral("Sync now") : QString());
    if (text.isEmpty()) {
        // A hidden strip must also ask for no space in a layout.
        QCOMPARE(strip.sizeHint(), QSize(0, 0));
        QVERIFY(strip.isHidden());
    } else {
        QVERIFY(!strip.isHidden());
        QVERIFY(strip.sizeHint().height() > 0);
    }
}

void SyncStripTest::tapOnlineStartsAVisibleSync()
{
    ShellEnv env;
    QVERIFY(env.ok);
    env.signIn();
    env.f.server.on(QStringLiteral("offline_state"), coretest::Reply::ok(QJsonObject {}));
    env.f.server.on(QStringLiteral("notifications"), coretest::Reply::ok(QJsonArray {}));
    AppState &state = env.state();
    setQueued(state, 2);
    SyncStrip *strip = env.shell->syncStrip();
    QTRY_COMPARE(strip->kind(), SyncStripKind::pending);
    // At 400 by 40, the click at (200, 20) lands in the middle.
    strip->resize(400, 40);
    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(200, 20));
    // Checked without waiting: the click itself must set the syncing state, before the event loop
    // runs again.
    QVERIFY(state.syncing());
    QCOMPARE(strip->kind(), SyncStripKind::syncing);
    QCOMPARE(strip->text(), QStringLiteral("Sending your answers…"));
    QTRY_VERIFY(!state.syncing());
    QVERIFY(!syncRequests(env.f.server).isEmpty());
    state.hooks().pendingAnswers = {};
}

void SyncStripTest::tapOfflineDoesNothing()
{
    ShellEnv env;
    QVERIFY(env.ok);
    env.signIn();
    AppState &state = env.state();
    state.setOnline(false);
    for (int queued : { 0, 3 }) {
        setQueued(state, queued);
        SyncStrip *strip = env.shell->syncStrip();
        QTRY_COMPARE(strip->kind(), queued ? SyncStripKind::offlinePending : SyncStripKind::offline);
        strip->resize(400, 40);
        const auto sent = [&env] { return syncRequests(env.f.server); };
        // Signing in may already have sent some of these requests, so the tap is judged by
        // comparing lists, not by an empty one.
        const QStringList before = sent();
        QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(200, 20));
        QVERIFY(!state.syncing());
        // Gives work the click may have queued a turn to run before the requests are compared.
        QCoreApplication::processEvents();
        QCOMPARE(sent(), before);
    }
    state.hooks().pendingAnswers = {};
}

QV_TEST(SyncStripTest)
#include "sync_strip_test.moc"
