#include "social/telegram_banner.h"

TelegramBanner::TelegramBanner(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("telegramBanner"));
}
