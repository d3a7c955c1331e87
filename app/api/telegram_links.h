#pragma once

#include <QString>

// The Telegram addresses beside the site's: the start of a bot's link (the bot's user name
// follows) and the product's channel. Build settings (QV_TELEGRAM_PREFIX, QV_TELEGRAM_CHANNEL),
// overridden by the environment variables of the same names (development, tests) or the setters.
QString telegramLinkPrefix();
void setTelegramLinkPrefix(const QString &prefix);
QString telegramChannelLink();
void setTelegramChannelLink(const QString &link);
