#pragma once

#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

// Links that open the app and taps on local notifications, turned into pages; both wait in a
// slot of their own while the app is not ready.
class DeepLinks {
public:
    // Starts link handling once per process: the link that started the app, then later ones.
    static QCoro::Task<void> start();
};

// The app gate's test that someone is signed in (false until it is set).
void setDeepLinkSignedInTest(std::function<bool()> test);
void openDeepLink(const QUrl &uri);
// The page a link opens, or null.
QWidget *deepLinkPage(const QUrl &uri);
void openPendingDeepLink();
void openNotificationPayload(const QString &payload);
QCoro::Task<void> markNotificationTapsReady();
// The page a notification type opens; never null.
QWidget *pageForNotification(QWidget *context, const QString &type, int refId);
