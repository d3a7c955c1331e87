// The home tab in its two looks: what a guest, a new learner, a teacher and an offline learner
// see, the practice left counting down, and rebuilds that keep the cards that load their own data.
#include "ui/learning/course_home/home_card_kit.h"
#include "home/home_tab.h"
#include "ui/learning/course_home/guest_quota_banner.h"
#include "home/home_spotlight_grid.h"
#include "home_fixture.h"
#include "support/qv_test.h"
#include "ui/kit/app_button.h"
#include "ui/kit/elements.h"
#include "ui/texts/text_lookup.h"

using namespace hometest;

namespace {

// Sets the brightness before the tab is built, so that its first build already has the wanted
// look. The callback notes the target of each opened destination; it keeps only the pointer, so
// the list must outlive any click. Calling it again in one test puts a new tab in place of the
// earlier home.
HomeTab *openHome(HomeFixture &f, bool dark, QList<int> *opened = nullptr)
{
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    auto *tab = new HomeTab([opened](int target) {
        if (opened)
            *opened << target;
    });
    f.navigator->setHome(tab);
    return tab;
}

// Returns empty text when there is no notice row, so a missing notice shows up as a failed
// comparison and not as a null access.
QString noticeText(HomeTab *tab)
{
    auto *row = tab->findChild<HomeNoticeRow *>();
    return row ? plain(row->text()) : QString();
}

} // namespace

// Each case builds its own HomeFixture, but AppState and ContentRepository are shared instances.
// The expected figures count from a full quota of 30, so no case may start with questions used up
// by another.
class HomeTabTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void guestDark();
    void practiceLeftCountsDown();
    void placementTakenDark();
    void placementPending_data();
    void placementPending();
    void packNotices_data();
    void packNotices();
    void teacherHasNoFirstSteps();
    void otherLanguages_data();
    void otherLanguages();
    void offline_data();
    void offline();
    void notificationsKeepTheCards();
    void guestLight();
    void firstStepsInBothLooks_data();
    void firstStepsInBothLooks();
};

// A guest is the fixture without signIn(). The pack for A1 is added before the tab opens, so the
// hero can offer to continue the path at that level.
void HomeTabTest::guestDark()
{
    HomeFixture f;
    f.addPack(QStringLiteral("A1"));
    QList<int> opened;
    HomeTab *tab = openHome(f, true, &opened);
    QVERIFY(!tab->lightLook());
    const QStringList parts = tab->partNames();
    QCOMPARE(parts.first(), QStringLiteral("homeHero"));
    QVERIFY(parts.contains(QStringLiteral("homeFeatureTiles")));
    QCOMPARE(plain(tab->findChild<ClampedText *>(QStringLiteral("heroDesc"))->text()),
        plain(textFor("home_hero_desc", { { "level", "A1" } })));
    QCOMPARE(tab->findChild<LevelPathStrip *>()->markedIndex(), 0);
    auto *primary = tab->findChild<AppButton *>(QStringLiteral("heroPrimary"));
    QCOMPARE(primary->shownText(), textFor("home_continue_path"));
    QTest::mouseClick(primary, Qt::LeftButton);
    QTest::mouseClick(tab->findChild<AppButton *>(QStringLiteral("heroPractice")), Qt::LeftButton);
    // Order matters: heroPrimary was clicked first and reports 1, heroPractice reports 2, the same
    // number home_walk_test.cpp expects as the current tab after that button.
    QCOMPARE(opened, (QList<int> { 1, 2 }));
    auto *left = tab->findChild<PracticeLeftCard *>();
    QVERIFY(left);
    QCOMPARE(plain(left->text()), plain(textFor("home_practice_left", { { "n", 30 } })));
    // The bar shows the share already used, not the share left: with 30 of 30 left it stands at 0.
    QCOMPARE(left->barValue(), std::optional<double>(0.0));
    // Online: the leaderboard card closes the column.
    QVERIFY(parts.contains(QStringLiteral("homeLeaderboardCard")));
}

void HomeTabTest::practiceLeftCountsDown()
{
    HomeFixture f;
    f.addPack(QStringLiteral("A1"));
    HomeTab *tab = openHome(f, true);
    // The questions are counted after the tab is open and nothing here asks it to refresh, so the
    // tab must follow the repository by itself. The card is looked up only after the loop, so a
    // rebuild on the way does no harm.
    for (int i = 0; i < 10; ++i)
        ContentRepository::instance().countLocalUse();
    auto *left = tab->findChild<PracticeLeftCard *>();
    QVERIFY(left);
    QCOMPARE(plain(left->text()), plain(textFor("home_practice_left", { { "n", 20 } })));
    QVERIFY(left->barValue());
    // Ten of 30 used gives 10 / 30. One third has no exact double, hence the tolerance.
    QVERIFY(qAbs(*left->barValue() - 1.0 / 3.0) < 1e-9);
    // The light look's banner counts down the same way.
    HomeTab *light = openHome(f, false);
    // The count lives in the repository and not in the tab, so the new tab starts at 20 and this
    // one use makes it 19.
    ContentRepository::instance().countLocalUse();
    auto *banner = light->findChild<GuestQuotaBanner *>();
    QVERIFY(banner);
    QCOMPARE(banner->left(), 19);
}

// With the placement taken, a signed-in learner sees neither the hero nor the card with the
// practice left, which a guest gets in the same look.
void HomeTabTest::placementTakenDark()
{
    HomeFixture f;
    f.addPack(QStringLiteral("A1"));
    f.signIn({ { "placement_taken", true } });
    HomeTab *tab = openHome(f, true);
    QVERIFY(!tab->partNames().contains(QStringLiteral("homeHero")));
    QVERIFY(!tab->findChild<PracticeLeftCard *>());
}

void HomeTabTest::placementPending_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("dark") << true;
    QTest::newRow("light") << false;
}

// The same pending test shows up differently in each look: in the dark one the hero turns into the
// invitation, in the light one a separate prompt card carries it.
void HomeTabTest::placementPending()
{
    QFETCH(bool, dark);
    HomeFixture f;
    f.addPack(QStringLiteral("A1"));
    f.signIn({ { "placement_taken", false } });
    HomeTab *tab = openHome(f, dark);
    const QStringList parts = tab->partNames();
    if (dark) {
        const int hero = int(parts.indexOf(QStringLiteral("homeHero")));
        // For a guest the hero comes first, here it must follow the tiles. indexOf gives -1 for a
        // missing part, which can never be the greater number, so this also proves that the hero
        // exists.
        QVERIFY(hero > parts.indexOf(QStringLiteral("homeFeatureTiles")));
        QCOMPARE(tab->findChild<AppButton *>(QStringLiteral("heroPrimary"))->shownText(), textFor("home_placement"));
        QCOMPARE(plain(tab->findChild<ClampedText *>(QStringLiteral("heroDesc"))->text()), plain(textFor("home_hero_desc_new")));
    } else {
        // The prompt stands in the tips section, after its header.
        const int tips = int(parts.indexOf(QStringLiteral("homeSectionHeader")));
        // Needed before the next check: with no header tips would be -1, and tips + 1 = 0 would
        // look at the first part instead.
        QVERIFY(tips >= 0);
        QCOMPARE(parts.value(tips + 1), QStringLiteral("placementPromptCard"));
        QVERIFY(parts.contains(QStringLiteral("homeStatsCard")));
    }
}

// The notice column holds a text key, and an empty key means that no notice may appear. The second
// row has packs, just not the one for the current level, and so gets a different notice from
// having none.
void HomeTabTest::packNotices_data()
{
    QTest::addColumn<QStringList>("packs");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("notice");
    QTest::newRow("no pack") << QStringList() << "B1" << "home_no_pack";
    QTest::newRow("A1 and A2 at B1") << QStringList { "A1", "A2" } << "B1" << "home_level_not_downloaded";
    QTest::newRow("level there") << QStringList { "A1", "B1" } << "B1" << "";
}

void HomeTabTest::packNotices()
{
    QFETCH(QStringList, packs);
    QFETCH(QString, level);
    QFETCH(QString, notice);
    HomeFixture f;
    for (const QString &p : packs)
        f.addPack(p);
    // Set before the tab opens, so that its first build already compares this level with the
    // packs.
    AppState::instance().setCurrentLevel(level);
    HomeTab *tab = openHome(f, true);
    if (notice.isEmpty())
        QVERIFY(!tab->findChild<HomeNoticeRow *>());
    else if (notice == QLatin1String("home_no_pack"))
        QCOMPARE(noticeText(tab), plain(textFor(notice)));
    else
        QCOMPARE(noticeText(tab), plain(textFor(notice, { { "level", level } })));
    // The notices exclude each other: with no pack at all the current level is missing too, yet
    // only one row may show.
    QVERIFY(tab->findChildren<HomeNoticeRow *>().size() <= 1);
}

// The null date would make a student due for the first steps, as notificationsKeepTheCards() shows
// with the same value. Here the role alone keeps the card away, in both looks.
void HomeTabTest::teacherHasNoFirstSteps()
{
    HomeFixture f;
    f.addPack(QStringLiteral("A1"));
    f.signIn({ { "role", "teacher" }, { "last_active_date", QJsonValue::Null } });
    for (bool dark : { true, false }) {
        HomeTab *tab = openHome(f, dark);
        QVERIFY(!tab->findChild<FirstStepsCard *>());
    }
}

void HomeTabTest::otherLanguages_data()
{
    QTest::addColumn<QString>("lang");
    QTest::newRow("zh") << "zh";
    QTest::newRow("en") << "en";
    QTest::newRow("tr") << "tr";
}

// The language must be chosen before the tab is built. The language code is also the end of the
// text keys, so "zh" looks up home_badge_zh and home_hero_pre_zh.
void HomeTabTest::otherLanguages()
{
    QFETCH(QString, lang);
    HomeFixture f;
    learnLanguage(learnLangFromCode(lang));
    HomeTab *tab = openHome(f, true);
    QCOMPARE(tab->findChild<StatPill *>(QStringLiteral("heroBadge"))->text(), textFor("home_badge_" + lang));
    // Only the first ten characters are compared, so the test checks how the headline begins and
    // leaves the rest of it open.
    QCOMPARE(plain(tab->findChild<HeroHeadline *>()->text()).left(10),
        plain(textFor("home_hero_pre_" + lang)).left(10));
    QCOMPARE(plain(tab->findChild<ClampedText *>(QStringLiteral("heroDesc"))->text()), plain(textFor("home_hero_desc_lang")));
    // The strip with the level path belongs to the German hero, where guestDark() finds it; in
    // these languages it must be absent.
    QVERIFY(!tab->findChild<LevelPathStrip *>());
}

void HomeTabTest::offline_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("dark") << true;
    QTest::newRow("light") << false;
}

// The app goes offline before the tab opens, so the cards that need the server are left out from
// the first build on, and no request for the word of the day goes out.
void HomeTabTest::offline()
{
    QFETCH(bool, dark);
    HomeFixture f;
    f.addPack(QStringLiteral("A1"));
    f.signIn();
    AppState::instance().setOnline(false);
    HomeTab *tab = openHome(f, dark);
    const QStringList parts = tab->partNames();
    QCOMPARE(parts.last(), QStringLiteral("homeOfflineNote"));
    // Searches the whole widget tree by object name and not just the list of parts; the name
    // doubles as the message when one is found.
    for (const char *name : { "telegramBanner", "homeRankingCard", "homeTopTeachersCard", "homeLeaderboardCard" })
        QVERIFY2(!tab->findChild<QWidget *>(QLatin1String(name)), name);
    QVERIFY(!tab->findChild<QWidget *>(QStringLiteral("wordOfDayHomeCard")));
    QCOMPARE(f.server.count("word_of_day"), 0);
}

void HomeTabTest::notificationsKeepTheCards()
{
    HomeFixture f;
    f.addPack(QStringLiteral("A1"));
    f.signIn({ { "last_active_date", QJsonValue::Null } });
    HomeTab *tab = openHome(f, true);
    // The request arrives through the event loop, so this waits for it. The later counts build on
    // this first load.
    QTRY_COMPARE(f.server.count("word_of_day"), 1);
    QWidget *leaderboard = tab->findChild<QWidget *>(QStringLiteral("homeLeaderboardCard"));
    QWidget *firstSteps = tab->findChild<FirstStepsCard *>();
    QVERIFY(leaderboard);
    QVERIFY(firstSteps);
    const int builds = tab->buildCount();
    // Each step sets a new value, 1 to 10, and each must cause a rebuild; otherwise the test would
    // prove nothing about cards that survive one.
    for (int i = 0; i < 10; ++i)
        AppState::instance().setUnreadCount(i + 1);
    // Widgets given to deleteLater() stay alive until this event is delivered. Sending it now
    // makes sure that a discarded card is really gone before the pointers are compared.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(tab->buildCount() >= builds + 10);
    // The same address means that the card was carried over and not built anew. The unchanged
    // request count below confirms that it did not load a second time.
    QCOMPARE(tab->findChild<QWidget *>(QStringLiteral("homeLeaderboardCard")), leaderboard);
    QCOMPARE(tab->findChild<FirstStepsCard *>(), firstSteps);
    QCOMPARE(f.server.count("word_of_day"), 1);
    // Offline and back: the cards are built and load again.
    AppState::instance().setOnline(false);
    // Without this the old card could still be found while it waits for its deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!tab->findChild<QWidget *>(QStringLiteral("homeLeaderboardCard")));
    AppState::instance().setOnline(true);
    // The server's count runs on over the whole test: one load at the start and one after coming
    // back online make 2.
    QTRY_COMPARE(f.server.count("word_of_day"), 2);
}

// No pack is added here, so the light home must also stand without content on the device. value()
// returns empty text for a position past the end, so a short list fails the comparison and does
// not crash.
void HomeTabTest::guestLight()
{
    HomeFixture f;
    HomeTab *tab = openHome(f, false);
    QVERIFY(tab->lightLook());
    const QStringList parts = tab->partNames();
    QCOMPARE(parts.value(0), QStringLiteral("placementPromptCard"));
    QCOMPARE(parts.value(1), QStringLiteral("guestHeroCard"));
    QCOMPARE(parts.value(2), QStringLiteral("guestQuotaBanner"));
    QVERIFY(parts.contains(QStringLiteral("homeSpotlightGrid")));
    QVERIFY(!parts.contains(QStringLiteral("homeStatsCard")));
    QCOMPARE(tab->findChild<GuestQuotaBanner *>()->left(), 30);
    QVERIFY(tab->findChild<HomeSpotlightGrid *>()->tiles().first()->hasRibbon());
    QVERIFY(tab->column()->findChild<QWidget *>(QStringLiteral("lightHomeView"))->maximumWidth() <= 900);
}

void HomeTabTest::firstStepsInBothLooks_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("dark") << true;
    QTest::newRow("light") << false;
}

// Uses an empty date, where notificationsKeepTheCards() uses null; both must bring up the card.
void HomeTabTest::firstStepsInBothLooks()
{
    QFETCH(bool, dark);
    HomeFixture f;
    f.addPack(QStringLiteral("A1"));
    f.signIn({ { "last_active_date", "" } });
    HomeTab *tab = openHome(f, dark);
    auto *card = tab->findChild<FirstStepsCard *>();
    QVERIFY(card);
    // signIn() was given no id, so 7 is the one the fixture supplies; the card has to belong to
    // that user.
    QCOMPARE(card->userId(), qint64(7));
    QVERIFY(card->shown());
    QTest::mouseClick(card->findChild<QWidget *>(QStringLiteral("firstStepsCta")), Qt::LeftButton);
    // Waits for the page to reach the top of the navigator. The class name comes from the
    // meta-object, so the page's type need not be known here, but renaming the class breaks this
    // text.
    QTRY_COMPARE(QString::fromLatin1(f.navigator->top()->metaObject()->className()), QStringLiteral("DailyPracticePage"));
}

QV_TEST(HomeTabTest)
#include "home_tab_test.moc"
