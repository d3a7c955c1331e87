#include "secure_storage/secure_storage_plugin.h"

#include <engine/channel_names.h>
#include <engine/engine.h>

void registerSecureStoragePlugin(engine::PluginRegistrar *registrar)
{
    registrar->messenger()->setMethodHandler(QString::fromLatin1(engine::channels::secure_storage::kChannel),
                                             [](const engine::MethodCall &, std::shared_ptr<engine::MethodResult> r) {
                                                 r->notImplemented();
                                             });
}
