// A signed-in learner against the fake server on a real X display: the app's shell, the link to
// the word of the day, today's word solved key by key (one wrong letter on the way), the word card
// and the leaderboard, switched to the fastest. Run by CTest on a virtual display (wotd_walk);
// skipped elsewhere. Screens: build/screens/wotd_walk_*_en.png.
#include "shell/app_theme.h"
#include "shell/deep_links.h"
#include "shell/main_shell.h"
#include "state/app_state.h"
#include "state/offline_sync.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "ui/kit/navigator.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "wotd_fixture.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

using namespace wotdtest;

// One long slot instead of several, because each stage needs the page, the guesses and the server
// state that the stage before left behind.
class WotdWalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void signedInLearnerSolvesTheWordOfTheDay();

private:
    void snap(const QString &step);
    // Points to a window on the test function's stack, so snap() may only be called while that
    // function runs.
    QWidget *m_window = nullptr;
    int m_shot = 0;
};

// Saves the window under a running two-digit number, so the first picture of step "playing" is
// wotd_walk_01_playing and the files sort in walk order.
void WotdWalkTest::snap(const QString &step)
{
    QCoreApplication::processEvents();
    // Handling one layout request can post others, for example to a parent. A fixed number of
    // passes lets nested layouts settle before the picture without waiting for an idle queue.
    for (int i = 0; i < 8; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    qvtest::saveScreenshot(m_window, QStringLiteral("wotd_walk_%1_%2").arg(++m_shot, 2, 10, QLatin1Char('0')).arg(step),
        QStringLiteral("en"), m_window->size());
}

void WotdWalkTest::signedInLearnerSolvesTheWordOfTheDay()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("runs on a virtual X display (CTest wotd_walk)");
    synctest::ServerDb api;
    QVERIFY(api.started);
    api.server.setDefault(Reply::ok());
    qvtest::FakeWordOfDay wotd(api.server);
    Puzzle today = hausPuzzle();
    // Only the word, its reveal and the solving time are replaced; the remaining fields stay as
    // hausPuzzle() sets them. The guesses and tile patterns below depend on the six letters of
    // "Garten".
    today.word = QStringLiteral("Garten");
    today.reveal = QJsonObject { { "article", "der" }, { "word_de", "Garten" }, { "translation_en", "garden" },
        { "translation_fa", QString::fromUtf8("باغ") }, { "example_de", "Der Garten ist grün." },
        { "example_en", "The garden is green." } };
    today.solveSeconds = 51;
    wotd.addPuzzle(today);
    // Mistakes rise 0, 1, 3 while seconds fall 64, 51, 39, so the two sort orders are exact
    // opposites and a switch that does nothing can't pass. The middle row matches this learner: id
    // 7, one mistake, 51 seconds.
    wotd.setLeaderboard({ qvtest::FakeWordOfDay::leaderRow(11, "Lena", 0, 64),
        qvtest::FakeWordOfDay::leaderRow(7, "Me", 1, 51, true), qvtest::FakeWordOfDay::leaderRow(12, "Arash", 3, 39) });

    // These instances live as long as the process, so they are reset before anything is set on
    // them.
    AppState::resetInstance();
    OfflineSync::resetInstance();
    applyUiLanguageCode(QStringLiteral("en"));
    setThemeBrightness(ThemeBrightness::light);
    installKitToastPresenter();
    // The token is set before the user is announced, so requests made in answer to that change can
    // already carry it.
    ApiClient::instance().setToken(QStringLiteral("tok"));
    AppState::instance().setUserAndNotify(QJsonObject { { "id", 7 }, { "level", "A1" }, { "learn_lang", "de" } });
    AppState::instance().setOnline(true);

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
    navigator->setHome(new MainShell);
    // The navigator key and the signed-in test outlive this function, while the navigator belongs
    // to the window on its stack. Both are therefore undone at the end.
    setNavigatorKey(navigator);
    setDeepLinkSignedInTest([] { return true; });
    window.resize(1100, 900);
    window.show();
    // The clicks below need keys that are really exposed: a window not yet on screen would leave
    // the first ones without effect.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The app's link opens today's puzzle.
    openDeepLink(QUrl(QStringLiteral("quorivelta://word-of-day")));
    WordOfDayPage *page = nullptr;
    // The link may open the page only after some turns of the event loop. The cast gives null
    // until the page is on top, so the lookup is repeated.
    QTRY_VERIFY((page = qobject_cast<WordOfDayPage *>(navigator->top())));
    QTRY_COMPARE_WITH_TIMEOUT(page->shownPhase(), QStringLiteral("playing"), 10000);
    QVERIFY(!api.server.last("word_of_day_state").query.hasQueryItem("gl"));
    snap(QStringLiteral("playing"));

    // Letters by clicks on the keys, a wrong one among them.
    const auto click = [&](const QString &letter) {
        // The board and key are looked up for every letter, in case the view was rebuilt after the
        // last guess. The wait also covers a key that is still disabled or scrolled out of sight.
        WotdKeyboard *board = nullptr;
        WotdKey *key = nullptr;
        QTRY_VERIFY((board = qvtest::shown<WotdKeyboard>(page)) && (key = board->key(letter)) && key->isEnabled()
            && !key->visibleRegion().isEmpty());
        // Counted just before the click. Waiting for exactly one more guess and an idle state
        // catches a click sent twice, and keeps the next letter from arriving while this one is
        // still in flight.
        const int before = api.server.count("word_of_day_guess");
        QTest::mouseClick(key, Qt::LeftButton, {}, key->rect().center());
        QTRY_VERIFY(api.server.count("word_of_day_guess") == before + 1 && !page->state()->busy());
    };
    for (const QString &l : { "E", "R", "X", "G" }) {
        click(l);
        // A failed check inside the lambda only leaves the lambda, so the loop has to ask for the
        // failure itself or it would go on clicking.
        if (QTest::currentTestFailed())
            return;
    }
    QTRY_VERIFY(page->state()->tickerRunning());
    QCOMPARE(page->state()->mistakes(), 1);
    // E, R and G are in "Garten" at positions 5, 3 and 1; the tiles not yet found are empty
    // strings. X adds no letter, only the mistake counted above.
    QTRY_COMPARE(qvtest::shown<WotdTilesView>(page)->letters(), (QStringList { "G", "", "R", "", "E", "" }));
    // A guessed letter can't be played again, so its key has to end up disabled.
    QTRY_VERIFY(!qvtest::shown<WotdKeyboard>(page)->key("X")->isEnabled());
    snap(QStringLiteral("one_wrong"));
    for (const QString &l : { "A", "T", "N" }) {
        click(l);
        if (QTest::currentTestFailed())
            return;
    }

    // Solved: the word card, the server's time and the leaderboard by mistakes.
    QTRY_COMPARE(page->shownPhase(), QStringLiteral("finished"));
    QVERIFY(!page->state()->tickerRunning());
    // The rows come with a request of their own, so they may appear after the page already shows
    // the finished phase.
    QTRY_COMPARE(page->findChildren<WotdLeaderRow *>().size(), 3);
    QCOMPARE(qvtest::shown<QLabel>(page, "wotdWord")->text(), QStringLiteral("Garten"));
    QCOMPARE(qvtest::shown<QLabel>(page, "wotdTranslation")->text(), QStringLiteral("garden"));
    // 51 is the puzzle's solveSeconds, not the time this walk takes, so a value from the local
    // ticker would show up as a difference.
    QCOMPARE(qvtest::shown<StatPill>(page, "wotdSolveTime")->text(),
        textFor("wotd_seconds", { { "n", QStringLiteral("51") } }));
    // The first load must ask for the order by mistakes, which is called "fehler" in the request.
    QCOMPARE(api.server.last("word_of_day_leaderboard").queryValue("sort"), QStringLiteral("fehler"));
    snap(QStringLiteral("solved"));

    // The fastest first.
    WotdSortSwitch *sw = qvtest::shown<WotdSortSwitch>(page);
    QVERIFY(sw);
    QTest::mouseClick(sw, Qt::LeftButton, {}, sw->segmentRect("time").center().toPoint());
    QTRY_COMPARE(api.server.last("word_of_day_leaderboard").queryValue("sort"), QStringLiteral("time"));
    // value(0) gives an empty entry while the list has no rows, so polling during the reload can't
    // read past the end.
    QTRY_COMPARE(page->state()->leaderboardRows().value(0).value("name").toString(), QStringLiteral("Arash"));
    // The switch is looked up again rather than through sw, since the reload may have replaced it.
    QTRY_VERIFY(qvtest::shown<WotdSortSwitch>(page) && qvtest::shown<WotdSortSwitch>(page)->selected() == "time");
    if (auto *scroll = page->findChild<QScrollArea *>())
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    snap(QStringLiteral("leaderboard_fastest"));

    // The page is closed while the app state it works with is still set; the globals are cleared
    // after that.
    navigator->popToFirst();
    setNavigatorKey(nullptr);
    setDeepLinkSignedInTest({});
    AppState::resetInstance();
}

QV_TEST(WotdWalkTest)
#include "wotd_walk_test.moc"
