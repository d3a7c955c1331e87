/*
 * Declares the call that puts the file selector on its channel.
 */
#pragma once

namespace engine {
class PluginRegistrar;
}

void registerFileSelectorPlugin(engine::PluginRegistrar *registrar);
