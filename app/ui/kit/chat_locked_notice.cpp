/*
 * Builds the notice a guest gets in place of a chat and runs it as a sheet. A press on the button
 * becomes the loginChosen signal, which showChatLockedSheet turns into finish(true) on the
 * overlay; the coroutine waits for that result and opens the sign-in prompt after it.
 */
#include "ui/kit/chat_locked_notice.h"

#include "ui/kit/app_button.h"
#include "ui/kit/overlays.h"
#include "ui/kit/sign_in_gates.h"
#include "ui/kit/status_panel.h"
#include "ui/texts/text_lookup.h"

#include <QPointer>
#include <QVBoxLayout>

ChatLockedNotice::ChatLockedNotice(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("chatLockedNotice"));
    m_login = new AppButton(textFor(QStringLiteral("auth_login")), [this] { Q_EMIT loginChosen(); });
    m_login->setObjectName(QStringLiteral("chatLockedLogin"));
    m_login->setIconName(QStringLiteral("login"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(new StatusPanel(QStringLiteral("lock"), std::nullopt,
                                   uiText("گفتگو فقط برای کاربرانی است که وارد حساب‌شان شده‌اند", "Chat is for signed-in learners",
                                          "Chatten nur mit Anmeldung"),
                                   uiText("وارد حسابت شو تا با دوستان و حریف‌هایت گفتگو کنی.",
                                          "Log in to chat with your friends and opponents.",
                                          "Melde dich an, um mit Freunden und Gegnern zu chatten."),
                                   m_login));
}

QCoro::Task<void> showChatLockedSheet(QWidget *context)
{
    if (!context || !context->window())
        co_return;
    // The wait below can outlast the screen that asked for the sheet. This pointer turns null with
    // the screen, so the code after the wait tests it and leaves the raw context alone.
    QPointer<QWidget> screen(context);
    auto *notice = new ChatLockedNotice;
    auto *overlay = new ModalOverlay(context->window(), notice, ModalOverlay::Placement::bottom, 520);
    QObject::connect(notice, &ChatLockedNotice::loginChosen, overlay, [overlay] { overlay->finish(true); });
    const QVariant result = co_await runModal(overlay);
    // An empty QVariant reads as false, so a close that carries no answer ends here.
    if (result.toBool() && screen)
        co_await showLoginPrompt(screen);
}
