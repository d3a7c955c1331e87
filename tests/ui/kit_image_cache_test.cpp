/*
 * Runs the disk cache and the avatars against a local test server and a real folder, then checks
 * the outcome from outside: which files exist, what they hold and how many requests the server
 * saw. init() and cleanup() run around each data row, so request counts and files start from
 * nothing, while the cache's folder and time limit are shared static settings that cleanup() puts
 * back. Most tests script a reply for /p/a.png, start a fetch directly or through
 * cachedImageProvider() or an avatar, and turn the event loop until isFetching() is false. Picture
 * colours tell the sources apart, for example blue for a seeded file and red for a downloaded one.
 */
#include "api/api_test_util.h"
#include "core/clock.h"
#include "core/photo_cache.h"
#include "kit_support.h"
#include "support/qv_test.h"
#include "ui/kit/avatars.h"
#include "ui/kit/image_disk_cache.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <utility>

// The on-disk photo cache: names, refresh age, one download per address, atomic writes and
// the stored address that keeps colliding names apart; and the avatars drawn from it.
class KitImageCacheTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void names_data();
    void names();
    void noFolderSwitchesCacheOff();
    void providerByAge_data();
    void providerByAge();
    void concurrentFetchesDownloadOnce();
    void failedDownloadKeepsOldFile_data();
    void failedDownloadKeepsOldFile();
    void collidingNamesNeverShareAPicture();
    void onlyWebAddressesAreFetched();
    void avatarInitials_data();
    void avatarInitials();
    void twoAvatarsOneDownload();
    void photoArrivingLaterShowsOnItsAvatarOnly();

private:
    // Made anew for each row and dropped last in cleanup(), because the server in it must still
    // answer while a download is being waited for.
    std::unique_ptr<apitest::Fixture> m_api;
    // Lies under the fixture's support folder. It is kept so that tests can build paths in it,
    // list it and set it again.
    QString m_folder;
};

namespace {
// Encodes a 4 by 4 picture of one colour in memory. PNG is lossless, so a test can compare a
// decoded pixel, or the raw bytes, for exact equality.
QByteArray pngBytes(QColor c)
{
    QImage img(4, 4, QImage::Format_ARGB32);
    img.fill(c);
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return out;
}

// Moves the modification time back from Clock::now(), the program's own clock, rather than from
// the system time. The file has to be open for setFileTime() to work. A failed QVERIFY in here
// leaves just this helper; the calling test goes on with a failure recorded.
void setAge(const QString &file, qint64 secs)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(Clock::now().addSecs(-secs), QFileDevice::FileModificationTime));
}

// A cached picture for an address, as the cache itself would have left it.
void seed(const QString &address, const QByteArray &body)
{
    // fileFor() is empty without a cache folder, so init() must have set one before this is
    // called. The pair written is the picture and, beside it, a ".url" file with the address in
    // UTF-8; an empty body leaves a zero-length picture with a valid address.
    const QString file = *ImageDiskCache::fileFor(address);
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(body);
    f.close();
    QFile s(file + QStringLiteral(".url"));
    QVERIFY(s.open(QIODevice::WriteOnly));
    s.write(address.toUtf8());
}
} // namespace

// Qt Test calls this before each test function and again for each data row, so no row sees files
// or requests of the row before.
void KitImageCacheTest::init()
{
    m_api = std::make_unique<apitest::Fixture>();
    m_folder = m_api->support.filePath(QStringLiteral("photos"));
    QDir().mkpath(m_folder);
    PhotoCache::setFolder(m_folder);
}

void KitImageCacheTest::cleanup()
{
    // A row can end with its download still running, for instance after a failed check. The folder
    // and the server are taken away below, so the download has to finish first.
    QTRY_VERIFY(!ImageDiskCache::isFetching(m_api->server.rootUrl() + QStringLiteral("/p/a.png")));
    PhotoCache::setFolder(std::nullopt);
    // failedDownloadKeepsOldFile() shortens this limit to 200 ms. It is static, so without this
    // line the short limit would carry over into later tests.
    ImageDiskCache::setTimeoutForTest(std::chrono::milliseconds(15000));
    m_api.reset();
}

void KitImageCacheTest::names_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("name");
    // The part after the underscore is the address length: 3 for "abc" and 0 for the empty
    // address. The part before it is not padded to a fixed width, seven characters here and eight
    // in the next row.
    QTest::newRow("abc") << "abc" << "9af2a6c_3";
    QTest::newRow("empty") << "" << "cbf29ce4_0";
}

void KitImageCacheTest::names()
{
    QFETCH(QString, address);
    QFETCH(QString, name);
    QCOMPARE(ImageDiskCache::nameFor(address), name);
    // Equal text must give an equal name, or a stored picture could not be found again.
    QCOMPARE(ImageDiskCache::nameFor(address), ImageDiskCache::nameFor(QString(address)));
    QCOMPARE(*ImageDiskCache::fileFor(address), QDir(m_folder).filePath(name));
    // Addresses that differ only in length never share a name.
    QVERIFY(ImageDiskCache::nameFor(address + QLatin1Char(' ')) != name);
}

// Without a folder the provider falls back to a network source for the same address, and it must
// not start a download that would have nowhere to go.
void KitImageCacheTest::noFolderSwitchesCacheOff()
{
    PhotoCache::setFolder(std::nullopt);
    QVERIFY(!ImageDiskCache::fileFor(QStringLiteral("https://x/y.png")));
    const ImageSource s = cachedImageProvider(QStringLiteral("https://x/y.png"));
    QCOMPARE(s.kind, ImageSource::Kind::network);
    QCOMPARE(s.url, QUrl(QStringLiteral("https://x/y.png")));
    QVERIFY(!ImageDiskCache::isFetching(QStringLiteral("https://x/y.png")));
}

void KitImageCacheTest::providerByAge_data()
{
    // An age of -1 means that no file is seeded at all. The enum travels as an int through the
    // data table.
    QTest::addColumn<qint64>("ageSecs");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("downloads");
    QTest::newRow("fresh") << qint64(3600) << false << int(ImageSource::Kind::file) << 0;
    // This is 71 hours, 255600 seconds, just under the three days of 259200. The next row is
    // 259205, five seconds over, so the two rows close in on the limit from both sides. Past it
    // the old file is still shown, but one download refreshes it.
    QTest::newRow("2 days 23 hours") << qint64((2 * 24 + 23) * 3600) << false << int(ImageSource::Kind::file) << 0;
    QTest::newRow("3 days") << qint64(3 * 86400 + 5) << false << int(ImageSource::Kind::file) << 1;
    // Only a minute old, yet the file has no picture to show, so its age must not count.
    QTest::newRow("zero length counts as missing") << qint64(60) << true << int(ImageSource::Kind::network) << 1;
    QTest::newRow("missing") << qint64(-1) << false << int(ImageSource::Kind::network) << 1;
}

// The seeded file is blue and the server's picture red. The first answer must come from what was
// on disk at the call, and the file afterwards from the server if a download was due.
void KitImageCacheTest::providerByAge()
{
    QFETCH(qint64, ageSecs);
    QFETCH(bool, empty);
    QFETCH(int, kind);
    QFETCH(int, downloads);
    const QString address = m_api->server.rootUrl() + QStringLiteral("/p/a.png");
    const QByteArray fresh = pngBytes(Qt::red);
    m_api->server.onPath(QStringLiteral("/p/a.png"), [&](const auto &) {
        return apitest::Reply::raw(fresh, 200, "image/png");
    });
    if (ageSecs >= 0) {
        seed(address, empty ? QByteArray() : pngBytes(Qt::blue));
        // Has to follow seed(), since writing the file sets its modification time to the present.
        setAge(*ImageDiskCache::fileFor(address), ageSecs);
    }
    const ImageSource s = cachedImageProvider(address);
    QCOMPARE(int(s.kind), kind);
    if (s.kind == ImageSource::Kind::file)
        QCOMPARE(QImage(s.file).pixelColor(0, 0), QColor(Qt::blue));
    // Passes at once when nothing was started. Otherwise it turns the event loop until the
    // download has ended, and only then are the request count and the file final.
    QTRY_VERIFY(!ImageDiskCache::isFetching(address));
    QCOMPARE(int(m_api->server.requests().size()), downloads);
    if (downloads) {
        QFile f(*ImageDiskCache::fileFor(address));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), fresh);
        // The new file counts as fresh, so even the rows that began with a network source now get
        // a file.
        QCOMPARE(cachedImageProvider(address).kind, ImageSource::Kind::file);
    }
}

void KitImageCacheTest::concurrentFetchesDownloadOnce()
{
    const QString address = m_api->server.rootUrl() + QStringLiteral("/p/a.png");
    // The first download is held; later ones are answered at once.
    m_api->server.onPath(QStringLiteral("/p/a.png"), [held = true](const auto &) mutable {
        const auto reply = apitest::Reply::raw(pngBytes(Qt::green), 200, "image/png");
        // std::exchange() gives true on the first request and false from then on. A second
        // download that slipped through would therefore be answered and show up in the request
        // count instead of hanging the test.
        return std::exchange(held, false) ? reply.heldBack() : reply;
    });
    const QString file = *ImageDiskCache::fileFor(address);
    auto a = kittest::startVoid(ImageDiskCache::fetch(address, file));
    auto b = kittest::startVoid(ImageDiskCache::fetch(address, file));
    QVERIFY(b.wait()); // the second returns while the download is held
    QVERIFY(ImageDiskCache::isFetching(address));
    // The request reaches the server through the event loop. Releasing before it is there would
    // release nothing, and the check on the next line would see 0.
    QTRY_COMPARE(m_api->server.heldCount(), 1);
    QCOMPARE(m_api->server.releaseHeld(), 1);
    QVERIFY(a.wait());
    QCOMPARE(int(m_api->server.requests().size()), 1);
    // The mark has to be cleared at the end, or the later fetch below would be taken for a second
    // one and return without a request.
    QVERIFY(!ImageDiskCache::isFetching(address));
    QVERIFY(ImageDiskCache::holds(file, address));
    // Once done, a later fetch downloads again.
    QVERIFY(kittest::startVoid(ImageDiskCache::fetch(address, file)).wait());
    QCOMPARE(int(m_api->server.requests().size()), 2);
}

// Four ways to get no usable picture: an error status, a success without a body, a closed
// connection and an answer after the time limit.
void KitImageCacheTest::failedDownloadKeepsOldFile_data()
{
    QTest::addColumn<apitest::Reply>("reply");
    QTest::newRow("404") << apitest::Reply::withStatus(404);
    QTest::newRow("empty body") << apitest::Reply::emptyBody(200);
    QTest::newRow("dropped") << apitest::Reply::drop();
    QTest::newRow("too slow") << apitest::Reply::raw("late", 200, "image/png").delayed(800);
}

void KitImageCacheTest::failedDownloadKeepsOldFile()
{
    QFETCH(apitest::Reply, reply);
    // Shorter than the 800 ms delay of the "too slow" row, so that row runs into the limit while
    // the other rows fail by their reply.
    ImageDiskCache::setTimeoutForTest(std::chrono::milliseconds(200));
    const QString address = m_api->server.rootUrl() + QStringLiteral("/p/a.png");
    m_api->server.onPath(QStringLiteral("/p/a.png"), [reply](const auto &) { return reply; });
    const QByteArray old = pngBytes(Qt::blue);
    // Leaves two files, the picture and its ".url". The folder must hold just these two again at
    // the end.
    seed(address, old);
    const QString file = *ImageDiskCache::fileFor(address);
    // A failed download still lets the fetch finish; the caller learns of it from the file, which
    // is unchanged.
    QVERIFY(kittest::startVoid(ImageDiskCache::fetch(address, file)).wait());
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), old);
    QVERIFY(ImageDiskCache::holds(file, address));
    // No temporary files are left behind.
    QCOMPARE(QDir(m_folder).entryList(QDir::Files).size(), 2);
}

void KitImageCacheTest::collidingNamesNeverShareAPicture()
{
    // Two addresses given the same file (as a hash collision would): each only ever sees its own.
    const QString a = m_api->server.rootUrl() + QStringLiteral("/p/a.png");
    const QString b = m_api->server.rootUrl() + QStringLiteral("/p/b.png");
    m_api->server.onPath(QStringLiteral("/p/a.png"), [](const auto &) { return apitest::Reply::raw(pngBytes(Qt::red), 200); });
    m_api->server.onPath(QStringLiteral("/p/b.png"), [](const auto &) { return apitest::Reply::raw(pngBytes(Qt::green), 200); });
    // Passed to fetch() in place of fileFor()'s result, which forces the collision without having
    // to find two addresses that really collide.
    const QString shared = QDir(m_folder).filePath(QStringLiteral("1234_20"));
    QVERIFY(kittest::startVoid(ImageDiskCache::fetch(a, shared)).wait());
    QVERIFY(ImageDiskCache::holds(shared, a));
    QVERIFY(!ImageDiskCache::holds(shared, b));
    // The later fetch takes the file over, address and picture together. From here on the first
    // address must be told that the file is not its own.
    QVERIFY(kittest::startVoid(ImageDiskCache::fetch(b, shared)).wait());
    QVERIFY(ImageDiskCache::holds(shared, b));
    QVERIFY(!ImageDiskCache::holds(shared, a));
    // Shows that the picture changed too; holds() alone tells only about the stored address.
    QCOMPARE(QImage(shared).pixelColor(0, 0), QColor(Qt::green));
}

// Other schemes and text that is no address must let the fetch finish normally and leave no file
// behind.
void KitImageCacheTest::onlyWebAddressesAreFetched()
{
    const QString file = QDir(m_folder).filePath(QStringLiteral("x"));
    for (const QString &address : {QStringLiteral("file:///etc/hostname"), QStringLiteral("ftp://host/x.png"),
                                   QStringLiteral("not a url")}) {
        QVERIFY(kittest::startVoid(ImageDiskCache::fetch(address, file)).wait());
        QVERIFY(!QFile::exists(file));
    }
}

void KitImageCacheTest::avatarInitials_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("initial");
    QTest::newRow("latin") << "  sara" << "S";
    QTest::newRow("only spaces") << "    " << "?";
    QTest::newRow("empty") << "" << "?";
    QTest::newRow("persian") << QStringLiteral("مریم") << QStringLiteral("م");
    // This letter takes two UTF-16 units, D835 and DC9C. Taking one QChar as the initial would cut
    // the pair in half.
    QTest::newRow("outside the basic plane") << QStringLiteral("\U0001D49Cda") << QStringLiteral("\U0001D49C");
    QTest::newRow("emoji") << QStringLiteral("\U0001F600 smile") << QStringLiteral("\U0001F600");
}

void KitImageCacheTest::avatarInitials()
{
    QFETCH(QString, name);
    QFETCH(QString, initial);
    QCOMPARE(avatarInitial(name), initial);
}

void KitImageCacheTest::twoAvatarsOneDownload()
{
    kittest::Host host;
    // Set again after the host is made, so the avatars below use this folder whatever the host has
    // set up.
    PhotoCache::setFolder(m_folder);
    const QString address = m_api->server.rootUrl() + QStringLiteral("/p/a.png");
    m_api->server.onPath(QStringLiteral("/p/a.png"), [](const auto &) {
        return apitest::Reply::raw(pngBytes(Qt::red), 200, "image/png").heldBack();
    });
    auto *one = new UserAvatar(QStringLiteral("Ali"), address, 40, std::nullopt, std::nullopt, std::nullopt, 3, host.w());
    auto *two = new UserAvatar(QStringLiteral("Ali"), address, 40, std::nullopt, std::nullopt, std::nullopt, 3, host.w());
    QCOMPARE(one->initial(), QStringLiteral("A"));
    QVERIFY(!one->isFramed());
    // Both show the picture of the one download this build starts.
    QTRY_COMPARE(m_api->server.heldCount(), 1);
    QCOMPARE(m_api->server.releaseHeld(), 1);
    // One released reply must serve both avatars, including the one that did not start the
    // download.
    QTRY_VERIFY(one->hasPhoto() && two->hasPhoto());
    QVERIFY(!ImageDiskCache::isFetching(address));
    QCOMPARE(int(m_api->server.requests().size()), 1);
    QVERIFY(ImageDiskCache::holds(*ImageDiskCache::fileFor(address), address));
    // The next build reads the file and downloads nothing.
    m_api->server.clearLog();
    // The photo must be there straight after the constructor, with no turn of the event loop in
    // between, so there is no moment in which the initial shows first.
    UserAvatar three(QStringLiteral("Ali"), address, 40);
    QVERIFY(three.hasPhoto());
    // A download would have begun with the build.
    QVERIFY(!ImageDiskCache::isFetching(address));
    QCOMPARE(int(m_api->server.requests().size()), 0);
}

// An avatar's face is kept between frames: the photo that comes in later replaces the initial's
// face on its own avatar, and an avatar of the same name without a photo keeps the initial.
void KitImageCacheTest::photoArrivingLaterShowsOnItsAvatarOnly()
{
    // Paints a widget into an image of its own size without showing it. The transparent fill gives
    // the pixels outside the face a fixed value, so two shots can be compared as whole images.
    const auto shot = [](QWidget &w) {
        QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        w.render(&p);
        return image;
    };
    const QString address = m_api->server.rootUrl() + QStringLiteral("/p/a.png");
    m_api->server.onPath(QStringLiteral("/p/a.png"), [](const auto &) {
        return apitest::Reply::raw(pngBytes(Qt::red), 200, "image/png").heldBack();
    });
    UserAvatar plain(QStringLiteral("Ali"), std::nullopt, 40);
    const QImage initialFace = shot(plain);
    UserAvatar withPhoto(QStringLiteral("Ali"), address, 40);
    // With the reply held at the server, the avatar is sure to be without its photo for the next
    // two checks.
    QTRY_COMPARE(m_api->server.heldCount(), 1);
    QVERIFY(!withPhoto.hasPhoto());
    QCOMPARE(shot(withPhoto), initialFace);
    QCOMPARE(m_api->server.releaseHeld(), 1);
    QTRY_VERIFY(withPhoto.hasPhoto());
    // The middle of an avatar of size 40, well inside the face whatever its corners look like.
    QCOMPARE(shot(withPhoto).pixelColor(20, 20), QColor(Qt::red));
    QCOMPARE(shot(plain), initialFace);
}

QV_TEST(KitImageCacheTest)
#include "kit_image_cache_test.moc"
