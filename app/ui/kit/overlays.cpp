#include "ui/kit/overlays.h"

#include "api/api_errors.h"
#include "core/platform/url_launcher.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QApplication>
#include <QCoroSignal>
#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <memory>

namespace {
// Waits for the one outcome of an overlay or a pushed page. QCoro's wait for a signal resumes
// through a queued call on the sender; the sender deletes itself right after it emits (a closed
// overlay, a closed page), and a pending deletion run first (any sendPostedEvents for
// DeferredDelete) dropped that call, so the waiter stayed suspended for ever. The latch belongs
// to the waiter, takes the outcome directly when it is emitted, and also ends the wait when the
// sender goes without one.
class OutcomeLatch : public QObject {
    Q_OBJECT
public:
    explicit OutcomeLatch(QObject *sender)
    {
        connect(sender, &QObject::destroyed, this, [this] { fire(std::nullopt); });
    }
    void fire(std::optional<QVariant> outcome)
    {
        if (m_fired)
            return;
        m_fired = true;
        m_outcome = std::move(outcome);
        Q_EMIT fired();
    }
    QCoro::Task<std::optional<QVariant>> wait()
    {
        if (!m_fired)
            co_await qCoro(this, &OutcomeLatch::fired);
        co_return std::optional<QVariant>(m_outcome); // a copy: a co_return of a member moves from it
    }
Q_SIGNALS:
    void fired();

private:
    bool m_fired = false;
    std::optional<QVariant> m_outcome;
};
} // namespace

// ---------------------------------------------------------------- toast

namespace {
constexpr int kToastIcon = 20;
}

Toast::Toast(const QString &message, bool error, QWidget *host)
    : QWidget(host)
    , m_message(message)
    , m_error(error)
{
    setObjectName(QStringLiteral("qvToast"));
    // For tools that drive the program: an error toast is told from a confirmation without its look.
    setProperty("qvError", error);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setLayoutDirection(host->layoutDirection());
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(10);
    row->addSpacing(kToastIcon);
    auto *text = kit::label(message, 14, 500, Qt::white, this);
    text->setWordWrap(true);
    // The app's style sheet colours every label; on the dark toast the text must stay white.
    text->setStyleSheet(QStringLiteral("color: white;"));
    row->addWidget(text, 1);
    host->installEventFilter(this);
    place();
}

void Toast::place()
{
    QWidget *host = parentWidget();
    const int maxW = qMin(host->width() - 32, 560);
    const int h = layout()->heightForWidth(maxW) > 0 ? layout()->heightForWidth(maxW) : sizeHint().height();
    setGeometry((host->width() - maxW) / 2, host->height() - 96 - h, maxW, h);
}

bool Toast::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void Toast::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette &pal = appPalette();
    const QColor ic = m_error ? pal.wrong : pal.accent;
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);
    p.fillPath(path, QColor(0xFF31314C));
    p.strokePath(path, QPen(kit::alpha(ic, 0.35), 1));
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const qreal x = rtl ? width() - 16 - kToastIcon : 16;
    kit::paintIcon(p, QRectF(x, (height() - kToastIcon) / 2.0, kToastIcon, kToastIcon),
        m_error ? QStringLiteral("error_circle") : QStringLiteral("check_circle"), ic);
}

void showToast(QWidget *context, const QString &message, bool error)
{
    if (!context)
        return;
    QWidget *host = context->window();
    if (!host)
        return;
    // One message at a time: the one on screen makes room for the new one.
    for (auto *old : host->findChildren<Toast *>(QString(), Qt::FindDirectChildrenOnly)) {
        old->hide();
        old->deleteLater();
    }
    auto *toast = new Toast(message, error, host);
    toast->show();
    toast->raise();
    QTimer::singleShot(kToastMs, toast, [toast] {
        toast->hide();
        toast->deleteLater();
    });
}

void installKitToastPresenter()
{
    setErrorToastPresenter([](QWidget *context, const QString &text) { showToast(context, text, true); });
}

// ---------------------------------------------------------------- modal overlay

ModalOverlay::ModalOverlay(QWidget *host, QWidget *content, Placement placement, int maxWidth, QMargins cardPadding)
    : QWidget(host)
{
    setObjectName(QStringLiteral("qvModal"));
    setFocusPolicy(Qt::StrongFocus);
    setLayoutDirection(host->layoutDirection());
    setGeometry(host->rect());
    host->installEventFilter(this);
    auto *card = new AppCard(content, cardPadding, 24);
    card->setMaximumWidth(maxWidth);
    if (placement == Placement::centre)
        card->setMinimumWidth(qMin(300, maxWidth));
    m_card = card;
    auto *outer = new QVBoxLayout(this);
    // Centred by stretches rather than by alignment: the column then measures the card's height at
    // the card's own width, so wrapped text in it is not cut off.
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(card);
    row->addStretch(1);
    if (placement == Placement::centre) {
        outer->setContentsMargins(24, 24, 24, 24);
        outer->addStretch();
        outer->addLayout(row);
        outer->addStretch();
    } else {
        outer->setContentsMargins(0, 24, 0, 0);
        outer->addStretch();
        card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        outer->addLayout(row);
    }
}

ModalOverlay::~ModalOverlay()
{
    if (!m_done) {
        m_done = true;
        Q_EMIT finished(QVariant());
    }
}

QList<ModalOverlay *> ModalOverlay::openOn(QWidget *window)
{
    QList<ModalOverlay *> out;
    if (!window)
        return out;
    const auto all = window->findChildren<ModalOverlay *>(QString(), Qt::FindDirectChildrenOnly);
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (!(*it)->m_done)
            out << *it;
    return out;
}

void ModalOverlay::finish(const QVariant &result)
{
    if (m_done)
        return;
    m_done = true;
    hide();
    Q_EMIT finished(result);
    deleteLater();
}

void ModalOverlay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, appPalette().isDark ? 150 : 100));
}

void ModalOverlay::mousePressEvent(QMouseEvent *e)
{
    if (m_dismissable && !m_card->geometry().contains(e->position().toPoint()))
        finish();
}

void ModalOverlay::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Back) {
        if (m_dismissable)
            finish();
    } else
        QWidget::keyPressEvent(e);
}

bool ModalOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

QCoro::Task<QVariant> runModal(ModalOverlay *overlay)
{
    OutcomeLatch latch(overlay);
    QObject::connect(
        overlay, &ModalOverlay::finished, &latch, [&latch](const QVariant &result) { latch.fire(result); });
    overlay->show();
    overlay->raise();
    overlay->setFocus();
    const std::optional<QVariant> result = co_await latch.wait();
    co_return result.value_or(QVariant());
}

// ---------------------------------------------------------------- confirm dialog

QVBoxLayout *dialogColumn(
    QWidget *content, const QString &icon, const QColor &iconColour, const QString &title, const QString &message)
{
    const Palette &pal = appPalette();
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(new IconBadge(icon, iconColour, 50), 0, Qt::AlignHCenter);
    col->addSpacing(14);
    auto *t = kit::label(title, 17, 900, pal.text);
    t->setObjectName(QStringLiteral("title"));
    t->setAlignment(Qt::AlignCenter);
    t->setWordWrap(true);
    // A title that fits one line of the widest card keeps to one line: the card grows to it
    // instead of wrapping it at the narrow width its height was measured for.
    t->setMinimumWidth(qMin(int(QFontMetricsF(t->font()).horizontalAdvance(title)) + 6, 376));
    col->addWidget(t);
    col->addSpacing(8);
    auto *b = kit::label(message, 13.5, 400, pal.textSecondary);
    b->setObjectName(QStringLiteral("message"));
    b->setAlignment(Qt::AlignCenter);
    b->setWordWrap(true);
    col->addWidget(b);
    col->addSpacing(20);
    return col;
}

QWidget *buildConfirmContent(const QString &title, const QString &message, bool danger, const QString &confirmLabel,
    std::function<void(bool)> answer)
{
    const Palette &pal = appPalette();
    auto *content = new QWidget;
    QVBoxLayout *col = dialogColumn(content, danger ? QStringLiteral("warning") : QStringLiteral("help_circle"),
        danger ? pal.wrong : pal.accent, title, message);
    auto *actions = new QHBoxLayout;
    actions->setSpacing(10);
    auto *cancel = new AppButton(
        textFor(QStringLiteral("cancel")), [answer] { answer(false); }, BtnKind::secondary);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setSmall(true).setExpand(true);
    auto *ok = new AppButton(
        confirmLabel.isEmpty() ? textFor(QStringLiteral("ok")) : confirmLabel, [answer] { answer(true); },
        danger ? BtnKind::danger : BtnKind::primary);
    ok->setObjectName(QStringLiteral("confirm"));
    ok->setSmall(true).setExpand(true);
    actions->addWidget(cancel, 1);
    actions->addWidget(ok, 1);
    col->addLayout(actions);
    return content;
}

QCoro::Task<bool> confirmDialog(QWidget *context, QString title, QString message, bool danger, QString confirmLabel)
{
    if (!context || !context->window())
        co_return false;
    auto holder = std::make_shared<QPointer<ModalOverlay>>();
    QWidget *content = buildConfirmContent(title, message, danger, confirmLabel, [holder](bool yes) {
        if (*holder)
            (*holder)->finish(yes);
    });
    auto *overlay = new ModalOverlay(context->window(), content);
    overlay->setObjectName(QStringLiteral("qvConfirmDialog"));
    *holder = overlay;
    const QVariant result = co_await runModal(overlay);
    co_return result.isValid() && result.toBool();
}

// ---------------------------------------------------------------- links

QCoro::Task<> openLinkExternally(QWidget *context, QString address)
{
    QPointer<QWidget> ctx(context);
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    bool opened = false;
    // Links come from the server and other users: other schemes (file:, javascript:, custom
    // handlers) never reach the platform.
    if (UrlLauncher::isAllowedLink(url)) {
        try {
            opened = co_await UrlLauncher::launch(url);
        } catch (...) {
            opened = false;
        }
    }
    if (!opened && ctx)
        showToast(ctx, textFor(QStringLiteral("course_web_only")), true);
}

// ---------------------------------------------------------------- navigator

namespace {
// Travels with a pushed page; tells the waiting pushPage how the page closed.
class PageRoute : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~PageRoute() override
    {
        if (!done)
            Q_EMIT closed(false, QVariant());
    }
    bool done = false;
Q_SIGNALS:
    void closed(bool hasResult, const QVariant &result);
};
} // namespace

PageStack::PageStack(QWidget *root, QWidget *parent)
    : QStackedWidget(parent)
{
    setObjectName(QStringLiteral("qvPageStack"));
    if (root)
        addWidget(root);
    // The back inputs reach the stack wherever the focus is in its window (see eventFilter).
    qApp->installEventFilter(this);
}

void PageStack::push(QWidget *page)
{
    addWidget(page);
    setCurrentWidget(page);
    Q_EMIT pagePushed(page);
}

PageStack *PageStack::of(QWidget *context)
{
    for (QWidget *w = context; w; w = w->parentWidget())
        if (auto *stack = qobject_cast<PageStack *>(w))
            return stack;
    return nullptr;
}

bool PageStack::closePage(QWidget *page, const QVariant &result)
{
    if (!page || indexOf(page) <= 0)
        return false;
    if (auto *route = page->findChild<PageRoute *>(QString(), Qt::FindDirectChildrenOnly)) {
        route->done = true;
        Q_EMIT route->closed(result.isValid(), result);
    }
    Q_EMIT pageClosed(page, result);
    removeWidget(page);
    page->deleteLater();
    setCurrentIndex(count() - 1);
    return true;
}

bool PageStack::pop(const QVariant &result)
{
    return canPop() && closePage(currentWidget(), result);
}

bool PageStack::replacePage(QWidget *old, QWidget *next)
{
    const int at = old ? indexOf(old) : -1;
    if (at <= 0 || !next || next == old)
        return false;
    const bool wasCurrent = currentWidget() == old;
    insertWidget(at, next);
    // The opener's wait travels on: it now ends when next (or whatever replaces it) closes.
    if (auto *route = old->findChild<PageRoute *>(QString(), Qt::FindDirectChildrenOnly))
        route->setParent(next);
    if (wasCurrent)
        setCurrentWidget(next);
    Q_EMIT pageClosed(old, QVariant());
    removeWidget(old);
    old->deleteLater();
    Q_EMIT pagePushed(next);
    return true;
}

bool PageStack::takesBackAction(QWidget *page)
{
    return dynamic_cast<BackActionPage *>(page) != nullptr;
}

bool PageStack::back()
{
    if (!canPop())
        return false;
    if (auto *page = dynamic_cast<BackActionPage *>(currentWidget())) {
        page->backRequested();
        return true;
    }
    return pop();
}

bool PageStack::isBackKey(const QKeyEvent *e)
{
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Back)
        return mods == Qt::NoModifier;
    return e->key() == Qt::Key_Left && mods == Qt::AltModifier;
}

bool PageStack::backInput()
{
    const QList<ModalOverlay *> layers = ModalOverlay::openOn(window());
    if (!layers.isEmpty()) {
        if (layers.first()->isDismissable())
            layers.first()->finish();
        return true;
    }
    return back();
}

void PageStack::keyPressEvent(QKeyEvent *e)
{
    if (isBackKey(e) && canPop())
        backInput();
    else
        QStackedWidget::keyPressEvent(e);
}

bool PageStack::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::MouseButtonPress) || !watched->isWidgetType() || !isVisible())
        return QStackedWidget::eventFilter(watched, event);
    auto *target = static_cast<QWidget *>(watched);
    QWidget *win = window();
    if (type == QEvent::KeyPress) {
        // Only what reached the window untaken: a key arrives there when nothing has the focus
        // or when every widget on its way up let it pass.
        if (target == win && win != this && isBackKey(static_cast<QKeyEvent *>(event)) && canPop() && backInput())
            return true;
    } else if (static_cast<QMouseEvent *>(event)->button() == Qt::BackButton && target->window() == win
        && (canPop() || !ModalOverlay::openOn(win).isEmpty())) {
        // No widget of the app uses the back button, so it is taken before any widget can swallow it.
        backInput();
        return true;
    }
    return QStackedWidget::eventFilter(watched, event);
}

QCoro::Task<std::optional<QVariant>> pushPage(QWidget *context, QWidget *page)
{
    PageStack *stack = PageStack::of(context);
    if (!stack || !page) {
        if (page)
            page->deleteLater();
        co_return std::nullopt;
    }
    auto *route = new PageRoute(page);
    OutcomeLatch latch(route);
    QObject::connect(route, &PageRoute::closed, &latch, [&latch](bool hasResult, const QVariant &result) {
        latch.fire(hasResult ? std::optional<QVariant>(result) : std::nullopt);
    });
    stack->push(page);
    co_return co_await latch.wait();
}

#include "overlays.moc"
