// A signed-in learner of German with the starter pack, against the fake server, on a real X
// display: the learning path in its titled page, a tap on an A1 topic, the practice of that topic
// from the local bank answered by clicks, the result page, and the path loaded again after it.
// Run by CTest on a virtual display (path_walk); skipped elsewhere.
#include "state/app_state.h"
#include "db/content_repository.h"
#include "db/local_db.h"
#include "db/pack_import.h"
#include "db/sync_fixture.h"
#include "lessons/path/learning_path_page.h"
#include "lessons/path/learning_path_page_state.h"
#include "ui/learning/quiz_controls/quiz_controls.h"
#include "quiz/quiz_page_state.h"
#include "quiz/quiz_page_bars.h"
#include "quiz/quiz_pages.h"
#include "quiz/quiz_result_page.h"
#include "shell/app_theme.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "support/test_paths.h"
#include "support/widget_steps.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_button.h"
#include "ui/kit/navigator.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>

namespace {

using Reply = qvtest::FakeApiServer::Reply;

// The A1 topics of the imported pack, in path order, as the server lists them.
QJsonObject pathWalkUnits()
{
    // Reads the topics from the local database, so the pack must be imported first; without it the
    // list is empty. The order of the query decides the index, which starts at 1.
    QJsonArray items;
    int index = 1;
    // The left join keeps topics that have no translation; their names then become empty strings.
    // Grouping with MAX gives one row per topic even if the join finds several translations or
    // many questions.
    for (const QVariantMap &row : LocalDb::instance().select(
             QStringLiteral("SELECT q.category_id AS c, q.subcategory AS s, MAX(i.en) AS en, MAX(i.de) AS de "
                            "FROM questions q LEFT JOIN sub_i18n i ON i.name_fa = q.subcategory "
                            "WHERE q.level = 'A1' AND q.extra = 0 AND q.subcategory IS NOT NULL "
                            "GROUP BY q.category_id, q.subcategory ORDER BY q.category_id, q.subcategory"))) {
        // Crowns cycle through 1, 2, 0 as the index grows, so tiles in different states are drawn.
        items << QJsonObject { { "index", index }, { "level", "A1" }, { "category_id", row.value("c").toLongLong() },
            { "subcategory", row.value("s").toString() }, { "subcategory_en", row.value("en").toString() },
            { "subcategory_de", row.value("de").toString() }, { "color", "#22C55E" }, { "crowns", index % 3 } };
        ++index;
    }
    // The current index is 1, the first topic of the list, and the walk waits for its tile to
    // report itself as current.
    return QJsonObject { { "current_level", "A1" }, { "current_index", 1 },
        { "levels", QJsonArray { QJsonObject { { "level", "A1" }, { "total", 100 }, { "mastered", 0 } } } },
        { "items", items } };
}

} // namespace

class PathWalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void signedInLearnerPractisesAnA1Topic();

private:
    // Needs m_window to be set. The pointer refers to a local window of the test slot, so it is
    // valid only while that slot runs.
    void snap(const QString &step);
    QWidget *m_window = nullptr;
    int m_shot = 0;
};

void PathWalkTest::snap(const QString &step)
{
    // Handles waiting events first so that the picture shows the latest state. The counter is
    // raised before use and padded to two digits: the first call with "path" gives
    // path_walk_01_path.
    QCoreApplication::processEvents();
    qvtest::saveScreenshot(m_window, QStringLiteral("path_walk_%1_%2").arg(++m_shot, 2, 10, QLatin1Char('0')).arg(step),
        QStringLiteral("en"), m_window->size());
}

void PathWalkTest::signedInLearnerPractisesAnA1Topic()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("runs on a virtual X display (CTest path_walk)");
    // The fake server lives for the whole walk and counts requests by name; the checks on "units"
    // and "questions" below rest on those counts.
    synctest::ServerDb api;
    QVERIFY(api.started);
    const QString pack = qvtest::sourcePath("assets/starter/de.json");
    // The result is an optional error text: empty means the import worked, and otherwise the text
    // becomes the failure message.
    const auto imported
        = importPackFile(LocalDb::instance().filePath(), pack, QStringLiteral("A1"), QFileInfo(pack).size());
    QVERIFY2(!imported, qPrintable(imported.value_or(QString())));
    // Built only after the import, since it reads the imported rows. With no items there would be
    // no tile to click.
    const QJsonObject units = pathWalkUnits();
    QVERIFY(units.value("items").toArray().size() > 0);
    api.server.on("units", Reply::ok(units));

    // Starts from a fresh AppState, so the user must be set after this line. The token and the
    // user are both in place before the signed-in check.
    AppState::resetInstance();
    applyUiLanguageCode(QStringLiteral("en"));
    setThemeBrightness(ThemeBrightness::light);
    installKitToastPresenter();
    ApiClient::instance().setToken(QStringLiteral("tok"));
    AppState::instance().setUserAndNotify(QJsonObject { { "id", 7 }, { "level", "A1" }, { "learn_lang", "de" } });
    QVERIFY(AppState::instance().isSignedIn());

    const AppTheme theme = buildAppTheme();
    QGuiApplication::setPalette(theme.palette);
    QWidget window;
    // Set before the first snap, which uses the pointer without a test.
    m_window = &window;
    window.setPalette(theme.palette);
    window.setAutoFillBackground(true);
    window.setStyleSheet(theme.styleSheet);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *navigator = new Navigator(&window);
    layout->addWidget(navigator);
    auto *home = new QWidget;
    navigator->setHome(home);
    // Registers the navigator before any page is pushed. It is a child of the local window, so the
    // registration is taken back at the end of the slot.
    setNavigatorKey(navigator);
    window.resize(1100, 820);
    window.show();
    // Real mouse and key events follow, so the window has to be on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The path in the shell's titled page, as the side navigation opens it.
    auto *path = new LearningPathPage;
    navigator->push(TitledPage::fromKey(QStringLiteral("wn_home_feature_path"), path));
    PathTopicTile *tile = nullptr;
    QTRY_VERIFY((tile = qvtest::shown<PathTopicTile>(path)));
    QTRY_VERIFY(tile->isCurrent());
    snap(QStringLiteral("path"));
    // One request for the first visit; the count of 2 at the end is measured against this.
    QCOMPARE(api.server.count("units"), 1);
    QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());

    QuizPage *quiz = nullptr;
    // Searched from the window, because the quiz is a page of its own and not a child of the path.
    QTRY_VERIFY((quiz = qvtest::shown<QuizPage>(&window)));
    QTRY_VERIFY(quiz->state()->loaded());
    // Read once before the loop, which handles one question per pass: answer, wait for the
    // verdict, go on.
    const qsizetype total = quiz->state()->questions().size();
    QVERIFY(total > 0);
    // The topic's questions, from the local bank: no server round.
    QCOMPARE(api.server.count("questions"), 0);
    for (qsizetype i = 0; i < total; ++i) {
        QuizPageState *state = quiz->state();
        QTRY_VERIFY(state->current());
        if (state->shownAsChoice()) {
            // A negative correct index, meaning none, becomes 0, so the first option is clicked.
            const int stored = std::max(0, state->current()->correctIndex);
            OptionTile *option = nullptr;
            // The tile is found by its text and not by its place on screen. The lambda runs again
            // until a visible tile matches.
            QTRY_VERIFY([&] {
                for (OptionTile *t : quiz->findChildren<OptionTile *>())
                    if (t->isVisible() && t->text() == state->shownOptions().value(stored))
                        option = t;
                return option != nullptr;
            }());
            // The click goes to the card inside the tile, with the position in the card's own
            // coordinates.
            QTest::mouseClick(
                option->findChild<TapCard *>(), Qt::LeftButton, {}, option->findChild<TapCard *>()->rect().center());
        } else if (auto *field = qvtest::shown<QLineEdit>(quiz)) {
            // Accepted answers are separated by "|" and the first is typed: "a|b" types "a".
            // Without an accepted answer nothing is typed.
            QTest::keyClicks(
                field, state->current()->acceptAnswer.value_or(QString()).split(QLatin1Char('|')).value(0));
            QTest::keyClick(field, Qt::Key_Return);
            // Only if Return has brought neither a verdict nor a running check is the button used.
            if (!state->check() && !state->busy())
                qvtest::tap(quiz->bottomBar()->button());
        } else if (state->current()->qType == QLatin1String("order")) {
            // The words of the sentence, clicked in order.
            for (const QString &word :
                state->current()->promptDe.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
                // Chips already selected are passed over, so a word that occurs twice in the
                // sentence takes a different chip the second time. A word without a matching chip
                // is left out.
                WordChip *chip = nullptr;
                for (WordChip *c : quiz->findChildren<WordChip *>())
                    if (!chip && c->isVisible() && !c->selected() && c->label() == word)
                        chip = c;
                if (chip)
                    QTest::mouseClick(chip->findChild<TapCard *>(), Qt::LeftButton, {},
                        chip->findChild<TapCard *>()->rect().center());
                // Lets the click take effect before the next word looks at which chips are
                // selected.
                QCoreApplication::processEvents();
            }
            QTest::keyClick(quiz, Qt::Key_Return);
        } else {
            QVERIFY(quiz->bottomBar()->button());
            qvtest::tap(quiz->bottomBar()->button());
        }
        // Whatever could not be answered is given up with the bottom button; an answer taken is
        // being judged (busy) or judged already, and is waited for below.
        if (!state->check() && !state->busy() && quiz->bottomBar()->button())
            qvtest::tap(quiz->bottomBar()->button());
        // Going on needs both a verdict and the end of the wait for the SRS step, so Return is
        // pressed only after the two.
        QTRY_VERIFY(state->check());
        QTRY_VERIFY(!state->waitingForSrs());
        if (i == 0)
            snap(QStringLiteral("first_answer"));
        QTest::keyClick(quiz, Qt::Key_Return);
        // The old verdict must be gone before the next pass, or that pass could take it for the
        // answer to the new question. After the last question there is no next one to wait for:
        // with 3 questions this runs for i = 0 and 1.
        if (i + 1 < total)
            QTRY_VERIFY(!state->check());
    }
    QuizResultPage *result = nullptr;
    QTRY_VERIFY((result = qvtest::shown<QuizResultPage>(&window)));
    snap(QStringLiteral("result"));
    QWidget *done = qvtest::shown(result, QStringLiteral("resultDone"));
    QVERIFY(done);
    qvtest::tap(done);
    // Back on the path, which loads its level again while online.
    QTRY_VERIFY(qvtest::shown<PathTopicTile>(path));
    // The second request is the reload on return. It is waited for, as it may come after the tile
    // is visible.
    QTRY_COMPARE(api.server.count("units"), 2);
    snap(QStringLiteral("back_on_path"));
    // Clears application-wide state: the navigator is about to be destroyed with the local window,
    // and the palette and AppState would otherwise outlive this test.
    setNavigatorKey(nullptr);
    QGuiApplication::setPalette(QPalette());
    AppState::resetInstance();
}

QV_TEST(PathWalkTest)
#include "path_walk_test.moc"
