#pragma once

#include <QWidget>

class QVariantAnimation;
class QGraphicsOpacityEffect;

// A list item that fades in while rising 14 pixels into place, later the further down the list
// it sits (45 ms per place, at most 8 places). Shown at its end at once in test runs and under
// reduced motion.
class StaggeredEntrance : public QWidget {
    Q_OBJECT
public:
    StaggeredEntrance(QWidget *child, int index, QWidget *parent = nullptr);
    static int delayMs(int index);
    static int runMs(int index) { return 420 + delayMs(index); }
    // The visible progress (0 … 1) at a controller value (0 … 1) of a run for index.
    static qreal progressAt(int index, qreal controllerValue);

    qreal progress() const { return m_t; }
    qreal offsetY() const { return (1 - m_t) * 14; }
    bool isRunning() const;
    QWidget *child() const { return m_child; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int w) const override;

protected:
    void showEvent(QShowEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    bool event(QEvent *) override;

private:
    void apply(qreal t);
    void jumpToEnd();
    QWidget *m_child;
    int m_index;
    qreal m_t = 0;
    bool m_started = false;
    QVariantAnimation *m_anim;
    QGraphicsOpacityEffect *m_effect = nullptr;
};

// The shimmering placeholder of a loading page: one tall block and `rows` short ones, with a
// highlight band sweeping left to right every 1.3 s.
class LoadingSkeleton : public QWidget {
    Q_OBJECT
public:
    explicit LoadingSkeleton(int rows = 4, QWidget *parent = nullptr);
    int rows() const { return m_rows; }
    qreal value() const { return m_value; }
    // The highlight colour of the current palette.
    static QColor highlightColor();
    // The block rectangles for a width, top to bottom.
    QList<QRectF> blocks(qreal width) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int m_rows;
    qreal m_value = 0;
    QVariantAnimation *m_anim = nullptr;
};

// Floats its child up and down by amplitude pixels (1.5 s each way, ease in and out).
class BobbingMotion : public QWidget {
    Q_OBJECT
public:
    BobbingMotion(QWidget *child, qreal amplitude, QWidget *parent = nullptr);
    // How far up the child is at a controller value.
    static qreal liftAt(qreal amplitude, qreal controllerValue);
    qreal lift() const { return liftAt(m_amplitude, m_value); }
    QWidget *child() const { return m_child; }
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    void place();
    QWidget *m_child;
    qreal m_amplitude;
    qreal m_value = 0;
    QVariantAnimation *m_anim = nullptr;
};
