#include "account/auth_page.h"

#include "account/auth_rules.h"
#include "account/browser_sign_in.h"
#include "api/api_client.h"
#include "api/api_error.h"
#include "core/app_state.h"
#include "core/client_error.h"
#include "ui/kit/navigator.h"
#include "ui/texts/text_lookup.h"
#include "ui/ui_language.h"

#include <QCoroSignal>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QString uiCode() { return uiLanguageCode(); }

class SignInClosed : public QObject {
    Q_OBJECT
public:
    bool closed = false;
Q_SIGNALS:
    void done();
};

QString fullLangName() { return langName(uiLang()); }

} // namespace

AuthPageState::AuthPageState(QObject *parent) : QObject(parent) {}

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

QString AuthPageState::cancelText() { return uiText("انصراف", "Cancel", "Abbrechen"); }

void AuthPageState::setMode(AuthMode m)
{
    mode = m;
    errorText.clear();
    errorCode.clear();
    notice.clear();
    typoSuggestion = false;
    emitChanged();
}

QString AuthPageState::suggestedAddress() const { return emailTypoFix(email).value_or(QString()); }

void AuthPageState::keepAddress()
{
    keptAddress = email.trimmed();
    typoSuggestion = false;
    emitChanged();
}

void AuthPageState::acceptSuggestion()
{
    if (const auto fix = emailTypoFix(email))
        email = *fix;
    typoSuggestion = false;
    emitChanged();
}

void AuthPageState::clearMessages()
{
    errorText.clear();
    errorCode.clear();
    errorDetails = QJsonObject();
    notice.clear();
}

void AuthPageState::showApiError(const std::exception_ptr &error, bool withDetails)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &e) {
        errorText = e.messageFor(uiCode());
        errorCode = e.code.value_or(QString());
        if (withDetails)
            errorDetails = e.data.value_or(QJsonObject());
    }
}

QCoro::Task<void> AuthPageState::submit()
{
    QPointer<AuthPageState> self(this);
    const QString mail = email.trimmed().toLower();
    const QString pass = password;
    if (mail.isEmpty() || !mail.contains(QLatin1Char('@'))) {
        errorText = textFor(QStringLiteral("auth_email_invalid"));
        emitChanged();
        co_return;
    }
    if (mode == AuthMode::email) {
        co_await checkEmail();
        co_return;
    }
    if (mode != AuthMode::forgot) {
        const int minimum = mode == AuthMode::registerMode ? 6 : 1;
        if (pass.size() < minimum) {
            errorText = textFor(mode == AuthMode::registerMode ? QStringLiteral("auth_pass_short")
                                                               : QStringLiteral("auth_pass_required"));
            emitChanged();
            co_return;
        }
    }
    if (mode == AuthMode::registerMode && emailTypoFix(email) && keptAddress != email.trimmed()) {
        typoSuggestion = true;
        emitChanged();
        co_return;
    }
    busy = true;
    clearMessages();
    emitChanged();
    std::exception_ptr other;
    try {
        if (mode == AuthMode::login) {
            co_await AppState::instance().login(mail, pass);
            if (self)
                Q_EMIT signedIn();
        } else if (mode == AuthMode::registerMode) {
            const QString trimmedName = name.trimmed();
            if (trimmedName.size() < 2) {
                errorText = textFor(QStringLiteral("auth_name_required"));
            } else if (!isLatinName(trimmedName)) {
                errorText = textFor(QStringLiteral("name_latin_only"));
            } else {
                QJsonObject body;
                body.insert(QStringLiteral("name"), trimmedName);
                body.insert(QStringLiteral("email"), mail);
                body.insert(QStringLiteral("password"), pass);
                body.insert(QStringLiteral("lang"), fullLangName());
                co_await ApiClient::instance().post(QStringLiteral("register"), body);
                if (self)
                    mode = AuthMode::checkEmail;
            }
        } else if (mode == AuthMode::forgot) {
            QJsonObject body;
            body.insert(QStringLiteral("email"), mail);
            co_await ApiClient::instance().post(QStringLiteral("forgot"), body);
            if (self)
                notice = textFor(QStringLiteral("auth_forgot_sent"));
        }
    } catch (const ApiError &) {
        if (self)
            showApiError(std::current_exception(), true);
    } catch (...) {
        other = std::current_exception();
    }
    if (!self)
        co_return;
    busy = false;
    emitChanged();
    if (other)
        std::rethrow_exception(other);
}

QCoro::Task<void> AuthPageState::checkEmail()
{
    QPointer<AuthPageState> self(this);
    const QString mail = email.trimmed().toLower();
    busy = true;
    clearMessages();
    emitChanged();
    try {
        QJsonObject body;
        body.insert(QStringLiteral("email"), mail);
        const QJsonValue answer = co_await ApiClient::instance().post(QStringLiteral("email_check"), body);
        if (!self)
            co_return;
        if (answer.toObject().value(QLatin1String("exists")).toBool()) {
            mode = AuthMode::login;
        } else if (emailTypoFix(email) && keptAddress != email.trimmed()) {
            typoSuggestion = true;
        } else {
            mode = AuthMode::registerMode;
        }
    } catch (const ApiError &e) {
        if (!self)
            co_return;
        errorText = e.messageFor(uiCode());
        errorCode = e.code.value_or(QString());
    }
    busy = false;
    emitChanged();
}

QCoro::Task<void> AuthPageState::resendVerification()
{
    QPointer<AuthPageState> self(this);
    busy = true;
    emitChanged();
    try {
        QJsonObject body;
        body.insert(QStringLiteral("email"), email.trimmed().toLower());
        co_await ApiClient::instance().post(QStringLiteral("resend_verification"), body);
        if (!self)
            co_return;
        notice = textFor(QStringLiteral("auth_verify_resent"));
        const QJsonValue count = errorDetails.value(QLatin1String("sent_count"));
        QJsonObject details;
        details.insert(QStringLiteral("sent_ago_seconds"), 0);
        details.insert(QStringLiteral("sent_count"), count.isDouble() ? count.toInt() + 1 : 1);
        errorDetails = details;
    } catch (const ApiError &e) {
        if (!self)
            co_return;
        errorText = e.messageFor(uiCode());
    }
    busy = false;
    emitChanged();
}

QCoro::Task<void> AuthPageState::signInViaBrowser()
{
    QPointer<AuthPageState> self(this);
    busy = true;
    errorText.clear();
    errorCode.clear();
    notice = browserNotice();
    browserWaiting = true;
    emitChanged();
    try {
        const std::optional<QJsonObject> answer = co_await browserSignIn();
        if (answer) {
            co_await AppState::instance().onLoggedIn(*answer);
            if (self)
                Q_EMIT signedIn();
        }
    } catch (const ApiError &e) {
        if (self)
            errorText = e.messageFor(uiCode());
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        QString text = QStringLiteral("unknown error");
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            text = QString::fromUtf8(e.what());
        } catch (...) {
        }
        reportClientError(QStringLiteral("apple sign-in: ") + text);
        if (self)
            errorText = browserFailedText();
    }
    if (!self)
        co_return;
    busy = false;
    if (browserWaiting)
        notice.clear();
    browserWaiting = false;
    emitChanged();
}

void AuthPageState::cancelBrowser() { stopBrowserSignIn(); }

// --- the form ---------------------------------------------------------------------------

AuthPage::AuthPage(QWidget *parent) : QWidget(parent), m_state(new AuthPageState(this))
{
    setObjectName(QStringLiteral("authPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    m_title = new QLabel(this);
    m_title->setTextFormat(Qt::PlainText);
    QFont tf = font();
    tf.setPointSizeF(tf.pointSizeF() * 1.5);
    tf.setWeight(QFont::Black);
    m_title->setFont(tf);
    m_subtitle = new QLabel(this);
    m_subtitle->setTextFormat(Qt::PlainText);
    m_subtitle->setWordWrap(true);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("authName"));
    m_email = new QLineEdit(this);
    m_email->setObjectName(QStringLiteral("authEmail"));
    // Addresses and passwords read left to right in every UI language.
    m_email->setLayoutDirection(Qt::LeftToRight);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("authPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setLayoutDirection(Qt::LeftToRight);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("authError"));
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: #E5342A;"));
    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("authNotice"));
    m_notice->setTextFormat(Qt::PlainText);
    m_notice->setWordWrap(true);
    m_submit = new QPushButton(this);
    m_submit->setObjectName(QStringLiteral("authSubmit"));
    m_suggest = new QPushButton(this);
    m_suggest->setObjectName(QStringLiteral("authSuggest"));
    m_suggest->setFlat(true);
    m_keep = new QPushButton(this);
    m_keep->setObjectName(QStringLiteral("authKeep"));
    m_keep->setFlat(true);
    m_switchMode = new QPushButton(this);
    m_switchMode->setObjectName(QStringLiteral("authSwitchMode"));
    m_switchMode->setFlat(true);
    m_forgot = new QPushButton(this);
    m_forgot->setObjectName(QStringLiteral("authForgot"));
    m_forgot->setFlat(true);
    m_resend = new QPushButton(this);
    m_resend->setObjectName(QStringLiteral("authResend"));
    m_browser = new QPushButton(this);
    m_browser->setObjectName(QStringLiteral("authBrowser"));
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("authCancel"));
    m_cancel->setFlat(true);

    for (QWidget *w : std::initializer_list<QWidget *>{m_title, m_subtitle, m_name, m_email, m_password, m_error,
                                                       m_notice, m_submit, m_suggest, m_keep, m_forgot, m_switchMode,
                                                       m_resend, m_browser, m_cancel})
        layout->addWidget(w);
    layout->addStretch();

    connect(m_submit, &QPushButton::clicked, this, [this] {
        readFields();
        if (m_state->mode == AuthMode::checkEmail) {
            m_state->setMode(AuthMode::login);
            return;
        }
        auto run = m_state->submit();
    });
    connect(m_email, &QLineEdit::returnPressed, m_submit, &QPushButton::click);
    connect(m_password, &QLineEdit::returnPressed, m_submit, &QPushButton::click);
    connect(m_suggest, &QPushButton::clicked, this, [this] {
        readFields();
        m_state->acceptSuggestion();
    });
    connect(m_keep, &QPushButton::clicked, this, [this] {
        readFields();
        m_state->keepAddress();
        auto run = m_state->submit();
    });
    connect(m_switchMode, &QPushButton::clicked, this, [this] {
        readFields();
        m_state->setMode(m_state->mode == AuthMode::registerMode ? AuthMode::login : AuthMode::registerMode);
    });
    connect(m_forgot, &QPushButton::clicked, this, [this] {
        readFields();
        m_state->setMode(m_state->mode == AuthMode::forgot ? AuthMode::login : AuthMode::forgot);
    });
    connect(m_resend, &QPushButton::clicked, this, [this] {
        readFields();
        auto run = m_state->resendVerification();
    });
    connect(m_browser, &QPushButton::clicked, this, [this] { auto run = m_state->signInViaBrowser(); });
    connect(m_cancel, &QPushButton::clicked, m_state, &AuthPageState::cancelBrowser);
    connect(m_state, &AuthPageState::changed, this, &AuthPage::rebuild);
    connect(m_state, &AuthPageState::signedIn, this, &AuthPage::signedIn);
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, &AuthPage::rebuild);
    rebuild();
}

void AuthPage::readFields()
{
    m_state->email = m_email->text();
    m_state->password = m_password->text();
    m_state->name = m_name->text();
}

void AuthPage::rebuild()
{
    const AuthPageState &s = *m_state;
    const AuthMode mode = s.mode;
    switch (mode) {
    case AuthMode::email:
        m_title->setText(textFor(QStringLiteral("auth_login")));
        m_subtitle->setText(textFor(QStringLiteral("auth_tagline")));
        m_submit->setText(textFor(QStringLiteral("auth_login")));
        break;
    case AuthMode::login:
        m_title->setText(textFor(QStringLiteral("auth_title_login")));
        m_subtitle->setText(textFor(QStringLiteral("auth_sub_login")));
        m_submit->setText(textFor(QStringLiteral("auth_login")));
        break;
    case AuthMode::registerMode:
        m_title->setText(textFor(QStringLiteral("auth_title_register")));
        m_subtitle->setText(textFor(QStringLiteral("auth_sub_register")));
        m_submit->setText(textFor(QStringLiteral("auth_register")));
        break;
    case AuthMode::forgot:
        m_title->setText(textFor(QStringLiteral("auth_title_forgot")));
        m_subtitle->setText(textFor(QStringLiteral("auth_sub_forgot")));
        m_submit->setText(textFor(QStringLiteral("auth_send_link")));
        break;
    case AuthMode::checkEmail:
        m_title->setText(textFor(QStringLiteral("auth_check_email_title")));
        m_subtitle->setText(textFor(QStringLiteral("auth_check_email_body"),
                                    {{QStringLiteral("email"), s.email.trimmed().toLower()}}));
        m_submit->setText(textFor(QStringLiteral("auth_back_to_login")));
        break;
    }
    m_name->setPlaceholderText(textFor(QStringLiteral("auth_name")));
    m_email->setPlaceholderText(textFor(QStringLiteral("auth_email")));
    m_password->setPlaceholderText(textFor(QStringLiteral("auth_password")));
    if (m_email->text() != s.email)
        m_email->setText(s.email);
    m_name->setVisible(mode == AuthMode::registerMode);
    m_email->setVisible(mode != AuthMode::checkEmail);
    m_password->setVisible(mode == AuthMode::login || mode == AuthMode::registerMode);
    m_error->setText(s.errorText);
    m_error->setVisible(!s.errorText.isEmpty());
    m_notice->setText(s.notice);
    m_notice->setVisible(!s.notice.isEmpty());
    const QString suggestion = s.suggestedAddress();
    m_suggest->setText(suggestion);
    m_suggest->setVisible(s.typoSuggestion && !suggestion.isEmpty());
    m_keep->setText(textFor(QStringLiteral("auth_create_this")));
    m_keep->setVisible(s.typoSuggestion);
    m_switchMode->setText(textFor(mode == AuthMode::registerMode ? QStringLiteral("auth_have_account")
                                                                 : QStringLiteral("auth_no_account")));
    m_switchMode->setVisible(mode == AuthMode::login || mode == AuthMode::registerMode);
    m_forgot->setText(mode == AuthMode::forgot ? textFor(QStringLiteral("auth_back_to_login"))
                                               : textFor(QStringLiteral("auth_forgot")));
    m_forgot->setVisible(mode == AuthMode::login || mode == AuthMode::forgot);
    m_resend->setText(textFor(QStringLiteral("auth_resend")));
    m_resend->setVisible(mode == AuthMode::checkEmail);
    m_browser->setText(uiText("ورود با اپل", "Sign in with Apple", "Mit Apple anmelden"));
    m_browser->setVisible(!s.browserWaiting && mode != AuthMode::checkEmail);
    m_cancel->setText(AuthPageState::cancelText());
    m_cancel->setVisible(s.browserWaiting);
    for (QPushButton *b : {m_submit, m_resend, m_browser, m_suggest, m_keep})
        b->setEnabled(!s.busy);
}

SignInScreen::SignInScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("signInScreen"));
    auto *outer = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *back = new QPushButton(this);
    m_back = back;
    back->setText(layoutDirection() == Qt::RightToLeft ? QStringLiteral("→") : QStringLiteral("←"));
    back->setObjectName(QStringLiteral("signInBack"));
    back->setFlat(true);
    auto *language = new QComboBox(this);
    language->setObjectName(QStringLiteral("signInLanguage"));
    language->addItem(QStringLiteral("فارسی"), QStringLiteral("fa"));
    language->addItem(QStringLiteral("English"), QStringLiteral("en"));
    language->addItem(QStringLiteral("Deutsch"), QStringLiteral("de"));
    language->setCurrentIndex(std::max(0, language->findData(langName(uiLang()))));
    top->addWidget(back);
    top->addStretch();
    top->addWidget(language);
    outer->addLayout(top);

    auto *header = new QLabel(QStringLiteral("Quorivelta"), this);
    header->setTextFormat(Qt::PlainText);
    header->setAlignment(Qt::AlignCenter);
    QFont hf = font();
    hf.setPointSizeF(hf.pointSizeF() * 1.9);
    hf.setWeight(QFont::Black);
    header->setFont(hf);
    outer->addWidget(header);

    m_form = new AuthPage(this);
    m_form->setMaximumWidth(460);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(m_form, 1);
    row->addStretch();
    outer->addLayout(row, 1);

    connect(language, &QComboBox::activated, this, [language](int index) {
        setUiLanguage(language->itemData(index).toString());
    });
    const auto close = [this] {
        if (Navigator *nav = navigatorKey())
            nav->remove(this);
    };
    connect(back, &QPushButton::clicked, this, close);
    connect(m_form, &AuthPage::signedIn, this, [this, close] {
        Q_EMIT signedIn();
        close();
    });
}

void SignInScreen::changeEvent(QEvent *event)
{
    // The back arrow points to where the reading starts.
    if (event->type() == QEvent::LayoutDirectionChange && m_back)
        m_back->setText(layoutDirection() == Qt::RightToLeft ? QStringLiteral("→") : QStringLiteral("←"));
    QWidget::changeEvent(event);
}

QCoro::Task<bool> showSignInPage(QWidget *context)
{
    Q_UNUSED(context);
    Navigator *nav = navigatorKey();
    if (!nav)
        co_return AppState::instance().isSignedIn();
    auto *screen = new SignInScreen;
    // A watcher of its own: the screen is gone by the time its end is heard.
    auto watcher = std::make_shared<SignInClosed>();
    QObject::connect(screen, &QObject::destroyed, watcher.get(), [w = watcher.get()] {
        w->closed = true;
        Q_EMIT w->done();
    });
    nav->push(screen, QStringLiteral("/login"));
    if (!watcher->closed)
        co_await qCoro(watcher.get(), &SignInClosed::done);
    co_return AppState::instance().isSignedIn();
}

#include "auth_page.moc"
