/*
 * Renders the sky, the rooms and the spotlight drawings into images and checks pixels, together
 * with the values the painters report about themselves. Each test builds a painter from plain
 * inputs (scene, weather, time, room, icon) and draws it through the shared render helper, or by
 * hand where the pixel ratio matters. The sky and room painters also keep finished pixmaps, so
 * several tests compare cache keys or draw repeatedly to show that a kept picture is reused for
 * the same inputs and not for others. Image comparisons are exact where the same drawing runs
 * twice and use tolerances where sprites stand in for direct painting.
 */
#include "pet_screens/pet_room.h"
#include "support/qv_test.h"
#include "ui/painters/pet_sky_painter.h"
#include "ui/painters/spotlight_art_painter.h"

#include <QImage>
#include <QPainter>

namespace petsceneart {

template <typename P> QImage render(const P &painter, QSize size)
{
    // A new QImage has undefined pixels, so it is cleared first. Tests that look for alpha 0 rely
    // on this: whatever the painter does not touch stays transparent.
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    painter.paint(p, QRectF(QPointF(0, 0), QSizeF(size)));
    return img;
}

// The largest difference of any channel between two images of one size.
int largestDifference(const QImage &a, const QImage &b)
{
    // Keeps one maximum over the four channels and all pixels, so a single wrong spot counts in
    // full. The loops follow the size of the first image, and the second has to match it.
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb u = a.pixel(x, y), v = b.pixel(x, y);
            most = std::max({ most, std::abs(qRed(u) - qRed(v)), std::abs(qGreen(u) - qGreen(v)),
                std::abs(qBlue(u) - qBlue(v)), std::abs(qAlpha(u) - qAlpha(v)) });
        }
    return most;
}

double meanDifference(const QImage &a, const QImage &b)
{
    // Averages over three colour channels and all pixels, leaving alpha out. One channel off by 30
    // in a 10 x 10 image gives 30 / 300 = 0.1, so small faults vanish here; largestDifference is
    // the check for those.
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb u = a.pixel(x, y), v = b.pixel(x, y);
            sum += std::abs(qRed(u) - qRed(v)) + std::abs(qGreen(u) - qGreen(v)) + std::abs(qBlue(u) - qBlue(v));
        }
    return sum / (3.0 * a.width() * a.height());
}

// One pixel with any alpha at all is enough to count as drawn, however faint.
bool blank(const QImage &img)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)))
                return false;
    return true;
}

} // namespace petsceneart

using namespace petsceneart;

class PetSkyTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scenes_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<QString>("weather");
        QTest::addColumn<bool>("sun");
        QTest::addColumn<int>("clouds");    // 0 none, 4 or 8 puffs
        QTest::addColumn<quint32>("cloudColour");
        QTest::addColumn<double>("stars");
        QTest::addColumn<QList<quint32>>("overlays");
        // The overlay lists are compared in order, since each layer is painted over the one before
        // it.
        const QList<quint32> none;
        const QList<quint32> grey { 0x73334155 }, haze { 0xB394A3B8 }, flat { 0x26000000 };
        QTest::newRow("day clear") << "day" << "clear" << true << 4 << 0xFFFFFFFFu << 0.0 << none;
        QTest::newRow("day cloudy") << "day" << "cloudy" << false << 8 << 0xFFE2E8F0u << 0.0 << grey;
        QTest::newRow("day rain") << "day" << "rain" << false << 8 << 0xFFE2E8F0u << 0.0 << grey;
        // These two scenes keep their four white clouds in any of the tested weathers, while rain
        // gives the day scene four more and another colour. The sun goes and the overlay comes in
        // all three.
        QTest::newRow("sky rain keeps four white") << "sky" << "rain" << false << 4 << 0xFFFFFFFFu << 0.0 << grey;
        QTest::newRow("meadow rain keeps four white") << "meadow" << "rain" << false << 4 << 0xFFFFFFFFu << 0.0 << grey;
        // Unlike the day scene, dawn and sunset keep their sun when the weather is bad.
        QTest::newRow("dawn snow") << "dawn" << "snow" << true << 8 << 0xFFFFD9DEu << 0.0 << haze;
        QTest::newRow("sunset cloudy is flat dark") << "sunset" << "cloudy" << true << 8 << 0xFFFECDD3u << 0.0 << flat;
        QTest::newRow("night clear") << "night" << "clear" << false << 0 << 0u << 1.0 << none;
        QTest::newRow("night rain dims the stars") << "night" << "rain" << false << 8 << 0xFF3B4270u << 0.35 << flat;
        QTest::newRow("night snow keeps them") << "night" << "snow" << false << 8 << 0xFF3B4270u << 1.0 << flat;
        QTest::newRow("galaxy never has clouds") << "galaxy" << "rain" << false << 0 << 0u << 1.0 << flat;
        // Neither the scene nor the weather of this row is known to the other rows, yet the flat
        // overlay still appears. An unknown scene has no sun, clouds or stars to fall back on.
        QTest::newRow("unknown scene overcast") << "lava" << "fog" << false << 0 << 0u << 0.0 << flat;
        QTest::newRow("unknown scene clear") << "lava" << "clear" << false << 0 << 0u << 0.0 << none;
    }
    void scenes()
    {
        QFETCH(QString, scene);
        QFETCH(QString, weather);
        QFETCH(bool, sun);
        QFETCH(int, clouds);
        QFETCH(quint32, cloudColour);
        QFETCH(double, stars);
        QFETCH(QList<quint32>, overlays);
        const PetSkyPainter sky(scene, weather, false, 30);
        QCOMPARE(sky.showsSun(), sun);
        const auto c = sky.clouds();
        // Folds an optional result into one number for the table: nothing is 0, a set without the
        // extra puffs is 4, with them 8.
        QCOMPARE(c ? (c->extra ? 8 : 4) : 0, clouds);
        // The colour is compared only if there are clouds; the 0 in the cloudless rows is a filler
        // that is never looked at.
        if (c)
            QCOMPARE(c->colour, cloudColour);
        QCOMPARE(sky.starBrightness(), stars);
        QCOMPARE(sky.overlays(), overlays);
        // Dim adds the veil last, in every scene.
        const PetSkyPainter dimmed(scene, weather, true, 30);
        QCOMPARE(dimmed.overlays(), overlays + QList<quint32> { 0x8C050816 });
        // Both pictures are painted for the same time, so the veil is the one difference and the
        // middle pixel has to come out strictly darker.
        const QImage plain = render(sky, QSize(60, 90));
        const QImage dark = render(dimmed, QSize(60, 90));
        QVERIFY(qGray(dark.pixel(30, 45)) < qGray(plain.pixel(30, 45)));
    }

    void coversAnyArea_data()
    {
        QTest::addColumn<QSize>("size");
        // The two shapes are far wider and far taller than a normal card. A sky scaled to fit, not
        // to fill, would leave transparent bars at the corners or along the top.
        QTest::newRow("wide and short") << QSize(400, 60);
        QTest::newRow("tall and narrow") << QSize(50, 400);
    }
    void coversAnyArea()
    {
        QFETCH(QSize, size);
        const QImage img = render(PetSkyPainter(QStringLiteral("meadow"), QStringLiteral("snow"), false, 12), size);
        for (const QPoint p : { QPoint(0, 0), QPoint(size.width() - 1, size.height() - 1), QPoint(size.width() / 2, 0) })
            QCOMPARE(qAlpha(img.pixel(p)), 255);
    }

    // A frame on screen takes the still part from a cached pixmap and draws only what moves over
    // it, with the overlays already in the pixmap: it is to show the picture painted whole.
    void frameOverTheCachedStillPartIsTheWholePicture_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<QString>("weather");
        QTest::addColumn<bool>("dim");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("dpr");
        QTest::addColumn<double>("t");
        // The times all lie after 0, when rain is under way; at t = 0 just one drop would be
        // falling. Rows with a ratio of 2 check that the cached pixmap is made in device pixels
        // and not stretched.
        QTest::newRow("night snow, flat overlay") << "night" << "snow" << false << QSize(200, 300) << 1.0 << 3.3;
        QTest::newRow("night snow asleep, two overlays") << "night" << "snow" << true << QSize(320, 200) << 1.0 << 7.1;
        QTest::newRow("night clear, a star under the moon's bite") << "night" << "clear" << false << QSize(200, 300) << 2.0 << 1.2;
        QTest::newRow("day rain, graded overlay") << "day" << "rain" << false << QSize(240, 300) << 1.0 << 2.4;
        QTest::newRow("dawn snow, three-stop overlay") << "dawn" << "snow" << false << QSize(200, 360) << 1.0 << 5.5;
        QTest::newRow("meadow clear, no overlay") << "meadow" << "clear" << false << QSize(300, 200) << 2.0 << 9.0;
        QTest::newRow("galaxy rain") << "galaxy" << "rain" << false << QSize(200, 300) << 1.0 << 4.0;
    }
    void frameOverTheCachedStillPartIsTheWholePicture()
    {
        QFETCH(QString, scene);
        QFETCH(QString, weather);
        QFETCH(bool, dim);
        QFETCH(QSize, size);
        QFETCH(qreal, dpr);
        QFETCH(double, t);
        const PetSkyPainter sky(scene, weather, dim, t);
        // The image is sized in device pixels, 400 x 600 for 200 x 300 at a ratio of 2, and
        // setting the ratio lets the painters go on using logical coordinates. Assigning one
        // QImage to the other shares the data until the first write, so the two do not affect each
        // other.
        QImage whole(size * dpr, QImage::Format_ARGB32_Premultiplied), frame = whole;
        whole.setDevicePixelRatio(dpr);
        frame.setDevicePixelRatio(dpr);
        whole.fill(Qt::transparent);
        frame.fill(Qt::transparent);
        {
            // The inner block ends the painter before the image is read.
            QPainter p(&whole);
            sky.paint(p, QRectF(QPointF(0, 0), QSizeF(size)));
        }
        for (int i = 0; i < 2; ++i) { // once filling the cache, once from it
            QPainter p(&frame);
            // The second pass lands on top of the first in the same image. This works because the
            // still part covers the whole area; where it was see-through, the moving shapes would
            // show twice.
            sky.paintFrame(p, QRect(QPoint(0, 0), size));
        }
        // The small moving shapes are copied from sprites placed within a quarter pixel, so edges
        // differ a little pixel by pixel; to the eye it is the same picture: on average under one
        // level in 255, and at a quarter of the size no colour more than 20 levels off.
        const double mean = meanDifference(whole, frame);
        QVERIFY2(mean <= 1.0, qPrintable(QString::number(mean)));
        // Smooth scaling blends roughly 4 x 4 pixels into one. A single pixel that is off by 255
        // shrinks to about 16 and passes, two of them reach about 32 and fail, so shifted edges
        // are forgiven but a missing shape is not.
        const auto quarter = [](const QImage &img) {
            return img.scaled(img.size() / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        };
        const int most = largestDifference(quarter(whole), quarter(frame));
        QVERIFY2(most <= 20, qPrintable(QString::number(most)));
        // The still part is kept per input: another time reuses it, another weather does not.
        QVERIFY(PetSkyPainter(scene, weather, dim, t + 1).stillPixmap(size, dpr).cacheKey()
            == sky.stillPixmap(size, dpr).cacheKey());
        // Picks a weather that differs from the row's own: snow turns into rain, anything else
        // into snow. If the weather were left out of the cache key, the rain picture would turn up
        // under a snowy sky.
        QVERIFY(PetSkyPainter(scene, weather == QLatin1String("snow") ? "rain" : "snow", dim, t).stillPixmap(size, dpr).cacheKey()
            != sky.stillPixmap(size, dpr).cacheKey());
    }

    void motionIsAFunctionOfTime()
    {
        // Two separate painters with equal inputs must match pixel for pixel, which rules out a
        // clock or random numbers inside the painter. The time passed in is the only source of
        // motion.
        QVERIFY(render(PetSkyPainter(QStringLiteral("day"), QStringLiteral("snow"), false, 7.5), QSize(80, 120))
            == render(PetSkyPainter(QStringLiteral("day"), QStringLiteral("snow"), false, 7.5), QSize(80, 120)));
        // The clouds drift out and back: 24 to the left at 0, 24 to the right half way, and back
        // again at 28, so the loop closes without a jump.
        QCOMPARE(PetSkyPainter::cloudOffset(0), -24.0);
        QCOMPARE(PetSkyPainter::cloudOffset(14), 24.0);
        QCOMPARE(PetSkyPainter::cloudOffset(28), -24.0);
        // At t = 0 only the first raindrop falls; the others wait for their delays.
        QVERIFY(PetSkyPainter::rainFactor(0, 0));
        for (int j = 1; j < 30; ++j)
            QVERIFY2(!PetSkyPainter::rainFactor(j, 0), qPrintable(QString::number(j)));
    }
};

class PetRoomTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void nothingForHome_data()
    {
        QTest::addColumn<QString>("room");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("home") << "home" << false;
        QTest::newRow("unknown") << "attic" << false;
        // The image in this test is 200 x 110, half the room's 400 x 220 and the same shape, so
        // nothing is cut off or left over.
        for (const char *r : { "kitchen", "bath", "bed", "garden" })
            QTest::newRow(r) << QString::fromLatin1(r) << true;
    }
    void nothingForHome()
    {
        QFETCH(QString, room);
        QFETCH(bool, drawn);
        QCOMPARE(!blank(render(PetRoomPainter(room), QSize(200, 110))), drawn);
    }

    void wideAreaCentresTheRoom()
    {
        // The room keeps its 400 x 220 shape. At this height it is 400 wide, which leaves (1000 -
        // 400) / 2 = 300 on each side.
        QCOMPARE(PetRoomPainter::roomBox(QRectF(0, 0, 1000, 220)), QRectF(300, 0, 400, 220));
        QCOMPARE(PetRoomPainter::roomBox(QRectF(0, 0, 400, 900)), QRectF(0, 680, 400, 220)); // on the bottom edge
        const QImage img = render(PetRoomPainter(QStringLiteral("kitchen")), QSize(1000, 220));
        // With the box running from 300 to 700, x = 100 and x = 900 lie beside it and must stay
        // transparent, so what is behind the room shows through.
        QCOMPARE(qAlpha(img.pixel(100, 200)), 0);
        QCOMPARE(qAlpha(img.pixel(900, 200)), 0);
        QCOMPARE(img.pixelColor(500, 200).rgba(), 0xFFF1E3C8); // the floor
    }

    void bathTilesAreFaint()
    {
        // At 400 x 220 the box fills the image, and the pixel positions below are the drawing's
        // own coordinates.
        const QImage img = render(PetRoomPainter(QStringLiteral("bath")), QSize(400, 220));
        // 0x59 is 89 of 255, about 35 percent. The margin of 2 allows for rounding when the
        // colours are blended.
        QVERIFY(qAbs(qAlpha(img.pixel(150, 20)) - 0x59) <= 2);
        QCOMPARE(qAlpha(img.pixel(300, 150)), 255); // the tub
    }

    void pixmapKeptPerSize()
    {
        const PetRoomPainter garden(QStringLiteral("garden"));
        // The first pixmap is held in a variable while the others are requested. Equal cache keys
        // mean shared pixel data, not merely equal looks, so this proves that nothing was painted
        // again.
        const QPixmap a = garden.pixmap(QSize(300, 200), 2);
        QCOMPARE(garden.pixmap(QSize(300, 200), 2).cacheKey(), a.cacheKey());
        // The ratio belongs to the key as much as the size does: a picture made for ratio 1 has a
        // quarter of the pixels needed at 2 and would look blurred.
        QVERIFY(garden.pixmap(QSize(300, 200), 1).cacheKey() != a.cacheKey());
    }

    void pictureFollowsTheArea_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("dpr");
        // The order of the rows matters. The first three go wide, narrower and wide again, so a
        // picture kept from the row before would sit at the wrong offset: the box starts at 300 in
        // a width of 1000 but at 150 in a width of 700.
        QTest::newRow("wide") << QSize(1000, 220) << 1.0;
        QTest::newRow("narrower") << QSize(700, 220) << 1.0;
        QTest::newRow("wide again, kept") << QSize(1000, 220) << 1.0;
        QTest::newRow("wide at 2x") << QSize(1000, 220) << 2.0;
        QTest::newRow("tall") << QSize(400, 900) << 1.0;
        QTest::newRow("odd size at 2x") << QSize(1001, 333) << 2.0;
    }
    void pictureFollowsTheArea()
    {
        QFETCH(QSize, size);
        QFETCH(qreal, dpr);
        // One painter through every row: a picture kept from another area would put the floor
        // in the wrong place.
        static const PetRoomPainter kitchen(QStringLiteral("kitchen"));
        QImage img(size * dpr, QImage::Format_ARGB32_Premultiplied);
        img.setDevicePixelRatio(dpr);
        img.fill(Qt::transparent);
        {
            QPainter p(&img);
            kitchen.paint(p, QRectF(QPointF(0, 0), QSizeF(size)));
        }
        const QRectF box = PetRoomPainter::roomBox(QRectF(QPointF(0, 0), QSizeF(size)));
        // Takes logical coordinates, like those of roomBox, and finds the device pixel for them:
        // at a ratio of 2 the point (500, 200) is read at (1000, 400).
        const auto at = [&](double x, double y) { return img.pixel(int(x * dpr), int(y * dpr)); };
        // Scales the floor's height of 200 out of 220 to the actual box. In the 400 x 900 area the
        // box starts at 680, so the floor is read at 880.
        const double floorY = box.top() + box.height() * 200 / 220;
        QCOMPARE(QColor::fromRgba(at(box.center().x(), floorY)).rgba(), 0xFFF1E3C8u); // the floor
        // The guards skip a side where the box touches the edge, since there is no pixel beyond it
        // to read. Wide areas therefore test left and right, and the tall one tests above.
        if (box.left() >= 2)
            QCOMPARE(qAlpha(at(box.left() - 2, floorY)), 0);
        if (box.right() + 2 < size.width())
            QCOMPARE(qAlpha(at(box.right() + 2, floorY)), 0);
        if (box.top() >= 2)
            QCOMPARE(qAlpha(at(box.center().x(), box.top() - 2)), 0);
    }
};

class SpotlightArtTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void illustrations_data()
    {
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("drawn");
        for (const char *i : { "videocam", "headphones", "mic", "podcasts", "sports_esports", "nightlight" })
            QTest::newRow(i) << QString::fromLatin1(i) << QString::fromLatin1(i);
        QTest::newRow("bolt") << "bolt" << "bolt";
        // An icon without a drawing of its own has to show the bolt, never an empty card.
        QTest::newRow("unknown draws the bolt") << "rocket_launch" << "bolt";
    }
    void illustrations()
    {
        QFETCH(QString, icon);
        QFETCH(QString, drawn);
        QCOMPARE(SpotlightArtPainter::illustration(icon), drawn);
        const QColor c(0xE5486A);
        // Compares whole images, so the fallback has to hold in the painting too and not only in
        // the name that illustration returns.
        QCOMPARE(render(SpotlightArtPainter(icon, c), QSize(160, 68)),
            render(SpotlightArtPainter(drawn, c), QSize(160, 68)));
    }

    void sizeKeptAndSparkleTakesTheCardColour()
    {
        const QColor c(0x3B9BD6);
        // Height and colour are equal and just the width differs, so the middle moves from x = 60
        // to x = 160. If the drawing grew with the width, the pixels there would no longer agree.
        const QImage narrow = render(SpotlightArtPainter(QStringLiteral("bolt"), c), QSize(120, 68));
        const QImage wide = render(SpotlightArtPainter(QStringLiteral("bolt"), c), QSize(320, 68));
        // The same drawing, only moved to the new middle.
        QCOMPARE(narrow.pixel(60, 34), wide.pixel(160, 34));
        // The sparkle is found by its distance from the middle, 34 to the left and 14 up, which is
        // (126, 20) in the wide image. Moving it in the drawing means changing these two numbers.
        QCOMPARE(wide.pixelColor(160 - 34, 34 - 14).rgb(), c.rgb());
    }
};

QV_TEST(PetSkyTest)
QV_TEST(PetRoomTest)
QV_TEST(SpotlightArtTest)
#include "pet_scene_art_test.moc"
