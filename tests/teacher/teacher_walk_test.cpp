// A signed-in teacher on a real X display with the main shell, against the fake server: the
// teacher entry of the side navigation, the course list, a new course, its page, a new title, an
// announcement, a join request accepted and a member removed. Run by CTest on a virtual display
// (teacher_walk); skipped elsewhere. Screens: build/screens/teacher_walk_*_en.png.
#include "shell/main_shell.h"
#include "shell/side_nav.h"
#include "support/fixtures/teacher_routes.h"
#include "support/qv_test.h"
#include "support/walk_window.h"
#include "support/widget_steps.h"
#include "teacher/course_overview_tab.h"
#include "teacher/course_roster_tab.h"
#include "teacher/dash_controls.h"
#include "teacher/teacher_course_page.h"
#include "teacher/teacher_courses_page.h"
#include "teacher/teacher_fixture.h"
#include "teacher/teacher_pages.h"
#include "ui/kit/app_button.h"
#include "ui/kit/press_controls.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <memory>

using namespace teachertest;

namespace {

// Scrolls w into view and taps it, as a user reaches it.
void reachAndTap(QWidget *w)
{
    QVERIFY(w);
    QPointer<QWidget> target(w);
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(p))
            area->ensureWidgetVisible(w, 0, 40);
    qvtest::settleEventsAndLayouts();
    QVERIFY2(target, "the control went away before the tap");
    QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
    qvtest::tap(w);
}

// Reaches and taps the control of that name. A reload that rebuilds its panel while the control
// is being reached puts a new control of the same name in its place: that one is tapped, as a
// user taps what is on the screen.
void reachAndTapNamed(QWidget *root, const QString &name)
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        QPointer<QWidget> w;
        QTRY_VERIFY2((w = qvtest::shown<QWidget>(root, name)), qPrintable(name));
        for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
            if (auto *area = qobject_cast<QScrollArea *>(p))
                area->ensureWidgetVisible(w, 0, 40);
        qvtest::settleEventsAndLayouts();
        if (w && w->isVisible()) {
            QVERIFY2(w->isEnabled(), qPrintable(name));
            qvtest::tap(w);
            return;
        }
    }
    QFAIL(qPrintable(name + QStringLiteral(" kept going away before the tap")));
}

} // namespace

class TeacherWalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void teacherRunsACourse();
};

void TeacherWalkTest::teacherRunsACourse()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("runs on a virtual X display (CTest teacher_walk)");
    TeacherEnv env;
    env.window.hide();
    qvtest::TeacherCourseRoutes courses;
    courses.install(env.api.server);
    qvtest::WalkWindow walk(QStringLiteral("teacher_walk"), QSize(1000, 900));
    QVERIFY(walk.exposed);
    QWidget *win = &walk.window;
    auto shown = [win](const QString &name) { return qvtest::shown<QWidget>(win, name); };

    // The teacher entry of the side navigation, then the course list from the dashboard.
    auto *shell = qobject_cast<MainShell *>(walk.navigator->home());
    QVERIFY(shell);
    shell->openDrawer();
    QAbstractButton *teacherRow = nullptr;
    QTRY_VERIFY(shell->drawer()
        && (teacherRow = shell->drawer()->findChild<QAbstractButton *>(QStringLiteral("row_w_teacher_dash_page_title"))));
    walk.snap(QStringLiteral("drawer"));
    reachAndTap(teacherRow);
    QTRY_VERIFY(shown(QStringLiteral("hubCoursesLink")));
    walk.snap(QStringLiteral("hub"));
    reachAndTapNamed(win, QStringLiteral("hubCoursesLink"));
    TeacherCoursesPage *list = nullptr;
    QTRY_VERIFY((list = qvtest::shown<TeacherCoursesPage>(win)));
    QTRY_COMPARE(list->findChildren<QWidget *>(QStringLiteral("courseCard")).size(), 1);
    walk.snap(QStringLiteral("courses"));

    // A new course through the form.
    reachAndTapNamed(win, QStringLiteral("newCourseButton"));
    QTRY_VERIFY(shown(QStringLiteral("courseTitleField")));
    reachAndTapNamed(win, QStringLiteral("courseTitleField"));
    QTest::keyClicks(shown(QStringLiteral("courseTitleField")), QStringLiteral("Deutsch B1 Intensiv"));
    reachAndTapNamed(win, QStringLiteral("courseCapacityField"));
    QTest::keyClicks(shown(QStringLiteral("courseCapacityField")), QStringLiteral("8"));
    walk.snap(QStringLiteral("new_course"));
    reachAndTapNamed(win, QStringLiteral("createCourseButton"));
    QTRY_COMPARE(env.api.server.count(QStringLiteral("course_create")), 1);
    QCOMPARE(env.api.server.last(QStringLiteral("course_create")).json().value("capacity").toString(), QStringLiteral("8"));
    QTRY_COMPARE(list->findChildren<QWidget *>(QStringLiteral("courseCard")).size(), 2);
    QTRY_VERIFY(!shown(QStringLiteral("courseForm")));
    walk.snap(QStringLiteral("created"));

    // Its page, a new title.
    QWidget *newCard = nullptr;
    for (QWidget *card : list->findChildren<QWidget *>(QStringLiteral("courseCard")))
        if (card->isVisible() && card->property("courseId").toLongLong() == 30)
            newCard = card;
    QVERIFY(newCard);
    reachAndTap(newCard->findChild<PressScale *>());
    TeacherCoursePage *page = nullptr;
    QTRY_VERIFY((page = qvtest::shown<TeacherCoursePage>(win)));
    QTRY_VERIFY(shown(QStringLiteral("courseEdit")));
    walk.snap(QStringLiteral("course"));
    reachAndTapNamed(win, QStringLiteral("courseEdit"));
    QTRY_VERIFY(shown(QStringLiteral("editTitleField")));
    auto *title = qobject_cast<DashTextField *>(shown(QStringLiteral("editTitleField")));
    title->selectAll();
    QTest::keyClicks(title, QStringLiteral("Deutsch B1 Intensiv (Abend)"));
    reachAndTapNamed(win, QStringLiteral("editSave"));
    QTRY_COMPARE(page->appBar()->title(), QStringLiteral("Deutsch B1 Intensiv (Abend)"));
    qvtest::settleEventsAndLayouts();
    walk.snap(QStringLiteral("renamed"));

    // An announcement, also by e-mail.
    reachAndTapNamed(win, QStringLiteral("announcementsHeader"));
    // The list (empty so far) has come, so the panel is not rebuilt under the typing.
    QTRY_VERIFY(shown(QStringLiteral("announcementsEmpty")));
    reachAndTapNamed(win, QStringLiteral("announcementField"));
    QTest::keyClicks(shown(QStringLiteral("announcementField")), QStringLiteral("Willkommen! Wir starten am Montag."));
    reachAndTapNamed(win, QStringLiteral("announcementEmail"));
    const int listFetches = env.api.server.count(QStringLiteral("course_announcements"));
    reachAndTapNamed(win, QStringLiteral("announcementSend"));
    QTRY_COMPARE(env.api.server.count(QStringLiteral("course_announcements")), listFetches + 1);
    QTRY_VERIFY(shown(QStringLiteral("announcement")));
    QCOMPARE(env.api.server.last(QStringLiteral("course_announcement_create")).json().value("notify_email"), QJsonValue(true));
    walk.snap(QStringLiteral("announced"));

    // The roster: a join request accepted, a member removed. Each change reloads the roster, the
    // grade book and the course; the steps wait for those answers before the next tap.
    auto visibleRows = [win] {
        int n = 0;
        if (auto *tab = qvtest::shown<CourseRosterTab>(win))
            for (QWidget *row : tab->findChildren<QWidget *>(QStringLiteral("gradebookRow")))
                n += row->isVisible() ? 1 : 0;
        return n;
    };
    auto reloadsDone = [&env](int gradebooks, int courses) {
        return env.api.server.count(QStringLiteral("course_gradebook")) >= gradebooks
            && env.api.server.count(QStringLiteral("my_courses")) >= courses;
    };
    page->state()->setTab(QStringLiteral("roster"));
    QTRY_VERIFY(reloadsDone(1, 0));
    QTRY_VERIFY(shown(QStringLiteral("requestAccept")));
    qvtest::settleEventsAndLayouts();
    walk.snap(QStringLiteral("roster"));
    int courseLoads = env.api.server.count(QStringLiteral("my_courses"));
    reachAndTapNamed(win, QStringLiteral("requestAccept"));
    QTRY_VERIFY(reloadsDone(2, courseLoads + 1));
    QTRY_COMPARE(visibleRows(), 2);
    QTRY_VERIFY(!shown(QStringLiteral("requestAccept")));
    qvtest::settleEventsAndLayouts();
    walk.snap(QStringLiteral("accepted"));
    courseLoads = env.api.server.count(QStringLiteral("my_courses"));
    reachAndTapNamed(win, QStringLiteral("removeMember"));
    QTRY_VERIFY(!ModalOverlay::openOn(win).isEmpty());
    walk.snap(QStringLiteral("remove_confirm"));
    qvtest::tap(ModalOverlay::openOn(win).first()->findChild<QWidget *>(QStringLiteral("confirm")));
    QTRY_COMPARE(env.api.server.count(QStringLiteral("course_remove_student")), 1);
    QTRY_VERIFY(reloadsDone(3, courseLoads + 1));
    QTRY_COMPARE(visibleRows(), 1);
    qvtest::settleEventsAndLayouts();
    walk.snap(QStringLiteral("removed"));
}

QV_TEST(TeacherWalkTest)
#include "teacher_walk_test.moc"
