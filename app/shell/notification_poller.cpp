/*
 * Prompts the background task dispatcher at intervals while someone is signed in. Two timers, one
 * for the first look and one repeating, call poll, which hands over to notifyDispatcher;
 * executeTask runs a task it is given and reports its end. m_running keeps this to one task at a
 * time.
 */
#include "shell/notification_poller.h"

#include "state/app_state.h"

#include <QPointer>

NotificationPoller &NotificationPoller::instance()
{
    static NotificationPoller *poller = new NotificationPoller;
    return *poller;
}

NotificationPoller::NotificationPoller(QObject *parent)
    : QObject(parent)
{
    m_first.setSingleShot(true);
    m_first.setInterval(kFirstDelay);
    m_every.setInterval(kInterval);
    connect(&m_first, &QTimer::timeout, this, &NotificationPoller::poll);
    connect(&m_every, &QTimer::timeout, this, &NotificationPoller::poll);
}

NotificationPoller::~NotificationPoller()
{
    if (backgroundTaskRunner() == this)
        setBackgroundTaskRunner(nullptr);
}

void NotificationPoller::start()
{
    // The repeating timer tells whether polling runs, as m_first goes inactive after its single
    // shot.
    if (m_every.isActive())
        return;
    setBackgroundTaskRunner(this);
    AppState &state = AppState::instance();
    m_wasSignedIn = state.isSignedIn();
    m_stateConnection = connect(&state, &AppState::changed, this, &NotificationPoller::onAppStateChanged);
    m_first.start();
    m_every.start();
}

void NotificationPoller::stop()
{
    m_first.stop();
    m_every.stop();
    disconnect(m_stateConnection);
}

void NotificationPoller::setIntervals(Ms firstDelay, Ms interval)
{
    m_first.setInterval(firstDelay);
    m_every.setInterval(interval);
}

void NotificationPoller::onAppStateChanged()
{
    const bool signedIn = readAppState().isSignedIn();
    if (signedIn && !m_wasSignedIn)
        m_first.start(); // a fresh sign-in gets its first look soon, not at the next interval
    m_wasSignedIn = signedIn;
}

void NotificationPoller::poll()
{
    if (m_running || !readAppState().isSignedIn())
        return;
    // Another runner may have been set since start().
    if (backgroundTaskRunner() != this)
        setBackgroundTaskRunner(this);
    notifyDispatcher();
}

void NotificationPoller::executeTask(BackgroundTask task)
{
    if (m_running || !task)
        return;
    m_running = true;
    // Passed as parameters, not captured: the coroutine keeps its parameters across the wait,
    // while the lambda object is gone after this statement.
    [](QPointer<NotificationPoller> self, BackgroundTask run) -> QCoro::Task<void> {
        const bool succeeded = co_await run();
        if (!self)
            co_return;
        // Cleared before the signal, so a slot may start the next task.
        self->m_running = false;
        Q_EMIT self->taskFinished(succeeded);
    }(this, std::move(task));
}
