#include "account/auth_page.h"
#include "account/auth_rules.h"
#include "account/browser_sign_in.h"
#include "account/mail_link_pages.h"
#include "core/core_fixture.h"
#include "support/qv_test.h"
#include "ui/texts/text_lookup.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <SQLiteCpp/SQLiteCpp.h>

using coretest::Reply;

namespace {

QJsonObject signInAnswer(int id, const QString &token, const QString &learnLang = QStringLiteral("de"))
{
    return QJsonObject{{QStringLiteral("token"), token},
                       {QStringLiteral("user"), QJsonObject{{QStringLiteral("id"), id},
                                                            {QStringLiteral("name"), QStringLiteral("Sara")},
                                                            {QStringLiteral("learn_lang"), learnLang}}}};
}

// Puts a user-owned meta value into the language file of that code.
void putUserMeta(const QString &code, const QString &value)
{
    LocalDb &db = LocalDb::instance();
    if (db.lang() == code && db.isOpen()) {
        db.setMeta(QStringLiteral("practice_used"), value);
        return;
    }
    auto other = openOfflineDb(db.folder() + QLatin1Char('/') + offlineDbFileName(code));
    SQLite::Statement put(*other, "INSERT OR REPLACE INTO meta(key, value) VALUES('practice_used', ?)");
    put.bind(1, value.toStdString());
    put.exec();
}

std::optional<QString> userMeta(const QString &code)
{
    LocalDb &db = LocalDb::instance();
    if (db.lang() == code)
        return db.getMeta(QStringLiteral("practice_used"));
    auto other = openOfflineDb(db.folder() + QLatin1Char('/') + offlineDbFileName(code));
    SQLite::Statement get(*other, "SELECT value FROM meta WHERE key = 'practice_used'");
    if (!get.executeStep())
        return std::nullopt;
    return QString::fromStdString(get.getColumn(0).getString());
}

// A session start runs on after the sign-in returns; a test waits for its requests so none of
// them is retried against the next test's server.
void waitForSessionStart(const qvtest::FakeApiServer &server)
{
    QTRY_VERIFY(server.count(QStringLiteral("me")) >= 1 && server.count(QStringLiteral("lang_levels")) >= 1);
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

} // namespace

class SessionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loginSignsInAndStartsTheSession();
    void userSwitchWipesEveryLanguageFile_data();
    void userSwitchWipesEveryLanguageFile();
    void failureAfterTheTokenRollsBack();
    void formChecks_data();
    void formChecks();
    void registerAndForgotOverHttp();
    void emailCheckWithTypoSuggestion();
    void serverErrorShowsInTheForm();
    void browserHandOff();
    void browserCancelAndDeadline();
    void logoutWithQueuedAnswers();
    void verifyPage();
    void resetPage();
    void loginRoute();
    void presenterCompletesWhenTheScreenCloses();
    void nameAndTypoRules_data();
    void nameAndTypoRules();
};

void SessionTest::loginSignsInAndStartsTheSession()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    f.server.on(QStringLiteral("login"), Reply::ok(signInAnswer(7, QStringLiteral("t7"))));
    f.server.on(QStringLiteral("me"), Reply::ok(QJsonObject{{QStringLiteral("id"), 7},
                                                            {QStringLiteral("name"), QStringLiteral("Sara M")}}));
    f.server.on(QStringLiteral("lang_levels"),
                Reply::ok(QJsonObject{{QStringLiteral("zh"), QJsonArray{QStringLiteral("A1"), QStringLiteral("A2")}}}));
    AppState &s = AppState::instance();
    int syncs = 0;
    s.hooks().syncAwait = [&syncs]() -> QCoro::Task<void> {
        ++syncs;
        co_return;
    };
    const auto out = apitest::runVoid(s.login(QStringLiteral("sara@example.com"), QStringLiteral("pw")));
    QVERIFY(out.done);
    QVERIFY(s.isSignedIn());
    QCOMPARE(s.user()->id(), 7);
    QCOMPARE(f.platform.secureValues().value(QStringLiteral("qv_token")), QStringLiteral("t7"));
    QVERIFY(!f.prefs().contains(QStringLiteral("qv_token")));
    QCOMPARE(f.prefs().getInt(QStringLiteral("qv_last_user_id")), std::optional<qint64>(7));
    const QJsonObject body = f.server.last(QStringLiteral("login")).json();
    QCOMPARE(body.value(QLatin1String("email")).toString(), QStringLiteral("sara@example.com"));
    QTRY_COMPARE(syncs, 1);
    QCOMPARE(s.user()->map().value(QLatin1String("name")).toString(), QStringLiteral("Sara M"));
    QCOMPARE(f.server.last(QStringLiteral("me")).header("authorization"), QByteArray("Bearer t7"));
    QTRY_COMPARE(s.allowedLevels(LearnLang::zh), (QStringList{QStringLiteral("A1"), QStringLiteral("A2")}));
    waitForSessionStart(f.server);
}

void SessionTest::userSwitchWipesEveryLanguageFile_data()
{
    QTest::addColumn<int>("lastUser");
    QTest::addColumn<bool>("wiped");
    QTest::newRow("another user") << 5 << true;
    QTest::newRow("same user") << 7 << false;
    QTest::newRow("first sign-in") << 0 << false;
}

void SessionTest::userSwitchWipesEveryLanguageFile()
{
    QFETCH(int, lastUser);
    QFETCH(bool, wiped);
    coretest::Fixture f;
    QVERIFY(f.initState());
    if (lastUser)
        f.prefs().setInt(QStringLiteral("qv_last_user_id"), lastUser);
    putUserMeta(QStringLiteral("de"), QStringLiteral("9"));
    putUserMeta(QStringLiteral("zh"), QStringLiteral("4"));
    f.server.on(QStringLiteral("login"), Reply::ok(signInAnswer(7, QStringLiteral("t7"))));
    // The session's first request waits for the wipe: it already sees clean files.
    std::optional<QString> seenBySync;
    bool synced = false;
    AppState::instance().hooks().syncAwait = [&seenBySync, &synced]() -> QCoro::Task<void> {
        seenBySync = userMeta(QStringLiteral("zh"));
        synced = true;
        co_return;
    };
    QVERIFY(apitest::runVoid(AppState::instance().login(QStringLiteral("a@b.de"), QStringLiteral("pw"))).done);
    QCOMPARE(userMeta(QStringLiteral("de")).has_value(), !wiped);
    QCOMPARE(userMeta(QStringLiteral("zh")).has_value(), !wiped);
    QTRY_VERIFY(AppState::instance().isSignedIn());
    waitForSessionStart(f.server);
    QTRY_VERIFY(synced);
    QCOMPARE(seenBySync.has_value(), !wiped);
}

void SessionTest::failureAfterTheTokenRollsBack()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    AppState &s = AppState::instance();
    f.server.on(QStringLiteral("login"), Reply::ok(signInAnswer(7, QStringLiteral("t7"))));
    s.hooks().dropStarterPacks = []() -> QCoro::Task<void> {
        throw std::runtime_error("starter pack cannot be removed");
        co_return;
    };
    const auto out = apitest::runVoid(s.login(QStringLiteral("a@b.de"), QStringLiteral("pw")));
    QVERIFY(out.error);
    QVERIFY(!ApiClient::instance().hasToken());
    QVERIFY(!s.user());
    QVERIFY(!s.isSignedIn());
    QVERIFY(!f.prefs().contains(QStringLiteral("qv_user")));
    QVERIFY(!f.platform.secureValues().contains(QStringLiteral("qv_token")));
    QCOMPARE(f.server.count(QStringLiteral("me")), 0);
}

void SessionTest::formChecks_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("errorKey");
    QTest::newRow("no at") << int(AuthMode::login) << "sara.example.com" << "pw" << "" << "auth_email_invalid";
    QTest::newRow("empty email") << int(AuthMode::email) << "  " << "" << "" << "auth_email_invalid";
    QTest::newRow("login empty password") << int(AuthMode::login) << "a@b.de" << "" << "" << "auth_pass_required";
    QTest::newRow("register short password")
        << int(AuthMode::registerMode) << "a@b.de" << "12345" << "Sara" << "auth_pass_short";
    QTest::newRow("register one letter") << int(AuthMode::registerMode) << "a@b.de" << "123456" << " S "
                                         << "auth_name_required";
    QTest::newRow("register Persian name") << int(AuthMode::registerMode) << "a@b.de" << "123456"
                                           << "سارا" << "name_latin_only";
}

void SessionTest::formChecks()
{
    QFETCH(int, mode);
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(QString, name);
    QFETCH(QString, errorKey);
    coretest::Fixture f;
    QVERIFY(f.initState());
    AuthPageState form;
    form.mode = AuthMode(mode);
    form.email = email;
    form.password = password;
    form.name = name;
    QVERIFY(apitest::runVoid(form.submit()).done);
    QCOMPARE(form.errorText, textFor(errorKey));
    QVERIFY(!form.busy);
    QCOMPARE(f.server.requests().size(), qsizetype(0));
}

void SessionTest::registerAndForgotOverHttp()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    setUiLanguageCode(QStringLiteral("de"));
    f.server.on(QStringLiteral("register"), Reply::ok());
    f.server.on(QStringLiteral("forgot"), Reply::ok());
    AuthPageState form;
    form.mode = AuthMode::registerMode;
    form.email = QStringLiteral("  Sara@Example.COM ");
    form.password = QStringLiteral("secret1");
    form.name = QStringLiteral(" Sa ");
    QVERIFY(apitest::runVoid(form.submit()).done);
    QCOMPARE(form.mode, AuthMode::checkEmail);
    const QJsonObject body = f.server.last(QStringLiteral("register")).json();
    QCOMPARE(body.value(QLatin1String("email")).toString(), QStringLiteral("sara@example.com"));
    QCOMPARE(body.value(QLatin1String("name")).toString(), QStringLiteral("Sa"));
    QCOMPARE(body.value(QLatin1String("lang")).toString(), QStringLiteral("de"));
    QCOMPARE(body.value(QLatin1String("password")).toString(), QStringLiteral("secret1"));

    // Forgot needs no password.
    form.mode = AuthMode::forgot;
    form.password.clear();
    QVERIFY(apitest::runVoid(form.submit()).done);
    QCOMPARE(form.notice, textFor(QStringLiteral("auth_forgot_sent")));
    QCOMPARE(f.server.count(QStringLiteral("forgot")), 1);

    // Resend counts up.
    f.server.on(QStringLiteral("resend_verification"), Reply::ok());
    form.errorDetails = QJsonObject{{QStringLiteral("sent_count"), 2}};
    QVERIFY(apitest::runVoid(form.resendVerification()).done);
    QCOMPARE(form.notice, textFor(QStringLiteral("auth_verify_resent")));
    QCOMPARE(form.errorDetails.value(QLatin1String("sent_count")).toInt(), 3);
    QCOMPARE(form.errorDetails.value(QLatin1String("sent_ago_seconds")).toInt(), 0);
}

void SessionTest::emailCheckWithTypoSuggestion()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    f.server.on(QStringLiteral("email_check"), [](const qvtest::FakeApiServer::Request &r) {
        const bool known = r.json().value(QLatin1String("email")).toString() == QLatin1String("known@gmail.com");
        return Reply::ok(QJsonObject{{QStringLiteral("exists"), known}});
    });
    AuthPageState form;
    form.email = QStringLiteral("Known@Gmail.com");
    QVERIFY(apitest::runVoid(form.submit()).done);
    QCOMPARE(form.mode, AuthMode::login);

    form.mode = AuthMode::email;
    form.email = QStringLiteral("new@gmial.com");
    QVERIFY(apitest::runVoid(form.submit()).done);
    QCOMPARE(form.mode, AuthMode::email);
    QVERIFY(form.typoSuggestion);
    QCOMPARE(form.suggestedAddress(), QStringLiteral("new@gmail.com"));
    form.keepAddress();
    QVERIFY(apitest::runVoid(form.submit()).done);
    QCOMPARE(form.mode, AuthMode::registerMode);
    QVERIFY(!form.typoSuggestion);
}

void SessionTest::serverErrorShowsInTheForm()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    QJsonObject envelope{{QStringLiteral("success"), false},
                         {QStringLiteral("message"), QStringLiteral("wrong password")},
                         {QStringLiteral("code"), QStringLiteral("bad_login")},
                         {QStringLiteral("data"), QJsonObject{{QStringLiteral("tries"), 2}}}};
    f.server.on(QStringLiteral("login"), Reply::json(envelope, 200));
    AuthPageState form;
    form.mode = AuthMode::login;
    form.email = QStringLiteral("a@b.de");
    form.password = QStringLiteral("x");
    QVERIFY(apitest::runVoid(form.submit()).done);
    QVERIFY(!form.errorText.isEmpty());
    QCOMPARE(form.errorCode, QStringLiteral("bad_login"));
    QVERIFY(!form.busy);
    QVERIFY(!AppState::instance().isSignedIn());
}

void SessionTest::browserHandOff()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    browserSignInTiming() = {std::chrono::milliseconds(10), std::chrono::milliseconds(2000),
                             std::chrono::milliseconds(5000)};
    f.server.enqueue(QStringLiteral("app_login_handoff"), Reply::ok(QJsonObject{{QStringLiteral("pending"), true}}));
    f.server.enqueue(QStringLiteral("app_login_handoff"), Reply::ok(QJsonObject{{QStringLiteral("pending"), true}}));
    f.server.enqueue(QStringLiteral("app_login_handoff"), Reply::ok(signInAnswer(9, QStringLiteral("t9"))));
    AuthPageState form;
    QSignalSpy signedIn(&form, &AuthPageState::signedIn);
    QVERIFY(apitest::runVoid(form.signInViaBrowser()).done);
    QCOMPARE(signedIn.count(), 1);
    QVERIFY(AppState::instance().isSignedIn());
    QCOMPARE(AppState::instance().user()->id(), 9);
    waitForSessionStart(f.server);
    QVERIFY(!form.browserWaiting && !form.busy && form.notice.isEmpty());
    QCOMPARE(f.server.count(QStringLiteral("app_login_handoff")), 3);
    const QJsonObject poll = f.server.last(QStringLiteral("app_login_handoff")).json();
    QCOMPARE(poll.value(QLatin1String("action")).toString(), QStringLiteral("poll"));
    const QString state = poll.value(QLatin1String("state")).toString();
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(state).hasMatch());
    QCOMPARE(f.platform.launchedUrls().size(), qsizetype(1));
    QCOMPARE(f.platform.launchedUrls().first(), f.server.rootUrl() + QStringLiteral("/app-signin?state=") + state);
    browserSignInTiming() = {};
}

void SessionTest::browserCancelAndDeadline()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    f.server.on(QStringLiteral("app_login_handoff"), Reply::ok(QJsonObject{{QStringLiteral("pending"), true}}));

    // Cancel: the form only clears its waiting notice.
    browserSignInTiming() = {std::chrono::milliseconds(10), std::chrono::milliseconds(2000),
                             std::chrono::milliseconds(60000)};
    AuthPageState form;
    QTimer::singleShot(150, &form, [&form] { form.cancelBrowser(); });
    QVERIFY(apitest::runVoid(form.signInViaBrowser()).done);
    QVERIFY(!AppState::instance().isSignedIn());
    QVERIFY(form.notice.isEmpty() && form.errorText.isEmpty() && !form.browserWaiting);
    const int polls = f.server.count(QStringLiteral("app_login_handoff"));
    QVERIFY(polls >= 1);

    // Deadline: with a 200 ms limit and 20 ms between polls at most 10 polls are sent.
    f.server.clearLog();
    browserSignInTiming() = {std::chrono::milliseconds(20), std::chrono::milliseconds(2000),
                             std::chrono::milliseconds(200)};
    const auto out = apitest::run(browserSignIn());
    QVERIFY(!out.error);
    QVERIFY(!out.value->has_value());
    QVERIFY(f.server.count(QStringLiteral("app_login_handoff")) <= 10);
    QVERIFY(f.server.count(QStringLiteral("app_login_handoff")) >= 1);

    // The browser cannot be opened (no web address): the form reports it and shows its own text.
    ApiClient::instance().setSiteBaseUrl(QStringLiteral("notaurl"));
    AuthPageState broken;
    QVERIFY(apitest::runVoid(broken.signInViaBrowser()).done);
    QCOMPARE(broken.errorText, AuthPageState::browserFailedText());
    QTRY_COMPARE(f.server.count(QStringLiteral("client_error")), 1);
    QVERIFY(f.server.last(QStringLiteral("client_error"))
                .json()
                .value(QLatin1String("message"))
                .toString()
                .startsWith(QStringLiteral("apple sign-in: ")));
    browserSignInTiming() = {};
}

void SessionTest::logoutWithQueuedAnswers()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    f.server.on(QStringLiteral("login"), Reply::ok(signInAnswer(7, QStringLiteral("t7"))));
    f.server.on(QStringLiteral("logout"), Reply::ok());
    AppState &s = AppState::instance();
    QVERIFY(apitest::runVoid(s.login(QStringLiteral("a@b.de"), QStringLiteral("pw"))).done);
    int queued = 2;
    int flushes = 0;
    s.hooks().pendingAnswers = [&queued] { return queued; };
    // Offline: the flush sends nothing.
    s.hooks().flushQueue = [&flushes]() -> QCoro::Task<void> {
        ++flushes;
        throw ApiError::noConnection();
        co_return;
    };
    auto refused = apitest::run(s.logout());
    QCOMPARE(refused.value, std::optional<bool>(false));
    QCOMPARE(flushes, 1);
    QVERIFY(s.isSignedIn());
    QCOMPARE(f.server.count(QStringLiteral("logout")), 0);

    // Forced: signed out; the request still carried the token.
    auto forced = apitest::run(s.logout(true));
    QCOMPARE(forced.value, std::optional<bool>(true));
    QVERIFY(!s.isSignedIn());
    QVERIFY(!s.user());
    QTRY_COMPARE(f.server.count(QStringLiteral("logout")), 1);
    QCOMPARE(f.server.last(QStringLiteral("logout")).header("authorization"), QByteArray("Bearer t7"));
    QTRY_VERIFY(!f.platform.secureValues().contains(QStringLiteral("qv_token")));

    // With the queue sent, a plain logout goes through.
    QVERIFY(apitest::runVoid(s.login(QStringLiteral("a@b.de"), QStringLiteral("pw"))).done);
    s.hooks().flushQueue = [&queued]() -> QCoro::Task<void> {
        queued = 0;
        co_return;
    };
    QCOMPARE(apitest::run(s.logout()).value, std::optional<bool>(true));
    QTRY_COMPARE(f.server.count(QStringLiteral("logout")), 2);
    waitForSessionStart(f.server);
}

void SessionTest::verifyPage()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    {
        VerifyEmailPage page{QString()};
        QTRY_VERIFY(!page.state()->loading);
        QVERIFY(page.state()->failed);
        QCOMPARE(f.server.count(QStringLiteral("verify")), 0);
    }
    f.server.on(QStringLiteral("verify"), Reply::ok(QJsonObject{{QStringLiteral("already_verified"), true}}));
    {
        VerifyEmailPage page(QStringLiteral("tok1"));
        QTRY_VERIFY(!page.state()->loading);
        QVERIFY(!page.state()->failed);
        QVERIFY(page.state()->alreadyVerified);
        QCOMPARE(f.server.last(QStringLiteral("verify")).json().value(QLatin1String("token")).toString(),
                 QStringLiteral("tok1"));
    }
    f.server.on(QStringLiteral("verify"), Reply::fail(QStringLiteral("expired"), 400));
    f.server.on(QStringLiteral("resend_verification"), Reply::ok());
    VerifyEmailPage page(QStringLiteral("tok2"));
    QTRY_VERIFY(!page.state()->loading);
    QVERIFY(page.state()->failed);
    page.state()->email = QStringLiteral("not-an-address");
    QVERIFY(apitest::runVoid(page.state()->resendEmail()).done);
    QCOMPARE(f.server.count(QStringLiteral("resend_verification")), 0);
    page.state()->email = QStringLiteral(" sara@example.com ");
    QVERIFY(apitest::runVoid(page.state()->resendEmail()).done);
    QVERIFY(page.state()->resent);
    QCOMPARE(page.state()->toast, textFor(QStringLiteral("w_authform_resend_sent")));
    QCOMPARE(f.server.last(QStringLiteral("resend_verification")).json().value(QLatin1String("email")).toString(),
             QStringLiteral("sara@example.com"));
}

void SessionTest::resetPage()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    f.server.on(QStringLiteral("reset"), Reply::ok());
    ResetPasswordPageState state(QStringLiteral("rt"));
    state.password = QStringLiteral("12345");
    QVERIFY(apitest::runVoid(state.submit()).done);
    QCOMPARE(state.error, textFor(QStringLiteral("w_auth_password_min_length")));
    QCOMPARE(f.server.count(QStringLiteral("reset")), 0);
    state.password = QStringLiteral("  pass  ");
    QVERIFY(apitest::runVoid(state.submit()).done);
    QVERIFY(state.done);
    const QJsonObject body = f.server.last(QStringLiteral("reset")).json();
    QCOMPARE(body.value(QLatin1String("password")).toString(), QStringLiteral("  pass  "));
    QCOMPARE(body.value(QLatin1String("token")).toString(), QStringLiteral("rt"));
    f.server.on(QStringLiteral("reset"), Reply::fail(QStringLiteral("token expired"), 400));
    ResetPasswordPageState failing(QStringLiteral("old"));
    failing.password = QStringLiteral("123456");
    QVERIFY(apitest::runVoid(failing.submit()).done);
    QVERIFY(!failing.done);
    QVERIFY(!failing.error.isEmpty());
}

void SessionTest::loginRoute()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    f.server.on(QStringLiteral("login"), Reply::ok(signInAnswer(3, QStringLiteral("t3"))));
    Navigator nav;
    setNavigatorKey(&nav);
    Navigator::setRouteFactory([](const QString &) { return new SignInScreen; });
    nav.setHome(new QWidget);
    QVERIFY(nav.pushNamed(QStringLiteral("/login")));
    auto *screen = qobject_cast<SignInScreen *>(nav.top());
    QVERIFY(screen);
    // A user signs in through the form: the screen closes itself.
    auto *email = screen->findChild<QLineEdit *>(QStringLiteral("authEmail"));
    auto *password = screen->findChild<QLineEdit *>(QStringLiteral("authPassword"));
    auto *submit = screen->findChild<QPushButton *>(QStringLiteral("authSubmit"));
    screen->form()->state()->setMode(AuthMode::login);
    email->setText(QStringLiteral("a@b.de"));
    password->setText(QStringLiteral("pw"));
    QTest::mouseClick(submit, Qt::LeftButton);
    QTRY_VERIFY(AppState::instance().isSignedIn());
    QTRY_COMPARE(nav.depth(), 1);
    waitForSessionStart(f.server);
    setNavigatorKey(nullptr);
    Navigator::setRouteFactory({});
}

void SessionTest::presenterCompletesWhenTheScreenCloses()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    Navigator nav;
    setNavigatorKey(&nav);
    nav.setHome(new QWidget);
    bool result = true;
    bool finished = false;
    auto presenting = [](bool *r, bool *done) -> QCoro::Task<void> {
        *r = co_await showSignInPage(nullptr);
        *done = true;
    }(&result, &finished);
    QVERIFY(qobject_cast<SignInScreen *>(nav.top()));
    QTest::mouseClick(nav.top()->findChild<QPushButton *>(QStringLiteral("signInBack")), Qt::LeftButton);
    QTRY_VERIFY(finished);
    QVERIFY(!result);
    QCOMPARE(nav.depth(), 1);
    setNavigatorKey(nullptr);
}

void SessionTest::nameAndTypoRules_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("latin");
    QTest::addColumn<QString>("fix");
    QTest::newRow("plain") << "Sara O'Neil-Smith" << true << "";
    QTest::newRow("accents") << "Zoë Müller" << true << "";
    QTest::newRow("persian") << "سارا" << false << "";
    QTest::newRow("gmial") << "x@gmial.com" << true << "x@gmail.com";
    QTest::newRow("gmail.con") << "x@gmail.con" << true << "x@gmail.com";
    QTest::newRow("hotmial") << "x@hotmial.com" << true << "x@hotmail.com";
    QTest::newRow("correct") << "x@gmail.com" << true << "";
    QTest::newRow("company") << "x@mycompany.org" << true << "";
}

void SessionTest::nameAndTypoRules()
{
    QFETCH(QString, input);
    QFETCH(bool, latin);
    QFETCH(QString, fix);
    if (!input.contains(QLatin1Char('@')))
        QCOMPARE(isLatinName(input), latin);
    else
        QCOMPARE(emailTypoFix(input).value_or(QString()), fix);
}

QV_TEST(SessionTest)
#include "session_test.moc"
