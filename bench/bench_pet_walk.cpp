// Times one frame of the pet walk's sheet at 1280x800: the meadow with its scenery moving, all
// four things on the grass, the 120-px pet, the card and the progress line, painted into an
// image as the screen would be, 2,000 frames. Prints the median and the 99th percentile; the
// median is to stay below 2 ms (the 99th percentile follows the load of the machine).
#include "bench_timing.h"
#include "pet_screens/pet_game_common.h"
#include "pet_screens/pet_walk.h"
#include "pet_screens/pet_walk_state.h"
#include "ui/kit/kit_style.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTextStream>
#include <QVariantAnimation>
#include <algorithm>
#include <vector>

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
    QImage screen(1280, 800, QImage::Format_ARGB32_Premultiplied);
    int frame = 0;
    const auto paintFrame = [&] {
        scenery->setCurrentTime((frame++ * 16) % petwalk::kSceneryMs);
        screen.fill(Qt::transparent);
        walk.render(&screen);
    };
    std::vector<double> ms;
    paintFrame();
    for (int f = 0; f < 2000; ++f)
        ms.push_back(bench::medianMs(1, paintFrame));
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    const double p99 = ms[ms.size() * 99 / 100];
    QTextStream(stdout) << "pet walk sheet frame at 1280x800 (scenery, 3 things, 120 px pet): median "
                        << QString::number(median, 'f', 3) << " ms, p99 " << QString::number(p99, 'f', 3) << " ms\n";
    return median < 2.0 ? 0 : 1;
}
