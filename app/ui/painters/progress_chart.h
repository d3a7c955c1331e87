#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QPainter;
struct Palette;

// The line chart of points per period: a value axis of three gridlines ending on a multiple of
// 5, a shaded line, x labels that thin themselves out, a dot on the last point and, for a
// selected point, a vertical marker and a dot. Always left to right.
class ProgressChartPainter {
public:
    using Values = std::shared_ptr<const QList<qreal>>;
    ProgressChartPainter(Values values, QStringList labels, std::function<QString(int)> axisLabel,
        std::optional<int> selected, QColor labelColour, QColor gridColour, QColor lineColour, QColor dotRingColour);
    void paint(QPainter &p, const QRectF &rect) const;
    // Another list object (equal or not) or another selection redraws.
    bool shouldRepaint(const ProgressChartPainter &previous) const;

    // The grid colour of a palette.
    static QColor gridColourFor(const Palette &palette);
    // The axis maximum: the largest value, at least 1, rounded up to a multiple of 5 (at least 5).
    static int axisTop(const QList<qreal> &values);
    // The indices whose x label is drawn for n points and a label list of labelCount entries.
    static QList<int> labelIndices(int n, int labelCount);
    static qreal xAt(int i, int n, qreal width);
    static qreal yAt(qreal v, int top, qreal height);
    // The point nearest to a pointer at x = px; none for fewer than 2 points.
    static std::optional<int> pickIndex(qreal px, qreal width, int n);

private:
    Values m_values;
    QStringList m_labels;
    std::function<QString(int)> m_axisLabel;
    std::optional<int> m_selected;
    QColor m_labelColour, m_gridColour, m_lineColour, m_dotRingColour;
};

// The chart control: 150 high and as wide as it is given (nothing at all for no values), with the
// touch gestures: a press and each drag move pick the nearest point, the end of a drag clears the
// pick at once, and a tap's pick is cleared by a timer the chart owns (2 s; later taps do not
// postpone it). A picked point shows a tooltip with tooltipText of its index.
class ProgressChart : public QWidget {
    Q_OBJECT
public:
    using Values = ProgressChartPainter::Values;
    static constexpr int kHeight = 150;
    static constexpr int kTooltipRoom = 120;

    ProgressChart(Values values, QStringList labels, std::function<QString(int)> axisLabel,
        std::function<QString(int)> tooltipText, QWidget *parent = nullptr);
    ProgressChart(QList<qreal> values, QStringList labels, std::function<QString(int)> axisLabel,
        std::function<QString(int)> tooltipText, QWidget *parent = nullptr);

    // Redraws only for a different list object.
    void setValues(Values values);
    Values values() const { return m_values; }
    std::optional<int> selected() const { return m_selected; }
    // How long a tap's pick stays (2,000 ms unless told).
    void setTapClearMs(int ms) { m_tapClearMs = ms; }
    int tapClearMs() const { return m_tapClearMs; }

    // The tooltip's left edge for a pick of n points in a chart width wide: its share of the
    // width, kept within 0 … width − 120 (0 when narrower than 120).
    static qreal tooltipLeft(int selected, int n, qreal width);
    // The tooltip box as drawn; empty when nothing is picked.
    QRectF tooltipRect() const;
    QString tooltipTextShown() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    void applySize();
    void pickAt(qreal x);
    void setSelected(std::optional<int> index);
    ProgressChartPainter painter() const;
    int count() const { return m_values ? int(m_values->size()) : 0; }

    Values m_values;
    QStringList m_labels;
    std::function<QString(int)> m_axisLabel, m_tooltipText;
    std::optional<int> m_selected;
    int m_tapClearMs = 2000;
    bool m_pressed = false, m_dragging = false;
    QPointF m_pressPos;
};
