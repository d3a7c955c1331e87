#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

class QWidget;

// Links that open the app and taps on local notifications, turned into pages; both wait in a
// slot of their own while the app is not ready.
class DeepLinks {
public:
    // Starts link handling once per process: the link that started the app, then later ones.
    static QCoro::Task<void> start();
    // Whether start has subscribed to later links.
    static bool started();
    // Back to the state of a fresh process: no subscription, empty slots, taps not ready, the
    // signed-in test unset (tests).
    static void reset();
};

// The app gate's test that someone is signed in (false until it is set).
void setDeepLinkSignedInTest(std::function<bool()> test);

// The path segments a link is routed by, or none for a link the app does not follow: only
// links of the app's own scheme (quorivelta://reset?token=..., where the first segment stands
// in the host's place) and https links on the site's own host are followed.
std::optional<QStringList> deepLinkSegments(const QUrl &uri);

void openDeepLink(const QUrl &uri);
// The page a link opens, or null.
QWidget *deepLinkPage(const QUrl &uri);
void openPendingDeepLink();
// The link waiting for the start checks (tests, the start checks).
std::optional<QUrl> pendingDeepLink();

void openNotificationPayload(const QString &payload);
QCoro::Task<void> markNotificationTapsReady();
bool notificationTapsReady();
// The tap waiting for the start checks.
std::optional<QString> pendingNotificationPayload();

// The page a notification type opens; never null.
QWidget *pageForNotification(QWidget *context, const QString &type, int refId);
