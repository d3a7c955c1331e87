// The avatar's kept frame: a pet repainted without moving (the page behind it repainted) is
// copied from its last frame and looks exactly as painted afresh; anything that changes the
// frame (a step, a floating emoji, a new look, a new size) paints it anew.
#include "pet_avatar_fixture.h"

#include "support/qv_test.h"
#include "ui/learning/pet_drawing/pet_avatar.h"

#include <QImage>
#include <QPainter>

using namespace petavatartest;

namespace {

// The avatar painted over an opaque background, as the page shows it.
QImage shot(PetAvatar &avatar)
{
    QImage img(avatar.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(0x14, 0x17, 0x3D));
    avatar.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

int largestDifference(const QImage &a, const QImage &b)
{
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb u = a.pixel(x, y), v = b.pixel(x, y);
            most = std::max({ most, std::abs(qRed(u) - qRed(v)), std::abs(qGreen(u) - qGreen(v)),
                std::abs(qBlue(u) - qBlue(v)) });
        }
    return most;
}

PetAvatarLook heavyLook()
{
    PetAvatarLook look;
    look.size = 160;
    look.hat = QStringLiteral("party");
    look.face = QStringLiteral("glasses");
    look.neck = QStringLiteral("scarf");
    return look;
}

} // namespace

class PetFrameCacheTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keptFrameLooksAsPaintedAfresh_data();
    void keptFrameLooksAsPaintedAfresh();
    void changesPaintAnew_data();
    void changesPaintAnew();
};

void PetFrameCacheTest::keptFrameLooksAsPaintedAfresh_data()
{
    QTest::addColumn<bool>("asleep");
    QTest::newRow("awake") << false;
    QTest::newRow("asleep, through the colour layer") << true;
}

void PetFrameCacheTest::keptFrameLooksAsPaintedAfresh()
{
    QFETCH(bool, asleep);
    Rig rig;
    PetAvatarLook look = heavyLook();
    look.asleep = asleep;
    PetAvatar avatar(look);
    avatar.resize(240, 180);
    const QImage fresh = shot(avatar); // painted straight
    const QImage kept = shot(avatar); // unchanged: painted into the kept frame, then copied
    const QImage again = shot(avatar); // copied only
    QVERIFY2(largestDifference(fresh, kept) <= 1, qPrintable(QString::number(largestDifference(fresh, kept))));
    QCOMPARE(again, kept);
}

void PetFrameCacheTest::changesPaintAnew_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("a step") << "step";
    QTest::newRow("a floating emoji") << "emoji";
    QTest::newRow("another hat") << "look";
    QTest::newRow("another size") << "size";
}

void PetFrameCacheTest::changesPaintAnew()
{
    QFETCH(QString, change);
    Rig rig;
    PetAvatar avatar(heavyLook());
    avatar.resize(240, 180);
    shot(avatar);
    const QImage before = shot(avatar); // from the kept frame
    if (change == "step") {
        avatar.state()->startClip(QStringLiteral("hop"), kT0);
        avatar.state()->stepFrame(kT0 + 300);
    } else if (change == "emoji") {
        avatar.state()->addFloatingEmoji(QStringLiteral("⭐"), 50);
    } else if (change == "look") {
        PetAvatarLook look = heavyLook();
        look.hat = QStringLiteral("crown");
        avatar.setLook(look);
    } else {
        avatar.resize(260, 180);
    }
    const QImage after = shot(avatar);
    // What a fresh avatar in that state paints: the copy of the old frame would differ from it.
    QVERIFY(after != before.copy(0, 0, after.width(), after.height()) || after.size() != before.size());
    // Unchanged again, it is kept and copied from then on.
    QVERIFY(largestDifference(shot(avatar), after) <= 1);
}

QV_TEST(PetFrameCacheTest)
#include "pet_frame_cache_test.moc"
