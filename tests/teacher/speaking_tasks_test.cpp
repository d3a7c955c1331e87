// The speaking task editor against the fake server: the task list, the two forms and the
// create, update and delete actions.
#include "support/qv_test.h"
#include "teacher/dash_controls.h"
#include "teacher/mock_exams_fixture.h"
#include "teacher/speaking_tasks_page.h"
#include "teacher/speaking_try_page.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/error_views.h"
#include "ui/texts/text_lookup.h"

#include <QLabel>

using namespace teachertest;
using namespace mocktest;

namespace {

// A teacher's window with the task editor of exam 70 open. A test that needs another answer
// registers the same action again after the page has loaded, and the new reply then serves the
// later requests.
struct TasksEnv : TeacherEnv {
    explicit TasksEnv(const QJsonArray &tasks = sampleTasks(), const QString &role = QStringLiteral("teacher"),
        const QString &lang = QStringLiteral("en"))
        : TeacherEnv(role, lang)
    {
        api.server.on(QStringLiteral("sprechen_admin_tasks"), Reply::ok(speakingData(tasks)));
        api.server.on(QStringLiteral("sprechen_task_create"), Reply::ok(QJsonObject {{"id", 60}}));
        api.server.on(QStringLiteral("sprechen_task_update"), Reply::ok(QJsonObject {{"id", 51}}));
        api.server.on(QStringLiteral("sprechen_task_delete"), Reply::ok(QJsonObject {}));
        // Pushed after the replies are registered, so the page's first load finds its answer.
        page = push(new SpeakingTasksPage(70));
    }
    SpeakingTasksPageState *state() const { return page->state(); }
    // Waits for the first load. A failing QTRY_VERIFY returns from this helper, not from the test
    // that called it.
    void waitLoaded() { QTRY_VERIFY(state()->data.has_value()); }
    // Counts list requests, the one made on opening included: 1 means that nothing was reloaded, 2
    // that one reload followed.
    int loads() const { return api.server.count(QStringLiteral("sprechen_admin_tasks")); }
    QList<QWidget *> rows() const { return shownAll(page, QStringLiteral("taskCard")); }
    SpeakingTasksPage *page = nullptr;
};

} // namespace

class SpeakingTasksTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listAndTitle();
    void secondsSent_data();
    void secondsSent();
    void timeLine_data();
    void timeLine();
    void timeLinePersian();
    void titleDeOnlyNeedsReadingTitle();
    void createClearsAndCancelKeeps();
    void bothSavesBusy();
    void taskWithoutIdIsZero();
    void failedSaveKeepsForm();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void emptyTasksPanel();
    void staleFirstLoadIsOffline();
    void learnerSeesNotice();
};

void SpeakingTasksTest::listAndTitle()
{
    TasksEnv env;
    // Read before anything waits for the server, so the general heading still stands; the exam's
    // own title replaces it once the data is in.
    QCOMPARE(env.page->appBar()->title(), trWeb(QStringLiteral("teacher_mock_exams_heading")));
    env.waitLoaded();
    QTRY_COMPARE(env.rows().size(), 3);
    QCOMPARE(env.page->appBar()->title(), QStringLiteral("Sprechen B1: Über sich erzählen"));
    QCOMPARE(env.api.server.last(QStringLiteral("sprechen_admin_tasks")).queryValue("exam_id"), QStringLiteral("70"));
    QCOMPARE(shown<QLabel>(env.page, QStringLiteral("speakingTasksCount"))->text(),
        QStringLiteral("3 ") + trWeb(QStringLiteral("admin_listening_question_count_suffix")));
    // The second task has no reading title: its general title is shown.
    QCOMPARE(shown<QLabel>(env.rows().at(1), QStringLiteral("taskTitle"))->text(), QStringLiteral("Alltag"));
    // The third task has neither a text nor a time, and then the labels are left out instead of
    // being shown empty.
    QVERIFY(!shown(env.rows().at(2), QStringLiteral("taskText")));
    QVERIFY(!shown(env.rows().at(2), QStringLiteral("taskTime")));
    // The try button opens the try page; nothing reloads on return.
    click(shown(env.page, QStringLiteral("speakingTryButton")));
    SpeakingTryPage *tryPage = nullptr;
    QTRY_VERIFY((tryPage = qobject_cast<SpeakingTryPage *>(env.stack->currentWidget())));
    QTRY_VERIFY(tryPage->state()->data);
    env.stack->pop();
    QTRY_COMPARE(env.stack->currentWidget(), env.page);
    // One load by the editor and one by the try page, which asks for the same action. A reload on
    // return would make it 3.
    QCOMPARE(env.loads(), 2);
}

// What is typed against the number that is sent. Text that is not a whole number falls back to 90,
// so "12.5" gives 90 and not 12. Zero and negative numbers are whole numbers and go out unchanged.
void SpeakingTasksTest::secondsSent_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("sent");
    QTest::newRow("empty") << "" << 90;
    QTest::newRow("letters") << "abc" << 90;
    QTest::newRow("fraction") << "12.5" << 90;
    QTest::newRow("Persian digits") << "۱۲۰" << 120;
    QTest::newRow("Arabic-Indic digits") << "٦٠" << 60;
    QTest::newRow("blanks around") << " 45 " << 45;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("negative") << "-5" << -5;
}

// Fills the state directly instead of typing, then reads the request body, since a successful
// create empties the form. The blanks around title and text check that both are trimmed before
// they are sent.
void SpeakingTasksTest::secondsSent()
{
    QFETCH(QString, typed);
    QFETCH(int, sent);
    TasksEnv env;
    env.waitLoaded();
    SpeakingTasksPageState *s = env.state();
    s->setAdding(true);
    s->newTitle = QStringLiteral(" Im Restaurant ");
    s->newText = QStringLiteral(" Bestellen Sie ein Essen. ");
    s->newSeconds = typed;
    apitest::runVoid(s->createTask());
    const QJsonObject body = env.api.server.last(QStringLiteral("sprechen_task_create")).json();
    QCOMPARE(body.value("exam_id").toInt(), 70);
    QCOMPARE(body.value("reading_title_de").toString(), QStringLiteral("Im Restaurant"));
    QCOMPARE(body.value("reading_text_de").toString(), QStringLiteral("Bestellen Sie ein Essen."));
    // Checks the JSON type first, because toInt() gives 0 for a string: in the "zero" row a limit
    // sent as text would otherwise pass.
    QVERIFY(body.value("time_limit_seconds").isDouble());
    QCOMPARE(body.value("time_limit_seconds").toInt(), sent);
    QCOMPARE(toastText(&env.window), trWeb(QStringLiteral("teacher_mock_exams_task_added_toast")));
}

// The limit as the server gives it against the time shown: 125 seconds are 2 minutes and 5
// seconds, so "2:05", with the seconds padded to two digits. A number sent as text counts too. An
// empty line means that no time is shown, as for zero, negative, missing or unreadable limits.
void SpeakingTasksTest::timeLine_data()
{
    QTest::addColumn<QJsonValue>("limit");
    QTest::addColumn<QString>("line");
    QTest::newRow("125 s") << QJsonValue(125) << "2:05";
    QTest::newRow("90 s") << QJsonValue(90) << "1:30";
    QTest::newRow("numeric text") << QJsonValue("30") << "0:30";
    QTest::newRow("zero") << QJsonValue(0) << "";
    QTest::newRow("negative") << QJsonValue(-5) << "";
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << "";
    QTest::newRow("letters") << QJsonValue("bald") << "";
}

void SpeakingTasksTest::timeLine()
{
    QFETCH(QJsonValue, limit);
    QFETCH(QString, line);
    TasksEnv env({task(1, 1, "Titel", "Text", limit)});
    env.waitLoaded();
    QTRY_COMPARE(env.rows().size(), 1);
    auto *time = shown<QLabel>(env.rows().first(), QStringLiteral("taskTime"));
    // An empty expectation means that there is no visible label at all, not a label with empty
    // text.
    if (line.isEmpty()) {
        QVERIFY(!time);
        return;
    }
    QVERIFY(time);
    QCOMPARE(time->text(), trWeb(QStringLiteral("teacher_mock_exams_recording_time_label")) + QStringLiteral(": ") + line);
}

// Persian digits are expected in both the time and the count. The comparisons look at the end of
// one label and the start of the other, so the translated words between them do not matter.
void SpeakingTasksTest::timeLinePersian()
{
    TasksEnv env({task(1, 1, "Titel", "Text", 125)}, QStringLiteral("teacher"), QStringLiteral("fa"));
    env.waitLoaded();
    QTRY_COMPARE(env.rows().size(), 1);
    QVERIFY(shown<QLabel>(env.rows().first(), QStringLiteral("taskTime"))->text().endsWith(QStringLiteral("۲:۰۵")));
    QVERIFY(shown<QLabel>(env.page, QStringLiteral("speakingTasksCount"))->text().startsWith(QStringLiteral("۱ ")));
}

// Edits the task whose row falls back to its general title. The form does not take that title
// over, so saving is refused until a reading title is typed.
void SpeakingTasksTest::titleDeOnlyNeedsReadingTitle()
{
    TasksEnv env;
    env.waitLoaded();
    SpeakingTasksPageState *s = env.state();
    s->startEdit(s->tasks().at(1));
    // The second sample task has id 52 and a limit of 125 seconds. The limit is put into the field
    // as plain seconds, not as 2:05.
    QCOMPARE(s->editingTaskId, std::optional<qint64>(52));
    QVERIFY(s->editTitle.isEmpty());
    QCOMPARE(s->editSeconds, QStringLiteral("125"));
    QTRY_VERIFY(shown(env.page, QStringLiteral("editTaskForm")));
    // The button is looked up inside the edit form, because the form for a new task uses the same
    // object names.
    click(shown(shown(env.page, QStringLiteral("editTaskForm")), QStringLiteral("taskSave")));
    QTRY_COMPARE(toastText(&env.window), trWeb(QStringLiteral("teacher_mock_exams_reading_required_toast")));
    // The refusal comes before any request, so the server has seen no update.
    QCOMPARE(env.api.server.count(QStringLiteral("sprechen_task_update")), 0);
    // A reading title typed: saved with the id, closed after the reload.
    auto *title = shown<DashTextField>(shown(env.page, QStringLiteral("editTaskForm")), QStringLiteral("taskTitleField"));
    title->setFocus();
    QTest::keyClicks(title, QStringLiteral("Mein Alltag"));
    click(shown(shown(env.page, QStringLiteral("editTaskForm")), QStringLiteral("taskSave")));
    QTRY_COMPARE(env.api.server.count(QStringLiteral("sprechen_task_update")), 1);
    const QJsonObject body = env.api.server.last(QStringLiteral("sprechen_task_update")).json();
    QCOMPARE(body.value("id").toInt(), 52);
    QCOMPARE(body.value("reading_title_de").toString(), QStringLiteral("Mein Alltag"));
    QCOMPARE(body.value("time_limit_seconds").toInt(), 125);
    // The edit ends once the save and its reload are through. Two loads in all: the first one and
    // this reload; the refused save caused none.
    QTRY_VERIFY(!s->editingTaskId);
    QCOMPARE(env.loads(), 2);
}

// Cancel closes the form but keeps what was written, while a successful create empties it and puts
// the seconds back to 90.
void SpeakingTasksTest::createClearsAndCancelKeeps()
{
    TasksEnv env;
    env.waitLoaded();
    SpeakingTasksPageState *s = env.state();
    QTRY_VERIFY(shown(env.page, QStringLiteral("addTaskButton")));
    click(shown(env.page, QStringLiteral("addTaskButton")));
    QTRY_VERIFY(shown(env.page, QStringLiteral("newTaskForm")));
    QCOMPARE(shown<DashTextField>(env.page, QStringLiteral("taskSecondsField"))->text(), QStringLiteral("90"));
    s->newTitle = QStringLiteral("Wegbeschreibung");
    s->newText = QStringLiteral("Erklären Sie den Weg zum Bahnhof.");
    s->newSeconds = QStringLiteral("60");
    click(shown(env.page, QStringLiteral("taskCancel")));
    QTRY_VERIFY(shown(env.page, QStringLiteral("addTaskButton")));
    QCOMPARE(s->newTitle, QStringLiteral("Wegbeschreibung"));
    // Opened again, the form must show the kept title, which proves that the fields are filled
    // from the state.
    s->setAdding(true);
    QTRY_COMPARE(shown<DashTextField>(env.page, QStringLiteral("taskTitleField"))->text(), QStringLiteral("Wegbeschreibung"));
    apitest::runVoid(s->createTask());
    // No waiting from here on: runVoid has run the create to its end, and the reload belongs to
    // it, as the count of 2 shows.
    QVERIFY(!s->adding);
    QVERIFY(s->newTitle.isEmpty() && s->newText.isEmpty());
    QCOMPARE(s->newSeconds, QStringLiteral("90"));
    QCOMPARE(env.loads(), 2);
}

// Both forms can be open at once and share one saving flag, so an update under way also locks the
// save button of the new task. Cancel stays usable in both.
void SpeakingTasksTest::bothSavesBusy()
{
    TasksEnv env;
    env.waitLoaded();
    // Holds the answer back until releaseHeld(), which keeps the save in progress while the
    // buttons are checked.
    env.api.server.on(QStringLiteral("sprechen_task_update"), Reply::ok(QJsonObject {{"id", 51}}).heldBack());
    SpeakingTasksPageState *s = env.state();
    s->setAdding(true);
    s->startEdit(s->tasks().first());
    // The future is kept instead of run to its end, since it cannot finish before the answer is
    // released.
    auto saving = s->updateTask();
    QTRY_COMPARE(env.api.server.count(QStringLiteral("sprechen_task_update")), 1);
    QTRY_VERIFY(shown(env.page, QStringLiteral("newTaskForm")) && shown(env.page, QStringLiteral("editTaskForm")));
    for (const char *form : {"newTaskForm", "editTaskForm"}) {
        QWidget *view = shown(env.page, QString::fromLatin1(form));
        QVERIFY2(!shown<AppButton>(view, QStringLiteral("taskSave"))->isEnabled(), form);
        QVERIFY2(shown<AppButton>(view, QStringLiteral("taskCancel"))->isEnabled(), form);
    }
    // Both texts are filled in, so the missing request below comes from the busy state and not
    // from an empty form.
    s->newTitle = QStringLiteral("X");
    s->newText = QStringLiteral("Y");
    apitest::runVoid(s->createTask());
    QCOMPARE(env.api.server.count(QStringLiteral("sprechen_task_create")), 0);
    env.api.server.releaseHeld();
    QTRY_VERIFY(saving.isReady());
    QVERIFY(!s->saving && !s->editingTaskId);
}

// A task that comes without an id is handled as id 0. The optional then holds 0, which differs
// from the empty optional that means no task is being edited.
void SpeakingTasksTest::taskWithoutIdIsZero()
{
    TasksEnv env({task(QJsonValue::Undefined, 1, "Ohne Id", "Text", 30)});
    env.waitLoaded();
    SpeakingTasksPageState *s = env.state();
    s->startEdit(s->tasks().first());
    QCOMPARE(s->editingTaskId, std::optional<qint64>(0));
    QTRY_VERIFY(shown(env.page, QStringLiteral("editTaskForm")));
    apitest::runVoid(s->updateTask());
    // Compares the JSON value itself: a missing key would also give 0 through toInt(), but it is
    // not equal to QJsonValue(0).
    QCOMPARE(env.api.server.last(QStringLiteral("sprechen_task_update")).json().value("id"), QJsonValue(0));
    // Not run to its end here, because the delete waits for the answer to its question, which the
    // next line gives.
    auto deleting = s->deleteTask(0);
    answerConfirm(env.window, true);
    QTRY_COMPARE(env.api.server.count(QStringLiteral("sprechen_task_delete")), 1);
    QCOMPARE(env.api.server.last(QStringLiteral("sprechen_task_delete")).json().value("id"), QJsonValue(0));
}

// After a refused create the form stays open with its text, nothing is reloaded, and the server's
// own message is shown as the toast.
void SpeakingTasksTest::failedSaveKeepsForm()
{
    TasksEnv env;
    env.waitLoaded();
    env.api.server.on(QStringLiteral("sprechen_task_create"), Reply::fail(QStringLiteral("Nicht erlaubt"), 403));
    SpeakingTasksPageState *s = env.state();
    s->setAdding(true);
    s->newTitle = QStringLiteral("Titel");
    s->newText = QStringLiteral("Text");
    apitest::runVoid(s->createTask());
    QVERIFY(s->adding && !s->saving);
    QCOMPARE(s->newTitle, QStringLiteral("Titel"));
    QCOMPARE(env.loads(), 1);
    QCOMPARE(toastText(&env.window), QStringLiteral("Nicht erlaubt"));
}

void SpeakingTasksTest::deleteAsksFirst_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("confirmed") << true;
    QTest::newRow("cancelled") << false;
}

void SpeakingTasksTest::deleteAsksFirst()
{
    QFETCH(bool, confirm);
    TasksEnv env;
    env.waitLoaded();
    QTRY_COMPARE(env.rows().size(), 3);
    // The third row belongs to id 53, the id that the delete request must carry.
    click(shown(env.rows().at(2), QStringLiteral("taskDelete")));
    answerConfirm(env.window, confirm);
    if (!confirm) {
        // Waits until the question has closed before counting; a count taken earlier would be 0
        // whatever the answer did.
        QTRY_VERIFY(ModalOverlay::openOn(&env.window).isEmpty());
        QCOMPARE(env.api.server.count(QStringLiteral("sprechen_task_delete")), 0);
        return;
    }
    QTRY_COMPARE(env.api.server.count(QStringLiteral("sprechen_task_delete")), 1);
    QCOMPARE(env.api.server.last(QStringLiteral("sprechen_task_delete")).json().value("id").toInt(), 53);
    QTRY_COMPARE(env.loads(), 2);
}

void SpeakingTasksTest::emptyTasksPanel()
{
    // The empty braces pass an empty array, which is not the same as leaving the argument out:
    // that would give the sample tasks.
    TasksEnv env({});
    env.waitLoaded();
    QTRY_VERIFY(shown(env.page, QStringLiteral("speakingTasksEmpty")));
    QVERIFY(shown(env.page, QStringLiteral("addTaskButton")));
}

// A failed load has two outcomes. A page without data shows the error view, while a page that
// already has a list keeps it and just records the error.
void SpeakingTasksTest::staleFirstLoadIsOffline()
{
    TasksEnv env;
    env.waitLoaded();
    // Replaced after the first page has loaded, so that page keeps its data and the second one
    // never gets any.
    env.api.server.on(QStringLiteral("sprechen_admin_tasks"), Reply::drop());
    auto *again = env.push(new SpeakingTasksPage(70));
    QTRY_VERIFY(again->state()->loadError);
    QVERIFY(!again->state()->data);
    ErrorView *view = nullptr;
    QTRY_VERIFY((view = shown<ErrorView>(again, {})));
    QCOMPARE(view->shown(), ErrorView::Shown::onlineOnly);
    // The page shown before keeps its list through a failed reload.
    apitest::runVoid(env.state()->load());
    QVERIFY(env.state()->data && env.state()->loadError);
}

// A learner gets the notice and no request goes out, neither on opening nor when the state is
// called directly. The draft is filled in so that an empty form cannot be what stops the create.
void SpeakingTasksTest::learnerSeesNotice()
{
    TasksEnv env(sampleTasks(), QStringLiteral("student"));
    QTRY_VERIFY(shown(env.page, QStringLiteral("notTeacherNotice")));
    env.state()->newTitle = QStringLiteral("a");
    env.state()->newText = QStringLiteral("b");
    apitest::runVoid(env.state()->createTask());
    apitest::runVoid(env.state()->load());
    // Counts requests of every kind, so the opening load is covered as well. That is also why this
    // test does not call waitLoaded().
    QCOMPARE(env.api.server.requests().size(), 0);
}

QV_TEST(SpeakingTasksTest)
#include "speaking_tasks_test.moc"
