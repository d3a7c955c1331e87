// A signed-in learner of German on a real X display, with the main shell: the mock exams are
// downloaded through the offline page's exam section; with the server gone, a listening exam is
// opened from the learning path's exams tab, started offline, its downloaded recording played,
// answered and handed in (the offline notice); with the server back, a synchronisation sends the
// queued exam and the Outbox is empty. Run by CTest on a virtual display (listening_walk); skipped
// elsewhere.
#include "state/outbox.h"
#include "state/app_state.h"
#include "state/offline_exams.h"
#include "offline/offline_packs_page.h"
#include "state/offline_sync.h"
#include "db/sync_fixture.h"
#include "exams/exam_audio.h"
#include "ui/learning/quiz_controls/exam_controls.h"
#include "exams/exam_start_card.h"
#include "exams/listening_exam_view.h"
#include "exams/listening_pages.h"
#include "offline/offline_exams_section.h"
#include "lessons/path/path_exams_tab.h"
#include "shell/app_theme.h"
#include "shell/main_shell.h"
#include "support/fake_plugins.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "support/widget_steps.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_button.h"
#include "ui/kit/navigator.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QTest>
#include <QVBoxLayout>

namespace {

using Reply = qvtest::FakeApiServer::Reply;

// The ids tie the walk together: 4 names the tab entry examsEntry_4, 11 is both the recording in
// the offline_exams reply and the task id handed in, and 101 gives the answer tile its name,
// option_101_0.
QJsonObject listeningWalkDetail()
{
    return QJsonObject { { "id", 4 }, { "title_de", "Hören A1 – Modell 1" }, { "title_en", "Listening A1 – model 1" },
        { "level", "A1" },
        { "tasks",
            QJsonArray { QJsonObject { { "listening_id", 11 }, { "task_number", 1 },
                { "questions",
                    QJsonArray { QJsonObject { { "id", 101 }, { "prompt_de", "Wo wohnt Anna?" },
                        { "options", QJsonArray { "In Wien", "In Graz" } } } } } } } } };
}

// A click where a user would click a card: on its pressable surface.
void listeningWalkClick(QWidget *w)
{
    // The search goes through descendants only and gives null when there is no match, so the order
    // is PressScale, then TapCard, then the widget itself.
    QWidget *target = w->findChild<PressScale *>();
    if (!target)
        target = w->findChild<TapCard *>();
    if (!target)
        target = w;
    // The click position is in the target's own coordinates, so the rectangle starts at 0,0 and
    // not at the target's place in its parent. A 200 by 80 card is clicked at 99,39.
    QTest::mouseClick(target, Qt::LeftButton, {}, QRect(QPoint(), target->size()).center());
}

} // namespace

class ListeningWalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void downloadedListeningExamHandedInOffline();

private:
    void snap(const QString &step);
    // Borrowed pointer to the window on the test function's stack, so snap can be called only
    // after that window is built and while the function still runs.
    QWidget *m_window = nullptr;
    int m_shot = 0;
};

void ListeningWalkTest::snap(const QString &step)
{
    // Pending layout and paint events are handled first, so the picture shows the state the last
    // step led to.
    QCoreApplication::processEvents();
    // The counter goes up before use and is padded to two digits: the first call, with
    // "downloaded", gives listening_walk_01_downloaded, so the pictures sort in walk order.
    qvtest::saveScreenshot(m_window,
        QStringLiteral("listening_walk_%1_%2").arg(++m_shot, 2, 10, QLatin1Char('0')).arg(step), QStringLiteral("en"),
        m_window->size());
}

void ListeningWalkTest::downloadedListeningExamHandedInOffline()
{
    // The skip leaves the function before any shared state is touched.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("runs on a virtual X display (CTest listening_walk)");
    // Declared before the platform and the window because locals are destroyed in reverse order:
    // the widgets go first, then the fake platform, then the server.
    synctest::ServerDb api;
    QVERIFY(api.started);
    qvtest::FakePlatform platform;
    // These objects are shared by the whole process, so they are renewed before the user, the
    // token and the replies are set up.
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

    // Fallback for every action without a reply of its own, such as whatever the main shell asks
    // for while it starts.
    api.server.setDefault(Reply::ok(QJsonArray {}));
    api.server.on("offline_state", Reply::ok(QJsonObject {}));
    // One exam and one recording: the url here must be the path served below, and listening_id 11
    // is the key by which the file is found again.
    api.server.on("offline_exams",
        Reply::ok(QJsonObject { { "listening_ids", QJsonArray { 4 } },
            { "audio", QJsonArray { QJsonObject { { "listening_id", 11 }, { "url", "/media/l11.wav" } } } } }));
    api.server.on("listening_exams",
        Reply::ok(QJsonArray { QJsonObject {
            { "id", 4 }, { "level", "A1" }, { "title_en", "Listening A1 – model 1" }, { "task_count", 1 } } }));
    api.server.on("listening_exam_detail", Reply::ok(listeningWalkDetail()));
    // The body is just 16 bytes, without any sample data. The test checks which file the player is
    // given, not the sound.
    api.server.onPath(QStringLiteral("/media/l11.wav"),
        [](const auto &) { return Reply::raw(QByteArray("RIFF....WAVEfmt "), 200, "audio/wav"); });

    const AppTheme theme = buildAppTheme();
    QGuiApplication::setPalette(theme.palette);
    QWidget window;
    m_window = &window;
    window.setPalette(theme.palette);
    window.setAutoFillBackground(true);
    window.setStyleSheet(theme.styleSheet);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *navigator = new Navigator(&window);
    layout->addWidget(navigator);
    // Registered before the shell is created, and cleared at the end, because the navigator dies
    // with the local window.
    setNavigatorKey(navigator);
    navigator->setHome(new MainShell);
    window.resize(1100, 860);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The offline page: its exam section downloads the exams and their recordings.
    auto *offline = new OfflinePacksPage;
    navigator->push(offline);
    OfflineExamsSection *section = nullptr;
    // The assignment is part of the retried condition, so the lookup runs again until the section
    // appears. A timeout leaves the function, so the pointer is not null below.
    QTRY_VERIFY((section = qvtest::shown<OfflineExamsSection>(offline)));
    AppButton *download = nullptr;
    QTRY_VERIFY((download = qvtest::shown<AppButton>(section)));
    qvtest::tap(download);
    // Both conditions are needed: the next step takes the server away, so the download must be
    // stored and no longer running.
    QTRY_VERIFY_WITH_TIMEOUT(section->state()->downloaded() && !section->state()->busy(), 15000);
    QVERIFY(OfflineExams::instance().audioFileFor(11));
    // One exam in the list means exactly one detail request.
    QCOMPARE(api.server.count("listening_exam_detail"), 1);
    snap(QStringLiteral("downloaded"));
    navigator->pop();

    // The server is gone.
    const QString base = ApiClient::instance().baseUrl();
    // Requests now fail to connect, and setOnline(false) below tells the app state the same. The
    // real base URL was kept for the way back.
    ApiClient::instance().setBaseUrl(QStringLiteral("http://127.0.0.1:9/api"));
    AppState::instance().setOnline(false);

    // The learning path's exams tab lists the downloaded exam.
    auto *tab = new PathExamsTab;
    navigator->push(new TitledPage(QStringLiteral("Exams"), tab));
    QWidget *family = nullptr;
    QTRY_VERIFY((family = tab->findChild<QWidget *>(QStringLiteral("examsFamily_osd"))));
    listeningWalkClick(family);
    QWidget *skill = nullptr;
    QTRY_VERIFY((skill = qvtest::shown(tab, QStringLiteral("examsSkill_listening"))));
    listeningWalkClick(skill);
    QWidget *entry = nullptr;
    // The entry can only come from the download, as no request gets through any more.
    QTRY_VERIFY_WITH_TIMEOUT((entry = qvtest::shown(tab, QStringLiteral("examsEntry_4"))), 10000);
    snap(QStringLiteral("exams_tab_offline"));
    listeningWalkClick(entry);

    ListeningExamPage *page = nullptr;
    QTRY_VERIFY((page = qobject_cast<ListeningExamPage *>(navigator->top())));
    // The view is there only once the exam has loaded, so it is fetched after this wait.
    QTRY_VERIFY_WITH_TIMEOUT(page->view(), 10000);
    ListeningExamView *view = page->view();
    // The card is tested before its button, so a retry without a card does not dereference null.
    QTRY_VERIFY(view->startCard() && view->startCard()->startButton());
    qvtest::tap(view->startCard()->startButton());
    // An id of -1 marks an attempt opened without the server; a real id comes from exam_pay during
    // the synchronisation.
    QTRY_VERIFY_WITH_TIMEOUT(view->state()->attemptId() == std::optional<qint64>(-1), 10000);

    // The recording of the downloaded exam plays.
    ListeningAudioCard *audio = view->taskCards().first()->audioCard();
    QTRY_VERIFY(!audio->isLocked());
    qvtest::tap(audio->playButton());
    QTRY_VERIFY_WITH_TIMEOUT(audio->state() == AudioCardState::playing, 10000);
    bool playedFile = false;
    // The whole call log is searched, because setSource is one call among others. Its url must be
    // the downloaded file and not the server path, and the optional was checked to be filled after
    // the download.
    for (const auto &call : platform.audioCalls())
        if (call.method == QLatin1String("setSource")
            && call.args.value(QStringLiteral("url")).toString() == *OfflineExams::instance().audioFileFor(11))
            playedFile = true;
    QVERIFY(playedFile);
    snap(QStringLiteral("playing_offline"));

    AnswerTile *option = nullptr;
    // Question 101, option index 0, "In Wien": this click becomes "chosen": 0 in the body compared
    // below.
    QTRY_VERIFY((option = view->findChild<AnswerTile *>(QStringLiteral("option_101_0"))));
    qvtest::tap(option);
    // The exam has a single question, so one answer is enough to enable the button.
    QTRY_VERIFY(view->submitButton()->isEnabled());
    qvtest::tap(view->submitButton());
    QTRY_VERIFY(view->state()->queued());
    QTRY_VERIFY(qvtest::shown(view, QStringLiteral("listeningOfflineNotice")));
    // One entry stands for the whole attempt, although the synchronisation makes two requests of
    // it, exam_pay and listening_submit.
    QCOMPARE(Outbox::instance().count(), 1);
    snap(QStringLiteral("queued"));

    // The server is back: a synchronisation opens the attempt and hands the task in.
    api.server.on("exam_pay", Reply::ok(QJsonObject { { "payment_id", 90 } }));
    // Both replies are set before the client goes online again. A request sent earlier would get
    // the default empty array, which holds no payment_id.
    api.server.on("listening_submit", Reply::ok(QJsonObject { { "correct", 1 }, { "total", 1 } }));
    ApiClient::instance().setBaseUrl(base);
    AppState::instance().setOnline(true);
    // Runs the event loop until the coroutine has finished, so the fake server can answer
    // meanwhile.
    QCoro::waitFor(AppState::instance().sync(false));
    QTRY_COMPARE(Outbox::instance().count(), 0);
    QCOMPARE(api.server.count("exam_pay"), 1);
    QCOMPARE(api.server.last("exam_pay").json(), (QJsonObject { { "exam_type", "listening" }, { "exam_id", 4 } }));
    QCOMPARE(api.server.count("listening_submit"), 1);
    // The whole object is compared, so an extra or missing key fails as well as a wrong value.
    QCOMPARE(api.server.last("listening_submit").json(),
        (QJsonObject { { "listening_id", 11 },
            { "answers", QJsonArray { QJsonObject { { "question_id", 101 }, { "chosen", 0 } } } } }));

    // Closing the pages and delivering their deferred deletes at once destroys the exam page while
    // the fake platform still exists; the next check then shows that no audio player outlives it.
    navigator->popToFirst();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTRY_COMPARE(platform.liveAudioPlayers(), 0);
    setNavigatorKey(nullptr);
    QGuiApplication::setPalette(QPalette());
    OfflineExams::resetInstance();
    Outbox::resetInstance();
    AppState::resetInstance();
}

QV_TEST(ListeningWalkTest)
#include "listening_walk_test.moc"
