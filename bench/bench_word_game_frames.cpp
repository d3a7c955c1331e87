// Measures the two word-game steps that run while a finger or the frame clock moves: one word-rain
// frame (the step of the run and the drawing of the board with three falling words, the combo
// badge and the answer buttons) and one swipe update on a 12 × 12 word-search grid with its
// repaint, both at 1280 × 800. Each should stay under 2 ms. The rounds come from the guest's
// starter word list, as on a device without a connection. Run it on a Release or RelWithDebInfo
// build:
//   build/bench/bench_word_game_frames
#include "api/api_client.h"
#include "games/word_rain_page.h"
#include "games/word_search_page.h"
#include "ui/ui_language.h"

#include <QApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QImage>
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
    return { ms[ms.size() / 2], ms[ms.size() * 95 / 100] };
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ApiClient::instance().setToken(std::nullopt);
    ApiClient::instance().setLearnLang(QStringLiteral("de"));
    setUiLanguageCode(QStringLiteral("en"));
    QImage frame(1280, 800, QImage::Format_ARGB32_Premultiplied);

    WordRainPage rain(QStringLiteral("classic"), QStringLiteral("A1"));
    rain.resize(1280, 800);
    WordRainPageState *s = rain.state();
    s->setFrameDriverEnabled(false);
    QCoro::waitFor(s->start());
    if (s->phase() != QLatin1String("ready")) {
        std::printf("no rain round could be dealt from the starter list\n");
        return 1;
    }
    s->beginPlay();
    qint64 us = 0;
    // Three right answers for a combo, then three words falling.
    for (int i = 0; i < 3; ++i) {
        s->tick(us += 16000);
        if (const RainDrop *t = s->target())
            s->answer(t->vocabId());
    }
    for (int i = 0; i < 400 && s->drops().size() < 3; ++i)
        s->tick(us += 16000);
    QCoreApplication::processEvents();
    std::printf("rain: %lld drops, combo %d\n", static_cast<long long>(s->drops().size()), s->combo());
    RainBoard *board = rain.board();
    const auto rainFrame = medianAndP95Ms([&](int) {
        s->tick(us += 1000);
        QPainter p(&frame);
        board->render(&p);
    });
    std::printf("word rain frame (step + draw): median %.3f ms, p95 %.3f ms\n", rainFrame.first, rainFrame.second);

    WordSearchPage search(QStringLiteral("classic"), QStringLiteral("A1"), 12);
    search.resize(1280, 800);
    WordSearchPageState *ws = search.state();
    QCoro::waitFor(ws->start());
    if (ws->phase() != QLatin1String("playing") || ws->size() != 12) {
        std::printf("no 12 x 12 grid could be dealt from the starter list (size %d)\n", ws->size());
        return 1;
    }
    search.show();
    QCoreApplication::processEvents();
    WordSearchGrid *grid = search.grid();
    const qreal side = grid->square().width();
    const qreal cell = side / 12;
    ws->onSwipeStart(QPointF(cell / 2, cell / 2), side);
    QImage gridFrame(grid->size(), QImage::Format_ARGB32_Premultiplied);
    const auto swipe = medianAndP95Ms([&](int k) {
        // Alternate between two ends, so every update changes the path.
        const int n = 2 + k % 10;
        ws->onSwipeUpdate(QPointF(n * cell + cell / 2, n * cell + cell / 2), side);
        QPainter p(&gridFrame);
        grid->render(&p);
    });
    std::printf("word search swipe update on 12 x 12 (path + repaint): median %.3f ms, p95 %.3f ms\n", swipe.first,
        swipe.second);
    ws->onSwipeEnd();
    return 0;
}
