// Times one frame of the pet's speech bubble at 1280x800: during the pop-in and during the glow
// of an actionable bubble, 2,000 frames each, painted into an image as the screen would be.
// Prints the median and the 99th percentile of each; the median is to stay below 2 ms (the 99th
// percentile follows the load of the machine).
#include "pet_screens/pet_speech_bubble.h"
#include "pet_screens/pet_screens_pages.h"
#include "ui/kit/kit_style.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Median and 99th percentile in ms of frames painted at the elapsed times `at` gives.
QPair<double, double> timeFrames(PetSpeechBubble &bubble, const std::function<qint64(int)> &at)
{
    QImage screen(1280, 800, QImage::Format_ARGB32_Premultiplied);
    std::vector<qint64> ns;
    for (int f = 0; f < 2000; ++f) {
        bubble.setElapsedForTest(at(f));
        QElapsedTimer timer;
        timer.start();
        screen.fill(Qt::transparent);
        bubble.render(&screen);
        ns.push_back(timer.nsecsElapsed());
    }
    std::sort(ns.begin(), ns.end());
    return {ns[ns.size() / 2] / 1e6, ns[ns.size() * 99 / 100] / 1e6};
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kit::MotionSettings::instance().setTestRunForTest(true); // no ticker: the bench sets the time
    PetSpeechBubble bubble(QString::fromUtf8("سلام! امروز با هم یک بازی کوچک کلمه‌ها بازی کنیم؟"),
        QString::fromUtf8("برای شروع بزن"), true, [] {});
    bubble.resize(1280, 800);
    bubble.show();
    const auto entry = timeFrames(bubble, [](int f) { return qint64(f % PetSpeechBubble::kEntryMs); });
    const auto glow = timeFrames(
        bubble, [](int f) { return qint64(PetSpeechBubble::kEntryMs + (f * 16) % PetSpeechBubble::kPulseMs); });
    QTextStream out(stdout);
    out << "pet speech bubble frame at 1280x800, pop-in: median " << QString::number(entry.first, 'f', 3) << " ms, p99 "
        << QString::number(entry.second, 'f', 3) << " ms\n";
    out << "pet speech bubble frame at 1280x800, glow: median " << QString::number(glow.first, 'f', 3) << " ms, p99 "
        << QString::number(glow.second, 'f', 3) << " ms\n";
    return entry.first < 2.0 && glow.first < 2.0 ? 0 : 1;
}
