/*
 * Declares the video registration; callers need the full registrar type elsewhere.
 */
#pragma once

namespace engine {
class PluginRegistrar;
}

void registerVideoPlayerPlugin(engine::PluginRegistrar *registrar);
