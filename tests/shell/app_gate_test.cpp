/*
 * Checks how AppGate switches between the start gate and the onboarding flow as users sign in and
 * out, and when the signed-in start checks run. A scripted server answers the requests, sign-ins
 * go to the shared AppState, and the tests wait for the gate's content or its run counter to
 * change. Build code, notifier and the placement flag are global, so QuietServer puts them back
 * when a test ends. It has to exist before the gate does, because the gate asks for app_version
 * even for a guest.
 */
#include "core/core_fixture.h"
#include "lessons/lessons_pages.h"
#include "shell/app_gate.h"
#include "shell/app_root.h"
#include "shell/app_update.h"
#include "shell/gate_test_util.h"
#include "shell/onboarding_flow.h"
#include "shell/start_gate.h"
#include "support/qv_test.h"
#include "support/test_env.h"

#include <QLabel>

using coretest::Reply;

namespace {

// The build of the app without any update to tell about.
struct QuietServer {
    // Read by the member initialiser, before the constructor body replaces the global, so the
    // destructor has the old value to restore.
    int savedBuild = appBuildCode;
    explicit QuietServer(coretest::Fixture &f)
    {
        // Build 100 against a latest code of 100 leaves nothing newer to offer, so no update sheet
        // gets in the way of the gate. It is also the seen code the tests later expect in the
        // preferences.
        appBuildCode = 100;
        UpdateNotifier::instance().reset();
        f.server.on(QStringLiteral("app_version"), Reply::ok(QJsonObject{{QStringLiteral("latest_code"), 100}}));
        f.server.on(QStringLiteral("set_lang"), Reply::ok());
        f.server.on(QStringLiteral("set_onboarded"), Reply::ok());
    }
    // Restoring belongs in the destructor because a failing QVERIFY or QCOMPARE returns from the
    // slot early, and the changed globals would reach the next test.
    ~QuietServer()
    {
        appBuildCode = savedBuild;
        UpdateNotifier::instance().reset();
        openPlacementAfterOnboarding = false;
    }
};

} // namespace

class AppGateTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void needsOnboarding_data();
    void needsOnboarding();
    void startChecksOncePerSignIn();
    void onboardingInTheGate();
    void signOutDuringOnboarding();
    void placementAfterOnboarding();
    void requiredDialogFromTheGate();
};

// Any one of the marks is enough by itself: onboarded as true or 1, placement_taken, or the device
// preference. An explicit false counts the same as a missing field.
void AppGateTest::needsOnboarding_data()
{
    QTest::addColumn<QJsonObject>("extra");
    QTest::addColumn<bool>("devicePref");
    QTest::addColumn<bool>("needs");
    QTest::newRow("new user") << QJsonObject{} << false << true;
    QTest::newRow("record says onboarded") << QJsonObject{{"onboarded", true}} << false << false;
    QTest::newRow("onboarded as 1") << QJsonObject{{"onboarded", 1}} << false << false;
    QTest::newRow("onboarded false") << QJsonObject{{"onboarded", false}} << false << true;
    QTest::newRow("placement taken") << QJsonObject{{"placement_taken", true}} << false << false;
    QTest::newRow("device remembers") << QJsonObject{} << true << false;
}

void AppGateTest::needsOnboarding()
{
    QFETCH(QJsonObject, extra);
    QFETCH(bool, devicePref);
    QFETCH(bool, needs);
    coretest::Fixture f;
    QVERIFY(f.initState());
    AppState &s = AppState::instance();
    // Nobody is signed in yet, so there is no one to onboard and the answer is false.
    QCOMPARE(apitest::run(AppGate::needsOnboarding(s)).value, std::optional<bool>(false));
    // The key ends in the user id, so this mark speaks for user 9, who signs in below.
    if (devicePref)
        f.prefs().setBool(QStringLiteral("qv_onboarded_9"), true);
    gatetest::signIn(9, extra);
    QCOMPARE(apitest::run(AppGate::needsOnboarding(s)).value, std::optional<bool>(needs));
}

void AppGateTest::startChecksOncePerSignIn()
{
    coretest::Fixture f;
    QuietServer quiet(f);
    QVERIFY(f.initState());
    AppState &s = AppState::instance();
    AppGate gate;
    AppGateState *st = gate.state();
    // The version request goes out for a guest as well; it is separate from the start checks
    // counted by startCheckRuns.
    QTRY_COMPARE(f.server.count(QStringLiteral("app_version")), 1);
    // A guest never gets the start checks.
    QCoreApplication::processEvents();
    QCOMPARE(st->startCheckRuns(), 0);
    QVERIFY(qobject_cast<StartGate *>(gate.content()));

    gatetest::signIn(3, {{QStringLiteral("onboarded"), true}});
    QTRY_COMPARE(st->startCheckRuns(), 1);
    QVERIFY(st->started());
    // Font step and unread count change the same AppState without changing the user, and must not
    // set off a second run.
    s.setFontStep(4);
    s.setUnreadCount(2);
    QCOMPARE(st->startCheckRuns(), 1);
    // The checks set the seen code of what is new on the way.
    QTRY_COMPARE(f.prefs().getInt(updatekeys::whatsNewSeenCode()), std::optional<qint64>(100));

    // Signing out clears started within the call, hence no waiting here. Only then can the next
    // sign-in raise the count from 1 to 2.
    s.logoutToGuest();
    QVERIFY(!st->started());
    gatetest::signIn(4, {{QStringLiteral("onboarded"), true}});
    QTRY_COMPARE(st->startCheckRuns(), 2);
    QVERIFY(!st->onboarding());
}

void AppGateTest::onboardingInTheGate()
{
    coretest::Fixture f;
    QuietServer quiet(f);
    // The record used at sign-in lacks the onboarded mark and brings up the flow, while a fetched
    // record has it, so a refresh does not ask for onboarding again.
    f.server.on(QStringLiteral("me"), Reply::ok(gatetest::userRecord(6, {{QStringLiteral("onboarded"), true}})));
    setUiLanguage(QStringLiteral("de"));
    QVERIFY(f.initState());
    AppState &s = AppState::instance();
    s.markSetupDoneDevice();
    gatetest::signIn(6);
    AppRoot root(s);
    root.resize(520, 900);
    root.show();
    auto *gate = qobject_cast<AppGate *>(root.navigator()->home());
    QVERIFY(gate);
    OnboardingFlow *flow = nullptr;
    // The assignment sits inside the condition on purpose: QTRY_VERIFY evaluates it again and
    // again until the cast succeeds, and flow then holds the page on show.
    QTRY_VERIFY((flow = qobject_cast<OnboardingFlow *>(gate->content())));
    // The language was German before the gate came up; the flow is expected to begin in English by
    // itself.
    QTRY_COMPARE(s.uiLangCode(), QStringLiteral("en"));
    QCOMPARE(root.layoutDirection(), Qt::LeftToRight);

    // Persian turns the app right to left at once, and the flow speaks Persian.
    QTRY_VERIFY(flow->option(QStringLiteral("fa")));
    QTest::mouseClick(flow->option(QStringLiteral("fa")), Qt::LeftButton);
    QCOMPARE(s.uiLangCode(), QStringLiteral("fa"));
    QCOMPARE(root.layoutDirection(), Qt::RightToLeft);
    QCOMPARE(flow->layoutDirection(), Qt::RightToLeft);
    QTRY_COMPARE(apitest::withoutZwnj(flow->findChild<QWidget *>(QStringLiteral("onboardingPage0"))
                                          ->findChild<QLabel *>(QStringLiteral("title"))
                                          ->text()),
                 apitest::withoutZwnj(QStringLiteral("منو و برنامه به چه زبانی باشد؟")));
    // The direction is an application-wide setting that outlives this test's widgets.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);

    // Through to the end: the start gate is back with the shell, and the checks go on.
    flow->state()->next();
    flow->state()->next();
    flow->state()->pickLevel(QStringLiteral("A2"));
    flow->state()->next();
    // The gate has swapped its content, so flow must not be used from here on.
    QTRY_VERIFY(qobject_cast<StartGate *>(gate->content()));
    QCOMPARE(qobject_cast<StartGate *>(gate->content())->choice(), StartChoice::shell);
    QVERIFY(!gate->state()->onboarding());
    QCOMPARE(f.prefs().getBool(QStringLiteral("qv_onboarded_6")), std::optional<bool>(true));
    QTRY_COMPARE(f.prefs().getInt(updatekeys::whatsNewSeenCode()), std::optional<qint64>(100));
    // Still one run: the checks begun at sign-in waited for the flow and then went on, instead of
    // starting anew.
    QCOMPARE(gate->state()->startCheckRuns(), 1);
    setUiLanguage(QStringLiteral("en"));
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

void AppGateTest::signOutDuringOnboarding()
{
    coretest::Fixture f;
    QuietServer quiet(f);
    QVERIFY(f.initState());
    AppState &s = AppState::instance();
    AppGate gate;
    gatetest::signIn(8);
    QTRY_VERIFY(qobject_cast<OnboardingFlow *>(gate.content()));
    s.logoutToGuest();
    QVERIFY(qobject_cast<StartGate *>(gate.content()));
    // The next user was onboarded elsewhere: no flow for them.
    gatetest::signIn(9, {{QStringLiteral("onboarded"), true}});
    // The first run belongs to user 8, whose onboarding was cut short by the sign-out; user 9
    // makes it 2.
    QTRY_COMPARE(gate.state()->startCheckRuns(), 2);
    QVERIFY(qobject_cast<StartGate *>(gate.content()));
    QVERIFY(!gate.state()->onboarding());
}

void AppGateTest::placementAfterOnboarding()
{
    coretest::Fixture f;
    QuietServer quiet(f);
    // Only the server's record has placement_taken, not the one used at sign-in, so
    // placementTaken() at the end shows that the user was fetched again.
    f.server.on(QStringLiteral("me"), Reply::ok(gatetest::userRecord(6, {{QStringLiteral("placement_taken"), true}})));
    QVERIFY(f.initState());
    AppState &s = AppState::instance();
    gatetest::signIn(6, {{QStringLiteral("onboarded"), true}});
    Navigator nav;
    nav.setHome(new QWidget);
    nav.resize(400, 600);
    nav.show();
    setNavigatorKey(&nav);
    openPlacementAfterOnboarding = true;
    bool done = false;
    // The flag is passed as an argument, not captured: captures live in the lambda object, which
    // is gone after this statement, while parameters are kept in the coroutine's own frame.
    auto run = [](bool *d) -> QCoro::Task<void> {
        co_await runSignedInStartChecks(AppState::instance());
        *d = true;
    }(&done);
    // A QCoro task runs at once up to its first suspension, and the request flag is already taken
    // by then, so it cannot open the page a second time.
    QVERIFY(!openPlacementAfterOnboarding);
    QTRY_VERIFY(qobject_cast<PlacementPage *>(nav.top()));
    QVERIFY(!done);
    // Counted while the page is open, so the one extra request below is due to closing it.
    const int meBefore = f.server.count(QStringLiteral("me"));
    nav.pop();
    QTRY_VERIFY(done);
    QCOMPARE(f.server.count(QStringLiteral("me")), meBefore + 1);
    QVERIFY(s.user()->placementTaken());
    // nav is a local object, and the global key must not keep its address after the return.
    setNavigatorKey(nullptr);
}

void AppGateTest::requiredDialogFromTheGate()
{
    coretest::Fixture f;
    QuietServer quiet(f);
    // Offline, with a limit stored by an earlier start.
    f.server.on(QStringLiteral("app_version"), Reply::drop());
    // 140 is above build 100, and with the request dropped this stored limit alone brings up the
    // dialog.
    f.prefs().setInt(updatekeys::minCode(), 140);
    QVERIFY(f.initState());
    AppRoot root(AppState::instance());
    root.resize(520, 800);
    root.show();
    QTRY_VERIFY(gatetest::overlayNamed(&root, QStringLiteral("qvUpdateRequired")));
    QCOMPARE(gatetest::overlaysNamed(&root, QStringLiteral("qvUpdateRequired")), 1);
    // Nothing lifts the block in this test, so the dialog has to be ended by hand before root goes
    // away.
    for (ModalOverlay *o : ModalOverlay::openOn(&root))
        o->finish();
}

QV_TEST(AppGateTest)
#include "app_gate_test.moc"
