#include "audio_recorder/audio_recorder_plugin.h"

#include <engine/channel_names.h>
#include <engine/engine.h>

void registerAudioRecorderPlugin(engine::PluginRegistrar *registrar)
{
    registrar->messenger()->setMethodHandler(QString::fromLatin1(engine::channels::audio_recorder::kChannel),
                                             [](const engine::MethodCall &, std::shared_ptr<engine::MethodResult> r) {
                                                 r->notImplemented();
                                             });
}
