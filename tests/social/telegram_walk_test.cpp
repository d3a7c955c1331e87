// A signed-in learner on a real X display against the fake server: the settings page, the bot
// linked by its code, the master switch off and on, the night-pill time set on the dial, a
// schedule for Monday and Friday added and paused, the Telegram page from the More page, and the
// home with its Telegram banner closed. Run by CTest on a virtual display (telegram_walk);
// skipped elsewhere. Screens: build/screens/telegram_walk_*_en.png.
#include "account/settings_fixture.h"
#include "api/telegram_links.h"
#include "shell/account_links.h"
#include "shell/app_theme.h"
#include "shell/main_shell.h"
#include "shell/more_page.h"
#include "shell/side_nav.h"
#include "social/social_pages.h"
#include "social/telegram_parts.h"
#include "support/qv_test.h"
#include "support/walk_window.h"
#include "ui/kit/menu_rows.h"
#include "ui/kit/row_switch.h"
#include "ui/kit/time_pickers.h"

#include <QJsonArray>
#include <QLineEdit>

using namespace settingstest;

namespace {

// The server's side of the link: unlinked until the code is verified, then the settings and
// schedules as the saves leave them.
struct BotServer {
    bool linked = false;
    QJsonObject prefs{{"n_enabled", true}, {"f_practice", true}, {"n_match_events", true}, {"n_streak", true},
        {"streak_time", "22:00"}, {"n_critical", false}};
    QJsonArray schedules;
    int nextId = 1;

    QJsonObject status() const
    {
        QJsonObject s{{"configured", true}, {"linked", linked}, {"bot_username", "QuoriveltaBot"}, {"connected_count", 12}};
        if (linked) {
            s.insert("chat", QJsonObject{{"username", "sara_learns"}, {"lang", "en"}});
            s.insert("prefs", prefs);
            s.insert("schedules", schedules);
        }
        return s;
    }
    void save(const QJsonObject &body)
    {
        const QString action = body.value("action").toString();
        if (action == "prefs") {
            const QJsonObject patch = body.value("prefs").toObject();
            for (auto it = patch.begin(); it != patch.end(); ++it)
                prefs.insert(it.key(), it.value());
        } else if (action == "schedule_save") {
            QJsonObject s = body;
            s.remove("action");
            if (!s.contains("id")) {
                s.insert("id", nextId++);
                schedules.append(s);
                return;
            }
            for (int i = 0; i < schedules.size(); ++i)
                if (schedules.at(i).toObject().value("id") == s.value("id"))
                    schedules.replace(i, s);
        }
    }
};

} // namespace

class TelegramWalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void learnerLinksTheBot();
};

void TelegramWalkTest::learnerLinksTheBot()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("runs on a virtual X display (CTest telegram_walk)");
    QGuiApplication::setPalette(buildAppTheme().palette);
    SettingsEnv env;
    QVERIFY(env.ok);
    setTelegramLinkPrefix(QStringLiteral("https://t.example/"));
    setTelegramChannelLink(QStringLiteral("https://t.example/quorivelta"));
    auto bot = std::make_shared<BotServer>();
    env.f.server.on("telegram_status", [bot](const qvtest::FakeApiServer::Request &) { return Reply::ok(bot->status()); });
    env.f.server.on("telegram_verify", [bot](const qvtest::FakeApiServer::Request &r) {
        bot->linked = r.json().value("code").toString() == QLatin1String("482913");
        return Reply::ok(QJsonObject{{"ok", bot->linked}});
    });
    env.f.server.on("telegram_save", [bot](const qvtest::FakeApiServer::Request &r) {
        bot->save(r.json());
        return Reply::ok();
    });
    env.f.server.on("categories", Reply::ok(QJsonArray{QJsonObject{{"id", 3}, {"slug", "grammar"}, {"name_en", "Grammar"}}}));
    env.root.reset();
    qvtest::WalkWindow walk(QStringLiteral("telegram_walk"), QSize(1000, 900));
    QVERIFY(walk.exposed);
    bindAccountShellLinks();
    QWidget *win = &walk.window;
    auto find = [win](const QString &name) { return accounttest::shown<QWidget>(win, name); };
    auto tapNamed = [&find](const QString &name) {
        accounttest::settleLayouts();
        // A control may turn on only once the answer it waits for has come (the add button
        // once the categories are there).
        QTRY_VERIFY2(find(name) && find(name)->isEnabled(), qPrintable(name));
        QWidget *w = find(name);
        scrollTo(w);
        accounttest::tap(w);
    };
    auto switchOf = [win](const QString &key) -> RowSwitch * {
        auto *row = accounttest::shown<TelegramSwitchRow>(win, "tgSwitch_" + key);
        return row ? row->switchButton() : nullptr;
    };
    auto tapSwitch = [&](const QString &key) {
        QTRY_VERIFY(switchOf(key) && switchOf(key)->isEnabled());
        scrollTo(switchOf(key));
        accounttest::tap(switchOf(key));
    };

    // The settings page and its Telegram card.
    walk.navigator->push(titledSettingsPage());
    QTRY_VERIFY(find("tgCodeField"));
    scrollTo(find("tgCodeField"));
    walk.snap("card_unlinked");
    auto *field = accounttest::shown<QLineEdit>(win, "tgCodeField");
    field->setFocus();
    accounttest::typeInto(field, QStringLiteral("482913"));
    tapNamed("tgVerify");
    QTRY_VERIFY(find("tgSettings"));
    scrollTo(find("tgConnected"));
    walk.snap("linked");

    // The master switch off and on.
    tapSwitch("n_enabled");
    QTRY_VERIFY(switchOf("n_match_events") && !switchOf("n_match_events")->isEnabled());
    QTRY_COMPARE(bot->prefs.value("n_enabled"), QJsonValue(false));
    walk.snap("master_off");
    tapSwitch("n_enabled");
    QTRY_VERIFY(switchOf("n_match_events") && switchOf("n_match_events")->isEnabled());
    QCOMPARE(bot->prefs.value("n_enabled"), QJsonValue(true));

    // The night-pill time on the dial: 21, then 30.
    QTRY_VERIFY(find("tgTime_streak_time"));
    scrollTo(find("tgTime_streak_time"));
    accounttest::tap(find("tgTime_streak_time")->findChild<QWidget *>("tgTimeBox"));
    HourDial *dial = nullptr;
    QTRY_VERIFY((dial = win->findChild<HourDial *>()));
    accounttest::settleLayouts();
    QTest::mouseClick(dial, Qt::LeftButton, Qt::NoModifier, dial->hourCentre(21).toPoint());
    QTRY_COMPARE(dial->unit(), HourDial::Unit::minutes);
    QTest::mouseClick(dial, Qt::LeftButton, Qt::NoModifier, dial->hourCentre(30).toPoint());
    walk.snap("time_dial");
    tapNamed("confirm");
    QTRY_COMPARE(bot->prefs.value("streak_time"), QJsonValue("21:30"));
    QTRY_VERIFY(find("tgTime_streak_time")
        && qobject_cast<TelegramTimeRow *>(find("tgTime_streak_time"))->time() == QLatin1String("21:30"));

    // A schedule for Monday and Friday, then paused.
    tapNamed("tgSchedAdd");
    QTRY_VERIFY(find("tgSchedEditor"));
    for (int day : {2, 3, 4, 6, 7})
        tapNamed(QStringLiteral("tgDay_%1").arg(day));
    QTRY_VERIFY(find("tgDay_7") && !qobject_cast<TelegramChip *>(find("tgDay_7"))->selected());
    scrollTo(find("tgSchedEditor"));
    walk.snap("schedule_editor");
    tapNamed("tgSchedSave");
    QTRY_VERIFY(find("tgSchedRow"));
    QCOMPARE(bot->schedules.size(), 1);
    QCOMPARE(bot->schedules.at(0).toObject().value("days"), QJsonValue(17));
    tapNamed("tgSchedToggle");
    QTRY_VERIFY(find("tgSchedRow") && !find("tgSchedRow")->property("active").toBool());
    QCOMPARE(bot->schedules.at(0).toObject().value("is_active"), QJsonValue(false));
    scrollTo(find("tgSchedRow"));
    walk.snap("schedule_paused");

    // The Telegram page from the More page.
    auto *more = new MorePage;
    walk.navigator->push(more);
    accounttest::settleLayouts();
    const QList<MenuRow *> rows = more->menuRows();
    QVERIFY(!rows.isEmpty());
    rows.last()->activate();
    QTRY_VERIFY(find("telegramSettingsPage"));
    QTRY_VERIFY(find("tgConnected"));
    walk.snap("telegram_page");

    // Home, and its banner closed (it read the status when the home was built, before the link).
    walk.navigator->popToFirst();
    auto *shell = qobject_cast<MainShell *>(walk.navigator->home());
    QVERIFY(shell);
    QTRY_VERIFY(find("tgBannerClose"));
    QTRY_VERIFY(find("tgBannerTitle"));
    walk.snap("home_banner");
    tapNamed("tgBannerClose");
    QTRY_VERIFY(!find("tgBannerCard"));
    QVERIFY(env.f.prefs().getInt("tg_banner_dismissed").has_value());
    walk.snap("banner_closed");
    QGuiApplication::setPalette(QPalette());
}

QV_TEST(TelegramWalkTest)
#include "telegram_walk_test.moc"
