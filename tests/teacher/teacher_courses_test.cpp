// The teacher's course list and course creation against the fake server.
#include "support/qv_test.h"
#include "teacher/dash_controls.h"
#include "teacher/teacher_course_page.h"
#include "teacher/teacher_courses_page.h"
#include "teacher/teacher_fixture.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/press_controls.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QLabel>
#include <QTimeZone>

using namespace teachertest;

namespace {

// A teacher's environment with the course page already open. Without an argument the server knows
// one course with id 12; tests pass their own list to get other cards.
struct CoursesEnv : TeacherEnv {
    explicit CoursesEnv(const QJsonArray &courses = {courseMap(12)}) : TeacherEnv()
    {
        // Must come before the push: the page asks for my_courses on opening, and that first
        // request is the 1 in the counts the tests compare.
        api.server.on(QStringLiteral("my_courses"), myCourses(courses));
        page = push(new TeacherCoursesPage);
    }
    TeacherCoursesPageState *state() const { return page->state(); }
    // The list has no value until the first reply is taken over. An empty list counts as loaded
    // too, so this also works for a teacher without courses.
    void waitLoaded() { QTRY_VERIFY(state()->courses.has_value()); }
    // Searches the page at each call, so the result follows a reload or a change of filter and can
    // be polled by the QTRY macros.
    QList<QWidget *> cards() const { return page->findChildren<QWidget *>(QStringLiteral("courseCard")); }
    TeacherCoursesPage *page = nullptr;
};

} // namespace

// Some tests set the fields of the page state and call create() or load() directly, others click
// and type in the widgets. Each builds its own CoursesEnv, so the request counts start from zero
// in every test.
class TeacherCoursesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void createBody_data();
    void createBody();
    void shortTitleRefused_data();
    void shortTitleRefused();
    void startAtAsServerText();
    void cardCounts_data();
    void cardCounts();
    void filtersAndCounts();
    void formHidesEmptyPanel();
    void secondPressKeepsText();
    void successWithoutDataCloses();
    void failedCreateKeepsForm();
    void failedReloadKeepsList();
    void cardOpensCourseAndReloads();
    void refreshButtonAndF5();
};

// An invalid sentCapacity means that the key must be missing from the body. A duration that gives
// no number is expected as 60.
void TeacherCoursesTest::createBody_data()
{
    QTest::addColumn<QString>("duration");
    QTest::addColumn<QString>("capacity");
    QTest::addColumn<int>("sentDuration");
    QTest::addColumn<QVariant>("sentCapacity");
    QTest::newRow("empty duration, no capacity") << "" << "" << 60 << QVariant();
    // "abc" falls back to 60 minutes, while the blanks around the capacity are cut: " 12 " is sent
    // as "12".
    QTest::newRow("duration abc") << "abc" << " 12 " << 60 << QVariant(QStringLiteral("12"));
    QTest::newRow("duration 90") << "90" << "12" << 90 << QVariant(QStringLiteral("12"));
    // Typed in the Persian field's digits: the same minutes and seats, not the default.
    QTest::newRow("Persian digits") << "۹۰" << "۱۲" << 90 << QVariant(QStringLiteral("12"));
    // These digits are other characters than the Persian ones above, so both sets need their own
    // row: "٤٥" must be read as 45 and not fall back to 60.
    QTest::newRow("Arabic-Indic digits") << "٤٥" << "٨" << 45 << QVariant(QStringLiteral("8"));
}

void TeacherCoursesTest::createBody()
{
    QFETCH(QString, duration);
    QFETCH(QString, capacity);
    QFETCH(int, sentDuration);
    QFETCH(QVariant, sentCapacity);
    CoursesEnv env;
    env.waitLoaded();
    env.api.server.on(QStringLiteral("course_create"), Reply::ok(QJsonObject {{"id", 99}}));
    TeacherCoursesPageState *s = env.state();
    s->formOpen = true;
    s->title = QStringLiteral("  Abc  ");
    s->duration = duration;
    s->capacity = capacity;
    // Runs the whole creation to its end, so the request and the state can be compared directly
    // afterwards. Only the reload of the list is still waited for.
    apitest::runVoid(s->create());
    QCOMPARE(env.api.server.count(QStringLiteral("course_create")), 1);
    const auto request = env.api.server.last(QStringLiteral("course_create"));
    QVERIFY(!request.query.hasQueryItem(QStringLiteral("teacher_id")));
    const QJsonObject body = request.json();
    QCOMPARE(body.value("title").toString(), QStringLiteral("Abc"));
    // The test never sets level, format or recurrence; these are the choices a new form starts
    // with.
    QCOMPARE(body.value("level").toString(), QStringLiteral("all"));
    QCOMPARE(body.value("format").toString(), QStringLiteral("group"));
    QCOMPARE(body.value("recurrence").toString(), QStringLiteral("weekly"));
    // An empty description is sent as an empty string, whereas an empty start or capacity is left
    // out of the body.
    QCOMPARE(body.value("description"), QJsonValue(QString()));
    // The duration is a JSON number, but the capacity below is text: the row "duration 90" sends
    // 90 and "12".
    QCOMPARE(body.value("duration_minutes"), QJsonValue(sentDuration));
    QVERIFY(!body.contains("start_at"));
    if (sentCapacity.isValid()) {
        QVERIFY(body.value("capacity").isString());
        QCOMPARE(body.value("capacity").toString(), sentCapacity.toString());
    } else {
        QVERIFY(!body.contains("capacity"));
    }
    // The form closed and emptied, the duration and the choices kept, the list loaded again.
    QVERIFY(!s->formOpen);
    QVERIFY(s->title.isEmpty() && s->capacity.isEmpty());
    QCOMPARE(s->duration, duration);
    // The first request came from opening the page, the second from the reload after the course
    // was created.
    QTRY_COMPARE(env.api.server.count(QStringLiteral("my_courses")), 2);
}

void TeacherCoursesTest::shortTitleRefused_data()
{
    QTest::addColumn<QString>("title");
    QTest::newRow("two characters") << "ab";
    // The length counts after trimming: of these seven characters two remain, which is too short.
    // "Abc" with blanks around it passes in createBody.
    QTest::newRow("two with blanks") << "  ab   ";
}

void TeacherCoursesTest::shortTitleRefused()
{
    QFETCH(QString, title);
    CoursesEnv env;
    env.waitLoaded();
    env.state()->formOpen = true;
    env.state()->title = title;
    // The refusal must come before anything is sent, so no reply for course_create is set up and
    // the count has to stay 0.
    apitest::runVoid(env.state()->create());
    QCOMPARE(env.api.server.count(QStringLiteral("course_create")), 0);
    QCOMPARE(toastText(&env.window), trWeb(QStringLiteral("teacher_dash_toast_enter_course_title")));
    QVERIFY(env.window.findChild<Toast *>()->isError());
}

void TeacherCoursesTest::startAtAsServerText()
{
    // The device runs at UTC+1 in winter: 18:30 there is 21:00 on the server's clock.
    qputenv("TZ", "Europe/Berlin");
    // The C library reads TZ again only on this call; without it the local time could still follow
    // the zone used before.
    tzset();
    CoursesEnv env;
    env.waitLoaded();
    TeacherCoursesPageState *s = env.state();
    s->title = QStringLiteral("Abend");
    // 18:30 at UTC+1 is 17:30 UTC, and the expected 21:00 lies three and a half hours ahead of
    // that. Sending the local time unconverted would give 18:30:00 and fail. The date is before
    // the change to summer time, so the offset is one hour.
    s->startAt = QDateTime(QDate(2026, 3, 2), QTime(18, 30), Qt::LocalTime);
    apitest::runVoid(s->create());
    QCOMPARE(env.api.server.last(QStringLiteral("course_create")).json().value("start_at").toString(),
        QStringLiteral("2026-03-02 21:00:00"));
    // The start is cleared after a successful creation, like title and capacity and unlike the
    // duration.
    QVERIFY(!s->startAt);
    // TZ holds for the whole process, so it is removed and read again before the next test runs.
    qunsetenv("TZ");
    tzset();
}

void TeacherCoursesTest::cardCounts_data()
{
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("accepted");
    QTest::addColumn<int>("pending");
    QTest::addColumn<QString>("acceptedText");
    QTest::addColumn<bool>("bar");
    QTest::addColumn<bool>("full");
    // Without a capacity there is nothing to divide by, so the card shows the bare count. The
    // expected text ends in a blank because the translated suffix is appended to it.
    QTest::newRow("capacity 0: no slash, no bar") << 0 << 4 << 0 << "4 " << false << false;
    QTest::newRow("10 of 10: full in the wrong colour") << 10 << 10 << 3 << "10/10 " << true << true;
    // 5 of 12 fills the bar to about 0.42, so it stays below 1.0 and must not take the colour of a
    // full course.
    QTest::newRow("5 of 12") << 12 << 5 << 1 << "5/12 " << true << false;
}

void TeacherCoursesTest::cardCounts()
{
    QFETCH(int, capacity);
    QFETCH(int, accepted);
    QFETCH(int, pending);
    QFETCH(QString, acceptedText);
    QFETCH(bool, bar);
    QFETCH(bool, full);
    CoursesEnv env({courseMap(12, QStringLiteral("active"),
        {{"capacity", capacity}, {"accepted_count", accepted}, {"pending_count", pending}})});
    QTRY_COMPARE(env.cards().size(), 1);
    auto *acceptedLabel = env.cards().first()->findChild<QLabel *>(QStringLiteral("courseAccepted"));
    QCOMPARE(acceptedLabel->text(), acceptedText + trWeb(QStringLiteral("teacher_dash_accepted_suffix")));
    auto *pendingLabel = env.cards().first()->findChild<QLabel *>(QStringLiteral("coursePending"));
    // The label for pending requests exists only when there are some; the row with 0 expects no
    // label instead of one saying 0.
    QCOMPARE(pendingLabel != nullptr, pending > 0);
    auto *progress = env.cards().first()->findChild<ProgressBar *>(QStringLiteral("courseBar"));
    QCOMPARE(progress != nullptr, bar);
    if (progress) {
        QCOMPARE(progress->value() >= 1.0, full);
        // The fill starts in its colour at the reading start.
        const QColor fill = progress->grab().toImage().pixelColor(4, int(progress->height() / 2));
        const QColor wrong = appPalette().wrong;
        // Adds up the differences of the three colour channels: 0 is an exact match, 765 the
        // greatest possible. Less than 30 counts as the wrong colour, which must be true for the
        // full course and false for the other.
        const int distance = qAbs(fill.red() - wrong.red()) + qAbs(fill.green() - wrong.green()) + qAbs(fill.blue() - wrong.blue());
        QCOMPARE(distance < 30, full);
    }
}

void TeacherCoursesTest::filtersAndCounts()
{
    // Courses 1 and 4 are active, 2 is archived and 3 is a draft. The two cards at the start show
    // that the page opens with the active courses.
    CoursesEnv env({courseMap(1), courseMap(2, QStringLiteral("archived")), courseMap(3, QStringLiteral("draft")),
        courseMap(4)});
    QTRY_COMPARE(env.cards().size(), 2);
    auto *filters = env.page->findChild<PillTabBar *>(QStringLiteral("courseFilters"));
    QVERIFY(filters);
    // The counts do not depend on the filter in use: the archived course is counted while the
    // active ones are shown. The draft is in neither count.
    QCOMPARE(env.state()->coursesWithStatus(QStringLiteral("active")).size(), 2);
    QCOMPARE(env.state()->coursesWithStatus(QStringLiteral("archived")).size(), 1);
    env.state()->setFilter(QStringLiteral("archived"));
    QTRY_COMPARE(env.cards().size(), 1);
    QVERIFY(env.cards().first()->findChild<StatPill *>(QStringLiteral("courseInactive")));
    QCOMPARE(env.cards().first()->property("courseId").toLongLong(), 2);
}

void TeacherCoursesTest::formHidesEmptyPanel()
{
    CoursesEnv env({});
    env.waitLoaded();
    QTRY_VERIFY(env.page->findChild<MessagePanel *>(QStringLiteral("coursesEmpty")));
    // Opening the form must remove the panel for the empty list, so the two are not shown
    // together.
    click(env.page->findChild<AppButton *>(QStringLiteral("newCourseButton")));
    QTRY_VERIFY(env.page->findChild<QWidget *>(QStringLiteral("courseForm")));
    QTRY_VERIFY(!env.page->findChild<MessagePanel *>(QStringLiteral("coursesEmpty")));
}

void TeacherCoursesTest::secondPressKeepsText()
{
    CoursesEnv env;
    env.waitLoaded();
    QTRY_VERIFY(env.page->findChild<AppButton *>(QStringLiteral("newCourseButton")));
    click(env.page->findChild<AppButton *>(QStringLiteral("newCourseButton")));
    DashTextField *title = nullptr;
    // The assignment inside the macro is repeated until the field exists, which leaves the pointer
    // set for the typing that follows.
    QTRY_VERIFY((title = env.page->findChild<DashTextField *>(QStringLiteral("courseTitleField"))));
    QTest::keyClicks(title, QStringLiteral("Konversation"));
    // The same button closes the form again. The field goes with it, so the text can only come
    // back if it is kept outside the widget.
    click(env.page->findChild<AppButton *>(QStringLiteral("newCourseButton")));
    QTRY_VERIFY(!env.page->findChild<QWidget *>(QStringLiteral("courseForm")));
    click(env.page->findChild<AppButton *>(QStringLiteral("newCourseButton")));
    // The field is looked up anew because the earlier pointer belongs to the form that was closed.
    QTRY_VERIFY((title = env.page->findChild<DashTextField *>(QStringLiteral("courseTitleField"))));
    QCOMPARE(title->text(), QStringLiteral("Konversation"));
}

void TeacherCoursesTest::successWithoutDataCloses()
{
    CoursesEnv env;
    env.waitLoaded();
    // The reply reports success but carries no data object. That must be enough to close the form,
    // load the list again and show the success toast.
    env.api.server.on(QStringLiteral("course_create"), Reply::json(QJsonObject {{"success", true}}));
    env.state()->formOpen = true;
    env.state()->title = QStringLiteral("Abc");
    apitest::runVoid(env.state()->create());
    QVERIFY(!env.state()->formOpen);
    QTRY_COMPARE(env.api.server.count(QStringLiteral("my_courses")), 2);
    QCOMPARE(toastText(&env.window), trWeb(QStringLiteral("teacher_dash_toast_course_created")));
    // A second press has no open form to send again.
    QCOMPARE(env.api.server.count(QStringLiteral("course_create")), 1);
}

void TeacherCoursesTest::failedCreateKeepsForm()
{
    CoursesEnv env;
    env.waitLoaded();
    // After a refused creation the form stays open with its text, and createBusy is released so
    // that the teacher can correct it and send again. The list is not reloaded, so its count stays
    // at 1.
    env.api.server.on(QStringLiteral("course_create"), Reply::fail(QStringLiteral("bad"), 422));
    env.state()->formOpen = true;
    env.state()->title = QStringLiteral("Abc");
    env.state()->capacity = QStringLiteral("12");
    apitest::runVoid(env.state()->create());
    QVERIFY(env.state()->formOpen);
    QVERIFY(!env.state()->createBusy);
    QCOMPARE(env.state()->title, QStringLiteral("Abc"));
    QCOMPARE(env.state()->capacity, QStringLiteral("12"));
    QCOMPARE(env.api.server.count(QStringLiteral("my_courses")), 1);
}

void TeacherCoursesTest::failedReloadKeepsList()
{
    CoursesEnv env;
    QTRY_COMPARE(env.cards().size(), 1);
    // The reply is changed only after the first card is there. The failed reload must then leave
    // that card in place and not put the error view over it.
    env.api.server.on(QStringLiteral("my_courses"), Reply::fail(QStringLiteral("down"), 500));
    apitest::runVoid(env.state()->load());
    QTRY_COMPARE(env.cards().size(), 1);
    QVERIFY(!env.page->findChild<QWidget *>(QStringLiteral("coursesError")));
}

void TeacherCoursesTest::cardOpensCourseAndReloads()
{
    CoursesEnv env;
    QTRY_COMPARE(env.cards().size(), 1);
    // The card's tappable face takes the tap, as under a user's pointer.
    click(env.cards().first()->findChild<PressScale *>());
    TeacherCoursePage *page = nullptr;
    // The cast gives null as long as another page is on top, so this waits until the course page
    // has been opened.
    QTRY_VERIFY((page = qobject_cast<TeacherCoursePage *>(env.stack->currentWidget())));
    QCOMPARE(page->state()->courseId(), 12);
    QCOMPARE(page->state()->tab, QStringLiteral("overview"));
    // The list is asked for again once the course is open. Waiting for this second request before
    // going back makes sure that the third one comes from the return.
    QTRY_COMPARE(env.api.server.count(QStringLiteral("my_courses")), 2);
    env.stack->pop();
    QTRY_COMPARE(env.api.server.count(QStringLiteral("my_courses")), 3);
}

void TeacherCoursesTest::refreshButtonAndF5()
{
    CoursesEnv env;
    QTRY_COMPARE(env.cards().size(), 1);
    click(env.page->findChild<QWidget *>(QStringLiteral("coursesRefresh")));
    QTRY_COMPARE(env.api.server.count(QStringLiteral("my_courses")), 2);
    // A key press goes by focus, so the window is made active and the page focused before F5 is
    // sent. The refresh by button has already been counted by then, so the third request belongs
    // to the key.
    env.page->activateWindow();
    env.page->setFocus();
    QTest::keyClick(env.page, Qt::Key_F5);
    QTRY_COMPARE(env.api.server.count(QStringLiteral("my_courses")), 3);
}

QV_TEST(TeacherCoursesTest)
#include "teacher_courses_test.moc"
