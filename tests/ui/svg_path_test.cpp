/*
 * Checks svgPathToPath() by comparing the painter path it returns with one that is known to be
 * right. The element rows write the wanted path as short steps, which expectedPath() builds,
 * samePath() compares and dump() prints when they differ. Arcs are judged by their end, bounds and
 * halfway point instead, so the number of curves used for them stays open. The remaining tests
 * compare two spellings of one path or feed in seeded random data. No test depends on another.
 */
#include "support/qv_test.h"
#include "ui/painters/svg_path.h"

#include <QPainterPath>
#include <QRandomGenerator>
#include <cmath>

// Path data read into paths: the grammar's commands, separators and numbers, arcs as curves, and
// broken data ending the path where it breaks.
class SvgPathTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void elements_data();
    void elements();
    void absoluteAndRelativeAgree();
    void arcs_data();
    void arcs();
    void arcFlagsWithoutSeparators();
    void randomDataNeverBreaks();
};

namespace {

// A path written as the elements it must hold: "M x y", "L x y", "C x1 y1 x2 y2 x y".
QPainterPath expectedPath(const QStringList &steps)
{
    // The steps go through QPainterPath's own calls, so its habits apply to both sides of a
    // compare: a quad is stored as a cubic, and closing a subpath adds a line back to its start if
    // the path isn't there yet.
    QPainterPath p;
    for (const QString &s : steps) {
        const QStringList t = s.split(QLatin1Char(' '));
        auto n = [&](int i) { return t[i].toDouble(); };
        if (t[0] == QLatin1String("M"))
            p.moveTo(n(1), n(2));
        else if (t[0] == QLatin1String("L"))
            p.lineTo(n(1), n(2));
        else if (t[0] == QLatin1String("C"))
            p.cubicTo(n(1), n(2), n(3), n(4), n(5), n(6));
        else if (t[0] == QLatin1String("Q"))
            p.quadTo(n(1), n(2), n(3), n(4));
        else if (t[0] == QLatin1String("Z"))
            p.closeSubpath();
    }
    return p;
}

// Prints the stored elements, not the commands. A cubic takes three of them, one "C" followed by
// two "d", and a quad looks the same because it is stored as a cubic.
QString dump(const QPainterPath &p)
{
    QStringList out;
    for (int i = 0; i < p.elementCount(); ++i) {
        const QPainterPath::Element e = p.elementAt(i);
        const char *kind = e.type == QPainterPath::MoveToElement ? "M"
            : e.type == QPainterPath::LineToElement              ? "L"
            : e.type == QPainterPath::CurveToElement             ? "C"
                                                                 : "d";
        // Six digits are printed, but samePath() may compare more finely, so two paths that look
        // alike here can still differ.
        out << QStringLiteral("%1(%2,%3)").arg(QLatin1String(kind)).arg(e.x, 0, 'g', 6).arg(e.y, 0, 'g', 6);
    }
    return out.join(QLatin1Char(' '));
}

// Compares element by element with a tolerance, since relative commands add up rounding errors.
// The tolerance is absolute and applies to x and y separately.
bool samePath(const QPainterPath &a, const QPainterPath &b, qreal tolerance = 1e-6)
{
    // Comes first because the loop reads both paths with the same index.
    if (a.elementCount() != b.elementCount())
        return false;
    for (int i = 0; i < a.elementCount(); ++i) {
        const QPainterPath::Element x = a.elementAt(i), y = b.elementAt(i);
        if (x.type != y.type || std::abs(x.x - y.x) > tolerance || std::abs(x.y - y.y) > tolerance)
            return false;
    }
    return true;
}

} // namespace

void SvgPathTest::elements_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QStringList>("expected");
    // Lets a row be written as plain text on one or two lines. An empty list of steps stands for
    // an empty path.
    auto row = [](const char *name, const char *data, QStringList expected) {
        QTest::newRow(name) << QString::fromUtf8(data) << expected;
    };
    row("empty", "", {});
    row("only spaces", "  \n\t ", {});
    // The second pair after M is a line. From (31, 24) the relative line goes to (20, 30.5), and
    // 13 up is the start again, so Z has no line to add.
    row("video triangle", "M20 17.5 31 24l-11 6.5v-13Z", { "M 20 17.5", "L 31 24", "L 20 30.5", "L 20 17.5", "Z" });
    row("implicit lines after M", "M0 0 10 0 10 10", { "M 0 0", "L 10 0", "L 10 10" });
    // Each pair counts from the point before it: 1 + 2 = 3, then 3 + 3 = 6. The first m counts
    // from the origin.
    row("implicit relative lines after m", "m1 1 2 2 3 3", { "M 1 1", "L 3 3", "L 6 6" });
    row("repeated L groups", "M0 0L1 1 2 2", { "M 0 0", "L 1 1", "L 2 2" });
    row("H and V absolute", "M1 2H5V7", { "M 1 2", "L 5 2", "L 5 7" });
    row("h and v relative", "M1 2h5v7", { "M 1 2", "L 6 2", "L 6 9" });
    row("cubic", "M0 0C1 2 3 4 5 6", { "M 0 0", "C 1 2 3 4 5 6" });
    row("relative cubic", "M10 10c1 2 3 4 5 6", { "M 10 10", "C 11 12 13 14 15 16" });
    // The last control point (10, 10) is mirrored at the current point (10, 0), which gives (10,
    // -10) as the new first control.
    row("S reflects the cubic's control", "M0 0C0 10 10 10 10 0S20-10 20 0",
        { "M 0 0", "C 0 10 10 10 10 0", "C 10 -10 20 -10 20 0" });
    // There is no cubic before S, so there is nothing to mirror and the first control is the
    // current point.
    row("S after a line starts at the current point", "M0 0L10 0S20 10 20 0",
        { "M 0 0", "L 10 0", "C 10 0 20 10 20 0" });
    row("quad", "M0 0Q5 10 10 0", { "M 0 0", "Q 5 10 10 0" });
    row("T reflects the quad's control", "M0 0Q5 10 10 0T20 0", { "M 0 0", "Q 5 10 10 0", "Q 15 -10 20 0" });
    // Each T mirrors the control that the T before it worked out: (5, 10) at (10, 0) gives (15,
    // -10), and that at (20, 0) gives (25, 10).
    row("T twice keeps reflecting", "M0 0Q5 10 10 0T20 0T30 0",
        { "M 0 0", "Q 5 10 10 0", "Q 15 -10 20 0", "Q 25 10 30 0" });
    row("T after a line is a straight quad", "M0 0L10 0T20 0", { "M 0 0", "L 10 0", "Q 10 0 20 0" });
    // Z adds the line back to (5, 5). Drawing on without a move opens a new subpath there, hence
    // the second "M 5 5", and the relative line ends at (6, 6).
    row("segment after Z starts at the subpath's start", "M5 5L10 5 10 10Zl1 1",
        { "M 5 5", "L 10 5", "L 10 10", "L 5 5", "Z", "M 5 5", "L 6 6" });
    row("second subpath", "M0 0L1 0M5 5l1 0", { "M 0 0", "L 1 0", "M 5 5", "L 6 5" });
    row("commas and spaces", "M 1,2 L 3 , 4", { "M 1 2", "L 3 4" });
    // A number holds one decimal point, so the second point starts the next number: 1.5 and 0.5.
    row("decimal point splits numbers", "M1.5.5", { "M 1.5 0.5" });
    row("signs split numbers", "M-1-2", { "M -1 -2" });
    row("exponent", "M1e2 0", { "M 100 0" });
    row("exponent with signs", "M1E-1,2e+1", { "M 0.1 20" });
    row("leading point and plus", "M.5+.25", { "M 0.5 0.25" });
    // Broken data: what was read before the fault stays.
    row("unknown letter", "M10 10L20 20X30 30", { "M 10 10", "L 20 20" });
    // The third number would be an x without a y. That group is dropped, while the complete one
    // before it stays.
    row("incomplete group dropped", "M10 10L20 20 30", { "M 10 10", "L 20 20" });
    row("letter without arguments", "M10 10L Z", { "M 10 10" });
    row("incomplete cubic", "M10 10C1 2 3", { "M 10 10" });
    // The move itself is incomplete, so not even a starting point is left.
    row("incomplete move", "M10", {});
    // Data must begin with a move; a line has no point to start from.
    row("no move first", "L10 10", {});
    row("garbage", "%%%", {});
    // Z takes no numbers, so unlike after M or L the pair behind it can't repeat the command, and
    // reading ends.
    row("numbers after Z", "M0 0L1 1Z 5 5", { "M 0 0", "L 1 1", "L 0 0", "Z" });
    row("double sign", "M10 10L20 20--5 0", { "M 10 10", "L 20 20" });
    row("lone point", "M1 1L. 2", { "M 1 1" });
    // The number is too large for a double. The whole group goes, so that no infinite point gets
    // into the path.
    row("number out of range", "M0 0L1e999 0", { "M 0 0" });
    // An arc flag can only be 0 or 1; the 2 ends the path before the arc.
    row("bad arc flag", "M10 10A5 5 0 2 1 20 20", { "M 10 10" });
    // One comma may stand between two numbers. The second one breaks the group.
    row("double comma", "M1 1L2,,2", { "M 1 1" });
}

void SvgPathTest::elements()
{
    QFETCH(QString, data);
    QFETCH(QStringList, expected);
    const QPainterPath got = svgPathToPath(data);
    const QPainterPath want = expectedPath(expected);
    QVERIFY2(samePath(got, want), qPrintable(QStringLiteral("got %1, want %2").arg(dump(got), dump(want))));
    if (expected.isEmpty())
        QVERIFY(got.isEmpty());
}

// The same drawing written twice, once with capital and once with small letters. After z the
// current point is the subpath's start (10, 10), so "m30 30" must land on (40, 40).
void SvgPathTest::absoluteAndRelativeAgree()
{
    const QString absolute = QStringLiteral("M10 10 L20 10 H30 V20 C30 30 20 30 20 20 S10 10 10 20 Q5 25 0 20 T-10 20 "
                                            "A5 5 0 0 1 -20 20 Z M40 40 L50 50");
    const QString relative = QStringLiteral("m10 10 l10 0 h10 v10 c0 10 -10 10 -10 0 s-10-10-10 0 q-5 5-10 0 t-10 0 "
                                            "a5 5 0 0 1-10 0 z m30 30 l10 10");
    const QPainterPath a = svgPathToPath(absolute), r = svgPathToPath(relative);
    QVERIFY2(samePath(a, r, 1e-9), qPrintable(dump(a) + QStringLiteral(" / ") + dump(r)));
    // Two paths that broke off at the same early place would agree as well. The move, three lines
    // and two cubics make 10 elements and the quad makes 13, so at least that much must have been
    // read.
    QVERIFY(a.elementCount() > 12);
}

void SvgPathTest::arcs_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<QRectF>("bounds"); // the path's bounding box, within 0.05
    QTest::addColumn<QPointF>("middle"); // the point halfway along, within 0.3
    // A circle of radius 10 from (0, 0) to (10, 10): centred on (0, 10) for the small arc with
    // sweep and the large one without, on (10, 0) for the other two.
    const qreal d = 10 / std::sqrt(2.0);
    // The halfway point lies 45 degrees round the circle, and d is that offset, about 7.07. For
    // the centre (0, 10) this gives (7.07, 2.93), so a wrong flag moves the point much further
    // than the tolerance.
    QTest::newRow("small, sweep") << QStringLiteral("M0 0A10 10 0 0 1 10 10") << QPointF(10, 10) << QRectF(0, 0, 10, 10)
                                  << QPointF(d, 10 - d);
    QTest::newRow("small, no sweep") << QStringLiteral("M0 0A10 10 0 0 0 10 10") << QPointF(10, 10)
                                     << QRectF(0, 0, 10, 10) << QPointF(10 - d, d);
    QTest::newRow("large, sweep") << QStringLiteral("M0 0A10 10 0 1 1 10 10") << QPointF(10, 10)
                                  << QRectF(0, -10, 20, 20) << QPointF(10 + d, -d);
    QTest::newRow("large, no sweep") << QStringLiteral("M0 0A10 10 0 1 0 10 10") << QPointF(10, 10)
                                     << QRectF(-10, 0, 20, 20) << QPointF(-d, 10 + d);
    // The ends are 20 apart, exactly the diameter, so sweep alone decides the side. With y growing
    // downwards, sweep 1 goes over the top.
    QTest::newRow("half circle over the top")
        << QStringLiteral("M0 0A10 10 0 0 1 20 0") << QPointF(20, 0) << QRectF(0, -10, 20, 10) << QPointF(10, -10);
    QTest::newRow("half circle below") << QStringLiteral("M0 0A10 10 0 0 0 20 0") << QPointF(20, 0)
                                       << QRectF(0, 0, 20, 10) << QPointF(10, 10);
    // A radius of 1 can't span 20 units. Both radii are scaled up until they just reach, which is
    // 10, so the result is the half circle from above.
    QTest::newRow("too-small radii grow to fit")
        << QStringLiteral("M0 0A1 1 0 0 1 20 0") << QPointF(20, 0) << QRectF(0, -10, 20, 10) << QPointF(10, -10);
    QTest::newRow("negative radii count as positive")
        << QStringLiteral("M0 0A-10 -10 0 0 1 20 0") << QPointF(20, 0) << QRectF(0, -10, 20, 10) << QPointF(10, -10);
    // The turn stands the long radius of 20 upright. The ends are then 40 apart on that axis, and
    // the arc bulges to x = 10, the short radius.
    QTest::newRow("ellipse turned 90 degrees")
        << QStringLiteral("M0 0A20 10 90 0 1 0 40") << QPointF(0, 40) << QRectF(0, 0, 10, 40) << QPointF(10, 20);
    // Only the end point is relative: (5, 5) plus (20, 0) is (25, 5). Radii and flags mean the
    // same as in the absolute form.
    QTest::newRow("relative arc") << QStringLiteral("M5 5a10 10 0 0 1 20 0") << QPointF(25, 5) << QRectF(5, -5, 20, 10)
                                  << QPointF(15, -5);
}

void SvgPathTest::arcs()
{
    QFETCH(QString, data);
    QFETCH(QPointF, end);
    QFETCH(QRectF, bounds);
    QFETCH(QPointF, middle);
    const QPainterPath p = svgPathToPath(data);
    // A move and a single cubic already make four elements, so fewer means that the arc is
    // missing.
    QVERIFY(p.elementCount() >= 4);
    for (int i = 1; i < p.elementCount(); ++i)
        QVERIFY2(p.elementAt(i).type != QPainterPath::LineToElement, "an arc is curves, not lines");
    // Much stricter than the checks on the shape: curves only come close to a circle, but the end
    // must be exact because the next segment starts there.
    QVERIFY(QLineF(p.currentPosition(), end).length() < 1e-9);
    // boundingRect() measures the curve itself. The box of the control points would be larger and
    // would not fit these numbers.
    const QRectF got = p.boundingRect();
    QVERIFY2(std::abs(got.left() - bounds.left()) < 0.05 && std::abs(got.top() - bounds.top()) < 0.05
            && std::abs(got.width() - bounds.width()) < 0.05 && std::abs(got.height() - bounds.height()) < 0.05,
        qPrintable(
            QStringLiteral("bounds %1 %2 %3 %4").arg(got.left()).arg(got.top()).arg(got.width()).arg(got.height())));
    // The halfway point lies where the flags put the arc.
    const QPointF half = p.pointAtPercent(0.5);
    QVERIFY2(QLineF(half, middle).length() < 0.3,
        qPrintable(QStringLiteral("half way at %1, %2").arg(half.x()).arg(half.y())));
}

// In "0120 0" the flags are 0 and 1, and then come x = 20 and y = 0. Read as an ordinary number,
// "0120" would swallow both flags and the x.
void SvgPathTest::arcFlagsWithoutSeparators()
{
    // Flags are single digits and need nothing between them and the next number.
    const QPainterPath packed = svgPathToPath(u"M0 0A10 10 0 0120 0");
    const QPainterPath spaced = svgPathToPath(u"M0 0A10 10 0 0 1 20 0");
    QVERIFY(samePath(packed, spaced));
    // An arc to the current point is left out; a zero radius is a straight line.
    QVERIFY(samePath(svgPathToPath(u"M5 5A5 5 0 0 1 5 5"), expectedPath({ QStringLiteral("M 5 5") })));
    // Either radius being zero is enough for a line: here it is the first one, and in the relative
    // arc below it the second.
    QVERIFY(samePath(
        svgPathToPath(u"M0 0A0 5 0 0 1 10 0"), expectedPath({ QStringLiteral("M 0 0"), QStringLiteral("L 10 0") })));
    QVERIFY(samePath(
        svgPathToPath(u"M0 0a5 0 0 0 1 10 0"), expectedPath({ QStringLiteral("M 0 0"), QStringLiteral("L 10 0") })));
}

// The seed is fixed, so each run makes the same 3000 strings and a failure can be repeated.
void SvgPathTest::randomDataNeverBreaks()
{
    // Path data made of the grammar's characters in any order: never a crash, never a point that
    // is not a number.
    QRandomGenerator rng(20260301);
    const QString alphabet = QStringLiteral("MmLlHhVvCcSsQqTtAaZz0123456789.,-+eE \t");
    for (int round = 0; round < 3000; ++round) {
        // Starts with a move, because data that begins with another command ends at once and would
        // test little.
        QString data = QStringLiteral("M");
        // The upper bound is not included, so 1 to 59 characters follow the M.
        const int len = int(rng.bounded(1, 60));
        for (int i = 0; i < len; ++i)
            data += alphabet[int(rng.bounded(alphabet.size()))];
        const QPainterPath p = svgPathToPath(data);
        // The data is the failure message, so a broken string can be copied straight into a row of
        // its own.
        for (int i = 0; i < p.elementCount(); ++i)
            QVERIFY2(std::isfinite(p.elementAt(i).x) && std::isfinite(p.elementAt(i).y), qPrintable(data));
    }
}

QV_TEST(SvgPathTest)
#include "svg_path_test.moc"
