/*
 * Compares a painter that keeps a drawn cell in an image between frames with the same painter
 * drawing without one. Short frame descriptions become painter inputs, which are drawn into images
 * and compared channel by channel. The cache's redraw counter shows whether the kept image was
 * drawn afresh, reused or left alone. One cache serves a whole sequence, so the order of the
 * frames is part of what is tested.
 */
#include "ui/learning/hanzi_writing/hanzi_pad_painter.h"
#include "support/qv_test.h"
#include "support/test_paths.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <algorithm>

namespace {

// One frame of a cell: what changes between the frames of a sequence.
struct PadCacheFrame {
    double animation = -1; // none below 0
    int written = 0;
    // Index of the stroke to hint at; below 0 there is none.
    int hint = -1;
    bool outline = true;
    bool locked = false;
    bool otherColours = false;
    double side = 220;
    bool ink = false;
};

using PadCacheFrames = QList<PadCacheFrame>;

// Gives empty data when the file cannot be opened or parsed; the stroke count check in
// framesMatchDrawingWhole() catches that.
HanziStrokeData padCacheCharacter()
{
    QFile file(qvtest::sourcePath("assets/hanzi-data/8b66.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return HanziStrokeData::fromJson(file.readAll()).value_or(HanziStrokeData {});
}

// Turns a frame into painter input. The input keeps the two pointers it is given, so data and
// outlines must outlive it.
HanziPadPainter::Input padCacheInput(const HanziStrokeData *data, const QList<QPainterPath> *outlines,
    const PadCacheFrame &f)
{
    HanziPadPainter::Input in;
    in.side = f.side;
    in.data = data;
    in.outlines = outlines;
    in.writtenCount = f.written;
    in.showOutline = f.outline;
    in.locked = f.locked;
    // Hint and animation are left unset below 0, so "none" differs from stroke 0 and from an
    // animation at its very start.
    if (f.hint >= 0)
        in.hintStroke = f.hint;
    if (f.animation >= 0)
        in.animation = f.animation;
    if (f.ink)
        in.points = { QPointF(40, 50), QPointF(90, 80), QPointF(150, 90) };
    // The written, ink and guide colours switch together like a theme; the hint and error colours
    // stay the same in both.
    in.writtenColour = f.otherColours ? QColor(240, 240, 240) : QColor(20, 20, 20);
    in.inkColour = f.otherColours ? QColor(0, 200, 180) : QColor(30, 60, 230);
    in.hintColour = QColor(255, 200, 0);
    in.errorColour = QColor(255, 0, 0);
    in.guideColour = f.otherColours ? QColor(120, 140, 150, 90) : QColor(90, 90, 90, 120);
    return in;
}

// A frame as the pad paints it: the cell over an opaque background, at the ratio asked.
QImage padCacheDraw(const HanziPadPainter::Input &in, qreal dpr, qreal opacity = 1, QPointF offset = {})
{
    // Eight spare units leave room for an offset: a 220 cell at (4.5, 4) ends at 224.5 of 228. At
    // ratio 2 the image is 456 pixels wide.
    const int pixels = int(std::ceil((in.side + 8) * dpr));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter is opened, so painting is in logical units whatever the ratio.
    image.setDevicePixelRatio(dpr);
    image.fill(QColor(250, 246, 238));
    QPainter p(&image);
    p.setOpacity(opacity);
    HanziPadPainter(in).paint(p, QRectF(offset, QSizeF(in.side, in.side)));
    return image;
}

// The largest difference of one colour channel between two images of one size.
int padCacheDifference(const QImage &a, const QImage &b)
{
    // One more than two 8-bit channels can differ, so images of unequal size fail any tolerance.
    if (a.size() != b.size())
        return 256;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        // The images have 32 bits per pixel, so a scan line can be read as one QRgb per pixel.
        const QRgb *ra = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const QRgb *rb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            worst = std::max({ worst, std::abs(qRed(ra[x]) - qRed(rb[x])), std::abs(qGreen(ra[x]) - qGreen(rb[x])),
                std::abs(qBlue(ra[x]) - qBlue(rb[x])), std::abs(qAlpha(ra[x]) - qAlpha(rb[x])) });
        }
    }
    return worst;
}

// Gives steps + 1 frames with both ends included: 10 steps until 0.7 are 0, 0.07 and so on up to
// 0.7, eleven frames. Steps is the divisor and must be above 0.
PadCacheFrames padCacheAnimation(int steps, double until = 1.0)
{
    PadCacheFrames frames;
    for (int i = 0; i <= steps; ++i) {
        PadCacheFrame f;
        f.animation = until * i / steps;
        frames << f;
    }
    return frames;
}

} // namespace

// Lets Qt's meta-type system carry the frame list, which addColumn() and QFETCH pass through it.
Q_DECLARE_METATYPE(PadCacheFrames)

class HanziPadCacheTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void framesMatchDrawingWhole_data();
    void framesMatchDrawingWhole();
    void redrawsOnlyWhenTheCellChanges();
    void drawsWholeWhereTheImageCannotBeCopied_data();
    void drawsWholeWhereTheImageCannotBeCopied();
};

void HanziPadCacheTest::framesMatchDrawingWhole_data()
{
    QTest::addColumn<qreal>("dpr");
    QTest::addColumn<PadCacheFrames>("frames");
    for (qreal dpr : { 1.0, 2.0 }) {
        const QByteArray at = " @" + QByteArray::number(dpr) + "x";
        QTest::newRow("stroke order, start to end" + at) << dpr << padCacheAnimation(24);
        // Time jumps from 0.7 back to 0, so strokes already finished must vanish from the cell
        // again.
        PadCacheFrames again = padCacheAnimation(10, 0.7);
        again << padCacheAnimation(6, 0.4);
        QTest::newRow("stroke order restarted half way" + at) << dpr << again;
        PadCacheFrames writing;
        // Goes from no stroke to four written, with ink on the even counts and a hint at three.
        // Each frame is added twice, so the second drawing meets an unchanged cell.
        for (int i = 0; i < 5; ++i) {
            PadCacheFrame f;
            f.written = i;
            f.ink = i % 2 == 0;
            f.hint = i == 3 ? 3 : -1;
            writing << f << f;
        }
        QTest::newRow("strokes written, hint, ink" + at) << dpr << writing;
        PadCacheFrame plain, dark, small, locked, noOutline;
        dark.otherColours = true;
        small.side = 150;
        locked.locked = true;
        noOutline.outline = false;
        noOutline.written = 2;
        // The plain frame comes back after changes, so leftovers of another theme, size or outline
        // setting would show as a difference.
        QTest::newRow("theme, size, lock and outline switched" + at)
            << dpr << PadCacheFrames { plain, dark, small, plain, locked, noOutline, plain };
        PadCacheFrame animDark = plain;
        animDark.animation = 0.5;
        // Copied before the colours are switched, so the two frames differ in colour alone, at the
        // same moment of the animation.
        PadCacheFrame animLight = animDark;
        animDark.otherColours = true;
        QTest::newRow("theme switched during the stroke order" + at)
            << dpr << PadCacheFrames { animLight, animDark, animLight };
    }
}

void HanziPadCacheTest::framesMatchDrawingWhole()
{
    QFETCH(qreal, dpr);
    QFETCH(PadCacheFrames, frames);
    const HanziStrokeData data = padCacheCharacter();
    // Guards the comparison: with empty data both drawings would lack the character and still
    // match.
    QCOMPARE(data.strokeCount(), 19);
    const QList<QPainterPath> outlines = hanziOutlinePaths(data);
    HanziPadCache cache;
    for (qsizetype i = 0; i < frames.size(); ++i) {
        HanziPadPainter::Input in = padCacheInput(&data, &outlines, frames.at(i));
        // Drawn before the cache is attached, this is the reference; the same input is then drawn
        // again with it.
        const QImage whole = padCacheDraw(in, dpr);
        in.cache = &cache;
        const QImage kept = padCacheDraw(in, dpr);
        // Blending the kept image instead of each part rounds a little differently, never more.
        const int difference = padCacheDifference(kept, whole);
        QVERIFY2(difference <= 2, qPrintable(QStringLiteral("frame %1 differs by %2").arg(i).arg(difference)));
    }
    // Without a redraw the cache was not used, and the matches above would have compared two plain
    // drawings.
    QVERIFY(cache.redraws() >= 1);
}

void HanziPadCacheTest::redrawsOnlyWhenTheCellChanges()
{
    const HanziStrokeData data = padCacheCharacter();
    const QList<QPainterPath> outlines = hanziOutlinePaths(data);
    HanziPadCache cache;
    // The whole stroke order, twice: each finished stroke is added to the kept image, and the
    // second run starts again from the steady cell, never redrawn.
    for (int run = 0; run < 2; ++run) {
        for (const PadCacheFrame &f : padCacheAnimation(60)) {
            HanziPadPainter::Input in = padCacheInput(&data, &outlines, f);
            in.cache = &cache;
            padCacheDraw(in, 2);
        }
    }
    // Two runs of 61 frames, 122 drawings in all, and the kept image was built once.
    QCOMPARE(cache.redraws(), 1);

    // Drawing a stroke changes only the ink over the kept image.
    PadCacheFrame writing;
    // Three written strokes in place of an animation change the steady cell, which costs the
    // second redraw.
    writing.written = 3;
    HanziPadPainter::Input in = padCacheInput(&data, &outlines, writing);
    in.cache = &cache;
    padCacheDraw(in, 2);
    QCOMPARE(cache.redraws(), 2);
    in.points = { QPointF(30, 30), QPointF(60, 70) };
    padCacheDraw(in, 2);
    // The error flash, like the points before it, leaves the count at 2.
    in.errorFlash = true;
    padCacheDraw(in, 2);
    QCOMPARE(cache.redraws(), 2);

    // A stroke accepted, another pixel ratio, another stroke list at the same place: drawn afresh.
    in.writtenCount = 4;
    padCacheDraw(in, 2);
    QCOMPARE(cache.redraws(), 3);
    padCacheDraw(in, 1);
    QCOMPARE(cache.redraws(), 4);
    HanziStrokeData other = data;
    // Strokes and medians are shortened together so that the two lists keep matching by index, and
    // the outlines are rebuilt from the shorter data.
    other.strokes.removeLast();
    other.medians.removeLast();
    const QList<QPainterPath> otherOutlines = hanziOutlinePaths(other);
    in.data = &other;
    in.outlines = &otherOutlines;
    const QImage kept = padCacheDraw(in, 1);
    QCOMPARE(cache.redraws(), 5);
    // The count alone would not show a stale picture, so the kept image is compared with one drawn
    // without the cache.
    in.cache = nullptr;
    QVERIFY(padCacheDifference(kept, padCacheDraw(in, 1)) <= 2);
}

void HanziPadCacheTest::drawsWholeWhereTheImageCannotBeCopied_data()
{
    QTest::addColumn<qreal>("opacity");
    QTest::addColumn<QPointF>("offset");
    QTest::newRow("a cell not yet reached, faded") << 0.55 << QPointF(4, 4);
    // At ratio 1 an offset of 4.5 falls between two pixels, so a kept image could not be copied
    // pixel for pixel.
    QTest::newRow("half a pixel off") << 1.0 << QPointF(4.5, 4);
}

void HanziPadCacheTest::drawsWholeWhereTheImageCannotBeCopied()
{
    QFETCH(qreal, opacity);
    QFETCH(QPointF, offset);
    const HanziStrokeData data = padCacheCharacter();
    const QList<QPainterPath> outlines = hanziOutlinePaths(data);
    PadCacheFrame f;
    f.animation = 0.5;
    f.written = 2;
    HanziPadPainter::Input in = padCacheInput(&data, &outlines, f);
    const QImage whole = padCacheDraw(in, 1, opacity, offset);
    HanziPadCache cache;
    in.cache = &cache;
    // Exact equality, without the tolerance of 2 used elsewhere: both drawings take the same path
    // here, and the count of 0 confirms that the cache stayed untouched.
    QCOMPARE(padCacheDraw(in, 1, opacity, offset), whole);
    QCOMPARE(cache.redraws(), 0);
    // On whole pixels and opaque, the same cell uses it.
    padCacheDraw(in, 1, 1, QPointF(4, 4));
    // The same cache object now counts its first redraw, so it was the opacity or the offset that
    // kept it out before, not the frame.
    QCOMPARE(cache.redraws(), 1);
}

QV_TEST(HanziPadCacheTest)
#include "hanzi_pad_cache_test.moc"
