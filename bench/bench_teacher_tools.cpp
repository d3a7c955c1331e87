// Times the rebuild of the two longest teacher tool screens as a teacher sees them after a reply:
// analytics with 500 ranked students and 30 topics, and the speaking-partner rooms overview with
// 200 recent rooms (no photos), each shown, until the event loop has laid out and drawn them.
// Prints the median of each (offscreen) for a refresh that brings the same data, and for replies
// in which every row changed; each should stay well under 100 ms.
//   QT_QPA_PLATFORM=offscreen build/bench/bench_teacher_tools [students=500] [topics=30] [rooms=200]
#include "api/api_client.h"
#include "core/app_paths.h"
#include "state/app_state.h"
#include "teacher/partner_rooms_page.h"
#include "teacher/teacher_analytics_page.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kToolBenchRuns = 15;

template <typename F> double toolBenchMedianMs(F f)
{
    f();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents();
    std::vector<qint64> ns;
    for (int i = 0; i < kToolBenchRuns; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        // What the event loop does next: the old widgets go, the new ones are laid out and drawn.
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
    const int studentCount = argc > 1 ? QByteArray(argv[1]).toInt() : 500;
    const int topicCount = argc > 2 ? QByteArray(argv[2]).toInt() : 30;
    const int roomCount = argc > 3 ? QByteArray(argv[3]).toInt() : 200;
    QTemporaryDir dir;
    AppPaths::setSupportDir(dir.path());
    // Nothing answers here: the pages' own loads fail at once and change nothing.
    ApiClient::instance().setBaseUrl(QStringLiteral("http://127.0.0.1:9/api"));
    ApiClient::instance().setToken(QStringLiteral("bench"));
    AppState::instance().setSignedInUser(QJsonObject { { "id", 7 }, { "role", "teacher" } });

    QJsonArray students, topics, courses;
    const char *levels[] = { "A1", "A2", "B1", "B2", "" };
    for (int i = 0; i < studentCount; ++i)
        students.append(QJsonObject { { "id", 1000 + i },
            { "name", QStringLiteral("زبان‌آموز شماره‌ی %1").arg(i) }, { "level", levels[i % 5] },
            { "overall_rating", 100 - i % 100 } });
    for (int i = 0; i < topicCount; ++i)
        topics.append(
            QJsonObject { { "name_fa", QStringLiteral("موضوع %1").arg(i) }, { "avg_rating", (i * 37) % 101 + 0.5 } });
    for (int i = 0; i < 12; ++i)
        courses.append(QJsonObject { { "id", i + 1 }, { "title", QStringLiteral("Deutsch Gruppe %1").arg(i) } });
    auto *analytics = new TeacherAnalyticsPage;
    analytics->resize(760, 2000);
    analytics->show();
    analytics->state()->data
        = QJsonObject { { "students", students }, { "avg_aspects", topics }, { "courses", courses } };
    analytics->state()->courseList = QList<QJsonObject>();
    for (const QJsonValue &c : courses)
        analytics->state()->courseList << c.toObject();
    const double analyticsMs = toolBenchMedianMs([analytics] { analytics->rebuild(); });
    // A reply in which every student's rating changed: every row is built again.
    QJsonArray moved;
    for (const QJsonValue &student : students) {
        QJsonObject other = student.toObject();
        other.insert("overall_rating", other.value("overall_rating").toInt() - 1);
        moved.append(other);
    }
    const QJsonObject replies[2] = { *analytics->state()->data,
        QJsonObject { { "students", moved }, { "avg_aspects", topics }, { "courses", courses } } };
    int reply = 0;
    const double analyticsNewMs = toolBenchMedianMs([analytics, &replies, &reply] {
        analytics->state()->data = replies[reply ^= 1];
        analytics->rebuild();
    });

    QJsonArray recent;
    const char *statuses[] = { "open", "active", "closed" };
    for (int i = 0; i < roomCount; ++i) {
        QJsonObject room { { "id", i + 1 }, { "level", levels[i % 5] },
            { "p1", QJsonObject { { "id", 2000 + i }, { "name", QStringLiteral("سارا %1").arg(i) } } },
            { "created_at", "2026-03-01 12:00:00" }, { "had_call", i % 2 == 0 }, { "status", statuses[i % 3] } };
        if (i % 4 != 0)
            room.insert("p2", QJsonObject { { "id", 3000 + i }, { "name", QStringLiteral("Reza %1").arg(i) } });
        recent.append(room);
    }
    auto *rooms = new PartnerRoomsPage;
    rooms->resize(760, 2000);
    rooms->show();
    rooms->state()->data = QJsonObject { { "ongoing", 40 }, { "ended", 160 }, { "total", 200 }, { "recent", recent } };
    const double roomsMs = toolBenchMedianMs([rooms] { rooms->rebuild(); });
    QJsonArray others;
    for (const QJsonValue &room : recent) {
        QJsonObject other = room.toObject();
        other.insert("id", other.value("id").toInt() + roomCount);
        others.append(other);
    }
    const QJsonObject overviews[2] = { *rooms->state()->data,
        QJsonObject { { "ongoing", 40 }, { "ended", 160 }, { "total", 200 }, { "recent", others } } };
    int overview = 0;
    const double roomsNewMs = toolBenchMedianMs([rooms, &overviews, &overview] {
        rooms->state()->data = overviews[overview ^= 1];
        rooms->rebuild();
    });

    std::printf("analytics rebuild, %d students and %d topics: %.2f ms\n", studentCount, topicCount, analyticsMs);
    std::printf("rooms overview rebuild, %d recent rooms: %.2f ms\n", roomCount, roomsMs);
    std::printf("analytics with every row changed, %d students: %.2f ms\n", studentCount, analyticsNewMs);
    std::printf("rooms overview with every room new, %d rooms: %.2f ms\n", roomCount, roomsNewMs);
    delete analytics;
    delete rooms;
    return 0;
}
