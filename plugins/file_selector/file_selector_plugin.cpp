#include "file_selector/file_selector_plugin.h"

#include <engine/channel_names.h>
#include <engine/engine.h>

void registerFileSelectorPlugin(engine::PluginRegistrar *registrar)
{
    registrar->messenger()->setMethodHandler(QString::fromLatin1(engine::channels::file_selector::kChannel),
                                             [](const engine::MethodCall &, std::shared_ptr<engine::MethodResult> r) {
                                                 r->notImplemented();
                                             });
}
