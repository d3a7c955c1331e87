#pragma once

#include "shell/notify_task.h"

#include <QObject>
#include <QTimer>
#include <chrono>

// The desktop's background task runner for the notification task: while the app runs and a user
// is signed in it starts notifyDispatcher shortly after start (and after a sign-in) and then at
// a fixed interval, one run at a time.
class NotificationPoller : public QObject, public BackgroundTaskRunner {
    Q_OBJECT
public:
    using Ms = std::chrono::milliseconds;
    static constexpr Ms kFirstDelay { Ms(20 * 1000) };
    static constexpr Ms kInterval { Ms(15 * 60 * 1000) };

    static NotificationPoller &instance();
    explicit NotificationPoller(QObject *parent = nullptr);
    ~NotificationPoller() override;

    // Becomes the process's background task runner and starts the timers; again: nothing.
    void start();
    void stop();
    bool isActive() const { return m_every.isActive(); }
    void setIntervals(Ms firstDelay, Ms interval);

    // One run now, when someone is signed in and no run is under way.
    void poll();
    bool isRunning() const { return m_running; }
    void executeTask(BackgroundTask task) override;

Q_SIGNALS:
    void taskFinished(bool succeeded);

private:
    void onAppStateChanged();
    QTimer m_first;
    QTimer m_every;
    bool m_running = false;
    bool m_wasSignedIn = false;
    QMetaObject::Connection m_stateConnection;
};
