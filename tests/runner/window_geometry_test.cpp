/*
 * Checks the runner's arithmetic for the first window rectangle and the smallest window size, and
 * its choice of a dark or light title bar. Work area, DPI and theme value are passed in as plain
 * arguments, so the rows need no real monitor or setting. Each _data function fills a table, and
 * the function of the same name runs once per row.
 */
#include "geometry_metatypes.h"
#include "support/qv_test.h"
#include "title_bar_theme.h"
#include "window_geometry.h"

using runner::Point;
using runner::Rect;
using runner::Size;
using runner::WindowRect;

namespace QTest {
// QCOMPARE prints a mismatch through this, for example "320,110 1280x820". QTest frees the text
// with delete[], hence qstrdup.
template <> inline char *toString(const WindowRect &r)
{
    return qstrdup(QByteArray::number(r.x) + ',' + QByteArray::number(r.y) + ' ' + QByteArray::number(r.width) + 'x'
                   + QByteArray::number(r.height));
}
template <> inline char *toString(const Size &s)
{
    return qstrdup(QByteArray::number(s.width) + 'x' + QByteArray::number(s.height));
}
} // namespace QTest

class WindowGeometryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initialRect_data();
    void initialRect();
    void minimumTrackSize_data();
    void minimumTrackSize();
};

// Rect holds left, top, right and bottom edges, WindowRect a position and a size. With a work area
// the origin plays no part: at 96 DPI x is (1920 - 1280) / 2 = 320 and y is (1040 - 820) / 2 =
// 110.
void WindowGeometryTest::initialRect_data()
{
    QTest::addColumn<std::optional<Rect>>("workArea");
    QTest::addColumn<double>("dpi");
    QTest::addColumn<Point>("origin");
    QTest::addColumn<WindowRect>("expected");

    const std::optional<Rect> fullHd = Rect{0, 0, 1920, 1040};
    const Point origin{10, 10};
    QTest::newRow("96 DPI: centred") << fullHd << 96.0 << origin << WindowRect{320, 110, 1280, 820};
    // The scale is 120 / 96 = 1.25, so 820 becomes 1025, and the spare 15 pixels of height give y
    // = 7.
    QTest::newRow("120 DPI: scaled, centred") << fullHd << 120.0 << origin << WindowRect{160, 7, 1600, 1025};
    // At 1.5 the size would be 1920 x 1230; the height is cut to 1040, which leaves no margin.
    QTest::newRow("144 DPI: cut to the work area") << fullHd << 144.0 << origin << WindowRect{0, 0, 1920, 1040};
    // 1280 * 110/96 = 1466.67 and 820 * 110/96 = 939.58: both truncated.
    QTest::newRow("110 DPI: truncated") << fullHd << 110.0 << origin << WindowRect{227, 50, 1466, 939};
    // The centring offsets are added to the area's own corner: -1920 + 320 = -1600 and 40 + 110 =
    // 150.
    QTest::newRow("work area of a monitor left of the primary")
        << std::optional<Rect>(Rect{-1920, 40, 0, 1080}) << 96.0 << origin << WindowRect{-1600, 150, 1280, 820};
    QTest::newRow("no monitor information, 96 DPI")
        << std::optional<Rect>() << 96.0 << origin << WindowRect{10, 10, 1280, 820};
    // With nothing to centre in, the origin is scaled like the size: 10 * 1.25 = 12.5, truncated
    // to 12.
    QTest::newRow("no monitor information, 120 DPI")
        << std::optional<Rect>() << 120.0 << origin << WindowRect{12, 12, 1600, 1025};
    // -10 * 1.25 = -12.5: toward zero is -12, not -13.
    QTest::newRow("no monitor information, negative origin truncates toward zero")
        << std::optional<Rect>() << 120.0 << Point{-10, -7} << WindowRect{-12, -8, 1600, 1025};
}

void WindowGeometryTest::initialRect()
{
    // QFETCH finds a column by name and insists on the same type, so both functions must change
    // together.
    QFETCH(std::optional<Rect>, workArea);
    QFETCH(double, dpi);
    QFETCH(Point, origin);
    QFETCH(WindowRect, expected);
    QCOMPARE(runner::initialWindowRect(workArea, dpi, origin, Size{1280, 820}), expected);
}

void WindowGeometryTest::minimumTrackSize_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<Size>("expected");
    QTest::newRow("96") << 96.0 << Size{420, 620};
    QTest::newRow("120") << 120.0 << Size{525, 775};
    QTest::newRow("144") << 144.0 << Size{630, 930};
    QTest::newRow("168: 735 and 1085") << 168.0 << Size{735, 1085};
    // 420 * 100/96 = 437.5 and 620 * 100/96 = 645.83, so rounding to nearest would fail this row
    // in both numbers.
    QTest::newRow("100: truncated") << 100.0 << Size{437, 645};
}

void WindowGeometryTest::minimumTrackSize()
{
    QFETCH(double, dpi);
    QFETCH(Size, expected);
    QCOMPARE(runner::minimumTrackSize(dpi), expected);
}

class TitleBarThemeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void darkOnlyWhenAppsUseLightThemeIsZero_data();
    void darkOnlyWhenAppsUseLightThemeIsZero();
};

// The result has three states: an empty optional is distinct from false, so an unreadable value
// must not come back as light.
void TitleBarThemeTest::darkOnlyWhenAppsUseLightThemeIsZero_data()
{
    QTest::addColumn<std::optional<std::uint32_t>>("value");
    QTest::addColumn<std::optional<bool>>("dark");
    QTest::newRow("unreadable: leave it") << std::optional<std::uint32_t>() << std::optional<bool>();
    QTest::newRow("0: dark") << std::optional<std::uint32_t>(0) << std::optional<bool>(true);
    QTest::newRow("1: light") << std::optional<std::uint32_t>(1) << std::optional<bool>(false);
    QTest::newRow("any other value: light") << std::optional<std::uint32_t>(2) << std::optional<bool>(false);
}

void TitleBarThemeTest::darkOnlyWhenAppsUseLightThemeIsZero()
{
    QFETCH(std::optional<std::uint32_t>, value);
    QFETCH(std::optional<bool>, dark);
    QCOMPARE(runner::darkTitleBarFor(value), dark);
}

QV_TEST(WindowGeometryTest)
QV_TEST(TitleBarThemeTest)
#include "window_geometry_test.moc"
