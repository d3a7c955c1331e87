/*
 * Turns a caught exception into a ready-made panel, and builds the offline and waiting panels. The
 * choice is made once, at construction: the error is classified first, then one matching child is
 * built and laid out to cover the whole widget. After that the view keeps its state; its button
 * only runs the caller's onRetry, directly or after a successful sign-in.
 */
#include "ui/kit/error_views.h"

#include "api/api_error.h"
#include "api/api_errors.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/motion.h"
#include "ui/kit/sign_in_gates.h"
#include "ui/kit/small_controls.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QCoroTask>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {
// Screens pick these three inline by the UI language (fa, en, de; overlays read English).
const ApiError *asApiError(const std::exception_ptr &error, ApiError &storage)
{
    // Rethrowing a null exception_ptr is undefined, so an empty error is answered before the try.
    if (!error)
        return nullptr;
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &e) {
        // The copy outlives the handler, while e may be destroyed when it ends; the returned
        // pointer is valid only as long as the caller's storage.
        storage = e;
        return &storage;
    } catch (...) {
    }
    return nullptr;
}

// The view may be closed while sign-in is pending, so context is checked again after the co_await.
// Both parameters are taken by value because the coroutine outlives the press that started it.
QCoro::Task<> signInThenRetry(QPointer<QWidget> context, std::function<void()> onRetry)
{
    const bool signedIn = co_await ensureSignedIn(context.data());
    if (signedIn && context && onRetry)
        onRetry();
}

// The layout makes child a child of host, which then owns it; host must not have a layout yet.
QWidget *fill(QWidget *host, QWidget *child)
{
    auto *l = new QVBoxLayout(host);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(child);
    return child;
}
} // namespace

OnlineOnlyView::OnlineOnlyView(std::function<void()> onRetry, QWidget *parent) : QWidget(parent)
{
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto *body = new QWidget;
    body->setAutoFillBackground(false);
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(16, 12, 16, 12);
    col->addWidget(new NeedsInternetBanner(true));
    col->addSpacing(40);
    // This button is there in any case; without onRetry it gets an empty function and a press does
    // nothing.
    auto *retry = new AppButton(textFor(QStringLiteral("retry")), onRetry ? onRetry : [] {}, BtnKind::secondary);
    retry->setIconName(QStringLiteral("refresh"));
    retry->setObjectName(QStringLiteral("retry"));
    col->addWidget(new MessagePanel(QStringLiteral("wifi_off"), textFor(QStringLiteral("online_only_title")),
                                    textFor(QStringLiteral("online_only_body")), retry, appPalette().accent));
    col->addStretch();
    scroll->setWidget(body);
    fill(this, scroll);
}

ErrorView::Shown ErrorView::shownFor(const std::exception_ptr &error)
{
    // An error that is not an ApiError, or none at all, ends up as failure; storage only needs to
    // live for this call.
    ApiError storage(QString(), 0);
    if (const ApiError *api = asApiError(error, storage)) {
        if (api->status == 0)
            return Shown::onlineOnly;
        if (api->status == 401)
            return Shown::signIn;
    }
    return Shown::failure;
}

ErrorView::ErrorView(std::exception_ptr error, std::function<void()> onRetry, QWidget *parent)
    : QWidget(parent), m_shown(shownFor(error))
{
    const Palette &pal = appPalette();
    if (m_shown == Shown::onlineOnly) {
        fill(this, new OnlineOnlyView(onRetry));
        return;
    }
    const QString body = errorText(error);
    if (m_shown == Shown::signIn) {
        auto *login = new AppButton(uiText("ورود", "Log in", "Anmelden"), nullptr, BtnKind::primary);
        login->setIconName(QStringLiteral("login"));
        login->setObjectName(QStringLiteral("login"));
        QPointer<QWidget> self(this);
        // onRetry is captured by value because the constructor's parameter is gone by the time the
        // button is pressed.
        login->setOnPressed([self, onRetry] {
            if (self)
                signInThenRetry(self, onRetry);
        });
        fill(this, new MessagePanel(QStringLiteral("lock"),
                                    uiText("برای ادامه وارد شوید", "Log in to continue",
                                               "Melde dich an, um fortzufahren"),
                                    body, login, pal.accent));
        return;
    }
    AppButton *retry = nullptr;
    if (onRetry) {
        retry = new AppButton(textFor(QStringLiteral("retry")), onRetry, BtnKind::secondary);
        retry->setIconName(QStringLiteral("refresh"));
        retry->setObjectName(QStringLiteral("retry"));
    }
    fill(this, new MessagePanel(QStringLiteral("error_circle"), textFor(QStringLiteral("error_title")), body, retry,
                                pal.wrong));
}

LoadingView::LoadingView(QString message, QWidget *parent) : QWidget(parent)
{
    // The message is not drawn: only assistive technology reads it.
    setAccessibleName(message.isEmpty() ? textFor(QStringLiteral("loading")) : message);
    m_skeleton = new LoadingSkeleton(4, this);
    fill(this, m_skeleton);
}
