#include "social/telegram_link_page.h"

#include "social/social_pages.h"
#include "ui/kit/elements.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QPointer>
#include <QVBoxLayout>

TelegramLinkPage::TelegramLinkPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("telegramLinkCard"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    QPointer<TelegramLinkPage> self(this);
    QWidget *card = makeBannerCard(QStringLiteral("send"), textFor(QStringLiteral("more_tg_t")),
        textFor(QStringLiteral("more_tg_s")), [self] {
            if (self)
                auto pushing = pushPage(self, new TelegramSettingsPage);
        },
        appPalette().accent);
    col->addWidget(card);
}
