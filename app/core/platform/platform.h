#pragma once

#include <QStringList>

namespace engine {
class Messenger;
}

// Where the app's typed wrappers over the plugin channels find the channels.
class Platform {
public:
    static engine::Messenger *messenger();
    static void setMessenger(engine::Messenger *messenger);
    // The arguments the program was started with (after the program name).
    static QStringList startArguments();
    static void setStartArguments(const QStringList &arguments);
};
