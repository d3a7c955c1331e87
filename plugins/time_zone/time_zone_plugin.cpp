#include "time_zone/time_zone_plugin.h"

#include <engine/channel_names.h>
#include <engine/engine.h>

void registerTimeZonePlugin(engine::PluginRegistrar *registrar)
{
    registrar->messenger()->setMethodHandler(QString::fromLatin1(engine::channels::time_zone::kChannel),
                                             [](const engine::MethodCall &, std::shared_ptr<engine::MethodResult> r) {
                                                 r->notImplemented();
                                             });
}
