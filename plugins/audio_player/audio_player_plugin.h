/*
 * Declares the function that installs the audio player's channel handler.
 */
#pragma once

namespace engine {
class PluginRegistrar;
}

void registerAudioPlayerPlugin(engine::PluginRegistrar *registrar);
