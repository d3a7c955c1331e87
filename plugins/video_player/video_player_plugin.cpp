#include "video_player/video_player_plugin.h"

#include <engine/channel_names.h>
#include <engine/engine.h>

void registerVideoPlayerPlugin(engine::PluginRegistrar *registrar)
{
    registrar->messenger()->setMethodHandler(QString::fromLatin1(engine::channels::video_player::kChannel),
                                             [](const engine::MethodCall &, std::shared_ptr<engine::MethodResult> r) {
                                                 r->notImplemented();
                                             });
}
