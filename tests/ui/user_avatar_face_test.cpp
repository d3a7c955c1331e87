// An avatar's face is drawn once and blitted on every later frame: avatars of the same look share
// it, anything that changes the look gets a face of its own, and a photo that arrives later is
// what shows (on that avatar only).
#include "api/api_test_util.h"
#include "core/photo_cache.h"
#include "support/qv_test.h"
#include "ui/kit/avatars.h"
#include "ui/kit/image_disk_cache.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>

namespace {

QImage shot(QWidget &w)
{
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    w.render(&p);
    return image;
}

QByteArray pngBytes(QColor c)
{
    QImage img(8, 8, QImage::Format_ARGB32);
    img.fill(c);
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return out;
}

std::unique_ptr<UserAvatar> avatarOf(const QString &kind, const QString &name)
{
    if (kind == QLatin1String("person"))
        return std::make_unique<PersonAvatar>(name, std::nullopt, 40);
    if (kind == QLatin1String("ring"))
        return std::make_unique<UserAvatar>(name, std::nullopt, 40, QColor(Qt::red));
    if (kind == QLatin1String("bigger"))
        return std::make_unique<UserAvatar>(name, std::nullopt, 48);
    return std::make_unique<UserAvatar>(name, std::nullopt, 40);
}

} // namespace

class UserAvatarFaceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void sameLookSameFace_data();
    void sameLookSameFace();
    void photoArrivingLaterShowsOnItsAvatarOnly();
};

void UserAvatarFaceTest::cleanup()
{
    PhotoCache::setFolder(std::nullopt);
}

void UserAvatarFaceTest::sameLookSameFace_data()
{
    QTest::addColumn<QString>("firstKind");
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QString>("secondKind");
    QTest::addColumn<QString>("secondName");
    QTest::addColumn<bool>("same");
    QTest::newRow("same name") << "plain" << "Sara" << "plain" << "Sara" << true;
    QTest::newRow("same initial") << "plain" << "Sara" << "plain" << "sam" << true;
    QTest::newRow("other initial") << "plain" << "Sara" << "plain" << "Mina" << false;
    QTest::newRow("persian initials") << "plain" << QStringLiteral("مریم") << "plain" << QStringLiteral("سارا") << false;
    QTest::newRow("person's border and colour") << "plain" << "Sara" << "person" << "Sara" << false;
    QTest::newRow("ring") << "ring" << "Sara" << "ring" << "Sara" << true;
    QTest::newRow("bigger") << "bigger" << "Sara" << "bigger" << "Sara" << true;
}

// Each pair is drawn twice in turn (the second time from the kept faces) and compared with the
// first drawing of a fresh cache: a kept face never stands in for another look.
void UserAvatarFaceTest::sameLookSameFace()
{
    QFETCH(QString, firstKind);
    QFETCH(QString, firstName);
    QFETCH(QString, secondKind);
    QFETCH(QString, secondName);
    QFETCH(bool, same);
    QPixmapCache::clear();
    const auto first = avatarOf(firstKind, firstName);
    const auto second = avatarOf(secondKind, secondName);
    const QImage firstFresh = shot(*first);
    QPixmapCache::clear();
    const QImage secondFresh = shot(*second);
    QCOMPARE(firstFresh == secondFresh, same);
    // From the kept faces, in the other order.
    QCOMPARE(shot(*second), secondFresh);
    QCOMPARE(shot(*first), firstFresh);
    // Something is drawn: the circle's tint at its centre row's edge.
    QVERIFY(firstFresh.pixelColor(first->width() / 2, 3).alpha() > 0);
}

void UserAvatarFaceTest::photoArrivingLaterShowsOnItsAvatarOnly()
{
    apitest::Fixture api;
    const QString folder = api.support.filePath(QStringLiteral("photos"));
    QDir().mkpath(folder);
    PhotoCache::setFolder(folder);
    const QString address = api.server.rootUrl() + QStringLiteral("/p/face.png");
    api.server.onPath(QStringLiteral("/p/face.png"), [](const auto &) {
        return apitest::Reply::raw(pngBytes(Qt::red), 200, "image/png").delayed(50);
    });
    UserAvatar plain(QStringLiteral("Ali"), std::nullopt, 40);
    const QImage initialFace = shot(plain);
    UserAvatar withPhoto(QStringLiteral("Ali"), address, 40);
    // Until the photo is in, the initial's face.
    if (!withPhoto.hasPhoto())
        QCOMPARE(shot(withPhoto), initialFace);
    QTRY_VERIFY(withPhoto.hasPhoto());
    QCOMPARE(shot(withPhoto).pixelColor(20, 20), QColor(Qt::red));
    // The avatar without a photo keeps the initial's face.
    QCOMPARE(shot(plain), initialFace);
    QTRY_VERIFY(!ImageDiskCache::isFetching(address));
}

QV_TEST(UserAvatarFaceTest)
#include "user_avatar_face_test.moc"
