/*
 * Drives the navigation drawer of a real shell on a navigator and checks what it offers to guests
 * and signed-in learners. A test sets up the account and languages, opens the drawer, finds rows
 * by object names such as entry_nav_training, clicks them, and then looks at the navigator, the
 * current tab and the app state. Opening the drawer builds a fresh one, so pointers into it must
 * be fetched again after a close and reopen. The app state, UI language, theme and route factory
 * are shared by the whole process, so tests that change the latter three put them back at their
 * end.
 */
#include "account/account_pages.h"
#include "ui/learning/course_home/learn_lang_switcher.h"
#include "shell/shell_fixture.h"
#include "shell/side_nav.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "teacher/teacher_pages.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/avatars.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/level_chip_bar.h"
#include "ui/theme/palette.h"
#include "vocab/vocab_pages.h"

#include <QJsonArray>
#include <QLabel>
#include <QPointer>

using namespace shelltest;

namespace {

// The drawer of a shell on the navigator, opened through the menu button.
struct DrawerEnv : ShellEnv {
    // Signs in before the drawer opens, so its first build already sees the user. Without a
    // language the drawer belongs to a guest and the role is ignored. A null role leaves the key
    // out of the record, while an empty but non-null one would be stored as an empty string.
    explicit DrawerEnv(std::optional<QString> signedInLang = std::nullopt, const QString &role = QString())
    {
        // A constructor cannot fail a test by itself, so it stops here and leaves the drawer
        // unopened. Each test therefore checks env.ok before it touches the drawer.
        if (!ok)
            return;
        if (signedInLang) {
            QJsonObject record = userRecord(*signedInLang);
            if (!role.isNull())
                record.insert(QStringLiteral("role"), role);
            signIn(record);
        }
        nav.resize(420, 900);
        nav.show();
        shell->openDrawer();
    }
    // Asks the shell each time instead of keeping the pointer, because closing the drawer deletes
    // it and reopening makes another.
    SideNav *drawer() const { return shell->drawer(); }
    // Null means either that there is no drawer or that it has no such child. A check that
    // something is absent therefore says something about the contents only while the drawer
    // exists.
    template <typename T = QWidget> T *find(const QString &name) const
    {
        return drawer() ? drawer()->findChild<T *>(name) : nullptr;
    }
    // The reference points into the table itself, which tableShape shows to be one lasting object,
    // so it stays valid after the loop.
    const NavSection &section(const QString &key) const
    {
        for (const NavSection &s : sideNavSections())
            if (s.titleKey == key)
                return s;
        // A reference must refer to something, so an unknown key gives the first section. A
        // mistyped key then shows up as a mismatch in the compared entries, not as a crash.
        return sideNavSections().first();
    }
};

// Keeps the order of the entries, so comparing the result with an expected list checks the order
// as well as the membership.
QStringList keysOf(const QList<NavEntry> &entries)
{
    QStringList keys;
    for (const NavEntry &e : entries)
        keys << e.titleKey;
    return keys;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot of the same name. Each test, or each row of it, builds its own
// environment, so a drawer opened in one is not carried into the next.
class SideNavTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tableShape();
    void visibleEntries_data();
    void visibleEntries();
    void sectionWithNothingVisibleHasNoHeader();
    void headerTogglesAndCountPill();
    void tabEntriesCloseAndSwitch_data();
    void tabEntriesCloseAndSwitch();
    void pageEntriesCloseAndPush();
    void teacherRow_data();
    void teacherRow();
    void userCard_data();
    void userCard();
    void guestSignInButton();
    void uiLanguageChips();
    void learnLangSwitcher();
    void levelPicker();
    void logoutRefusedOpensSettings();
    void logoutAcceptedPopsToFirstRoute();
    void screenshots();
};

// Guards the static table that the drawer is built from. The totals are fixed numbers, so adding
// or removing a section or an entry means changing them here too.
void SideNavTest::tableShape()
{
    const QList<NavSection> &sections = sideNavSections();
    QCOMPARE(sections.size(), qsizetype(6));
    int entries = 0;
    for (const NavSection &s : sections) {
        for (const NavEntry &e : s.entries) {
            // Exactly one of tab and page.
            QVERIFY2(bool(e.tab) != bool(e.page), qPrintable(e.titleKey));
            // Entry colours must be fully opaque; a colour given with a partial alpha fails here.
            QCOMPARE(e.colour.alpha(), 255);
            ++entries;
        }
    }
    QCOMPARE(entries, 27);
    // Compares addresses, not contents: a second call must return the same list. The section
    // helper hands out references into it, which would dangle if every call built a new one.
    QCOMPARE(&sideNavSections(), &sections);
}

// Each row gives the exact entries, in table order, for one mix of account, learned language and
// section. Read in pairs they show the two filters: a guest learning German sees three practice
// entries and a signed-in learner seven, so four need an account, while the learn section changes
// with the language.
void SideNavTest::visibleEntries_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("guest de practice") << false << "de"
                                       << "menu_sec_practice"
                                       << QStringList { "nav_training", "wn_home_feature_flashcards", "nav_review" };
    QTest::newRow("signed-in de practice")
        << true << "de"
        << "menu_sec_practice"
        << QStringList { "nav_training", "wn_nav_shadowing", "nav_music", "nav_podcasts", "wn_home_feature_flashcards",
               "nav_review", "qr_title" };
    // Chinese swaps the grammar and verb entries of German for nav_hsk and nav_pinyin, while the
    // path and the dictionary stay for both.
    QTest::newRow("signed-in zh learn") << true << "zh"
                                        << "wn_sidenav_section_learn"
                                        << QStringList { "wn_home_feature_path", "wn_nav_dictionary", "nav_hsk",
                                               "nav_pinyin" };
    QTest::newRow("signed-in de learn") << true << "de"
                                        << "wn_sidenav_section_learn"
                                        << QStringList { "wn_home_feature_path", "wn_home_feature_grammar",
                                               "wn_home_feature_verbs", "wn_nav_dictionary" };
    QTest::newRow("signed-in tr learn") << true << "tr"
                                        << "wn_sidenav_section_learn"
                                        << QStringList { "wn_home_feature_path", "wn_nav_dictionary", "nav_tr_course",
                                               "nav_tr_guide" };
    QTest::newRow("signed-in en learn") << true << "en"
                                        << "wn_sidenav_section_learn"
                                        << QStringList { "wn_home_feature_path", "wn_nav_dictionary", "nav_en_course" };
    // German shows all four exam entries to a signed-in learner. The guest row below differs only
    // by wn_einb_nav, which needs an account.
    QTest::newRow("signed-in de exams") << true << "de"
                                        << "menu_sec_exams"
                                        << QStringList { "wn_nav_mock_exams", "wn_home_hero_placement_cta",
                                               "wn_einb_nav", "wn_sidenav_exam_history" };
    QTest::newRow("guest de exams") << false << "de"
                                    << "menu_sec_exams"
                                    << QStringList { "wn_nav_mock_exams", "wn_home_hero_placement_cta",
                                           "wn_sidenav_exam_history" };
    // Outside German just the placement entry is left. The English and Turkish rows repeat this,
    // one signed in and one as a guest, so the cut comes from the language and not from the
    // account.
    QTest::newRow("signed-in zh exams") << true << "zh"
                                        << "menu_sec_exams" << QStringList { "wn_home_hero_placement_cta" };
    QTest::newRow("signed-in en exams") << true << "en"
                                        << "menu_sec_exams" << QStringList { "wn_home_hero_placement_cta" };
    QTest::newRow("guest tr exams") << false << "tr"
                                    << "menu_sec_exams" << QStringList { "wn_home_hero_placement_cta" };
    QTest::newRow("guest community") << false << "de"
                                     << "wn_sidenav_section_community" << QStringList { "wn_nav_ranking" };
    QTest::newRow("guest account") << false << "zh"
                                   << "wn_sidenav_section_account" << QStringList { "wn_home_feature_teachers" };
}

// Checks the same list three ways: as the state computes it, as the number on the closed header,
// and as the rows built once the section is open.
void SideNavTest::visibleEntries()
{
    QFETCH(bool, signedIn);
    QFETCH(QString, lang);
    QFETCH(QString, section);
    QFETCH(QStringList, keys);
    // A signed-in learner's language comes from the user record. A guest has no record, so the
    // language is switched below, after the drawer has opened, and the drawer has to follow that
    // change.
    DrawerEnv env(signedIn ? std::optional<QString>(lang) : std::nullopt);
    QVERIFY(env.ok);
    if (!signedIn) {
        // The strict lookup is dereferenced without a check, so the data rows may use only codes
        // it knows. The comparison after it makes sure the switch took effect before any entries
        // are judged.
        QVERIFY(!apitest::runVoid(env.state().setLearnLang(*learnLangFromCodeStrict(lang))).error);
        QCOMPARE(learnLangCode(env.state().currentLearnLang()), lang);
    }
    QCOMPARE(keysOf(env.drawer()->state()->visibleEntries(env.section(section))), keys);
    // The header's pill counts what is shown, not the table.
    QWidget *header = env.find(QStringLiteral("header_") + section);
    QVERIFY(header);
    auto *pill = header->findChild<StatPill *>(QStringLiteral("countPill"));
    QVERIFY(pill);
    QCOMPARE(pill->text(), QString::number(keys.size()));
    // Opened, the rows follow in table order.
    QTest::mouseClick(static_cast<QAbstractButton *>(header), Qt::LeftButton);
    // The container for the rows is found only after the header has been clicked; a closed section
    // has none, as headerTogglesAndCountPill shows.
    QWidget *entries = env.find(QStringLiteral("entries_") + section);
    QVERIFY(entries);
    QStringList shown;
    // Children come back in the order they were added, which lets the list be compared with the
    // table order. Cutting six characters removes the entry_ prefix, so entry_nav_hsk becomes
    // nav_hsk.
    for (QAbstractButton *row : entries->findChildren<QAbstractButton *>())
        shown << row->objectName().mid(6);
    QCOMPARE(shown, keys);
}

// Uses a section made up for the test, because each real section has something to show a guest in
// the rows above. One entry needs an account and the other needs the hsk feature, so a guest who
// is not learning Chinese sees neither.
void SideNavTest::sectionWithNothingVisibleHasNoHeader()
{
    DrawerEnv env;
    QVERIFY(env.ok);
    NavSection members { QStringLiteral("members_only"), QStringLiteral("lock"), QColor(0x11, 0x22, 0x33), {} };
    members.entries.append(NavEntry { QStringLiteral("people"), QColor(0x38, 0xBD, 0xF8),
        QStringLiteral("wn_nav_friends"), [] { return new QWidget; }, std::nullopt, true, std::nullopt });
    members.entries.append(NavEntry { QStringLiteral("school"), QColor(0x34, 0xD3, 0x99), QStringLiteral("nav_hsk"),
        [] { return new QWidget; }, std::nullopt, false, LangFeature::hsk });
    // A null result stands for a section with no visible entry, so callers of buildSection must
    // check for it before adding the box to a layout.
    QCOMPARE(env.drawer()->state()->buildSection(members), nullptr);
    // The default record learns German. Signing in therefore reveals the account entry but not the
    // hsk one, and the pill reads 1 although the table holds two.
    env.signIn();
    QWidget *box = env.drawer()->state()->buildSection(members);
    QVERIFY(box);
    QCOMPARE(box->findChild<StatPill *>(QStringLiteral("countPill"))->text(), QStringLiteral("1"));
    // The box was requested directly by the test and is not shown in the drawer, so the test
    // deletes it.
    delete box;
}

// Follows one section through closed, open and closed again, and then through a new drawer. The
// header is looked up before each use, so the test does not rely on the same widget surviving a
// toggle.
void SideNavTest::headerTogglesAndCountPill()
{
    DrawerEnv env(QStringLiteral("de"));
    QVERIFY(env.ok);
    const QString key = QStringLiteral("menu_sec_progress");
    SideNavState *state = env.drawer()->state();
    QVERIFY(!state->isExpanded(key));
    QVERIFY(!env.find(QStringLiteral("entries_") + key));
    QTest::mouseClick(env.find<QAbstractButton>(QStringLiteral("header_") + key), Qt::LeftButton);
    QVERIFY(state->isExpanded(key));
    QVERIFY(env.find(QStringLiteral("entries_") + key));
    // The count is a hint about hidden rows, so the pill goes away while they are visible and
    // returns with the value 2 once the section closes.
    QVERIFY(!env.find(QStringLiteral("header_") + key)->findChild<StatPill *>(QStringLiteral("countPill")));
    // The open state must also reach screen readers, which cannot see the rows unfold.
    QCOMPARE(env.find(QStringLiteral("header_") + key)->accessibleDescription(), QStringLiteral("expanded"));
    // Other sections stay closed, and the drawer stays open.
    QVERIFY(!state->isExpanded(QStringLiteral("menu_sec_exams")));
    // Unlike the entries, a header click must not close the drawer.
    QVERIFY(env.shell->isDrawerOpen());
    QTest::mouseClick(env.find<QAbstractButton>(QStringLiteral("header_") + key), Qt::LeftButton);
    QVERIFY(!state->isExpanded(key));
    QCOMPARE(env.find(QStringLiteral("header_") + key)->findChild<StatPill *>(QStringLiteral("countPill"))->text(),
        QStringLiteral("2"));
    // A drawer built anew starts with every section closed.
    state->toggle(key);
    // From here on the state pointer belongs to the closed drawer, so the last check takes the
    // state from the new one.
    env.shell->closeDrawer();
    env.shell->openDrawer();
    QVERIFY(!env.drawer()->state()->isExpanded(key));
}

// The numbers are tab indexes of the shell, counted from zero: 2 is the third tab and 3 the
// fourth.
void SideNavTest::tabEntriesCloseAndSwitch_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("tab");
    QTest::newRow("training") << "nav_training" << 2;
    QTest::newRow("flashcards") << "wn_home_feature_flashcards" << 3;
}

// An entry with a tab closes the drawer and switches the shell in place. Both rows run as a guest,
// since these two entries need no account.
void SideNavTest::tabEntriesCloseAndSwitch()
{
    QFETCH(QString, entry);
    QFETCH(int, tab);
    DrawerEnv env;
    QVERIFY(env.ok);
    env.drawer()->state()->toggle(QStringLiteral("menu_sec_practice"));
    // The guarded pointer turns null when the drawer is destroyed, which tells a deleted drawer
    // from one that is merely hidden.
    QPointer<SideNav> drawer = env.drawer();
    QTest::mouseClick(env.find<QAbstractButton>(QStringLiteral("entry_") + entry), Qt::LeftButton);
    QVERIFY(!env.shell->isDrawerOpen());
    QCOMPARE(env.shell->state()->currentTab(), tab);
    // A depth of 1 leaves just the shell on the navigator, so the entry switched the tab and
    // pushed no page.
    QCOMPARE(env.nav.depth(), 1);
    // A widget released with deleteLater stays alive until its deferred deletion event is handled.
    // The event loop does not run here, so the event is sent by hand before the pointer is
    // checked.
    flushDeletes();
    QVERIFY(drawer.isNull());
}

// An entry with a page closes the drawer and pushes that page above the shell. Each part pops its
// page before opening the next drawer, so the following check of the top page cannot be met by an
// old one.
void SideNavTest::pageEntriesCloseAndPush()
{
    DrawerEnv env;
    QVERIFY(env.ok);
    env.drawer()->state()->toggle(QStringLiteral("wn_sidenav_section_learn"));
    QTest::mouseClick(env.find<QAbstractButton>(QStringLiteral("entry_wn_nav_dictionary")), Qt::LeftButton);
    QVERIFY(!env.shell->isDrawerOpen());
    QVERIFY(qobject_cast<DictionaryPage *>(env.nav.top()));
    // The tab is still the first, so popping the page brings the learner back to where the drawer
    // was opened.
    QCOMPARE(env.shell->state()->currentTab(), 0);
    env.nav.pop();

    // The path opens in a titled page; support and settings are rows of their own.
    env.shell->openDrawer();
    // The section was open in the previous drawer, but a new one starts closed and needs another
    // toggle before its rows exist.
    env.drawer()->state()->toggle(QStringLiteral("wn_sidenav_section_learn"));
    QTest::mouseClick(env.find<QAbstractButton>(QStringLiteral("entry_wn_home_feature_path")), Qt::LeftButton);
    auto *titled = qobject_cast<TitledPage *>(env.nav.top());
    QVERIFY(titled);
    QCOMPARE(titled->appBar()->title(), textFor(QStringLiteral("wn_home_feature_path")));
    env.nav.pop();
    env.shell->openDrawer();
    QTest::mouseClick(env.find<QAbstractButton>(QStringLiteral("row_wn_nav_support")), Qt::LeftButton);
    QVERIFY(qobject_cast<SupportTicketsPage *>(env.nav.top()));
    env.nav.pop();
    env.shell->openDrawer();
    QTest::mouseClick(env.find<QAbstractButton>(QStringLiteral("row_wn_nav_settings")), Qt::LeftButton);
    titled = qobject_cast<TitledPage *>(env.nav.top());
    // Settings has no title bar of its own here: the page on the navigator is a TitledPage and the
    // settings page is its body, so both levels are checked.
    QVERIFY(titled && qobject_cast<SettingsPage *>(titled->body()));
    QCOMPARE(titled->appBar()->title(), textFor(QStringLiteral("wn_nav_settings")));
    QVERIFY(!env.shell->isDrawerOpen());
}

// The role must match exactly. A capital letter or a trailing space is enough to hide the row, and
// a missing role counts as no teacher.
void SideNavTest::teacherRow_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("shown");
    QTest::newRow("teacher") << true << "teacher" << true;
    QTest::newRow("student") << true << "student" << false;
    QTest::newRow("capitalised") << true << "Teacher" << false;
    QTest::newRow("trailing space") << true << "teacher " << false;
    QTest::newRow("no role") << true << QString() << false;
    QTest::newRow("guest") << false << QString() << false;
}

// Next to the teacher row the test checks two fixed points: support is there for everybody, and
// logout appears exactly when someone is signed in.
void SideNavTest::teacherRow()
{
    QFETCH(bool, signedIn);
    QFETCH(QString, role);
    QFETCH(bool, shown);
    DrawerEnv env(signedIn ? std::optional<QString>(QStringLiteral("de")) : std::nullopt, role);
    QVERIFY(env.ok);
    auto *row = env.find<QAbstractButton>(QStringLiteral("row_w_teacher_dash_page_title"));
    QCOMPARE(row != nullptr, shown);
    QVERIFY(env.find(QStringLiteral("row_wn_nav_support")));
    QCOMPARE(env.find(QStringLiteral("row_wn_auth_logout")) != nullptr, signedIn);
    // The click applies to the teacher case alone; in the other cases the row is null and there is
    // nothing to press.
    if (row) {
        QTest::mouseClick(row, Qt::LeftButton);
        QVERIFY(qobject_cast<TeacherHubPage *>(env.nav.top()));
    }
}

// Covers the fallback initial for a missing name, the upper-casing of a small letter, and the
// level label. The same stored B1 reads B1 for a German learner and HSK 3 for a Chinese learner.
void SideNavTest::userCard_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("learnLang");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("level");
    QTest::newRow("empty name") << ""
                                << "de"
                                << "?"
                                << "B1";
    QTest::newRow("lower-case name") << "sara"
                                     << "de"
                                     << "S"
                                     << "B1";
    QTest::newRow("chinese learner") << "Li"
                                     << "zh"
                                     << "L"
                                     << "HSK 3";
}

void SideNavTest::userCard()
{
    QFETCH(QString, name);
    QFETCH(QString, learnLang);
    QFETCH(QString, initial);
    QFETCH(QString, level);
    // The drawer opens for a guest and the user signs in while it is open, so it must replace the
    // sign-in button with the user card without being reopened.
    DrawerEnv env;
    QVERIFY(env.ok);
    QJsonObject record = userRecord(learnLang, name);
    // The Chinese level is stored under its own language. All rows carry it, but the German ones
    // must go on showing the B1 of the record itself.
    record.insert(QStringLiteral("lang_stats"), QJsonObject { { "zh", QJsonObject { { "level", "B1" } } } });
    // Removes the key instead of sending an empty string, so the row tests a record that has no
    // name at all.
    if (name.isEmpty())
        record.remove(QStringLiteral("name"));
    env.signIn(record);
    auto *avatar = env.find<UserAvatar>(QStringLiteral("userAvatar"));
    QVERIFY(avatar);
    QCOMPARE(avatar->initial(), initial);
    QVERIFY(!avatar->hasPhoto());
    QCOMPARE(env.find<ClampedText>(QStringLiteral("userLevel"))->text(), level);
    QVERIFY(!env.find(QStringLiteral("sideNavLogin")));
    QTest::mouseClick(env.find<QAbstractButton>(QStringLiteral("userCard")), Qt::LeftButton);
    auto *titled = qobject_cast<TitledPage *>(env.nav.top());
    QVERIFY(titled && qobject_cast<SettingsPage *>(titled->body()));
    QVERIFY(!env.shell->isDrawerOpen());
}

// Shows the guest's side of the user card: no card, a version line starting with v, and a button
// that leads to the /login route.
void SideNavTest::guestSignInButton()
{
    DrawerEnv env;
    QVERIFY(env.ok);
    // The factory builds the page for a named route. A plain label is enough here, since the test
    // checks the route name and not the page. It is static, so it is cleared at the end and does
    // not reach later tests.
    Navigator::setRouteFactory([](const QString &) { return new QLabel(QStringLiteral("sign in")); });
    QVERIFY(!env.find(QStringLiteral("userCard")));
    QVERIFY(env.find<QLabel>(QStringLiteral("sideNavVersion"))->text().startsWith(QLatin1Char('v')));
    auto *login = env.find<QAbstractButton>(QStringLiteral("sideNavLogin"));
    QVERIFY(login);
    login->click();
    QVERIFY(!env.shell->isDrawerOpen());
    QCOMPARE(env.nav.routeNameOf(env.nav.top()), QStringLiteral("/login"));
    Navigator::setRouteFactory({});
}

// The chips are addressed by index, so their order matters: 1 is English, 2 German and 3 Chinese.
// The first loop confirms that order before the clicks depend on it.
void SideNavTest::uiLanguageChips()
{
    DrawerEnv env;
    QVERIFY(env.ok);
    auto *wrap = env.find<LangChipWrap>(QStringLiteral("uiLangChips"));
    QVERIFY(wrap);
    QStringList codes, labels;
    for (LangChoiceChip *chip : wrap->chips()) {
        codes << chip->code();
        labels << chip->text();
        QCOMPARE(chip->isSelected(), chip->code() == QLatin1String("en"));
    }
    QCOMPARE(codes, (QStringList { "fa", "en", "de", "zh", "ar", "hi" }));
    QCOMPARE(labels, (QStringList { "فارسی", "English", "Deutsch", "中文", "العربية", "हिन्दी" }));
    wrap->chips().at(2)->click();
    QCOMPARE(env.state().uiLangCode(), QStringLiteral("de"));
    QVERIFY(env.shell->isDrawerOpen());
    // The chips are fetched again after the language changes, because the drawer may have rebuilt
    // them in the new language.
    wrap = env.find<LangChipWrap>(QStringLiteral("uiLangChips"));
    QVERIFY(wrap->chips().at(2)->isSelected());
    QVERIFY(!wrap->chips().at(1)->isSelected());
    // An overlay language is highlighted by its own code.
    wrap->chips().at(3)->click();
    QCOMPARE(env.state().uiLangCode(), QStringLiteral("zh"));
    QVERIFY(env.find<LangChipWrap>(QStringLiteral("uiLangChips"))->chips().at(3)->isSelected());
    // The UI language outlives this environment, and other tests expect English, as the loop above
    // does at its start.
    setUiLanguage(QStringLiteral("en"));
}

// Picks Turkish by its place in the row, index 3 after German, Chinese and English, and then
// checks the highlight, the state and the entries of the drawer.
void SideNavTest::learnLangSwitcher()
{
    DrawerEnv env;
    QVERIFY(env.ok);
    auto *switcher = env.find<LearnLangSwitcher>(QStringLiteral("learnLangSwitcher"));
    QVERIFY(switcher);
    QCOMPARE(switcher->caption(), textFor(QStringLiteral("learnlang_title")).toUpper());
    QStringList labels;
    for (LangChoiceChip *chip : switcher->chips())
        labels << chip->text();
    QCOMPARE(labels, (QStringList { "Deutsch", "中文", "English", "Türkçe" }));
    QVERIFY(switcher->chips().at(0)->isSelected());
    switcher->chips().at(3)->click();
    // Looks the switcher up on each try and accepts null, because the widget may be replaced while
    // the language changes. A pointer taken before the click could be stale by then.
    const auto turkishShown = [&env] {
        auto *now = env.find<LearnLangSwitcher>(QStringLiteral("learnLangSwitcher"));
        return now && now->chips().at(3)->isSelected();
    };
    // Switching the learned language is asynchronous, so the check is repeated while events are
    // processed, until it holds or times out.
    QTRY_VERIFY(turkishShown());
    QCOMPARE(env.state().currentLearnLang(), LearnLang::tr);
    QVERIFY(env.shell->isDrawerOpen());
    switcher = env.find<LearnLangSwitcher>(QStringLiteral("learnLangSwitcher"));
    QVERIFY(!switcher->chips().at(0)->isSelected());
    // The drawer follows: the Turkish course row shows in the learn section.
    QVERIFY(keysOf(env.drawer()->state()->visibleEntries(env.section(QStringLiteral("wn_sidenav_section_learn"))))
                .contains(QStringLiteral("nav_tr_course")));
}

// Starts from the plain ShellEnv, because the levels and the current level have to be set before
// the drawer is built, and DrawerEnv would already have opened it.
void SideNavTest::levelPicker()
{
    ShellEnv env;
    QVERIFY(env.ok);
    // German gets three levels and so three chips. Chinese gets an empty list, which is the case
    // where the whole picker must disappear.
    env.state().applyLangLevels(QJsonObject { { "de", QJsonArray { "A1", "A2", "B1" } }, { "zh", QJsonArray {} } });
    env.state().setCurrentLevel(QStringLiteral("A1"));
    env.nav.show();
    env.shell->openDrawer();
    auto *bar = env.shell->drawer()->findChild<LevelChipBar *>();
    QVERIFY(bar);
    QCOMPARE(bar->chips().size(), qsizetype(3));
    QVERIFY(bar->chips().at(0)->isSelected());
    // The click goes to the widget around the chip and not to the chip itself, so this shows that
    // the surrounding area takes taps too.
    QTest::mouseClick(bar->chips().at(1)->parentWidget(), Qt::LeftButton);
    QCOMPARE(env.state().currentLevel(), QStringLiteral("A2"));
    QVERIFY(env.shell->isDrawerOpen());
    bar = env.shell->drawer()->findChild<LevelChipBar *>();
    QVERIFY(bar->chips().at(1)->isSelected());
    // A language without levels shows no picker at all.
    QVERIFY(!apitest::runVoid(env.state().setLearnLang(LearnLang::zh)).error);
    // The drawer stays open through the language change and must drop the picker on its own, so
    // the lookup is repeated until it is gone.
    QTRY_VERIFY(!env.shell->drawer()->findChild<QWidget *>(QStringLiteral("levelPicker")));
}

// With unsent answers the logout does not go through: the drawer closes, settings opens, the user
// stays signed in and the server gets no logout request.
void SideNavTest::logoutRefusedOpensSettings()
{
    DrawerEnv env(QStringLiteral("de"));
    QVERIFY(env.ok);
    // Reports two waiting answers. The hook sits in the shared app state, so it is cleared again
    // at the end of the test.
    env.state().hooks().pendingAnswers = [] { return 2; };
    QTest::mouseClick(env.find<QAbstractButton>(QStringLiteral("row_wn_auth_logout")), Qt::LeftButton);
    QVERIFY(!env.shell->isDrawerOpen());
    QTRY_VERIFY(qobject_cast<TitledPage *>(env.nav.top()));
    auto *titled = qobject_cast<TitledPage *>(env.nav.top());
    QVERIFY(qobject_cast<SettingsPage *>(titled->body()));
    QVERIFY(env.state().isSignedIn());
    QCOMPARE(env.f.server.count(QStringLiteral("logout")), 0);
    env.state().hooks().pendingAnswers = {};
}

// The accepted path: the server confirms, the user becomes a guest, and the navigator goes back to
// its first page however many lie above it.
void SideNavTest::logoutAcceptedPopsToFirstRoute()
{
    DrawerEnv env(QStringLiteral("de"));
    QVERIFY(env.ok);
    env.f.server.on(QStringLiteral("logout"), coretest::Reply::ok());
    // The row is fetched and checked while the drawer is on top, before another page covers it.
    QAbstractButton *logout = env.find<QAbstractButton>(QStringLiteral("row_wn_auth_logout"));
    QVERIFY(logout);
    // A page left above the shell goes as well.
    env.nav.push(new QLabel(QStringLiteral("above")));
    QCOMPARE(env.nav.depth(), 2);
    // Uses click() because the row now lies under the pushed page, and click() needs no pointer
    // position.
    logout->click();
    QTRY_COMPARE(env.nav.depth(), 1);
    QCOMPARE(env.nav.top(), env.shell);
    QVERIFY(!env.state().isSignedIn());
    QVERIFY(!env.shell->isDrawerOpen());
    // The shell follows: the guest's fifth tab and the sign-in button are back.
    QVERIFY(env.shell->findChild<QWidget *>(QStringLiteral("loginButton")));
}

// Saves pictures and compares nothing. The drawer is closed and reopened after the language or
// theme changes, so the picture shows one built entirely under the new setting.
void SideNavTest::screenshots()
{
    for (const QString &lang : { QStringLiteral("fa"), QStringLiteral("en") }) {
        DrawerEnv env(QStringLiteral("de"));
        QVERIFY(env.ok);
        setUiLanguageCode(lang);
        env.shell->closeDrawer();
        // Persian runs from right to left, so the layout direction is set along with the language
        // before the drawer opens.
        env.nav.setLayoutDirection(lang == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
        env.nav.resize(420, 900);
        env.shell->openDrawer();
        env.drawer()->state()->toggle(QStringLiteral("menu_sec_practice"));
        // Lets pending layout and paint events run, so that the picture shows the section already
        // unfolded.
        QCoreApplication::processEvents();
        qvtest::saveScreenshot(&env.nav, QStringLiteral("shell_drawer"), lang, QSize(420, 900));
        env.nav.setLayoutDirection(Qt::LeftToRight);
    }
    // The dark theme: the drawer's own dark background and the shell's bordered bar.
    {
        DrawerEnv env(QStringLiteral("de"));
        QVERIFY(env.ok);
        setThemeBrightness(ThemeBrightness::dark);
        env.shell->closeDrawer();
        env.shell->openDrawer();
        env.drawer()->state()->toggle(QStringLiteral("menu_sec_exams"));
        QCoreApplication::processEvents();
        qvtest::saveScreenshot(&env.nav, QStringLiteral("shell_drawer_dark"), QStringLiteral("en"), QSize(420, 900));
        // The theme belongs to the whole process, so light is restored before the next test draws
        // anything.
        setThemeBrightness(ThemeBrightness::light);
    }
    setUiLanguageCode(QStringLiteral("en"));
}

// The class with Q_OBJECT is declared in this source file and not in a header, so its generated
// meta-object code has to be included here, after the class.
QV_TEST(SideNavTest)
#include "side_nav_test.moc"
