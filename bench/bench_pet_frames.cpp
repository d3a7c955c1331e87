// Times the pet avatar's frame step: 20 avatars, each walking, playing clips (a queued one every
// 40 frames besides its idle choice) and running its springs, for 10,000 frames of 16 ms.
// Prints the median and the 99th percentile of one frame of all 20 avatars, and of one avatar.
#include "core/clock.h"
#include "ui/kit/kit_style.h"
#include "ui/learning/pet_drawing/pet_avatar_state.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>
#include <memory>
#include <vector>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qint64 t0 = 1'800'000'000'000;
    Clock::setSource([] { return QDateTime::fromMSecsSinceEpoch(t0); });
    kit::MotionSettings::instance().setTestRunForTest(true); // no ticker: the bench calls the step

    const QStringList species = { "panda", "fox", "frog", "dragon", "otter" };
    const QStringList clips = { "dance", "backflip", "tickle", "stroll", "cheer", "chew", "hula", "panic" };
    std::vector<std::unique_ptr<PetAvatarState>> pets;
    for (int i = 0; i < 20; ++i) {
        PetAvatarLook look;
        look.stage = 1 + i % 6;
        look.mood = i % 3 ? QStringLiteral("happy") : QStringLiteral("ok");
        look.species = species[i % species.size()];
        look.wander = true;
        look.wanderRange = 24;
        look.weather = i % 4 == 0 ? QStringLiteral("rain") : QStringLiteral("clear");
        auto pet = std::make_unique<PetAvatarState>(look);
        pet->setRandomSeed(quint32(i + 1));
        pets.push_back(std::move(pet));
    }

    std::vector<qint64> frames;
    frames.reserve(10000);
    for (int f = 0; f < 10000; ++f) {
        const double t = double(t0) + 16.0 * (f + 1);
        QElapsedTimer timer;
        timer.start();
        for (std::size_t i = 0; i < pets.size(); ++i) {
            if ((f + int(i)) % 40 == 0)
                pets[i]->queueClip(clips[int((f / 40 + i) % clips.size())]);
            if ((f + int(i)) % 300 == 0) {
                PetAvatarLook look = pets[i]->look();
                look.walkTo = PetWalkTrigger { f + 1, (f % 2 ? 1 : -1) * 20.0 };
                pets[i]->setLook(look);
            }
            pets[i]->stepFrame(t);
        }
        frames.push_back(timer.nsecsElapsed());
    }
    std::sort(frames.begin(), frames.end());
    const double median = frames[frames.size() / 2] / 1e6;
    const double p99 = frames[frames.size() * 99 / 100] / 1e6;
    QTextStream(stdout) << "pet frame step, 20 avatars x 10000 frames: median " << QString::number(median, 'f', 4)
                        << " ms per frame (" << QString::number(median / 20 * 1000, 'f', 1)
                        << " us per avatar), 99th percentile " << QString::number(p99, 'f', 4) << " ms\n";
    return 0;
}
