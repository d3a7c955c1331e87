/*
 * Renders the app's painters into off-screen images and checks colours at points computed from the
 * shapes' own geometry. Where a test has a _data method, QtTest runs that first and then the test
 * once per row, which reads its columns with QFETCH. Painters go through render() and are read
 * with at() in box units, so a point keeps its meaning at different pixel ratios; widgets are
 * grabbed or shown instead. The shouldRepaint tests compare a new painter with an older one and
 * draw nothing. Theme, motion setting and mascot factory are state shared between tests, so a test
 * that changes one relies on it being put back afterwards.
 */
#include "painter_support.h"
#include "pet_screens/pet_screens_pages.h"
#include "support/qv_test.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/small_controls.h"
#include "ui/painters/arcade.h"
#include "ui/painters/feature_painters.h"
#include "ui/painters/flag_painter.h"
#include "ui/painters/home_card_painters.h"
#include "ui/painters/ring_painters.h"
#include "ui/painters/social_logo_painter.h"
#include "ui/theme/palette.h"

#include <QLabel>
#include <QTest>
#include <cmath>

using paintertest::at;
using paintertest::render;

// The app's own drawings, rendered and read back at the points their shapes fix, and the tests
// that decide whether a new instance is drawn again.
class PaintersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void flagBandsLeaveNoSeam_data();
    void flagBandsLeaveNoSeam();
    void flagEmblems_data();
    void flagEmblems();
    void flagUnknownCodeIsBritish();
    void socialMarks_data();
    void socialMarks();
    void splitRing_data();
    void splitRing();
    void progressRing_data();
    void progressRing();
    void answerRatioRingUsesSplitRing();
    void readinessRing_data();
    void readinessRing();
    void wheelQuarters();
    void wheelWithoutColours();
    void wheelRepaintByListIdentity();
    void confettiPieces();
    void confettiStartAndEnd();
    void confettiRestartsForNewKey();
    void bubbleTail();
    void placementCard_data();
    void placementCard();
    void placementFixedAndScaledSizes();
    void wordOfDayCalendarOverCard();
    void learningPathMilestonesAndFlag();
    void repaintTests_data();
    void repaintTests();
    void owlCapFlag_data();
    void owlCapFlag();
    void owlEyesAndOtherCodes();
    void mascotTileVariants();
    void arcadeBackgroundThemes();
    void arcadeSkyKeptMatchesFresh_data();
    void arcadeSkyKeptMatchesFresh();
    void arcadeTitleShadow_data();
    void arcadeTitleShadow();
    void spotlightCardLayoutAndTap();
    void reactionMascotShowsThePet();
};

namespace {
// The y axis of the image points down, so angles grow clockwise from three o'clock: 0 is the
// right, 90 the bottom, -90 the top. For centre (200, 200) and radius 176, -90 gives (200, 24).
// The ring and wheel tests depend on this direction.
QPointF onCircle(QPointF c, qreal r, qreal degrees)
{
    const qreal a = degrees * M_PI / 180;
    return c + r * QPointF(std::cos(a), std::sin(a));
}

// Takes a logical point, not a device pixel; at() multiplies by the image's pixel ratio and floors
// the result.
QColor colourAt(const QImage &img, QPointF p)
{
    return at(img, p.x(), p.y());
}

// The QRgb constructor of QColor ignores the alpha byte, so these are opaque. They lie further
// apart than the tolerance of 10 used by the ring tests, so one arc cannot be mistaken for
// another.
const QColor kFirst(0x22C55E), kSecond(0xEF4444), kTrack(0x334155);
} // namespace

// QtTest calls this after each test function and data row, also when a failed check has returned
// early. Tests may therefore switch to the light theme or turn the test-run setting off without
// undoing it on every way out.
void PaintersTest::cleanup()
{
    setThemeBrightness(ThemeBrightness::dark);
    kit::MotionSettings::instance().setTestRunForTest(std::nullopt);
}

// Four sizes, two pixel ratios and three flags make 24 rows. The bands are listed from top to
// bottom.
void PaintersTest::flagBandsLeaveNoSeam_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<qreal>("dpr");
    QTest::addColumn<QList<QColor>>("bands");
    const QList<QColor> de = { QColor(0x111111), QColor(0xDD0000), QColor(0xFFCE00) };
    const QList<QColor> fa = { QColor(0x239F40), QColor(0xFFFFFF), QColor(0xDA0000) };
    const QList<QColor> hi = { QColor(0xFF9933), QColor(0xFFFFFF), QColor(0x138808) };
    // The sizes put band borders inside a pixel row. At 28 high and ratio 2 a band is 56 / 3 =
    // 18.67 pixels, so row 18 is shared by two bands; at ratio 3 it is exactly 28 pixels and the
    // border falls between rows. 13.4 high misses whole pixels at both ratios.
    for (const QSizeF size : { QSizeF(40, 28), QSizeF(30, 20), QSizeF(33, 29), QSizeF(22.5, 13.4) })
        for (qreal dpr : { 2.0, 3.0 }) {
            // Row names carry size and ratio, such as "de 22.5x13.4 @2", so that a failure points
            // at one combination. newRow copies the name, so the temporary byte array may go
            // afterwards.
            const QByteArray tag = QStringLiteral("%1x%2 @%3").arg(size.width()).arg(size.height()).arg(dpr).toLatin1();
            QTest::newRow(("de " + tag).constData()) << QStringLiteral("de") << size << dpr << de;
            QTest::newRow(("fa " + tag).constData()) << QStringLiteral("fa") << size << dpr << fa;
            QTest::newRow(("hi " + tag).constData()) << QStringLiteral("hi") << size << dpr << hi;
        }
}

void PaintersTest::flagBandsLeaveNoSeam()
{
    QFETCH(QString, code);
    QFETCH(QSizeF, size);
    QFETCH(qreal, dpr);
    QFETCH(QList<QColor>, bands);
    const QImage img = render(FlagPainter(code), size, dpr);
    // Each band reaches half a unit into the next: from two device pixels per unit on, the pixel
    // row a band border crosses is covered whole by the earlier band, so no row lets the background
    // through, whatever the box's height. (Without the overlap the rows at the borders let through
    // up to a fifth of the background.)
    const int h = int(std::floor(size.height() * dpr));
    // Flooring the height leaves out a last row the box covers in part: 13.4 at ratio 2 is 26.8
    // pixels, the image has 27 rows, and rows 0 to 25 are checked. Column 1 is a device pixel
    // here, close to the left edge and clear of the emblems in the middle.
    for (int y = 0; y < h; ++y)
        QVERIFY2(img.pixelColor(1, y).alpha() == 255, qPrintable(QStringLiteral("see-through row %1").arg(y)));
    // Samples the middle of each band, far from the borders: for 28 high that is y = 4.67, 14 and
    // 23.33.
    for (int j = 0; j < 3; ++j)
        QV_COLOUR_NEAR(at(img, 1, (j + 0.5) * size.height() / 3), bands[j], 2);
}

// Each row names one point of one flag and the colour expected there. Points beside an emblem
// matter as much as points on it, since they fix its size and not just its presence.
void PaintersTest::flagEmblems_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QPointF>("point"); // as fractions of (w, h)
    QTest::addColumn<QColor>("colour");
    // These must equal the size drawn in flagEmblems(). Emblem radii follow the height while x is
    // a fraction of the width, so h / w converts between them: 0.2 * 28 / 40 = 0.14, which puts
    // the point at x = 0.64 * 40 = 25.6, that is 5.6 or 0.2 h right of the middle.
    const qreal w = 40, h = 28;
    QTest::newRow("fa disc") << QStringLiteral("fa") << QPointF(0.5, 0.5) << QColor(0xDA0000);
    QTest::newRow("fa white band beside the disc")
        << QStringLiteral("fa") << QPointF(0.5 + 0.2 * h / w, 0.5) << QColor(Qt::white);
    // On the outline itself: 0.14 * 28 = 3.92 units right of the centre.
    QTest::newRow("hi circle outline") << QStringLiteral("hi") << QPointF(0.5 + 0.14 * h / w, 0.5) << QColor(0x000080);
    QTest::newRow("hi inside the circle") << QStringLiteral("hi") << QPointF(0.5, 0.5) << QColor(Qt::white);
    QTest::newRow("zh big star") << QStringLiteral("zh") << QPointF(0.22, 0.3) << QColor(0xFFDE00);
    QTest::newRow("zh small disc") << QStringLiteral("zh") << QPointF(0.5, 0.26) << QColor(0xFFDE00);
    QTest::newRow("zh field") << QStringLiteral("zh") << QPointF(0.8, 0.8) << QColor(0xDE2910);
    // The first bar is white at 90 %, so the colour read back is the mix with the green field
    // below it. The second bar is expected in full white.
    QTest::newRow("ar first bar") << QStringLiteral("ar") << QPointF(0.5, 0.4)
                                  << kit::blend(kit::alpha(QColor(Qt::white), 0.9), QColor(0x006C35));
    QTest::newRow("ar second bar") << QStringLiteral("ar") << QPointF(0.5, 0.645) << QColor(Qt::white);
    QTest::newRow("ar field") << QStringLiteral("ar") << QPointF(0.1, 0.1) << QColor(0x006C35);
    // The leftmost part of the crescent: x = 16 - 0.22 * 28 = 9.84 at half height. The next row
    // reads the red disc that cuts the crescent open.
    QTest::newRow("tr crescent") << QStringLiteral("tr") << QPointF(0.4 - 0.22 * h / w, 0.5) << QColor(Qt::white);
    QTest::newRow("tr inner disc") << QStringLiteral("tr") << QPointF(0.46, 0.5) << QColor(0xE30A17);
    QTest::newRow("tr star") << QStringLiteral("tr") << QPointF(0.6, 0.5) << QColor(Qt::white);
    QTest::newRow("en centre cross") << QStringLiteral("en") << QPointF(0.5, 0.5) << QColor(0xC8102E);
    QTest::newRow("en white cross edge") << QStringLiteral("en") << QPointF(0.42, 0.1) << QColor(Qt::white);
    // 2.0 / h places the point two units below the top edge whatever h is, at (10, 2), between the
    // diagonal and the upright cross.
    QTest::newRow("en field") << QStringLiteral("en") << QPointF(0.25, 2.0 / h) << QColor(0x012169);
}

void PaintersTest::flagEmblems()
{
    QFETCH(QString, code);
    QFETCH(QPointF, point);
    QFETCH(QColor, colour);
    // The same 40 × 28 as w and h in the data method; with another ratio of sides the converted
    // offsets would miss their shapes.
    const QSizeF size(40, 28);
    const QImage img = render(FlagPainter(code), size, 2);
    QV_COLOUR_NEAR(at(img, point.x() * size.width(), point.y() * size.height()), colour, 8);
}

void PaintersTest::flagUnknownCodeIsBritish()
{
    // Whole images are compared, so a code that falls back must give the "en" drawing pixel for
    // pixel. "DE" is in the list because codes are matched by case: it does not give the German
    // flag.
    const QImage en = render(FlagPainter(QStringLiteral("en")), QSizeF(40, 28), 2);
    for (const char *code : { "xx", "", "DE", "ku" })
        QCOMPARE(render(FlagPainter(QString::fromLatin1(code)), QSizeF(40, 28), 2), en);
    // Guards the loop above, which would also pass if the code were ignored and one flag drawn for
    // everything.
    QVERIFY(render(FlagPainter(QStringLiteral("de")), QSizeF(40, 28), 2) != en);
    // The onboarding chip is the 40 × 28 flag.
    LanguageFlagChip chip(QStringLiteral("hi"));
    QCOMPARE(chip.size(), QSize(40, 28));
}

// Points are in the marks' 48-unit design space, independent of the size drawn. Transparent rows
// check that the mark leaves that place free, as alpha is compared along with the colours.
void PaintersTest::socialMarks_data()
{
    QTest::addColumn<QString>("service");
    QTest::addColumn<QPointF>("point"); // in the 48-unit space
    QTest::addColumn<QColor>("colour");
    QTest::newRow("telegram disc") << QStringLiteral("telegram") << QPointF(24, 3) << QColor(0x26A5E4);
    QTest::newRow("telegram plane") << QStringLiteral("telegram") << QPointF(22.8, 21.3) << QColor(Qt::white);
    QTest::newRow("whatsapp disc") << QStringLiteral("whatsapp") << QPointF(24, 3) << QColor(0x25D366);
    // The ring is hit straight above its centre at y = 23.2: 23.2 - 12.25 = 10.95, which is pixel
    // row 21 at two pixels per unit.
    QTest::newRow("whatsapp bubble ring")
        << QStringLiteral("whatsapp") << QPointF(24, 23.2 - 12.25) << QColor(Qt::white);
    QTest::newRow("whatsapp inside the ring") << QStringLiteral("whatsapp") << QPointF(31, 17) << QColor(0x25D366);
    QTest::newRow("instagram dot") << QStringLiteral("instagram") << QPointF(31.6, 16.4) << QColor(Qt::white);
    QTest::newRow("instagram outside the corner")
        << QStringLiteral("instagram") << QPointF(1.5, 1.5) << QColor(Qt::transparent);
    QTest::newRow("youtube field") << QStringLiteral("youtube") << QPointF(5, 24) << QColor(0xFF0000);
    QTest::newRow("youtube triangle") << QStringLiteral("youtube") << QPointF(23.5, 24) << QColor(Qt::white);
    QTest::newRow("youtube above the box") << QStringLiteral("youtube") << QPointF(24, 4) << QColor(Qt::transparent);
    // A name outside the four above is expected to show white at the very point where the youtube
    // row finds its triangle.
    QTest::newRow("any other name") << QStringLiteral("vimeo") << QPointF(23.5, 24) << QColor(Qt::white);
}

void PaintersTest::socialMarks()
{
    QFETCH(QString, service);
    QFETCH(QPointF, point);
    QFETCH(QColor, colour);
    // Drawn at 96 so one unit is two pixels.
    const QImage img = render(SocialLogoPainter(service), QSizeF(96, 96));
    QV_COLOUR_NEAR(at(img, point.x() * 2, point.y() * 2), colour, 8);
    // The widget takes one side length and makes itself a square of it.
    SocialLogo logo(service, 24);
    QCOMPARE(logo.size(), QSize(24, 24));
}

// The angles and colours lists run in parallel: entry i of one belongs to entry i of the other, so
// they must have the same length.
void PaintersTest::splitRing_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("total");
    QTest::addColumn<QList<qreal>>("angles"); // screen angles, clockwise from three o'clock
    QTest::addColumn<QList<QColor>>("colours");
    // The gap of 0.02 rad in degrees, about 1.15. Half of it, 0.57, is used below to aim at the
    // middle of a gap.
    const qreal gap = 0.02 * 180 / M_PI;
    // Three of four is 270° from the top, so the first arc runs from -90 to 180 and the second
    // from 180 to 270. Each stops one gap short of its end: 179.43 and 269.43 show the track,
    // while 185 is already in the second arc.
    QTest::newRow("3 and 1 of 4") << 3 << 1 << 4
                                  << QList<qreal> { -80, 0, 90, 170, 180 - gap / 2, 185, 260, 270 - gap / 2 }
                                  << QList<QColor> { kFirst, kFirst, kFirst, kFirst, kTrack, kSecond, kSecond, kTrack };
    // An empty first arc takes up no angle and leaves no gap of its own: the second runs from -90
    // to 0, so -85 and -5 are both inside it and 45 is track.
    QTest::newRow("first count 0 starts the second at the top")
        << 0 << 1 << 4 << QList<qreal> { -85, -45, -5, 45, 180 }
        << QList<QColor> { kSecond, kSecond, kSecond, kTrack, kTrack };
    // Each count takes a quarter, from -90 to 0 and from 0 to 90. The two parts not accounted for
    // leave the other half as track.
    QTest::newRow("the rest of the total is track")
        << 1 << 1 << 4 << QList<qreal> { -45, 45, 135, 225 } << QList<QColor> { kFirst, kSecond, kTrack, kTrack };
    // With a total of 0 there is no share to compute, so the counts 3 and 1 must be left undrawn.
    QTest::newRow("total 0 is track only")
        << 3 << 1 << 0 << QList<qreal> { -45, 45, 135, 225 } << QList<QColor> { kTrack, kTrack, kTrack, kTrack };
    // The -2 must not turn the start backwards: the second arc still begins at the top and covers
    // 2 / 4 of the circle, from -90 to 90, so 135 is track.
    QTest::newRow("negative counts are skipped")
        << -2 << 2 << 4 << QList<qreal> { -45, 45, 135 } << QList<QColor> { kSecond, kSecond, kTrack };
}

void PaintersTest::splitRing()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, total);
    QFETCH(QList<qreal>, angles);
    QFETCH(QList<QColor>, colours);
    // 400 wide: stroke 48, the ring's middle 176 from the centre; the 0.02 rad gap is 3.5 wide there.
    const QImage img = render(SplitRingPainter(first, second, total, kFirst, kSecond, kTrack), QSizeF(400, 400));
    // Reads along the middle of the stroke, where neither edge's anti-aliasing reaches.
    for (int i = 0; i < angles.size(); ++i)
        QV_COLOUR_NEAR(colourAt(img, onCircle({ 200, 200 }, 176, angles[i])), colours[i], 10);
    // The stroke stays inside the box: its outer edge touches the box's edge.
    QVERIFY(at(img, 200, 1).alpha() > 200);
    // The ring is hollow: its inner edge lies 176 - 24 = 152 from the centre, which stays
    // transparent.
    QCOMPARE(at(img, 200, 200).alpha(), 0);
}

void PaintersTest::progressRing_data()
{
    QTest::addColumn<qreal>("fraction");
    QTest::addColumn<QList<qreal>>("angles");
    QTest::addColumn<QList<QColor>>("colours");
    QTest::newRow("0: track only") << 0.0 << QList<qreal> { -90, 0, 90, 180 }
                                   << QList<QColor> { kTrack, kTrack, kTrack, kTrack };
    // The angles -89 and 269 lie one degree to either side of the top, where the circle starts and
    // ends, so an opening left at that join would show as track.
    QTest::newRow("1: a closed circle") << 1.0 << QList<qreal> { -90, -89, 0, 90, 180, 269 }
                                        << QList<QColor> { kFirst, kFirst, kFirst, kFirst, kFirst, kFirst };
    // A quarter is 90° clockwise from -90 to 0: -80 and -10 lie just inside its two ends, 30 and
    // 90 beyond it.
    QTest::newRow("a quarter from the top")
        << 0.25 << QList<qreal> { -80, -10, 30, 90 } << QList<QColor> { kFirst, kFirst, kTrack, kTrack };
}

void PaintersTest::progressRing()
{
    QFETCH(qreal, fraction);
    QFETCH(QList<qreal>, angles);
    QFETCH(QList<QColor>, colours);
    // A wide box: the ring is the largest circle at the centre, radius (100 − 10) / 2.
    const QImage img = render(ProgressRingPainter(fraction, kFirst, kTrack, 10), QSizeF(200, 100));
    for (int i = 0; i < angles.size(); ++i)
        QV_COLOUR_NEAR(colourAt(img, onCircle({ 100, 50 }, 45, angles[i])), colours[i], 10);
    // The ring ends 50 from its centre, but this point is 80 to the left, still in the wide box.
    // It would be covered if the ring were stretched into an ellipse.
    QCOMPARE(at(img, 20, 50).alpha(), 0);
}

void PaintersTest::answerRatioRingUsesSplitRing()
{
    // The theme is set before the ring is built and before the palette is read, so both work with
    // the light colours.
    setThemeBrightness(ThemeBrightness::light);
    AnswerRatioRing ring(3, 1, 0);
    QCOMPARE(ring.size(), QSize(88, 88));
    // The grabbed image carries the widget's pixel ratio, and at() takes it into account, so the
    // logical points below hold on a high-density screen too.
    const QImage img = ring.grab().toImage();
    const Palette &pal = appPalette();
    // Stroke 0.12 × 88, the ring's middle 38.72 from the centre; correct from the top over 270°.
    QV_COLOUR_NEAR(colourAt(img, onCircle({ 44, 44 }, 38.72, 0)), pal.success, 12);
    QV_COLOUR_NEAR(colourAt(img, onCircle({ 44, 44 }, 38.72, 225)), pal.danger2, 12);
}

// Fractions outside 0 to 1 are held to that range: 1.3 looks like 1 and -0.2 like 0, without a
// second turn or an arc running backwards.
void PaintersTest::readinessRing_data()
{
    QTest::addColumn<qreal>("fraction");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("1.3 is a closed circle") << 1.3 << kFirst;
    QTest::newRow("-0.2 is track only") << -0.2 << kTrack;
}

void PaintersTest::readinessRing()
{
    QFETCH(qreal, fraction);
    QFETCH(QColor, expected);
    const QImage img = render(ReadinessRingPainter(fraction, kFirst, kTrack), QSizeF(160, 160));
    // Radius 160 / 2 − 9 = 71, stroke 12.
    for (qreal angle : { -90.0, -60.0, 0.0, 90.0, 180.0, 265.0 })
        QV_COLOUR_NEAR(colourAt(img, onCircle({ 80, 80 }, 71, angle)), expected, 10);
    // A stroke of 12 around radius 71 covers 65 to 77. Radii 59 and 79 lie just inside and outside
    // it and must stay empty, which fixes both the radius and the width.
    QCOMPARE(colourAt(img, onCircle({ 80, 80 }, 59, 45)).alpha(), 0);
    QCOMPARE(colourAt(img, onCircle({ 80, 80 }, 79, 45)).alpha(), 0);
}

void PaintersTest::wheelQuarters()
{
    const QColor base(0x12131C), outline(0x2A2D3A);
    const QList<QColor> colours = { QColor(0xEF4444), QColor(0x22C55E), QColor(0x3B82F6), QColor(0xF59E0B) };
    // The wheel holds its colours through a shared pointer to a const list, so painters can share
    // one list; wheelRepaintByListIdentity() depends on that.
    const CategoryWheelPainter wheel(std::make_shared<const QList<QColor>>(colours), base, outline);
    const QImage img = render(wheel, QSizeF(200, 200));
    // Wedge j starts at j × 90° − 90°: the first is the upper right quarter.
    const qreal middles[] = { -45, 45, 135, 225 };
    // Radius 50 is well within a wedge and reads its fill, a 12 % tint over the base colour. The
    // rim at radius 94 is a thin anti-aliased line, hence its much wider tolerance of 40.
    for (int j = 0; j < 4; ++j) {
        QV_COLOUR_NEAR(
            colourAt(img, onCircle({ 100, 100 }, 50, middles[j])), kit::blend(kit::alpha(colours[j], 0.12), base), 3);
        // Outlined in its own colour along the rim (R = 94).
        QV_COLOUR_NEAR(colourAt(img, onCircle({ 100, 100 }, 94, middles[j])), colours[j], 40);
    }
    // The outer ring, 3 beyond the wedges.
    QVERIFY(colourAt(img, onCircle({ 100, 100 }, 97, 30)).alpha() > 60);
    // Between the rim at 94 and the outer ring at 97 the pixel must not be fully covered, so the
    // two lines remain separate.
    QCOMPARE(colourAt(img, onCircle({ 100, 100 }, 95.8, 30)).alpha() < 255, true);
}

void PaintersTest::wheelWithoutColours()
{
    const QColor outline(0x94A3B8);
    const QImage img
        = render(CategoryWheelPainter(std::make_shared<const QList<QColor>>(), Qt::black, outline), QSizeF(200, 200));
    // Without colours there are no wedges, and the base colour must not fill the circle either:
    // black at the centre or half way up would have alpha 255.
    QCOMPARE(at(img, 100, 100).alpha(), 0);
    QCOMPARE(at(img, 100, 50).alpha(), 0);
    // Only the outer ring, radius R + 3 = 97.
    QVERIFY(qMax(at(img, 100, 2).alpha(), at(img, 100, 3).alpha()) > 100);
    // A null list counts as an empty one and must give the same image, not a crash.
    QVERIFY(render(CategoryWheelPainter(nullptr, Qt::black, outline), QSizeF(200, 200)) == img);
}

// Shows what shouldRepaint compares: the address of the colour list and the values of the two
// colours.
void PaintersTest::wheelRepaintByListIdentity()
{
    const QList<QColor> colours = { QColor(0xEF4444), QColor(0x22C55E) };
    auto list = std::make_shared<const QList<QColor>>(colours);
    const CategoryWheelPainter first(list, Qt::black, Qt::gray);
    QVERIFY(!CategoryWheelPainter(list, Qt::black, Qt::gray).shouldRepaint(first));
    // The copy holds equal colours but lives at another address, so it counts as changed. Code
    // that wants to avoid needless redraws must pass the same pointer again rather than build an
    // equal list.
    QVERIFY(
        CategoryWheelPainter(std::make_shared<const QList<QColor>>(colours), Qt::black, Qt::gray).shouldRepaint(first));
    QVERIFY(CategoryWheelPainter(list, Qt::white, Qt::gray).shouldRepaint(first));
    QVERIFY(CategoryWheelPainter(list, Qt::black, Qt::white).shouldRepaint(first));
}

void PaintersTest::confettiPieces()
{
    // Pieces are computed from their index alone, so the burst is the same each time and can be
    // checked. Distances do not grow with the index: piece 1 flies 123, piece 5 just 95.
    QCOMPARE(PetConfettiPainter::pieceDistance(0), 70.0);
    QCOMPARE(PetConfettiPainter::pieceAngle(0), 0.0);
    QCOMPARE(PetConfettiPainter::pieceTurn(0), 360.0);
    QCOMPARE(PetConfettiPainter::pieceDistance(1), 123.0);
    // Thirty pieces spread evenly would stand 2π / 30 = 0.2094 apart. Piece 1 is expected 0.2
    // beyond its even place and piece 5 0.4 beyond 1.0472, so the circle looks irregular though
    // nothing is random.
    QVERIFY(std::abs(PetConfettiPainter::pieceAngle(1) - 0.4094) < 1e-4);
    QCOMPARE(PetConfettiPainter::pieceTurn(1), 457.0);
    QCOMPARE(PetConfettiPainter::pieceDistance(5), 95.0);
    QVERIFY(std::abs(PetConfettiPainter::pieceAngle(5) - 1.4472) < 1e-4);
    QCOMPARE(PetConfettiPainter::pieceTurn(5), 485.0);
    const QColor gold(0xFBBF24);
    // The colours repeat every five pieces, so these indexes all land on entry 0.
    for (int j : { 0, 5, 10, 25 })
        QCOMPARE(PetConfettiPainter::colours()[j % 5], gold);

    // At t = 0.5 each piece is half way out and 20 up, half transparent.
    const qreal t = 0.5;
    const QImage img = render(PetConfettiPainter(t), QSizeF(400, 400));
    const QPointF c(200, 200);
    // Piece 0 flies straight right: 200 + 70 * 0.5 = 235. The lift of 20 at half time takes y from
    // 200 to 180.
    QCOMPARE(PetConfettiPainter::pieceCentre(0, t, c), QPointF(235, 180));
    const std::pair<int, QColor> pieces[] = { { 0, gold }, { 1, QColor(0x00F0FF) }, { 5, gold } };
    for (const auto &[j, colour] : pieces) {
        const QColor got = colourAt(img, PetConfettiPainter::pieceCentre(j, t, c));
        // The colour is compared with its alpha taken off, since the piece is half transparent
        // while the expected colour is opaque. The alpha is then checked on its own against 128,
        // half of 255.
        QV_COLOUR_NEAR(QColor(got.red(), got.green(), got.blue()), colour, 6);
        QVERIFY2(std::abs(got.alpha() - 128) <= 3, qPrintable(QString::number(got.alpha())));
    }
}

void PaintersTest::confettiStartAndEnd()
{
    // At 0 every piece lies opaque on the centre, the last drawn (piece 29, colour 4) on top.
    const QImage start = render(PetConfettiPainter(0), QSizeF(300, 300));
    QV_COLOUR_NEAR(at(start, 150, 150), QColor(0xA78BFA), 2);
    // Thirty above the centre nothing is drawn yet, so the pieces have not started to spread.
    QCOMPARE(at(start, 150, 120).alpha(), 0);
    // At 1 nothing shows.
    const QImage end = render(PetConfettiPainter(1), QSizeF(300, 300));
    // The blank image copies size, format and pixel ratio from the rendered one, so the comparison
    // can differ in pixels alone.
    QImage clear(end.size(), end.format());
    clear.setDevicePixelRatio(end.devicePixelRatio());
    clear.fill(Qt::transparent);
    QCOMPARE(end, clear);
}

void PaintersTest::confettiRestartsForNewKey()
{
    // Test runs rest at the end at once.
    {
        // The key given at construction starts no animation here: the burst is already at its end.
        // Its mouse attribute lets clicks through to the widgets underneath.
        PetConfetti resting(1);
        QCOMPARE(resting.progress(), 1.0);
        QVERIFY(!resting.isRunning());
        QVERIFY(resting.testAttribute(Qt::WA_TransparentForMouseEvents));
    }
    // Turns the test-run shortcut off before the next burst is built, so that it really animates.
    // cleanup() resets the setting.
    kit::MotionSettings::instance().setTestRunForTest(false);
    PetConfetti burst(1);
    burst.resize(300, 300);
    burst.show();
    QVERIFY(burst.isRunning());
    // Waits in the event loop until the burst has visibly moved. If it were still at 0, the next
    // checks could not tell a restart from a burst that simply goes on.
    QTRY_VERIFY(burst.progress() > 0.05);
    const qreal before = burst.progress();
    // Setting the key it already has must not restart the burst, so progress may stay or grow but
    // not fall.
    burst.setKey(1);
    QVERIFY(burst.progress() >= before);
    burst.setKey(2); // the counter rose while the first burst still runs
    // No events are processed between setKey() and this read, so the restarted burst stands at
    // exactly 0.
    QCOMPARE(burst.progress(), 0.0);
    QVERIFY(burst.isRunning());
    QTRY_VERIFY_WITH_TIMEOUT(!burst.isRunning(), 5000);
    QCOMPARE(burst.progress(), 1.0);
    // The easing: fast out, then resting.
    QCOMPARE(PetConfetti::easedAt(0), 0.0);
    QCOMPARE(PetConfetti::easedAt(1), 1.0);
    // After a quarter of the time more than half of the way is done; a linear course would give
    // 0.25.
    QVERIFY(PetConfetti::easedAt(0.25) > 0.5);
}

void PaintersTest::bubbleTail()
{
    // At height y the triangle spans x from y to 14 - y. At y = 0.5 that is 0.5 to 13.5, and at y
    // = 6 just 6 to 8, which is why the points chosen below move inwards.
    const QImage img = render(BubbleTailPainter(), QSizeF(14, 7), 2);
    // The triangle (0, 0), (14, 0), (7, 7).
    for (const QPointF p : { QPointF(3, 0.5), QPointF(11, 0.5), QPointF(7, 3), QPointF(7, 6) })
        QV_COLOUR_NEAR(at(img, p.x(), p.y()), QColor(Qt::white), 4);
    // These lie inside the 14 × 7 box but beside the slanted sides: at y = 4 the triangle starts
    // at x = 4, so (2, 4) is outside. A filled box would fail here.
    for (const QPointF p : { QPointF(1, 6), QPointF(13, 6), QPointF(2, 4) })
        QCOMPARE(at(img, p.x(), p.y()).alpha(), 0);
    // The painter takes no arguments, so two of them have nothing to differ in.
    QVERIFY(!BubbleTailPainter().shouldRepaint(BubbleTailPainter()));
}

// Points are in the 104 × 104 box that placementCard() draws. Fills, outlines and the free space
// next to them are read in turn, which fixes the edges from both sides.
void PaintersTest::placementCard_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QColor>("colour");
    const QColor fill(0xD9D6EE), ink(0x3A3189);
    // The clipboard spans (8.32, 10.4) to (72.8, 95.68) at 104 × 104.
    QTest::newRow("clipboard inside its left edge") << QPointF(12, 60) << fill;
    // On the edge itself, 0.08 * 104 = 8.32, where the outline covers the fill.
    QTest::newRow("clipboard's left outline") << QPointF(8.32, 60) << ink;
    QTest::newRow("left of the clipboard") << QPointF(4, 60) << QColor(Qt::transparent);
    QTest::newRow("clipboard above its bottom edge") << QPointF(40, 92.5) << fill;
    QTest::newRow("below the clipboard") << QPointF(40, 99) << QColor(Qt::transparent);
    QTest::newRow("clip") << QPointF(39, 8) << QColor(0xF6C98E);
    // The badge: radius 19.76 at (81.12, 72.8).
    QTest::newRow("badge below its text") << QPointF(81.12, 72.8 + 15) << QColor(0xE2554A);
    // The badge's right edge is at 81.12 + 19.76 = 100.88. The next row goes 3 further, to 103.88,
    // which is still just inside the box of 104.
    QTest::newRow("badge outline") << QPointF(81.12 + 19.76, 72.8) << ink;
    QTest::newRow("right of the badge") << QPointF(81.12 + 19.76 + 3, 72.8) << QColor(Qt::transparent);
    // Rows 0 and 1 are ticked, row 2's box stays empty.
    QTest::newRow("tick of row 0") << QPointF(0.215 * 104, 0.3 * 104 + 0.115 * 104) << QColor(0x58CC02);
    // The tick boxes repeat every 0.22 of the height, at 0.3, 0.52 and 0.74, and the same offset
    // of 0.115 * 104 = 11.96 leads into each. For row 0 the point is (22.36, 43.16).
    QTest::newRow("tick of row 1") << QPointF(0.215 * 104, 0.52 * 104 + 0.115 * 104) << QColor(0x58CC02);
    // The same place one row further down shows the white of the box, so the third row has no
    // tick.
    QTest::newRow("no tick in row 2") << QPointF(0.215 * 104, 0.74 * 104 + 0.115 * 104) << QColor(Qt::white);
    QTest::newRow("sparkle centre") << QPointF(0.86 * 104, 0.2 * 104) << QColor(0xFFB020);
}

void PaintersTest::placementCard()
{
    QFETCH(QPointF, point);
    QFETCH(QColor, colour);
    // Four pixels per unit keep the thin outlines and ticks wide enough to give a clear pixel.
    const QImage img = render(PlacementCardPainter(), QSizeF(104, 104), 4);
    QV_COLOUR_NEAR(at(img, point.x(), point.y()), colour, 12);
}

void PaintersTest::placementFixedAndScaledSizes()
{
    // The sparkle is 18 across at any box size; the clipboard grows with the box.
    for (qreal side : { 104.0, 208.0 }) {
        const QImage img = render(PlacementCardPainter(), QSizeF(side, side), 2);
        // The position of the sparkle scales with the box although its size does not, so offsets
        // from this centre are in plain units at both sides.
        const QPointF c(0.86 * side, 0.2 * side);
        QV_COLOUR_NEAR(at(img, c.x(), c.y() - 3), QColor(0xFFB020), 30);
        // A sparkle twice the size would cover this point off its axis.
        QCOMPARE(at(img, c.x() + 2, c.y() - 5).alpha(), 0);
        // An 18 wide sparkle reaches 9 from its centre, so 11 above is free in both boxes. Scaled
        // with the box, it would reach 18 at 208 and cover this point.
        QCOMPARE(at(img, c.x(), c.y() - 11).alpha(), 0);
        // A point at a fraction of the side that stays in the clipboard fill at both sizes, which
        // holds because the clipboard does scale.
        QV_COLOUR_NEAR(at(img, 0.12 * side, 0.6 * side), QColor(0xD9D6EE), 4);
    }
    // The middle row's line ends at 0.6 w, the others at 0.62 w (round ends of 1.7): at 208 the
    // difference shows left of the badge.
    const QImage big = render(PlacementCardPainter(), QSizeF(208, 208), 2);
    // At 208 the middle line ends at 0.6 * 208 + 1.7 = 126.5 and the others at 0.62 * 208 + 1.7 =
    // 130.7. x = 127.5 lies between, so it reads the line colour in the outer rows and bare fill
    // in the middle one.
    const QColor ink(0x3A3189), fill(0xD9D6EE);
    QV_COLOUR_NEAR(at(big, 127.5, 0.37 * 208), kit::blend(kit::alpha(ink, 0.55), fill), 12);
    QV_COLOUR_NEAR(at(big, 127.5, 0.59 * 208), fill, 6);
    QV_COLOUR_NEAR(at(big, 127.5, 0.81 * 208), kit::blend(kit::alpha(ink, 0.55), fill), 12);
}

void PaintersTest::wordOfDayCalendarOverCard()
{
    // The order of drawing matters here: card first, then calendar, then what is on the calendar.
    // The points are chosen where the layers overlap or where one of them stands alone.
    const QImage img = render(WordOfDayCardPainter(), QSizeF(110, 96), 2);
    // (63, 60) lies on both the tilted card and the calendar: the calendar is on top.
    QV_COLOUR_NEAR(at(img, 63, 62), QColor(Qt::white), 4);
    // The card shows right of the calendar.
    QV_COLOUR_NEAR(at(img, 89.6, 77.2), QColor(0xF6C98E), 6);
    // The header band, clipped to the calendar's rounded corners.
    QV_COLOUR_NEAR(at(img, 0.2 * 110, 0.3 * 96), QColor(0xE2554A), 4);
    // The calendar starts at (6.6, 13.44). One and a half units in from that corner a square one
    // would be opaque, so a partly covered pixel shows the rounding.
    QCOMPARE(at(img, 0.06 * 110 + 1.5, 0.14 * 96 + 1.5).alpha() < 255, true);
    // The three boxes.
    QV_COLOUR_NEAR(at(img, (0.13 + 0.065) * 110, 0.78 * 96), QColor(0x58CC02), 4);
    // The boxes start at 0.13, 0.295 and 0.46 of the width, in steps of 0.165; the added 0.065
    // moves the point inside. Here that gives x = 0.36 * 110 = 39.6.
    QV_COLOUR_NEAR(at(img, (0.295 + 0.065) * 110, 0.78 * 96), QColor(0x1CB0F6), 4);
    QV_COLOUR_NEAR(at(img, (0.46 + 0.065) * 110, 0.78 * 96), QColor(0xFFB020), 4);
}

void PaintersTest::learningPathMilestonesAndFlag()
{
    // Drawn 30 below the image's top: the flag rises 20 above the goal, which is near the box's top.
    QImage img(QSize(150, 130) * 2, QImage::Format_ARGB32_Premultiplied);
    // The image is made by hand because render() paints at the origin in an image no larger than
    // the box, which would cut off the top of the flag.
    img.setDevicePixelRatio(2);
    img.fill(Qt::transparent);
    QPainter p(&img);
    // The box is moved down by 30, so 30 has to be added to each y computed from the card's own
    // coordinates below.
    LearningPathCardPainter().paint(p, QRectF(0, 30, 150, 84));
    p.end();
    const qreal w = 150, h = 84;
    const QPointF stones[]
        = { { 0.08 * w, 0.82 * h }, { 0.34 * w, 0.62 * h }, { 0.22 * w, 0.34 * h }, { 0.6 * w, 0.3 * h } };
    const QColor colours[] = { QColor(0x58CC02), QColor(0x1CB0F6), QColor(0xFFB020), QColor(0xE2554A) };
    // Stones and colours go in pairs by index. The middle shows the stone's colour, and 7.3 to the
    // right lies its dark outline. Stone 0, for example, is centred at (12, 68.88 + 30).
    for (int j = 0; j < 4; ++j) {
        QV_COLOUR_NEAR(at(img, stones[j].x(), stones[j].y() + 30), colours[j], 4);
        QV_COLOUR_NEAR(at(img, stones[j].x() + 7.3, stones[j].y() + 30), QColor(0x3A3189), 10);
    }
    // The goal is at (117, 40.08) in the image. Its y is 10.08 in the box, so a flag 20 high ends
    // at about -10 there, outside the box.
    const QPointF goal(0.78 * w, 0.12 * h + 30);
    QV_COLOUR_NEAR(at(img, goal.x() + 5, goal.y() - 14), QColor(0xE2554A), 6);
    // The pole is read 4 above the goal, and the cloth 5 to the right and 14 up.
    QV_COLOUR_NEAR(at(img, goal.x(), goal.y() - 4), QColor(0x3A3189), 10);
}

// shouldRepaint() is called on the new painter with the old one as argument. The results are
// computed while the rows are built, and repaintTests() just compares them.
void PaintersTest::repaintTests_data()
{
    QTest::addColumn<bool>("repaint");
    QTest::addColumn<bool>("expected");
    const QColor a(0xEF4444), b(0x22C55E), c(0x3B82F6);
    // Builds one row from a name, the answer received and the answer wanted; its addColumn
    // counterparts above must keep this order.
    auto row = [](const char *name, bool got, bool want) { QTest::newRow(name) << got << want; };
    row("flag same code", FlagPainter(QStringLiteral("de")).shouldRepaint(FlagPainter(QStringLiteral("de"))), false);
    row("flag new code", FlagPainter(QStringLiteral("fa")).shouldRepaint(FlagPainter(QStringLiteral("de"))), true);
    row("logo same name",
        SocialLogoPainter(QStringLiteral("telegram")).shouldRepaint(SocialLogoPainter(QStringLiteral("telegram"))),
        false);
    row("logo new name",
        SocialLogoPainter(QStringLiteral("youtube")).shouldRepaint(SocialLogoPainter(QStringLiteral("telegram"))),
        true);
    // The reference for the rows below. Each changes one value, so a field dropped from the
    // comparison makes the row named after it fail.
    const SplitRingPainter split(3, 1, 4, a, b, c);
    row("split ring equal", SplitRingPainter(3, 1, 4, a, b, c).shouldRepaint(split), false);
    // A new track colour alone does not ask for a redraw of this ring. The same holds for the
    // readiness ring, whereas the progress ring does compare its track.
    row("split ring track only", SplitRingPainter(3, 1, 4, a, b, a).shouldRepaint(split), false);
    row("split ring first count", SplitRingPainter(2, 1, 4, a, b, c).shouldRepaint(split), true);
    row("split ring second count", SplitRingPainter(3, 0, 4, a, b, c).shouldRepaint(split), true);
    row("split ring total", SplitRingPainter(3, 1, 5, a, b, c).shouldRepaint(split), true);
    row("split ring first colour", SplitRingPainter(3, 1, 4, c, b, c).shouldRepaint(split), true);
    row("split ring second colour", SplitRingPainter(3, 1, 4, a, c, c).shouldRepaint(split), true);
    const ProgressRingPainter ring(0.5, a, b, 4);
    row("progress ring equal", ProgressRingPainter(0.5, a, b, 4).shouldRepaint(ring), false);
    row("progress ring fraction", ProgressRingPainter(0.6, a, b, 4).shouldRepaint(ring), true);
    row("progress ring colour", ProgressRingPainter(0.5, c, b, 4).shouldRepaint(ring), true);
    row("progress ring track", ProgressRingPainter(0.5, a, c, 4).shouldRepaint(ring), true);
    row("progress ring stroke", ProgressRingPainter(0.5, a, b, 5).shouldRepaint(ring), true);
    const ReadinessRingPainter ready(0.5, a, b);
    row("readiness equal", ReadinessRingPainter(0.5, a, b).shouldRepaint(ready), false);
    // As with the split ring, a change of the track alone is expected to be ignored.
    row("readiness track only", ReadinessRingPainter(0.5, a, c).shouldRepaint(ready), false);
    row("readiness fraction", ReadinessRingPainter(0.7, a, b).shouldRepaint(ready), true);
    row("readiness colour", ReadinessRingPainter(0.5, c, b).shouldRepaint(ready), true);
    row("confetti same progress", PetConfettiPainter(0.3).shouldRepaint(PetConfettiPainter(0.3)), false);
    row("confetti new progress", PetConfettiPainter(0.4).shouldRepaint(PetConfettiPainter(0.3)), true);
    row("bubble tail never", BubbleTailPainter().shouldRepaint(BubbleTailPainter()), false);
    row("owl cap same code",
        OwlCapFlagPainter(QStringLiteral("zh")).shouldRepaint(OwlCapFlagPainter(QStringLiteral("zh"))), false);
    row("owl cap new code",
        OwlCapFlagPainter(QStringLiteral("tr")).shouldRepaint(OwlCapFlagPainter(QStringLiteral("zh"))), true);
}

void PaintersTest::repaintTests()
{
    QFETCH(bool, repaint);
    QFETCH(bool, expected);
    QCOMPARE(repaint, expected);
}

void PaintersTest::owlCapFlag_data()
{
    // Points are in the 512-unit design space of the owl. The band follows a curve, so rows above
    // its dip and below its side check that the flag is clipped to it.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QPointF>("point"); // design units
    QTest::addColumn<QColor>("colour");
    QTest::newRow("de black band") << QStringLiteral("de") << QPointF(160, 202) << QColor(Qt::black);
    QTest::newRow("de red band") << QStringLiteral("de") << QPointF(160, 232) << QColor(0xDD0000);
    QTest::newRow("de gold in the point") << QStringLiteral("de") << QPointF(255, 272) << QColor(0xFFCE00);
    // The cap falls back to German, unlike FlagPainter, which falls back to the British flag.
    QTest::newRow("other codes are German") << QStringLiteral("fa") << QPointF(160, 232) << QColor(0xDD0000);
    QTest::newRow("outside the band") << QStringLiteral("de") << QPointF(160, 262) << QColor(Qt::transparent);
    QTest::newRow("above the band's dip") << QStringLiteral("de") << QPointF(258, 215) << QColor(Qt::transparent);
    QTest::newRow("white outline") << QStringLiteral("de") << QPointF(124, 211) << QColor(Qt::white);
    // This flag is laid out on a 30 × 20 grid spread over the band, 268 wide from x = 124 and 113
    // high from y = 180. Grid point (7, 8.5) becomes (186.5, 228.0).
    QTest::newRow("zh big star") << QStringLiteral("zh") << QPointF(124 + 7 * 268.0 / 30, 180 + 8.5 * 113.0 / 20)
                                 << QColor(0xFFDE00);
    QTest::newRow("zh field") << QStringLiteral("zh") << QPointF(350, 225) << QColor(0xDE2910);
    QTest::newRow("tr crescent") << QStringLiteral("tr") << QPointF(124 + 6.3 * 268.0 / 30, 236) << QColor(Qt::white);
    QTest::newRow("tr field") << QStringLiteral("tr") << QPointF(360, 225) << QColor(0xE30A17);
    // Grid point (15, 10) is the middle of the flag, at (258, 236.5), where the arms of the cross
    // meet.
    QTest::newRow("en red cross") << QStringLiteral("en") << QPointF(124 + 15 * 268.0 / 30, 180 + 10 * 113.0 / 20)
                                  << QColor(0xC8102E);
    QTest::newRow("en field") << QStringLiteral("en") << QPointF(124 + 2 * 268.0 / 30, 180 + 5.5 * 113.0 / 20)
                              << QColor(0x012169);
}

void PaintersTest::owlCapFlag()
{
    QFETCH(QString, code);
    QFETCH(QPointF, point);
    QFETCH(QColor, colour);
    // 256 pixels for 512 units.
    const QImage img = render(OwlCapFlagPainter(code), QSizeF(256, 256), 2);
    // Design units are halved to box units, 512 to 256. At pixel ratio 2 one design unit is then
    // one pixel.
    QV_COLOUR_NEAR(at(img, point.x() / 2, point.y() / 2), colour, 10);
}

void PaintersTest::owlEyesAndOtherCodes()
{
    // The eyes are 0.2307 a wide, centred at (0.3473 a, 0.6575 a) and (0.639 a, 0.6575 a).
    const QRectF eye0 = OwlMascot::eyeRect(0, 512), eye1 = OwlMascot::eyeRect(1, 512);
    // The tolerance of 1e-9 leaves room for floating-point error but not for rounding to whole
    // pixels: the width at 512 is 118.1184.
    QVERIFY(std::abs(eye0.width() - 0.2307 * 512) < 1e-9);
    QVERIFY(std::abs(eye0.left() - (0.3473 - 0.2307 / 2) * 512) < 1e-9);
    QVERIFY(std::abs(eye0.top() - (0.6575 - 0.2307 / 2) * 512) < 1e-9);
    QVERIFY(std::abs(eye1.left() - (0.639 - 0.2307 / 2) * 512) < 1e-9);
    QCOMPARE(eye0.height(), eye0.width()); // the eye images are square
    // The images are there, and a code other than zh, en and tr wears the German flag.
    OwlMascot de(QStringLiteral("de")), other(QStringLiteral("hi")), zh(QStringLiteral("zh"));
    // Images can be equal only at the same size, so the three owls get the same one before they
    // are grabbed.
    for (OwlMascot *owl : { &de, &other, &zh })
        owl->resize(120, 120);
    const QImage a = de.grab().toImage();
    QCOMPARE(other.grab().toImage(), a);
    // A code with a cap of its own must differ, which shows that the equality above does not come
    // from a cap left undrawn.
    QVERIFY(zh.grab().toImage() != a);
    // The body is drawn: the belly is not see-through.
    QCOMPARE(a.pixelColor(60, 100).alpha(), 255);
}

void PaintersTest::mascotTileVariants()
{
    QCOMPARE(MascotTile::coloursFor(0).main, QColor(0x4F8CFF));
    QCOMPARE(MascotTile::coloursFor(3).side, QColor(0x0F172A));
    // Variant numbers past the end start over: 9 and 5 are four apart and get the same two
    // colours. The whole tiles are compared below as well.
    QCOMPARE(MascotTile::coloursFor(9).main, MascotTile::coloursFor(5).main);
    QCOMPARE(MascotTile::coloursFor(9).side, MascotTile::coloursFor(5).side);
    // The third argument dims the tile; the first two tiles leave it at its default.
    MascotTile five(5, QStringLiteral("de")), nine(9, QStringLiteral("de")), dimmed(5, QStringLiteral("de"), true);
    for (MascotTile *t : { &five, &nine, &dimmed })
        t->resize(110, 140);
    const QImage a = five.grab().toImage();
    QCOMPARE(nine.grab().toImage(), a);
    // Dimmed, the owl fades; the tile around it stays.
    const QImage d = dimmed.grab().toImage();
    QVERIFY(d != a);
    const QRectF box = MascotTile::boxIn(QRectF(0, 0, 110, 140));
    // The point 6 in from the lower left corner of the box belongs to the tile and not to the owl,
    // so dimming must not change it. These reads use image pixels directly, so box coordinates fit
    // at a pixel ratio of 1.
    QCOMPARE(d.pixelColor(int(box.left() + 6), int(box.bottom() - 6)),
        a.pixelColor(int(box.left() + 6), int(box.bottom() - 6)));
    // Border in the main colour at 60 % over the fill.
    QVERIFY(a.pixelColor(int(box.center().x()), int(box.top() + 1)).red() > 150);
}

void PaintersTest::arcadeBackgroundThemes()
{
    const QSizeF size(1280, 820);
    // The light theme is one flat colour. The points include the place of the dark theme's glow,
    // (640, 3), and one inside its first glass card, (60, 140), so neither may show here.
    const QImage light = render(ArcadeBackgroundPainter(QColor(0x8B5CF6), true), size);
    for (const QPointF p : { QPointF(1, 1), QPointF(640, 3), QPointF(60, 140), QPointF(1279, 819) })
        QCOMPARE(at(light, p.x(), p.y()), QColor(0xF2F1F6));
    const QImage dark = render(ArcadeBackgroundPainter(QColor(0x8B5CF6), false), size);
    // The accent glow above the top's middle lifts the violet there, the corners keep the sky.
    const QColor top = at(dark, 640, 3), corner = at(dark, 2, 2);
    QVERIFY2(top.blue() > corner.blue() + 30, qPrintable(top.name() + corner.name()));
    // The first glass card (50 × 62.5 at 4 %, 14 %) is lighter than the sky beside it.
    const QColor card = at(dark, 0.04 * 1280 + 25, 0.14 * 820 + 31),
                 beside = at(dark, 0.04 * 1280 - 20, 0.14 * 820 + 31);
    // Both points are at the same height, 145.8, so the sky's change from top to bottom does not
    // affect the comparison: x = 76.2 is the middle of the card and 31.2 is left of it.
    QVERIFY(card.lightness() > beside.lightness());
    // The element follows the theme and keeps its parent filled.
    QWidget parent;
    parent.resize(400, 300);
    // The parent must be visible, because Qt holds back resize events of hidden widgets, and the
    // background follows its parent's size at once below.
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    setThemeBrightness(ThemeBrightness::light);
    // Created with new because the parent owns it and deletes it when the test ends.
    auto *bg = new ArcadeBackground(QColor(0x8B5CF6), &parent);
    QCOMPARE(bg->geometry(), parent.rect());
    parent.resize(500, 320);
    QCOMPARE(bg->geometry(), parent.rect());
    QCOMPARE(bg->grab().toImage().pixelColor(250, 160), QColor(0xF2F1F6));
    // The same element is grabbed again after the switch, so it must read the theme when painting
    // and not keep the one it was built with.
    setThemeBrightness(ThemeBrightness::dark);
    QVERIFY(bg->grab().toImage().pixelColor(2, 2) != QColor(0xF2F1F6));
}

void PaintersTest::arcadeSkyKeptMatchesFresh_data()
{
    QTest::addColumn<qreal>("dpr");
    QTest::addColumn<QPointF>("origin");
    QTest::newRow("1x") << qreal(1) << QPointF();
    QTest::newRow("2x") << qreal(2) << QPointF();
    QTest::newRow("1x, moved") << qreal(1) << QPointF(30, 20);
    // At 1.5 the origin (7, 11) falls on pixel (10.5, 16.5), so a kept sky has to land correctly
    // between whole pixels too.
    QTest::newRow("1.5x, moved") << qreal(1.5) << QPointF(7, 11);
}

void PaintersTest::arcadeSkyKeptMatchesFresh()
{
    // The sky is kept per size, pixel ratio and glow: a paint after other skies were kept must
    // look exactly as the same sky drawn while nothing was kept.
    QFETCH(qreal, dpr);
    QFETCH(QPointF, origin);
    const QSizeF size(420, 300);
    // Paints one sky into a transparent image large enough for the origin offset and the full test
    // size, also when the area asked for is smaller.
    const auto paint = [&](QColor glow, QSizeF area, qreal ratio) {
        QImage img((QSizeF(size.width() + origin.x(), size.height() + origin.y()) * ratio).toSize(),
            QImage::Format_ARGB32_Premultiplied);
        img.setDevicePixelRatio(ratio);
        img.fill(Qt::transparent);
        QPainter p(&img);
        ArcadeBackgroundPainter(glow, false).paint(p, QRectF(origin, area));
        return img;
    };
    const QColor violet(0x8B5CF6), teal(0x14B8A6);
    // Three other skies push anything kept out.
    const auto evict = [&] {
        for (int i = 1; i <= 3; ++i)
            paint(violet, QSizeF(100 + i, 80), 1);
    };
    // Clears out skies that earlier rows or tests may have left, so the next two are really drawn.
    evict();
    const QImage fresh = paint(violet, size, dpr);
    const QImage freshTeal = paint(teal, size, dpr);
    // If the two glows looked alike, the comparisons below could not notice a sky kept for the
    // wrong glow.
    QVERIFY(fresh != freshTeal);
    // Kept at the other ratio, the other glow and the same size; then the one asked for.
    paint(violet, size, dpr == 1 ? 2 : 1);
    // Asked for right after a paint at another ratio. A lookup that ignored ratio or glow would
    // bring back the wrong sky here or in the next line.
    QCOMPARE(paint(teal, size, dpr), freshTeal);
    QCOMPARE(paint(violet, size, dpr), fresh);
    // Nothing is drawn outside the area.
    if (!origin.isNull())
        QCOMPARE(fresh.pixelColor(int(origin.x() / 2), int(origin.y() / 2)).alpha(), 0);
    // Two units inside the area the sky is opaque, so the equal images are not simply equal
    // because they are empty.
    QCOMPARE(at(fresh, origin.x() + 2, origin.y() + 2).alpha(), 255);
}

void PaintersTest::arcadeTitleShadow_data()
{
    QTest::addColumn<bool>("light");
    QTest::newRow("light") << true;
    QTest::newRow("dark") << false;
}

void PaintersTest::arcadeTitleShadow()
{
    QFETCH(bool, light);
    setThemeBrightness(light ? ThemeBrightness::light : ThemeBrightness::dark);
    ArcadeTitle title(QStringLiteral("HI"), 30);
    title.resize(title.sizeHint());
    QImage img(title.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    // DrawChildren without the window background flag leaves the backdrop transparent, so the
    // opaque pixels found below come from the text and its shadow.
    title.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    // The lowest row of the shadow lies three below the lowest row of the gradient text.
    int shadowBottom = -1, textBottom = -1;
    const QColor shadow = ArcadeTitle::shadowColour();
    // Rows are scanned from top to bottom and a later hit overwrites an earlier one, so each
    // variable ends up with its lowest row.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // Skips the half-covered pixels at glyph edges, whose mixed colours could be taken for
            // the other layer.
            if (c.alpha() < 250)
                continue;
            // The shadow colour is tested first; a pixel that is not shadow counts as text when
            // its red is above 170.
            if (paintertest::near(c, shadow, 10))
                shadowBottom = y;
            else if (c.red() > 170)
                textBottom = y;
        }
    // -1 means that no such pixel was found. Without this check two missing layers could lead to a
    // misleading distance.
    QVERIFY(shadowBottom > 0 && textBottom > 0);
    QVERIFY2(std::abs(shadowBottom - textBottom - 3) <= 1,
        qPrintable(QStringLiteral("%1 %2").arg(shadowBottom).arg(textBottom)));
    QVERIFY(title.titleFont().italic());
}

void PaintersTest::spotlightCardLayoutAndTap()
{
    // Counted through a reference captured by both cards, which is why the cards are deleted
    // before the test ends.
    int taps = 0;
    auto *plain
        = new SpotlightCard(new QLabel(QStringLiteral("*")), QStringLiteral("A rather long title for a small row"),
            new QLabel(QStringLiteral("sub")), nullptr, [&] { ++taps; });
    plain->resize(260, 56);
    plain->show();
    QVERIFY(QTest::qWaitForWindowExposed(plain));
    // Looked up by object name, so renaming the title inside the card breaks this test.
    auto *title = plain->findChild<ClampedText *>(QStringLiteral("spotlight_title"));
    QVERIFY(title);
    // Without a trailing element the text column reaches the right padding.
    QCOMPARE(title->geometry().right() + 1, plain->width() - 8);
    // The title is too long for its column but must be cut to one line rather than wrap, as the
    // row is 56 high.
    QCOMPARE(title->linesFor(title->width()).size(), 1);
    QTest::mouseClick(plain, Qt::LeftButton, {}, QPoint(100, 28));
    QCOMPARE(taps, 1);
    delete plain;

    auto *trailing = new QLabel(QStringLiteral(">"));
    auto *card = new SpotlightCard(new QLabel(QStringLiteral("*")), QStringLiteral("Title"),
        new QLabel(QStringLiteral("sub")), trailing, [&] { ++taps; });
    card->resize(260, 56);
    card->show();
    QVERIFY(QTest::qWaitForWindowExposed(card));
    auto *t2 = card->findChild<ClampedText *>(QStringLiteral("spotlight_title"));
    // With a trailing element the column ends 8 before it, in place of the card's right padding.
    QCOMPARE(t2->geometry().right() + 1, trailing->geometry().left() - 8);
    delete card;
}

void PaintersTest::reactionMascotShowsThePet()
{
    {
        // Before the pet screens install the pet, the square stays empty.
        ReactionMascot empty(QuoriReaction::calm);
        empty.resize(100, 100);
        // With no factory set there is nothing to make the pet, and the widget must cope with a
        // null mascot when resized.
        QCOMPARE(empty.mascot(), nullptr);
        QCOMPARE(empty.heightForWidth(140), 140);
    }
    // The factory is shared by the program, so it is set before the mascot is built and taken back
    // at the end of the test; cleanup() does not touch it.
    setReactionMascotFactory([](QuoriReaction reaction, int size) { return new PetMascot(reaction, size); });
    ReactionMascot mascot(QuoriReaction::sorry);
    mascot.resize(120, 120);
    mascot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mascot));
    auto *pet = qobject_cast<PetMascot *>(mascot.mascot());
    QVERIFY(pet);
    QCOMPARE(pet->reaction(), QuoriReaction::sorry);
    // The pet's side comes from the width the widget was given, here 120.
    QCOMPARE(pet->side(), 120);
    QCOMPARE(pet->size(), QSize(120, 120));
    // A new width makes the pet anew at that side.
    mascot.resize(90, 90);
    // Fetched again because the resize replaced the pet; the pointer from before must not be used
    // any more.
    pet = qobject_cast<PetMascot *>(mascot.mascot());
    QVERIFY(pet);
    QCOMPARE(pet->side(), 90);
    setReactionMascotFactory({});
}

// The moc include below is needed because the Q_OBJECT class is declared in a .cpp file, so its
// generated code has to be compiled along with it.
QV_TEST(PaintersTest)
#include "painters_test.moc"
