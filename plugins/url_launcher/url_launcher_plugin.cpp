#include "url_launcher/url_launcher_plugin.h"

#include <engine/channel_names.h>
#include <engine/engine.h>

void registerUrlLauncherPlugin(engine::PluginRegistrar *registrar)
{
    registrar->messenger()->setMethodHandler(QString::fromLatin1(engine::channels::url_launcher::kChannel),
                                             [](const engine::MethodCall &, std::shared_ptr<engine::MethodResult> r) {
                                                 r->notImplemented();
                                             });
}
