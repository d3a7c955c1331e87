/*
 * Drives the Telegram settings card against a scripted server and checks what it shows and what it
 * sends. A test scripts the answers, shows the card, waits for its first answers, taps widgets
 * found by object name, and then compares the toast, the widgets and the last request body. The
 * number of telegram_status requests tells whether the card reloaded: the first load makes it 1
 * and each reload adds one. Topics, the time dial hook and the app lifecycle live outside the
 * card, so tests reset or replace them.
 */
#include "core/app_lifecycle.h"
#include "duels/duels_pages.h"
#include "social/social_pages.h"
#include "social/telegram_parts.h"
#include "telegram_fixture.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/row_switch.h"

#include <QComboBox>
#include <QLineEdit>

using namespace tgtest;

namespace {

// The settings card over a scripted telegram_status (the same answer for every load).
TelegramLinkPage *openCard(Env &env, const QJsonObject &status)
{
    env.f.server.on("telegram_status", Reply::ok(status));
    // The answer is scripted before this line because showing the card starts its first load.
    auto *card = env.show(new TelegramLinkPage);
    // Both first answers in, so no rebuild comes under the test's taps.
    if (!QTest::qWaitFor([card] {
            // A failed status load counts as an answer too, so the wait also ends for a card that
            // shows its retry line. Topics and status are separate requests and may come in either
            // order.
            return card->state()->categoriesAnswered() && (card->state()->status() || card->state()->loadFailed());
        }))
        QTest::qFail("the card's first answers did not come", __FILE__, __LINE__);
    // qFail records the failure but does not leave the function, so the card is returned even
    // then. QVERIFY would not compile here, as it returns without a value.
    return card;
}

// Looks the row up anew on each call, because a rebuild of the card can replace the widgets and a
// kept pointer would then dangle. The result is null while the row is not there, so tests first
// wait for it with QTRY_VERIFY and only then use it.
RowSwitch *switchOf(Env &env, const QString &key)
{
    auto *row = env.find<TelegramSwitchRow>("tgSwitch_" + key);
    return row ? row->switchButton() : nullptr;
}

// The body of the newest telegram_save. Wait until the request count has risen before calling it,
// or it may still be the previous save.
QJsonObject lastSave(Env &env) { return env.f.server.last("telegram_save").json(); }

} // namespace

class TelegramLinkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before every data row, not just once per test. Without it topics loaded by
    // an earlier row could remain, and cardStates, which expects exactly one categories request,
    // would depend on the order of the tests.
    void init() { resetGameCategories(); }
    void cardStates_data();
    void cardStates();
    void failedFirstLoadOffersARetry();
    void codeField();
    void verifyOutcomes_data();
    void verifyOutcomes();
    void masterOffDisablesAtOnce();
    void failedSwitchIsUndoneByTheReload();
    void connectedLine_data();
    void connectedLine();
    void stepButtonWithoutABot_data();
    void stepButtonWithoutABot();
    void chips_data();
    void chips();
    void chipSavesTheChoice();
    void timesOpenAndSave();
    void returnToTheApp_data();
    void returnToTheApp();
    void oneTap_data();
    void oneTap();
    void sendTestAndDisconnect();
    void schedulesList_data();
    void schedulesList();
    void scheduleEditor();
    void scheduleSaves_data();
    void scheduleSaves();
    void pauseAndDelete();
};

void TelegramLinkTest::cardStates_data()
{
    QTest::addColumn<QJsonObject>("status");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("openBot");
    // Two linked answers with one part missing each. The card then shows none of the three main
    // sections but still offers the button that opens the bot.
    QJsonObject noChat = linkedStatus();
    noChat.remove("chat");
    QJsonObject noPrefs = linkedStatus();
    noPrefs.remove("prefs");
    QTest::newRow("not configured") << QJsonObject{{"configured", false}} << "tgUnavailable" << false;
    QTest::newRow("configured, not linked") << unlinkedStatus() << "tgLinkingSteps" << false;
    QTest::newRow("linked") << linkedStatus() << "tgSettings" << true;
    // An empty name equals none of the names cardStates() loops over, so all three sections are
    // expected to be absent.
    QTest::newRow("linked without chat") << noChat << "" << true;
    QTest::newRow("linked without prefs") << noPrefs << "" << true;
    // A bot name with a slash is not accepted for a link: the settings stay, only the button goes.
    QTest::newRow("linked, bot name with a slash") << linkedStatus({{"bot_username", "a/b"}}) << "tgSettings" << false;
}

void TelegramLinkTest::cardStates()
{
    QFETCH(QJsonObject, status);
    QFETCH(QString, shown);
    QFETCH(bool, openBot);
    Env env;
    QVERIFY(env.ok);
    // The answer is held back so that the loading state lasts until releaseHeld(); otherwise it
    // could be over before the check.
    env.f.server.on("telegram_status", Reply::ok(status).heldBack());
    env.show(new TelegramLinkPage);
    // No status yet: the small progress indicator.
    QTRY_COMPARE(env.f.server.count("telegram_status"), 1);
    QVERIFY(env.find("tgLoading"));
    env.f.server.releaseHeld();
    QTRY_VERIFY(!env.find("tgLoading"));
    for (const QString name : {"tgUnavailable", "tgLinkingSteps", "tgSettings"})
        QCOMPARE(env.find(name) != nullptr, name == shown);
    QCOMPARE(env.find("tgOpenBot") != nullptr, openBot);
    // The settings' topics are asked for once: wait for that request, then for every answer.
    QTRY_COMPARE(env.f.server.count("categories"), 1);
    // QTRY_COMPARE stops at the first match and would miss a second request coming later. So
    // everything is delivered first and the count is compared once more.
    QVERIFY(env.f.server.waitDelivered());
    QCOMPARE(env.f.server.count("categories"), 1);
}

void TelegramLinkTest::failedFirstLoadOffersARetry()
{
    Env env;
    QVERIFY(env.ok);
    // The queued answer is used up by the first load; the standing one below then serves the
    // retry.
    env.f.server.enqueue("telegram_status", Reply::fail("broken", 500));
    env.f.server.on("telegram_status", Reply::ok(unlinkedStatus()));
    env.show(new TelegramLinkPage);
    QTRY_VERIFY(env.find("tgRetryLine"));
    QVERIFY(!env.find("tgLoading"));
    QTRY_VERIFY(env.toastIsError());
    env.tap("tgRetry");
    QTRY_VERIFY(env.find("tgLinkingSteps"));
    // The retry line has to go once a status is there, not stay beside the linking steps.
    QVERIFY(!env.find("tgRetryLine"));
}

void TelegramLinkTest::codeField()
{
    Env env;
    QVERIFY(env.ok);
    openCard(env, unlinkedStatus());
    QTRY_VERIFY(env.find("tgCodeField"));
    auto *field = env.find<QLineEdit>("tgCodeField");
    auto *verify = env.find<AppButton>("tgVerify");
    QVERIFY(!verify->isEnabled());
    QTest::keyClicks(field, "12345");
    // Five digits are one too few, so the button is still disabled.
    QVERIFY(!env.find<AppButton>("tgVerify")->isEnabled());
    // Typing goes on from 12345: the 6 completes the code and the 7 is dropped, which leaves
    // 123456.
    QTest::keyClicks(field, "67");
    QCOMPARE(field->text(), QStringLiteral("123456"));
    QVERIFY(env.find<AppButton>("tgVerify")->isEnabled());
    // Letters are not taken.
    field->clear();
    QTest::keyClicks(field, "12a");
    QCOMPARE(field->text(), QStringLiteral("12"));
}

void TelegramLinkTest::verifyOutcomes_data()
{
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("error");
    QTest::addColumn<QString>("fieldAfter");
    // The expected field text is empty here and is not compared, since the code field gives way to
    // the linked settings.
    QTest::newRow("ok") << QJsonObject{{"ok", true}} << "Telegram connected ✅" << false << "";
    // A refusal is a successful request whose body says ok: false; the error value in it picks the
    // message. The typed code stays in the field.
    QTest::newRow("too many") << QJsonObject{{"ok", false}, {"error", "too_many"}}
                              << "Too many attempts. Try again in 15 minutes." << true << "654321";
    QTest::newRow("wrong code") << QJsonObject{{"ok", false}, {"error", "bad_code"}}
                                << "Wrong or expired code. Tap “New code” in the bot." << true << "654321";
}

void TelegramLinkTest::verifyOutcomes()
{
    QFETCH(QJsonObject, answer);
    QFETCH(QString, toast);
    QFETCH(bool, error);
    QFETCH(QString, fieldAfter);
    Env env;
    QVERIFY(env.ok);
    // The first load finds the account unlinked and any later one finds it linked, so the settings
    // can only appear through a reload. openCard() does not fit here, as it scripts one answer for
    // all loads.
    env.f.server.enqueue("telegram_status", Reply::ok(unlinkedStatus()));
    env.f.server.on("telegram_status", Reply::ok(linkedStatus()));
    env.f.server.on("telegram_verify", Reply::ok(answer));
    auto *card = env.show(new TelegramLinkPage);
    // Waits for the topics as well, so that no rebuild replaces the code field during typing.
    QTRY_VERIFY(card->state()->categoriesAnswered() && env.find("tgCodeField"));
    QTest::keyClicks(env.find<QLineEdit>("tgCodeField"), "654321");
    env.tap("tgVerify");
    QTRY_COMPARE(env.toast(), toast);
    QCOMPARE(env.toastIsError(), error);
    QCOMPARE(env.f.server.last("telegram_verify").json(), (QJsonObject{{"code", "654321"}}));
    if (!error) {
        // The reload turns the card into its linked state.
        QTRY_VERIFY(env.find("tgSettings"));
        QCOMPARE(env.f.server.count("telegram_status"), 2);
    } else {
        QCOMPARE(env.find<QLineEdit>("tgCodeField")->text(), fieldAfter);
        // A refused code causes no reload: the count stays at the one first load.
        QCOMPARE(env.f.server.count("telegram_status"), 1);
        // The button comes back after the refusal, so the same or another code can be sent.
        QTRY_VERIFY(env.find<AppButton>("tgVerify")->isEnabled());
    }
}

void TelegramLinkTest::masterOffDisablesAtOnce()
{
    Env env;
    QVERIFY(env.ok);
    // Held back so that the card can be checked between the tap and the server's answer.
    env.f.server.on("telegram_save", Reply::ok().heldBack());
    openCard(env, linkedStatus());
    QTRY_VERIFY(switchOf(env, "n_enabled"));
    QVERIFY(switchOf(env, "n_match_events")->isEnabled());
    env.tap(switchOf(env, "n_enabled"));
    QTRY_COMPARE(env.f.server.count("telegram_save"), 1);
    // Only the switch that changed is sent, not the whole set of preferences.
    QCOMPARE(lastSave(env), (QJsonObject{{"action", "prefs"}, {"prefs", QJsonObject{{"n_enabled", false}}}}));
    // Before the server answers: master off, the notification and reminder switches disabled.
    QVERIFY(!switchOf(env, "n_enabled")->isChecked());
    for (const char *key : {"n_match_events", "n_social", "n_streak", "n_critical", "n_digest_daily"})
        QVERIFY2(!switchOf(env, key)->isEnabled(), key);
    env.f.server.releaseHeld();
    // The feature switches stay usable once the save is through.
    QTRY_VERIFY(switchOf(env, "f_practice")->isEnabled());
    // The save is over by now, so this switch is disabled because the master is off and not
    // because a save is running.
    QVERIFY(!switchOf(env, "n_match_events")->isEnabled());
    // The time rows are never disabled.
    QVERIFY(env.find("tgTime_streak_time")->isEnabled());
}

void TelegramLinkTest::failedSwitchIsUndoneByTheReload()
{
    Env env;
    QVERIFY(env.ok);
    env.f.server.on("telegram_save", Reply::fail("nope", 500));
    openCard(env, linkedStatus());
    QTRY_VERIFY(switchOf(env, "f_mistakes"));
    QVERIFY(!switchOf(env, "f_mistakes")->isChecked());
    env.tap(switchOf(env, "f_mistakes"));
    // The second request is the reload that follows the failed save.
    QTRY_COMPARE(env.f.server.count("telegram_status"), 2);
    // The row is looked up three times and checked for null first, because it may be missing for a
    // moment while the card is rebuilt. The server's status never changed, so the reload brings
    // the switch back to off and it can be tapped again.
    QTRY_VERIFY(switchOf(env, "f_mistakes") && !switchOf(env, "f_mistakes")->isChecked()
        && switchOf(env, "f_mistakes")->isEnabled());
    QVERIFY(env.toastIsError());
}

void TelegramLinkTest::connectedLine_data()
{
    QTest::addColumn<QJsonObject>("chat");
    QTest::addColumn<QString>("name");
    // The user name wins over the first name and gets an @ in front; with neither, the plain word
    // Telegram is shown.
    QTest::newRow("user name") << QJsonObject{{"username", "sara_learns"}, {"first_name", "Sara"}} << "@sara_learns";
    QTest::newRow("first name") << QJsonObject{{"first_name", "Sara"}} << "Sara";
    QTest::newRow("neither") << QJsonObject{} << "Telegram";
}

void TelegramLinkTest::connectedLine()
{
    QFETCH(QJsonObject, chat);
    QFETCH(QString, name);
    // Persian runs right to left, so a line that merely followed the interface language would fail
    // the direction check below.
    Env env("fa");
    QVERIFY(env.ok);
    openCard(env, linkedStatus({{"chat", chat}}));
    QTRY_VERIFY(env.find("tgConnected"));
    QCOMPARE(env.find<QLabel>("tgConnectedName")->text(), name);
    // Left to right even in the Persian interface.
    QCOMPARE(env.find("tgConnected")->layoutDirection(), Qt::LeftToRight);
    QVERIFY(!env.find("tgBlocked"));
}

void TelegramLinkTest::stepButtonWithoutABot_data()
{
    QTest::addColumn<QJsonValue>("name");
    QTest::addColumn<QString>("label");
    QTest::newRow("a bot") << QJsonValue("QuoriveltaBot") << "Open the bot @QuoriveltaBot";
    // Undefined stands for a status without the key; the test then leaves bot_username out.
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << "Open the bot";
    QTest::newRow("with a slash") << QJsonValue("../evil") << "Open the bot";
}

void TelegramLinkTest::stepButtonWithoutABot()
{
    QFETCH(QJsonValue, name);
    QFETCH(QString, label);
    Env env;
    QVERIFY(env.ok);
    QJsonObject status = unlinkedStatus();
    // The fixture's own bot name is removed first, so the row alone decides whether there is one.
    status.remove("bot_username");
    if (!name.isUndefined())
        status.insert("bot_username", name);
    openCard(env, status);
    QTRY_VERIFY(env.find("tgStepOpenBot"));
    QCOMPARE(env.find<AppButton>("tgStepOpenBot")->text(), label);
    env.tap("tgStepOpenBot");
    // Only a label with an @ stands for an accepted bot name. In the other rows the button is
    // there but a tap opens nothing.
    if (label.contains('@'))
        QTRY_COMPARE(env.f.platform.launchedUrls(), QStringList{"https://t.example/QuoriveltaBot?start=web"});
    else {
        // Gives a wrongly started launch the chance to show up before the list is checked for
        // being empty.
        QCoreApplication::processEvents();
        QVERIFY(env.f.platform.launchedUrls().isEmpty());
    }
}

void TelegramLinkTest::chips_data()
{
    QTest::addColumn<QJsonObject>("chat");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("strictness");
    // An empty chat falls back to Persian, the automatic level and the automatic strictness.
    QTest::newRow("defaults") << QJsonObject{} << "fa" << "auto" << "auto";
    // The threshold is a number in the status but a text as a chip value: 0.5 has to match the
    // chip "0.5", whose label is 50%.
    QTest::newRow("0.5 selects 50%") << QJsonObject{{"lang", "de"}, {"practice_level", "A2"}, {"clip_threshold", 0.5}}
                                     << "de" << "A2" << "0.5";
    // No chip stands for 0.7. None is selected then, rather than the nearest one.
    QTest::newRow("0.7 selects none") << QJsonObject{{"clip_threshold", 0.7}} << "fa" << "auto" << "";
}

void TelegramLinkTest::chips()
{
    QFETCH(QJsonObject, chat);
    QFETCH(QString, lang);
    QFETCH(QString, level);
    QFETCH(QString, strictness);
    Env env;
    QVERIFY(env.ok);
    openCard(env, linkedStatus({{"chat", chat}}));
    QTRY_VERIFY(env.find("tgChipsLang"));
    QCOMPARE(env.find<TelegramChipGroup>("tgChipsLang")->selectedValue(), lang);
    QCOMPARE(env.find<TelegramChipGroup>("tgChipsLevel")->selectedValue(), level);
    QCOMPARE(env.find<TelegramChipGroup>("tgChipsStrictness")->selectedValue(), strictness);
    // site_level B1 names the automatic level.
    QCOMPARE(env.find<TelegramChipGroup>("tgChipsLevel")->chipFor("auto")->label(), QStringLiteral("Auto (B1)"));
    QCOMPARE(env.find<TelegramChipGroup>("tgChipsStrictness")->chipFor("0.5")->label(), QStringLiteral("50%"));
}

void TelegramLinkTest::chipSavesTheChoice()
{
    Env env;
    QVERIFY(env.ok);
    env.f.server.on("telegram_save", Reply::ok().heldBack());
    // The level starts at A2 so that a later tap on the automatic chip is a real change.
    TelegramLinkPage *card = openCard(env, linkedStatus({{"chat", QJsonObject{{"practice_level", "A2"}}}}));
    QTRY_VERIFY(env.find("tgChipsStrictness"));
    env.tap(env.find<TelegramChipGroup>("tgChipsStrictness")->chipFor("0.85"));
    QTRY_COMPARE(env.f.server.count("telegram_save"), 1);
    // The chip's value is the text "0.85", yet it is saved as a number.
    QCOMPARE(lastSave(env), (QJsonObject{{"action", "bot"}, {"clip_threshold", 0.85}}));
    // The new choice shows at once, while the server's answer is still held back.
    QCOMPARE(env.find<TelegramChipGroup>("tgChipsStrictness")->selectedValue(), QStringLiteral("0.85"));
    // No chip reacts while the save runs.
    env.tap(env.find<TelegramChipGroup>("tgChipsLevel")->chipFor("auto"));
    // Lets any request from the tap arrive before counting. The count stays at 1, so the tap was
    // ignored and not put off until later.
    QVERIFY(env.f.server.waitDelivered());
    QCOMPARE(env.f.server.count("telegram_save"), 1);
    env.f.server.releaseHeld();
    // The same tap works only after the state is no longer busy, which is why the test waits for
    // it here.
    QTRY_VERIFY(!card->state()->busy());
    env.tap(env.find<TelegramChipGroup>("tgChipsLevel")->chipFor("auto"));
    QTRY_COMPARE(env.f.server.count("telegram_save"), 2);
    // The automatic level has no value of its own in the save: it is sent as null, which clears
    // the stored level.
    QCOMPARE(lastSave(env), (QJsonObject{{"action", "bot"}, {"practice_level", QJsonValue::Null}}));
}

void TelegramLinkTest::timesOpenAndSave()
{
    Env env;
    QVERIFY(env.ok);
    QTime asked;
    QString help;
    // Takes the place of the dial: notes the time and help text it was opened with and answers
    // 07:05 at once, so no overlay has to be operated.
    setTimeDialHook([&](QPointer<QWidget>, QTime initial, TimeDialOptions options) -> QCoro::Task<std::optional<QTime>> {
        asked = initial;
        help = options.help;
        co_return QTime(7, 5);
    });
    QJsonObject status = linkedStatus();
    QJsonObject prefs = status.value("prefs").toObject();
    // An hour and minute without leading zeros must still be read: "7:5" reaches the dial as 07:05
    // and goes back to the server as "07:05".
    prefs.insert("streak_time", "7:5");
    // toObject() gave a copy, so the changed preferences have to be put back into the status.
    status.insert("prefs", prefs);
    openCard(env, status);
    QTRY_VERIFY(env.find("tgTime_streak_time"));
    // The tap goes to the time box inside the row, not to the row itself.
    env.tap(env.find("tgTime_streak_time")->findChild<QWidget *>("tgTimeBox"));
    QTRY_COMPARE(env.f.server.count("telegram_save"), 1);
    QCOMPARE(asked, QTime(7, 5));
    QCOMPARE(help, QStringLiteral("Night pill time"));
    QCOMPARE(lastSave(env), (QJsonObject{{"action", "prefs"}, {"prefs", QJsonObject{{"streak_time", "07:05"}}}}));
}

void TelegramLinkTest::returnToTheApp_data()
{
    QTest::addColumn<bool>("linked");
    QTest::newRow("linked: no reload") << true;
    QTest::newRow("not linked: one reload per return") << false;
}

void TelegramLinkTest::returnToTheApp()
{
    QFETCH(bool, linked);
    Env env;
    QVERIFY(env.ok);
    openCard(env, linked ? linkedStatus() : unlinkedStatus());
    QTRY_VERIFY(env.find(linked ? "tgSettings" : "tgLinkingSteps"));
    AppLifecycle &life = AppLifecycle::instance();
    // Two full rounds of leaving and coming back, to tell one reload per return from a single
    // reload overall.
    for (int i = 0; i < 2; ++i) {
        life.setState(AppLifecycle::State::paused);
        life.setState(AppLifecycle::State::resumed);
    }
    if (linked) {
        // All requests are given time to arrive first; otherwise a late reload would go unnoticed.
        QVERIFY(env.f.server.waitDelivered());
        QCOMPARE(env.f.server.count("telegram_status"), 1);
    } else {
        // One first load and two returns make three.
        QTRY_COMPARE(env.f.server.count("telegram_status"), 3);
    }
    // The lifecycle object is shared by the whole process. It is handed back to the platform here
    // so that the states set above do not carry over into later tests.
    life.followPlatform();
}

void TelegramLinkTest::oneTap_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("opened");
    QTest::newRow("https address") << "https://t.example/QuoriveltaBot?start=tok123"
                                   << "https://t.example/QuoriveltaBot?start=tok123";
    // Only an https address from the server is opened. For another scheme, for plain http and for
    // a failed request, the card opens the bot's ordinary start link instead.
    QTest::newRow("another scheme") << "tg://resolve?domain=x" << "https://t.example/QuoriveltaBot?start=web";
    QTest::newRow("plain http") << "http://evil.example/" << "https://t.example/QuoriveltaBot?start=web";
    // An empty url stands for a failed request here.
    QTest::newRow("failed request") << "" << "https://t.example/QuoriveltaBot?start=web";
}

void TelegramLinkTest::oneTap()
{
    QFETCH(QString, url);
    QFETCH(QString, opened);
    Env env;
    QVERIFY(env.ok);
    env.f.server.on("telegram_connect_start",
        url.isEmpty() ? Reply::fail("down", 500) : Reply::ok(QJsonObject{{"url", url}}));
    openCard(env, unlinkedStatus());
    QTRY_VERIFY(env.find("tgOneTap"));
    env.tap("tgOneTap");
    QTRY_COMPARE(env.f.platform.launchedUrls(), QStringList{opened});
    QCOMPARE(env.f.server.last("telegram_connect_start").method, QByteArray("POST"));
    // No message either way.
    QCOMPARE(env.toast(), QString());
}

void TelegramLinkTest::sendTestAndDisconnect()
{
    Env env;
    QVERIFY(env.ok);
    // Sending a test and disconnecting both go through telegram_save and differ only in their
    // action. The test message needs sent: true in the answer to count as sent.
    env.f.server.on("telegram_save", [](const qvtest::FakeApiServer::Request &r) {
        const QString action = r.json().value("action").toString();
        if (action == "test")
            return Reply::ok(QJsonObject{{"sent", true}});
        return Reply::ok();
    });
    openCard(env, linkedStatus());
    QTRY_VERIFY(env.find("tgSendTest"));
    env.tap("tgSendTest");
    QTRY_COMPARE(env.toast(), QStringLiteral("Test message sent"));
    QVERIFY(!env.toastIsError());
    // The buttons are disabled while a save runs, so a tap right after the toast could be lost.
    QTRY_VERIFY(env.find<AppButton>("tgDisconnect")->isEnabled());
    env.tap("tgDisconnect");
    env.confirm(false);
    QVERIFY(env.f.server.waitDelivered());
    // Declining the question sends nothing: the one save counted here is the test message.
    QCOMPARE(env.f.server.count("telegram_save"), 1);
    env.tap("tgDisconnect");
    env.confirm(true);
    QTRY_COMPARE(env.toast(), QStringLiteral("Telegram disconnected"));
    QCOMPARE(lastSave(env), (QJsonObject{{"action", "unlink"}}));
    // A confirmed disconnect reloads the status, so the card shows what the server now holds.
    QTRY_COMPARE(env.f.server.count("telegram_status"), 2);
}

void TelegramLinkTest::schedulesList_data()
{
    QTest::addColumn<QJsonArray>("schedules");
    QTest::addColumn<QJsonValue>("max");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("details");
    QTest::addColumn<bool>("addButton");
    // Category 3 is the one topic the test serves, so the title is "Grammar · B1". The mask 127
    // has all seven bits set and reads as "Every day".
    const QJsonObject a{{"id", 1}, {"category_id", 3}, {"level", "B1"}, {"days", 127}, {"send_time", "09:00"},
        {"q_count", 5}, {"is_active", 1}};
    // Each gap has its own fallback: the unknown category 99 reads as "Mixed", the missing level
    // as "Same as bot", and the missing is_active as paused. The mask 17 is 1 + 16, Monday and
    // Friday.
    const QJsonObject b{{"id", 2}, {"category_id", 99}, {"days", 17}, {"send_time", "18:30"}, {"q_count", 10}};
    QTest::newRow("none") << QJsonArray{} << QJsonValue(QJsonValue::Undefined) << QStringList{} << QStringList{} << true;
    QTest::newRow("two") << QJsonArray{a, b} << QJsonValue(QJsonValue::Undefined)
                         << QStringList{"Grammar · B1", "Mixed · Same as bot"}
                         << QStringList{"Every day · 09:00 · ×5", "Mon, Fri · 18:30 · ×10 · paused"} << true;
    // Without max_schedules the limit is five, so the fifth schedule removes the add button.
    QTest::newRow("five, no maximum") << QJsonArray{a, a, a, a, a} << QJsonValue(QJsonValue::Undefined)
                                      << QStringList(5, "Grammar · B1") << QStringList(5, "Every day · 09:00 · ×5") << false;
    // With a maximum of eight the same five schedules leave room, and the button stays.
    QTest::newRow("five of eight") << QJsonArray{a, a, a, a, a} << QJsonValue(8) << QStringList(5, "Grammar · B1")
                                   << QStringList(5, "Every day · 09:00 · ×5") << true;
}

void TelegramLinkTest::schedulesList()
{
    QFETCH(QJsonArray, schedules);
    QFETCH(QJsonValue, max);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, details);
    QFETCH(bool, addButton);
    Env env;
    QVERIFY(env.ok);
    env.f.server.on("categories", Reply::ok(QJsonArray{QJsonObject{{"id", 3}, {"slug", "grammar"}, {"name_en", "Grammar"}}}));
    QJsonObject status = linkedStatus({{"schedules", schedules}});
    if (!max.isUndefined())
        status.insert("max_schedules", max);
    TelegramLinkPage *card = openCard(env, status);
    QTRY_VERIFY(env.find("tgSchedules"));
    // The titles need the topic names, so the topics must be in before the texts are read.
    QTRY_COMPARE(card->state()->categories().size(), 1);
    QStringList shownTitles, shownDetails;
    for (ClampedText *c : env.find("tgSchedules")->findChildren<ClampedText *>("tgSchedTitle"))
        shownTitles << c->text();
    for (ClampedText *c : env.find("tgSchedules")->findChildren<ClampedText *>("tgSchedDetail"))
        shownDetails << plain(c->text());
    QCOMPARE(shownTitles, titles);
    QCOMPARE(shownDetails, details);
    QCOMPARE(env.find("tgSchedNone") != nullptr, schedules.isEmpty());
    QCOMPARE(env.find("tgSchedAdd") != nullptr, addButton);
    // The limit message takes the place of the add button; exactly one of the two is shown.
    QCOMPARE(env.find("tgSchedMax") != nullptr, !addButton);
    if (!addButton)
        QCOMPARE(env.find<QLabel>("tgSchedMax")->text(), QStringLiteral("You reached the schedule limit"));
}

void TelegramLinkTest::scheduleEditor()
{
    Env env;
    QVERIFY(env.ok);
    env.f.server.on("categories", Reply::ok(QJsonArray{QJsonObject{{"id", 3}, {"slug", "grammar"}, {"name_en", "Grammar"}},
        QJsonObject{{"id", 4}, {"slug", "dictation"}, {"name_en", "Dictation"}},
        QJsonObject{{"id", 5}, {"slug", "shadowing"}, {"name_en", "Shadowing"}}}));
    TelegramLinkPage *card = openCard(env, linkedStatus());
    QTRY_COMPARE(card->state()->categories().size(), 3);
    QTRY_VERIFY(env.find("tgSchedAdd"));
    env.tap("tgSchedAdd");
    QTRY_VERIFY(env.find("tgSchedEditor"));
    auto *topic = env.find<QComboBox>("tgSchedTopic");
    // Three topics are served but only Grammar is offered beside Mixed: dictation and shadowing
    // are left out of the list.
    QCOMPARE(topic->count(), 2);
    QCOMPARE(topic->itemText(0), QStringLiteral("Mixed"));
    QCOMPARE(topic->itemText(1), QStringLiteral("Grammar"));
    // A new schedule starts with five questions.
    QCOMPARE(env.find<TelegramChipGroup>("tgSchedCount")->selectedValue(), QStringLiteral("5"));
    QStringList counts;
    for (TelegramChip *c : env.find<TelegramChipGroup>("tgSchedCount")->chips())
        counts << c->label();
    QCOMPARE(counts, (QStringList{"1", "3", "5", "10", "15", "20"}));
    // Clearing every day: the warning and a disabled Save; any day again removes both.
    for (int day = 1; day <= 7; ++day)
        env.tap(env.find(QStringLiteral("tgDay_%1").arg(day)));
    // A new schedule starts with all seven days chosen and each tap turns one off, so the seven
    // taps leave none.
    QTRY_VERIFY(env.find("tgSchedPickDay"));
    QVERIFY(!env.find<AppButton>("tgSchedSave")->isEnabled());
    // Friday is tapped before Monday; the order does not matter, as each tap changes its own day
    // only.
    env.tap(env.find("tgDay_5"));
    env.tap(env.find("tgDay_1"));
    QTRY_VERIFY(!env.find("tgSchedPickDay"));
    QVERIFY(env.find<AppButton>("tgSchedSave")->isEnabled());
    QVERIFY(env.find<TelegramChip>("tgDay_1")->selected());
    QVERIFY(!env.find<TelegramChip>("tgDay_2")->selected());
    env.tap("tgSchedCancel");
    QTRY_VERIFY(!env.find("tgSchedEditor"));
    // Cancelling throws the edits away without a request.
    QCOMPARE(env.f.server.count("telegram_save"), 0);
}

void TelegramLinkTest::scheduleSaves_data()
{
    QTest::addColumn<bool>("existing");
    QTest::newRow("new: without id") << false;
    QTest::newRow("edited: with its id") << true;
}

void TelegramLinkTest::scheduleSaves()
{
    QFETCH(bool, existing);
    Env env;
    QVERIFY(env.ok);
    // The hook answers 18:45 for both rows, which differs from the stored 09:00, so the saved time
    // must come from the dial.
    setTimeDialHook([](QPointer<QWidget>, QTime, TimeDialOptions) -> QCoro::Task<std::optional<QTime>> {
        co_return QTime(18, 45);
    });
    // This schedule has no level key, which is what sets the two expected bodies apart.
    const QJsonObject stored{{"id", 41}, {"category_id", 0}, {"days", 127}, {"send_time", "09:00"}, {"q_count", 5},
        {"is_active", true}};
    openCard(env, linkedStatus({{"schedules", existing ? QJsonArray{stored} : QJsonArray{}}}));
    QTRY_VERIFY(env.find(existing ? "tgSchedEdit" : "tgSchedAdd"));
    env.tap(existing ? "tgSchedEdit" : "tgSchedAdd");
    QTRY_VERIFY(env.find("tgSchedEditor"));
    // Monday and Friday only.
    for (int day : {2, 3, 4, 6, 7})
        env.tap(env.find(QStringLiteral("tgDay_%1").arg(day)));
    // Day n stands for the bit 2^(n-1). Both rows begin with 127, and the five taps take away 2 +
    // 4 + 8 + 32 + 64 = 110, which leaves 17.
    env.tap("tgSchedTime");
    // The dial's answer comes through a coroutine, so the box is polled until it shows the new
    // time; saving earlier could send the old one.
    QTRY_COMPARE(env.find<TelegramTimeBox>("tgSchedTime")->time(), QStringLiteral("18:45"));
    env.tap(env.find<TelegramChipGroup>("tgSchedCount")->chipFor("10"));
    env.tap("tgSchedSave");
    QTRY_COMPARE(env.toast(), QStringLiteral("Saved"));
    // A new schedule carries an explicit null level and no id. The comparison is of the whole
    // object, so a missing key fails as well as an extra one.
    QJsonObject expected{{"action", "schedule_save"}, {"category_id", 0}, {"level", QJsonValue::Null}, {"days", 17},
        {"send_time", "18:45"}, {"q_count", 10}, {"is_active", true}};
    // Every key the edited map holds: the stored schedule had no level.
    if (existing) {
        expected.insert("id", 41);
        expected.remove("level");
    }
    QCOMPARE(lastSave(env), expected);
    QTRY_VERIFY(!env.find("tgSchedEditor"));
    // The first load and the reload after the save.
    QTRY_COMPARE(env.f.server.count("telegram_status"), 2);
}

void TelegramLinkTest::pauseAndDelete()
{
    Env env;
    QVERIFY(env.ok);
    const QJsonObject stored{{"id", 41}, {"category_id", 0}, {"days", 17}, {"send_time", "09:00"}, {"q_count", 5},
        {"is_active", 1}};
    openCard(env, linkedStatus({{"schedules", QJsonArray{stored}}}));
    QTRY_VERIFY(env.find("tgSchedToggle"));
    // The number 1 counts as active, just as true does.
    QVERIFY(env.find("tgSchedRow")->property("active").toBool());
    env.tap("tgSchedToggle");
    QTRY_COMPARE(env.f.server.count("telegram_save"), 1);
    // Pausing sends the whole stored schedule back with is_active changed from 1 to false, through
    // the same action as the editor. The other keys must come back unchanged.
    QJsonObject paused = stored;
    paused.insert("is_active", false);
    paused.insert("action", "schedule_save");
    QCOMPARE(lastSave(env), paused);
    QTRY_COMPARE(env.f.server.count("telegram_status"), 2);
    // Waits until the save and its reload are over and the buttons react again, before deleting.
    QTRY_VERIFY(env.find<AppButton>("tgSendTest")->isEnabled());
    env.tap("tgSchedDelete");
    env.confirm(true);
    QTRY_COMPARE(env.f.server.count("telegram_save"), 2);
    // Deleting needs only the id, and is sent after the question is confirmed.
    QCOMPARE(lastSave(env), (QJsonObject{{"action", "schedule_delete"}, {"id", 41}}));
    // One first load, one reload after the pause and one after the deletion.
    QTRY_COMPARE(env.f.server.count("telegram_status"), 3);
}

QV_TEST(TelegramLinkTest)
#include "telegram_link_test.moc"
