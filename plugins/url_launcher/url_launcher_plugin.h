/*
 * Declares the link-opening registration, which takes the registrar by pointer only.
 */
#pragma once

namespace engine {
class PluginRegistrar;
}

void registerUrlLauncherPlugin(engine::PluginRegistrar *registrar);
