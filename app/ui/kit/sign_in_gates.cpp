/*
 * Decides whether a learner may go on, asking for a sign-in where one is needed. showLoginPrompt
 * and askGuestOrLogin both build their dialog with choiceDialog, wait for it in runModal and hand
 * a sign-in choice to ensureSignedIn. That one runs the installed presenter and then reads the
 * signed-in state itself. The presenter and the flag for an open prompt are shared by the whole
 * process.
 */
#include "ui/kit/sign_in_gates.h"
#include "ui/texts/text_lookup.h"

#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>
#include <memory>

namespace {
// The presenter is a function-local static, built on first use, so it can be installed at any
// point of start-up.
LoginPagePresenter &loginPresenter()
{
    static LoginPagePresenter p;
    return p;
}

bool g_promptShowing = false;

// One button of choiceDialog; value is what the overlay finishes with, name becomes the button's
// object name.
struct Choice {
    QString label;
    QString value; // empty: closes without a result
    BtnKind kind;
    QString name;
};

// Title, message and a row of buttons; each button closes the overlay with its value.
ModalOverlay *choiceDialog(QWidget *host, const QString &icon, const QString &title, const QString &message,
                           const QList<Choice> &choices)
{
    const Palette &pal = appPalette();
    // The buttons are made before the overlay they close, so they share a holder that is filled in
    // at the end. The QPointer inside turns null when the overlay is destroyed, and a late press
    // then does nothing.
    auto holder = std::make_shared<QPointer<ModalOverlay>>();
    auto *content = new QWidget;
    QVBoxLayout *col = dialogColumn(content, icon, pal.accent, title, message);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    for (const Choice &c : choices) {
        const QString value = c.value;
        auto *button = new AppButton(c.label, [holder, value] {
            if (*holder)
                (*holder)->finish(value.isEmpty() ? QVariant() : QVariant(value));
        }, c.kind);
        button->setObjectName(c.name);
        button->setSmall(true).setExpand(true);
        row->addWidget(button, 1);
    }
    col->addLayout(row);
    auto *overlay = new ModalOverlay(host, content, ModalOverlay::Placement::centre, 460);
    *holder = overlay;
    return overlay;
}
} // namespace

void setLoginPagePresenter(LoginPagePresenter p) { loginPresenter() = std::move(p); }

bool loginPromptShowing() { return g_promptShowing; }

// The presenter's own answer is ignored: the state is read again after the page has closed, so the
// result holds however the sign-in came about.
QCoro::Task<bool> ensureSignedIn(QWidget *context)
{
    if (kit::isSignedIn())
        co_return true;
    if (loginPresenter()) {
        // A copy in the coroutine's frame, so the callable survives the wait even if another
        // presenter is installed meanwhile.
        auto show = loginPresenter();
        co_await show(context);
    }
    co_return kit::isSignedIn();
}

// Completes without telling the outcome; a caller that needs it has to check the signed-in state
// afterwards.
QCoro::Task<void> showLoginPrompt(QWidget *context, bool limitReached)
{
    if (g_promptShowing || !context || !context->window())
        co_return;
    g_promptShowing = true;
    // Resets the flag however the coroutine ends, an exception included. It is declared after the
    // early return, so a call turned away does not clear the flag of the prompt still showing. The
    // flag also stays set while the sign-in page opened from here is up.
    struct Clear {
        ~Clear() { g_promptShowing = false; }
    } clear;
    QPointer<QWidget> ctx(context);
    const QString title = limitReached ? uiText("سهمیه‌ی مهمان تمام شد", "Guest limit reached", "Gast-Limit erreicht")
                                       : uiText("برای ادامه وارد شو", "Log in to continue", "Melde dich an, um fortzufahren");
    // The 30 is written into the text of all three languages, so another limit means changing each
    // of them.
    const QString message = limitReached
        ? uiText("امروز ۳۰ سؤال رایگان تمرین کردی. برای ادامه ثبت‌نام کن یا وارد شو.",
               "You have used today's 30 free practice questions. Sign up or log in to keep going.",
               "Du hast heute die 30 kostenlosen Übungsfragen genutzt. Registriere dich oder melde dich an, um "
               "weiterzumachen.")
        : uiText("این بخش به حساب کاربری نیاز دارد. ورود یا ثبت‌نام رایگان است.",
               "This needs an account. Logging in or signing up is free.",
               "Dafür brauchst du ein Konto. Anmelden oder Registrieren ist kostenlos.");
    const QList<Choice> choices = {
        {uiText("الان نه", "Not now", "Jetzt nicht"), QString(), BtnKind::ghost, QStringLiteral("notNow")},
        {uiText("ورود", "Log in", "Anmelden"), QStringLiteral("login"), BtnKind::secondary, QStringLiteral("login")},
        {uiText("ثبت‌نام", "Sign up", "Registrieren"), QStringLiteral("signup"), BtnKind::primary,
         QStringLiteral("signup")},
    };
    ModalOverlay *overlay = choiceDialog(context->window(), QStringLiteral("lock"), title, message, choices);
    overlay->setObjectName(QStringLiteral("qvLoginPrompt"));
    const QVariant result = co_await runModal(overlay);
    // Only "Not now" and a plain close give an invalid result; "login" and "signup" are treated
    // alike. The screen may have gone while the dialog was open, hence the check of ctx.
    if (result.isValid() && ctx)
        co_await ensureSignedIn(ctx.data());
}

// The signed-in check comes before the context check, so a signed-in learner passes even with a
// null context.
QCoro::Task<bool> askGuestOrLogin(QWidget *context)
{
    if (kit::isSignedIn())
        co_return true;
    if (!context || !context->window())
        co_return false;
    QPointer<QWidget> ctx(context);
    const QList<Choice> choices = {
        {uiText("ورود / ثبت‌نام", "Log in / Sign up", "Anmelden / Registrieren"), QStringLiteral("login"), BtnKind::ghost,
         QStringLiteral("login")},
        {uiText("ادامه به‌عنوان مهمان", "Continue as guest", "Als Gast fortfahren"), QStringLiteral("guest"),
         BtnKind::primary, QStringLiteral("guest")},
    };
    ModalOverlay *overlay = choiceDialog(
        context->window(), QStringLiteral("user"), uiText("ادامه به‌عنوان مهمان؟", "Continue as guest?", "Als Gast fortfahren?"),
        uiText("پیشرفتت ذخیره نمی‌شود. برای نگه داشتن آن وارد شو یا ثبت‌نام کن.",
             "Your progress will not be saved. Log in or sign up to keep it.",
             "Dein Fortschritt wird nicht gespeichert. Melde dich an oder registriere dich, um ihn zu behalten."),
        choices);
    overlay->setObjectName(QStringLiteral("qvGuestOrLogin"));
    const QVariant result = co_await runModal(overlay);
    // A dialog closed without a choice gives an empty string, which matches neither value and ends
    // in false.
    const QString choice = result.toString();
    if (choice == QLatin1String("guest"))
        co_return true;
    if (choice == QLatin1String("login")) {
        // Without the screen there is nothing to show the sign-in page over, so this counts as not
        // going on.
        if (!ctx)
            co_return false;
        co_return co_await ensureSignedIn(ctx.data());
    }
    co_return false;
}
