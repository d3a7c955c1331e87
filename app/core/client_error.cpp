/*
 * Posts error reports and a repeating presence ping to the API, both through one helper that
 * swallows failures, so a failed send raises no further error. An uncaught error is turned into
 * text, logged, and posted while the run's report limit allows. The pinger is hooked to the
 * application state by its start; a return to the active state pings at once and begins a new
 * interval, and any other state stops the timer.
 */
#include "core/client_error.h"

#include "api/api_client.h"
#include "api/api_error.h"

#include <QDebug>
#include <QGuiApplication>
#include <QJsonObject>
#include <QTimer>

namespace {

constexpr int kMaxReports = 15;
constexpr int kMaxMessageChars = 1900;
int g_reports = 0;

// The arguments are taken by value because the coroutine can outlive the caller's variables.
QCoro::Task<void> postQuietly(QString action, QJsonObject body, std::chrono::milliseconds timeout)
{
    try {
        co_await ApiClient::instance().post(action, body, ApiQuery(), timeout);
    } catch (...) {
    }
}

} // namespace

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
    // The limit stops only the posting: a 16th report is still logged above but not sent.
    if (g_reports >= kMaxReports)
        return;
    ++g_reports;
    try {
        QJsonObject body;
        body.insert(QStringLiteral("message"), text.left(kMaxMessageChars));
        body.insert(QStringLiteral("pathname"), clientErrorPathname());
        if (stack)
            body.insert(QStringLiteral("stack"), *stack);
        // Nobody awaits this task; a QCoro task starts at once and its frame lives until it ends.
        auto sending = postQuietly(QStringLiteral("client_error"), body, std::chrono::milliseconds{0});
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
    // Stays in use for a null pointer and for an exception of neither type caught by name below.
    QString text = QStringLiteral("unknown error");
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

PresencePinger &PresencePinger::instance()
{
    static PresencePinger *pinger = new PresencePinger;
    return *pinger;
}

bool PresencePinger::timerActive() const { return m_timer && m_timer->isActive(); }

void PresencePinger::start()
{
    // A second start would connect the state change twice.
    if (m_started)
        return;
    m_started = true;
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        m_lifecycle = connect(app, &QGuiApplication::applicationStateChanged, this,
                              [this](Qt::ApplicationState s) { onLifecycle(s); });
    restart();
}

void PresencePinger::restart()
{
    // The old timer goes first, so repeated activations never leave two running.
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
    // Asked at each tick: the timer runs on without a token, and pings begin once there is one.
    if (!ApiClient::instance().hasToken())
        return;
    QJsonObject body;
    body.insert(QStringLiteral("page"), QStringLiteral("/app"));
    auto sending = postQuietly(QStringLiteral("presence_ping"), body, std::chrono::milliseconds{10000});
}

// Makes a new start possible and puts the interval back to 60000 ms.
void PresencePinger::reset()
{
    QObject::disconnect(m_lifecycle);
    delete m_timer;
    m_timer = nullptr;
    m_started = false;
    m_interval = std::chrono::milliseconds{60000};
}
