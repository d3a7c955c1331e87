// The teacher hub against the fake server: its figures, its tiles and their badges, the loads
// and reloads; and the gate of every teacher tool screen.
#include "support/qv_test.h"
#include "teacher/partner_rooms_page.h"
#include "teacher/suggest_question_page.h"
#include "teacher/teacher_analytics_page.h"
#include "teacher/teacher_courses_page.h"
#include "teacher/teacher_fixture.h"
#include "teacher/teacher_pages.h"
#include "teacher/teacher_profile_editor_page.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/press_controls.h"
#include "ui/texts/text_lookup.h"

#include <QLabel>

using namespace teachertest;

namespace {

// Drives a real hub page against a scripted server and reads the outcome back from its named
// widgets. HubEnv sets routes for the three calls of a load, then open() builds and pushes the
// page; a test that wants other answers for the first load sets them between the two. Progress is
// followed by counting the requests the server has seen since set-up, so each wait names a running
// total. The gate test reuses HubEnv with a student role to show that tool screens stay silent
// until the role changes.
struct HubEnv : TeacherEnv {
    // The base constructor runs first, so the user is signed in and the window shown before these
    // routes exist. No page is there yet to ask for them. The defaults describe a teacher with no
    // courses, no pending work and no mock exams.
    explicit HubEnv(const QJsonArray &courses = {}, const QString &role = QStringLiteral("teacher"),
        const QString &lang = QStringLiteral("en"))
        : TeacherEnv(role, lang)
    {
        // A later on() for the same action replaces this answer, which is how tests change the
        // server between two loads.
        api.server.on(QStringLiteral("my_courses"), myCourses(courses));
        api.server.on(QStringLiteral("teacher_pending_count"), Reply::ok(QJsonObject {}));
        // An empty list keeps the mock exams tile hidden, so tests that expect the tile must set a
        // list with an entry.
        api.server.on(QStringLiteral("listening_admin_list"), Reply::ok(QJsonArray {}));
    }
    // Call this before any of the readers below: they go through hub, which is null until now. The
    // stack holds the page and the base destructor deletes it, so hub must not be deleted by a
    // test.
    TeacherHubPage *open()
    {
        hub = push(new TeacherHubPage);
        return hub;
    }
    // Waits until the full load of the hub has answered (its third call).
    void waitLoaded(int loads = 1)
    {
        // The total counts from set-up, not from the last wait: after the first load and one
        // refresh the caller passes 2. This action comes last in a load, so the two calls before
        // it have been answered once it is seen, while its own answer may still be under way.
        QTRY_COMPARE(api.server.count(QStringLiteral("listening_admin_list")), loads);
        QTRY_VERIFY(hub->findChild<QWidget *>(QStringLiteral("hubTiles")));
    }
    QString figure(const char *name) const
    {
        // A missing tile or value reads as an empty string, so a wrong name shows up as a failed
        // comparison with the expected text instead of a null access.
        auto *tile = hub->findChild<QWidget *>(QLatin1String(name));
        auto *value = tile ? tile->findChild<ClampedText *>(QStringLiteral("value")) : nullptr;
        return value ? value->text() : QString();
    }
    QStringList figures() const
    {
        // The order matters: figures() takes the first three by position and leaves the reviews
        // figure to pendingReviews().
        return { figure("hubActiveCourses"), figure("hubAcceptedStudents"), figure("hubPendingRequests"),
            figure("hubPendingReviews") };
    }
    QStringList tileNames() const
    {
        QStringList out;
        // The object name sits on the PressScale inside the card, not on the card. It is the same
        // widget that badge() and subtitle() find by name.
        for (auto *tile : hub->findChildren<GridTileCard *>())
            out << tile->findChild<PressScale *>()->objectName();
        return out;
    }
    // The badge of a tile, or empty without one.
    QString badge(const char *name) const
    {
        // A tile without a pill and a tile that is not there both read as empty, so an empty badge
        // alone says nothing about the tile being shown.
        auto *tile = hub->findChild<QWidget *>(QLatin1String(name));
        auto *pill = tile ? tile->findChild<StatPill *>(QStringLiteral("count")) : nullptr;
        return pill ? pill->text() : QString();
    }
    QString subtitle(const char *name) const
    {
        auto *tile = hub->findChild<QWidget *>(QLatin1String(name));
        auto *text = tile ? tile->findChild<ClampedText *>(QStringLiteral("subtitle")) : nullptr;
        return text ? text->text() : QString();
    }
    TeacherHubPage *hub = nullptr;
};

} // namespace

// Qt Test runs each private slot as a test and first calls the slot of the same name ending in
// _data to fill its rows, so the two names must stay paired. Every test here builds its own
// HubEnv, so request counts start from zero for each row.
class TeacherHubTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void figures_data();
    void figures();
    void activeCourseCount_data();
    void activeCourseCount();
    void pendingReviews_data();
    void pendingReviews();
    void mockExamTile();
    void failedPendingCountKeepsFigure();
    void failedCoursesStopTheLoad();
    void headingAndLanguage_data();
    void headingAndLanguage();
    void closingCoursesReloads();
    void olderLoadChangesNothing();
    void tilesInOrder();
    void refreshButtonAndF5();
};

void TeacherHubTest::figures_data()
{
    QTest::addColumn<QJsonArray>("courses");
    QTest::addColumn<QStringList>("figures"); // active, accepted, pending requests
    QTest::addColumn<QString>("badge");
    QTest::addColumn<bool>("countSubtitle");
    QTest::newRow("no courses") << QJsonArray {} << QStringList { "0", "0", "0" } << "" << false;
    // The draft's 4 accepted students are left out and its 2 requests are counted. With no active
    // course the subtitle stays the general one.
    QTest::newRow("one draft course adds to the requests only")
        << QJsonArray { courseMap(3, "draft", { { "accepted_count", 4 }, { "pending_count", 2 } }) }
        << QStringList { "0", "0", "2" } << "2" << false;
    // Two active courses give 2. Accepted is 5 plus the text "3", so 8, without the archived 9.
    // Requests add up over every status: 1, then null as 0, then 4, so 5. The row thus also covers
    // numbers sent as text and as null.
    QTest::newRow("active and archived") << QJsonArray { courseMap(1, "active",
                                                             { { "accepted_count", 5 }, { "pending_count", 1 } }),
        courseMap(2, "active", { { "accepted_count", "3" }, { "pending_count", QJsonValue() } }),
        courseMap(3, "archived", { { "accepted_count", 9 }, { "pending_count", 4 } }) }
                                         << QStringList { "2", "8", "5" } << "5" << true;
}

void TeacherHubTest::figures()
{
    QFETCH(QJsonArray, courses);
    QFETCH(QStringList, figures);
    QFETCH(QString, badge);
    QFETCH(bool, countSubtitle);
    HubEnv env(courses);
    env.open();
    env.waitLoaded();
    // The fourth figure, pending reviews, comes from another call and is cut off here.
    QCOMPARE(env.figures().mid(0, 3), figures);
    // The badge repeats the pending requests. A row with no requests expects an empty badge, not
    // "0".
    QCOMPARE(env.badge("hubCoursesLink"), badge);
    // With an active course the subtitle is the count and a suffix, such as "2" and the suffix
    // text; with none it is the fixed subtitle.
    QCOMPARE(env.subtitle("hubCoursesLink"),
        countSubtitle ? figures.first() + QLatin1Char(' ') + trWeb("teacher_hub_courses_count_suffix")
                      : trWeb("teacher_hub_courses_subtitle"));
    // The calls go in their order, without query fields of their own.
    const auto requests = env.api.server.requests();
    QStringList order;
    for (const auto &r : requests)
        order << r.action;
    // Comparing the whole list proves the order and also that the load sends nothing besides these
    // three calls.
    QCOMPARE(order, (QStringList { "my_courses", "teacher_pending_count", "listening_admin_list" }));
    QVERIFY(!env.api.server.last("my_courses").query.hasQueryItem("teacher_id"));
}

void TeacherHubTest::activeCourseCount_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<int>("active");
    QTest::addColumn<QString>("subtitle");
    QTest::newRow("en one") << "en" << 1 << "1 active course";
    QTest::newRow("en two") << "en" << 2 << "2 active courses";
    QTest::newRow("de one") << "de" << 1 << "1 aktiver Kurs";
    QTest::newRow("de two") << "de" << 2 << "2 aktive Kurse";
    // The empty text is a marker: the test builds the Persian subtitle itself, because the rows
    // are made before HubEnv has set the language that trWeb() reads.
    QTest::newRow("fa one: one form after numbers") << "fa" << 1 << "";
}

void TeacherHubTest::activeCourseCount()
{
    QFETCH(QString, lang);
    QFETCH(int, active);
    QFETCH(QString, subtitle);
    QJsonArray courses;
    // The ids run from 1, so the courses are distinct and the count cannot shrink through equal
    // ids.
    for (int i = 1; i <= active; ++i)
        courses << courseMap(i, "active");
    HubEnv env(courses, QStringLiteral("teacher"), lang);
    env.open();
    env.waitLoaded();
    // Done after HubEnv is built, so the suffix is looked up in Persian. The digit is the Persian
    // one, as the hub shows numbers in that language.
    if (subtitle.isEmpty())
        subtitle = QStringLiteral("۱ ") + trWeb("teacher_hub_courses_count_suffix");
    QCOMPARE(env.subtitle("hubCoursesLink"), subtitle);
    // The figure's label under the number agrees with it.
    auto *figure = env.hub->findChild<QWidget *>("hubActiveCourses");
    QVERIFY(figure);
    auto *label = figure->findChild<ClampedText *>(QStringLiteral("label"));
    QVERIFY(label);
    // Singular and plural must agree in both places: for "1 active course" the label has to be
    // "active course". The leading space makes the match start at a whole word.
    QVERIFY2(subtitle.endsWith(QLatin1Char(' ') + label->text()), qPrintable(label->text()));
}

void TeacherHubTest::pendingReviews_data()
{
    QTest::addColumn<QJsonObject>("counts");
    QTest::addColumn<QString>("figure");
    // The figure is the sum of the kinds the server names, 2 + 1 = 3; a kind that is absent adds
    // nothing.
    QTest::newRow("2, 1 and nothing") << QJsonObject { { "sprechen", 2 }, { "writing", 1 } } << "3";
    // The text "2" counts as 2, so with 0 and the 4 open homeworks the sum is 6.
    QTest::newRow("texts count too") << QJsonObject { { "sprechen", "2" }, { "writing", 0 }, { "homework_open", 4 } }
                                     << "6";
    QTest::newRow("none") << QJsonObject {} << "0";
}

void TeacherHubTest::pendingReviews()
{
    QFETCH(QJsonObject, counts);
    QFETCH(QString, figure);
    HubEnv env;
    // Replaces the empty answer from HubEnv, and has to come before open(), since the page loads
    // once it is shown to a teacher.
    env.api.server.on("teacher_pending_count", Reply::ok(counts));
    env.open();
    env.waitLoaded();
    QTRY_COMPARE(env.figure("hubPendingReviews"), figure);
    // Zero is shown as a figure but never as a badge.
    QCOMPARE(env.badge("hubReviewsLink"), figure == QLatin1String("0") ? QString() : figure);
}

void TeacherHubTest::mockExamTile()
{
    HubEnv env;
    env.open();
    env.waitLoaded();
    QVERIFY(!env.tileNames().contains("hubMockExamsLink"));
    // The state is checked beside the tile, so a tile that is merely not built yet cannot pass for
    // a hidden one.
    QVERIFY(!env.hub->state()->mockExamsAvailable);
    env.api.server.on(
        "listening_admin_list", Reply::ok(QJsonArray { QJsonObject { { "id", 1 }, { "title", "Hören A2" } } }));
    // Loads directly through the state, without a click, so the test holds the task and can ask
    // whether it has finished.
    auto again = env.hub->state()->load();
    QTRY_VERIFY(env.hub->state()->mockExamsAvailable);
    QTRY_VERIFY(env.tileNames().contains("hubMockExamsLink"));
    // Anything but a list with an entry hides it again; a failure keeps what was known.
    env.api.server.on("listening_admin_list", Reply::fail("x", 500));
    auto failing = env.hub->state()->load();
    // Third load: one from open(), one that found the exam, and this failing one. The count shows
    // that the failing answer was really asked for.
    QTRY_COMPARE(env.api.server.count("listening_admin_list"), 3);
    // Wait for the end of the load before looking at the flag. It is true already, so an earlier
    // look would pass without the failure having been handled.
    QTRY_VERIFY(failing.isReady());
    QVERIFY(env.hub->state()->mockExamsAvailable);
    // An object wrapping a filled list is still not a list, so the flag falls back to false
    // although there is an entry inside.
    env.api.server.on("listening_admin_list", Reply::ok(QJsonObject { { "items", QJsonArray { 1 } } }));
    auto map = env.hub->state()->load();
    QTRY_VERIFY(map.isReady());
    QVERIFY(!env.hub->state()->mockExamsAvailable);
}

void TeacherHubTest::failedPendingCountKeepsFigure()
{
    HubEnv env;
    env.api.server.on("teacher_pending_count", Reply::ok(QJsonObject { { "writing", 4 } }));
    env.open();
    env.waitLoaded();
    // The figure must stand at 4 before the failure, otherwise keeping it could not be told from
    // never having had it.
    QTRY_COMPARE(env.figure("hubPendingReviews"), QStringLiteral("4"));
    env.api.server.on("teacher_pending_count", Reply::fail("kaputt", 500));
    auto again = env.hub->state()->load();
    QTRY_VERIFY(again.isReady());
    // The load went on to the exams and kept the figure.
    QCOMPARE(env.api.server.count("listening_admin_list"), 2);
    QCOMPARE(env.figure("hubPendingReviews"), QStringLiteral("4"));
    QVERIFY(!env.hub->findChild<ErrorView *>());
}

void TeacherHubTest::failedCoursesStopTheLoad()
{
    HubEnv env;
    env.api.server.on("my_courses", Reply::fail("kaputt", 500));
    env.open();
    // waitLoaded() cannot be used here, because a load that fails on its first call never reaches
    // the third.
    QTRY_VERIFY(env.hub->findChild<ErrorView *>("hubError"));
    // Both counts are zero because the load ends at the failed course list; the later calls are
    // not sent.
    QCOMPARE(env.api.server.count("teacher_pending_count"), 0);
    QCOMPARE(env.api.server.count("listening_admin_list"), 0);
    // The retry loads; a later failure keeps the figures and shows no error.
    env.api.server.on("my_courses", myCourses({ courseMap(1) }));
    auto retry = env.hub->state()->load();
    // The default total of 1 is right although this is the second load: the first one never got as
    // far as the counted call.
    env.waitLoaded();
    QCOMPARE(env.figure("hubActiveCourses"), QStringLiteral("1"));
    env.api.server.on("my_courses", Reply::fail("kaputt", 500));
    auto failing = env.hub->state()->load();
    QTRY_VERIFY(failing.isReady());
    // Still the one call from the retry, so the failing load stopped at the courses again.
    QCOMPARE(env.api.server.count("teacher_pending_count"), 1);
    // The error view is for a hub with nothing to show. Once figures have been loaded, a failure
    // leaves them in place.
    QVERIFY(!env.hub->findChild<ErrorView *>());
    QCOMPARE(env.figure("hubActiveCourses"), QStringLiteral("1"));
}

void TeacherHubTest::headingAndLanguage_data()
{
    QTest::addColumn<QJsonObject>("user");
    QTest::addColumn<QString>("heading"); // after the title
    QTest::addColumn<QString>("lang");
    QTest::newRow("name and language") << QJsonObject { { "name", "Frau Weber" }, { "teach_lang", "de" } }
                                       << " — Frau Weber"
                                       << "de";
    // With no name the dash after the title remains, so the expected heading ends in " — ".
    QTest::newRow("no name, no language") << QJsonObject {} << " — "
                                          << "";
    QTest::newRow("empty language") << QJsonObject { { "name", "Ali" }, { "teach_lang", "" } } << " — Ali"
                                    << "";
}

void TeacherHubTest::headingAndLanguage()
{
    QFETCH(QJsonObject, user);
    QFETCH(QString, heading);
    QFETCH(QString, lang);
    HubEnv env;
    // The row's map replaces the whole signed-in user, so the id and the teacher role must be put
    // back, or the gate would hide the content. This happens before open(), so the page is built
    // for this user.
    user.insert("id", 7);
    user.insert("role", "teacher");
    AppState::instance().setUserAndNotify(user);
    env.open();
    env.waitLoaded();
    QCOMPARE(env.hub->findChild<QLabel *>("hubHeading")->text(), trWeb("teacher_dash_page_title") + heading);
    auto *chip = env.hub->findChild<LearnLangChip *>("hubTeachLang");
    // An empty language in the row means no chip at all, for an absent teach_lang as well as for
    // an empty one.
    QCOMPARE(chip != nullptr, !lang.isEmpty());
    if (chip)
        QCOMPARE(chip->code(), lang);
}

void TeacherHubTest::closingCoursesReloads()
{
    HubEnv env;
    env.open();
    env.waitLoaded();
    QCOMPARE(env.figure("hubActiveCourses"), QStringLiteral("0"));
    click(env.hub->findChild<QWidget *>("hubCoursesLink"));
    TeacherCoursesPage *courses = nullptr;
    // The assignment is repeated on every try until the cast succeeds, and leaves the pointer
    // ready for use below.
    QTRY_VERIFY((courses = qobject_cast<TeacherCoursesPage *>(env.stack->currentWidget())));
    // The list asks for my_courses too. Its answer must be in before the route changes, so that
    // the new course can reach the hub through its own reload and nothing else.
    QTRY_VERIFY(courses->state()->courses);
    // A course is created meanwhile; the hub learns of it when the list closes.
    env.api.server.on(
        "my_courses", myCourses({ courseMap(30, "active", { { "accepted_count", 0 }, { "pending_count", 1 } }) }));
    env.stack->closePage(courses);
    // Counts the exams call rather than my_courses, which the course list has also sent.
    env.waitLoaded(2);
    QTRY_COMPARE(env.figure("hubActiveCourses"), QStringLiteral("1"));
    QCOMPARE(env.figure("hubPendingRequests"), QStringLiteral("1"));
    QCOMPARE(env.badge("hubCoursesLink"), QStringLiteral("1"));
}

void TeacherHubTest::olderLoadChangesNothing()
{
    HubEnv env({ courseMap(1) });
    env.open();
    env.waitLoaded();
    // A load asked before a course was created answers after the newer one.
    env.api.server.enqueue("my_courses", myCourses({ courseMap(1) }).heldBack());
    env.api.server.enqueue("my_courses", myCourses({ courseMap(1), courseMap(2) }));
    auto older = env.hub->state()->load();
    // The older request must have reached the server before the newer load starts, or the two
    // would take each other's answer.
    QTRY_COMPARE(env.api.server.count("my_courses"), 2);
    auto newer = env.hub->state()->load();
    QTRY_VERIFY(newer.isReady());
    QCOMPARE(env.figure("hubActiveCourses"), QStringLiteral("2"));
    // Exactly one answer was waiting. Released now, it tells of one course while the hub already
    // shows two.
    QCOMPARE(env.api.server.releaseHeld(), 1);
    QTRY_VERIFY(older.isReady());
    QCOMPARE(env.figure("hubActiveCourses"), QStringLiteral("2"));
    // The older load stopped there: no further calls of its own.
    QCOMPARE(env.api.server.count("teacher_pending_count"), 2);
}

void TeacherHubTest::tilesInOrder()
{
    HubEnv env;
    env.api.server.on("listening_admin_list", Reply::ok(QJsonArray { QJsonObject { { "id", 1 } } }));
    env.open();
    env.waitLoaded();
    // All nine tiles in display order, with the mock exams tile in its place after the reviews.
    QStringList expected { "hubProfileLink", "hubCoursesLink", "hubReviewsLink", "hubMockExamsLink", "hubSuggestLink", "hubClipsLink",
        "hubLiveQuizLink", "hubAnalyticsLink", "hubRoomsLink" };
    // The mock exams tile follows the load's last answer, which may still be on its way.
    QTRY_COMPARE(env.tileNames(), expected);
    // The live class tile's texts are app texts; the others the web texts.
    auto *live = env.hub->findChild<QWidget *>("hubLiveQuizLink");
    QCOMPARE(live->findChild<ClampedText *>("title")->text(), textFor("live_host_title"));
    QCOMPARE(env.subtitle("hubRoomsLink"), trWeb("teacher_hub_sp_rooms_subtitle"));
}

void TeacherHubTest::refreshButtonAndF5()
{
    HubEnv env;
    env.open();
    env.waitLoaded();
    auto *button = env.hub->findChild<IconButton *>("hubRefresh");
    QVERIFY(button && button->isVisible());
    click(button);
    // The total is 2 after the click and 3 after F5, so each of them starts one full load.
    env.waitLoaded(2);
    // The key goes to the hub itself, so it gets the focus first.
    env.hub->setFocus();
    QTest::keyClick(env.hub, Qt::Key_F5);
    env.waitLoaded(3);
    // For anyone else the button goes with the content, and F5 sends nothing.
    env.signIn(QStringLiteral("student"));
    QTRY_VERIFY(env.hub->findChild<QWidget *>("notTeacherNotice"));
    // The same button object is still there, only hidden, so the pointer taken earlier can be
    // used.
    QVERIFY(!button->isVisible());
    QTest::keyClick(env.hub, Qt::Key_F5);
    // Gives a request that might have been sent the time to arrive; without this wait the
    // unchanged count would prove nothing.
    QVERIFY(env.api.server.waitDelivered());
    QCOMPARE(env.api.server.count("my_courses"), 3);
}

// ---------------------------------------------------------------- the gate of the tool screens

class TeacherToolsGateTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void learnerSendsNothing_data();
    void learnerSendsNothing();
};

void TeacherToolsGateTest::learnerSendsNothing_data()
{
    QTest::addColumn<int>("page");
    // The first call the screen makes once it may load. Actions without a route in HubEnv get the
    // default answer of TeacherEnv.
    QTest::addColumn<QString>("firstAction");
    QTest::newRow("hub") << 0 << "my_courses";
    QTest::newRow("analytics") << 1 << "teacher_analytics";
    QTest::newRow("profile") << 2 << "teacher_profile";
    QTest::newRow("suggestions") << 3 << "categories";
    QTest::newRow("rooms") << 4 << "admin_video_calls_overview";
}

void TeacherToolsGateTest::learnerSendsNothing()
{
    QFETCH(int, page);
    QFETCH(QString, firstAction);
    HubEnv env({}, QStringLiteral("student"));
    QWidget *shown = nullptr;
    // The rows carry a number because each screen is a class of its own and has to be built here,
    // after the student is signed in. The numbers must match the rows above.
    switch (page) {
    case 0:
        shown = env.push(new TeacherHubPage);
        break;
    case 1:
        shown = env.push(new TeacherAnalyticsPage);
        break;
    case 2:
        shown = env.push(new TeacherProfileEditorPage);
        break;
    case 3:
        shown = env.push(new SuggestQuestionPage);
        break;
    default:
        shown = env.push(new PartnerRoomsPage);
        break;
    }
    QTRY_VERIFY(shown->findChild<QWidget *>("notTeacherNotice"));
    QVERIFY(env.api.server.waitDelivered());
    // The total over all actions must be zero, so a call other than the first one would be noticed
    // too.
    QCOMPARE(env.api.server.requests().size(), 0);
    // The same user becomes a teacher: the screen shows its content and loads.
    env.signIn(QStringLiteral("teacher"));
    // The page was not built again: the change of user alone makes it load, and it asks for its
    // first action once.
    QTRY_COMPARE(env.api.server.count(firstAction), 1);
    QTRY_VERIFY(!shown->findChild<QWidget *>("notTeacherNotice"));
}

// The moc include has to stay below the classes, since classes with Q_OBJECT in a source file get
// their generated code from it.
QV_TEST(TeacherHubTest)
QV_TEST(TeacherToolsGateTest)
#include "teacher_hub_test.moc"
