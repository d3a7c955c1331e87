#pragma once

#include "core/app_enums.h"
#include "ui/kit/press_controls.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>

class QPainter;

// The "arcade" look of the playful screens: a night sky with floating glass cards, a heavy gold
// title, the pet as a reacting mascot, the owl in a cap with the learned language's flag, mascot
// tiles and a compact tappable row. They read only the theme brightness and their own fields.

// The light theme's flat page colour, or the night sky: a dark gradient, a glow of the screen's
// accent above the top edge, a sky-blue glow beyond the bottom right and six tilted glass cards.
class ArcadeBackgroundPainter {
public:
    struct GlassCard {
        qreal x, y; // top left, as fractions of the width and height
        qreal side; // width in pixels; the height is 1.25 times it
        qreal angle; // radians, about the card's centre
    };
    ArcadeBackgroundPainter(QColor glowColour, bool light)
        : m_glow(glowColour)
        , m_light(light)
    { }
    void paint(QPainter &p, const QRectF &rect) const;
    bool shouldRepaint(const ArcadeBackgroundPainter &previous) const
    {
        return previous.m_glow != m_glow || previous.m_light != m_light;
    }
    static const std::array<GlassCard, 6> &glassCards();

private:
    void paintSky(QPainter &p, const QRectF &rect) const;

    QColor m_glow;
    bool m_light;
};

// The backdrop element: with a parent it fills the parent and stays below its siblings; in a
// layout it takes what it is given. A repaint at an unchanged size and look copies the kept sky.
class ArcadeBackground : public QWidget {
    Q_OBJECT
public:
    explicit ArcadeBackground(QColor glowColour, QWidget *parent = nullptr);
    QColor glowColour() const { return m_glow; }

protected:
    void paintEvent(QPaintEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QColor m_glow;
};

// A heavy italic title drawn twice: a hard shadow in #7C2D12 three pixels down, and in front the
// glyphs filled with a vertical gold gradient (lighter on the dark theme).
class ArcadeTitle : public QWidget {
    Q_OBJECT
public:
    ArcadeTitle(QString text, qreal size, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    QFont titleFont() const;
    // The gradient's colours at its stops 0.1, 0.55 and 1.0 for a theme.
    static std::array<QColor, 3> gradientColours(bool light);
    static QColor shadowColour() { return QColor(0x7C2D12); }
    static constexpr qreal kShadowDrop = 3;
    // Draws text in the title's look (shadow, then the gold gradient over the glyphs' bounds) into
    // box with the painter's font, for titles painted inside a board.
    static void paintTitle(QPainter &p, const QRectF &box, int flags, const QString &text, bool light);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_text;
    qreal m_size;
};

// What ReactionMascot shows: the pet mascot for a reaction at a side. The pet screens install it
// at start-up; until then the square stays empty.
using ReactionMascotFactory = std::function<QWidget *(QuoriReaction reaction, int size)>;
void setReactionMascotFactory(ReactionMascotFactory factory);

// The learner's pet reacting to an outcome, in a square as wide as its box.
class ReactionMascot : public QWidget {
    Q_OBJECT
public:
    explicit ReactionMascot(QuoriReaction reaction, QWidget *parent = nullptr);
    QuoriReaction reaction() const { return m_reaction; }
    // Shows another face (a result whose stars are still coming in).
    void setReaction(QuoriReaction reaction);
    // The pet element shown, or null before a factory is installed or while no width is known.
    QWidget *mascot() const { return m_mascot; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return w; }
    QSize sizeHint() const override { return { 120, 120 }; }

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    void rebuild();
    QuoriReaction m_reaction;
    QPointer<QWidget> m_mascot;
    int m_builtSide = 0;
};

// The flag band of the owl's cap in a 512-unit square: the flag of "zh", "en", "tr", or German for
// any other code, clipped to the band and outlined in white.
class OwlCapFlagPainter {
public:
    explicit OwlCapFlagPainter(QString language)
        : m_language(std::move(language))
    { }
    void paint(QPainter &p, const QRectF &rect) const;
    bool shouldRepaint(const OwlCapFlagPainter &previous) const { return previous.m_language != m_language; }
    // The band's outline in design units.
    static QPolygonF bandOutline();

private:
    QString m_language;
};

// The owl mascot: body, two eyes, the cap and the cap's flag band, in a square as wide as its box.
class OwlMascot : public QWidget {
    Q_OBJECT
public:
    explicit OwlMascot(QString language, QWidget *parent = nullptr);
    QString language() const { return m_language; }
    void setLanguage(const QString &language);
    // Draws the owl into a square of side a at its top left.
    static void paintOwl(QPainter &p, const QRectF &square, const QString &language);
    // Where eye 0 or 1 goes in a square of side a (the height follows the image's proportions).
    static QRectF eyeRect(int eye, qreal a);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return w; }
    QSize sizeHint() const override { return { 120, 120 }; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_language;
};

// A card back of the word-flip game: a rounded dark tile in a variant's colours with a hard side
// shadow and a soft glow, and the owl in the middle (faded when dimmed). Variants above 5 look
// like 5. The tile keeps room around its box for the shadows.
class MascotTile : public QWidget {
    Q_OBJECT
public:
    struct Colours {
        QColor main, side;
    };
    MascotTile(int variant, QString language, bool dimmed = false, QWidget *parent = nullptr);
    static Colours coloursFor(int variant);
    // The tile's box inside a widget rect.
    static QRectF boxIn(const QRectF &rect);
    int variant() const { return m_variant; }
    bool dimmed() const { return m_dimmed; }
    QSize sizeHint() const override { return { 96, 120 }; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int m_variant;
    QString m_language;
    bool m_dimmed;
    QImage m_glow; // the blurred glow, kept while the size stays
};

// A compact tappable row: leading element, 12, the title (one line, cut with an ellipsis) over the
// subtitle, and the trailing element 8 after it when there is one; 8 padding, an ink response
// clipped to radius 14.
class SpotlightCard : public QWidget {
    Q_OBJECT
public:
    SpotlightCard(QWidget *leading, QString title, QWidget *subtitle, QWidget *trailing, std::function<void()> onTap,
        QWidget *parent = nullptr);
    QString title() const { return m_title; }
    bool isPressed() const { return m_press.pressed(); }

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    QString m_title;
    std::function<void()> m_onTap;
    PressTracker m_press;
};
