/*
 * Tests the sign-in that opens a site address in the browser and then polls app_login_handoff
 * until a user, an error, a cancel or the deadline ends the wait. The address and the polls carry
 * the same state value, which ties the browser's visit to the waiting app. The tests press the
 * page's button through AuthEnv, except the deadline test, which runs browserSignIn() without a
 * page. Queued and standing answers of the fake server decide how a wait ends, and its request
 * count shows how many polls were sent. The poll timing is shared by all tests and has to be set
 * before the sign-in starts.
 */
#include "account/account_fixture.h"
#include "state/client_error.h"

#include <QRegularExpression>
#include <engine/channel_names.h>

using accounttest::AuthEnv;
using accounttest::Reply;
using accounttest::showsText;
using accounttest::signInAnswer;

// The sign-in through the site in the browser, with the poll rhythm shortened and the platform's
// URL launcher played by the fake platform.
class BrowserSignInTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after each test and each data row, also when a check has failed. Without it the
    // shortened times would leak into the next test; browserThatCannotOpen, for one, sets none of
    // its own.
    void cleanup() { browserSignInTiming() = {}; }
    void pendingThenTokenSignsInAndCloses();
    void unreachablePollsGoOn();
    void serverErrorEndsTheWait();
    void cancelEndsAfterTheCurrentStep_data();
    void cancelEndsAfterTheCurrentStep();
    void deadlineEndsWithoutAnswer();
    void browserThatCannotOpen();
};

namespace {
const QRegularExpression &handOffAddress()
{
    // The state has to be exactly 32 lowercase hex digits, which is 128 bits, and the $ lets
    // nothing follow it in the address.
    static const QRegularExpression re(QStringLiteral("/app-signin\\?state=([0-9a-f]{32})$"));
    return re;
}
} // namespace

void BrowserSignInTest::pendingThenTokenSignsInAndCloses()
{
    AuthEnv env;
    QVERIFY(env.ok);
    // The first value is the pause between polls and the third the limit for the whole wait. Polls
    // 20 ms apart keep the test quick, while 10 seconds leave ample room for three of them.
    browserSignInTiming()
        = { std::chrono::milliseconds(20), std::chrono::milliseconds(2000), std::chrono::milliseconds(10000) };
    // Queued answers are used up in order: two polls hear "pending" and the third gets the user
    // and the token.
    env.f.server.enqueue(QStringLiteral("app_login_handoff"), Reply::ok(QJsonObject { { "pending", true } }));
    env.f.server.enqueue(QStringLiteral("app_login_handoff"), Reply::ok(QJsonObject { { "pending", true } }));
    env.f.server.enqueue(QStringLiteral("app_login_handoff"), Reply::ok(signInAnswer(9, QStringLiteral("t9"))));
    env.press(QStringLiteral("appleSignIn"));
    // Waiting: the notice and Cancel, the button itself off.
    QVERIFY(env.state()->waitingForBrowser);
    QVERIFY(showsText(env.page, AuthPageState::browserNotice()));
    QVERIFY(env.find(QStringLiteral("authCancelBrowser")));
    QVERIFY(!env.find(QStringLiteral("appleSignIn"))->isEnabled());

    QTRY_VERIFY(AppState::instance().isSignedIn());
    QCOMPARE(AppState::instance().user()->id(), 9);
    // env.page turns null once the page is gone. That may come later than the sign-in itself, so
    // it is waited for as well.
    QTRY_VERIFY(!env.page);
    // Counted after the page has closed: one poll per queued answer, and none after the token
    // came.
    QCOMPARE(env.f.server.count(QStringLiteral("app_login_handoff")), 3);
    const QJsonObject poll = env.f.server.last(QStringLiteral("app_login_handoff")).json();
    QCOMPARE(poll.value(QLatin1String("action")).toString(), QStringLiteral("poll"));
    // The test cannot know the state beforehand, so it takes it from the last poll and compares
    // the opened address and the other polls with it.
    const QString state = poll.value(QLatin1String("state")).toString();
    QCOMPARE(env.f.platform.launchedUrls().size(), qsizetype(1));
    const QString opened = env.f.platform.launchedUrls().first();
    QCOMPARE(opened, env.f.server.rootUrl() + QStringLiteral("/app-signin?state=") + state);
    QVERIFY2(handOffAddress().match(opened).hasMatch(), qPrintable(opened));
    // Every poll carried the same state.
    for (const auto &r : env.f.server.requests(QStringLiteral("app_login_handoff")))
        QCOMPARE(r.json().value(QLatin1String("state")).toString(), state);
}

void BrowserSignInTest::unreachablePollsGoOn()
{
    AuthEnv env;
    QVERIFY(env.ok);
    browserSignInTiming()
        = { std::chrono::milliseconds(20), std::chrono::milliseconds(2000), std::chrono::milliseconds(10000) };
    // Each broken connection is tried once more by the client; both fail.
    for (int i = 0; i < 4; ++i)
        env.f.server.enqueue(QStringLiteral("app_login_handoff"), Reply::drop());
    // Four drops cover two polls of two tries each. The fifth request is the third poll and brings
    // the token, hence the count of 5 below.
    env.f.server.enqueue(QStringLiteral("app_login_handoff"), Reply::ok(signInAnswer()));
    env.press(QStringLiteral("appleSignIn"));
    QTRY_VERIFY(AppState::instance().isSignedIn());
    QCOMPARE(env.f.server.count(QStringLiteral("app_login_handoff")), 5);
}

void BrowserSignInTest::serverErrorEndsTheWait()
{
    AuthEnv env;
    QVERIFY(env.ok);
    browserSignInTiming()
        = { std::chrono::milliseconds(20), std::chrono::milliseconds(2000), std::chrono::milliseconds(10000) };
    env.f.server.enqueue(QStringLiteral("app_login_handoff"), Reply::ok(QJsonObject { { "pending", true } }));
    // The queued answer goes first and this standing one takes over when the queue is empty: poll
    // one hears "pending", poll two gets the 500.
    env.f.server.on(QStringLiteral("app_login_handoff"), Reply::fail(QStringLiteral("the hand-off broke"), 500));
    env.press(QStringLiteral("appleSignIn"));
    QVERIFY(env.settle());
    QCOMPARE(env.state()->errorText, QStringLiteral("the hand-off broke"));
    QVERIFY(showsText(env.page, QStringLiteral("the hand-off broke")));
    // The failure reaches the form as text alone; no error code is kept that could bring up one of
    // the form's special notices.
    QVERIFY(env.state()->errorCode.isEmpty());
    QVERIFY(env.state()->notice.isEmpty() && !env.state()->waitingForBrowser);
    QVERIFY(!env.find(QStringLiteral("authCancelBrowser")));
    // Unlike a dropped connection, the 500 is neither tried again by the client nor followed by
    // another poll.
    QCOMPARE(env.f.server.count(QStringLiteral("app_login_handoff")), 2);
    QVERIFY(!AppState::instance().isSignedIn());
    QVERIFY(env.find(QStringLiteral("appleSignIn"))->isEnabled());
}

void BrowserSignInTest::cancelEndsAfterTheCurrentStep_data()
{
    QTest::addColumn<bool>("duringPoll");
    QTest::newRow("during the wait") << false;
    QTest::newRow("during a poll") << true;
}

void BrowserSignInTest::cancelEndsAfterTheCurrentStep()
{
    QFETCH(bool, duringPoll);
    AuthEnv env;
    QVERIFY(env.ok);
    // The pause comes before the first poll. With 20 ms a poll is soon under way; with 400 ms the
    // cancel arrives while no poll has been sent. The limit of 60 seconds keeps the deadline from
    // ending the wait instead.
    browserSignInTiming() = { duringPoll ? std::chrono::milliseconds(20) : std::chrono::milliseconds(400),
        std::chrono::milliseconds(5000), std::chrono::milliseconds(60000) };
    // The answer stays with the server until releaseHeld(), so the poll is sure to be still open
    // when Cancel is pressed.
    env.f.server.on(QStringLiteral("app_login_handoff"), Reply::ok(QJsonObject { { "pending", true } }).heldBack());
    env.press(QStringLiteral("appleSignIn"));
    // Cancelling before the request has arrived would repeat the other row, so the test waits for
    // it here.
    if (duringPoll)
        QTRY_COMPARE(env.f.server.count(QStringLiteral("app_login_handoff")), 1);
    env.press(QStringLiteral("authCancelBrowser"));
    if (duringPoll) {
        // The poll under way finishes; no other follows.
        QVERIFY(env.state()->waitingForBrowser);
        QCOMPARE(env.f.server.releaseHeld(), 1);
    }
    // In the row without a poll this waits out the rest of the 400 ms pause, as the cancel takes
    // effect when the current step ends.
    QVERIFY(env.settle());
    QCOMPARE(env.f.server.count(QStringLiteral("app_login_handoff")), duringPoll ? 1 : 0);
    QVERIFY(!env.state()->waitingForBrowser);
    QVERIFY(env.state()->notice.isEmpty() && env.state()->errorText.isEmpty());
    QVERIFY(!env.find(QStringLiteral("authCancelBrowser")));
    QVERIFY(env.find(QStringLiteral("appleSignIn"))->isEnabled());
    QVERIFY(!AppState::instance().isSignedIn());
    // A cancelled wait leaves the page open, so that another way to sign in can be chosen.
    QVERIFY(env.page);
}

void BrowserSignInTest::deadlineEndsWithoutAnswer()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    f.server.on(QStringLiteral("app_login_handoff"), Reply::ok(QJsonObject { { "pending", true } }));
    // With a 200 ms limit and 20 ms between polls at most 10 polls are sent.
    browserSignInTiming()
        = { std::chrono::milliseconds(20), std::chrono::milliseconds(2000), std::chrono::milliseconds(200) };
    // Runs the task to its end. The outcome has two layers: no error and a value, but the optional
    // inside that value is empty. Running out of time is thus reported as "nobody signed in" and
    // not as a failure.
    const auto out = apitest::run(browserSignIn());
    QVERIFY(!out.error);
    QVERIFY(!out.value->has_value());
    QVERIFY(f.server.count(QStringLiteral("app_login_handoff")) <= 10);
    // The exact number depends on how long each request takes. At least one poll shows that the
    // wait really ran before the limit ended it.
    QVERIFY(f.server.count(QStringLiteral("app_login_handoff")) >= 1);
}

void BrowserSignInTest::browserThatCannotOpen()
{
    AuthEnv env;
    QVERIFY(env.ok);
    // Just the next launch call fails. The page is expected to show its own text and not the
    // platform's "no browser".
    env.f.platform.failNext(engine::channels::url_launcher::kChannel, engine::channels::url_launcher::kLaunch,
        QStringLiteral("failed"), QStringLiteral("no browser"));
    env.press(QStringLiteral("appleSignIn"));
    QVERIFY(env.settle());
    QCOMPARE(env.state()->errorText, AuthPageState::browserFailedText());
    QVERIFY(showsText(env.page, AuthPageState::browserFailedText()));
    QVERIFY(env.state()->notice.isEmpty() && !env.state()->waitingForBrowser);
    // The report to the server goes out apart from the page's own work and may arrive later, so it
    // is waited for.
    QTRY_COMPARE(env.f.server.count(QStringLiteral("client_error")), 1);
    QCOMPARE(env.f.server.last(QStringLiteral("client_error")).json().value(QLatin1String("message")).toString(),
        QStringLiteral("apple sign-in: could not open the browser"));
    // Without an open browser nobody can finish the hand-off, so polling must not even begin.
    QCOMPARE(env.f.server.count(QStringLiteral("app_login_handoff")), 0);
}

QV_TEST(BrowserSignInTest)
#include "browser_sign_in_test.moc"
