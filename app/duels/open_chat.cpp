/*
 * Checks the context and then the sign-in before it makes the ChatPage, so neither early return
 * leaves an unused page behind.
 */
#include "duels/open_chat.h"

#include "social/social_pages.h"
#include "ui/kit/chat_locked_notice.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"

QCoro::Task<void> openChatWith(QWidget *context, int userId, QString name)
{
    if (!context)
        co_return;
    if (!kit::isSignedIn()) {
        co_await showChatLockedSheet(context);
        co_return;
    }
    co_await pushPage(context, new ChatPage(userId, name));
}
