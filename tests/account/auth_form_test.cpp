/*
 * Drives the sign-in form through its visible controls and checks three things against each other:
 * the requests that reached the fake server, the form's state, and what is on screen. A test
 * builds an AuthEnv, scripts the server's replies, puts the form into a step, types and presses,
 * waits with settle() until the form is idle, and then compares. Replies must be scripted before
 * the press that needs them, because an unscripted action gets the fixture's default answer, an
 * empty list. Slots ending in _data supply rows to the slot of the same name. The digits test is
 * the exception: it builds one help panel directly, without server or page.
 */
#include "account/account_fixture.h"
#include "account/auth_panels.h"
#include "account/auth_rules.h"
#include "state/client_error.h"

#include <QLineEdit>
#include <QSignalSpy>

using accounttest::AuthEnv;
using accounttest::flushDeletes;
using accounttest::refusal;
using accounttest::Reply;
using accounttest::shown;
using accounttest::showsText;
using accounttest::signInAnswer;
using accounttest::tap;

// The sign-in form against the fake server, driven as a user drives it: what is sent, and what
// the form shows for each answer.
class AuthFormTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test finds these slots through the meta-object and runs them in the order declared here.
    // A slot with a _data partner runs once per row, with a fresh AuthEnv where it uses one, so
    // rows do not share form state. A test that is not declared in this section does not run.
    void invalidAddressInEveryMode_data();
    void invalidAddressInEveryMode();
    void emailCheckSendsTheNormalizedAddress_data();
    void emailCheckSendsTheNormalizedAddress();
    void typoCardKeepThenSubmitRegisters();
    void typoCardUseWritesTheSuggestion();
    void passwordRules_data();
    void passwordRules();
    void registrationNameRules_data();
    void registrationNameRules();
    void registrationSendsTheInterfaceLanguage_data();
    void registrationSendsTheInterfaceLanguage();
    void registrationThenResends();
    void forgotSendsTheResetMail();
    void errorCodesShowTheirPanels_data();
    void errorCodesShowTheirPanels();
    void resendAfterABounceReadsAsGeneral();
    void failedResendInThePanelAndInTheCard();
    void changeClearsPasswordAndMessages();
    void failureThatIsNoServerAnswer_data();
    void failureThatIsNoServerAnswer();
    void checkAndResendFailuresThatAreNoServerAnswer_data();
    void checkAndResendFailuresThatAreNoServerAnswer();
    void registrationSuggestionShowsUnderTheChip_data();
    void registrationSuggestionShowsUnderTheChip();
    void busyDisablesTheControls();
    void verificationPanelDigits_data();
    void verificationPanelDigits();
    void passwordFieldHygiene();
};

namespace {
// Test rows carry the step as text, and this turns it into the enum. A name that matches none of
// the three falls through to the e-mail step without complaint, so the spelling in a row matters.
// The check-your-mail step has no name here; tests use its enum value directly.
AuthMode modeOf(const QString &name)
{
    if (name == QLatin1String("login"))
        return AuthMode::login;
    if (name == QLatin1String("register"))
        return AuthMode::registerMode;
    if (name == QLatin1String("forgot"))
        return AuthMode::forgot;
    return AuthMode::email;
}

// Puts the form into a step with an address already given (the e-mail step's check done).
void startIn(AuthEnv &env, AuthMode mode, const QString &email)
{
    // The address goes in before the mode changes, so the step that opens already has it. No
    // email_check request is sent on this route, which keeps request counts limited to what the
    // test itself triggers.
    env.state()->email = email;
    env.state()->setMode(mode);
}
} // namespace

// The mode doubles as the row's tag, so a failure report names the step that broke.
void AuthFormTest::invalidAddressInEveryMode_data()
{
    QTest::addColumn<QString>("mode");
    for (const char *m : { "email", "login", "register", "forgot" })
        QTest::newRow(m) << QString::fromLatin1(m);
}

void AuthFormTest::invalidAddressInEveryMode()
{
    QFETCH(QString, mode);
    AuthEnv env;
    QVERIFY(env.ok);
    // The same bad address is used in four steps, but it sits in different places: login and
    // register show it in a chip, while the e-mail and forgot steps have an editable field.
    startIn(env, modeOf(mode), QStringLiteral("abc"));
    // Password and name are valid here, so the address is the one thing the form can object to. If
    // either were empty, a different rule might answer first and the error text would not match.
    env.state()->password = QStringLiteral("secret1");
    env.state()->name = QStringLiteral("Sara");
    // The field is absent in login and register, where the address set by startIn is what counts.
    // Typing where the field exists also covers the path from the keyboard into the state.
    if (env.find(QStringLiteral("authEmail")))
        env.type(QStringLiteral("authEmail"), QStringLiteral("abc"));
    // A failed check inside press() or type() marks the test as failed but returns from that
    // helper alone, so the test body carries on. settle() returns a bool instead, which is why it
    // is wrapped in QVERIFY here.
    env.press(QStringLiteral("authSubmit"));
    QVERIFY(env.settle());
    QCOMPARE(env.state()->errorText, textFor(QStringLiteral("auth_email_invalid")));
    QVERIFY(showsText(env.page, textFor(QStringLiteral("auth_email_invalid"))));
    // The address is judged locally: none of the four actions may reach the server, whichever step
    // the form was in.
    for (const char *action : { "email_check", "login", "register", "forgot" })
        QCOMPARE(env.f.server.count(QString::fromLatin1(action)), 0);
}

// The answer to the e-mail check picks the next step: exists true leads to login, false to
// register.
void AuthFormTest::emailCheckSendsTheNormalizedAddress_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("mode");
    QTest::newRow("known address: sign-in") << true << "login";
    QTest::newRow("new address: registration") << false << "register";
}

void AuthFormTest::emailCheckSendsTheNormalizedAddress()
{
    QFETCH(bool, exists);
    QFETCH(QString, mode);
    AuthEnv env;
    QVERIFY(env.ok);
    env.f.server.on(QStringLiteral("email_check"), Reply::ok(QJsonObject { { QStringLiteral("exists"), exists } }));
    env.type(QStringLiteral("authEmail"), QStringLiteral("  Sara@Example.COM "));
    // Enter in the field does what the main button does.
    QTest::keyClick(env.find<QLineEdit>(QStringLiteral("authEmail")), Qt::Key_Return);
    QVERIFY(env.settle());
    QCOMPARE(env.f.server.count(QStringLiteral("email_check")), 1);
    // The whole body is compared, so an extra key in the request would fail too. The round
    // brackets around the braces are needed because QCOMPARE is a macro and the preprocessor would
    // split its arguments at commas that stand inside braces alone.
    QCOMPARE(env.f.server.last(QStringLiteral("email_check")).json(),
        QJsonObject({ { QStringLiteral("email"), QStringLiteral("sara@example.com") } }));
    QCOMPARE(env.state()->mode, modeOf(mode));
    // The chip shows the address as typed, trimmed; the password field is offered.
    auto *chip = env.find<EmailChip>(QStringLiteral("emailChip"));
    QVERIFY(chip);
    QCOMPARE(chip->address(), QStringLiteral("Sara@Example.COM"));
    QVERIFY(!env.find(QStringLiteral("authEmail")));
    QVERIFY(env.find(QStringLiteral("authPassword")));
    // The name field belongs to registration, so it is present exactly when the address is not
    // known.
    QCOMPARE(bool(env.find(QStringLiteral("authName"))), !exists);
}

// Follows a suspicious address through two submits. The first is stopped by the suggestion, the
// user insists, and the second goes through with the same spelling and the same server answer.
void AuthFormTest::typoCardKeepThenSubmitRegisters()
{
    AuthEnv env;
    QVERIFY(env.ok);
    env.f.server.on(QStringLiteral("email_check"), Reply::ok(QJsonObject { { QStringLiteral("exists"), false } }));
    env.type(QStringLiteral("authEmail"), QStringLiteral("new@gmial.com"));
    env.press(QStringLiteral("authSubmit"));
    QVERIFY(env.settle());
    // Not known, and probably mistyped: the step stays, with the suggestion under the field.
    QCOMPARE(env.state()->mode, AuthMode::email);
    QVERIFY(env.state()->typoCheckArmed);
    auto *hint = env.find<EmailTypoHint>(QStringLiteral("emailTypoHint"));
    QVERIFY(hint);
    // The question is read through its accessible name, the same way the fixture's visibleTexts
    // reads rich text labels, so the comparison does not depend on markup.
    QCOMPARE(hint->findChild<QLabel *>(QStringLiteral("typoQuestion"))->accessibleName(),
        EmailTypoHint::questionText(QStringLiteral("new@gmail.com")));
    env.press(QStringLiteral("typoKeep"));
    // The state remembers the address the user insisted on, not a mere yes or no.
    QCOMPARE(env.state()->keptEmail, std::optional<QString>(QStringLiteral("new@gmial.com")));
    QVERIFY(!env.find(QStringLiteral("emailTypoHint")));
    // Keeping sends nothing by itself; the next submit goes on to the registration.
    QCOMPARE(env.f.server.count(QStringLiteral("email_check")), 1);
    // This submit asks the server again, hence a count of 2 below. The answer is still exists
    // false; what differs from the first time is that the address has been kept, so the form moves
    // on to registration.
    env.press(QStringLiteral("authSubmit"));
    QVERIFY(env.settle());
    QCOMPARE(env.state()->mode, AuthMode::registerMode);
    QCOMPARE(env.f.server.count(QStringLiteral("email_check")), 2);
    QVERIFY(!env.find(QStringLiteral("emailTypoHint")));
}

void AuthFormTest::typoCardUseWritesTheSuggestion()
{
    AuthEnv env;
    QVERIFY(env.ok);
    env.f.server.on(QStringLiteral("email_check"), Reply::ok(QJsonObject { { QStringLiteral("exists"), false } }));
    env.type(QStringLiteral("authEmail"), QStringLiteral("new@gmial.com"));
    env.press(QStringLiteral("authSubmit"));
    QVERIFY(env.settle());
    // Plants a kept address that the suggestion must wipe. Without this line keptEmail would be
    // empty anyway, and the check after the press would prove nothing.
    env.state()->keptEmail = QStringLiteral("something else");
    env.press(QStringLiteral("typoUse"));
    QCOMPARE(env.find<QLineEdit>(QStringLiteral("authEmail"))->text(), QStringLiteral("new@gmail.com"));
    QVERIFY(!env.state()->keptEmail);
    QVERIFY(!env.find(QStringLiteral("emailTypoHint")));
    env.press(QStringLiteral("authSubmit"));
    QVERIFY(env.settle());
    // The last request is read because the first submit already sent one with the mistyped
    // address. The corrected one raises no new suggestion, so the form reaches registration in a
    // single further submit.
    QCOMPARE(env.f.server.last(QStringLiteral("email_check")).json().value(QLatin1String("email")).toString(),
        QStringLiteral("new@gmail.com"));
    QCOMPARE(env.state()->mode, AuthMode::registerMode);
}

// The rows sit on both sides of each limit. Registration refuses 5 characters and accepts 6, and
// blanks count as characters. Sign-in asks merely for something, so "x" is sent and an empty field
// is not. The forgot step has no password to judge.
void AuthFormTest::passwordRules_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("errorKey"); // "" when sent
    QTest::newRow("registration, 5 characters") << "register"
                                                << "12345"
                                                << "auth_pass_short";
    QTest::newRow("registration, 6 blanks are sent") << "register"
                                                     << "      "
                                                     << "";
    QTest::newRow("sign-in, empty") << "login"
                                    << ""
                                    << "auth_pass_required";
    QTest::newRow("sign-in, 1 character is sent") << "login"
                                                  << "x"
                                                  << "";
    QTest::newRow("forgot needs none") << "forgot"
                                       << ""
                                       << "";
}

void AuthFormTest::passwordRules()
{
    QFETCH(QString, mode);
    QFETCH(QString, password);
    QFETCH(QString, errorKey);
    AuthEnv env;
    QVERIFY(env.ok);
    env.f.server.on(QStringLiteral("register"), Reply::ok());
    env.f.server.on(QStringLiteral("forgot"), Reply::ok());
    // Sign-in is refused on purpose: the request still counts as sent, but nobody gets signed in
    // and the page stays in place for the checks.
    env.f.server.on(QStringLiteral("login"), refusal(QStringLiteral("wrong_password")));
    startIn(env, modeOf(mode), QStringLiteral("sara@example.com"));
    // The forgot step shows an address field and no password field, so typing into authPassword
    // there would fail. For the empty password row, type() presses Delete on the selected text,
    // which leaves the field empty.
    if (modeOf(mode) == AuthMode::forgot)
        env.type(QStringLiteral("authEmail"), QStringLiteral("sara@example.com"));
    else
        env.type(QStringLiteral("authPassword"), password);
    // Registration also has a rule for the name, so a valid one is given to make sure the password
    // is what gets judged.
    if (modeOf(mode) == AuthMode::registerMode)
        env.type(QStringLiteral("authName"), QStringLiteral("Sara"));
    env.press(QStringLiteral("authSubmit"));
    QVERIFY(env.settle());
    // The step names used in the rows are also the names of the server actions, which lets one
    // value serve for both the mode and the request count.
    const QString action = mode == QLatin1String("register") ? QStringLiteral("register") : mode;
    if (!errorKey.isEmpty()) {
        QCOMPARE(env.state()->errorText, textFor(errorKey));
        QCOMPARE(env.f.server.count(action), 0);
        return;
    }
    QCOMPARE(env.f.server.count(action), 1);
    // The password must arrive exactly as typed: the six blanks come back as six blanks, so
    // trimming it anywhere on the way would break this row. For forgot the key must be missing
    // altogether, not just empty.
    if (modeOf(mode) != AuthMode::forgot)
        QCOMPARE(env.f.server.last(action).json().value(QLatin1String("password")).toString(), password);
    else
        QVERIFY(!env.f.server.last(action).json().contains(QLatin1String("password")));
}

// The length is judged after trimming: " S " leaves one letter and is refused, " Sa " leaves two
// and passes. Persian letters are refused with their own message, while accented Latin letters, an
// apostrophe, a hyphen and an inner blank are accepted.
void AuthFormTest::registrationNameRules_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("errorKey"); // "" when sent
    QTest::newRow("one letter, trimmed") << " S "
                                         << "auth_name_required";
    QTest::newRow("persian") << "سارا"
                             << "name_latin_only";
    QTest::newRow("accented Latin with apostrophe and hyphen") << "Zoë O'Neil-Müller"
                                                               << "";
    QTest::newRow("two letters") << " Sa "
                                 << "";
}

void AuthFormTest::registrationNameRules()
{
    QFETCH(QString, name);
    QFETCH(QString, errorKey);
    AuthEnv env;
    QVERIFY(env.ok);
    env.f.server.on(QStringLiteral("register"), Reply::ok());
    startIn(env, AuthMode::registerMode, QStringLiteral("sara@example.com"));
    env.type(QStringLiteral("authName"), name);
    // A password that meets the six-character rule, so that the name alone decides the outcome.
    env.type(QStringLiteral("authPassword"), QStringLiteral("secret1"));
    env.press(QStringLiteral("authSubmit"));
    QVERIFY(env.settle());
    if (!errorKey.isEmpty()) {
        QCOMPARE(env.state()->errorText, textFor(errorKey));
        QVERIFY(showsText(env.page, textFor(errorKey)));
        QCOMPARE(env.f.server.count(QStringLiteral("register")), 0);
        QCOMPARE(env.state()->mode, AuthMode::registerMode);
        return;
    }
    // The name is sent trimmed: " Sa " arrives as "Sa". Accents and punctuation must survive the
    // trip, so the accented row arrives unchanged.
    QCOMPARE(
        env.f.server.last(QStringLiteral("register")).json().value(QLatin1String("name")).toString(), name.trimmed());
}

// Three interface languages are sent as they are. The rows marked as overlays show the interface
// in zh, ar or hi, but the registration names en.
void AuthFormTest::registrationSendsTheInterfaceLanguage_data()
{
    QTest::addColumn<QString>("ui");
    QTest::addColumn<QString>("lang");
    QTest::newRow("fa") << "fa"
                        << "fa";
    QTest::newRow("en") << "en"
                        << "en";
    QTest::newRow("de") << "de"
                        << "de";
    QTest::newRow("zh overlay") << "zh"
                                << "en";
    QTest::newRow("ar overlay") << "ar"
                                << "en";
    QTest::newRow("hi overlay") << "hi"
                                << "en";
}

void AuthFormTest::registrationSendsTheInterfaceLanguage()
{
    QFETCH(QString, ui);
    QFETCH(QString, lang);
    // The language is handed to the fixture because it has to be set before the app root is built.
    AuthEnv env(ui);
    QVERIFY(env.ok);
    env.f.server.on(QStringLiteral("register"), Reply::ok());
    // The leading blank and the capitals have not been through an e-mail check, so this also shows
    // that registration normalizes the address itself.
    startIn(env, AuthMode::registerMode, QStringLiteral(" Sara@Example.COM"));
    env.type(QStringLiteral("authName"), QStringLiteral("Sara"));
    env.type(QStringLiteral("authPassword"), QStringLiteral("secret1"));
    env.press(QStringLiteral("authSubmit"));
    QVERIFY(env.settle());
    const QJsonObject body = env.f.server.last(QStringLiteral("register")).json();
    // QJsonObject returns its keys sorted, so the expected list must be alphabetical. Comparing
    // the full list also catches a field that is added to the request by accident.
    QCOMPARE(body.keys(), (QStringList { "email", "lang", "name", "password" }));
    QCOMPARE(body.value(QLatin1String("lang")).toString(), lang);
    QCOMPARE(body.value(QLatin1String("email")).toString(), QStringLiteral("sara@example.com"));
    QCOMPARE(body.value(QLatin1String("password")).toString(), QStringLiteral("secret1"));
}

// Walks one registration through to the card that asks the user to check the mail, then resends
// twice and returns to sign-in. The stages build on each other, so their order cannot be changed.
void AuthFormTest::registrationThenResends()
{
    AuthEnv env;
    QVERIFY(env.ok);
    env.f.server.on(QStringLiteral("register"), Reply::ok());
    env.f.server.on(QStringLiteral("resend_verification"), Reply::ok());
    // The gmail.com domain matters: it is what makes the button for opening the mailbox appear
    // below. With an example.com address, as in the email_unverified row further down, that button
    // stays hidden.
    startIn(env, AuthMode::registerMode, QStringLiteral("sara@gmail.com"));
    env.type(QStringLiteral("authName"), QStringLiteral("Sara"));
    env.type(QStringLiteral("authPassword"), QStringLiteral("secret1"));
    env.press(QStringLiteral("authSubmit"));
    QVERIFY(env.settle());

    // The check-your-mail card: the address, the help without send information, the buttons.
    QCOMPARE(env.state()->mode, AuthMode::checkEmail);
    QVERIFY(env.find(QStringLiteral("authCheckCard")));
    QVERIFY(!env.find(QStringLiteral("authCard")));
    auto *body = env.find<ClampedText>(QStringLiteral("authCheckBody"));
    QVERIFY(body && body->text().contains(QStringLiteral("sara@gmail.com")));
    QVERIFY(env.find(QStringLiteral("verificationHelp")));
    // Right after registration nothing is known about earlier sends, so the box for them is
    // absent. The help has no lead text or resend button of its own here either, since the card
    // offers authResend.
    QVERIFY(!env.find(QStringLiteral("vhSendBox")));
    QVERIFY(!env.find(QStringLiteral("vhLead")));
    QVERIFY(!env.find(QStringLiteral("vhResend")));
    QVERIFY(env.find(QStringLiteral("vhOpenGmail")));
    QCOMPARE(env.find<AuthLinkButton>(QStringLiteral("helpLink"))->property("anchor").toString(),
        QStringLiteral("verification"));
    QVERIFY(showsText(env.page, AuthPageState::headerTitle(AuthMode::checkEmail)));

    // One resend: "just now" and no count.
    env.press(QStringLiteral("authResend"));
    QVERIFY(env.settle());
    QCOMPARE(env.f.server.last(QStringLiteral("resend_verification")).json(),
        QJsonObject({ { QStringLiteral("email"), QStringLiteral("sara@gmail.com") } }));
    QVERIFY(showsText(env.page, textFor(QStringLiteral("auth_verify_resent"))));
    auto *ago = env.find<ClampedText>(QStringLiteral("vhSentAgo"));
    QVERIFY(ago);
    // The reply to the resend is scripted without any send details, so the age of 0 seconds comes
    // from the form itself. The count stays hidden while it is 1.
    QCOMPARE(ago->text(), textFor(QStringLiteral("vh_sent_ago"), { { QStringLiteral("ago"), sentAgoText(0) } }));
    QVERIFY(!env.find(QStringLiteral("vhSentTimes")));

    // A second: the count too.
    env.press(QStringLiteral("authResend"));
    QVERIFY(env.settle());
    auto *times = env.find<ClampedText>(QStringLiteral("vhSentTimes"));
    QVERIFY(times);
    // The two successful resends are added up by the form. The mail sent by the registration
    // itself is not counted, or this would read 3.
    QCOMPARE(times->text(), textFor(QStringLiteral("vh_sent_times"), { { QStringLiteral("n"), 2 } }));
    QCOMPARE(env.f.server.count(QStringLiteral("resend_verification")), 2);

    // Back to the sign-in step.
    env.press(QStringLiteral("authBackToLogin"));
    QCOMPARE(env.state()->mode, AuthMode::login);
    QVERIFY(env.find(QStringLiteral("authPassword")));
}

void AuthFormTest::forgotSendsTheResetMail()
{
    AuthEnv env;
    QVERIFY(env.ok);
    env.f.server.on(QStringLiteral("forgot"), Reply::ok());
    // Starting from login shows that the address is carried along: the user does not have to type
    // it again in the forgot step, where it appears in an editable field instead of the chip.
    startIn(env, AuthMode::login, QStringLiteral("sara@example.com"));
    env.press(QStringLiteral("authForgot"));
    QCOMPARE(env.state()->mode, AuthMode::forgot);
    QVERIFY(showsText(env.page, textFor(QStringLiteral("auth_title_forgot"))));
    QVERIFY(!env.find(QStringLiteral("authPassword")));
    QCOMPARE(env.find<QLineEdit>(QStringLiteral("authEmail"))->text(), QStringLiteral("sara@example.com"));
    env.press(QStringLiteral("authSubmit"));
    QVERIFY(env.settle());
    QCOMPARE(env.f.server.last(QStringLiteral("forgot")).json(),
        QJsonObject({ { QStringLiteral("email"), QStringLiteral("sara@example.com") } }));
    // A successful request leaves the form in this step with a notice, so the user can read it and
    // go back by the link pressed below.
    QCOMPARE(env.state()->mode, AuthMode::forgot);
    QVERIFY(showsText(env.page, textFor(QStringLiteral("auth_forgot_sent"))));
    env.press(QStringLiteral("authHaveAccountLogin"));
    QCOMPARE(env.state()->mode, AuthMode::login);
}

// Each row is a refusal and the screen it must produce. The code picks the panel, the data object
// fills it in, and in one case the step matters too. The hidden column is as important as the
// shown one, because a panel takes the place of the plain error box and the two must not appear
// together.
void AuthFormTest::errorCodesShowTheirPanels_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QJsonObject>("data");
    QTest::addColumn<QStringList>("shown"); // visible controls by name
    QTest::addColumn<QStringList>("texts"); // keys whose text is visible
    QTest::addColumn<QStringList>("hidden"); // names that must not show
    QTest::addColumn<QString>("helpAnchor");
    const QStringList none;
    // Both send details are present, 120 seconds and 3 mails, so the box shows both of its lines.
    // The registration row below has no details, and there the whole box is gone.
    QTest::newRow("email_unverified") << "login"
                                      << "email_unverified"
                                      << QJsonObject { { "sent_ago_seconds", 120 }, { "sent_count", 3 } }
                                      << QStringList { "verificationHelp", "vhResend", "vhSendBox", "vhSentAgo",
                                             "vhSentTimes" }
                                      << QStringList { "vh_lead_unverified", "vh_title", "vh_no_email" }
                                      << QStringList { "authError", "vhOpenGmail" } << "verification";
    QTest::newRow("email_taken_unverified in register")
        << "register"
        << "email_taken_unverified" << QJsonObject {} << QStringList { "verificationHelp", "vhResend" }
        << QStringList { "vh_lead_taken" } << QStringList { "authError", "vhSendBox" } << "verification";
    // The same code means the help panel in register but just a message in login. This row guards
    // that the form looks at the step as well as the code.
    QTest::newRow("email_taken_unverified elsewhere is only its text")
        << "login"
        << "email_taken_unverified" << QJsonObject {} << QStringList { "authError" } << none
        << QStringList { "verificationHelp" } << "login";
    // The kind of bounce decides the way on. A hard bounce offers a new registration and no
    // resend, whereas a full inbox offers a resend. An unfamiliar kind such as "soft", or no kind
    // at all, falls back to the general text, also with a resend.
    QTest::newRow("email_bounced hard") << "login"
                                        << "email_bounced" << QJsonObject { { "bounce_kind", "hard" } }
                                        << QStringList { "bounceNotice", "bnRegister" }
                                        << QStringList { "bn_title", "bn_hard" }
                                        << QStringList { "bnResend", "authError" } << "verification";
    QTest::newRow("email_bounced inbox_full") << "login"
                                              << "email_bounced" << QJsonObject { { "bounce_kind", "inbox_full" } }
                                              << QStringList { "bounceNotice", "bnResend" } << QStringList { "bn_full" }
                                              << QStringList { "bnRegister" } << "verification";
    QTest::newRow("email_bounced of another kind")
        << "login"
        << "email_bounced" << QJsonObject { { "bounce_kind", "soft" } } << QStringList { "bounceNotice", "bnResend" }
        << QStringList { "bn_general" } << QStringList { "bnRegister" } << "verification";
    QTest::newRow("email_bounced without a kind")
        << "login"
        << "email_bounced" << QJsonObject {} << QStringList { "bounceNotice", "bnResend" }
        << QStringList { "bn_general" } << none << "verification";
    // A taken address leads to the sign-in step. The help link still points to the verification
    // topic here, while plain errors in the login step point to the login topic.
    QTest::newRow("email_taken") << "register"
                                 << "email_taken" << QJsonObject {} << QStringList { "authError", "authToLogin" }
                                 << none << QStringList { "authToForgot" } << "verification";
    // The next three rows separate the ways out of a failed sign-in: a wrong password or too many
    // attempts offers the reset, an unknown address offers to create an account, and neither offer
    // appears with the other.
    QTest::newRow("wrong_password") << "login"
                                    << "wrong_password" << QJsonObject {}
                                    << QStringList { "authError", "authPasswordHint", "authToForgot" }
                                    << QStringList { "auth_google_hint" } << QStringList { "authCreateThis" }
                                    << "login";
    QTest::newRow("too_many_attempts") << "login"
                                       << "too_many_attempts" << QJsonObject {}
                                       << QStringList { "authError", "authPasswordHint", "authToForgot" } << none
                                       << none << "login";
    QTest::newRow("email_not_found") << "login"
                                     << "email_not_found" << QJsonObject {}
                                     << QStringList { "authError", "authCreateThis" } << none
                                     << QStringList { "authToForgot" } << "login";
    // A code the form has no special handling for ends in the plain error box with no link
    // onwards.
    QTest::newRow("any other code") << "login"
                                    << "server_busy" << QJsonObject {} << QStringList { "authError" } << none
                                    << QStringList { "authToForgot", "authCreateThis", "verificationHelp" } << "login";
}

void AuthFormTest::errorCodesShowTheirPanels()
{
    QFETCH(QString, mode);
    QFETCH(QString, code);
    QFETCH(QJsonObject, data);
    // This local list hides the fixture's shown() helper inside the function. Lookups here
    // therefore go through env.find, which calls that helper itself.
    QFETCH(QStringList, shown);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, hidden);
    QFETCH(QString, helpAnchor);
    AuthEnv env;
    QVERIFY(env.ok);
    // The rows use just login and register, so two actions are enough. A row with another mode
    // would need this choice extended.
    const QString action = modeOf(mode) == AuthMode::login ? QStringLiteral("login") : QStringLiteral("register");
    env.f.server.on(action, refusal(code, data, QStringLiteral("پیام سرور")));
    startIn(env, modeOf(mode), QStringLiteral("sara@example.com"));
    env.type(QStringLiteral("authPassword"), QStringLiteral("secret1"));
    if (modeOf(mode) == AuthMode::registerMode)
        env.type(QStringLiteral("authName"), QStringLiteral("Sara"));
    env.press(QStringLiteral("authSubmit"));
    QVERIFY(env.settle());
    QCOMPARE(env.state()->errorCode, code);
    // refusal() leaves the data key out when the object is empty, and the state must then hold no
    // details at all instead of an empty object.
    QCOMPARE(env.state()->errorDetails.has_value(), !data.isEmpty());
    for (const QString &name : shown)
        QVERIFY2(env.find(name), qPrintable(name));
    for (const QString &key : texts)
        QVERIFY2(showsText(env.page, textFor(key)), qPrintable(key));
    for (const QString &name : hidden)
        QVERIFY2(!env.find(name), qPrintable(name));
    // The link is present in whatever state the refusal leaves the form, and its anchor says which
    // help topic it opens.
    QCOMPARE(env.find<AuthLinkButton>(QStringLiteral("helpLink"))->property("anchor").toString(), helpAnchor);
    // The box may show the server's own message or a text the form chose for the code, so either
    // is accepted.
    if (shown.contains(QStringLiteral("authError")))
        QVERIFY(showsText(env.page, QStringLiteral("پیام سرور")) || showsText(env.page, env.state()->errorText));

    // The ways on lead where they say.
    if (env.find(QStringLiteral("authToForgot"))) {
        // At most one way on is tried per row, the first one found in this order. Rows with none
        // of these buttons, such as email_unverified, end here. Leaving the step must also drop
        // the error code, or the old message would follow the user.
        env.press(QStringLiteral("authToForgot"));
        QCOMPARE(env.state()->mode, AuthMode::forgot);
        QVERIFY(env.state()->errorCode.isEmpty());
    } else if (env.find(QStringLiteral("authCreateThis"))) {
        env.press(QStringLiteral("authCreateThis"));
        QCOMPARE(env.state()->mode, AuthMode::registerMode);
    } else if (env.find(QStringLiteral("authToLogin"))) {
        env.press(QStringLiteral("authToLogin"));
        QCOMPARE(env.state()->mode, AuthMode::login);
    } else if (env.find(QStringLiteral("bnRegister"))) {
        env.press(QStringLiteral("bnRegister"));
        QCOMPARE(env.state()->mode, AuthMode::registerMode);
        // The notice about the bounced mail must not stay on screen once the user has moved to a
        // new registration.
        QVERIFY(!env.find(QStringLiteral("bounceNotice")));
    }
}

// After a resend, the reason for the earlier bounce no longer describes the latest mail. The
// notice stays, but its text changes from the full inbox to the general one.
void AuthFormTest::resendAfterABounceReadsAsGeneral()
{
    AuthEnv env;
    QVERIFY(env.ok);
    env.f.server.on(QStringLiteral("login"),
        refusal(QStringLiteral("email_bounced"), QJsonObject { { "bounce_kind", "inbox_full" } }));
    env.f.server.on(QStringLiteral("resend_verification"), Reply::ok());
    startIn(env, AuthMode::login, QStringLiteral("sara@example.com"));
    env.type(QStringLiteral("authPassword"), QStringLiteral("secret1"));
    env.press(QStringLiteral("authSubmit"));
    QVERIFY(env.settle());
    QVERIFY(showsText(env.page, textFor(QStringLiteral("bn_full"))));
    env.press(QStringLiteral("bnResend"));
    QVERIFY(env.settle());
    // The form replaces the server's details with its own record of the resend: 0 seconds ago, 1
    // mail. bounce_kind is gone with the old object, which is why the notice now reads like the
    // row without a kind.
    QCOMPARE(env.state()->errorDetails,
        std::optional<QJsonObject>(QJsonObject { { "sent_ago_seconds", 0 }, { "sent_count", 1 } }));
    QVERIFY(env.find(QStringLiteral("bounceNotice")));
    QVERIFY(showsText(env.page, textFor(QStringLiteral("bn_general"))));
    QVERIFY(!showsText(env.page, textFor(QStringLiteral("bn_full"))));
    QVERIFY(showsText(env.page, textFor(QStringLiteral("auth_verify_resent"))));
}

void AuthFormTest::failedResendInThePanelAndInTheCard()
{
    AuthEnv env;
    QVERIFY(env.ok);
    // The count of 2 gives the panel a value that the failed resend must not touch.
    env.f.server.on(
        QStringLiteral("login"), refusal(QStringLiteral("email_unverified"), QJsonObject { { "sent_count", 2 } }));
    env.f.server.on(QStringLiteral("resend_verification"),
        refusal(QStringLiteral("resend_limit"), {}, QStringLiteral("resend refused")));
    startIn(env, AuthMode::login, QStringLiteral("sara@example.com"));
    env.type(QStringLiteral("authPassword"), QStringLiteral("secret1"));
    env.press(QStringLiteral("authSubmit"));
    QVERIFY(env.settle());
    env.press(QStringLiteral("vhResend"));
    QVERIFY(env.settle());
    // The panel stays where the error box would be; the refusal's text is not shown there.
    QCOMPARE(env.state()->errorText, QStringLiteral("resend refused"));
    // The code still belongs to the sign-in refusal and is not overwritten by resend_limit. This
    // keeps the panel open. The count below likewise stays at 2, because a refused resend is no
    // send.
    QCOMPARE(env.state()->errorCode, QStringLiteral("email_unverified"));
    QCOMPARE(env.state()->errorDetails, std::optional<QJsonObject>(QJsonObject { { "sent_count", 2 } }));
    QVERIFY(env.find(QStringLiteral("verificationHelp")));
    QVERIFY(!env.find(QStringLiteral("authError")));
    QVERIFY(!showsText(env.page, QStringLiteral("resend refused")));

    // In the check-your-mail card the same refusal is shown.
    env.state()->setMode(AuthMode::checkEmail);
    // The script for resend_verification is still in force, so this press gets the same refusal as
    // the one in the panel. What differs is the step it is shown in.
    env.press(QStringLiteral("authResend"));
    QVERIFY(env.settle());
    QVERIFY(env.find(QStringLiteral("authError")));
    QVERIFY(showsText(env.page, QStringLiteral("resend refused")));
}

void AuthFormTest::changeClearsPasswordAndMessages()
{
    AuthEnv env;
    QVERIFY(env.ok);
    // The tries value is there so that the state really holds details before the change. Otherwise
    // the check that they are cleared would pass without testing anything.
    env.f.server.on(QStringLiteral("login"), refusal(QStringLiteral("wrong_password"), { { "tries", 2 } }));
    startIn(env, AuthMode::login, QStringLiteral("Sara@example.com"));
    env.type(QStringLiteral("authPassword"), QStringLiteral("secret1"));
    env.press(QStringLiteral("authSubmit"));
    QVERIFY(env.settle());
    // A notice and an error do not come together from this refusal, so the notice is set by hand
    // to see it cleared as well.
    env.state()->notice = QStringLiteral("a notice");
    QVERIFY(env.find(QStringLiteral("authError")));
    // The change button is reached through the chip, so it is tapped directly instead of being
    // looked up by name with press().
    tap(env.find<EmailChip>(QStringLiteral("emailChip"))->changeButton());
    QCOMPARE(env.state()->mode, AuthMode::email);
    QVERIFY(env.state()->password.isEmpty());
    QVERIFY(env.state()->errorText.isEmpty() && env.state()->errorCode.isEmpty() && env.state()->notice.isEmpty());
    QVERIFY(!env.state()->errorDetails);
    QVERIFY(!env.find(QStringLiteral("authError")));
    auto *email = env.find<QLineEdit>(QStringLiteral("authEmail"));
    QVERIFY(email);
    // Only the password and the messages are dropped. The address comes back as it was given, with
    // its capital S, ready to be corrected.
    QCOMPARE(email->text(), QStringLiteral("Sara@example.com"));
    // Back in the sign-in step the password field is empty.
    env.state()->setMode(AuthMode::login);
    QVERIFY(env.find<QLineEdit>(QStringLiteral("authPassword"))->text().isEmpty());
}

// Three failures without a usable refusal from the server: a success answer that lacks the token,
// an exception while local data is prepared after a good answer, and a request that runs out of
// time. The form must treat them alike, with the generic text and one report.
void AuthFormTest::failureThatIsNoServerAnswer_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("sign-in answer without a token") << "no token";
    QTest::newRow("local data cannot be prepared") << "store";
    QTest::newRow("first attempt ran out of time") << "timeout";
}

void AuthFormTest::failureThatIsNoServerAnswer()
{
    QFETCH(QString, failure);
    AuthEnv env;
    QVERIFY(env.ok);
    if (failure == QLatin1String("no token")) {
        env.f.server.on(QStringLiteral("login"), Reply::ok(QJsonObject { { "user", QJsonObject { { "id", 7 } } } }));
    } else if (failure == QLatin1String("store")) {
        env.f.server.on(QStringLiteral("login"), Reply::ok(signInAnswer()));
        // The server accepts the sign-in here and the failure comes afterwards. The co_return
        // after the throw is never reached, but it has to stay: it makes the lambda a coroutine,
        // so the exception is stored in the task and surfaces where that task is awaited, not at
        // the call itself.
        AppState::instance().hooks().dropStarterPacks = []() -> QCoro::Task<void> {
            throw std::runtime_error("the local content cannot be changed");
            co_return;
        };
    } else {
        ApiClient::Limits limits;
        // The client waits 150 ms and the reply takes 1500 ms, a factor of ten, so a slow machine
        // does not turn the timeout into a success.
        limits.post = std::chrono::milliseconds(150);
        ApiClient::instance().setLimits(limits);
        env.f.server.on(QStringLiteral("login"), Reply::ok(signInAnswer()).delayed(1500));
    }
    startIn(env, AuthMode::login, QStringLiteral("sara@example.com"));
    env.type(QStringLiteral("authPassword"), QStringLiteral("pw-secret"));
    env.press(QStringLiteral("authSubmit"));
    QVERIFY(env.settle());
    // The client is a single shared instance, so the short limit would carry over into later
    // tests. It is put back before the comparisons, since a failed one returns from the test at
    // once.
    ApiClient::instance().setLimits({});
    QCOMPARE(env.state()->errorText, textFor(QStringLiteral("error_generic")));
    QVERIFY(showsText(env.page, textFor(QStringLiteral("error_generic"))));
    // Even in the row where the server gave a valid token, a failure on the way must leave nobody
    // signed in.
    QVERIFY(!AppState::instance().isSignedIn());
    QVERIFY(env.page);
    // The report is a request of its own and may arrive after the form is idle, so the count is
    // polled instead of read once.
    QTRY_COMPARE(env.f.server.count(QStringLiteral("client_error")), 1);
    const QString report
        = env.f.server.last(QStringLiteral("client_error")).json().value(QLatin1String("message")).toString();
    QVERIFY2(report.startsWith(QStringLiteral("sign-in form: ")), qPrintable(report));
    // The password typed above is a distinctive word, so this would catch it if the report ever
    // quoted the request.
    QVERIFY(!report.contains(QStringLiteral("pw-secret")));
    QCOMPARE(clientErrorReportCount(), 1);
    // The form works again.
    QVERIFY(env.find<AppButton>(QStringLiteral("authSubmit"))->isEnabled());
}

void AuthFormTest::checkAndResendFailuresThatAreNoServerAnswer_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("e-mail check") << "email_check";
    QTest::newRow("resend") << "resend_verification";
}

// The same timeout for the two other requests the form makes. They start from different steps and
// have different main buttons, which is why the test branches on the action twice.
void AuthFormTest::checkAndResendFailuresThatAreNoServerAnswer()
{
    QFETCH(QString, action);
    AuthEnv env;
    QVERIFY(env.ok);
    ApiClient::Limits limits;
    limits.post = std::chrono::milliseconds(150);
    ApiClient::instance().setLimits(limits);
    // One script serves both rows. The exists value would matter to the e-mail check alone, and in
    // either row the reply comes too late to be used.
    env.f.server.on(action, Reply::ok(QJsonObject { { "exists", true } }).delayed(1500));
    if (action == QLatin1String("email_check")) {
        env.type(QStringLiteral("authEmail"), QStringLiteral("sara@example.com"));
        env.press(QStringLiteral("authSubmit"));
    } else {
        startIn(env, AuthMode::checkEmail, QStringLiteral("sara@example.com"));
        // The check-your-mail step has its own resend button, so no refused sign-in is needed to
        // reach this request.
        env.press(QStringLiteral("authResend"));
    }
    QVERIFY(env.settle());
    ApiClient::instance().setLimits({});
    QVERIFY(!env.state()->busy);
    QCOMPARE(env.state()->errorText, textFor(QStringLiteral("error_generic")));
    QVERIFY(showsText(env.page, textFor(QStringLiteral("error_generic"))));
    QTRY_COMPARE(env.f.server.count(QStringLiteral("client_error")), 1);
    // The step is unchanged and its main button usable again.
    const QString button
        = action == QLatin1String("email_check") ? QStringLiteral("authSubmit") : QStringLiteral("authResend");
    QVERIFY(env.find<AppButton>(button)->isEnabled());
}

// Both answers to the suggestion must lead to a registration. They differ in the address that is
// finally sent: the one typed, or the corrected one.
void AuthFormTest::registrationSuggestionShowsUnderTheChip_data()
{
    QTest::addColumn<bool>("use");
    QTest::addColumn<QString>("sent");
    QTest::newRow("keep") << false << "sara@gmial.com";
    QTest::newRow("use") << true << "sara@gmail.com";
}

void AuthFormTest::registrationSuggestionShowsUnderTheChip()
{
    QFETCH(bool, use);
    QFETCH(QString, sent);
    AuthEnv env;
    QVERIFY(env.ok);
    // A known address: the typo check of the e-mail step never ran, then the sign-in finds no
    // account and the user goes on to create one.
    env.f.server.on(QStringLiteral("email_check"), Reply::ok(QJsonObject { { "exists", true } }));
    env.f.server.on(QStringLiteral("login"), refusal(QStringLiteral("email_not_found")));
    env.f.server.on(QStringLiteral("register"), Reply::ok());
    env.type(QStringLiteral("authEmail"), QStringLiteral("sara@gmial.com"));
    env.press(QStringLiteral("authSubmit"));
    QVERIFY(env.settle());
    QCOMPARE(env.state()->mode, AuthMode::login);
    env.type(QStringLiteral("authPassword"), QStringLiteral("secret1"));
    env.press(QStringLiteral("authSubmit"));
    QVERIFY(env.settle());
    env.press(QStringLiteral("authCreateThis"));
    QCOMPARE(env.state()->mode, AuthMode::registerMode);
    env.type(QStringLiteral("authName"), QStringLiteral("Sara"));
    env.type(QStringLiteral("authPassword"), QStringLiteral("secret1"));

    // The hint stands under the chip, so the first "Sign up" has a visible reason to stop.
    env.press(QStringLiteral("authSubmit"));
    QVERIFY(env.settle());
    // The suggestion holds back the first submit before anything is sent, even though name and
    // password are fine.
    QCOMPARE(env.f.server.count(QStringLiteral("register")), 0);
    auto *hint = env.find<EmailTypoHint>(QStringLiteral("emailTypoHint"));
    QVERIFY(hint);
    QVERIFY(env.find(QStringLiteral("emailChip")));
    // y() is measured from a widget's own parent, so the positions of the parents are compared.
    // Values of the hint and the chip themselves would say nothing about which one is lower on the
    // page.
    QVERIFY(hint->parentWidget()->y() > env.find(QStringLiteral("emailChip"))->parentWidget()->y());
    QVERIFY(!env.find(QStringLiteral("authEmail")));
    env.press(use ? QStringLiteral("typoUse") : QStringLiteral("typoKeep"));
    QVERIFY(!env.find(QStringLiteral("emailTypoHint")));
    // In this step there is no address field to rewrite, so the choice has to show in the chip.
    QCOMPARE(env.find<EmailChip>(QStringLiteral("emailChip"))->address(), sent);
    env.press(QStringLiteral("authSubmit"));
    QVERIFY(env.settle());
    // Exactly one request proves two things: the first submit sent nothing, and after either
    // choice the second is not stopped again by the same suggestion.
    QCOMPARE(env.f.server.count(QStringLiteral("register")), 1);
    QCOMPARE(env.f.server.last(QStringLiteral("register")).json().value(QLatin1String("email")).toString(), sent);
    QCOMPARE(env.state()->mode, AuthMode::checkEmail);
}

void AuthFormTest::busyDisablesTheControls()
{
    AuthEnv env;
    QVERIFY(env.ok);
    // The reply is held back so that the form stays busy for as long as the checks need, without
    // relying on timing. It goes out when releaseHeld is called.
    env.f.server.on(QStringLiteral("login"), refusal(QStringLiteral("email_not_found")).heldBack());
    startIn(env, AuthMode::login, QStringLiteral("sara@example.com"));
    env.state()->errorCode = QStringLiteral("email_not_found");
    env.type(QStringLiteral("authPassword"), QStringLiteral("secret1"));
    env.press(QStringLiteral("authSubmit"));
    // settle() cannot be used at this point, because the form does not become idle until the held
    // reply is released. Waiting for the request to arrive is the signal that it is under way.
    QTRY_COMPARE(env.f.server.count(QStringLiteral("login")), 1);
    QVERIFY(env.state()->busy);
    auto *submit = env.find<AppButton>(QStringLiteral("authSubmit"));
    QVERIFY(submit->isLoading() && !submit->isEnabled());
    QVERIFY(!env.find<EmailChip>(QStringLiteral("emailChip"))->changeButton()->isEnabled());
    // Enter in the password field sends nothing while a request runs.
    QTest::keyClick(env.find<QLineEdit>(QStringLiteral("authPassword")), Qt::Key_Return);
    QVERIFY(env.f.server.waitDelivered());
    // The count is unchanged after Enter, and releaseHeld then reports a single held reply, so the
    // key press did not start a second sign-in.
    QCOMPARE(env.f.server.count(QStringLiteral("login")), 1);
    QCOMPARE(env.f.server.releaseHeld(), 1);
    QVERIFY(env.settle());
    // The refusal brings up the offer to create an account, and its button must be usable, which
    // shows that the controls come back once the request is over.
    QVERIFY(env.find<AppButton>(QStringLiteral("authCreateThis"))->isEnabled());

    // The platform sign-in button of the e-mail step follows busy too.
    env.state()->setMode(AuthMode::email);
    auto *browser = env.find<AppleSignInButton>(QStringLiteral("appleSignIn"));
    QVERIFY(browser && browser->isEnabled());
    QCOMPARE(browser->height(), 50);
    env.state()->busy = true;
    // busy was written straight into the state, so the step is set again, to the mode it already
    // has, to bring the button up to date before it is looked at.
    env.state()->setMode(AuthMode::email);
    QVERIFY(!env.find<AppleSignInButton>(QStringLiteral("appleSignIn"))->isEnabled());
    env.state()->busy = false;
}

// Covers how the password field treats its content: masked at first, shown and masked again on
// request without losing the text, and emptied when the page closes.
void AuthFormTest::passwordFieldHygiene()
{
    AuthEnv env;
    QVERIFY(env.ok);
    startIn(env, AuthMode::login, QStringLiteral("sara@example.com"));
    auto *field = env.find<QLineEdit>(QStringLiteral("authPassword"));
    QCOMPARE(field->echoMode(), QLineEdit::Password);
    QCOMPARE(field->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(env.find<QLineEdit>(QStringLiteral("authPassword"))->placeholderText(), QStringLiteral("••••••••"));
    env.type(QStringLiteral("authPassword"), QStringLiteral("secret1"));
    auto *eye = field->findChild<QAction *>(QStringLiteral("authPasswordEye"));
    QVERIFY(eye);
    QCOMPARE(eye->toolTip(), textFor(QStringLiteral("auth_show_password")));
    // The action's tooltip names what the next trigger will do, so it reads "show" while the text
    // is masked and "hide" while it is visible.
    eye->trigger();
    QCOMPARE(field->echoMode(), QLineEdit::Normal);
    QCOMPARE(eye->toolTip(), textFor(QStringLiteral("auth_hide_password")));
    QCOMPARE(field->text(), QStringLiteral("secret1"));
    eye->trigger();
    QCOMPARE(field->echoMode(), QLineEdit::Password);
    // Closing the page empties the field.
    QPointer<QLineEdit> watched(field);
    // The spy has to be in place before the tap, since the text is cleared while the page closes.
    // Its recorded signals remain readable after the field itself has been destroyed.
    QSignalSpy emptied(field, &QLineEdit::textChanged);
    tap(env.find(QStringLiteral("signInBack")));
    // The page is removed by a deferred delete, so the field still exists right after the tap and
    // goes away when flushDeletes runs. Swapping these steps would break one of the two checks.
    QVERIFY(watched);
    flushDeletes();
    QVERIFY(!watched);
    // The pointer to the page clears itself on deletion. From here on env.form() and env.state()
    // must not be called, because both go through it.
    QVERIFY(!env.page);
    // One change, to the empty string, means the text was wiped before the field was destroyed and
    // not merely released with it.
    QCOMPARE(emptied.size(), 1);
    QCOMPARE(emptied.first().first().toString(), QString());
}

// Persian shows its own digits unless the user has asked for Latin ones, and German has Latin
// digits in any case. The digit 2 serves twice: as the number of the second step and as the count
// of mails sent.
void AuthFormTest::verificationPanelDigits_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("latinDigits");
    QTest::addColumn<QString>("two");
    QTest::newRow("fa") << "fa" << false << QStringLiteral("۲");
    QTest::newRow("fa with Latin digits") << "fa" << true << "2";
    QTest::newRow("de") << "de" << false << "2";
}

void AuthFormTest::verificationPanelDigits()
{
    QFETCH(QString, lang);
    QFETCH(bool, latinDigits);
    QFETCH(QString, two);
    // No app root is needed, so the language and the digit setting are changed directly. Both are
    // global and have to be set before the panel is built, as its texts are made then.
    setUiLanguageCode(lang);
    UiLanguageState::instance().setLatinDigits(latinDigits);
    // The send information has no age and a count of 2, enough for the line with the count. The
    // panel is never shown on screen, so its parts are fetched with findChild; the fixture's
    // lookup skips widgets that are not visible.
    VerificationHelp help(QStringLiteral("a@b.de"), false, VerificationSendInfo { std::nullopt, 2 }, true, false, {});
    // Both settings go back to their defaults before the first check, since a failing check
    // returns early and would leave them changed for whatever runs next. The panel keeps the texts
    // it was built with.
    UiLanguageState::instance().setLatinDigits(false);
    setUiLanguageCode(QStringLiteral("en"));
    const QWidget *step = help.findChild<QWidget *>(QStringLiteral("vhStep2"));
    QVERIFY(step);
    // The step's number is looked for in the accessible names of its child widgets, so the test
    // does not depend on which of them carries it. If none matches, the failure message lists the
    // names found.
    const QStringList names = [step] {
        QStringList out;
        for (const QWidget *w : step->findChildren<QWidget *>())
            out << w->accessibleName();
        return out;
    }();
    QVERIFY2(names.contains(two), qPrintable(names.join(QLatin1Char('|'))));
    auto *times = help.findChild<ClampedText *>(QStringLiteral("vhSentTimes"));
    QVERIFY(times && times->text().contains(two));
}

// The moc file is included below because a class with Q_OBJECT is defined in this source file and
// not in a header. Without it the meta-object that lists the test slots would be missing.
QV_TEST(AuthFormTest)
#include "auth_form_test.moc"
