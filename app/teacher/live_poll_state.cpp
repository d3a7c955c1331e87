/*
 * Keeps one server record current by polling and turns each change into a changed() signal the
 * pages rebuild from. Timer ticks pass through pollOnce() to poll(), whose reply ends in
 * applyState(); commands go through postWhileBusy() and come back by applyCommandState() or
 * followReplySession(). Each request remembers m_follow before it suspends and compares it
 * afterwards, so moving that counter on is what makes older replies stale. Both timers start in
 * startPolling() and depend on m_shown and m_disposed.
 */
#include "teacher/live_poll_state.h"
#include "teacher/live_time_share.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "api/api_errors.h"
#include "core/clock.h"
#include "core/detached_task.h"
#include "state/app_state.h"
#include "ui/kit/press_controls.h"
#include "ui/values/json_values.h"

#include <QWidget>
#include <algorithm>

namespace live {

QString phaseOf(const QJsonObject &record)
{
    return asText(record.value(QStringLiteral("phase")));
}

void haptic(HapticKind kind)
{
    if (hapticsEnabled)
        hapticFeedback(kind);
}

// Rethrows to learn the type, so the pointer must not be null; poll() calls it only with a caught
// failure. An ApiError without a code compares as the empty string.
bool hasErrorCode(const std::exception_ptr &error, const QString &code)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &e) {
        return e.code.value_or(QString()) == code;
    } catch (...) { }
    return false;
}

} // namespace live

LivePollState::Intervals &LivePollState::defaultIntervals()
{
    static Intervals intervals;
    return intervals;
}

// The intervals are copied here, so a later change of the defaults leaves this state as it is.
LivePollState::LivePollState(QWidget *screen, QObject *parent)
    : QObject(parent)
    , m_screenWidget(screen)
    , m_intervals(defaultIntervals())
{
    connect(&m_pollTimer, &QTimer::timeout, this, &LivePollState::pollOnce);
    connect(&m_countdownTimer, &QTimer::timeout, this, &LivePollState::countdownTick);
    connect(&AppState::instance(), &AppState::generationChanged, this,
        [this](quint64, AppState::Switches switches) {
            if (switches.testFlag(AppState::Switch::user))
                userSwitched();
        });
}

LivePollState::~LivePollState()
{
    m_pollTimer.stop();
    m_countdownTimer.stop();
}

QWidget *LivePollState::screen() const
{
    return m_screenWidget;
}

void LivePollState::setIntervals(const Intervals &intervals)
{
    m_intervals = intervals;
    // Starting a running timer restarts it with the new interval; an idle one must stay idle.
    if (m_pollTimer.isActive())
        m_pollTimer.start(int(m_intervals.poll.count()));
    if (m_countdownTimer.isActive())
        m_countdownTimer.start(int(m_intervals.countdown.count()));
}

QString LivePollState::phase() const
{
    return m_liveState ? live::phaseOf(*m_liveState) : QString();
}

qint64 LivePollState::sinceStateMs() const
{
    return m_stateAtMs ? std::max<qint64>(0, Clock::monotonicMs() - *m_stateAtMs) : 0;
}

// stopPolling() clears m_wantPolling, so the flag is set after it, and before the m_shown check so
// that setShown() can find it.
void LivePollState::startPolling()
{
    stopPolling();
    if (m_disposed)
        return;
    m_wantPolling = true;
    if (!m_shown)
        return; // showing the page starts the timers
    pollOnce();
    m_pollTimer.start(int(m_intervals.poll.count()));
    m_countdownTimer.start(int(m_intervals.countdown.count()));
}

void LivePollState::stopPolling()
{
    m_wantPolling = false;
    m_pollTimer.stop();
    m_countdownTimer.stop();
}

void LivePollState::pollOnce()
{
    if (m_disposed || !m_sessionId || m_ended || pollInFlight())
        return;
    startDetached(poll());
}

// Needs a session, which pollOnce() has checked. The QPointer tells after the wait whether the
// object still exists.
QCoro::Task<void> LivePollState::poll()
{
    QPointer<LivePollState> self(this);
    const quint64 token = m_follow;
    const quint64 commandsBefore = m_commandApplied;
    m_pollFollowing = token;
    ++m_openPolls;
    QJsonValue data;
    std::exception_ptr failure;
    try {
        data = co_await ApiClient::instance().get(live::action,
            { { QStringLiteral("action"), QStringLiteral("state") }, { QStringLiteral("id"), *m_sessionId } });
    } catch (...) {
        // Kept for later, so the bookkeeping below runs after success and failure alike.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    --m_openPolls;
    // A newer poll may own this mark: if token 3's reply comes after a poll for token 4 left, the
    // mark holds 4 and must stay.
    if (m_pollFollowing == token)
        m_pollFollowing.reset();
    if (!follows(token))
        co_return;
    if (failure) {
        if (live::hasErrorCode(failure, QStringLiteral("not_found"))
            || live::hasErrorCode(failure, QStringLiteral("not_joined"))) {
            // Set before dropSession(), whose changed() lets the page read ended().
            m_ended = true;
            stopPolling();
            dropSession();
        }
        // Anything else (no connection, a server fault) waits for the next tick.
        co_return;
    }
    if (commandsBefore != m_commandApplied || !data.isObject())
        co_return;
    applyState(data.toObject());
}

// On success no changed() follows the clearing of busy; the caller emits it by applying the reply.
QCoro::Task<std::optional<QJsonObject>> LivePollState::postWhileBusy(QJsonObject body)
{
    QPointer<LivePollState> self(this);
    const quint64 token = m_follow;
    m_busy = true;
    Q_EMIT changed();
    std::exception_ptr failure;
    QJsonValue data;
    try {
        data = co_await ApiClient::instance().post(live::action, body);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || m_disposed)
        co_return std::nullopt;
    // Cleared for a stale reply too, or the page would stay busy after a session switch.
    m_busy = false;
    if (follows(token) && failure)
        showApiError(screen(), failure);
    if (!follows(token) || failure) {
        Q_EMIT changed();
        co_return std::nullopt;
    }
    co_return asJsonMapOrEmpty(data);
}

void LivePollState::followReplySession(const QJsonObject &reply)
{
    const qint64 id = asInt(reply.value(QStringLiteral("id")));
    if (id <= 0) {
        showApiError(screen(), ApiError(apitext::generic(), 200));
        Q_EMIT changed();
        return;
    }
    followSession(id);
}

void LivePollState::applyState(const QJsonObject &record)
{
    if (m_disposed)
        return;
    m_liveState = record;
    m_stateAtMs = Clock::monotonicMs();
    Q_EMIT changed();
}

void LivePollState::applyCommandState(quint64 token, const QJsonObject &record)
{
    if (!follows(token))
        return;
    // A poll that left at count 4 finds 5 on its return and drops its older record.
    ++m_commandApplied;
    applyState(record);
}

void LivePollState::followSession(qint64 id)
{
    // Moving the token on first makes pollInFlight() false, so startPolling() can send at once
    // even while an old session's request is open.
    ++m_follow;
    m_sessionId = id;
    m_liveState.reset();
    m_stateAtMs.reset();
    m_ended = false;
    startPolling();
    Q_EMIT changed();
}

// Leaves m_ended and the timers alone; poll() and userSwitched() stop the timers beforehand.
void LivePollState::dropSession()
{
    ++m_follow;
    m_sessionId.reset();
    m_liveState.reset();
    m_stateAtMs.reset();
    sessionDropped();
    if (!m_disposed)
        Q_EMIT changed();
}

double LivePollState::timeFraction() const
{
    if (!m_liveState || phase() != live::question)
        return 0;
    return liveTimeShare(*m_liveState, sinceStateMs());
}

double LivePollState::barShare() const
{
    return phase() == live::reveal ? 0.0 : timeFraction();
}

bool LivePollState::barUrgent() const
{
    // The reveal's share of 0 would otherwise count as urgent. In a question 0.24 is urgent, 0.25
    // is not.
    return phase() != live::reveal && barShare() < live::urgentShare;
}

void LivePollState::countdownTick()
{
    if (!m_disposed && phase() == live::question)
        Q_EMIT countdownChanged();
}

void LivePollState::setShown(bool shown)
{
    if (m_shown == shown || m_disposed)
        return;
    // Must precede startPolling(), which sends nothing while m_shown is false.
    m_shown = shown;
    if (!shown) {
        // Keep the wish to poll: showing the page again polls at once.
        const bool wanted = m_wantPolling;
        stopPolling();
        m_wantPolling = wanted;
    } else if (m_wantPolling && m_sessionId && !m_ended) {
        startPolling();
    }
}

// Emits no changed(), and a command still waiting then returns nullopt with busy left set.
void LivePollState::dispose()
{
    stopPolling();
    m_disposed = true;
    ++m_follow;
}

// Unlike a not_found reply, this leaves ended() false.
void LivePollState::userSwitched()
{
    if (m_disposed || !m_sessionId)
        return;
    stopPolling();
    dropSession();
}
