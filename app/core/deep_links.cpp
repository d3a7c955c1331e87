/*
 * Link and notification calls have no effect here: the tasks complete at once, and both page
 * functions return null, which a caller must check.
 */
#include "core/deep_links.h"

#include "core/stand_in_page.h"

QCoro::Task<void> DeepLinks::start() { co_return; }
void setDeepLinkSignedInTest(std::function<bool()>) {}
void openDeepLink(const QUrl &) {}
QWidget *deepLinkPage(const QUrl &) { return nullptr; }
void openPendingDeepLink() {}
void openNotificationPayload(const QString &) {}
QCoro::Task<void> markNotificationTapsReady() { co_return; }
QWidget *pageForNotification(QWidget *, const QString &, int) { return nullptr; }
