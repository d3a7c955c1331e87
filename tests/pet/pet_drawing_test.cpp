/*
 * Checks how a pet is drawn, from colour arithmetic up to whole pictures. Small functions for
 * tints, shades, ramps, shadow and fades are compared with worked numbers, and the species table
 * is walked shape by shape. The picture tests set up a rig and the paint inputs, let
 * PetAvatarPainter draw into a transparent image and then read single pixels at design points or
 * compare two renders. Palettes and petPathCache are shared across the process, so the cache is
 * judged by how it grows and not by its absolute size.
 */
#include "support/qv_test.h"
#include "ui/learning/pet_drawing/pet_avatar_painter.h"
#include "ui/learning/pet_drawing/pet_shapes.h"
#include "ui/learning/pet_drawing/pet_kinds.h"
#include "ui/painters/svg_path.h"

#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <functional>

namespace petdrawingtest {

// Colours are compared as eight hex digits, zeros in front kept, so a failure message shows alpha,
// red, green and blue in readable form.
QString hex(quint32 c) { return QStringLiteral("%1").arg(c, 8, 16, QLatin1Char('0')); }

// A transparent square image of side s with a drawing.
QImage draw(int s, const std::function<void(QPainter &)> &f, qreal dpr = 1)
{
    // The buffer has s times dpr pixels a side, while the callback keeps drawing in units of 0 to
    // s; px applies the same factor when it reads back.
    QImage img(QSize(s, s) * dpr, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    f(p);
    return img;
}

QColor px(const QImage &img, double x, double y)
{
    return img.pixelColor(int(x * img.devicePixelRatio()), int(y * img.devicePixelRatio()));
}

// The pixel of a design point of the avatar (rest pose, stage scale 1) in a box of side s.
QColor designPx(const QImage &img, double s, double x, double y)
{
    // The box is 128 units wide and holds the design shifted by 14 to the right and 6 up. In a 512
    // box a unit is 4 pixels, so the design point (50, 84) is read at ((14 + 50) x 4, (84 - 6) x
    // 4) = (256, 312). A stage scale other than 1 would move the points.
    return px(img, (14 + x) * s / 128, (y - 6) * s / 128);
}

int opaqueIn(const QImage &img, QRect r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += qAlpha(img.pixel(x, y)) > 40;
    return n;
}

const PetTintPaint &plainPalette()
{
    // Holds the key fur and no other, which missingKeyShadesGrey relies on. Static, since a
    // reference to it is returned.
    static const PetTintPaint palette({ { QStringLiteral("fur"), 0xFF3366CC } }, 0xFF00AA00, std::nullopt);
    return palette;
}

// A rig at rest with stage scale 1, so design points map straight to pixels.
PetRig restRig()
{
    PetRig rig;
    rig.stageScale = 1;
    rig.time = 600;
    return rig;
}

QImage renderPet(const PetRig &rig, PetAvatarPaintInputs in, int side = 256, const QString &species = QStringLiteral("panda"),
    const std::optional<QString> &skin = std::nullopt)
{
    // Each call builds a new painter, so a test may change the rig between two calls. The palette
    // and the path cache are the shared ones, so gradients made by an earlier render can be used
    // again.
    PetAvatarPainter painter(rig, petSpeciesRecord(species), petTintPaint(species, skin), petPathCache(), std::move(in));
    return draw(side, [&](QPainter &p) { painter.paint(p, QRectF(0, 0, side, side)); });
}

bool same(const QImage &a, const QImage &b) { return a == b; }

void walk(const PetShape &s, const std::function<void(const PetShape &)> &f)
{
    f(s);
    for (const PetShape &c : s.children)
        walk(c, f);
}

} // namespace petdrawingtest

using namespace petdrawingtest;

class PetTintTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void apply_data()
    {
        QTest::addColumn<double>("hue");
        QTest::addColumn<double>("saturation");
        QTest::addColumn<double>("brightness");
        QTest::addColumn<quint32>("in");
        QTest::addColumn<quint32>("out");
        QTest::newRow("identity keeps alpha and colour") << 0.0 << 1.0 << 1.0 << 0x80123456u << 0x80123456u;
        // Red at saturation 0 leaves its share of the brightness in each channel: 0.213 x 255 = 54
        // = 0x36.
        QTest::newRow("saturation 0 greys red") << 0.0 << 0.0 << 1.0 << 0xFFFF0000u << 0xFF363636u;
        // Half a turn gives red 0.213 - 0.787, which is below 0 and cut to 0, and gives green and
        // blue 0.213 + 0.213 = 0.426, times 255 = 109 = 0x6D.
        QTest::newRow("hue 180 turns red cyan") << 180.0 << 1.0 << 1.0 << 0xFFFF0000u << 0xFF006D6Du;
        QTest::newRow("brightness clamps") << 0.0 << 1.0 << 2.0 << 0xFFFFFFFFu << 0xFFFFFFFFu;
    }
    void apply()
    {
        QFETCH(double, hue);
        QFETCH(double, saturation);
        QFETCH(double, brightness);
        QFETCH(quint32, in);
        QFETCH(quint32, out);
        QCOMPARE(hex(PetSkinTint(hue, saturation, brightness).apply(in)), hex(out));
    }

    void skinTint_data()
    {
        QTest::addColumn<QString>("species");
        QTest::addColumn<QString>("skin");
        QTest::addColumn<bool>("tinted");
        QTest::addColumn<double>("hue");
        QTest::addColumn<double>("saturation");
        QTest::addColumn<double>("brightness");
        // The hue is the turn from the species' base hue (see baseHue) to the skin's: fox 32 + 148
        // = 180 for teal, and wave 248 + 292 = 540, which is again 180 after a full turn.
        QTest::newRow("fox teal") << "fox" << "teal" << true << 148.0 << 1.1 << 1.0;
        QTest::newRow("panda golden") << "panda" << "golden" << true << 26.0 << 1.265 << 1.1;
        QTest::newRow("otter golden") << "otter" << "golden" << true << 18.0 << 2.53 << 1.1;
        QTest::newRow("wave teal wraps") << "wave" << "teal" << true << 292.0 << 1.1 << 1.0;
        QTest::newRow("crimson on axolotl") << "axolotl" << "crimson" << true << 12.0 << 1.5 << 1.0;
        QTest::newRow("unknown skin") << "fox" << "navy" << false << 0.0 << 0.0 << 0.0;
        QTest::newRow("no skin") << "fox" << QString() << false << 0.0 << 0.0 << 0.0;
        QTest::newRow("unknown species takes panda's row") << "unicorn" << "violet" << true << 256.0 << 1.1 << 1.0;
    }
    void skinTint()
    {
        QFETCH(QString, species);
        QFETCH(QString, skin);
        QFETCH(bool, tinted);
        // The skin column is a plain string, so a null string marks an absent skin and is turned
        // into nullopt here.
        const auto tint = petSkinTint(species, skin.isNull() ? std::nullopt : std::optional<QString>(skin));
        QCOMPARE(tint.has_value(), tinted);
        if (!tinted)
            return;
        QFETCH(double, hue);
        QFETCH(double, saturation);
        QFETCH(double, brightness);
        QCOMPARE(tint->hue(), hue);
        QVERIFY(qAbs(tint->saturation() - saturation) < 1e-9);
        QCOMPARE(tint->brightness(), brightness);
    }

    void shade_data()
    {
        QTest::addColumn<quint32>("in");
        QTest::addColumn<double>("amount");
        QTest::addColumn<quint32>("out");
        // Half way from 0x80 to 0xFF: 128 + 0.5 x 127 = 191.5, rounded to 192 = 0xC0.
        QTest::newRow("lighter, made opaque") << 0x80808080u << 0.5 << 0xFFC0C0C0u;
        // A negative amount does not lead to black: half way from 128 the result is 76, 69, 84,
        // which puts the end colour near 24, 10, 40.
        QTest::newRow("toward the violet shade") << 0xFF808080u << -0.5 << 0xFF4C4554u;
        QTest::newRow("zero keeps the colour") << 0x40123456u << 0.0 << 0xFF123456u;
    }
    void shade()
    {
        QFETCH(quint32, in);
        QFETCH(double, amount);
        QFETCH(quint32, out);
        QCOMPARE(hex(shadePetColor(in, amount)), hex(out));
    }

    // rampAt spreads its values evenly over 0 to 1, goes straight from one to the next and holds
    // the end values outside. With { 0, 1, 0 } the middle value sits at 0.5, so 0.25 is half way
    // up and gives 0.5; { 0, 1, 1, 0 } is flat from 1/3 to 2/3.
    void ramp()
    {
        for (double t : { -1.0, 0.0, 0.3, 1.0, 2.0 })
            QCOMPARE(rampAt({ 5 }, t), 5.0);
        QCOMPARE(rampAt({ 0, 1, 0 }, 0.25), 0.5);
        QCOMPARE(rampAt({ 0, 1, 0 }, -3), 0.0);
        QCOMPARE(rampAt({ 50, 14 }, 2), 14.0);
        QCOMPARE(rampAt({ 0, 1, 1, 0 }, 0.5), 1.0);
    }

    void pivot()
    {
        const QTransform t = rotateAboutPivot(90, 58, 120);
        QCOMPARE(t.map(QPointF(58, 120)), QPointF(58, 120));
        // The point lies 10 to the right of the pivot. As y points down, +90 degrees turns it to
        // 10 below, (58, 130).
        const QPointF moved = t.map(QPointF(68, 120));
        QVERIFY(qAbs(moved.x() - 58) < 1e-9 && qAbs(moved.y() - 130) < 1e-9);
    }
};

class PetShapeRendererTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opacity_data()
    {
        QTest::addColumn<double>("groupOpacity");
        QTest::addColumn<int>("alpha");
        QTest::newRow("cut off at 0.002") << 0.002 << 0;
        QTest::newRow("half") << 0.5 << 128;
        QTest::newRow("full") << 1.0 << 255;
    }
    void opacity()
    {
        QFETCH(double, groupOpacity);
        QFETCH(int, alpha);
        // Nodes of a std::map do not move, so a row's shape keeps its address while later rows add
        // theirs.
        static std::map<double, PetShape> trees;
        auto it = trees.find(groupOpacity);
        if (it == trees.end())
            it = trees.emplace(groupOpacity,
                          PetShape::groupOf({ PetShape::box(0, 0, 20, 20).filled(0xFFFF0000) }).alpha(groupOpacity))
                     .first;
        PetPathCache cache;
        const QImage img = draw(20, [&](QPainter &p) { cache.drawShape(p, it->second, plainPalette(), false); });
        QVERIFY2(qAbs(px(img, 10, 10).alpha() - alpha) <= 1, qPrintable(QString::number(px(img, 10, 10).alpha())));
    }

    void fills_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<quint32>("expected");
        QTest::newRow("no fill reference fills black") << 0 << 0xFF000000u;
        QTest::newRow("fill kind 0 draws nothing") << 1 << 0x00000000u;
        QTest::newRow("stroke width 0 draws nothing") << 2 << 0x00000000u;
        QTest::newRow("stroke of kind 0 draws nothing") << 3 << 0x00000000u;
        QTest::newRow("group's own fill is ignored") << 4 << 0x00000000u;
    }
    void fills()
    {
        QFETCH(int, which);
        QFETCH(quint32, expected);
        // The column which is the index here, in the order of the rows. Each picture is read in
        // the middle, where a fill would show, and at x 2 on the left edge, where a stroke would:
        // one of width 4 would cover x 0 to 4.
        static const PetShape shapes[5] = {
            PetShape::box(2, 2, 16, 16),
            PetShape::box(2, 2, 16, 16).noFill(),
            PetShape::box(2, 2, 16, 16).noFill().stroked(0xFFFF0000, 0),
            PetShape::box(2, 2, 16, 16).noFill().stroked(PetFill::ofKind(PetFill::none), 4),
            PetShape::groupOf({}).filled(0xFFFF0000),
        };
        PetPathCache cache;
        const QImage img = draw(20, [&](QPainter &p) { cache.drawShape(p, shapes[which], plainPalette(), false); });
        QCOMPARE(hex(px(img, 10, 10).rgba()), hex(expected));
        QCOMPARE(hex(px(img, 2, 10).rgba()), hex(expected));
    }

    void tintedSolid()
    {
        static const PetShape red = PetShape::box(0, 0, 10, 10).filled(0xFFFF0000);
        const PetTintPaint palette({}, 0, PetSkinTint(180, 1, 1));
        PetPathCache cache;
        // The same shape goes through the same cache twice with only the tint flag changed, so a
        // cached colour that ignored the flag would show up in the second picture. The cyan is the
        // one from the hue 180 row of PetTintTest.
        const QImage tinted = draw(10, [&](QPainter &p) { cache.drawShape(p, red, palette, true); });
        const QImage plain = draw(10, [&](QPainter &p) { cache.drawShape(p, red, palette, false); });
        QCOMPARE(hex(px(tinted, 5, 5).rgba()), hex(0xFF006D6D));
        QCOMPARE(hex(px(plain, 5, 5).rgba()), hex(0xFFFF0000));
    }

    void missingKeyShadesGrey()
    {
        static const PetShape shape = PetShape::oval(20, 20, 20, 20).filled(PetFill::shade(QStringLiteral("gold")));
        PetPathCache cache;
        const QImage img = draw(40, [&](QPainter &p) { cache.drawShape(p, shape, plainPalette(), false); });
        // The palette has no gold, so the shading has to fall back to a grey. The limits let blue
        // lie up to 12 away from green and ask for more than 90 of red, which black or a bare
        // canvas would fail.
        const QColor c = px(img, 20, 20);
        QVERIFY2(qAbs(c.red() - c.green()) <= 2 && qAbs(c.green() - c.blue()) <= 12 && c.red() > 90,
            qPrintable(c.name()));
    }

    void flatLineGetsTransparentGradient()
    {
        // A level line has a bounding box of height 0. The brush must still be a gradient, with
        // stops that are all transparent, so painting with it leaves no mark.
        const QBrush b = PetPathCache::buildShader(
            QRectF(0, 10, 40, 0), PetFill::shade(QStringLiteral("fur")), plainPalette(), false);
        QVERIFY(b.gradient());
        for (const auto &stop : b.gradient()->stops())
            QCOMPARE(stop.second.alpha(), 0);
    }

    void dashes()
    {
        QPainterPath line;
        line.moveTo(0, 0);
        line.lineTo(9, 0);
        const QPainterPath d = PetPathCache::dashPath(line);
        // On 0-2, 4-6 and 8-9.
        QCOMPARE(d.toSubpathPolygons().size(), 3);
        QCOMPARE(d.toSubpathPolygons().last().last(), QPointF(9, 0));
    }

    void palettesAndGradientsShared()
    {
        const PetTintPaint &a = petTintPaint(QStringLiteral("fox"), QStringLiteral("teal"));
        const PetTintPaint &b = petTintPaint(QStringLiteral("fox"), QStringLiteral("teal"));
        const PetTintPaint &c = petTintPaint(QStringLiteral("fox"), QStringLiteral("violet"));
        QCOMPARE(&a, &b);
        QVERIFY(&a != &c);
        QVERIFY(a.hash != c.hash);
        QCOMPARE(&petTintPaint(QStringLiteral("nobody"), std::nullopt), &petTintPaint(QStringLiteral("panda"), std::nullopt));

        PetRig rig = restRig();
        PetAvatarPaintInputs in;
        renderPet(rig, in, 120, QStringLiteral("fox"), QStringLiteral("teal"));
        // Earlier renders may have filled the shared cache, so the count is taken as a baseline.
        // The second teal render must add nothing, and violet, a palette with another hash, must
        // add some.
        const int after = petPathCache().gradientCount();
        renderPet(rig, in, 120, QStringLiteral("fox"), QStringLiteral("teal"));
        QCOMPARE(petPathCache().gradientCount(), after);
        renderPet(rig, in, 120, QStringLiteral("fox"), QStringLiteral("violet"));
        QVERIFY(petPathCache().gradientCount() > after);
    }
};

class PetSpeciesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void table()
    {
        const QStringList keys = { "panda", "wave", "fox", "axolotl", "dragon", "otter", "cloud", "frog", "hedgehog" };
        // The size is checked first; a failure returns before the loop could index past the end of
        // a shorter list.
        QCOMPARE(petSpeciesList().size(), keys.size());
        for (int i = 0; i < keys.size(); ++i)
            QCOMPARE(petSpeciesList()[i]->key, keys[i]);
        QCOMPARE(petSpeciesRecord(QStringLiteral("unicorn")).key, QStringLiteral("panda"));
    }

    void everyField_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < petSpeciesList().size(); ++i)
            QTest::newRow(qPrintable(petSpeciesList()[i]->key)) << i;
    }
    void everyField()
    {
        QFETCH(int, index);
        const PetSpecies &s = *petSpeciesList()[index];
        for (quint32 c : { s.baseColor, s.outlineColor, s.lineColor, s.accent })
            QVERIFY(qAlpha(c) == 255);
        for (const char *key : { "fur", "light", "deep", "gold" })
            QVERIFY2(s.palette.contains(QString::fromLatin1(key)), key);
        QVERIFY(s.wingSign == 1 || s.wingSign == -1);
        QVERIFY(s.mouth.halfWidth > 0 && s.mouth.y > 70 && s.mouth.y < 90);
        std::vector<const PetShape *> parts = { &s.tail, &s.footLeft, &s.footRight, &s.body, &s.wingLeft, &s.wingRight,
            &s.head, &s.face };
        if (s.ears)
            parts.insert(parts.end(), { &s.ears->left, &s.ears->right });
        for (const PetShape *part : parts) {
            int drawn = 0;
            // A failing check inside the lambda leaves just this node's visit; the test still
            // counts as failed and the walk goes on.
            walk(*part, [&](const PetShape &n) {
                if (n.kind == PetShape::path) {
                    QVERIFY2(!svgPathToPath(n.data).isEmpty(), qPrintable(n.data));
                    ++drawn;
                }
                if (n.kind == PetShape::ellipse || n.kind == PetShape::rect)
                    ++drawn;
                if (!n.clip.isEmpty())
                    QVERIFY(!svgPathToPath(n.clip).isEmpty());
                for (const auto &f : { n.fill, n.stroke })
                    if (f && (f->kind == PetFill::shaded || f->kind == PetFill::soft))
                        QVERIFY2(s.palette.contains(f->key), qPrintable(f->key));
            });
            // A part made of nothing but groups would pass the checks above without drawing, so at
            // least one real shape is asked for.
            QVERIFY(drawn > 0);
        }
    }

    // Each species keeps the base hue its skin tints are measured from: its fur colour sits within
    // 12 degrees of the table's hue.
    void baseHue_data()
    {
        QTest::addColumn<QString>("species");
        QTest::addColumn<double>("hue");
        const std::pair<const char *, double> rows[] = { { "wave", 248 }, { "fox", 32 }, { "axolotl", 340 },
            { "dragon", 150 }, { "otter", 27 }, { "cloud", 206 }, { "frog", 105 }, { "hedgehog", 31 } };
        for (const auto &[s, h] : rows)
            QTest::newRow(s) << QString::fromLatin1(s) << h;
    }
    void baseHue()
    {
        QFETCH(QString, species);
        QFETCH(double, hue);
        const QColor fur = QColor::fromRgba(petSpeciesRecord(species).palette.value(QStringLiteral("fur")));
        // Hues lie on a circle, so the shorter way round counts: 358 against 4 differs by 354 or
        // 6, and 6 is taken.
        const double d = std::fmod(std::abs(fur.hueF() * 360 - hue), 360.0);
        QVERIFY2(std::min(d, 360 - d) < 12, qPrintable(QString::number(fur.hueF() * 360)));
    }
};

class PetAvatarPainterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shadow_data()
    {
        QTest::addColumn<double>("by");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("alpha");
        QTest::newRow("on the ground") << 0.0 << 1.0 << 0.3;
        // At by -40 the shadow of a 200 box shrinks from 100 x 14 to 45 x 6.3 and its alpha falls
        // from 0.3 to 0.075, a quarter. A positive by, as in the next row, changes nothing.
        QTest::newRow("highest jump") << -40.0 << 0.45 << 0.075;
        QTest::newRow("pushed down") << 12.0 << 1.0 << 0.3;
    }
    void shadow()
    {
        QFETCH(double, by);
        QFETCH(double, scale);
        QFETCH(double, alpha);
        const auto sh = PetAvatarPainter::shadowFor(200, 10, by, 6);
        QVERIFY(qAbs(sh.oval.width() - 0.5 * 200 * scale) < 1e-9);
        QVERIFY(qAbs(sh.oval.height() - 0.07 * 200 * scale) < 1e-9);
        QVERIFY(qAbs(sh.alpha - alpha) < 1e-9);
        QCOMPARE(sh.oval.center(), QPointF(200 * 0.6, 0.975 * 200)); // follows bx, not by
    }

    void filters_data()
    {
        QTest::addColumn<bool>("asleep");
        QTest::addColumn<double>("pale");
        QTest::addColumn<bool>("layer");
        QTest::addColumn<double>("red");    // the red row's red factor
        QTest::addColumn<double>("green");  // the red row's green factor
        using M = PetAvatarPainter;
        // The expected factors are built from the painter's own matrix helpers, so the rows pin
        // the strengths 0.85, 0.78, 1.14 and 0.45 and the order in which they are combined, not
        // the matrices themselves.
        const auto sleep = M::composeColorMatrices(M::saturationMatrix(0.85), M::brightnessMatrix(0.78));
        const auto pale = M::composeColorMatrices(M::brightnessMatrix(1.14), M::saturationMatrix(0.45));
        QTest::newRow("asleep") << true << 0.0 << true << sleep[0] << sleep[1];
        QTest::newRow("pale 0.04 is no filter") << false << 0.04 << false << 0.0 << 0.0;
        QTest::newRow("pale 1") << false << 1.0 << true << pale[0] << pale[1];
        QTest::newRow("awake, not pale") << false << 0.0 << false << 0.0 << 0.0;
        const auto both = M::composeColorMatrices(pale, sleep);
        QTest::newRow("asleep and pale") << true << 1.0 << true << both[0] << both[1];
    }
    void filters()
    {
        QFETCH(bool, asleep);
        QFETCH(double, pale);
        QFETCH(bool, layer);
        const auto m = PetAvatarPainter::bodyColorMatrix(asleep, pale);
        QCOMPARE(m.has_value(), layer);
        if (m) {
            QFETCH(double, red);
            QFETCH(double, green);
            QVERIFY(qAbs((*m)[0] - red) < 1e-12 && qAbs((*m)[1] - green) < 1e-12);
        }
        PetRig rig = restRig();
        PetAvatarPaintInputs in;
        in.asleep = asleep;
        in.paleness = pale;
        PetAvatarPainter painter(rig, petSpeciesRecord(QStringLiteral("panda")),
            petTintPaint(QStringLiteral("panda"), std::nullopt), petPathCache(), in);
        // The picture is thrown away: usedColourLayer tells what the painting did, so it has to be
        // asked afterwards. A layer is wanted exactly when there is a matrix.
        draw(128, [&](QPainter &p) { painter.paint(p, QRectF(0, 0, 128, 128)); });
        QCOMPARE(painter.usedColourLayer(), layer);
    }

    void colourMatrixKeepsPremultiplication()
    {
        QImage img(1, 1, QImage::Format_ARGB32_Premultiplied);
        // setPixel and pixel work on the stored premultiplied values, unlike pixelColor, so no
        // channel may exceed the alpha of 100. Tripled, red 100 would be 300 and is cut to 100,
        // while green 20 becomes 60.
        img.setPixel(0, 0, qRgba(100, 20, 20, 100));
        PetAvatarPainter::applyColorMatrix(img, PetAvatarPainter::brightnessMatrix(3));
        const QRgb out = img.pixel(0, 0);
        QCOMPARE(qRed(out), 100); // clamped to its alpha
        QCOMPARE(qGreen(out), 60);
        QCOMPARE(qAlpha(out), 100);
    }

    void colourMatrixOverAWholeImage_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("asleep") << 0;
        QTest::newRow("pale") << 1;
        QTest::newRow("asleep and pale") << 2;
        QTest::newRow("brighter") << 3;
    }
    // A picture wide enough that lines go through the several-pixels-at-once path as well as its
    // tail: every pixel is what the matrix gives one pixel by itself.
    void colourMatrixOverAWholeImage()
    {
        QFETCH(int, which);
        // Row 0 is asleep with no paleness, 1 pale but awake, 2 both, and 3 takes a plain
        // brightness matrix. The optional can be dereferenced, as a filter exists for each of 0 to
        // 2.
        const PetColorMatrix m = which == 3 ? PetAvatarPainter::brightnessMatrix(1.6)
                                            : *PetAvatarPainter::bodyColorMatrix(which != 1, which == 0 ? 0.0 : 0.7);
        // 67 is 64 + 3, so a line leaves three pixels over whether 4, 8 or 16 are handled at a
        // time.
        QImage img(67, 9, QImage::Format_ARGB32_Premultiplied);
        quint32 seed = 12345;
        // A small generator with a fixed seed gives the same picture in each run. The product
        // wraps at 32 bits, and the top 8 bits give 0 to 255.
        const auto next = [&seed] { seed = seed * 1664525u + 1013904223u; return int(seed >> 24); };
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const int a = (x + y) % 7 == 0 ? 0 : next();
                // Channels are drawn from 0 to a, as premultiplied pixels demand. The diagonals of
                // alpha 0 bring in fully transparent pixels next to coloured ones.
                const auto c = [&] { return a == 0 ? 0 : next() % (a + 1); };
                const int r = c(), g = c(), b = c();
                img.setPixel(x, y, qRgba(r, g, b, a));
            }
        const QImage before = img;
        PetAvatarPainter::applyColorMatrix(img, m);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                // An image of one pixel is too narrow for several at once, so it shows what the
                // tail path makes of the same value.
                QImage one(1, 1, QImage::Format_ARGB32_Premultiplied);
                one.setPixel(0, 0, before.pixel(x, y));
                PetAvatarPainter::applyColorMatrix(one, m);
                const QRgb in = before.pixel(x, y), out = img.pixel(x, y);
                QCOMPARE(out, one.pixel(0, 0));
                // Premultiplied: no channel above alpha, alpha untouched.
                QCOMPARE(qAlpha(out), qAlpha(in));
                QVERIFY(qRed(out) <= qAlpha(out) && qGreen(out) <= qAlpha(out) && qBlue(out) <= qAlpha(out));
                // Against the matrix itself, to the rounding of its fixed point.
                for (int ch = 0; ch < 3; ++ch) {
                    // The matrix is stored in rows of five: the factors for red, green, blue and
                    // alpha, then an offset that is left out here. For green (ch 1) the row starts
                    // at m[5].
                    const double v = m[ch * 5] * qRed(in) + m[ch * 5 + 1] * qGreen(in) + m[ch * 5 + 2] * qBlue(in)
                        + m[ch * 5 + 3] * qAlpha(in);
                    const int expected = std::clamp(int(std::lround(v)), 0, qAlpha(in));
                    const int got = ch == 0 ? qRed(out) : ch == 1 ? qGreen(out) : qBlue(out);
                    QVERIFY2(qAbs(got - expected) <= 1, qPrintable(QStringLiteral("pixel %1,%2 channel %3: %4, expected %5")
                                                             .arg(x).arg(y).arg(ch).arg(got).arg(expected)));
                }
            }
    }

    void sleepLetters_data()
    {
        QTest::addColumn<bool>("animated");
        QTest::addColumn<bool>("letters");
        QTest::newRow("animated") << true << true;
        QTest::newRow("still") << false << false;
    }
    void sleepLetters()
    {
        QFETCH(bool, animated);
        QFETCH(bool, letters);
        PetRig rig = restRig();
        rig.time = 600; // the first letter at the top of its fade
        PetAvatarPaintInputs in;
        in.asleep = true;
        in.animated = animated;
        const QImage img = renderPet(rig, in, 200);
        // The letters show in the top right corner: the box is the last 32 columns and first 44
        // rows of the 200 picture. More than 10 covered pixels count as a letter.
        QCOMPARE(opaqueIn(img, QRect(168, 0, 32, 44)) > 10, letters);
    }

    // A glyph taken from the cache stays whole while later glyphs fill it (a cache that grows moves
    // what it holds).
    void glyphOutlivesLaterLookUps()
    {
        const PetAvatarPainter::Glyph &first = PetAvatarPainter::glyph(QStringLiteral("?"), 0xFFFBBF24, 22, 900, 1);
        // copy takes the pixels out of the cache, so the picture compared at the end does not
        // depend on what happens to the entry.
        const QImage picture = first.image.copy();
        const double width = first.width;
        for (int i = 0; i < 300; ++i)
            PetAvatarPainter::glyph(QString::number(i), 0xFF000000 + quint32(i), 10 + i % 7, 900, 1);
        QCOMPARE(first.width, width);
        QCOMPARE(first.image, picture);
    }

    void emoji_data()
    {
        QTest::addColumn<double>("age");
        QTest::addColumn<double>("opacity");
        QTest::addColumn<double>("scale");
        QTest::newRow("new") << 0.0 << 0.0 << 0.5;
        // 165 ms is 0.15 of the 1100 ms an emoji takes to fade: by then it is fully opaque and
        // larger than the 0.9 it ends with.
        QTest::newRow("165 ms") << 165.0 << 1.0 << 1.1;
        QTest::newRow("1100 ms") << 1100.0 << 0.0 << 0.9;
        QTest::newRow("later") << 3000.0 << 0.0 << 0.9;
    }
    void emoji()
    {
        QFETCH(double, age);
        QFETCH(double, opacity);
        QFETCH(double, scale);
        const auto look = PetAvatarPainter::emojiLook(age);
        QVERIFY(qAbs(look.opacity - opacity) < 1e-3);
        QVERIFY(qAbs(look.scale - scale) < 1e-3);
    }

    void emojiDrawnInColour()
    {
        PetRig rig = restRig();
        rig.time = 1000 + 200;
        rig.emojis = { PetFloatingEmoji { 1000, 10, QStringLiteral("\U0001F49C") } };
        PetAvatarPaintInputs in;
        const QImage with = renderPet(rig, in, 200);
        rig.emojis.clear();
        const QImage without = renderPet(rig, in, 200);
        // The purple heart: a coloured pixel in the emoji's box that the pet alone does not have.
        int purple = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 20; x < 60; ++x) {
                const QColor c = with.pixelColor(x, y);
                purple += c != without.pixelColor(x, y) && c.blue() > c.green() + 40 && c.red() > c.green();
            }
        QVERIFY2(purple > 20, qPrintable(QString::number(purple)));
    }

    void eggCushionBlanket_data()
    {
        QTest::addColumn<bool>("asleep");
        QTest::addColumn<bool>("egg");
        QTest::newRow("stage 1 awake") << false << true;
        QTest::newRow("stage 1 asleep") << true << false;
    }
    void eggCushionBlanket()
    {
        QFETCH(bool, asleep);
        QFETCH(bool, egg);
        PetRig rig = restRig();
        PetAvatarPaintInputs in;
        in.stage = 1;
        in.asleep = asleep;
        in.animated = false;
        const QImage img = renderPet(rig, in, 256);
        // Three points of one picture are read: the exact shell colour is there just when awake,
        // the blue of the blanket and the warm, opaque cushion just when asleep. The margins of 60
        // leave room for shading.
        const QColor shell = designPx(img, 256, 14, 116);
        QCOMPARE(shell.rgba() == 0xFFFFF7E6, egg);
        const QColor blanket = designPx(img, 256, 50, 124);
        QCOMPARE(blanket.blue() > blanket.red() + 60, asleep);
        const QColor cushion = designPx(img, 256, 9, 128);
        QCOMPARE(cushion.alpha() == 255 && cushion.red() > cushion.blue() + 60, asleep);
    }

    void dirt_data()
    {
        QTest::addColumn<double>("dirt");
        QTest::addColumn<bool>("mud");
        // About 0.0018, so little that the picture has to stay the same to the pixel.
        QTest::newRow("at the threshold") << 0.002 / 1.1 << false;
        QTest::newRow("full") << 1.0 << true;
    }
    void dirt()
    {
        QFETCH(double, dirt);
        QFETCH(bool, mud);
        PetRig rig = restRig();
        PetAvatarPaintInputs clean;
        PetAvatarPaintInputs dirty;
        dirty.dirt = dirt;
        QCOMPARE(!same(renderPet(rig, clean), renderPet(rig, dirty)), mud);
    }

    void flags_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("key");
        QTest::addColumn<quint32>("corner"); // the top-left of the flag's field
        QTest::newRow("fa wears de") << "fa" << "flag_de" << 0xFF111827u;
        QTest::newRow("ar wears de") << "ar" << "flag_de" << 0xFF111827u;
        QTest::newRow("tr") << "tr" << "flag_tr" << 0xFFE30A17u;
        QTest::newRow("en") << "en" << "flag_en" << 0xFF1D4ED8u;
    }
    void flags()
    {
        QFETCH(QString, language);
        QFETCH(QString, key);
        QFETCH(quint32, corner);
        QCOMPARE(petFlagKey(language), key);
        PetRig rig = restRig();
        PetAvatarPaintInputs in;
        in.language = language;
        const QImage img = renderPet(rig, in, 512);
        // The point is pixel (234, 400) of the 512 picture. At 4 pixels a unit it falls inside the
        // corner field, so the colour is exact and not an edge mix.
        QCOMPARE(hex(designPx(img, 512, 44.6, 106).rgba()), hex(corner));
    }

    void accessoryKeys()
    {
        QCOMPARE(petAccessoryShapes().size(), 16);
        // lace is drawn with the bow and monocle with the glasses, scarf and crown have keys of
        // their own, and no item at all gives an empty key.
        QCOMPARE(petNeckKey(QStringLiteral("lace")), QStringLiteral("neck_bow"));
        QCOMPARE(petNeckKey(QStringLiteral("scarf")), QStringLiteral("neck_scarf"));
        QCOMPARE(petNeckKey(std::nullopt), QString());
        QCOMPARE(petHatKey(QString(QLatin1String(""))), QStringLiteral("hat_flower"));
        QCOMPARE(petHatKey(QStringLiteral("crown")), QStringLiteral("hat_crown"));
        QCOMPARE(petFaceKey(QStringLiteral("monocle")), QStringLiteral("face_glasses"));
    }

    void chewCard()
    {
        QVERIFY(!PetAvatarPainter::chewCardOpacity(-1));
        QVERIFY(qAbs(*PetAvatarPainter::chewCardOpacity(0.9) - 0.5) < 1e-9);
        QCOMPARE(*PetAvatarPainter::chewCardOpacity(0), 1.0);
    }

    void mouthLine_data()
    {
        QTest::addColumn<double>("mouth");
        QTest::addColumn<double>("alpha");
        QTest::newRow("0.12 opaque") << 0.12 << 1.0;
        QTest::newRow("0.3 about 37 %") << 0.3 << 0.37;
        QTest::newRow("0.41 gone") << 0.41 << 0.0;
    }
    void mouthLine()
    {
        QFETCH(double, mouth);
        QFETCH(double, alpha);
        QVERIFY(qAbs(PetAvatarPainter::mouthLineAlpha(mouth) - alpha) < 0.005);
    }

    void puffFlattensSmile()
    {
        PetRig rig = restRig();
        PetAvatarPainter painter(rig, petSpeciesRecord(QStringLiteral("fox")), petTintPaint(QStringLiteral("fox"), std::nullopt),
            petPathCache(), {});
        PetPose pose = restPose();
        pose.set(rig::smile, 1);
        pose.set(rig::puff, 1);
        const QRectF puffed = painter.mouthLinePath(pose).boundingRect();
        pose.set(rig::puff, 0);
        const QRectF plain = painter.mouthLinePath(pose).boundingRect();
        QVERIFY(qAbs(puffed.width() - 0.65 * plain.width()) < 1e-6);
    }

    void eyes()
    {
        PetPose pose = restPose();
        pose.set(rig::sparkle, 0.5);
        // Both values fit 1 - 1.2 x amount: sparkle 0.5 leaves 0.4, and heart 5/6 gives 1 - 1 = 0.
        // Sparkle is still 0.5 in the second check.
        QVERIFY(qAbs(PetAvatarPainter::pupilOpacity(pose) - 0.4) < 1e-9);
        pose.set(rig::heart, 5.0 / 6);
        QVERIFY(PetAvatarPainter::pupilOpacity(pose) < 1e-9);
        QCOMPARE(PetAvatarPainter::browAlpha(0.1, 0), 0.0);
        QCOMPARE(PetAvatarPainter::browAlpha(0, 0), 0.0);
        QVERIFY(PetAvatarPainter::browAlpha(0.5, 0) > 0.9);
    }

    void lids_data()
    {
        QTest::addColumn<double>("lidL");
        QTest::addColumn<double>("squeeze");
        QTest::addColumn<bool>("leftClosed");
        QTest::addColumn<bool>("rightClosed");
        QTest::newRow("open") << 0.0 << 0.0 << false << false;
        QTest::newRow("left lid closed") << 1.0 << 0.0 << true << false;
        QTest::newRow("squeezed") << 0.0 << 1.0 << true << true;
    }
    void lids()
    {
        QFETCH(double, lidL);
        QFETCH(double, squeeze);
        QFETCH(bool, leftClosed);
        QFETCH(bool, rightClosed);
        PetRig rig = restRig();
        rig.pose.set(rig::lidL, lidL);
        rig.pose.set(rig::squeeze, squeeze);
        const QImage img = renderPet(rig, {}, 512, QStringLiteral("fox"));
        // A closed lid is painted in the species' base colour. The two points mirror each other
        // about x 50, so the left lid alone must not change the right one, while squeeze closes
        // both.
        const quint32 lid = petSpeciesRecord(QStringLiteral("fox")).baseColor;
        // Above the pupil's top, inside the lid clip.
        QCOMPARE(designPx(img, 512, 33.6, 55).rgba() == lid, leftClosed);
        QCOMPARE(designPx(img, 512, 66.4, 55).rgba() == lid, rightClosed);
    }

    void tongue_data()
    {
        QTest::addColumn<double>("tongue");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("0.03 draws nothing") << 0.03 << false;
        QTest::newRow("0.5 hangs") << 0.5 << true;
    }
    void tongue()
    {
        QFETCH(double, tongue);
        QFETCH(bool, drawn);
        PetRig rig = restRig();
        const QImage none = renderPet(rig, {});
        rig.pose.set(rig::tongue, tongue);
        QCOMPARE(!same(renderPet(rig, {}), none), drawn);
    }

    void headMarks_data()
    {
        QTest::addColumn<int>("stage");
        QTest::addColumn<bool>("headphones");
        QTest::newRow("stage 5 headphones") << 5 << true;
        QTest::newRow("stage 4 none") << 4 << false;
        QTest::newRow("stage 6 none") << 6 << false;
    }
    void headMarks()
    {
        QFETCH(int, stage);
        QFETCH(bool, headphones);
        PetRig rig = restRig();
        PetAvatarPaintInputs in;
        in.stage = stage;
        const QImage img = renderPet(rig, in, 512);
        QCOMPARE(designPx(img, 512, 15.5, 72).rgba() == 0xFF14B8A6, headphones);
        PetAvatarPaintInputs pacifier;
        pacifier.stage = 2;
        // The stage 2 pacifier sits at the mouth, (50, 84), which is pixel (256, 312). It is
        // checked in each row, whatever the row's stage.
        QCOMPARE(hex(designPx(renderPet(rig, pacifier, 512), 512, 50, 84).rgba()), hex(0xFFF472B6));
    }

    void crownSitsSixUnitsUp()
    {
        PetRig rig = restRig();
        PetAvatarPaintInputs in;
        in.hat = QStringLiteral("crown");
        const QImage img = renderPet(rig, in, 512);
        // The band is at y 42..47 in the table, so 36..41 on the head.
        QCOMPARE(hex(designPx(img, 512, 45, 38.5).rgba()), hex(0xFFF59E0B));
        // 44.5 is where the band would be without the lift, so this fails if the crown is drawn at
        // its table position.
        QVERIFY(designPx(img, 512, 45, 44.5).rgba() != 0xFFF59E0B);
    }

    void bubble_data()
    {
        QTest::addColumn<double>("age");
        QTest::addColumn<bool>("animated");
        QTest::addColumn<double>("pop");
        QTest::newRow("just started") << 0.0 << true << 0.0;
        QTest::newRow("210 ms overshoots") << 210.0 << true << 1.3;
        QTest::newRow("420 ms settled") << 420.0 << true << 1.0;
        QTest::newRow("still: full, no bob") << 0.0 << false << 1.0;
    }
    void bubble()
    {
        QFETCH(double, age);
        QFETCH(bool, animated);
        QFETCH(double, pop);
        // The bubble started at 5000 and is looked at age ms later. The pop has settled at 420 ms
        // and passes its full size on the way, 1.3 at half time; a still bubble is full from the
        // start.
        const auto [scale, bob] = PetAvatarPainter::bubbleAt(5000 + age, 5000, 1.6, animated);
        QVERIFY(qAbs(scale - pop) < 1e-9);
        if (!animated)
            QCOMPARE(bob, 0.0);
    }

    void cycles()
    {
        // At T = 0.2 s the delayed kiss heart and hearts are not drawn yet.
        QVERIFY(!PetAvatarPainter::cyclePhase(0.2, 0.45, 1.3));
        QVERIFY(!PetAvatarPainter::cyclePhase(0.2, 0.5, 1.6));
        QVERIFY(!PetAvatarPainter::cyclePhase(0.2, 1.0, 1.6));
        QVERIFY(PetAvatarPainter::cyclePhase(0.2, 0, 1.6));
        // A note at phase 0.5 of its 1.8 s: fully opaque, baseline at 28.
        const auto ph = PetAvatarPainter::cyclePhase(0.9, 0, 1.8);
        // The phase is the time past the delay over the period: (0.9 - 0) / 1.8 = 0.5. The ramp
        // from 46 to 10 is then half way, 46 - 18 = 28.
        QVERIFY(ph && qAbs(*ph - 0.5) < 1e-12);
        QCOMPARE(rampAt({ 0, 1, 0 }, *ph), 1.0);
        QCOMPARE(rampAt({ 46, 10 }, *ph), 28.0);
    }

    void propsDrawOnlyWhatTheyKnow()
    {
        PetRig rig = restRig();
        const QImage bare = renderPet(rig, {});
        rig.props = { QStringLiteral("nonsense") };
        QVERIFY(same(renderPet(rig, {}), bare));
        rig.props = { QStringLiteral("umbrella") };
        rig.time = 100;
        const QImage a = renderPet(rig, {});
        rig.time = 2700;
        QVERIFY(same(renderPet(rig, {}), a)); // not animated
        // Shows that the umbrella is really drawn; without this the check on the two clock times
        // would also hold for a prop that draws nothing.
        QVERIFY(!same(a, bare));
    }

    void repaintRule()
    {
        PetRig rig;
        const PetSpecies &panda = petSpeciesRecord(QStringLiteral("panda"));
        const PetTintPaint &palette = petTintPaint(QStringLiteral("panda"), std::nullopt);
        PetAvatarPaintInputs in;
        PetAvatarPainter a(rig, panda, palette, petPathCache(), in);
        PetAvatarPainter b(rig, panda, palette, petPathCache(), in);
        QVERIFY(!a.shouldRepaint(b));
        // NaN is not equal to itself, so two painters with the same inputs still ask for a
        // repaint.
        in.dirt = qQNaN();
        PetAvatarPainter c(rig, panda, palette, petPathCache(), in);
        PetAvatarPainter d(rig, panda, palette, petPathCache(), in);
        QVERIFY(c.shouldRepaint(d));
        // Reset first, or the NaN would force the repaint and hide whether the language does.
        in.dirt = 0;
        in.language = QStringLiteral("tr");
        QVERIFY(PetAvatarPainter(rig, panda, palette, petPathCache(), in).shouldRepaint(a));
    }
};

// The moc include below is needed because the Q_OBJECT classes are defined in a .cpp.
QV_TEST(PetTintTest)
QV_TEST(PetShapeRendererTest)
QV_TEST(PetSpeciesTest)
QV_TEST(PetAvatarPainterTest)
#include "pet_drawing_test.moc"
