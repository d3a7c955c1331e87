/*
 * Declares the call that puts the connectivity handler on its channel.
 */
#pragma once

namespace engine {
class PluginRegistrar;
}

void registerConnectivityPlugin(engine::PluginRegistrar *registrar);
