#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QWidget>
#include <array>
#include <memory>

class QPainter;
class QVariantAnimation;

// The tail under a speech bubble: the white triangle (0, 0), (w, 0), (w / 2, h) of its box. Made
// anew on every build of the bubble and never drawn again for a new instance.
class BubbleTailPainter {
public:
    void paint(QPainter &p, const QRectF &rect) const;
    bool shouldRepaint(const BubbleTailPainter &) const { return false; }
};

// One frame of the growth confetti: 30 pieces flying out from the box's centre and drifting
// upwards while they turn and fade, at progress 0 … 1.
class PetConfettiPainter {
public:
    static constexpr int kPieces = 30;
    explicit PetConfettiPainter(qreal progress)
        : m_progress(progress)
    { }
    void paint(QPainter &p, const QRectF &rect) const;
    bool shouldRepaint(const PetConfettiPainter &previous) const { return previous.m_progress != m_progress; }
    static const std::array<QColor, 5> &colours();

    // Where piece j flies to (its offset from the centre at t = 1 is distance × the angle's
    // direction) and how far it turns, in degrees at t = 1.
    static qreal pieceDistance(int j);
    static qreal pieceAngle(int j);
    static qreal pieceTurn(int j);
    // Piece j's centre at progress t, for a box centred on centre.
    static QPointF pieceCentre(int j, qreal t, QPointF centre);

private:
    qreal m_progress;
};

// The burst played when the pet grows: 0 → 1 over 1,400 ms along the cubic (0.2, 0.7), (0.4, 1.0),
// painting PetConfettiPainter over the whole box; it then rests at 1, where nothing shows. A new
// key plays it again from the start. Takes no pointer events. Rests at 1 at once under reduced
// motion and in test runs.
class PetConfetti : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDurationMs = 1400;
    explicit PetConfetti(int key = 0, QWidget *parent = nullptr);
    void setKey(int key);
    int key() const { return m_key; }
    qreal progress() const { return m_progress; }
    bool isRunning() const;
    // The eased value at a linear time fraction.
    static qreal easedAt(qreal linear);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void restart();
    int m_key;
    qreal m_progress = 0;
    QVariantAnimation *m_anim;
};

// The score ring of the exam readiness page: a circle of radius w / 2 − 9 at the box's centre,
// the track and an arc of fraction (limited to 0 … 1) from twelve o'clock, one round pen of 12.
class ReadinessRingPainter {
public:
    ReadinessRingPainter(qreal fraction, QColor progressColour, QColor trackColour)
        : m_fraction(fraction)
        , m_progress(progressColour)
        , m_track(trackColour)
    { }
    void paint(QPainter &p, const QRectF &rect) const;
    // A new track colour alone does not redraw.
    bool shouldRepaint(const ReadinessRingPainter &previous) const
    {
        return previous.m_fraction != m_fraction || previous.m_progress != m_progress;
    }

private:
    qreal m_fraction;
    QColor m_progress, m_track;
};

// The face of the duel's category wheel: an outer ring and one wedge per colour from twelve
// o'clock clockwise, each filled with its colour at 12 % over the base and outlined in its colour.
// The colour list is shared: a wheel built from the very same list object (and the same base and
// outline) is not drawn again, a new list is, even with equal colours.
class CategoryWheelPainter {
public:
    using Colours = std::shared_ptr<const QList<QColor>>;
    CategoryWheelPainter(Colours colours, QColor baseColour, QColor outlineColour);
    void paint(QPainter &p, const QRectF &rect) const;
    bool shouldRepaint(const CategoryWheelPainter &previous) const;

private:
    Colours m_colours;
    QColor m_base, m_outline;
};
