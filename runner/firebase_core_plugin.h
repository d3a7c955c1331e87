#pragma once

namespace engine {
class PluginRegistrar;
}

// The core plugin of the Firebase client, compiled into the program. The client SDK is not
// in this build: the plugin answers the core initialisation calls (an app is recorded
// with its options) and nothing else.
void registerFirebaseCorePlugin(engine::PluginRegistrar *registrar);

// The two functions the program exports for Firebase plugin libraries; nothing in the
// system binds to them.
extern "C" {
void firebase_core_register_with_registrar(engine::PluginRegistrar *registrar);
// How a further Firebase plugin library announces itself to the core; returns its count.
int firebase_core_register_library(const char *name, const char *version);
}
