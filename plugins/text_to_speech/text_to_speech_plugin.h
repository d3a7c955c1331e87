/*
 * Declares the registration entry point, needing only a forward-declared registrar.
 */
#pragma once

namespace engine {
class PluginRegistrar;
}

void registerTextToSpeechPlugin(engine::PluginRegistrar *registrar);
