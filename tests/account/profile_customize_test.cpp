// The profile customisation page, the photo routine and the picker step against the fake server
// and files the test makes.
#include "account/customize_profile_page.h"
#include "account/profile_photo.h"
#include "core/platform/image_picker.h"
#include "home/activity_history_page.h"
#include "home/home_fixture.h"
#include "ui/learning/course_home/customize_item_tile.h"
#include "support/fake_plugins.h"
#include "support/multipart_form.h"
#include "support/qv_test.h"
#include "support/task_wait.h"
#include "ui/kit/framed_avatar.h"
#include "ui/texts/text_lookup.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

using namespace hometest;

namespace {

// Three avatars and three frames, which is where the count of six tiles comes from. The avatars
// cover the three forms of the lock flag: default has unlocked true, fox has no such key and
// dragon has false. Without a title the key is left out of "current" altogether, it is not sent
// empty.
QJsonObject customizeAnswer(bool withTitle = true)
{
    QJsonObject current { { "avatar", "fox" }, { "frame", "gold" } };
    if (withTitle)
        current.insert("title", "Champ");
    return QJsonObject { { "current", current },
        { "avatars", QJsonArray { QJsonObject { { "code", "default" }, { "unlocked", true } }, QJsonObject { { "code", "fox" } },
                         QJsonObject { { "code", "dragon" }, { "unlocked", false } } } },
        { "frames", QJsonArray { QJsonObject { { "code", "default" } }, QJsonObject { { "code", "gold" } }, QJsonObject { { "code", "zzz" } } } } };
}

void settle()
{
    // One pass is not enough, because laying out a parent can post new layout requests for its
    // children. LayoutRequest events are delivered first, for all receivers, and then the rest of
    // the queue is run.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

void tapWidget(QWidget *w)
{
    QVERIFY(w);
    // settle() runs the event queue, and a page that rebuilds itself there may delete the widget.
    // The QPointer then turns null and the check stops the click on a dangling pointer. QVERIFY
    // returns from this helper, not from the test that called it.
    QPointer<QWidget> target(w);
    settle();
    QVERIFY(target);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// The format is named because a memory buffer has no file suffix to take it from. The bytes land
// in "out" through the buffer, which refers to it and does not hold a copy.
QByteArray jpegOf(const QImage &image)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.write(image);
    return out;
}

// A JPEG of that size with an EXIF block (camera and place) and a comment spliced in after SOI.
QByteArray jpegWithMetadata(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(0x33, 0x88, 0xcc));
    const QByteArray plainJpeg = jpegOf(image);
    // The lengths are passed by hand because the literals hold zero bytes; without them QByteArray
    // would stop at the first zero. The place is appended as readable text, so a plain byte search
    // can later tell whether it survived.
    QByteArray exifBody = QByteArray("Exif\0\0", 6) + QByteArray("MM\0*\0\0\0\x08\0\0", 10) + "GPS 35.6892N 51.3890E";
    QByteArray app1 = QByteArray("\xFF\xE1", 2);
    // A JPEG segment length counts its own two bytes but not the marker before it, high byte
    // first. Here the body has 6 + 10 + 21 = 37 bytes, so the length is 39, written as 0x00 0x27.
    const int len = int(exifBody.size()) + 2;
    app1 += char(len >> 8);
    app1 += char(len & 0xFF);
    app1 += exifBody;
    const QByteArray commentBody = "taken at home 35.6892N";
    QByteArray com = QByteArray("\xFF\xFE", 2);
    // Same rule as for the EXIF block: 22 bytes of text plus 2 give 24, written as 0x00 0x18.
    const int clen = int(commentBody.size()) + 2;
    com += char(clen >> 8);
    com += char(clen & 0xFF);
    com += commentBody;
    // The first two bytes are the SOI marker, which must stay in front. Both segments go right
    // behind it, and the rest of the picture follows unchanged, so it still decodes.
    return plainJpeg.left(2) + app1 + com + plainJpeg.mid(2);
}

// The QFile goes out of scope on return, which flushes and closes it, so the bytes are on disk
// before the caller hands the path on. The file lasts as long as the directory object, which
// therefore has to outlive the pick.
QString writeFile(QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// Keeps three outcomes apart: bytes present for a picture, no bytes with failed false for a
// cancelled pick, and no bytes with failed true for a pick that threw.
struct PickedBytes {
    std::optional<QByteArray> bytes;
    bool failed = false;
};

// Runs the picker with a default request and turns its exception into a flag, so the test can
// compare a plain value after waiting for the task.
QCoro::Task<PickedBytes> pickOnce()
{
    PickedBytes out;
    try {
        ImagePicker::Request request;
        out.bytes = co_await ImagePicker::pick(request);
    } catch (const ImagePicker::Failed &) {
        // The handler sets the flag and nothing more, since C++ does not allow co_await inside a
        // handler. The result leaves through the one co_return below.
        out.failed = true;
    }
    co_return out;
}

} // namespace

// QTest calls the slots in the order they are declared. A slot ending in _data fills a table
// first, and the slot with the same name then runs once for each of its rows.
class ProfileCustomizeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // init and cleanup run around every test and every data row, so each row starts with the
    // avatar factory installed.
    void init() { installFramedAvatar(); }
    void cleanup()
    {
        // The pick function and the avatar factory are set through static or free functions, not
        // on an object the test owns. Clearing them here also works after a failed check, because
        // QTest calls cleanup then as well.
        ImagePicker::setPickFunctionForTests({});
        setFramedAvatarFactory({});
    }
    void loadAndTiles();
    void saveSendsTheChoice_data();
    void saveSendsTheChoice();
    void saveFailureKeepsTheSelection();
    void photoShownWhateverTheAvatar();
    void photoUpload_data();
    void photoUpload();
    void photoTooBig();
    void photoOutcomes_data();
    void photoOutcomes();
    void pickerStripsMetadata();
    void pickerPngBecomesJpeg();
    void pickerNoPicture();
};

void ProfileCustomizeTest::loadAndTiles()
{
    HomeFixture f;
    f.signIn();
    // The answer has to be in place before the page opens, since the page asks for it on its own.
    f.server.on("customize", Reply::ok(customizeAnswer()));
    auto *page = f.open(new CustomizeProfilePage);
    QTRY_VERIFY(page->state()->answer().has_value());
    QCOMPARE(page->state()->selectedAvatar(), QStringLiteral("fox"));
    QCOMPARE(page->state()->selectedFrame(), QStringLiteral("gold"));
    QCOMPARE(page->state()->keptTitle(), std::optional<QString>(QStringLiteral("Champ")));
    auto *fox = page->findChild<CustomizeItemTile *>(QStringLiteral("avatar_fox"));
    auto *dragon = page->findChild<CustomizeItemTile *>(QStringLiteral("avatar_dragon"));
    QVERIFY(fox->isSelected());
    QVERIFY(dragon->isLocked());
    // Only an unlocked of exactly false locks.
    QVERIFY(!fox->isLocked());
    // Three avatars plus three frames from customizeAnswer().
    QCOMPARE(page->findChildren<CustomizeItemTile *>().size(), 6);
    // A frame without a text shows its code.
    QStringList frameNames;
    // findChildren returns the labels in child order, which follows the order of the frames in the
    // answer: default, gold, zzz. The checks by position below depend on that.
    for (QLabel *l : page->findChildren<QLabel *>(QStringLiteral("frameName")))
        frameNames << l->text();
    QCOMPARE(frameNames.last(), QStringLiteral("zzz"));
    QCOMPARE(frameNames.at(1), textFor("w_frame_gold"));
    // A locked avatar can be chosen; the tiles follow in place.
    tapWidget(dragon);
    QCOMPARE(page->state()->selectedAvatar(), QStringLiteral("dragon"));
    // These are the pointers found before the tap. They may be used here because the choice
    // changes the existing tiles; a page that built new ones would leave them dangling.
    QVERIFY(dragon->isSelected());
    QVERIFY(!fox->isSelected());
    QCOMPARE(page->findChild<FramedAvatar *>()->emoji(), QStringLiteral("🐲"));
}

void ProfileCustomizeTest::saveSendsTheChoice_data()
{
    // The title column holds what toString() gives for the posted value. That is an empty string
    // when the server had no title to keep.
    QTest::addColumn<bool>("withTitle");
    QTest::addColumn<QString>("title");
    QTest::newRow("kept title") << true << "Champ";
    QTest::newRow("no title") << false << "";
}

void ProfileCustomizeTest::saveSendsTheChoice()
{
    QFETCH(bool, withTitle);
    QFETCH(QString, title);
    HomeFixture f;
    f.signIn({ { "name", "Sara" }, { "avatar", "fox" }, { "frame", "gold" } });
    // One handler serves both loading and saving. For the POST it copies avatar and frame from the
    // request into the user record, so the later checks on the signed-in user show what was really
    // sent.
    f.server.on("customize", [withTitle](const qvtest::FakeApiServer::Request &r) {
        if (r.method == "POST") {
            QJsonObject user { { "id", 7 }, { "name", "Sara" }, { "learn_lang", "de" }, { "avatar", r.json().value("avatar") },
                { "frame", r.json().value("frame") } };
            return Reply::ok(user);
        }
        return Reply::ok(customizeAnswer(withTitle));
    });
    f.server.on("history", Reply::ok(QJsonObject()));
    // This page is opened first and stays beneath the customise page. It shows that a save reaches
    // an avatar on a page that took no part in it.
    auto *history = f.open(new ActivityHistoryPage(QStringLiteral("solo")));
    QTRY_VERIFY(history->findChild<QWidget *>(QStringLiteral("profileCard")));
    auto *page = f.open(new CustomizeProfilePage);
    QTRY_VERIFY(page->state()->answer().has_value());
    tapWidget(page->findChild<QWidget *>(QStringLiteral("avatar_dragon")));
    tapWidget(page->findChild<QWidget *>(QStringLiteral("customizeSave")));
    // The toast marks the end of the save. The request and the user record can be read without
    // waiting after this point.
    QTRY_VERIFY(f.toasts().contains(textFor("w_customize_saved")));
    const auto post = f.server.last("customize");
    QCOMPARE(post.method, QByteArray("POST"));
    // avatar, frame, title, in this order.
    const QByteArray body = post.body;
    QVERIFY(body.indexOf("\"avatar\"") < body.indexOf("\"frame\""));
    // indexOf gives -1 for a key that is absent, so this comparison also demands that "title" is
    // in the body, even in the row without a title.
    QVERIFY(body.indexOf("\"frame\"") < body.indexOf("\"title\""));
    QCOMPARE(post.json().value("avatar").toString(), QStringLiteral("dragon"));
    QCOMPARE(post.json().value("frame").toString(), QStringLiteral("gold"));
    QCOMPARE(post.json().value("title").toString(), title);
    // The user record of the answer reaches every avatar of the user.
    QCOMPARE(AppState::instance().user()->map().value("avatar").toString(), QStringLiteral("dragon"));
    QTRY_VERIFY(history->findChild<UserAvatar *>(QStringLiteral("profileAvatar")));
    // The avatar is looked up again after the save and not kept from before, so the test does not
    // depend on whether the card was rebuilt or updated.
    auto *framed = history->findChild<UserAvatar *>(QStringLiteral("profileAvatar"))->findChild<FramedAvatar *>();
    QVERIFY(framed);
    QCOMPARE(framed->emoji(), QStringLiteral("🐲"));
    QVERIFY(!page->state()->saving());
}

void ProfileCustomizeTest::saveFailureKeepsTheSelection()
{
    HomeFixture f;
    f.signIn();
    f.server.on("customize", [](const qvtest::FakeApiServer::Request &r) {
        // Loading works and saving is refused, so the page has a valid server choice it could
        // wrongly fall back to.
        return r.method == "POST" ? Reply::fail(QStringLiteral("nope"), 200, QStringLiteral("bad")) : Reply::ok(customizeAnswer());
    });
    auto *page = f.open(new CustomizeProfilePage);
    QTRY_VERIFY(page->state()->answer().has_value());
    // The frame zzz differs from gold in the server's answer. A page that reset itself after the
    // refusal would show gold and fail the check below.
    page->state()->selectFrame(QStringLiteral("zzz"));
    tapWidget(page->findChild<QWidget *>(QStringLiteral("customizeSave")));
    // The toast and the end of saving are waited for separately, so their order does not matter.
    QTRY_VERIFY(!f.toasts().isEmpty());
    QTRY_VERIFY(!page->state()->saving());
    QCOMPARE(page->state()->selectedFrame(), QStringLiteral("zzz"));
    QVERIFY(!f.toasts().contains(textFor("w_customize_saved")));
}

void ProfileCustomizeTest::photoShownWhateverTheAvatar()
{
    HomeFixture f;
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    image.save(&out, "PNG");
    // The handler captures the picture by value and can answer at any later time, however often
    // the photo is asked for.
    f.server.onPath(QStringLiteral("/photos/me.png"), [png](const auto &) { return Reply::raw(png, 200, "image/png"); });
    // The record needs a full address, so the path is joined to the fake server's root. The photo
    // is registered before signing in, so it is ready for the first widget that loads it.
    f.signIn({ { "photo_thumb_url", f.server.rootUrl() + QStringLiteral("/photos/me.png") } });
    f.server.on("customize", Reply::ok(customizeAnswer()));
    auto *page = f.open(new CustomizeProfilePage);
    QTRY_VERIFY(page->state()->answer().has_value());
    // The avatar may not exist at the first try, hence the null check in front. QTRY_VERIFY
    // evaluates the whole expression again at each try and so finds the widget afresh.
    QTRY_VERIFY(page->findChild<FramedAvatar *>() && page->findChild<FramedAvatar *>()->showsPicture());
    // Dragon has an emoji of its own, yet the photo must still win over it.
    page->state()->selectAvatar(QStringLiteral("dragon"));
    QTRY_VERIFY(page->findChild<FramedAvatar *>()->showsPicture());
}

// The keys are listed in the order they must have in the address. An empty time zone drops _tz
// from the query; it is not sent without a value.
void ProfileCustomizeTest::photoUpload_data()
{
    QTest::addColumn<QString>("timeZone");
    QTest::addColumn<QStringList>("queryKeys");
    QTest::newRow("with a time zone") << "Asia/Tehran" << QStringList { "_p", "_v", "_tz" };
    QTest::newRow("without one") << "" << QStringList { "_p", "_v" };
}

void ProfileCustomizeTest::photoUpload()
{
    QFETCH(QString, timeZone);
    QFETCH(QStringList, queryKeys);
    HomeFixture f;
    f.signIn();
    ApiClient::instance().setTimeZone(timeZone);
    // 8 × 1024 × 1024 bytes, the largest photo that is still accepted. photoTooBig() uses one byte
    // more, so the two tests together pin the limit from both sides.
    const QByteArray bytes(8388608, 'x');
    // A request with other settings is answered like a cancelled pick, and the upload count of 1
    // below then fails. The captured bytes live in the lambda and not in the coroutine frame, so
    // the stored function has to outlast the running task; cleanup() clears it after the wait.
    ImagePicker::setPickFunctionForTests([bytes](ImagePicker::Request request) -> QCoro::Task<std::optional<QByteArray>> {
        // The profile photo is scaled to fit 1280 at quality 88, as a JPEG.
        if (request.maxSide != 1280 || request.quality != 88 || request.output != ImagePicker::Output::Jpeg)
            co_return std::nullopt;
        co_return bytes;
    });
    f.server.on("photo_upload", Reply::ok(QJsonObject { { "photo_thumb_url", "https://example.com/p.jpg" } }));
    f.server.on("me", Reply::ok(QJsonObject { { "id", 7 }, { "photo_thumb_url", "https://example.com/p.jpg" } }));
    // Declared after the fixture, so it is destroyed first and detaches itself from the window.
    // The other way round, the window would try to delete an object on the stack.
    QWidget context(&f.window);
    // The wait ends when the whole routine is done, including the request for the user record, so
    // plain comparisons are enough from here on.
    qvtest::awaitTask(changeProfilePhoto(&context));
    QCOMPARE(f.server.count("photo_upload"), 1);
    const auto req = f.server.last("photo_upload");
    QStringList keys;
    for (const auto &[k, v] : req.query.queryItems())
        keys << k;
    QCOMPARE(keys, queryKeys);
    QCOMPARE(req.header("accept"), QByteArray("application/json"));
    QCOMPARE(req.header("authorization"), QByteArray("Bearer tok"));
    const auto parts = qvtest::parseForm(req);
    QCOMPARE(parts.size(), 1);
    QCOMPARE(parts.first().name, QStringLiteral("photo"));
    QCOMPARE(parts.first().fileName, QStringLiteral("photo.jpg"));
    // The cast gives both sides the same type, which QCOMPARE requires.
    QCOMPARE(parts.first().body.size(), qsizetype(8388608));
    QCOMPARE(f.server.count("me"), 1);
    QCOMPARE(AppState::instance().user()->map().value("photo_thumb_url").toString(), QStringLiteral("https://example.com/p.jpg"));
    QCOMPARE(f.toasts(), QStringList { miscText("misc_photo_updated") });
    ApiClient::instance().setTimeZone(QString());
}

void ProfileCustomizeTest::photoTooBig()
{
    HomeFixture f;
    f.signIn();
    ImagePicker::setPickFunctionForTests([](ImagePicker::Request) -> QCoro::Task<std::optional<QByteArray>> {
        // One byte over the limit of 8388608. The size is checked before anything is sent, so the
        // upload count stays 0.
        co_return QByteArray(8388609, 'x');
    });
    QWidget context(&f.window);
    qvtest::awaitTask(changeProfilePhoto(&context));
    QCOMPARE(f.server.count("photo_upload"), 0);
    QCOMPARE(f.toasts(), QStringList { miscText("misc_photo_too_big") });
}

void ProfileCustomizeTest::photoOutcomes_data()
{
    QTest::addColumn<QString>("picker"); // "cancel", "fail", "ok"
    QTest::addColumn<QString>("server"); // "ok", "refuse", "drop"
    QTest::addColumn<QStringList>("toasts");
    // Cancelling is the user's own choice, so no toast appears.
    QTest::newRow("cancel") << "cancel" << "ok" << QStringList();
    QTest::newRow("picker fails") << "fail" << "ok" << QStringList { miscText("misc_photo_failed") };
    // A refusal shows the server's own text. A dropped connection has no such text and gets the
    // general message, the same as a failing picker.
    QTest::newRow("server refuses") << "ok" << "refuse" << QStringList { "Bad photo" };
    QTest::newRow("connection drops") << "ok" << "drop" << QStringList { miscText("misc_photo_failed") };
}

void ProfileCustomizeTest::photoOutcomes()
{
    QFETCH(QString, picker);
    QFETCH(QString, server);
    QFETCH(QStringList, toasts);
    HomeFixture f;
    f.signIn();
    // The co_return statements make this a coroutine even when it throws. The exception is
    // therefore stored in the task and comes out where the task is awaited, not where the function
    // is called.
    ImagePicker::setPickFunctionForTests([picker](ImagePicker::Request) -> QCoro::Task<std::optional<QByteArray>> {
        if (picker == QLatin1String("fail"))
            throw ImagePicker::Failed { QStringLiteral("picker") };
        if (picker == QLatin1String("cancel"))
            co_return std::nullopt;
        co_return QByteArray(100, 'x');
    });
    // No upload handler is set for "ok", because the two rows that use it end at the picker and
    // send no upload.
    if (server == QLatin1String("refuse"))
        f.server.on("photo_upload", Reply::fail(QStringLiteral("Bad photo"), 200));
    else if (server == QLatin1String("drop"))
        f.server.on("photo_upload", Reply::drop());
    QWidget context(&f.window);
    qvtest::awaitTask(changeProfilePhoto(&context));
    QCOMPARE(f.toasts(), toasts);
    // None of the rows ends in a stored photo, so the user record must not be asked for again.
    QCOMPARE(f.server.count("me"), 0);
}

void ProfileCustomizeTest::pickerStripsMetadata()
{
    HomeFixture f;
    // No pick function is set in this test, so the real picker runs, and the fake platform
    // supplies the file the user would have chosen.
    qvtest::FakePlatform platform;
    QTemporaryDir dir;
    const QByteArray source = jpegWithMetadata(4000, 3000);
    // Makes sure the marker is in the source. Otherwise its absence from the result would prove
    // nothing.
    QVERIFY(source.contains("Exif"));
    platform.enqueueOpenFilesResult({ writeFile(dir, QStringLiteral("big.jpg"), source) });
    const PickedBytes picked = qvtest::awaitTask(pickOnce());
    QVERIFY(!picked.failed);
    QVERIFY(picked.bytes.has_value());
    QBuffer buffer;
    // setData has no effect on an open buffer, so it must come before open().
    buffer.setData(*picked.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    // The longer side is brought to 1280 and the other follows: 3000 × 1280 / 4000 = 960.
    QCOMPARE(reader.size(), QSize(1280, 960));
    QVERIFY(!picked.bytes->contains("Exif"));
    // The EXIF block and the comment both carry this number, so one search covers both.
    QVERIFY(!picked.bytes->contains("35.6892"));
}

void ProfileCustomizeTest::pickerPngBecomesJpeg()
{
    HomeFixture f;
    qvtest::FakePlatform platform;
    QTemporaryDir dir;
    QImage image(300, 200, QImage::Format_ARGB32);
    // The picture is partly transparent, and JPEG has no alpha channel, so the picker has to cope
    // with dropping it.
    image.fill(QColor(255, 0, 0, 120));
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    image.save(&out, "PNG");
    platform.enqueueOpenFilesResult({ writeFile(dir, QStringLiteral("pic.png"), png) });
    const PickedBytes picked = qvtest::awaitTask(pickOnce());
    QVERIFY(picked.bytes.has_value());
    QBuffer buffer;
    buffer.setData(*picked.bytes);
    buffer.open(QIODevice::ReadOnly);
    // imageFormat looks at the bytes themselves, so the .png name of the source has no influence.
    QCOMPARE(QImageReader::imageFormat(&buffer), QByteArray("jpeg"));
    QImage decoded;
    // The format check reads only the start of the data. Loading it decodes the entire picture.
    QVERIFY(decoded.loadFromData(*picked.bytes));
    // Small pictures keep their size.
    QCOMPARE(decoded.size(), QSize(300, 200));
}

void ProfileCustomizeTest::pickerNoPicture()
{
    HomeFixture f;
    f.signIn();
    qvtest::FakePlatform platform;
    QTemporaryDir dir;
    // The name says JPEG and the content is text, so the failure must come from reading the bytes.
    // It ends in the general message and without an upload.
    platform.enqueueOpenFilesResult({ writeFile(dir, QStringLiteral("notes.jpg"), "just some words, no picture") });
    QWidget context(&f.window);
    qvtest::awaitTask(changeProfilePhoto(&context));
    QCOMPARE(f.toasts(), QStringList { miscText("misc_photo_failed") });
    QCOMPARE(f.server.count("photo_upload"), 0);
}

// The class is declared in a .cpp file, so the moc include below is needed to supply its
// meta-object, through which QTest finds the slots.
QV_TEST(ProfileCustomizeTest)
#include "profile_customize_test.moc"
