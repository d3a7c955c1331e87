// Times the teacher's review queue on 3 × 1,000 records (speaking and writing submissions and
// open-homework answers): building and sorting the entries of each scope and tab, and the page's
// rebuild on a scope or tab switch. Prints the median of each (offscreen); an entries build
// should stay well under 10 ms and a switch under 100 ms.
//   QT_QPA_PLATFORM=offscreen build/bench/bench_review_queue [records=1000]
#include "api/api_client.h"
#include "core/app_paths.h"
#include "state/app_state.h"
#include "teacher/review_queue_page.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Odd, so the sorted sample has a true middle: 15 values, index 7.
constexpr int kQueueBenchRuns = 15;

// Runs f once untimed, then returns the middle of the timed runs, so one slow run does not shift
// the result as it would a mean.
template <typename F> double queueBenchMedianMs(F f)
{
    f();
    std::vector<qint64> ns;
    for (int i = 0; i < kQueueBenchRuns; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        // Objects the call handed to deleteLater are destroyed here, inside the timing; otherwise
        // they would pile up over the runs and their teardown would go uncounted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ns.push_back(t.nsecsElapsed());
    }
    std::sort(ns.begin(), ns.end());
    return double(ns[ns.size() / 2]) / 1e6;
}

// Spreads whole numbers from 0 up over the year. The day stays within 1 to 28, so it exists in
// every month: 31 gives 2026-08-04 07:31:00.
QString stamp(int i)
{
    return QStringLiteral("2026-%1-%2 %3:%4:00")
        .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
        .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
        .arg(i % 24, 2, 10, QLatin1Char('0'))
        .arg(i % 60, 2, 10, QLatin1Char('0'));
}

// The stride of 7919 scatters the dates, so the list does not arrive in date order. k fits an int
// up to about 271,000 records.
QList<QJsonObject> submissions(int count, int seed)
{
    QList<QJsonObject> out;
    for (int i = 0; i < count; ++i) {
        const int k = i * 7919 + seed;
        const bool reviewed = k % 3 == 0;
        QJsonArray feedback;
        // A reviewed record gets 0 to 3 feedback entries: with seed 1, i = 1 gives k = 7920,
        // reviewed but without feedback, and i = 4 gives k = 31677 with one.
        if (reviewed)
            for (int f = 0; f < k % 4; ++f)
                feedback.append(QJsonObject {{"created_at", stamp(k + f)}});
        out << QJsonObject {{"id", i + 1}, {"user_name", QStringLiteral("زبان‌آموز %1").arg(i)},
            {"title_fa", "آزمون B1"}, {"title_en", "Mock B1"}, {"title_de", "Modelltest B1"},
            {"course_title", k % 2 ? QStringLiteral("Deutsch A2") : QString()}, {"homework_title", "Hausaufgabe"},
            {"status", reviewed ? "reviewed" : "submitted"}, {"submitted_at", stamp(k)}, {"feedback", feedback}};
    }
    return out;
}

QList<QJsonObject> openAnswers(int count)
{
    const char *statuses[] = {"submitted", "reviewed", "draft"};
    QList<QJsonObject> out;
    // Skill repeats every 2 records and status every 3, so any six in a row cover all six pairs.
    for (int i = 0; i < count; ++i)
        out << QJsonObject {{"user_name", QStringLiteral("Learner %1").arg(i)}, {"skill", i % 2 ? "sprechen" : "schreiben"},
            {"status", statuses[i % 3]}, {"submitted_at", stamp(i * 31)}, {"homework_title", "Über mich"},
            {"course_title", "Deutsch A2"}, {"course_id", 12}};
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Text that is not a number gives 0, and the lists are then empty.
    const int records = argc > 1 ? QByteArray(argv[1]).toInt() : 1000;
    QTemporaryDir dir;
    AppPaths::setSupportDir(dir.path());
    ApiClient::instance().setBaseUrl(QStringLiteral("http://127.0.0.1:9/api"));
    ApiClient::instance().setToken(QStringLiteral("bench"));
    AppState::instance().setUserAndNotify(QJsonObject {{"id", 7}, {"role", "teacher"}});

    ReviewQueuePage page;
    page.resize(900, 1200);
    ReviewQueuePageState *s = page.state();
    // Seeds 1 and 2 keep k one apart at each index, so the two lists never have a reviewed record
    // at the same place.
    s->speaking = submissions(records, 1);
    s->writing = submissions(records, 2);
    s->openQueue = openAnswers(records);
    // Shown as a teacher sees it; its own load finds nobody answering and keeps the lists.
    page.show();
    QCoreApplication::processEvents();

    std::printf("review queue, %d records each of speaking, writing and open answers (median of %d)\n", records,
        kQueueBenchRuns);
    for (const char *scope : {"courses", "mock"})
        for (const char *tab : {"sprechen", "schreiben"}) {
            // Set as plain fields, not through setScope and setTab, so that only items() is timed
            // below.
            s->scope = QString::fromLatin1(scope);
            s->tab = QString::fromLatin1(tab);
            qsizetype shown = 0;
            const double ms = queueBenchMedianMs([&] { shown = s->items().size(); });
            std::printf("  entries %-7s %-9s %5lld shown  %8.3f ms\n", scope, tab, static_cast<long long>(shown), ms);
        }
    // Each call must really switch. The loop above ends on mock and schreiben, so the first calls
    // go to courses and sprechen. The 16 calls of the scope timing leave flip false again for the
    // tab timing.
    bool flip = false;
    const double scopeMs = queueBenchMedianMs([&] {
        flip = !flip;
        s->setScope(flip ? QStringLiteral("courses") : QStringLiteral("mock"));
    });
    const double tabMs = queueBenchMedianMs([&] {
        flip = !flip;
        s->setTab(flip ? QStringLiteral("sprechen") : QStringLiteral("schreiben"));
    });
    // Counts the cards of mock and schreiben, where the 16th tab call ends.
    std::printf("  queue cards after the last switch: %lld\n",
        static_cast<long long>(page.findChildren<QWidget *>(QStringLiteral("queueCard")).size()));
    std::printf("  page rebuild on a scope switch  %8.3f ms\n", scopeMs);
    std::printf("  page rebuild on a tab switch    %8.3f ms\n", tabMs);
    return 0;
}
