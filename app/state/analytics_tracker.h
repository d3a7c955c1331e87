#pragma once

#include <QCoroTask>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <chrono>

class QTimer;

// Usage events of one run (start, foreground/background, screens opened and left, tabs), sent
// in batches to app_events. At most 300 are held; the user can switch it off (qv_usage_stats).
class AnalyticsTracker : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxEvents = 300;

    static AnalyticsTracker &instance();
    // A fresh tracker with a new session id (tests).
    static void resetInstance();

    void loadEnabled();
    void setEnabled(bool on);
    bool enabled() const { return m_enabled; }

    // Once, after the first frame: lifecycle hook, "start", flushes every flushInterval.
    void start();
    // The periodic flush ends (the app stops); what is held stays for a flush by hand.
    void stop();
    void log(const QString &event, const QString &detail = QString());
    void logTab(const QString &tab);
    void onLifecycle(Qt::ApplicationState state);
    // Page routes of the navigator: the page widget and the route's name (may be empty). Pages
    // are taken as objects: the screen name comes from the class names of the widget tree.
    void onRoutePushed(QObject *page, const QString &routeName = QString());
    void onRoutePopped(QObject *page, const QString &routeName = QString());
    QString screenName(QObject *page, const QString &routeName = QString());

    QCoro::Task<void> flush();

    QString sessionId() const { return m_sessionId; }
    const QList<QJsonObject> &events() const { return m_events; }
    bool flushing() const { return m_flushing; }
    bool started() const { return m_timer != nullptr; }
    std::chrono::milliseconds flushInterval() const { return m_flushInterval; }
    void setFlushInterval(std::chrono::milliseconds interval) { m_flushInterval = interval; }
    std::chrono::milliseconds flushLimit() const { return m_flushLimit; }
    void setFlushLimit(std::chrono::milliseconds limit) { m_flushLimit = limit; }
    // The name given to a page with no matching control class: the route's class.
    static QString routeClassName() { return QStringLiteral("PageRoute"); }

private:
    AnalyticsTracker();

    QList<QJsonObject> m_events;
    QString m_sessionId;
    QTimer *m_timer = nullptr;
    bool m_flushing = false;
    bool m_enabled = true;
    std::chrono::milliseconds m_flushInterval{120000};
    std::chrono::milliseconds m_flushLimit{15000};
    QHash<const QObject *, QString> m_names;
};
