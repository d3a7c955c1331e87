// The teacher's course page with its overview, announcements and roster tabs against the fake
// server.
#include "support/qv_test.h"
#include "ui/values/digits.h"
#include "teacher/course_homework_tab.h"
#include "teacher/course_overview_tab.h"
#include "teacher/course_roster_tab.h"
#include "teacher/dash_controls.h"
#include "teacher/teacher_course_page.h"
#include "teacher/teacher_fixture.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QCheckBox>
#include <QLabel>

using namespace teachertest;

namespace {

// Builds one record of the course_roster answer. The enrollment id and the student id are separate
// numbers: the tests answer and remove by the first, while the gradebook is keyed by the second.
// The level is the same for every entry, so rows can only be told apart by name or id.
QJsonObject rosterEntry(int enrollment, int student, const QString &status, const QString &name)
{
    return QJsonObject {{"enrollment_id", enrollment}, {"student_id", student}, {"status", status}, {"name", name},
        {"level", "A2"}};
}

// The row counts in the roster tests come from this list: two pending entries give two request
// rows, one waitlisted entry gives one waitlist row, and two accepted entries give two gradebook
// rows. "Omid Nazari" has left and must appear in no section. A change of any status here changes
// those expected numbers.
QJsonArray sampleRoster()
{
    return {rosterEntry(1, 41, "pending", "Sara Ahmadi"), rosterEntry(2, 42, "pending", "Reza Karimi"),
        rosterEntry(3, 43, "waitlisted", "Mina Rahimi"), rosterEntry(4, 44, "accepted", "Ali Moradi"),
        rosterEntry(5, 45, "accepted", "Neda Hosseini"), rosterEntry(6, 46, "left", "Omid Nazari")};
}

// The two students are the accepted ones of sampleRoster. One id is the number 44 and the other
// the text "45", while the roster has both as numbers, so the 100% row in rosterSections also
// covers matching ids across the two forms. gradebookZeros passes 0 for both totals and keeps the
// per-student figures.
QJsonObject sampleGradebook(int sessions = 8, int quizzes = 4)
{
    return {{"total_sessions", sessions}, {"total_quiz_homeworks", quizzes},
        {"students", QJsonArray {QJsonObject {{"student_id", 44}, {"attendance", QJsonObject {{"rate_percent", 75}}},
                                     {"homework", QJsonObject {{"passed_count", 3}}}},
                         QJsonObject {{"student_id", "45"}, {"attendance", QJsonObject {{"rate_percent", 100}}},
                             {"homework", QJsonObject {{"passed_count", 4}}}}}}};
}

// Opens the page for course 12 on the wanted tab, by default as a teacher in English on the
// overview. Each test builds its own, so answers and request counts start fresh every time.
struct CourseEnv : TeacherEnv {
    explicit CourseEnv(const QString &role = QStringLiteral("teacher"), const QString &tab = QStringLiteral("overview"),
        const QJsonObject &course = courseMap(12), const QString &lang = QStringLiteral("en"))
        : TeacherEnv(role, lang)
    {
        // The standing answers are set before the page is pushed, so that its first requests
        // already find them. Tests that need another answer replace it with on(), or put a
        // one-time answer before it with enqueue().
        api.server.on(QStringLiteral("my_courses"), myCourses({course}));
        api.server.on(QStringLiteral("course_roster"), Reply::ok(sampleRoster()));
        api.server.on(QStringLiteral("course_gradebook"), Reply::ok(sampleGradebook()));
        api.server.on(QStringLiteral("course_announcements"), Reply::ok(QJsonArray()));
        page = push(new TeacherCoursePage(12, tab));
    }
    TeacherCoursePageState *state() const { return page->state(); }
    // Waits until the shown tab is of the wanted type, as qobject_cast gives null for any other
    // tab. The wait runs the event loop, so requests can be answered during this call; answers
    // meant for a first load have to be set before it.
    template <typename Tab>
    Tab *tab() const
    {
        Tab *t = nullptr;
        // QTRY_VERIFY contains a plain return, which would not compile in a function that returns
        // a pointer. The lambda called on the spot takes that return; on a timeout the failure is
        // recorded and null is returned.
        [&] { QTRY_VERIFY((t = qobject_cast<Tab *>(page->shownTab()))); }();
        return t;
    }
    TeacherCoursePage *page = nullptr;
};

// Answers the confirm dialog open on the window.
void answerDialog(QWidget &window, bool confirm)
{
    // The dialog may open only after the event loop has turned, hence the wait. If none comes, the
    // macro returns from this helper and first() is never called on an empty list.
    QTRY_VERIFY(!ModalOverlay::openOn(&window).isEmpty());
    click(ModalOverlay::openOn(&window).first()->findChild<QWidget *>(confirm ? QStringLiteral("confirm") : QStringLiteral("cancel")));
}

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the test of the same name. The class has no fields, so the tests share nothing through it
// and may run alone or in any order.
class CoursePageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void learnerSeesNotice();
    void rosterLabel_data();
    void rosterLabel();
    void idAsText();
    void archivedPill();
    void homeworkFirstAndFresh();
    void failedReloadKeepsCourse();
    void olderLoadDropped();
    void overviewSave_data();
    void overviewSave();
    void overviewNoCapacity();
    void inactiveSendsArchiveFalse();
    void announcementsUnfold_data();
    void announcementsUnfold();
    void announcementSend_data();
    void announcementSend();
    void announcementWithoutMessage();
    void searchDebounced();
    void oneCharacterClears();
    void slowOlderSearchDropped();
    void addShowsPillAtOnce();
    void rosterSections();
    void gradebookZeros();
    void removalDeclinedAndConfirmed();
    void twoAnswersKeepBothBusy();
    void failedRosterShowsRetry();
};

void CoursePageTest::learnerSeesNotice()
{
    CourseEnv env(QStringLiteral("student"));
    QTRY_VERIFY(env.page->findChild<MessagePanel *>(QStringLiteral("notTeacherNotice")));
    // The bar shows the heading of the course list here, not a course title, because no course is
    // loaded for a learner.
    QCOMPARE(env.page->appBar()->title(), trWeb(QStringLiteral("teacher_dash_my_courses_heading")));
    // Gives a request that was queued while the page opened the chance to go out, so that the
    // count of 0 below means something.
    QCoreApplication::processEvents();
    QCOMPARE(env.teacherRequests(), 0);
}

void CoursePageTest::rosterLabel_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QJsonValue>("pending");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("0") << "en" << QJsonValue(0) << "";
    // Undefined stands for a course without the pending_count key. It must give the same bare
    // label as a count of 0.
    QTest::newRow("absent") << "en" << QJsonValue(QJsonValue::Undefined) << "";
    QTest::newRow("3") << "en" << QJsonValue(3) << " (3)";
    // The language has to reach the digits as well as the words: the same 3 is expected as a
    // Persian digit.
    QTest::newRow("3 in Persian") << "fa" << QJsonValue(3) << " (۳)";
}

void CoursePageTest::rosterLabel()
{
    QFETCH(QString, lang);
    QFETCH(QJsonValue, pending);
    QFETCH(QString, suffix);
    QJsonObject course = courseMap(12);
    if (pending.isUndefined())
        course.remove(QStringLiteral("pending_count"));
    else
        course.insert(QStringLiteral("pending_count"), pending);
    CourseEnv env(QStringLiteral("teacher"), QStringLiteral("overview"), course, lang);
    // The count comes with the loaded course, so the label is read only once the course is there.
    // With 3 pending the expected label is the tab text followed by " (3)".
    QTRY_VERIFY(env.state()->course);
    QCOMPARE(env.state()->rosterLabel(), trWeb(QStringLiteral("teacher_course_tab_roster")) + suffix);
}

void CoursePageTest::idAsText()
{
    QJsonObject course = courseMap(12);
    // The page was opened with the number 12 and the server answers with the text "12". If the two
    // did not match, the page would end in notFound although the course is in the list.
    course.insert(QStringLiteral("id"), QStringLiteral("12"));
    CourseEnv env(QStringLiteral("teacher"), QStringLiteral("overview"), course);
    QTRY_VERIFY(env.state()->course);
    QVERIFY(!env.state()->notFound);
    QCOMPARE(env.page->appBar()->title(), QStringLiteral("Deutsch A2 Abendkurs"));
}

void CoursePageTest::archivedPill()
{
    CourseEnv env(QStringLiteral("teacher"), QStringLiteral("overview"), courseMap(12, QStringLiteral("archived")));
    StatPill *pill = nullptr;
    QTRY_VERIFY((pill = env.page->findChild<StatPill *>(QStringLiteral("courseStatePill"))));
    QCOMPARE(pill->text(), trWeb(QStringLiteral("teacher_dash_inactive_badge")));
    // The muted colour is part of the check, so an archived course does not look like an active
    // one.
    QCOMPARE(pill->color(), appPalette().textMuted);
}

void CoursePageTest::homeworkFirstAndFresh()
{
    CourseEnv env(QStringLiteral("teacher"), QStringLiteral("homework"));
    auto *first = env.tab<CourseHomeworkTab>();
    QVERIFY(first);
    // A QPointer turns null when its object is destroyed. The raw pointer could not show that, and
    // a new tab might even be given the same address.
    QPointer<CourseHomeworkTab> firstRef(first);
    env.state()->setTab(QStringLiteral("overview"));
    QVERIFY(env.tab<CourseOverviewTab>());
    env.state()->setTab(QStringLiteral("homework"));
    auto *again = env.tab<CourseHomeworkTab>();
    // Going back to a tab must build a new one. Had the old widget been kept and shown again, this
    // pointer would never become null. The wait allows for a deletion that happens only on a later
    // turn of the event loop.
    QTRY_VERIFY(!firstRef);
    QVERIFY(again);
}

void CoursePageTest::failedReloadKeepsCourse()
{
    CourseEnv env;
    QTRY_VERIFY(env.state()->course);
    // Remembered so that the end of the test can compare pointers: the failed reload must leave
    // the very same widget in place, not an equal new one.
    auto *overview = env.tab<CourseOverviewTab>();
    // The failure replaces the standing answer only after the first load has succeeded, so there
    // is a course to keep.
    env.api.server.on(QStringLiteral("my_courses"), Reply::fail(QStringLiteral("down"), 500));
    apitest::runVoid(env.state()->load());
    QVERIFY(env.state()->course);
    QVERIFY(!env.page->findChild<ErrorView *>());
    QCOMPARE(env.page->shownTab(), overview);
}

void CoursePageTest::olderLoadDropped()
{
    CourseEnv env;
    QTRY_VERIFY(env.state()->course);
    // Queued answers are used once and in order. The first, with the old title, is held back for
    // the older load; the second, with the new title, is answered at once.
    env.api.server.enqueue(QStringLiteral("my_courses"),
        myCourses({courseMap(12, QStringLiteral("active"), {{"title", "Old title"}})}).heldBack());
    env.api.server.enqueue(QStringLiteral("my_courses"), myCourses({courseMap(12, QStringLiteral("active"), {{"title", "New title"}})}));
    // Started but not waited for, since its answer is held and waiting here would never end.
    auto older = env.state()->load();
    apitest::runVoid(env.state()->load());
    QCOMPARE(env.page->appBar()->title(), QStringLiteral("New title"));
    // The result 1 proves that the older answer was still held, so it really arrives after the
    // newer one. The title must then stay "New title".
    QCOMPARE(env.api.server.releaseHeld(), 1);
    QTRY_VERIFY(older.isReady());
    QCOMPARE(env.page->appBar()->title(), QStringLiteral("New title"));
}

void CoursePageTest::overviewSave_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("sent");
    // The title is four characters long but only two without its blanks, so the length must be
    // checked after trimming.
    QTest::newRow("two letters refused") << " ab " << "x" << false;
    // Three letters are just enough. The description of blanks alone is expected to reach the
    // server as an empty text.
    QTest::newRow("three letters sent, description emptied") << "abc" << "   " << true;
}

void CoursePageTest::overviewSave()
{
    QFETCH(QString, title);
    QFETCH(QString, description);
    QFETCH(bool, sent);
    CourseEnv env;
    auto *overview = env.tab<CourseOverviewTab>();
    env.api.server.on(QStringLiteral("course_update"), Reply::ok(QJsonObject {{"ok", true}}));
    overview->state()->startEdit();
    // This 12 is the capacity of the sample course, not its id. The form holds it as text, so that
    // an empty field can mean no capacity.
    QCOMPARE(overview->state()->capacity, QStringLiteral("12"));
    overview->state()->title = title;
    overview->state()->description = description;
    overview->state()->capacity = QString();
    apitest::runVoid(overview->state()->save());
    QCOMPARE(env.api.server.count(QStringLiteral("course_update")), sent ? 1 : 0);
    // A refused save sends nothing, explains itself in a toast and leaves the form open, so what
    // was typed is not lost.
    if (!sent) {
        QCOMPARE(toastText(&env.window), trWeb(QStringLiteral("teacher_dash_toast_enter_course_title")));
        QVERIFY(overview->state()->editing);
        return;
    }
    const auto request = env.api.server.last(QStringLiteral("course_update"));
    QCOMPARE(request.queryValue(QStringLiteral("teacher_id")), QStringLiteral("7"));
    const QJsonObject body = request.json();
    QCOMPARE(body.value("course_id"), QJsonValue(12));
    QCOMPARE(body.value("title").toString(), title);
    // The key must be present with an empty text. A body without it would give an undefined value,
    // which is not equal to an empty string, and the check would fail.
    QCOMPARE(body.value("description"), QJsonValue(QString()));
    // An emptied capacity is left out of the body altogether, not sent as 0 or as an empty text.
    QVERIFY(!body.contains("capacity"));
    QVERIFY(!overview->state()->editing);
    // One load when the page opened and one reload after the save. The reload must not replace the
    // tab, which the next line checks by its pointer.
    QCOMPARE(env.api.server.count(QStringLiteral("my_courses")), 2);
    QCOMPARE(env.page->shownTab(), overview);
}

void CoursePageTest::overviewNoCapacity()
{
    QJsonObject course = courseMap(12);
    course.remove(QStringLiteral("capacity"));
    CourseEnv env(QStringLiteral("teacher"), QStringLiteral("overview"), course);
    auto *overview = env.tab<CourseOverviewTab>();
    QVERIFY(!overview->findChild<QLabel *>(QStringLiteral("courseCapacity")));
    overview->state()->startEdit();
    // A course without a capacity starts the form with an empty field. A 0 filled in here would be
    // sent back by a save that changed nothing.
    QVERIFY(overview->state()->capacity.isEmpty());
    apitest::runVoid(overview->state()->save());
    // No answer is set for course_update in this test, as only the body of the recorded request
    // matters.
    QVERIFY(!env.api.server.last(QStringLiteral("course_update")).json().contains("capacity"));
}

void CoursePageTest::inactiveSendsArchiveFalse()
{
    CourseEnv env(QStringLiteral("teacher"), QStringLiteral("overview"), courseMap(12, QStringLiteral("archived")));
    auto *overview = env.tab<CourseOverviewTab>();
    auto *toggle = overview->findChild<AppButton *>(QStringLiteral("courseToggleActive"));
    QCOMPARE(toggle->kind(), BtnKind::success);
    env.api.server.on(QStringLiteral("course_update"), Reply::ok(QJsonObject {{"ok", true}}));
    apitest::runVoid(overview->state()->toggleActive());
    const QJsonObject body = env.api.server.last(QStringLiteral("course_update")).json();
    // The value must be an explicit false. A missing key reads as undefined and would not pass,
    // whereas converting with toBool() would hide the difference.
    QCOMPARE(body.value("archive"), QJsonValue(false));
    QCOMPARE(toastText(&env.window), trWeb(QStringLiteral("teacher_dash_toast_course_activated")));
}

void CoursePageTest::announcementsUnfold_data()
{
    QTest::addColumn<bool>("firstFails");
    QTest::addColumn<int>("fetches");
    // The number is the total of fetches after opening, closing and opening again. A list that has
    // loaded is kept, giving 1; after a failure the second opening asks again, giving 2.
    QTest::newRow("first fetch succeeds: once") << false << 1;
    QTest::newRow("first fetch fails: again") << true << 2;
}

void CoursePageTest::announcementsUnfold()
{
    QFETCH(bool, firstFails);
    QFETCH(int, fetches);
    CourseEnv env;
    auto *overview = env.tab<CourseOverviewTab>();
    // Only the first fetch fails. The one-time answer is then used up and the next fetch gets the
    // standing empty list.
    if (firstFails)
        env.api.server.enqueue(QStringLiteral("course_announcements"), Reply::fail(QStringLiteral("down"), 500));
    CourseAnnouncementsPanelState *s = overview->announcements()->state();
    QVERIFY(!s->open);
    // The panel starts closed and fetches nothing until it is opened, which is why the failure
    // could still be queued after the tab was shown.
    QCOMPARE(env.api.server.count(QStringLiteral("course_announcements")), 0);
    s->toggleOpen();
    QTRY_VERIFY(!s->loading);
    if (firstFails)
        QVERIFY(overview->findChild<QLabel *>(QStringLiteral("announcementsFailed")));
    else
        QVERIFY(overview->findChild<QLabel *>(QStringLiteral("announcementsEmpty")));
    // The first call closes the panel and the second opens it again.
    s->toggleOpen();
    s->toggleOpen();
    QTRY_VERIFY(!s->loading);
    QCOMPARE(env.api.server.count(QStringLiteral("course_announcements")), fetches);
    const auto request = env.api.server.last(QStringLiteral("course_announcements"));
    QCOMPARE(request.queryValue(QStringLiteral("course_id")), QStringLiteral("12"));
    QVERIFY(!request.query.hasQueryItem(QStringLiteral("teacher_id")));
}

void CoursePageTest::announcementSend_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("sent");
    // Without the blanks only two characters are left, one too few. The row below has exactly
    // three after trimming.
    QTest::newRow("two characters with blanks") << "  hi  " << false;
    QTest::newRow("three characters") << " Hey " << true;
}

void CoursePageTest::announcementSend()
{
    QFETCH(QString, message);
    QFETCH(bool, sent);
    CourseEnv env;
    auto *overview = env.tab<CourseOverviewTab>();
    env.api.server.on(QStringLiteral("course_announcement_create"), Reply::ok(QJsonObject {{"id", 3}}));
    CourseAnnouncementsPanelState *s = overview->announcements()->state();
    s->toggleOpen();
    // The panel is opened and its list loaded before sending, so that the count of 2 at the end is
    // this fetch plus one refresh after the send.
    QTRY_VERIFY(s->announcements);
    s->setNotifyEmail(true);
    s->message = message;
    apitest::runVoid(s->send());
    QCOMPARE(env.api.server.count(QStringLiteral("course_announcement_create")), sent ? 1 : 0);
    if (!sent) {
        QCOMPARE(toastText(&env.window), trWeb(QStringLiteral("teacher_dash_announcement_toast_write")));
        return;
    }
    const auto request = env.api.server.last(QStringLiteral("course_announcement_create"));
    QCOMPARE(request.queryValue(QStringLiteral("teacher_id")), QStringLiteral("7"));
    QCOMPARE(request.json().value("message").toString(), QStringLiteral("Hey"));
    QCOMPARE(request.json().value("notify_email"), QJsonValue(true));
    // A successful send empties the message but keeps the choice to notify by email. The check box
    // is looked at as well as the state, since a rebuilt box could come up unticked.
    QVERIFY(s->message.isEmpty());
    QVERIFY(s->notifyEmail);
    QCOMPARE(env.api.server.count(QStringLiteral("course_announcements")), 2);
    auto *box = overview->findChild<DashCheckRow *>(QStringLiteral("announcementEmail"));
    QVERIFY(box && box->box()->isChecked());
}

void CoursePageTest::announcementWithoutMessage()
{
    CourseEnv env;
    // Replacing the answer after the page has opened is early enough, because the list is fetched
    // only when the panel opens.
    env.api.server.on(QStringLiteral("course_announcements"),
        Reply::ok(QJsonArray {QJsonObject {{"created_at", "2026-03-01 13:00:00"}}}));
    auto *overview = env.tab<CourseOverviewTab>();
    overview->announcements()->state()->toggleOpen();
    ClampedText *text = nullptr;
    QTRY_VERIFY((text = overview->findChild<ClampedText *>(QStringLiteral("announcementText"))));
    // An announcement without a message still gets its row, with an empty text. It is neither
    // skipped nor shown with a made-up text.
    QCOMPARE(text->text(), QString());
    QCOMPARE(overview->findChildren<QWidget *>(QStringLiteral("announcement")).size(), 1);
}

void CoursePageTest::searchDebounced()
{
    CourseEnv env(QStringLiteral("teacher"), QStringLiteral("roster"));
    auto *roster = env.tab<CourseRosterTab>();
    QTRY_VERIFY(roster->state()->roster);
    env.api.server.on(QStringLiteral("course_student_search"), Reply::ok(QJsonArray {QJsonObject {{"id", 50}, {"name", "Abbas"}}}));
    // Two changes right after each other stand for fast typing. The second must restart the wait,
    // so that a single request goes out and it carries "abc", not "ab".
    roster->state()->searchChanged(QStringLiteral("ab"));
    roster->state()->searchChanged(QStringLiteral("abc"));
    QTRY_COMPARE(roster->state()->results.size(), 1);
    QCOMPARE(env.api.server.count(QStringLiteral("course_student_search")), 1);
    const auto request = env.api.server.last(QStringLiteral("course_student_search"));
    QCOMPARE(request.queryValue(QStringLiteral("q")), QStringLiteral("abc"));
    QCOMPARE(request.queryValue(QStringLiteral("teacher_id")), QStringLiteral("7"));
    QCOMPARE(request.queryValue(QStringLiteral("course_id")), QStringLiteral("12"));
}

void CoursePageTest::oneCharacterClears()
{
    CourseEnv env(QStringLiteral("teacher"), QStringLiteral("roster"));
    auto *roster = env.tab<CourseRosterTab>();
    QTRY_VERIFY(roster->state()->roster);
    // Filled in by hand so that there is something to clear, without a search that would disturb
    // the request count.
    roster->state()->results = {QJsonObject {{"id", 50}}};
    roster->state()->searchChanged(QStringLiteral("  a  "));
    // The checks follow without a wait, so searchChanged has to clear the list before it returns.
    // The text is a single character once trimmed, and no delayed search may be left pending that
    // would send a request later.
    QVERIFY(roster->state()->results.isEmpty());
    QVERIFY(!roster->state()->searchPending());
    QCOMPARE(env.api.server.count(QStringLiteral("course_student_search")), 0);
}

void CoursePageTest::slowOlderSearchDropped()
{
    CourseEnv env(QStringLiteral("teacher"), QStringLiteral("roster"));
    auto *roster = env.tab<CourseRosterTab>();
    QTRY_VERIFY(roster->state()->roster);
    env.api.server.enqueue(QStringLiteral("course_student_search"),
        Reply::ok(QJsonArray {QJsonObject {{"id", 1}, {"name", "Old"}}}).heldBack());
    env.api.server.enqueue(QStringLiteral("course_student_search"), Reply::ok(QJsonArray {QJsonObject {{"id", 2}, {"name", "New"}}}));
    // search() is called directly here, past the delay, so the text the learner list is searched
    // for has to be set by hand. It matches the newer search only.
    roster->state()->searchText = QStringLiteral("abc");
    auto older = roster->state()->search(QStringLiteral("ab"));
    apitest::runVoid(roster->state()->search(QStringLiteral("abc")));
    QCOMPARE(env.api.server.releaseHeld(), 1);
    QTRY_VERIFY(older.isReady());
    // The late answer for "ab" must neither replace nor extend the result for "abc".
    QCOMPARE(roster->state()->results.size(), 1);
    QCOMPARE(roster->state()->results.first().value("name").toString(), QStringLiteral("New"));
}

void CoursePageTest::addShowsPillAtOnce()
{
    CourseEnv env(QStringLiteral("teacher"), QStringLiteral("roster"));
    auto *roster = env.tab<CourseRosterTab>();
    QTRY_VERIFY(roster->state()->roster);
    // Student 50 is not enrolled and gets an add button; student 44 is already accepted and gets
    // the pill. So there is one pill before the add and two after it.
    env.api.server.on(QStringLiteral("course_student_search"),
        Reply::ok(QJsonArray {QJsonObject {{"id", 50}, {"name", "Abbas"}, {"enroll_status", "none"}},
            QJsonObject {{"id", 44}, {"name", "Ali Moradi"}, {"enroll_status", "accepted"}}}));
    // Typed into the real field, so the way from the field through the delay to the request is
    // covered too.
    QTest::keyClicks(roster->searchField(), QStringLiteral("ab"));
    QTRY_COMPARE(roster->findChildren<QWidget *>(QStringLiteral("searchResult")).size(), 2);
    QCOMPARE(roster->findChildren<StatPill *>(QStringLiteral("resultAccepted")).size(), 1);
    env.api.server.on(QStringLiteral("course_add_student"), Reply::ok(QJsonObject {{"ok", true}}));
    // Held back so that the second pill can only come from the add itself. If the reload were
    // answered at once, the test could not tell the two apart.
    env.api.server.on(QStringLiteral("course_roster"), Reply::ok(sampleRoster()).heldBack());
    click(roster->findChild<AppButton *>(QStringLiteral("resultAdd")));
    // The pill is there while the roster reload has not answered yet.
    QTRY_COMPARE(roster->findChildren<StatPill *>(QStringLiteral("resultAccepted")).size(), 2);
    QTRY_VERIFY(!roster->findChild<AppButton *>(QStringLiteral("resultAdd")));
    const QJsonObject body = env.api.server.last(QStringLiteral("course_add_student")).json();
    QCOMPARE(body.value("student_id"), QJsonValue(50));
    QCOMPARE(body.value("course_id"), QJsonValue(12));
    env.api.server.releaseHeld();
}

void CoursePageTest::rosterSections()
{
    CourseEnv env(QStringLiteral("teacher"), QStringLiteral("roster"));
    auto *roster = env.tab<CourseRosterTab>();
    QTRY_VERIFY(roster->state()->gradebook);
    QTRY_COMPARE(roster->findChildren<QWidget *>(QStringLiteral("gradebookRow")).size(), 2);
    QCOMPARE(roster->findChildren<QWidget *>(QStringLiteral("requestRow")).size(), 2);
    const auto waiting = roster->findChildren<QWidget *>(QStringLiteral("waitlistRow"));
    QCOMPARE(waiting.size(), 1);
    // A waitlisted learner is listed but cannot be accepted from that row.
    QVERIFY(!waiting.first()->findChild<QWidget *>(QStringLiteral("requestAccept")));
    // "left" is in no section.
    for (auto *name : roster->findChildren<ClampedText *>(QStringLiteral("personName")))
        QVERIFY(name->text() != QStringLiteral("Omid Nazari"));
    const auto attendance = roster->findChildren<QLabel *>(QStringLiteral("gradebookAttendance"));
    // first() and last() rely on the rows following the roster: Ali Moradi, student 44, with 75%,
    // then Neda Hosseini, student 45, with 100%.
    QCOMPARE(attendance.first()->text(), QStringLiteral("75% ") + trWeb(QStringLiteral("teacher_dash_gradebook_attendance_suffix")));
    QCOMPARE(attendance.last()->text(), QStringLiteral("100% ") + trWeb(QStringLiteral("teacher_dash_gradebook_attendance_suffix")));
    const auto homework = roster->findChildren<QLabel *>(QStringLiteral("gradebookHomework"));
    // The 3 is the student's passed_count and the 4 is the course's total_quiz_homeworks.
    QCOMPARE(homework.first()->text(), countOfTotal(3, 4) + QLatin1Char(' ') + trWeb(QStringLiteral("teacher_dash_gradebook_homework_passed_suffix")));
    // With only a pending entry left nobody is accepted, so the gradebook section must show its
    // empty text although the gradebook answer still names two students.
    env.api.server.on(QStringLiteral("course_roster"), Reply::ok(QJsonArray {rosterEntry(1, 41, "pending", "Sara")}));
    apitest::runVoid(roster->state()->load());
    QTRY_VERIFY(roster->findChild<QLabel *>(QStringLiteral("gradebookEmpty")));
}

void CoursePageTest::gradebookZeros()
{
    CourseEnv env(QStringLiteral("teacher"), QStringLiteral("roster"));
    env.api.server.on(QStringLiteral("course_gradebook"), Reply::ok(sampleGradebook(0, 0)));
    auto *roster = env.tab<CourseRosterTab>();
    // Loaded once more, so the zero totals are in use even if the page's first load was answered
    // with the usual gradebook.
    apitest::runVoid(roster->state()->load());
    QTRY_COMPARE(roster->findChildren<QLabel *>(QStringLiteral("gradebookAttendance")).size(), 2);
    // The students still carry rates of 75 and 100, but with no session held a percentage says
    // nothing, so the text replaces it. Without quiz homework the homework label is left out
    // entirely.
    for (QLabel *label : roster->findChildren<QLabel *>(QStringLiteral("gradebookAttendance")))
        QCOMPARE(label->text(), trWeb(QStringLiteral("teacher_dash_gradebook_no_sessions")));
    QVERIFY(roster->findChildren<QLabel *>(QStringLiteral("gradebookHomework")).isEmpty());
}

void CoursePageTest::removalDeclinedAndConfirmed()
{
    CourseEnv env(QStringLiteral("teacher"), QStringLiteral("roster"));
    auto *roster = env.tab<CourseRosterTab>();
    QTRY_VERIFY(roster->findChild<QWidget *>(QStringLiteral("removeMember")));
    env.api.server.on(QStringLiteral("course_remove_student"), Reply::ok(QJsonObject {{"ok", true}}));
    // The 4 is the enrollment id of Ali Moradi, whose student id is 44. The task is kept and not
    // waited for, because it cannot finish until the dialog is answered on the next line.
    auto declined = roster->state()->removeStudent(4);
    answerDialog(env.window, false);
    QTRY_VERIFY(declined.isReady());
    QCOMPARE(env.api.server.count(QStringLiteral("course_remove_student")), 0);
    // Counted after the declined removal, so the one extra load expected below belongs to the
    // confirmed one: a removal also reloads the page's course.
    const int pageLoads = env.api.server.count(QStringLiteral("my_courses"));
    auto confirmed = roster->state()->removeStudent(4);
    answerDialog(env.window, true);
    QTRY_VERIFY(confirmed.isReady());
    QCOMPARE(env.api.server.count(QStringLiteral("course_remove_student")), 1);
    QCOMPARE(env.api.server.last(QStringLiteral("course_remove_student")).json().value("enrollment_id"), QJsonValue(4));
    QTRY_COMPARE(env.api.server.count(QStringLiteral("my_courses")), pageLoads + 1);
    QCOMPARE(toastText(&env.window), trWeb(QStringLiteral("teacher_dash_toast_student_removed")));
}

void CoursePageTest::twoAnswersKeepBothBusy()
{
    CourseEnv env(QStringLiteral("teacher"), QStringLiteral("roster"));
    auto *roster = env.tab<CourseRosterTab>();
    QTRY_COMPARE(roster->findChildren<QWidget *>(QStringLiteral("requestRow")).size(), 2);
    // Both answers are held; which one the server took first decides which is let go first.
    QList<qint64> arrived;
    // The reply is made per request, which lets the handler note the order in which the two
    // answers arrive before holding each of them.
    env.api.server.on(QStringLiteral("course_respond"), [&arrived](const qvtest::FakeApiServer::Request &r) {
        arrived << r.json().value(QStringLiteral("enrollment_id")).toInteger();
        return Reply::ok(QJsonObject {{"ok", true}}).heldBack();
    });
    // The accept and reject buttons of the shown request row of the named learner: both enabled
    // (true), both disabled (false), or no such row or buttons that disagree (nullopt).
    const auto rowEnabled = [roster](const QString &name) -> std::optional<bool> {
        for (QWidget *row : roster->findChildren<QWidget *>(QStringLiteral("requestRow"))) {
            auto *label = row->findChild<ClampedText *>(QStringLiteral("personName"));
            // Hidden rows are passed over, so one that remains in the widget tree after a rebuild
            // cannot answer for the shown one.
            if (!row->isVisible() || !label || label->text() != name)
                continue;
            auto *accept = row->findChild<QWidget *>(QStringLiteral("requestAccept"));
            auto *reject = row->findChild<QWidget *>(QStringLiteral("requestReject"));
            if (!accept || !reject || accept->isEnabled() != reject->isEnabled())
                return std::nullopt;
            return accept->isEnabled();
        }
        return std::nullopt;
    };
    const QHash<qint64, QString> names {{1, QStringLiteral("Sara Ahmadi")}, {2, QStringLiteral("Reza Karimi")}};
    // One accept and one reject run side by side. Both tasks are kept, since neither can finish
    // while its answer is held.
    auto first = roster->state()->respond(1, true);
    auto second = roster->state()->respond(2, false);
    QTRY_COMPARE(env.api.server.heldCount(), 2);
    // A key is "r" followed by the enrollment id. Each row needs its own key; a single busy flag
    // would be cleared by whichever answer came first.
    QCOMPARE(roster->state()->busyKeys, (QSet<QString> {QStringLiteral("r1"), QStringLiteral("r2")}));
    QTRY_COMPARE(rowEnabled(names.value(1)), std::optional<bool>(false));
    QCOMPARE(rowEnabled(names.value(2)), std::optional<bool>(false));
    QCOMPARE(arrived.size(), 2);
    const qint64 early = arrived.at(0);
    const qint64 late = arrived.at(1);
    QCOMPARE((QSet<qint64> {early, late}), (QSet<qint64> {1, 2}));
    // A QCoro task can be moved but not copied, so the lambda names a reference as its return
    // type.
    const auto task = [&](qint64 id) -> const QCoro::Task<void> & { return id == 1 ? first : second; };

    // The earlier answer frees its own row; the other stays busy until its own answer comes.
    QCOMPARE(env.api.server.releaseHeld(1), 1);
    QTRY_VERIFY(task(early).isReady());
    QVERIFY(env.api.server.waitDelivered());
    // If the server took 2 before 1, early is 2 and late is 1, and only "r1" may remain.
    QCOMPARE(roster->state()->busyKeys, (QSet<QString> {QStringLiteral("r") + QString::number(late)}));
    // The standing course_roster answer still lists both learners as pending, so the row is there
    // after its answer and its buttons can be seen enabled again.
    QTRY_COMPARE(rowEnabled(names.value(early)), std::optional<bool>(true));
    QCOMPARE(rowEnabled(names.value(late)), std::optional<bool>(false));
    QVERIFY(!task(late).isReady());

    QCOMPARE(env.api.server.releaseHeld(), 1);
    QTRY_VERIFY(task(late).isReady());
    QVERIFY(roster->state()->busyKeys.isEmpty());
    QTRY_COMPARE(rowEnabled(names.value(late)), std::optional<bool>(true));
    QCOMPARE(rowEnabled(names.value(early)), std::optional<bool>(true));
}

void CoursePageTest::failedRosterShowsRetry()
{
    CourseEnv env(QStringLiteral("teacher"), QStringLiteral("roster"));
    // Queued before env.tab() runs the event loop, so that the first roster load takes this
    // one-time failure.
    env.api.server.enqueue(QStringLiteral("course_roster"), Reply::fail(QStringLiteral("down"), 500));
    auto *roster = env.tab<CourseRosterTab>();
    ErrorView *error = nullptr;
    QTRY_VERIFY((error = roster->findChild<ErrorView *>(QStringLiteral("rosterError"))));
    click(error->findChild<AppButton *>());
    // The failure has been used up, so the retry gets the standing roster and both accepted
    // learners appear. The error view must be gone by then, not left above the rows.
    QTRY_COMPARE(roster->findChildren<QWidget *>(QStringLiteral("gradebookRow")).size(), 2);
    QVERIFY(!roster->findChild<ErrorView *>(QStringLiteral("rosterError")));
}

QV_TEST(CoursePageTest)
#include "course_page_test.moc"
