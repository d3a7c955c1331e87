// A signed-in learner of German on a real X display, with the main shell and the fake server:
// from the exam hub through the ÖSD family to a writing exam, started, typed and handed in, and
// the writing history showing it; and a speaking exam with the fake microphone, started without a
// connection, two tasks recorded and queued, then, with the server back, one synchronisation
// that opens one submission for both recordings. Run by CTest on a virtual display
// (mock_exams_walk); skipped elsewhere.
#include "core/app_paths.h"
#include "db/sync_fixture.h"
#include "exams/exam_catalog.h"
#include "exams/exam_hub.h"
#include "exams/exam_start_card.h"
#include "exams/sprechen_exam.h"
#include "exams/submission_histories.h"
#include "exams/writing_exam.h"
#include "shell/app_theme.h"
#include "shell/main_shell.h"
#include "state/app_state.h"
#include "state/offline_exams.h"
#include "state/offline_sync.h"
#include "state/outbox.h"
#include "support/fake_plugins.h"
#include "support/multipart_form.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "support/widget_steps.h"
#include "ui/kit/app_button.h"
#include "ui/kit/navigator.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

using Reply = qvtest::FakeApiServer::Reply;

// Clicks the PressScale inside the widget, or the widget itself when it has none, since a click on
// the outer widget would not reach a child that handles the press.
void walkClick(QWidget *w)
{
    QWidget *target = w->findChild<PressScale *>();
    if (!target)
        target = w;
    QTest::mouseClick(target, Qt::LeftButton, {}, QRect(QPoint(), target->size()).center());
}

// The task asks for at least 20 words while the test types 12, so the walk also shows that a text
// below the minimum can be handed in.
QJsonObject walkWritingDetail()
{
    return QJsonObject { { "id", 41 }, { "title_de", "Schreiben A1 – Modellsatz 1" }, { "title_en", "Writing A1 – model set 1" },
        { "level", "A1" },
        { "tasks",
            QJsonArray { QJsonObject { { "id", 201 }, { "task_number", 1 }, { "title_de", "Eine Nachricht" },
                { "task_type", "short_text" },
                { "content",
                    QJsonObject { { "scenario_de", "Sie sind krank und können nicht zum Kurs kommen." },
                        { "leitpunkte_de", QJsonArray { "Entschuldigung", "Grund", "Wann Sie wiederkommen" } },
                        { "min_words", 20 } } } } } } };
}

QJsonObject walkSpeakingDetail()
{
    // The number n fills both the task number and the title, so task(12, 2) is "Teil 2". The ids
    // 11 and 12 come back in the uploads checked at the end of the speaking test.
    auto task = [](qint64 id, int n) {
        return QJsonObject { { "id", id }, { "task_number", n }, { "title_de", QStringLiteral("Teil %1").arg(n) },
            { "task_type", "guided_points" },
            { "content",
                QJsonObject { { "scenario_de", "Stellen Sie sich vor." },
                    { "points", QJsonArray { QJsonObject { { "label_de", "Name" } }, QJsonObject { { "label_de", "Wohnort" } } } } } } };
    };
    return QJsonObject { { "id", 9 }, { "title_de", "Sprechen A1 – Modellsatz 1" }, { "title_en", "Speaking A1 – model set 1" },
        { "level", "A1" }, { "tasks", QJsonArray { task(11, 1), task(12, 2) } } };
}

} // namespace

// Qt Test runs init before and cleanup after a test function, so both walks get their own server,
// platform, window and singletons, and neither depends on the other having run.
class MockExamsWalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void writingFromTheHub();
    void speakingOfflineThenSync();

private:
    void snap(const QString &step);
    // The three owners are declared in the order in which they are needed: destroyed in reverse,
    // the window goes before the platform and the platform before the server, the same order
    // cleanup uses.
    std::unique_ptr<synctest::ServerDb> m_api;
    std::unique_ptr<qvtest::FakePlatform> m_platform;
    std::unique_ptr<QWidget> m_window;
    // Borrowed: the navigator is a child of m_window and is deleted with it, so the pointer is
    // cleared when the window is reset.
    Navigator *m_navigator = nullptr;
    // Prefix of the picture names, set as the first step of both tests and before their first
    // snap.
    QString m_walk;
    int m_shot = 0;
};

void MockExamsWalkTest::snap(const QString &step)
{
    QCoreApplication::processEvents();
    // In the writing test the first picture is mock_walk_writing_01_hub.
    qvtest::saveScreenshot(m_window.get(),
        QStringLiteral("%1_%2_%3").arg(m_walk).arg(++m_shot, 2, 10, QLatin1Char('0')).arg(step), QStringLiteral("en"),
        m_window->size());
}

void MockExamsWalkTest::init()
{
    // A skip in init also keeps the test function from running, so the tests themselves need no
    // platform check.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("runs on a virtual X display (CTest mock_exams_walk)");
    m_api = std::make_unique<synctest::ServerDb>();
    QVERIFY(m_api->started);
    m_platform = std::make_unique<qvtest::FakePlatform>();
    // Renewed before the user is set, so no queue, download or session object of the previous test
    // is carried over.
    AppState::resetInstance();
    OfflineSync::resetInstance();
    Outbox::resetInstance();
    OfflineExams::resetInstance();
    applyUiLanguageCode(QStringLiteral("en"));
    setThemeBrightness(ThemeBrightness::light);
    installKitToastPresenter();
    ApiClient::instance().setToken(QStringLiteral("tok"));
    AppState::instance().setUserAndNotify(QJsonObject { { "id", 7 }, { "level", "A1" }, { "learn_lang", "de" } });
    AppState::instance().setCurrentLevel(QStringLiteral("A1"));
    // Answers whatever the shell or a page asks for without a reply of its own; the tests add
    // their specific replies on top.
    m_api->server.setDefault(Reply::ok(QJsonArray {}));
    m_api->server.on("offline_state", Reply::ok(QJsonObject {}));

    const AppTheme theme = buildAppTheme();
    QGuiApplication::setPalette(theme.palette);
    m_window = std::make_unique<QWidget>();
    m_window->setPalette(theme.palette);
    m_window->setAutoFillBackground(true);
    m_window->setStyleSheet(theme.styleSheet);
    auto *layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    m_navigator = new Navigator(m_window.get());
    layout->addWidget(m_navigator);
    // The key is in place before the shell is built and the first page is pushed.
    setNavigatorKey(m_navigator);
    m_navigator->setHome(new MainShell);
    m_window->resize(1100, 860);
    m_window->show();
    // Clicks and pictures need a window that is really on the display, so the tests start only
    // after it is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Numbering starts again at 01 for the next test; the differing prefix keeps the names apart.
    m_shot = 0;
}

void MockExamsWalkTest::cleanup()
{
    // The pointer is null when no navigator was built, hence the test.
    if (m_navigator)
        m_navigator->popToFirst();
    // Deferred deletes are delivered now, while the window, the fake platform and the server that
    // the closing pages may still use are alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Cleared before the window goes, or the key would point at a deleted navigator.
    setNavigatorKey(nullptr);
    m_window.reset();
    m_navigator = nullptr;
    QGuiApplication::setPalette(QPalette());
    // The singletons go before the platform and the server, which were there before them in init.
    OfflineExams::resetInstance();
    Outbox::resetInstance();
    AppState::resetInstance();
    m_platform.reset();
    m_api.reset();
}

void MockExamsWalkTest::writingFromTheHub()
{
    m_walk = QStringLiteral("mock_walk_writing");
    auto &server = m_api->server;
    server.on("writing_exams",
        Reply::ok(QJsonArray { QJsonObject { { "id", 41 }, { "level", "A1" }, { "title_en", "Writing A1 – model set 1" } } }));
    server.on("writing_exam_detail", Reply::ok(walkWritingDetail()));
    // The id 88 is followed through the test: it becomes the view's attempt id and must come back
    // in the writing_submit body.
    server.on("writing_pay", Reply::ok(QJsonObject { { "submission_id", 88 } }));
    server.on("writing_submit", Reply::ok());

    m_navigator->push(new ExamHubPage);
    QWidget *osd = nullptr;
    // The top page is asked for again on each retry, so the lookup follows the navigator when a
    // click opens the next page.
    QTRY_VERIFY((osd = qvtest::shown(m_navigator->top(), QStringLiteral("examFamilyOsd"))));
    snap("hub");
    walkClick(osd);
    QWidget *writing = nullptr;
    QTRY_VERIFY((writing = qvtest::shown(m_navigator->top(), QStringLiteral("familyWriting"))));
    snap("family");
    walkClick(writing);
    QWidget *item = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((item = qvtest::shown(m_navigator->top(), QStringLiteral("catalogItem"))), 10000);
    // The family picked on the hub must have travelled through the family page into the catalogue
    // request.
    QCOMPARE(server.last("writing_exams").queryValue("family"), QStringLiteral("osd"));
    snap("catalog");
    walkClick(item);
    WritingExamPage *page = nullptr;
    QTRY_VERIFY((page = qobject_cast<WritingExamPage *>(m_navigator->top())));
    QTRY_VERIFY_WITH_TIMEOUT(page->view(), 10000);
    WritingExamView *view = page->view();
    ExamStartCard *start = nullptr;
    // The inner parentheses make the assignment happen before the && test, so start holds the card
    // and not a bool.
    QTRY_VERIFY((start = view->findChild<ExamStartCard *>()) && start->startButton());
    qvtest::tap(start->startButton());
    QTRY_COMPARE(view->attemptId(), std::optional<qint64>(88));
    QPlainTextEdit *field = view->taskCards().first()->answerField();
    // The field is read-only until the attempt is open, and typing before that would leave it
    // empty.
    QTRY_VERIFY(!field->isReadOnly());
    field->setFocus();
    QTest::keyClicks(field, "Liebe Frau Berger, leider bin ich krank und kann heute nicht kommen.");
    // Twelve words: three in the greeting "Liebe Frau Berger" and nine after the comma.
    QTRY_VERIFY(!view->taskCards().isEmpty() && view->taskCards().first()->wordCount() == 12);
    snap("typed");
    QTRY_VERIFY(view->submitButton() && view->submitButton()->isEnabled());
    qvtest::tap(view->submitButton());
    QTRY_VERIFY(view->submitted());
    QCOMPARE(server.last("writing_submit").json().value("submission_id").toInt(), 88);
    // The answers travel as one text in which a heading line with the task number precedes the
    // answer.
    QVERIFY(server.last("writing_submit").json().value("text_answer").toString().startsWith("--- Aufgabe 1 ---\nLiebe Frau Berger"));
    snap("handed_in");

    // The reply is built from the text just handed in, so it can be set only after the submit. It
    // still contains the heading line, and the comparison below expects the page to show the
    // answer without it.
    server.on("writing_my_submissions",
        Reply::ok(QJsonArray { QJsonObject { { "title_en", "Writing A1 – model set 1" }, { "status", "submitted" },
            { "submitted_at", "2026-12-16 22:00:00" },
            { "text_answer", server.last("writing_submit").json().value("text_answer") } } }));
    AppButton *history = nullptr;
    QTRY_VERIFY((history = qvtest::shown<AppButton>(view, QStringLiteral("writingViewHistory"))));
    qvtest::tap(history);
    WritingHistoryPage *hist = nullptr;
    QTRY_VERIFY((hist = qobject_cast<WritingHistoryPage *>(m_navigator->top())));
    QTRY_VERIFY_WITH_TIMEOUT(qvtest::shown(hist, QStringLiteral("submissionCard")), 10000);
    QTRY_VERIFY(hist->findChild<QLabel *>(QStringLiteral("writingAnswerText")));
    QCOMPARE(hist->findChild<QLabel *>(QStringLiteral("writingAnswerText"))->text(),
        QStringLiteral("Liebe Frau Berger, leider bin ich krank und kann heute nicht kommen."));
    snap("history");
}

void MockExamsWalkTest::speakingOfflineThenSync()
{
    m_walk = QStringLiteral("mock_walk_speaking");
    auto &server = m_api->server;
    // No pack is downloaded in this test, so the exam must be loaded from the server before the
    // connection is taken away.
    server.on("sprechen_exam_detail", Reply::ok(walkSpeakingDetail()));
    m_navigator->push(new SprechenExamPage(9));
    auto *page = qobject_cast<SprechenExamPage *>(m_navigator->top());
    QTRY_VERIFY_WITH_TIMEOUT(page->view(), 10000);
    SprechenExamView *view = page->view();

    // The server is gone: the start opens an attempt offline.
    const QString base = ApiClient::instance().baseUrl();
    // The failing address and the offline flag are set together, so that requests and app state
    // agree; base brings the server back later.
    ApiClient::instance().setBaseUrl(QStringLiteral("http://127.0.0.1:9/api"));
    AppState::instance().setOnline(false);
    ExamStartCard *start = nullptr;
    QTRY_VERIFY((start = view->findChild<ExamStartCard *>()) && start->startButton());
    qvtest::tap(start->startButton());
    // -1 is the id of an attempt opened offline. It stays until the synchronisation gets a real
    // one.
    QTRY_VERIFY_WITH_TIMEOUT(view->attemptId() == std::optional<qint64>(-1), 15000);
    // The same primary button does three things in turn: the first tap starts the recording, the
    // second stops it, the third hands it in. The state is awaited between taps, because a tap too
    // early would have another meaning.
    for (const qint64 task : { 11, 12 }) {
        SprechenRecorder *rec = nullptr;
        QTRY_VERIFY((rec = view->recorderFor(task)));
        qvtest::tap(rec->primaryButton());
        QTRY_COMPARE(rec->state(), RecorderState::recording);
        // The recorder's clock is moved on by hand, so the test need not wait for real time to
        // pass.
        rec->tick();
        rec->tick();
        if (task == 11)
            snap("recording");
        qvtest::tap(rec->primaryButton());
        QTRY_COMPARE(rec->state(), RecorderState::recorded);
        qvtest::tap(rec->primaryButton());
        // A task counts as submitted as soon as its recording is queued, even though nothing has
        // reached the server.
        QTRY_VERIFY_WITH_TIMEOUT(view->submittedTasks().contains(task), 10000);
    }
    // Unlike the attempt, which is shared, the recordings are queued one by one: two entries and
    // two audio files on disk.
    QCOMPARE(Outbox::instance().count(), 2);
    QCOMPARE(QDir(AppPaths::supportDir() + "/outbox_audio").entryList(QDir::Files).size(), 2);
    snap("queued");

    // The server is back: one synchronisation, one submission for both recordings.
    server.clearLog();
    // The log was just emptied, so the counts below cover the synchronisation alone. Both uploads
    // must carry the 55 given here.
    server.on("sprechen_pay", Reply::ok(QJsonObject { { "submission_id", 55 } }));
    server.on("sprechen_submit_task", Reply::ok(QJsonObject { { "all_done", false } }));
    ApiClient::instance().setBaseUrl(base);
    AppState::instance().setOnline(true);
    QCoro::waitFor(AppState::instance().sync(false));
    QTRY_COMPARE_WITH_TIMEOUT(Outbox::instance().count(), 0, 15000);
    // Two entries but one opening: the second upload has to reuse the id got for the first instead
    // of asking for another.
    QCOMPARE(server.count("sprechen_pay"), 1);
    QCOMPARE(server.last("sprechen_pay").json(), (QJsonObject { { "topic_id", 9 } }));
    QStringList uploads;
    // The uploads are multipart forms, so their fields are read from the parsed form and not as
    // JSON. They are joined as submission:task, for example 55:11.
    for (const auto &r : server.requests("sprechen_submit_task")) {
        const qvtest::TextFields fields = qvtest::textFields(qvtest::parseForm(r));
        uploads << fields.value("submission_id") + ":" + fields.value("task_id");
    }
    // The list comparison also fixes the order: the recordings go out as they were made.
    QCOMPARE(uploads, (QStringList { "55:11", "55:12" }));
    // The audio files must be gone once their entries are sent, or they would pile up on disk.
    QVERIFY(QDir(AppPaths::supportDir() + "/outbox_audio").entryList(QDir::Files).isEmpty());
    // The open page took the attempt's id.
    QCOMPARE(view->attemptId(), std::optional<qint64>(55));
    snap("synced");
}

QV_TEST(MockExamsWalkTest)
#include "mock_exams_walk_test.moc"
