#pragma once

#include <QStringList>

namespace engine {
class Messenger;
class PluginRegistrar;
} // namespace engine

// Deep links: the link the program was started with, and links handed over later by a second
// start of the program.
void registerDeepLinksPlugin(engine::PluginRegistrar *registrar);

// Called by the runner when a second start forwards its arguments: publishes each argument
// that is a link on the deep-link events channel. Until the app has asked for its start link,
// the newest such link also becomes the start link, so a hand-over during start-up is not lost.
void deepLinksForwardArguments(engine::Messenger *messenger, const QStringList &arguments);
