#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

// The turning mark of work in progress (finding an opponent, a partner still to come, a request
// on its way): a faint full ring with a brighter arc that goes round once a second. Its frames run
// only while it is shown and animations are on; with reduced motion it stands still. Every spinner
// reads its angle from one clock, so one made anew by a rebuild goes on where the last one was.
class Spinner : public QWidget {
    Q_OBJECT
public:
    explicit Spinner(QColor colour, int side = 20, qreal stroke = 2.5, QWidget *parent = nullptr);
    // Whether its frames run now.
    bool isTurning() const { return m_frames.isActive(); }
    // Where the arc starts, in degrees counterclockwise from three o'clock (0 … 360).
    qreal angle() const;
    QColor colour() const { return m_colour; }

    // A spinner centred on host that follows its size (a button's face while its request runs).
    static Spinner *centredOn(QWidget *host, QColor colour, int side, qreal stroke = 2.5);

protected:
    void paintEvent(QPaintEvent *) override;
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;

private:
    void followMotion();
    QColor m_colour;
    qreal m_stroke;
    QTimer m_frames;
};
