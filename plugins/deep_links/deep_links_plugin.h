#pragma once

namespace engine {
class PluginRegistrar;
}

void registerDeepLinksPlugin(engine::PluginRegistrar *registrar);
