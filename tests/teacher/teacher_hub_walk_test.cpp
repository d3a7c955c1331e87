// A signed-in teacher on a real X display with the main shell, against the fake server: the
// dashboard from the side navigation, then every tile in turn; each opens its screen and, when
// the teacher goes back, the hub has loaded its figures again (a course created through the
// courses tile shows in them). Run by CTest on a virtual display (teacher_hub_walk); skipped
// elsewhere. Screens: build/screens/teacher_hub_walk_*_en.png.
#include "shell/main_shell.h"
#include "shell/side_nav.h"
#include "support/fixtures/teacher_hub_routes.h"
#include "support/qv_test.h"
#include "support/walk_window.h"
#include "support/widget_steps.h"
#include "teacher/teacher_courses_page.h"
#include "teacher/teacher_fixture.h"
#include "teacher/teacher_pages.h"

#include <QAbstractButton>
#include <memory>

using namespace teachertest;

namespace {

struct HubWalkData {
    QJsonArray courses { courseMap(12) };
};

void scriptHubWalkServer(qvtest::FakeApiServer &server, std::shared_ptr<HubWalkData> data)
{
    using Request = qvtest::FakeApiServer::Request;
    server.on(QStringLiteral("my_courses"), [data](const Request &) { return myCourses(data->courses); });
    server.on(QStringLiteral("course_create"), [data](const Request &r) {
        data->courses.append(courseMap(30, QStringLiteral("active"),
            { { "title", r.json().value("title") }, { "accepted_count", 0 }, { "pending_count", 3 } }));
        return Reply::ok(QJsonObject { { "id", 30 } });
    });
    // The hub's figures and its tools' screens from the shared route sets.
    qvtest::TeacherHubRoutes hub;
    hub.data().pendingCounts = QJsonObject { { "sprechen", 1 }, { "writing", 1 } };
    hub.data().students = QJsonArray { QJsonObject { { "id", 41 }, { "name", "Sara" }, { "overall_rating", 80 } } };
    hub.data().profile = QJsonObject { { "bio_fa", "ده سال است آلمانی درس می‌دهم." } };
    hub.install(server);
    qvtest::MockExamRoutes exams;
    exams.data().questions = QJsonArray { QJsonObject { { "id", 1 } } };
    exams.install(server);
    server.on(
        QStringLiteral("categories"), Reply::ok(QJsonArray { QJsonObject { { "id", 5 }, { "name_fa", "گرامر" } } }));
}

QString figureOf(QWidget *root, const char *name)
{
    auto *tile = qvtest::shown<QWidget>(root, QLatin1String(name));
    auto *value = tile ? tile->findChild<ClampedText *>(QStringLiteral("value")) : nullptr;
    return value ? value->text() : QString();
}

} // namespace

class TeacherHubWalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void teacherVisitsEveryTool();
};

void TeacherHubWalkTest::teacherVisitsEveryTool()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("runs on a virtual X display (CTest teacher_hub_walk)");
    TeacherEnv env;
    env.window.hide();
    auto data = std::make_shared<HubWalkData>();
    scriptHubWalkServer(env.api.server, data);
    qvtest::WalkWindow walk(QStringLiteral("teacher_hub_walk"), QSize(1000, 900));
    QVERIFY(walk.exposed);
    QWidget *win = &walk.window;

    auto *shell = qobject_cast<MainShell *>(walk.navigator->home());
    QVERIFY(shell);
    shell->openDrawer();
    QAbstractButton *teacherRow = nullptr;
    QTRY_VERIFY(shell->drawer()
        && (teacherRow
            = shell->drawer()->findChild<QAbstractButton *>(QStringLiteral("row_w_teacher_dash_page_title"))));
    qvtest::tap(teacherRow);
    TeacherHubPage *hub = nullptr;
    QTRY_VERIFY((hub = qvtest::shown<TeacherHubPage>(win)));
    QTRY_VERIFY(qvtest::shown<QWidget>(win, QStringLiteral("hubTiles")));
    QTRY_COMPARE(figureOf(win, "hubPendingReviews"), QStringLiteral("2"));
    walk.snap(QStringLiteral("hub"));

    // Each tile: its screen on top, back, and the hub has asked for its figures again.
    const QList<QPair<QString, QString>> tiles { { "hubProfileLink", "teacherProfileEditorPage" }, { "hubReviewsLink", "reviewQueuePage" },
        { "hubSuggestLink", "suggestQuestionPage" }, { "hubClipsLink", "teacherClipsPage" },
        { "hubLiveQuizLink", "liveHostPage" }, { "hubAnalyticsLink", "teacherAnalyticsPage" },
        { "hubRoomsLink", "partnerRoomsPage" } };
    for (const auto &[tile, page] : tiles) {
        const int loads = env.api.server.count(QStringLiteral("listening_admin_list"));
        qvtest::reachAndTapNamed(win, tile);
        QTRY_VERIFY2(walk.navigator->top()->objectName() == page, qPrintable(page));
        qvtest::settleEventsAndLayouts();
        walk.snap(page);
        qvtest::reachAndTapNamed(walk.navigator->top(), QStringLiteral("appBarBack"));
        QTRY_COMPARE(walk.navigator->top(), hub);
        QTRY_COMPARE(env.api.server.count(QStringLiteral("listening_admin_list")), loads + 1);
    }

    // The course list: a new course, back, and the hub counts it.
    QCOMPARE(figureOf(win, "hubActiveCourses"), QStringLiteral("1"));
    qvtest::reachAndTapNamed(win, QStringLiteral("hubCoursesLink"));
    TeacherCoursesPage *list = nullptr;
    QTRY_VERIFY((list = qvtest::shown<TeacherCoursesPage>(win)));
    QTRY_COMPARE(list->findChildren<QWidget *>(QStringLiteral("courseCard")).size(), 1);
    qvtest::reachAndTapNamed(win, QStringLiteral("newCourseButton"));
    qvtest::reachAndTapNamed(win, QStringLiteral("courseTitleField"));
    QTest::keyClicks(
        qvtest::shown<QWidget>(win, QStringLiteral("courseTitleField")), QStringLiteral("Deutsch B1 Intensiv"));
    qvtest::reachAndTapNamed(win, QStringLiteral("createCourseButton"));
    QTRY_COMPARE(list->findChildren<QWidget *>(QStringLiteral("courseCard")).size(), 2);
    qvtest::reachAndTapNamed(list, QStringLiteral("appBarBack"));
    QTRY_COMPARE(walk.navigator->top(), hub);
    QTRY_COMPARE(figureOf(win, "hubActiveCourses"), QStringLiteral("2"));
    QCOMPARE(figureOf(win, "hubPendingRequests"), QStringLiteral("5"));
    walk.snap(QStringLiteral("hub_after_course"));
}

QV_TEST(TeacherHubWalkTest)
#include "teacher_hub_walk_test.moc"
