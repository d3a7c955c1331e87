// Times the live quiz's player page at 1280 × 800 over the arcade night sky: one countdown frame
// (the time bar moved and the page painted, which the 100 ms timer does while a question runs),
// one rebuild from a new record with its paint, and a final board of 50 rows built and painted.
// Prints the median and the best per run.
#include "api/api_client.h"
#include "core/clock.h"
#include "teacher/teacher_pages.h"
#include "ui/app_fonts.h"
#include "ui/theme/palette.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QPainter>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

struct Timing {
    double median, best;
};

Timing measure(int runs, const std::function<void(int)> &step)
{
    std::vector<qint64> ns;
    for (int r = 0; r < runs + 5; ++r) {
        QElapsedTimer t;
        t.start();
        step(r);
        if (r >= 5)
            ns.push_back(t.nsecsElapsed());
    }
    std::sort(ns.begin(), ns.end());
    return { double(ns[ns.size() / 2]) / 1e6, double(ns.front()) / 1e6 };
}

void report(const QString &what, Timing t)
{
    QTextStream(stdout) << what << ": median " << QString::number(t.median, 'f', 3) << " ms, best "
                        << QString::number(t.best, 'f', 3) << " ms\n";
}

QJsonArray boardRows(int n)
{
    QJsonArray rows;
    for (int i = 0; i < n; ++i)
        rows.append(QJsonObject { { "rank", i + 1 }, { "is_me", i == 7 }, { "id", 100 + i },
            { "name", QStringLiteral("Player %1").arg(i + 1) }, { "avatar", "fox" }, { "score", 5000 - i * 90 } });
    return rows;
}

QJsonObject questionRecord(int q)
{
    return QJsonObject { { "phase", "question" }, { "q", q }, { "qcount", 12 }, { "secs", 15 }, { "left_ms", 15000 },
        { "players", 24 }, { "answered", q % 24 },
        { "question", QJsonObject { { "prompt", q % 2 ? "der Bahnhof" : "die Katze" }, { "sub", "der Bahn·hof" },
                          { "options", QJsonArray { "airport", "train station", "harbour", "bus stop" } } } },
        { "board", boardRows(10) } };
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppFonts::load();
    setThemeBrightness(ThemeBrightness::dark);
    // Nothing may reach a server: the page's polls go to a closed port and are stopped at once.
    ApiClient::instance().setBaseUrl(QStringLiteral("http://127.0.0.1:9/api"));
    qint64 mono = 0;
    Clock::setMonotonicSource([&mono] { return mono; });
    LivePollState::defaultIntervals() = { std::chrono::hours(1), std::chrono::hours(1) };

    LiveClassPage page;
    page.resize(1280, 800);
    page.show();
    page.state()->followSession(1);
    page.state()->stopPolling();
    QImage frame(page.size(), QImage::Format_ARGB32_Premultiplied);
    auto paint = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QPainter p(&frame);
        page.render(&p);
    };

    page.state()->applyState(questionRecord(0));
    paint();
    // What a tick repaints: the bar's part of the window (the backdrop under it is a kept frame).
    report(QStringLiteral("Question view 1280x800, one countdown frame (the bar's region)"), measure(200, [&](int) {
        mono += 100;
        page.state()->countdownTick();
        const QRect bar(page.timeBar()->mapTo(&page, QPoint(0, 0)), page.timeBar()->size());
        QPainter p(&frame);
        page.render(&p, bar.topLeft(), QRegion(bar));
    }));
    report(QStringLiteral("Question view 1280x800, one countdown frame (the whole page)"), measure(200, [&](int) {
        mono += 100;
        page.state()->countdownTick();
        paint();
    }));
    report(QStringLiteral("Question view 1280x800, rebuild from a new record"), measure(60, [&](int r) {
        page.state()->applyState(questionRecord(r % 12));
        paint();
    }));
    QJsonObject done { { "phase", "done" }, { "board", boardRows(50) }, { "total", 50 },
        { "me", QJsonObject { { "rank", 8 }, { "score", 4370 }, { "correct_n", 9 } } } };
    report(QStringLiteral("Final board of 50 rows 1280x800, rebuild and paint"), measure(30, [&](int) {
        page.state()->applyState(done);
        paint();
    }));
    page.state()->dispose();
    return 0;
}
