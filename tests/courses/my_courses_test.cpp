/*
 * Runs the learner's course page against the fixture's scripted server and platform, so that no
 * real network or calendar program is needed. Each test builds its own CoursesFixture, registers
 * the replies by route name, opens the page and then checks widgets, requests, toasts or launched
 * addresses. Replies have to be registered before the page opens, because opening it is what
 * fetches my_courses. Checks right after opening compare at once, while effects of a tap are
 * mostly awaited with the QTRY macros.
 */
#include "api/api_errors.h"
#include "core/app_paths.h"
#include "courses/courses_pages.h"
#include "courses/my_courses_page.h"
#include "courses_fixture.h"
#include "support/qv_test.h"
#include "support/widget_steps.h"
#include "ui/kit/app_button.h"
#include "ui/texts/text_lookup.h"
#include "ui/ui_language.h"

#include <engine/channel_names.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QUrl>

using namespace coursetest;

namespace {

// Builds one as_student entry as the server would send it. An empty startAt leaves the start_at
// key out altogether instead of sending an empty text, so learnerEntry(3, "accepted") stands for a
// course without a start.
QJsonObject learnerEntry(int id, const QString &status, const QString &startAt = QString())
{
    QJsonObject r { { "course_id", id }, { "title", QStringLiteral("Kurs %1").arg(id) }, { "lang", "de" },
        { "level", "A2" }, { "status", status }, { "teacher_name", "Anna" } };
    if (!startAt.isEmpty())
        r.insert("start_at", startAt);
    return r;
}

// Searches the whole page, not a single row, so an index into the result counts buttons across
// rows. Rows without that button are not represented: with four rows and one calendar button the
// list has one element.
QList<QAbstractButton *> rowButtons(QWidget *page, const char *name)
{
    return page->findChildren<QAbstractButton *>(QString::fromLatin1(name));
}

} // namespace

// The learner's course list: its rows and actions, the teaching section and the calendar export.
class MyCoursesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Expected texts of the tables are looked up in English, as the fixtures show them.
    void initTestCase() { setUiLanguageCode(QStringLiteral("en")); }
    void calendarButtonOnlyForAcceptedWithStart();
    // Qt Test pairs this function with the test of the same name by the _data suffix and runs that
    // test once per row, so both have to be renamed together.
    void teachingSectionOnlyForTeachers_data();
    void teachingSectionOnlyForTeachers();
    void emptyListOpensTheCatalogue();
    void leaveIconDisabledWhileItRuns();
    void exportWritesOneFileAndOpensIt();
    void refusedOpenSaysWebOnly();
    void unparsableStartWritesNothing();
    void teacherLinksGoToTheWebSite();
};

// Accepted status and a start are both required for the calendar button. Of the four entries, 1
// has both, 2 has a start but is pending, 3 is accepted without a start and 4 has neither, which
// leaves one button. Leaving is offered in all four states.
void MyCoursesTest::calendarButtonOnlyForAcceptedWithStart()
{
    CoursesFixture f;
    f.signIn();
    f.server.on("my_courses",
        Reply::ok(QJsonObject { { "as_student",
            QJsonArray { learnerEntry(1, "accepted", "2024-05-01 10:00"),
                learnerEntry(2, "pending", "2024-05-01 10:00"), learnerEntry(3, "accepted"),
                learnerEntry(4, "waitlisted") } } }));
    auto *page = f.open(new MyCoursesPage);
    // Compared without waiting, which relies on the fixture's open having let the load finish.
    // Without loaded content the row counts below would say nothing about the rules.
    QCOMPARE(page->loader()->showing(), LoaderView::Showing::content);
    QCOMPARE(page->findChildren<QWidget *>("myCourseRow").size(), 4);
    QCOMPARE(rowButtons(page, "myCourseCalendar").size(), 1);
    QCOMPARE(rowButtons(page, "myCourseLeave").size(), 4);
    // The reply has no as_teacher list and the sign-in names no role, so no teaching section may
    // appear.
    QVERIFY(!page->findChild<QWidget *>("teachingSection"));
}

void MyCoursesTest::teachingSectionOnlyForTeachers_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("shown");
    QTest::newRow("teacher") << "teacher" << true;
    QTest::newRow("student") << "student" << false;
    // The role is matched with its exact case: "Teacher" with a capital is treated like a student.
    QTest::newRow("Teacher is no teacher") << "Teacher" << false;
}

void MyCoursesTest::teachingSectionOnlyForTeachers()
{
    QFETCH(QString, role);
    QFETCH(bool, shown);
    CoursesFixture f;
    f.signIn(7, role);
    // The as_teacher list is sent for each role, so a hidden section is due to the role and not to
    // missing data. The accepted count comes as the text "7" and has to be read like a number.
    f.server.on("my_courses",
        Reply::ok(QJsonObject { { "as_student", QJsonArray {} },
            { "as_teacher",
                QJsonArray { QJsonObject {
                    { "id", 9 }, { "title", "Mein Kurs" }, { "accepted_count", "7" }, { "pending_count", 0 } } } } }));
    auto *page = f.open(new MyCoursesPage);
    QCOMPARE(bool(page->findChild<QWidget *>("teachingSection")), shown);
    // The empty state concerns the learner's own list alone, so a teacher with a course to teach
    // sees it as well.
    QVERIFY(page->findChild<QWidget *>("myCoursesEmpty"));
    if (shown) {
        QCOMPARE(page->findChild<QLabel *>("teachingAccepted")->text(),
            QStringLiteral("7 ") + textFor("w_mycourses_accepted_count_suffix"));
        // A pending count of 0 gets no label at all, not a label reading 0.
        QVERIFY(!page->findChild<QLabel *>("teachingPending"));
    }
}

void MyCoursesTest::emptyListOpensTheCatalogue()
{
    CoursesFixture f;
    f.signIn();
    // The object lacks even the as_student key, and a missing list has to count as an empty one.
    f.server.on("my_courses", Reply::ok(QJsonObject {}));
    // The catalogue page asks for this route once it opens, so its reply has to be ready before
    // the tap.
    f.server.on("courses", Reply::ok(QJsonArray {}));
    auto *page = f.open(new MyCoursesPage);
    qvtest::tap(qvtest::shown<AppButton>(page, "myCoursesEmptyButton"));
    QTRY_VERIFY(qobject_cast<CourseListPage *>(f.top()));
}

// Holds the leave request open to look at the page in between: the tapped row's button is
// disabled, the other row's stays usable, and after the answer the list is fetched again.
void MyCoursesTest::leaveIconDisabledWhileItRuns()
{
    CoursesFixture f;
    f.signIn();
    f.server.on("my_courses",
        Reply::ok(
            QJsonObject { { "as_student", QJsonArray { learnerEntry(1, "accepted"), learnerEntry(2, "pending") } } }));
    // Held back so that the request stays unanswered until releaseHeld; an immediate reply could
    // end the disabled state before it is checked.
    f.server.on("course_leave", Reply::ok().heldBack());
    auto *page = f.open(new MyCoursesPage);
    // Index 1 is the second entry, course 2, since both rows have a leave button. The course_id
    // check below confirms that the request is for this row.
    QAbstractButton *leave = rowButtons(page, "myCourseLeave").at(1);
    qvtest::tap(leave);
    // Leaving asks for confirmation first, and the request is sent after the dialog is accepted.
    QVERIFY(f.answerDialog(true));
    QTRY_COMPARE(f.server.count("course_leave"), 1);
    QCOMPARE(f.server.last("course_leave").json().value("course_id").toInt(), 2);
    QTRY_VERIFY(!leave->isEnabled());
    QVERIFY(rowButtons(page, "myCourseLeave").at(0)->isEnabled());
    // Has to be replaced before the held answer is released, because the page reloads its list
    // after a successful leave and would otherwise show both courses again.
    f.server.on("my_courses", Reply::ok(QJsonObject { { "as_student", QJsonArray { learnerEntry(1, "accepted") } } }));
    f.server.releaseHeld();
    QTRY_COMPARE(f.toasts(), QStringList { textFor("course_leave_ok") });
    QTRY_COMPARE(page->findChildren<QWidget *>("myCourseRow").size(), 1);
    // Looked up anew instead of using the pointer from above, whose row belonged to the list
    // before the reload.
    QVERIFY(rowButtons(page, "myCourseLeave").at(0)->isEnabled());
}

// Follows an export from the tap to the file's lines. Earlier exports are removed, the new file
// lies inside the private temporary folder, and its address is what the platform is asked to open.
void MyCoursesTest::exportWritesOneFileAndOpensIt()
{
    CoursesFixture f;
    f.signIn();
    // An export of an earlier run lies in the folder already.
    QDir().mkpath(AppPaths::privateTempDir() + "/calendar");
    const QString earlier = AppPaths::privateTempDir() + "/calendar/Old course.ics";
    QFile old(earlier);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.close();
    QJsonObject entry = learnerEntry(12, "accepted", "2025-03-01 18:00");
    entry.insert("title", "Deutsch A1: Gruppe 2!");
    entry.insert("duration_minutes", 90);
    entry.insert("recurrence", "weekly");
    f.server.on("my_courses", Reply::ok(QJsonObject { { "as_student", QJsonArray { entry } } }));
    auto *page = f.open(new MyCoursesPage);
    qvtest::tap(rowButtons(page, "myCourseCalendar").first());
    QTRY_COMPARE(f.platform.launchedUrls().size(), 1);
    const QString file = QUrl(f.platform.launchedUrls().first()).toLocalFile();
    // Characters unfit for the file name are dropped: "Deutsch A1: Gruppe 2!" loses its colon and
    // exclamation mark but keeps its spaces.
    QCOMPARE(QFileInfo(file).fileName(), QStringLiteral("Deutsch A1 Gruppe 2.ics"));
    // Canonical paths resolve symbolic links on both sides, so a linked temporary folder still
    // compares equal. For a file that does not exist the canonical path is empty, which fails the
    // check too.
    QVERIFY(QFileInfo(file).canonicalFilePath().startsWith(
        QFileInfo(AppPaths::privateTempDir()).canonicalFilePath() + "/"));
    QVERIFY(!QFile::exists(earlier));
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(written.readAll()).split("\r\n");
    // The start has no zone and is taken as UTC+03:30: 18:00 less 3:30 gives 14:30 UTC. Adding the
    // 90 minutes gives the end at 16:00 UTC.
    QVERIFY(lines.contains("DTSTART:20250301T143000Z"));
    QCOMPARE(lines.at(lines.indexOf("DTEND:20250301T160000Z") + 1), QStringLiteral("RRULE:FREQ=WEEKLY"));
    // Index 5 is the sixth line, so this pins the order of the header lines as well as the UID,
    // which is built from the course id.
    QCOMPARE(lines.at(5), QStringLiteral("UID:qv-course-12@127.0.0.1"));
    QVERIFY(f.toasts().isEmpty());
}

// When the system refuses to open the file, the learner gets an error toast. The start is a date
// without a time, which is still enough for the export to reach the launch.
void MyCoursesTest::refusedOpenSaysWebOnly()
{
    CoursesFixture f;
    f.signIn();
    f.server.on("my_courses",
        Reply::ok(QJsonObject { { "as_student", QJsonArray { learnerEntry(1, "accepted", "2024-05-01") } } }));
    auto *page = f.open(new MyCoursesPage);
    // Armed before the tap, because it applies to the next launch call on this channel.
    f.platform.failNext(engine::channels::url_launcher::kChannel, engine::channels::url_launcher::kLaunch,
        QStringLiteral("error"), QStringLiteral("no calendar program"));
    qvtest::tap(rowButtons(page, "myCourseCalendar").first());
    QTRY_COMPARE(f.errorToasts(), QStringList { textFor("course_web_only") });
}

// The button appears for any accepted entry with a start text, even one that can't be parsed such
// as "01.03.2025". Tapping it then launches nothing, shows no toast and leaves no file.
void MyCoursesTest::unparsableStartWritesNothing()
{
    CoursesFixture f;
    f.signIn();
    f.server.on("my_courses",
        Reply::ok(QJsonObject { { "as_student", QJsonArray { learnerEntry(1, "accepted", "01.03.2025") } } }));
    auto *page = f.open(new MyCoursesPage);
    qvtest::tap(rowButtons(page, "myCourseCalendar").first());
    // Nothing is expected to happen, so there is no condition to wait for; pending events are run
    // once to give queued work its chance.
    QCoreApplication::processEvents();
    QVERIFY(f.platform.launchedUrls().isEmpty());
    QVERIFY(f.toasts().isEmpty());
    // A missing folder and a folder without files both count as nothing written.
    QVERIFY(!QDir(AppPaths::privateTempDir() + "/calendar").exists()
        || QDir(AppPaths::privateTempDir() + "/calendar").entryList(QDir::Files).isEmpty());
}

void MyCoursesTest::teacherLinksGoToTheWebSite()
{
    CoursesFixture f;
    // The base ends in a slash and the path begins with one; the joined address must have a single
    // slash between them.
    ApiClient::instance().setSiteBaseUrl(QStringLiteral("https://quorivelta.example/"));
    QCOMPARE(webSiteUrl("/teacher/courses"), QStringLiteral("https://quorivelta.example/teacher/courses"));
    openTeacherCourseOnWeb(&f.window, 9);
    QTRY_COMPARE(
        f.platform.launchedUrls(), QStringList { QStringLiteral("https://quorivelta.example/teacher/courses/9") });
}

// The moc include below is needed because the Q_OBJECT class is declared in this source file and
// not in a header.
QV_TEST(MyCoursesTest)
#include "my_courses_test.moc"
