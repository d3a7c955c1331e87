#include "account/mail_link_pages.h"

#include "api/api_client.h"
#include "api/api_errors.h"
#include "ui/kit/navigator.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/ui_language.h"

#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

QPushButton *loginButton(QWidget *page)
{
    auto *button = new QPushButton(textFor(QStringLiteral("auth_back_to_login")), page);
    QObject::connect(button, &QPushButton::clicked, page, [page] {
        if (Navigator *nav = navigatorKey()) {
            nav->remove(page);
            nav->pushNamed(QStringLiteral("/login"));
        }
    });
    return button;
}

} // namespace

VerifyEmailPageState::VerifyEmailPageState(QString t, QObject *parent) : QObject(parent), token(std::move(t)) {}

QCoro::Task<void> VerifyEmailPageState::verify()
{
    QPointer<VerifyEmailPageState> self(this);
    loading = true;
    failed = false;
    Q_EMIT changed();
    if (token.isEmpty()) {
        failed = true;
        loading = false;
        Q_EMIT changed();
        co_return;
    }
    try {
        QJsonObject body;
        body.insert(QStringLiteral("token"), token);
        const QJsonValue answer = co_await ApiClient::instance().post(QStringLiteral("verify"), body);
        if (!self)
            co_return;
        alreadyVerified = answer.isObject() && answer.toObject().value(QLatin1String("already_verified")).toBool();
    } catch (...) {
        if (!self)
            co_return;
        failed = true;
    }
    loading = false;
    Q_EMIT changed();
}

QCoro::Task<void> VerifyEmailPageState::resendEmail()
{
    static const QRegularExpression address(QStringLiteral("^\\S+@\\S+\\.\\S+$"));
    const QString trimmed = email.trimmed();
    if (resendBusy || !address.match(trimmed).hasMatch())
        co_return;
    QPointer<VerifyEmailPageState> self(this);
    resendBusy = true;
    Q_EMIT changed();
    try {
        QJsonObject body;
        body.insert(QStringLiteral("email"), trimmed);
        co_await ApiClient::instance().post(QStringLiteral("resend_verification"), body);
        if (!self)
            co_return;
        resent = true;
        toast = textFor(QStringLiteral("w_authform_resend_sent"));
        toastIsError = false;
    } catch (...) {
        if (!self)
            co_return;
        toast = errorText(std::current_exception());
        toastIsError = true;
    }
    resendBusy = false;
    Q_EMIT toastRequested(toast, toastIsError);
    Q_EMIT changed();
}

VerifyEmailPage::VerifyEmailPage(QString token, QWidget *parent)
    : QWidget(parent), m_state(new VerifyEmailPageState(std::move(token), this))
{
    setObjectName(QStringLiteral("verifyEmailPage"));
    auto *layout = new QVBoxLayout(this);
    m_title = new QLabel(this);
    m_title->setTextFormat(Qt::PlainText);
    m_body = new QLabel(this);
    m_body->setTextFormat(Qt::PlainText);
    m_body->setWordWrap(true);
    m_email = new QLineEdit(this);
    m_email->setLayoutDirection(Qt::LeftToRight);
    m_email->setPlaceholderText(textFor(QStringLiteral("auth_email")));
    m_resend = new QPushButton(this);
    m_toLogin = loginButton(this);
    for (QWidget *w : std::initializer_list<QWidget *>{m_title, m_body, m_email, m_resend, m_toLogin})
        layout->addWidget(w);
    layout->addStretch();
    connect(m_email, &QLineEdit::textChanged, m_state, [this](const QString &t) { m_state->email = t; });
    connect(m_resend, &QPushButton::clicked, this, [this] { auto run = m_state->resendEmail(); });
    connect(m_state, &VerifyEmailPageState::changed, this, &VerifyEmailPage::rebuild);
    connect(m_state, &VerifyEmailPageState::toastRequested, this,
            [this](const QString &text, bool error) { showToast(this, text, error); });
    rebuild();
    auto run = m_state->verify();
}

void VerifyEmailPage::rebuild()
{
    const VerifyEmailPageState &s = *m_state;
    if (s.loading) {
        m_title->setText(uiText("در حال تأیید ایمیل…", "Verifying your email…", "E-Mail wird bestätigt …"));
        m_body->clear();
    } else if (s.failed) {
        m_title->setText(uiText("لینک تأیید کار نکرد", "This verification link didn't work",
                              "Dieser Bestätigungslink hat nicht funktioniert"));
        m_body->setText(uiText("شاید لینک قدیمی باشد. ایمیلت را وارد کن تا لینک تازه‌ای بفرستیم؛ پوشهٔ اسپم را هم ببین.",
                             "The link may have expired. Enter your email and we'll send a new one; check your spam "
                             "folder too.",
                             "Der Link ist vielleicht abgelaufen. Gib deine E-Mail ein, dann schicken wir einen neuen; "
                             "schau auch im Spam-Ordner nach."));
    } else if (s.alreadyVerified) {
        m_title->setText(uiText("ایمیلت قبلاً تأیید شده", "Your email was already verified",
                              "Deine E-Mail war schon bestätigt"));
        m_body->setText(uiText("حالا می‌تونی وارد شوی.", "You can log in now.", "Du kannst dich jetzt anmelden."));
    } else {
        m_title->setText(uiText("ایمیلت تأیید شد!", "Your email is verified!", "Deine E-Mail ist bestätigt!"));
        m_body->setText(uiText("حالا می‌تونی وارد شوی.", "You can log in now.", "Du kannst dich jetzt anmelden."));
    }
    const bool offerResend = !s.loading && s.failed;
    m_email->setVisible(offerResend);
    m_resend->setVisible(offerResend);
    m_resend->setEnabled(!s.resendBusy && !s.resent);
    m_resend->setText(s.resent ? uiText("لینک فرستاده شد", "Link sent", "Link gesendet")
                               : uiText("فرستادن لینک تازه", "Send a new link", "Neuen Link senden"));
    m_toLogin->setVisible(!s.loading);
}

ResetPasswordPageState::ResetPasswordPageState(QString t, QObject *parent) : QObject(parent), token(std::move(t)) {}

QCoro::Task<void> ResetPasswordPageState::submit()
{
    if (busy)
        co_return;
    if (password.size() < 6) {
        error = textFor(QStringLiteral("w_auth_password_min_length"));
        Q_EMIT changed();
        co_return;
    }
    QPointer<ResetPasswordPageState> self(this);
    busy = true;
    error.clear();
    Q_EMIT changed();
    try {
        QJsonObject body;
        body.insert(QStringLiteral("token"), token);
        body.insert(QStringLiteral("password"), password);
        co_await ApiClient::instance().post(QStringLiteral("reset"), body);
        if (!self)
            co_return;
        done = true;
    } catch (...) {
        if (!self)
            co_return;
        error = errorText(std::current_exception());
    }
    busy = false;
    Q_EMIT changed();
}

ResetPasswordPage::ResetPasswordPage(QString token, QWidget *parent)
    : QWidget(parent), m_state(new ResetPasswordPageState(std::move(token), this))
{
    setObjectName(QStringLiteral("resetPasswordPage"));
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(textFor(QStringLiteral("auth_title_forgot")), this);
    title->setTextFormat(Qt::PlainText);
    m_password = new QLineEdit(this);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setLayoutDirection(Qt::LeftToRight);
    m_password->setPlaceholderText(textFor(QStringLiteral("auth_password")));
    m_show = new QPushButton(this);
    m_show->setFlat(true);
    m_submit = new QPushButton(this);
    m_error = new QLabel(this);
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: #E5342A;"));
    m_done = new QLabel(uiText("رمز عبورت عوض شد. حالا با رمز تازه وارد شو.",
                             "Your password has been changed. Log in with the new one.",
                             "Dein Passwort wurde geändert. Melde dich mit dem neuen an."),
                        this);
    m_done->setTextFormat(Qt::PlainText);
    m_done->setWordWrap(true);
    m_toLogin = loginButton(this);
    for (QWidget *w : std::initializer_list<QWidget *>{title, m_password, m_show, m_submit, m_error, m_done, m_toLogin})
        layout->addWidget(w);
    layout->addStretch();
    connect(m_password, &QLineEdit::textChanged, m_state, [this](const QString &t) { m_state->password = t; });
    connect(m_show, &QPushButton::clicked, this, [this] {
        m_password->setEchoMode(m_password->echoMode() == QLineEdit::Password ? QLineEdit::Normal
                                                                              : QLineEdit::Password);
        rebuild();
    });
    connect(m_submit, &QPushButton::clicked, this, [this] { auto run = m_state->submit(); });
    connect(m_state, &ResetPasswordPageState::changed, this, &ResetPasswordPage::rebuild);
    rebuild();
}

void ResetPasswordPage::rebuild()
{
    const ResetPasswordPageState &s = *m_state;
    m_show->setText(textFor(m_password->echoMode() == QLineEdit::Password ? QStringLiteral("auth_show_password")
                                                                          : QStringLiteral("auth_hide_password")));
    m_submit->setText(s.busy ? uiText("در حال ذخیره…", "Saving…", "Wird gespeichert …")
                             : uiText("ذخیرهٔ رمز تازه", "Save new password", "Neues Passwort speichern"));
    m_submit->setEnabled(!s.busy);
    m_error->setText(s.error);
    m_error->setVisible(!s.error.isEmpty());
    m_password->setVisible(!s.done);
    m_show->setVisible(!s.done);
    m_submit->setVisible(!s.done);
    m_done->setVisible(s.done);
    m_toLogin->setVisible(s.done);
}
