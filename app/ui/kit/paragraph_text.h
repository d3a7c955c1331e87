#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

class QTextLayout;

// Plain text wrapped to the width at a fixed line height (a multiple of the font's size, as in
// CSS), read in a given direction and aligned to that direction's start. The whole paragraph is
// laid out at once, so a German word inside a Persian line keeps its place. Every line takes the
// same height whatever script or fallback font it is drawn in; each line's glyphs are centred in
// it. Asks for the width of its longest line (a short text makes a narrow box) and the height of
// its lines at any width.
class ParagraphText : public QWidget {
    Q_OBJECT
public:
    ParagraphText(QString text, QFont font, QColor color, qreal lineHeight, Qt::LayoutDirection direction,
        QWidget *parent = nullptr);
    QString text() const { return m_text; }
    Qt::LayoutDirection textDirection() const { return m_direction; }
    // The distance from one line's top to the next one's, in pixels.
    qreal linePixels() const;
    // The number of lines at a width.
    int lineCountFor(qreal width) const;
    // The width of the longest line when nothing wraps.
    int naturalWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    // Lays the text out at the width; the lines' tops are left at 0.
    void layOut(QTextLayout &layout, qreal width) const;
    QString m_text;
    QString m_laid;
    QFont m_font;
    QColor m_color;
    qreal m_lineHeight;
    Qt::LayoutDirection m_direction;
    mutable int m_natural = -1;
    mutable qreal m_countedWidth = -1;
    mutable int m_countedLines = 1;
};
