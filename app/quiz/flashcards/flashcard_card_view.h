#pragma once

#include <QPixmap>
#include <QPointer>
#include <QTransform>
#include <QWidget>

class FlashcardReviewPageState;
class QVariantAnimation;

// The transform of a card face mid-turn: a rotation by t × π about the vertical axis through the
// centre of a rect of that size, with perspective (0.0012 feeds depth into the homogeneous
// coordinate). From t = 0.5 on it is the back's, itself turned by π so it reads the right way.
QTransform flashcardTurnTransform(qreal t, const QSizeF &size);
// The sideways move and tilt of a dragged card (offset / 2400 radians about its centre).
QTransform flashcardSwipeTransform(qreal offset, const QSizeF &size);
// The face a turn value shows: the back from half way on.
inline bool flashcardShowsBack(qreal t)
{
    return t >= 0.5;
}

// The card of the current word: a box of at least 230 logical pixels with the front or the back
// face. At rest the face itself is shown (its buttons work); while it turns or is dragged a
// picture of the face is drawn through the turn and swipe transforms, with the swipe tint and
// the "again" or "good" badge.
class FlashcardCardView : public QWidget {
    Q_OBJECT
public:
    FlashcardCardView(FlashcardReviewPageState *state, QWidget *front, QWidget *back, QWidget *parent = nullptr);
    QWidget *front() const { return m_front; }
    QWidget *back() const { return m_back; }
    // Runs the 300 ms turn towards the back (forward) or the front.
    void animateTurn(bool forward);
    // Shows one frame of the turn (0 front … 1 back); 0 and 1 show the live face.
    void showTurnFrame(qreal t);
    // Drag: the offset moves and tilts the card, and on release it springs back (180 ms).
    void dragTo(qreal offset);
    void release();
    bool isAnimating() const;
    // Draws one frame of the card into p, in the card's own coordinates.
    void paintFrame(QPainter &p);
    // A turning or dragged card reaches beyond its own rect (the near edge grows, the drag moves
    // it sideways): while it does, it is drawn on a layer over this widget (the page) instead.
    void setLayerHost(QWidget *host);
    // The frame is drawn on the layer now.
    bool drawsOnLayer() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    void place();
    bool snapshotMode() const;
    QPixmap faceSnapshot(bool backFace);

    void refreshLayer();

    QPointer<FlashcardReviewPageState> m_state;
    QPointer<QWidget> m_layerHost;
    QPointer<QWidget> m_layer;
    QWidget *m_front;
    QWidget *m_back;
    QPixmap m_frontShot, m_backShot;
    QVariantAnimation *m_turnAnim;
    QVariantAnimation *m_springAnim;
    qreal m_turn = 0;
    qreal m_offset = 0;
    bool m_pressed = false;
    bool m_dragging = false;
    QPoint m_pressAt;
};
