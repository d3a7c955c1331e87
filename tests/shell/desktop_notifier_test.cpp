// The desktop notifications over a private message bus of their own, with a small notification
// service on it; skipped where no dbus-daemon is installed.
#include "core/core_fixture.h"
#include "shell/deep_links.h"
#include "shell/notify_task.h"
#include "support/qv_test.h"

#include "duels/duels_pages.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QStandardPaths>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

// What a desktop's notification service does, as far as the app uses it.
class FakeNotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Call {
        QString app;
        uint replaces;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
    };
    QList<Call> calls;
    QStringList capabilities { QStringLiteral("actions"), QStringLiteral("body"), QStringLiteral("body-markup") };
    uint nextId = 901;

public Q_SLOTS:
    QStringList GetCapabilities() { return capabilities; }
    uint Notify(const QString &app, uint replaces, const QString &icon, const QString &summary, const QString &body,
        const QStringList &actions, const QVariantMap &hints, int timeout)
    {
        Q_UNUSED(icon);
        Q_UNUSED(timeout);
        calls.append({ app, replaces, summary, body, actions, hints });
        return replaces ? replaces : nextId++;
    }
};

// A private bus daemon started for one test and stopped by its process when the test ends.
struct PrivateBus {
    QProcess daemon;
    QString address;

    bool start()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (program.isEmpty())
            return false;
        daemon.start(
            program, { QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address") });
        if (!daemon.waitForStarted(5000))
            return false;
        while (!daemon.canReadLine() && daemon.waitForReadyRead(5000)) { }
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        return !address.isEmpty();
    }
    ~PrivateBus()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("qv-notify-service"));
        QDBusConnection::disconnectFromBus(QStringLiteral("qv-notify-client"));
        if (daemon.state() != QProcess::NotRunning) {
            daemon.kill();
            daemon.waitForFinished(5000);
        }
    }
    QDBusConnection connect(const QString &name) { return QDBusConnection::connectToBus(address, name); }
};

} // namespace

class DesktopNotifierTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsOverTheBusAndRoutesTheInvokedOne();
};

void DesktopNotifierTest::showsOverTheBusAndRoutesTheInvokedOne()
{
    PrivateBus bus;
    if (!bus.start())
        QSKIP("no dbus-daemon on this machine");
    coretest::Fixture f;
    DeepLinks::reset();
    Navigator nav;
    nav.setHome(new QWidget);
    setNavigatorKey(&nav);
    QVERIFY(apitest::runVoid(markNotificationTapsReady()).done);

    QDBusConnection client = bus.connect(QStringLiteral("qv-notify-client"));
    QVERIFY(client.isConnected());
    DbusNotifier notifier(client);

    // No notification service on the bus yet: initialising fails.
    QVERIFY(apitest::runVoid(notifier.initialize()).error);

    QDBusConnection serviceBus = bus.connect(QStringLiteral("qv-notify-service"));
    FakeNotificationService service;
    QVERIFY(serviceBus.registerObject(kPath, &service, QDBusConnection::ExportAllSlots));
    QVERIFY(serviceBus.registerService(kService));
    QVERIFY(apitest::runVoid(notifier.initialize()).done);

    QVERIFY(apitest::runVoid(notifier.show(13, QStringLiteral("Your turn"),
                                 QStringLiteral("Sara <b>played</b> & waits"), QStringLiteral("n:your_turn:93")))
                .done);
    QCOMPARE(service.calls.size(), 1);
    const auto &first = service.calls.at(0);
    QCOMPARE(first.app, QStringLiteral("Quorivelta"));
    QCOMPARE(first.replaces, 0u);
    QCOMPARE(first.summary, QStringLiteral("Your turn"));
    // The service reads markup; server text must reach it as text.
    QCOMPARE(first.body, QStringLiteral("Sara &lt;b&gt;played&lt;/b&gt; &amp; waits"));
    QCOMPARE(first.actions.value(0), QStringLiteral("default"));
    QCOMPARE(first.hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("quorivelta"));

    // The same notification again replaces the one on screen; the update notice has no action.
    QVERIFY(apitest::runVoid(
        notifier.show(13, QStringLiteral("Your turn"), QStringLiteral("again"), QStringLiteral("n:your_turn:93")))
                .done);
    QVERIFY(apitest::runVoid(notifier.show(-1, QStringLiteral("New version"), QStringLiteral("x"), std::nullopt)).done);
    QCOMPARE(service.calls.at(1).replaces, 901u);
    QVERIFY(service.calls.at(2).actions.isEmpty());

    // Invoking it on the desktop opens its page.
    QDBusMessage invoked = QDBusMessage::createSignal(kPath, kService, QStringLiteral("ActionInvoked"));
    invoked << 901u << QStringLiteral("default");
    QVERIFY(serviceBus.send(invoked));
    QTRY_VERIFY(qobject_cast<MatchPage *>(nav.top()));
    QCOMPARE(qobject_cast<MatchPage *>(nav.top())->matchId(), 93);

    // Closed: a late invocation opens nothing, and the next show of 13 is a new notification.
    QDBusMessage closed = QDBusMessage::createSignal(kPath, kService, QStringLiteral("NotificationClosed"));
    closed << 901u << 2u;
    QVERIFY(serviceBus.send(closed));
    QVERIFY(apitest::runVoid(notifier.initialize()).done); // a round trip: the signal came first
    QVERIFY(serviceBus.send(invoked));
    QVERIFY(apitest::runVoid(notifier.initialize()).done);
    QCOMPARE(nav.depth(), 2);
    QVERIFY(
        apitest::runVoid(notifier.show(13, QStringLiteral("Your turn"), QString(), QStringLiteral("n:your_turn:93")))
            .done);
    QCOMPARE(service.calls.last().replaces, 0u);

    serviceBus.unregisterService(kService);
    serviceBus.unregisterObject(kPath);
    setNavigatorKey(nullptr);
    DeepLinks::reset();
}

QV_TEST(DesktopNotifierTest)
#include "desktop_notifier_test.moc"
