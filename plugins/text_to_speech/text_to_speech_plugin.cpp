#include "text_to_speech/text_to_speech_plugin.h"

#include <engine/channel_names.h>
#include <engine/engine.h>

void registerTextToSpeechPlugin(engine::PluginRegistrar *registrar)
{
    registrar->messenger()->setMethodHandler(QString::fromLatin1(engine::channels::text_to_speech::kChannel),
                                             [](const engine::MethodCall &, std::shared_ptr<engine::MethodResult> r) {
                                                 r->notImplemented();
                                             });
}
