#include "core/core_fixture.h"
#include "support/qv_test.h"
#include "support/reply_watch.h"

#include "core/app_lifecycle.h"
#include "core/detached_task.h"

#include <QEvent>
#include <engine/guarded_application.h>

using coretest::Reply;

namespace {

// Throws from its event handler, as a faulty screen would.
class ThrowingObject : public QObject {
    Q_OBJECT
public:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("handler broke");
        return QObject::event(e);
    }
};

QStringList reportMessages(const qvtest::FakeApiServer &server)
{
    QStringList out;
    for (const auto &r : server.requests(QStringLiteral("client_error")))
        out << r.json().value(QLatin1String("message")).toString();
    return out;
}

} // namespace

class ReportsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void atMostFifteenReportsARun();
    void longTextIsCutAndStackSent();
    void reportOutlastsTheShortLimitOfAFlow();
    void uncaughtAndFrameworkHooks();
    void presenceOnlyForSignedInUsersInTheForeground();
    void presenceFollowsTheAppsLifecycle_data();
    void presenceFollowsTheAppsLifecycle();
};

void ReportsTest::atMostFifteenReportsARun()
{
    coretest::Fixture f;
    for (int i = 1; i <= 16; ++i)
        reportClientError(QStringLiteral("report %1").arg(i));
    QCOMPARE(clientErrorReportCount(), 15);
    QTRY_COMPARE(f.server.count(QStringLiteral("client_error")), 15);
    QVERIFY(f.server.waitDelivered());
    QCOMPARE(f.server.count(QStringLiteral("client_error")), 15);
    QVERIFY(!reportMessages(f.server).contains(QStringLiteral("report 16")));
}

void ReportsTest::longTextIsCutAndStackSent()
{
    coretest::Fixture f;
    ApiClient::instance().setAppVersion(QStringLiteral("1.4.43+155"));
    const QString text = QString(2500, QLatin1Char('x'));
    reportClientError(text, QStringLiteral("#0 here\n#1 there"));
    reportClientError(QStringLiteral("no stack"));
    QTRY_COMPARE(f.server.count(QStringLiteral("client_error")), 2);
    const auto requests = f.server.requests(QStringLiteral("client_error"));
    const QJsonObject withStack
        = requests[0].json().value(QLatin1String("message")).toString().startsWith(QLatin1Char('x'))
        ? requests[0].json()
        : requests[1].json();
    const QJsonObject without = withStack == requests[0].json() ? requests[1].json() : requests[0].json();
    QCOMPARE(withStack.value(QLatin1String("message")).toString(), QString(1900, QLatin1Char('x')));
    QCOMPARE(withStack.value(QLatin1String("stack")).toString(), QStringLiteral("#0 here\n#1 there"));
    QCOMPARE(withStack.value(QLatin1String("pathname")).toString(), QStringLiteral("app/windows/desktop/1.4.43+155"));
    QVERIFY(!without.contains(QLatin1String("stack")));
}

// A flow that shortens the time limit of its posts (and fails by it) reports the failure with the
// standard limit: on a slow connection the report still reaches the server.
void ReportsTest::reportOutlastsTheShortLimitOfAFlow()
{
    coretest::Fixture f;
    // Replies of the reports of earlier cases may still be on their way: they are not this one's.
    QTRY_COMPARE(qvtest::requestsInFlight(ApiClient::instance().network()), 0);
    qvtest::ReplyWatch watch(ApiClient::instance().network());
    ApiClient::Limits limits;
    limits.post = std::chrono::milliseconds(150);
    ApiClient::instance().setLimits(limits);
    f.server.on(QStringLiteral("client_error"), Reply::ok(QJsonObject {}).heldBack());
    f.server.on(QStringLiteral("slow_step"), Reply::ok(QJsonObject {}).heldBack());
    reportClientError(QStringLiteral("sign-in form: request timed out"));
    QTRY_COMPARE(f.server.count(QStringLiteral("client_error")), 1);
    // A post of the flow, sent after the report, gives up at its short limit: by then the report
    // has waited at least as long.
    startDetached([]() -> QCoro::Task<void> {
        try {
            co_await ApiClient::instance().post(QStringLiteral("slow_step"));
        } catch (...) {
        }
    }());
    QTRY_VERIFY(watch.finished(QStringLiteral("slow_step")) >= 1);
    QCOMPARE(watch.finished(QStringLiteral("client_error")), 0);
    ApiClient::instance().setLimits({});
    f.server.releaseHeld();
    QTRY_COMPARE(watch.finished(QStringLiteral("client_error")), 1);
}

void ReportsTest::uncaughtAndFrameworkHooks()
{
    coretest::Fixture f;
    QVERIFY(reportUncaughtError(std::make_exception_ptr(std::runtime_error("lost"))));
    installErrorHooks();
    QVERIFY(errorHooksInstalled());
    QTest::ignoreMessage(QtCriticalMsg, "painter not active");
    qCritical("painter not active");
    // Plain warnings are the log's business, not reports.
    qWarning("just a warning");

    // An exception escaping an event handler is reported and the loop goes on.
    ThrowingObject thrower;
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("exception in an event handler")));
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QTRY_COMPARE(f.server.count(QStringLiteral("client_error")), 3);
    const QStringList messages = reportMessages(f.server);
    QVERIFY(messages.contains(QStringLiteral("uncaught: lost")));
    QVERIFY(messages.contains(QStringLiteral("qt: painter not active")));
    bool handler = false;
    for (const QString &m : messages)
        handler = handler
            || (m.startsWith(QStringLiteral("qt: exception in an event handler of ThrowingObject: handler broke"))
                && m.endsWith(QStringLiteral(" (widgets)")));
    QVERIFY2(handler, qPrintable(messages.join(QLatin1Char('|'))));
}

void ReportsTest::presenceOnlyForSignedInUsersInTheForeground()
{
    coretest::Fixture f;
    f.server.on(QStringLiteral("presence_ping"), Reply::ok());
    PresencePinger &pinger = PresencePinger::instance();
    pinger.setInterval(std::chrono::milliseconds(40));
    pinger.start();
    QVERIFY(pinger.timerActive());
    // A guest sends nothing, neither at once nor on a tick.
    QCOMPARE(pinger.pingsSent(), 0);
    pinger.ping();
    QCOMPARE(pinger.pingsSent(), 0);

    // Signed in: the next tick pings.
    ApiClient::instance().setToken(QStringLiteral("tok"));
    QTRY_VERIFY(f.server.count(QStringLiteral("presence_ping")) >= 1);
    const auto ping = f.server.last(QStringLiteral("presence_ping"));
    QCOMPARE(ping.json().value(QLatin1String("page")).toString(), QStringLiteral("/app"));
    QCOMPARE(ping.header("authorization"), QByteArray("Bearer tok"));

    // Leaving the foreground stops the pings; coming back pings at once.
    pinger.onLifecycle(Qt::ApplicationInactive);
    QVERIFY(!pinger.timerActive());
    // Pings of the last ticks may still be on their way; the count below starts after them.
    QTRY_COMPARE(f.server.count(QStringLiteral("presence_ping")), pinger.pingsSent());
    pinger.setInterval(std::chrono::seconds(60));
    f.server.clearLog();
    pinger.onLifecycle(Qt::ApplicationActive);
    QVERIFY(pinger.timerActive());
    QTRY_COMPARE(f.server.count(QStringLiteral("presence_ping")), 1);
    // A second start does nothing.
    const int sent = pinger.pingsSent();
    pinger.start();
    QCOMPARE(pinger.pingsSent(), sent);
}

// The app's lifecycle, not the platform's focus: a window minimised on a desktop that leaves the
// application active pauses the app, and the pings stop with it.
void ReportsTest::presenceFollowsTheAppsLifecycle_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("pinging");
    QTest::newRow("paused (minimised, still active)") << int(AppLifecycle::State::paused) << false;
    QTest::newRow("inactive") << int(AppLifecycle::State::inactive) << false;
    QTest::newRow("resumed") << int(AppLifecycle::State::resumed) << true;
}

void ReportsTest::presenceFollowsTheAppsLifecycle()
{
    QFETCH(int, state);
    QFETCH(bool, pinging);
    coretest::Fixture f;
    f.server.on(QStringLiteral("presence_ping"), Reply::ok());
    ApiClient::instance().setToken(QStringLiteral("tok"));
    AppLifecycle &life = AppLifecycle::instance();
    // From a state other than the one tested, so that the row's state is a change.
    life.setState(pinging ? AppLifecycle::State::paused : AppLifecycle::State::resumed);
    PresencePinger &pinger = PresencePinger::instance();
    pinger.setInterval(std::chrono::seconds(60));
    pinger.start();
    QTRY_COMPARE(f.server.count(QStringLiteral("presence_ping")), 1);
    f.server.clearLog();
    life.setState(AppLifecycle::State(state));
    QCOMPARE(pinger.timerActive(), pinging);
    // Coming back to the foreground pings at once; staying out of it sends nothing.
    if (pinging)
        QTRY_COMPARE(f.server.count(QStringLiteral("presence_ping")), 1);
    QCOMPARE(pinger.pingsSent(), 1 + int(pinging));
    life.followPlatform();
}

QV_TEST(ReportsTest)
#include "reports_test.moc"
