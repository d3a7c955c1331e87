// Times one whole frame of the pet home at 1280x800: a night in January with snow on the sky,
// the room, the pet playing a clip and the speech bubble, 600 frames painted into an image as the
// screen would be. Prints the median and the 99th percentile; the median is to stay below 2 ms
// (the 99th percentile follows the load of the machine). Then the page while the pet moves every
// frame, as it does whenever the pet is shown and not still (it breathes, sways and blinks): its
// median is to stay below 2 ms as well. Then the same frame part by part (the sky, the room, the
// pet and the bubble each painted alone at its place), to show where it goes.
#include "core/clock.h"
#include "pet_screens/pet_home_controls.h"
#include "pet_screens/pet_home_state.h"
#include "pet_screens/pet_room.h"
#include "ui/learning/pet_drawing/pet_avatar.h"
#include "ui/learning/pet_drawing/pet_avatar_state.h"
#include "pet_screens/pet_screens_pages.h"
#include "pet_screens/pet_speech_bubble.h"
#include "ui/kit/kit_style.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTextStream>
#include <algorithm>
#include <vector>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kit::MotionSettings::instance().setTestRunForTest(true);
    // 2 January 2024 at 02:00: night, and the local weather of that slot is snow.
    Clock::setSource([] { return QDateTime(QDate(2024, 1, 2), QTime(2, 0), Qt::UTC); });
    PetHomePage page;
    page.state()->timers().setManual(true);
    page.state()->setRoom(QStringLiteral("bed"));
    page.resize(1280, 800);
    page.show();
    QCoreApplication::processEvents();
    if (page.state()->scene().weather != QLatin1String("snow"))
        return 2;
    QImage screen(1280, 800, QImage::Format_ARGB32_Premultiplied);
    std::vector<qint64> ns;
    for (int f = 0; f < 600; ++f) {
        if (f % 60 == 0)
            page.state()->react(QStringLiteral("hop"));
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        page.render(&screen);
        ns.push_back(timer.nsecsElapsed());
    }
    std::sort(ns.begin(), ns.end());
    const double median = ns[ns.size() / 2] / 1e6, p99 = ns[ns.size() * 99 / 100] / 1e6;
    QTextStream(stdout) << "pet home frame at 1280x800, night, snow, a clip: median " << QString::number(median, 'f', 3)
                        << " ms, p99 " << QString::number(p99, 'f', 3) << " ms\n";
    auto part = [&](const char *name, QWidget *w) {
        if (!w)
            return;
        std::vector<qint64> t;
        for (int f = 0; f < 200; ++f) {
            QElapsedTimer timer;
            timer.start();
            w->render(&screen, w->mapTo(&page, QPoint(0, 0)));
            t.push_back(timer.nsecsElapsed());
        }
        std::sort(t.begin(), t.end());
        QTextStream(stdout) << "  " << name << " " << w->width() << "x" << w->height() << ": median "
                            << QString::number(t[t.size() / 2] / 1e6, 'f', 3) << " ms\n";
    };
    // The same page while the pet moves every frame (as while a clip plays): its frame is painted
    // anew each time instead of being copied.
    double movingMedian = 0;
    {
        std::vector<qint64> t;
        PetAvatarState *pet = page.avatar()->state();
        pet->startClip(QStringLiteral("hop"), pet->now());
        for (int f = 0; f < 600; ++f) {
            if (f % 60 == 0)
                pet->startClip(QStringLiteral("hop"), pet->now() + f * 16.0);
            pet->stepFrame(pet->now() + f * 16.0);
            QElapsedTimer timer;
            timer.start();
            page.render(&screen);
            t.push_back(timer.nsecsElapsed());
        }
        std::sort(t.begin(), t.end());
        movingMedian = t[t.size() / 2] / 1e6;
        QTextStream(stdout) << "  with the pet moving every frame: median " << QString::number(movingMedian, 'f', 3)
                            << " ms, p99 " << QString::number(t[t.size() * 99 / 100] / 1e6, 'f', 3) << " ms\n";
    }
    part("sky", page.sky());
    part("room", page.findChild<PetRoomLayer *>());
    part("pet", page.avatar());
    part("bubble", page.bubble());
    return median < 2.0 && movingMedian < 2.0 ? 0 : 1;
}
