/*
 * Drives the usage tracker against a fixture's fake server and reads back both the events it holds
 * and the requests it sent. Events gather in memory, a flush posts them to app_events, and they
 * leave memory once the server has accepted them. The tests also cover what triggers events:
 * lifecycle changes, navigator routes and the start call. The tracker is a single shared instance,
 * so each test sets up its fixture before asking for it.
 */
#include "core/core_fixture.h"
#include "support/qv_test.h"

#include <QJsonArray>
#include <QRegularExpression>

// Classes named as the screens are, for the screen-name search. Not a name of the app's own
// (two classes of one name in one program break the meta-object lookup).
class ProbeSettingsPage : public QWidget {
    Q_OBJECT
};
// Ends in Page like a real screen, but the leading underscore must make the name search pass over
// it.
class _HiddenPage : public QWidget {
    Q_OBJECT
};
// Has no screen-like name, so the search has to look through it at its children.
class PlainBox : public QWidget {
    Q_OBJECT
};

using coretest::Reply;

class TrackerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sessionIdAndCap();
    void flushRules();
    void failedFlushKeepsEvents();
    void eventsLoggedDuringAFlushStay();
    void lifecycleEvents();
    void disabledDropsEverything();
    void screenNames();
    void routesOfTheNavigator();
    void startOnce();
};

// Logging 301 events numbered 0 to 300 overflows the cap of 300 by one. The oldest, "0", is
// dropped, which leaves "1" first and "300" last.
void TrackerTest::sessionIdAndCap()
{
    coretest::Fixture f;
    AnalyticsTracker &t = AnalyticsTracker::instance();
    QVERIFY(QRegularExpression(QStringLiteral("^[a-z0-9]{12}$")).match(t.sessionId()).hasMatch());
    for (int i = 0; i < 301; ++i)
        t.log(QStringLiteral("screen"), QString::number(i));
    QCOMPARE(t.events().size(), qsizetype(300));
    QCOMPARE(t.events().first().value(QLatin1String("s")).toString(), QStringLiteral("1"));
    QCOMPARE(t.events().last().value(QLatin1String("s")).toString(), QStringLiteral("300"));
    t.logTab(QStringLiteral("play"));
    QCOMPARE(t.events().last().value(QLatin1String("s")).toString(), QStringLiteral("tab/play"));
    QVERIFY(t.events().last().value(QLatin1String("t")).isDouble());
    // The reference t belongs to the instance before the reset, so the next line asks for the
    // instance again.
    AnalyticsTracker::resetInstance();
    QVERIFY(AnalyticsTracker::instance().sessionId() != QString());
}

// Covers an empty flush, overlapping flushes and the shape of the request body.
void TrackerTest::flushRules()
{
    coretest::Fixture f;
    f.server.on(QStringLiteral("app_events"), Reply::ok());
    AnalyticsTracker &t = AnalyticsTracker::instance();
    // Nothing held: nothing sent.
    QVERIFY(apitest::runVoid(t.flush()).done);
    QCOMPARE(f.server.count(QStringLiteral("app_events")), 0);

    t.log(QStringLiteral("start"));
    t.log(QStringLiteral("screen"), QStringLiteral("ProbeSettingsPage"));
    // Two flushes back to back send one request.
    auto first = t.flush();
    // The flag is already set when flush() returns, before its result is waited for; that is how
    // the second call can see the first and finish without sending.
    QVERIFY(t.flushing());
    QVERIFY(apitest::runVoid(t.flush()).done);
    QVERIFY(apitest::runVoid(std::move(first)).done);
    QCOMPARE(f.server.count(QStringLiteral("app_events")), 1);
    QVERIFY(t.events().isEmpty());
    const QJsonObject body = f.server.last(QStringLiteral("app_events")).json();
    QCOMPARE(body.value(QLatin1String("build")).toString(), QStringLiteral("windows"));
    // Build name and version code are fixed values here, so this test has to change together with
    // what the tracker reports.
    QCOMPARE(body.value(QLatin1String("version_code")).toInt(), 155);
    QCOMPARE(body.value(QLatin1String("session")).toString(), t.sessionId());
    const QJsonArray events = body.value(QLatin1String("events")).toArray();
    QCOMPARE(events.size(), 2);
    // The events are sent in the order they were logged: "start" at index 0, "screen" at index 1.
    QCOMPARE(events[1].toObject().value(QLatin1String("e")).toString(), QStringLiteral("screen"));
}

// A server error still lets the flush finish normally, but the event stays held for the next
// attempt. The two requests counted at the end are the failed one and the repeat.
void TrackerTest::failedFlushKeepsEvents()
{
    coretest::Fixture f;
    AnalyticsTracker &t = AnalyticsTracker::instance();
    f.server.on(QStringLiteral("app_events"), Reply::fail(QStringLiteral("down"), 500));
    t.log(QStringLiteral("start"));
    QVERIFY(apitest::runVoid(t.flush()).done);
    QCOMPARE(t.events().size(), qsizetype(1));
    // The flag must be cleared after a failure too; if it stayed set, the next flush would take
    // itself for an overlapping one and send nothing.
    QVERIFY(!t.flushing());
    f.server.on(QStringLiteral("app_events"), Reply::ok());
    QVERIFY(apitest::runVoid(t.flush()).done);
    QVERIFY(t.events().isEmpty());
    QCOMPARE(f.server.count(QStringLiteral("app_events")), 2);
}

// The delayed reply leaves time to log a second event while the first is on its way. Success may
// remove just what was sent: two held, one sent, "later" remains. Clearing the whole list at that
// point would lose it.
void TrackerTest::eventsLoggedDuringAFlushStay()
{
    coretest::Fixture f;
    AnalyticsTracker &t = AnalyticsTracker::instance();
    f.server.on(QStringLiteral("app_events"), Reply::ok().delayed(100));
    t.log(QStringLiteral("start"));
    auto flushing = t.flush();
    t.log(QStringLiteral("screen"), QStringLiteral("later"));
    QVERIFY(apitest::runVoid(std::move(flushing)).done);
    QCOMPARE(t.events().size(), qsizetype(1));
    QCOMPARE(t.events().first().value(QLatin1String("s")).toString(), QStringLiteral("later"));
}

// Becoming active records an event without sending, while being suspended records one and starts a
// flush at once.
void TrackerTest::lifecycleEvents()
{
    coretest::Fixture f;
    f.server.on(QStringLiteral("app_events"), Reply::ok());
    AnalyticsTracker &t = AnalyticsTracker::instance();
    t.onLifecycle(Qt::ApplicationActive);
    QCOMPARE(t.events().last().value(QLatin1String("e")).toString(), QStringLiteral("foreground"));
    QCOMPARE(f.server.count(QStringLiteral("app_events")), 0);
    QVERIFY(!t.flushing());
    t.onLifecycle(Qt::ApplicationSuspended);
    QVERIFY(t.flushing());
    // The lifecycle handler hands back nothing to wait on, so the request count is polled.
    QTRY_COMPARE(f.server.count(QStringLiteral("app_events")), 1);
    const QJsonArray events = f.server.last(QStringLiteral("app_events")).json().value(QLatin1String("events")).toArray();
    // The background event has to be logged before the flush starts, or it would miss the request
    // that reports it.
    QCOMPARE(events.last().toObject().value(QLatin1String("e")).toString(), QStringLiteral("background"));
}

// Switching off discards the events already held, stores the choice, and makes later log and flush
// calls do nothing.
void TrackerTest::disabledDropsEverything()
{
    coretest::Fixture f;
    AnalyticsTracker &t = AnalyticsTracker::instance();
    t.log(QStringLiteral("start"));
    t.setEnabled(false);
    QVERIFY(t.events().isEmpty());
    // Comparing with an optional holding false tells a stored "off" from a key that is absent.
    QCOMPARE(f.prefs().getBool(QStringLiteral("qv_usage_stats")), std::optional<bool>(false));
    t.log(QStringLiteral("screen"));
    QVERIFY(t.events().isEmpty());
    QVERIFY(apitest::runVoid(t.flush()).done);
    QCOMPARE(f.server.count(QStringLiteral("app_events")), 0);

    // The stored switch is read at start; a value of another type counts as absent (on).
    AnalyticsTracker::resetInstance();
    // A new instance takes up the stored choice through loadEnabled(), so the call has to follow
    // the reset.
    AnalyticsTracker::instance().loadEnabled();
    QVERIFY(!AnalyticsTracker::instance().enabled());
    f.prefs().setString(QStringLiteral("qv_usage_stats"), QStringLiteral("no"));
    AnalyticsTracker::instance().loadEnabled();
    QVERIFY(AnalyticsTracker::instance().enabled());
}

void TrackerTest::screenNames()
{
    coretest::Fixture f;
    AnalyticsTracker &t = AnalyticsTracker::instance();
    // The page lives on the stack and deletes its child widgets, which is why the heap-made ones
    // below need no delete.
    QWidget page;
    auto *box = new PlainBox;
    auto *hidden = new _HiddenPage;
    auto *settings = new ProbeSettingsPage;
    box->setParent(&page);
    // The hidden page is added before the real one, so the search meets it first and must go on to
    // its sibling.
    hidden->setParent(box);
    settings->setParent(box);
    QCOMPARE(t.screenName(&page), QStringLiteral("ProbeSettingsPage"));
    // A route name that is given wins over the search, even though the page contains a matching
    // widget.
    QCOMPARE(t.screenName(&page, QStringLiteral("/login")), QStringLiteral("/login"));
    QWidget bare;
    QCOMPARE(t.screenName(&bare), AnalyticsTracker::routeClassName());

    // Deeper than 40 levels is not searched.
    QWidget deep;
    QWidget *parent = &deep;
    // The 41 nested boxes fill levels 1 to 41 below the root, which puts the settings page on
    // level 42, beyond the limit of 40.
    for (int i = 0; i < 41; ++i) {
        auto *child = new PlainBox;
        child->setParent(parent);
        parent = child;
    }
    (new ProbeSettingsPage)->setParent(parent);
    QCOMPARE(t.screenName(&deep), AnalyticsTracker::routeClassName());
}

// Connects a navigator to the tracker by its two signals. Setting the home page adds no event, so
// the count is 1 after the push and 2 after the pop.
void TrackerTest::routesOfTheNavigator()
{
    coretest::Fixture f;
    AnalyticsTracker &t = AnalyticsTracker::instance();
    Navigator nav;
    // Passing the tracker as context object ends the connection if the tracker is destroyed first.
    QObject::connect(&nav, &Navigator::pushed, &t, [&t](QWidget *p, const QString &n) { t.onRoutePushed(p, n); });
    QObject::connect(&nav, &Navigator::popped, &t, [&t](QWidget *p, const QString &n) { t.onRoutePopped(p, n); });
    nav.setHome(new QWidget);
    nav.push(new ProbeSettingsPage);
    QTRY_COMPARE(t.events().size(), qsizetype(1));
    QCOMPARE(t.events().last().value(QLatin1String("e")).toString(), QStringLiteral("screen"));
    QCOMPARE(t.events().last().value(QLatin1String("s")).toString(), QStringLiteral("ProbeSettingsPage"));
    QVERIFY(nav.pop());
    // The "back" event names the page that was left, not the one now showing.
    QCOMPARE(t.events().last().value(QLatin1String("e")).toString(), QStringLiteral("back"));
    QCOMPARE(t.events().last().value(QLatin1String("s")).toString(), QStringLiteral("ProbeSettingsPage"));
    // With just the home page left, pop() refuses and no further event is logged.
    QVERIFY(!nav.pop());
    QCOMPARE(t.events().size(), qsizetype(2));
}

void TrackerTest::startOnce()
{
    coretest::Fixture f;
    AnalyticsTracker &t = AnalyticsTracker::instance();
    t.start();
    t.start();
    QVERIFY(t.started());
    int starts = 0;
    // Counts the "start" events by name instead of comparing the list size, so other events logged
    // during start do not matter.
    for (const QJsonObject &e : t.events())
        starts += e.value(QLatin1String("e")).toString() == QLatin1String("start") ? 1 : 0;
    QCOMPARE(starts, 1);
}

QV_TEST(TrackerTest)
#include "tracker_test.moc"
