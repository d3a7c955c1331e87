#include "core/platform/platform.h"

#include <QPointer>
#include <engine/messenger.h>

namespace {

QPointer<engine::Messenger> &current()
{
    static QPointer<engine::Messenger> m;
    return m;
}

QStringList &arguments()
{
    static QStringList a;
    return a;
}

} // namespace

engine::Messenger *Platform::messenger()
{
    // Without an engine (tests, tools) the wrappers talk to an empty messenger, whose calls fail
    // with "not implemented" instead of crashing.
    if (!current()) {
        static engine::Messenger fallback;
        return &fallback;
    }
    return current();
}

void Platform::setMessenger(engine::Messenger *messenger) { current() = messenger; }
QStringList Platform::startArguments() { return arguments(); }
void Platform::setStartArguments(const QStringList &a) { arguments() = a; }
