#include "core/platform/time_zone.h"

#include "core/platform/platform.h"

#include <engine/channel_names.h>
#include <engine/messenger.h>

namespace tz = engine::channels::time_zone;

QCoro::Task<QString> TimeZone::localTimeZone()
{
    const QVariant v = co_await Platform::messenger()->invokeMethod(QString::fromLatin1(tz::kChannel),
                                                                    QString::fromLatin1(tz::kGetLocalTimeZone));
    co_return v.toString();
}
