/*
 * Checks how course JSON turns into free places, card labels, the action a detail page offers and
 * the requests it sends. Rules are tried directly on objects and cards, while the page tests set
 * up a fake server, open a page, tap its buttons and read back toasts, widgets and recorded
 * requests. A reply has to be registered before the page opens, because opening waits for the
 * first load. Where an action reloads the page, a second reply replaces the first between opening
 * and tapping, so the widgets shown afterwards prove the reload.
 */
#include "core/whole_number.h"
#include "courses/course_catalog_pages.h"
#include "courses/course_pieces.h"
#include "courses/courses_pages.h"
#include "courses_fixture.h"
#include "support/qv_test.h"
#include "support/widget_steps.h"
#include "ui/kit/app_button.h"
#include "ui/kit/elements.h"
#include "ui/texts/text_lookup.h"
#include "ui/ui_language.h"

#include <QLabel>

using namespace coursetest;

namespace {

// Builds a course with 7 enrolled, no capacity and no my_status, which the detail page offers for
// plain enrolment. Keys in extra replace or add to these, so a capacity of 7 alone makes a full
// course.
QJsonObject catalogCourse(const QJsonObject &extra = {})
{
    QJsonObject c { { "id", 5 }, { "title", "Deutsch A1" }, { "lang", "de" }, { "level", "A1" }, { "format", "group" },
        { "enrolled_count", 7 }, { "duration_minutes", 90 }, { "recurrence", "weekly" }, { "teacher_name", "Anna" },
        { "teacher", QJsonObject { { "id", 3 }, { "name", "Anna" } } } };
    for (auto it = extra.begin(); it != extra.end(); ++it)
        c.insert(it.key(), it.value());
    return c;
}

AppButton *catalogButton(QWidget *page, const char *name)
{
    // Null means that no such button is shown; the tests rely on that to prove a button absent as
    // well as present.
    return qvtest::shown<AppButton>(page, QString::fromLatin1(name));
}

} // namespace

// The catalogue and a course's detail: places, the action area and the enrolment calls.
class CourseCatalogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Expected texts of the tables are looked up in English, as the fixtures show them.
    void initTestCase() { setUiLanguageCode(QStringLiteral("en")); }
    void places_data();
    void places();
    void cardShowsFullOrSpots();
    void actionArea_data();
    void actionArea();
    void enrolToastFollowsTheAnswer_data();
    void enrolToastFollowsTheAnswer();
    void doubleTapEnrolsOnce();
    void dismissedLeaveSendsNothing();
    void confirmedLeavePostsAndReloads();
    void enrolFailureKeepsThePage();
    void filterAllSendsNoLevel();
};

// Each row pairs a capacity in one of its JSON forms with the places that must be left: 12 as text
// less 9 gives 3, while 10 less 12 stops at 0 instead of going to -2.
void CourseCatalogTest::places_data()
{
    QTest::addColumn<QJsonValue>("capacity");
    QTest::addColumn<int>("enrolled");
    QTest::addColumn<qint64>("spots"); // -1: no limit
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << 3 << qint64(-1);
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << 3 << qint64(-1);
    QTest::newRow("equal") << QJsonValue(10) << 10 << qint64(0);
    QTest::newRow("below enrolled") << QJsonValue(10) << 12 << qint64(0);
    QTest::newRow("10 with 7") << QJsonValue(10) << 7 << qint64(3);
    QTest::newRow("zero") << QJsonValue(0) << 0 << qint64(0);
    // Empty text counts as a capacity of 0, so the course is full, unlike a missing or null
    // capacity, which sets no limit.
    QTest::newRow("empty text is full") << QJsonValue("") << 0 << qint64(0);
    QTest::newRow("numeric text") << QJsonValue("12") << 9 << qint64(3);
    QTest::newRow("negative is no limit") << QJsonValue(-3) << 4 << qint64(-1);
    // The largest capacity with a count below none: no overflow, every place the top allows.
    QTest::newRow("largest capacity, negative count")
        << QJsonValue("9223372036854775807") << -1 << jsonWholeMax;
    // The number is cut down to jsonWholeMax before the 5 enrolled are taken off, so the result
    // lies 5 below the top.
    QTest::newRow("capacity beyond a JSON number") << QJsonValue(1e300) << 5 << jsonWholeMax - 5;
}

void CourseCatalogTest::places()
{
    QFETCH(QJsonValue, capacity);
    QFETCH(int, enrolled);
    QFETCH(qint64, spots);
    QJsonObject c { { "enrolled_count", enrolled } };
    if (!capacity.isUndefined())
        c.insert("capacity", capacity);
    const std::optional<qint64> left = courseSpotsLeft(c);
    // An empty optional means no limit, which the table writes as -1, so a value must be there
    // exactly when spots is 0 or more.
    QCOMPARE(left.has_value(), spots >= 0);
    if (left)
        QCOMPARE(*left, spots);
    QCOMPARE(courseIsFull(c), spots == 0);
}

void CourseCatalogTest::cardShowsFullOrSpots()
{
    CoursesFixture f;
    // At 10 of 10 the pill takes the place of the spots label, and the count names the capacity.
    auto *full = f.place(new CourseCard(catalogCourse({ { "capacity", 10 }, { "enrolled_count", 10 } }), true));
    QVERIFY(full->findChild<StatPill *>("courseFullPill"));
    QVERIFY(!full->findChild<QLabel *>("courseCardSpots"));
    QCOMPARE(full->findChild<QLabel *>("courseCardEnrolled")->text(), QStringLiteral("10 enrolled / 10"));
    auto *open = f.place(new CourseCard(
        catalogCourse({ { "capacity", 12 }, { "enrolled_count", 9 }, { "my_status", "pending" } }), false));
    QVERIFY(!open->findChild<StatPill *>("courseFullPill"));
    QCOMPARE(open->findChild<QLabel *>("courseCardSpots")->text(), QStringLiteral("3 spots left"));
    QVERIFY(open->pillTexts().contains(textFor("course_status_pending")));
    QVERIFY(!open->findChild<QWidget *>("courseCardTeacher"));
    auto *unlimited = f.place(new CourseCard(catalogCourse({ { "enrolled_count", 3 } }), true));
    QCOMPARE(unlimited->findChild<QLabel *>("courseCardEnrolled")->text(), QStringLiteral("3 enrolled"));
    QVERIFY(unlimited->findChild<QWidget *>("courseCardTeacher"));
}

// The prefix of shown picks the branch in actionArea, and the rest is the text key expected on the
// button.
void CourseCatalogTest::actionArea_data()
{
    QTest::addColumn<QJsonObject>("extra");
    QTest::addColumn<QString>("shown"); // note, enrol:<label>, status:<leave label>
    // Both facts are set at once, so the row passes only if is_mine goes before my_status.
    QTest::newRow("mine beats accepted") << QJsonObject { { "is_mine", true }, { "my_status", "accepted" } } << "note";
    QTest::newRow("accepted") << QJsonObject { { "my_status", "accepted" } } << "status:w_teacher_profile_leave_button";
    QTest::newRow("pending") << QJsonObject { { "my_status", "pending" } }
                             << "status:w_teacher_profile_cancel_request_button";
    QTest::newRow("waitlisted") << QJsonObject { { "my_status", "waitlisted" } }
                                << "status:w_teacher_profile_cancel_request_button";
    QTest::newRow("other status") << QJsonObject { { "my_status", "rejected" } }
                                  << "enrol:w_teacher_profile_enroll_button";
    // The base course has 7 enrolled, so a capacity of 7 leaves 0 places and the same button
    // offers the waiting list.
    QTest::newRow("full") << QJsonObject { { "capacity", 7 } } << "enrol:w_teacher_profile_join_waitlist_button";
}

void CourseCatalogTest::actionArea()
{
    QFETCH(QJsonObject, extra);
    QFETCH(QString, shown);
    CoursesFixture f;
    f.signIn();
    f.server.on("course_detail", Reply::ok(catalogCourse(extra)));
    auto *page = f.open(new CourseDetailPage(5));
    QCOMPARE(f.server.last("course_detail").queryValue("course_id"), QStringLiteral("5"));
    if (shown == QLatin1String("note")) {
        QVERIFY(qvtest::shown<QLabel>(page, "courseIsMineNote"));
        QVERIFY(!catalogButton(page, "courseEnrolButton"));
        QVERIFY(!catalogButton(page, "courseLeaveButton"));
    } else if (shown.startsWith(QLatin1String("enrol:"))) {
        QCOMPARE(catalogButton(page, "courseEnrolButton")->text(), textFor(shown.mid(6)));
        QVERIFY(!catalogButton(page, "courseLeaveButton"));
    } else {
        QCOMPARE(catalogButton(page, "courseLeaveButton")->text(), textFor(shown.mid(7)));
        // In this branch the courseOpenMine button must be there for accepted and absent for
        // pending and waitlisted.
        QCOMPARE(bool(catalogButton(page, "courseOpenMine")), extra.value("my_status") == QJsonValue("accepted"));
        QVERIFY(!catalogButton(page, "courseEnrolButton"));
    }
}

void CourseCatalogTest::enrolToastFollowsTheAnswer_data()
{
    QTest::addColumn<QJsonValue>("data");
    QTest::addColumn<QString>("toast");
    QTest::newRow("waitlisted true") << QJsonValue(QJsonObject { { "waitlisted", true } }) << "course_waitlist_ok";
    QTest::newRow("waitlisted false") << QJsonValue(QJsonObject { { "waitlisted", false } }) << "course_enroll_ok";
    QTest::newRow("absent") << QJsonValue(QJsonObject {}) << "course_enroll_ok";
    QTest::newRow("not a map") << QJsonValue(QJsonArray { true }) << "course_enroll_ok";
}

void CourseCatalogTest::enrolToastFollowsTheAnswer()
{
    QFETCH(QJsonValue, data);
    QFETCH(QString, toast);
    CoursesFixture f;
    f.signIn();
    f.server.on("course_detail", Reply::ok(catalogCourse()));
    f.server.on("course_enroll", Reply::ok(data));
    auto *page = f.open(new CourseDetailPage(5));
    // Set after the first load and before the tap: the page starts with the enrol button, and only
    // the reload can bring the leave button.
    f.server.on("course_detail", Reply::ok(catalogCourse({ { "my_status", "pending" } })));
    qvtest::tap(catalogButton(page, "courseEnrolButton"));
    QTRY_COMPARE(f.toasts(), QStringList { textFor(toast) });
    QCOMPARE(f.server.last("course_enroll").json().value("course_id").toInt(), 5);
    QTRY_VERIFY(catalogButton(page, "courseLeaveButton"));
    // The page must be idle before counting, or the reload could still be running; the first load
    // plus one reload makes 2.
    QTRY_VERIFY(!page->state()->isBusy());
    QCOMPARE(f.server.count("course_detail"), 2);
}

void CourseCatalogTest::doubleTapEnrolsOnce()
{
    CoursesFixture f;
    f.signIn();
    f.server.on("course_detail", Reply::ok(catalogCourse()));
    // Holding the answer back keeps the first enrolment in flight while the second attempt is
    // made.
    f.server.on("course_enroll", Reply::ok().heldBack());
    auto *page = f.open(new CourseDetailPage(5));
    AppButton *enrol = catalogButton(page, "courseEnrolButton");
    qvtest::tap(enrol);
    QTRY_COMPARE(f.server.count("course_enroll"), 1);
    QVERIFY(!enrol->isEnabled());
    // Calls the state directly, past the disabled button, so its own guard against a second call
    // is tested too; the tap then tries the button.
    auto again = page->state()->enrol();
    qvtest::tap(enrol);
    QCOMPARE(f.server.releaseHeld(), 1);
    QVERIFY(f.server.waitDelivered());
    QVERIFY(!page->state()->isBusy());
    QCOMPARE(f.server.count("course_enroll"), 1);
}

void CourseCatalogTest::dismissedLeaveSendsNothing()
{
    CoursesFixture f;
    f.signIn();
    f.server.on("course_detail", Reply::ok(catalogCourse({ { "my_status", "accepted" } })));
    auto *page = f.open(new CourseDetailPage(5));
    qvtest::tap(catalogButton(page, "courseLeaveButton"));
    QVERIFY(f.answerDialog(false));
    QTRY_VERIFY(ModalOverlay::openOn(&f.window).isEmpty());
    // Waits for outstanding traffic, so that the 0 below means nothing was sent and not that it
    // had yet to arrive.
    QVERIFY(f.server.waitDelivered());
    QCOMPARE(f.server.count("course_leave"), 0);
    QVERIFY(f.toasts().isEmpty());
    QVERIFY(!page->state()->isBusy());
}

void CourseCatalogTest::confirmedLeavePostsAndReloads()
{
    CoursesFixture f;
    f.signIn();
    f.server.on("course_detail", Reply::ok(catalogCourse({ { "my_status", "waitlisted" } })));
    f.server.on("course_leave", Reply::ok());
    auto *page = f.open(new CourseDetailPage(5));
    // The reload sees a course without my_status, so the enrol button coming back proves that the
    // page fetched it again.
    f.server.on("course_detail", Reply::ok(catalogCourse()));
    qvtest::tap(catalogButton(page, "courseLeaveButton"));
    QVERIFY(f.answerDialog(true));
    QTRY_COMPARE(f.toasts(), QStringList { textFor("course_leave_ok") });
    QCOMPARE(f.server.last("course_leave").json().value("course_id").toInt(), 5);
    QTRY_VERIFY(catalogButton(page, "courseEnrolButton"));
}

// A refused enrolment shows the server's own message as an error toast, leaves the learner free to
// try again and does not reload.
void CourseCatalogTest::enrolFailureKeepsThePage()
{
    CoursesFixture f;
    f.signIn();
    f.server.on("course_detail", Reply::ok(catalogCourse()));
    f.server.on("course_enroll", Reply::fail(QStringLiteral("Course closed"), 400));
    auto *page = f.open(new CourseDetailPage(5));
    qvtest::tap(catalogButton(page, "courseEnrolButton"));
    QTRY_COMPARE(f.errorToasts(), QStringList { QStringLiteral("Course closed") });
    QTRY_VERIFY(catalogButton(page, "courseEnrolButton")->isEnabled());
    QCOMPARE(f.server.count("course_detail"), 1);
}

// The choice all is a value of the screen, not of the server: it has to remove the level parameter
// instead of sending level=all.
void CourseCatalogTest::filterAllSendsNoLevel()
{
    CoursesFixture f;
    f.server.on("courses", Reply::ok(QJsonArray { catalogCourse() }));
    auto *page = f.open(new CourseListPage);
    QVERIFY(!f.server.last("courses").query.hasQueryItem("level"));
    QVERIFY(qvtest::shown<CourseCard>(page));
    page->state()->setLevel("B1");
    QTRY_COMPARE(f.server.count("courses"), 2);
    QCOMPARE(f.server.last("courses").queryValue("level"), QStringLiteral("B1"));
    // An empty list now lets the none panel prove that the third answer was applied.
    f.server.on("courses", Reply::ok(QJsonArray {}));
    page->state()->setLevel("all");
    QTRY_COMPARE(f.server.count("courses"), 3);
    QVERIFY(!f.server.last("courses").query.hasQueryItem("level"));
    QTRY_VERIFY(qvtest::shown<QWidget>(page, "courseNonePanel"));
    // The tabs must stay with an empty list, or the learner could not pick another level.
    QVERIFY(qvtest::shown<QWidget>(page, "courseLevelTabs"));
}

QV_TEST(CourseCatalogTest)
#include "course_catalog_test.moc"
