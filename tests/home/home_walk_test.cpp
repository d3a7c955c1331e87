// A new guest on a real X display against the fake server: the home in the light and the dark
// look, the practice button leading to the training tab, the questions left counting down as the
// guest practises on the device, then signed in: the daily challenge from its tile, run and
// finished, and the evening pill. Run by CTest on a virtual display (home_walk); skipped
// elsewhere. Screens: build/screens/home_walk_*_en.png.
#include "home/daily_practice_page.h"
#include "home/home_feature_tiles.h"
#include "home/home_tab.h"
#include "home/night_pill_card.h"
#include "home_fixture.h"
#include "quiz/quiz_pages.h"
#include "shell/app_theme.h"
#include "shell/main_shell.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "ui/kit/app_button.h"
#include "ui/texts/text_lookup.h"

#include <QGuiApplication>
#include <QJsonArray>

using namespace hometest;

class HomeWalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void guestThenLearnerThroughTheDay();

private:
    void snap(const QString &step);
    QWidget *m_window = nullptr;
    int m_shot = 0;
};

void HomeWalkTest::snap(const QString &step)
{
    QCoreApplication::processEvents();
    for (int i = 0; i < 8; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    qvtest::saveScreenshot(m_window, QStringLiteral("home_walk_%1_%2").arg(++m_shot, 2, 10, QLatin1Char('0')).arg(step),
        QStringLiteral("en"), m_window->size());
}

void HomeWalkTest::guestThenLearnerThroughTheDay()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("runs on a virtual X display (CTest home_walk)");
    HomeFixture f;
    QVERIFY(f.started);
    f.addPack(QStringLiteral("A1"));
    const AppTheme theme = buildAppTheme();
    QGuiApplication::setPalette(theme.palette);
    m_window = &f.window;
    f.window.setPalette(theme.palette);
    f.window.setAutoFillBackground(true);
    f.window.setStyleSheet(theme.styleSheet);
    f.window.resize(1100, 900);
    auto *shell = new MainShell;
    f.navigator->setHome(shell);
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));

    // The light look of a guest: placement prompt, hero, quota.
    HomeTab *home = nullptr;
    QTRY_VERIFY((home = qobject_cast<HomeTab *>(shell->tabPage(0))) && home->isVisible());
    QVERIFY(home->lightLook());
    QCOMPARE(home->partNames().value(1), QStringLiteral("guestHeroCard"));
    snap(QStringLiteral("guest_light"));

    // The dark look: the hero first, the practice left near the end.
    setThemeBrightness(ThemeBrightness::dark);
    shell->state()->selectTab(0);
    AppState::instance().setUnreadCount(0);
    QTRY_VERIFY((home = qobject_cast<HomeTab *>(shell->tabPage(0))) && !home->lightLook());
    QCOMPARE(home->partNames().value(0), QStringLiteral("homeHero"));
    snap(QStringLiteral("guest_dark"));

    // Practise: the hero's button opens the training tab.
    auto *practise = home->findChild<AppButton *>(QStringLiteral("heroPractice"));
    QVERIFY(practise);
    QTest::mouseClick(practise, Qt::LeftButton, {}, practise->rect().center());
    QTRY_COMPARE(shell->state()->currentTab(), 2);
    // Five questions answered on the device: the home counts down while the guest practises.
    for (int i = 0; i < 5; ++i)
        ContentRepository::instance().countLocalUse();
    shell->state()->selectTab(0);
    QTRY_VERIFY((home = qobject_cast<HomeTab *>(shell->tabPage(0))) && home->isVisible());
    PracticeLeftCard *left = nullptr;
    QTRY_VERIFY((left = home->findChild<PracticeLeftCard *>()));
    QCOMPARE(plain(left->text()), plain(textFor("home_practice_left", { { "n", 25 } })));
    snap(QStringLiteral("guest_counted_down"));

    // Signed in: the daily challenge from its tile.
    f.server.enqueue("daily", Reply::ok(QJsonObject { { "questions", QJsonArray { QJsonObject { { "id", 1 },
                                                  { "q_type", "choice" }, { "prompt_de", "Der Hund ___ laut." },
                                                  { "options", QJsonArray { "bellt", "bellen", "bellst" } } } } },
                                  { "total", 1 }, { "session_id", "s1" }, { "streak", 3 } }));
    f.server.enqueue("daily", Reply::ok(QJsonObject { { "done", true }, { "streak", 4 },
                                  { "result", QJsonObject { { "correct", 1 }, { "total", 1 }, { "points", 20 } } } }));
    f.signIn({ { "last_active_date", QDate::currentDate().addDays(-1).toString(Qt::ISODate) } });
    QTRY_VERIFY((home = qobject_cast<HomeTab *>(shell->tabPage(0))) && home->isVisible()
        && home->findChild<HomeFeatureTiles *>() && home->findChild<HomeFeatureTiles *>()->tiles().size() == 8);
    snap(QStringLiteral("learner_dark"));
    HomeFeatureTile *dailyTile = home->findChild<HomeFeatureTiles *>()->tiles().at(6);
    QCOMPARE(dailyTile->label(), textFor("home_daily"));
    QTest::mouseClick(dailyTile, Qt::LeftButton, {}, dailyTile->rect().center());
    DailyPracticePage *daily = nullptr;
    QTRY_VERIFY((daily = qobject_cast<DailyPracticePage *>(f.navigator->top())));
    QTRY_COMPARE(daily->shownView(), QStringLiteral("intro"));
    snap(QStringLiteral("daily_intro"));
    QTest::mouseClick(daily->startButton(), Qt::LeftButton, {}, daily->startButton()->rect().center());
    QTRY_VERIFY(qobject_cast<QuizPage *>(f.navigator->top()));
    snap(QStringLiteral("daily_quiz"));
    // Back from the quiz: the page asks again and shows the day's result.
    f.navigator->pop();
    QTRY_COMPARE(daily->shownView(), QStringLiteral("result"));
    QCOMPARE(f.server.count("daily"), 2);
    snap(QStringLiteral("daily_result"));
    f.navigator->pop();

    // The evening pill from its tile.
    f.server.on("pills_today", Reply::ok(QJsonObject { { "night", QJsonObject { { "en", "Sleep well, champ 🌙" } } } }));
    QTRY_VERIFY((home = qobject_cast<HomeTab *>(shell->tabPage(0))) && home->isVisible());
    HomeFeatureTile *pillTile = home->findChild<HomeFeatureTiles *>()->tiles().at(5);
    QTest::mouseClick(pillTile, Qt::LeftButton, {}, pillTile->rect().center());
    NightPillCard *pill = nullptr;
    QTRY_VERIFY((pill = qobject_cast<NightPillCard *>(f.navigator->top())));
    QTRY_COMPARE(pill->shownDose(), QStringLiteral("message"));
    snap(QStringLiteral("night_pill"));
}

QV_TEST(HomeWalkTest)
#include "home_walk_test.moc"
