// The mock exams list of a teacher: levels, families and the exams of a pair, against the fake server.
#include "support/qv_test.h"
#include "teacher/listening_editor_page.h"
#include "teacher/mock_exams_admin_page.h"
#include "teacher/mock_exams_fixture.h"
#include "teacher/speaking_tasks_page.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/texts/text_lookup.h"

#include <QLabel>

using namespace teachertest;
using namespace mocktest;

namespace {

// Puts the requested level into each title, so a card shows which request filled it: asking for A2
// gives "Hören A2: Am Bahnhof".
QJsonArray listeningExams(const QString &level)
{
    return {QJsonObject {{"id", 11}, {"title", "Hören " + level + ": Am Bahnhof"}, {"level", level}, {"question_count", 6}},
        QJsonObject {{"id", 12}, {"title", "Hören " + level + ": Im Supermarkt"}, {"level", level}, {"question_count", 4}}};
}

// Opens the page with working answers for both lists and both editors. The lists are requested
// only after a level and a family are chosen, so a test can still replace a list route right after
// building this.
struct AdminEnv : TeacherEnv {
    explicit AdminEnv(const QString &role = QStringLiteral("teacher"), const QString &lang = QStringLiteral("en"))
        : TeacherEnv(role, lang)
    {
        // Answers from the query of each request, unlike the speaking route below, which returns
        // the same B1 exam for every level.
        api.server.on(QStringLiteral("listening_admin_list"), [](const qvtest::FakeApiServer::Request &r) {
            return Reply::ok(listeningExams(r.queryValue(QStringLiteral("level"))));
        });
        api.server.on(QStringLiteral("sprechen_admin_list"),
            Reply::ok(QJsonArray {QJsonObject {{"id", 21}, {"title", "Sprechen B1"}, {"level", "B1"}, {"task_count", 3}}}));
        // These two serve the editors that open when a card is clicked.
        api.server.on(QStringLiteral("listening_admin_questions"), Reply::ok(listeningData(sampleQuestions())));
        api.server.on(QStringLiteral("sprechen_admin_tasks"), Reply::ok(speakingData(sampleTasks())));
        // Pushed last, so that every route is in place before the page can send anything.
        page = push(new MockExamsAdminPage);
    }
    MockExamsAdminPageState *state() const { return page->state(); }
    QWidget *named(const QString &name) const { return shown(page, name); }
    QList<QWidget *> cards() const { return shownAll(page, QStringLiteral("mockExamCard")); }
    // Waits for the widget before clicking, so taps can follow each other directly even when one
    // brings up the target of the next, as a level does for the families. On a timeout it returns
    // without a click.
    void tap(const QString &name)
    {
        QWidget *w = nullptr;
        QTRY_VERIFY((w = named(name)));
        click(w);
    }
    // Titles in card order. Each card needs its title label, so lists whose titles are read this
    // way must come from full card widgets.
    QStringList cardTitles() const
    {
        QStringList out;
        for (QWidget *card : cards())
            out << card->findChild<QLabel *>(QStringLiteral("mockExamTitle"))->text();
        return out;
    }
    // Adds up both list routes, so 0 means that neither kind of exam was asked for.
    int listRequests() const
    {
        return api.server.count(QStringLiteral("listening_admin_list")) + api.server.count(QStringLiteral("sprechen_admin_list"));
    }
    MockExamsAdminPage *page = nullptr;
};

} // namespace

class MockExamsAdminTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensWithCaptionAndLevels();
    void levelThenFamilyThenOtherLevel();
    void familiesWithoutList_data();
    void familiesWithoutList();
    void counts_data();
    void counts();
    void persianDigitsGermanLabels();
    void closingEditorReloads_data();
    void closingEditorReloads();
    void failedListShowsErrorAndRetry_data();
    void failedListShowsErrorAndRetry();
    void emptyListShowsPanel();
    void replacedListDropsLateReply();
    void learnerSeesNoticeAndNothingLeaves();
};

void MockExamsAdminTest::opensWithCaptionAndLevels()
{
    AdminEnv env;
    QTRY_VERIFY(env.named(QStringLiteral("mockLevels")));
    for (const char *level : {"A1", "A2", "B1", "B2", "C1"})
        QVERIFY(env.named(QStringLiteral("mockLevel_") + QLatin1String(level)));
    // Families wait for a level, and the list waits for a family; opening the page alone must send
    // nothing.
    QVERIFY(!env.named(QStringLiteral("mockFamilies")));
    QVERIFY(!env.named(QStringLiteral("mockFamilyPage")));
    QCOMPARE(env.listRequests(), 0);
}

void MockExamsAdminTest::levelThenFamilyThenOtherLevel()
{
    AdminEnv env;
    env.tap(QStringLiteral("mockLevel_B1"));
    QTRY_VERIFY(env.named(QStringLiteral("mockFamilies")));
    // A missing property reads as false, so this holds only if the button really carries the mark.
    QVERIFY(env.named(QStringLiteral("mockLevel_B1"))->property("chosen").toBool());
    // A level alone is not enough to load a list.
    QCOMPARE(env.listRequests(), 0);
    env.tap(QStringLiteral("mockFamily_hoeren"));
    QTRY_COMPARE(env.cards().size(), 2);
    QCOMPARE(env.api.server.last(QStringLiteral("listening_admin_list")).queryValue("level"), QStringLiteral("B1"));
    QCOMPARE(env.cardTitles().value(0), QStringLiteral("Hören B1: Am Bahnhof"));
    // Another level clears the family and its list.
    env.tap(QStringLiteral("mockLevel_A2"));
    QTRY_VERIFY(!env.named(QStringLiteral("mockFamilyPage")));
    QVERIFY(!env.state()->family);
    // The button stays on screen for the new level; only its mark is gone.
    QVERIFY(!env.named(QStringLiteral("mockFamily_hoeren"))->property("chosen").toBool());
    // The family again: a fresh load for A2.
    env.tap(QStringLiteral("mockFamily_hoeren"));
    // A second request shows that the B1 list isn't reused for A2.
    QTRY_COMPARE(env.api.server.count(QStringLiteral("listening_admin_list")), 2);
    QTRY_COMPARE(env.cardTitles().value(0), QStringLiteral("Hören A2: Am Bahnhof"));
    QCOMPARE(env.api.server.last(QStringLiteral("listening_admin_list")).queryValue("level"), QStringLiteral("A2"));
    // Speaking lists its own exams with the same level.
    env.tap(QStringLiteral("mockFamily_sprechen"));
    // The title says B1 because this route's answer is fixed. The level that was really asked for
    // is checked on the request, and it is still A2.
    QTRY_COMPARE(env.cardTitles(), QStringList {QStringLiteral("Sprechen B1")});
    QCOMPARE(env.api.server.last(QStringLiteral("sprechen_admin_list")).queryValue("level"), QStringLiteral("A2"));
}

void MockExamsAdminTest::familiesWithoutList_data()
{
    QTest::addColumn<QString>("family");
    QTest::newRow("lesen") << "lesen";
    QTest::newRow("schreiben") << "schreiben";
}

// Reading and writing have no exam list to load, so the page shows its empty panel without asking
// the server, while the family still counts as chosen.
void MockExamsAdminTest::familiesWithoutList()
{
    QFETCH(QString, family);
    AdminEnv env;
    env.tap(QStringLiteral("mockLevel_B1"));
    env.tap(QStringLiteral("mockFamily_") + family);
    QTRY_VERIFY(env.named(QStringLiteral("mockExamsNone")));
    auto *panel = qobject_cast<MessagePanel *>(env.named(QStringLiteral("mockExamsNone")));
    QCOMPARE(panel->title(), trWeb(QStringLiteral("teacher_mock_exams_none_title")));
    QVERIFY(env.named(QStringLiteral("mockFamily_") + family)->property("chosen").toBool());
    QCOMPARE(env.listRequests(), 0);
}

void MockExamsAdminTest::counts_data()
{
    QTest::addColumn<QJsonObject>("exam");
    QTest::addColumn<QString>("shown");
    // The count comes from question_count, then from task_count, and is 0 when both are missing.
    // If both are present, the 9 is ignored and 3 is shown.
    QTest::newRow("task_count alone") << QJsonObject {{"id", 1}, {"task_count", 4}} << "4";
    QTest::newRow("neither") << QJsonObject {{"id", 1}} << "0";
    QTest::newRow("question_count wins") << QJsonObject {{"id", 1}, {"question_count", 3}, {"task_count", 9}} << "3";
    // A number sent as text is read as a number.
    QTest::newRow("numeric text") << QJsonObject {{"id", 1}, {"question_count", "7"}} << "7";
    // Cut, not rounded: 5.8 gives 5, where rounding would give 6.
    QTest::newRow("fraction cut") << QJsonObject {{"id", 1}, {"question_count", 5.8}} << "5";
    // An array is neither a number nor numeric text, so it counts as 0.
    QTest::newRow("other kind") << QJsonObject {{"id", 1}, {"question_count", QJsonArray {1}}} << "0";
}

void MockExamsAdminTest::counts()
{
    QFETCH(QJsonObject, exam);
    QFETCH(QString, shown);
    AdminEnv env;
    // Replaces the route before the family is chosen, so the first load already gets this single
    // exam.
    env.api.server.on(QStringLiteral("listening_admin_list"), Reply::ok(QJsonArray {exam}));
    env.state()->chooseLevel(QStringLiteral("C1"));
    env.state()->chooseFamily(QStringLiteral("hoeren"));
    QTRY_COMPARE(env.cards().size(), 1);
    QCOMPARE(env.cards().first()->findChild<QLabel *>(QStringLiteral("mockExamCount"))->text(),
        shown + QLatin1Char(' ') + trWeb(QStringLiteral("teacher_mock_exams_task_count_suffix")));
}

void MockExamsAdminTest::persianDigitsGermanLabels()
{
    AdminEnv env(QStringLiteral("teacher"), QStringLiteral("fa"));
    env.state()->chooseLevel(QStringLiteral("B1"));
    env.state()->chooseFamily(QStringLiteral("hoeren"));
    QTRY_COMPARE(env.cards().size(), 2);
    // The first exam has 6 questions, shown as one Persian digit. The space after it rules out a
    // longer number.
    QVERIFY(env.cards().first()->findChild<QLabel *>(QStringLiteral("mockExamCount"))->text().startsWith(QStringLiteral("۶ ")));
    auto *hoeren = qobject_cast<AppButton *>(env.named(QStringLiteral("mockFamily_hoeren")));
    QVERIFY(hoeren);
    // The family name stays German although the interface language is Persian.
    QCOMPARE(hoeren->text(), QStringLiteral("Hören"));
}

void MockExamsAdminTest::closingEditorReloads_data()
{
    QTest::addColumn<QString>("family");
    QTest::newRow("listening") << "hoeren";
    QTest::newRow("speaking") << "sprechen";
}

void MockExamsAdminTest::closingEditorReloads()
{
    QFETCH(QString, family);
    AdminEnv env;
    const QString action = family == QLatin1String("hoeren") ? QStringLiteral("listening_admin_list")
                                                             : QStringLiteral("sprechen_admin_list");
    env.state()->chooseLevel(QStringLiteral("B1"));
    env.state()->chooseFamily(family);
    QTRY_VERIFY(!env.cards().isEmpty());
    // The click goes to the pressable child inside the card, not to the card widget itself.
    click(env.cards().first()->findChild<PressScale *>());
    QWidget *editor = nullptr;
    // The stack shows another page than the list once the editor has been pushed.
    QTRY_VERIFY((editor = env.stack->currentWidget()) != env.page);
    if (family == QLatin1String("hoeren")) {
        auto *listening = qobject_cast<ListeningEditorPage *>(editor);
        QVERIFY(listening);
        // 11 is the id of the first listening exam, as 21 is of the speaking one, so the clicked
        // card opened its own exam.
        QCOMPARE(listening->state()->examId(), 11);
    } else {
        auto *speaking = qobject_cast<SpeakingTasksPage *>(editor);
        QVERIFY(speaking);
        QCOMPARE(speaking->state()->examId(), 21);
    }
    // Still one load while the editor is open, so the second one must come from closing it.
    QCOMPARE(env.api.server.count(action), 1);
    env.stack->pop();
    QTRY_COMPARE(env.api.server.count(action), 2);
}

void MockExamsAdminTest::failedListShowsErrorAndRetry_data()
{
    QTest::addColumn<Reply>("failure");
    QTest::addColumn<int>("view");
    // An answer with an error status shows the failure view; a dropped connection shows the
    // online-only view.
    QTest::newRow("server error") << Reply::fail(QStringLiteral("Kaputt"), 500) << int(ErrorView::Shown::failure);
    QTest::newRow("unreachable") << Reply::drop() << int(ErrorView::Shown::onlineOnly);
}

void MockExamsAdminTest::failedListShowsErrorAndRetry()
{
    QFETCH(Reply, failure);
    QFETCH(int, view);
    AdminEnv env;
    env.api.server.on(QStringLiteral("listening_admin_list"), failure);
    env.state()->chooseLevel(QStringLiteral("B1"));
    env.state()->chooseFamily(QStringLiteral("hoeren"));
    ErrorView *error = nullptr;
    QTRY_VERIFY((error = shown<ErrorView>(env.page, {})));
    QCOMPARE(int(error->shown()), view);
    // A failed load must not look like a family without exams.
    QVERIFY(!env.named(QStringLiteral("mockExamsNone")));
    // The route is repaired before the click, so the retry succeeds with the level and family
    // chosen earlier.
    env.api.server.on(QStringLiteral("listening_admin_list"), Reply::ok(listeningExams(QStringLiteral("B1"))));
    QWidget *retry = nullptr;
    // Takes the child named retry if there is one, otherwise the first AppButton in the error
    // view.
    QTRY_VERIFY((retry = error->findChild<QWidget *>(QStringLiteral("retry")))
        || (retry = error->findChild<AppButton *>()));
    click(retry);
    QTRY_COMPARE(env.cards().size(), 2);
    QVERIFY(!shown<ErrorView>(env.page, {}));
}

// A successful answer with no exams leads to the panel, not to an error.
void MockExamsAdminTest::emptyListShowsPanel()
{
    AdminEnv env;
    env.api.server.on(QStringLiteral("sprechen_admin_list"), Reply::ok(QJsonArray()));
    env.state()->chooseLevel(QStringLiteral("A1"));
    env.state()->chooseFamily(QStringLiteral("sprechen"));
    QTRY_VERIFY(env.named(QStringLiteral("mockExamsNone")));
    QVERIFY(!shown<ErrorView>(env.page, {}));
}

void MockExamsAdminTest::replacedListDropsLateReply()
{
    AdminEnv env;
    // The request arrives and is counted, but its answer waits until releaseHeld() is called.
    env.api.server.on(QStringLiteral("listening_admin_list"), Reply::ok(listeningExams(QStringLiteral("B1"))).heldBack());
    env.state()->chooseLevel(QStringLiteral("B1"));
    env.state()->chooseFamily(QStringLiteral("hoeren"));
    // The request has to be at the server before the family changes, or there would be no late
    // answer to test.
    QTRY_COMPARE(env.api.server.count(QStringLiteral("listening_admin_list")), 1);
    // A QPointer turns null when its object is destroyed, which makes the end of the old list
    // visible.
    QPointer<MockFamilyPageState> replaced(env.state()->familyList());
    env.state()->chooseFamily(QStringLiteral("sprechen"));
    QTRY_COMPARE(env.cardTitles(), QStringList {QStringLiteral("Sprechen B1")});
    // The replaced list goes with its request, so its answer has nothing to fill.
    QTRY_VERIFY(!replaced);
    // Exactly one answer was waiting, and it goes out only after the list it was meant for is
    // gone.
    QCOMPARE(env.api.server.releaseHeld(), 1);
    // Choosing the same family again loads it again, from 1 request to 2. That round trip also
    // gives the late answer time to arrive before the titles are compared once more.
    env.state()->chooseFamily(QStringLiteral("sprechen"));
    QTRY_COMPARE(env.api.server.count(QStringLiteral("sprechen_admin_list")), 2);
    QTRY_COMPARE(env.cardTitles(), QStringList {QStringLiteral("Sprechen B1")});
}

void MockExamsAdminTest::learnerSeesNoticeAndNothingLeaves()
{
    AdminEnv env(QStringLiteral("student"));
    QTRY_VERIFY(env.named(QStringLiteral("notTeacherNotice")));
    QVERIFY(!env.named(QStringLiteral("mockLevels")));
    // A learner has no buttons to press, so the state is called directly: it has to refuse by
    // itself, not just through hidden widgets.
    env.state()->chooseLevel(QStringLiteral("B1"));
    env.state()->chooseFamily(QStringLiteral("hoeren"));
    // Lets queued work run first; otherwise a count of 0 could only mean that a request had not
    // started yet.
    QCoreApplication::processEvents();
    QCOMPARE(env.listRequests(), 0);
}

// The Q_OBJECT class is defined in this source file, so its moc output is included right after.
QV_TEST(MockExamsAdminTest)
#include "mock_exams_admin_test.moc"
