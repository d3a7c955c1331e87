#include "audio_player/audio_player_plugin.h"

#include <engine/channel_names.h>
#include <engine/engine.h>

void registerAudioPlayerPlugin(engine::PluginRegistrar *registrar)
{
    registrar->messenger()->setMethodHandler(QString::fromLatin1(engine::channels::audio_player::kChannel),
                                             [](const engine::MethodCall &, std::shared_ptr<engine::MethodResult> r) {
                                                 r->notImplemented();
                                             });
}
