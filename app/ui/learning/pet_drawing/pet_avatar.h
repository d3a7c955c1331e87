#pragma once

#include "ui/learning/pet_drawing/pet_avatar_look.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <memory>

class PetAvatarPainter;
class PetAvatarState;
class PetAvatarWidgetHost;

// The animated pet. It owns a PetAvatarState, tells it what the window system knows (shown,
// minimised, on screen, the enclosing scroll area; see PetAvatarHost) and calls update() each time
// the state's repaint counter moves. paintEvent draws state()->rig() as it is at that moment
// through one PetAvatarPainter, rebuilt only when the look changes, in a centred square of the
// look's size (or less when the widget is smaller). Unless still or noTouch it answers taps
// (pokes by height), a 600 ms press (a hug) and hovers, and is announced as a button named by the
// pet's name whose press pokes its middle.
class PetAvatar : public QWidget {
    Q_OBJECT
public:
    explicit PetAvatar(PetAvatarLook look, QWidget *parent = nullptr);
    ~PetAvatar() override;
    const PetAvatarLook &look() const;
    // New inputs: a raised reaction or walk counter plays once more, a higher stage hatches.
    void setLook(PetAvatarLook look);
    PetAvatarState *state() const { return m_state; }
    bool isInteractive() const;
    // The square the pet is drawn in.
    QRectF petBox() const;
    const PetAvatarPainter &painter() const { return *m_painter; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;
    void moveEvent(QMoveEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    bool event(QEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    void watchWindow();
    void rebuild();
    PetAvatarWidgetHost *m_host;
    PetAvatarState *m_state;
    std::unique_ptr<PetAvatarPainter> m_painter;
    QPointer<QObject> m_watchedWindow;
    QPointer<QObject> m_watchedHandle;
    QList<QPointer<QWidget>> m_watchedAncestors;
    // The last frame, kept once it was painted twice unchanged (the page behind repaints more
    // often than the pet moves): then only copied.
    struct FrameKey {
        int repaint = -1;
        int painter = 0;
        QSize size;
        qreal dpr = 0;
        double time = 0;
        qsizetype emojis = 0;
        bool operator==(const FrameKey &other) const = default;
    };
    FrameKey m_lastFrame;
    QImage m_frame;
    bool m_frameKept = false;
    bool m_lastPaintMoved = false; // the last paint drew a new frame
    int m_painterBuilds = 0;
};
