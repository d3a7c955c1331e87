#include "share/share_plugin.h"

#include <engine/channel_names.h>
#include <engine/engine.h>

void registerSharePlugin(engine::PluginRegistrar *registrar)
{
    registrar->messenger()->setMethodHandler(QString::fromLatin1(engine::channels::share::kChannel),
                                             [](const engine::MethodCall &, std::shared_ptr<engine::MethodResult> r) {
                                                 r->notImplemented();
                                             });
}
