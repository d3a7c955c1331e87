#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QMargins>
#include <QWidget>
#include <functional>
#include <optional>

class QLinearGradient;

namespace kit {
// A plain-text label in the theme font; outside text never turns into rich text here.
QLabel *label(const QString &text, qreal size, int weight, const QColor &color, QWidget *parent = nullptr);
// Wraps a label's text at word boundaries. Right to left, a line that fills the width is aligned
// with the space it broke at still counted, which pushes its last letter or full stop past the
// left edge: a right-to-left or Persian label keeps one space of room there.
void wrapWords(QLabel *label);
}

// A label that remembers its wrapped height for the last widths it was asked: a layout asks every
// wrapped label of a page again on every pass, and each answer lays the text out anew. Anything the
// height depends on (text, font, wrapping, margins, indent) is part of what it remembers, so a
// change made through QLabel's own setters is never answered from an old layout.
class TextLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    int heightForWidth(int width) const override;

private:
    struct Remembered {
        int width = -1;
        int height = 0;
        QString text;
        QFont font;
        bool wrap = false;
        int margin = 0;
        int indent = 0;
        QMargins contents;
    };
    // A row's layout asks a label for its height at several widths in one pass (the row's full
    // width, the label's share of it, that share less a pixel): four are kept, so a pass that
    // asks the same widths again finds them all.
    static constexpr int kRemembered = 4;
    mutable Remembered m_heights[kRemembered];
    mutable int m_nextSlot = 0;
};

// Plain text wrapped to the width, at most maxLines lines (0: no limit), the last one cut with an
// ellipsis; aligned to the reading start unless told otherwise.
class ClampedText : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text)
public:
    ClampedText(QString text, QFont font, QColor color, int maxLines = 0, qreal lineHeight = 1.0,
                Qt::Alignment align = Qt::AlignLeading, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    void setText(const QString &text);
    void setColor(const QColor &c) { m_color = c; update(); }
    // The lines drawn at a width.
    QStringList linesFor(qreal width) const;
    // The direction the lines read in: the layout's, unless the text holds letters of the other
    // direction only (an English row shown in a right-to-left screen keeps its full stop at the end).
    Qt::LayoutDirection textDirection() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    // The widest of the text's own lines, unwrapped (measured once per text).
    qreal naturalWidth() const;
    QStringList layOut(qreal width) const;
    QString m_text;
    QFont m_givenFont;
    // The given font, less its letter spacing for Arabic-script text.
    QFont m_font;
    QColor m_color;
    int m_maxLines;
    qreal m_lineHeight;
    Qt::Alignment m_align;
    // A layout asks for the height at two or three widths on every pass and each paint asks for
    // the lines again; shaping the text each time made long lists of names slow to lay out.
    struct Laid {
        qreal width = -1;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        QStringList lines;
    };
    mutable Laid m_laid[4];
    mutable int m_nextLaid = 0;
    mutable qreal m_natural = -1;
};

// One icon of assets/icons at a side in a colour. mirrored: flipped in right-to-left layouts
// (arrows, chevrons, the send plane).
class IconView : public QWidget {
    Q_OBJECT
public:
    IconView(QString icon, QColor color, int side, bool mirrored = false, QWidget *parent = nullptr);
    QString iconName() const { return m_icon; }
    // Another icon in the same place: drawn again, nothing laid out.
    void setIcon(QString icon, QColor color);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_icon;
    QColor m_color;
    bool m_mirrored;
};

// A rounded tile holding an icon, tinted by a colour (accent on dark, accent2 on light by default).
class IconBadge : public QWidget {
    Q_OBJECT
public:
    IconBadge(QString icon, std::optional<QColor> color, int side, QWidget *parent = nullptr);
    QColor color() const;
    QString iconName() const { return m_icon; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_icon;
    std::optional<QColor> m_color;
    int m_side;
};

// The app's card: a rounded surface (radius 22 at least on light), bordered on dark, optionally
// tappable through PressScale (see wrapTappable).
class AppCard : public QWidget {
    Q_OBJECT
public:
    explicit AppCard(QWidget *child, QMargins padding = QMargins(16, 16, 16, 16), qreal radius = 18,
                     QWidget *parent = nullptr);
    AppCard &setColor(QColor c) { m_color = c; update(); return *this; }
    AppCard &setBorderColor(QColor c) { m_border = c; update(); return *this; }
    AppCard &clearBorderColor() { m_border.reset(); update(); return *this; }
    // Used on dark only.
    AppCard &setGradient(QColor from, QColor to);
    qreal effectiveRadius() const;
    QWidget *child() const { return m_child; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QWidget *m_child;
    qreal m_radius;
    std::optional<QColor> m_color, m_border, m_gradFrom, m_gradTo;
};

// A card wrapped in PressScale when there is a tap action.
QWidget *tappableCard(AppCard *card, std::function<void()> onTap);

// The centred icon, title, body and action of empty and failed states.
class MessagePanel : public QWidget {
    Q_OBJECT
public:
    MessagePanel(QString icon, QString title, QString body = {}, QWidget *action = nullptr,
                 std::optional<QColor> color = std::nullopt, QWidget *parent = nullptr);
    QString title() const { return m_title; }
    QString body() const { return m_body; }
    QWidget *action() const { return m_action; }
    IconBadge *badge() const { return m_badge; }

private:
    QString m_title, m_body;
    QWidget *m_action;
    IconBadge *m_badge;
};
