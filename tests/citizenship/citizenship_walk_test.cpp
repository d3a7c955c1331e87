// The citizenship test on a real X display with the main shell, against the fake server: a
// signed-in B1 learner opens the citizenship home from the side navigation, picks Bayern, takes a
// scripted 33-question mock exam answering some questions by clicks, hands it in through the
// unanswered check and reviews only the wrong answers, then practises one topic online and, with
// a B1 pack holding the citizenship category and the server gone, practises offline. Run by CTest
// on a virtual display (citizenship_walk); skipped elsewhere.
#include "citizenship/citizenship_home_page.h"
#include "citizenship/citizenship_mock_exam_page.h"
#include "citizenship/citizenship_sheets.h"
#include "citizenship/exam_option_tile.h"
#include "citizenship_fixture.h"
#include "db/local_db.h"
#include "quiz/practice_quiz_source.h"
#include "quiz/quiz_back_ends.h"
#include "ui/learning/quiz_controls/quiz_controls.h"
#include "quiz/quiz_page_state.h"
#include "quiz/quiz_pages.h"
#include "shell/app_theme.h"
#include "shell/main_shell.h"
#include "shell/side_nav.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "ui/kit/press_controls.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QScrollArea>

using namespace einbtest;

namespace {

// Clicks a widget as a learner would: brings it into view, then sends a left click to its middle.
// A null widget fails the running test here and returns before anything is dereferenced, so
// callers can pass the result of a lookup straight in.
void walkClick(QWidget *w)
{
    QVERIFY(w);
    // Climbs the parents and stops at the nearest scroll area. Scroll areas further out keep their
    // position.
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (auto *scroll = qobject_cast<QScrollArea *>(p)) {
            scroll->ensureWidgetVisible(w);
            break;
        }
    // Scrolling and showing leave layout and move events in the queue. They are delivered first so
    // that the click lands where the widget now is.
    QCoreApplication::processEvents();
    // The rectangle starts at (0, 0) because the click position is in the widget's own
    // coordinates: a widget of 100 by 40 is clicked at (49, 19).
    QTest::mouseClick(w, Qt::LeftButton, {}, QRect(QPoint(), w->size()).center());
}

// The scripted grade for the exam. It doesn't depend on the answers sent, so its numbers have to
// agree with each other: ids 1, 2, 3, 5 and 6 are correct, which gives the 5 in "correct" and
// leaves 28 wrong cards for the review to show.
QJsonObject walkResult()
{
    QJsonArray review;
    for (int id = 1; id <= 33; ++id)
        review.append(QJsonObject { { "question_id", id }, { "correct", id <= 6 && id != 4 }, { "correct_index", 0 },
            { "explanation_en", QStringLiteral("Explanation %1.").arg(id) } });
    // 5 lies below both pass marks, 17 and 15, so "passed" is false whichever mark a reader
    // compares it with.
    return QJsonObject { { "passed", false }, { "correct", 5 }, { "total", 33 }, { "pass_mark", 17 },
        { "lid_pass_mark", 15 }, { "review", review } };
}

} // namespace

// One long scenario in a single slot, because each stage starts from what the stage before it
// left: the chosen state, the history row, the open home page. The members serve the screenshots
// taken along the way.
class CitizenshipWalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void learnerTakesTheTestAndPractises();

private:
    void snap(const QString &step);
    // Borrowed from the fixture on the slot's stack. It must be set before the first snap() and
    // isn't valid once the slot returns.
    QWidget *m_window = nullptr;
    int m_shot = 0;
};

// Saves the window at its current size after delivering pending events. The counter is padded to
// two digits, so files sort in the order of the walk: the first is citizenship_walk_01_home.
void CitizenshipWalkTest::snap(const QString &step)
{
    QCoreApplication::processEvents();
    qvtest::saveScreenshot(m_window,
        QStringLiteral("citizenship_walk_%1_%2").arg(++m_shot, 2, 10, QLatin1Char('0')).arg(step), QStringLiteral("en"),
        m_window->size());
}

void CitizenshipWalkTest::learnerTakesTheTestAndPractises()
{
    // Skips before the fixture is built, so nothing is started on other platforms such as
    // offscreen.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("runs on a virtual X display (CTest citizenship_walk)");
    EinbFixture f(QStringLiteral("en"));
    QVERIFY(f.started);
    f.signIn(QStringLiteral("B1"));
    // Shared by the two handlers below: submitting puts a row in, and the next history request
    // returns it. Both capture it by reference, because a copy would leave the history reply empty
    // for the whole test.
    QJsonArray history;
    f.server.on("einb_mock_history", [&history](const auto &) {
        return Reply::ok(QJsonObject { { "category_id", 31 }, { "results", history } });
    });
    f.server.on("einb_mock_start", Reply::ok(startMap(33)));
    // The new row goes in front, so the latest exam comes first, and it repeats the 5 of 33 that
    // walkResult() reports.
    f.server.on("einb_mock_submit", [&history](const auto &) {
        history.prepend(QJsonObject { { "state", "Bayern" }, { "created_at", "2026-03-01 10:30:00" }, { "level", "B1" },
            { "correct", 5 }, { "total", 33 }, { "passed", false } });
        return Reply::ok(walkResult());
    });
    // Each topic has a Persian name and an English one. The walk finds the row by the English
    // title but expects the Persian name in the request that follows.
    f.server.on("subcategories",
        Reply::ok(QJsonArray { QJsonObject { { "name", "تاریخ" }, { "name_en", "History" }, { "count", 62 } },
            QJsonObject { { "name", "سیاست" }, { "name_en", "Politics" }, { "count", 171 } } }));
    // Ten questions with ids 701 to 710, well apart from the ids of the offline questions inserted
    // later.
    QJsonArray online;
    for (int i = 1; i <= 10; ++i)
        online.append(QJsonObject { { "id", 700 + i }, { "level", "B1" }, { "q_type", "choice" },
            { "prompt_de", QStringLiteral("Wer wählt den Bundestag? (%1)").arg(i) },
            { "options", QJsonArray { "Das Volk", "Der Bundesrat", "Die Regierung", "Der Kanzler" } },
            { "correct_index", 0 } });
    f.server.on("questions", Reply::ok(QJsonObject { { "session_id", "solo-9" }, { "questions", online } }));
    f.server.on("quiz_answer", Reply::ok(QJsonObject { { "correct", true }, { "correct_index", 0 } }));

    const AppTheme theme = buildAppTheme();
    // The theme goes on the application as well as the window, so widgets that take the
    // application palette match too. The application outlives this test, which is why its palette
    // is put back at the end.
    QGuiApplication::setPalette(theme.palette);
    m_window = &f.window;
    f.window.setPalette(theme.palette);
    f.window.setAutoFillBackground(true);
    f.window.setStyleSheet(theme.styleSheet);
    Navigator *navigator = f.navigator;
    auto *shell = new MainShell;
    navigator->setHome(shell);
    f.window.resize(1000, 860);
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));

    // The side navigation's citizenship entry.
    shell->openDrawer();
    QTRY_VERIFY(shell->drawer());
    // The citizenship entry sits in this section of the drawer, so the section is toggled before
    // the entry is looked up.
    shell->drawer()->state()->toggle(QStringLiteral("menu_sec_exams"));
    QAbstractButton *entry = nullptr;
    // The macro evaluates its expression again on each try, so the lookup repeats until the entry
    // exists and the pointer keeps the last result. The inner parentheses mark the assignment as
    // intended. The same pattern is used for pages and sheets below.
    QTRY_VERIFY((entry = shell->drawer()->findChild<QAbstractButton *>(QStringLiteral("entry_wn_einb_nav"))));
    walkClick(entry);
    CitizenshipHomePage *home = nullptr;
    QTRY_VERIFY((home = qobject_cast<CitizenshipHomePage *>(navigator->top())));
    QTRY_COMPARE(home->shownPhase(), QStringLiteral("loaded"));
    // Waits for a pending rebuild before looking up children, so that the widget found isn't one
    // about to be replaced. The same wait stands before later lookups for this reason.
    QTRY_VERIFY(!home->rebuildPending());
    snap(QStringLiteral("home"));

    // Bayern from the state sheet.
    walkClick(qvtest::shown<QWidget>(home, QStringLiteral("einbStateRow")));
    ModalOverlay *sheet = nullptr;
    QTRY_VERIFY((sheet = f.topOverlay()));
    CitizenshipSheetRow *bayern = nullptr;
    // Rows are matched by their stateName property instead of the text on screen. With no match
    // the pointer stays null and walkClick() fails the test.
    for (CitizenshipSheetRow *r : sheet->findChildren<CitizenshipSheetRow *>())
        if (r->property("stateName").toString() == QLatin1String("Bayern"))
            bayern = r;
    snap(QStringLiteral("state_sheet"));
    walkClick(bayern);
    QTRY_COMPARE(home->state()->chosenState(), std::optional<QString>(QStringLiteral("Bayern")));
    QTRY_VERIFY(!home->rebuildPending());

    // The mock exam: six questions answered by clicks, then handed in through the check.
    walkClick(qvtest::shown<AppButton>(home, QStringLiteral("einbMockStart")));
    CitizenshipMockExamPage *exam = nullptr;
    QTRY_VERIFY((exam = qobject_cast<CitizenshipMockExamPage *>(navigator->top())));
    QCOMPARE(f.server.last("einb_mock_start").queryValue("state"), QStringLiteral("Bayern"));
    // Each round answers one question and moves on. The tile index alternates 0, 1, 0, 1, 0, 1,
    // and the answer count and page index must both reach q + 1. After the loop six questions are
    // answered and 27 are open, which the submit check needs.
    for (int q = 0; q < 6; ++q) {
        QTRY_VERIFY(!exam->rebuildPending());
        QList<ExamOptionTile *> tiles;
        // The list is gathered afresh on each try, since tiles may change while the question is
        // being built. Hidden tiles are left out, so a total of four means the shown question is
        // complete.
        QTRY_VERIFY([&] {
            tiles.clear();
            for (ExamOptionTile *t : exam->findChildren<ExamOptionTile *>())
                if (t->isVisible())
                    tiles << t;
            return tiles.size() == 4;
        }());
        walkClick(tiles[q % 2]);
        QTRY_COMPARE(exam->state()->answers().count(), q + 1);
        QTRY_VERIFY(!exam->rebuildPending());
        if (q == 2)
            snap(QStringLiteral("exam_question"));
        walkClick(qvtest::shown<AppButton>(exam, QStringLiteral("examNext")));
        QTRY_COMPARE(exam->state()->index(), q + 1);
    }
    QTRY_VERIFY(!exam->rebuildPending());
    walkClick(qvtest::shown<AppButton>(exam, QStringLiteral("examNavSubmit")));
    QTRY_VERIFY(exam->submitDialog());
    snap(QStringLiteral("submit_check"));
    walkClick(exam->submitDialog()->findChild<AppButton *>(QStringLiteral("confirm")));
    QTRY_COMPARE(exam->shownPhase(), QStringLiteral("result"));
    // Six entries, not 33: questions left open aren't sent.
    QCOMPARE(f.server.last("einb_mock_submit").json().value("answers").toArray().size(), 6);
    QTRY_VERIFY(!exam->rebuildPending());
    walkClick(exam->findChild<QAbstractButton *>(QStringLiteral("examOnlyWrong")));
    QTRY_VERIFY(exam->state()->onlyWrong());
    QTRY_VERIFY(!exam->rebuildPending());
    int cards = 0;
    // Visibility is asked relative to the exam page, so the filter alone decides and cards
    // scrolled out of sight still count. 33 reviewed less 5 correct leaves 28.
    for (QWidget *w : exam->findChildren<QWidget *>(QStringLiteral("reviewCard")))
        cards += w->isVisibleTo(exam) ? 1 : 0;
    QCOMPARE(cards, 28);
    snap(QStringLiteral("review_wrong_only"));
    walkClick(exam->findChild<AppButton *>(QStringLiteral("resultBackHub")));
    // Expects the same home object as before the exam, not a new page. The cast gives both sides
    // of the comparison the same type.
    QTRY_COMPARE(navigator->top(), static_cast<QWidget *>(home));
    // The history was empty when home first loaded, so a row here shows that home asked again
    // after the exam.
    QTRY_VERIFY(home->findChild<QWidget *>(QStringLiteral("historyRow")));
    snap(QStringLiteral("history"));

    // One topic online.
    QTRY_VERIFY(!home->rebuildPending());
    walkClick(qvtest::shown<AppButton>(home, QStringLiteral("einbTopicButton")));
    // The name is checked too, so another overlay still on top isn't taken for the topic sheet.
    // The null test comes first because of the short circuit.
    QTRY_VERIFY((sheet = f.topOverlay()) && sheet->objectName() == QLatin1String("einbTopicSheet"));
    CitizenshipSheetRow *politics = nullptr;
    for (CitizenshipSheetRow *r : sheet->findChildren<CitizenshipSheetRow *>())
        if (r->title() == QLatin1String("Politics"))
            politics = r;
    snap(QStringLiteral("topic_sheet"));
    walkClick(politics);
    QuizPage *quiz = nullptr;
    QTRY_VERIFY((quiz = qobject_cast<QuizPage *>(navigator->top())));
    QVERIFY(qobject_cast<SessionQuizSource *>(quiz->source()));
    QCOMPARE(f.server.last("questions").queryValue("subcategory"), QStringLiteral("سیاست"));
    OptionTile *option = nullptr;
    QTRY_VERIFY((option = qvtest::shown<OptionTile>(quiz)));
    snap(QStringLiteral("online_quiz"));
    // The click goes to the card inside the option tile, at the card's own centre.
    QTest::mouseClick(option->findChild<TapCard *>(), Qt::LeftButton, {}, option->findChild<TapCard *>()->rect().center());
    QTRY_VERIFY(quiz->state()->check());
    // Counted before the quiz closes, so the check below can tell that returning home reloads the
    // history exactly once.
    const int historyLoads = f.server.count("einb_mock_history");
    walkClick(quiz->findChild<QWidget *>(QStringLiteral("quizClose")));
    QTRY_VERIFY(f.topOverlay());
    walkClick(f.topOverlay()->findChild<AppButton *>(QStringLiteral("confirm")));
    QTRY_COMPARE(navigator->top(), static_cast<QWidget *>(home));
    QTRY_COMPARE(f.server.count("einb_mock_history"), historyLoads + 1);

    // Offline, from a downloaded B1 pack with the citizenship category.
    LocalDb &db = LocalDb::instance();
    // The category id is 31, the same as in the server's history reply, and the questions below
    // refer to it.
    db.execute(QStringLiteral("INSERT INTO categories (id, slug, name_fa, name_de, name_en, sort) VALUES (31, "
                              "'einbuergerung', 'شهروندی', 'Einbürgerung', 'Citizenship', 1)"),
        {});
    db.execute(QStringLiteral("INSERT OR REPLACE INTO packs (level, version, count) VALUES ('B1', '1', 12)"), {});
    // Twelve questions, as the pack row says, with ids 9100 to 9111. That is more than the ten the
    // practice quiz takes, so the size check further down shows the limit at work.
    for (int i = 0; i < 12; ++i)
        db.execute(QStringLiteral("INSERT INTO questions (id, level, category_id, subcategory, q_type, prompt_de, options, "
                                  "correct_index) VALUES (?, 'B1', 31, 'Politik', 'choice', ?, "
                                  "'[\"Das Volk\",\"Der Bundesrat\",\"Die Regierung\"]', 0)"),
            { 9100 + i, QStringLiteral("Wer wählt in Deutschland den Bundestag? (%1)").arg(i) });
    // The default doesn't replace the replies set by name earlier, so each of those actions is set
    // to drop as well.
    f.server.setDefault(Reply::drop());
    for (const char *action : { "einb_mock_history", "einb_mock_start", "subcategories", "questions", "quiz_answer" })
        f.server.on(QString::fromLatin1(action), Reply::drop());
    AppState::instance().setOnline(false);
    // Empties the request log, so that the count of "questions" requests at the end covers the
    // offline part alone.
    f.server.clearLog();
    QTRY_VERIFY(!home->rebuildPending());
    walkClick(qvtest::shown<AppButton>(home, QStringLiteral("einbPracticeStart")));
    QTRY_VERIFY((quiz = qobject_cast<QuizPage *>(navigator->top())));
    // The type of the source shows where the questions come from: this cast gives null for the
    // session source used online.
    auto *local = qobject_cast<PracticeQuizSource *>(quiz->source());
    QVERIFY(local);
    QCOMPARE(local->questionList().size(), 10);
    QTRY_VERIFY((option = qvtest::shown<OptionTile>(quiz)));
    QTest::mouseClick(option->findChild<TapCard *>(), Qt::LeftButton, {}, option->findChild<TapCard *>()->rect().center());
    QTRY_VERIFY(quiz->state()->check());
    snap(QStringLiteral("offline_quiz"));
    QCOMPARE(f.server.count("questions"), 0);
    walkClick(quiz->findChild<QWidget *>(QStringLiteral("quizClose")));
    QTRY_VERIFY(f.topOverlay());
    walkClick(f.topOverlay()->findChild<AppButton *>(QStringLiteral("confirm")));
    QTRY_COMPARE(navigator->top(), static_cast<QWidget *>(home));
    // AppState and the application palette are shared by the whole process, so both are set back
    // before the slot ends.
    AppState::instance().setOnline(true);
    QGuiApplication::setPalette(QPalette());
}

QV_TEST(CitizenshipWalkTest)
#include "citizenship_walk_test.moc"
