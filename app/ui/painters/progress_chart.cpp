/*
 * Draws a line chart of a series of numbers with a shaded area, gridlines and x labels, and lets
 * the user pick a point by tap or drag. The painter holds the geometry: static functions turn
 * indices and values into positions and back, and painting and picking share the same insets. The
 * widget keeps the values, the selection and the gesture state, builds a painter for each paint
 * event and draws the tooltip on top of it. A mouse position becomes an index, the index becomes
 * the selection, and a changed selection asks for a repaint. An empty series draws nothing and
 * takes no room.
 */
#include "ui/painters/progress_chart.h"

#include "ui/kit/kit_style.h"
#include "ui/theme/palette.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {
constexpr qreal kChartSide = 8; // plot inset left and right
constexpr qreal kChartTop = 16; // plot top
constexpr qreal kChartLabels = 22; // room for the x labels below the plot

qreal chartPlotHeight(qreal h)
{
    return h - kChartTop - kChartLabels;
}
} // namespace

// A null list is swapped for an empty one, so paint can dereference m_values without a check.
ProgressChartPainter::ProgressChartPainter(Values values, QStringList labels, std::function<QString(int)> axisLabel,
    std::optional<int> selected, QColor labelColour, QColor gridColour, QColor lineColour, QColor dotRingColour)
    : m_values(values ? std::move(values) : std::make_shared<const QList<qreal>>())
    , m_labels(std::move(labels))
    , m_axisLabel(std::move(axisLabel))
    , m_selected(selected)
    , m_labelColour(labelColour)
    , m_gridColour(gridColour)
    , m_lineColour(lineColour)
    , m_dotRingColour(dotRingColour)
{ }

// The lists are compared by pointer, not by content: a new list with equal numbers counts as a
// change, and no numbers are walked.
bool ProgressChartPainter::shouldRepaint(const ProgressChartPainter &previous) const
{
    return previous.m_selected != m_selected || previous.m_values != m_values;
}

// fromRgba keeps the alpha in the top byte, so the grid is a faint tint: white at 18/255 on dark,
// a dark blue at 24/255 on light.
QColor ProgressChartPainter::gridColourFor(const Palette &palette)
{
    return palette.isDark ? QColor::fromRgba(0x12FFFFFF) : QColor::fromRgba(0x180F172A);
}

// Rounds the largest finite value up to a multiple of 5, and never below 5: 12 gives 15, 10 stays
// 10, an empty list gives 5. The result is never zero, so yAt can divide by it.
int ProgressChartPainter::axisTop(const QList<qreal> &values)
{
    qreal m = 1;
    for (qreal v : values)
        if (std::isfinite(v))
            m = std::max(m, v);
    return std::max(5, int(std::ceil(m / 5)) * 5);
}

// From 8 points on, labels are thinned to every k-th index, and the last point is kept as well: n
// = 20 gives k = 4 and 0, 4, 8, 12, 16, 19. Indices without a label are left out, so the caller
// can index its labels with each result.
QList<int> ProgressChartPainter::labelIndices(int n, int labelCount)
{
    QList<int> out;
    const int k = n >= 8 ? int(std::ceil(n / 6.0)) : 1;
    for (int i = 0; i < n; ++i)
        if ((i % k == 0 || i == n - 1) && i < labelCount)
            out << i;
    return out;
}

// Spreads n points evenly between the insets: at width 316 with 4 points, index 1 lies at 8 + 300
// / 3 = 108. A single point sits in the middle, which also avoids dividing by n - 1 = 0.
qreal ProgressChartPainter::xAt(int i, int n, qreal width)
{
    const qreal pw = width - 2 * kChartSide;
    return n <= 1 ? kChartSide + pw / 2 : kChartSide + i * pw / (n - 1);
}

// y grows downwards, so 0 lands on the plot's bottom and top on its upper edge: at height 138, 5
// of 10 gives 16 + 100 - 50 = 66.
qreal ProgressChartPainter::yAt(qreal v, int top, qreal height)
{
    const qreal ph = chartPlotHeight(height);
    return kChartTop + ph - v / top * ph;
}

std::optional<int> ProgressChartPainter::pickIndex(qreal px, qreal width, int n)
{
    if (n < 2 || width <= 2 * kChartSide)
        return std::nullopt;
    const qreal f = (px - kChartSide) / (width - 2 * kChartSide) * (n - 1);
    return int(std::clamp<qreal>(std::round(f), 0, n - 1));
}

void ProgressChartPainter::paint(QPainter &p, const QRectF &rect) const
{
    const QList<qreal> &values = *m_values;
    const int n = int(values.size());
    if (n == 0)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(rect.topLeft());
    // In a right-to-left layout Qt would swap AlignRight and AlignLeft and move the axis labels to
    // the other side.
    p.setLayoutDirection(Qt::LeftToRight);
    const qreal w = rect.width(), h = rect.height();
    const qreal ph = chartPlotHeight(h), bottom = kChartTop + ph;
    const int top = axisTop(values);
    const QFont small = kit::font(9);
    p.setFont(small);
    const QFontMetricsF fm(small);

    // Gridlines with their axis labels just above them, ending at the right inset.
    for (qreal fraction : { 0.0, 0.5, 1.0 }) {
        const qreal y = (1 - fraction) * ph + kChartTop;
        p.setPen(QPen(m_gridColour, 1));
        p.drawLine(QPointF(kChartSide, y), QPointF(w - kChartSide, y));
        if (m_axisLabel) {
            p.setPen(m_labelColour);
            p.drawText(QRectF(0, y - 12, w - kChartSide, fm.height()), Qt::AlignRight | Qt::AlignTop,
                m_axisLabel(int(std::lround(fraction * top))));
        }
    }

    auto point = [&](int i) {
        // A value that is not finite is drawn as zero rather than skipped, so the other points
        // keep their indices and places.
        const qreal v = std::isfinite(values[i]) ? values[i] : 0;
        return QPointF(xAt(i, n, w), yAt(v, top, h));
    };
    QPainterPath line(point(0));
    for (int i = 1; i < n; ++i)
        line.lineTo(point(i));
    QPainterPath area = line;
    area.lineTo(xAt(n - 1, n, w), bottom);
    area.lineTo(xAt(0, n, w), bottom);
    area.closeSubpath();
    // The shade spans the whole plot, not the height of the data, so a low line starts in an
    // already faded part.
    QLinearGradient shade(0, kChartTop, 0, bottom);
    shade.setColorAt(0, kit::alpha(m_lineColour, 0.22));
    shade.setColorAt(1, kit::alpha(m_lineColour, 0));
    // The area's only slanted edge lies under the line, so it needs no anti-aliasing (a fifth of
    // the cost of the fill).
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillPath(area, shade);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPen pen(m_lineColour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (m_lineColour.alpha() == 255) {
        // Segment by segment: an opaque line's round ends make the round joins, and the short
        // strokes rasterise several times faster than one long one (the drag redraws every frame).
        for (int i = 1; i < line.elementCount(); ++i) {
            QPainterPath segment(QPointF(line.elementAt(i - 1)));
            segment.lineTo(QPointF(line.elementAt(i)));
            p.strokePath(segment, pen);
        }
    } else {
        // A translucent line must be one stroke: separate segments would overlap at their round
        // ends and show darker spots there.
        p.strokePath(line, pen);
    }

    p.setPen(m_labelColour);
    for (int i : labelIndices(n, int(m_labels.size()))) {
        // Centred under its point, but kept inside the chart: the first and last would hang over.
        const qreal tw = fm.horizontalAdvance(m_labels[i]) + 2;
        // qMax keeps the upper bound from falling below 0 when a label is wider than the chart,
        // since std::clamp needs ordered bounds.
        const qreal left = std::clamp(xAt(i, n, w) - tw / 2, 0.0, qMax(0.0, w - tw));
        p.drawText(QRectF(left, h - 14, tw, fm.height()), Qt::AlignHCenter | Qt::AlignTop, m_labels[i]);
    }

    auto dot = [&](QPointF c) {
        p.setPen(Qt::NoPen);
        p.setBrush(m_dotRingColour);
        p.drawEllipse(c, 5, 5);
        p.setBrush(m_lineColour);
        p.drawEllipse(c, 3.2, 3.2);
    };
    dot(point(n - 1));
    // The guide line is drawn before the dot so that the dot's ring covers it.
    if (m_selected && *m_selected >= 0 && *m_selected < n) {
        const qreal x = xAt(*m_selected, n, w);
        p.setPen(QPen(m_gridColour, 1));
        p.drawLine(QPointF(x, kChartTop), QPointF(x, bottom));
        dot(point(*m_selected));
    }
    p.restore();
}

// ---------------------------------------------------------------- ProgressChart

ProgressChart::ProgressChart(Values values, QStringList labels, std::function<QString(int)> axisLabel,
    std::function<QString(int)> tooltipText, QWidget *parent)
    : QWidget(parent)
    , m_values(values ? std::move(values) : std::make_shared<const QList<qreal>>())
    , m_labels(std::move(labels))
    , m_axisLabel(std::move(axisLabel))
    , m_tooltipText(std::move(tooltipText))
{
    // The timeline reads left to right in every language.
    setLayoutDirection(Qt::LeftToRight);
    applySize();
}

ProgressChart::ProgressChart(QList<qreal> values, QStringList labels, std::function<QString(int)> axisLabel,
    std::function<QString(int)> tooltipText, QWidget *parent)
    : ProgressChart(std::make_shared<const QList<qreal>>(std::move(values)), std::move(labels), std::move(axisLabel),
        std::move(tooltipText), parent)
{ }

// setFixedSize(0, 0) pins both minimum and maximum, so both have to be set again once there are
// values.
void ProgressChart::applySize()
{
    if (count() == 0) {
        setFixedSize(0, 0);
    } else {
        setMinimumSize(0, kHeight);
        setMaximumSize(QWIDGETSIZE_MAX, kHeight);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    updateGeometry();
}

void ProgressChart::setValues(Values values)
{
    if (!values)
        values = std::make_shared<const QList<qreal>>();
    const bool again = values != m_values;
    // Has to be read before m_values is replaced, as count() then speaks of the new list.
    const bool wasEmpty = count() == 0;
    m_values = std::move(values);
    // A selection still in range is kept by index and now points at the new value there.
    if (m_selected && *m_selected >= count())
        m_selected.reset();
    if (wasEmpty != (count() == 0))
        applySize();
    if (again)
        update();
}

QSize ProgressChart::sizeHint() const
{
    return count() == 0 ? QSize(0, 0) : QSize(320, kHeight);
}

QSize ProgressChart::minimumSizeHint() const
{
    return count() == 0 ? QSize(0, 0) : QSize(0, kHeight);
}

// The palette is read on each call, so the next paint uses the current theme's colours.
ProgressChartPainter ProgressChart::painter() const
{
    const Palette &pal = appPalette();
    return ProgressChartPainter(m_values, m_labels, m_axisLabel, m_selected, pal.textMuted,
        ProgressChartPainter::gridColourFor(pal), pal.accent, pal.surface);
}

// Places the box's left edge at the point's share of the full width, then holds it back so that
// kTooltipRoom stays free on its right. Index 2 of 5 at width 320 asks for 160 before that limit.
qreal ProgressChart::tooltipLeft(int selected, int n, qreal width)
{
    const qreal f = n <= 1 ? 0.5 : qreal(selected) / (n - 1);
    return std::clamp<qreal>(f * width, 0, std::max<qreal>(0, width - kTooltipRoom));
}

QString ProgressChart::tooltipTextShown() const
{
    return m_selected && m_tooltipText ? m_tooltipText(*m_selected) : QString();
}

// The extra 18 and 10 are the padding on both sides, matching the 9 and 5 that paintEvent takes
// off again for the text.
QRectF ProgressChart::tooltipRect() const
{
    if (!m_selected)
        return {};
    const QFontMetricsF fm(kit::font(11, 800));
    const QSizeF text(fm.horizontalAdvance(tooltipTextShown()), fm.height());
    // A widget cannot draw above itself, so the box sits at the chart's top edge.
    return QRectF(tooltipLeft(*m_selected, count(), width()), 0, text.width() + 18, text.height() + 10);
}

void ProgressChart::paintEvent(QPaintEvent *)
{
    if (count() == 0)
        return;
    QPainter p(this);
    painter().paint(p, QRectF(rect()));
    if (!m_selected)
        return;
    const Palette &pal = appPalette();
    // Half a pixel in, the 1-pixel border falls on whole pixels and stays inside the rectangle.
    const QRectF box = tooltipRect().adjusted(0.5, 0.5, -0.5, -0.5);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(pal.border, 1));
    p.setBrush(pal.background);
    p.drawRoundedRect(box, 9, 9);
    p.setFont(kit::font(11, 800));
    p.setPen(pal.accent);
    p.drawText(box.adjusted(9, 5, -9, -5), Qt::AlignLeft | Qt::AlignVCenter, tooltipTextShown());
}

void ProgressChart::setSelected(std::optional<int> index)
{
    // A drag calls this on every move, and most neighbouring positions pick the same point, so an
    // unchanged index costs no repaint.
    if (index == m_selected)
        return;
    m_selected = index;
    update();
}

// When there is nothing to pick from, as with fewer than two points, the current selection stays
// as it is.
void ProgressChart::pickAt(qreal x)
{
    if (const std::optional<int> i = ProgressChartPainter::pickIndex(x, width(), count()))
        setSelected(i);
}

void ProgressChart::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_dragging = false;
    m_pressPos = e->position();
    pickAt(e->position().x());
}

void ProgressChart::mouseMoveEvent(QMouseEvent *e)
{
    if (!m_pressed)
        return;
    // Three pixels sideways turn a press into a drag, and it remains one until release even if the
    // pointer returns. Picking follows smaller moves too; the flag only decides how release
    // clears.
    if (!m_dragging && std::abs(e->position().x() - m_pressPos.x()) >= 3)
        m_dragging = true;
    pickAt(e->position().x());
}

void ProgressChart::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    // A drag clears its selection at once on release, while a tap leaves it readable until the
    // timer fires.
    if (m_dragging) {
        m_dragging = false;
        setSelected(std::nullopt);
        return;
    }
    // Each tap starts its own clear; it clears whatever is picked when it fires, and dies with
    // the chart.
    QTimer::singleShot(m_tapClearMs, this, [this] { setSelected(std::nullopt); });
}
