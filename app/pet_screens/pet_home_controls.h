#pragma once

#include "pet/pet_pages.h"
#include "pet_screens/pet_home_rules.h"
#include "ui/painters/pet_sky_painter.h"

#include <QDateTime>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QVariantAnimation;
class PetHomePageState;

// The controls of the pet home: the sky, the emoji buttons, the pop effect, the need bars and
// chips, the room bar, the thrown ball, the needs panel and sheet.

// The painted sky behind the pet home. One animation runs once over 24 hours as the painter's
// slow clock (not in test runs; it stops for good under reduced motion). A new clock alone does
// not repaint; a new scene, weather or dim flag does.
class PetSky : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kDayMs = 86400000;
    explicit PetSky(QWidget *parent = nullptr);
    void setInputs(const QString &theme, const QDateTime &clock, const std::optional<QString> &weather, bool lightsOut);
    PetScene scene() const { return m_scene; }
    bool lightsOut() const { return m_lightsOut; }
    bool isRunning() const;
    double value() const;
    // How many repaints the inputs asked for (the animation's ticks not counted).
    int inputRepaints() const { return m_inputRepaints; }
    int paints() const { return m_paints; }
    // The painter for the current value.
    PetSkyPainter painter() const;

protected:
    void paintEvent(QPaintEvent *) override;
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;

private:
    void stopForReducedMotion();
    QVariantAnimation *m_anim = nullptr;
    PetScene m_scene { QStringLiteral("day"), QStringLiteral("clear") };
    bool m_lightsOut = false;
    bool m_stopped = false;
    int m_inputRepaints = 0;
    int m_paints = 0;
};

// Shows a widget once as a pop: grows in, rises and fades out, then reports that it is done.
// Destroyed before its end, it reports nothing.
class PetPopEffect : public QWidget {
    Q_OBJECT
public:
    PetPopEffect(QWidget *child, double rise, int durationMs, std::function<void()> onDone, QWidget *parent = nullptr);
    double value() const { return m_value; }
    // Tests: the effect at a value.
    void setValue(double v);
    PetPopFrame frame() const { return petPopFrame(m_value, m_rise); }
    // The picture of the child it pops.
    const QPixmap &face() const { return m_face; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QWidget *m_child;
    double m_rise;
    double m_value = 0;
    QPixmap m_face;
    QVariantAnimation *m_anim;
    std::function<void()> m_onDone;
};

// A round action button: a large emoji that can bob and, with drag data, be dragged onto the pet.
class PetEmojiButton : public QWidget {
    Q_OBJECT
public:
    PetEmojiButton(QString emoji, std::optional<QString> label, std::optional<QString> dragData, bool bob,
        std::function<void()> onTap, QWidget *parent = nullptr);
    void setBob(bool bob);
    bool bobs() const { return m_bob; }
    bool isBobRunning() const;
    // Tests: the bob animation's value.
    void setBobValue(double v);
    // How far the emoji is lifted now.
    double offset() const;
    static double bobOffset(double v);
    QString emoji() const { return m_emoji; }
    std::optional<QString> dragData() const { return m_dragData; }
    bool isDragging() const { return m_dragging; }
    // The drag's image: the emoji at 1.35 on a transparent surface.
    QPixmap dragImage() const;
    void click();
    QSize sizeHint() const override { return QSize(48, 54); }

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    QString m_emoji;
    std::optional<QString> m_label;
    std::optional<QString> m_dragData;
    bool m_bob;
    std::function<void()> m_onTap;
    QVariantAnimation *m_anim;
    QPoint m_pressAt;
    bool m_pressed = false;
    bool m_dragging = false;
};

// A need's icon and a thin bar filling from the start edge (the right in right to left), sliding
// to a new value over 700 ms; optionally the rounded percent after it.
class PetNeedBar : public QWidget {
    Q_OBJECT
public:
    PetNeedBar(QString key, double value, bool showPercent, QWidget *parent = nullptr);
    void setValue(double value);
    QString key() const { return m_key; }
    double targetFill() const { return petNeedFill(m_value, 4); }
    double shownFill() const { return m_fill; }
    QColor colour() const;
    QString percentText() const;
    QRectF fillRect() const;
    QSize sizeHint() const override { return QSize(150, 18); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_key;
    double m_value;
    bool m_showPercent;
    double m_fill;
    QVariantAnimation *m_anim;
};

// A pill with by how much a need changed: its emoji or icon, then "+n" or "−n", left to right.
class PetNeedChip : public QWidget {
    Q_OBJECT
public:
    PetNeedChip(QString key, int delta, bool emojiForm, QWidget *parent = nullptr);
    QString text() const { return needDeltaText(m_delta); }
    bool isGain() const { return m_delta > 0; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_key;
    int m_delta;
    bool m_emoji;
};

// Five round room buttons; the current one light and raised.
class PetRoomBar : public QWidget {
    Q_OBJECT
public:
    PetRoomBar(QString room, std::function<void(QString)> onRoom, QWidget *parent = nullptr);
    void setRoom(const QString &room);
    QString room() const { return m_room; }
    QList<QWidget *> buttons() const { return m_buttons; }

private:
    QString m_room;
    std::function<void(QString)> m_onRoom;
    QList<QWidget *> m_buttons;
};

// The ball of one throw flying in an arc to the target (900 ms).
class PetBallThrow : public QWidget {
    Q_OBJECT
public:
    PetBallThrow(double size, double targetPercent, QWidget *parent = nullptr);
    struct Pose {
        double dx = 0;
        double dy = 0;
        double opacity = 1;
        double turn = 0;
    };
    static Pose poseAt(double t, double size, double targetPercent);
    double value() const { return m_t; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    double m_size;
    double m_target;
    double m_t = 0;
    QVariantAnimation *m_anim;
};

// The needs sheet's content: every need, the feelings, the bond, the tips with their buttons and
// the footer. A tip button closes the sheet before its action runs.
class PetNeedsSheet : public QWidget {
    Q_OBJECT
public:
    PetNeedsSheet(const PetState &pet, std::function<void(QString)> onAction, std::function<void()> close,
        QWidget *parent = nullptr);
    static bool showsFeelings(const PetState &pet);
};

// The six bars under the pet's name, the floating changes over them and the "more" row.
class PetNeedsPanel : public QWidget {
    Q_OBJECT
public:
    PetNeedsPanel(std::function<void(QString)> onAction, std::function<void(QList<PetNeedDelta>)> onChanges,
        QWidget *parent = nullptr);
    // The page's rebuild: the shown pet and whether it is the loaded one.
    void update(const PetState &pet, bool tracking);
    struct Floating {
        int id = 0;
        QString key;
        int delta = 0;
    };
    QList<Floating> floating() const { return m_floating; }
    bool hasUrgentDot() const;
    bool showsMoreRow() const;
    PetNeedBar *bar(const QString &key) const;
    // Opens the needs sheet over the page.
    void openSheet();
    // Drops a finished chip.
    void removeFloating(int id);

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    void layoutChips();
    std::function<void(QString)> m_onAction;
    std::function<void(QList<PetNeedDelta>)> m_onChanges;
    std::optional<PetState> m_last;
    PetState m_pet;
    bool m_tracking = false;
    QList<Floating> m_floating;
    int m_idCounter = 0;
    QHash<QString, PetNeedBar *> m_bars;
    QWidget *m_more;
    QWidget *m_dot;
    QHash<int, QPointer<PetPopEffect>> m_chips;
    bool m_layingOut = false;
};
