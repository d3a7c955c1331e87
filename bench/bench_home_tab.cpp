// Times one rebuild of the home tab, as every app-state notification and every practice question
// counted on the device cause it: each look (light, dark) for a guest and a signed-in learner,
// with all their cards, shown in a 1000 × 1400 window. Prints the median of each in ms.
//   QT_QPA_PLATFORM=offscreen build/bench/bench_home_tab [runs=60]
#include "api/api_client.h"
#include "core/app_paths.h"
#include "db/local_db.h"
#include "home/home_tab.h"
#include "state/app_state.h"
#include "ui/app_state_scope.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include <QApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double homeBenchMedianMs(int runs, QWidget &window)
{
    std::vector<qint64> ns;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        AppState::instance().setUnreadCount(i % 2);
        window.layout()->activate();
        window.repaint();
        ns.push_back(t.nsecsElapsed());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::sort(ns.begin(), ns.end());
    return double(ns[ns.size() / 2]) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? QByteArray(argv[1]).toInt() : 60;
    QTemporaryDir dir;
    AppPaths::setSupportDir(dir.path());
    // Nobody answers: the cards' own loads fail quietly, as offline cards would keep what they show.
    ApiClient::instance().setBaseUrl(QStringLiteral("http://127.0.0.1:9/api"));
    QCoro::waitFor(LocalDb::instance().open(QStringLiteral("de")));
    LocalDb::instance().execute(QStringLiteral("INSERT INTO packs (level, version, count, vocab_count, bytes, downloaded_at) "
                                               "VALUES ('A1', '1', 10, 0, 100, '2026-03-01')"),
        {});
    setUiLanguageCode(QStringLiteral("fa"));
    AppState::instance().setOnline(true);
    for (bool signedIn : { false, true }) {
        if (signedIn) {
            ApiClient::instance().setToken(QStringLiteral("tok"));
            AppState::instance().setUserAndNotify(QJsonObject { { "id", 7 }, { "level", "B1" }, { "learn_lang", "de" },
                { "role", "student" }, { "placement_taken", true }, { "streak_count", 7 }, { "points", 1200 },
                { "overall_rating", 47 }, { "last_active_date", "" } });
        }
        for (bool dark : { false, true }) {
            setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
            QWidget window;
            auto *box = new QVBoxLayout(&window);
            box->setContentsMargins(0, 0, 0, 0);
            box->addWidget(new HomeTab([](int) {}));
            window.resize(1000, 1400);
            window.show();
            QCoreApplication::processEvents();
            const double ms = homeBenchMedianMs(runs, window);
            std::printf("home %-5s %-7s rebuild median %.2f ms\n", dark ? "dark" : "light", signedIn ? "learner" : "guest", ms);
        }
    }
    return 0;
}
