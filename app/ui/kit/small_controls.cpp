/*
 * Holds small self-painted widgets: a progress ring, a split bar with legend, an offline banner, a
 * listen button and a grid that changes its columns with its width. They work independently of
 * each other and take colours from the current palette when they paint, apart from the fixed split
 * colours and those passed in. Right-to-left layouts are mirrored by hand in the painting code,
 * since a QPainter does not follow the layout direction.
 */
#include "ui/kit/small_controls.h"

#include "state/app_state.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVBoxLayout>

// ---------------------------------------------------------------- ProgressRing

ProgressRing::ProgressRing(qreal value, QColor color, int size, qreal stroke, QWidget *child, QWidget *parent)
    : QWidget(parent), m_value(qBound(0.0, value, 1.0)), m_color(color), m_stroke(stroke)
{
    setFixedSize(size, size);
    if (child) {
        auto *l = new QVBoxLayout(this);
        // Margins as wide as the stroke keep the child inside the ring.
        l->setContentsMargins(int(stroke), int(stroke), int(stroke), int(stroke));
        l->addWidget(child, 0, Qt::AlignCenter);
    }
}

void ProgressRing::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QColor t = appPalette().isDark ? QColor::fromRgba(0x1AFFFFFF) : QColor::fromRgba(0x1A0F172A);
    ProgressRingPainter(m_value, m_color, t, m_stroke).paint(p, rect());
}

// ---------------------------------------------------------------- AnswerSplitBar

namespace {
// Indexed like m_counts and m_labels: correct, wrong, new. The three orders have to stay the same.
const QRgb kSplitColors[3] = {0xFF34D399, 0xFFFB7185, 0xFF88CAEC};
}

AnswerSplitBar::AnswerSplitBar(int correct, int wrong, int fresh, QStringList labels, qreal barHeight,
                               qreal labelSize, QWidget *parent)
    : QWidget(parent), m_counts{qMax(0, correct), qMax(0, wrong), qMax(0, fresh)}, m_labels(std::move(labels)),
      m_barH(barHeight), m_labelSize(labelSize)
{
    // The code below reads labels 0 to 2, so a list of any other length is replaced whole by the
    // default texts.
    if (m_labels.size() != 3)
        m_labels = {textFor(QStringLiteral("stat_correct")), textFor(QStringLiteral("stat_wrong")),
            textFor(QStringLiteral("stat_new"))};
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // With nothing to split the bar hides itself; sizeHint and paintEvent treat a total below 1
    // the same way, which also keeps the division by total from meeting a zero.
    if (m_counts[0] + m_counts[1] + m_counts[2] < 1)
        hide();
}

int AnswerSplitBar::segmentCount() const
{
    int n = 0;
    for (int c : m_counts)
        n += c > 0;
    return n;
}

// Gives all three entries, zero counts included, while the bar leaves out empty segments.
QStringList AnswerSplitBar::legendTexts() const
{
    QStringList out;
    for (int i = 0; i < 3; ++i)
        out << m_labels[i] + QLatin1Char(' ') + localizeDigits(m_counts[i]);
    return out;
}

QSize AnswerSplitBar::sizeHint() const
{
    if (m_counts[0] + m_counts[1] + m_counts[2] < 1)
        return QSize(0, 0);
    const QFontMetrics fm(kit::font(m_labelSize, 700));
    // int() drops the fraction, and the extra pixel makes up for it: a bar of 10.5 with text 16
    // high needs 32.5 and gets 33.
    return QSize(240, int(m_barH + 6 + fm.height() + 1));
}

void AnswerSplitBar::paintEvent(QPaintEvent *)
{
    const int total = m_counts[0] + m_counts[1] + m_counts[2];
    if (total < 1)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF bar(0, 0, width(), m_barH);
    QPainterPath clip;
    clip.addRoundedRect(bar, m_barH / 2, m_barH / 2);
    p.save();
    // The segments are plain rectangles; the clip rounds the outer ends of the bar. It has to be
    // undone before the legend, which lies below the bar and would be cut away.
    p.setClipPath(clip);
    qreal pos = 0;
    for (int i = 0; i < 3; ++i) {
        if (m_counts[i] <= 0)
            continue;
        const qreal w = bar.width() * m_counts[i] / total;
        // pos runs in reading order and is mirrored for RTL. Counts 6, 3, 1 on a width of 240 give
        // widths 144, 72, 24, starting at 0, 144, 216, or at 96, 24, 0 in RTL.
        const qreal x = rtl ? bar.width() - pos - w : pos;
        p.fillRect(QRectF(x, 0, w, m_barH), QColor::fromRgba(kSplitColors[i]));
        pos += w;
    }
    p.restore();

    const QFont f = kit::font(m_labelSize, 700);
    const QFontMetrics fm(f);
    p.setFont(f);
    const QStringList texts = legendTexts();
    const qreal y = m_barH + 6;
    for (int i = 0; i < 3; ++i) {
        // Spread across the width: start, centre, end in reading order.
        const qreal itemW = 8 + 5 + fm.horizontalAdvance(texts[i]);
        qreal x = i == 0 ? 0 : i == 1 ? (width() - itemW) / 2 : width() - itemW;
        if (rtl)
            x = width() - x - itemW;
        const qreal dotX = rtl ? x + itemW - 8 : x;
        const qreal textX = rtl ? x : x + 13;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(kSplitColors[i]));
        p.drawEllipse(QRectF(dotX, y + (fm.height() - 8) / 2.0, 8, 8));
        p.setPen(appPalette().textSecondary);
        p.drawText(QRectF(textX, y, itemW - 13, fm.height()), Qt::AlignVCenter | Qt::AlignLeft, texts[i]);
    }
}

// ---------------------------------------------------------------- NeedsInternetBanner

NeedsInternetBanner::NeedsInternetBanner(bool force, QWidget *parent) : QWidget(parent), m_force(force)
{
    const Palette &pal = appPalette();
    auto *outer = new QVBoxLayout(this);
    // The bottom margin is 12 of padding inside the box plus 12 of space under it; paintEvent ends
    // the box 12.5 above the widget's bottom to match.
    outer->setContentsMargins(14, 12, 14, 12 + 12);
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    // An empty widget that only reserves the icon's place in the layout; paintEvent finds it by
    // its object name and draws the icon over its geometry.
    auto *icon = new QWidget(this);
    icon->setFixedSize(20, 20);
    icon->setObjectName(QStringLiteral("icon"));
    auto *text = kit::label(textFor(QStringLiteral("page_needs_internet")), 13, 700, pal.text, this);
    text->setWordWrap(true);
    text->setObjectName(QStringLiteral("text"));
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(text, 1);
    outer->addLayout(row);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    // The banner follows the app state from here on; the call after it sets the first state, as no
    // change may come for a while.
    connect(&readAppState(), &AppState::changed, this, &NeedsInternetBanner::refresh);
    refresh();
}

// A forced banner shows even when online.
void NeedsInternetBanner::refresh() { setVisible(m_force || !kit::isOnline()); }

void NeedsInternetBanner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor w = appPalette().warning;
    // The half pixel puts the 1 px outline on whole pixels, so it stays sharp.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -12.5);
    QPainterPath path;
    path.addRoundedRect(box, 14, 14);
    p.fillPath(path, kit::alpha(w, 0.12));
    p.strokePath(path, QPen(kit::alpha(w, 0.6), 1));
    if (auto *icon = findChild<QWidget *>(QStringLiteral("icon")))
        kit::paintIcon(p, QRectF(icon->geometry()), QStringLiteral("cloud_off"), w);
}

// ---------------------------------------------------------------- ListenButton

ListenButton::ListenButton(QString text, bool small, QWidget *parent)
    : QWidget(parent), m_text(std::move(text)), m_small(small)
{
    const int side = small ? 32 : 36;
    setFixedSize(side, side);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setToolTip(textFor(QStringLiteral("pet_lesson_listen")));
    setAccessibleName(toolTip());
}

void ListenButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor a = appPalette().accent;
    p.setPen(Qt::NoPen);
    p.setBrush(kit::alpha(a, underMouse() ? 0.2 : 0.12));
    p.drawEllipse(rect());
    const qreal is = m_small ? 15 : 17;
    QRectF ir(0, 0, is, is);
    ir.moveCenter(QRectF(rect()).center());
    if (layoutDirection() == Qt::RightToLeft) {
        // The speaker faces the reading direction.
        p.translate(width(), 0);
        p.scale(-1, 1);
    }
    kit::paintIcon(p, ir, QStringLiteral("volume"), a);
}

// Speaks only if the release is still on the button; keyPressEvent gives Space and Return the same
// effect and passes other keys on.
void ListenButton::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        kit::speak(m_text);
}

void ListenButton::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return)
        kit::speak(m_text);
    else
        QWidget::keyPressEvent(e);
}

// ---------------------------------------------------------------- TileGrid

TileGrid::TileGrid(QList<QWidget *> tiles, int narrowColumns, int wideColumns, int spacing, QWidget *parent)
    : QWidget(parent), m_tiles(std::move(tiles)), m_narrow(qMax(1, narrowColumns)), m_wide(qMax(1, wideColumns))
{
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(spacing);
    for (QWidget *t : m_tiles)
        t->setParent(this);
    // Places the tiles at once, before any resize has told the real width.
    relayout(m_narrow);
}

// Picks the column count for a width, at least 1. With narrow 2 and wide 4, a width of 900 gives
// 4, 600 gives 3 and 400 gives 2; a wide count below 3 also caps the middle range.
int TileGrid::columnsFor(qreal width, int narrowColumns, int wideColumns)
{
    if (width >= 860)
        return qMax(1, wideColumns);
    if (width >= 560)
        return qMax(1, qMin(wideColumns, 3));
    return qMax(1, narrowColumns);
}

void TileGrid::relayout(int columns)
{
    // Resizes within one range change nothing, so dragging a window edge does not rebuild the grid
    // each time.
    if (columns == m_columns)
        return;
    m_columns = columns;
    for (QWidget *t : m_tiles)
        m_grid->removeWidget(t);
    // QGridLayout keeps its old columns when widgets leave. Going from 4 to 2, columns 2 and 3
    // would still stretch and take up half the width while empty.
    for (int c = 0; c < m_grid->columnCount(); ++c)
        m_grid->setColumnStretch(c, 0);
    // Fills row by row: with 3 columns, tile 5 goes to row 1, column 2. removeWidget above only
    // took the tiles out of the layout, so they are the same widgets as before.
    for (int i = 0; i < m_tiles.size(); ++i)
        m_grid->addWidget(m_tiles[i], i / columns, i % columns);
    // Equal cells, the empty ones of the last row included.
    for (int c = 0; c < columns; ++c)
        m_grid->setColumnStretch(c, 1);
}

void TileGrid::resizeEvent(QResizeEvent *e)
{
    relayout(columnsFor(width(), m_narrow, m_wide));
    QWidget::resizeEvent(e);
}
