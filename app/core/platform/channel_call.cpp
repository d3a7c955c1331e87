/*
 * Forwards Latin-1 channel and method names as QStrings to the shared messenger, which must
 * already exist. call() suspends until the answer arrives, while callAndForget() passes null
 * callbacks, so neither answer nor error comes back.
 */
#include "core/platform/channel_call.h"

#include "core/platform/platform.h"

#include <engine/messenger.h>

namespace platform_detail {

QCoro::Task<QVariant> call(const char *channel, const char *method, QVariant arguments)
{
    co_return co_await Platform::messenger()->invokeMethod(QString::fromLatin1(channel), QString::fromLatin1(method),
                                                           std::move(arguments));
}

void callAndForget(const char *channel, const char *method, const QVariant &arguments)
{
    Platform::messenger()->invokeMethod(QString::fromLatin1(channel), QString::fromLatin1(method), arguments, nullptr,
                                        nullptr);
}

} // namespace platform_detail
