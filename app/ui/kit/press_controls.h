#pragma once

#include <QColor>
#include <QMargins>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <functional>

class QVariantAnimation;

// The app's one haptic hook. Desktop builds have no haptic engine, so a cue does nothing unless a
// handler is set (a device's engine; tests that record the cues).
//   light      a tick before a pressable control's action, after a quiz answer
//   selection  a choice made (an answer sent, a tile picked)
//   success    a right answer, a found word, a solved group
//   miss       a wrong answer, a lost heart
//   vibrate    a long buzz (a game over, the final board)
enum class HapticKind { light, selection, success, miss, vibrate };
void hapticFeedback(HapticKind kind);
void setHapticHandler(std::function<void(HapticKind)> handler);

// The light tick alone: hapticFeedback(HapticKind::light). The handler setter installs a hook
// handler that hears only light ticks.
void lightTapFeedback();
void setLightTapHandler(std::function<void()> handler);

// Press tracking shared by the pressable controls: down sets pressed, leaving the rect cancels,
// a release inside the rect after a down is a tap.
class PressTracker {
public:
    // Each returns true when pressed changed.
    bool down() { return set(true); }
    bool moved(bool inside) { return inside ? false : set(false); }
    // True in *tapped when the release completed a tap.
    bool up(bool inside, bool *tapped);
    bool cancel() { return set(false); }
    bool pressed() const { return m_pressed; }

private:
    bool set(bool on);
    bool m_pressed = false;
};

// Makes any content tappable and shrinks it to 0.97 about its centre while held (110 ms, ease-out).
// Without onTap the child is shown unchanged and takes no pointer events of its own.
class PressScale : public QWidget {
    Q_OBJECT
public:
    PressScale(QWidget *child, std::function<void()> onTap, QWidget *parent = nullptr);
    void setOnTap(std::function<void()> onTap);
    bool isPressed() const { return m_press.pressed(); }
    qreal scale() const { return m_scale; }
    QWidget *child() const { return m_child; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int w) const override;

protected:
    void resizeEvent(QResizeEvent *) override;
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    bool event(QEvent *) override;

private:
    void pressedChanged();
    QPointer<QWidget> m_child;
    std::function<void()> m_onTap;
    PressTracker m_press;
    qreal m_scale = 1.0;
    QPixmap m_snapshot;
    QVariantAnimation *m_anim = nullptr;
};

// A bordered card whose border thickens (1.3 → 1.8) while pressed.
class TapCard : public QWidget {
    Q_OBJECT
public:
    TapCard(QColor fill, QColor border, QColor accentBorder, qreal radius, qreal borderWidth, QMargins padding,
            std::function<void()> onTap, QWidget *child, QWidget *parent = nullptr);
    bool isHighlighted() const { return m_press.pressed() && bool(m_onTap); }
    // The opaque fill actually drawn (a see-through fill sits on the theme surface).
    QColor effectiveFill() const;
    // 0 when no border is drawn.
    qreal borderStroke() const;

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    QColor m_fill, m_border, m_accentBorder;
    qreal m_radius, m_borderWidth;
    std::function<void()> m_onTap;
    PressTracker m_press;
};

// The chunky raised game button: a gradient face on a coloured side that sinks while pressed.
class GameButton : public QWidget {
    Q_OBJECT
public:
    GameButton(QString label, std::function<void()> onTap, QColor top, QColor bottom, QColor side, bool compact,
               bool expand, QWidget *parent = nullptr);
    // The same with the colour of the soft shadow under the face (else the face's bottom colour).
    GameButton(QString label, std::function<void()> onTap, QColor top, QColor bottom, QColor side, QColor shadow,
               bool compact, bool expand, QWidget *parent = nullptr);
    static GameButton *amber(QString label, std::function<void()> onTap, bool compact = false, QWidget *parent = nullptr);
    static GameButton *green(QString label, std::function<void()> onTap, bool expand = false, bool compact = false,
                             QWidget *parent = nullptr);
    static GameButton *slate(QString label, std::function<void()> onTap, bool compact = false, QWidget *parent = nullptr);

    bool isPressed() const { return m_press.pressed(); }
    bool isExpand() const { return m_expand; }
    QString label() const { return m_label; }
    // The animated look: downward shift (0 … 4), side depth (5 … 1) and whether the glow shows.
    qreal sink() const { return 4 * m_progress; }
    qreal sideDepth() const { return 5 - 4 * m_progress; }
    bool hasGlow() const { return isEnabled() && !m_press.pressed(); }
    QColor faceTop() const;
    QColor faceBottom() const;
    QColor sideColor() const;
    QColor shadowColor() const { return m_shadow; }
    // The label as painted (elided to the room there is).
    QString shownLabel() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    QRectF faceRect() const;
    QString m_label;
    std::function<void()> m_onTap;
    QColor m_top, m_bottom, m_side, m_shadow;
    bool m_compact, m_expand;
    PressTracker m_press;
    qreal m_progress = 0;
    QVariantAnimation *m_anim = nullptr;
};
