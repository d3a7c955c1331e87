// Screenshots (build/screens/tmock_*) of the mock-exam tools in Persian, English and German, dark
// and light: the exam list of a family, the listening editor with a question and a pair in edit,
// the try page scored in both modes, the speaking editor with a task in edit, and the speaking
// try page while recording and after.
#include "support/fake_plugins.h"
#include "support/qv_test.h"
#include "teacher/listening_editor_page.h"
#include "teacher/listening_try_page.h"
#include "teacher/mock_exams_admin_page.h"
#include "teacher/mock_exams_fixture.h"
#include "teacher/speaking_tasks_page.h"
#include "teacher/speaking_try_page.h"
#include "teacher/try_recorder.h"
#include "ui/theme/palette.h"

using namespace teachertest;
using namespace mocktest;

namespace {

// A teacher window in one language and brightness, with the replies for the exam list, the
// listening exam and the speaking exam already set, so a page can load as soon as it is pushed.
struct MockScreenEnv : TeacherEnv {
    MockScreenEnv(const QString &lang, bool light) : TeacherEnv(QStringLiteral("teacher"), lang), m_lang(lang), m_light(light)
    {
        // The brightness comes first, because appPalette() is read right after it and the window
        // takes its background from there.
        setThemeBrightness(light ? ThemeBrightness::light : ThemeBrightness::dark);
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, appPalette().background);
        window.setPalette(pal);
        window.setAutoFillBackground(true);
        window.setLayoutDirection(lang == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
        // The third exam has no question_count, so the list also shows a card for which the server
        // gave no number.
        api.server.on(QStringLiteral("listening_admin_list"),
            Reply::ok(QJsonArray {
                QJsonObject {{"id", 11}, {"title", "Hören B1: Am Bahnhof"}, {"level", "B1"}, {"question_count", 12}},
                QJsonObject {{"id", 12}, {"title", "Hören B1: Im Supermarkt"}, {"level", "B1"}, {"question_count", 8}},
                QJsonObject {{"id", 13}, {"title", "Hören B1: Wetterbericht"}, {"level", "B1"}}}));
        api.server.on(QStringLiteral("listening_admin_questions"),
            Reply::ok(listeningData(sampleQuestions(), samplePairs(), QStringLiteral("/media/listening/b1_bahnhof.mp3"))));
        api.server.on(QStringLiteral("sprechen_admin_tasks"), Reply::ok(speakingData(sampleTasks())));
    }
    // The brightness outlives this object, so it is put back to dark; otherwise whatever runs
    // after a light row would start light.
    ~MockScreenEnv() { setThemeBrightness(ThemeBrightness::dark); }
    void shot(const QString &name, QSize size = QSize(760, 1300))
    {
        // Widgets waiting for deleteLater are removed first, so a replaced body cannot get into
        // the picture; the events that this leaves behind are then handled before the window is
        // saved.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        // Only the light picture gets a suffix: the exam list is saved as tmock_admin_list in dark
        // and tmock_admin_list_light in light. The language is passed separately.
        qvtest::saveScreenshot(&window, QStringLiteral("tmock_") + name + (m_light ? QStringLiteral("_light") : QString()),
            m_lang, size);
    }
    QString m_lang;
    bool m_light;
};

} // namespace

class MockExamsScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void screens_data();
    void screens();
};

// Two brightnesses for each of three languages make six rows, named "fa", "fa light" and so on.
void MockExamsScreensTest::screens_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("light");
    for (const char *lang : {"fa", "en", "de"}) {
        QTest::newRow(lang) << QString::fromLatin1(lang) << false;
        QTest::newRow((QByteArray(lang) + " light").constData()) << QString::fromLatin1(lang) << true;
    }
}

// Each block makes an environment of its own, which is gone at the closing brace, so no reply,
// open form or answer reaches the next picture.
void MockExamsScreensTest::screens()
{
    QFETCH(QString, lang);
    QFETCH(bool, light);
    {
        MockScreenEnv env(lang, light);
        auto *page = env.push(new MockExamsAdminPage);
        page->state()->chooseLevel(QStringLiteral("B1"));
        page->state()->chooseFamily(QStringLiteral("hoeren"));
        // Three cards stand for the three exams in the reply; the picture waits for them because
        // the list arrives after the choices are made.
        QTRY_COMPARE(shownAll(page, QStringLiteral("mockExamCard")).size(), 3);
        env.shot(QStringLiteral("admin_list"), QSize(760, 900));
    }
    {
        MockScreenEnv env(lang, light);
        auto *page = env.push(new ListeningEditorPage(11));
        QTRY_VERIFY(page->state()->data);
        ListeningEditorPageState *s = page->state();
        // A pair and a question are put in edit together, so one picture shows both forms: the
        // pair "die Fahrkarte" and the question about the train's destination.
        s->startEditPair(s->pairs().at(1));
        s->startEditQuestion(s->questions().at(0));
        QTRY_VERIFY(shown(page, QStringLiteral("editQuestionForm")));
        env.shot(QStringLiteral("listening_editor"), QSize(760, 1700));
        // Both edits are ended before the add mode is set, so the second picture is about the new
        // question alone.
        s->cancelQuestionEdit();
        s->cancelPairEdit();
        s->setAddMode(QStringLiteral("choice"));
        QTRY_VERIFY(shown(page, QStringLiteral("newQuestionForm")));
        env.shot(QStringLiteral("listening_add"), QSize(760, 1100));
    }
    // The matching round uses the sample pairs that the environment set. The choice round replaces
    // that reply, before the page is pushed and loads, by one whose pairs are an empty array.
    for (bool matching : {true, false}) {
        MockScreenEnv env(lang, light);
        if (!matching)
            env.api.server.on(QStringLiteral("listening_admin_questions"), Reply::ok(listeningData(sampleQuestions())));
        auto *page = env.push(new ListeningTryPage(11));
        QTRY_VERIFY(page->state()->data);
        ListeningTryPageState *s = page->state();
        if (matching) {
            // The sample keys are a, b, c and the picks are a, c, c, so the result has two matches
            // and one miss, and one key is used twice.
            s->chooseMatching(0, QStringLiteral("a"));
            s->chooseMatching(1, QStringLiteral("c"));
            s->chooseMatching(2, QStringLiteral("c"));
        } else {
            // Option 2 is the correct_index of the first question; option 3 is not that of the
            // second, which has 0. The result thus shows one right and one wrong answer.
            s->chooseOption(0, 2);
            s->chooseOption(1, 3);
        }
        s->finish();
        QTRY_VERIFY(shown(page, QStringLiteral("tryResult")));
        env.shot(matching ? QStringLiteral("listening_try_matching") : QStringLiteral("listening_try_choice"));
    }
    {
        MockScreenEnv env(lang, light);
        auto *page = env.push(new SpeakingTasksPage(21));
        QTRY_VERIFY(page->state()->data);
        page->state()->startEdit(page->state()->tasks().first());
        QTRY_VERIFY(shown(page, QStringLiteral("editTaskForm")));
        env.shot(QStringLiteral("speaking_editor"), QSize(760, 1300));
    }
    {
        MockScreenEnv env(lang, light);
        // In place before the page is pushed, so that the recorders the page builds find the fake
        // platform.
        qvtest::FakePlatform platform;
        auto *page = env.push(new SpeakingTryPage(21));
        QTRY_VERIFY(page->state()->data);
        QList<TryRecorder *> recorders;
        // The macro evaluates its expression again on each try, so the assignment inside it
        // fetches the list anew, and recorders ends up with the three found last, one for each
        // sample task.
        QTRY_COMPARE((recorders = shownAll<TryRecorder>(page, QStringLiteral("tryRecorder"))).size(), 3);
        TryRecorderState *first = recorders.at(0)->state();
        // The interval is 86,400,000 ms, a whole day, so the timer does not fire during the test.
        // The time in the picture comes from the 17 ticks made by hand below and is the same on
        // each run.
        first->take()->setTickInterval(24 * 60 * 60 * 1000);
        auto starting = first->start();
        QTRY_VERIFY(first->isRecording());
        for (int i = 0; i < 17; ++i)
            first->tick();
        env.shot(QStringLiteral("speaking_try_recording"));
        auto stopping = first->stop();
        // Waits for the path, not just for the end of stop(): the second picture is to show a
        // finished recording.
        QTRY_VERIFY(first->recordedPath());
        env.shot(QStringLiteral("speaking_try_recorded"));
    }
}

QV_TEST(MockExamsScreensTest)
#include "mock_exams_screens_test.moc"
