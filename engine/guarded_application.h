#pragma once

#include <QApplication>
#include <exception>
#include <functional>

namespace engine {

// The application object of the runner (and the tests): an exception that escapes an event
// handler is handed to the installed handler instead of unwinding through Qt's event loop,
// which Qt does not survive. Without a handler the exception is dropped with a log line.
class GuardedApplication : public QApplication {
    // No Q_OBJECT: it adds no signals or properties to QApplication.
public:
    using ExceptionHandler = std::function<void(std::exception_ptr error, QObject *receiver, QEvent *event)>;

    GuardedApplication(int &argc, char **argv);

    static void setExceptionHandler(ExceptionHandler handler);
    static bool hasExceptionHandler();
    // Runs the handler as notify() does when a handler throws (tests, other event pumps).
    static void handleException(std::exception_ptr error, QObject *receiver, QEvent *event);

    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace engine
