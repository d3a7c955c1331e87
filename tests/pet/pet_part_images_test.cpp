// A pet that moves frame after frame takes its still parts from images: the frame looks as the
// same frame drawn as paths (no part missing, cut off, misplaced or out of order, no row of a
// tall part's bands left out), the avatar
// switches to images only from the second of frames painted one after another and keeps its rested frame as it was last
// painted, a pet whose stage scale is still growing draws paths, and the images stay within
// their budget. The face lines that only fade (joy arcs) or hold their shape for a while (brows)
// come from images of the shape the pose asks for, not of a shape painted before.
#include "pet_avatar_fixture.h"

#include "support/qv_test.h"
#include "ui/learning/pet_drawing/pet_avatar.h"
#include "ui/learning/pet_drawing/pet_avatar_painter.h"

#include <QImage>
#include <QPainter>

using namespace petavatartest;

namespace {

struct Difference {
    double mean = 0;    // of the largest channel difference per pixel
    double strong = 0;  // the share of pixels off by more than 48
    int strongInRow = 0; // the most such pixels in one row (a row left out or drawn twice shows here)
    QString text() const { return QStringLiteral("mean %1, strong %2, in one row %3").arg(mean).arg(strong).arg(strongInRow); }
};

Difference differenceOf(const QImage &a, const QImage &b)
{
    Difference d;
    qint64 sum = 0, strong = 0;
    for (int y = 0; y < a.height(); ++y) {
        int inRow = 0;
        for (int x = 0; x < a.width(); ++x) {
            const QRgb u = a.pixel(x, y), v = b.pixel(x, y);
            const int most = std::max({ std::abs(qRed(u) - qRed(v)), std::abs(qGreen(u) - qGreen(v)),
                std::abs(qBlue(u) - qBlue(v)) });
            sum += most;
            inRow += most > 48;
        }
        strong += inRow;
        d.strongInRow = std::max(d.strongInRow, inRow);
    }
    const double n = double(a.width()) * a.height();
    d.mean = sum / n;
    d.strong = strong / n;
    return d;
}

// One frame of the painter over the page's night colour.
QImage frame(PetAvatarPainter &painter, bool parts, double side, qreal dpr)
{
    QImage img((QSizeF(side, side) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(QColor(0x14, 0x17, 0x3D));
    painter.setPartsFromImages(parts);
    QPainter p(&img);
    painter.paint(p, QRectF(0, 0, side, side));
    return img;
}

QImage shot(PetAvatar &avatar)
{
    QImage img(avatar.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(0x14, 0x17, 0x3D));
    avatar.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

} // namespace

class PetPartImagesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void framesLookAsPaths_data();
    void framesLookAsPaths();
    void avatarTakesImagesOnceItKeepsMoving();
    void movingPetAwayFromTheWindowCornerKeepsItsParts_data();
    void movingPetAwayFromTheWindowCornerKeepsItsParts();
    void heldFaceLinesFollowThePose_data();
    void heldFaceLinesFollowThePose();
    void growingStageDrawsPaths();
    void imagesStayWithinBudget();
};

void PetPartImagesTest::framesLookAsPaths_data()
{
    QTest::addColumn<QString>("species");
    QTest::addColumn<QString>("skin");
    QTest::addColumn<int>("stage");
    QTest::addColumn<bool>("dressed");
    QTest::addColumn<bool>("asleep");
    QTest::addColumn<QString>("clip");
    QTest::addColumn<double>("side");
    QTest::addColumn<double>("dpr");
    QTest::newRow("panda hopping") << "panda" << "" << 4 << false << false << "hop" << 340.0 << 1.0;
    QTest::newRow("fox in crimson, dressed, stage 5") << "fox" << "crimson" << 5 << true << false << "dance" << 340.0 << 1.0;
    QTest::newRow("dragon with wings, hi-dpi") << "dragon" << "" << 4 << true << false << "cheer" << 200.0 << 2.0;
    QTest::newRow("egg of stage 1") << "frog" << "" << 1 << false << false << "hop" << 160.0 << 1.0;
    QTest::newRow("asleep, through the colour layer") << "otter" << "" << 3 << true << true << "" << 240.0 << 1.0;
    QTest::newRow("sparkle eyes fading the pupils") << "axolotl" << "" << 6 << false << false << "cheer" << 300.0 << 1.0;
}

void PetPartImagesTest::framesLookAsPaths()
{
    QFETCH(QString, species);
    QFETCH(QString, skin);
    QFETCH(int, stage);
    QFETCH(bool, dressed);
    QFETCH(bool, asleep);
    QFETCH(QString, clip);
    QFETCH(double, side);
    QFETCH(double, dpr);
    Rig rig;
    PetAvatarLook look;
    look.species = species;
    look.stage = stage;
    look.asleep = asleep;
    look.size = side;
    if (dressed) {
        look.hat = QStringLiteral("crown");
        look.face = QStringLiteral("shades");
        look.neck = QStringLiteral("medal");
    }
    PetAvatarState state(look);
    state.setRandomSeed(5);
    PetAvatarPaintInputs in;
    in.stage = stage;
    in.asleep = asleep;
    in.hat = look.hat;
    in.face = look.face;
    in.neck = look.neck;
    const std::optional<QString> skinKey = skin.isEmpty() ? std::nullopt : std::optional<QString>(skin);
    PetAvatarPainter painter(state.rig(), petSpeciesRecord(species), petTintPaint(species, skinKey), petPathCache(), in);
    double t = kT0;
    if (!clip.isEmpty())
        state.startClip(clip, t);
    // Several frames of the clip: the springs turn tail, wings and ears, the head tilts.
    for (int f = 1; f <= 5; ++f) {
        for (int i = 0; i < 5; ++i) {
            t += 16;
            state.stepFrame(t);
        }
        const QImage paths = frame(painter, false, side, dpr);
        QVERIFY(!painter.usedPartImages());
        const QImage parts = frame(painter, true, side, dpr);
        QVERIFY(painter.usedPartImages());
        const Difference d = differenceOf(paths, parts);
        // Only the edges are resampled: a part missing, cut or out of place would differ by far more.
        QVERIFY2(d.mean < 1.5 && d.strong < 0.006 && d.strongInRow < 60, qPrintable(QStringLiteral("frame %1: ").arg(f) + d.text()));
    }
}

void PetPartImagesTest::avatarTakesImagesOnceItKeepsMoving()
{
    Rig rig;
    PetAvatarLook look;
    look.size = 160;
    PetAvatar avatar(look);
    avatar.resize(240, 180);
    shot(avatar);
    QVERIFY(!avatar.painter().usedPartImages()); // a pet painted once: paths
    shot(avatar);
    QVERIFY(!avatar.painter().usedPartImages()); // and kept so at rest
    avatar.state()->startClip(QStringLiteral("hop"), kT0);
    avatar.state()->stepFrame(kT0 + 16);
    shot(avatar);
    QVERIFY(!avatar.painter().usedPartImages()); // its first move after the rest: still paths
    avatar.state()->stepFrame(kT0 + 32);
    shot(avatar);
    QVERIFY(avatar.painter().usedPartImages()); // moving on: images
    // A new look keeps the way of the moving pet.
    look.hat = QStringLiteral("party");
    avatar.setLook(look);
    avatar.state()->stepFrame(kT0 + 48);
    const QImage moved = shot(avatar);
    QVERIFY(avatar.painter().usedPartImages());
    // At rest its kept frame is the frame last painted, not a frame of paths beside it.
    const QImage kept = shot(avatar);
    QVERIFY(differenceOf(kept, moved).mean < 0.01);
    QCOMPARE(shot(avatar), kept);
    // After resting, the next move starts with paths again.
    avatar.state()->stepFrame(kT0 + 64);
    shot(avatar);
    QVERIFY(!avatar.painter().usedPartImages());
}

void PetPartImagesTest::movingPetAwayFromTheWindowCornerKeepsItsParts_data()
{
    QTest::addColumn<bool>("asleep");
    QTest::newRow("awake") << false;
    QTest::newRow("asleep, through the colour layer") << true;
}

// A widget painted into its window draws with the window's offset: the bands that place the
// still parts (and the colour layer) are cut where the pet is, not where it would be at the
// window's corner.
void PetPartImagesTest::movingPetAwayFromTheWindowCornerKeepsItsParts()
{
    QFETCH(bool, asleep);
    Rig rig;
    QWidget window;
    window.resize(440, 340);
    PetAvatarLook look;
    look.size = 160;
    look.asleep = asleep;
    auto *avatar = new PetAvatar(look, &window);
    avatar->setGeometry(170, 110, 220, 200);
    const QColor background(0x14, 0x17, 0x3D);
    // The pixels of the avatar's box that are not the background.
    auto inkOfShot = [&] {
        QImage img(window.size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(background);
        window.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
        const QImage box = img.copy(avatar->geometry());
        int ink = 0;
        for (int y = 0; y < box.height(); ++y)
            for (int x = 0; x < box.width(); ++x)
                ink += box.pixel(x, y) != background.rgb();
        return ink;
    };
    avatar->state()->startClip(QStringLiteral("hop"), kT0);
    avatar->state()->stepFrame(kT0 + 16);
    const int paths = inkOfShot();
    QVERIFY(!avatar->painter().usedPartImages());
    avatar->state()->stepFrame(kT0 + 32);
    const int parts = inkOfShot();
    QVERIFY(avatar->painter().usedPartImages());
    QVERIFY2(paths > 4000 && std::abs(parts - paths) < paths / 10, qPrintable(QStringLiteral("%1 pixels of ink as paths, %2 from images").arg(paths).arg(parts)));
}

void PetPartImagesTest::heldFaceLinesFollowThePose_data()
{
    QTest::addColumn<double>("browL");
    QTest::addColumn<double>("browR");
    QTest::addColumn<double>("browY");
    QTest::addColumn<double>("joy");
    QTest::addColumn<double>("dpr");
    QTest::newRow("both brows raised") << 0.6 << 0.6 << 0.5 << 0.0 << 1.0;
    QTest::newRow("frowning") << -0.5 << -0.5 << -0.4 << 0.0 << 1.0;
    QTest::newRow("one brow up, hi-dpi") << 0.8 << 0.0 << 0.3 << 0.0 << 2.0;
    QTest::newRow("joy arcs half faded") << 0.0 << 0.0 << 0.0 << 0.5 << 1.0;
    QTest::newRow("joy and lifted brows, hi-dpi") << 0.3 << 0.3 << 0.9 << 1.0 << 2.0;
}

void PetPartImagesTest::heldFaceLinesFollowThePose()
{
    QFETCH(double, browL);
    QFETCH(double, browR);
    QFETCH(double, browY);
    QFETCH(double, joy);
    QFETCH(double, dpr);
    Rig rig;
    PetAvatarLook look;
    look.size = 300;
    PetAvatarState state(look);
    PetAvatarPainter painter(state.rig(), petSpeciesRecord(QStringLiteral("panda")),
        petTintPaint(QStringLiteral("panda"), std::nullopt), petPathCache(), PetAvatarPaintInputs {});
    auto hold = [&](double l, double r, double y, double j) {
        PetPose &pose = const_cast<PetRig &>(state.rig()).pose;
        pose.set(rig::browL, l);
        pose.set(rig::browR, r);
        pose.set(rig::browY, y);
        pose.set(rig::joy, j);
    };
    // Pixels of the two frames off by more than 24 in a channel.
    auto strongOf = [&] {
        const QImage paths = frame(painter, false, 300, dpr);
        const QImage parts = frame(painter, true, 300, dpr);
        qint64 strong = 0;
        for (int y = 0; y < paths.height(); ++y)
            for (int x = 0; x < paths.width(); ++x) {
                const QRgb u = paths.pixel(x, y), v = parts.pixel(x, y);
                strong += std::max({ std::abs(qRed(u) - qRed(v)), std::abs(qGreen(u) - qGreen(v)),
                              std::abs(qBlue(u) - qBlue(v)) })
                    > 24;
            }
        return strong;
    };
    // The frame without the lines: what resampling the other parts leaves.
    hold(0, 0, 0, 0);
    const qint64 without = strongOf();
    // Another shape held first, so that its images are made and kept.
    hold(-0.2, 0.4, 0.7, 1.0);
    strongOf();
    // The case's shape, held over two frames (each pair paints it twice): the second takes its
    // lines from images.
    hold(browL, browR, browY, joy);
    const qint64 with = strongOf();
    QVERIFY(painter.usedPartImages());
    // Only the lines' edges are resampled; a line of another shape or strength is off along its length.
    QVERIFY2(with - without < 40 * dpr * dpr, qPrintable(QStringLiteral("%1 more pixels off").arg(with - without)));
}

void PetPartImagesTest::growingStageDrawsPaths()
{
    Rig rig;
    PetAvatarLook look;
    look.stage = 2;
    PetAvatarState state(look);
    PetAvatarPaintInputs in;
    in.stage = 2;
    PetAvatarPainter painter(state.rig(), petSpeciesRecord(QStringLiteral("panda")),
        petTintPaint(QStringLiteral("panda"), std::nullopt), petPathCache(), in);
    // The rig still eases toward stage 2's scale from a stage 1 egg.
    const_cast<PetRig &>(state.rig()).stageScale = stageScale(1);
    frame(painter, true, 200, 1);
    QVERIFY(!painter.usedPartImages());
    const_cast<PetRig &>(state.rig()).stageScale = stageScale(2);
    frame(painter, true, 200, 1);
    QVERIFY(painter.usedPartImages());
}

void PetPartImagesTest::imagesStayWithinBudget()
{
    Rig rig;
    PetAvatarState state(PetAvatarLook {});
    PetAvatarPainter painter(state.rig(), petSpeciesRecord(QStringLiteral("fox")),
        petTintPaint(QStringLiteral("fox"), std::nullopt), petPathCache(), PetAvatarPaintInputs {});
    // A pet that changes size every frame (a window dragged wider) makes new images each time.
    for (int side = 300; side < 420; side += 3)
        frame(painter, true, side, 2);
    QVERIFY(PetAvatarPainter::partImageCount() > 0);
    QVERIFY2(PetAvatarPainter::partImageBytes() <= qint64(48) << 20, qPrintable(QString::number(PetAvatarPainter::partImageBytes())));
}

QV_TEST(PetPartImagesTest)
#include "pet_part_images_test.moc"
