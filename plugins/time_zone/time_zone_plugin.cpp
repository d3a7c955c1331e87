#include "time_zone/time_zone_plugin.h"

#include "common/plugin_support.h"

#include <QDateTime>
#include <QObject>
#include <QTimeZone>
#include <engine/engine.h>

namespace ch = engine::channels::time_zone;

namespace {

// The server wants an IANA id. The system's id is one unless TZ holds a POSIX rule Qt cannot
// name; then a fixed-offset id still puts the day boundaries in the right place.
QString localTimeZoneId()
{
    const QByteArray id = QTimeZone::systemTimeZoneId();
    if (!id.isEmpty() && QTimeZone::isTimeZoneIdAvailable(id))
        return QString::fromLatin1(id);
    const int offset = QDateTime::currentDateTime().offsetFromUtc();
    if (offset != 0 && offset % 3600 == 0) {
        // Etc/GMT ids count the other way round: UTC+3 is Etc/GMT-3.
        return QStringLiteral("Etc/GMT%1%2").arg(offset > 0 ? QLatin1Char('-') : QLatin1Char('+')).arg(qAbs(offset) / 3600);
    }
    return QStringLiteral("UTC");
}

class TimeZonePlugin : public QObject {
public:
    using QObject::QObject;

    void handle(const engine::MethodCall &call, std::shared_ptr<engine::MethodResult> result)
    {
        if (call.method == QLatin1String(ch::kGetLocalTimeZone))
            result->success(localTimeZoneId());
        else
            result->notImplemented();
    }
};

} // namespace

void registerTimeZonePlugin(engine::PluginRegistrar *registrar)
{
    qvplugin::installHandler(registrar->messenger(), ch::kChannel, new TimeZonePlugin(registrar->messenger()));
}

QV_PLUGIN_ENTRY(time_zone, registerTimeZonePlugin)
