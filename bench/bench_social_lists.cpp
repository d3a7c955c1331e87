// Times the lists a learner's circle fills: the friends page built from a friends answer of N
// friends (and a tenth as many requests), first on a new page and then as a refresh brings it (one
// friend changed), and the ranking page built from a ranking answer of N rows (a local HTTP server
// plays the server). Each is a whole build: the answer applied, laid out and drawn at 760 × 900.
// Prints medians in milliseconds.
//   QT_QPA_PLATFORM=offscreen build/bench/bench_social_lists [rows=100]
#include "bench_timing.h"
#include "api/api_client.h"
#include "core/app_lifecycle.h"
#include "state/app_state.h"
#include "core/clock.h"
#include "home/ranking_page.h"
#include "social/social_pages.h"
#include "social/friends_page_state.h"
#include "ui/app_fonts.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHttpServer>
#include <QJsonArray>
#include <QTcpServer>
#include <QTextStream>
#include <algorithm>
#include <vector>

namespace {

void report(const QString &what, const std::vector<double> &ms)
{
    QTextStream(stdout) << what << ": median " << QString::number(bench::medianOf(ms), 'f', 2) << " ms, worst "
                        << QString::number(*std::max_element(ms.begin(), ms.end()), 'f', 2) << " ms\n";
}

QJsonObject envelope(const QJsonValue &data) { return QJsonObject{{"success", true}, {"data", data}}; }

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = std::max(1, argc > 1 ? QByteArray(argv[1]).toInt() : 100);
    AppFonts::load();
    setUiLanguageCode(QStringLiteral("fa"));
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    setThemeBrightness(ThemeBrightness::dark);
    AppLifecycle::instance().setState(AppLifecycle::State::paused); // no polls while measuring
    Clock::setSource([] { return QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC); });

    QJsonArray friends, requests, ranking;
    for (int i = 0; i < count; ++i) {
        friends.append(QJsonObject{{"id", 100 + i}, {"name", QStringLiteral("دوست شماره %1").arg(i)},
                                   {"status", i % 3 ? "offline" : "online"}, {"points", 40 * i},
                                   {"overall_rating", 900 + i}, {"active_match_id", i % 7 == 0 ? 5000 + i : 0}});
        ranking.append(QJsonObject{{"user_id", 2000 + i}, {"rank", i + 1}, {"name", QStringLiteral("Lerner %1").arg(i)},
                                   {"points", 100000 - 37 * i}, {"streak", i % 40}, {"overall_rating", 1500 - i},
                                   {"level", "B1"}});
    }
    for (int i = 0; i < std::max(1, count / 10); ++i)
        requests.append(QJsonObject{{"id", 7000 + i}, {"from_user_id", 8000 + i}, {"from_name", QStringLiteral("Mina %1").arg(i)}});

    QHttpServer server;
    server.route("/api/ranking.php", [&] { return QHttpServerResponse(envelope(ranking)); });
    server.route("/api/friends.php", [&] {
        return QHttpServerResponse(envelope(QJsonObject{{"friends", friends}, {"requests", requests}}));
    });
    const quint16 port = server.listen(QHostAddress::LocalHost, 0);
    if (!port)
        return 1;
    ApiClient::instance().setBaseUrl(QStringLiteral("http://127.0.0.1:%1/api").arg(port));
    ApiClient::instance().setToken(QStringLiteral("tok"));
    AppState::instance().setUserAndNotify(QJsonObject{{"id", 5}, {"name", "Sara"}});

    const QJsonObject answer{{"friends", friends}, {"requests", requests}};
    // The page's first build, as a learner opening it sees it: a new page each run.
    std::vector<double> openMs;
    for (int run = 0; run < 8; ++run) {
        FriendsPage page;
        page.resize(760, 900);
        page.show();
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        page.state()->data = answer;
        page.rebuildNow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        page.grab();
        if (run > 1)
            openMs.push_back(t.nsecsElapsed() / 1e6);
    }
    report(QStringLiteral("friends page first build, %1 friends").arg(count), openMs);

    std::vector<double> friendsMs;
    {
        FriendsPage page;
        page.resize(760, 900);
        page.show();
        QCoreApplication::processEvents();
        for (int run = 0; run < 12; ++run) {
            // Each run a new answer (one friend's points changed), as a refresh would bring.
            QJsonObject changed = answer;
            QJsonArray list = friends;
            QJsonObject first = list[0].toObject();
            first.insert(QStringLiteral("points"), run);
            list[0] = first;
            changed.insert(QStringLiteral("friends"), list);
            QElapsedTimer t;
            t.start();
            page.state()->data = changed;
            page.rebuildNow();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            page.grab();
            if (run > 1)
                friendsMs.push_back(t.nsecsElapsed() / 1e6);
        }
    }
    report(QStringLiteral("friends page build, %1 friends").arg(count), friendsMs);

    std::vector<double> rankingMs;
    for (int run = 0; run < 8; ++run) {
        RankingPage page;
        page.resize(760, 900);
        page.show();
        while (!page.state()->rows()) {
            if (page.state()->error()) {
                QTextStream(stderr) << "ranking load failed\n";
                return 1;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        // From the answer in the state to the frame: the page's own part.
        QElapsedTimer t;
        t.start();
        QCoreApplication::processEvents();
        page.grab();
        if (run > 0)
            rankingMs.push_back(t.nsecsElapsed() / 1e6);
    }
    report(QStringLiteral("ranking page build, %1 rows").arg(count), rankingMs);
    return 0;
}
