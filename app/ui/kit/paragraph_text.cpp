/*
 * Draws a paragraph with a line height of its own choosing instead of the font's. Measuring and
 * painting both go through layOut with the same text, font and options, so the line count behind
 * heightForWidth matches the lines painted at that width. The measured results are cached, because
 * layouts ask for them repeatedly.
 */
#include "ui/kit/paragraph_text.h"

#include <QFontInfo>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <QtMath>

namespace {
// Wider than any screen: the width at which nothing but a line break wraps.
constexpr qreal kUnwrapped = 1e6;
} // namespace

ParagraphText::ParagraphText(QString text, QFont font, QColor color, qreal lineHeight, Qt::LayoutDirection direction,
    QWidget *parent)
    : QWidget(parent)
    , m_text(std::move(text))
    , m_font(std::move(font))
    , m_color(color)
    , m_lineHeight(lineHeight)
    , m_direction(direction)
{
    setAccessibleName(m_text);
    // A line break of the text ends a line of the layout.
    m_laid = QString(m_text).replace(QLatin1Char('\n'), QChar::LineSeparator);
    setFont(m_font);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

qreal ParagraphText::linePixels() const
{
    // pixelSize() is -1 for a font set in points, so points are converted at 72 to the inch: 12 pt
    // at 96 dpi is 16 px, and a line height of 1.5 makes that 24.
    const qreal size = m_font.pixelSize() > 0 ? qreal(m_font.pixelSize()) : m_font.pointSizeF() * logicalDpiY() / 72.0;
    return size * m_lineHeight;
}

void ParagraphText::layOut(QTextLayout &layout, qreal width) const
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(m_direction);
    // AlignAbsolute keeps Qt from mirroring left and right again for right-to-left text.
    option.setAlignment((m_direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute);
    layout.setTextOption(option);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
    }
    layout.endLayout();
}

int ParagraphText::lineCountFor(qreal width) const
{
    if (m_text.isEmpty())
        return 1;
    // Layouts ask again and again for the same width; a long thread has many of these.
    if (width == m_countedWidth)
        return m_countedLines;
    QTextLayout layout(m_laid, m_font, this);
    layOut(layout, qMax<qreal>(1, width));
    m_countedWidth = width;
    m_countedLines = qMax(1, layout.lineCount());
    return m_countedLines;
}

int ParagraphText::naturalWidth() const
{
    if (m_text.isEmpty())
        return 0;
    if (m_natural < 0) {
        QTextLayout layout(m_laid, m_font, this);
        layOut(layout, kUnwrapped);
        qreal widest = 0;
        for (int i = 0; i < layout.lineCount(); ++i)
            widest = qMax(widest, layout.lineAt(i).naturalTextWidth());
        // Rounded up with a pixel to spare, so laying out at this width does not wrap the widest
        // line: 99.2 gives 101.
        m_natural = qCeil(widest) + 1;
    }
    return m_natural;
}

QSize ParagraphText::sizeHint() const
{
    const int w = naturalWidth();
    return {w, heightForWidth(w)};
}

QSize ParagraphText::minimumSizeHint() const { return {qMin(40, naturalWidth()), qCeil(linePixels())}; }

// Rounds the total, not each line: 3 lines of 22.4 give 68, not 69.
int ParagraphText::heightForWidth(int w) const { return qCeil(lineCountFor(w) * linePixels()); }

void ParagraphText::paintEvent(QPaintEvent *)
{
    if (m_text.isEmpty())
        return;
    QTextLayout layout(m_laid, m_font, this);
    layOut(layout, width());
    const qreal lh = linePixels();
    for (int i = 0; i < layout.lineCount(); ++i) {
        // QTextLine is a handle into the layout, so moving it here affects the draw below. With lh
        // 24, ascent 14 and descent 4, the second line starts at 24 + 3 = 27.
        QTextLine line = layout.lineAt(i);
        // The line's own ascent and descent (a fallback font's included) centred in its box.
        line.setPosition(QPointF(0, i * lh + (lh - line.ascent() - line.descent()) / 2));
    }
    QPainter p(this);
    p.setPen(m_color);
    layout.draw(&p, QPointF(0, 0));
}
