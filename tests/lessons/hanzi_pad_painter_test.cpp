/*
 * Paints single pad cells into off-screen images and checks chosen pixels or whole frames, so no
 * widget is needed. The helpers load the shipped character 4e2d, fill an Input with strong,
 * distinct colours and render it. Most tests render a base frame, change a few Input fields and
 * compare the new frame with the base or with the colour expected on top.
 */
#include "ui/learning/hanzi_writing/hanzi_pad_painter.h"
#include "support/qv_test.h"
#include "support/test_paths.h"

#include <QFile>
#include <QImage>
#include <QPainter>

using DashList = QList<std::pair<double, double>>;

namespace {

// A file that can't be opened or parsed gives empty data instead of a failure here; animationEnds
// notices that through its check for 4 strokes.
HanziStrokeData padPainterCharacter()
{
    QFile file(qvtest::sourcePath("assets/hanzi-data/4e2d.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return HanziStrokeData::fromJson(file.readAll()).value_or(HanziStrokeData {});
}

// The Input keeps the bare pointer, so the data must stay alive until the frame is painted. A null
// pointer stands for a cell without stroke data.
HanziPadPainter::Input padPainterInput(const HanziStrokeData *data, double side = 220)
{
    HanziPadPainter::Input in;
    in.side = side;
    in.data = data;
    in.writtenColour = QColor(0, 0, 0);
    in.inkColour = QColor(0, 0, 255);
    in.hintColour = QColor(255, 200, 0);
    in.errorColour = QColor(255, 0, 0);
    in.guideColour = QColor(0, 255, 0);
    return in;
}

QImage padPainterFrame(const HanziPadPainter::Input &in)
{
    QImage image(int(in.side), int(in.side), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels; without this fill the alpha checks and the frame
    // comparisons would depend on leftover memory.
    image.fill(Qt::transparent);
    QPainter p(&image);
    HanziPadPainter(in).paint(p, QRectF(0, 0, in.side, in.side));
    return image;
}

// The cell pixel at the middle point of a stroke's centre line.
QPoint padPainterMedianMiddle(const HanziStrokeData &data, int stroke, double side = 220)
{
    // Index size / 2 picks the later of the two middle points when the count is even: index 2 of 4
    // points.
    const auto &line = data.medians.at(stroke);
    return hanziDataToCell(line.at(line.size() / 2), side).toPoint();
}

} // namespace

class HanziPadPainterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dashes_data();
    void dashes();
    void lockedWithoutDataShowsOnlyGrid();
    void animationEnds();
    void hintOverWrittenUnderInk();
    void writtenCountBeyondStrokes();
    void singlePointShowsDot();
};

// Dashes and gaps are both 4 long, so dashes start at 0, 8 and 16. Length 18 cuts the third one to
// 16-18, and length 0 gives an empty list.
void HanziPadPainterTest::dashes_data()
{
    QTest::addColumn<double>("length");
    QTest::addColumn<DashList>("pieces");
    QTest::newRow("20") << 20.0 << DashList { { 0, 4 }, { 8, 12 }, { 16, 20 } };
    QTest::newRow("18 ends inside a dash") << 18.0 << DashList { { 0, 4 }, { 8, 12 }, { 16, 18 } };
    QTest::newRow("0") << 0.0 << DashList {};
}

void HanziPadPainterTest::dashes()
{
    QFETCH(double, length);
    QFETCH(DashList, pieces);
    QCOMPARE(hanziDashPieces(length), pieces);
}

void HanziPadPainterTest::lockedWithoutDataShowsOnlyGrid()
{
    HanziPadPainter::Input in = padPainterInput(nullptr);
    const QImage gridOnly = padPainterFrame(in);
    in.locked = true;
    in.showOutline = true;
    in.hintStroke = 0;
    in.animation = 0.5;
    QCOMPARE(padPainterFrame(in), gridOnly);
    // The grid itself: on the middle line, nothing off the lines.
    QVERIFY(qAlpha(gridOnly.pixel(2, 110)) > 0);
    // (60, 20) is on neither middle line nor a diagonal of the 220 px cell.
    QCOMPARE(qAlpha(gridOnly.pixel(60, 20)), 0);
}

void HanziPadPainterTest::animationEnds()
{
    const HanziStrokeData data = padPainterCharacter();
    QCOMPARE(data.strokeCount(), 4);
    HanziPadPainter::Input in = padPainterInput(&data);
    const QImage plain = padPainterFrame(in);
    in.animation = 0.0;
    QCOMPARE(padPainterFrame(in), plain);

    const double n = data.strokeCount();
    // With 4 strokes this is 4 / 4.5 = 0.889. The strokes must be complete by then, and the rest
    // of the run up to 1.0 changes nothing.
    in.animation = n / (n + 0.5);
    const QImage complete = padPainterFrame(in);
    for (int stroke = 0; stroke < data.strokeCount(); ++stroke)
        QCOMPARE(QColor(complete.pixel(padPainterMedianMiddle(data, stroke))), QColor(0, 0, 255));
    in.animation = 1.0;
    QCOMPARE(padPainterFrame(in), complete);

    // Half way through, the last stroke has not started.
    in.animation = 0.3;
    // On the same scale 0.3 * 4.5 = 1.35: the first stroke is complete, the second under way.
    const QImage partial = padPainterFrame(in);
    QCOMPARE(QColor(partial.pixel(padPainterMedianMiddle(data, 0))), QColor(0, 0, 255));
    QVERIFY(QColor(partial.pixel(padPainterMedianMiddle(data, 3))) != QColor(0, 0, 255));
}

void HanziPadPainterTest::hintOverWrittenUnderInk()
{
    const HanziStrokeData data = padPainterCharacter();
    HanziPadPainter::Input in = padPainterInput(&data);
    in.writtenCount = 4;
    in.hintStroke = 1;
    const QPoint spot = padPainterMedianMiddle(data, 1);
    const QColor hinted(padPainterFrame(in).pixel(spot));
    // Ranges leave room for blending of the hint colour (255, 200, 0); black written ink would
    // already fail on red.
    QVERIFY2(hinted.red() > 200 && hinted.green() > 150 && hinted.blue() < 60, qPrintable(hinted.name()));
    // The two points lie 10 px either side of the spot, so the drawn line has to cross it.
    in.points = { QPointF(spot) - QPointF(10, 0), QPointF(spot) + QPointF(10, 0) };
    QCOMPARE(QColor(padPainterFrame(in).pixel(spot)), QColor(0, 0, 255));
    in.errorFlash = true;
    QCOMPARE(QColor(padPainterFrame(in).pixel(spot)), QColor(255, 0, 0));
}

void HanziPadPainterTest::writtenCountBeyondStrokes()
{
    const HanziStrokeData data = padPainterCharacter();
    HanziPadPainter::Input in = padPainterInput(&data);
    in.writtenCount = 4;
    const QImage all = padPainterFrame(in);
    in.writtenCount = 40;
    QCOMPARE(padPainterFrame(in), all);
    in.writtenCount = 0;
    // A locked cell shows the whole character even though no stroke counts as written.
    in.locked = true;
    QCOMPARE(padPainterFrame(in), all);
}

void HanziPadPainterTest::singlePointShowsDot()
{
    HanziPadPainter::Input in = padPainterInput(nullptr);
    // One point has no segment to draw, so a plain polyline would leave this pixel empty.
    in.points = { QPointF(60, 30) };
    QCOMPARE(QColor(padPainterFrame(in).pixel(60, 30)), QColor(0, 0, 255));
}

QV_TEST(HanziPadPainterTest)
#include "hanzi_pad_painter_test.moc"
