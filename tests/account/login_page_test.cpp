/*
 * Tests the sign-in page as part of the app: how it opens and closes, what ensureSignedIn()
 * answers, the header of each step, the language picker and the links to the site. Two tests build
 * an AppRoot and reach the page through navigatorKey(), most others use AuthEnv, and one shows the
 * picker alone. AppState, ApiClient, the navigator key and the page presenter are shared by the
 * whole process. The AppRoot tests therefore take back the token and the key at their end, and
 * cleanup() removes the presenter.
 */
#include "account/account_fixture.h"
#include "account/auth_controls.h"
#include "account/auth_header.h"
#include "core/pref_store.h"
#include "ui/kit/sign_in_gates.h"

using accounttest::AuthEnv;
using accounttest::Reply;
using accounttest::shown;
using accounttest::showsText;
using accounttest::signInAnswer;
using accounttest::tap;
using accounttest::withoutZwnj;

// The page around the form: the route, closing itself once signed in, the gate's answer, the
// header of each step and the language picker that switches the whole app.
class LoginPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // ensureSignedInAnswers sets a presenter that would otherwise stay for the tests after it.
    // Done here, it is removed even when a check ends that test early.
    void cleanup() { setLoginPagePresenter({}); }
    void openedWhileSignedInClosesAfterItsFirstFrame();
    void ensureSignedInAnswers_data();
    void ensureSignedInAnswers();
    void headerOfEachStep_data();
    void headerOfEachStep();
    void pickerPills();
    void pickerSwitchesTheWholeApp_data();
    void pickerSwitchesTheWholeApp();
    void linksOpenTheSitePages();
};

void LoginPageTest::openedWhileSignedInClosesAfterItsFirstFrame()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    // Whatever the shell asks for while it opens gets an empty list, so these requests need no
    // answers of their own.
    f.server.setDefault(Reply::ok(QJsonArray {}));
    setUiLanguage(QStringLiteral("en"));
    AppRoot root(AppState::instance());
    root.resize(480, 900);
    root.show();
    // A window that is not exposed paints nothing, and the page pushed below closes after its
    // first frame.
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    // Token and user are both in place before the push, so the page finds someone signed in from
    // the moment it opens. Of the sign-in answer just the "user" part is used.
    ApiClient::instance().setToken(QStringLiteral("tok"));
    AppState::instance().setUserAndNotify(signInAnswer().value(QLatin1String("user")).toObject());
    QVERIFY(navigatorKey()->pushNamed(QStringLiteral("/login")));
    // A QPointer, as the page may be deleted when it closes. The wait below accepts both ends:
    // deleted, or still there but hidden.
    QPointer<LoginPage> page = qobject_cast<LoginPage *>(navigatorKey()->top());
    QVERIFY(page);
    // Shown first; gone once that frame is done.
    QVERIFY(page->isVisible());
    QTRY_VERIFY(!page || !page->isVisible());
    // A depth of 1 means that just the first page is left, so the sign-in page was really taken
    // off and not merely hidden.
    QCOMPARE(navigatorKey()->depth(), 1);
    // The token and the key outlive this function but root does not; a key left in place would
    // lead the next test to a navigator that is gone.
    ApiClient::instance().setToken(std::nullopt);
    setNavigatorKey(nullptr);
}

void LoginPageTest::ensureSignedInAnswers_data()
{
    QTest::addColumn<bool>("signIn");
    QTest::newRow("signed in through the page") << true;
    QTest::newRow("closed with its close button") << false;
}

void LoginPageTest::ensureSignedInAnswers()
{
    QFETCH(bool, signIn);
    coretest::Fixture f;
    QVERIFY(f.initState());
    f.server.setDefault(Reply::ok(QJsonArray {}));
    // The answer for one endpoint goes before the default, so "login" gets a user while the other
    // requests still get the empty list.
    f.server.on(QStringLiteral("login"), Reply::ok(signInAnswer(3, QStringLiteral("t3"))));
    setUiLanguage(QStringLiteral("en"));
    // ensureSignedIn() opens the page through this hook and waits for the task it returns, so the
    // page's result becomes the gate's answer.
    setLoginPagePresenter([](QWidget *context) { return showSignInPage(context); });
    AppRoot root(AppState::instance());
    root.resize(480, 900);
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    std::optional<bool> answer;
    // The coroutine runs up to co_await and stays suspended while the test works the page. The
    // lambda object is gone by the end of this statement, so captures would dangle; the two
    // pointers are passed as parameters because those are kept in the coroutine's frame.
    auto asking = [](std::optional<bool> *out, QWidget *context) -> QCoro::Task<void> {
        *out = co_await ensureSignedIn(context);
    }(&answer, &root);
    QPointer<LoginPage> page;
    // The page may open later than the call, so the assignment sits inside the condition and is
    // tried again until the top page is a LoginPage.
    QTRY_VERIFY((page = qobject_cast<LoginPage *>(navigatorKey()->top())));
    if (signIn) {
        // Writing address and mode into the state skips the e-mail step and its server check,
        // which is not what this test is about.
        page->form()->state()->email = QStringLiteral("a@b.de");
        page->form()->state()->setMode(AuthMode::login);
        // Looked up after the mode change, as the field has to be the one the sign-in step shows.
        auto *password = shown<QLineEdit>(page, QStringLiteral("authPassword"));
        password->setFocus();
        QTest::keyClicks(password, QStringLiteral("pw"));
        tap(shown(page, QStringLiteral("authSubmit")));
    } else {
        tap(shown(page, QStringLiteral("signInBack")));
    }
    // Filled when the coroutine resumes, which happens once the page has given its result. Until
    // then the optional is empty, so "not answered yet" and "answered no" stay apart.
    QTRY_VERIFY(answer.has_value());
    // One flag serves both rows: signing in must answer true and leave a user, the close button
    // must answer false and leave none.
    QCOMPARE(*answer, signIn);
    QCOMPARE(AppState::instance().isSignedIn(), signIn);
    QCOMPARE(navigatorKey()->depth(), 1);
    // The whole body is compared, so a missing field fails here and so does an extra one.
    if (signIn)
        QCOMPARE(f.server.last(QStringLiteral("login")).json(),
            QJsonObject(
                { { QStringLiteral("email"), QStringLiteral("a@b.de") }, { QStringLiteral("password"), "pw" } }));
    ApiClient::instance().setToken(std::nullopt);
    setNavigatorKey(nullptr);
}

void LoginPageTest::headerOfEachStep_data()
{
    QTest::addColumn<QString>("lang");
    // The mode travels as an int and is cast back to AuthMode in the test.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("subtitle");
    QTest::newRow("fa email") << "fa" << int(AuthMode::email) << QStringLiteral("ورود یا ثبت‌نام")
                              << QStringLiteral("ایمیلت را وارد کن تا ادامه بدهیم");
    QTest::newRow("en email") << "en" << int(AuthMode::email) << "Log in or sign up"
                              << "Enter your email to continue";
    QTest::newRow("de email") << "de" << int(AuthMode::email) << "Anmelden oder registrieren"
                              << "Gib deine E-Mail-Adresse ein, um fortzufahren";
    // Chinese has no title of its own here and falls back to English, as Arabic does in its row
    // further down.
    QTest::newRow("zh email reads English") << "zh" << int(AuthMode::email) << "Log in or sign up"
                                            << "Enter your email to continue";
    QTest::newRow("fa login") << "fa" << int(AuthMode::login) << QStringLiteral("خوش برگشتی!")
                              << QStringLiteral("رمز عبورت را وارد کن تا وارد شوی");
    QTest::newRow("de login") << "de" << int(AuthMode::login) << "Willkommen zurück!"
                              << "Gib dein Passwort ein, um dich anzumelden";
    QTest::newRow("fa register")
        << "fa" << int(AuthMode::registerMode) << QStringLiteral("ساخت حساب جدید")
        << QStringLiteral("تازه‌وارد هستی! فقط چند مورد دیگر لازم است");
    QTest::newRow("ar register reads English") << "ar" << int(AuthMode::registerMode) << "Create your account"
                                               << "You're new here! Just a few more details";
    // A value with "key:" names an entry of the text table instead of spelling the text out. Such
    // a row checks which text is chosen, not its wording.
    QTest::newRow("de forgot") << "de" << int(AuthMode::forgot) << "key:auth_title_forgot"
                               << "key:auth_sub_forgot";
    QTest::newRow("fa check e-mail") << "fa" << int(AuthMode::checkEmail) << "key:auth_check_email_title"
                                     << "key:auth_tagline";
}

void LoginPageTest::headerOfEachStep()
{
    QFETCH(QString, lang);
    QFETCH(int, mode);
    QFETCH(QString, title);
    QFETCH(QString, subtitle);
    AuthEnv env(lang);
    QVERIFY(env.ok);
    env.state()->email = QStringLiteral("a@b.de");
    env.state()->setMode(AuthMode(mode));
    // Cuts off the four characters of "key:", so key:auth_tagline looks up auth_tagline. It has to
    // run after AuthEnv has set the language, because textFor() answers in the current one; other
    // values pass unchanged.
    const auto expand = [](const QString &t) { return t.startsWith(QLatin1String("key:")) ? textFor(t.mid(4)) : t; };
    auto *header = env.find<AuthHeader>(QStringLiteral("authHeader"));
    QVERIFY(header);
    // Zero-width non-joiners, as in the Persian word for registration, are taken out of both
    // sides, so a difference in these invisible characters does not fail the test.
    QCOMPARE(withoutZwnj(header->title()), withoutZwnj(expand(title)));
    QCOMPARE(withoutZwnj(header->subtitle()), withoutZwnj(expand(subtitle)));
    auto *logo = env.find<LogoTile>(QStringLiteral("logoTile"));
    QVERIFY(logo && logo->hasLogo());
    // The picker's label has to be on the page in each of these steps, not just the first.
    QVERIFY(showsText(env.page, textFor(QStringLiteral("settings_language"))));
}

void LoginPageTest::pickerPills()
{
    // Declared before the picker because the callback holds a reference to it and must not outlive
    // it.
    QStringList chosen;
    UiLanguagePicker picker(QStringLiteral("en"), [&chosen](const QString &code) { chosen << code; });
    picker.resize(420, picker.sizeHint().height());
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    // The size is checked first because the loop and the pill numbers below rely on six entries.
    QCOMPARE(UiLanguagePicker::languages().size(), qsizetype(6));
    QStringList labels;
    for (const auto &l : UiLanguagePicker::languages())
        labels << l.second;
    // The order counts as much as the names: pickerSwitchesTheWholeApp finds its pills by number,
    // from 0 for Persian to 5 for Hindi.
    QCOMPARE(labels,
        (QStringList { QStringLiteral("فارسی"), QStringLiteral("English"), QStringLiteral("Deutsch"),
            QStringLiteral("中文"), QStringLiteral("العربية"), QStringLiteral("हिन्दी") }));
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(picker.pillRect(i).height(), qreal(UiLanguagePicker::kPillHeight));
        QCOMPARE(picker.pillRect(i).width(), picker.pillRect(0).width());
        // Tapping the centres from left to right has to report the six codes in list order, which
        // ties each rectangle to its language.
        QTest::mouseClick(&picker, Qt::LeftButton, {}, picker.pillRect(i).center().toPoint());
    }
    QCOMPARE(chosen, (QStringList { "fa", "en", "de", "zh", "ar", "hi" }));
    // A tap on the chosen pill calls again.
    QTest::mouseClick(&picker, Qt::LeftButton, {}, picker.pillRect(1).center().toPoint());
    // The loop ended with "hi", so "en" as the last entry can come from nothing but this extra
    // tap.
    QCOMPARE(chosen.last(), QStringLiteral("en"));
    QCOMPARE(picker.highlightRect(), picker.pillRect(1));
    // The highlight slides in 200 ms (at once in test runs).
    QCOMPARE(picker.slide()->duration(), UiLanguagePicker::kSlideMs);
    // Here the choice is set by code and not by a tap. Arabic is number 4, and the highlight has
    // to end exactly on that pill.
    picker.setCurrent(QStringLiteral("ar"));
    QTRY_COMPARE(picker.highlightRect(), picker.pillRect(4));
    // Right to left the first language sits at the right.
    picker.setLayoutDirection(Qt::RightToLeft);
    QVERIFY(picker.pillRect(0).left() > picker.pillRect(5).left());
}

void LoginPageTest::pickerSwitchesTheWholeApp_data()
{
    // The pill's number is its place in UiLanguagePicker::languages(). English, number 1, has no
    // row because the test starts in it and nothing would change.
    QTest::addColumn<int>("pill");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<QString>("title");
    QTest::newRow("fa") << 0 << "fa" << true << QStringLiteral("ورود یا ثبت‌نام");
    QTest::newRow("de") << 2 << "de" << false << "Anmelden oder registrieren";
    QTest::newRow("zh") << 3 << "zh" << false << "Log in or sign up";
    // Arabic shows that direction and text are decided apart: the page turns right to left while
    // the title stays English.
    QTest::newRow("ar") << 4 << "ar" << true << "Log in or sign up";
    QTest::newRow("hi") << 5 << "hi" << false << "Log in or sign up";
}

void LoginPageTest::pickerSwitchesTheWholeApp()
{
    QFETCH(int, pill);
    QFETCH(QString, code);
    QFETCH(bool, rightToLeft);
    QFETCH(QString, title);
    AuthEnv env(QStringLiteral("en"));
    QVERIFY(env.ok);
    auto *picker = env.find<UiLanguagePicker>(QStringLiteral("uiLanguagePicker"));
    QVERIFY(picker);
    QCOMPARE(picker->current(), QStringLiteral("en"));
    QTest::mouseClick(picker, Qt::LeftButton, {}, picker->pillRect(pill).center().toPoint());
    // One tap has to reach four places: the current UI language, AppState, the saved setting
    // qv_lang and the API client. If one were left behind, the app would mix languages, or lose
    // the choice at the next start.
    QCOMPARE(uiLanguageCode(), code);
    QCOMPARE(AppState::instance().uiLangCode(), code);
    QCOMPARE(PrefStore::instance().getString(QStringLiteral("qv_lang")), std::optional<QString>(code));
    QCOMPARE(ApiClient::instance().uiLanguage(), code);
    // The same page, now in the chosen language and direction; the pill follows.
    QVERIFY(env.page);
    // Looked up again because the switch may have rebuilt the form, and the old pointer could then
    // lead to a deleted widget.
    picker = env.find<UiLanguagePicker>(QStringLiteral("uiLanguagePicker"));
    QCOMPARE(picker->current(), code);
    QCOMPARE(withoutZwnj(env.find<AuthHeader>(QStringLiteral("authHeader"))->title()), withoutZwnj(title));
    QCOMPARE(env.page->layoutDirection(), rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    QCOMPARE(env.find(QStringLiteral("authCard"))->layoutDirection(), rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    // The other screen texts: the main button's label, English for the overlays.
    QCOMPARE(env.find<AppButton>(QStringLiteral("authSubmit"))->text(), AuthPageState::continueText());
    // Addresses and passwords read left to right in every language.
    QCOMPARE(env.find<QLineEdit>(QStringLiteral("authEmail"))->layoutDirection(), Qt::LeftToRight);
    // The password field belongs to the sign-in step, so the form is moved there before its
    // direction is checked.
    env.state()->email = QStringLiteral("a@b.de");
    env.state()->setMode(AuthMode::login);
    QCOMPARE(env.find<QLineEdit>(QStringLiteral("authPassword"))->layoutDirection(), Qt::LeftToRight);
    // The shell below the page followed as well.
    QCOMPARE(env.root->layoutDirection(), rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
}

void LoginPageTest::linksOpenTheSitePages()
{
    AuthEnv env;
    QVERIFY(env.ok);
    env.state()->email = QStringLiteral("a@b.de");
    env.state()->setMode(AuthMode::registerMode);
    env.press(QStringLiteral("authTerms"));
    env.press(QStringLiteral("authPrivacy"));
    // The same link is pressed in two modes, and its target follows the mode: registration leads
    // to /help#verification, sign-in to /help#login.
    env.press(QStringLiteral("helpLink"));
    env.state()->setMode(AuthMode::login);
    env.press(QStringLiteral("helpLink"));
    const QString site = env.f.server.rootUrl();
    // Comparing the whole list checks the order too, and that each press opened exactly one
    // address.
    QTRY_COMPARE(env.f.platform.launchedUrls(),
        (QStringList { site + "/terms", site + "/privacy", site + "/help#verification", site + "/help#login" }));
    // Without a topic the path is plain /help, with no empty # at its end.
    QCOMPARE(helpLinkPath(QString()), QStringLiteral("/help"));
}

QV_TEST(LoginPageTest)
#include "login_page_test.moc"
