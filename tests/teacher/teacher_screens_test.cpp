// Screenshots (build/screens/tdash_*) in Persian, English and German, dark and light: the course
// list on both filters and with the form open, the course page's overview (with its announcements
// unfolded and in edit mode), roster (search results and grade book) and homework tabs, the date
// and the time picker, and the not-a-teacher notice.
#include "support/qv_test.h"
#include "teacher/course_overview_tab.h"
#include "teacher/course_roster_tab.h"
#include "teacher/dash_controls.h"
#include "teacher/teacher_course_page.h"
#include "teacher/teacher_courses_page.h"
#include "teacher/teacher_fixture.h"
#include "ui/kit/time_pickers.h"
#include "ui/theme/palette.h"

#include <QCalendarWidget>

using namespace teachertest;

namespace {

// Three courses that count as active plus one archived one, which gives the 3 and 1 cards that
// screens() waits for. A course added here, or one with another status, needs those numbers
// changed too. Between them they vary the card: a private course with capacity 1 and an empty
// price, one with capacity 0 and 4 pending, and mixed languages.
QJsonArray screenCourses()
{
    return {courseMap(12),
        courseMap(13, QStringLiteral("active"),
            {{"title", "Konversation B1 (privat)"}, {"level", "B1"}, {"format", "private"}, {"capacity", 1},
                {"accepted_count", 1}, {"pending_count", 0}, {"price_info", ""}, {"schedule_text", "Samstag 10:00"}}),
        courseMap(14, QStringLiteral("active"),
            {{"title", "English for travel"}, {"lang", "en"}, {"level", "all"}, {"capacity", 0}, {"accepted_count", 9},
                {"pending_count", 4}}),
        courseMap(15, QStringLiteral("archived"), {{"title", "Deutsch A1 Sommer 2025"}, {"level", "A1"}})};
}

// Two pending entries, one waitlisted and three accepted, so that each status is drawn. Two
// entries have an empty level. The student ids 44 and 45 tie these entries to the rows of
// screenGradebook().
QJsonArray screenRoster()
{
    auto entry = [](int e, int s, const char *status, const char *name, const char *level) {
        return QJsonObject {{"enrollment_id", e}, {"student_id", s}, {"status", status}, {"name", name}, {"level", level}};
    };
    return {entry(1, 41, "pending", "سارا احمدی", "A2"), entry(2, 42, "pending", "Reza Karimi", "B1"),
        entry(3, 43, "waitlisted", "مینا رحیمی", ""), entry(4, 44, "accepted", "علی مرادی", "A2"),
        entry(5, 45, "accepted", "Neda Hosseini", "A2"), entry(6, 46, "accepted", "امید نظری", "")};
}

// Has rows for students 44 and 45 but none for 46, who is also accepted in the roster, so the
// grade book is drawn with one student lacking figures. Row 44 stands for 88 percent attendance
// and 4 passed homeworks out of 5.
QJsonObject screenGradebook()
{
    auto row = [](int s, int rate, int passed) {
        return QJsonObject {{"student_id", s}, {"attendance", QJsonObject {{"rate_percent", rate}}},
            {"homework", QJsonObject {{"passed_count", passed}}}};
    };
    return {{"total_sessions", 8}, {"total_quiz_homeworks", 5},
        {"students", QJsonArray {row(44, 88, 4), row(45, 63, 2)}}};
}

// Fixture for one block of screens(): it sets theme, direction and canned replies in the
// constructor, before any page can be pushed and send a request.
struct ScreenEnv : TeacherEnv {
    ScreenEnv(const QString &lang, bool light, const QString &role = QStringLiteral("teacher"))
        : TeacherEnv(role, lang)
    {
        // The brightness has to be set before appPalette() is read below, or the window would get
        // the background of the previous theme.
        setThemeBrightness(light ? ThemeBrightness::light : ThemeBrightness::dark);
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, appPalette().background);
        window.setPalette(pal);
        window.setAutoFillBackground(true);
        // Child widgets inherit the direction unless they set their own, so this one call mirrors
        // the whole page for Persian.
        window.setLayoutDirection(lang == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
        api.server.on(QStringLiteral("my_courses"), myCourses(screenCourses()));
        api.server.on(QStringLiteral("course_roster"), Reply::ok(screenRoster()));
        api.server.on(QStringLiteral("course_gradebook"), Reply::ok(screenGradebook()));
        api.server.on(QStringLiteral("course_announcements"),
            Reply::ok(QJsonArray {QJsonObject {{"message", "جلسه‌ی دوشنبه ساعت ۱۸ برگزار می‌شود. لطفاً تمرین فصل ۳ را بیاورید."},
                                      {"created_at", "2026-03-01 12:10:00"}},
                QJsonObject {{"message", "Willkommen im Kurs!"}, {"created_at", "2026-02-20 09:00:00"}}}));
        // Student 44 is already accepted in the roster and student 50 is not enrolled, so the
        // search results show both cases.
        api.server.on(QStringLiteral("course_student_search"),
            Reply::ok(QJsonArray {QJsonObject {{"id", 50}, {"name", "عباس صادقی"}, {"level", "A1"}, {"enroll_status", "none"}},
                QJsonObject {{"id", 44}, {"name", "علی مرادی"}, {"level", "A2"}, {"enroll_status", "accepted"}}}));
    }
    // The brightness is not held by this object, so a light row would otherwise leave its theme to
    // whatever runs next.
    ~ScreenEnv() { setThemeBrightness(ThemeBrightness::dark); }
    void shot(const QString &name, const QString &lang, bool light, QSize size = QSize(760, 1100))
    {
        // processEvents() alone does not reliably deliver deferred deletes outside a running event
        // loop, so widgets already given up with deleteLater() could still be in the picture. They
        // are removed first, then the remaining events settle the layout. With name "courses" the
        // file name starts with tdash_courses, or tdash_courses_light for the light theme.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        qvtest::saveScreenshot(&window, QStringLiteral("tdash_") + name + (light ? QStringLiteral("_light") : QString()), lang, size);
    }
};

} // namespace

// Q_OBJECT in a .cpp file needs the .moc include at the end of the file; without it the class does
// not link.
class TeacherScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs this with screens() by the _data suffix, so the two must be renamed together.
    void screens_data();
    void screens();
};

void TeacherScreensTest::screens_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("light");
    // Gives six rows, such as "fa" and "fa light". The joined QByteArray is a temporary that lives
    // until the end of the statement, long enough for newRow() to copy the tag.
    for (const char *lang : {"fa", "en", "de"}) {
        QTest::newRow(lang) << QString::fromLatin1(lang) << false;
        QTest::newRow((QByteArray(lang) + " light").constData()) << QString::fromLatin1(lang) << true;
    }
}

void TeacherScreensTest::screens()
{
    QFETCH(QString, lang);
    QFETCH(bool, light);
    {
        // Each block has its own environment, so pages, overlays and replies of one block are gone
        // before the next begins.
        ScreenEnv env(lang, light);
        auto *page = env.push(new TeacherCoursesPage);
        QTRY_COMPARE(page->findChildren<QWidget *>(QStringLiteral("courseCard")).size(), 3);
        env.shot(QStringLiteral("courses"), lang, light);
        page->state()->setFilter(QStringLiteral("archived"));
        QTRY_COMPARE(page->findChildren<QWidget *>(QStringLiteral("courseCard")).size(), 1);
        env.shot(QStringLiteral("courses_archived"), lang, light);
        page->state()->setFilter(QStringLiteral("active"));
        // The values go straight into the state while the form is still closed. The fixed date and
        // local time keep the picture the same on any day and in any time zone.
        page->state()->title = QStringLiteral("Deutsch B1 Intensiv");
        page->state()->capacity = QStringLiteral("8");
        page->state()->startAt = QDateTime(QDate(2026, 3, 9), QTime(18, 30), Qt::LocalTime);
        page->state()->toggleForm();
        QTRY_VERIFY(page->findChild<QWidget *>(QStringLiteral("courseForm")));
        env.shot(QStringLiteral("courses_form"), lang, light, QSize(760, 1400));
        auto *start = page->findChild<DashDateTimeField *>(QStringLiteral("courseStartField"));
        click(start);
        QTRY_VERIFY(env.window.findChild<QCalendarWidget *>(QStringLiteral("datePicker")));
        env.shot(QStringLiteral("date_picker"), lang, light, QSize(760, 900));
        // Confirming the date leads on to the time picker. first() needs a non-empty list, which
        // the wait for the calendar above ensures.
        click(ModalOverlay::openOn(&env.window).first()->findChild<QWidget *>(QStringLiteral("confirm")));
        QTRY_VERIFY(env.window.findChild<HourDial *>(QStringLiteral("minuteDial")));
        env.shot(QStringLiteral("time_picker"), lang, light, QSize(760, 900));
        click(ModalOverlay::openOn(&env.window).first()->findChild<QWidget *>(QStringLiteral("cancel")));
    }
    {
        ScreenEnv env(lang, light);
        auto *page = env.push(new TeacherCoursePage(12, QStringLiteral("overview")));
        CourseOverviewTab *overview = nullptr;
        // The assignment sits inside the macro so that it is repeated on each try. qobject_cast
        // gives null until the shown tab is of this type, and the pointer stays set afterwards.
        QTRY_VERIFY((overview = qobject_cast<CourseOverviewTab *>(page->shownTab())));
        overview->announcements()->state()->toggleOpen();
        QTRY_VERIFY(overview->announcements()->state()->announcements);
        env.shot(QStringLiteral("course_overview"), lang, light, QSize(760, 1300));
        overview->state()->startEdit();
        env.shot(QStringLiteral("course_edit"), lang, light, QSize(760, 1300));
        page->state()->setTab(QStringLiteral("roster"));
        CourseRosterTab *roster = nullptr;
        QTRY_VERIFY((roster = qobject_cast<CourseRosterTab *>(page->shownTab())));
        // The grade book comes from a request of its own, so the tab being shown does not mean
        // that it has arrived.
        QTRY_VERIFY(roster->state()->gradebook);
        roster->searchField()->setPlainText(QStringLiteral("عب"));
        QTRY_COMPARE(roster->state()->results.size(), 2);
        env.shot(QStringLiteral("course_roster"), lang, light, QSize(760, 1500));
        page->state()->setTab(QStringLiteral("homework"));
        env.shot(QStringLiteral("course_homework"), lang, light, QSize(760, 800));
    }
    {
        // The course reply is registered here as well, so the notice comes from the student role
        // and not from an empty list.
        ScreenEnv env(lang, light, QStringLiteral("student"));
        auto *page = env.push(new TeacherCoursesPage);
        QTRY_VERIFY(page->findChild<QWidget *>(QStringLiteral("notTeacherNotice")));
        env.shot(QStringLiteral("not_teacher"), lang, light, QSize(760, 800));
    }
}

QV_TEST(TeacherScreensTest)
#include "teacher_screens_test.moc"
