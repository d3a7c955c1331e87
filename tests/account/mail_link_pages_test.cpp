/*
 * Opens the pages behind a password-reset link and an email-verification link, types, taps and
 * presses Return like a user, and checks the page state, the widgets and what a fake server
 * received. Most tests hold a Built, made from a token and a callback that scripts the server's
 * replies; the last one uses a bare PageEnv and opens the links themselves. Replies arrive
 * asynchronously, so a test waits with the QTRY macros until the state has settled and only then
 * compares texts and request counts. Widgets are found by object name, so renaming one in a page
 * breaks the tests here.
 */
#include "account/account_fixture.h"
#include "account/mail_link_pages.h"
#include "shell/deep_links.h"
#include "state/analytics_tracker.h"
#include "ui/kit/overlays.h"

#include <QJsonDocument>
#include <QSignalSpy>

using accounttest::Built;
using accounttest::flushDeletes;
using accounttest::PageEnv;
using accounttest::Reply;
using accounttest::shown;
using accounttest::showsText;
using accounttest::tap;
using accounttest::visibleTexts;

// The pages behind the links of the account mails, over the app root, against the fake server.
class MailLinkPagesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void resetPassword_data();
    void resetPassword();
    void resetFailureKeepsThePassword();
    void resetEyeOnlyChangesTheLook();
    void verifyOutcomes_data();
    void verifyOutcomes();
    void verifyWhileTheServerIsUnreachable();
    void resendAfterAFailedLink_data();
    void resendAfterAFailedLink();
    void tokensStayOutOfPagesAndReports();
};

// The limit lies between five and six characters, counted without trimming. The last row proves
// the counting: "  pass  " has eight characters but only four once trimmed, so a trimming page
// would refuse it.
void MailLinkPagesTest::resetPassword_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("sent");
    QTest::newRow("five characters refused") << "12345" << false;
    QTest::newRow("six blanks are sent") << "      " << true;
    QTest::newRow("blanks around are kept") << "  pass  " << true;
}

void MailLinkPagesTest::resetPassword()
{
    QFETCH(QString, password);
    QFETCH(bool, sent);
    Built<ResetPasswordPage> b(QStringLiteral("rt"), [](qvtest::FakeApiServer &s) { s.on("reset", Reply::ok()); });
    QVERIFY(b.env.ok);
    auto *field = b.env.find<QLineEdit>(QStringLiteral("resetPassword"));
    QVERIFY(field);
    QCOMPARE(field->echoMode(), QLineEdit::Password);
    QCOMPARE(field->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(field->placeholderText(), textFor(QStringLiteral("w_reset_password_placeholder")));
    field->setFocus();
    QTest::keyClicks(field, password);
    tap(b.env.find(QStringLiteral("resetSubmit")));
    QTRY_VERIFY(!b.page->state()->busy);
    if (!sent) {
        QCOMPARE(b.page->state()->error, textFor(QStringLiteral("w_auth_password_min_length")));
        QVERIFY(showsText(b.page, textFor(QStringLiteral("w_auth_password_min_length"))));
        QCOMPARE(b.env.f.server.count(QStringLiteral("reset")), 0);
        return;
    }
    QTRY_VERIFY(b.page->state()->done);
    QCOMPARE(b.env.f.server.last(QStringLiteral("reset")).json(),
        QJsonObject({ { QStringLiteral("token"), QStringLiteral("rt") }, { QStringLiteral("password"), password } }));
    // Only the message and the way to sign in are left.
    QVERIFY(!b.env.find(QStringLiteral("resetPassword")));
    QVERIFY(!b.env.find(QStringLiteral("resetSubmit")));
    QVERIFY(showsText(b.page, textFor(QStringLiteral("w_reset_success_message"))));
    QCOMPARE(b.env.find<AppButton>(QStringLiteral("resetToLogin"))->text(), textFor(QStringLiteral("w_auth_login")));
    tap(b.env.find(QStringLiteral("resetToLogin")));
    QTRY_VERIFY(!b.page || !b.page->isVisible());
    QCOMPARE(navigatorKey()->depth(), 1);
}

// A refused reset leaves the user where they were: the server's own message is shown, the typed
// password stays and the button works again for another try. Return in the field submits here,
// where resetPassword() taps the button.
void MailLinkPagesTest::resetFailureKeepsThePassword()
{
    Built<ResetPasswordPage> b(QStringLiteral("old"),
        [](qvtest::FakeApiServer &s) { s.on("reset", Reply::fail(QStringLiteral("token expired"), 400)); });
    QVERIFY(b.env.ok);
    auto *field = b.env.find<QLineEdit>(QStringLiteral("resetPassword"));
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("123456"));
    QTest::keyClick(field, Qt::Key_Return);
    // The request is awaited before busy, since busy is also false while nothing has started and
    // the checks below could then run too early.
    QTRY_COMPARE(b.env.f.server.count(QStringLiteral("reset")), 1);
    QTRY_VERIFY(!b.page->state()->busy);
    QVERIFY(!b.page->state()->done);
    QCOMPARE(b.page->state()->error, QStringLiteral("token expired"));
    QVERIFY(showsText(b.page, QStringLiteral("token expired")));
    QCOMPARE(b.env.find<QLineEdit>(QStringLiteral("resetPassword"))->text(), QStringLiteral("123456"));
    QVERIFY(b.env.find(QStringLiteral("resetSubmit"))->isEnabled());
}

void MailLinkPagesTest::resetEyeOnlyChangesTheLook()
{
    Built<ResetPasswordPage> b(QStringLiteral("rt"));
    QVERIFY(b.env.ok);
    auto *field = b.env.find<QLineEdit>(QStringLiteral("resetPassword"));
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("abc"));
    auto *eye = field->findChild<QAction *>(QStringLiteral("resetPasswordEye"));
    QCOMPARE(eye->toolTip(), textFor(QStringLiteral("rp_show")));
    eye->trigger();
    field = b.env.find<QLineEdit>(QStringLiteral("resetPassword"));
    QCOMPARE(field->echoMode(), QLineEdit::Normal);
    QCOMPARE(eye->toolTip(), textFor(QStringLiteral("rp_hide")));
    QCOMPARE(field->text(), QStringLiteral("abc"));
    QVERIFY(field->hasFocus());
    QCOMPARE(b.env.f.server.count(QStringLiteral("reset")), 0);
    // Closing the page empties the field.
    QSignalSpy emptied(field, &QLineEdit::textChanged);
    // deleteLater() only queues the deletion and flushDeletes() carries it out, so the spy has its
    // signal before the count is read. textChanged fires only on a real change, so the field needs
    // "abc" in it for the one signal expected here.
    b.page->deleteLater();
    flushDeletes();
    QCOMPARE(emptied.size(), 1);
    QCOMPARE(emptied.first().first().toString(), QString());
}

// Each row gives one server answer and the heading it must lead to. Only the JSON value true for
// already_verified selects the "already" message; 1, a missing key or a list in place of the map
// all count as a fresh success.
void MailLinkPagesTest::verifyOutcomes_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QByteArray>("answer"); // the envelope's data as JSON, or "refuse"
    QTest::addColumn<QString>("heading");
    QTest::addColumn<bool>("failed");
    QTest::newRow("verified before") << "t1" << QByteArray(R"({"already_verified": true})")
                                     << "w_verify_already_message" << false;
    QTest::newRow("1 is not true") << "t1" << QByteArray(R"({"already_verified": 1})") << "w_verify_success_message"
                                   << false;
    QTest::newRow("verified now") << "t1" << QByteArray(R"({})") << "w_verify_success_message" << false;
    QTest::newRow("an answer that is no map") << "t1" << QByteArray(R"([true])") << "w_verify_success_message" << false;
    QTest::newRow("refused") << "t1" << QByteArray("refuse") << "w_verify_failed_title" << true;
    QTest::newRow("empty token, no request") << "" << QByteArray() << "w_verify_failed_title" << true;
}

void MailLinkPagesTest::verifyOutcomes()
{
    QFETCH(QString, token);
    QFETCH(QByteArray, answer);
    QFETCH(QString, heading);
    QFETCH(bool, failed);
    // Turns the row into a reply: "refuse" becomes a 400, text that parses as a list is sent as a
    // list, other text as an object, and an empty answer scripts nothing. For example [true] goes
    // out as an array and {} as an empty object.
    Built<VerifyEmailPage> b(token, [answer](qvtest::FakeApiServer &s) {
        if (answer == "refuse")
            s.on("verify", Reply::fail(QStringLiteral("bad token"), 400, QStringLiteral("token_invalid")));
        else if (!answer.isEmpty())
            s.on("verify",
                Reply::ok(QJsonDocument::fromJson(answer).isArray()
                        ? QJsonValue(QJsonDocument::fromJson(answer).array())
                        : QJsonValue(QJsonDocument::fromJson(answer).object())));
    });
    QVERIFY(b.env.ok);
    QTRY_VERIFY(!b.page->state()->loading);
    QCOMPARE(b.page->state()->failed, failed);
    QCOMPARE(b.env.f.server.count(QStringLiteral("verify")), token.isEmpty() ? 0 : 1);
    if (!token.isEmpty())
        QCOMPARE(
            b.env.f.server.last(QStringLiteral("verify")).json(), QJsonObject({ { QStringLiteral("token"), token } }));
    QCOMPARE(b.env.find<ClampedText>(QStringLiteral("verifyHeading"))->text(), textFor(heading));
    QCOMPARE(b.env.find<ClampedText>(QStringLiteral("verifyHint"))->text(),
        textFor(failed ? QStringLiteral("w_verify_failed_why") : QStringLiteral("w_verify_login_hint")));
    // No text of the server on the page.
    QVERIFY(!showsText(b.page, QStringLiteral("bad token")));
    // find() gives a pointer, and the cast turns it into present or absent: the address field and
    // the resend button exist exactly when the check failed.
    QCOMPARE(bool(b.env.find(QStringLiteral("verifyEmail"))), failed);
    QCOMPARE(bool(b.env.find(QStringLiteral("verifySendNewLink"))), failed);
    tap(b.env.find(QStringLiteral("verifyGoToLogin")));
    QTRY_VERIFY(!b.page || !b.page->isVisible());
    QCOMPARE(navigatorKey()->depth(), 1);
}

void MailLinkPagesTest::verifyWhileTheServerIsUnreachable()
{
    Built<VerifyEmailPage> b(QStringLiteral("t2"), [](qvtest::FakeApiServer &s) { s.on("verify", Reply::drop()); });
    QVERIFY(b.env.ok);
    QTRY_VERIFY(!b.page->state()->loading);
    // The link may be fine: no failure, the online-only view with a retry.
    QVERIFY(!b.page->state()->failed);
    QVERIFY(b.env.find(QStringLiteral("verifyOffline")));
    QVERIFY(!b.env.find(QStringLiteral("verifySendNewLink")));
    QVERIFY(!b.env.find(QStringLiteral("verifyHeading")));
    // Back online: the retry sends the token again.
    b.env.f.server.on(QStringLiteral("verify"), Reply::ok(QJsonObject {}));
    // Counted relative to what came before, so the check holds however many times the dropped
    // request reached the server.
    const int before = b.env.f.server.count(QStringLiteral("verify"));
    tap(b.env.find(QStringLiteral("verifyOffline"))->findChild<QWidget *>(QStringLiteral("retry")));
    // Both flags are awaited: loading is already false when the button is tapped, so on its own it
    // could pass before the retry has begun, while offline was still set at that moment.
    QTRY_VERIFY(!b.page->state()->loading && !b.page->state()->offline);
    QCOMPARE(b.env.f.server.count(QStringLiteral("verify")), before + 1);
    QCOMPARE(b.env.find<ClampedText>(QStringLiteral("verifyHeading"))->text(),
        textFor(QStringLiteral("w_verify_success_message")));
}

void MailLinkPagesTest::resendAfterAFailedLink_data()
{
    QTest::addColumn<bool>("serverTakesIt");
    QTest::newRow("sent") << true;
    QTest::newRow("refused") << false;
}

// Walks the resend form that a failed check leaves: first an address that is not accepted, then a
// good one that the server takes or refuses. The absence of a toast after the first step also
// means that the toast found later belongs to the second.
void MailLinkPagesTest::resendAfterAFailedLink()
{
    QFETCH(bool, serverTakesIt);
    Built<VerifyEmailPage> b(QStringLiteral("t3"), [serverTakesIt](qvtest::FakeApiServer &s) {
        s.on("verify", Reply::fail(QStringLiteral("expired"), 400));
        s.on("resend_verification", serverTakesIt ? Reply::ok() : Reply::fail(QStringLiteral("too often"), 429));
    });
    QVERIFY(b.env.ok);
    QTRY_VERIFY(!b.page->state()->loading);
    auto *field = b.env.find<QLineEdit>(QStringLiteral("verifyEmail"));
    QVERIFY(field);
    QCOMPARE(field->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(field->placeholderText(), QStringLiteral("name@example.com"));
    // Without a dot after the at sign nothing is sent, and nothing is said.
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("a@b"));
    tap(b.env.find(QStringLiteral("verifySendNewLink")));
    // Gives a wrongly sent request time to arrive, so that the zero below is not just an early
    // look.
    QVERIFY(b.env.f.server.waitDelivered());
    QCOMPARE(b.env.f.server.count(QStringLiteral("resend_verification")), 0);
    QVERIFY(!b.env.root->window()->findChild<Toast *>());

    field = b.env.find<QLineEdit>(QStringLiteral("verifyEmail"));
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral(" a@b.de "));
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_COMPARE(b.env.f.server.count(QStringLiteral("resend_verification")), 1);
    QTRY_VERIFY(!b.page->state()->sending);
    QCOMPARE(b.env.f.server.last(QStringLiteral("resend_verification")).json(),
        QJsonObject({ { QStringLiteral("email"), QStringLiteral("a@b.de") } }));
    Toast *toast = nullptr;
    // The toast is searched from the window, not from the page, and the assignment inside the
    // macro runs again on each poll until it finds one.
    QTRY_VERIFY((toast = b.env.root->window()->findChild<Toast *>()));
    auto *send = b.env.find<AppButton>(QStringLiteral("verifySendNewLink"));
    // After a success the button is a disabled tick, so the same mail cannot be asked for again
    // with it; after a refusal it keeps its label and stays usable, and the server's text appears
    // in the toast.
    if (serverTakesIt) {
        QCOMPARE(toast->message(), textFor(QStringLiteral("w_authform_resend_sent")));
        QVERIFY(!toast->isError());
        QCOMPARE(send->text(), QStringLiteral("✓"));
        QVERIFY(!send->isEnabled());
        QVERIFY(b.env.find(QStringLiteral("spamNote")));
        QVERIFY(showsText(b.page, textFor(QStringLiteral("w_checkemail_spam_body"))));
    } else {
        QCOMPARE(toast->message(), QStringLiteral("too often"));
        QVERIFY(toast->isError());
        QCOMPARE(send->text(), textFor(QStringLiteral("w_verify_send_new_link")));
        QVERIFY(send->isEnabled());
        QVERIFY(!b.env.find(QStringLiteral("spamNote")));
    }
    // The heading never changes after the check.
    QCOMPARE(b.env.find<ClampedText>(QStringLiteral("verifyHeading"))->text(),
        textFor(QStringLiteral("w_verify_failed_title")));
}

// A token may travel only in the verify request. Both links are opened with recognisable tokens,
// then analytics events, the other requests, object names and visible texts are searched for their
// common part.
void MailLinkPagesTest::tokensStayOutOfPagesAndReports()
{
    PageEnv env(nullptr);
    QVERIFY(env.ok);
    env.f.server.on(QStringLiteral("verify"), Reply::fail(QStringLiteral("expired"), 400));
    AnalyticsTracker::instance().setEnabled(true);
    openDeepLink(QUrl(QStringLiteral("quorivelta://verify?token=SECRET-VERIFY")));
    openDeepLink(QUrl(QStringLiteral("quorivelta://reset?token=SECRET-RESET")));
    QTRY_VERIFY(shown<ResetPasswordPage>(env.root.get()));
    // Both pages must be up and the verify request through before the searches start, otherwise
    // later events or requests would be missed.
    QTRY_COMPARE(env.f.server.count(QStringLiteral("verify")), 1);
    QVERIFY(env.f.server.waitDelivered());
    for (const QJsonObject &e : AnalyticsTracker::instance().events())
        QVERIFY(!QJsonDocument(e).toJson().contains("SECRET"));
    for (const auto &r : env.f.server.requests()) {
        if (r.action == QLatin1String("verify"))
            continue;
        QVERIFY2(!r.body.contains("SECRET") && !r.path.contains(QStringLiteral("SECRET")), qPrintable(r.action));
    }
    for (QWidget *w : env.root->findChildren<QWidget *>())
        QVERIFY(!w->objectName().contains(QStringLiteral("SECRET")));
    QVERIFY(!visibleTexts(env.root.get()).join(QLatin1Char(' ')).contains(QStringLiteral("SECRET")));
}

QV_TEST(MailLinkPagesTest)
#include "mail_link_pages_test.moc"
