// A signed-in learner of German against the fake server, on a real X display: the learning path's
// exams tab, a reading exam opened, started, answered by clicks and handed in, the score; then the
// exams downloaded for offline use, the server gone, the same exam opened from the cache, started
// offline, handed in (the offline notice), and once the server is back a sync sends the attempt
// opening and the hand-in and empties the Outbox. Run by CTest on a virtual display (reading_walk).
#include "exams/lesen_pages.h"
#include "lesen_fixture.h"
#include "lessons/path/learning_path_page.h"
#include "shell/app_theme.h"
#include "state/app_state.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/elements.h"
#include "ui/kit/future_loader.h"
#include "ui/kit/navigator.h"
#include "ui/theme/palette.h"

#include <QGuiApplication>
#include <QScrollArea>

using namespace examtest;

class ReadingWalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readingExamOnlineThenOffline();

private:
    void snap(const QString &step);
    void click(QWidget *w);
    void clickTile(LesenExamView *view, int task, int tile);
    LesenExamView *openExam(Navigator *navigator, QWidget *path);
    // Borrowed from the test function's stack, as a window for snap; valid only while that
    // function runs.
    QWidget *m_window = nullptr;
    int m_shot = 0;
};

void ReadingWalkTest::snap(const QString &step)
{
    QCoreApplication::processEvents();
    qvtest::saveScreenshot(m_window,
        QStringLiteral("reading_walk_%1_%2").arg(++m_shot, 2, 10, QLatin1Char('0')).arg(step), QStringLiteral("en"),
        m_window->size());
}

void ReadingWalkTest::click(QWidget *w)
{
    // A failed check returns from this helper only. The caller goes on, but the test is already
    // marked as failed.
    QVERIFY(w);
    // Climbs to the nearest scroll area and brings the widget into view there, because the exam is
    // longer than the window; outer scroll areas are left alone.
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        if (auto *scroll = qobject_cast<QScrollArea *>(p)) {
            scroll->ensureWidgetVisible(w);
            break;
        }
    }
    // Lets the scrolling and any pending layout take effect before the position is clicked.
    QCoreApplication::processEvents();
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

void ReadingWalkTest::clickTile(LesenExamView *view, int task, int tile)
{
    QList<AnswerTile *> tiles;
    // The tiles are fetched again on each retry, and the size test makes the index below valid.
    QTRY_VERIFY((tiles = lesenTiles(view, task)).size() > tile);
    QTRY_VERIFY(tiles[tile]->isVisible());
    // The spy is set up right before the click, so it counts the signals of this click alone.
    // Waiting for the change keeps the next click from overtaking it.
    QSignalSpy changed(view->state(), &LesenExamViewState::changed);
    click(tiles[tile]);
    QTRY_COMPARE(changed.count(), 1);
}

LesenExamView *ReadingWalkTest::openExam(Navigator *navigator, QWidget *path)
{
    QWidget *entry = nullptr;
    // On failure the macro runs a bare return, which a function returning a pointer cannot
    // contain. The lambda takes that return, and the null test after it ends the function itself.
    [&] { QTRY_VERIFY((entry = qvtest::shown<QWidget>(path, QStringLiteral("examsEntry_5")))); }();
    if (!entry)
        return nullptr;
    click(entry);
    LesenQuizPage *page = nullptr;
    [&] { QTRY_VERIFY((page = qobject_cast<LesenQuizPage *>(navigator->top()))); }();
    if (!page)
        return nullptr;
    // The exam view exists only when the loader shows its content; on a timeout the search below
    // may find nothing, so callers check the result for null.
    [&] { QTRY_COMPARE(page->loader()->showing(), LoaderView::Showing::content); }();
    return page->findChild<LesenExamView *>();
}

void ReadingWalkTest::readingExamOnlineThenOffline()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("runs on a virtual X display (CTest reading_walk)");
    ExamFixture f;
    QVERIFY(f.started);
    // The fixture has a window of its own, which is hidden so that the walk's window is the one on
    // the display.
    f.window.hide();
    f.signIn();
    f.server.setDefault(Reply::ok());
    f.server.on("units",
        Reply::ok(QJsonObject { { "current_level", "A1" }, { "current_index", 1 },
            { "levels", QJsonArray { QJsonObject { { "level", "A1" }, { "total", 10 }, { "mastered", 0 } } } },
            { "items", QJsonArray() } }));
    // The id 5 gives the list entry its name, examsEntry_5, and is the id in the offline pack
    // later.
    const QJsonArray list { QJsonObject {
        { "id", 5 }, { "level", "A1" }, { "title_de", "Lesen A1 – Test 1" }, { "title_en", "Reading A1 – test 1" } } };
    f.server.on("lesen_quizzes", Reply::ok(list));
    f.server.on("lesen_quiz_detail", Reply::ok(lesenDetail()));
    f.server.on("exam_pay", Reply::ok(QJsonObject { { "payment_id", 41 } }));
    f.server.on("lesen_submit", Reply::ok(lesenGraded()));

    // The brightness is global, so the earlier value is kept here and put back at the end.
    const ThemeBrightness brightness = themeBrightness();
    setThemeBrightness(ThemeBrightness::light);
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
    // A plain widget is enough as the first page, since this walk starts at the learning path and
    // not in the shell.
    navigator->setHome(new QWidget);
    setNavigatorKey(navigator);
    window.resize(1000, 860);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    auto *path = new LearningPathPage;
    navigator->push(TitledPage::fromKey(QStringLiteral("wn_home_feature_path"), path));
    PillTabBar *tabs = nullptr;
    QTRY_VERIFY((tabs = qvtest::shown<PillTabBar>(path, QStringLiteral("pathTabs"))));
    // The tabs are drawn inside one widget, so there is no child to click: the middle of the
    // second pill, index 1, is used instead.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->pillRects().value(1).center().toPoint());
    QWidget *family = nullptr;
    QTRY_VERIFY((family = qvtest::shown<QWidget>(path, QStringLiteral("examsFamily_osd"))));
    click(family);
    QWidget *skill = nullptr;
    QTRY_VERIFY((skill = qvtest::shown<QWidget>(path, QStringLiteral("examsSkill_reading"))));
    click(skill);

    // Online: open, start, answer, hand in, the score.
    LesenExamView *view = openExam(navigator, path);
    QVERIFY(view);
    ExamStartCard *start = nullptr;
    QTRY_VERIFY((start = qvtest::shown<ExamStartCard>(view)));
    snap(QStringLiteral("not_started"));
    click(start->startButton());
    // The attempt id must be the payment_id from the exam_pay reply.
    QTRY_COMPARE(view->state()->attemptId(), std::optional<qint64>(41));
    // Captures view by reference, so the same lambda answers the second, offline view once view
    // has been reassigned. Tile numbers run through all questions of a task: with two tiles a
    // question in task 1, tiles 0, 3, 4 and 7 are yes, no, yes, no; with three in task 2, tiles 0
    // and 3 are the first option of both questions.
    auto answerAll = [&] {
        clickTile(view, 0, 0);
        clickTile(view, 0, 3);
        for (int tile : { 0, 3, 4, 7 })
            clickTile(view, 1, tile);
        clickTile(view, 2, 0);
        clickTile(view, 2, 3);
    };
    answerAll();
    QTRY_VERIFY(view->submitButton() && view->submitButton()->isEnabled());
    snap(QStringLiteral("answered"));
    click(view->submitButton());
    QTRY_VERIFY(view->state()->graded());
    QTRY_VERIFY(qvtest::shown<ScoreCard>(view));
    // The eight are the two matching, four yes/no and two multiple-choice answers; the score
    // itself comes from the server's graded reply.
    QCOMPARE(qvtest::shown<ScoreCard>(view)->scoreText(), QStringLiteral("4 of 8"));
    QCOMPARE(f.server.last("lesen_submit").json().value("payment_id").toInt(), 41);
    snap(QStringLiteral("graded"));

    // Downloaded for offline use while an attempt was open on the server.
    f.server.on("lesen_quiz_detail", Reply::ok(lesenDetail({ { "active_payment_id", 52 } })));
    // The pack holds the same exam 5, whose detail now names attempt 52. That id gets into the
    // cache and must not be taken up later.
    f.server.on("offline_exams",
        Reply::ok(QJsonObject { { "lesen_ids", QJsonArray { 5 } }, { "families", QJsonArray { "osd" } } }));
    // Waits for the whole download, which has to be finished before the server starts dropping
    // requests.
    QCoro::waitFor(OfflineExams::instance().download());
    QCOMPARE(OfflineExams::instance().examCount(), 1);

    // Back on the path's list; then the server is gone.
    IconButton *back = nullptr;
    QTRY_VERIFY((back = qvtest::shown<IconButton>(navigator->top())));
    click(back);
    // The exam page must have left the top first, or openExam could take the old page for the
    // newly opened one.
    QTRY_VERIFY(!qobject_cast<LesenQuizPage *>(navigator->top()));
    // The default alone would not do: actions with a reply of their own keep it, so these five are
    // set to drop by name as well.
    f.server.setDefault(Reply::drop());
    for (const char *action : { "units", "lesen_quizzes", "lesen_quiz_detail", "exam_pay", "lesen_submit" })
        f.server.on(QString::fromLatin1(action), Reply::drop());
    AppState::instance().setOnline(false);
    // Emptied here so that the online hand-in above does not count when the offline one is checked
    // for zero requests.
    f.server.clearLog();

    view = openExam(navigator, path);
    QVERIFY(view);
    // The cached detail names an attempt that may be long closed: the start card is offered.
    QVERIFY(!view->state()->attemptId());
    QTRY_VERIFY((start = qvtest::shown<ExamStartCard>(view)));
    click(start->startButton());
    // Opened without the server, the attempt gets -1, neither the earlier 41 nor the cached 52.
    QTRY_COMPARE(view->state()->attemptId(), std::optional<qint64>(-1));
    answerAll();
    click(view->submitButton());
    QTRY_VERIFY(view->state()->queued());
    QTRY_VERIFY(qvtest::shown<InfoNote>(view, QStringLiteral("examOfflineNotice")));
    QCOMPARE(f.server.count("lesen_submit"), 0);
    // One entry holds the attempt opening and the answers together.
    QCOMPARE(f.outbox().size(), 1);
    snap(QStringLiteral("queued_offline"));

    // The server is back: the next sync opens the attempt and hands the answers in.
    f.server.clearLog();
    // The default does not replace the named drops, so the two actions checked below get their
    // replies back by name.
    f.server.setDefault(Reply::ok());
    f.server.on("exam_pay", Reply::ok(QJsonObject { { "payment_id", 88 } }));
    f.server.on("lesen_submit", Reply::ok(lesenGraded()));
    AppState::instance().setOnline(true);
    QCoro::waitFor(AppState::instance().sync());
    // The synchronisation may send other requests too, so the log is cut down to the two actions
    // whose order matters.
    auto examCalls = [&] {
        QStringList order;
        for (const auto &r : f.server.requests())
            if (r.action == QLatin1String("exam_pay") || r.action == QLatin1String("lesen_submit"))
                order << r.action;
        return order;
    };
    // The opening must come first, because the hand-in needs the payment_id it returns.
    QTRY_COMPARE(examCalls(), (QStringList { "exam_pay", "lesen_submit" }));
    // The clicks of answerAll written as the expected body. In the matching task, tile 0 is key a
    // for label 1 and tile 3 is key b for label 2.
    const QJsonArray clicked {
        QJsonObject { { "task_id", 11 }, { "type", "matching" },
            { "answers",
                QJsonArray { QJsonObject { { "label", "1" }, { "chosen_key", "a" } },
                    QJsonObject { { "label", "2" }, { "chosen_key", "b" } } } } },
        QJsonObject { { "task_id", 12 }, { "type", "yesno" },
            { "answers",
                QJsonArray { QJsonObject { { "index", 0 }, { "chosen", true } },
                    QJsonObject { { "index", 1 }, { "chosen", false } },
                    QJsonObject { { "index", 2 }, { "chosen", true } },
                    QJsonObject { { "index", 3 }, { "chosen", false } } } } },
        QJsonObject { { "task_id", 13 }, { "type", "multiple_choice" },
            { "answers",
                QJsonArray { QJsonObject { { "index", 0 }, { "chosen_index", 0 } },
                    QJsonObject { { "index", 1 }, { "chosen_index", 0 } } } } },
    };
    // The body must carry the new id 88 in place of the offline -1, and the comparison covers the
    // answers of all three tasks.
    QCOMPARE(f.server.last("lesen_submit").json(), (QJsonObject { { "payment_id", 88 }, { "tasks", clicked } }));
    QTRY_VERIFY(f.outbox().isEmpty());

    // Cleared while the navigator still exists, since it is destroyed with the local window when
    // the function ends.
    setNavigatorKey(nullptr);
    // A default palette takes the theme's colours off the application again.
    QGuiApplication::setPalette(QPalette());
    setThemeBrightness(brightness);
}

QV_TEST(ReadingWalkTest)
#include "reading_walk_test.moc"
