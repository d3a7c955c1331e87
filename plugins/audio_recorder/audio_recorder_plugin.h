/*
 * Declares the function that installs the audio recorder's channel handler.
 */
#pragma once

namespace engine {
class PluginRegistrar;
}

void registerAudioRecorderPlugin(engine::PluginRegistrar *registrar);
