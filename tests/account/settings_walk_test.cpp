// A signed-in learner on a real X display against the fake server: the settings from the side
// navigation, a new daily goal, the review reminder off and on and its hour from the dial, the
// progress picture shared, a new name, the questions page with the tour replayed, and a sign-out
// with answers that cannot be sent, after confirming. Run by CTest on a virtual display
// (settings_walk); skipped elsewhere. Screens: build/screens/settings_walk_*_en.png.
#include "account/review_reminders.h"
#include "state/offline_sync.h"
#include "settings_fixture.h"
#include "shell/account_links.h"
#include "shell/app_theme.h"
#include "support/walk_window.h"
#include "shell/guided_tour.h"
#include "shell/main_shell.h"
#include "shell/side_nav.h"
#include "support/qv_test.h"
#include "support/test_env.h"

#include <QLineEdit>

using namespace settingstest;

class SettingsWalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void learnerWalksThroughTheSettings();

private:
    void snap(const QString &step);
    QWidget *m_window = nullptr;
    int m_shot = 0;
};

void SettingsWalkTest::snap(const QString &step)
{
    accounttest::settleLayouts();
    qvtest::saveScreenshot(m_window,
        QStringLiteral("settings_walk_%1_%2").arg(++m_shot, 2, 10, QLatin1Char('0')).arg(step), QStringLiteral("en"),
        m_window->size());
}

void SettingsWalkTest::learnerWalksThroughTheSettings()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("runs on a virtual X display (CTest settings_walk)");
    QGuiApplication::setPalette(buildAppTheme().palette);
    SettingsEnv env(QStringLiteral("en"), userRecord({{"daily_goal_xp", 20}}));
    QVERIFY(env.ok);
    // The shell as the app shows it once signed in: the navigator with the main shell at home and
    // the tour's layer over it.
    env.root.reset();
    qvtest::WalkWindow walk(QStringLiteral("settings_walk"), QSize(1000, 900));
    QVERIFY(walk.exposed);
    bindAccountShellLinks();
    new TourHost(walk.navigator, &walk.window);
    m_window = &walk.window;
    QWidget *win = &walk.window;
    auto find = [win](const QString &name) { return accounttest::shown<QWidget>(win, name); };
    auto tapNamed = [&find](const QString &name) {
        accounttest::settleLayouts();
        QWidget *w = find(name);
        QVERIFY2(w && w->isEnabled(), qPrintable(name));
        accounttest::tap(w);
    };
    env.f.server.on("set_daily_goal", Reply::ok(QJsonObject{}));
    env.f.server.on("me", Reply::ok(userRecord({{"daily_goal_xp", 50}})));
    env.f.server.on("review_prefs", [](const qvtest::FakeApiServer::Request &r) {
        if (r.method == "GET")
            return Reply::ok(QJsonObject{{"srs_on", 1}, {"srs_hour", 18}, {"weekly_email", 0}});
        return Reply::ok(QJsonObject{});
    });
    env.f.server.on("update_profile", [](const qvtest::FakeApiServer::Request &r) {
        return Reply::ok(userRecord({{"name", r.json().value("name")}, {"daily_goal_xp", 50}}));
    });
    // Two answers wait in the queue and the server takes none of them.
    env.state().bindOfflineHooks();
    OfflineSync &sync = OfflineSync::instance();
    const QString row = sync.openQueueEntry(QStringLiteral("quiz"));
    sync.appendAnswer(row, QJsonObject{{"question_id", 5}, {"text", "x"}});
    sync.appendAnswer(row, QJsonObject{{"question_id", 6}, {"text", "y"}});
    sync.closeQueueEntry(row);
    env.state().refreshPendingCount();
    QTRY_COMPARE(env.state().pendingAnswers(), 2);

    // The side navigation leads to the settings.
    auto *shell = qobject_cast<MainShell *>(walk.navigator->home());
    QVERIFY(shell);
    shell->openDrawer();
    QTRY_VERIFY(shell->drawer());
    snap("drawer");
    QAbstractButton *settingsRow = nullptr;
    QTRY_VERIFY((settingsRow = shell->drawer()->findChild<QAbstractButton *>("row_wn_nav_settings")));
    accounttest::tap(settingsRow);
    QTRY_VERIFY(accounttest::shown<SettingsPage>(win, "settingsPage"));
    QTRY_VERIFY(find("reminderRow"));
    snap("settings");

    // A new daily goal.
    scrollTo(find("goalChip50"));
    tapNamed("goalChip50");
    QTRY_COMPARE(env.f.server.count("set_daily_goal"), 1);
    QTRY_VERIFY(find("goalChip50") && find("goalChip50")->property("selected").toBool());
    snap("daily_goal");

    // The reminder off (the hour row goes) and on again, then its hour from the dial.
    scrollTo(find("reminderSwitch"));
    tapNamed("reminderSwitch");
    QTRY_VERIFY(!find("reminderHourRow"));
    QTRY_VERIFY(find("reminderSwitch"));
    tapNamed("reminderSwitch");
    QTRY_VERIFY(find("reminderHourRow"));
    tapNamed("reminderHourRow");
    HourDial *dial = nullptr;
    QTRY_VERIFY((dial = win->findChild<HourDial *>()));
    accounttest::settleLayouts();
    QTest::mouseClick(dial, Qt::LeftButton, Qt::NoModifier, dial->hourCentre(7).toPoint());
    snap("hour_dial");
    tapNamed("confirm");
    QTRY_VERIFY(find("reminderHourRow") && find("reminderHourRow")->property("subtitle").toString() == "07:00");
    // The row shows the new hour before its save reaches the server (a slow build shows it).
    auto reviewPosts = [&env] {
        QList<QJsonObject> posts;
        for (const auto &r : env.f.server.requests("review_prefs"))
            if (r.method == "POST")
                posts << r.json();
        return posts;
    };
    QTRY_COMPARE(reviewPosts(), (QList<QJsonObject>{{{"srs_on", 0}}, {{"srs_on", 1}}, {{"srs_hour", 7}}}));

    // The progress picture.
    tapNamed("rowShareProgress");
    QTRY_VERIFY(find("shareGo"));
    snap("share_dialog");
    tapNamed("shareGo");
    QTRY_COMPARE(env.f.platform.shared().size(), 1);
    QTRY_VERIFY(!find("shareCard"));

    // A new name.
    QLineEdit *name = accounttest::shown<QLineEdit>(win, "accountName");
    QVERIFY(name);
    scrollTo(name);
    name->setFocus();
    name->selectAll();
    accounttest::typeInto(name, QStringLiteral("Sara Khan"));
    tapNamed("accountSaveName");
    QTRY_COMPARE(env.f.server.count("update_profile"), 1);
    // The header is built again for the new record: between the two, no name label is shown.
    QTRY_VERIFY([&] {
        const QLabel *header = accounttest::shown<QLabel>(win, "headerName");
        return header && header->text() == QStringLiteral("Sara Khan");
    }());
    snap("renamed");

    // The questions page and the tour from its first step.
    scrollTo(find("rowFaq"));
    tapNamed("rowFaq");
    QTRY_VERIFY(find("faqPage"));
    tapNamed("faq_offline");
    QTRY_VERIFY(find("faq_offline") && find("faq_offline")->property("expanded").toBool());
    snap("faq");
    tapNamed("faqTour");
    QTRY_VERIFY(win->findChild<TourOverlay *>() && win->findChild<TourOverlay *>()->isVisible());
    snap("tour");
    closeTour();
    QTRY_VERIFY(!win->findChild<TourOverlay *>() || !win->findChild<TourOverlay *>()->isVisible());

    // Sign-out with the answers that cannot be sent: asked first, then signed out.
    navigatorKey()->popToFirst();
    auto *titled = titledSettingsPage();
    navigatorKey()->push(titled);
    QTRY_VERIFY(find("rowLogout"));
    scrollTo(find("rowLogout"));
    tapNamed("rowLogout");
    QTRY_VERIFY(find("confirm"));
    QVERIFY(accounttest::showsText(win, textFor("logout_pending_body", {{"n", 2}})));
    snap("sign_out_confirm");
    tapNamed("confirm");
    QTRY_VERIFY(!env.state().user());
    QTRY_COMPARE(navigatorKey()->depth(), 1);
    snap("signed_out");
    env.state().hooks() = {};
    QGuiApplication::setPalette(QPalette());
}

QV_TEST(SettingsWalkTest)
#include "settings_walk_test.moc"
