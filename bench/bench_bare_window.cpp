// The yardstick of the program's first window: a bare Qt window of the same size, shown and
// painted once. Prints "shown" on stderr after its first paint and quits, so a caller can time the
// start of a process to its first frame the same way for both. With QV_RUNNER_TRACE=1 it prints
// the program's start-up steps on the same clock ("start: …"), for a side-by-side reading.
// With --load, it first loads a library as the program loads the app library (all symbols bound
// at once) between the application object and the window: the least any start of the program
// takes, since its first frame is drawn by the app library's code.
//   build/bench/bench_bare_window [--load build/bin/data/app.so]
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <engine/start_clock.h>

namespace {

bool traced() { return qEnvironmentVariable("QV_RUNNER_TRACE") == QLatin1String("1"); }

void step(const char *name)
{
    if (traced())
        engine::printStartStep(name);
}

class BareWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), QColor(0x0C0D2B));
        if (m_shown)
            return;
        m_shown = true;
        step("painted");
        std::fputs("shown\n", stderr);
        std::fflush(stderr);
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }

private:
    bool m_shown = false;
};

} // namespace

int main(int argc, char **argv)
{
    step("main");
    QApplication app(argc, argv);
    step("application object made");
    if (argc == 3 && std::strcmp(argv[1], "--load") == 0) {
        // Kept loaded to the end, as the program keeps the app library.
        if (!dlopen(argv[2], RTLD_NOW)) {
            std::fprintf(stderr, "cannot load %s: %s\n", argv[2], dlerror());
            return 1;
        }
        step("library loaded");
    }
    BareWindow window;
    window.resize(1280, 820); // the program's window at its first start
    window.show();
    return app.exec();
}
