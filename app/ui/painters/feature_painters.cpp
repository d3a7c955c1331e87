/*
 * Paints four small decorations: a white triangle pointing down, a burst of confetti, a progress
 * ring and a wheel of coloured wedges. The painters work from the rect and the values they were
 * built with, and leave the painter's state as they found it. Only the confetti has a widget here:
 * its animation writes the progress and asks for a repaint, and paintEvent hands that progress to
 * a fresh painter. A changed key replays the burst.
 */
#include "ui/painters/feature_painters.h"

#include "ui/kit/kit_style.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <cmath>

// ---------------------------------------------------------------- BubbleTailPainter

void BubbleTailPainter::paint(QPainter &p, const QRectF &rect) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tail;
    tail.moveTo(rect.topLeft());
    tail.lineTo(rect.topRight());
    tail.lineTo(rect.left() + rect.width() / 2, rect.bottom());
    tail.closeSubpath();
    p.fillPath(tail, Qt::white);
    p.restore();
}

// ---------------------------------------------------------------- PetConfettiPainter

const std::array<QColor, 5> &PetConfettiPainter::colours()
{
    static const std::array<QColor, 5> list
        = { QColor(0xFBBF24), QColor(0x00F0FF), QColor(0xF472B6), QColor(0x34D399), QColor(0xA78BFA) };
    return list;
}

qreal PetConfettiPainter::pieceDistance(int j)
{
    // 53 and 60 share no factor, so 60 pieces in a row get 60 different distances from 70 to 129:
    // piece 1 gives 123, piece 2 gives 116.
    return (53 * j) % 60 + 70;
}

qreal PetConfettiPainter::pieceAngle(int j)
{
    // Steps of 12 degrees, nudged by 0, 0.2 or 0.4 radians in turn so that the spacing is uneven:
    // piece 4 lies at 48 + 11.5 = 59.5 degrees.
    return j / 30.0 * 2 * M_PI + (j % 3) * 0.2;
}

qreal PetConfettiPainter::pieceTurn(int j)
{
    return (97 * j) % 360 + 360;
}

QPointF PetConfettiPainter::pieceCentre(int j, qreal t, QPointF centre)
{
    const qreal r = pieceDistance(j), a = pieceAngle(j);
    // The end point is raised by 40, as y grows downwards: piece 0, with distance 70 and angle 0,
    // is at (35, -20) from the centre at t = 0.5 and at (70, -40) at t = 1.
    return centre + QPointF(std::cos(a) * r * t, (std::sin(a) * r - 40) * t);
}

void PetConfettiPainter::paint(QPainter &p, const QRectF &rect) const
{
    const qreal t = m_progress;
    if (t >= 1)
        return; // every piece is transparent
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const qreal opacity = p.opacity() * (1 - t);
    const QPointF c = rect.center();
    QPainterPath piece;
    piece.addRoundedRect(QRectF(-3, -4, 6, 8), 1, 1);
    for (int j = 0; j < kPieces; ++j) {
        p.save();
        p.translate(pieceCentre(j, t, c));
        p.rotate(pieceTurn(j) * t);
        p.setOpacity(opacity);
        p.setBrush(colours()[j % 5]);
        p.drawPath(piece);
        p.restore();
    }
    p.restore();
}

// ---------------------------------------------------------------- PetConfetti

PetConfetti::PetConfetti(int key, QWidget *parent)
    : QWidget(parent)
    , m_key(key)
    , m_anim(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    m_anim->setDuration(kDurationMs);
    m_anim->setStartValue(0.0);
    m_anim->setEndValue(1.0);
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.2, 0.7), QPointF(0.4, 1.0), QPointF(1, 1));
    m_anim->setEasingCurve(curve);
    connect(m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_progress = v.toReal();
        update();
    });
    restart();
}

qreal PetConfetti::easedAt(qreal linear)
{
    // Repeats the curve set in the constructor, so both have to change together.
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.2, 0.7), QPointF(0.4, 1.0), QPointF(1, 1));
    return curve.valueForProgress(qBound(0.0, linear, 1.0));
}

void PetConfetti::setKey(int key)
{
    if (key == m_key)
        return;
    m_key = key;
    restart();
}

bool PetConfetti::isRunning() const
{
    return m_anim->state() == QAbstractAnimation::Running;
}

void PetConfetti::restart()
{
    // start() does nothing while the animation runs, so it is stopped first to play from the
    // beginning. With animations off the progress jumps to 1, at which the painter draws nothing.
    m_anim->stop();
    if (kit::animationsOff()) {
        m_progress = 1;
        update();
        return;
    }
    m_progress = 0;
    m_anim->start();
    update();
}

void PetConfetti::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    PetConfettiPainter(m_progress).paint(p, QRectF(rect()));
}

// ---------------------------------------------------------------- ReadinessRingPainter

void ReadinessRingPainter::paint(QPainter &p, const QRectF &rect) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The 12 wide pen reaches 6 beyond the path, so the ring ends 3 inside the rect: a width of
    // 120 gives a radius of 51 and an outer edge at 57.
    const qreal r = rect.width() / 2 - 9;
    const QRectF ring(rect.center() - QPointF(r, r), QSizeF(2 * r, 2 * r));
    QPen pen(m_track, 12, Qt::SolidLine, Qt::RoundCap);
    p.setBrush(Qt::NoBrush);
    p.setPen(pen);
    p.drawEllipse(ring);
    const qreal sweep = qBound(0.0, m_fraction, 1.0) * 360;
    if (sweep > 0) {
        pen.setColor(m_progress);
        p.setPen(pen);
        QPainterPath arc;
        // Qt counts these angles anticlockwise from three o'clock, so 90 is the top and a negative
        // sweep runs clockwise; a fraction of 0.25 ends at three o'clock.
        arc.arcMoveTo(ring, 90);
        arc.arcTo(ring, 90, -sweep);
        p.drawPath(arc);
    }
    p.restore();
}

// ---------------------------------------------------------------- CategoryWheelPainter

CategoryWheelPainter::CategoryWheelPainter(Colours colours, QColor baseColour, QColor outlineColour)
    : m_colours(colours ? std::move(colours) : std::make_shared<const QList<QColor>>())
    , m_base(baseColour)
    , m_outline(outlineColour)
{ }

bool CategoryWheelPainter::shouldRepaint(const CategoryWheelPainter &previous) const
{
    // Compares the list pointers, not the colours: an equal list in another allocation counts as a
    // change.
    return previous.m_colours != m_colours || previous.m_base != m_base || previous.m_outline != m_outline;
}

void CategoryWheelPainter::paint(QPainter &p, const QRectF &rect) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = rect.center();
    const qreal R = rect.width() / 2 - 6;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(m_outline, 1));
    p.drawEllipse(c, R + 3, R + 3);
    const QList<QColor> &colours = *m_colours;
    const qsizetype n = colours.size();
    const QRectF circle(c - QPointF(R, R), QSizeF(2 * R, 2 * R));
    auto rim = [&](qreal degrees) {
        return c + R * QPointF(std::cos(degrees * M_PI / 180), std::sin(degrees * M_PI / 180));
    };
    for (qsizetype j = 0; j < n; ++j) {
        // With four colours the wedges start at -90, 0, 90 and 180, clockwise from the top. rim
        // counts clockwise because y grows downwards, while arcTo counts anticlockwise, hence the
        // minus signs below. An empty list never gets here, so n is not 0 in the division.
        const qreal start = j * 360.0 / n - 90, sweep = 360.0 / n;
        QPainterPath wedge;
        wedge.moveTo(c);
        wedge.lineTo(rim(start));
        wedge.arcTo(circle, -start, -sweep);
        wedge.closeSubpath();
        QColor fill = kit::blend(kit::alpha(colours[j], 0.12), m_base);
        fill.setAlpha(255);
        p.fillPath(wedge, fill);
        if (colours[j].alpha() == 255 && n > 1) {
            // The two edges and the rim stroked apart rasterise several times faster than the whole
            // outline. With an opaque colour the rim's round ends give the round joins at the rim,
            // and a disc of the pen's half width the one at the centre.
            QPainterPath first(c), second(c), arc;
            first.lineTo(rim(start));
            second.lineTo(rim(start + sweep));
            arc.arcMoveTo(circle, -start);
            arc.arcTo(circle, -start, -sweep);
            const QPen edge(colours[j], 2, Qt::SolidLine, Qt::FlatCap);
            p.strokePath(first, edge);
            p.strokePath(second, edge);
            p.strokePath(arc, QPen(colours[j], 2, Qt::SolidLine, Qt::RoundCap));
            p.setPen(Qt::NoPen);
            p.setBrush(colours[j]);
            p.drawEllipse(c, 1, 1);
        } else {
            // Overlapping strokes of a translucent colour would show stronger where they meet, so
            // such a wedge is stroked as one outline.
            p.strokePath(wedge, QPen(colours[j], 2, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        }
    }
    p.restore();
}
