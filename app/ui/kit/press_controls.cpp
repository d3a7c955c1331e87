/*
 * Draws three pressable controls and routes their haptic cues through one replaceable handler. The
 * controls share a pattern: the mouse handlers feed a PressTracker, a reported change repaints or
 * restarts the animation, and a completed tap runs the stored action. PressScale shrinks a picture
 * of its child, TapCard thickens its border and GameButton lowers its face over a coloured side. A
 * control without an action does not react to presses.
 */
#include "ui/kit/press_controls.h"

#include "ui/kit/kit_style.h"
#include "ui/theme/palette.h"

#include <QEasingCurve>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

// Reports whether the state changed, so callers restart an animation once per change and not on
// every mouse move.
bool PressTracker::set(bool on)
{
    if (m_pressed == on)
        return false;
    m_pressed = on;
    return true;
}

// The tap is decided before set clears m_pressed. A press that left the rect has already been
// cleared, so coming back and releasing inside is no tap.
bool PressTracker::up(bool inside, bool *tapped)
{
    *tapped = m_pressed && inside;
    return set(false);
}

namespace {
std::function<void(HapticKind)> g_hapticHandler;
} // namespace

void hapticFeedback(HapticKind kind)
{
    // Calling an empty std::function throws, so a cue without a handler ends here.
    if (g_hapticHandler)
        g_hapticHandler(kind);
}

void setHapticHandler(std::function<void(HapticKind)> handler) { g_hapticHandler = std::move(handler); }

void lightTapFeedback() { hapticFeedback(HapticKind::light); }

void setLightTapHandler(std::function<void()> handler)
{
    // An empty handler has to clear the hook: wrapped in the lambda below it would look set and
    // throw at the first light tick. Either way the handler set before, for all kinds, is
    // replaced.
    if (!handler) {
        g_hapticHandler = {};
        return;
    }
    g_hapticHandler = [handler = std::move(handler)](HapticKind kind) {
        if (kind == HapticKind::light)
            handler();
    };
}

namespace {
// The position is rounded to whole pixels first: in a control 100 pixels wide, x = 99.4 becomes 99
// and is inside, while 99.6 becomes 100 and is outside.
bool inside(const QWidget *w, const QMouseEvent *e) { return w->rect().contains(e->position().toPoint()); }
} // namespace

// ---------------------------------------------------------------- PressScale

PressScale::PressScale(QWidget *child, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_child(child)
{
    if (m_child) {
        m_child->setParent(this);
        // Lets a press on the child land on this widget, which tracks it.
        m_child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_anim = new QVariantAnimation(this);
    m_anim->setDuration(110);
    m_anim->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_scale = v.toReal();
        update();
    });
    // The live child comes back only when the release animation has run to full size. At the end
    // of the shrinking animation the press is still held, so the snapshot stays.
    connect(m_anim, &QVariantAnimation::finished, this, [this] {
        if (!m_press.pressed() && m_child) {
            m_snapshot = QPixmap();
            m_child->show();
        }
    });
    setOnTap(std::move(onTap));
}

void PressScale::setOnTap(std::function<void()> onTap)
{
    m_onTap = std::move(onTap);
    // Without an action the wrapper and its child let the mouse through to whatever lies behind
    // them.
    setAttribute(Qt::WA_TransparentForMouseEvents, !m_onTap);
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

// There is no layout here, so the child's size wishes are passed on by hand; -1 is Qt's answer for
// a widget whose height does not depend on its width.
QSize PressScale::sizeHint() const { return m_child ? m_child->sizeHint() : QSize(); }
QSize PressScale::minimumSizeHint() const { return m_child ? m_child->minimumSizeHint() : QSize(); }
bool PressScale::hasHeightForWidth() const { return m_child && m_child->hasHeightForWidth(); }
int PressScale::heightForWidth(int w) const { return m_child ? m_child->heightForWidth(w) : -1; }

void PressScale::resizeEvent(QResizeEvent *)
{
    if (m_child)
        m_child->setGeometry(rect());
}

bool PressScale::event(QEvent *e)
{
    // The child asks its parent for a new layout when its size hint changes. Passing that on makes
    // the layout around this widget read the hint again.
    if (e->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::event(e);
}

void PressScale::paintEvent(QPaintEvent *)
{
    // At rest there is no snapshot and the child paints itself.
    if (m_snapshot.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF c = QRectF(rect()).center();
    // Moves the origin to the centre, scales, and moves it back, so the picture shrinks evenly: at
    // 0.97 a width of 200 leaves 3 pixels free on the left and 3 on the right.
    p.translate(c);
    p.scale(m_scale, m_scale);
    p.translate(-c);
    p.drawPixmap(rect(), m_snapshot);
}

void PressScale::pressedChanged()
{
    // Widgets cannot be scaled, so the child is drawn from a snapshot while it shrinks.
    if (m_press.pressed() && m_child) {
        m_snapshot = m_child->grab();
        m_child->hide();
    }
    m_anim->stop();
    // Starts from the scale shown now, so a release or a new press halfway through does not jump.
    m_anim->setStartValue(m_scale);
    m_anim->setEndValue(m_press.pressed() ? 0.97 : 1.0);
    m_anim->start();
}

void PressScale::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || !m_onTap)
        return;
    if (m_press.down())
        pressedChanged();
}

void PressScale::mouseMoveEvent(QMouseEvent *e)
{
    // Moving can only end a press. Once the pointer has left, coming back does not shrink the
    // control again; that takes a new press.
    if (m_press.moved(inside(this, e)))
        pressedChanged();
}

void PressScale::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    bool tapped = false;
    if (m_press.up(inside(this, e), &tapped))
        pressedChanged();
    if (tapped && m_onTap) {
        lightTapFeedback();
        // Runs a copy, because the action may call setOnTap or delete this control, which would
        // destroy the function while it runs. Nothing after the call touches a member.
        auto tap = m_onTap;
        tap();
    }
}

// ---------------------------------------------------------------- TapCard

TapCard::TapCard(QColor fill, QColor border, QColor accentBorder, qreal radius, qreal borderWidth, QMargins padding,
                 std::function<void()> onTap, QWidget *child, QWidget *parent)
    : QWidget(parent), m_fill(fill), m_border(border), m_accentBorder(accentBorder), m_radius(radius),
      m_borderWidth(borderWidth), m_onTap(std::move(onTap))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding);
    if (child) {
        // With an action the card takes the presses itself; without one the child's own controls
        // stay usable.
        child->setAttribute(Qt::WA_TransparentForMouseEvents, bool(m_onTap));
        layout->addWidget(child);
    }
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
}

QColor TapCard::effectiveFill() const
{
    if (m_fill.alphaF() >= 1.0)
        return m_fill;
    // A translucent fill is mixed with the theme's dark or white surface, so the result does not
    // depend on what lies behind the card.
    return kit::blend(m_fill, appPalette().isDark ? QColor(0xFF1B1B20) : QColor(Qt::white));
}

qreal TapCard::borderStroke() const
{
    // The given width only switches the border on or off; the thickness comes from the press
    // state.
    if (m_borderWidth <= 0)
        return 0;
    return isHighlighted() ? 1.8 : 1.3;
}

void TapCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = borderStroke();
    // A pen is centred on its path, so the rect moves in by half the stroke (0.9 at 1.8) to keep
    // the outer half from being cut off at the widget's edge.
    const QRectF r = QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    p.setBrush(effectiveFill());
    if (stroke > 0)
        p.setPen(QPen(m_accentBorder.isValid() ? m_accentBorder : m_border, stroke));
    else
        p.setPen(Qt::NoPen);
    p.drawRoundedRect(r, m_radius, m_radius);
}

void TapCard::mousePressEvent(QMouseEvent *e)
{
    // down() comes last in the test, so another button or a card without an action never sets the
    // pressed state.
    if (e->button() == Qt::LeftButton && m_onTap && m_press.down())
        update();
}

void TapCard::mouseMoveEvent(QMouseEvent *e)
{
    if (m_press.moved(inside(this, e)))
        update();
}

void TapCard::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    bool tapped = false;
    if (m_press.up(inside(this, e), &tapped))
        update();
    if (tapped && m_onTap) {
        lightTapFeedback();
        auto tap = m_onTap;
        tap();
    }
}

// ---------------------------------------------------------------- GameButton

namespace {
constexpr int kGlowRoom = 10; // below the side, for the glow
// Matches the side's greatest depth, 5 at rest; a deeper side would run into the glow's room.
constexpr int kSideRoom = 5;
} // namespace

GameButton::GameButton(QString label, std::function<void()> onTap, QColor top, QColor bottom, QColor side,
                       bool compact, bool expand, QWidget *parent)
    : GameButton(std::move(label), std::move(onTap), top, bottom, side, bottom, compact, expand, parent)
{
}

GameButton::GameButton(QString label, std::function<void()> onTap, QColor top, QColor bottom, QColor side, QColor shadow,
                       bool compact, bool expand, QWidget *parent)
    : QWidget(parent), m_label(std::move(label)), m_onTap(std::move(onTap)), m_top(top), m_bottom(bottom),
      m_side(side), m_shadow(shadow), m_compact(compact), m_expand(expand)
{
    // No action means disabled, which also selects the grey colours and drops the glow.
    setEnabled(bool(m_onTap));
    setSizePolicy(m_expand ? QSizePolicy::Expanding : QSizePolicy::Maximum, QSizePolicy::Fixed);
    setAccessibleName(m_label);
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
    m_anim = new QVariantAnimation(this);
    m_anim->setDuration(80);
    m_anim->setEasingCurve(QEasingCurve::Linear);
    connect(m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_progress = v.toReal();
        update();
    });
}

GameButton *GameButton::amber(QString label, std::function<void()> onTap, bool compact, QWidget *parent)
{
    return new GameButton(std::move(label), std::move(onTap), QColor(0xFDE047), QColor(0xF59E0B), QColor(0x92400E),
                          compact, true, parent);
}

GameButton *GameButton::green(QString label, std::function<void()> onTap, bool expand, bool compact, QWidget *parent)
{
    return new GameButton(std::move(label), std::move(onTap), QColor(0x4ADE80), QColor(0x16A34A), QColor(0x14532D),
                          compact, expand, parent);
}

GameButton *GameButton::slate(QString label, std::function<void()> onTap, bool compact, QWidget *parent)
{
    return new GameButton(std::move(label), std::move(onTap), QColor(0x64748B), QColor(0x334155), QColor(0x0F172A),
                          compact, true, parent);
}

QColor GameButton::faceTop() const { return isEnabled() ? m_top : QColor(0x64748B); }
QColor GameButton::faceBottom() const { return isEnabled() ? m_bottom : QColor(0x475569); }
QColor GameButton::sideColor() const { return isEnabled() ? m_side : QColor(0x1E293B); }

QSize GameButton::sizeHint() const
{
    // Font sizes and paddings are repeated in shownLabel and paintEvent and must change together.
    // The 2 extra pixels give the label a little slack: at the hinted width shownLabel has the
    // text's advance plus 2 to fill.
    const QFontMetrics fm(kit::font(m_compact ? 13 : 15, 900));
    const int padH = m_compact ? 14 : 22, padV = m_compact ? 8 : 12;
    return QSize(fm.horizontalAdvance(m_label) + 2 * padH + 2, fm.height() + 2 * padV + kSideRoom + kGlowRoom);
}

QSize GameButton::minimumSizeHint() const
{
    const QSize s = sizeHint();
    // Lets a layout squeeze the button to 64 pixels; a compact one then has 64 - 28 = 36 left for
    // its label, which is elided to fit.
    return QSize(qMin(s.width(), 64), s.height());
}

QRectF GameButton::faceRect() const
{
    // The face leaves 15 pixels free below itself at rest and moves down into them by up to 4
    // while pressed.
    return QRectF(0, 0, width(), height() - kSideRoom - kGlowRoom).translated(0, sink());
}

QString GameButton::shownLabel() const
{
    const int padH = m_compact ? 14 : 22;
    const QFontMetrics fm(kit::font(m_compact ? 13 : 15, 900));
    return fm.elidedText(m_label, Qt::ElideRight, qMax(0, width() - 2 * padH));
}

void GameButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal r = m_compact ? 14 : 18;
    const QRectF face = faceRect();

    // After a release hasGlow is true at once, so the progress test holds the glow back until the
    // face is more than halfway up.
    if (hasGlow() && m_progress < 0.5) {
        // A soft glow under the button: a few widening translucent layers stand in for the blur.
        for (int i = 0; i < 6; ++i) {
            // Grows from -4 to 3.5 over the six layers. With the shift of 10 the largest ends 13.5
            // below the face, within the 15 kept free.
            const qreal grow = i * 1.5 - 4;
            QRectF g = face.translated(0, 10).adjusted(-grow, -grow, grow, grow);
            p.setPen(Qt::NoPen);
            p.setBrush(kit::alpha(m_shadow, 0.5 / 6));
            p.drawRoundedRect(g, r + grow, r + grow);
        }
    }
    p.setPen(Qt::NoPen);
    p.setBrush(sideColor());
    // The face's shift and the side's depth add up to 5 at any progress (0 + 5 at rest, 4 + 1 when
    // down), so the side's lower edge stands still while the face sinks onto it.
    p.drawRoundedRect(face.translated(0, sideDepth()), r, r);

    QLinearGradient grad(face.topLeft(), face.bottomLeft());
    grad.setColorAt(0, faceTop());
    grad.setColorAt(1, faceBottom());
    QPainterPath facePath;
    facePath.addRoundedRect(face, r, r);
    p.fillPath(facePath, grad);

    p.save();
    // Keeps the gloss inside the face's rounded corners; the restore below lifts the clip before
    // the label is drawn.
    p.setClipPath(facePath);
    const qreal glossH = m_compact ? 14 : 20;
    QRectF gloss(face.left() + r * 0.5, face.top() + 2, face.width() - r, glossH);
    QLinearGradient gg(gloss.topLeft(), gloss.bottomLeft());
    gg.setColorAt(0, QColor(255, 255, 255, 102));
    gg.setColorAt(1, QColor(255, 255, 255, 0));
    QPainterPath glossPath;
    glossPath.addRoundedRect(gloss, r * 0.7, glossH / 2);
    p.fillPath(glossPath, gg);
    p.restore();

    const int padH = m_compact ? 14 : 22;
    p.setFont(kit::font(m_compact ? 13 : 15, 900));
    const QRectF textRect = face.adjusted(padH, 0, -padH, 0);
    const QString text = shownLabel();
    const int flags = Qt::AlignCenter | Qt::TextSingleLine;
    // The dark copy 2 pixels lower goes first, so the white label lies on top. Both hang on the
    // face rect and sink with it.
    p.setPen(QColor(0, 0, 0, 0x47));
    p.drawText(textRect.translated(0, 2), flags, text);
    p.setPen(Qt::white);
    p.drawText(textRect, flags, text);
}

void GameButton::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || !m_onTap || !m_press.down())
        return;
    m_anim->stop();
    // Starts from the current progress, so a quick second press carries on from where the face is.
    m_anim->setStartValue(m_progress);
    m_anim->setEndValue(1.0);
    m_anim->start();
    update();
}

void GameButton::mouseMoveEvent(QMouseEvent *e)
{
    if (m_press.moved(inside(this, e))) {
        m_anim->stop();
        m_anim->setStartValue(m_progress);
        m_anim->setEndValue(0.0);
        m_anim->start();
    }
}

void GameButton::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    bool tapped = false;
    if (m_press.up(inside(this, e), &tapped)) {
        m_anim->stop();
        m_anim->setStartValue(m_progress);
        m_anim->setEndValue(0.0);
        m_anim->start();
    }
    if (tapped && m_onTap) {
        // A copy again, so the action may delete the button; no member is used after it.
        auto tap = m_onTap;
        tap();
    }
}
