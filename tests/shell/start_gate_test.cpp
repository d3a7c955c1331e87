/*
 * Checks which screen the app starts on: the language chooser, the first-run setup or the main
 * shell. The choice is tested as a plain function of the app state and again through the gate
 * widget, which must show the matching page and follow later changes. The other tests cover the
 * chooser while a choice is running or has failed, and the login prompt for a guest over the
 * limit. Preferences go in before initState, markers and hooks after it.
 */
#include "api/api_errors.h"
#include "core/core_fixture.h"
#include "offline/offline_packs_page.h"
#include "shell/gate_test_util.h"
#include "shell/learn_lang_chooser_page.h"
#include "shell/main_shell.h"
#include "shell/start_gate.h"
#include "support/qv_test.h"
#include "support/test_latch.h"
#include "support/test_env.h"
#include "ui/kit/sign_in_gates.h"
#include "ui/texts/text_lookup.h"

#include <QCoroSignal>
#include <QLabel>
#include <stdexcept>

using coretest::Reply;

class StartGateTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void choice_data();
    void choice();
    void setupFinishesIntoTheShell();
    void shellIsKeptAcrossStateChanges();
    void guestChoiceMovesToTheShell();
    void secondTapIsIgnored();
    void failedChoiceReenablesTheCards();
    void limitPromptNeedsANavigator();
    void screenshots();
};

// The rows follow the order of the decision. With a user and a token, an explicit "not chosen"
// leads to the chooser; otherwise one of the three markers is enough for the shell, and none means
// setup. Without a token the guest language alone decides.
void StartGateTest::choice_data()
{
    QTest::addColumn<bool>("user");
    QTest::addColumn<bool>("token");
    QTest::addColumn<QString>("chosen"); // "absent", "true" or "false"
    QTest::addColumn<QString>("guestLang");
    QTest::addColumn<bool>("deviceMarker");
    QTest::addColumn<bool>("dbMarker");
    QTest::addColumn<bool>("anyPack");
    QTest::addColumn<int>("expected");
    const int chooser = int(StartChoice::chooser), setup = int(StartChoice::setup), shell = int(StartChoice::shell);
    // All three markers are set here, and the chooser still wins, so the missing language choice
    // is looked at before them.
    QTest::newRow("not chosen") << true << true << "false" << "" << true << true << true << chooser;
    // A record without the key counts as chosen; only an explicit false asks for the language
    // again.
    QTest::newRow("no chosen key, no marker") << true << true << "absent" << "" << false << false << false << setup;
    QTest::newRow("chosen, no marker") << true << true << "true" << "" << false << false << false << setup;
    QTest::newRow("device marker") << true << true << "absent" << "" << true << false << false << shell;
    QTest::newRow("database marker") << true << true << "true" << "" << false << true << false << shell;
    QTest::newRow("any pack") << true << true << "true" << "" << false << false << true << shell;
    // A record alone does not make a signed-in user. Without a token the guest rules apply, so the
    // chooser comes from the missing guest language, and the next row reaches the shell through
    // "tr".
    QTest::newRow("record without token, no guest language") << true << false << "false" << "" << false << false << false << chooser;
    QTest::newRow("record without token, guest language") << true << false << "true" << "tr" << false << false << false << shell;
    QTest::newRow("guest first start") << false << false << "absent" << "" << false << false << false << chooser;
    QTest::newRow("guest with language never sees the setup") << false << false << "absent" << "en" << false << false << false << shell;
}

// Prepares the state from the row, then asks both chooseStartScreen and a new gate. Comparing the
// two separately tells a wrong decision from a gate that shows the wrong page.
void StartGateTest::choice()
{
    QFETCH(bool, user);
    QFETCH(bool, token);
    QFETCH(QString, chosen);
    QFETCH(QString, guestLang);
    QFETCH(bool, deviceMarker);
    QFETCH(bool, dbMarker);
    QFETCH(bool, anyPack);
    QFETCH(int, expected);
    coretest::Fixture f;
    // The preference has to exist before initState, which reads the saved guest language into the
    // app state.
    if (!guestLang.isEmpty())
        f.prefs().setString(QStringLiteral("guest_learn_lang"), guestLang);
    QVERIFY(f.initState());
    AppState &s = AppState::instance();
    if (deviceMarker)
        s.markSetupDoneDevice();
    // This marker lives in the database, so it can be written only once initState has opened it.
    // The device marker is kept apart from it.
    if (dbMarker)
        setMeta(QStringLiteral("setup_done"), QStringLiteral("1"));
    s.hooks().hasAnyPack = [anyPack] { return anyPack; };
    if (user) {
        QJsonObject extra;
        if (chosen != QLatin1String("absent"))
            extra.insert(QStringLiteral("learn_lang_chosen"), chosen == QLatin1String("true"));
        if (token)
            ApiClient::instance().setToken(QStringLiteral("tok"));
        s.setUserAndNotify(gatetest::userRecord(5, extra));
    }
    QCOMPARE(int(chooseStartScreen(s)), expected);

    StartGate gate;
    QCOMPARE(int(gate.choice()), expected);
    switch (StartChoice(expected)) {
    case StartChoice::chooser:
        QVERIFY(qobject_cast<LearnLangChooserPage *>(gate.screen()));
        break;
    case StartChoice::setup: {
        auto *page = qobject_cast<OfflinePacksPage *>(gate.screen());
        QVERIFY(page);
        // The setup uses the same page as the offline packs, so the first-run flag is what tells
        // the two uses apart.
        QVERIFY(page->firstRun());
        break;
    }
    case StartChoice::shell:
        QVERIFY(qobject_cast<MainShell *>(gate.screen()));
        break;
    }
}

// Finishing the setup writes both markers, one in the current language's database and one for the
// device. The second half shows why both are needed.
void StartGateTest::setupFinishesIntoTheShell()
{
    coretest::Fixture f;
    f.server.on(QStringLiteral("set_learn_lang"), Reply::ok());
    QVERIFY(f.initState());
    AppState &s = AppState::instance();
    gatetest::signIn(5);
    StartGate gate;
    QCOMPARE(gate.choice(), StartChoice::setup);
    gate.finishFirstRunSetup();
    QCOMPARE(gate.choice(), StartChoice::shell);
    QVERIFY(qobject_cast<MainShell *>(gate.screen()));
    QCOMPARE(getMeta(QStringLiteral("setup_done")), std::optional<QString>(QStringLiteral("1")));
    QVERIFY(s.setupDoneDevice());

    // Another learned language has its own database without the marker; the device marker holds.
    QVERIFY(apitest::runVoid(s.setLearnLang(LearnLang::tr, true)).done);
    QCOMPARE(s.currentLearnLang(), LearnLang::tr);
    QCOMPARE(getMeta(QStringLiteral("setup_done")), std::nullopt);
    QCOMPARE(gate.choice(), StartChoice::shell);
}

// The gate listens to every state change, but it must replace its screen only when the choice
// differs. Rebuilding the shell for a new font size would throw away the learner's open tab and
// pages.
void StartGateTest::shellIsKeptAcrossStateChanges()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    AppState &s = AppState::instance();
    s.markSetupDoneDevice();
    gatetest::signIn(5);
    StartGate gate;
    QPointer<QWidget> shell = gate.screen();
    // The counter catches a shell that was rebuilt at the same address, which the pointer
    // comparison alone would miss.
    const int built = gate.screensBuilt();
    s.setFontStep(4);
    s.setUnreadCount(3);
    setUiLanguage(QStringLiteral("de"));
    QCOMPARE(gate.screen(), shell.data());
    QCOMPARE(gate.screensBuilt(), built);
    // Signing out leads to the guest rules: the learned language stays as the guest's.
    s.logoutToGuest();
    QCOMPARE(gate.choice(), StartChoice::shell);
    QCOMPARE(gate.screen(), shell.data());
}

// Walks a guest from the chooser to the shell with a real click. The choice must end up both in
// the running state and in the preferences, or the next start would ask again.
void StartGateTest::guestChoiceMovesToTheShell()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    StartGate gate;
    gate.resize(480, 720);
    gate.show();
    auto *chooser = qobject_cast<LearnLangChooserPage *>(gate.screen());
    QVERIFY(chooser);
    QWidget *card = chooser->card(LearnLang::en);
    QVERIFY(card);
    QTest::mouseClick(card, Qt::LeftButton);
    QTRY_COMPARE(gate.choice(), StartChoice::shell);
    QCOMPARE(AppState::instance().guestLearnLang(), std::optional<LearnLang>(LearnLang::en));
    QCOMPARE(f.prefs().getString(QStringLiteral("guest_learn_lang")), std::optional<QString>(QStringLiteral("en")));
}

// Holds the first choice open halfway and tries to start a second, through the disabled card and
// through the code behind it. Just one install may run, and the first language must win.
void StartGateTest::secondTapIsIgnored()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    AppState &s = AppState::instance();
    // The guest's starter content is held back until the test lets it go.
    qvtest::TestLatch release;
    int installs = 0;
    // The coroutine refers to local variables of the test, so the latch has to be opened and the
    // choice finished before the test returns.
    s.hooks().installStarterPack = [&release, &installs]() -> QCoro::Task<void> {
        ++installs;
        co_await release.opened();
    };
    LearnLangChooserPage page;
    page.resize(480, 720);
    page.show();
    QTest::mouseClick(page.card(LearnLang::zh), Qt::LeftButton);
    QCOMPARE(page.state()->applying(), std::optional<LearnLang>(LearnLang::zh));
    // The card is looked up on each try, since the page may rebuild its cards when the choice
    // starts.
    QTRY_VERIFY(page.card(LearnLang::zh) && page.card(LearnLang::zh)->findChild<QWidget *>(QStringLiteral("applying")));
    for (LearnLang lang : allLearnLangs())
        QVERIFY(!page.card(lang)->isEnabled());
    QTRY_COMPARE(installs, 1);
    QTest::mouseClick(page.card(LearnLang::tr), Qt::LeftButton);
    // Calls choose directly, past the disabled card. It must return at once although the first
    // choice is still held back, so the method has a guard of its own.
    QVERIFY(apitest::runVoid(page.state()->choose(LearnLang::tr, &page)).done);
    QCOMPARE(page.state()->applying(), std::optional<LearnLang>(LearnLang::zh));
    QCOMPARE(installs, 1);
    release.open();
    QTRY_COMPARE(s.guestLearnLang(), std::optional<LearnLang>(LearnLang::zh));
    QCOMPARE(installs, 1);
}

// A failed install must leave the page usable: one generic message, no language marked as being
// applied, and cards that can be pressed again.
void StartGateTest::failedChoiceReenablesTheCards()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    AppState &s = AppState::instance();
    // The co_return is never reached, but it makes the lambda a coroutine. The exception is then
    // stored in the task and appears where the task is awaited, as with a real install.
    s.hooks().installStarterPack = []() -> QCoro::Task<void> {
        throw std::runtime_error("disk full");
        co_return;
    };
    QStringList shown;
    setErrorToastPresenter([&shown](QWidget *, const QString &text) { shown << text; });
    LearnLangChooserPage page;
    page.resize(480, 720);
    page.show();
    QTest::mouseClick(page.card(LearnLang::de), Qt::LeftButton);
    QTRY_COMPARE(shown.size(), 1);
    // The presenter writes into a local list, so it is removed as soon as the one message has
    // arrived.
    setErrorToastPresenter({});
    // The learner sees the general text, not the "disk full" of the exception.
    QCOMPARE(shown.first(), textFor(QStringLiteral("error_generic")));
    QCOMPARE(page.state()->applying(), std::nullopt);
    QTRY_VERIFY(page.card(LearnLang::de) && page.card(LearnLang::de)->isEnabled());
    QVERIFY(!page.card(LearnLang::de)->findChild<QWidget *>(QStringLiteral("applying")));
    // The learner can try again.
    s.hooks().installStarterPack = {};
    QTRY_VERIFY(page.card(LearnLang::de)->isVisible());
    QTest::mouseClick(page.card(LearnLang::de), Qt::LeftButton);
    QTRY_COMPARE(page.state()->applying(), std::optional<LearnLang>(LearnLang::de));
}

// Sends the same refused request twice, first without a navigator and then with one. The prompt
// needs a navigator to appear on, so the first request must pass quietly and the second must show
// it.
void StartGateTest::limitPromptNeedsANavigator()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    setNavigatorKey(nullptr);
    // A guest over the daily limit: the server says so through the client.
    f.server.on(QStringLiteral("quiz_start"), Reply::fail(QStringLiteral("limit"), 403, QStringLiteral("guest_limit_reached")));
    StartGate gate;
    installLimitPromptHook();
    // The refusal comes back as an exception and is swallowed here, because the test is about the
    // prompt and not about the error. The lambda captures nothing, so the coroutine can outlive
    // it.
    QVERIFY(apitest::runVoid([]() -> QCoro::Task<void> {
        try {
            co_await ApiClient::instance().post(QStringLiteral("quiz_start"));
        } catch (...) {
        }
    }()).done);
    QVERIFY(!loginPromptShowing());

    Navigator nav;
    nav.resize(480, 720);
    nav.show();
    setNavigatorKey(&nav);
    QVERIFY(apitest::runVoid([]() -> QCoro::Task<void> {
        try {
            co_await ApiClient::instance().post(QStringLiteral("quiz_start"));
        } catch (...) {
        }
    }()).done);
    QTRY_VERIFY(gatetest::overlayNamed(&nav, QStringLiteral("qvLoginPrompt")));
    // Closes the prompt and waits for the flag to clear, so that no later test finds a prompt
    // still showing.
    gatetest::overlayNamed(&nav, QStringLiteral("qvLoginPrompt"))->finish();
    QTRY_VERIFY(!loginPromptShowing());
    // The navigator is a local variable, so the global key must let go of it before it is
    // destroyed.
    setNavigatorKey(nullptr);
}

// Draws the chooser in Persian and in English and checks that each picture was really written to
// disk; what it looks like is not compared.
void StartGateTest::screenshots()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    for (const QString &lang : {QStringLiteral("fa"), QStringLiteral("en")}) {
        setUiLanguage(lang);
        LearnLangChooserPage page;
        QVERIFY(QFile::exists(qvtest::saveScreenshot(&page, QStringLiteral("learn_lang_chooser"), lang, QSize(560, 760))));
    }
}

QV_TEST(StartGateTest)
#include "start_gate_test.moc"
