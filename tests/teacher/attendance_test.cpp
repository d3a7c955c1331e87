// The attendance tab (sessions, marks, points, resets) and the roll call against the fake server.
#include "support/qv_test.h"
#include "teacher/attendance_tab.h"
#include "teacher/dash_controls.h"
#include "teacher/roll_call_page.h"
#include "teacher/teacher_fixture.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/texts/text_lookup.h"

#include <QLabel>

using namespace teachertest;

namespace {

// An empty note leaves the key out instead of sending an empty string. The date goes through
// unchanged, so a test can pass one with a time or without leading zeros.
QJsonObject session(int id, const QString &date, const QString &note = {}, int present = 0, int absent = 0)
{
    QJsonObject s {{"id", id}, {"session_date", date}, {"present_count", present}, {"absent_count", absent}};
    if (!note.isEmpty())
        s.insert("note", note);
    return s;
}

// The defaults describe a student nobody has marked yet: status and record_id are null, not
// missing. The record id matters to the tests because it becomes part of the points field's key.
QJsonObject rosterRow(int student, const QString &name, QJsonValue status = QJsonValue::Null, int points = 0,
    QJsonValue record = QJsonValue::Null, const QString &level = {})
{
    return {{"student_id", student}, {"name", name}, {"status", status}, {"points", points}, {"record_id", record},
        {"level", level}};
}

// Opens the tab and waits for its first session list. One attendance_session_list request is
// therefore already counted when a test body starts, which is why tests that expect a reload wait
// for 2.
struct AttEnv : TeacherEnv {
    explicit AttEnv(const QJsonArray &sessions = {session(1, "2026-02-20 18:00:00"), session(2, "2026-02-27")})
    {
        // Registered before the tab exists, because the tab loads its sessions without being
        // asked.
        api.server.on("attendance_session_list", Reply::ok(sessions));
        tab = new AttendanceTab(courseMap(12));
        stack->push(tab);
        QTRY_VERIFY(tab->state()->sessions.has_value());
    }
    // The roster handler has to be set before this call. It is meant for a session that is not
    // open yet, since toggleSession() on the open one collapses it.
    void expand(qint64 id)
    {
        auto toggling = tab->state()->toggleSession(id);
        QTRY_VERIFY(tab->state()->expandedRoster.has_value());
    }
    // Matches the student part of the key and ignores the record part, so the same call finds the
    // field as "pts42-501" before a reset and as "pts42-null" after it. The closing dash keeps
    // student 4 from matching "pts41-". Null means that the student has no row at the moment.
    AttendancePointsField *pointsOf(qint64 student) const
    {
        for (AttendancePointsField *f : tab->pointsFields())
            if (f->key().startsWith(QStringLiteral("pts") + QString::number(student) + QLatin1Char('-')))
                return f;
        return nullptr;
    }
    AttendanceTab *tab = nullptr;
};

// Selecting everything first makes the insertion replace the old text, so typing "12" after "1"
// leaves "12" and not "112".
void typeInto(DashTextField *field, const QString &text)
{
    field->selectAll();
    field->insertPlainText(text);
}

} // namespace

// Each test builds its own environment with its own server, so request counts start afresh. Where
// the order of replies matters, a reply is held back and released by the test instead of relying
// on timing.
class AttendanceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sessionDates();
    void newSessionNote_data();
    void newSessionNote();
    void takeAttendanceDatesToday();
    void markSendsEvenWhenSelected();
    void pointsField();
    void pointsDebounce_data();
    void pointsDebounce();
    void pendingPointsSentWhenRowGoes();
    void resetEmptiesPoints();
    void staleRosterDropped();
    void markForOtherSessionChangesNothing();
    void deleteSession_data();
    void deleteSession();
    void failedFirstLoadShowsRetry();
    void olderSessionsReplyDropped();
};

// A date with a time is cut to its day, while "2024-5-1" is shown just as it was sent, without
// added zeros.
void AttendanceTest::sessionDates()
{
    AttEnv env({session(1, "2024-05-01 10:00:00", "Kapitel 3"), session(2, "2024-5-1")});
    const auto dates = env.tab->findChildren<QLabel *>("sessionDate");
    QCOMPARE(dates.size(), 2);
    QCOMPARE(dates.at(0)->text(), QStringLiteral("2024-05-01"));
    QCOMPARE(dates.at(1)->text(), QStringLiteral("2024-5-1"));
    // Only the first session has a note, so this lookup by name can find no other.
    QCOMPARE(env.tab->findChild<QLabel *>("sessionNote")->text(), QStringLiteral("Kapitel 3"));
    QCOMPARE(env.api.server.last("attendance_session_list").queryValue("teacher_id"), QStringLiteral("7"));
    QCOMPARE(env.api.server.last("attendance_session_list").queryValue("course_id"), QStringLiteral("12"));
}

// Undefined is what QJsonObject::value() gives for a missing key, so the blank row expects no note
// key in the request at all, neither null nor an empty string.
void AttendanceTest::newSessionNote_data()
{
    QTest::addColumn<QString>("note");
    QTest::addColumn<QJsonValue>("sent");
    QTest::newRow("blank") << "   " << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("padded") << "  Kapitel 4 " << QJsonValue("Kapitel 4");
}

void AttendanceTest::newSessionNote()
{
    QFETCH(QString, note);
    QFETCH(QJsonValue, sent);
    AttEnv env;
    env.api.server.on("attendance_session_create", Reply::ok(QJsonObject {{"id", 3}}));
    env.tab->state()->sessionDate = QStringLiteral("2026-03-04");
    env.tab->state()->note = note;
    click(env.tab->findChild<AppButton *>("newSession"));
    // The first list request came from opening the tab; the second shows that creating a session
    // reloads the list. The create request is then already in the log and can be read.
    QTRY_COMPARE(env.api.server.count("attendance_session_list"), 2);
    const QJsonObject body = env.api.server.last("attendance_session_create").json();
    QCOMPARE(body.value("session_date").toString(), QStringLiteral("2026-03-04"));
    QCOMPARE(body.value("course_id"), QJsonValue(12));
    QCOMPARE(body.value("note"), sent);
    QVERIFY(env.tab->state()->note.isEmpty());
}

// The date chosen in the form is set to 2020-01-01 on purpose: this button has to ignore it and
// create the session for the current day.
void AttendanceTest::takeAttendanceDatesToday()
{
    AttEnv env;
    env.api.server.on("attendance_session_create", Reply::ok(QJsonObject {{"id", 33}}));
    env.tab->state()->sessionDate = QStringLiteral("2020-01-01");
    qint64 opened = 0;
    QString title;
    // Stands in for opening the roll call page: it records its arguments and ends at once, so the
    // list reload that follows can be waited for below.
    env.tab->state()->openRollCall = [&](qint64 id, QString t) -> QCoro::Task<void> {
        opened = id;
        title = t;
        co_return;
    };
    click(env.tab->findChild<AppButton *>("takeAttendance"));
    // 33 is the id from the create answer, so the roll call is opened for the session just made.
    QTRY_COMPARE(opened, qint64(33));
    QCOMPARE(title, QStringLiteral("Deutsch A2 Abendkurs"));
    QCOMPARE(env.api.server.last("attendance_session_create").json().value("session_date").toString(),
        formatIsoDate(QDate(2026, 3, 1)));
    QTRY_COMPARE(env.api.server.count("attendance_session_list"), 2);
}

// Pressing the mark a student already has still sends it, together with the points held in the
// row, and then reloads the session list for its counts.
void AttendanceTest::markSendsEvenWhenSelected()
{
    AttEnv env;
    env.api.server.on("attendance_roster", Reply::ok(QJsonArray {rosterRow(41, "Ali", "present", 3, 500)}));
    env.api.server.on("attendance_mark", Reply::ok(QJsonObject {{"status", "present"}, {"points", 3}, {"record_id", 500}}));
    env.expand(1);
    auto *present = env.tab->findChild<QAbstractButton *>("markPresent");
    // Checks the starting point: without a selected button the test would only cover an ordinary
    // first mark.
    QVERIFY(present->property("selected").toBool());
    click(present);
    QTRY_COMPARE(env.api.server.count("attendance_mark"), 1);
    const QJsonObject body = env.api.server.last("attendance_mark").json();
    QCOMPARE(body.value("status").toString(), QStringLiteral("present"));
    QCOMPARE(body.value("points"), QJsonValue(3));
    QCOMPARE(body.value("session_id"), QJsonValue(1));
    QCOMPARE(env.api.server.last("attendance_mark").queryValue("teacher_id"), QStringLiteral("7"));
    QTRY_COMPARE(env.api.server.count("attendance_session_list"), 2);
}

// Ali has no status, so his points cannot be edited; Sara is marked absent, which is enough to
// enable hers. Her 0 points appear as an empty field, not as "0".
void AttendanceTest::pointsField()
{
    AttEnv env;
    env.api.server.on("attendance_roster",
        Reply::ok(QJsonArray {rosterRow(41, "Ali"), rosterRow(42, "Sara", "absent", 0, 501)}));
    env.expand(1);
    QVERIFY(!env.pointsOf(41)->field()->isEnabled());
    QVERIFY(env.pointsOf(42)->field()->isEnabled());
    QVERIFY(env.pointsOf(42)->field()->text().isEmpty());
    QCOMPARE(env.pointsOf(42)->key(), QStringLiteral("pts42-501"));
    QCOMPARE(env.pointsOf(41)->key(), QStringLiteral("pts41-null"));
}

// Text that is no number counts as 0, while a minus sign is kept. Three edits in a row give one
// value, that of the last.
void AttendanceTest::pointsDebounce_data()
{
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QJsonValue>("sent");
    QTest::newRow("last number") << QStringList {"1", "12", "15"} << QJsonValue(15);
    QTest::newRow("not a number") << QStringList {"x"} << QJsonValue(0);
    QTest::newRow("negative") << QStringList {"-4"} << QJsonValue(-4);
}

void AttendanceTest::pointsDebounce()
{
    QFETCH(QStringList, edits);
    QFETCH(QJsonValue, sent);
    AttEnv env;
    env.api.server.on("attendance_roster", Reply::ok(QJsonArray {rosterRow(42, "Sara", "present", 2, 501)}));
    // The answer's 0 points differ from the 15 and -4 typed in two of the rows, so finding those
    // numbers in the roster row below shows that they came from the edit and not from this answer.
    env.api.server.on("attendance_mark", Reply::ok(QJsonObject {{"status", "present"}, {"points", 0}, {"record_id", 501}}));
    env.expand(1);
    AttendancePointsField *field = env.pointsOf(42);
    // The edits follow each other without an explicit wait between them, so "1", "12" and "15"
    // fall into one waiting period and only 15 is sent.
    for (const QString &edit : edits)
        typeInto(field->field(), edit);
    // These two checks come before anything runs the event loop for the timer: the edit is waiting
    // and no request has gone out. The QTRY_COMPARE after them lets the wait run out.
    QVERIFY(field->isPending());
    QCOMPARE(env.api.server.count("attendance_mark"), 0);
    QTRY_COMPARE(env.api.server.count("attendance_mark"), 1);
    const QJsonObject body = env.api.server.last("attendance_mark").json();
    QCOMPARE(body.value("points"), sent);
    QCOMPARE(body.value("status").toString(), QStringLiteral("present"));
    QTRY_COMPARE(env.tab->state()->rosterRow(42)->value("points"), sent);
    QCOMPARE(env.api.server.count("attendance_mark"), 1);
    // Points alone do not reload the sessions.
    QCOMPARE(env.api.server.count("attendance_session_list"), 1);
}

// An edit still waiting must not be lost with its row. It also has to be sent for the session it
// was typed in, although that session is no longer the expanded one.
void AttendanceTest::pendingPointsSentWhenRowGoes()
{
    AttEnv env;
    env.api.server.on("attendance_roster", Reply::ok(QJsonArray {rosterRow(42, "Sara", "present", 2, 501)}));
    env.expand(1);
    typeInto(env.pointsOf(42)->field(), "9");
    // Collapsing the session removes the row before the wait ends.
    auto collapsing = env.tab->state()->toggleSession(1);
    QTRY_COMPARE(env.api.server.count("attendance_mark"), 1);
    const QJsonObject body = env.api.server.last("attendance_mark").json();
    QCOMPARE(body.value("points"), QJsonValue(9));
    QCOMPARE(body.value("session_id"), QJsonValue(1));
    QCOMPARE(body.value("student_id"), QJsonValue(42));
}

// Deleting the record turns the row back into an unmarked one: the points are empty, the field is
// disabled and the reset control is gone.
void AttendanceTest::resetEmptiesPoints()
{
    AttEnv env;
    env.api.server.on("attendance_roster", Reply::ok(QJsonArray {rosterRow(42, "Sara", "present", 7, 501)}));
    env.api.server.on("attendance_record_delete", Reply::ok(QJsonObject {{"ok", true}}));
    env.expand(1);
    QCOMPARE(env.pointsOf(42)->field()->text(), QStringLiteral("7"));
    click(env.tab->findChild<QWidget *>("resetStudent"));
    QTRY_COMPARE(env.api.server.count("attendance_record_delete"), 1);
    QCOMPARE(env.api.server.last("attendance_record_delete").json().value("record_id"), QJsonValue(501));
    // The key goes from "pts42-501" to "pts42-null" once the record is gone. The null check covers
    // the moment when the row is being rebuilt and has no field.
    QTRY_VERIFY(env.pointsOf(42) && env.pointsOf(42)->key() == QLatin1String("pts42-null"));
    QVERIFY(env.pointsOf(42)->field()->text().isEmpty());
    QVERIFY(!env.pointsOf(42)->field()->isEnabled());
    QVERIFY(!env.tab->findChild<QWidget *>("resetStudent"));
    // Emptying the field from code must not count as typing; otherwise the reset would send a mark
    // and create the record again.
    QCOMPARE(env.api.server.count("attendance_mark"), 0);
}

// Opens session 2 while the roster of session 1 is still on its way, then lets the late roster
// arrive. Only the roster of the session now expanded may be kept.
void AttendanceTest::staleRosterDropped()
{
    AttEnv env;
    env.api.server.on("attendance_roster", [](const qvtest::FakeApiServer::Request &r) {
        if (r.queryValue("session_id") == QLatin1String("1"))
            return Reply::ok(QJsonArray {rosterRow(41, "Ali")}).heldBack();
        return Reply::ok(QJsonArray {rosterRow(43, "Mina")});
    });
    auto first = env.tab->state()->toggleSession(1);
    // Waits until the server has the first request, so that it is the older of the two beyond
    // doubt.
    QTRY_COMPARE(env.api.server.count("attendance_roster"), 1);
    auto second = env.tab->state()->toggleSession(2);
    QTRY_VERIFY(env.tab->state()->expandedRoster.has_value());
    // The returned count of 1 proves that the first roster was really outstanding until now.
    QCOMPARE(env.api.server.releaseHeld(), 1);
    // The first task has to end before the checks; otherwise they could pass merely because the
    // late roster was not handled yet.
    QTRY_VERIFY(first.isReady());
    QCOMPARE(env.tab->state()->expandedSessionId, std::optional<qint64>(2));
    QCOMPARE(env.tab->state()->expandedRoster->size(), 1);
    QCOMPARE(env.tab->state()->expandedRoster->first().value("student_id"), QJsonValue(43));
}

// Student 41 is in both sessions, so an answer matched by student alone would land in the wrong
// roster.
void AttendanceTest::markForOtherSessionChangesNothing()
{
    AttEnv env;
    env.api.server.on("attendance_roster", [](const qvtest::FakeApiServer::Request &r) {
        if (r.queryValue("session_id") == QLatin1String("1"))
            return Reply::ok(QJsonArray {rosterRow(41, "Ali")});
        return Reply::ok(QJsonArray {rosterRow(41, "Ali", "absent", 1, 900)});
    });
    env.api.server.on("attendance_mark",
        Reply::ok(QJsonObject {{"status", "present"}, {"points", 0}, {"record_id", 700}}).heldBack());
    env.expand(1);
    auto marking = env.tab->state()->mark(41, QStringLiteral("present"));
    QTRY_COMPARE(env.api.server.count("attendance_mark"), 1);
    auto other = env.tab->state()->toggleSession(2);
    QTRY_VERIFY(env.tab->state()->expandedRoster.has_value());
    env.api.server.releaseHeld();
    // The answer reloads the sessions but leaves session 2's row as it was.
    QTRY_COMPARE(env.api.server.count("attendance_session_list"), 2);
    // "absent" and 900 are session 2's own values; "present" and 700 would mean that the answer
    // for session 1 had been written into this row.
    const QJsonObject row = *env.tab->state()->rosterRow(41);
    QCOMPARE(row.value("status").toString(), QStringLiteral("absent"));
    QCOMPARE(row.value("record_id"), QJsonValue(900));
}

// Only a successful delete of the expanded session closes it. Deleting another session, or failing
// to delete, leaves it open.
void AttendanceTest::deleteSession_data()
{
    QTest::addColumn<int>("deleted");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<bool>("stillExpanded");
    QTest::newRow("expanded one") << 1 << false << false;
    QTest::newRow("another one") << 2 << false << true;
    QTest::newRow("failed") << 1 << true << true;
}

void AttendanceTest::deleteSession()
{
    QFETCH(int, deleted);
    QFETCH(bool, fails);
    QFETCH(bool, stillExpanded);
    AttEnv env;
    env.api.server.on("attendance_roster", Reply::ok(QJsonArray {rosterRow(41, "Ali")}));
    env.api.server.on("attendance_session_delete", fails ? Reply::fail("nope", 500) : Reply::ok(QJsonObject {{"ok", true}}));
    env.expand(1);
    // The task waits for the confirmation dialog, so it is started here without being awaited, and
    // the test answers the dialog while it runs.
    auto deleting = env.tab->state()->deleteSession(deleted);
    QTRY_VERIFY(!ModalOverlay::openOn(&env.window).isEmpty());
    click(ModalOverlay::openOn(&env.window).first()->findChild<QWidget *>(QStringLiteral("confirm")));
    QTRY_COMPARE(env.api.server.count("attendance_session_delete"), 1);
    // An empty busyKeys marks the end of the delete, failed or not. Checking the expanded session
    // earlier could see the state from before the answer.
    QTRY_VERIFY(env.tab->state()->busyKeys.isEmpty());
    QCOMPARE(env.tab->state()->expandedSessionId.has_value(), stillExpanded);
    // Success reloads the list, which makes two requests; a failure leaves it at the one from
    // opening the tab.
    QTRY_COMPARE(env.api.server.count("attendance_session_list"), fails ? 1 : 2);
    // The scripted list is the same on every request, so two sessions are expected even after a
    // successful delete.
    QCOMPARE(env.tab->state()->sessions->size(), 2);
}

// Uses TeacherEnv directly because AttEnv waits for sessions to arrive, which the first load here
// never delivers.
void AttendanceTest::failedFirstLoadShowsRetry()
{
    TeacherEnv env;
    // A queued reply is used up before the standing one set with on(), so the first load fails and
    // the next succeeds.
    env.api.server.enqueue("attendance_session_list", Reply::fail("down", 500));
    env.api.server.on("attendance_session_list", Reply::ok(QJsonArray {session(1, "2026-02-20")}));
    auto *tab = new AttendanceTab(courseMap(12));
    env.stack->push(tab);
    QTRY_VERIFY(tab->findChild<ErrorView *>("sessionsError"));
    auto again = tab->state()->load();
    QTRY_VERIFY(tab->state()->sessions.has_value());
    // The error view may be deleted or just hidden after the second load; either will do.
    QTRY_VERIFY(!tab->findChild<ErrorView *>("sessionsError") || !tab->findChild<ErrorView *>("sessionsError")->isVisible());
}

// The three possible outcomes differ in size: 1 session at the start, 0 in the older reply and 2
// in the newer, so the size alone tells which reply won.
void AttendanceTest::olderSessionsReplyDropped()
{
    AttEnv env({session(1, "2026-02-20")});
    env.api.server.enqueue("attendance_session_list", Reply::ok(QJsonArray()).heldBack());
    env.api.server.enqueue("attendance_session_list", Reply::ok(QJsonArray {session(1, "2026-02-20"), session(2, "2026-02-27")}));
    auto older = env.tab->state()->load();
    // The older load has to reach the server first to take the held-back empty list; the newer one
    // then gets the list of two.
    QTRY_COMPARE(env.api.server.count("attendance_session_list"), 2);
    auto newer = env.tab->state()->load();
    QTRY_COMPARE(env.tab->state()->sessions->size(), 2);
    // The older reply lands after the newer one and changes nothing.
    QCOMPARE(env.api.server.releaseHeld(), 1);
    // Without this wait the last check could run before the older reply was handled and would
    // prove nothing.
    QTRY_VERIFY(older.isReady());
    QCOMPARE(env.tab->state()->sessions->size(), 2);
}

// ---------------------------------------------------------------- roll call

class RollCallTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void threeStudents();
    void backAndAnswerAgain();
    void secondTapWhileStoring();
    void photoAndBadge_data();
    void photoAndBadge();
    void emptyRoster();
    void failedLoadRetries();
    void answerButtonsHoldTheirLabels_data();
    void answerButtonsHoldTheirLabels();
};

namespace {

// Opens the roll call for session 33 with three unmarked students. Only Ali has points and a
// level, which lets a test see whether existing points are sent along.
struct RollEnv : TeacherEnv {
    explicit RollEnv(const QJsonArray &roster = {rosterRow(41, "Ali", QJsonValue::Null, 2, QJsonValue::Null, "A2"),
                         rosterRow(42, "Sara"), rosterRow(43, "Mina")},
        const QString &lang = QStringLiteral("en"))
        : TeacherEnv(QStringLiteral("teacher"), lang)
    {
        api.server.on("attendance_roster", Reply::ok(roster));
        // The answer names no status, so the results counted on the page come from the buttons
        // pressed.
        api.server.on("attendance_mark", Reply::ok(QJsonObject {{"ok", true}}));
        // An empty page lies underneath, so the roll call has something to return to when it
        // closes.
        stack->push(new QWidget);
        page = new RollCallPage(33, QStringLiteral("Deutsch A2 Abendkurs"));
        stack->push(page);
        QTRY_VERIFY(page->state()->roster.has_value());
    }
    // Empty while the label is missing or hidden, so callers can poll it with QTRY_COMPARE across
    // the change from one student to the next.
    QString progress() const
    {
        auto *label = page->findChild<QLabel *>("rollCallProgress");
        return label && label->isVisible() ? label->text() : QString();
    }
    // Waits for the button to be enabled because the answers are disabled while a mark is being
    // stored. The button is looked up on every call, so no pointer is kept from one student to the
    // next.
    void answer(const char *button)
    {
        AppButton *b = nullptr;
        QTRY_VERIFY((b = page->findChild<AppButton *>(QString::fromLatin1(button))) && b->isVisible() && b->isEnabled());
        click(b);
    }
    RollCallPage *page = nullptr;
};

} // namespace

// Answers present, absent, present and expects totals of 2 and 1. After the last student the done
// view takes over and the back button is gone.
void RollCallTest::threeStudents()
{
    RollEnv env;
    QCOMPARE(env.progress(), QStringLiteral("1 / 3"));
    env.answer("rollCallPresent");
    QTRY_COMPARE(env.progress(), QStringLiteral("2 / 3"));
    env.answer("rollCallAbsent");
    QTRY_COMPARE(env.progress(), QStringLiteral("3 / 3"));
    env.answer("rollCallPresent");
    QTRY_VERIFY(env.page->findChild<QWidget *>("rollCallDone"));
    QCOMPARE(env.page->findChild<QLabel *>("donePresent")->text(), "2 " + trWeb("teacher_dash_attendance_present_short"));
    QCOMPARE(env.page->findChild<QLabel *>("doneAbsent")->text(), "1 " + trWeb("teacher_dash_attendance_absent_short"));
    QVERIFY(!env.page->findChild<QWidget *>("rollCallBack"));
    const auto marks = env.api.server.requests("attendance_mark");
    QCOMPARE(marks.size(), 3);
    // Unlike the requests of the attendance tab, those of the roll call carry no teacher_id.
    QVERIFY(!marks.first().query.hasQueryItem("teacher_id"));
    QVERIFY(!env.api.server.last("attendance_roster").query.hasQueryItem("teacher_id"));
    // Ali's 2 points from the roster are sent along with his mark, so being marked present does
    // not reset them.
    QCOMPARE(marks.first().json().value("points"), QJsonValue(2));
    QCOMPARE(marks.first().json().value("session_id"), QJsonValue(33));
}

// Going back and answering again replaces the student's result instead of adding one: four answers
// for three students leave three results, and Ali's first "present" no longer counts.
void RollCallTest::backAndAnswerAgain()
{
    RollEnv env;
    env.answer("rollCallPresent");
    QTRY_COMPARE(env.progress(), QStringLiteral("2 / 3"));
    env.answer("rollCallBack");
    QTRY_COMPARE(env.progress(), QStringLiteral("1 / 3"));
    env.answer("rollCallAbsent");
    QTRY_COMPARE(env.progress(), QStringLiteral("2 / 3"));
    env.answer("rollCallAbsent");
    QTRY_COMPARE(env.progress(), QStringLiteral("3 / 3"));
    env.answer("rollCallAbsent");
    QTRY_VERIFY(env.page->findChild<QWidget *>("rollCallDone"));
    QCOMPARE(env.page->state()->results.size(), 3);
    QCOMPARE(env.page->state()->countOf("absent"), 3);
}

// The labels differ in length from one language to the next, so the width check runs once for
// each.
void RollCallTest::answerButtonsHoldTheirLabels_data()
{
    QTest::addColumn<QString>("lang");
    QTest::newRow("en") << "en";
    QTest::newRow("fa") << "fa";
    QTest::newRow("de") << "de";
}

void RollCallTest::answerButtonsHoldTheirLabels()
{
    QFETCH(QString, lang);
    RollEnv env({rosterRow(41, "Ali")}, lang);
    AppButton *absent = nullptr;
    AppButton *present = nullptr;
    QTRY_VERIFY((present = env.page->findChild<AppButton *>("rollCallPresent")) && present->isVisible());
    absent = env.page->findChild<AppButton *>("rollCallAbsent");
    QVERIFY(absent);
    // Each half is as wide as its label and icon need, so neither label breaks, and they share alike.
    QTRY_VERIFY(present->width() >= present->sizeHint().width());
    QVERIFY(absent->width() >= absent->sizeHint().width());
    QCOMPARE(absent->width(), present->width());
    // The height equals the one needed at the preferred width, so the label takes no extra line at
    // the width it really got.
    QCOMPARE(present->height(), present->heightForWidth(present->sizeHint().width()));
}

// Calls mark() on the state directly, which gets past the disabled button and shows that the state
// itself ignores a second answer while the first is being stored.
void RollCallTest::secondTapWhileStoring()
{
    RollEnv env;
    env.api.server.on("attendance_mark", Reply::ok(QJsonObject {{"ok", true}}).heldBack());
    auto first = env.page->state()->mark("present");
    auto second = env.page->state()->mark("absent");
    QTRY_COMPARE(env.api.server.count("attendance_mark"), 1);
    QVERIFY(!env.page->findChild<AppButton *>("rollCallPresent")->isEnabled());
    env.api.server.releaseHeld();
    // Moving on to the second student shows that the stored answer was handled; only then do the
    // single request and Ali's "present" mean that the second tap was dropped for good.
    QTRY_COMPARE(env.progress(), QStringLiteral("2 / 3"));
    QCOMPARE(env.api.server.count("attendance_mark"), 1);
    QCOMPARE(env.page->state()->results.value(41), QStringLiteral("present"));
}

// Neither an empty address nor an ftp one gives a picture, so both rows expect the avatar in its
// place.
void RollCallTest::photoAndBadge_data()
{
    QTest::addColumn<QString>("photo");
    QTest::addColumn<QString>("level");
    QTest::newRow("empty photo, no level") << "" << "";
    QTest::newRow("broken photo, level") << "ftp://example.invalid/a.jpg" << "B1";
}

void RollCallTest::photoAndBadge()
{
    QFETCH(QString, photo);
    QFETCH(QString, level);
    QJsonObject row = rosterRow(41, "Ali", QJsonValue::Null, 0, QJsonValue::Null, level);
    row.insert("photo_thumb_url", photo);
    RollEnv env({row});
    auto *shown = env.page->findChild<RollCallPhoto *>();
    QVERIFY(shown);
    QVERIFY(!shown->showsPhoto());
    QVERIFY(env.page->findChild<QWidget *>("rollCallAvatar")->isVisible());
    // The level badge exists exactly when there is a level: it is found for "B1" and missing for
    // the empty string.
    QCOMPARE(env.page->findChild<QWidget *>("rollCallLevel") != nullptr, !level.isEmpty());
}

// A roster without students gets its own message and not the done view, although there is nobody
// left to answer for.
void RollCallTest::emptyRoster()
{
    RollEnv env(QJsonArray {});
    QVERIFY(env.page->findChild<MessagePanel *>("rollCallEmpty"));
    QVERIFY(!env.page->findChild<QWidget *>("rollCallDone"));
    // The pointer turns null when the page is destroyed, so the wait below proves that closing
    // deletes the page and does not just hide it.
    QPointer<RollCallPage> ref(env.page);
    click(env.page->findChild<AppButton *>("rollCallClose"));
    QTRY_VERIFY(!ref);
}

// A failed load is reported twice, in the page and as a toast. Loading again then brings the first
// student up without opening a new page.
void RollCallTest::failedLoadRetries()
{
    TeacherEnv env;
    env.api.server.enqueue("attendance_roster", Reply::fail("down", 500));
    env.api.server.on("attendance_roster", Reply::ok(QJsonArray {rosterRow(41, "Ali")}));
    auto *page = new RollCallPage(33, QStringLiteral("Kurs"));
    env.stack->push(page);
    QTRY_VERIFY(page->findChild<ErrorView *>("rollCallError"));
    QTRY_VERIFY(!toastText(&env.window).isEmpty());
    auto again = page->state()->load();
    QTRY_VERIFY(page->state()->roster.has_value());
    QTRY_VERIFY(page->findChild<QLabel *>("rollCallProgress"));
}

// The shared main runs the registered classes in order of name, so the order of these two lines
// does not matter.
QV_TEST(AttendanceTest)
QV_TEST(RollCallTest)
#include "attendance_test.moc"
