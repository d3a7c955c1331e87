/*
 * Passes window-system events to a PetAvatarState and repaints when that state reports a change.
 * Show, hide, move, resize and reparent events, and those filtered from the top-level window and
 * its native handle, become onDependenciesChanged or recheckVisibility calls. The state was given
 * a host object at construction, which answers for the widget's visibility, global box, screen and
 * enclosing scroll area. Its repaint signal leads to update(), and paintEvent draws a centred paw
 * icon.
 */
#include "ui/learning/pet_avatar.h"

#include "ui/kit/kit_style.h"
#include "ui/learning/pet_avatar_state.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QWindow>

// What the widget tree tells the avatar's state.
class PetAvatarWidgetHost : public PetAvatarHost {
public:
    explicit PetAvatarWidgetHost(QWidget *widget) : m_widget(widget) { }

    bool tickerModeEnabled() const override
    {
        // Qt keeps isVisible() true for the widgets of a minimised window, so the window is asked
        // as well.
        return m_widget->isVisible() && !m_widget->window()->isMinimized();
    }
    bool isMounted() const override { return m_widget->isVisible() || m_widget->parentWidget(); }
    std::optional<QRectF> globalBox() const override
    {
        if (m_widget->width() <= 0 || m_widget->height() <= 0 || !m_widget->isVisible())
            return std::nullopt;
        return QRectF(QPointF(m_widget->mapToGlobal(QPoint(0, 0))), QSizeF(m_widget->size()));
    }
    QRectF screenGeometry() const override
    {
        const QScreen *screen = m_widget->screen();
        return screen ? QRectF(screen->geometry()) : QRectF();
    }
    // Walks up from the parent, so the nearest enclosing scroll area wins and the avatar itself is
    // not considered.
    QObject *scrollPosition() const override
    {
        for (QWidget *w = m_widget->parentWidget(); w; w = w->parentWidget()) {
            if (auto *area = qobject_cast<QAbstractScrollArea *>(w))
                return area;
        }
        return nullptr;
    }
    QList<QMetaObject::Connection> listenToScroll(
        QObject *position, QObject *receiver, std::function<void()> onScrolled) override
    {
        auto *area = qobject_cast<QAbstractScrollArea *>(position);
        if (!area)
            return {};
        // The receiver is the context object of both connections, so Qt drops them when it is
        // destroyed.
        return { QObject::connect(area->verticalScrollBar(), &QScrollBar::valueChanged, receiver,
                     [onScrolled] { onScrolled(); }),
            QObject::connect(area->horizontalScrollBar(), &QScrollBar::valueChanged, receiver,
                [onScrolled] { onScrolled(); }) };
    }

private:
    QWidget *m_widget;
};

// m_host is declared before m_state and so is initialised first; the state needs the pointer in
// its constructor.
PetAvatar::PetAvatar(PetAvatarLook look, QWidget *parent)
    : QWidget(parent)
    , m_host(new PetAvatarWidgetHost(this))
    , m_state(new PetAvatarState(std::move(look), m_host, this))
{
    setObjectName(QStringLiteral("petAvatar"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_state, &PetAvatarState::repaintCounterChanged, this, qOverload<>(&QWidget::update));
}

PetAvatar::~PetAvatar()
{
    // The state is a child QObject and outlives this body, since QWidget's destructor deletes it
    // later. It is therefore disposed while the host it was given still exists.
    m_state->dispose();
    delete m_host;
}

const PetAvatarLook &PetAvatar::look() const { return m_state->look(); }

void PetAvatar::setLook(PetAvatarLook look) { m_state->setLook(std::move(look)); }

void PetAvatar::watchWindow()
{
    QWidget *top = window();
    if (top != this && m_watchedWindow != top) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = top;
        top->installEventFilter(this);
    }
    // A widget has no window handle until its native window is created, so this is tried again at
    // each show.
    QWindow *handle = top->windowHandle();
    if (handle && m_watchedHandle != handle) {
        if (m_watchedHandle)
            m_watchedHandle->removeEventFilter(this);
        m_watchedHandle = handle;
        handle->installEventFilter(this);
    }
}

void PetAvatar::showEvent(QShowEvent *)
{
    watchWindow();
    m_state->onDependenciesChanged();
    m_state->recheckVisibility();
}

void PetAvatar::hideEvent(QHideEvent *) { m_state->onDependenciesChanged(); }

void PetAvatar::moveEvent(QMoveEvent *) { m_state->recheckVisibility(); }

void PetAvatar::resizeEvent(QResizeEvent *) { m_state->recheckVisibility(); }

bool PetAvatar::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange) {
        watchWindow();
        m_state->onDependenciesChanged();
    }
    return QWidget::event(event);
}

bool PetAvatar::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowStateChange:
    case QEvent::Show:
    case QEvent::Hide:
        m_state->onDependenciesChanged();
        m_state->recheckVisibility();
        break;
    case QEvent::WindowActivate:
    case QEvent::Expose:
        m_state->recheckVisibility();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void PetAvatar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A widget of 120 by 80 gives min(80 * 0.6, 60) = 48, placed at (36, 16). One of 200 by 200 is
    // capped at 60.
    const qreal side = qMin(qMin(width(), height()) * 0.6, 60.0);
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    kit::paintMaterialIcon(p, box, QStringLiteral("pets"), QColor(0xF2A65A));
}
