/*
 * Shows two pages that act on a token handed to them: one confirms an e-mail address, the other
 * sets a new password. A page widget owns a state object that talks to the server through
 * ApiClient and emits changed(); the page answers by building its card anew from the state's
 * flags. The bar, the body slot and the input field are made once in the constructor, and the
 * field is moved from card to card. What is typed is copied into the state, so a request reads its
 * input from there. The requests are coroutines that may outlast the page, so they test a guarded
 * pointer after the server's answer before touching members.
 */
#include "account/mail_link_pages.h"

#include "account/auth_controls.h"
#include "api/api_client.h"
#include "api/api_error.h"
#include "api/api_errors.h"
#include "core/app_trace.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/control_trace.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include <QAction>
#include <QJsonObject>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

constexpr int kMailPageWidth = 760;

ClampedText *mailPageText(const QString &text, qreal size, int weight, const QColor &colour)
{
    return new ClampedText(text, kit::font(size, weight), colour, 0, 1.25, Qt::AlignHCenter);
}

// The button takes the full width of its column. The name is set as the object name and has to
// stay in step with its users: "verifyGoToLogin" and "verifySendNewLink" are also listed in the
// traceControlPlaces() call below. It has no parent until a layout adopts it.
AppButton *mailPageButton(const QString &label, std::function<void()> onPressed, BtnKind kind, const QString &name)
{
    auto *button = new AppButton(label, std::move(onPressed), kind);
    button->setExpand(true);
    button->setObjectName(name);
    return button;
}

// Closes the page; the user is back on the screen below it.
void closeMailPage(QWidget *page)
{
    // Outside a PageStack there is nothing to close, and the call does nothing.
    if (PageStack *stack = PageStack::of(page))
        stack->closePage(page);
}

// The page's bar over a body slot that each rebuild fills.
QWidget *mailPageFrame(QWidget *page, AppBar *bar)
{
    // The bar is added once and stays; the slot has stretch 1 and so takes the remaining height.
    // The rebuilds replace what is in the returned slot and leave this layout alone.
    auto *col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(bar);
    auto *body = makeAuthSlot(0);
    col->addWidget(body, 1);
    return body;
}

// The tinted note under a sent link.
class MailPageNote : public QWidget {
public:
    explicit MailPageNote(const QString &text, QWidget *parent = nullptr)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("spamNote"));
        auto *col = new QVBoxLayout(this);
        col->setContentsMargins(14, 12, 14, 12);
        col->addWidget(mailPageText(text, 13, 500, appPalette().textSecondary));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Fill and border colours are read from the palette at paint time, while the colour of the
        // text was fixed when the note was built.
        const Palette &pal = appPalette();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kit::alpha(pal.accent, 0.25), 1));
        p.setBrush(kit::alpha(pal.accent, 0.08));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    }
};

} // namespace

// ---------------------------------------------------------------- verification

VerifyEmailPageState::VerifyEmailPageState(QString token, QObject *parent)
    : QObject(parent)
    , m_token(std::move(token))
{ }

// Runs once from the page's constructor and again from the offline view's retry. It ends with
// loading false and at most one of failed and offline set; with neither set the address counts as
// confirmed, and already tells whether that was so before.
QCoro::Task<void> VerifyEmailPageState::verify()
{
    // The state is a child of the page, so closing the page during the request deletes it. After
    // the co_await, members may be touched only if this pointer is still set.
    QPointer<VerifyEmailPageState> self(this);
    // The flags of the last attempt are reset before changed() goes out, so a retry replaces the
    // offline view with the loading view at once.
    loading = true;
    failed = false;
    offline = false;
    Q_EMIT changed();
    // An empty token ends as a failed link without a request.
    if (m_token.isEmpty()) {
        failed = true;
        loading = false;
        Q_EMIT changed();
        co_return;
    }
    try {
        QJsonObject body;
        body.insert(QStringLiteral("token"), m_token);
        const QJsonValue answer = co_await ApiClient::instance().post(QStringLiteral("verify"), body);
        if (!self)
            co_return;
        // Only the boolean true counts; 1 or a text is a fresh confirmation.
        const QJsonValue before = answer.toObject().value(QLatin1String("already_verified"));
        already = answer.isObject() && before.isBool() && before.toBool();
    } catch (const ApiError &e) {
        // The check is needed in the handlers too: an exception also arrives after the wait, when
        // the state may be gone.
        if (!self)
            co_return;
        // No answer says nothing about the link: try again once the server is back.
        if (e.status == 0)
            offline = true;
        else
            failed = true;
    } catch (...) {
        if (!self)
            co_return;
        // Anything thrown that is not an ApiError is shown as a failed link, with the form for a
        // new one, and not as being offline.
        failed = true;
    }
    // loading drops after the outcome flags are set, because the rebuild started by changed()
    // picks its view from them.
    loading = false;
    Q_EMIT changed();
}

// Takes the address from email, which the page keeps equal to the field. The outcome reaches the
// page in two ways: sent and sending through changed(), and the text for the user through
// toastRequested().
QCoro::Task<void> VerifyEmailPageState::resendEmail()
{
    static const QRegularExpression shape(QStringLiteral("^\\S+@\\S+\\.\\S+$"));
    const QString address = email.trimmed();
    // Return in the field calls this directly, past the button, so the guard against a second
    // request while one is running sits here.
    if (sending || !shape.match(address).hasMatch())
        co_return;
    QPointer<VerifyEmailPageState> self(this);
    sending = true;
    Q_EMIT changed();
    // Text and error flag are collected first and sent from one place at the end, after changed()
    // has brought the button out of its loading state.
    QString toast;
    bool failedToSend = false;
    try {
        QJsonObject body;
        body.insert(QStringLiteral("email"), address);
        co_await ApiClient::instance().post(QStringLiteral("resend_verification"), body);
        if (!self)
            co_return;
        sent = true;
        toast = textFor(QStringLiteral("w_authform_resend_sent"));
    } catch (...) {
        if (!self)
            co_return;
        // The exception has to be read inside the handler; after it std::current_exception() no
        // longer gives it.
        toast = errorText(std::current_exception());
        failedToSend = true;
    }
    sending = false;
    Q_EMIT changed();
    Q_EMIT toastRequested(toast, failedToSend);
}

// The order matters: the state and the field exist before the signals are connected, and the
// connections before verify() starts, since verify() emits changed() before its first wait. The
// first rebuild() shows the loading view because loading starts as true.
VerifyEmailPage::VerifyEmailPage(QString token, QWidget *parent)
    : QWidget(parent)
    , m_state(new VerifyEmailPageState(std::move(token), this))
{
    setObjectName(QStringLiteral("verifyEmailPage"));
    m_bar = new AppBar(textFor(QStringLiteral("ve_title")));
    m_body = mailPageFrame(this, m_bar);
    m_email = makeAuthField(
        QStringLiteral("verifyEmail"), QStringLiteral("name@example.com"), QStringLiteral("mail"), true, this);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    m_email->hide();
    // Typing updates the state without emitting changed(), so the card is not rebuilt at each key.
    connect(m_email, &QLineEdit::textChanged, m_state, [this](const QString &t) { m_state->email = t; });
    // The task is held just for the length of the call. Letting go of a QCoro task does not stop
    // its coroutine, which runs on to its end.
    connect(m_email, &QLineEdit::returnPressed, m_state, [this] { auto sending = m_state->resendEmail(); });
    connect(m_state, &VerifyEmailPageState::changed, this, &VerifyEmailPage::rebuild);
    connect(m_state, &VerifyEmailPageState::toastRequested, this,
        [this](const QString &text, bool error) { showToast(this, text, error); });
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, &VerifyEmailPage::rebuild);
    traceControlPlaces(this, { QStringLiteral("verifyGoToLogin"), QStringLiteral("verifySendNewLink") });
    rebuild();
    auto verifying = m_state->verify();
}

// Runs at each changed() and at a change of language. It picks one of three views in the order
// loading, offline, result card; the result card serves failed, already confirmed and newly
// confirmed links with different icons and texts.
void VerifyEmailPage::rebuild()
{
    const VerifyEmailPageState &s = *m_state;
    const Palette &pal = appPalette();
    m_bar->setTitle(textFor(QStringLiteral("ve_title")));
    // The field outlives the rebuilds, so what was typed stays and typing keeps its focus.
    const bool hadFocus = m_email->hasFocus();
    // The field goes back under the page before the slot is refilled, so it is not part of the old
    // card when that is replaced. The focus had to be read first, because a hidden widget loses
    // it.
    m_email->hide();
    m_email->setParent(this);
    // Returning here also keeps unfinished attempts out of the trace below.
    if (s.loading) {
        fillAuthSlot(m_body, { new LoadingView(textFor(QStringLiteral("w_verify_verifying"))) });
        return;
    }
    if (appTraceEnabled()) {
        const QString outcome = s.offline ? QStringLiteral("offline")
            : s.failed                    ? QStringLiteral("failed")
            : s.already                   ? QStringLiteral("already")
                                          : QStringLiteral("verified");
        // A rebuild for another language or a keyless change brings the same outcome again, so a
        // line is written just when it differs from the last one. Offline, retry, offline gives
        // one line.
        if (outcome != m_tracedOutcome) {
            m_tracedOutcome = outcome;
            appTrace(QStringLiteral("verify page ") + outcome);
        }
    }
    // The callbacks below hold a guarded pointer, so a press that arrives after the state is gone
    // does nothing.
    QPointer<VerifyEmailPageState> state(m_state);
    if (s.offline) {
        auto *offline = new OnlineOnlyView([state] {
            if (state)
                auto again = state->verify();
        });
        offline->setObjectName(QStringLiteral("verifyOffline"));
        fillAuthSlot(m_body, { offline });
        return;
    }
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    auto *tile = new IconBadge(
        s.failed ? QStringLiteral("error") : QStringLiteral("drafts"), s.failed ? pal.wrong : pal.success, 72);
    tile->setObjectName(QStringLiteral("verifyIcon"));
    col->addWidget(tile, 0, Qt::AlignHCenter);
    const QString headingKey = s.failed ? QStringLiteral("w_verify_failed_title")
        : s.already                     ? QStringLiteral("w_verify_already_message")
                                        : QStringLiteral("w_verify_success_message");
    auto *heading = mailPageText(textFor(headingKey), 17, 800, pal.text);
    heading->setObjectName(QStringLiteral("verifyHeading"));
    col->addWidget(heading);
    auto *why = mailPageText(
        textFor(s.failed ? QStringLiteral("w_verify_failed_why") : QStringLiteral("w_verify_login_hint")), 13.5, 400,
        pal.textMuted);
    why->setObjectName(QStringLiteral("verifyHint"));
    col->addWidget(why);
    col->addWidget(mailPageButton(
        textFor(QStringLiteral("w_verify_go_to_login")), [this] { closeMailPage(this); }, BtnKind::primary,
        QStringLiteral("verifyGoToLogin")));
    if (s.failed) {
        col->addSpacing(6);
        col->addWidget(m_email);
        m_email->show();
        // Once a link was sent the button shows a tick and gets an empty function, so pressing it
        // sends nothing more. The empty value is spelled out as std::function so that both
        // branches of the choice have a common type.
        auto *send = mailPageButton(
            s.sent ? QStringLiteral("✓") : textFor(QStringLiteral("w_verify_send_new_link")),
            s.sent ? std::function<void()>() : [state] {
                if (state)
                    auto sending = state->resendEmail();
            },
            BtnKind::secondary, QStringLiteral("verifySendNewLink"));
        send->setLoading(s.sending);
        col->addWidget(send);
        if (s.sent)
            col->addWidget(new MailPageNote(textFor(QStringLiteral("w_checkemail_spam_body"))));
    }
    auto *card = makeTintCard(content, QMargins(20, 22, 20, 20));
    card->setObjectName(QStringLiteral("verifyCard"));
    fillAuthSlot(m_body, { new PageList({ card }, kMailPageWidth, QMargins(16, 20, 16, 32)) });
    // The focus can be given back only now that the field sits visible in the new card, and only
    // the failed card holds the field.
    if (hadFocus && s.failed)
        m_email->setFocus();
}

// ---------------------------------------------------------------- password reset

ResetPasswordPageState::ResetPasswordPageState(QString token, QObject *parent)
    : QObject(parent)
    , m_token(std::move(token))
{ }

ResetPasswordPageState::~ResetPasswordPageState()
{
    // clear() just lets go of the buffer, so the characters are overwritten with blanks first.
    password.fill(QLatin1Char(' '));
    password.clear();
}

// The rebuild that follows changed() applies the echo mode, the eye's icon and its tooltip
// together.
void ResetPasswordPageState::setShowPassword(bool show)
{
    showPassword = show;
    Q_EMIT changed();
}

// Started by the button and by Return in the field; a call during a running request is dropped.
// Success sets done, which replaces the form; a failure leaves the form with a message, ready for
// another try.
QCoro::Task<void> ResetPasswordPageState::submit()
{
    if (busy)
        co_return;
    // size() counts UTF-16 units of the untrimmed text: five letters are turned back here without
    // a request, six are sent, and six blanks are sent as well.
    if (password.size() < 6) {
        error = textFor(QStringLiteral("w_auth_password_min_length"));
        Q_EMIT changed();
        co_return;
    }
    QPointer<ResetPasswordPageState> self(this);
    // busy is raised and the old message removed before the request starts, so the rebuild shows a
    // loading button without a stale error.
    busy = true;
    error.clear();
    Q_EMIT changed();
    try {
        QJsonObject body;
        body.insert(QStringLiteral("token"), m_token);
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

// Unlike the confirmation page this one sends nothing when it opens; the token waits in the state
// until submit().
ResetPasswordPage::ResetPasswordPage(QString token, QWidget *parent)
    : QWidget(parent)
    , m_state(new ResetPasswordPageState(std::move(token), this))
{
    setObjectName(QStringLiteral("resetPasswordPage"));
    m_bar = new AppBar(textFor(QStringLiteral("w_reset_title")));
    m_body = mailPageFrame(this, m_bar);
    m_password = makeAuthField(QStringLiteral("resetPassword"), QString(), QStringLiteral("lock"), true, this);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    m_password->hide();
    // The icon is empty here because rebuild() sets it, depending on whether the password is
    // shown.
    m_eye = m_password->addAction(QIcon(), QLineEdit::TrailingPosition);
    m_eye->setObjectName(QStringLiteral("resetPasswordEye"));
    connect(m_password, &QLineEdit::textChanged, m_state, [this](const QString &t) { m_state->password = t; });
    connect(m_password, &QLineEdit::returnPressed, m_state, [this] { auto saving = m_state->submit(); });
    connect(m_eye, &QAction::triggered, m_state, [this] { m_state->setShowPassword(!m_state->showPassword); });
    connect(m_state, &ResetPasswordPageState::changed, this, &ResetPasswordPage::rebuild);
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, &ResetPasswordPage::rebuild);
    rebuild();
}

ResetPasswordPage::~ResetPasswordPage()
{
    // Runs while the child objects still exist: clearing the field emits textChanged, which
    // empties the state's password too. The children are deleted after this body.
    m_password->clear();
}

// Builds the form, or after success a message with a button that closes the page. Since the field
// itself survives, its placeholder, echo mode and eye have to be refreshed here by hand, while the
// other widgets are made anew.
void ResetPasswordPage::rebuild()
{
    const ResetPasswordPageState &s = *m_state;
    const Palette &pal = appPalette();
    m_bar->setTitle(textFor(QStringLiteral("w_reset_title")));
    // Has to be read before hide(), which takes the focus away.
    const bool hadFocus = m_password->hasFocus();
    m_password->hide();
    m_password->setParent(this);
    m_password->setPlaceholderText(textFor(QStringLiteral("w_reset_password_placeholder")));
    m_password->setEchoMode(s.showPassword ? QLineEdit::Normal : QLineEdit::Password);
    m_eye->setIcon(
        authFieldIcon(s.showPassword ? QStringLiteral("visibility_off") : QStringLiteral("visibility"), pal.textMuted));
    m_eye->setToolTip(textFor(s.showPassword ? QStringLiteral("rp_hide") : QStringLiteral("rp_show")));

    QPointer<ResetPasswordPageState> state(m_state);
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    auto *tile = new IconBadge(
        s.done ? QStringLiteral("check_circle") : QStringLiteral("lock_reset"), s.done ? pal.success : pal.accent, 72);
    tile->setObjectName(QStringLiteral("resetIcon"));
    col->addWidget(tile, 0, Qt::AlignHCenter);
    auto *text = mailPageText(
        textFor(s.done ? QStringLiteral("w_reset_success_message") : QStringLiteral("rp_sub")), 14, 500, pal.textMuted);
    text->setObjectName(QStringLiteral("resetText"));
    col->addWidget(text);
    // After success the field is not put into the card: it stays hidden under the page.
    if (!s.done) {
        col->addWidget(m_password);
        m_password->show();
        if (!s.error.isEmpty()) {
            auto *error = new ClampedText(s.error, kit::font(13, 600), pal.wrong, 0, 1.25);
            error->setObjectName(QStringLiteral("resetError"));
            col->addWidget(error);
        }
        auto *save = mailPageButton(
            textFor(s.busy ? QStringLiteral("w_reset_saving") : QStringLiteral("w_reset_submit")),
            [state] {
                if (state)
                    auto saving = state->submit();
            },
            BtnKind::primary, QStringLiteral("resetSubmit"));
        save->setLoading(s.busy);
        col->addWidget(save);
    } else {
        col->addWidget(mailPageButton(
            textFor(QStringLiteral("w_auth_login")), [this] { closeMailPage(this); }, BtnKind::primary,
            QStringLiteral("resetToLogin")));
    }
    auto *card = makeTintCard(content, QMargins(20, 22, 20, 20));
    card->setObjectName(QStringLiteral("resetCard"));
    fillAuthSlot(m_body, { new PageList({ card }, kMailPageWidth, QMargins(16, 20, 16, 32)) });
    // The field was moved into the new card; typing goes on where it was.
    if (hadFocus && !s.done)
        m_password->setFocus();
}
