#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <exception>
#include <optional>

class QTimer;

// Logs "QVERROR <text>" and sends the text to the server as client_error, at most 15 times a
// run (attempts count, sent or not). Never fails, never waits.
void reportClientError(const QString &text, const std::optional<QString> &stack = std::nullopt);
// For errors nobody caught: reports "uncaught: <error>" and answers true (handled).
bool reportUncaughtError(const std::exception_ptr &error, const std::optional<QString> &stack = std::nullopt);
bool reportUncaughtError(const QString &errorText, const std::optional<QString> &stack = std::nullopt);
// The technical text of a failure for a report: an ApiError's full form, an exception's what(),
// else "unknown error".
QString errorTextOf(const std::exception_ptr &error);
// What the toolkit tells about an error in building, layout, painting or event handling.
struct FrameworkErrorDetails {
    QString description;
    // The library (log category) where it arose; empty when unknown.
    QString library;
    std::optional<QString> stack;
};
// The toolkit's error hook: first the hook that was installed before it, then a report
// "qt: <description> (<library>)".
void reportFrameworkError(const FrameworkErrorDetails &details);
// Installs the framework hook (a Qt message handler for critical and fatal messages, chained to
// the previous handler) and the hook for exceptions that escape event handlers or the program.
void installErrorHooks();
bool errorHooksInstalled();

// The pathname every report carries: app/windows/desktop/<app version text>.
QString clientErrorPathname();
// Reports tried this run; the reset is for tests.
int clientErrorReportCount();
void resetClientErrorReports();

// Tells the server once a minute, while the app is in the foreground, that the signed-in user
// is online. Guests send nothing.
class PresencePinger : public QObject {
    Q_OBJECT
public:
    static PresencePinger &instance();

    // First call starts pinging (at once, then every interval); later calls do nothing.
    void start();
    void ping();
    // Resumed restarts the minute with a ping; any other state stops the timer.
    void onLifecycle(Qt::ApplicationState state);

    bool started() const { return m_started; }
    // Pings posted since the last reset.
    int pingsSent() const { return m_pingsSent; }
    bool timerActive() const;
    std::chrono::milliseconds interval() const { return m_interval; }
    void setInterval(std::chrono::milliseconds interval) { m_interval = interval; }
    // Back to the state at creation (tests).
    void reset();

private:
    PresencePinger() = default;
    void restart();

    QTimer *m_timer = nullptr;
    bool m_started = false;
    int m_pingsSent = 0;
    std::chrono::milliseconds m_interval{60000};
    QMetaObject::Connection m_lifecycle;
};
