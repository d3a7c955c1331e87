#include "runner_main.h"

#include "host_window.h"
#include "runner_trace.h"
#include "single_instance.h"
#include "utf8_conversion.h"

#include <QApplication>
#include <engine/guarded_application.h>
#include <QFileInfo>
#include <QSocketNotifier>
#include <engine/engine.h>

#ifdef _WIN32
#include "win32/win32_runner.h"
#include <objbase.h>
#else
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

QStringList toStringList(const std::vector<std::string> &arguments)
{
    QStringList list;
    for (const std::string &a : arguments)
        list << QString::fromStdString(a);
    return list;
}

#ifndef _WIN32

// Ends the run as a window close would (placement saved, engine released) when the session
// or a terminal asks the process to stop.
class TerminationWatcher {
public:
    explicit TerminationWatcher(Win32Window *window)
    {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds()) != 0)
            return;
        m_notifier = std::make_unique<QSocketNotifier>(fds()[1], QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, window, [window] {
            char byte;
            [[maybe_unused]] const auto n = ::read(fds()[1], &byte, 1);
            runnerTrace("termination requested");
            window->close();
        });
        struct sigaction action = {};
        action.sa_handler = [](int) {
            const char byte = 1;
            [[maybe_unused]] const auto n = ::write(fds()[0], &byte, 1);
        };
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int signal : {SIGTERM, SIGINT, SIGHUP})
            ::sigaction(signal, &action, nullptr);
    }

private:
    static int *fds()
    {
        static int pair[2] = {-1, -1};
        return pair;
    }
    std::unique_ptr<QSocketNotifier> m_notifier;
};

#endif

} // namespace

engine::EngineProject makeEngineProject(const QString &folder)
{
#ifdef _WIN32
    const QLatin1Char separator('\\');
#else
    const QLatin1Char separator('/');
#endif
    engine::EngineProject project;
    project.assetsPath = folder + separator + QStringLiteral("assets");
    project.icuDataPath = folder + separator + QStringLiteral("icudtl.dat");
    project.appLibraryPath = folder + separator + QStringLiteral("app.so");
    return project;
}

std::vector<std::string> commandLineArguments(int argc, char **argv)
{
#ifdef _WIN32
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    return runner::win32::commandLineArguments();
#else
    return runner::utf8Arguments(argc, argv);
#endif
}

int runnerMain(int argc, char **argv)
{
    runnerStartStep("main");
    const std::vector<std::string> arguments = commandLineArguments(argc, argv);

#ifndef _WIN32
    // The lock file records this name with the process id, so a lock left by a crash is
    // recognised as stale even when another program has been given the same id since.
    const QString executable = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    if (!executable.isEmpty())
        QCoreApplication::setApplicationName(QFileInfo(executable).fileName());
#endif
    SingleInstance instance;
    const SingleInstance::Role role = instance.claim();
    if (role == SingleInstance::Role::Second) {
        runnerTrace("another instance runs; handing over %d arguments", int(arguments.size()));
        quint64 windowId = 0;
        const bool answered = instance.handOver(toStringList(arguments), SingleInstance::kHandOverTimeoutMs, &windowId);
        if (!answered)
            runnerTrace("the running instance did not answer");
#ifdef _WIN32
        // Windows lets the process the user just started give the foreground away, not take it.
        runner::win32::bringWindowToFront(reinterpret_cast<HWND>(windowId));
#endif
        return 0;
    }
    runnerTrace(role == SingleInstance::Role::First ? "first instance" : "running without single-instance protection");

#ifdef _WIN32
    runner::win32::attachConsoleForRun(nullptr);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
#endif

    // Qt sees only the program name: every argument is the app's, and none of them can switch
    // Qt's platform, plugin path or style.
    int qtArgc = 1;
    char *qtArgv[] = {argv[0], nullptr};
    engine::GuardedApplication app(qtArgc, qtArgv);
    QApplication::setQuitOnLastWindowClosed(false);
    runnerStartStep("application object made");

    engine::EngineProject project = makeEngineProject(QStringLiteral("data"));
    project.entryArguments = arguments;
    HostWindow window(project);

    instance.listen([&window](const QStringList &handedOver) -> quint64 {
        runnerTrace("later start handed over %d arguments", int(handedOver.size()));
        if (engine::Engine *engine = window.engine())
            forwardHandedOverArguments(engine, handedOver);
        switch (window.bringToFront()) {
        case Win32Window::FrontResult::NotShown:
            runnerTrace("not shown yet; nothing brought forward");
            break;
        case Win32Window::FrontResult::Raised:
            runnerTrace("raised");
            break;
        case Win32Window::FrontResult::Restored:
            runnerTrace("raised (restored from minimised)");
            break;
        }
        return window.isCreated() ? quint64(window.winId()) : 0;
    });

    if (!window.Create(QString::fromLatin1(kMainWindowTitle), {10, 10}, {1280, 820}))
        return 1;
#ifdef _WIN32
    window.engine()->resyncOutputStreams();
#else
    TerminationWatcher termination(&window);
#endif
    window.SetQuitOnClose(true);

    app.exec(); // the code the loop ends with is not used
    runnerTrace("loop ended");

#ifdef _WIN32
    CoUninitialize();
#endif
    instance.release();
    return 0;
}
