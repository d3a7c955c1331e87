// A signed-in teacher on a real X display with the main shell, against the fake server: the mock
// exams from the dashboard, B1 and Hören, an exam's editor (a question and a pair added, the
// question edited, the pair deleted), the exam tried and scored, back to the reloaded list; then
// Sprechen: a 30-second task added, tried, recorded until the limit stops it and played back.
// Run by CTest on a virtual display (mock_editors_walk); skipped elsewhere. Screens:
// build/screens/mock_editors_walk_*_en.png.
#include "shell/main_shell.h"
#include "shell/side_nav.h"
#include "support/fake_plugins.h"
#include "support/fixtures/teacher_hub_routes.h"
#include "support/qv_test.h"
#include "support/walk_window.h"
#include "support/widget_steps.h"
#include "teacher/dash_controls.h"
#include "teacher/listening_editor_page.h"
#include "teacher/listening_try_page.h"
#include "teacher/mock_exams_admin_page.h"
#include "teacher/mock_exams_fixture.h"
#include "teacher/speaking_tasks_page.h"
#include "teacher/speaking_try_page.h"
#include "teacher/try_recorder.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/learning/quiz_controls/recording_chip.h"

#include <QAbstractButton>
#include <QFileInfo>

using namespace teachertest;

namespace {

// Replaces the text of a named field through real input, a tap and then key presses. It serves
// empty fields and filled ones alike. A failed check returns from this helper only, so the calling
// test goes on to its next step.
void typeInto(QWidget *root, const QString &name, const QString &text)
{
    qvtest::reachAndTapNamed(root, name);
    auto *field = qvtest::shown<DashTextField>(root, name);
    QVERIFY(field);
    // With everything selected, the first key overwrites the old text. Without this, a retyped
    // prompt would mix with what the field already held and the exact comparison after the edit
    // would fail.
    field->selectAll();
    QTest::keyClicks(field, text);
}

} // namespace

class MockEditorsWalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void teacherEditsAndTriesMockExams();
};

// The steps form one chain and can't be reordered freely: the question that is edited is the one
// added before, the try scores both questions, and the recorder used at the end belongs to the
// task added just before it.
void MockEditorsWalkTest::teacherEditsAndTriesMockExams()
{
    // The skip comes before any fixture is built, so other platforms start neither the fake server
    // nor a window.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("runs on a virtual X display (CTest mock_editors_walk)");
    TeacherEnv env;
    env.window.hide();
    // Records the audio calls that the last step reads. Being declared before the walk window, it
    // is destroyed after it, so pages that close with the window still find it.
    qvtest::FakePlatform platform;
    qvtest::MockExamRoutes exams;
    // One question, with index 2 as the right option, and one task. Later numbers build on this:
    // one added question makes 2, one added task makes 2.
    exams.data().questions = QJsonArray { mocktest::question(
        31, "Wohin fährt der Zug?", { "Nach Berlin", "Nach Hamburg", "Nach München", "Nach Köln" }, 2) };
    exams.data().tasks = QJsonArray { mocktest::task(51, 1, "Sich vorstellen", "Erzählen Sie über sich.", 90) };
    exams.install(env.api.server);
    qvtest::WalkWindow walk(QStringLiteral("mock_editors_walk"), QSize(1000, 900));
    QVERIFY(walk.exposed);
    QWidget *win = &walk.window;
    // Searches the whole window, so the same lookup works on whichever page is on top.
    auto shown = [win](const QString &name) { return qvtest::shown<QWidget>(win, name); };

    // The dashboard from the side navigation, then its mock exams link.
    auto *shell = qobject_cast<MainShell *>(walk.navigator->home());
    QVERIFY(shell);
    shell->openDrawer();
    QAbstractButton *teacherRow = nullptr;
    // Polls until the drawer exists and holds the row. The && keeps findChild from running on a
    // null drawer, and the assignment inside keeps the row found by the successful poll.
    QTRY_VERIFY(shell->drawer()
        && (teacherRow = shell->drawer()->findChild<QAbstractButton *>(QStringLiteral("row_w_teacher_dash_page_title"))));
    // Pending layout work is finished first, so that the tap lands where the row finally sits.
    qvtest::settleEventsAndLayouts();
    qvtest::tap(teacherRow);
    qvtest::reachAndTapNamed(win, QStringLiteral("hubMockExamsLink"));
    QTRY_VERIFY(qvtest::shown<MockExamsAdminPage>(win));
    walk.snap(QStringLiteral("mock_exams"));

    // B1, Hören, the exam.
    qvtest::reachAndTapNamed(win, QStringLiteral("mockLevel_B1"));
    qvtest::reachAndTapNamed(win, QStringLiteral("mockFamily_hoeren"));
    QTRY_VERIFY(shown(QStringLiteral("mockExamCard")));
    walk.snap(QStringLiteral("listening_list"));
    // Baseline for the check after the walk returns here: it asks for exactly one more load,
    // however many came before.
    const int listLoads = env.api.server.count(QStringLiteral("listening_admin_list"));
    qvtest::tap(qvtest::shown<PressScale>(shown(QStringLiteral("mockExamCard"))));
    ListeningEditorPage *editor = nullptr;
    // The page appears before its exam has loaded, so the wait covers both. The steps below work
    // on the loaded questions.
    QTRY_VERIFY((editor = qvtest::shown<ListeningEditorPage>(win)) && editor->state()->data);

    // A question added through the form.
    qvtest::reachAndTapNamed(win, QStringLiteral("addQuestionButton"));
    typeInto(win, QStringLiteral("promptField"), QStringLiteral("Wer wartet am Gleis?"));
    const QStringList options {QStringLiteral("Ein Mann"), QStringLiteral("Eine Frau"), QStringLiteral("Ein Kind"),
        QStringLiteral("Niemand")};
    for (int i = 0; i < 4; ++i)
        typeInto(win, QStringLiteral("optionField%1").arg(i), options.at(i));
    // Marks index 1, "Eine Frau", as the right option. The create request must carry the same
    // index.
    qvtest::reachAndTapNamed(win, QStringLiteral("optionMarker1"));
    walk.snap(QStringLiteral("question_form"));
    qvtest::reachAndTapNamed(win, QStringLiteral("formSave"));
    // The count is awaited first, because last() can only be read once the request has arrived.
    QTRY_COMPARE(env.api.server.count(QStringLiteral("listening_question_create")), 1);
    QCOMPARE(env.api.server.last(QStringLiteral("listening_question_create")).json().value("correct_index").toInt(), 1);
    QTRY_COMPARE(editor->state()->questions().size(), 2);

    // A pair added.
    qvtest::reachAndTapNamed(win, QStringLiteral("addQuestionButton"));
    // Pairs go through the same add button as questions; choosing this type gives the form its
    // left and right fields.
    qvtest::reachAndTapNamed(win, QStringLiteral("typeMatching"));
    typeInto(win, QStringLiteral("pairLeftField"), QStringLiteral("der Bahnsteig"));
    typeInto(win, QStringLiteral("pairRightField"), QStringLiteral("platform"));
    qvtest::reachAndTapNamed(win, QStringLiteral("formSave"));
    QTRY_COMPARE(editor->state()->pairs().size(), 1);
    walk.snap(QStringLiteral("pair_added"));

    // The new question edited: its prompt retyped.
    QWidget *lastQuestion = nullptr;
    QTRY_VERIFY(!mocktest::shownAll(editor, QStringLiteral("questionCard")).isEmpty());
    // The added question comes after the seeded one, so the last card is the one to edit. The edit
    // button is then looked up inside that card, not in the whole window, where the first
    // question's button could match.
    lastQuestion = mocktest::shownAll(editor, QStringLiteral("questionCard")).last();
    qvtest::reachAndTapNamed(lastQuestion, QStringLiteral("questionEdit"));
    typeInto(win, QStringLiteral("promptField"), QStringLiteral("Wer wartet auf dem Bahnsteig?"));
    walk.snap(QStringLiteral("question_edit"));
    // The add form has a formSave too, so the search is limited to the edit form.
    qvtest::reachAndTapNamed(shown(QStringLiteral("editQuestionForm")), QStringLiteral("formSave"));
    QTRY_COMPARE(env.api.server.count(QStringLiteral("listening_question_update")), 1);
    // Only the prompt was retyped, yet the update has to send all 4 options along.
    QCOMPARE(env.api.server.last(QStringLiteral("listening_question_update")).json().value("options").toArray().size(), 4);
    QTRY_VERIFY(!editor->state()->questionInEdit);
    QTRY_COMPARE(editor->state()->questions().last().value("prompt_de").toString(), QStringLiteral("Wer wartet auf dem Bahnsteig?"));

    // The pair deleted after the question.
    qvtest::reachAndTapNamed(win, QStringLiteral("pairDelete"));
    // Deleting asks first; the pair leaves the list only once the question is answered with yes.
    mocktest::answerConfirm(walk.window, true);
    QTRY_COMPARE(editor->state()->pairs().size(), 0);
    walk.snap(QStringLiteral("pair_deleted"));

    // Tried as a learner, scored.
    qvtest::reachAndTapNamed(win, QStringLiteral("listeningTryButton"));
    ListeningTryPage *tryPage = nullptr;
    QTRY_VERIFY((tryPage = qvtest::shown<ListeningTryPage>(win)) && tryPage->state()->data);
    QTRY_COMPARE(mocktest::shownAll(tryPage, QStringLiteral("tryQuestionCard")).size(), 2);
    // Option 2 is right for the seeded question. Option 0 on the second card is wrong, since index
    // 1 was marked there. That makes 1 right out of 2.
    qvtest::clickInView(mocktest::shownAll(mocktest::shownAll(tryPage, QStringLiteral("tryQuestionCard")).at(0),
        QStringLiteral("tryOption")).at(2));
    qvtest::clickInView(mocktest::shownAll(mocktest::shownAll(tryPage, QStringLiteral("tryQuestionCard")).at(1),
        QStringLiteral("tryOption")).at(0));
    qvtest::reachAndTapNamed(win, QStringLiteral("tryFinish"));
    // The pair holds right answers, then the total. An unset result never equals a set one, so
    // this also waits for the scoring.
    QTRY_COMPARE(tryPage->state()->result, std::optional(qMakePair(1, 2)));
    walk.snap(QStringLiteral("try_scored"));

    // Back through the editor to the list, loaded again.
    walk.navigator->pop();
    // The editor must be showing again before the second pop, so that this pop closes the editor.
    QTRY_VERIFY(qvtest::shown<ListeningEditorPage>(win));
    walk.navigator->pop();
    QTRY_COMPARE(env.api.server.count(QStringLiteral("listening_admin_list")), listLoads + 1);
    QTRY_VERIFY(qvtest::shown<MockExamsAdminPage>(win));

    // Sprechen: the exam, a 30-second task added.
    qvtest::reachAndTapNamed(win, QStringLiteral("mockFamily_sprechen"));
    QTRY_VERIFY(shown(QStringLiteral("mockExamCard")));
    qvtest::tap(qvtest::shown<PressScale>(shown(QStringLiteral("mockExamCard"))));
    SpeakingTasksPage *tasks = nullptr;
    QTRY_VERIFY((tasks = qvtest::shown<SpeakingTasksPage>(win)) && tasks->state()->data);
    qvtest::reachAndTapNamed(win, QStringLiteral("addTaskButton"));
    typeInto(win, QStringLiteral("taskTitleField"), QStringLiteral("Am Fahrkartenschalter"));
    typeInto(win, QStringLiteral("taskTextField"), QStringLiteral("Kaufen Sie eine Fahrkarte nach Hamburg."));
    typeInto(win, QStringLiteral("taskSecondsField"), QStringLiteral("30"));
    walk.snap(QStringLiteral("task_form"));
    qvtest::reachAndTapNamed(win, QStringLiteral("taskSave"));
    QTRY_COMPARE(env.api.server.count(QStringLiteral("sprechen_task_create")), 1);
    // toInt() gives 0 for a JSON string, so this also proves that the typed text was sent as a
    // number.
    QCOMPARE(env.api.server.last(QStringLiteral("sprechen_task_create")).json().value("time_limit_seconds").toInt(), 30);
    QTRY_COMPARE(tasks->state()->tasks().size(), 2);

    // Tried: the new task recorded until its limit stops it, then played back.
    qvtest::reachAndTapNamed(win, QStringLiteral("speakingTryButton"));
    SpeakingTryPage *speakingTry = nullptr;
    QTRY_VERIFY((speakingTry = qvtest::shown<SpeakingTryPage>(win)) && speakingTry->state()->data);
    QList<TryRecorder *> recorders;
    // There is one recorder per task, in task order; index 1 is the new 30-second task.
    QTRY_COMPARE((recorders = mocktest::shownAll<TryRecorder>(speakingTry, QStringLiteral("tryRecorder"))).size(), 2);
    TryRecorderState *recorder = recorders.at(1)->state();
    // Sets the tick interval to a whole day, so the real timer can't fire during the test. Time
    // then moves only through the tick() calls below, one second each.
    recorder->take()->setTickInterval(24 * 60 * 60 * 1000);
    qvtest::reachAndTapNamed(recorders.at(1), QStringLiteral("tryStart"));
    QTRY_VERIFY(recorder->isRecording());
    // Stops at 12 of 30 seconds, to picture a recording still under way.
    for (int i = 0; i < 12; ++i)
        recorder->tick();
    walk.snap(QStringLiteral("try_recording"));
    // 12 + 18 = 30 ticks reach the limit. Nothing taps a stop button; the recorder has to end the
    // take itself and leave a file path.
    for (int i = 0; i < 18; ++i)
        recorder->tick();
    QTRY_VERIFY(!recorder->isRecording() && recorder->recordedPath());
    QCOMPARE(recorder->elapsedSeconds(), 30);
    qvtest::reachAndTapNamed(recorders.at(1), QStringLiteral("tryChip"));
    const QString file = QFileInfo(*recorder->recordedPath()).fileName();
    // Looks through all recorded calls, as other sources may have been set too. Only the file name
    // is compared, because a URL and a local path write the same file differently.
    auto playedOwnFile = [&] {
        for (const auto &call : platform.audioCalls())
            if (call.method == QLatin1String("setSource") && call.args.value("url").toString().contains(file))
                return true;
        return false;
    };
    QTRY_VERIFY(playedOwnFile());
    walk.snap(QStringLiteral("try_recorded"));
}

QV_TEST(MockEditorsWalkTest)
#include "mock_editors_walk_test.moc"
