// Measures the two race-round frames that redraw while the race runs, at 1280 × 800: one rain-race
// frame (the frame step and the drawing of the pills, the bar, the sky with the falling word and
// the four answer buttons) and one Connections reveal frame (a revealed group joining the solved
// cards, the board rebuilt and drawn). Each should stay under 2 ms. The game records are made
// here; no server is asked. Run it on a Release or RelWithDebInfo build:
//   build/bench/bench_race_frames
#include "duels/duels_pages.h"
#include "duels/race_game_state.h"
#include "duels/race_rain.h"
#include "ui/ui_language.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 300;

template <typename F> std::pair<double, double> medianAndP95Ms(F f)
{
    std::vector<double> ms;
    for (int k = 0; k < kRuns; ++k) {
        QElapsedTimer t;
        t.start();
        f(k);
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[ms.size() * 95 / 100]};
}

QJsonObject rainRecord()
{
    QJsonArray items;
    for (int k = 0; k < 40; ++k) {
        const int id = 100 + k;
        items.append(QJsonObject {{"vocab_id", id}, {"word", QStringLiteral("das Beispielwort %1").arg(id)}, {"sub", "n."},
            {"tr", QStringLiteral("example word %1").arg(id)}, {"opts", QJsonArray {id, 100 + (k + 1) % 40, 100 + (k + 2) % 40, 100 + (k + 3) % 40}}});
    }
    // Opened late, so the words fall at once; a long fall keeps one word on screen.
    return QJsonObject {{"game", "rain"}, {"elapsed_ms", 4000}, {"duration_ms", 600000}, {"fall_ms", 600000}, {"items", items}};
}

QJsonObject group(const QString &label, const QString &colour, int first)
{
    QJsonArray words;
    for (int id = first; id < first + 4; ++id)
        words.append(QJsonObject {{"vocab_id", id}, {"word", QStringLiteral("Wort%1").arg(id)}});
    return QJsonObject {{"label", label}, {"color", colour}, {"words", words}};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setUiLanguageCode(QStringLiteral("en"));
    QImage frame(1280, 800, QImage::Format_ARGB32_Premultiplied);

    RaceRainPage rain(rainRecord(), 7, {}, {});
    rain.resize(1280, 800);
    rain.state()->setFrameDriverEnabled(false);
    rain.state()->tick();
    QCoreApplication::processEvents();
    const auto rainFrame = medianAndP95Ms([&](int) {
        rain.state()->tick();
        QPainter p(&frame);
        rain.render(&p);
    });
    std::printf("rain race frame (tick + draw): median %.3f ms, p95 %.3f ms\n", rainFrame.first, rainFrame.second);

    RaceGamePage page(7);
    page.resize(1280, 800);
    QJsonArray tiles;
    for (int id = 1; id <= 16; ++id)
        tiles.append(QJsonObject {{"vocab_id", id}, {"word", QStringLiteral("Wort%1").arg(id)}});
    const QJsonObject game {{"game", "connections"}, {"elapsed_ms", 20000}, {"tiles", tiles}, {"max_mistakes", 4}, {"mistakes", 2},
        {"solved_groups", QJsonArray {group("Tiere", "yellow", 1)}}};
    const QList<QJsonObject> reveals {group("Farben", "green", 5), group("Essen", "blue", 9), group("Orte", "purple", 13)};
    std::vector<double> ms;
    for (int k = 0; k < kRuns; ++k) {
        // The board before the reveal, drawn once, untimed.
        page.state()->applyGameState(game);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        {
            QPainter p(&frame);
            page.render(&p);
        }
        QJsonArray solved = game.value("solved_groups").toArray();
        solved.append(reveals.at(k % 3));
        QJsonObject next = game;
        next.insert("solved_groups", solved);
        // The reveal: one more solved card, four tiles fewer, the board rebuilt and drawn.
        QElapsedTimer t;
        t.start();
        page.state()->applyGameState(next);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QPainter p(&frame);
        page.render(&p);
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    const std::pair<double, double> revealFrame {ms[ms.size() / 2], ms[ms.size() * 95 / 100]};
    std::printf("connections reveal frame (rebuild + draw): median %.3f ms, p95 %.3f ms\n", revealFrame.first, revealFrame.second);
    return 0;
}
