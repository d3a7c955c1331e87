/*
 * Lays out, paints and animates a speech balloon with a main line, an optional smaller line and a
 * tail pointing down. layoutFor is the one source of geometry: size hints, painting and the tap
 * test go through it and so agree at a given width. paintStill renders shadow, surface and text
 * into a kept pixmap; paintEvent scales and fades that picture and draws the glow live beneath it.
 * The animation values derive from elapsedMs, where -1 means no animation and a test can put a
 * fixed time; the timer just asks for repaints.
 */
#include "pet_screens/pet_speech_bubble.h"

#include "ui/kit/kit_style.h"
#include "ui/values/line_direction.h"

#include <QEasingCurve>
#include <QFontInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QTimer>
#include <cmath>

namespace {

const QColor kBubbleInk(0x1A, 0x10, 0x30);
const QColor kBubbleGlow(0x00, 0xF0, 0xFF);
constexpr qreal kBubbleRadius = 18;
constexpr qreal kBubblePadX = 12, kBubblePadY = 8;
constexpr qreal kBubbleTailW = 14, kBubbleTailH = 7;
constexpr qreal kBubbleSubGap = 2;
// Room around the bubble for the shadow (blur 10, 4 down) and the glow (up to 7).
constexpr qreal kBubbleMarginX = 14, kBubbleMarginTop = 12, kBubbleMarginBottom = 16;
constexpr qreal kBubbleMaxTextWidth = 320;

// Takes the same four numbers as a CSS cubic-bezier: the curve starts at (0, 0) and ends at (1,
// 1), and only the two control points vary.
QEasingCurve bubbleBezier(qreal x1, qreal y1, qreal x2, qreal y2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

QFont bubbleLineFont(const QString &line)
{
    return kit::font(PetSpeechBubble::lineFontSize(line), 800);
}

QFont bubbleSubFont() { return kit::font(11, 500); }

qreal bubbleLineHeight(const QFont &font)
{
    // A line height of 1.35 times the type size, never tighter than the font's own lines.
    return qMax(QFontMetricsF(font).height(), 1.35 * QFontInfo(font).pixelSize());
}

// The text broken into centred lines at a width, reading in its own direction.
struct BubbleTextBlock {
    QStringList lines;
    qreal width = 0;
    qreal lineHeight = 0;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    qreal height() const { return lines.size() * lineHeight; }
};

// Measures with QTextLayout but keeps just the text of each line and the widest width; paintStill
// later draws each line as a row of its own.
BubbleTextBlock breakBubbleText(const QString &text, const QFont &font, qreal maxWidth)
{
    BubbleTextBlock block;
    block.direction = lineDirectionOf(text);
    block.lineHeight = bubbleLineHeight(font);
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignHCenter);
    option.setTextDirection(block.direction);
    // A word wider than the bubble is split rather than left to stick out.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(maxWidth);
        // The space left at a break is cut off, as it would push a centred line to one side.
        block.lines << text.mid(line.textStart(), line.textLength()).trimmed();
        // Uses the width the text really takes, not the width offered, so a short line gets a
        // narrow bubble.
        block.width = qMax(block.width, line.naturalTextWidth());
    }
    layout.endLayout();
    return block;
}

} // namespace

struct PetSpeechBubble::Layout {
    BubbleTextBlock main, sub;
    QRectF bubble; // the white surface, in widget coordinates
    qreal totalHeight = 0;
};

// Whether the bubble glows is settled here by actionable; setActionable later changes the tap and
// the cursor but not the glow.
PetSpeechBubble::PetSpeechBubble(QString line, QString subLine, bool actionable, std::function<void()> onTap,
    QWidget *parent)
    : QWidget(parent), m_line(std::move(line)), m_subLine(std::move(subLine)), m_actionable(actionable),
      m_pulses(actionable), m_onTap(std::move(onTap)), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("petSpeechBubble"));
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(m_actionable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Makes layouts ask heightForWidth, since a narrower bubble wraps into more lines.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_timer->setInterval(16);
    connect(m_timer, &QTimer::timeout, this, &PetSpeechBubble::tick);
    // Age counts from construction, not from showing: hiding and showing the bubble again does not
    // replay the pop-in.
    m_clock.start();
}

void PetSpeechBubble::setActionable(bool actionable, std::function<void()> onTap)
{
    m_actionable = actionable;
    m_onTap = std::move(onTap);
    setCursor(m_actionable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// The length is in UTF-16 units: 70 still gets 13.5, 71 gets 12.
qreal PetSpeechBubble::lineFontSize(const QString &line) { return line.size() < 71 ? 13.5 : 12.0; }

// The first control point lies above 1, so the curve overshoots before it settles: the bubble
// grows slightly past full size and comes back.
qreal PetSpeechBubble::popCurve(qreal t)
{
    static const QEasingCurve curve = bubbleBezier(0.3, 1.4, 0.5, 1.0);
    return curve.valueForProgress(qBound<qreal>(0, t, 1));
}

qreal PetSpeechBubble::glowSpreadAt(qreal v)
{
    static const QEasingCurve easeOut = bubbleBezier(0, 0, 0.58, 1);
    v = qBound<qreal>(0, v, 1);
    // Folds the cycle into a rise and a fall: 0.25 and 0.75 both give 0.5, and 0.5 gives 1, the
    // full 7 pixels. Both ends give 0, so the loop has no jump.
    const qreal t = v < 0.5 ? 2 * v : 2 * (1 - v);
    return 7 * easeOut.valueForProgress(t);
}

qint64 PetSpeechBubble::elapsedMs() const
{
    // A test's time comes first, so it works even with animations switched off.
    if (m_testElapsed >= 0)
        return m_testElapsed;
    return kit::animationsOff() ? -1 : m_clock.elapsed();
}

qreal PetSpeechBubble::entryValue() const
{
    const qint64 ms = elapsedMs();
    // Without animation the bubble counts as fully arrived.
    if (ms < 0)
        return 1;
    return qBound<qreal>(0, qreal(ms) / kEntryMs, 1);
}

qreal PetSpeechBubble::pulseValue() const
{
    const qint64 ms = elapsedMs();
    if (!m_pulses || ms < 0)
        return 0;
    // The remainder restarts the cycle, so the value runs from 0 up to but not including 1.
    return qreal(ms % kPulseMs) / kPulseMs;
}

qreal PetSpeechBubble::glowSpread() const { return m_pulses ? glowSpreadAt(pulseValue()) : 0; }

bool PetSpeechBubble::isAnimating() const { return m_timer->isActive(); }

void PetSpeechBubble::setElapsedForTest(qint64 ms)
{
    m_testElapsed = ms;
    update();
}

void PetSpeechBubble::startTimer()
{
    // A fixed test time needs no ticks, as setElapsedForTest asks for its own repaint.
    if (!isVisible() || kit::animationsOff() || m_testElapsed >= 0)
        return;
    if (m_pulses || m_clock.elapsed() < kEntryMs)
        m_timer->start();
}

void PetSpeechBubble::tick()
{
    // The entry runs once; only a pulsing bubble keeps the timer after it.
    if (!m_pulses && m_clock.elapsed() >= kEntryMs)
        m_timer->stop();
    // Also runs on the tick that stops the timer, so the last frame is painted at full size and
    // opacity.
    update();
}

void PetSpeechBubble::showEvent(QShowEvent *) { startTimer(); }

void PetSpeechBubble::hideEvent(QHideEvent *) { m_timer->stop(); }

PetSpeechBubble::Layout PetSpeechBubble::layoutFor(int width) const
{
    Layout l;
    // At width 200 the text gets 200 - 28 - 24 = 148. The floor of 40 keeps the width usable in a
    // very narrow widget, where the bubble may then be wider than the widget.
    const qreal textMax = qMax<qreal>(40, qMin(kBubbleMaxTextWidth, width - 2 * kBubbleMarginX - 2 * kBubblePadX));
    l.main = breakBubbleText(m_line, bubbleLineFont(m_line), textMax);
    qreal textW = l.main.width;
    qreal textH = l.main.height();
    if (!m_subLine.isEmpty()) {
        l.sub = breakBubbleText(m_subLine, bubbleSubFont(), textMax);
        textW = qMax(textW, l.sub.width);
        textH += kBubbleSubGap + l.sub.height();
    }
    const qreal bubbleW = std::ceil(textW) + 2 * kBubblePadX;
    const qreal bubbleH = std::ceil(textH) + 2 * kBubblePadY;
    l.bubble = QRectF((width - bubbleW) / 2.0, kBubbleMarginTop, bubbleW, bubbleH);
    l.totalHeight = kBubbleMarginTop + bubbleH + kBubbleTailH + kBubbleMarginBottom;
    return l;
}

QSize PetSpeechBubble::sizeHint() const
{
    // Asks for 320 + 2 × (14 + 12) = 372, the width at which the text reaches its maximum; the
    // hint then shrinks to the bubble that results.
    const Layout l = layoutFor(int(kBubbleMaxTextWidth + 2 * (kBubbleMarginX + kBubblePadX)));
    return {int(std::ceil(l.bubble.width() + 2 * kBubbleMarginX)), int(std::ceil(l.totalHeight))};
}

int PetSpeechBubble::heightForWidth(int w) const { return int(std::ceil(layoutFor(w).totalHeight)); }

void PetSpeechBubble::paintStill(QPainter &p, const Layout &l) const
{
    const QRectF &b = l.bubble;
    QPainterPath shape;
    shape.addRoundedRect(b, kBubbleRadius, kBubbleRadius);
    QPainterPath tail;
    const qreal cx = b.center().x();
    // The tail starts one pixel inside the surface so that the two overlap and unite into one
    // outline without a seam.
    tail.moveTo(cx - kBubbleTailW / 2, b.bottom() - 1);
    tail.lineTo(cx + kBubbleTailW / 2, b.bottom() - 1);
    tail.lineTo(cx, b.bottom() + kBubbleTailH);
    tail.closeSubpath();
    shape = shape.united(tail);

    // The soft shadow: black at 25 %, 4 down, blur 10, as a few widening rings of falling alpha.
    p.setPen(Qt::NoPen);
    const QPainterPath down = shape.translated(0, 4);
    constexpr int kRings = 5;
    for (int i = kRings; i >= 1; --i) {
        QPainterPathStroker stroker;
        // A stroke reaches half its width outwards, so the rings extend 5, 4, 3, 2 and 1 pixels.
        // Each also fills the body with an alpha of 12, so the shadow is darkest where all five
        // overlap.
        stroker.setWidth(10.0 * i / kRings);
        stroker.setJoinStyle(Qt::RoundJoin);
        p.setBrush(QColor(0, 0, 0, int(255 * 0.25 / kRings)));
        p.drawPath(stroker.createStroke(down).united(down));
    }
    p.setBrush(m_pressed && m_actionable ? QColor(0xF1, 0xEE, 0xF8) : QColor(Qt::white));
    p.drawPath(shape);

    // The lines, centred, each in its own reading direction.
    qreal y = b.top() + kBubblePadY;
    // y is captured by reference: each line moves it down, and the second block carries on where
    // the first ended.
    auto drawBlock = [&](const BubbleTextBlock &block, const QFont &font, const QColor &color) {
        p.setFont(font);
        p.setPen(color);
        for (const QString &text : block.lines) {
            const QRectF row(b.left() + kBubblePadX, y, b.width() - 2 * kBubblePadX, block.lineHeight);
            QTextOption option(Qt::AlignHCenter | Qt::AlignVCenter);
            option.setTextDirection(block.direction);
            p.drawText(row, text, option);
            y += block.lineHeight;
        }
    };
    drawBlock(l.main, bubbleLineFont(m_line), kBubbleInk);
    if (!m_subLine.isEmpty()) {
        y += kBubbleSubGap;
        QColor sub = kBubbleInk;
        sub.setAlphaF(0.65f);
        drawBlock(l.sub, bubbleSubFont(), sub);
    }
}

void PetSpeechBubble::paintEvent(QPaintEvent *)
{
    const Layout l = layoutFor(width());
    const QRectF &b = l.bubble;
    const qreal dpr = devicePixelRatioF();
    // The picture is redrawn when the width or the pressed state differs. Code that changes the
    // text after construction would have to clear m_still too.
    if (m_stillWidth != width() || m_stillPressed != m_pressed || m_still.isNull()) {
        const QSize size(width(), int(std::ceil(l.totalHeight)));
        m_still = QPixmap(size * dpr);
        m_still.setDevicePixelRatio(dpr);
        m_still.fill(Qt::transparent);
        QPainter still(&m_still);
        still.setRenderHint(QPainter::Antialiasing);
        paintStill(still, l);
        m_stillWidth = width();
        m_stillPressed = m_pressed;
    }

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The pop-in: scaled about the bottom centre (the tail's tip), faded by the plain value.
    const qreal entry = entryValue();
    const qreal scale = 0.85 + 0.15 * popCurve(entry);
    const QPointF anchor(b.center().x(), b.bottom() + kBubbleTailH);
    // Moving to the anchor, scaling and moving back keeps the tail's tip in place while the rest
    // grows from 85 % to full size.
    p.translate(anchor);
    p.scale(scale, scale);
    p.translate(-anchor);
    p.setOpacity(entry);

    // The glow: a ring of g pixels around the surface that fades as it grows.
    if (m_pulses) {
        const qreal g = glowSpread();
        if (g > 0.05) {
            QColor glow = kBubbleGlow;
            // Opacity falls as the ring widens: 0.45 at the start, 0.225 at 3.5 pixels and 0 at 7.
            glow.setAlphaF(float(0.45 * (1 - g / 7)));
            p.setPen(Qt::NoPen);
            p.setBrush(glow);
            p.drawRoundedRect(b.adjusted(-g, -g, g, g), kBubbleRadius + g, kBubbleRadius + g);
        }
    }
    // A copy of many rows is handed to the painter's thread pool and waits for its threads, which
    // on a busy machine costs more than the copy: unscaled, the still picture is copied a band of
    // rows at a time (the same pixels).
    const qreal still = m_still.devicePixelRatio();
    constexpr int band = 64;
    // Bands are used only without scaling, where their edges meet on whole pixels; during the
    // pop-in the picture is copied in one piece.
    if (p.worldTransform().type() <= QTransform::TxTranslate && m_still.height() > band) {
        for (int y = 0; y < m_still.height(); y += band) {
            // The last band takes what is left: 150 rows go as 64, 64 and 22. Source rows are
            // device pixels and target positions logical ones, so at ratio 2 row 64 lands at 32.
            const int rows = std::min(band, m_still.height() - y);
            p.drawPixmap(QRectF(0, y / still, m_still.width() / still, rows / still), m_still, QRectF(0, y, m_still.width(), rows));
        }
    } else {
        p.drawPixmap(QPointF(0, 0), m_still);
    }
}

void PetSpeechBubble::mousePressEvent(QMouseEvent *e)
{
    if (!m_actionable || e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    m_pressed = true;
    update();
}

void PetSpeechBubble::mouseReleaseEvent(QMouseEvent *e)
{
    if (!m_actionable || e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    // The tap area reaches down by the tail's height across the whole width, and leaves out the
    // margins with shadow and glow. Releasing outside it cancels the tap.
    const bool inside = layoutFor(width()).bubble.adjusted(0, 0, 0, kBubbleTailH).contains(e->position());
    m_pressed = false;
    update();
    // The callback comes last, when the pressed state is already cleared, and no member is touched
    // after it.
    if (inside && m_onTap)
        m_onTap();
}
