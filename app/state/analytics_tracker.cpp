/*
 * Collects usage events in m_events and posts them to app_events in batches, on a timer and when
 * the app is suspended or hidden. Tabs, routes and lifecycle changes all go through log(), which
 * drops them while the tracker is off. flush() sends a copy of the list and erases from its front
 * only after the post succeeded, so a failed batch stays held for a later flush. loadEnabled() has
 * to run before start() if a stored opt-out is to suppress the "start" event.
 */
#include "state/analytics_tracker.h"

#include "api/api_client.h"
#include "core/app_info.h"
#include "core/clock.h"
#include "core/pref_store.h"

#include <QGuiApplication>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace {

const QString kUsageStats = QStringLiteral("qv_usage_stats");

std::unique_ptr<AnalyticsTracker> &trackerHolder()
{
    static std::unique_ptr<AnalyticsTracker> tracker;
    return tracker;
}

QString newSessionId()
{
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString id;
    auto *rng = QRandomGenerator::system();
    // bounded(36) yields 0 to 35, which covers the letters and digits but not the array's
    // terminating zero.
    for (int i = 0; i < 12; ++i)
        id += QLatin1Char(alphabet[rng->bounded(36)]);
    return id;
}

// Depth-first in child order, the first widget whose class reads as a screen.
QString findScreenClass(const QObject *node, int depth)
{
    // Anchored at the end of the name: "LessonPage" matches, "PageHeader" does not.
    static const QRegularExpression screenClass(QStringLiteral("(Screen|Hub|Session|Page)$"));
    if (depth > 40)
        return {};
    const QString name = QString::fromLatin1(node->metaObject()->className());
    // A name with a leading underscore is passed over, but its children are still searched.
    if (!name.startsWith(QLatin1Char('_')) && screenClass.match(name).hasMatch())
        return name;
    for (const QObject *child : node->children()) {
        // Layouts, timers and other non-widget children are skipped together with whatever hangs
        // below them.
        if (!child->isWidgetType())
            continue;
        const QString found = findScreenClass(child, depth + 1);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

} // namespace

AnalyticsTracker &AnalyticsTracker::instance()
{
    auto &h = trackerHolder();
    if (!h)
        h.reset(new AnalyticsTracker);
    return *h;
}

void AnalyticsTracker::resetInstance() { trackerHolder().reset(); }

AnalyticsTracker::AnalyticsTracker() : m_sessionId(newSessionId()) {}

void AnalyticsTracker::loadEnabled()
{
    try {
        // A value of another type counts as absent, like every other setting.
        m_enabled = PrefStore::instance().getBool(kUsageStats).value_or(true);
    } catch (...) {
    }
}

void AnalyticsTracker::setEnabled(bool on)
{
    m_enabled = on;
    // Events gathered before the switch-off must not go out later, so they are dropped too.
    if (!on)
        m_events.clear();
    PrefStore::instance().setBool(kUsageStats, on);
}

void AnalyticsTracker::start()
{
    // The timer doubles as the started mark: while it exists, another call adds no second
    // lifecycle connection and no second "start".
    if (m_timer)
        return;
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState s) { onLifecycle(s); });
    log(QStringLiteral("start"));
    m_timer = new QTimer(this);
    // The interval is read here only; setFlushInterval() does not reach a timer that already runs.
    m_timer->setInterval(m_flushInterval);
    connect(m_timer, &QTimer::timeout, this, [this] { auto run = flush(); });
    m_timer->start();
}

void AnalyticsTracker::log(const QString &event, const QString &detail)
{
    if (!m_enabled)
        return;
    // The oldest event gives way: with 300 held, the first is removed before the new one is
    // appended.
    while (m_events.size() >= kMaxEvents)
        m_events.removeFirst();
    QJsonObject e;
    e.insert(QStringLiteral("e"), event);
    e.insert(QStringLiteral("s"), detail);
    e.insert(QStringLiteral("t"), Clock::nowMs() / 1000);
    m_events.append(e);
}

void AnalyticsTracker::stop()
{
    delete m_timer;
    m_timer = nullptr;
}

void AnalyticsTracker::logTab(const QString &tab) { log(QStringLiteral("screen"), QStringLiteral("tab/") + tab); }

void AnalyticsTracker::onLifecycle(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive) {
        log(QStringLiteral("foreground"));
    } else if (state == Qt::ApplicationSuspended || state == Qt::ApplicationHidden) {
        log(QStringLiteral("background"));
        // Timer ticks may not come while the app is in the background, so the held events are sent
        // now.
        auto run = flush();
    }
}

QString AnalyticsTracker::screenName(QObject *page, const QString &routeName)
{
    if (!routeName.isEmpty())
        return routeName;
    if (!page)
        return routeClassName();
    const auto cached = m_names.constFind(page);
    if (cached != m_names.cend())
        return *cached;
    QString name = findScreenClass(page, 0);
    // The fallback is cached as well, so a page asked for before its controls exist would keep
    // "PageRoute" for its lifetime; onRoutePushed() waits for that reason.
    if (name.isEmpty())
        name = routeClassName();
    m_names.insert(page, name);
    // The key is a bare address that a later page may get again; without this removal it would
    // inherit the old name.
    connect(page, &QObject::destroyed, this, [this, page] { m_names.remove(page); });
    return name;
}

void AnalyticsTracker::onRoutePushed(QObject *page, const QString &routeName)
{
    // After the frame, so the new page's controls exist.
    QPointer<QObject> guard(page);
    QTimer::singleShot(0, this, [this, guard, routeName, hadPage = page != nullptr] {
        // A null guard alone is ambiguous: hadPage tells a page destroyed before this ran, which
        // is not logged, from a push without a page, which is.
        if (hadPage && !guard)
            return;
        log(QStringLiteral("screen"), screenName(guard.data(), routeName));
    });
}

void AnalyticsTracker::onRoutePopped(QObject *page, const QString &routeName)
{
    // Named at once rather than deferred, as a page that was left may be gone by the next event
    // loop turn.
    log(QStringLiteral("back"), screenName(page, routeName));
}

QCoro::Task<void> AnalyticsTracker::flush()
{
    if (!m_enabled) {
        m_events.clear();
        co_return;
    }
    // One request at a time: a second flush during the wait would send the same events again.
    if (m_flushing || m_events.isEmpty())
        co_return;
    m_flushing = true;
    // A copy, because log() can change m_events while the request runs.
    const QList<QJsonObject> batch = m_events;
    QJsonArray events;
    for (const QJsonObject &e : batch)
        events.append(e);
    QJsonObject body;
    body.insert(QStringLiteral("build"), QStringLiteral("windows"));
    body.insert(QStringLiteral("version_code"), AppInfo::buildNumber());
    body.insert(QStringLiteral("session"), m_sessionId);
    body.insert(QStringLiteral("events"), events);
    // The tracker may be replaced (tests) while the request runs.
    QPointer<AnalyticsTracker> self(this);
    try {
        co_await ApiClient::instance().post(QStringLiteral("app_events"), body, ApiQuery(), m_flushLimit);
        if (self) {
            const qsizetype sent = std::min<qsizetype>(batch.size(), m_events.size());
            m_events.erase(m_events.begin(), m_events.begin() + sent);
        }
    } catch (...) {
    }
    // Reached after a failure too; a flag left set would block every later flush.
    if (self)
        m_flushing = false;
}
