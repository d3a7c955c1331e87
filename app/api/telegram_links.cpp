/*
 * Each link is read from the environment on first use, with the built-in value as fallback, then
 * held in a function-local static that its getter returns and its setter replaces.
 */
#include "api/telegram_links.h"

#include <QtGlobal>

namespace {

QString fromEnvironment(const char *name, const char *fallback)
{
    const QString value = qEnvironmentVariable(name);
    // A variable set to an empty text counts as unset.
    return value.isEmpty() ? QString::fromUtf8(fallback) : value;
}

QString &prefix()
{
    static QString value = fromEnvironment("QV_TELEGRAM_PREFIX", QV_DEFAULT_TELEGRAM_PREFIX);
    return value;
}

QString &channel()
{
    static QString value = fromEnvironment("QV_TELEGRAM_CHANNEL", QV_DEFAULT_TELEGRAM_CHANNEL);
    return value;
}

} // namespace

QString telegramLinkPrefix() { return prefix(); }

void setTelegramLinkPrefix(const QString &link) { prefix() = link; }

QString telegramChannelLink() { return channel(); }

void setTelegramChannelLink(const QString &link) { channel() = link; }
