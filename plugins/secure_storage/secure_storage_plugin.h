/*
 * Declares the call that puts the secure store on its channel.
 */
#pragma once

namespace engine {
class PluginRegistrar;
}

void registerSecureStoragePlugin(engine::PluginRegistrar *registrar);
