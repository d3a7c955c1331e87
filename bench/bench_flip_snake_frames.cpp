// Measures two word-game frames that are drawn while something moves: one word-snake board frame
// (520 × 520, 12 letter tiles, a 10-cell snake halfway through a glide) and one word-flip board
// frame with all 24 cards of a 12-pair board turning, both into a 1280 × 800 frame. Each should
// stay under 2 ms. Run it on a Release or RelWithDebInfo build:
//   build/bench/bench_flip_snake_frames
#include "api/api_client.h"
#include "games/flip_game_page.h"
#include "games/game_delays.h"
#include "games/snake_board_painter.h"
#include "ui/ui_language.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <functional>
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

    // The snake: a 20 × 20 board at a cell of 26.
    SnakeBoardPainter::Input in;
    in.cell = 26;
    in.width = in.height = 20;
    const QString word = QStringLiteral("SCHMETTERLING");
    for (int i = 0; i < 12; ++i)
        in.tokens << SnakeToken { word.mid(i, 1), QPoint((i * 7 + 3) % 20, (i * 5 + 11) % 20) };
    for (int i = 0; i < 10; ++i) {
        in.snake << QPoint(12 - i, 6);
        in.previous << QPoint(11 - i, 6);
    }
    for (int i = 0; i < 12; ++i)
        in.letters << word.mid(i, 1);
    in.eatenCount = 4;
    in.eaten = { 0, 1, 2, 3 };
    in.playing = true;
    in.stepMs = 230;
    in.lastMove = 1000000;
    const auto snake = medianAndP95Ms([&](int k) {
        in.now = in.lastMove + 115 + k % 3;
        QPainter p(&frame);
        SnakeBoardPainter(in).paint(p, QRectF(380, 140, 520, 520));
    });
    std::printf("word snake frame (520 x 520, 12 tiles, 10 cells gliding): median %.3f ms, p95 %.3f ms\n", snake.first,
        snake.second);

    // Word flip: the preview's end is run by hand, so the cards can be made to turn at will.
    std::vector<std::function<void()>> pending;
    games::setDelayScheduler([&](QObject *, int, std::function<void()> step) { pending.push_back(std::move(step)); });
    FlipGamePage page(QStringLiteral("classic"), QStringLiteral("A1"), 12, 1);
    page.resize(1280, 800);
    FlipGamePageState *s = page.state();
    QJsonArray pairs, cards;
    for (int k = 1; k <= 12; ++k) {
        pairs.append(QJsonObject { { "pid", k }, { "vocab_id", k }, { "word", QStringLiteral("das Wort%1").arg(k) },
            { "tr", QStringLiteral("the word %1").arg(k) } });
        cards.append(QJsonObject { { "pid", k }, { "side", "w" } });
        cards.append(QJsonObject { { "pid", k }, { "side", "t" } });
    }
    const QJsonObject deal { { "pairs", pairs }, { "cards", cards } };
    QList<QJsonObject> pairList;
    for (const QJsonValue &v : pairs)
        pairList << v.toObject();
    s->applyDeal(deal, pairList, 1);
    s->beginPreview();
    page.show();
    QCoreApplication::processEvents();
    QWidget *board = page.findChild<QWidget *>(QStringLiteral("flipBoard"));
    if (!board || s->cards().size() != 24) {
        std::printf("the flip board was not built\n");
        return 1;
    }
    const auto turn = [&] {
        // The preview's end turns every card to its back; a new preview turns them up again.
        if (!pending.empty()) {
            auto step = pending.back();
            pending.clear();
            step();
        } else {
            s->beginPreview();
        }
    };
    turn();
    const auto flip = medianAndP95Ms([&](int k) {
        if (k % 20 == 0)
            turn();
        QPainter p(&frame);
        board->render(&p, QPoint(380, 20));
    });
    std::printf("word flip frame (24 cards turning): median %.3f ms, p95 %.3f ms\n", flip.first, flip.second);
    games::setDelayScheduler({});
    return 0;
}
