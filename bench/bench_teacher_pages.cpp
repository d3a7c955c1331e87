// Times the rebuild of the two largest teacher screens as a teacher sees them after a reply:
// the roster tab of a course with 300 enrolments and their grade-book rows, and the course list
// with 200 courses. Prints the median of each (offscreen); each should stay well under 100 ms.
//   QT_QPA_PLATFORM=offscreen build/bench/bench_teacher_pages [enrolments=300] [courses=200]
#include "api/api_client.h"
#include "core/app_paths.h"
#include "state/app_state.h"
#include "teacher/course_roster_tab.h"
#include "teacher/teacher_courses_page.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kTeacherBenchRuns = 15;

template <typename F> double teacherBenchMedianMs(F f)
{
    f();
    std::vector<qint64> ns;
    for (int i = 0; i < kTeacherBenchRuns; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        // What the event loop does next: the old widgets go, the new ones are shown and laid out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents();
        ns.push_back(t.nsecsElapsed());
    }
    std::sort(ns.begin(), ns.end());
    return double(ns[ns.size() / 2]) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int enrolments = argc > 1 ? QByteArray(argv[1]).toInt() : 300;
    const int courseCount = argc > 2 ? QByteArray(argv[2]).toInt() : 200;
    QTemporaryDir dir;
    AppPaths::setSupportDir(dir.path());
    // Nothing answers here: the tab's own load fails at once and changes nothing.
    ApiClient::instance().setBaseUrl(QStringLiteral("http://127.0.0.1:9/api"));
    ApiClient::instance().setToken(QStringLiteral("bench"));
    AppState::instance().setSignedInUser(QJsonObject {{"id", 7}, {"role", "teacher"}});

    QList<QJsonObject> roster;
    QJsonArray rows;
    const char *statuses[] = {"accepted", "accepted", "accepted", "pending", "waitlisted"};
    for (int i = 0; i < enrolments; ++i) {
        roster << QJsonObject {{"enrollment_id", i + 1}, {"student_id", 1000 + i}, {"status", statuses[i % 5]},
            {"name", QStringLiteral("زبان‌آموز %1").arg(i)}, {"level", "A2"}};
        rows.append(QJsonObject {{"student_id", 1000 + i}, {"attendance", QJsonObject {{"rate_percent", i % 101}}},
            {"homework", QJsonObject {{"passed_count", i % 6}}}});
    }
    auto *tab = new CourseRosterTab(QJsonObject {{"id", 12}, {"title", "Bench"}}, {});
    tab->resize(760, 2000);
    tab->state()->roster = roster;
    tab->state()->gradebook = QJsonObject {{"total_sessions", 20}, {"total_quiz_homeworks", 6}, {"students", rows}};
    const double rosterMs = teacherBenchMedianMs([tab] { Q_EMIT tab->state()->changed(); });

    QList<QJsonObject> courses;
    for (int i = 0; i < courseCount; ++i)
        courses << QJsonObject {{"id", i + 1}, {"title", QStringLiteral("Deutsch A2 Gruppe %1").arg(i)}, {"lang", "de"},
            {"level", "A2"}, {"status", i % 4 == 0 ? "archived" : "active"}, {"format", "group"}, {"capacity", 12},
            {"accepted_count", i % 13}, {"pending_count", i % 3}, {"schedule_text", "Montag 18:00"},
            {"price_info", "۲ میلیون تومان"}};
    auto *page = new TeacherCoursesPage;
    page->resize(760, 2000);
    page->state()->courses = courses;
    const double listMs = teacherBenchMedianMs([page] { page->rebuild(); });

    std::printf("roster tab rebuild, %d enrolments with grade-book rows: %.2f ms\n", enrolments, rosterMs);
    std::printf("course list rebuild, %d courses: %.2f ms\n", courseCount, listMs);
    delete tab;
    delete page;
    return 0;
}
