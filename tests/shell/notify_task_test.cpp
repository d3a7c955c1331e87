/*
 * Runs the notification task against a fake server and a fake notification service, and checks
 * what is shown and which id is remembered. The id stored under notifiedLastIdKey(), the marker,
 * links one run to the next: unread notes above it are new, and a successful run moves it up.
 * NotifyRig sets up the session and both fakes for the tests of the task itself. Further tests
 * reach the same task through the dispatcher and the poller, and one follows an invoked
 * notification to the page it opens.
 */
#include "core/core_fixture.h"
#include "shell/deep_links.h"
#include "shell/notification_poller.h"
#include "shell/notify_task.h"
#include "support/qv_test.h"

#include "api/token_store.h"
#include "duels/duels_pages.h"
#include "ui/values/json_values.h"

#include <QJsonArray>

using coretest::Reply;

namespace {

// Stands in for the desktop's notification service.
class FakeNotifier : public LocalNotifier {
public:
    // One recorded show() call. A missing payload stays distinct from an empty one, which the
    // update notice test relies on.
    struct Shown {
        qint64 id;
        QString title;
        QString body;
        std::optional<QString> payload;
    };
    QList<Shown> shown;
    int inits = 0;
    bool failInit = false;
    // Compared with the number of notes already shown: 1 lets the first through and fails the
    // second, while -1 never matches.
    int failShowAt = -1; // index of the show that fails

    QCoro::Task<void> initialize() override
    {
        // Counted before the possible failure, so inits includes the attempts that failed.
        ++inits;
        if (failInit)
            throw std::runtime_error("no notification service");
        // Makes this function a coroutine, so the exception above is kept in the task and rethrown
        // to whoever awaits it.
        co_return;
    }
    QCoro::Task<void> show(qint64 id, QString title, QString body, std::optional<QString> payload) override
    {
        // A failed show is not recorded, so the size stays the same and a repeated attempt fails
        // too until failShowAt changes.
        if (failShowAt == shown.size())
            throw std::runtime_error("show failed");
        shown.append({ id, title, body, payload });
        co_return;
    }
    QList<qint64> ids() const
    {
        QList<qint64> out;
        for (const Shown &s : shown)
            out << s.id;
        return out;
    }
};

// The ref_id is ten times the id, so the two cannot be mixed up unnoticed: note 13 refers to 130.
QJsonObject note(qint64 id, bool read = false)
{
    return QJsonObject { { QStringLiteral("id"), id }, { QStringLiteral("is_read"), read },
        { QStringLiteral("title"), QStringLiteral("Title %1").arg(id) },
        { QStringLiteral("body"), QStringLiteral("Body %1").arg(id) },
        { QStringLiteral("type"), QStringLiteral("your_turn") }, { QStringLiteral("ref_id"), id * 10 } };
}

// Both ends are included: range(10, 12) gives three notes. The ids listed in read are marked as
// read.
QJsonArray range(qint64 from, qint64 to, const QList<qint64> &read = {})
{
    QJsonArray out;
    for (qint64 id = from; id <= to; ++id)
        out.append(note(id, read.contains(id)));
    return out;
}

// A stored session, the fake server's notifications and a fake notification service.
struct NotifyRig {
    // Declared first, so it exists before the constructor body uses its platform and outlives the
    // notifier.
    coretest::Fixture f;
    std::shared_ptr<FakeNotifier> notifier = std::make_shared<FakeNotifier>();

    NotifyRig()
    {
        setLocalNotifier(notifier);
        // The token goes into both the secure store and the client, because a run fetches nothing
        // unless the two agree.
        f.platform.secureValues().insert(TokenStore::key(), QStringLiteral("tok-1"));
        ApiClient::instance().setToken(QStringLiteral("tok-1"));
    }
    ~NotifyRig() { setLocalNotifier(nullptr); }

    void serve(const QJsonArray &list) { f.server.on(QStringLiteral("notifications"), Reply::ok(list)); }
    // Empty when no run has stored anything, which is not the same as a stored 0.
    std::optional<qint64> marker() { return f.prefs().getInt(notifiedLastIdKey()); }
    apitest::Outcome<int> run() { return apitest::run(notifyTask()); }
};

// Runs the dispatcher's task at once and keeps what it reported.
class RecordingRunner : public BackgroundTaskRunner {
public:
    // Stays empty until a task has been executed, so a dispatcher that did nothing cannot pass for
    // one that reported false.
    std::optional<bool> reported;
    void executeTask(BackgroundTask task) override
    {
        const auto out = apitest::run(task());
        reported = out.value;
    }
};

} // namespace

class NotifyTaskTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstRunShowsNothingAndRemembersTheNewest();
    void showsFiveOldestFirstAndTheRestNextRun();
    void fewNewOnesMoveTheMarkerPastReadOnesAbove();
    void recordDefaults();
    void withoutStoredSessionNothingIsFetched();
    void emptyListOnFirstRunStoresZero();
    void failureLeavesTheMarker_data();
    void failureLeavesTheMarker();
    void cachedAnswerIsNoRun();
    void dispatcherReportsTheRealOutcome();
    void failedInitialisationIsRepeated();
    void updateNoticeIgnoresFailures();
    void maxIdOfAList();
    void pollerRunsOnlyForASignedInUser();
    void invokedNotificationOpensItsPage();
    void runThatOutlivesItsStoreStoresNothing();
};

// Without a marker the whole backlog would count as new. The first run therefore shows none of it
// and just stores the highest id, 12, as the starting point.
void NotifyTaskTest::firstRunShowsNothingAndRemembersTheNewest()
{
    NotifyRig rig;
    rig.serve(range(10, 12));
    const auto out = rig.run();
    QVERIFY(!out.failed());
    QCOMPARE(*out.value, 0);
    QVERIFY(rig.notifier->shown.isEmpty());
    // The service is not even started when there is nothing to show.
    QCOMPARE(rig.notifier->inits, 0);
    QCOMPARE(rig.marker(), 12);
    QCOMPARE(rig.f.server.last(QStringLiteral("notifications")).header("authorization"), QByteArray("Bearer tok-1"));
}

void NotifyTaskTest::showsFiveOldestFirstAndTheRestNextRun()
{
    NotifyRig rig;
    rig.f.prefs().setInt(notifiedLastIdKey(), 12);
    // The server's order is not the order shown.
    QJsonArray list = range(10, 20, { 14 });
    QJsonArray shuffled;
    for (qsizetype i = list.size() - 1; i >= 0; --i)
        shuffled.append(list.at(i));
    rig.serve(shuffled);

    // Above 12, with 14 already read, seven notes are new: 13 and 15 to 20. The result counts all
    // seven, but five are shown, and the marker stops at the last one shown, 18, so that 19 and 20
    // are not lost.
    auto out = rig.run();
    QVERIFY(!out.failed());
    QCOMPARE(*out.value, 7);
    QCOMPARE(rig.notifier->ids(), (QList<qint64> { 13, 15, 16, 17, 18 }));
    QCOMPARE(rig.marker(), 18);

    out = rig.run();
    QCOMPARE(*out.value, 2);
    QCOMPARE(rig.notifier->ids(), (QList<qint64> { 13, 15, 16, 17, 18, 19, 20 }));
    QCOMPARE(rig.marker(), 20);

    out = rig.run();
    QCOMPARE(*out.value, 0);
    QCOMPARE(rig.notifier->shown.size(), 7);
    QCOMPARE(rig.notifier->inits, 1); // initialised once per process
}

void NotifyTaskTest::fewNewOnesMoveTheMarkerPastReadOnesAbove()
{
    NotifyRig rig;
    rig.f.prefs().setInt(notifiedLastIdKey(), 12);
    rig.serve(range(10, 16, { 15, 16 }));
    const auto out = rig.run();
    // Both new notes fit into one run, so nothing is left over and the marker can go to the
    // highest id in the list, 16, although 15 and 16 were read and not shown.
    QCOMPARE(*out.value, 2);
    QCOMPARE(rig.notifier->ids(), (QList<qint64> { 13, 14 }));
    QCOMPARE(rig.marker(), 16);
}

void NotifyTaskTest::recordDefaults()
{
    NotifyRig rig;
    // A stored 0 is a marker, so this is not a first run and the notes from id 1 on are new.
    rig.f.prefs().setInt(notifiedLastIdKey(), 0);
    QJsonArray list;
    list.append(
        QJsonObject { { QStringLiteral("id"), 1 }, { QStringLiteral("type"), QStringLiteral("friend_request") } });
    // Loosely typed values are accepted: the id "2" becomes a number, the title 5 and the body
    // true become text, and 0 means unread.
    list.append(QJsonObject { { QStringLiteral("id"), QStringLiteral("2") }, { QStringLiteral("title"), 5 },
        { QStringLiteral("body"), true }, { QStringLiteral("type"), 7 }, { QStringLiteral("ref_id"), 93 },
        { QStringLiteral("is_read"), 0 } });
    // A null is_read also means unread, and markup in the title is passed on unchanged. The
    // missing type leaves an empty middle part in the payload, n::x.
    list.append(QJsonObject { { QStringLiteral("id"), 3 }, { QStringLiteral("title"), QStringLiteral("<b>Hi</b>") },
        { QStringLiteral("ref_id"), QStringLiteral("x") }, { QStringLiteral("is_read"), QJsonValue::Null } });
    // Here 1 means read, so this note is not shown, yet it still lifts the marker to 4.
    list.append(QJsonObject { { QStringLiteral("id"), 4 }, { QStringLiteral("is_read"), 1 } });
    rig.serve(list);
    const auto out = rig.run();
    QCOMPARE(*out.value, 3);
    const auto &s = rig.notifier->shown;
    QCOMPARE(s.size(), 3);
    // The first record has no title, body or ref_id: they become the app's name, an empty text and
    // 0.
    QCOMPARE(s[0].title, QStringLiteral("Quorivelta"));
    QCOMPARE(s[0].body, QString());
    QCOMPARE(s[0].payload, QStringLiteral("n:friend_request:0"));
    QCOMPARE(s[1].id, 2);
    QCOMPARE(s[1].title, QStringLiteral("5"));
    QCOMPARE(s[1].body, QStringLiteral("true"));
    QCOMPARE(s[1].payload, QStringLiteral("n:7:93"));
    QCOMPARE(s[2].title, QStringLiteral("<b>Hi</b>"));
    QCOMPARE(s[2].payload, QStringLiteral("n::x"));
    QCOMPARE(rig.marker(), 4);
}

void NotifyTaskTest::withoutStoredSessionNothingIsFetched()
{
    NotifyRig rig;
    // The client still holds its token, so this shows that the stored session is required as well.
    // The run ends with 0, not with an error.
    rig.f.platform.secureValues().clear();
    rig.f.prefs().setInt(notifiedLastIdKey(), 5);
    rig.serve(range(1, 9));
    const auto out = rig.run();
    QCOMPARE(*out.value, 0);
    QCOMPARE(rig.f.server.count(QStringLiteral("notifications")), 0);
    QCOMPARE(rig.marker(), 5);

    // A stored session that is not the one this process holds is left alone as well.
    rig.f.platform.secureValues().insert(TokenStore::key(), QStringLiteral("tok-other"));
    QCOMPARE(*rig.run().value, 0);
    QCOMPARE(rig.f.server.count(QStringLiteral("notifications")), 0);
}

void NotifyTaskTest::emptyListOnFirstRunStoresZero()
{
    NotifyRig rig;
    rig.serve(QJsonArray());
    QCOMPARE(*rig.run().value, 0);
    // Storing 0 ends the first-run state, so a note that arrives later is shown instead of being
    // swallowed as backlog.
    QCOMPARE(rig.marker(), 0);
}

void NotifyTaskTest::failureLeavesTheMarker_data()
{
    // The word selects a branch in the test method; it is not sent to the server.
    QTest::addColumn<QString>("fault");
    QTest::newRow("server error") << QStringLiteral("500");
    QTest::newRow("no connection") << QStringLiteral("drop");
    QTest::newRow("answer is not a list") << QStringLiteral("map");
    QTest::newRow("id is not a number") << QStringLiteral("id");
    QTest::newRow("service cannot start") << QStringLiteral("init");
    QTest::newRow("a show fails") << QStringLiteral("show");
}

void NotifyTaskTest::failureLeavesTheMarker()
{
    QFETCH(QString, fault);
    NotifyRig rig;
    rig.f.prefs().setInt(notifiedLastIdKey(), 12);
    QJsonArray list = range(10, 15);
    if (fault == QLatin1String("500"))
        rig.f.server.on(QStringLiteral("notifications"), Reply::fail(QStringLiteral("down"), 500));
    else if (fault == QLatin1String("drop"))
        rig.f.server.on(QStringLiteral("notifications"), Reply::drop());
    else if (fault == QLatin1String("map"))
        rig.f.server.on(QStringLiteral("notifications"), Reply::ok(QJsonObject { { QStringLiteral("id"), 20 } }));
    else {
        // The bad record follows six valid ones, so a single unreadable id makes the whole run
        // fail.
        if (fault == QLatin1String("id"))
            list.append(QJsonObject { { QStringLiteral("id"), QStringLiteral("abc") } });
        rig.notifier->failInit = fault == QLatin1String("init");
        rig.notifier->failShowAt = fault == QLatin1String("show") ? 1 : -1;
        rig.serve(list);
    }
    const auto out = rig.run();
    QVERIFY(out.failed());
    // The marker moves only after a complete run. In the show case 13 had already appeared when 14
    // failed, and the next run shows 13 again: a repeat is accepted, a missed note is not.
    QCOMPARE(rig.marker(), 12);

    // The same notifications count as new at the next run.
    rig.notifier->failInit = false;
    rig.notifier->failShowAt = -1;
    // Drops the 13 recorded in the show case, so that ids() below holds the second run alone.
    rig.notifier->shown.clear();
    rig.serve(range(10, 15));
    QCOMPARE(*rig.run().value, 3);
    QCOMPARE(rig.notifier->ids(), (QList<qint64> { 13, 14, 15 }));
    QCOMPARE(rig.marker(), 15);
}

void NotifyTaskTest::cachedAnswerIsNoRun()
{
    NotifyRig rig;
    rig.f.prefs().setInt(notifiedLastIdKey(), 12);
    rig.serve(range(10, 20));
    // Eight are new, 13 to 20, but five are shown, so 18 to 20 are still waiting.
    QCOMPARE(*rig.run().value, 8);
    QCOMPARE(rig.marker(), 17);
    // Offline, the client answers from its cache; that old list neither shows nor moves anything.
    rig.f.server.on(QStringLiteral("notifications"), Reply::drop());
    QVERIFY(rig.run().failed());
    QVERIFY(rig.f.server.count(QStringLiteral("notifications")) >= 2);
    // Had the cached list been used, 18 to 20 would have raised this to 8 and the marker to 20.
    QCOMPARE(rig.notifier->shown.size(), 5);
    QCOMPARE(rig.marker(), 17);
}

void NotifyTaskTest::dispatcherReportsTheRealOutcome()
{
    NotifyRig rig;
    RecordingRunner runner;
    setBackgroundTaskRunner(&runner);
    rig.serve(range(1, 3));
    notifyDispatcher();
    // A first run shows nothing but still succeeds, so it is reported as true.
    QCOMPARE(runner.reported, std::optional<bool>(true));

    rig.f.server.on(QStringLiteral("notifications"), Reply::fail(QStringLiteral("down"), 500));
    notifyDispatcher();
    QCOMPARE(runner.reported, std::optional<bool>(false));
    // The runner is a local object, so it is unregistered before it goes out of scope.
    setBackgroundTaskRunner(nullptr);
    notifyDispatcher(); // no runner: nothing happens
}

void NotifyTaskTest::failedInitialisationIsRepeated()
{
    NotifyRig rig;
    rig.notifier->failInit = true;
    QVERIFY(apitest::runVoid(initLocalNotifications()).error);
    QVERIFY(!localNotificationsInitialized());
    rig.notifier->failInit = false;
    QVERIFY(apitest::runVoid(initLocalNotifications()).done);
    QVERIFY(localNotificationsInitialized());
    QVERIFY(apitest::runVoid(initLocalNotifications()).done);
    // Three calls but two starts: the failed one and its repeat. The third call finds the service
    // initialised and leaves it alone.
    QCOMPARE(rig.notifier->inits, 2);
}

void NotifyTaskTest::updateNoticeIgnoresFailures()
{
    NotifyRig rig;
    rig.notifier->failInit = true;
    QVERIFY(apitest::runVoid(showUpdateNotice(QStringLiteral("New"), QStringLiteral("Update"))).done);
    QVERIFY(rig.notifier->shown.isEmpty());
    rig.notifier->failInit = false;
    QVERIFY(apitest::runVoid(showUpdateNotice(QStringLiteral("New"), QStringLiteral("Update"))).done);
    QCOMPARE(rig.notifier->shown.size(), 1);
    QCOMPARE(rig.notifier->shown[0].title, QStringLiteral("New"));
    QCOMPARE(rig.notifier->shown[0].body, QStringLiteral("Update"));
    QVERIFY(!rig.notifier->shown[0].payload); // a tap on it opens nothing
    // One notice has been shown, so index 1 makes the next show fail; the call must still finish
    // without an error.
    rig.notifier->failShowAt = 1;
    QVERIFY(apitest::runVoid(showUpdateNotice(QStringLiteral("New"), QStringLiteral("Again"))).done);
}

void NotifyTaskTest::maxIdOfAList()
{
    QCOMPARE(maxNotificationId({}), 0);
    QCOMPARE(maxNotificationId({ QJsonObject { { QStringLiteral("title"), QStringLiteral("no id") } } }), 0);
    // A numeric string takes part in the comparison, so "17" beats 4 and 9.
    QCOMPARE(
        maxNotificationId({ note(4), QJsonObject { { QStringLiteral("id"), QStringLiteral("17") } }, note(9) }), 17);
    // Fractions are cut off, not rounded: 8.9 gives 8.
    QCOMPARE(maxNotificationId({ QJsonObject { { QStringLiteral("id"), 8.9 } } }), 8);
    // A boolean is refused with an exception instead of counting as 1, which is how a bad list
    // makes a run fail.
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, maxNotificationId({ QJsonObject { { QStringLiteral("id"), true } } }));
}

void NotifyTaskTest::pollerRunsOnlyForASignedInUser()
{
    NotifyRig rig;
    rig.serve(range(1, 3));
    // Takes the token from the client while the stored one remains, so the poller sees nobody
    // signed in.
    ApiClient::instance().setToken(std::nullopt);
    NotificationPoller poller;
    QSignalSpy finished(&poller, &NotificationPoller::taskFinished);
    poller.setIntervals(std::chrono::milliseconds(10), std::chrono::milliseconds(40));
    poller.start();
    QVERIFY(poller.isActive());
    // Starting the poller also registers it as the runner that the dispatcher hands its task to.
    QCOMPARE(backgroundTaskRunner(), &poller);
    poller.poll();
    QVERIFY(!poller.isRunning());
    QCOMPARE(finished.count(), 0);
    QCOMPARE(rig.f.server.count(QStringLiteral("notifications")), 0);

    // Signing in starts a run shortly after.
    ApiClient::instance().setToken(QStringLiteral("tok-1"));
    // The token is set before the user, because this notification wakes the poller and a run
    // without a token would do nothing.
    AppState::instance().setUserAndNotify(
        QJsonObject { { QStringLiteral("id"), 3 }, { QStringLiteral("name"), QStringLiteral("Sara") } });
    QTRY_VERIFY(finished.count() >= 1);
    QCOMPARE(finished.first().first().toBool(), true);
    QCOMPARE(rig.marker(), 3);

    poller.stop();
    QVERIFY(!poller.isActive());
    // A run already under way when the poller stops still ends; it must not reach the next
    // test's server.
    QTRY_VERIFY(!poller.isRunning());
}

void NotifyTaskTest::invokedNotificationOpensItsPage()
{
    coretest::Fixture f;
    DeepLinks::reset();
    Navigator nav;
    nav.setHome(new QWidget);
    setNavigatorKey(&nav);
    QVERIFY(apitest::runVoid(markNotificationTapsReady()).done);

    DbusNotifier notifier;
    // Links the app's own id 13 to the desktop's id 901 and the payload. The desktop reports taps
    // with its own id, so 901 is what the calls below use.
    notifier.remember(13, 901, QStringLiteral("n:your_turn:93"));
    notifier.remember(-1, 902, std::nullopt);
    notifier.notificationInvoked(777, QStringLiteral("default")); // another program's notification
    notifier.notificationInvoked(902, QStringLiteral("default")); // the update notice
    notifier.notificationInvoked(901, QStringLiteral("other"));
    // None of the three calls opened a page: an unknown id, a notice without a payload, and an
    // action other than default.
    QCOMPARE(nav.depth(), 1);
    notifier.notificationInvoked(901, QStringLiteral("default"));
    QCOMPARE(nav.depth(), 2);
    auto *match = qobject_cast<MatchPage *>(nav.top());
    QVERIFY(match);
    // The number comes from the last part of the payload, n:your_turn:93.
    QCOMPARE(match->matchId(), 93);
    // Closing forgets the id, so the same tap afterwards leaves the depth at 2.
    notifier.notificationClosed(901);
    notifier.notificationInvoked(901, QStringLiteral("default"));
    QCOMPARE(nav.depth(), 2);

    setNavigatorKey(nullptr);
    DeepLinks::reset();
}

void NotifyTaskTest::runThatOutlivesItsStoreStoresNothing()
{
    NotifyRig rig;
    // The answer is held back until releaseHeld(), which leaves time to replace the store in the
    // middle of a run.
    rig.f.server.on(QStringLiteral("notifications"), Reply::ok(range(10, 12)).heldBack());
    std::optional<int> result;
    bool done = false;
    // The pointers are parameters, not captures: a coroutine copies its parameters into its frame,
    // whereas captures would die with this temporary lambda. The flag is set after an exception
    // too, so the wait below still ends.
    auto running = [](std::optional<int> *out, bool *finished) -> QCoro::Task<void> {
        try {
            *out = co_await notifyTask();
        } catch (...) { }
        *finished = true;
    }(&result, &done);
    // The request must have reached the server first, or there would be no held answer to release.
    QTRY_VERIFY(rig.f.server.count(QStringLiteral("notifications")) >= 1);
    // The preference store is replaced while the answer is on its way.
    PrefStore::resetInstance();
    QVERIFY(rig.f.server.releaseHeld() >= 1);
    QTRY_VERIFY(done);
    // The run ends quietly with 0. Had it gone on as a normal first run, it would have written 12
    // into the new store.
    QCOMPARE(result, std::optional<int>(0));
    QVERIFY(!rig.marker());
}

QV_TEST(NotifyTaskTest)
#include "notify_task_test.moc"
