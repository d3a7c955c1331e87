/*
 * Turns widget, window and pointer events into calls on the pet's state and draws the state's rig
 * through a painter object. Construction, a new look and a change of the motion setting all end in
 * rebuild(), which copies the look into a fresh painter and sets the mouse, cursor and
 * accessibility attributes to match. Visibility news comes from the widget's own events and from
 * filters on its window, the native handle and the parents between. paintEvent compares a key of
 * the frame with the last one to choose between drawing directly and copying a kept image.
 */
#include "ui/learning/pet_drawing/pet_avatar.h"

#include "ui/kit/kit_style.h"
#include "ui/learning/pet_drawing/pet_avatar_painter.h"
#include "ui/learning/pet_drawing/pet_avatar_state.h"
#include "ui/learning/pet_drawing/pet_idle_plan.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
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
        return m_widget->isVisible() && !m_widget->window()->isMinimized();
    }
    // A hidden avatar that still has a parent counts as mounted; one that is hidden and parentless
    // does not.
    bool isMounted() const override { return m_widget->isVisible() || m_widget->parentWidget(); }
    std::optional<QRectF> globalBox() const override
    {
        if (m_widget->width() <= 0 || m_widget->height() <= 0 || !m_widget->isVisible())
            return std::nullopt;
        // The origin is mapped to global coordinates while the size stays in logical pixels, which
        // matches the space of screenGeometry().
        return QRectF(QPointF(m_widget->mapToGlobal(QPoint(0, 0))), QSizeF(m_widget->size()));
    }
    QRectF screenGeometry() const override
    {
        const QScreen *screen = m_widget->screen();
        return screen ? QRectF(screen->geometry()) : QRectF();
    }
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
        return { QObject::connect(area->verticalScrollBar(), &QScrollBar::valueChanged, receiver,
                     [onScrolled] { onScrolled(); }),
            QObject::connect(area->horizontalScrollBar(), &QScrollBar::valueChanged, receiver,
                [onScrolled] { onScrolled(); }) };
    }
    // PetAvatar watches its own moves and those of every widget up to its window.
    bool reportsMoves() const override { return true; }

private:
    QWidget *m_widget;
};

namespace {

// A touchable avatar is a button named by the pet; a still or untouchable one is hidden from
// screen readers.
class PetAvatarAccessible : public QAccessibleWidget {
public:
    explicit PetAvatarAccessible(PetAvatar *avatar)
        : QAccessibleWidget(avatar, QAccessible::Button)
    { }
    // The cast holds because the constructor takes a PetAvatar and the factory checks the class
    // name first.
    PetAvatar *avatar() const { return static_cast<PetAvatar *>(widget()); }
    QAccessible::Role role() const override
    {
        return avatar()->isInteractive() ? QAccessible::Button : QAccessible::NoRole;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (!avatar()->isInteractive())
            s.invisible = true;
        return s;
    }
    QString text(QAccessible::Text t) const override
    {
        // An interactive avatar without a name yields an empty string, as does any avatar that
        // cannot be touched. Other kinds of text come from the base class.
        if (t == QAccessible::Name && avatar()->isInteractive())
            return avatar()->look().name.value_or(QString());
        return t == QAccessible::Name ? QString() : QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override
    {
        return avatar()->isInteractive() ? QStringList { pressAction() } : QStringList {};
    }
    void doAction(const QString &action) override
    {
        // A press from a screen reader has no position, so the poke carries no height. The
        // interactive test is repeated because the look can change after the action names were
        // read.
        if (action == pressAction() && avatar()->isInteractive())
            avatar()->state()->poke(std::nullopt);
    }
};

// Qt offers the class name to the installed factories; returning null leaves other widgets to the
// remaining ones.
QAccessibleInterface *petAvatarAccessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("PetAvatar") && object && object->isWidgetType())
        return new PetAvatarAccessible(static_cast<PetAvatar *>(object));
    return nullptr;
}

} // namespace

PetAvatar::PetAvatar(PetAvatarLook look, QWidget *parent)
    : QWidget(parent)
    , m_host(new PetAvatarWidgetHost(this))
    , m_state(new PetAvatarState(std::move(look), m_host, this))
{
    // The static initialiser runs once per process, so a second avatar does not install the
    // factory again.
    static const bool factory = [] {
        QAccessible::installFactory(petAvatarAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factory);
    setObjectName(QStringLiteral("petAvatar"));
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAttribute(Qt::WA_Hover);
    connect(m_state, &PetAvatarState::repaintCounterChanged, this, qOverload<>(&QWidget::update));
    // Reduced motion turned on or off acts at once, not at the next change of look. The state,
    // connected first, has stopped or started its clock by then.
    connect(&kit::MotionSettings::instance(), &kit::MotionSettings::changed, this, &PetAvatar::rebuild);
    rebuild();
}

void PetAvatar::rebuild()
{
    // A reference into the state's look, so the state must hold the new look before rebuild()
    // runs.
    const PetAvatarLook &l = m_state->look();
    const QString species = petSpeciesOrPanda(l.species);
    PetAvatarPaintInputs in;
    in.stage = l.stage;
    in.asleep = l.asleep;
    in.dirt = l.dirt;
    in.tiredness = l.tiredness;
    in.paleness = l.paleness;
    in.hat = l.hat;
    in.face = l.face;
    in.neck = l.neck;
    in.language = l.language;
    in.animated = !m_state->isStill();
    auto next = std::make_unique<PetAvatarPainter>(
        m_state->rig(), petSpeciesRecord(species), petTintPaint(species, l.skin), petPathCache(), in);
    // The comparison needs the old painter, so it comes before the move below. When the inputs are
    // equal no update is asked for, but the raised build count still makes the next paint count as
    // a new frame.
    const bool repaint = !m_painter || next->shouldRepaint(*m_painter);
    // The image mode belongs to how the pet has been moving, not to its look, so it passes from
    // the old painter to the new one.
    if (m_painter)
        next->setPartsFromImages(m_painter->partsFromImages());
    m_painter = std::move(next);
    ++m_painterBuilds;
    setAttribute(Qt::WA_TransparentForMouseEvents, !isInteractive());
    setCursor(isInteractive() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setAccessibleName(isInteractive() ? l.name.value_or(QString()) : QString());
    if (repaint)
        update();
}

bool PetAvatar::isInteractive() const { return !m_state->look().still && !m_state->look().noTouch; }

QSize PetAvatar::sizeHint() const
{
    const int side = int(std::lround(m_state->look().size));
    return QSize(side, side);
}

QRectF PetAvatar::petBox() const
{
    // A widget of 200 by 90 with a look size of 120 gives a side of 90 at (55, 0). A size of zero
    // or less counts as 1.
    const double side = std::min({ double(width()), double(height()), std::max(1.0, m_state->look().size) });
    return QRectF((width() - side) / 2, (height() - side) / 2, side, side);
}

void PetAvatar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !isInteractive())
        return;
    m_state->onPointerDown();
}

void PetAvatar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !isInteractive())
        return;
    // The hold ends on any left release, including one outside the widget, which then goes no
    // further and pokes nothing.
    m_state->cancelHold();
    const QRectF box = petBox();
    if (!rect().contains(event->position().toPoint()))
        return;
    // The height is a fraction of the pet's box: with the top at 10 and a side of 120, a release
    // at y = 40 gives 0.25. In a widget taller than the box the value can fall below 0 or rise
    // above 1.
    m_state->poke((event->position().y() - box.top()) / std::max(1.0, box.height()));
}

PetAvatar::~PetAvatar()
{
    // The state is deleted later, with the other child objects, so it is disposed before its host
    // goes.
    m_state->dispose();
    delete m_host;
}

const PetAvatarLook &PetAvatar::look() const { return m_state->look(); }

void PetAvatar::setLook(PetAvatarLook look)
{
    m_state->setLook(std::move(look));
    rebuild();
}

void PetAvatar::watchWindow()
{
    QWidget *top = window();
    if (top != this && m_watchedWindow != top) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = top;
        top->installEventFilter(this);
    }
    // Every widget between the avatar and its window: a card or column that moves carries the
    // avatar on or off the screen without a move of its own.
    QList<QPointer<QWidget>> chain;
    for (QWidget *w = parentWidget(); w && w != top; w = w->parentWidget())
        chain.append(w);
    // A destroyed ancestor turns its QPointer null and so makes the lists differ. All old filters
    // are taken off before the new ones go on, so a widget found in both lists ends up with one
    // filter.
    if (chain != m_watchedAncestors) {
        for (const QPointer<QWidget> &w : std::as_const(m_watchedAncestors))
            if (w)
                w->removeEventFilter(this);
        for (const QPointer<QWidget> &w : std::as_const(chain))
            w->installEventFilter(this);
        m_watchedAncestors = chain;
    }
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
    if ((event->type() == QEvent::HoverMove || event->type() == QEvent::HoverEnter) && isInteractive()) {
        auto *hover = static_cast<QHoverEvent *>(event);
        // The pointer position is given in global coordinates, the same space as the host's
        // globalBox().
        m_state->onHover(mapToGlobal(hover->position()), true);
    }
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
    case QEvent::Move:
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
    const qreal dpr = devicePixelRatioF();
    const PetRig &rig = m_state->rig();
    // Everything that makes a kept frame stale has to be in this key. m_painterBuilds is at least
    // 1 after the constructor while the default key holds 0, so the first paint is a new frame.
    const FrameKey key { m_state->repaintCounter(), m_painterBuilds, size(), dpr, rig.time, rig.emojis.size() };
    // For paints of frames A, A, A, B, C: the first A is drawn directly, the second is drawn into
    // m_frame and copied, the third is just copied. B is drawn directly from paths because the pet
    // was at rest, and C directly with part images because B had moved.
    if (key != m_lastFrame) {
        // A new frame is drawn straight onto the page: copying it as well would only add work.
        // When the last paint was a new frame too, the pet is moving: its still parts come from
        // images until it rests (a pet painted once keeps its paths).
        m_painter->setPartsFromImages(m_lastPaintMoved);
        m_lastPaintMoved = true;
        m_lastFrame = key;
        m_frameKept = false;
        m_painter->paint(p, petBox());
        return;
    }
    m_lastPaintMoved = false;
    if (!m_frameKept) {
        // The kept image is sized in device pixels: 120 by 120 at a ratio of 1.5 makes 180 by 180.
        // Setting the ratio on the image lets the painter below go on in logical units.
        const QSize px = (QSizeF(size()) * dpr).toSize();
        if (m_frame.size() != px)
            m_frame = QImage(px, QImage::Format_ARGB32_Premultiplied);
        m_frame.setDevicePixelRatio(dpr);
        m_frame.fill(Qt::transparent);
        QPainter fp(&m_frame);
        m_painter->paint(fp, petBox());
        m_frameKept = true;
    }
    p.drawImage(QPointF(0, 0), m_frame);
}
