// A pet that moves frame after frame takes its still parts from images: the frame looks as the
// same frame drawn as paths (no part missing, cut off, misplaced or out of order, no row of a
// tall part's bands left out), the avatar
// switches to images only from the second of frames painted one after another and keeps its rested frame as it was last
// painted, a pet whose stage scale is still growing draws paths, and the images stay within
// their budget.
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
