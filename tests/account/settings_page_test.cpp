/*
 * Checks the settings page in two ways: the plain functions behind it are run against tables of
 * values, and the page itself is opened over a real app root that talks to a fake server. The page
 * tests build a SettingsEnv, open the page through it, find widgets by object name and then read
 * or tap them. AppState and ApiClient are single instances shared by the tests, so a test's user,
 * token and hooks live outside its own objects. Checks that depend on an answer or a state change
 * retry with the QTRY macros, because the page follows them only once events have run.
 */
#include "account/account_card.h"
#include "account/settings_cards.h"
#include "account/settings_page.h"
#include "ui/values/user_display_name.h"
#include "settings_fixture.h"
#include "support/fake_plugins.h"
#include "support/qv_test.h"
#include "ui/kit/elements.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace settingstest;
using accounttest::showsText;
using accounttest::visibleTexts;

// Qt Test finds the tests as private slots and runs them in the order declared here. A slot ending
// in _data fills the table for the slot it is named after, which then runs once for each row.
class SettingsPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recordGetters_data();
    void recordGetters();
    void syncRow_data();
    void syncRow();
    void itemsInOrder();
    void guestPage();
    void signedInHeader();
    void dailyGoal();
    void cachedMeKeepsTheNewGoal();
    void inviteLinkOnTheClipboard();
    void signOutWithAnswersThatCannotBeSent_data();
    void signOutWithAnswersThatCannotBeSent();
    void syncNowFollowsTheState();
    void updateNoticeAndAboutRow();
};

void SettingsPageTest::recordGetters_data()
{
    // QFETCH looks columns up by name and type, so both must match what recordGetters() fetches.
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<bool>("password");
    QTest::addColumn<int>("goal");
    QTest::addColumn<QString>("email");
    // An empty record counts as having a password, and its goal is the default of 20.
    QTest::newRow("nothing given") << QJsonObject{} << true << 20 << "";
    QTest::newRow("no password") << QJsonObject{{"has_password", false}} << false << 20 << "";
    // Values of the wrong JSON type are ignored, not converted: the text "50" leaves the goal at
    // 20.
    QTest::newRow("the text false is no false")
        << QJsonObject{{"has_password", "false"}, {"daily_goal_xp", "50"}} << true << 20 << "";
    // The fraction is cut off, not rounded: 37.9 gives 37, where rounding would give 38.
    QTest::newRow("goal truncated") << QJsonObject{{"has_password", true}, {"daily_goal_xp", 37.9}} << true << 37 << "";
    QTest::newRow("e-mail") << QJsonObject{{"email", "a@b.c"}, {"daily_goal_xp", 100}} << true << 100 << "a@b.c";
    // A goal no int holds is no goal: the default.
    QTest::newRow("goal 1e300") << QJsonObject{{"daily_goal_xp", 1e300}} << true << 20 << "";
    // Cut to 32 bits, 4294967326 would become 30, which looks like a real goal. Expecting 20
    // proves that the range is checked before the conversion.
    QTest::newRow("goal 2^32 + 30") << QJsonObject{{"daily_goal_xp", 4294967326.0}} << true << 20 << "";
}

void SettingsPageTest::recordGetters()
{
    QFETCH(QJsonObject, record);
    QFETCH(bool, password);
    QFETCH(int, goal);
    QFETCH(QString, email);
    const UserProfile user(record);
    QCOMPARE(hasPassword(user), password);
    QCOMPARE(userDailyGoalXp(user), goal);
    QCOMPARE(userEmail(user), email);
    // No row carries a name or a photo, so both must come back empty instead of as some
    // placeholder.
    QCOMPARE(userDisplayName(user), QString());
    QVERIFY(!userPhotoThumbUrl(user));
}

void SettingsPageTest::syncRow_data()
{
    // The expected texts are looked up while the rows are built, so the language has to be set
    // before the first textFor().
    setUiLanguageCode(QStringLiteral("en"));
    QTest::addColumn<int>("pending");
    QTest::addColumn<QDateTime>("last");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("subtitle");
    // A one-digit hour and minute, so that the expected "09:05" also checks the zero padding.
    const QDateTime morning(QDate(2026, 3, 2), QTime(9, 5));
    // One truthful line: nothing waiting but never synced is not "saved and synced".
    QTest::newRow("nothing waiting, never synced") << 0 << QDateTime() << textFor("sync_never") << QString();
    QTest::newRow("all saved at 09:05") << 0 << morning << textFor("sync_all_saved") << textFor("sync_last", {{"time", "09:05"}});
    QTest::newRow("one waiting, never synced") << 1 << QDateTime() << textFor("sync_pending_one") << textFor("sync_never");
    QTest::newRow("one waiting at 09:05") << 1 << morning << textFor("sync_pending_one")
                                          << textFor("sync_last", {{"time", "09:05"}});
    // An evening time, to show the 24-hour clock: 21:40, not 9:40.
    QTest::newRow("seven waiting") << 7 << QDateTime(QDate(2026, 3, 2), QTime(21, 40))
                                   << textFor("sync_pending", {{"n", 7}}) << textFor("sync_last", {{"time", "21:40"}});
}

void SettingsPageTest::syncRow()
{
    QFETCH(int, pending);
    QFETCH(QDateTime, last);
    QFETCH(QString, title);
    QFETCH(QString, subtitle);
    setUiLanguageCode(QStringLiteral("en"));
    // The table cannot say "never synced" except by an invalid QDateTime, which becomes an empty
    // optional here.
    const std::optional<QDateTime> lastOk = last.isValid() ? std::optional<QDateTime>(last) : std::nullopt;
    QCOMPARE(syncRowTitle(pending, lastOk), title);
    QCOMPARE(syncRowSubtitle(pending, lastOk), subtitle);
    // Guards the table itself: from two answers up, the title must name the count, as with 7. The
    // titles for 0 and 1 are worded without a number, so they pass by the second condition.
    QVERIFY(title.contains(QString::number(pending)) || pending < 2);

    // The page shows the same row for the same state.
    SettingsEnv env;
    QVERIFY(env.ok);
    // The hook only supplies the number; refreshPendingCount() then has to be called for the state
    // to take it up.
    env.state().hooks().pendingAnswers = [pending] { return pending; };
    env.state().refreshPendingCount();
    env.state().setSyncStatus(false, false, std::nullopt, lastOk);
    SettingsPage *page = env.openSettings();
    QVERIFY(page);
    // The row is looked up anew on each try, as the page may rebuild its cards in between and a
    // kept pointer would dangle. While there is no row, the empty text makes the check try again.
    QTRY_COMPARE(env.find("syncRow") ? env.find("syncRow")->property("title").toString() : QString(), title);
    QCOMPARE(env.find("syncRow")->property("subtitle").toString(), subtitle);
}

void SettingsPageTest::itemsInOrder()
{
    SettingsEnv env;
    QVERIFY(env.ok);
    SettingsPage *page = env.openSettings();
    QVERIFY(page);
    // No newer version known: the page begins with the profile header.
    const QStringList expected{"updateNoticeCard", "profileHeader", "learningGroup", "personalGroup", "remindersBlock", "syncGroup",
        "settingsHeading", "languageCard", "displayCard", "narratorCard", "dailyGoalCard", "inviteCard",
        "telegramLinkCard", "accountCard", "accountGroup", "privacyGroup", "aboutGroup", "settingsFooter"};
    // The list holds the update card even while it is hidden, whereas find() returns null for it.
    QCOMPARE(page->itemNames(), expected);
    QVERIFY(!env.find("updateNoticeCard"));
    QVERIFY(page->findChild<LanguageSettingsCard *>());
    QVERIFY(page->findChild<DisplaySettingsCard *>());
    QVERIFY(page->findChild<NarratorSettingsCard *>());
    // The usage switch opens the privacy group, before the privacy policy.
    QWidget *privacy = page->findChild<QWidget *>("privacyGroup");
    auto *usage = privacy->findChild<UsageStatsSwitch *>("usageStats");
    QVERIFY(usage);
    QWidget *policy = privacy->findChild<QWidget *>("rowPrivacy");
    QVERIFY(policy);
    // Each y() is relative to the widget's own parent, so both positions are mapped into the group
    // before they are compared.
    QVERIFY(usage->mapTo(privacy, QPoint()).y() < policy->mapTo(privacy, QPoint()).y());
    // The titled page draws the only bar.
    QCOMPARE(page->findChildren<AppBar *>().size(), 0);
    QVERIFY(showsText(env.root.get(), textFor("pro_section")));
    // Only the 11 leading characters are compared, the name and its space, so a new version number
    // does not break the test.
    QCOMPARE(env.find<QLabel>("footerVersion")->text().left(11), QStringLiteral("Quorivelta "));
}

void SettingsPageTest::guestPage()
{
    // Without a user the environment sets neither a token nor a user record.
    SettingsEnv env(QStringLiteral("en"), std::nullopt);
    QVERIFY(env.ok);
    SettingsPage *page = env.openSettings();
    QVERIFY(page);
    QCOMPARE(env.find<QLabel>("headerName")->text(), QString());
    QCOMPARE(env.find<StatPill>("headerLevel")->text(), textFor("level_n", {{"level", "A1"}}));
    for (const char *tile : {"tileStreak", "tilePoints", "tileRating"})
        QCOMPARE(env.find(tile)->property("value").toString(), QStringLiteral("0"));
    QVERIFY(!env.find("accountCard"));
    // A guest's link carries the id 0, where a signed-in user's carries their own.
    QVERIFY(env.find<ClampedText>("inviteLink")->text().endsWith("/register?ref=0"));
    QVERIFY(env.find("goalChip20")->property("selected").toBool());
    // No reminder rows without a session, the three sharing rows stay.
    QVERIFY(!env.find("reminderRow"));
    QVERIFY(env.find("rowShareProgress") && env.find("rowInvite") && env.find("rowFaq"));
    // Sign-out still ends on the first route.
    env.tap("rowLogout");
    // Depth 1 means that only the home route is left, with the settings page popped.
    QTRY_COMPARE(navigatorKey()->depth(), 1);
}

void SettingsPageTest::signedInHeader()
{
    SettingsEnv env(QStringLiteral("fa"));
    QVERIFY(env.ok);
    env.openSettings();
    QCOMPARE(env.find<QLabel>("headerName")->text(), QStringLiteral("Sara"));
    QCOMPARE(env.find<QLabel>("headerEmail")->text(), QStringLiteral("sara@example.com"));
    // A QLabel left to guess its format could render a name containing tags as rich text.
    QCOMPARE(env.find<QLabel>("headerName")->textFormat(), Qt::PlainText);
    // Persian digits in the tiles and the chips.
    QCOMPARE(env.find("tileStreak")->property("value").toString(), toPersianDigits("12"));
    QCOMPARE(env.find("tilePoints")->property("value").toString(), toPersianDigits("340"));
    QVERIFY(env.find("accountCard"));
    QTRY_VERIFY(env.find("reminderRow"));

    // A learner of Chinese sees the HSK name.
    env.state().setUserAndNotify(userRecord({{"learn_lang", "zh"},
        {"lang_stats", QJsonObject{{"zh", QJsonObject{{"level", "B1"}}}}}}));
    // The level comes from the record's entry for the language being learned: B1 under "zh" shows
    // as HSK 3.
    QTRY_VERIFY(env.find<StatPill>("headerLevel") && env.find<StatPill>("headerLevel")->text().contains("HSK 3"));
}

void SettingsPageTest::dailyGoal()
{
    SettingsEnv env(QStringLiteral("en"), userRecord({{"daily_goal_xp", 20}}));
    QVERIFY(env.ok);
    // The answer is held until releaseHeld(), which keeps the page in its waiting state long
    // enough to be examined.
    env.f.server.on("set_daily_goal", Reply::ok(QJsonObject{}).heldBack());
    env.f.server.on("me", Reply::ok(userRecord({{"daily_goal_xp", 50}})));
    SettingsPage *page = env.openSettings();
    QVERIFY(env.find("goalChip20")->property("selected").toBool());
    // The chip already chosen sends nothing.
    env.tap("goalChip20");
    // Requests still on their way must arrive first, or the count of 0 would prove nothing.
    QVERIFY(env.f.server.waitDelivered());
    QVERIFY(!page->goalBusy());
    QCOMPARE(env.f.server.count("set_daily_goal"), 0);

    env.tap("goalChip50");
    QTRY_COMPARE(env.f.server.count("set_daily_goal"), 1);
    // The chips wait for the answer.
    QVERIFY(page->goalBusy());
    // A chip other than the tapped one is checked, since the whole row is locked during the
    // request.
    QTRY_VERIFY(env.find("goalChip100") && !env.find("goalChip100")->isEnabled());
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(env.f.server.last("set_daily_goal").json(), (QJsonObject{{"daily_goal_xp", 50}}));
    env.f.server.releaseHeld();
    // Once the goal is accepted, the page reloads the user record, whose goal of 50 matches the
    // chip.
    QTRY_COMPARE(env.f.server.count("me"), 1);
    QTRY_VERIFY(!page->goalBusy());
    QTRY_VERIFY(env.find("goalChip50") && env.find("goalChip50")->property("selected").toBool()
        && env.find("goalChip50")->isEnabled());
}

void SettingsPageTest::cachedMeKeepsTheNewGoal()
{
    SettingsEnv env(QStringLiteral("en"), userRecord({{"daily_goal_xp", 20}}));
    QVERIFY(env.ok);
    // An earlier reload stored the old record in the response cache.
    env.f.server.on("me", Reply::ok(userRecord({{"daily_goal_xp", 20}})));
    // Run before the tap, this puts the goal of 20 into the cache and accounts for the first "me"
    // request.
    apitest::runVoid(env.state().refreshMe());
    env.f.server.on("set_daily_goal", Reply::ok(QJsonObject{}));
    // The server is gone once the goal was taken: the reload gets the stored copy.
    env.f.server.on("me", Reply::drop());
    SettingsPage *page = env.openSettings();
    env.tap("goalChip50");
    // The second request is the reload after the new goal, which the server drops.
    QTRY_VERIFY(env.f.server.count("me") >= 2);
    QTRY_VERIFY(!page->goalBusy());
    QTRY_VERIFY(env.find("goalChip50") && env.find("goalChip50")->property("selected").toBool());
    // The shared state must hold 50 as well as the chip, although the stored copy still says 20.
    QCOMPARE(userDailyGoalXp(*env.state().user()), 50);
}

void SettingsPageTest::inviteLinkOnTheClipboard()
{
    SettingsEnv env;
    QVERIFY(env.ok);
    env.openSettings();
    // The 7 is the id that userRecord() gives the signed-in user.
    const QString link = ApiClient::instance().siteBaseUrl() + QStringLiteral("/register?ref=7");
    QCOMPARE(env.find<ClampedText>("inviteLink")->text(), link);
    QCOMPARE(env.find<ClampedText>("inviteLink")->layoutDirection(), Qt::LeftToRight);
    env.tap("inviteCopy");
    QCOMPARE(QGuiApplication::clipboard()->text(), link);
    QTRY_COMPARE(env.toast(), textFor("w_settings_copied"));
}

void SettingsPageTest::signOutWithAnswersThatCannotBeSent_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("cancel keeps the user") << false;
    QTest::newRow("confirm signs out without sending") << true;
}

void SettingsPageTest::signOutWithAnswersThatCannotBeSent()
{
    QFETCH(bool, confirm);
    SettingsEnv env;
    QVERIFY(env.ok);
    int flushes = 0;
    env.state().hooks().pendingAnswers = [] { return 3; };
    env.state().hooks().flushQueue = [&flushes]() -> QCoro::Task<void> {
        ++flushes;
        throw std::runtime_error("offline");
        // Never reached, but it makes the lambda a coroutine: the exception is then kept in the
        // task and thrown where the task is awaited, not at the call.
        co_return;
    };
    env.state().refreshPendingCount();
    env.openSettings();
    navigatorKey()->push(new QWidget); // a page above, so the return to the first route shows
    navigatorKey()->pop();
    env.tap("rowLogout");
    QTRY_VERIFY(env.find("confirm"));
    // Sending was tried once before the question appeared.
    QCOMPARE(flushes, 1);
    QVERIFY(showsText(env.root.get(), textFor("logout_pending_body", {{"n", 3}})));
    QVERIFY(showsText(env.root.get(), textFor("logout_pending_title")));
    env.tap(confirm ? "confirm" : "cancel");
    // Both answers end on the home route; they differ in whether the user and the token are kept.
    QTRY_COMPARE(navigatorKey()->depth(), 1);
    QCOMPARE(env.state().user().has_value(), !confirm);
    QCOMPARE(ApiClient::instance().hasToken(), !confirm);
    // Confirming must not try to send again.
    QCOMPARE(flushes, 1);
    // The hook refers to the local counter, while the state outlives this function, so it is
    // removed before the counter goes away.
    env.state().hooks().flushQueue = {};
    env.state().hooks().pendingAnswers = {};
}

void SettingsPageTest::syncNowFollowsTheState()
{
    SettingsEnv env;
    QVERIFY(env.ok);
    env.openSettings();
    QVERIFY(env.find<AppButton>("syncNow")->isEnabled());
    env.state().setSyncStatus(true, false, std::nullopt, std::nullopt);
    QTRY_VERIFY(env.find<AppButton>("syncNow") && env.find<AppButton>("syncNow")->isLoading());
    // Syncing is ended before going offline, so the disabled button can only come from the lost
    // connection and must no longer show loading.
    env.state().setSyncStatus(false, false, std::nullopt, std::nullopt);
    env.state().setOnline(false);
    QTRY_VERIFY(env.find<AppButton>("syncNow") && !env.find<AppButton>("syncNow")->isEnabled()
        && !env.find<AppButton>("syncNow")->isLoading());
}

void SettingsPageTest::updateNoticeAndAboutRow()
{
    SettingsEnv env;
    QVERIFY(env.ok);
    SettingsPage *page = env.openSettings();
    QVERIFY(page->itemNames().first() == QStringLiteral("updateNoticeCard"));
    // Hidden while no newer version is known; the about row is always there.
    QVERIFY(!env.find("updateNoticeCard"));
    QVERIFY(env.find("rowUpdate"));
}

// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be included
// here at the end.
QV_TEST(SettingsPageTest)
#include "settings_page_test.moc"
