// The app state's synchronisation with the server: queued answers and grades, the progress pull,
// the Outbox, the user record and the unread count.
#include "state/app_state.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "core/clock.h"
#include "db/content_repository.h"
#include "db/local_db.h"
#include "state/offline_sync.h"
#include "state/outbox.h"
#include "state/pack_manager.h"

#include <QJsonArray>
#include <QPointer>
#include <utility>

namespace {

constexpr qint64 kHoldBackMs = 120 * 1000;

} // namespace

bool isUnreadNotification(const QJsonValue &element)
{
    if (!element.isObject())
        return false;
    const QJsonValue read = element.toObject().value(QStringLiteral("is_read"));
    if (read.isBool())
        return !read.toBool();
    if (read.isDouble())
        return read.toDouble() != 1;
    if (read.isString())
        return read.toString() != QLatin1String("1") && read.toString() != QLatin1String("true");
    return true;
}

QCoro::Task<void> AppState::sync(bool quiet)
{
    if (!m_user || !ApiClient::instance().hasToken() || m_syncing)
        co_return;
    const QDateTime now = Clock::now();
    if (quiet && m_syncFailed && m_lastSyncStart && m_lastSyncStart->msecsTo(now) < kHoldBackMs)
        co_return;
    m_lastSyncStart = now;
    m_syncing = !quiet;
    if (!quiet)
        notify();

    QPointer<AppState> self(this);
    ++m_syncRuns;
    struct RunEnd {
        QPointer<AppState> state;
        ~RunEnd()
        {
            if (state)
                --state->m_syncRuns;
        }
    } runEnd { self };
    const quint64 generation = m_generation;
    // After each wait: the state may be gone, or another user or learned language may have taken
    // over; what this run fetched belongs to the one before and is not applied.
    const auto overtaken = [&self, generation] { return !self || !self->isCurrent(generation); };
    // Such a run only gives up its running mark.
    const auto giveUp = [&self] {
        if (self && std::exchange(self->m_syncing, false))
            self->notify();
    };
    try {
        OfflineSync &sync = OfflineSync::instance();
        const std::optional<QJsonObject> r = co_await sync.flushQueue();
        if (overtaken()) {
            giveUp();
            co_return;
        }
        if (r && r->value(QStringLiteral("user")).isObject())
            setSignedInUser(r->value(QStringLiteral("user")).toObject());
        QStringList levels = PackManager::instance().downloadedLevels();
        if (levels.isEmpty()) {
            const QString level = m_user ? m_user->levelFor(currentLearnLang()) : QString();
            levels << (level.isEmpty() ? QStringLiteral("A1") : level);
        }
        const std::optional<QJsonObject> s = co_await sync.pullState(levels);
        if (overtaken()) {
            giveUp();
            co_return;
        }
        if (!s && sync.hasPendingAnswers()) {
            const std::optional<QJsonObject> u = co_await sync.refreshPracticeMeter();
            if (overtaken()) {
                giveUp();
                co_return;
            }
            if (u)
                setSignedInUser(*u);
        }
        if (s) {
            ContentRepository::instance().resetLocalUse();
            if (s->value(QStringLiteral("user")).isObject())
                setSignedInUser(s->value(QStringLiteral("user")).toObject());
        }
        m_online = true;
        m_syncFailed = false;
        m_lastSyncOk = Clock::now();
        auto outbox = Outbox::instance().flush();
        auto unread = refreshUnreadCount();
    } catch (const ApiError &e) {
        if (overtaken()) {
            giveUp();
            co_return;
        }
        if (e.status == 0) {
            m_online = false;
            m_syncFailed = false;
        } else {
            m_syncFailed = true;
        }
    } catch (...) {
        if (overtaken()) {
            giveUp();
            co_return;
        }
        m_syncFailed = true;
    }
    m_syncing = false;
    try {
        m_pendingAnswers = LocalDb::instance().isOpen() ? OfflineSync::instance().pendingAnswerCount() : 0;
    } catch (...) { }
    notify();
}

QCoro::Task<void> AppState::refreshMe()
{
    QPointer<AppState> self(this);
    const quint64 generation = m_generation;
    const ApiReply me = co_await ApiClient::instance().getReply(QStringLiteral("me"));
    // The state may have been replaced, or another user or learned language taken over, while
    // the answer was on its way: the record is of the one before.
    if (!self || !self->isCurrent(generation))
        co_return;
    // A stored copy is never newer than the record in memory (a change just confirmed by the
    // server would come back undone).
    if (!me.fromCache)
        setUserAndNotify(me.data.toObject());
    auto quiet = sync(true);
}

QCoro::Task<void> AppState::refreshUnreadCount()
{
    if (!m_user || !ApiClient::instance().hasToken() || !m_online)
        co_return;
    QPointer<AppState> self(this);
    try {
        const QJsonValue list = co_await ApiClient::instance().get(QStringLiteral("notifications"));
        if (!self)
            co_return;
        int n = 0;
        for (const QJsonValue &e : list.toArray())
            n += isUnreadNotification(e) ? 1 : 0;
        if (n != m_unreadCount) {
            m_unreadCount = n;
            notify();
        }
    } catch (...) { }
}

void AppState::bindOfflineHooks()
{
    m_hooks.pendingAnswers = [] {
        try {
            return LocalDb::instance().isOpen() ? OfflineSync::instance().pendingAnswerCount() : 0;
        } catch (...) {
            return 0;
        }
    };
    m_hooks.flushQueue = []() -> QCoro::Task<void> { co_await OfflineSync::instance().flushQueue(); };
    m_hooks.outdatedLevels = [] {
        try {
            return PackManager::instance().outdatedLevels();
        } catch (...) {
            return QStringList();
        }
    };
    m_hooks.installStarterPack = []() -> QCoro::Task<void> { co_await PackManager::instance().installStarterPack(); };
    m_hooks.syncQuietly = [this] { auto run = sync(true); };
}
