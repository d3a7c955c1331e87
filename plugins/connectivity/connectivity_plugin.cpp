#include "connectivity/connectivity_plugin.h"

#include <engine/channel_names.h>
#include <engine/engine.h>

void registerConnectivityPlugin(engine::PluginRegistrar *registrar)
{
    registrar->messenger()->setMethodHandler(QString::fromLatin1(engine::channels::connectivity::kChannel),
                                             [](const engine::MethodCall &, std::shared_ptr<engine::MethodResult> r) {
                                                 r->notImplemented();
                                             });
}
