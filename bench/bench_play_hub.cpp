// Times the play tab's rebuild (a refresh answer applied: build, lay out and draw at 820 × 1400)
// with 50 running matches (all shown) and 30 open rooms, and the same for the board of all running
// matches with 100 rows: a full build (nothing kept from the last one), a refresh that changed one
// match, and a refresh that brought the same answer again. Prints the median and the best run.
//   QT_QPA_PLATFORM=offscreen build/bench/bench_play_hub [matches=50] [board rows=100]
#include "api/api_client.h"
#include "core/clock.h"
#include "duels/active_matches_state.h"
#include "duels/duels_pages.h"
#include "duels/play_hub_page_state.h"
#include "ui/app_fonts.h"
#include "ui/kit/framed_avatar.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QPainter>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

// `setup`, when given, runs before each step outside the time.
std::pair<double, double> measure(int runs, const std::function<void()> &step, const std::function<void()> &setup = {})
{
    std::vector<qint64> ns;
    for (int r = 0; r < runs + 3; ++r) {
        if (setup)
            setup();
        QElapsedTimer t;
        t.start();
        step();
        if (r >= 3)
            ns.push_back(t.nsecsElapsed());
    }
    std::sort(ns.begin(), ns.end());
    return {double(ns[ns.size() / 2]) / 1e6, double(ns.front()) / 1e6};
}

void printPhases(const char *what);
void report(const QString &what, std::pair<double, double> t)
{
    QTextStream(stdout) << what << ": median " << QString::number(t.first, 'f', 2) << " ms, best "
                        << QString::number(t.second, 'f', 2) << " ms\n";
    printPhases("the above");
}

void drawOnce(QWidget &w)
{
    // All that the event loop would deliver before the frame is drawn: the deletions, the layouts
    // and the rest. Events left in the queue would make every later post and deletion slower.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents();
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    w.render(&p);
}

// Builds the page once in English and goes back to Persian, so that its next build keeps nothing.
template <class Page> void buildInOtherLanguage(Page &page)
{
    setUiLanguageCode(QStringLiteral("en"));
    page.rebuildNow();
    // Shown as the learner would have seen it before the change.
    drawOnce(page);
    setUiLanguageCode(QStringLiteral("fa"));
}

// Phase times of one step, summed over the runs, printed when QV_BENCH_PHASES is set.
struct Phases {
    double build = 0, deletes = 0, events = 0, draw = 0;
    int n = 0;
};
Phases g_phases;
void phased(QWidget &w, const std::function<void()> &build)
{
    QElapsedTimer t;
    t.start();
    build();
    g_phases.build += t.nsecsElapsed() / 1e6;
    t.restart();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    g_phases.deletes += t.nsecsElapsed() / 1e6;
    t.restart();
    QCoreApplication::sendPostedEvents();
    g_phases.events += t.nsecsElapsed() / 1e6;
    t.restart();
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    w.render(&p);
    g_phases.draw += t.nsecsElapsed() / 1e6;
    ++g_phases.n;
}
void printPhases(const char *what)
{
    if (qEnvironmentVariableIsSet("QV_BENCH_PHASES") && g_phases.n)
        QTextStream(stdout) << "  phases of " << what << ": build " << g_phases.build / g_phases.n << " deletes "
                            << g_phases.deletes / g_phases.n << " events " << g_phases.events / g_phases.n << " draw "
                            << g_phases.draw / g_phases.n << "\n";
    g_phases = {};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int matchCount = std::max(1, argc > 1 ? QByteArray(argv[1]).toInt() : 50);
    const int boardRows = std::max(1, argc > 2 ? QByteArray(argv[2]).toInt() : 100);
    AppFonts::load();
    // The framed avatars the app installs at start.
    installFramedAvatar();
    setThemeBrightness(ThemeBrightness::dark);
    setUiLanguageCode(QStringLiteral("fa"));
    // No token: the hub's own loads make it a guest's hub at once, then the bench fills it.
    ApiClient::instance().setBaseUrl(QStringLiteral("http://127.0.0.1:1/api"));
    ApiClient::instance().setToken(std::nullopt);
    Clock::setSource([] { return QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC); });
    PlayHubPageState::setRefreshInterval(std::chrono::hours(1));
    ActiveMatchesPageState::setRefreshInterval(std::chrono::hours(1));

    // The hub is timed alone: gone before the board, it builds nothing on the board's language changes.
    auto hubOwner = std::make_unique<PlayHubPage>();
    PlayHubPage &hub = *hubOwner;
    hub.resize(820, 1400);
    hub.show();
    QCoreApplication::processEvents();
    QList<QJsonObject> matches, rooms;
    for (int i = 0; i < matchCount; ++i)
        matches << QJsonObject {{"id", i + 1}, {"your_turn", i % 3 == 0}, {"opponent_id", 100 + i},
                                {"opponent_name", QStringLiteral("بازیکن شماره %1").arg(i)}, {"total_rounds", 6},
                                {"current_round", i % 6}, {"my_score", i % 10}, {"opp_score", (i * 7) % 10},
                                {"lang", i % 4 == 0 ? "zh" : "de"}, {"level", "B1"}, {"updated_at", "2026-03-01 03:00:00"}};
    for (int i = 0; i < 30; ++i)
        rooms << QJsonObject {{"id", 500 + i}, {"level", QStringList {"A1", "A2", "B1", "B2", "C1"}[i % 5]}, {"lang", "de"},
                              {"creator", QJsonObject {{"id", 900 + i}, {"name", QStringLiteral("Mina %1").arg(i)}}}};
    hub.state()->activeMatches = matches;
    hub.state()->openRooms = rooms;
    hub.state()->showAllTheirTurn = true;
    hub.state()->matchStats = {{QStringLiteral("week"), {{QStringLiteral("win"), 3}}}, {QStringLiteral("total"), {{QStringLiteral("win"), 30}}}};
    // A change of the UI language makes every part anew: the first build after it is a full one.
    report(QStringLiteral("play hub full build, %1 matches (all shown) and 30 rooms").arg(matchCount), measure(20, [&] {
        phased(hub, [&] { hub.rebuildNow(); });
    }, [&] { buildInOtherLanguage(hub); }));
    int turn = 0;
    const auto changeOneMatch = [&](QList<QJsonObject> &list) {
        QJsonObject m = list[0];
        m.insert(QStringLiteral("my_score"), ++turn);
        list[0] = m;
    };
    report(QStringLiteral("play hub refresh, one match changed, all shown"), measure(20, [&] {
        changeOneMatch(*hub.state()->activeMatches);
        phased(hub, [&] { hub.rebuildNow(); });
    }));
    // A refresh that brings the same answer builds nothing; a build then keeps every part it can.
    report(QStringLiteral("play hub build with nothing changed, all shown"), measure(20, [&] {
        phased(hub, [&] { hub.rebuildNow(); });
    }));
    // What the frame alone costs, to read the rows above against.
    report(QStringLiteral("play hub frame drawn alone, all shown"), measure(20, [&] { drawOnce(hub); }));
    hub.state()->showAllTheirTurn = false;
    hub.rebuildNow();
    report(QStringLiteral("play hub refresh, one match changed, three of their turn shown"), measure(20, [&] {
        changeOneMatch(*hub.state()->activeMatches);
        phased(hub, [&] { hub.rebuildNow(); });
    }));
    hubOwner.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents();

    ActiveMatchesPage board;
    board.resize(820, 1400);
    board.show();
    QJsonArray rows;
    for (int i = 0; i < boardRows; ++i)
        rows.append(QJsonObject {{"p1", QJsonObject {{"id", i}, {"name", QStringLiteral("سارا %1").arg(i)}, {"score", i % 9}}},
                                 {"p2", QJsonObject {{"id", 1000 + i}, {"name", QStringLiteral("Jonas %1").arg(i)}, {"score", (i * 5) % 9}}},
                                 {"level", "A2"}, {"lang", "de"}, {"current_round", i % 6}, {"total_rounds", 6}});
    report(QStringLiteral("active matches board full build, %1 rows").arg(boardRows), measure(20, [&] {
        phased(board, [&] {
            board.state()->applyList(QJsonObject {{"matches", rows}, {"finished_total", 4321}});
            board.rebuildNow();
        });
    }, [&] { buildInOtherLanguage(board); }));
    report(QStringLiteral("active matches board refresh, one row changed"), measure(20, [&] {
        QJsonObject m = rows[0].toObject();
        QJsonObject p1 = m.value(QStringLiteral("p1")).toObject();
        p1.insert(QStringLiteral("score"), p1.value(QStringLiteral("score")).toInt() + 1);
        m.insert(QStringLiteral("p1"), p1);
        rows[0] = m;
        phased(board, [&] {
            board.state()->applyList(QJsonObject {{"matches", rows}, {"finished_total", 4321}});
            QCoreApplication::processEvents();
        });
    }));
    report(QStringLiteral("active matches board frame drawn alone"), measure(20, [&] { drawOnce(board); }));
    const int buildsBefore = board.buildCount();
    const auto unchanged = measure(20, [&] {
        board.state()->applyList(QJsonObject {{"matches", rows}, {"finished_total", 4321}});
        QCoreApplication::processEvents();
    });
    report(QStringLiteral("active matches board refresh, same answer (builds: ") + QString::number(board.buildCount() - buildsBefore)
               + QLatin1Char(')'),
           unchanged);
    return 0;
}
