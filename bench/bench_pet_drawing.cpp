// Times the pet's drawing: one avatar frame (the frame step and its paint) at 340 logical px at
// pixel ratio 1 and 2 in the heaviest state (hat, glasses, scarf, a moving prop, five emoji,
// asleep so the colour layer runs), the first such frame while the caches fill, each drawn as
// paths and as a moving pet draws it (its still parts from images), the sky at
// 1280 × 800 at night with snow, painted whole and as a frame over its cached still part, and
// one room pixmap build. Prints medians (wall and CPU). With a word as its argument it prints only the
// rows whose label holds it (the others run untimed: each row starts where the last one left the
// pet's motion).
#include "core/clock.h"
#include "pet_screens/pet_room.h"
#include "ui/app_fonts.h"
#include "ui/kit/kit_style.h"
#include "ui/learning/pet_drawing/pet_avatar_painter.h"
#include "ui/learning/pet_drawing/pet_avatar_state.h"
#include "ui/painters/pet_sky_painter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTextStream>
#include <algorithm>
#include <ctime>
#include <functional>
#include <vector>

namespace {

double processCpuNs()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e9 + double(ts.tv_nsec);
}

// Wall-clock and CPU medians in ms. On a loaded machine the wall time also holds the waits for
// the painter's fill threads; the CPU time (all threads of the process) is the work itself.
struct Timing {
    double wall, cpu;
};

Timing medianMs(int runs, const std::function<void(int)> &run)
{
    std::vector<double> wall, cpu;
    for (int r = 0; r < runs + 5; ++r) {
        QElapsedTimer t;
        const double c0 = processCpuNs();
        t.start();
        run(r);
        if (r >= 5) {
            wall.push_back(double(t.nsecsElapsed()));
            cpu.push_back(processCpuNs() - c0);
        }
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    return { wall[wall.size() / 2] / 1e6, cpu[cpu.size() / 2] / 1e6 };
}

// Only the rows whose label holds the program's first argument, when it has one (to profile one).
QString g_only;

void report(const QString &what, Timing t)
{
    QTextStream(stdout) << what << ": median " << QString::number(t.wall, 'f', 3) << " ms wall, "
                        << QString::number(t.cpu, 'f', 3) << " ms CPU\n";
}

// Times run and prints the row, unless the argument leaves it out. A row left out still runs,
// untimed, so that the next row starts from the same moment of the pet's motion.
void row(const QString &what, int runs, const std::function<void(int)> &run)
{
    if (g_only.isEmpty() || what.contains(g_only)) {
        report(what, medianMs(runs, run));
        return;
    }
    for (int r = 0; r < runs + 5; ++r)
        run(r);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1)
        g_only = QString::fromLocal8Bit(argv[1]);
    AppFonts::load();
    const qint64 t0 = 1'800'000'000'000;
    Clock::setSource([] { return QDateTime::fromMSecsSinceEpoch(t0); });
    kit::MotionSettings::instance().setTestRunForTest(true); // no ticker: the bench calls the step

    PetAvatarLook look;
    look.size = 340;
    look.asleep = true;
    look.hat = QStringLiteral("party");
    look.face = QStringLiteral("glasses");
    look.neck = QStringLiteral("scarf");
    look.stage = 5;
    PetAvatarState state(look);
    state.setRandomSeed(3);
    PetAvatarPaintInputs in;
    in.stage = 5;
    in.asleep = true;
    in.hat = look.hat;
    in.face = look.face;
    in.neck = look.neck;
    in.animated = true;

    for (qreal dpr : { 1.0, 2.0 }) {
        QImage img(QSize(340, 340) * dpr, QImage::Format_ARGB32_Premultiplied);
        img.setDevicePixelRatio(dpr);
        PetAvatarPainter painter(state.rig(), petSpeciesRecord(QStringLiteral("fox")),
            petTintPaint(QStringLiteral("fox"), QStringLiteral("violet")), petPathCache(), in);
        double t = double(t0);
        auto frame = [&](int f) {
            t += 16;
            state.stepFrame(t);
            // The moving prop and five emoji, as a poke run leaves them.
            if (f % 30 == 0)
                for (int e = 0; e < 5; ++e)
                    state.addFloatingEmoji(QStringLiteral("\u2728"), 30 + 8 * e);
            // A moving prop over whatever the plan lists (the bench owns the state; nothing else reads it).
            const_cast<PetRig &>(state.rig()).props = { QStringLiteral("notes") };
            img.fill(Qt::transparent);
            QPainter p(&img);
            painter.paint(p, QRectF(0, 0, 340, 340));
        };
        if (dpr == 1.0) {
            QElapsedTimer first;
            first.start();
            frame(0);
            QTextStream(stdout) << "first avatar frame, 340 px @1x (caches filling): "
                                << QString::number(first.nsecsElapsed() / 1e6, 'f', 3) << " ms\n";
        }
        row(QStringLiteral("avatar frame (step + paint), heaviest, 340 px @%1x").arg(dpr), 300, frame);
        painter.setPartsFromImages(true);
        row(QStringLiteral("avatar frame (step + paint), heaviest, 340 px @%1x, parts from images").arg(dpr), 300, frame);
    }

    // The plain awake pet for comparison: no layer, no letters, no emoji.
    {
        PetAvatarState plain(PetAvatarLook {});
        plain.setRandomSeed(3);
        PetAvatarPainter painter(plain.rig(), petSpeciesRecord(QStringLiteral("panda")),
            petTintPaint(QStringLiteral("panda"), std::nullopt), petPathCache(), PetAvatarPaintInputs {});
        for (qreal dpr : { 1.0, 2.0 }) {
            QImage img(QSize(340, 340) * dpr, QImage::Format_ARGB32_Premultiplied);
            img.setDevicePixelRatio(dpr);
            double t = double(t0);
            for (bool parts : { false, true }) {
                painter.setPartsFromImages(parts);
                row(QStringLiteral("avatar frame (step + paint), plain awake, 340 px @%1x%2")
                        .arg(dpr)
                        .arg(parts ? QStringLiteral(", parts from images") : QString()),
                    300, [&](int) {
                        t += 16;
                        plain.stepFrame(t);
                        img.fill(Qt::transparent);
                        QPainter p(&img);
                        painter.paint(p, QRectF(0, 0, 340, 340));
                    });
            }
        }
    }

    for (qreal dpr : { 1.0, 2.0 }) {
        QImage sky(QSize(1280, 800) * dpr, QImage::Format_ARGB32_Premultiplied);
        sky.setDevicePixelRatio(dpr);
        row(QStringLiteral("sky 1280x800 night snow @%1x").arg(dpr), 100, [&](int r) {
            QPainter p(&sky);
            PetSkyPainter(QStringLiteral("night"), QStringLiteral("snow"), false, r * 0.016).paint(p, QRectF(0, 0, 1280, 800));
        });
        // As the page draws it: the still part from its cached pixmap, the moving part over it.
        row(QStringLiteral("sky frame 1280x800 night snow @%1x (still part cached)").arg(dpr), 100, [&](int r) {
            QPainter p(&sky);
            PetSkyPainter(QStringLiteral("night"), QStringLiteral("snow"), false, r * 0.016).paintFrame(p, QRect(0, 0, 1280, 800));
        });
    }
    row(QStringLiteral("room pixmap build, garden 1280x560 @2x"), 40, [&](int r) {
        PetRoomPainter(QStringLiteral("garden")).pixmap(QSize(1280, 560 + r), 2); // a new size each run: a fresh build
    });
    return 0;
}
