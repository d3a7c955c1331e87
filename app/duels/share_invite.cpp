/*
 * Both entry points end in the same share call: the invitation is only a text with its url
 * placeholder filled in.
 */
#include "duels/share_invite.h"

#include "api/api_client.h"
#include "core/platform/share_sheet.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"

QCoro::Task<void> shareProductText(QPointer<QWidget> context, QString text)
{
    try {
        const QString subject = QStringLiteral("Quorivelta");
        const QList<ShareSheet::File> noFiles;
        const ShareSheet::Outcome outcome = co_await ShareSheet::share(text, subject, noFiles);
        // The guard is read after the await, because the widget may have been destroyed while the
        // share was pending.
        if (outcome == ShareSheet::Outcome::CopiedToClipboard && context)
            showToast(context, textFor(QStringLiteral("w_settings_copied")));
    } catch (...) {
    }
}

QCoro::Task<void> shareInviteLink(QPointer<QWidget> context)
{
    co_await shareProductText(context, textFor(QStringLiteral("share_invite_text"),
        {{QStringLiteral("url"), ApiClient::instance().siteBaseUrl()}}));
}
