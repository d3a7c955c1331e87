#include "home/home_pages.h"
#include "lessons/lessons_pages.h"
#include "shell/feature_menu.h"
#include "shell/menus_support.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "support/widget_steps.h"
#include "pet_screens/pet_room.h"
#include "ui/kit/menu_bar_hook.h"
#include "ui/kit/overlays.h"
#include "ui/kit/pointer_tracker.h"
#include "videos/videos_pages.h"

#include <QMouseEvent>
#include <QPointingDevice>

using menutest::Stage;
using qvtest::tap;

namespace {

// The result refers into the list that groups() hands out, so that list has to outlive the call.
// An unknown key aborts the whole run through qFatal(), which is why no return follows the loop.
const FeatureMenuGroup &groupOf(const QString &key)
{
    for (const FeatureMenuGroup &g : FeatureMenu::groups())
        if (g.titleKey == key)
            return g;
    qFatal("no group %s", qPrintable(key));
}

// Reads the shared AppState at the moment of the call, so the same group can give another answer
// after a sign-in or a language change. The keys keep the order in which the items are shown, and
// the comparisons below check that order too.
QStringList visibleKeys(const QString &groupKey)
{
    QStringList out;
    for (const FeatureMenuItem &item : FeatureMenu::visibleItems(AppState::instance(), groupOf(groupKey)))
        out << item.titleKey;
    return out;
}

// Gives nullptr when the bar has no such button, which tests use to prove absence. The key is a
// group's or an item's: a group left with a single visible item appears in the bar under that
// item's key.
FeatureMenuButton *buttonWithKey(FeatureMenuBar *bar, const QString &key)
{
    for (FeatureMenuButton *b : bar->buttons())
        if (b->titleKey() == key)
            return b;
    return nullptr;
}

// Looks in the first open overlay. nullptr means either that no sheet is open or that the sheet
// has no tile for this item, so callers check the result before they tap it.
QWidget *tileOf(QWidget *window, const QString &itemKey)
{
    const auto overlays = ModalOverlay::openOn(window);
    return overlays.isEmpty() ? nullptr : overlays.first()->findChild<QWidget *>(QStringLiteral("menuTile_") + itemKey);
}

// A page standing in for the pet home: the two bars, pushed over the shell.
struct PetHome {
    // Plain pointers that dangle once the navigator has closed and deleted the page. A test that
    // goes on after that point watches the page through a QPointer instead.
    QWidget *page = nullptr;
    FeatureMenuBar *bar1 = nullptr;
    FeatureMenuBar *bar2 = nullptr;
    PetHome(Navigator *nav, bool withCallback)
    {
        page = new QWidget;
        page->setObjectName(QStringLiteral("petHomeStandIn"));
        auto *row = new QHBoxLayout(page);
        MenuOpenCallback cb;
        // The callback itself does nothing; what matters to the tests is whether one is set.
        // Without it, items that switch a tab have no effect, as
        // tabItemWithoutCallbackDoesNothing() shows.
        if (withCallback)
            cb = [](int) {};
        bar1 = new FeatureMenuBar(1, Qt::white, {{QPointF(0, 1), QColor(0, 0, 0, 120)}}, cb);
        bar2 = new FeatureMenuBar(2, Qt::white, {}, cb);
        row->addWidget(bar1);
        row->addStretch();
        row->addWidget(bar2);
        nav->push(page);
    }
};

} // namespace

// Which destinations each learner sees, and what a tap on a menu button or tile does.
class FeatureMenuTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The last pointer sample is shared by the whole process. Without the reset, a tap in one test
    // would leave a value behind, and pointerSamples() starts by expecting none.
    void init() { lastPointer().reset(); }
    void menuTable();
    void visibleItemsPerLanguage_data();
    void visibleItemsPerLanguage();
    void signInItemsNeedASignedInUser();
    void examsButtonPerLanguage_data();
    void examsButtonPerLanguage();
    void barsFollowLearnLanguage();
    void tabItemsCloseThePetHomeAndSwitchTab_data();
    void tabItemsCloseThePetHomeAndSwitchTab();
    void tabItemWithoutCallbackDoesNothing();
    void tileClosesSheetThenOpens();
    void sheetShowsEveryTile_data();
    void sheetShowsEveryTile();
    void titledPageBuildsFreshPages();
    void menuBarHookBuildsTheShellsBar();
    void pointerSamples();
    void petRoomLayer();
    void screenshots();
};

void FeatureMenuTest::menuTable()
{
    const QList<FeatureMenuGroup> &groups = FeatureMenu::groups();
    QStringList keys;
    int items = 0;
    for (const FeatureMenuGroup &g : groups) {
        keys << g.titleKey;
        items += int(g.items.size());
        for (const FeatureMenuItem &item : g.items) {
            // Every item opens exactly one thing.
            QVERIFY2(bool(item.page) != item.tab.has_value(), qPrintable(item.titleKey));
            QVERIFY2(kit::hasIcon(item.icon), qPrintable(item.icon));
        }
    }
    QCOMPARE(keys, QStringList({"pet_group_games", "pet_group_training", "pet_group_speak", "pet_group_exams",
                                "pet_group_community", "pet_group_progress", "pet_group_more"}));
    // One number per group in table order, 33 items together, so a changed sum points to the group
    // to look at. An item added to the table needs its group's number raised here.
    QCOMPARE(items, 8 + 12 + 5 + 2 + 2 + 2 + 2);
    QStringList bar1, bar2;
    // The seven groups are split three to four between the bars, and each bar keeps the table's
    // order.
    for (const FeatureMenuGroup &g : FeatureMenu::groupsOfBar(1))
        bar1 << g.titleKey;
    for (const FeatureMenuGroup &g : FeatureMenu::groupsOfBar(2))
        bar2 << g.titleKey;
    QCOMPARE(bar1, QStringList({"pet_group_games", "pet_group_speak", "pet_group_community"}));
    QCOMPARE(bar2, QStringList({"pet_group_training", "pet_group_exams", "pet_group_progress", "pet_group_more"}));
    QCOMPARE(groupOf("pet_group_games").color, QColor(0x4F, 0x8C, 0xFF));
    // The value has no alpha byte, yet the colour must come out opaque: QColor's comparison
    // includes alpha, and the three-argument constructor sets it to 255.
    QCOMPARE(colorFromRgb(0x88CAEC), QColor(0x88, 0xCA, 0xEC));
    QCOMPARE(colorFromRgb(0xFF123456).alpha(), 255);
}

void FeatureMenuTest::visibleItemsPerLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QStringList>("keys");
    const QString training = QStringLiteral("pet_group_training");
    // The three items that open the training group in all four languages. Adding dictionary and
    // path, two items each for German, Chinese and Turkish and one for English gives 3 + 2 + 2 + 2
    // + 2 + 1 = 12, the group's full size in the table.
    const QStringList common = {"nav_training", "wn_home_feature_flashcards", "nav_review"};
    QTest::newRow("de training") << "de" << training
                                 << (common + QStringList{"wn_home_feature_grammar", "wn_home_feature_verbs",
                                                          "wn_nav_dictionary", "wn_home_feature_path"});
    QTest::newRow("zh training") << "zh" << training
                                 << (common + QStringList{"wn_nav_dictionary", "wn_home_feature_path", "nav_hsk",
                                                          "nav_pinyin"});
    QTest::newRow("tr training") << "tr" << training
                                 << (common + QStringList{"wn_nav_dictionary", "wn_home_feature_path", "nav_tr_course",
                                                          "nav_tr_guide"});
    QTest::newRow("en training") << "en" << training
                                 << (common + QStringList{"wn_nav_dictionary", "wn_home_feature_path", "nav_en_course"});
    const QString speak = QStringLiteral("pet_group_speak");
    // German is the one language here with the speaking partner, so it has five items where the
    // loop below expects four.
    QTest::newRow("de speaking") << "de" << speak
                                 << QStringList{"wn_nav_shadowing", "home_spot_listening_title",
                                                "home_spot_sprechen_partner_title", "nav_music", "nav_podcasts"};
    for (const char *lang : {"zh", "tr", "en"})
        QTest::addRow("%s speaking", lang)
            << lang << speak << QStringList{"wn_nav_shadowing", "home_spot_listening_title", "nav_music", "nav_podcasts"};
    QTest::newRow("de exams") << "de" << "pet_group_exams"
                              << QStringList{"wn_nav_mock_exams", "wn_home_hero_placement_cta"};
    // A single visible item: in the bar this group turns into a button for the item itself, which
    // examsButtonPerLanguage() checks.
    QTest::newRow("en exams") << "en" << "pet_group_exams" << QStringList{"wn_home_hero_placement_cta"};
    QTest::newRow("zh games") << "zh" << "pet_group_games"
                              << QStringList{"wn_nav_play", "duo_title", "flip_title", "search_title", "rain_title",
                                             "conn_title", "stories_title", "live_title"};
}

void FeatureMenuTest::visibleItemsPerLanguage()
{
    QFETCH(QString, lang);
    QFETCH(QString, group);
    QFETCH(QStringList, keys);
    coretest::Fixture f;
    QVERIFY(f.initState());
    menutest::signIn(lang);
    QCOMPARE(visibleKeys(group), keys);
}

void FeatureMenuTest::signInItemsNeedASignedInUser()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    QVERIFY(menutest::learnAsGuest(LearnLang::de));
    AppState &s = AppState::instance();
    QVERIFY(!s.isSignedIn());
    // Two of the five German speaking items remain for a guest; the other three need a signed-in
    // user.
    QCOMPARE(visibleKeys("pet_group_speak"), QStringList({"home_spot_listening_title", "home_spot_sprechen_partner_title"}));
    QCOMPARE(visibleKeys("pet_group_community"), QStringList({"wn_nav_ranking"}));
    QVERIFY(!visibleKeys("pet_group_games").contains("wn_nav_play"));
    // A user record without a session token is not signed in either.
    s.setUserAndNotify(QJsonObject{{"id", 3}, {"learn_lang", "de"}});
    QVERIFY(!visibleKeys("pet_group_games").contains("wn_nav_play"));
    // Signing in brings the hidden items back at once, because the visible list is worked out anew
    // on each call.
    menutest::signIn("de");
    QVERIFY(visibleKeys("pet_group_games").contains("wn_nav_play"));
    QCOMPARE(visibleKeys("pet_group_community"), QStringList({"wn_nav_ranking", "wn_nav_friends"}));
}

// A sheet is expected where the exams group has two visible items, which is German. With one item
// left, the button opens that item directly.
void FeatureMenuTest::examsButtonPerLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("sheet");
    QTest::newRow("de: sheet") << "de" << true;
    QTest::newRow("zh: placement") << "zh" << false;
    QTest::newRow("en: placement") << "en" << false;
    QTest::newRow("tr: placement") << "tr" << false;
}

void FeatureMenuTest::examsButtonPerLanguage()
{
    QFETCH(QString, lang);
    QFETCH(bool, sheet);
    coretest::Fixture f;
    QVERIFY(f.initState());
    menutest::signIn(lang);
    Stage stage;
    PetHome pet(stage.nav, true);
    stage.show();
    FeatureMenuButton *group = buttonWithKey(pet.bar2, "pet_group_exams");
    FeatureMenuButton *placement = buttonWithKey(pet.bar2, "wn_home_hero_placement_cta");
    // Exactly one of the two buttons may exist: the group's own or the one for its single item.
    QCOMPARE(bool(group), sheet);
    QCOMPARE(bool(placement), !sheet);
    // The collapsed button takes the place of the group's button, so the bar has four either way.
    QCOMPARE(pet.bar2->buttons().size(), qsizetype(4));
    if (sheet) {
        QCOMPARE(group->iconName(), QStringLiteral("workspace_premium"));
        tap(group);
        QVERIFY(tileOf(&stage.window, "wn_nav_mock_exams"));
        QVERIFY(tileOf(&stage.window, "wn_home_hero_placement_cta"));
        // The sheet is an overlay on the window and not a page, so the navigator's top does not
        // change until a tile is tapped.
        QCOMPARE(stage.nav->top(), pet.page);
    } else {
        QCOMPARE(placement->iconName(), QStringLiteral("school"));
        QCOMPARE(placement->color(), QColor(0xA7, 0x8B, 0xFA));
        QCOMPARE(placement->titleText(), textFor("wn_home_hero_placement_cta"));
        tap(placement);
        QVERIFY(ModalOverlay::openOn(&stage.window).isEmpty());
        QVERIFY(qobject_cast<PlacementPage *>(stage.nav->top()));
    }
}

void FeatureMenuTest::barsFollowLearnLanguage()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    menutest::signIn("de");
    Stage stage;
    PetHome pet(stage.nav, true);
    QVERIFY(buttonWithKey(pet.bar2, "pet_group_exams"));
    QCOMPARE(pet.bar1->buttons().size(), qsizetype(3));
    // A notification that changes none of what the bars show keeps their buttons.
    const QList<FeatureMenuButton *> before = pet.bar2->buttons();
    AppState::instance().setUnreadCount(4);
    // Compares pointers, not contents: equal lists mean that the very same button objects were
    // kept. Rebuilding on each notification would pull a button away from under a pointer that is
    // pressing it.
    QCOMPARE(pet.bar2->buttons(), before);
    setUiLanguageCode("de");
    QVERIFY(pet.bar2->buttons() != before);
    QCOMPARE(buttonWithKey(pet.bar2, "pet_group_exams")->titleText(), textFor("pet_group_exams"));
    // The stage is never shown and no events are processed here, so the bars have to follow the
    // change within the notification itself.
    menutest::signIn("zh");
    // Both bars rebuilt at once: the exams group collapses to its one item.
    QVERIFY(!buttonWithKey(pet.bar2, "pet_group_exams"));
    QVERIFY(buttonWithKey(pet.bar2, "wn_home_hero_placement_cta"));
    AppState::instance().logoutToGuest();
    // A guest learning Chinese still has the games group (its other items need no sign-in).
    QVERIFY(buttonWithKey(pet.bar1, "pet_group_games"));
    QCOMPARE(pet.bar1->buttons().size(), qsizetype(3));
}

void FeatureMenuTest::tabItemsCloseThePetHomeAndSwitchTab_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("tile");
    QTest::addColumn<int>("tab");
    QTest::newRow("play") << "pet_group_games" << "wn_nav_play" << 1;
    QTest::newRow("training") << "pet_group_training" << "nav_training" << 2;
    QTest::newRow("flashcards") << "pet_group_training" << "wn_home_feature_flashcards" << 3;
}

void FeatureMenuTest::tabItemsCloseThePetHomeAndSwitchTab()
{
    QFETCH(QString, button);
    QFETCH(QString, tile);
    QFETCH(int, tab);
    coretest::Fixture f;
    QVERIFY(f.initState());
    menutest::signIn("de");
    Stage stage;
    PetHome pet(stage.nav, true);
    // Becomes null when the page is destroyed, which tells a closed page from one that is merely
    // covered.
    QPointer<QWidget> page = pet.page;
    stage.show();
    // The row names a button but not its bar: games sits in the first bar and training in the
    // second, so both are searched.
    FeatureMenuButton *b = buttonWithKey(pet.bar1, button);
    if (!b)
        b = buttonWithKey(pet.bar2, button);
    QVERIFY(b);
    tap(b);
    QWidget *t = tileOf(&stage.window, tile);
    QVERIFY(t);
    tap(t);
    QCOMPARE(stage.nav->top(), stage.home);
    QCOMPARE(stage.shell->currentTab(), tab);
    // The navigator shows the shell's home as soon as the tap returns, but the page and the sheet
    // may go later in the event loop, so these two checks wait.
    QTRY_VERIFY(!page);
    QTRY_VERIFY(ModalOverlay::openOn(&stage.window).isEmpty());
}

void FeatureMenuTest::tabItemWithoutCallbackDoesNothing()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    menutest::signIn("de");
    Stage stage;
    PetHome pet(stage.nav, false);
    stage.show();
    // The group's first item is nav_training, which stands for tab 2. Tab 0 still being current
    // afterwards shows that nothing was switched.
    const FeatureMenuItem training = groupOf("pet_group_training").items.first();
    openMenuItem(pet.bar2, pet.bar2, training);
    QCOMPARE(stage.nav->top(), pet.page);
    QCOMPARE(stage.shell->currentTab(), 0);
    // Page items still open.
    openMenuItem(pet.bar2, pet.bar2, groupOf("pet_group_progress").items.first());
    QVERIFY(qobject_cast<ProgressPage *>(stage.nav->top()));
}

void FeatureMenuTest::tileClosesSheetThenOpens()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    menutest::signIn("de");
    Stage stage;
    PetHome pet(stage.nav, true);
    stage.show();
    tap(buttonWithKey(pet.bar1, "pet_group_speak"));
    const auto overlays = ModalOverlay::openOn(&stage.window);
    QCOMPARE(overlays.size(), qsizetype(1));
    QPointer<ModalOverlay> sheet = overlays.first();
    QCOMPARE(sheet->findChildren<QWidget *>(QRegularExpression("^menuTile_")).size(), qsizetype(5));
    QCOMPARE(sheet->findChild<QLabel *>("menuGroupTitle")->text(), textFor("pet_group_speak"));
    // Starts false and is set by the push itself, so it ends true only if a page was pushed and
    // the sheet was already finished or deleted at that moment. Looking after the tap would not
    // reveal the order of the two.
    bool sheetClosedFirst = false;
    connect(stage.nav, &Navigator::pushed, this,
            [&](QWidget *) { sheetClosedFirst = !sheet || sheet->isFinished(); });
    tap(tileOf(&stage.window, "nav_music"));
    QVERIFY(sheetClosedFirst);
    auto *videos = qobject_cast<MyVideosPage *>(stage.nav->top());
    QVERIFY(videos);
    QCOMPARE(videos->kind(), QStringLiteral("music"));
    QVERIFY(!videos->dictation());
    // The pet home stays below the opened page.
    QCOMPARE(stage.nav->depth(), 3);
}

void FeatureMenuTest::sheetShowsEveryTile_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("wide") << 900;
    QTest::newRow("narrow") << 420;
}

void FeatureMenuTest::sheetShowsEveryTile()
{
    QFETCH(int, width);
    coretest::Fixture f;
    QVERIFY(f.initState());
    menutest::signIn("de");
    Stage stage;
    stage.window.resize(width, 700);
    PetHome pet(stage.nav, true);
    stage.show();
    tap(buttonWithKey(pet.bar2, "pet_group_training"));
    ModalOverlay *sheet = ModalOverlay::openOn(&stage.window).first();
    const QList<QWidget *> tiles = sheet->findChildren<QWidget *>(QRegularExpression("^menuTile_"));
    // The same seven items that the German training row lists, now counted as tiles.
    QCOMPARE(tiles.size(), qsizetype(7));
    const QRect card = sheet->card()->geometry();
    // QRect::right() is the last column inside the rectangle, not the one after it. At width 420
    // it may be 404 at most, which leaves columns 405 to 419 free, 15 pixels; on the left at least
    // 16 stay free.
    QVERIFY(card.left() >= 16 && card.right() < width - 15);
    QList<QRect> seen;
    for (QWidget *t : tiles) {
        // Tile positions are relative to their parents, so they are mapped into the sheet's
        // coordinates before they are compared with the card and with each other.
        const QRect r(t->mapTo(sheet, QPoint(0, 0)), t->size());
        QVERIFY2(card.contains(r), qPrintable(t->objectName() + QStringLiteral(" %1,%2 %3x%4 in %5,%6 %7x%8").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).arg(card.x()).arg(card.y()).arg(card.width()).arg(card.height())));
        // Each tile is held against those before it, so every pair is compared once: 21 pairs for
        // seven tiles.
        for (const QRect &other : seen)
            QVERIFY(!other.intersects(r));
        seen << r;
    }
}

void FeatureMenuTest::titledPageBuildsFreshPages()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    const PageBuilder build = titledPage("wn_home_feature_path", [] { return new LearningPathPage; });
    // The built pages have no parent, so the test owns them. Two calls must give two pages, since
    // a page that was closed and deleted cannot be pushed again.
    std::unique_ptr<QWidget> a(build()), b(build());
    auto *ta = qobject_cast<TitledPage *>(a.get());
    QVERIFY(ta);
    QVERIFY(a.get() != b.get());
    QCOMPARE(ta->appBar()->title(), textFor("wn_home_feature_path"));
    auto *inner = ta->body()->findChild<LearningPathPage *>();
    QVERIFY(inner);
    // Only the outer bar shows.
    ta->show();
    // isVisible() is false for any child of a hidden window, so this says something only after the
    // page has been shown.
    for (const AppBar *bar : inner->findChildren<AppBar *>())
        QVERIFY(!bar->isVisible());
    QVERIFY(ta->appBar()->isVisible());
    setUiLanguageCode("de");
    QCOMPARE(ta->appBar()->title(), textFor("wn_home_feature_path"));
}

// Feature pages get the menu's columns through the kit's hook: the shell's bar once the shell has
// installed its builder, an empty widget before.
void FeatureMenuTest::menuBarHookBuildsTheShellsBar()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    QWidget host;
    // The builder is shared by the whole process. Clearing it first gives the state before
    // installation even if something installed it earlier, and it is cleared again at the end.
    setFeatureMenuBarBuilder({});
    QWidget *blank = makeFeatureMenuBar(1, Qt::white, {}, {}, &host);
    // Without a builder the hook still returns a widget with the right parent, so a page can put
    // it in its layout without a null check.
    QVERIFY(blank);
    QCOMPARE(blank->parentWidget(), &host);
    QVERIFY(!qobject_cast<FeatureMenuBar *>(blank));

    installFeatureMenuBarBuilder();
    auto *bar = qobject_cast<FeatureMenuBar *>(
        makeFeatureMenuBar(2, Qt::white, {{QPointF(0, 1), QColor(0, 0, 0, 120)}}, [](int) {}, &host));
    QVERIFY(bar);
    QCOMPARE(bar->parentWidget(), &host);
    QCOMPARE(bar->bar(), 2);
    QVERIFY(bar->hasOpenCallback());
    auto *plain = qobject_cast<FeatureMenuBar *>(makeFeatureMenuBar(1, Qt::white, {}, {}, &host));
    QVERIFY(plain);
    QCOMPARE(plain->bar(), 1);
    // An empty callback must arrive as empty: the bar tells from it whether items that switch a
    // tab can work.
    QVERIFY(!plain->hasOpenCallback());
    setFeatureMenuBarBuilder({});
}

void FeatureMenuTest::pointerSamples()
{
    QVERIFY(!lastPointer().value());
    QWidget window;
    window.resize(300, 300);
    auto *child = new QWidget;
    auto *tracker = new PointerTracker(child, &window);
    tracker->setGeometry(0, 0, 300, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    int heard = 0;
    connect(&lastPointer(), &LastPointer::changed, this, [&heard] { ++heard; });
    // Taken before the press, so the sample's time must be equal to it or later.
    const double before = double(QDateTime::currentMSecsSinceEpoch());
    QTest::mousePress(child, Qt::LeftButton, {}, QPoint(40, 50));
    QVERIFY(lastPointer().value());
    QCOMPARE(lastPointer().value()->global, QPointF(child->mapToGlobal(QPoint(40, 50))));
    QVERIFY(lastPointer().value()->isMouse);
    QVERIFY(lastPointer().value()->epochMs >= before);
    QTest::mouseRelease(child, Qt::LeftButton, {}, QPoint(40, 50));
    QTest::mouseMove(child, QPoint(60, 70));
    QTRY_COMPARE(lastPointer().value()->global, QPointF(child->mapToGlobal(QPoint(60, 70))));
    // The press and the move account for two changes. More are allowed, so the test does not
    // depend on whether the release is reported as well.
    QVERIFY(heard >= 2);

    QPointingDevice *touch = QTest::createTouchDevice();
    child->setAttribute(Qt::WA_AcceptTouchEvents);
    // The sequence object is a temporary that sends its event when it is destroyed at the end of
    // the statement. The tracker starts at the window's corner, so the point is the same in both.
    QTest::touchEvent(&window, touch).press(0, QPoint(100, 120));
    QTRY_VERIFY(!lastPointer().value()->isMouse);
    QCOMPARE(lastPointer().value()->global.toPoint(), window.mapToGlobal(QPoint(100, 120)));
    QTest::touchEvent(&window, touch).release(0, QPoint(100, 120));
}

void FeatureMenuTest::petRoomLayer()
{
    QWidget host;
    host.resize(400, 500);
    auto *col = new QVBoxLayout(&host);
    col->setContentsMargins(0, 0, 0, 0);
    auto *layer = new PetRoomLayer("home", &host);
    col->addWidget(layer);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    // With no scene for this room the layer shrinks to nothing, even though it is the layout's one
    // widget.
    QCOMPARE(layer->size(), QSize(0, 0));
    QVERIFY(layer->roomRect().isNull());
    QVERIFY(layer->testAttribute(Qt::WA_TransparentForMouseEvents));
    layer->setRoom("garden");
    QTRY_COMPARE(layer->size(), QSize(400, 500));
    // The room spans the full width and stands on the bottom edge: it starts at 150 and is 350
    // high, which ends at the layer's height of 500.
    QCOMPARE(layer->roomRect(), QRectF(0, 150, 400, 350));
}

void FeatureMenuTest::screenshots()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    menutest::signIn("de");
    for (const char *lang : {"fa", "en"}) {
        // Set before the stage is built, so each picture comes from widgets created in its own
        // language.
        setUiLanguageCode(lang);
        Stage stage;
        stage.window.setLayoutDirection(QString(lang) == "fa" ? Qt::RightToLeft : Qt::LeftToRight);
        PetHome pet(stage.nav, true);
        pet.page->setStyleSheet("#petHomeStandIn { background: #1E293B; }");
        // Asks Qt to paint the background from the style sheet on this plain widget, so the
        // picture shows the dark page behind the sheet.
        pet.page->setAttribute(Qt::WA_StyledBackground);
        stage.show();
        tap(buttonWithKey(pet.bar2, "pet_group_training"));
        QVERIFY(tileOf(&stage.window, "nav_training"));
        const QString path = qvtest::saveScreenshot(&stage.window, "feature_menu_sheet", lang, QSize(900, 700));
        QVERIFY(QFile::exists(path));
    }
}

QV_TEST(FeatureMenuTest)
#include "feature_menu_test.moc"
