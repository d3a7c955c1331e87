/*
 * Opens the Telegram settings page against a fake server, works its controls by object name and
 * checks the requests sent, the state shown and the toast. Each test builds its own Env and sets
 * the replies before the page is shown, because showing it starts the first load. Replies arrive
 * through the event loop, so the tests wait with the QTRY macros before they read a result. The
 * number of telegram_status requests tells whether the page has reloaded: one is the first load,
 * two means it asked again.
 */
#include "social/social_pages.h"
#include "social/telegram_parts.h"
#include "telegram_fixture.h"
#include "ui/kit/app_button.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/row_switch.h"
#include "ui/kit/small_controls.h"

#include <QLineEdit>

using namespace tgtest;

namespace {

// The reply stands for every load of the test, so a reload after a save brings back this same
// status, whatever the save said.
TelegramSettingsPage *openPage(Env &env, const QJsonObject &status)
{
    env.f.server.on("telegram_status", Reply::ok(status));
    return env.show(new TelegramSettingsPage, false);
}

// Gives null while the row is not on the page, so it can be polled until the load is done. Callers
// look the switch up again after a change and don't keep the pointer.
RowSwitch *pageSwitch(Env &env, const QString &key)
{
    auto *row = env.find<TelegramSwitchRow>("tgSwitch_" + key);
    return row ? row->switchButton() : nullptr;
}

} // namespace

class TelegramSettingsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pageStates_data();
    void pageStates();
    void loadFailureShowsTheErrorView();
    void codeFieldTakesDigitsOnly();
    void verifyOutcomes_data();
    void verifyOutcomes();
    void timesAreCutAndPicked();
    void masterAndInPlaceChange();
    void choicesSaveAndFailedSaveReloads();
    void scheduleCountLine_data();
    void scheduleCountLine();
    void openBot_data();
    void openBot();
    void disconnect_data();
    void disconnect();
    void sendTest_data();
    void sendTest();
};

void TelegramSettingsTest::pageStates_data()
{
    QTest::addColumn<QJsonObject>("status");
    QTest::addColumn<QString>("shown");
    // Both objects still say they are linked. They show that the flag alone is not enough: without
    // prefs or chat the page goes back to the linking steps.
    QJsonObject noPrefs = linkedStatus();
    noPrefs.remove("prefs");
    QJsonObject noChat = linkedStatus();
    noChat.remove("chat");
    QTest::newRow("not configured") << QJsonObject{{"configured", false}} << "tgUnavailable";
    QTest::newRow("not linked") << unlinkedStatus() << "tgLinkingSteps";
    QTest::newRow("linked") << linkedStatus() << "tgConnected";
    QTest::newRow("linked without prefs: the steps") << noPrefs << "tgLinkingSteps";
    QTest::newRow("linked without chat: the steps") << noChat << "tgLinkingSteps";
}

void TelegramSettingsTest::pageStates()
{
    QFETCH(QJsonObject, status);
    QFETCH(QString, shown);
    Env env;
    QVERIFY(env.ok);
    // The answer is held until releaseHeld(), otherwise the loading view could be gone before it
    // is checked.
    env.f.server.on("telegram_status", Reply::ok(status).heldBack());
    auto *page = env.show(new TelegramSettingsPage, false);
    QCOMPARE(page->objectName(), QStringLiteral("telegramSettingsPage"));
    QCOMPARE(page->appBar() != nullptr, true);
    // Waits until the request has reached the server, so that there is a held answer to release.
    QTRY_COMPARE(env.f.server.count("telegram_status"), 1);
    QVERIFY(page->findChild<LoadingView *>());
    env.f.server.releaseHeld();
    QTRY_VERIFY(env.find(shown));
    // Checks all three names, so a state that appears beside the right one fails as well.
    for (const QString name : {"tgUnavailable", "tgLinkingSteps", "tgConnected"})
        QCOMPARE(env.find(name) != nullptr, name == shown);
    // No one-tap connect on the page.
    QVERIFY(!env.find("tgOneTap"));
    QVERIFY(page->findChild<NeedsInternetBanner *>());
}

void TelegramSettingsTest::loadFailureShowsTheErrorView()
{
    Env env;
    QVERIFY(env.ok);
    // The queued failure is used up by the first load. The standing reply below it then answers
    // the retry.
    env.f.server.enqueue("telegram_status", Reply::fail("broken", 500));
    env.f.server.on("telegram_status", Reply::ok(unlinkedStatus()));
    auto *page = env.show(new TelegramSettingsPage, false);
    // Existing is not enough, the view must be visible too. It is looked up on every poll, as it
    // may not be there yet.
    QTRY_VERIFY(page->findChild<ErrorView *>() && page->findChild<ErrorView *>()->isVisible());
    QCOMPARE(page->findChild<ErrorView *>()->shown(), ErrorView::Shown::failure);
    auto *retry = page->findChild<ErrorView *>()->findChild<AppButton *>();
    QVERIFY(retry);
    env.tap(retry);
    QTRY_VERIFY(env.find("tgLinkingSteps"));
}

void TelegramSettingsTest::codeFieldTakesDigitsOnly()
{
    Env env;
    QVERIFY(env.ok);
    openPage(env, unlinkedStatus());
    QTRY_VERIFY(env.find("tgCodeField"));
    auto *field = env.find<QLineEdit>("tgCodeField");
    QCOMPARE(field->placeholderText(), QStringLiteral("000000"));
    QCOMPARE(field->layoutDirection(), Qt::LeftToRight);
    // Letters are dropped as they are typed: of eight keys the digits 1, 2, 3, 4 and 5 remain.
    // That is one short of a code, so the button stays off.
    QTest::keyClicks(field, "1a2b3c45");
    QCOMPARE(field->text(), QStringLiteral("12345"));
    QVERIFY(!env.find<AppButton>("tgVerify")->isEnabled());
    // The 6 completes the code and turns the button on; the 7 is past the sixth place and is
    // dropped.
    QTest::keyClicks(field, "67");
    QCOMPARE(field->text(), QStringLiteral("123456"));
    QVERIFY(env.find<AppButton>("tgVerify")->isEnabled());
}

// All three answers are successful replies. The outcome is in the "ok" field, and "error" only
// chooses between the two failure texts.
void TelegramSettingsTest::verifyOutcomes_data()
{
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("error");
    QTest::newRow("ok") << QJsonObject{{"ok", true}} << "Telegram connected" << false;
    QTest::newRow("too many") << QJsonObject{{"ok", false}, {"error", "too_many"}}
                              << "Too many wrong tries. Please try again later." << true;
    QTest::newRow("wrong") << QJsonObject{{"ok", false}} << "Wrong code" << true;
}

void TelegramSettingsTest::verifyOutcomes()
{
    QFETCH(QJsonObject, answer);
    QFETCH(QString, toast);
    QFETCH(bool, error);
    Env env;
    QVERIFY(env.ok);
    // The first load finds no link and any later one finds it, so the connected view can only
    // appear if the page reloads after the code is accepted.
    env.f.server.enqueue("telegram_status", Reply::ok(unlinkedStatus()));
    env.f.server.on("telegram_status", Reply::ok(linkedStatus()));
    env.f.server.on("telegram_verify", Reply::ok(answer));
    env.show(new TelegramSettingsPage, false);
    QTRY_VERIFY(env.find("tgCodeField"));
    QTest::keyClicks(env.find<QLineEdit>("tgCodeField"), "111222");
    env.tap("tgVerify");
    QTRY_COMPARE(env.toast(), toast);
    QCOMPARE(env.toastIsError(), error);
    // Success must reload the page. After a refused code the count stays at the one first load, so
    // the learner is still at the linking steps.
    if (!error)
        QTRY_VERIFY(env.find("tgConnected"));
    else
        QCOMPARE(env.f.server.count("telegram_status"), 1);
}

void TelegramSettingsTest::timesAreCutAndPicked()
{
    Env env;
    QVERIFY(env.ok);
    QTime asked;
    // Starts with a text the page would not send, so the empty help found later proves that the
    // hook wrote it.
    QString help = "unset";
    // Stands in for the time dial: it notes what the page asked for and answers 7:05 at once, so
    // no dial has to be worked here.
    setTimeDialHook([&](QPointer<QWidget>, QTime initial, TimeDialOptions options) -> QCoro::Task<std::optional<QTime>> {
        asked = initial;
        help = options.help;
        co_return QTime(7, 5);
    });
    QJsonObject status = linkedStatus();
    // toObject() gives a copy, so the changed prefs must be put back into the status below or the
    // page would never see them.
    QJsonObject prefs = status.value("prefs").toObject();
    prefs.insert("streak_time", "07:30:00");
    prefs.remove("cards_time");
    status.insert("prefs", prefs);
    openPage(env, status);
    QTRY_VERIFY(env.find("tgTime_streak_time"));
    // The seconds of "07:30:00" are cut off, and the time that was removed shows as 09:00.
    QCOMPARE(env.find<TelegramTimeRow>("tgTime_streak_time")->time(), QStringLiteral("07:30"));
    QCOMPARE(env.find<TelegramTimeRow>("tgTime_cards_time")->time(), QStringLiteral("09:00"));
    // The tap goes to the time box inside the row, not to the row itself.
    env.tap(env.find("tgTime_streak_time")->findChild<QWidget *>("tgTimeBox"));
    QTRY_COMPARE(env.f.server.count("telegram_save"), 1);
    // Read only after the save has arrived, since the hook has surely run by then. The dial must
    // start from the stored time, not from 09:00.
    QCOMPARE(asked, QTime(7, 30));
    QCOMPARE(help, QString());
    // The save carries only the changed time, in two digits each, and not the rest of the prefs.
    QCOMPARE(env.f.server.last("telegram_save").json(),
        (QJsonObject{{"action", "prefs"}, {"prefs", QJsonObject{{"streak_time", "07:05"}}}}));
    QTRY_VERIFY(env.find<TelegramTimeRow>("tgTime_streak_time")
        && env.find<TelegramTimeRow>("tgTime_streak_time")->time() == QLatin1String("07:05"));
}

void TelegramSettingsTest::masterAndInPlaceChange()
{
    Env env;
    QVERIFY(env.ok);
    // Holding the save back splits the test in two: what the page does on the tap itself, and what
    // it does once the server has answered.
    env.f.server.on("telegram_save", Reply::ok().heldBack());
    auto *page = openPage(env, linkedStatus());
    QTRY_VERIFY(pageSwitch(env, "n_enabled"));
    env.tap(pageSwitch(env, "n_enabled"));
    QTRY_COMPARE(env.f.server.count("telegram_save"), 1);
    // Written into the shown record at once.
    QCOMPARE(page->state()->prefs().value("n_enabled"), QJsonValue(false));
    // The two switches must go off while the answer is still held, so they follow the local record
    // and not a reload.
    QVERIFY(!pageSwitch(env, "n_cards")->isEnabled());
    QVERIFY(!pageSwitch(env, "n_account")->isEnabled());
    env.f.server.releaseHeld();
    // With the master switch off, f_cards can still be used after the save, while n_cards stays
    // disabled.
    QTRY_VERIFY(pageSwitch(env, "f_cards")->isEnabled());
    QVERIFY(!pageSwitch(env, "n_cards")->isEnabled());
    // No toast for a switch: the callers give them.
    QCOMPARE(env.toast(), QString());
}

void TelegramSettingsTest::choicesSaveAndFailedSaveReloads()
{
    Env env;
    QVERIFY(env.ok);
    env.f.server.on("telegram_save", Reply::fail("nope", 500));
    auto *page = openPage(env, linkedStatus({{"chat", QJsonObject{{"clip_threshold", 0.5}}}}));
    QTRY_VERIFY(env.find("tgChoiceStrictness"));
    PillTabBar *bar = env.find<TelegramChoiceRow>("tgChoiceStrictness")->bar();
    QCOMPARE(bar->selected(), QStringLiteral("0.5"));
    QCOMPARE(env.find<TelegramChoiceRow>("tgChoiceLevel")->bar()->selected(), QStringLiteral("auto"));
    // The last pill: 95%.
    const QRectF last = bar->pillRects().last();
    // The pills are areas of one bar and not widgets of their own, so the click is aimed at the
    // middle of the last area.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, last.center().toPoint());
    QTRY_COMPARE(env.f.server.count("telegram_save"), 1);
    // The pill's value is text, but the save must send the number 0.95, under the action "bot" and
    // not "prefs".
    QCOMPARE(env.f.server.last("telegram_save").json(), (QJsonObject{{"action", "bot"}, {"clip_threshold", 0.95}}));
    QTRY_VERIFY(env.toastIsError());
    // A failed save makes the page load the status again. The server still holds 0.5, so the 0.95
    // picked on the page is replaced by it.
    QTRY_COMPARE(env.f.server.count("telegram_status"), 2);
    QTRY_COMPARE(page->state()->chat().value("clip_threshold"), QJsonValue(0.5));
}

void TelegramSettingsTest::scheduleCountLine_data()
{
    QTest::addColumn<int>("schedules");
    QTest::addColumn<QString>("line");
    QTest::newRow("none") << 0 << "";
    QTest::newRow("one") << 1 << "1 scheduled practice rule(s) active (edit them on the website).";
    QTest::newRow("three") << 3 << "3 scheduled practice rule(s) active (edit them on the website).";
}

// The line is built from the length of the schedules list alone; the records here hold nothing but
// an id.
void TelegramSettingsTest::scheduleCountLine()
{
    QFETCH(int, schedules);
    QFETCH(QString, line);
    Env env;
    QVERIFY(env.ok);
    QJsonArray list;
    for (int i = 0; i < schedules; ++i)
        list.append(QJsonObject{{"id", i + 1}});
    openPage(env, linkedStatus({{"schedules", list}}));
    // Must come before the label is looked up: during loading there is no label either, and the
    // row without schedules would pass too early.
    QTRY_VERIFY(env.find("tgConnected"));
    // With no schedules a missing label and an empty one are both accepted.
    auto *label = env.find<QLabel>("tgSchedCount");
    QCOMPARE(label ? label->text() : QString(), line);
}

void TelegramSettingsTest::openBot_data()
{
    QTest::addColumn<QJsonObject>("status");
    QTest::addColumn<QString>("opened");
    QTest::newRow("linking steps") << unlinkedStatus() << "https://t.example/QuoriveltaBot?start=web";
    QTest::newRow("linked") << linkedStatus() << "https://t.example/QuoriveltaBot?start=web";
    // The slash makes the name unusable, so no address can be built: the button drops the name
    // from its label and the tap opens nothing.
    QTest::newRow("name with a slash") << unlinkedStatus({{"bot_username", "a/../b"}}) << "";
}

void TelegramSettingsTest::openBot()
{
    QFETCH(QJsonObject, status);
    QFETCH(QString, opened);
    Env env;
    QVERIFY(env.ok);
    openPage(env, status);
    // The two views have a button each with its own name, so the status decides which one to wait
    // for and tap.
    const bool linked = status.value("linked").toBool();
    QTRY_VERIFY(env.find(linked ? "tgOpenBot" : "tgStepOpenBot"));
    if (!linked)
        QCOMPARE(env.find<AppButton>("tgStepOpenBot")->text(),
            opened.isEmpty() ? QStringLiteral("Open bot") : QStringLiteral("Open bot @QuoriveltaBot"));
    env.tap(linked ? "tgOpenBot" : "tgStepOpenBot");
    if (opened.isEmpty()) {
        // There is no event to wait for when nothing should happen. One pass of the event loop
        // lets work already queued by the tap run before the check.
        QCoreApplication::processEvents();
        QVERIFY(env.f.platform.launchedUrls().isEmpty());
    } else {
        QTRY_COMPARE(env.f.platform.launchedUrls(), QStringList{opened});
    }
}

void TelegramSettingsTest::disconnect_data()
{
    QTest::addColumn<bool>("withData");
    QTest::newRow("an answer with data: the toast") << true;
    QTest::newRow("no data: a reload without the toast") << false;
}

void TelegramSettingsTest::disconnect()
{
    QFETCH(bool, withData);
    Env env;
    QVERIFY(env.ok);
    // Both replies report success; they differ in whether any data comes with it, and only an
    // answer with data brings the toast.
    env.f.server.on("telegram_save", withData ? Reply::ok(QJsonObject{{"unlinked", true}})
                                              : Reply::json(QJsonObject{{"success", true}}));
    openPage(env, linkedStatus());
    QTRY_VERIFY(env.find("tgDisconnect"));
    env.tap("tgDisconnect");
    // The tap only raises a question. The unlink request goes out after it is confirmed.
    env.confirm(true);
    // The page reloads in both cases, so the second status request shows that the answer has been
    // handled before the toast is read.
    QTRY_COMPARE(env.f.server.count("telegram_status"), 2);
    QCOMPARE(env.f.server.last("telegram_save").json(), (QJsonObject{{"action", "unlink"}}));
    QCOMPARE(env.toast(), withData ? QStringLiteral("Disconnected") : QString());
}

void TelegramSettingsTest::sendTest_data()
{
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("error");
    QTest::newRow("sent") << QJsonObject{{"sent", true}} << "Test message sent" << false;
    // The request itself succeeds here. It is "sent" being false that makes the toast an error.
    QTest::newRow("blocked") << QJsonObject{{"sent", false}} << "You blocked the bot in Telegram, so messages cannot arrive."
                             << true;
}

void TelegramSettingsTest::sendTest()
{
    QFETCH(QJsonObject, answer);
    QFETCH(QString, toast);
    QFETCH(bool, error);
    Env env;
    QVERIFY(env.ok);
    env.f.server.on("telegram_save", Reply::ok(answer));
    openPage(env, linkedStatus());
    QTRY_VERIFY(env.find("tgSendTest"));
    env.tap("tgSendTest");
    QTRY_COMPARE(env.toast(), toast);
    QCOMPARE(env.toastIsError(), error);
    // Testing, unlinking and saving prefs share one endpoint, so the action in the body is what
    // tells them apart.
    QCOMPARE(env.f.server.last("telegram_save").json(), (QJsonObject{{"action", "test"}}));
}

QV_TEST(TelegramSettingsTest)
#include "telegram_settings_test.moc"
