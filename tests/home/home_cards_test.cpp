// The home's cards: the feature tiles and the games hub, the spotlight grid with its ribbon, the
// first-steps card per user, the learned-language switcher, the stats card and the streak freeze.
#include "ui/learning/course_home/guest_quota_banner.h"
#include "ui/learning/course_home/home_card_kit.h"
#include "ui/kit/sign_in_gates.h"
#include "home/home_feature_tiles.h"
#include "home/home_spotlight_grid.h"
#include "home/home_stats_card.h"
#include "ui/learning/course_home/learn_lang_switcher.h"
#include "home_fixture.h"
#include "core/pref_store.h"
#include "support/qv_test.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/texts/text_lookup.h"

#include <QGridLayout>
#include <QJsonArray>

using namespace hometest;

namespace {

QList<int> numbersOf(const QString &s)
{
    QList<int> out;
    for (const QString &part : s.split(QLatin1Char(','), Qt::SkipEmptyParts))
        out << part.toInt();
    return out;
}

QString yesterdayButOne()
{
    return QDate::currentDate().addDays(-2).toString(Qt::ISODate);
}

} // namespace

class HomeCardsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void featureTiles_data();
    void featureTiles();
    void gamesHubCards();
    void spotlightTiles_data();
    void spotlightTiles();
    void ribbonMirrorsInRightToLeft();
    void firstStepsPerUser();
    void switcherChips_data();
    void switcherChips();
    void switcherTapsSwitchAgain();
    void statsCard();
    void statsCardChinese();
    void dividedCardLines();
    void quotaAtZeroAsksWithTheLimit();
    void freezeOneRequestWhileBusy();
    void freezeFailedPost();
    void freezeFailedRefresh();
};

void HomeCardsTest::featureTiles_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("user");
    QTest::addColumn<bool>("token");
    QTest::addColumn<QString>("tiles");
    QTest::newRow("guest de") << "de" << false << false << "1,2,3,5";
    QTest::newRow("guest en") << "en" << false << false << "1,2,5";
    QTest::newRow("signed in de") << "de" << true << true << "1,2,3,4,5,6,7,8";
    QTest::newRow("user without token") << "de" << true << false << "1,2,3,5";
}

void HomeCardsTest::featureTiles()
{
    QFETCH(QString, lang);
    QFETCH(bool, user);
    QFETCH(bool, token);
    QFETCH(QString, tiles);
    HomeFixture f;
    learnLanguage(learnLangFromCode(lang));
    if (user)
        f.signIn();
    if (!token)
        ApiClient::instance().setToken(std::nullopt);
    auto *grid = new HomeFeatureTiles([](int) {});
    grid->resize(600, 800);
    f.navigator->setHome(grid);
    QCOMPARE(grid->tileNumbers(), numbersOf(tiles));
    auto *layout = qobject_cast<QGridLayout *>(grid->layout());
    QVERIFY(layout);
    // An odd last tile keeps half the width beside an empty cell.
    const bool odd = grid->tiles().size() % 2 == 1;
    QCOMPARE(bool(grid->findChild<QWidget *>(QStringLiteral("emptyCell"))), odd);
    QCoreApplication::processEvents();
    const int first = grid->tiles().first()->width();
    QVERIFY(qAbs(grid->tiles().last()->width() - first) <= 1);
    if (lang == QLatin1String("en"))
        QCOMPARE(grid->tiles().last()->label(), textFor("games_hub_title"));
}

void HomeCardsTest::gamesHubCards()
{
    HomeFixture f;
    auto *page = f.open(new GamesHubPage);
    QCOMPARE(page->cards().size(), 7);
    QStringList titles, badges;
    for (GameHubCard *c : page->cards()) {
        titles << c->title();
        badges << c->badge();
    }
    QCOMPARE(titles.first(), textFor("duo_title"));
    QCOMPARE(titles.last(), textFor("live_title"));
    QCOMPARE(badges.first(), textFor("duo_vip_new").toUpper());
    QCOMPARE(badges.mid(1), QStringList(6, QString()));
    for (const char *lang : { "fa", "de" }) {
        setUiLanguageCode(QLatin1String(lang));
        QVERIFY(!textFor("duo_vip_new").isEmpty());
        QVERIFY(textFor("duo_vip_new") != QLatin1String("duo_vip_new"));
    }
    setUiLanguageCode(QStringLiteral("en"));
    // A card opens its game.
    QTest::mouseClick(page->cards().at(1), Qt::LeftButton);
    QTRY_COMPARE(QString::fromLatin1(f.navigator->top()->metaObject()->className()), QStringLiteral("FlipLobbyPage"));
}

void HomeCardsTest::spotlightTiles_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("user");
    QTest::addColumn<QString>("tiles");
    QTest::newRow("guest tr") << "tr" << false << "1,2,5";
    QTest::newRow("guest de") << "de" << false << "1,2,3,5";
    QTest::newRow("signed in zh") << "zh" << true << "1,2,4,5,6,7,8";
}

void HomeCardsTest::spotlightTiles()
{
    QFETCH(QString, lang);
    QFETCH(bool, user);
    QFETCH(QString, tiles);
    HomeFixture f;
    learnLanguage(learnLangFromCode(lang));
    if (user)
        f.signIn({ { "learn_lang", lang } });
    auto *grid = new HomeSpotlightGrid([](int) {});
    f.navigator->setHome(grid);
    QCOMPARE(grid->tileNumbers(), numbersOf(tiles));
    QVERIFY(grid->tiles().first()->hasRibbon());
    QCOMPARE(bool(grid->findChild<QWidget *>(QStringLiteral("emptyCell"))), grid->tiles().size() % 2 == 1);
    for (SpotlightTile *t : grid->tiles().mid(1))
        QVERIFY(!t->hasRibbon());
    // The new badge: sprechen partner and podcasts.
    for (int i = 0; i < grid->tiles().size(); ++i) {
        const int n = grid->tileNumbers().at(i);
        QCOMPARE(grid->tiles().at(i)->badge() == textFor("home_spot_new_badge"), n == 3 || n == 4);
    }
}

void HomeCardsTest::ribbonMirrorsInRightToLeft()
{
    HomeFixture f;
    auto *grid = new HomeSpotlightGrid([](int) {});
    f.navigator->setHome(grid);
    QCOMPARE(grid->tiles().first()->ribbonAngle(), 45.0);
    setUiLanguageCode(QStringLiteral("fa"));
    f.window.setLayoutDirection(Qt::RightToLeft);
    auto *rtl = new HomeSpotlightGrid([](int) {});
    f.navigator->setHome(rtl);
    QCOMPARE(rtl->tiles().first()->badge(), QStringLiteral("پرطرفدارترین"));
    QCOMPARE(rtl->tiles().first()->ribbonAngle(), -45.0);
}

void HomeCardsTest::firstStepsPerUser()
{
    HomeFixture f;
    PrefStore::instance().setBool(FirstStepsCard::prefKey(42), true);
    FirstStepsCard dismissed(42);
    QCOMPARE(dismissed.dismissed(), std::optional<bool>(true));
    QVERIFY(!dismissed.shown());
    auto *other = new FirstStepsCard(43);
    f.navigator->setHome(other);
    QVERIFY(other->shown());
    QVERIFY(other->isVisible());
    auto *close = other->findChild<QWidget *>(QStringLiteral("firstStepsClose"));
    QVERIFY(close);
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(!other->shown());
    QVERIFY(!other->isVisible());
    QCOMPARE(PrefStore::instance().getBool(FirstStepsCard::prefKey(43)), std::optional<bool>(true));
    // 42 stays as it was; a third user still sees the card.
    QCOMPARE(PrefStore::instance().getBool(FirstStepsCard::prefKey(42)), std::optional<bool>(true));
    QVERIFY(FirstStepsCard(44).shown());
}

void HomeCardsTest::switcherChips_data()
{
    QTest::addColumn<QString>("ui");
    QTest::newRow("fa") << "fa";
    QTest::newRow("en") << "en";
    QTest::newRow("de") << "de";
}

void HomeCardsTest::switcherChips()
{
    QFETCH(QString, ui);
    HomeFixture f;
    setUiLanguageCode(ui);
    learnLanguage(LearnLang::tr);
    LearnLangSwitcher switcher;
    QStringList labels, names;
    QList<bool> selected;
    for (LangChoiceChip *chip : switcher.chips()) {
        labels << chip->text();
        names << chip->objectName();
        selected << chip->isSelected();
    }
    QCOMPARE(labels, (QStringList { "Deutsch", "中文", "English", "Türkçe" }));
    QCOMPARE(names, (QStringList { "learnLangde", "learnLangzh", "learnLangen", "learnLangtr" }));
    QCOMPARE(selected, (QList<bool> { false, false, false, true }));
    auto *tr = qobject_cast<LearnLangSwitchChip *>(switcher.chips().at(3));
    QVERIFY(tr);
    QCOMPARE(tr->colour(), QColor(0xEF4444));
}

void HomeCardsTest::switcherTapsSwitchAgain()
{
    HomeFixture f;
    auto *switcher = new LearnLangSwitcher;
    f.navigator->setHome(switcher);
    int notifications = 0;
    QObject::connect(&AppState::instance(), &AppState::changed, switcher, [&notifications] { ++notifications; });
    // The selected chip asks for the switch again; the app state decides what that does.
    const quint64 before = AppState::instance().generation();
    QTest::mouseClick(switcher->chips().at(0), Qt::LeftButton);
    QTest::mouseClick(switcher->chips().at(2), Qt::LeftButton);
    QTRY_COMPARE(AppState::instance().currentLearnLang(), LearnLang::en);
    QTRY_VERIFY(LocalDb::instance().lang() == QLatin1String("en") && LocalDb::instance().isOpen());
    QVERIFY(AppState::instance().generation() != before || notifications > 0);
    QTRY_VERIFY(switcher->chips().at(2)->isSelected());
}

void HomeCardsTest::statsCard()
{
    HomeFixture f;
    f.signIn({ { "level", "B1" }, { "overall_rating", 50 }, { "points", 40 },
        { "lang_stats", QJsonObject { { "de", QJsonObject { { "points", "120" } } } } } });
    HomeStatsCard card([] {}, QStringLiteral("Practise"), QStringLiteral("Statistics"));
    QCOMPARE(card.figures().progress, 0.5);
    QCOMPARE(card.levelChipText(), QStringLiteral("B1"));
    QCOMPARE(card.nextChipText(), QStringLiteral("B2"));
    QCOMPARE(card.tileValues().first(), QStringLiteral("120"));
    setUiLanguageCode(QStringLiteral("fa"));
    HomeStatsCard persian([] {}, QStringLiteral("x"), QStringLiteral("y"));
    QCOMPARE(plain(persian.tileValues().first()), QStringLiteral("۱۲۰"));
    setUiLanguageCode(QStringLiteral("en"));
    f.signIn({ { "level", "C1" }, { "overall_rating", 3 } });
    HomeStatsCard top([] {}, QStringLiteral("Practise"), QStringLiteral("Statistics"));
    QCOMPARE(top.figures().progress, 1.0);
    QCOMPARE(top.nextChipText(), QString());
    QVERIFY(!top.findChild<QWidget *>(QStringLiteral("statsNextLevelChip")));
}

void HomeCardsTest::statsCardChinese()
{
    HomeFixture f;
    learnLanguage(LearnLang::zh);
    f.signIn({ { "learn_lang", "zh" }, { "levels", QJsonObject { { "zh", "A2" } } }, { "level", "A2" } });
    HomeStatsCard card([] {}, QStringLiteral("Practise"), QStringLiteral("Statistics"));
    QVERIFY2(card.levelChipText().startsWith(QStringLiteral("HSK")), qPrintable(card.levelChipText()));
    QVERIFY(card.nextChipText().startsWith(QStringLiteral("HSK")));
}

void HomeCardsTest::dividedCardLines()
{
    DividedCard one({ new QWidget });
    QCOMPARE(one.lineCount(), 0);
    DividedCard three({ new QWidget, new QWidget, new QWidget });
    QCOMPARE(three.lineCount(), 2);
}

void HomeCardsTest::quotaAtZeroAsksWithTheLimit()
{
    HomeFixture f;
    f.setLocalUsed(30);
    auto *banner = new GuestQuotaBanner;
    f.navigator->setHome(banner);
    QCOMPARE(banner->left(), 0);
    QCOMPARE(banner->colour(), appPalette().wrong);
    QTest::mouseClick(banner, Qt::LeftButton);
    QTRY_VERIFY(loginPromptShowing());
    const QList<QLabel *> labels = f.window.findChildren<QLabel *>();
    QVERIFY(std::any_of(labels.cbegin(), labels.cend(), [](QLabel *l) { return l->text() == QLatin1String("Guest limit reached"); }));
    auto *notNow = f.window.findChild<QWidget *>(QStringLiteral("notNow"));
    QVERIFY(notNow);
    QTest::mouseClick(notNow, Qt::LeftButton);
    QTRY_VERIFY(!loginPromptShowing());
    // A signed-in learner never sees it.
    f.signIn();
    QVERIFY(banner->isHidden());
}

void HomeCardsTest::freezeOneRequestWhileBusy()
{
    HomeFixture f;
    f.signIn({ { "streak_count", 7 }, { "last_active_date", yesterdayButOne() } });
    f.server.on("streak_freeze_use", Reply::ok(QJsonObject()).heldBack());
    f.server.on("me", Reply::ok(QJsonObject { { "user", QJsonObject { { "id", 7 }, { "streak_count", 7 },
                                                   { "last_active_date", QDate::currentDate().toString(Qt::ISODate) } } } }));
    auto *card = new HomeStatsCard([] {}, QStringLiteral("Practise"), QStringLiteral("Statistics"));
    f.navigator->setHome(card);
    StreakFreezeCard *freeze = card->freezeCard();
    QCOMPARE(freeze->missedDays(), 1);
    QVERIFY(freeze->offered());
    QCOMPARE(plain(freeze->findChild<ClampedText *>(QStringLiteral("streakFreezeText"))->text()),
        plain(textFor("streakfreeze_missed_1")));
    QTest::mouseClick(freeze->useButton(), Qt::LeftButton);
    QTRY_COMPARE(f.server.count("streak_freeze_use"), 1);
    QVERIFY(StreakFreezeCard::busy());
    QVERIFY(freeze->useButton()->isLoading());
    // A card built meanwhile is busy too.
    HomeStatsCard again([] {}, QStringLiteral("Practise"), QStringLiteral("Statistics"));
    QVERIFY(again.freezeCard()->useButton()->isLoading());
    QTest::mouseClick(freeze->useButton(), Qt::LeftButton);
    QCOMPARE(f.server.releaseHeld(), 1);
    QTRY_VERIFY(!StreakFreezeCard::busy());
    QCOMPARE(f.server.count("streak_freeze_use"), 1);
    QTRY_VERIFY(f.toasts().contains(textFor("streakfreeze_done")));
}

void HomeCardsTest::freezeFailedPost()
{
    HomeFixture f;
    f.signIn({ { "streak_count", 7 }, { "last_active_date", QDate::currentDate().addDays(-3).toString(Qt::ISODate) } });
    f.server.on("streak_freeze_use", Reply::fail(QStringLiteral("No freeze left"), 400));
    auto *card = new HomeStatsCard([] {}, QStringLiteral("Practise"), QStringLiteral("Statistics"));
    f.navigator->setHome(card);
    StreakFreezeCard *freeze = card->freezeCard();
    QCOMPARE(freeze->missedDays(), 2);
    QTest::mouseClick(freeze->useButton(), Qt::LeftButton);
    QTRY_VERIFY(!f.toasts().isEmpty());
    QTRY_VERIFY(!StreakFreezeCard::busy());
    QVERIFY(freeze->offered());
    QVERIFY(!freeze->useButton()->isLoading());
    QVERIFY(freeze->useButton()->isEnabled());
    QVERIFY(!f.toasts().contains(textFor("streakfreeze_done")));
}

void HomeCardsTest::freezeFailedRefresh()
{
    HomeFixture f;
    f.signIn({ { "streak_count", 7 }, { "last_active_date", yesterdayButOne() } });
    f.server.on("streak_freeze_use", Reply::ok(QJsonObject()));
    f.server.on("me", Reply::fail(QStringLiteral("busy"), 500));
    auto *card = new HomeStatsCard([] {}, QStringLiteral("Practise"), QStringLiteral("Statistics"));
    f.navigator->setHome(card);
    QTest::mouseClick(card->freezeCard()->useButton(), Qt::LeftButton);
    QTRY_VERIFY(f.toasts().contains(textFor("streakfreeze_done")));
    QTRY_VERIFY(f.server.count("me") >= 1);
    QTRY_VERIFY(!StreakFreezeCard::busy());
    // The server took the freeze: no second offer for this user record, also after a rebuild.
    QVERIFY(!card->freezeCard()->offered());
    HomeStatsCard rebuilt([] {}, QStringLiteral("Practise"), QStringLiteral("Statistics"));
    QVERIFY(!rebuilt.freezeCard()->offered());
    // A newer record of the user decides again.
    f.signIn({ { "streak_count", 8 }, { "last_active_date", yesterdayButOne() } });
    HomeStatsCard fresh([] {}, QStringLiteral("Practise"), QStringLiteral("Statistics"));
    QVERIFY(fresh.freezeCard()->offered());
}

QV_TEST(HomeCardsTest)
#include "home_cards_test.moc"
