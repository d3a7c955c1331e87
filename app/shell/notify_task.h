#pragma once

#include <QCoroTask>
#include <QDBusConnection>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// The desktop's notification service: shows a notification and hands the payload of a tapped
// one to the tap routing. Both calls throw when the service fails.
class LocalNotifier {
public:
    virtual ~LocalNotifier() = default;
    virtual QCoro::Task<void> initialize() = 0;
    // A notification with the same id replaces the one shown before; without a payload a tap
    // opens nothing.
    virtual QCoro::Task<void> show(qint64 id, QString title, QString body, std::optional<QString> payload) = 0;
};

// The notifications of a freedesktop session (org.freedesktop.Notifications on the session bus),
// each with a "default" action; invoking it routes the notification's payload.
class DbusNotifier : public QObject, public LocalNotifier {
    Q_OBJECT
public:
    explicit DbusNotifier(QDBusConnection bus = QDBusConnection::sessionBus(), QObject *parent = nullptr);
    QCoro::Task<void> initialize() override;
    QCoro::Task<void> show(qint64 id, QString title, QString body, std::optional<QString> payload) override;

    // What the service reports: a notification was invoked or closed (its id is the service's).
    void notificationInvoked(uint serviceId, const QString &actionKey);
    void notificationClosed(uint serviceId);
    // Records a shown notification (the service's id for ours); show calls it.
    void remember(qint64 id, uint serviceId, const std::optional<QString> &payload);

private Q_SLOTS:
    void onActionInvoked(uint serviceId, const QString &actionKey) { notificationInvoked(serviceId, actionKey); }
    void onNotificationClosed(uint serviceId, uint reason);

private:
    QDBusConnection m_bus;
    bool m_connected = false;
    bool m_bodyMarkup = false;
    QHash<uint, std::optional<QString>> m_payloads; // service id -> payload
    QHash<qint64, uint> m_serviceIds; // our id -> service id
};

// The process's notification service (the D-Bus one unless a test put another in).
LocalNotifier &localNotifier();
// Replaces the service and clears the initialised flag; null goes back to the D-Bus one.
void setLocalNotifier(std::shared_ptr<LocalNotifier> notifier);
bool localNotificationsInitialized();

// Initialises the service unless that already succeeded in this process; throws on failure,
// and the next call tries again.
QCoro::Task<void> initLocalNotifications();
// Shows the app's update notice as a desktop notification; every failure is ignored.
QCoro::Task<void> showUpdateNotice(QString title, QString body);

// The preference with the highest notification id already dealt with.
inline QString notifiedLastIdKey()
{
    return QStringLiteral("qv_notified_last_id");
}
inline constexpr int kMaxNotificationsPerRun = 5;

// The highest id of the list; an entry without id counts as 0, an empty list gives 0. Throws
// JsonTypeError for an id that is not a number.
qint64 maxNotificationId(const QList<QJsonObject> &notifications);

// Fetches the signed-in user's notifications and shows the new unread ones, at most five a run
// and oldest first; the marker moves past what was shown, so the rest come next run. Gives the
// number of new unread notifications found (0 without a stored session). Throws when the
// request or the notification service fails; the marker then stays.
QCoro::Task<int> notifyTask();

// Runs background tasks for the platform; a task reports whether it succeeded.
using BackgroundTask = std::function<QCoro::Task<bool>()>;
class BackgroundTaskRunner {
public:
    virtual ~BackgroundTaskRunner() = default;
    virtual void executeTask(BackgroundTask task) = 0;
};
void setBackgroundTaskRunner(BackgroundTaskRunner *runner);
BackgroundTaskRunner *backgroundTaskRunner();

// The entry the background task runner starts: hands it the task that runs notifyTask and
// reports its real outcome.
void notifyDispatcher();
