// The shared main of every test executable: runs each registered test class in turn.
#include "support/qv_test.h"
#include "support/screen_checks.h"
#include "support/test_env.h"

#include <engine/guarded_application.h>
#include <algorithm>
#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    qputenv("QV_TEST_RUN", "1");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    engine::GuardedApplication app(argc, argv);
    qvtest::prepareProcess();

    QStringList args = app.arguments();
    QStringList onlyClasses;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("-class") && i + 1 < args.size()) {
            onlyClasses << args[i + 1];
            args.remove(i, 2);
            --i;
        }
    }
    // A crash ends the program at once. The test library's own crash handler attaches a debugger
    // for a stack dump, which hangs where tracing is not allowed, and it can fault again inside
    // itself without end: one crash became a time-out of the whole program.
    if (!args.contains(QLatin1String("-nocrashhandler")))
        args.insert(1, QStringLiteral("-nocrashhandler"));
    auto &tests = qvtest::registry();
    std::sort(tests.begin(), tests.end(), [](const auto &a, const auto &b) { return qstrcmp(a.name, b.name) < 0; });
    int failures = 0;
    for (const auto &t : tests) {
        if (!onlyClasses.isEmpty() && !onlyClasses.contains(QLatin1String(t.name)))
            continue;
        std::unique_ptr<QObject> obj(t.make());
        failures += QTest::qExec(obj.get(), args);
    }
    const QStringList &screen = qvtest::screenFaults();
    if (!screen.isEmpty()) {
        fprintf(stderr, "FAIL!  : screen checks: %d faults in the screenshots\n", int(screen.size()));
        for (const QString &fault : screen)
            fprintf(stderr, "  %s\n", qPrintable(fault));
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}
