#include "shell/notify_task.h"

#include "api/api_client.h"
#include "api/token_store.h"
#include "core/pref_store.h"
#include "shell/deep_links.h"
#include "state/app_state.h"
#include "ui/kit/navigator.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/json_values.h"

#include <QCoroSignal>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>
#include <QVariantMap>
#include <algorithm>
#include <stdexcept>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

// The update notice has an id of its own, apart from the server's notification ids.
constexpr qint64 kUpdateNoticeId = -1;

struct NotifyState {
    std::shared_ptr<LocalNotifier> notifier;
    bool initialized = false;
    BackgroundTaskRunner *runner = nullptr;
};

NotifyState &notifyState()
{
    static NotifyState state;
    return state;
}

// Awaits a D-Bus call without blocking; throws with the service's error.
QCoro::Task<QDBusMessage> callService(QDBusConnection bus, QDBusMessage message)
{
    if (!bus.isConnected())
        throw std::runtime_error("no session bus");
    QDBusPendingCallWatcher watcher(bus.asyncCall(message));
    if (!watcher.isFinished())
        co_await qCoro(&watcher, &QDBusPendingCallWatcher::finished);
    const QDBusMessage reply = watcher.reply();
    if (watcher.isError())
        throw std::runtime_error(qPrintable(QStringLiteral("notification service: %1").arg(watcher.error().name())));
    co_return reply;
}

qint64 idOf(const QJsonObject &notification)
{
    const QJsonValue id = notification.value(QLatin1String("id"));
    if (id.isUndefined() || id.isNull())
        return 0;
    bool ok = false;
    qint64 value = 0;
    if (id.isDouble()) {
        value = asInt(id, 0);
        ok = asInt(id, 1) == value; // out of range gives the default
    } else if (id.isString()) {
        value = id.toString().trimmed().toLongLong(&ok);
    }
    if (!ok)
        throw JsonTypeError("notification id is not a number");
    return value;
}

QString payloadOf(const QJsonObject &notification)
{
    return QStringLiteral("n:") + asText(notification.value(QLatin1String("type"))) + QLatin1Char(':')
        + asText(notification.value(QLatin1String("ref_id")), QStringLiteral("0"));
}

} // namespace

DbusNotifier::DbusNotifier(QDBusConnection bus, QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
{ }

QCoro::Task<void> DbusNotifier::initialize()
{
    QPointer<DbusNotifier> self(this);
    const QDBusMessage reply = co_await callService(
        m_bus, QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities")));
    if (!self)
        co_return;
    const QStringList capabilities = reply.arguments().value(0).toStringList();
    m_bodyMarkup = capabilities.contains(QStringLiteral("body-markup"));
    if (!m_connected) {
        m_bus.connect(
            kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this, SLOT(onActionInvoked(uint, QString)));
        m_bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
            SLOT(onNotificationClosed(uint, uint)));
        m_connected = true;
    }
}

QCoro::Task<void> DbusNotifier::show(qint64 id, QString title, QString body, std::optional<QString> payload)
{
    QPointer<DbusNotifier> self(this);
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    QStringList actions;
    if (payload)
        actions << QStringLiteral("default") << uiText("باز کردن", "Open", "Öffnen");
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("quorivelta"));
    // Server texts are plain text; a service that reads markup must not see tags in them.
    const QString shownBody = m_bodyMarkup ? body.toHtmlEscaped() : body;
    call << QStringLiteral("Quorivelta") << uint(m_serviceIds.value(id, 0)) << QStringLiteral("quorivelta") << title
         << shownBody << actions << hints << int(-1);
    const QDBusMessage reply = co_await callService(m_bus, call);
    if (!self)
        co_return;
    remember(id, reply.arguments().value(0).toUInt(), payload);
}

void DbusNotifier::remember(qint64 id, uint serviceId, const std::optional<QString> &payload)
{
    if (serviceId == 0)
        return;
    m_serviceIds.insert(id, serviceId);
    m_payloads.insert(serviceId, payload);
}

void DbusNotifier::notificationInvoked(uint serviceId, const QString &actionKey)
{
    // The signal reaches every client of the service: only our own notifications count.
    const auto it = m_payloads.constFind(serviceId);
    if (it == m_payloads.constEnd() || actionKey != QLatin1String("default") || !it->has_value())
        return;
    openNotificationPayload(**it);
    // The user clicked on the desktop: the app comes forward with the page.
    if (Navigator *nav = navigatorKey()) {
        QWidget *window = nav->window();
        window->raise();
        window->activateWindow();
    }
}

void DbusNotifier::notificationClosed(uint serviceId)
{
    m_payloads.remove(serviceId);
    for (auto it = m_serviceIds.begin(); it != m_serviceIds.end();) {
        if (it.value() == serviceId)
            it = m_serviceIds.erase(it);
        else
            ++it;
    }
}

void DbusNotifier::onNotificationClosed(uint serviceId, uint)
{
    notificationClosed(serviceId);
}

LocalNotifier &localNotifier()
{
    NotifyState &state = notifyState();
    if (!state.notifier)
        state.notifier = std::make_shared<DbusNotifier>();
    return *state.notifier;
}

void setLocalNotifier(std::shared_ptr<LocalNotifier> notifier)
{
    NotifyState &state = notifyState();
    state.notifier = std::move(notifier);
    state.initialized = false;
}

bool localNotificationsInitialized()
{
    return notifyState().initialized;
}

QCoro::Task<void> initLocalNotifications()
{
    if (notifyState().initialized)
        co_return;
    std::shared_ptr<LocalNotifier> notifier = notifyState().notifier;
    if (!notifier) {
        localNotifier();
        notifier = notifyState().notifier;
    }
    co_await notifier->initialize();
    if (notifyState().notifier == notifier)
        notifyState().initialized = true;
}

QCoro::Task<void> showUpdateNotice(QString title, QString body)
{
    try {
        co_await initLocalNotifications();
        co_await localNotifier().show(kUpdateNoticeId, title, body, std::nullopt);
    } catch (...) {
        // The notice is a courtesy; the gate has already recorded it.
    }
}

qint64 maxNotificationId(const QList<QJsonObject> &notifications)
{
    qint64 highest = 0;
    for (const QJsonObject &n : notifications)
        highest = std::max(highest, idOf(n));
    return highest;
}

QCoro::Task<int> notifyTask()
{
    // The store of the run that asked: when it is replaced while the requests run (a new
    // support folder), this run stores nothing.
    const QPointer<PrefStore> prefs(&PrefStore::instance());
    const std::optional<QString> token = co_await TokenStore::instance().read();
    if (!token || token->isEmpty())
        co_return 0;
    // The app's own client carries the session; a run for another session than the one this
    // process holds would mix two users' requests, so it waits for the app to agree.
    ApiClient &api = ApiClient::instance();
    if (api.token() != token)
        co_return 0;

    // An answer from the response cache is an old list: the marker must follow the server's.
    const ApiReply reply = co_await api.getReply(QStringLiteral("notifications"));
    if (reply.fromCache)
        throw std::runtime_error("notifications: the server cannot be reached");
    const QJsonValue data = reply.data;
    if (!data.isArray())
        throw JsonTypeError("notifications: not a list");
    const QList<QJsonObject> all = asMapList(data);
    const qint64 highest = maxNotificationId(all);
    if (!prefs)
        co_return 0;
    const qint64 lastSeen = prefs->getInt(notifiedLastIdKey()).value_or(highest);

    QList<QPair<qint64, QJsonObject>> fresh;
    for (const QJsonObject &n : all) {
        const qint64 id = idOf(n);
        if (id > lastSeen && isUnreadNotification(n))
            fresh.append({ id, n });
    }
    std::stable_sort(fresh.begin(), fresh.end(), [](const auto &a, const auto &b) { return a.first < b.first; });

    if (!fresh.isEmpty())
        co_await initLocalNotifications();
    const qsizetype shown = std::min<qsizetype>(fresh.size(), kMaxNotificationsPerRun);
    for (qsizetype i = 0; i < shown; ++i) {
        const QJsonObject &n = fresh.at(i).second;
        co_await localNotifier().show(fresh.at(i).first,
            asText(n.value(QLatin1String("title")), QStringLiteral("Quorivelta")),
            asText(n.value(QLatin1String("body"))), payloadOf(n));
    }
    // Past everything when all new ones were shown (read ones above them included); else only
    // up to the last one shown, so the rest are shown by the next run.
    const qint64 marker = fresh.size() > shown ? fresh.at(shown - 1).first : highest;
    if (!prefs)
        co_return int(shown);
    if (!prefs->setInt(notifiedLastIdKey(), marker))
        throw std::runtime_error("the notification marker could not be stored");
    co_return int(fresh.size());
}

void setBackgroundTaskRunner(BackgroundTaskRunner *runner)
{
    notifyState().runner = runner;
}

BackgroundTaskRunner *backgroundTaskRunner()
{
    return notifyState().runner;
}

void notifyDispatcher()
{
    BackgroundTaskRunner *runner = backgroundTaskRunner();
    if (!runner)
        return;
    runner->executeTask([]() -> QCoro::Task<bool> {
        try {
            co_await notifyTask();
            co_return true;
        } catch (...) {
            co_return false;
        }
    });
}
