/*
 * Three wrapper or placeholder widgets, each driven by a looping or one-shot animation whose
 * linear 0 to 1 value is turned into a position, opacity or gradient shift. Easing is applied in
 * the static progress functions, not in the animation, so a given value always maps to the same
 * picture. Each widget checks the motion setting when built and listens for later changes, so
 * switching animations off stops a running one and puts it in a resting state.
 */
#include "ui/kit/motion.h"

#include "ui/kit/kit_style.h"
#include "ui/theme/palette.h"

#include <QEasingCurve>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {
QEasingCurve cubic(QPointF c1, QPointF c2)
{
    // A BezierSpline curve has to end at (1, 1), so only the two control points vary.
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(c1, c2, QPointF(1, 1));
    return curve;
}

const QEasingCurve &easeOutCubic()
{
    static const QEasingCurve c = cubic(QPointF(0.215, 0.61), QPointF(0.355, 1.0));
    return c;
}

const QEasingCurve &easeInOutCubic()
{
    static const QEasingCurve c = cubic(QPointF(0.42, 0.0), QPointF(0.58, 1.0));
    return c;
}
} // namespace

// ---------------------------------------------------------------- StaggeredEntrance

int StaggeredEntrance::delayMs(int index) { return qBound(0, index, 8) * 45; }

// One animation covers both the wait and the 420 ms run, so the wait is a leading share of v. For
// index 2 the delay is 90 ms of 510, so progress stays 0 until v passes about 0.176, and the rest
// is stretched back to 0 … 1 before easing. The end returns exactly 1, which is what makes apply()
// drop the opacity effect.
qreal StaggeredEntrance::progressAt(int index, qreal v)
{
    const qreal d = delayMs(index);
    const qreal begin = d / (d + 420.0);
    if (v <= begin)
        return 0;
    if (v >= 1)
        return 1;
    return easeOutCubic().valueForProgress((v - begin) / (1 - begin));
}

StaggeredEntrance::StaggeredEntrance(QWidget *child, int index, QWidget *parent)
    : QWidget(parent), m_child(child), m_index(index)
{
    if (m_child)
        m_child->setParent(this);
    // A parent layout sees only this wrapper, so it takes over the child's policy.
    setSizePolicy(child ? child->sizePolicy() : QSizePolicy());
    m_anim = new QVariantAnimation(this);
    m_anim->setStartValue(0.0);
    m_anim->setEndValue(1.0);
    m_anim->setDuration(runMs(index));
    connect(m_anim, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &v) { apply(progressAt(m_index, v.toReal())); });
    connect(&kit::MotionSettings::instance(), &kit::MotionSettings::changed, this, [this] {
        if (kit::animationsOff())
            jumpToEnd();
    });
    if (kit::animationsOff()) {
        // Marks the entrance as done, so showEvent() will not play it later.
        m_started = true;
        apply(1);
    } else {
        apply(0);
    }
}

bool StaggeredEntrance::isRunning() const { return m_anim->state() == QAbstractAnimation::Running; }

void StaggeredEntrance::jumpToEnd()
{
    // Stopping leaves the last animated value in place, so the end state is applied explicitly.
    m_anim->stop();
    apply(1);
}

void StaggeredEntrance::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // The run starts at the first show, so the delay counts from when the item appears; hiding and
    // showing it again does not replay it.
    if (m_started)
        return;
    m_started = true;
    if (kit::animationsOff())
        jumpToEnd();
    else
        m_anim->start();
}

void StaggeredEntrance::apply(qreal t)
{
    // Stored first because offsetY() below reads it, and resizeEvent() reapplies it at the new
    // size.
    m_t = t;
    if (!m_child)
        return;
    if (t >= 1) {
        // Drawn without an effect once in place, so the text stays crisp.
        if (m_effect) {
            // Removing the effect makes Qt delete it, so the pointer is cleared to keep a later
            // call from using a dead object.
            m_child->setGraphicsEffect(nullptr);
            m_effect = nullptr;
        }
    } else {
        if (!m_effect) {
            m_effect = new QGraphicsOpacityEffect(m_child);
            m_child->setGraphicsEffect(m_effect);
        }
        m_effect->setOpacity(t);
    }
    // The child keeps the wrapper's full size and only shifts: 14 pixels down at t = 0, 7 at t =
    // 0.5, none at the end.
    m_child->setGeometry(QRect(0, int(qRound(offsetY())), width(), height()));
}

void StaggeredEntrance::resizeEvent(QResizeEvent *) { apply(m_t); }

bool StaggeredEntrance::event(QEvent *e)
{
    // There is no layout here to pass on a change of the child's size hint, so the request is
    // forwarded to the layout around the wrapper.
    if (e->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::event(e);
}

QSize StaggeredEntrance::sizeHint() const { return m_child ? m_child->sizeHint() : QSize(); }
QSize StaggeredEntrance::minimumSizeHint() const { return m_child ? m_child->minimumSizeHint() : QSize(); }
bool StaggeredEntrance::hasHeightForWidth() const { return m_child && m_child->hasHeightForWidth(); }
int StaggeredEntrance::heightForWidth(int w) const { return m_child ? m_child->heightForWidth(w) : -1; }

// ---------------------------------------------------------------- LoadingSkeleton

LoadingSkeleton::LoadingSkeleton(int rows, QWidget *parent) : QWidget(parent), m_rows(qMax(0, rows))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (kit::animationsOff())
        return; // a still frame keeps screenshots stable
    m_anim = new QVariantAnimation(this);
    m_anim->setStartValue(0.0);
    m_anim->setEndValue(1.0);
    m_anim->setDuration(1300);
    m_anim->setLoopCount(-1);
    connect(m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_value = v.toReal();
        update();
    });
    connect(&kit::MotionSettings::instance(), &kit::MotionSettings::changed, this, [this] {
        if (kit::animationsOff() && m_anim) {
            m_anim->stop();
            m_value = 0;
            update();
        }
    });
    m_anim->start();
}

QColor LoadingSkeleton::highlightColor()
{
    return appPalette().isDark ? QColor::fromRgba(0xFF22323A) : QColor::fromRgba(0xFFE3E6EC);
}

// With 4 rows the blocks start at y = 16, 150, 240, 330 and 420. A width under 32 gives blocks of
// zero width, not negative ones.
QList<QRectF> LoadingSkeleton::blocks(qreal width) const
{
    QList<QRectF> out;
    const qreal w = qMax(0.0, width - 32);
    qreal y = 16;
    out << QRectF(16, y, w, 120);
    y += 120 + 14;
    for (int i = 0; i < m_rows; ++i) {
        out << QRectF(16, y, w, 78);
        y += 78 + 12;
    }
    return out;
}

// Repeats the sums of blocks(), where 90 is a row of 78 plus its gap of 12, so the two must change
// together.
QSize LoadingSkeleton::sizeHint() const { return QSize(360, int(16 + 120 + 14 + m_rows * 90 + 24)); }

void LoadingSkeleton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette &pal = appPalette();
    // Runs from -1 to 1.6: the band starts centred on a block's left edge and ends wholly past its
    // right edge. At value 0.5 the shift is 0.3, which puts the centre 65 % of the way across.
    const qreal shift = m_value * 2.6 - 1;
    const QList<QRectF> rects = blocks(width());
    for (int i = 0; i < rects.size(); ++i) {
        const QRectF &r = rects[i];
        // Alignment -1 … 1 spans the block's width.
        auto xAt = [&](qreal a) { return r.left() + (a + 1) / 2 * r.width(); };
        QLinearGradient g(xAt(shift - 0.6), 0, xAt(shift + 0.6), 0);
        // Padding extends the end colours, so the block outside the band is plain surfaceAlt.
        g.setSpread(QGradient::PadSpread);
        g.setColorAt(0, pal.surfaceAlt);
        g.setColorAt(0.5, highlightColor());
        g.setColorAt(1, pal.surfaceAlt);
        const qreal radius = i == 0 ? 26 : 18;
        QPainterPath path;
        path.addRoundedRect(r, radius, radius);
        p.fillPath(path, g);
    }
}

// ---------------------------------------------------------------- BobbingMotion

qreal BobbingMotion::liftAt(qreal amplitude, qreal v) { return amplitude * easeInOutCubic().valueForProgress(qBound(0.0, v, 1.0)); }

// A negative amplitude counts as 0, and then no animation is created and the child rests at the
// bottom.
BobbingMotion::BobbingMotion(QWidget *child, qreal amplitude, QWidget *parent)
    : QWidget(parent), m_child(child), m_amplitude(qMax(0.0, amplitude))
{
    if (m_child)
        m_child->setParent(this);
    if (kit::animationsOff() || m_amplitude <= 0)
        return;
    m_anim = new QVariantAnimation(this);
    // Forward and back in one loop: 1.5 s up, 1.5 s down.
    m_anim->setDuration(3000);
    // The value itself moves linearly; liftAt() eases it, so the way down mirrors the way up.
    m_anim->setKeyValueAt(0, 0.0);
    m_anim->setKeyValueAt(0.5, 1.0);
    m_anim->setKeyValueAt(1, 0.0);
    m_anim->setLoopCount(-1);
    connect(m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_value = v.toReal();
        place();
    });
    connect(&kit::MotionSettings::instance(), &kit::MotionSettings::changed, this, [this] {
        if (kit::animationsOff() && m_anim) {
            m_anim->stop();
            m_value = 0;
            place();
        }
    });
    m_anim->start();
}

QSize BobbingMotion::sizeHint() const
{
    const QSize c = m_child ? m_child->sizeHint() : QSize();
    // The extra height is the room the child travels in, so floating never changes the widget's
    // own size.
    return QSize(c.width(), c.height() + int(qCeil(m_amplitude)));
}

void BobbingMotion::place()
{
    if (!m_child)
        return;
    const int room = int(qCeil(m_amplitude));
    // With amplitude 6 the child is 6 pixels shorter than the widget, and its top moves from 6 at
    // rest to 0 at full lift, so it stays inside the widget.
    m_child->setGeometry(0, room - int(qRound(lift())), width(), height() - room);
}

void BobbingMotion::resizeEvent(QResizeEvent *) { place(); }
