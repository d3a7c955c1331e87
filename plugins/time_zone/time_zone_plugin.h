/*
 * Declares the time zone registration; the forward declaration spares includers engine headers.
 */
#pragma once

namespace engine {
class PluginRegistrar;
}

void registerTimeZonePlugin(engine::PluginRegistrar *registrar);
