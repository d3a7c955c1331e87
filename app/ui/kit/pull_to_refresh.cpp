/*
 * Lets a mouse drag down from the top of a scroll area start an asynchronous refresh. An
 * application-wide event filter follows the press: it first only tracks, turns into a pull once
 * the drag is clearly downward, and on release either refreshes or lets the mark slide back. The
 * distance set by the drag, the return animation or the refresh places the mark, and turns its
 * arrow while no refresh runs. The refresh runs as a detached coroutine that resets the state when
 * it ends.
 */
#include "ui/kit/pull_to_refresh.h"

#include "core/detached_task.h"
#include "ui/kit/kit_style.h"
#include "ui/theme/palette.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariantAnimation>

// The round mark that the pull brings down: the refresh arrow, turned with the pull and, while
// the refresh runs, turning on its own.
class PullMark : public QWidget {
public:
    static constexpr int kSide = 40;
    explicit PullMark(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("pullToRefreshMark"));
        setFixedSize(kSide, kSide);
        // The mark lies over the list and must not take presses meant for the rows.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_spin = new QVariantAnimation(this);
        m_spin->setStartValue(0.0);
        m_spin->setEndValue(360.0);
        m_spin->setDuration(900);
        m_spin->setLoopCount(-1);
        connect(m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            m_angle = v.toReal();
            update();
        });
        hide();
    }
    void setPull(qreal fraction)
    {
        m_fraction = fraction;
        // The arrow turns up to three quarters of a circle: half the trigger distance gives 135
        // degrees, and pulling past the trigger adds nothing.
        m_angle = 270 * qMin<qreal>(fraction, 1.0);
        update();
    }
    // The flag is kept apart from the animation: with animations off the mark still takes the
    // accent colour but stands still, and isSpinning is false.
    void setSpinning(bool on)
    {
        m_spinning = on;
        if (on && !kit::animationsOff())
            m_spin->start();
        else
            m_spin->stop();
        update();
    }
    bool isSpinning() const { return m_spin->state() == QAbstractAnimation::Running; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Palette &pal = appPalette();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        QPainterPath circle;
        circle.addEllipse(r);
        p.fillPath(circle, pal.surface);
        p.strokePath(circle, QPen(pal.border, 1));
        // The accent colour shows during the pull that letting go now would refresh.
        const QColor ink = m_spinning || m_fraction >= 1.0 ? pal.accent : pal.textMuted;
        p.translate(r.center());
        p.rotate(m_angle);
        const qreal icon = 22;
        kit::paintIcon(p, QRectF(-icon / 2, -icon / 2, icon, icon), QStringLiteral("refresh"), ink);
    }

private:
    QVariantAnimation *m_spin;
    qreal m_fraction = 0;
    qreal m_angle = 0;
    bool m_spinning = false;
};

PullToRefresh::PullToRefresh(QScrollArea *area, std::function<QCoro::Task<void>()> onRefresh)
    : QObject(area), m_area(area), m_onRefresh(std::move(onRefresh)), m_mark(new PullMark(area))
{
    m_back = new QVariantAnimation(this);
    m_back->setDuration(180);
    m_back->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_back, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { setDistance(v.toReal()); });
    connect(m_back, &QVariantAnimation::finished, this, [this] {
        // A slide that ends at the resting place of a running refresh, or one overtaken by a new
        // pull, must leave the mark visible.
        if (!m_refreshing && !m_pulling)
            m_mark->hide();
    });
    // Presses land on the rows inside the list, not on the scroll area: watch them all.
    qApp->installEventFilter(this);
}

PullToRefresh::~PullToRefresh() { qApp->removeEventFilter(this); }

QWidget *PullToRefresh::indicator() const { return m_mark; }

bool PullToRefresh::onList(QObject *watched) const
{
    if (!m_area || !m_area->isVisible() || !watched->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(watched);
    QWidget *viewport = m_area->viewport();
    // isAncestorOf stays within one window, so a press in a dialog opened from a row does not
    // count.
    return w == viewport || viewport->isAncestorOf(w);
}

bool PullToRefresh::atTop() const
{
    const QScrollBar *bar = m_area->verticalScrollBar();
    return bar->value() <= bar->minimum();
}

bool PullToRefresh::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // startPull sends its own release through this filter while m_pulling is set. Without the
    // m_cancelling test that release would end the pull just begun and never reach the row.
    if (m_cancelling
        || (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease))
        return false;
    auto *me = static_cast<QMouseEvent *>(event);
    switch (type) {
    case QEvent::MouseButtonPress:
        if (me->button() == Qt::LeftButton && onList(watched)) {
            m_tracking = !m_refreshing && atTop();
            m_pulling = false;
            m_pressAt = me->globalPosition();
            // A press that a widget ignores is offered to its parent and passes here again, so the
            // target ends up as the last widget of the list to be offered it.
            m_pressTarget = static_cast<QWidget *>(watched);
        }
        return false;
    case QEvent::MouseMove: {
        if (!(me->buttons() & Qt::LeftButton) || (!m_tracking && !m_pulling))
            return false;
        const QPointF d = me->globalPosition() - m_pressAt;
        if (!m_pulling) {
            if (qAbs(d.x()) > kSlopPx && qAbs(d.x()) >= d.y()) {
                m_tracking = false; // a sideways swipe belongs to the row
                return false;
            }
            if (d.y() < -kSlopPx) {
                m_tracking = false;
                return false;
            }
            // The list may have scrolled since the press, so the top is checked again before the
            // drag is taken from the row.
            if (d.y() <= kSlopPx || !atTop())
                return false;
            startPull(m_pressTarget);
        }
        // The mark follows at half speed, counted from the end of the slop so that it starts at 0:
        // 60 pixels beyond the slop give 30.
        setDistance(qBound<qreal>(0, (d.y() - kSlopPx) / 2, kMaxPullPx));
        return true;
    }
    case QEvent::MouseButtonRelease:
        m_tracking = false;
        if (!m_pulling || me->button() != Qt::LeftButton)
            return false;
        endPull();
        return true;
    default: return false;
    }
}

void PullToRefresh::startPull(QWidget *target)
{
    m_pulling = true;
    m_tracking = false;
    m_back->stop();
    // The press is no longer the row's: a release far outside it ends the row's tap or hold.
    if (target) {
        m_cancelling = true;
        const QPointF away(-1e5, -1e5);
        QMouseEvent cancel(QEvent::MouseButtonRelease, away, target->mapToGlobal(away), Qt::LeftButton, Qt::NoButton,
            Qt::NoModifier);
        QCoreApplication::sendEvent(target, &cancel);
        m_cancelling = false;
    }
    m_mark->raise();
    m_mark->show();
}

void PullToRefresh::setDistance(qreal distance)
{
    m_distance = distance;
    // While a refresh runs the spin animation sets the angle; setPull would fight with it.
    if (!m_refreshing)
        m_mark->setPull(distance / kTriggerPx);
    place();
}

void PullToRefresh::place()
{
    if (!m_area)
        return;
    const QRect view = m_area->viewport()->geometry();
    // At distance 0 the mark sits just above the viewport's top edge; at 40, its own height, it is
    // fully in view.
    m_mark->move(view.center().x() - PullMark::kSide / 2, view.top() + int(m_distance) - PullMark::kSide);
}

void PullToRefresh::endPull()
{
    m_pulling = false;
    // Must come before rest is chosen, because refresh sets m_refreshing. With no refresh action
    // it returns early and the mark slides back.
    if (m_distance >= kTriggerPx)
        refresh();
    // A running refresh keeps the mark in view; otherwise it slides back up.
    const qreal rest = m_refreshing ? qreal(kRestPx) : 0.0;
    m_back->stop();
    if (kit::animationsOff()) {
        setDistance(rest);
        if (!m_refreshing)
            m_mark->hide();
        return;
    }
    m_back->setStartValue(m_distance);
    m_back->setEndValue(rest);
    m_back->start();
}

void PullToRefresh::refresh()
{
    // A second call during a refresh is ignored, so two never overlap.
    if (m_refreshing || !m_onRefresh)
        return;
    setRefreshing(true);
    // Called without a pull, the mark is brought to its resting place at once; during a pull it
    // stays with the pointer.
    if (!m_pulling && m_distance < kRestPx)
        setDistance(kRestPx);
    m_mark->raise();
    m_mark->show();
    startDetached(run(QPointer<PullToRefresh>(this)));
}

// The pointer is held by value in the coroutine and checked again after the wait, since the scroll
// area, and this object with it, may be gone by then.
QCoro::Task<void> PullToRefresh::run(QPointer<PullToRefresh> self)
{
    QCoro::Task<void> work = self->m_onRefresh();
    try {
        co_await std::move(work);
    } catch (...) {
        // The list shows its own errors; the mark only has to stop.
    }
    if (self)
        self->setRefreshing(false);
}

void PullToRefresh::setRefreshing(bool refreshing)
{
    if (refreshing == m_refreshing)
        return;
    // Set before setDistance(0) below, which turns the arrow back to its start only when no
    // refresh is running.
    m_refreshing = refreshing;
    m_mark->setSpinning(refreshing);
    // A pull still in progress keeps its mark; endPull puts it away later.
    if (!refreshing && !m_pulling) {
        m_back->stop();
        setDistance(0);
        m_mark->hide();
    }
    Q_EMIT refreshingChanged(refreshing);
}
