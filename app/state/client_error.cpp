/*
 * Turns failures into log lines and a limited number of client_error posts, and keeps a presence
 * ping going for a signed-in user. Critical Qt messages, exceptions out of event handlers and a
 * terminating program each build a text and hand it on to reportClientError, which logs it, counts
 * it and posts it without waiting. The hooks remember the handlers they replace and call them too.
 * The pinger shares only the quiet post with the reporting: its start, the lifecycle signal and
 * its timer lead to a ping.
 */
#include "state/client_error.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "core/app_lifecycle.h"

#include <QDebug>
#include <QLoggingCategory>
#include <engine/guarded_application.h>
#include <exception>
#include <QGuiApplication>
#include <QJsonObject>
#include <QTimer>

namespace {

constexpr int kMaxReports = 15;
constexpr int kMaxMessageChars = 1900;
int g_reports = 0;

// Callers drop the returned task, so the parameters are taken by value: the coroutine keeps its
// own copies after the caller has returned. Swallowing every exception leaves a failed post
// without a trace, which also keeps it from causing another report.
QCoro::Task<void> postQuietly(QString action, QJsonObject body, std::chrono::milliseconds timeout)
{
    try {
        co_await ApiClient::instance().post(action, body, ApiQuery(), timeout);
    } catch (...) {
    }
}

QtMessageHandler g_previousHandler = nullptr;
bool g_hooksInstalled = false;
// A report writes to the log itself; a message raised while reporting is not reported again.
thread_local bool g_inFrameworkReport = false;

void frameworkMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (g_previousHandler)
        g_previousHandler(type, context, message);
    else
        fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    // The warning that reportClientError logs comes back through this handler and stops here
    // because of its type. The flag stops a critical message raised on the same thread during a
    // report, which would otherwise recurse.
    if ((type != QtCriticalMsg && type != QtFatalMsg) || g_inFrameworkReport)
        return;
    FrameworkErrorDetails details;
    details.description = message;
    // The category pointer may be null. Qt's unnamed category "default" says nothing about the
    // origin and is left out: message "x" gives "qt: x", while in category "qt.network" it gives
    // "qt: x (qt.network)".
    const QString category = QString::fromLatin1(context.category ? context.category : "");
    if (!category.isEmpty() && category != QLatin1String("default"))
        details.library = category;
    g_inFrameworkReport = true;
    // The previous handler has run already; report only.
    reportClientError(QStringLiteral("qt: ") + details.description
                          + (details.library.isEmpty() ? QString() : QStringLiteral(" (") + details.library + QLatin1Char(')')),
                      details.stack);
    g_inFrameworkReport = false;
}

std::terminate_handler g_previousTerminate = nullptr;

[[noreturn]] void terminateHandler()
{
    // Null when the program terminates without an active exception; then there is nothing to
    // report.
    if (auto error = std::current_exception())
        reportUncaughtError(error);
    if (g_previousTerminate)
        g_previousTerminate();
    // A terminate handler must not return, so this ends the process when no earlier handler did.
    std::abort();
}

} // namespace

void reportFrameworkError(const FrameworkErrorDetails &details)
{
    // Calls the earlier handler directly instead of logging through Qt, which would pass through
    // frameworkMessageHandler and report the same error twice.
    if (g_previousHandler) {
        QMessageLogContext context;
        g_previousHandler(QtCriticalMsg, context, details.description);
    }
    QString text = QStringLiteral("qt: ") + details.description;
    if (!details.library.isEmpty())
        text += QStringLiteral(" (") + details.library + QLatin1Char(')');
    reportClientError(text, details.stack);
}

void installErrorHooks()
{
    // The message handler goes on top of whatever is installed now (a test runner installs its
    // own per run); the other hooks are process-wide and installed once.
    const QtMessageHandler previous = qInstallMessageHandler(frameworkMessageHandler);
    // On a repeated call the handler found may be our own. Storing it would make
    // frameworkMessageHandler call itself without end.
    if (previous != frameworkMessageHandler)
        g_previousHandler = previous;
    if (g_hooksInstalled)
        return;
    g_hooksInstalled = true;
    // An exception "boom" out of a QPushButton's handler is reported as "qt: exception in an event
    // handler of QPushButton: boom (widgets)".
    engine::GuardedApplication::setExceptionHandler([](std::exception_ptr error, QObject *receiver, QEvent *) {
        FrameworkErrorDetails details;
        QString text = QStringLiteral("unknown error");
        try {
            std::rethrow_exception(error);
        } catch (const ApiError &e) {
            text = e.toString();
        } catch (const std::exception &e) {
            text = QString::fromUtf8(e.what());
        } catch (...) {
        }
        details.description = QStringLiteral("exception in an event handler of ")
            + QString::fromLatin1(receiver ? receiver->metaObject()->className() : "an object") + QStringLiteral(": ") + text;
        details.library = QStringLiteral("widgets");
        reportFrameworkError(details);
    });
    g_previousTerminate = std::set_terminate(terminateHandler);
}

bool errorHooksInstalled() { return g_hooksInstalled; }

QString clientErrorPathname()
{
    return QStringLiteral("app/") + QStringLiteral("windows") + QStringLiteral("/") + QStringLiteral("desktop")
        + QStringLiteral("/") + ApiClient::instance().appVersion();
}

int clientErrorReportCount() { return g_reports; }
void resetClientErrorReports() { g_reports = 0; }

void reportClientError(const QString &text, const std::optional<QString> &stack)
{
    qWarning().noquote() << QStringLiteral("QVERROR ") + text;
    // The limit stops only the sending: the 16th error is still logged above, but neither counted
    // nor posted.
    if (g_reports >= kMaxReports)
        return;
    ++g_reports;
    try {
        QJsonObject body;
        // The cut counts UTF-16 units and includes prefixes such as "uncaught: "; the stack is
        // sent at full length.
        body.insert(QStringLiteral("message"), text.left(kMaxMessageChars));
        body.insert(QStringLiteral("pathname"), clientErrorPathname());
        if (stack)
            body.insert(QStringLiteral("stack"), *stack);
        // The report keeps the standard time limit for a post: a shortened limit set for the
        // calls of a flow (the one whose failure this may report) must not cut the report too.
        auto sending = postQuietly(QStringLiteral("client_error"), body, ApiClient::Limits{}.post);
    } catch (...) {
    }
}

bool reportUncaughtError(const QString &errorText, const std::optional<QString> &stack)
{
    reportClientError(QStringLiteral("uncaught: ") + errorText, stack);
    return true;
}

bool reportUncaughtError(const std::exception_ptr &error, const std::optional<QString> &stack)
{
    QString text = QStringLiteral("unknown error");
    // Rethrowing a null exception_ptr is undefined behaviour, so null keeps the default text.
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const ApiError &e) {
            text = e.toString();
        } catch (const std::exception &e) {
            text = QString::fromUtf8(e.what());
        } catch (...) {
        }
    }
    return reportUncaughtError(text, stack);
}

QString errorTextOf(const std::exception_ptr &error)
{
    if (!error)
        return QStringLiteral("unknown error");
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &e) {
        return e.toString();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

PresencePinger &PresencePinger::instance()
{
    // Never deleted, so no timer or connection is torn down during static destruction, after the
    // application object is gone.
    static PresencePinger *pinger = new PresencePinger;
    return *pinger;
}

bool PresencePinger::timerActive() const { return m_timer && m_timer->isActive(); }

void PresencePinger::start()
{
    if (m_started)
        return;
    m_started = true;
    // The app's own lifecycle, not the platform's focus alone: a minimised window on a desktop
    // that keeps the application active is out of the foreground all the same.
    m_lifecycle = connect(&AppLifecycle::instance(), &AppLifecycle::changed, this, [this](AppLifecycle::State s) {
        onLifecycle(s == AppLifecycle::State::resumed ? Qt::ApplicationActive
                    : s == AppLifecycle::State::inactive ? Qt::ApplicationInactive
                                                         : Qt::ApplicationHidden);
    });
    restart();
}

// Replaces the timer so that the next ping comes a full interval after this one: resuming 50 s
// into a minute pings now and then 60 s later. A value given to setInterval takes effect only
// here, as a running timer keeps its old one.
void PresencePinger::restart()
{
    delete m_timer;
    m_timer = nullptr;
    ping();
    m_timer = new QTimer(this);
    m_timer->setInterval(m_interval);
    connect(m_timer, &QTimer::timeout, this, [this] { ping(); });
    m_timer->start();
}

void PresencePinger::onLifecycle(Qt::ApplicationState state)
{
    // Before start, or after reset, a lifecycle change must not create a timer.
    if (!m_started)
        return;
    if (state == Qt::ApplicationActive) {
        restart();
        return;
    }
    delete m_timer;
    m_timer = nullptr;
}

void PresencePinger::ping()
{
    // The timer keeps running for a guest, so pings begin at the next tick after a sign-in without
    // another start. Skipped ticks are not counted.
    if (!ApiClient::instance().hasToken())
        return;
    QJsonObject body;
    body.insert(QStringLiteral("page"), QStringLiteral("/app"));
    ++m_pingsSent;
    auto sending = postQuietly(QStringLiteral("presence_ping"), body, std::chrono::milliseconds{10000});
}

void PresencePinger::reset()
{
    // Without this, a later start would add a second connection and each resume would ping twice.
    // Disconnecting a connection that was never made does no harm.
    QObject::disconnect(m_lifecycle);
    delete m_timer;
    m_timer = nullptr;
    m_started = false;
    m_pingsSent = 0;
    m_interval = std::chrono::milliseconds{60000};
}
