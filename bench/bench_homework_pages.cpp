// Times what the homework screens do on the UI thread after a reply: the homework tab of a course
// with 40 homework items of 40 students each rebuilt, the question picker appending 25 pages of 20
// questions, and ticks on the full list. Each step is timed until the layout has settled. Prints
// medians (offscreen).
//   QT_QPA_PLATFORM=offscreen build/bench/bench_homework_pages [items=40] [students=40] [pages=25]
#include "api/api_client.h"
#include "core/app_paths.h"
#include "state/app_state.h"
#include "teacher/course_homework_tab.h"
#include "teacher/question_picker_page.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The first rebuilds after the build run on cold caches (three or four times the later ones, more
// so with more data held): they are run untimed, and enough runs follow for a steady median.
constexpr int kHomeworkWarmups = 4;
constexpr int kHomeworkBenchRuns = 25;

// What the event loop does next, until nothing more is left: each pass delivers only the events
// posted before it, and a layout that settles in steps posts the next step's request while the
// pass runs, so a single pass left part of the work to whatever was timed after it.
void settle()
{
    for (int pass = 0; pass < 8; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents();
    }
}

double medianMs(std::vector<qint64> ns)
{
    std::sort(ns.begin(), ns.end());
    return double(ns[ns.size() / 2]) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int items = argc > 1 ? QByteArray(argv[1]).toInt() : 40;
    const int students = argc > 2 ? QByteArray(argv[2]).toInt() : 40;
    const int pages = argc > 3 ? QByteArray(argv[3]).toInt() : 25;
    QTemporaryDir dir;
    AppPaths::setSupportDir(dir.path());
    // Nothing answers here: the screens' own loads fail at once and change nothing.
    ApiClient::instance().setBaseUrl(QStringLiteral("http://127.0.0.1:9/api"));
    ApiClient::instance().setToken(QStringLiteral("bench"));
    AppState::instance().setSignedInUser(QJsonObject {{"id", 7}, {"role", "teacher"}});

    QList<QJsonObject> homework;
    for (int h = 0; h < items; ++h) {
        QJsonArray results;
        for (int s = 0; s < students; ++s)
            results.append(QJsonObject {{"student_id", 1000 + s}, {"name", QStringLiteral("زبان‌آموز %1").arg(s)},
                {"attempts_used", s % 4}, {"best_score_percent", (s * 7 + h) % 101}, {"passed", (s + h) % 3 != 0},
                {"status", s % 3 == 0 ? "reviewed" : "submitted"}});
        QJsonObject item {{"id", h + 1}, {"title", QStringLiteral("Hausaufgabe %1").arg(h)}, {"skill", h % 2 ? "lesen" : "general"},
            {"due_at", "2026-03-10 20:00:00"}, {"description", "۲۰ سؤال از فصل ۲"}, {"created_at", "2026-02-27 10:00:00"},
            {"student_results", results}};
        if (h % 4 == 3)
            item.insert("exam", QJsonObject {{"exam_type", "sprechen"}, {"task_count", 3}});
        else
            item.insert("quiz", QJsonObject());
        homework << item;
    }
    auto *tab = new CourseHomeworkTab(QJsonObject {{"id", 12}, {"title", "Bench"}});
    tab->resize(760, 4000);
    tab->state()->homework = homework;
    Q_EMIT tab->state()->changed();
    settle();
    for (int i = 0; i < kHomeworkWarmups; ++i) {
        Q_EMIT tab->state()->changed();
        settle();
    }
    std::vector<qint64> tabNs;
    for (int i = 0; i < kHomeworkBenchRuns; ++i) {
        QElapsedTimer t;
        t.start();
        Q_EMIT tab->state()->changed();
        // What the event loop does next: the old widgets go, the new ones are laid out.
        settle();
        tabNs.push_back(t.nsecsElapsed());
    }

    std::vector<qint64> appendNs;
    std::vector<qint64> tickNs;
    qint64 lastNs = 0;
    for (int run = 0; run < 3; ++run) {
        auto *picker = new QuestionPickerPage(5, QStringLiteral("A1"), QString(), QString(), {});
        picker->resize(760, 1000);
        picker->show();
        QuestionPickerPageState *s = picker->state();
        s->totalCount = qint64(pages) * 20;
        s->loading = false;
        for (int p = 0; p < pages; ++p) {
            QList<QJsonObject> page;
            for (int q = 0; q < 20; ++q) {
                const int id = p * 20 + q + 1;
                page << QJsonObject {{"id", id}, {"prompt_de", QStringLiteral("Frage %1: Der, die oder das ___ Tisch?").arg(id)},
                    {"subcategory", "Artikel"}, {"total_answered", id % 50}, {"percent_correct", id % 100},
                    {"percent_wrong", 100 - id % 100}, {"options", QJsonArray {"der", "die", "das"}}, {"correct_index", 0}};
            }
            QElapsedTimer t;
            t.start();
            s->questionList.append(page);
            s->currentPage = p + 1;
            Q_EMIT s->changed();
            // What the event loop does next: the old widgets go, the new ones are laid out.
            settle();
            const qint64 ns = t.nsecsElapsed();
            appendNs.push_back(ns);
            if (p == pages - 1)
                lastNs = std::max(lastNs, ns);
        }
        // A tick on the full list changes only its card and the bar.
        for (int t = 0; t < 9; ++t) {
            QElapsedTimer timer;
            timer.start();
            s->toggleSelected(qint64(pages) * 10 + t);
            settle();
            tickNs.push_back(timer.nsecsElapsed());
        }
        delete picker;
    }

    std::printf("homework tab rebuild, %d items of %d students: %.2f ms\n", items, students, medianMs(tabNs));
    std::printf("picker page appended and rebuilt (median of %d pages of 20): %.2f ms; the %dth page: %.2f ms\n", pages,
        medianMs(appendNs), pages, double(lastNs) / 1e6);
    std::printf("picker tick with %d questions listed: %.2f ms\n", pages * 20, medianMs(tickNs));
    delete tab;
    return 0;
}
