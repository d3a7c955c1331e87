/*
 * Runs the sign-in form as one state object with widgets redrawn from it. Taps change
 * AuthPageState, its changed signal triggers AuthPage::rebuild, and rebuild copies the state into
 * the long-lived text fields and refills the slots around them. Requests are coroutines that set
 * busy, await the server, and touch the state again only after a QPointer shows it still exists.
 * LoginPage hosts the form with a close button and leaves once the app state reports a sign-in.
 * showSignInPage pushes that page and waits for its destruction before it answers whether the user
 * is signed in.
 */
#include "account/auth_page.h"

#include "account/auth_controls.h"
#include "account/auth_header.h"
#include "account/auth_panels.h"
#include "account/auth_rules.h"
#include "account/browser_sign_in.h"
#include "api/api_client.h"
#include "api/api_error.h"
#include "core/app_trace.h"
#include "state/app_state.h"
#include "state/client_error.h"
#include "ui/app_state_scope.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/control_trace.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/navigator.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"
#include "ui/values/json_values.h"

#include <QAction>
#include <QCoroSignal>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kAuthColumnWidth = 440;

// Left-to-right text (an address) inside a sentence of either direction.
QString isolatedLtr(const QString &text)
{
    // U+2066 opens a left-to-right isolate and U+2069 closes it. Without the pair, the
    // bidirectional layout of a Persian sentence could mix the punctuation at the edges of the
    // address with the words around it.
    return QChar(0x2066) + text + QChar(0x2069);
}

// A control centred on its own row.
QWidget *authCentred(QWidget *child)
{
    // The row is returned without a parent, so the caller has to put it into a layout or slot.
    // Adding the child to the box hands the child to the row. Equal stretches on both sides keep
    // it centred in either layout direction.
    auto *row = new QWidget;
    auto *box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    box->addStretch();
    box->addWidget(child);
    box->addStretch();
    return row;
}

ClampedText *authText(
    const QString &text, qreal size, int weight, const QColor &colour, Qt::Alignment align = Qt::AlignLeading)
{
    return new ClampedText(text, kit::font(size, weight), colour, 0, 1.25, align);
}

AppButton *authButton(const QString &label, std::function<void()> onPressed, BtnKind kind, const QString &name)
{
    auto *button = new AppButton(label, std::move(onPressed), kind);
    button->setExpand(true);
    // The object name is how a button is found from outside: LoginPage passes authSubmit and
    // authBackToLogin to traceControlPlaces, so a name changed at a call here has to change there
    // too.
    button->setObjectName(name);
    return button;
}

// A line, a word, a line.
class AuthOrDivider : public QWidget {
public:
    explicit AuthOrDivider(QString word, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_word(std::move(word))
    {
        setObjectName(QStringLiteral("authOr"));
        // The word is painted, not held by a child label, so assistive tools can read it only from
        // the accessible name.
        setAccessibleName(m_word);
        setFixedHeight(36);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Palette &pal = appPalette();
        QPainter p(this);
        const QFont f = kit::font(12.5, 600);
        p.setFont(f);
        // The 24 leaves a gap of 12 on each side of the word. With a width of 300 and a word 26
        // wide, w is 50, so the lines run from 0 to 125 and from 175 to 300. The result is
        // symmetric and needs no mirroring for right-to-left languages.
        const qreal w = QFontMetricsF(f).horizontalAdvance(m_word) + 24;
        const qreal y = height() / 2.0;
        p.setPen(QPen(pal.border, 1));
        p.drawLine(QPointF(0, y), QPointF((width() - w) / 2, y));
        p.drawLine(QPointF((width() + w) / 2, y), QPointF(width(), y));
        p.setPen(pal.textMuted);
        p.drawText(rect(), Qt::AlignCenter, m_word);
    }

private:
    QString m_word;
};

// The name is half of the header key in rebuild as well as the text of the trace. Two modes with
// the same name would share a key, and moving between them would leave the old title standing.
QString authModeName(AuthMode m)
{
    switch (m) {
    case AuthMode::email:
        return QStringLiteral("email");
    case AuthMode::login:
        return QStringLiteral("login");
    case AuthMode::registerMode:
        return QStringLiteral("register");
    case AuthMode::forgot:
        return QStringLiteral("forgot");
    case AuthMode::checkEmail:
        return QStringLiteral("checkEmail");
    }
    return QString();
}

} // namespace

// ---------------------------------------------------------------- state

AuthPageState::AuthPageState(QObject *parent)
    : QObject(parent)
{ }

AuthPageState::~AuthPageState()
{
    // The typed password goes with the form.
    password.fill(QLatin1Char(' '));
    password.clear();
}

// The arguments of uiText are the Persian, English and German wording, in that order. The form
// asks for these texts during a rebuild, which also runs on a language change, so they are not
// kept in a member.
QString AuthPageState::continueText()
{
    return uiText("ادامه", "Continue", "Weiter");
}
QString AuthPageState::changeText()
{
    return uiText("تغییر", "Change", "Ändern");
}
QString AuthPageState::cancelText()
{
    return uiText("انصراف", "Cancel", "Abbrechen");
}
QString AuthPageState::browserButtonText()
{
    return uiText("ورود با اپل", "Sign in with Apple", "Mit Apple anmelden");
}

QString AuthPageState::browserNotice()
{
    return uiText("ورود را در مرورگر کامل کن، بعد به اپلیکیشن برگرد.",
        "Finish signing in in your browser, then come back to the app.",
        "Schließe die Anmeldung im Browser ab und komm dann zur App zurück.");
}

QString AuthPageState::browserFailedText()
{
    return uiText("ورود با اپل انجام نشد. دوباره امتحان کن یا با ایمیل وارد شو.",
        "Sign in with Apple didn't work. Try again or use your email.",
        "Die Anmeldung mit Apple hat nicht geklappt. Versuch es erneut oder nutze deine E-Mail.");
}

// The switch has no default, so a compiler can warn when a new mode lacks a title. The empty
// string after it is reached only by a value outside the listed modes.
QString AuthPageState::headerTitle(AuthMode m)
{
    switch (m) {
    case AuthMode::email:
        return uiText("ورود یا ثبت‌نام", "Log in or sign up", "Anmelden oder registrieren");
    case AuthMode::login:
        return uiText("خوش برگشتی!", "Welcome back!", "Willkommen zurück!");
    case AuthMode::registerMode:
        return uiText("ساخت حساب جدید", "Create your account", "Konto erstellen");
    case AuthMode::forgot:
        return textFor(QStringLiteral("auth_title_forgot"));
    case AuthMode::checkEmail:
        return textFor(QStringLiteral("auth_check_email_title"));
    }
    return QString();
}

QString AuthPageState::headerSubtitle(AuthMode m)
{
    switch (m) {
    case AuthMode::email:
        return uiText("ایمیلت را وارد کن تا ادامه بدهیم", "Enter your email to continue",
            "Gib deine E-Mail-Adresse ein, um fortzufahren");
    case AuthMode::login:
        return uiText("رمز عبورت را وارد کن تا وارد شوی", "Enter your password to log in",
            "Gib dein Passwort ein, um dich anzumelden");
    case AuthMode::registerMode:
        return uiText("تازه‌وارد هستی! فقط چند مورد دیگر لازم است",
            "You're new here! Just a few more details", "Du bist neu hier! Nur noch ein paar Angaben");
    case AuthMode::forgot:
        return textFor(QStringLiteral("auth_sub_forgot"));
    case AuthMode::checkEmail:
        return textFor(QStringLiteral("auth_tagline"));
    }
    return QString();
}

QWidget *AuthPageState::buildHeader(AuthMode m) const
{
    return new AuthHeader(headerTitle(m), headerSubtitle(m));
}

std::optional<QString> AuthPageState::visibleTypoSuggestion() const
{
    if (!typoCheckArmed || (keptEmail && *keptEmail == trimmedEmail()))
        return std::nullopt;
    return emailTypoFix(email);
}

// Emits nothing itself. The callers change more state first and then emit once, so the form is not
// rebuilt halfway through a change.
void AuthPageState::clearMessages()
{
    errorText.clear();
    errorCode.clear();
    errorDetails.reset();
    notice.clear();
}

// Messages belong to the step that caused them and are dropped here. The typed address, name and
// password stay, so going from login to registration does not empty the form.
void AuthPageState::setMode(AuthMode m)
{
    mode = m;
    clearMessages();
    emitChanged();
}

void AuthPageState::changeEmail()
{
    // The password is emptied before setMode because that call emits the change: the rebuild it
    // triggers then empties the hidden password field through syncField too.
    password.clear();
    setMode(AuthMode::email);
}

void AuthPageState::armTypoCheck()
{
    // The address field loses focus many times; without this test each loss would rebuild the form
    // again for no visible change.
    if (typoCheckArmed)
        return;
    typoCheckArmed = true;
    emitChanged();
}

void AuthPageState::useSuggestion()
{
    // The fix is worked out again from the current address, since the text may have changed after
    // the card was built. Without a fix the address stays as it is.
    if (const std::optional<QString> fix = visibleTypoSuggestion())
        email = *fix;
    // Forgetting the kept address lets the check look afresh at the new one.
    keptEmail.reset();
    emitChanged();
}

void AuthPageState::keepEmail()
{
    // The trimmed form is stored because visibleTypoSuggestion, submit and checkEmail compare
    // against trimmedEmail. Stored with its outer spaces, the address would never match and the
    // registration would stay held back.
    keptEmail = trimmedEmail();
    emitChanged();
}

void AuthPageState::setPasswordHidden(bool hidden)
{
    passwordHidden = hidden;
    emitChanged();
}

// The code selects the panels and extra buttons in the form, the text is the fallback shown by
// errorPanel. The details feed the verification help and the bounce notice; a caller that passes
// false leaves them as clearMessages left them, empty.
void AuthPageState::takeApiError(const ApiError &error, bool withDetails)
{
    errorText = error.messageFor(uiLanguageCode());
    errorCode = error.code.value_or(QString());
    if (withDetails)
        errorDetails = error.data;
}

void AuthPageState::takeOtherFailure(const std::exception_ptr &error)
{
    // Not the server's answer (a store that refused the session, a time-out, a broken answer):
    // the user reads the generic text, the failure goes into one report.
    errorText = textFor(QStringLiteral("error_generic"));
    reportClientError(QStringLiteral("sign-in form: ") + errorTextOf(error));
}

// Sends the request that fits the current step. The local checks come first and return before busy
// is set, so a refused form stays usable. After that, each path on which the form still exists
// runs down to the end, where busy is cleared and the change is emitted once.
QCoro::Task<void> AuthPageState::submit()
{
    // The user can close the page during an await, which deletes this object. The pointer then
    // turns null, and it has to be tested before any member is read or written again.
    QPointer<AuthPageState> self(this);
    const QString address = normalizedEmail();
    if (address.isEmpty() || !address.contains(QLatin1Char('@'))) {
        errorText = textFor(QStringLiteral("auth_email_invalid"));
        emitChanged();
        co_return;
    }
    if (mode == AuthMode::email) {
        // checkEmail sets and clears busy itself. Nothing follows it here, since the state may be
        // gone when it returns.
        co_await checkEmail(address);
        co_return;
    }
    if (mode != AuthMode::forgot) {
        const bool registering = mode == AuthMode::registerMode;
        // A login asks only for a non-empty password, while a registration asks for six
        // characters. With abc12, five long, a login is sent and a registration stops with the
        // short-password text.
        if (password.size() < (registering ? 6 : 1)) {
            errorText = textFor(registering ? QStringLiteral("auth_pass_short") : QStringLiteral("auth_pass_required"));
            emitChanged();
            co_return;
        }
    }
    // A likely typo stops a registration once; the form shows the suggestion under the chip.
    if (mode == AuthMode::registerMode && emailTypoFix(email) && keptEmail != trimmedEmail()) {
        // Arming the check makes visibleTypoSuggestion return the fix, so the rebuild shows the
        // card with both choices. Either one lets the next submit through: keeping makes keptEmail
        // equal to the address, and using the fix replaces the address, provided that the new one
        // draws no suggestion of its own.
        typoCheckArmed = true;
        emitChanged();
        co_return;
    }
    busy = true;
    clearMessages();
    emitChanged();
    // Mode and password are copied into the coroutine, so text typed while the request is under
    // way does not alter what is sent.
    const AuthMode sending = mode;
    const QString typed = password;
    try {
        if (sending == AuthMode::login) {
            // Success needs no step here: LoginPage watches the app state and closes itself once
            // the user is signed in.
            co_await AppState::instance().login(address, typed);
        } else if (sending == AuthMode::registerMode) {
            // The name is checked after busy was set, but these refusals send nothing and fall
            // through to the common end. A name of one letter between spaces has size 1 after
            // trimming and is refused as missing.
            const QString trimmedName = name.trimmed();
            if (trimmedName.size() < 2) {
                errorText = textFor(QStringLiteral("auth_name_required"));
            } else if (!isLatinName(trimmedName)) {
                errorText = textFor(QStringLiteral("name_latin_only"));
            } else {
                QJsonObject body;
                body.insert(QStringLiteral("name"), trimmedName);
                body.insert(QStringLiteral("email"), address);
                body.insert(QStringLiteral("password"), typed);
                body.insert(QStringLiteral("lang"), langName(uiLang()));
                // A new account is not signed in by this call. The form moves on to the step that
                // asks the user to open the message sent to the address.
                co_await ApiClient::instance().post(QStringLiteral("register"), body);
                if (self)
                    mode = AuthMode::checkEmail;
            }
        } else if (sending == AuthMode::forgot) {
            QJsonObject body;
            body.insert(QStringLiteral("email"), address);
            co_await ApiClient::instance().post(QStringLiteral("forgot"), body);
            if (self)
                notice = textFor(QStringLiteral("auth_forgot_sent"));
        }
    } catch (const ApiError &e) {
        if (self)
            takeApiError(e, true);
    } catch (...) {
        if (self)
            takeOtherFailure(std::current_exception());
        else
            reportClientError(QStringLiteral("sign-in form: ") + errorTextOf(std::current_exception()));
    }
    if (!self)
        co_return;
    busy = false;
    emitChanged();
}

// Decides between login and registration. The address is taken by value, so the coroutine has its
// own copy across the await instead of a reference into a caller that may have ended.
QCoro::Task<void> AuthPageState::checkEmail(QString address)
{
    QPointer<AuthPageState> self(this);
    busy = true;
    clearMessages();
    emitChanged();
    try {
        QJsonObject body;
        body.insert(QStringLiteral("email"), address);
        const QJsonValue answer = co_await ApiClient::instance().post(QStringLiteral("email_check"), body);
        if (!self)
            co_return;
        // A missing field, or an answer that is no object, reads as false and is treated as an
        // unknown address. A known address goes to login even when it looks like a typo, since an
        // account proves it right.
        if (answer.toObject().value(QLatin1String("exists")).toBool()) {
            mode = AuthMode::login;
        } else if (emailTypoFix(email) && keptEmail != trimmedEmail()) {
            // The mode stays at the address step, now with the suggestion visible. Once the user
            // keeps the address, the next submit asks the server again and goes on to
            // registration.
            typoCheckArmed = true;
        } else {
            mode = AuthMode::registerMode;
        }
    } catch (const ApiError &e) {
        if (!self)
            co_return;
        // The details are not stored for this request, so only the message and the code reach the
        // form.
        takeApiError(e, false);
    } catch (...) {
        if (!self)
            co_return;
        takeOtherFailure(std::current_exception());
    }
    busy = false;
    emitChanged();
}

// Used both by the check-your-mail card and by the error panels, so it works from the current
// address and leaves the mode alone. It does not test busy itself; the callbacks that start it do.
QCoro::Task<void> AuthPageState::resendVerification()
{
    QPointer<AuthPageState> self(this);
    busy = true;
    emitChanged();
    try {
        QJsonObject body;
        body.insert(QStringLiteral("email"), normalizedEmail());
        co_await ApiClient::instance().post(QStringLiteral("resend_verification"), body);
        if (!self)
            co_return;
        notice = textFor(QStringLiteral("auth_verify_resent"));
        // The details are rewritten as if the server had just reported this sending, so that the
        // verification help starts from zero seconds. A count of 2 becomes 3; without earlier
        // details the count starts at 0 and becomes 1.
        const qint64 sentBefore = errorDetails ? asInt(errorDetails->value(QLatin1String("sent_count")), 0) : 0;
        errorDetails = QJsonObject { { QStringLiteral("sent_ago_seconds"), 0 },
            { QStringLiteral("sent_count"), sentBefore + 1 } };
    } catch (const ApiError &e) {
        if (!self)
            co_return;
        errorText = e.messageFor(uiLanguageCode());
    } catch (...) {
        if (!self)
            co_return;
        takeOtherFailure(std::current_exception());
    }
    busy = false;
    emitChanged();
}

// Busy blocks the other requests while the browser is open, and waitingForBrowser adds the Cancel
// button, which stays usable for that reason. An empty answer is no failure: the form returns to
// its idle look without an error.
QCoro::Task<void> AuthPageState::signInViaBrowser()
{
    QPointer<AuthPageState> self(this);
    busy = true;
    errorText.clear();
    errorCode.clear();
    notice = browserNotice();
    waitingForBrowser = true;
    emitChanged();
    try {
        const std::optional<QJsonObject> answer = co_await browserSignIn();
        // A token that arrives after the form closed still signs the user in.
        if (answer)
            co_await AppState::instance().onLoggedIn(*answer);
    } catch (const ApiError &e) {
        if (self)
            errorText = e.messageFor(uiLanguageCode());
    } catch (...) {
        // Reported before the pointer is tested, so the failure is recorded even when the form has
        // already closed. Only the text for the user depends on the form.
        reportClientError(QStringLiteral("apple sign-in: ") + errorTextOf(std::current_exception()));
        if (self)
            errorText = browserFailedText();
    }
    if (!self)
        co_return;
    busy = false;
    if (waitingForBrowser)
        notice.clear();
    waitingForBrowser = false;
    emitChanged();
}

// ---------------------------------------------------------------- the form

AuthPage::AuthPage(QWidget *parent)
    : QWidget(parent)
    , m_state(new AuthPageState(this))
{
    setObjectName(QStringLiteral("authPage"));
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("authColumn"));
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    m_headerSlot = makeAuthSlot(0);
    col->addWidget(m_headerSlot);
    m_languageLabel = kit::label(QString(), 12, 800, appPalette().textMuted);
    m_languageLabel->setObjectName(QStringLiteral("authLanguageLabel"));
    m_languageLabel->setAlignment(Qt::AlignCenter);
    col->addSpacing(6);
    col->addWidget(m_languageLabel);
    col->addSpacing(6);
    // The callback only changes the language. The signal of UiLanguageState then runs rebuild,
    // which moves the highlight and renews the texts, so a change made elsewhere takes the same
    // path.
    m_picker
        = new UiLanguagePicker(appStateOf(this, {}).uiLangCode(), [](const QString &code) { setUiLanguage(code); });
    col->addWidget(m_picker);
    col->addSpacing(18);

    // The form card: its text fields live as long as the page, so typing never loses focus to a
    // rebuild; everything around them is rebuilt.
    auto *form = new QWidget;
    auto *card = new QVBoxLayout(form);
    card->setContentsMargins(0, 0, 0, 0);
    card->setSpacing(12);
    m_chipSlot = makeAuthSlot();
    m_chipTypoSlot = makeAuthSlot();
    m_name = makeAuthField(QStringLiteral("authName"), QString(), QStringLiteral("person"), false);
    m_email
        = makeAuthField(QStringLiteral("authEmail"), QStringLiteral("name@example.com"), QStringLiteral("mail"), true);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    m_emailTypoSlot = makeAuthSlot();
    m_password
        = makeAuthField(QStringLiteral("authPassword"), QStringLiteral("••••••••"), QStringLiteral("lock"), true);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    // The action starts without an icon; the rebuild at the end of this constructor sets the icon
    // and the tooltip to match passwordHidden.
    m_eye = m_password->addAction(QIcon(), QLineEdit::TrailingPosition);
    m_eye->setObjectName(QStringLiteral("authPasswordEye"));
    m_restSlot = makeAuthSlot(12);
    // The order here is the order on the card. The casts are needed because a braced list in a
    // range loop must have one element type.
    for (QWidget *w : { m_chipSlot, m_chipTypoSlot, static_cast<QWidget *>(m_name), static_cast<QWidget *>(m_email),
             m_emailTypoSlot, static_cast<QWidget *>(m_password), m_restSlot })
        card->addWidget(w);
    m_formCard = makeTintCard(form, QMargins(18, 20, 18, 16));
    m_formCard->setObjectName(QStringLiteral("authCard"));
    col->addWidget(m_formCard);
    m_checkSlot = makeAuthSlot(0);
    col->addWidget(m_checkSlot);
    col->addSpacing(14);
    m_underSlot = makeAuthSlot(10);
    col->addWidget(m_underSlot);

    auto *list = new PageList({ column }, kAuthColumnWidth, QMargins(16, 20, 16, 32));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(list);

    // Name and password are only stored, as nothing else on the form is drawn from them. The
    // address also calls rebuild, because the typo hint depends on each letter.
    connect(m_name, &QLineEdit::textChanged, m_state, [this](const QString &t) { m_state->name = t; });
    connect(m_email, &QLineEdit::textChanged, m_state, [this](const QString &t) {
        if (m_state->email == t)
            return;
        m_state->email = t;
        rebuild();
    });
    connect(m_password, &QLineEdit::textChanged, m_state, [this](const QString &t) { m_state->password = t; });
    // Return in a field does not pass through the submit button, so the busy test is repeated here
    // to stop a second request. QCoro starts the task at once and lets it run on after the local
    // handle is gone.
    const auto submitUnlessBusy = [this] {
        if (!m_state->busy)
            auto running = m_state->submit();
    };
    connect(m_email, &QLineEdit::returnPressed, this, submitUnlessBusy);
    connect(m_password, &QLineEdit::returnPressed, this, submitUnlessBusy);
    connect(m_name, &QLineEdit::returnPressed, this, [this] {
        if (m_password->isVisible())
            m_password->setFocus(Qt::TabFocusReason);
    });
    connect(m_eye, &QAction::triggered, m_state, [this] { m_state->setPasswordHidden(!m_state->passwordHidden); });
    m_email->installEventFilter(this);

    connect(m_state, &AuthPageState::changed, this, &AuthPage::rebuild);
    appStateOf(this, [this] { rebuild(); });
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, &AuthPage::rebuild);
    // Has to come last: rebuild uses the fields, the slots and the eye action created above.
    rebuild();
}

AuthPage::~AuthPage()
{
    // The password field is emptied with its page.
    m_password->clear();
}

bool AuthPage::eventFilter(QObject *watched, QEvent *event)
{
    // The user left the address field (the window losing its activation is no such move). The
    // rebuild waits until the focus change is complete.
    if (watched == m_email && event->type() == QEvent::FocusOut && isVisible()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // A popup, such as the context menu of the field, takes the focus only for a while, so it
        // does not count as leaving either. Other reasons, such as Tab or a click elsewhere, arm
        // the check.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            QMetaObject::invokeMethod(m_state, &AuthPageState::armTypoCheck, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

// Equal text is left alone because setText would move the cursor to the end while the user types
// in the middle. The signals are blocked because textChanged on the address field would call
// rebuild from inside rebuild.
void AuthPage::syncField(QLineEdit *field, const QString &text)
{
    if (field->text() == text)
        return;
    const QSignalBlocker quiet(field);
    field->setText(text);
}

// Brings the widgets in line with the state and never writes to the state, so it can run at any
// time and as often as needed. The text fields are only updated, while the slots get new content.
void AuthPage::rebuild()
{
    const AuthPageState &s = *m_state;
    // The header (and its logo) is built again only for another step or language.
    const QString headerKey = authModeName(s.mode) + QLatin1Char('/') + uiLanguageCode();
    if (headerKey != m_headerKey) {
        m_headerKey = headerKey;
        fillAuthSlot(m_headerSlot, { s.buildHeader(s.mode) });
    }
    m_languageLabel->setText(textFor(QStringLiteral("settings_language")));
    m_picker->setCurrent(appStateOf(this, {}).uiLangCode());

    syncField(m_name, s.name);
    syncField(m_email, s.email);
    syncField(m_password, s.password);
    m_name->setPlaceholderText(textFor(QStringLiteral("auth_name")));

    if (s.mode == AuthMode::checkEmail) {
        // The card is hidden, not deleted, so the fields and their signal connections are still
        // there when the user goes back to login.
        m_formCard->hide();
        rebuildCheckEmail();
    } else {
        fillAuthSlot(m_checkSlot, {});
        m_formCard->show();
        rebuildForm();
    }
    rebuildUnderCard();
    // Without the remembered mode, a trace line would be written for each rebuild, which means for
    // each letter of the address.
    if (appTraceEnabled() && s.mode != m_tracedMode) {
        m_tracedMode = s.mode;
        appTrace(QStringLiteral("sign-in step ") + authModeName(s.mode));
    }
}

// Picks one panel: a known code wins over the plain message, so the user gets help in place of a
// bare error text. The new widget has no parent and the caller places it; null means there is
// nothing to show. The callbacks hold a QPointer, as the panel and the state have separate
// lifetimes.
QWidget *AuthPage::errorPanel()
{
    AuthPageState &s = *m_state;
    QPointer<AuthPageState> state(m_state);
    const auto resend = [state] {
        if (state && !state->busy)
            auto running = state->resendVerification();
    };
    const QString code = s.errorCode;
    if (code == QLatin1String("email_unverified")
        || (s.mode == AuthMode::registerMode && code == QLatin1String("email_taken_unverified"))) {
        return new VerificationHelp(s.trimmedEmail(), code == QLatin1String("email_taken_unverified"),
            sendInfoFromDetails(s.errorDetails), true, s.busy, resend);
    }
    if (code == QLatin1String("email_bounced")) {
        // Without details, or with a kind that is not a string, the notice falls back to general.
        const QJsonValue kind = s.errorDetails ? s.errorDetails->value(QLatin1String("bounce_kind")) : QJsonValue();
        return new BounceNotice(
            kind.isString() ? kind.toString() : QStringLiteral("general"), s.trimmedEmail(), s.busy, resend, [state] {
                if (state)
                    state->setMode(AuthMode::registerMode);
            });
    }
    if (!s.errorText.isEmpty())
        return authNotice(s.errorText, true);
    return nullptr;
}

// Fills the slots of the card from top to bottom. The numbers in the comments below follow the
// order on the screen. Callbacks given to the new widgets capture the guarded pointer by value,
// never the local reference, because they run long after this method has returned.
void AuthPage::rebuildForm()
{
    AuthPageState &s = *m_state;
    const Palette &pal = appPalette();
    QPointer<AuthPageState> state(m_state);
    const AuthMode mode = s.mode;
    const QString trimmed = s.trimmedEmail();
    const bool withChip = (mode == AuthMode::login || mode == AuthMode::registerMode) && !trimmed.isEmpty();
    const std::optional<QString> suggestion = s.visibleTypoSuggestion();
    // The suggestion is captured by reference and read without a test. That holds because the
    // lambda is called only inside this method, and only after both call sites have checked that a
    // suggestion exists.
    const auto typoHint = [state, &suggestion] {
        return new EmailTypoHint(
            *suggestion,
            [state] {
                if (state)
                    state->useSuggestion();
            },
            [state] {
                if (state)
                    state->keepEmail();
            });
    };

    // 1 and 3: the chip, or the e-mail field with the typo card under it.
    if (withChip) {
        fillAuthSlot(m_chipSlot, { new EmailChip(trimmed, !s.busy, [state] {
            if (state)
                state->changeEmail();
        }) });
    } else {
        fillAuthSlot(m_chipSlot, {});
    }
    // A suggestion held back in the registration step shows under the chip, or "Sign up" would
    // seem to do nothing.
    fillAuthSlot(m_chipTypoSlot,
        withChip && mode == AuthMode::registerMode && suggestion ? QList<QWidget *> { typoHint() }
                                                                 : QList<QWidget *> {});
    // The field and the chip take turns, so the address is shown once. In the login step the chip
    // appears without any suggestion, since neither slot asks for one there.
    m_email->setVisible(!withChip);
    fillAuthSlot(m_emailTypoSlot, !withChip && suggestion ? QList<QWidget *> { typoHint() } : QList<QWidget *> {});

    // 2 and 4: name and password.
    m_name->setVisible(mode == AuthMode::registerMode);
    const bool withPassword = mode == AuthMode::login || mode == AuthMode::registerMode;
    m_password->setVisible(withPassword);
    m_password->setEchoMode(s.passwordHidden ? QLineEdit::Password : QLineEdit::Normal);
    m_eye->setIcon(authFieldIcon(
        s.passwordHidden ? QStringLiteral("visibility") : QStringLiteral("visibility_off"), pal.textMuted));
    m_eye->setToolTip(
        textFor(s.passwordHidden ? QStringLiteral("auth_show_password") : QStringLiteral("auth_hide_password")));

    QList<QWidget *> rest;
    // 5 and 6: the notice, and Cancel while the browser sign-in runs.
    if (!s.notice.isEmpty())
        rest << authNotice(s.notice, false);
    if (s.waitingForBrowser) {
        rest << authButton(
            AuthPageState::cancelText(), [] { cancelBrowserSignIn(); }, BtnKind::secondary,
            QStringLiteral("authCancelBrowser"));
    }
    // 7: the verification help, the bounce notice or the error.
    if (QWidget *panel = errorPanel())
        rest << panel;
    // Busy is tested again at the tap, because a request may have started after the button was
    // built.
    const auto moveTo = [state](AuthMode target) {
        return [state, target] {
            if (state && !state->busy)
                state->setMode(target);
        };
    };
    // While a request runs the button gets an empty callback. The choice is made now, not at the
    // tap, and is renewed by the rebuild that follows the end of the request. The reference to the
    // state is used only during this method.
    const auto whenIdle = [&s](std::function<void()> action) { return s.busy ? std::function<void()>() : action; };
    // 8 to 10: the ways on after certain refusals.
    if (mode == AuthMode::registerMode && s.errorCode == QLatin1String("email_taken"))
        rest << authButton(textFor(QStringLiteral("auth_login")), whenIdle(moveTo(AuthMode::login)), BtnKind::secondary,
            QStringLiteral("authToLogin"));
    if (mode == AuthMode::login
        && (s.errorCode == QLatin1String("wrong_password") || s.errorCode == QLatin1String("too_many_attempts"))) {
        auto *hint = authText(textFor(QStringLiteral("auth_google_hint")), 13, 400, pal.textSecondary);
        hint->setObjectName(QStringLiteral("authPasswordHint"));
        rest << hint
             << authButton(textFor(QStringLiteral("auth_forgot")), whenIdle(moveTo(AuthMode::forgot)),
                    BtnKind::secondary, QStringLiteral("authToForgot"));
    }
    if (mode == AuthMode::login && s.errorCode == QLatin1String("email_not_found"))
        rest << authButton(textFor(QStringLiteral("auth_create_this")), whenIdle(moveTo(AuthMode::registerMode)),
            BtnKind::secondary, QStringLiteral("authCreateThis"));

    // 11: the main button.
    QString label;
    switch (mode) {
    case AuthMode::email:
        label = AuthPageState::continueText();
        break;
    case AuthMode::login:
        label = textFor(QStringLiteral("auth_login"));
        break;
    case AuthMode::registerMode:
        label = textFor(QStringLiteral("auth_register"));
        break;
    // Only the forgotten-password step gets here: the check-your-mail step has its own card and
    // does not call this method.
    default:
        label = textFor(QStringLiteral("auth_send_link"));
        break;
    }
    auto *submit = authButton(
        label,
        [state] {
            if (state && !state->busy)
                auto running = state->submit();
        },
        mode == AuthMode::registerMode ? BtnKind::signup : BtnKind::primary, QStringLiteral("authSubmit"));
    submit->setLoading(s.busy);
    rest << submit;

    // 12 and 13: help, and the forgotten password.
    const bool verification = mode == AuthMode::registerMode || s.errorCode == QLatin1String("email_unverified")
        || s.errorCode == QLatin1String("email_bounced");
    // The help topic follows the problem at hand: registration and the two mail refusals open the
    // verification help, other cases the login help.
    rest << authCentred(helpLinkButton(verification ? QStringLiteral("verification") : QStringLiteral("login")));
    if (mode == AuthMode::login) {
        auto *forgot = new AuthLinkButton(
            textFor(QStringLiteral("auth_forgot")),
            [state] {
                if (state)
                    state->setMode(AuthMode::forgot);
            },
            true);
        forgot->setObjectName(QStringLiteral("authForgot"));
        rest << authCentred(forgot);
    }
    fillAuthSlot(m_restSlot, rest);
}

void AuthPage::rebuildCheckEmail()
{
    AuthPageState &s = *m_state;
    const Palette &pal = appPalette();
    QPointer<AuthPageState> state(m_state);
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    col->addWidget(new IconBadge(QStringLiteral("mark_email_read"), pal.accent, 72), 0, Qt::AlignHCenter);
    // The address goes into the translated sentence as a named value, isolated so that it keeps
    // its order in a Persian text.
    auto *body = authText(textFor(QStringLiteral("auth_check_email_body"),
                              { { QStringLiteral("email"), isolatedLtr(s.trimmedEmail()) } }),
        14, 500, pal.text, Qt::AlignHCenter);
    body->setObjectName(QStringLiteral("authCheckBody"));
    col->addWidget(body);
    if (!s.notice.isEmpty())
        col->addWidget(authNotice(s.notice, false));
    if (!s.errorText.isEmpty())
        col->addWidget(authNotice(s.errorText, true));
    // The help gets an empty callback here because this card has its own resend button below. In
    // errorPanel the same widget receives the resend callback.
    col->addWidget(
        new VerificationHelp(s.trimmedEmail(), false, sendInfoFromDetails(s.errorDetails), false, s.busy, {}));
    auto *resend = authButton(
        textFor(QStringLiteral("auth_resend")),
        [state] {
            if (state && !state->busy)
                auto running = state->resendVerification();
        },
        BtnKind::secondary, QStringLiteral("authResend"));
    resend->setIconName(QStringLiteral("send"));
    resend->setLoading(s.busy);
    col->addWidget(resend);
    col->addWidget(authButton(
        textFor(QStringLiteral("auth_back_to_login")),
        [state] {
            if (state)
                state->setMode(AuthMode::login);
        },
        BtnKind::primary, QStringLiteral("authBackToLogin")));
    col->addWidget(authCentred(helpLinkButton(QStringLiteral("verification"))));
    auto *card = makeTintCard(content, QMargins(18, 20, 18, 16));
    card->setObjectName(QStringLiteral("authCheckCard"));
    fillAuthSlot(m_checkSlot, { card });
}

// Adds what stands below the card. The login and check-your-mail steps take the default branch,
// and the empty list clears what an earlier step left in the slot.
void AuthPage::rebuildUnderCard()
{
    AuthPageState &s = *m_state;
    const Palette &pal = appPalette();
    QPointer<AuthPageState> state(m_state);
    QList<QWidget *> under;
    switch (s.mode) {
    case AuthMode::email: {
        under << new AuthOrDivider(textFor(QStringLiteral("auth_or")));
        auto *browser = new AppleSignInButton(AuthPageState::browserButtonText(), [state] {
            if (state && !state->busy)
                auto running = state->signInViaBrowser();
        });
        // The browser sign-in shares busy with the other requests, so it cannot be started while
        // one of them runs.
        browser->setEnabled(!s.busy);
        under << browser;
        break;
    }
    case AuthMode::forgot: {
        auto *row = new QWidget;
        auto *box = new QHBoxLayout(row);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(2);
        box->addStretch();
        box->addWidget(kit::label(textFor(QStringLiteral("auth_have_account_q")), 13.5, 500, pal.textSecondary));
        auto *login = new AuthLinkButton(
            textFor(QStringLiteral("auth_login")),
            [state] {
                if (state)
                    state->setMode(AuthMode::login);
            },
            true);
        login->setObjectName(QStringLiteral("authHaveAccountLogin"));
        box->addWidget(login);
        box->addStretch();
        under << row;
        break;
    }
    case AuthMode::registerMode: {
        auto *note = authText(textFor(QStringLiteral("auth_terms_note")), 12, 400, pal.textMuted, Qt::AlignHCenter);
        note->setObjectName(QStringLiteral("authTermsNote"));
        under << note;
        auto *row = new QWidget;
        auto *box = new QHBoxLayout(row);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(2);
        box->addStretch();
        auto *terms = new AuthLinkButton(
            textFor(QStringLiteral("terms")), [] { openSitePath(QStringLiteral("/terms")); }, false, true);
        terms->setObjectName(QStringLiteral("authTerms"));
        auto *privacy = new AuthLinkButton(
            textFor(QStringLiteral("privacy")), [] { openSitePath(QStringLiteral("/privacy")); }, false, true);
        privacy->setObjectName(QStringLiteral("authPrivacy"));
        box->addWidget(terms);
        box->addWidget(kit::label(QStringLiteral("·"), 12, 700, pal.textMuted));
        box->addWidget(privacy);
        box->addStretch();
        under << row;
        break;
    }
    default:
        break;
    }
    fillAuthSlot(m_underSlot, under);
}

// ---------------------------------------------------------------- the page

LoginPage::LoginPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("loginPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_form = new AuthPage(this);
    layout->addWidget(m_form);
    // The button is a child of the page but not part of the layout, so it floats over the form.
    // That is why it is raised and placed by hand in placeCloseButton.
    m_close = new IconButton(
        QStringLiteral("close"), textFor(QStringLiteral("close")), [this] { closePage(); }, this);
    m_close->setObjectName(QStringLiteral("signInBack"));
    m_close->raise();
    traceControlPlaces(this,
        { QStringLiteral("authEmail"), QStringLiteral("authName"), QStringLiteral("authPassword"),
            QStringLiteral("authSubmit"), QStringLiteral("authBackToLogin"), QStringLiteral("typoKeep"),
            QStringLiteral("typoUse"), QStringLiteral("emailChipChange"), QStringLiteral("signInBack") });
    appStateOf(this, [this] { closeWhenSignedIn(); });
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, m_close,
        [this] { m_close->setToolTip(textFor(QStringLiteral("close"))); });
    closeWhenSignedIn();
}

LoginPage::~LoginPage()
{
    appTrace(QStringLiteral("sign-in closed"));
}

// Does nothing when the page is not inside a PageStack.
void LoginPage::closePage()
{
    if (PageStack *stack = PageStack::of(this))
        stack->closePage(this);
}

// Called at construction, on each show and on app state changes. The flag keeps these calls from
// queuing several timers for one closing.
void LoginPage::closeWhenSignedIn()
{
    if (m_closing || !readAppState().isSignedIn())
        return;
    m_closing = true;
    // After the current frame: the page that was just shown, or just told of the sign-in, paints
    // once before it goes.
    QTimer::singleShot(0, this, [this] {
        // The flag is lowered before the tests, so a page that is still hidden or cannot be popped
        // yet may try again on its next show. The sign-in is read again because it may have ended
        // since the timer was set.
        m_closing = false;
        PageStack *stack = PageStack::of(this);
        if (!isVisible() || !stack || !stack->canPop() || !readAppState().isSignedIn())
            return;
        // Raised again before closing, so that state changes or events during the removal do not
        // start another timer.
        m_closing = true;
        stack->closePage(this);
    });
}

void LoginPage::placeCloseButton()
{
    const QSize s = m_close->sizeHint();
    m_close->resize(s);
    const int margin = 10;
    // The button sits in the far corner of the reading direction. With a page 400 wide and a
    // button 40 wide, x is 350 for left-to-right languages and 10 for right-to-left ones.
    const int x = layoutDirection() == Qt::RightToLeft ? margin : width() - s.width() - margin;
    m_close->move(x, margin);
    m_close->raise();
}

void LoginPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeCloseButton();
}

void LoginPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    placeCloseButton();
    closeWhenSignedIn();
}

void LoginPage::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LayoutDirectionChange && m_close)
        placeCloseButton();
    QWidget::changeEvent(event);
}

namespace {
// Turns the end of the page into something a coroutine can await. As the class has Q_OBJECT in a
// source file, the moc include at the end of the file is required.
class LoginPageClosed : public QObject {
    Q_OBJECT
public:
    bool closed = false;
Q_SIGNALS:
    void done();
};
} // namespace

// Completes when the page is destroyed, however that comes about. The result is the sign-in state
// at that moment, so closing the page without signing in gives false. Without a navigator no page
// is shown and the current state is returned directly.
QCoro::Task<bool> showSignInPage(QWidget *context)
{
    Q_UNUSED(context);
    Navigator *nav = navigatorKey();
    if (!nav)
        co_return AppState::instance().isSignedIn();
    auto *page = new LoginPage;
    // A watcher of its own: the page is gone by the time its end is heard.
    auto watcher = std::make_shared<LoginPageClosed>();
    // The watcher is also the context of the connection, so the raw pointer in the lambda is not
    // used after the watcher is gone. The flag is set before the signal, as the waiting coroutine
    // may resume during the emit.
    QObject::connect(page, &QObject::destroyed, watcher.get(), [w = watcher.get()] {
        w->closed = true;
        Q_EMIT w->done();
    });
    nav->push(page, QStringLiteral("/login"));
    // If the page were destroyed before the wait begins, the signal would already have passed and
    // the coroutine would wait forever; the flag covers that case.
    if (!watcher->closed)
        co_await qCoro(watcher.get(), &LoginPageClosed::done);
    co_return AppState::instance().isSignedIn();
}

#include "auth_page.moc"
