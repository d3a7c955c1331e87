/*
 * Tests the chart on two levels: the painter's static geometry and the pixels it leaves in an
 * image, then the widget under mouse events and its timer. The geometry tables come first, and the
 * later tests build on their numbers: at width 416 the plot is 400 wide, so five points sit at 8,
 * 108, 208, 308 and 408. Gestures go through the three helpers and are read back from selected()
 * and the tooltip. The tap's clearing time is made long where the timer must not interfere and
 * short where its clearing is awaited.
 */
#include "painter_support.h"
#include "support/qv_test.h"
#include "ui/painters/progress_chart.h"
#include "ui/theme/palette.h"

#include <QTest>
#include <QVBoxLayout>

// The progress line chart: its axis and labels, where points sit, the pick by pointer, the
// tooltip's place and the gestures with the chart's own clearing timer.
class ProgressChartTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest finds this slot by its name and runs it after each test function and data row, also
    // after a failed one.
    void cleanup();
    void axisTop_data();
    void axisTop();
    void gridlineLabels();
    void labelIndices_data();
    void labelIndices();
    void positions();
    void pickIndex_data();
    void pickIndex();
    void tooltipLeft_data();
    void tooltipLeft();
    void drawsTheLineAndDots();
    void allZerosLieOnTheBottomLine();
    void pressDragAndRelease();
    void tapClearsAfterItsOwnTimer();
    void tapTapClearsWithTheFirstTimer();
    void singlePointNeverSelects();
    void tapOnTheRightEdgePlacesTheTooltip();
    void emptyTakesNoSpace();
    void repaintByListIdentity();
    void staysLeftToRight();
};

namespace {
using Values = ProgressChart::Values;

// Returns a window without a parent, so the caller owns it; the tests put it in a unique_ptr. The
// labels are counted from the values before these are moved into the chart.
ProgressChart *makeChart(QList<qreal> values, int width = 400)
{
    QStringList labels;
    for (int i = 0; i < values.size(); ++i)
        labels << QStringLiteral("d%1").arg(i);
    auto *chart = new ProgressChart(
        std::move(values), labels, [](int v) { return QString::number(v); },
        [](int i) { return QStringLiteral("point %1").arg(i); });
    chart->resize(width, ProgressChart::kHeight);
    chart->show();
    return chart;
}

// The height is fixed at 60 because the pick goes by x alone: pickIndex takes no y. A fraction in
// x is cut off here, while moveTo keeps it.
void press(QWidget *w, qreal x)
{
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(int(x), 60));
}
void release(QWidget *w, qreal x)
{
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(int(x), 60));
}
// A drag as Qt reports it: no button caused the event, but the left one is held. sendEvent
// delivers it before returning, so the selection can be read at once.
void moveTo(QWidget *w, qreal x)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(x, 60), w->mapToGlobal(QPointF(x, 60)), Qt::NoButton, Qt::LeftButton,
        Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
}
} // namespace

void ProgressChartTest::cleanup()
{
    setThemeBrightness(ThemeBrightness::dark);
}

// The top is the maximum rounded up to a multiple of 5 and is at least 5: 7 gives 10, 10 stays 10
// and 10.5 gives 15. Zeros and negative values still get 5, so the scale has a height.
void ProgressChartTest::axisTop_data()
{
    QTest::addColumn<QList<qreal>>("values");
    QTest::addColumn<int>("top");
    QTest::newRow("max 0") << QList<qreal> { 0, 0, 0 } << 5;
    QTest::newRow("max 0.4") << QList<qreal> { 0.4 } << 5;
    QTest::newRow("max 5") << QList<qreal> { 5, 2 } << 5;
    QTest::newRow("max 7") << QList<qreal> { 1, 7, 3 } << 10;
    QTest::newRow("max 10") << QList<qreal> { 10, 2 } << 10;
    QTest::newRow("max 10.5") << QList<qreal> { 10.5 } << 15;
    QTest::newRow("max 123") << QList<qreal> { 4, 123 } << 125;
    QTest::newRow("negative values") << QList<qreal> { -8, -2 } << 5;
}

void ProgressChartTest::axisTop()
{
    QFETCH(QList<qreal>, values);
    QFETCH(int, top);
    QCOMPARE(ProgressChartPainter::axisTop(values), top);
}

void ProgressChartTest::gridlineLabels()
{
    // The labels ask for 0, half the top and the top, rounded.
    for (const auto &[values, expected] : { std::pair<QList<qreal>, QList<int>> { { 1, 7 }, { 0, 5, 10 } },
             { { 10 }, { 0, 5, 10 } }, { { 0 }, { 0, 3, 5 } }, { { 14 }, { 0, 8, 15 } } }) {
        // Collects what the painter asks for while it paints, so the comparison has to follow the
        // render. It also fixes the order, bottom to top, and that a label is asked for once.
        // Halves round up: a top of 5 asks for 3 and one of 15 for 8.
        QList<int> asked;
        const ProgressChartPainter painter(
            std::make_shared<const QList<qreal>>(values), {},
            [&](int v) {
                asked << v;
                return QString::number(v);
            },
            std::nullopt, Qt::gray, Qt::gray, Qt::blue, Qt::white);
        paintertest::render(painter, QSizeF(300, 150));
        QCOMPARE(asked, expected);
    }
}

// Up to seven points are all labelled. Beyond that the expected steps fit n / 6 rounded up: 8
// gives 2, 13 gives 3, 60 gives 10. The last point is added where the step misses it, as 11 after
// 10, and is not doubled where the step lands on it, as 12 for 13 points.
void ProgressChartTest::labelIndices_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("labels");
    QTest::addColumn<QList<int>>("indices");
    QTest::newRow("12 points: every second and the last") << 12 << 12 << QList<int> { 0, 2, 4, 6, 8, 10, 11 };
    QTest::newRow("7 points: all") << 7 << 7 << QList<int> { 0, 1, 2, 3, 4, 5, 6 };
    QTest::newRow("8 points: k 2") << 8 << 8 << QList<int> { 0, 2, 4, 6, 7 };
    QTest::newRow("13 points: k 3") << 13 << 13 << QList<int> { 0, 3, 6, 9, 12 };
    QTest::newRow("60 points: k 10") << 60 << 60 << QList<int> { 0, 10, 20, 30, 40, 50, 59 };
    // An index without a label is left out, the last point's too: the step stays 2 as for 12
    // points, but just 0, 2 and 4 are below 5.
    QTest::newRow("fewer labels than points") << 12 << 5 << QList<int> { 0, 2, 4 };
    QTest::newRow("no labels") << 5 << 0 << QList<int> {};
    QTest::newRow("one point") << 1 << 1 << QList<int> { 0 };
}

void ProgressChartTest::labelIndices()
{
    QFETCH(int, n);
    QFETCH(int, labels);
    QFETCH(QList<int>, indices);
    QCOMPARE(ProgressChartPainter::labelIndices(n, labels), indices);
}

void ProgressChartTest::positions()
{
    // Plot from x 8 to W − 8, y 16 to H − 22.
    QCOMPARE(ProgressChartPainter::xAt(0, 5, 416), 8.0);
    QCOMPARE(ProgressChartPainter::xAt(4, 5, 416), 408.0);
    // Five points have four gaps: 8 + 400 / 4 = 108.
    QCOMPARE(ProgressChartPainter::xAt(1, 5, 416), 108.0);
    QCOMPARE(ProgressChartPainter::xAt(0, 1, 416), 208.0); // a single point in the middle
    QCOMPARE(ProgressChartPainter::yAt(0, 10, 150), 128.0);
    QCOMPARE(ProgressChartPainter::yAt(10, 10, 150), 16.0);
    // Larger values lie higher, so y falls: half of the 112 px plot above 128 is 128 − 56 = 72.
    QCOMPARE(ProgressChartPainter::yAt(5, 10, 150), 72.0);
}

void ProgressChartTest::pickIndex_data()
{
    QTest::addColumn<qreal>("x");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("index"); // -1: none
    // W 416: points of 5 every 100 from 8.
    QTest::newRow("left edge") << 0.0 << 5 << 0;
    // The nearest point wins: 57 is 49 from point 0 and 51 from point 1, and at 59 it is the other
    // way round.
    QTest::newRow("just before half way") << 57.0 << 5 << 0;
    QTest::newRow("just after half way") << 59.0 << 5 << 1;
    QTest::newRow("on point 3") << 308.0 << 5 << 3;
    QTest::newRow("right edge") << 416.0 << 5 << 4;
    QTest::newRow("beyond the right") << 900.0 << 5 << 4;
    QTest::newRow("beyond the left") << -50.0 << 5 << 0;
    // Two points sit at 8 and 408, so the change comes at 208 and 250 belongs to the second.
    QTest::newRow("two points") << 250.0 << 2 << 1;
    // The pointer is exactly on the point, yet nothing is picked: it takes two points for a pick.
    QTest::newRow("one point: none") << 208.0 << 1 << -1;
    QTest::newRow("no points: none") << 208.0 << 0 << -1;
}

void ProgressChartTest::pickIndex()
{
    QFETCH(qreal, x);
    QFETCH(int, n);
    QFETCH(int, index);
    const std::optional<int> got = ProgressChartPainter::pickIndex(x, 416, n);
    // No index is negative, so −1 can stand for no pick in the table.
    QCOMPARE(got.value_or(-1), index);
}

// The left edge is the point's share of the whole width, not of the plot, held between 0 and W −
// 120. Point 3 of 5 would start at 3 / 4 × 400 = 300 and is held at 280.
void ProgressChartTest::tooltipLeft_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("n");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<qreal>("left");
    QTest::newRow("first") << 0 << 5 << 400.0 << 0.0;
    QTest::newRow("middle") << 2 << 5 << 400.0 << 200.0;
    QTest::newRow("last at W - 120") << 4 << 5 << 400.0 << 280.0;
    QTest::newRow("near the end held at W - 120") << 3 << 5 << 400.0 << 280.0;
    // One point has no gaps to divide by, so it gets half the width.
    QTest::newRow("single point: half way") << 0 << 1 << 400.0 << 200.0;
    // W − 120 is −20 here, so the lower bound of 0 has to win over the upper one.
    QTest::newRow("narrower than 120: at 0") << 4 << 5 << 100.0 << 0.0;
}

void ProgressChartTest::tooltipLeft()
{
    QFETCH(int, selected);
    QFETCH(int, n);
    QFETCH(qreal, width);
    QFETCH(qreal, left);
    QCOMPARE(ProgressChart::tooltipLeft(selected, n, width), left);
}

void ProgressChartTest::drawsTheLineAndDots()
{
    const QColor line(0x3B82F6), ring(0xFFFFFF);
    const QList<qreal> values = { 2, 4, 6, 8, 10 };
    ProgressChartPainter painter(
        std::make_shared<const QList<qreal>>(values), {}, {}, 1, Qt::gray, Qt::darkGray, line, ring);
    const QImage img = paintertest::render(painter, QSizeF(416, 150), 2);
    // The last point (408, 16) has the dot: the line colour inside radius 3.2, the ring to 5.
    QV_COLOUR_NEAR(paintertest::at(img, 408, 16), line, 4);
    // 4.1 is half way between the radii 3.2 and 5, as far as possible from both edges of the ring.
    QV_COLOUR_NEAR(paintertest::at(img, 408, 16 + 4.1), ring, 10);
    // The selected point 1 at (108, 128 − 0.4 × 112) has the same dot, over the vertical marker.
    QV_COLOUR_NEAR(paintertest::at(img, 108, 83.2), line, 4);
    QV_COLOUR_NEAR(paintertest::at(img, 108, 83.2 - 4.1), ring, 10);
    // At y 20 the marker is alone: the line passes point 1 at 83.2 and the top gridline is at 16.
    // The same height at x 158, between two points, must be empty.
    QVERIFY(paintertest::at(img, 108, 20).alpha() > 0);
    QCOMPARE(paintertest::at(img, 158, 20).alpha(), 0);
    // Under the line the area is shaded, faint towards the bottom.
    const QColor shade = paintertest::at(img, 358, 60);
    // Half way between points 3 and 4 the line is at value 9, y 27.2, and the middle gridline is
    // at 72, so y 60 shows the shading and nothing else.
    QVERIFY(shade.alpha() > 20 && shade.alpha() < 80);
}

void ProgressChartTest::allZerosLieOnTheBottomLine()
{
    const QColor line(0x3B82F6);
    // A maximum of 0 still has an axis top of 5, so the three values are drawn at y 128.
    ProgressChartPainter painter(std::make_shared<const QList<qreal>>(QList<qreal> { 0, 0, 0 }), {}, {}, std::nullopt,
        Qt::gray, Qt::darkGray, line, Qt::white);
    const QImage img = paintertest::render(painter, QSizeF(416, 150), 2);
    // The bottom gridline is y 128: the line covers it between the points.
    QV_COLOUR_NEAR(paintertest::at(img, 100, 128), line, 30);
    // Six pixels above the line nothing is drawn, as an area between zero and zero has no height.
    QCOMPARE(paintertest::at(img, 100, 122).alpha(), 0);
}

void ProgressChartTest::pressDragAndRelease()
{
    std::unique_ptr<ProgressChart> chart(makeChart({ 1, 2, 3, 4, 5 }, 416));
    // Far longer than the test runs, so the clearing seen after the release comes from the drag's
    // end and not from the timer.
    chart->setTapClearMs(60000);
    press(chart.get(), 108);
    QCOMPARE(chart->selected(), std::optional<int>(1));
    moveTo(chart.get(), 308);
    QCOMPARE(chart->selected(), std::optional<int>(3));
    // Between points 3 and 4, but 8 from the last and 92 from the other.
    moveTo(chart.get(), 400);
    QCOMPARE(chart->selected(), std::optional<int>(4));
    QCOMPARE(chart->tooltipTextShown(), QStringLiteral("point 4"));
    // The end of a drag clears at once.
    release(chart.get(), 400);
    QCOMPARE(chart->selected(), std::nullopt);
    QVERIFY(chart->tooltipRect().isEmpty());
}

void ProgressChartTest::tapClearsAfterItsOwnTimer()
{
    std::unique_ptr<ProgressChart> chart(makeChart({ 1, 2, 3, 4, 5 }, 416));
    // Checks the default before the next line shortens it.
    QCOMPARE(chart->tapClearMs(), 2000);
    chart->setTapClearMs(30);
    press(chart.get(), 208);
    release(chart.get(), 208);
    // A release where the press was is a tap, so the pick outlives it until the timer fires.
    QCOMPARE(chart->selected(), std::optional<int>(2));
    QTRY_COMPARE_WITH_TIMEOUT(chart->selected(), std::nullopt, 2000);
}

void ProgressChartTest::tapTapClearsWithTheFirstTimer()
{
    // Tap, release, tap another point before the first clear: the first tap's timer clears the
    // second pick (the second tap's timer is made too long to fire here).
    std::unique_ptr<ProgressChart> chart(makeChart({ 1, 2, 3, 4, 5 }, 416));
    chart->setTapClearMs(100);
    press(chart.get(), 8);
    release(chart.get(), 8);
    QCOMPARE(chart->selected(), std::optional<int>(0));
    // Applies to the taps that follow: the timer already started by the first tap keeps its 100.
    chart->setTapClearMs(60000);
    press(chart.get(), 308);
    release(chart.get(), 308);
    QCOMPARE(chart->selected(), std::optional<int>(3));
    QTRY_COMPARE_WITH_TIMEOUT(chart->selected(), std::nullopt, 3000);
}

void ProgressChartTest::singlePointNeverSelects()
{
    std::unique_ptr<ProgressChart> chart(makeChart({ 7 }, 416));
    // Pressed right on the single point, then dragged, so neither gesture may pick it.
    press(chart.get(), 208);
    moveTo(chart.get(), 300);
    release(chart.get(), 300);
    QCOMPARE(chart->selected(), std::nullopt);
    QVERIFY(chart->tooltipRect().isEmpty());
}

void ProgressChartTest::tapOnTheRightEdgePlacesTheTooltip()
{
    std::unique_ptr<ProgressChart> chart(makeChart({ 1, 2, 3, 4, 5, 6 }, 400));
    chart->setTapClearMs(60000);
    // Six points over a plot from 8 to 392 put the last at 392; 399 is beyond it and still picks
    // it.
    press(chart.get(), 399);
    release(chart.get(), 399);
    QCOMPARE(chart->selected(), std::optional<int>(5));
    // The last point's share is the full 400, held at W − 120 = 280.
    QCOMPARE(chart->tooltipRect().left(), 400.0 - 120);
    QCOMPARE(chart->tooltipTextShown(), QStringLiteral("point 5"));
    const QImage img = chart->grab().toImage();
    // Three pixels in from the tooltip's left edge, at half its height, its background is expected
    // and not the chart behind it.
    QV_COLOUR_NEAR(img.pixelColor(int(chart->tooltipRect().left()) + 3, int(chart->tooltipRect().center().y())),
        appPalette().background, 4);
}

void ProgressChartTest::emptyTakesNoSpace()
{
    QWidget host;
    auto *col = new QVBoxLayout(&host);
    auto *chart = new ProgressChart(QList<qreal> {}, {}, {}, {});
    col->addWidget(chart);
    host.resize(300, 300);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QCOMPARE(chart->size(), QSize(0, 0));
    QCOMPARE(chart->sizeHint(), QSize(0, 0));
    // Values arriving later give the chart its 150.
    chart->setValues(std::make_shared<const QList<qreal>>(QList<qreal> { 1, 2 }));
    // The layout makes room when its posted event is handled, so the width is awaited; the height
    // is compared once that has happened.
    QTRY_VERIFY(chart->width() > 200);
    QCOMPARE(chart->height(), ProgressChart::kHeight);
}

void ProgressChartTest::repaintByListIdentity()
{
    auto list = std::make_shared<const QList<qreal>>(QList<qreal> { 1, 2, 3 });
    auto make = [](Values v, std::optional<int> sel) {
        return ProgressChartPainter(std::move(v), {}, {}, sel, Qt::gray, Qt::gray, Qt::blue, Qt::white);
    };
    const ProgressChartPainter first = make(list, std::nullopt);
    QVERIFY(!make(list, std::nullopt).shouldRepaint(first));
    // An equal copy counts as new, because the pointer is compared and not the numbers: new values
    // have to arrive as a new list to be painted.
    QVERIFY(make(std::make_shared<const QList<qreal>>(*list), std::nullopt).shouldRepaint(first));
    QVERIFY(make(list, 1).shouldRepaint(first));
}

void ProgressChartTest::staysLeftToRight()
{
    QWidget page;
    page.setLayoutDirection(Qt::RightToLeft);
    auto *chart = new ProgressChart(QList<qreal> { 1, 2, 3 }, {}, {}, {}, &page);
    // A child normally takes its parent's direction, so the chart has to set its own for the
    // points to run from left to right on a Persian page.
    QCOMPARE(chart->layoutDirection(), Qt::LeftToRight);
}

QV_TEST(ProgressChartTest)
#include "progress_chart_test.moc"
