/*
 * Declares the call that puts the share handler on its channel.
 */
#pragma once

namespace engine {
class PluginRegistrar;
}

void registerSharePlugin(engine::PluginRegistrar *registrar);
