/*
 * Drives a real shell inside a navigator and checks what it shows, logs, rebuilds and closes when
 * tabs are picked, keys are pressed, or the user or the learning language changes. Each test makes
 * its own ShellEnv, acts through the shell's state, its bars or the shared app state, then reads
 * back the tab pages, the navigator's depth and the list of screen events. Pages are held in
 * QPointers, so a page that was replaced shows up as null once flushDeletes has run. The UI
 * language and the route factory outlive an environment, so tests that change them set them back
 * at the end.
 */
#include "account/account_pages.h"
#include "duels/duels_pages.h"
#include "home/home_pages.h"
#include "lessons/lessons_pages.h"
#include "quiz/quiz_pages.h"
#include "shell/main_bottom_nav.h"
#include "shell/shell_fixture.h"
#include "shell/shell_scope.h"
#include "shell/side_nav.h"
#include "shell/sync_strip.h"
#include "social/social_pages.h"
#include "support/qv_test.h"
#include "ui/values/digits.h"
#include "support/test_env.h"
#include "ui/kit/app_bar.h"
#include "vocab/vocab_pages.h"

#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>

using namespace shelltest;

// Qt Test runs the private slots in the order they are declared and feeds a slot from the one of
// the same name ending in _data, once per row. A new test therefore has to be declared here, and
// its data slot has to carry the exact name.
class MainShellTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsOnHomeWithTheTabPages();
    void selectingAnotherTabLogsOnce_data();
    void selectingAnotherTabLogsOnce();
    void currentTabStartsOver();
    void bottomBarItems();
    void guestFifthTabIsRankingAndSigningInSwapsIt();
    void tabShortcuts_data();
    void tabShortcuts();
    void backLandsOnHome();
    void learnLangChangeRestartsPages_data();
    void learnLangChangeRestartsPages();
    void userSwitchRestartsTabsAndClosesPages_data();
    void userSwitchRestartsTabsAndClosesPages();
    void openFromHome_data();
    void openFromHome();
    void bellBadge_data();
    void bellBadge();
    void bellOpensNotificationsAndRecounts();
    void guestSeesLoginInsteadOfBell();
    void drawerWidth_data();
    void drawerWidth();
    void drawerComesFromTheStartEdge_data();
    void drawerComesFromTheStartEdge();
    void currentFollowsTheShell();
    void screenshots();
};

// The shell is not shown here, so asking for each page is what builds the four tabs behind home.
void MainShellTest::startsOnHomeWithTheTabPages()
{
    ShellEnv env;
    QVERIFY(env.ok);
    MainShell *shell = env.shell;
    QCOMPARE(shell->state()->currentTab(), 0);
    QCOMPARE(MainShellState::current(), shell->state());
    QVERIFY(qobject_cast<HomeTab *>(shell->tabPage(0)));
    QVERIFY(qobject_cast<PlayHubPage *>(shell->tabPage(1)));
    QVERIFY(qobject_cast<TrainingHubPage *>(shell->tabPage(2)));
    QVERIFY(qobject_cast<WordsHubPage *>(shell->tabPage(3)));
    QVERIFY(qobject_cast<RankingPage *>(shell->tabPage(4)));
    QCOMPARE(shell->currentPage(), shell->tabPage(0));
    // The tab pages lie under the shell scope: the shell's bar serves them.
    for (int i = 0; i < 5; ++i)
        QVERIFY(ShellScope::contains(shell->tabPage(i)));
    // An identity key is made of a letter for the page, the learning language, the number of
    // repeated taps, then @ and the user's id or guest. One more tap on the training tab turns
    // qde0@guest into qde1@guest, and a page starts over when its key changes.
    QCOMPARE(shell->state()->identityKey(0), QStringLiteral("hde0@guest"));
    QCOMPARE(shell->state()->identityKey(4), QStringLiteral("rde0@guest"));
    // Neither the start on home nor the asking for pages may count as a visit to a screen.
    QVERIFY(screenEvents().isEmpty());
}

// Index is what is passed to selectTab and tab is where the shell must end up. They differ only in
// the last row, where 9 is held to the last tab, 4.
void MainShellTest::selectingAnotherTabLogsOnce_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("detail");
    QTest::newRow("play") << 1 << 1 << "tab/play";
    QTest::newRow("training") << 2 << 2 << "tab/practice";
    QTest::newRow("flashcards") << 3 << 3 << "tab/flashcards";
    // The fifth tab logs the same name for a guest, who sees the ranking there, as for a signed-in
    // user, who sees the chat.
    QTest::newRow("ranking logs chat") << 4 << 4 << "tab/chat";
    QTest::newRow("past the end is the last tab") << 9 << 4 << "tab/chat";
}

void MainShellTest::selectingAnotherTabLogsOnce()
{
    QFETCH(int, index);
    QFETCH(int, tab);
    QFETCH(QString, detail);
    ShellEnv env;
    QVERIFY(env.ok);
    // QPointers tell a kept page from a rebuilt one: a deleted page reads as null, while a raw
    // pointer could match a new page placed at the same address.
    QList<QPointer<QWidget>> before;
    for (int i = 0; i < 5; ++i)
        before << env.shell->tabPage(i);
    env.shell->state()->selectTab(index);
    // Comparing the whole list proves both that one event was logged and that nothing came before
    // it.
    QCOMPARE(screenEvents(), QStringList { detail });
    QCOMPARE(env.shell->state()->currentTab(), tab);
    QCOMPARE(env.shell->currentPage(), env.shell->tabPage(tab));
    // Switching keeps every page and touches no counter.
    flushDeletes();
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(env.shell->tabPage(i), before[i].data());
        QCOMPARE(env.shell->state()->retapCount(i), 0);
    }
    // The bottom bar has to follow a tab chosen through the state and not only one tapped on the
    // bar itself.
    QCOMPARE(env.shell->bottomNav()->current(), tab);
    QVERIFY(env.shell->bottomNav()->item(tab)->isSelected());
    QVERIFY(!env.shell->bottomNav()->item(0)->isSelected());
}

// Tapping the tab already shown rebuilds that page alone: its counter goes up, its key changes,
// and the other tabs and the event log stay as they were.
void MainShellTest::currentTabStartsOver()
{
    ShellEnv env;
    QVERIFY(env.ok);
    env.shell->state()->selectTab(2);
    QPointer<QWidget> training = env.shell->tabPage(2);
    QPointer<QWidget> home = env.shell->tabPage(0);
    // Counted after the first switch, so that switch's own event is not mistaken for one caused by
    // the second tap.
    const qsizetype logged = screenEvents().size();
    // A tap on the current item of the bottom bar.
    QTest::mouseClick(env.shell->bottomNav()->item(2), Qt::LeftButton);
    QCOMPARE(screenEvents().size(), logged);
    QCOMPARE(env.shell->state()->currentTab(), 2);
    QCOMPARE(env.shell->state()->retapCount(2), 1);
    QCOMPARE(env.shell->state()->identityKey(2), QStringLiteral("qde1@guest"));
    // This is checked ahead of flushDeletes: the new page must be in place at once, even if the
    // old one is still waiting to be deleted.
    QVERIFY(env.shell->tabPage(2) != training.data());
    QVERIFY(qobject_cast<TrainingHubPage *>(env.shell->tabPage(2)));
    QCOMPARE(env.shell->currentPage(), env.shell->tabPage(2));
    flushDeletes();
    QVERIFY(training.isNull());
    QCOMPARE(env.shell->tabPage(0), home.data());
    // The new page takes the old one's place in the stack. Were it only added, the count would be
    // 6 and the later tabs would lose their index.
    QCOMPARE(env.shell->findChild<QStackedWidget *>(QStringLiteral("tabStack"))->count(), 5);
    // A tap on another item switches without touching a counter.
    QTest::mouseClick(env.shell->bottomNav()->item(0), Qt::LeftButton);
    QCOMPARE(env.shell->state()->currentTab(), 0);
    QCOMPARE(env.shell->state()->retapCount(0), 0);
    QCOMPARE(screenEvents().last(), QStringLiteral("tab/home"));
}

void MainShellTest::bottomBarItems()
{
    ShellEnv env;
    QVERIFY(env.ok);
    MainBottomNav *nav = env.shell->bottomNav();
    QCOMPARE(nav->objectName(), QStringLiteral("mainNav"));
    // Keys and icons are in tab order and are those of a guest; signing in changes the fifth pair.
    const QStringList keys { "wn_nav_home", "wn_nav_play", "nav_training", "wn_home_feature_flashcards",
        "wn_nav_ranking" };
    const QStringList icons { "home", "sports_esports", "explore", "layers", "emoji_events" };
    QCOMPARE(nav->items().size(), qsizetype(5));
    for (int i = 0; i < 5; ++i) {
        MainBottomNavItem *item = nav->findChild<MainBottomNavItem *>(QStringLiteral("nav") + QString::number(i));
        QVERIFY(item);
        QCOMPARE(item->accessibleName(), textFor(keys[i]));
        QCOMPARE(item->iconName(), icons[i]);
        QCOMPARE(item->isChecked(), i == 0);
    }
    // Labels keep whole words and take at most two lines, the second cut with an ellipsis.
    env.nav.resize(420, 800);
    env.nav.show();
    QCoreApplication::processEvents();
    QCOMPARE(nav->item(3)->labelLines(), QStringList { textFor(keys[3]) });
    // A bar of its own with a single item only 90 pixels wide, which forces a long label to wrap
    // and be cut.
    MainBottomNav longer(
        { { QStringLiteral("home"), QStringLiteral("Words that go on and on and on without end") } }, 0, {});
    longer.resize(90, 90);
    longer.show();
    QCoreApplication::processEvents();
    const QStringList lines = longer.item(0)->labelLines();
    QCOMPARE(lines.size(), qsizetype(2));
    // The space added on both sides makes the first line end at a word boundary. A line "Words
    // that" matches, while "Words th" fails because "Words th " is not how the text begins.
    QVERIFY(QStringLiteral("Words that go on and on and on without end ").startsWith(lines.first() + QLatin1Char(' ')));
    QVERIFY(lines.last().endsWith(QChar(0x2026)));
    // The labels follow the UI language.
    setUiLanguageCode(QStringLiteral("de"));
    QCOMPARE(nav->item(0)->accessibleName(), QStringLiteral("Start"));
    // The bar that exists already must change its labels again on the way back, and the tests that
    // follow expect English.
    setUiLanguageCode(QStringLiteral("en"));
    QCOMPARE(nav->item(0)->accessibleName(), QStringLiteral("Home"));
}

// Signing in and out replaces the page, label and icon of the fifth tab while the tab itself stays
// selected.
void MainShellTest::guestFifthTabIsRankingAndSigningInSwapsIt()
{
    ShellEnv env;
    QVERIFY(env.ok);
    MainShell *shell = env.shell;
    QCOMPARE(shell->bottomNav()->item(4)->accessibleName(), textFor(QStringLiteral("wn_nav_ranking")));
    QCOMPARE(shell->bottomNav()->item(4)->iconName(), QStringLiteral("emoji_events"));
    shell->state()->selectTab(4);
    QCOMPARE(screenEvents(), QStringList { "tab/chat" });
    QPointer<QWidget> ranking = shell->tabPage(4);
    QPointer<QWidget> home = shell->tabPage(0);
    // As a tab the ranking shows its lists under the shell's bar, not a bar of its own.
    QCoreApplication::processEvents();
    QVERIFY(qobject_cast<RankingPage *>(ranking.data()));
    // isVisibleTo asks whether the bar would show if the page did, so the answer does not depend
    // on a window being on screen.
    QVERIFY(!static_cast<RankingPage *>(ranking.data())->appBar()->isVisibleTo(ranking));

    env.signIn();
    QCOMPARE(shell->state()->currentTab(), 4);
    QVERIFY(qobject_cast<ChatHubPage *>(shell->tabPage(4)));
    QCOMPARE(shell->currentPage(), shell->tabPage(4));
    QCOMPARE(shell->bottomNav()->item(4)->accessibleName(), textFor(QStringLiteral("wn_nav_chat")));
    QCOMPARE(shell->bottomNav()->item(4)->iconName(), QStringLiteral("chat_bubble"));
    QVERIFY(shell->bottomNav()->item(4)->isSelected());
    // Still the one event from selectTab(4): swapping the page under the current tab is not logged
    // as a new visit.
    QCOMPARE(screenEvents().size(), qsizetype(1));
    flushDeletes();
    QVERIFY(ranking.isNull());
    // The guest's pages were the guest's: the other tabs start over for the user too.
    QVERIFY(home.isNull());
    QVERIFY(qobject_cast<HomeTab *>(shell->tabPage(0)));

    // The way back is checked too: the ranking returns and the fifth tab remains the current one.
    env.state().logoutToGuest();
    QVERIFY(qobject_cast<RankingPage *>(shell->tabPage(4)));
    QCOMPARE(shell->state()->currentTab(), 4);
}

// The test starts on tab 2, so an expected 2 means the key was ignored. Ctrl with 1 to 5 picks a
// tab, as Ctrl+4 gives index 3; digits outside that range, extra modifiers and the keypad do
// nothing.
void MainShellTest::tabShortcuts_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("tab");
    const int ctrl = Qt::ControlModifier;
    QTest::newRow("ctrl 1") << int(Qt::Key_1) << ctrl << 0;
    QTest::newRow("ctrl 2") << int(Qt::Key_2) << ctrl << 1;
    QTest::newRow("ctrl 4") << int(Qt::Key_4) << ctrl << 3;
    QTest::newRow("ctrl 5") << int(Qt::Key_5) << ctrl << 4;
    QTest::newRow("ctrl 6") << int(Qt::Key_6) << ctrl << 2;
    QTest::newRow("ctrl 0") << int(Qt::Key_0) << ctrl << 2;
    QTest::newRow("ctrl keypad 1") << int(Qt::Key_1) << int(ctrl | Qt::KeypadModifier) << 2;
    QTest::newRow("ctrl shift 1") << int(Qt::Key_1) << int(ctrl | Qt::ShiftModifier) << 2;
    QTest::newRow("ctrl alt 1") << int(Qt::Key_1) << int(ctrl | Qt::AltModifier) << 2;
    QTest::newRow("ctrl meta 1") << int(Qt::Key_1) << int(ctrl | Qt::MetaModifier) << 2;
    QTest::newRow("plain 1") << int(Qt::Key_1) << 0 << 2;
}

void MainShellTest::tabShortcuts()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, tab);
    ShellEnv env;
    QVERIFY(env.ok);
    env.shell->state()->selectTab(2);
    QTest::keyClick(env.shell, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(env.shell->state()->currentTab(), tab);
    // The tab alone cannot tell an ignored key from a repeated tap on tab 2, since both leave it
    // current. The counter can.
    QCOMPARE(env.shell->state()->retapCount(2), 0);
}

// Back has three steps in a fixed order: close an open drawer, else go to home, else leave it to
// the navigator.
void MainShellTest::backLandsOnHome()
{
    ShellEnv env;
    QVERIFY(env.ok);
    MainShell *shell = env.shell;
    shell->state()->selectTab(3);
    QTest::keyClick(shell, Qt::Key_Escape);
    QCOMPARE(shell->state()->currentTab(), 0);
    QCOMPARE(screenEvents(), (QStringList { "tab/flashcards", "tab/home" }));
    QCOMPARE(env.nav.top(), shell);

    // On home the back action is the navigator's: at its root nothing happens.
    QVERIFY(!shell->handleBack());
    QTest::keyClick(shell, Qt::Key_Escape);
    QCOMPARE(shell->state()->currentTab(), 0);
    QCOMPARE(env.nav.top(), shell);
    QCOMPARE(screenEvents().size(), qsizetype(2));

    // An open drawer closes first and the tab stays.
    shell->state()->selectTab(1);
    shell->openDrawer();
    QVERIFY(shell->isDrawerOpen());
    // From tab 1 this key could also have led home, so the tab check below proves that one press
    // does one step only.
    QTest::keyClick(shell, Qt::Key_Escape);
    QVERIFY(!shell->isDrawerOpen());
    QCOMPARE(shell->state()->currentTab(), 1);
}

// The two rows differ only in the fifth tab, because the chat's key holds no learning language and
// the ranking's does.
void MainShellTest::learnLangChangeRestartsPages_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<bool>("fifthKept");
    QTest::newRow("signed in: the chat keeps its state") << true << true;
    QTest::newRow("guest: the ranking starts over") << false << false;
}

void MainShellTest::learnLangChangeRestartsPages()
{
    QFETCH(bool, signedIn);
    QFETCH(bool, fifthKept);
    ShellEnv env;
    QVERIFY(env.ok);
    // Only the signed-in row prepares a server reply for the change. The guest row must succeed
    // without one.
    if (signedIn) {
        env.signIn();
        env.f.server.on(QStringLiteral("set_learn_lang"), coretest::Reply::ok());
    }
    flushDeletes();
    env.shell->state()->selectTab(3);
    QList<QPointer<QWidget>> before;
    for (int i = 0; i < 5; ++i)
        before << env.shell->tabPage(i);
    QVERIFY(!apitest::runVoid(env.state().setLearnLang(LearnLang::zh)).error);
    QCOMPARE(env.state().currentLearnLang(), LearnLang::zh);
    flushDeletes();
    for (int i = 0; i < 4; ++i) {
        // The message is the tab's index, as a failure inside the loop would not otherwise say
        // which page survived.
        QVERIFY2(before[i].isNull(), qPrintable(QString::number(i)));
        QVERIFY(env.shell->tabPage(i));
    }
    QCOMPARE(!before[4].isNull(), fifthKept);
    QCOMPARE(env.shell->state()->identityKey(2), signedIn ? QStringLiteral("qzh0@7") : QStringLiteral("qzh0@guest"));
    // The chat's key is c0@7 whatever the language, so its page is kept. The guest's ranking goes
    // from rde0 to rzh0 and is built anew.
    QCOMPARE(env.shell->state()->identityKey(4), signedIn ? QStringLiteral("c0@7") : QStringLiteral("rzh0@guest"));
    // The tab stays where it was and shows the new page.
    QCOMPARE(env.shell->state()->currentTab(), 3);
    QCOMPARE(env.shell->currentPage(), env.shell->tabPage(3));
}

// What counts is whether the user's id changes, not whether a sign-in takes place. In the last row
// user 7 signs in again, the key stays yde0@7, and both the tabs and the pushed page are kept.
void MainShellTest::userSwitchRestartsTabsAndClosesPages_data()
{
    QTest::addColumn<bool>("signedInBefore");
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("switched");
    QTest::addColumn<QString>("key"); // the play tab's identity afterwards
    QTest::newRow("a guest signs in") << false << "signIn 7" << true << "yde0@7";
    QTest::newRow("the user signs out") << true << "signOut" << true << "yde0@guest";
    QTest::newRow("a 401 ends the session") << true << "401" << true << "yde0@guest";
    QTest::newRow("another account") << true << "signIn 8" << true << "yde0@8";
    QTest::newRow("the same user's fresh record") << true << "signIn 7" << false << "yde0@7";
}

void MainShellTest::userSwitchRestartsTabsAndClosesPages()
{
    QFETCH(bool, signedInBefore);
    QFETCH(QString, step);
    QFETCH(bool, switched);
    QFETCH(QString, key);
    ShellEnv env;
    QVERIFY(env.ok);
    if (signedInBefore)
        env.signIn();
    env.shell->state()->selectTab(1);
    QList<QPointer<QWidget>> before;
    for (int i = 0; i < MainShellState::kTabCount; ++i)
        before << env.shell->tabPage(i);
    flushDeletes();
    // A page pushed over the shell (here the learning path from home).
    env.shell->state()->openFromHome(1);
    // Depth 2 is the shell plus the page over it. Target 1 does not change the tab, so tab 1 is
    // still current underneath.
    QCOMPARE(env.nav.depth(), 2);
    QPointer<QWidget> pushed = env.nav.top();

    if (step.startsWith(QLatin1String("signIn"))) {
        QJsonObject record = userRecord();
        // The id is the part after the space: "signIn 8" gives 8, which replaces the id in the
        // default record.
        record.insert(QStringLiteral("id"), step.section(QLatin1Char(' '), 1).toInt());
        env.signIn(record);
    } else if (step == QLatin1String("signOut")) {
        env.state().logoutToGuest();
    } else {
        // No sign-out is called in this row. The refused request alone has to end the session,
        // which the check on user() confirms before the tabs are looked at.
        env.f.server.on(QStringLiteral("me"), coretest::Reply::withStatus(401));
        QVERIFY(apitest::run(ApiClient::instance().get(QStringLiteral("me"))).failed());
        QVERIFY(!env.state().user());
    }
    flushDeletes();

    QCOMPARE(env.shell->state()->identityKey(1), key);
    for (int i = 0; i < MainShellState::kTabCount; ++i) {
        // Old pages must be gone exactly when the user changed, so the same line also fails if a
        // mere refresh of the record throws pages away.
        QVERIFY2(before[i].isNull() == switched, qPrintable(QString::number(i)));
        QVERIFY(env.shell->tabPage(i));
    }
    QCOMPARE(env.shell->state()->currentTab(), 1);
    QCOMPARE(env.shell->currentPage(), env.shell->tabPage(1));
    QCOMPARE(env.nav.depth(), switched ? 1 : 2);
    QCOMPARE(pushed.isNull(), switched);
    // Only the same-user row still has a page over the shell here; the loop stops when just the
    // root is left.
    while (env.nav.canPop())
        env.nav.pop();
}

// The test starts on tab 1, so the 1 expected in the first row means the tab did not move. The
// other targets, 0 included, all lead to training at index 2.
void MainShellTest::openFromHome_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("pushesPath");
    QTest::addColumn<int>("tab");
    QTest::newRow("1 opens the path") << 1 << true << 1;
    QTest::newRow("2 training") << 2 << false << 2;
    QTest::newRow("3 training") << 3 << false << 2;
    QTest::newRow("0 training") << 0 << false << 2;
}

void MainShellTest::openFromHome()
{
    QFETCH(int, target);
    QFETCH(bool, pushesPath);
    QFETCH(int, tab);
    ShellEnv env;
    QVERIFY(env.ok);
    env.shell->state()->selectTab(1);
    // The home tab hands the shell's callback on; call it the way the home tab does.
    auto *home = qobject_cast<HomeTab *>(env.shell->tabPage(0));
    QVERIFY(home && home->openFromHome());
    // The first call fetches the callback and the second one runs it with the target.
    home->openFromHome()(target);
    QCOMPARE(env.shell->state()->currentTab(), tab);
    QCOMPARE(env.nav.depth(), pushesPath ? 2 : 1);
    if (pushesPath) {
        auto *page = qobject_cast<TitledPage *>(env.nav.top());
        QVERIFY(page);
        QVERIFY(qobject_cast<LearningPathPage *>(page->body()));
        QCOMPARE(page->appBar()->title(), textFor(QStringLiteral("wn_home_feature_path")));
        // A pushed page lies outside the shell and keeps its own bar.
        QCOMPARE(appBarOutsideShell(page, page->appBar()), page->appBar());
        // For a page inside the shell the answer is null even though a bar is passed in, as the
        // shell's bar serves it.
        QCOMPARE(appBarOutsideShell(env.shell->tabPage(1), page->appBar()), nullptr);
    }
}

// Counts are written out up to 99 and anything above becomes 99+, so 99 and 100 are the two sides
// of the limit. An empty text stands for a hidden badge.
void MainShellTest::bellBadge_data()
{
    QTest::addColumn<int>("unread");
    QTest::addColumn<QString>("shown");
    QTest::newRow("0 hidden") << 0 << "";
    QTest::newRow("7") << 7 << "7";
    QTest::newRow("99") << 99 << "99";
    QTest::newRow("100") << 100 << "99+";
    QTest::newRow("250") << 250 << "99+";
}

void MainShellTest::bellBadge()
{
    QFETCH(int, unread);
    QFETCH(QString, shown);
    ShellEnv env;
    QVERIFY(env.ok);
    env.signIn();
    // The count's rule is the same in every language; Persian shows it in Persian digits.
    setUiLanguageCode(QStringLiteral("fa"));
    env.state().setUnreadCount(unread);
    QLabel *badge = env.shell->findChild<QLabel *>(QStringLiteral("bellBadge"));
    QVERIFY(badge);
    QCOMPARE(badge->isVisibleTo(env.shell), !shown.isEmpty());
    if (!shown.isEmpty())
        QCOMPARE(badge->text(), toPersianDigits(shown));
    // badgeText keeps Latin digits even while the UI is Persian; the digits are changed only for
    // the label. For 100 it returns 99+ and the label shows the same text in Persian digits.
    QCOMPARE(MainShell::badgeText(unread), shown);
    setUiLanguageCode(QStringLiteral("en"));
}

void MainShellTest::bellOpensNotificationsAndRecounts()
{
    ShellEnv env;
    QVERIFY(env.ok);
    env.signIn();
    // Two of the three entries are unread, because is_read may come as a boolean or as a number
    // and 0 means unread. The badge must therefore end at 2.
    env.f.server.on(QStringLiteral("notifications"),
        coretest::Reply::ok(QJsonArray { QJsonObject { { "id", 1 }, { "is_read", false } },
            QJsonObject { { "id", 2 }, { "is_read", 0 } }, QJsonObject { { "id", 3 }, { "is_read", true } } }));
    auto *bell = env.shell->findChild<QAbstractButton *>(QStringLiteral("bellButton"));
    QVERIFY(bell);
    QCOMPARE(bell->toolTip(), QStringLiteral("Notifications"));
    QVERIFY(!env.shell->findChild<QWidget *>(QStringLiteral("loginButton")));
    bell->click();
    auto *page = qobject_cast<NotificationsPage *>(env.nav.top());
    QVERIFY(page);
    // The page's own load has landed; the count after closing is the bell's.
    QTRY_VERIFY(page->state()->items());
    // Taken once the page has its items, so the single extra request checked below can be put down
    // to closing the page.
    const int before = env.f.server.count(QStringLiteral("notifications"));
    QVERIFY(env.nav.pop());
    QTRY_COMPARE(env.state().unreadCount(), 2);
    QCOMPARE(env.f.server.count(QStringLiteral("notifications")), before + 1);
    QCOMPARE(env.shell->findChild<QLabel *>(QStringLiteral("bellBadge"))->text(), QStringLiteral("2"));
}

void MainShellTest::guestSeesLoginInsteadOfBell()
{
    ShellEnv env;
    QVERIFY(env.ok);
    // Any route now yields a plain label, so the test depends on the route's name and not on what
    // the login page needs.
    Navigator::setRouteFactory([](const QString &) { return new QLabel(QStringLiteral("sign in")); });
    QVERIFY(!env.shell->findChild<QWidget *>(QStringLiteral("bellButton")));
    auto *login = env.shell->findChild<QAbstractButton *>(QStringLiteral("loginButton"));
    QVERIFY(login);
    login->click();
    QCOMPARE(env.nav.depth(), 2);
    QCOMPARE(env.nav.routeNameOf(env.nav.top()), QStringLiteral("/login"));
    // The factory is set on the class and not on this navigator, so it would otherwise still be
    // there for the next test.
    Navigator::setRouteFactory({});
}

// The drawer takes 84 percent of the window up to 320. A window of 380 gives 319.2, while 381
// would give 320.04 and is held to 320. The shown width is in whole pixels, so 319.2 becomes 319.
void MainShellTest::drawerWidth_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("shown");
    QTest::newRow("300") << 300 << 252.0 << 252;
    QTest::newRow("380") << 380 << 319.2 << 319;
    QTest::newRow("381") << 381 << 320.0 << 320;
    QTest::newRow("1280") << 1280 << 320.0 << 320;
}

void MainShellTest::drawerWidth()
{
    QFETCH(int, window);
    QFETCH(double, width);
    QFETCH(int, shown);
    QCOMPARE(MainShell::drawerWidthFor(window), width);
    ShellEnv env;
    QVERIFY(env.ok);
    env.nav.resize(window, 700);
    env.nav.show();
    // Opened through the menu button, which checks the button's connection along with the size.
    env.shell->findChild<QAbstractButton *>(QStringLiteral("menuButton"))->click();
    QVERIFY(env.shell->isDrawerOpen());
    QCOMPARE(env.shell->drawerWidth(), width);
    QCOMPARE(env.shell->drawer()->width(), shown);
    QCOMPARE(env.shell->drawer()->height(), env.shell->height());
}

void MainShellTest::drawerComesFromTheStartEdge_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("fromRight");
    QTest::newRow("en") << "en" << false;
    QTest::newRow("fa") << "fa" << true;
}

void MainShellTest::drawerComesFromTheStartEdge()
{
    QFETCH(QString, lang);
    QFETCH(bool, fromRight);
    ShellEnv env;
    QVERIFY(env.ok);
    env.nav.setLayoutDirection(fromRight ? Qt::RightToLeft : Qt::LeftToRight);
    env.nav.resize(600, 700);
    env.nav.show();
    env.shell->openDrawer();
    const QRect r = env.shell->drawer()->geometry();
    QCOMPARE(r.width(), 320);
    // In a 600 pixel window the drawer begins at 280 when it comes from the right and at 0 when it
    // comes from the left.
    QCOMPARE(r.left(), fromRight ? 600 - 320 : 0);
    // A tap on the dimmed backdrop beside the drawer closes it.
    const QPoint beside = fromRight ? QPoint(100, 300) : QPoint(500, 300);
    // The click goes to the layer around the drawer. The drawer covers 280 to 599 or 0 to 319, so
    // x = 100 and x = 500 fall beside it.
    QTest::mouseClick(env.shell->findChild<QWidget *>(QStringLiteral("drawerLayer")), Qt::LeftButton, {}, beside);
    QVERIFY(!env.shell->isDrawerOpen());
}

// The current state is the newest shell's. A shell that ends may clear it only if it is still its
// own, or an old shell closing late would leave the newer one without a current state.
void MainShellTest::currentFollowsTheShell()
{
    {
        ShellEnv env;
        QVERIFY(env.ok);
        MainShellState *state = env.shell->state();
        QCOMPARE(MainShellState::current(), state);
        // A second shell takes over; the first one's end leaves the newer one in place.
        auto *second = new MainShell;
        QCOMPARE(MainShellState::current(), second->state());
        delete env.shell;
        // The shell was deleted by hand, so the environment must not keep a pointer to it.
        env.shell = nullptr;
        QCOMPARE(MainShellState::current(), second->state());
        // The second shell was made without a parent, so nothing else deletes it.
        delete second;
        QCOMPARE(MainShellState::current(), nullptr);
    }
}

// Makes pictures of the shell in a right-to-left and a left-to-right language. Only the five tab
// shots are checked for a written file; the strip and guest shots are just taken.
void MainShellTest::screenshots()
{
    for (const QString &lang : { QStringLiteral("fa"), QStringLiteral("en") }) {
        ShellEnv env;
        QVERIFY(env.ok);
        setUiLanguageCode(lang);
        env.signIn(userRecord(
            QStringLiteral("de"), lang == QLatin1String("fa") ? QStringLiteral("سارا") : QStringLiteral("Sara")));
        env.state().setUnreadCount(7);
        env.nav.setLayoutDirection(lang == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
        env.nav.show();
        // Pending events run first so that a tab or strip changed just before is laid out by the
        // time it is captured.
        const auto shoot = [&env, &lang](const QString &name) {
            QCoreApplication::processEvents();
            return qvtest::saveScreenshot(&env.nav, name, lang, QSize(420, 760));
        };
        const QString names[] = { QStringLiteral("home"), QStringLiteral("play"), QStringLiteral("training"),
            QStringLiteral("flashcards"), QStringLiteral("chat") };
        for (int i = 0; i < 5; ++i) {
            env.shell->state()->selectTab(i);
            const QString path = shoot(QStringLiteral("shell_") + names[i]);
            QVERIFY(QFile::exists(path));
        }
        // The loop ended on index 4, so the strip is pictured over the chat tab, and the guest
        // shot below shows the ranking in its place.
        env.state().setOnline(false);
        shoot(QStringLiteral("shell_strip_offline"));
        env.state().setOnline(true);
        // The hook stands for three answers waiting to be sent. Setting it changes nothing until
        // refreshPendingCount asks for the number, and the strip is then waited for because it may
        // follow later.
        env.state().hooks().pendingAnswers = [] { return 3; };
        env.state().refreshPendingCount();
        QTRY_COMPARE(env.shell->syncStrip()->kind(), SyncStripKind::pending);
        shoot(QStringLiteral("shell_strip_pending"));
        // Emptied before signing out, so the hook no longer reports waiting answers for the guest.
        env.state().hooks().pendingAnswers = {};
        env.state().logoutToGuest();
        shoot(QStringLiteral("shell_guest"));
    }
    setUiLanguageCode(QStringLiteral("en"));
}

QV_TEST(MainShellTest)
#include "main_shell_test.moc"
