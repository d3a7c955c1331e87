#include "deep_links/deep_links_plugin.h"

#include <engine/channel_names.h>
#include <engine/engine.h>

void registerDeepLinksPlugin(engine::PluginRegistrar *registrar)
{
    registrar->messenger()->setMethodHandler(QString::fromLatin1(engine::channels::deep_links::kChannel),
                                             [](const engine::MethodCall &, std::shared_ptr<engine::MethodResult> r) {
                                                 r->notImplemented();
                                             });
}
