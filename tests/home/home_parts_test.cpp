// The home tab's builds after the first: a notification that changes nothing shown keeps every
// part in place, a change builds only the parts it feeds, and a change of look or language builds
// the whole column.
#include "home/home_tab.h"
#include "home/home_stats_card.h"
#include "home_fixture.h"
#include "support/qv_test.h"
#include "ui/kit/elements.h"
#include "ui/texts/text_lookup.h"

using namespace hometest;

namespace {

HomeTab *openPartsHome(HomeFixture &f, bool dark)
{
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    auto *tab = new HomeTab;
    f.navigator->setHome(tab);
    return tab;
}

// The column's parts, top to bottom, as the widgets themselves.
QList<QWidget *> homeParts(HomeTab *tab)
{
    QList<QWidget *> out;
    QWidget *root = tab->column()->findChild<QWidget *>(
        tab->lightLook() ? QStringLiteral("lightHomeView") : QStringLiteral("darkHomeView"));
    if (!root || !root->layout())
        return out;
    for (int i = 0; i < root->layout()->count(); ++i)
        if (QWidget *w = root->layout()->itemAt(i)->widget())
            out << w;
    return out;
}

} // namespace

class HomePartsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void nothingShownChangedKeepsEveryPart_data();
    void nothingShownChangedKeepsEveryPart();
    void practiceCountedBuildsOnlyTheCount();
    void newPointsBuildOnlyTheStats();
    void lookAndLanguageBuildTheWholeColumn();
};

void HomePartsTest::nothingShownChangedKeepsEveryPart_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("signedIn");
    QTest::newRow("light, guest") << false << false;
    QTest::newRow("light, learner") << false << true;
    QTest::newRow("dark, guest") << true << false;
    QTest::newRow("dark, learner") << true << true;
}

void HomePartsTest::nothingShownChangedKeepsEveryPart()
{
    QFETCH(bool, dark);
    QFETCH(bool, signedIn);
    HomeFixture f;
    f.addPack(QStringLiteral("A1"));
    if (signedIn)
        f.signIn();
    HomeTab *tab = openPartsHome(f, dark);
    QWidget *column = tab->column();
    const QList<QWidget *> before = homeParts(tab);
    const QStringList names = tab->partNames();
    QVERIFY(before.size() >= 4);
    const int builds = tab->buildCount();
    for (int i = 0; i < 4; ++i)
        AppState::instance().setUnreadCount(i + 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(tab->buildCount() >= builds + 4);
    QCOMPARE(tab->partsBuiltLastTime(), 0);
    QCOMPARE(tab->column(), column);
    QCOMPARE(homeParts(tab), before);
    QCOMPARE(tab->partNames(), names);
}

void HomePartsTest::practiceCountedBuildsOnlyTheCount()
{
    HomeFixture f;
    f.addPack(QStringLiteral("A1"));
    HomeTab *tab = openPartsHome(f, true);
    QWidget *hero = tab->findChild<QWidget *>(QStringLiteral("homeHero"));
    QWidget *tiles = tab->findChild<QWidget *>(QStringLiteral("homeFeatureTiles"));
    const QStringList names = tab->partNames();
    ContentRepository::instance().countLocalUse();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(tab->partsBuiltLastTime(), 1);
    QCOMPARE(tab->findChild<QWidget *>(QStringLiteral("homeHero")), hero);
    QCOMPARE(tab->findChild<QWidget *>(QStringLiteral("homeFeatureTiles")), tiles);
    // The new count in the old one's place, and only one of it.
    QCOMPARE(tab->partNames(), names);
    QCOMPARE(tab->findChildren<PracticeLeftCard *>().size(), 1);
    QCOMPARE(plain(tab->findChild<PracticeLeftCard *>()->text()), plain(textFor("home_practice_left", { { "n", 29 } })));
}

void HomePartsTest::newPointsBuildOnlyTheStats()
{
    HomeFixture f;
    f.addPack(QStringLiteral("A1"));
    f.signIn({ { "points", 100 } });
    HomeTab *tab = openPartsHome(f, false);
    QWidget *grid = tab->findChild<QWidget *>(QStringLiteral("homeSpotlightGrid"));
    HomeStatsCard *stats = tab->findChild<HomeStatsCard *>();
    QVERIFY(grid);
    QVERIFY(stats);
    f.signIn({ { "points", 150 } });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(tab->partsBuiltLastTime(), 1);
    QCOMPARE(tab->findChild<QWidget *>(QStringLiteral("homeSpotlightGrid")), grid);
    QCOMPARE(tab->findChildren<HomeStatsCard *>().size(), 1);
    QVERIFY(tab->findChild<HomeStatsCard *>() != stats);
    QCOMPARE(tab->partNames().value(0), QStringLiteral("homeStatsCard"));
}

void HomePartsTest::lookAndLanguageBuildTheWholeColumn()
{
    HomeFixture f;
    f.addPack(QStringLiteral("A1"));
    HomeTab *tab = openPartsHome(f, false);
    QWidget *column = tab->column();
    QWidget *grid = tab->findChild<QWidget *>(QStringLiteral("homeSpotlightGrid"));
    QPointer<QWidget> ranking = tab->findChild<QWidget *>(QStringLiteral("homeRankingCard"));
    QTRY_VERIFY(ranking && ranking->isVisible());
    setUiLanguageCode(QStringLiteral("de"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(tab->column() != column);
    QVERIFY(tab->findChild<QWidget *>(QStringLiteral("homeSpotlightGrid")) != grid);
    QCOMPARE(tab->findChildren<QWidget *>(QStringLiteral("homeSpotlightGrid")).size(), 1);
    // The cards kept across the new column are shown in it.
    QVERIFY(ranking);
    QCOMPARE(tab->findChild<QWidget *>(QStringLiteral("homeRankingCard")), ranking.data());
    QTRY_VERIFY(ranking->isVisible());

    // The theme switches the look; the next notification builds the dark column.
    setThemeBrightness(ThemeBrightness::dark);
    AppState::instance().setUnreadCount(3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!tab->lightLook());
    QCOMPARE(tab->partNames().value(0), QStringLiteral("homeHero"));
    QVERIFY(!tab->findChild<QWidget *>(QStringLiteral("lightHomeView")));
}

QV_TEST(HomePartsTest)
#include "home_parts_test.moc"
