// Times one frame of the pet walk's sheet at 1280x800: what the scenery's tick repaints, the
// meadow with its moving scenery, the things on the grass and the 120-px pet over it, painted
// into an image as the screen would be, 2,000 frames. Prints the median and the 99th percentile
// (the median is to stay below 2 ms; the 99th percentile follows the load of the machine), and
// for comparison the whole sheet drawn afresh (its card, texts and buttons repaint only when a
// thing is found).
#include "bench_timing.h"
#include "pet_screens/pet_game_common.h"
#include "pet_screens/pet_walk.h"
#include "pet_screens/pet_walk_state.h"
#include "ui/kit/kit_style.h"

#include <QApplication>
#include <QImage>
#include <QTextStream>
#include <QVariantAnimation>
#include <algorithm>
#include <ctime>
#include <functional>
#include <vector>

namespace {

double threadCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Figures {
    double median = 0;
    double p99 = 0;
    double cpuMedian = 0;
};

// Wall-time median and 99th percentile, and the median of the thread's own CPU time, which a
// busy machine inflates less.
Figures timeFrames(int frames, const std::function<void(int)> &paint)
{
    std::vector<double> ms;
    std::vector<double> cpu;
    paint(0);
    for (int f = 0; f < frames; ++f) {
        const double c0 = threadCpuMs();
        ms.push_back(bench::medianMs(1, [&] { paint(f); }));
        cpu.push_back(threadCpuMs() - c0);
    }
    std::sort(ms.begin(), ms.end());
    std::sort(cpu.begin(), cpu.end());
    return { ms[ms.size() / 2], ms[ms.size() * 99 / 100], cpu[cpu.size() / 2] };
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kit::MotionSettings::instance().setTestRunForTest(true); // no ticker: the bench sets the time
    seedPetGameRandom(5);
    PetWalk walk(QStringLiteral("de"), QStringLiteral("fa"),
        PetLook { QStringLiteral("fox"), std::nullopt, QStringLiteral("cap"), std::nullopt, std::nullopt, 4,
            QStringLiteral("de") },
        {});
    walk.setLayoutDirection(Qt::RightToLeft);
    walk.state()->timers().setManual(true);
    walk.resize(1280, 800);
    walk.show();
    walk.state()->timers().advance(3 * petwalk::kRevealMs);
    walk.state()->onItemTap(1);
    QApplication::processEvents();
    QVariantAnimation *scenery = walk.state()->scenery();
    QWidget *scene = walk.scene();
    const QPoint sceneAt = scene->mapTo(&walk, QPoint());
    QImage screen(1280, 800, QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::white);
    const auto frame = timeFrames(2000, [&](int f) {
        scenery->setCurrentTime((f * 16) % petwalk::kSceneryMs);
        scene->render(&screen, sceneAt);
    });
    const auto whole = timeFrames(300, [&](int f) {
        scenery->setCurrentTime((f * 16) % petwalk::kSceneryMs);
        screen.fill(Qt::transparent);
        walk.render(&screen);
    });
    QTextStream out(stdout);
    out << "pet walk sheet frame at 1280x800 (scenery, 3 things, 120 px pet): median "
        << QString::number(frame.median, 'f', 3) << " ms, p99 " << QString::number(frame.p99, 'f', 3) << " ms, CPU "
        << QString::number(frame.cpuMedian, 'f', 3) << " ms\n";
    out << "pet walk sheet drawn whole at 1280x800: median " << QString::number(whole.median, 'f', 3) << " ms, p99 "
        << QString::number(whole.p99, 'f', 3) << " ms, CPU " << QString::number(whole.cpuMedian, 'f', 3) << " ms\n";
    return frame.median < 2.0 ? 0 : 1;
}
