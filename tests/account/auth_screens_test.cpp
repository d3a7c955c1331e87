/*
 * Takes the sign-in form and the mail-link pages through their states, once per language, and
 * saves a picture of each. The sign-in test keeps one AuthEnv for its whole walk: it types and
 * presses through the first steps, then writes later states straight into the page state and emits
 * changed(), so a picture can inherit what earlier steps left behind. The mail-link test builds a
 * fresh page for each outcome and lets the fake server's answer decide what is shown. The checks
 * in between mainly make sure that the wanted state is on screen before it is pictured.
 */
#include "account/account_fixture.h"
#include "account/mail_link_pages.h"

using accounttest::AuthEnv;
using accounttest::Built;
using accounttest::refusal;
using accounttest::Reply;
using accounttest::showsText;
using accounttest::snapScreen;
using accounttest::tap;

// Pictures of every state of the sign-in screen and the mail-link pages in Persian, English,
// German and Arabic, left in build/screens to be looked at: direction, clipping, missing glyphs.
class AuthScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void signInStates_data();
    void signInStates();
    void mailLinkPages_data();
    void mailLinkPages();
};

namespace {
// Gives a test one row per language, named by its code, so that a failure names the language it
// happened in. Both tests fetch the "lang" column.
void addLanguages()
{
    QTest::addColumn<QString>("lang");
    for (const char *lang : { "fa", "en", "de", "ar" })
        QTest::newRow(lang) << QString::fromLatin1(lang);
}

// A server refusal as the form keeps it.
void refused(
    AuthPageState *s, AuthMode mode, const QString &code, const QJsonObject &details, const QString &text = QString())
{
    // The mode goes first and the error fields after it, so that nothing the mode switch does to
    // the state can overwrite the refusal.
    s->setMode(mode);
    s->errorCode = code;
    // Empty details are stored as nullopt, so the {} passed for wrong_password means "no details"
    // and not an empty object.
    s->errorDetails = details.isEmpty() ? std::nullopt : std::optional<QJsonObject>(details);
    s->errorText = text;
    // The fields above are plain assignments; this one signal, sent after the last of them, lets
    // the page see mode, code, details and text together.
    Q_EMIT s->changed();
}
} // namespace

void AuthScreensTest::signInStates_data()
{
    addLanguages();
}

void AuthScreensTest::signInStates()
{
    QFETCH(QString, lang);
    AuthEnv env(lang);
    QVERIFY(env.ok);
    QWidget *root = env.root.get();
    AuthPageState *s = env.state();
    // A standing answer for the check sent by the submit below. An address the server does not
    // know, at the domain gmial.com, is the case in which the typo card is expected.
    env.f.server.on(QStringLiteral("email_check"), Reply::ok(QJsonObject { { "exists", false } }));

    // The e-mail step, then its typo card.
    snapScreen(root, QStringLiteral("signin_email"), lang);
    env.type(QStringLiteral("authEmail"), QStringLiteral("sara.mohammadi@gmial.com"));
    env.press(QStringLiteral("authSubmit"));
    // The card depends on the server's answer, so the request has to finish before the card is
    // looked for.
    QVERIFY(env.settle());
    QVERIFY(env.find(QStringLiteral("emailTypoHint")));
    snapScreen(root, QStringLiteral("signin_email_typo"), lang);

    // Sign-in refused for a wrong password: the hint and the way to a new password.
    s->email = QStringLiteral("sara.mohammadi@example.com");
    refused(s, AuthMode::login, QStringLiteral("wrong_password"), {},
        uiText("رمز عبور درست نیست.", "The password is not right.", "Das Passwort stimmt nicht."));
    // Typed after the refusal, so the picture shows a filled field together with the error and its
    // hint.
    env.type(QStringLiteral("authPassword"), QStringLiteral("secret12"));
    QVERIFY(env.find(QStringLiteral("authPasswordHint")));
    snapScreen(root, QStringLiteral("signin_login_wrong_password"), lang);

    // Registration.
    s->password.clear();
    // The password was cleared just before, as secret12 from the sign-in step could otherwise
    // still be there when the same eight characters are typed again.
    s->setMode(AuthMode::registerMode);
    env.type(QStringLiteral("authName"), QStringLiteral("Sara"));
    env.type(QStringLiteral("authPassword"), QStringLiteral("secret12"));
    snapScreen(root, QStringLiteral("signin_register"), lang);

    // Forgotten password, after the link went out.
    s->setMode(AuthMode::forgot);
    s->notice = textFor(QStringLiteral("auth_forgot_sent"));
    Q_EMIT s->changed();
    snapScreen(root, QStringLiteral("signin_forgot"), lang);

    // The check-your-mail card with the send box.
    s->email = QStringLiteral("sara.mohammadi@example.com");
    s->setMode(AuthMode::checkEmail);
    s->notice = textFor(QStringLiteral("auth_verify_resent"));
    // The send figures travel in errorDetails although this state is no refusal: the last mail
    // went out 0 seconds ago and was the third.
    s->errorDetails = QJsonObject { { "sent_ago_seconds", 0 }, { "sent_count", 3 } };
    Q_EMIT s->changed();
    QVERIFY(env.find(QStringLiteral("vhSendBox")));
    snapScreen(root, QStringLiteral("signin_check_email"), lang);

    // The bounce notice (hard and full inbox).
    refused(s, AuthMode::login, QStringLiteral("email_bounced"), QJsonObject { { "bounce_kind", "hard" } });
    QVERIFY(env.find(QStringLiteral("bnRegister")));
    snapScreen(root, QStringLiteral("signin_bounce_hard"), lang);
    // Mode and code are the same as for the hard bounce. Just bounce_kind differs, so the new
    // notice has to come from the details.
    refused(s, AuthMode::login, QStringLiteral("email_bounced"), QJsonObject { { "bounce_kind", "inbox_full" } });
    snapScreen(root, QStringLiteral("signin_bounce_full"), lang);

    // The verification help of an unconfirmed Gmail address, with the send information.
    s->email = QStringLiteral("sara.mohammadi@gmail.com");
    // 7260 seconds are two hours and one minute, an age above the hour, in contrast to the 0
    // seconds of the check-your-mail card.
    refused(s, AuthMode::login, QStringLiteral("email_unverified"),
        QJsonObject { { "sent_ago_seconds", 7260 }, { "sent_count", 2 } });
    // The Gmail button is expected because of the gmail.com address set above; the other states
    // written into the form use example.com.
    QVERIFY(env.find(QStringLiteral("vhOpenGmail")));
    snapScreen(root, QStringLiteral("signin_verification_help"), lang);

    // Waiting for the browser.
    s->setMode(AuthMode::email);
    // The flags are set by hand and no hand-off runs behind them, so no poll or deadline can
    // change the screen while it is pictured.
    s->waitingForBrowser = true;
    s->busy = true;
    s->notice = AuthPageState::browserNotice();
    Q_EMIT s->changed();
    snapScreen(root, QStringLiteral("signin_browser_wait"), lang);
    // Nothing else would end this made-up wait, so both flags are put back before env is torn
    // down.
    s->busy = false;
    s->waitingForBrowser = false;
}

void AuthScreensTest::mailLinkPages_data()
{
    addLanguages();
}

void AuthScreensTest::mailLinkPages()
{
    QFETCH(QString, lang);
    {
        // The block ends this page's life before the verify pages are built. The reset answer
        // comes 100 ms late, so the page cannot be done the moment the tap returns and the test
        // has to wait for it.
        Built<ResetPasswordPage> b(
            QStringLiteral("rt"), [](qvtest::FakeApiServer &s) { s.on("reset", Reply::ok().delayed(100)); }, lang);
        QVERIFY(b.env.ok);
        auto *field = b.env.find<QLineEdit>(QStringLiteral("resetPassword"));
        field->setFocus();
        // Five characters are one short of the minimum, so the first submit shows the length
        // message. The "6" typed later is added to the same text, giving 123456, and the second
        // submit goes through.
        QTest::keyClicks(field, QStringLiteral("12345"));
        tap(b.env.find(QStringLiteral("resetSubmit")));
        QVERIFY(showsText(b.page, textFor(QStringLiteral("w_auth_password_min_length"))));
        snapScreen(b.env.root.get(), QStringLiteral("reset_page_short"), lang);
        QTest::keyClicks(field, QStringLiteral("6"));
        tap(b.env.find(QStringLiteral("resetSubmit")));
        QTRY_VERIFY(b.page->state()->done);
        snapScreen(b.env.root.get(), QStringLiteral("reset_page_done"), lang);
    }
    // The first part is the picture's name and also picks the branch in the loop; the second is
    // what the server answers to "verify". Reply::drop() stands for a broken connection.
    const QList<QPair<QString, Reply>> outcomes = {
        { QStringLiteral("verify_page_success"), Reply::ok(QJsonObject {}) },
        { QStringLiteral("verify_page_already"), Reply::ok(QJsonObject { { "already_verified", true } }) },
        { QStringLiteral("verify_page_failed"), Reply::fail(QStringLiteral("expired"), 400) },
        { QStringLiteral("verify_page_offline"), Reply::drop() },
    };
    for (const auto &outcome : outcomes) {
        Built<VerifyEmailPage> b(
            QStringLiteral("vt"),
            [&outcome](qvtest::FakeApiServer &s) {
                s.on("verify", outcome.second);
                s.on("resend_verification", Reply::ok());
            },
            lang);
        QVERIFY(b.env.ok);
        // No button is tapped here: the page sends its token by itself, and the picture has to
        // wait until that request has ended.
        QTRY_VERIFY(!b.page->state()->loading);
        // The failed page offers to send a new mail, so it gives two pictures: the form with the
        // address filled in, and the page after Return has sent it.
        if (outcome.first == QLatin1String("verify_page_failed")) {
            auto *field = b.env.find<QLineEdit>(QStringLiteral("verifyEmail"));
            field->setFocus();
            QTest::keyClicks(field, QStringLiteral("sara.mohammadi@example.com"));
            snapScreen(b.env.root.get(), outcome.first, lang);
            QTest::keyClick(field, Qt::Key_Return);
            QTRY_VERIFY(b.page->state()->sent);
            snapScreen(b.env.root.get(), QStringLiteral("verify_page_sent"), lang);
        } else {
            snapScreen(b.env.root.get(), outcome.first, lang);
        }
    }
}

// The moc include that follows is needed because the Q_OBJECT class is declared in this source
// file and not in a header.
QV_TEST(AuthScreensTest)
#include "auth_screens_test.moc"
