/*
 * Wraps event delivery in a catch-all and passes what it catches to one process-wide handler, or
 * to a warning when none is set. The failed event is reported as not handled, and the event loop
 * goes on.
 */
#include "guarded_application.h"

#include <QDebug>

namespace engine {

namespace {
GuardedApplication::ExceptionHandler &handlerSlot()
{
    // A function-local static is built on first use, so a handler can be set before the
    // application object exists.
    static GuardedApplication::ExceptionHandler handler;
    return handler;
}
} // namespace

GuardedApplication::GuardedApplication(int &argc, char **argv) : QApplication(argc, argv) {}

void GuardedApplication::setExceptionHandler(ExceptionHandler handler) { handlerSlot() = std::move(handler); }

bool GuardedApplication::hasExceptionHandler() { return bool(handlerSlot()); }

void GuardedApplication::handleException(std::exception_ptr error, QObject *receiver, QEvent *event)
{
    if (auto &handler = handlerSlot()) {
        try {
            handler(error, receiver, event);
        } catch (...) {
            // A failing report must not take the event loop down either.
        }
        return;
    }
    qWarning("an exception escaped an event handler and was dropped");
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        handleException(std::current_exception(), receiver, event);
        return false;
    }
}

} // namespace engine
