// Pictures of support tickets: the kind check, the shrink, the picker's refusals, and the
// pictures of messages and the viewer.
#include "account/account_fixture.h"
#include "account/support_images.h"
#include "core/platform/image_picker.h"
#include "ui/kit/overlays.h"

#include <QBuffer>
#include <QImageWriter>
#include <QRandomGenerator>

using namespace accounttest;

// The tests work at three levels: kind check and shrink are called directly on bytes, the pick
// runs through a replaced picker, and the widgets are shown in a real window, with the fake server
// behind those that load an address.
class SupportImagesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    // QtTest calls the slot ending in _data first and then runs its partner once for each row.
    void kindFromTheBytes_data();
    void kindFromTheBytes();
    void shrinkOnlyAboveThreshold_data();
    void shrinkOnlyAboveThreshold();
    void largePhotoShrinksToPngOnlyWhenSmaller();
    void pickRefuses_data();
    void pickRefuses();
    void previewAndButtonsFollowTheirActions();
    void messageImageLoadsOnlyWebAddresses_data();
    void messageImageLoadsOnlyWebAddresses();
    void viewerOpensFromTheImageAndEscapeClosesIt();
};

namespace {

// Encodes a picture in memory. A negative quality leaves the writer at the default of its format.
QByteArray encoded(const QImage &image, const char *format, int quality = -1)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    writer.write(image);
    return out;
}

// A single colour compresses to very few bytes, which leaves room for paddedTo() to bring the data
// to an exact size.
QImage flat(int w, int h, QColor c = QColor(40, 120, 200))
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(c);
    return image;
}

// The opposite of flat(): random pixels hardly compress, so the encoded picture stays large.
QImage noise(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    // The fixed seed gives the same pixels on every run, so the size check on the encoded photo
    // does not vary.
    QRandomGenerator gen(7);
    for (int y = 0; y < h; ++y) {
        // Format_RGB32 stores one 32-bit QRgb per pixel, which is what makes this cast valid.
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = 0xFF000000u | (gen.generate() & 0xFFFFFFu);
    }
    return image;
}

// Bytes after the end of a picture are ignored by its decoder: a small picture made as large
// in bytes as a test needs.
QByteArray paddedTo(QByteArray bytes, qsizetype size)
{
    // Data already at or above the size comes back unchanged, so a caller that needs an exact size
    // has to check it.
    if (bytes.size() < size)
        bytes.append(QByteArray(size - bytes.size(), '\0'));
    return bytes;
}

// Bytes that cannot be decoded leave the image null, and its size is then 0 x 0.
QSize decodedSize(const QByteArray &bytes)
{
    QImage image;
    image.loadFromData(bytes);
    return image.size();
}

// Replaces the picker for as long as the object lives. It has to stay in scope until the pick has
// ended, since the captured bytes and flag live in the closure and not in the coroutine's frame.
struct PickOverride {
    // No bytes stand for a cancelled pick; fail makes the picker throw instead.
    explicit PickOverride(std::optional<QByteArray> bytes, bool fail = false)
    {
        ImagePicker::setPickFunctionForTests(
            [bytes, fail](ImagePicker::Request request) -> QCoro::Task<std::optional<QByteArray>> {
                // What the support composer asks of the picker.
                if (request.maxSide != 1600 || request.quality != 85
                    || request.output != ImagePicker::Output::OwnFormat)
                    throw ImagePicker::Failed { QStringLiteral("unexpected request") };
                // Thrown inside a coroutine, the exception is kept in the task and comes out where
                // the caller awaits it.
                if (fail)
                    throw ImagePicker::Failed { QStringLiteral("dialog") };
                co_return bytes;
            });
    }
    ~PickOverride() { ImagePicker::setPickFunctionForTests({}); }
};

// Runs the pick to its end while the event loop turns, for at most 20 seconds. An empty result
// means that nothing was attached, whether cancelled, refused or failed; toastOn() tells these
// apart as far as the user can.
std::optional<SupportImage> runPick(QWidget *context)
{
    std::optional<SupportImage> out;
    // Kept apart from the result, because an empty result is also a regular end of the pick.
    bool done = false;
    // The context and the two targets are passed as arguments, which are copied into the
    // coroutine's frame. Captures would be gone after the first suspension, since the closure is a
    // temporary that dies with this statement.
    auto task = [](QWidget *ctx, std::optional<SupportImage> *out, bool *done) -> QCoro::Task<void> {
        *out = co_await pickSupportImage(ctx);
        *done = true;
    }(context, &out, &done);
    if (!QTest::qWaitFor([&done] { return done; }, 20000))
        qWarning("the pick did not end");
    return out;
}

// Hidden toasts may still be children of the window, so only a visible one counts. No visible
// toast gives an empty string.
QString toastOn(QWidget *window)
{
    const auto toasts = window->findChildren<Toast *>();
    for (Toast *t : toasts)
        if (t->isVisible())
            return t->message();
    return QString();
}

} // namespace

// QtTest calls this after each test function and each data row, also when a check has failed.
void SupportImagesTest::cleanup()
{
    ImagePicker::setPickFunctionForTests({});
}

void SupportImagesTest::kindFromTheBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("kind");
    const QImage small = flat(8, 8);
    QTest::newRow("jpeg") << encoded(small, "jpeg") << "jpg";
    QTest::newRow("png") << encoded(small, "png") << "png";
    // 4 + 4 + 8 = 16 bytes and no picture data behind them: the kind is judged by the header,
    // without decoding.
    QTest::newRow("webp header") << (QByteArray("RIFF") + QByteArray(4, '\x10') + QByteArray("WEBPVP8 ")) << "webp";
    // The length is given because the data contains zero bytes; without it the array would end at
    // the first one.
    QTest::newRow("gif") << QByteArray("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14) << "";
    QTest::newRow("bmp") << encoded(small, "bmp") << "";
    QTest::newRow("text named .png") << QByteArray("this is not a picture at all") << "";
    // 4 + 4 + 3 = 11 bytes. The WEBP mark takes bytes 8 to 11, so it is one byte short, and the
    // check must not read past the end.
    QTest::newRow("webp of 11 bytes") << QByteArray("RIFF\x04\x00\x00\x00WEB", 11) << "";
    // A PNG signature has eight bytes; the first four are not enough.
    QTest::newRow("png signature alone") << QByteArray("\x89PNG", 4) << "";
    // RIFF is a container that sound files use too, so the mark at byte 8 decides.
    QTest::newRow("riff that is no webp") << QByteArray("RIFF\x04\x00\x00\x00WAVEfmt ", 16) << "";
    QTest::newRow("empty") << QByteArray() << "";
}

void SupportImagesTest::kindFromTheBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, kind);
    // An unknown kind is compared as an empty string, so one column covers both outcomes.
    QCOMPARE(supportImageKind(bytes).value_or(QString()), kind);
    if (!kind.isEmpty())
        QCOMPARE((SupportImage { bytes, kind }).fileName(), QStringLiteral("photo.") + kind);
}

void SupportImagesTest::shrinkOnlyAboveThreshold_data()
{
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<bool>("shrunk");
    // 1.5 x 1024 x 1024 = 1572864. The limit itself still passes unshrunk; the first byte above it
    // does not.
    QTest::newRow("exactly 1.5 MiB") << qsizetype(1572864) << false;
    QTest::newRow("one byte more") << qsizetype(1572865) << true;
}

void SupportImagesTest::shrinkOnlyAboveThreshold()
{
    QFETCH(qsizetype, size);
    QFETCH(bool, shrunk);
    coretest::Fixture f;
    QVERIFY(f.initState());
    QWidget window;
    window.resize(400, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Both rows use the same 4000 x 3000 picture, so the size in bytes is the only difference
    // between them.
    const QByteArray picked = paddedTo(encoded(flat(4000, 3000), "png"), size);
    // Makes sure the encoded picture was not already larger than the size asked for.
    QCOMPARE(picked.size(), size);
    const PickOverride pick(picked);
    const std::optional<SupportImage> image = runPick(&window);
    QVERIFY(image);
    QCOMPARE(image->kind, QStringLiteral("png"));
    if (shrunk) {
        QVERIFY(image->bytes.size() < picked.size());
        // The longer side goes from 4000 to 1600, a factor of 0.4, and 3000 x 0.4 = 1200 keeps the
        // proportions.
        QCOMPARE(decodedSize(image->bytes), QSize(1600, 1200));
    } else {
        // Below the limit the picked bytes pass through untouched, padding included.
        QCOMPARE(image->bytes, picked);
    }
}

void SupportImagesTest::largePhotoShrinksToPngOnlyWhenSmaller()
{
    // A 3 MB photo of 4000 × 3000 with little detail: the PNG is far smaller.
    const QByteArray plain = paddedTo(encoded(flat(4000, 3000), "jpeg", 90), 3 * 1024 * 1024);
    // Called without the picker, so the result shows the shrink alone. An empty result means that
    // there is no smaller version to use.
    const std::optional<ShrunkImage> small = shrinkSupportImage(plain);
    QVERIFY(small);
    QCOMPARE(small->kind, QStringLiteral("png"));
    QCOMPARE(decodedSize(small->bytes), QSize(1600, 1200));
    QCOMPARE(supportImageKind(small->bytes).value_or(QString()), QStringLiteral("png"));

    // Full of detail: the PNG would be larger, so the photo stays (and is sent as photo.jpg).
    const QByteArray busy = encoded(noise(4000, 3000), "jpeg", 20);
    // Guards the case itself: the photo has to be above the shrink limit, or the empty result
    // below would prove nothing about the comparison of sizes.
    QVERIFY2(busy.size() > kSupportImageShrinkAbove && busy.size() < kSupportImageMaxBytes,
        qPrintable(QString::number(busy.size())));
    QVERIFY(!shrinkSupportImage(busy));

    // At most 1600 on the longer side: not shrunk, whatever its size in bytes.
    QVERIFY(!shrinkSupportImage(paddedTo(encoded(flat(1500, 1500), "png"), 6 * 1024 * 1024)));
    // Not a picture: nothing.
    QVERIFY(!shrinkSupportImage(QByteArray(2000000, 'x')));
}

void SupportImagesTest::pickRefuses_data()
{
    // A case number that the test turns into bytes. Cases 0 and 1 both have none and differ in
    // whether the picker throws.
    QTest::addColumn<int>("what");
    QTest::addColumn<QString>("toastKey");
    QTest::addColumn<bool>("attached");
    // Cancelling is the user's own choice, so no toast is expected.
    QTest::newRow("cancelled") << 0 << "" << false;
    QTest::newRow("picker fails") << 1 << "w_support_image_upload_failed" << false;
    QTest::newRow("text named .png") << 2 << "w_support_image_only_images" << false;
    QTest::newRow("6 MB at 1500 x 1500") << 3 << "w_support_image_too_big" << false;
    QTest::newRow("small png") << 4 << "" << true;
    QTest::newRow("a gif") << 5 << "w_support_image_only_images" << false;
}

void SupportImagesTest::pickRefuses()
{
    QFETCH(int, what);
    QFETCH(QString, toastKey);
    QFETCH(bool, attached);
    coretest::Fixture f;
    QVERIFY(f.initState());
    QWidget window;
    window.resize(400, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    std::optional<QByteArray> bytes;
    switch (what) {
    case 2:
        bytes = QByteArray("plain text in a file called photo.png");
        break;
    case 3:
        // The sides are below 1600, so shrinking cannot help, and 6 MiB stays over the limit for
        // sending.
        bytes = paddedTo(encoded(flat(1500, 1500), "png"), 6 * 1024 * 1024);
        break;
    case 4:
        bytes = encoded(flat(20, 20), "png");
        break;
    case 5:
        bytes = QByteArray("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14);
        break;
    default:
        break;
    }
    const PickOverride pick(bytes, what == 1);
    const std::optional<SupportImage> image = runPick(&window);
    QCOMPARE(image.has_value(), attached);
    // There is no wait here: the toast has to be up by the time the pick has ended.
    QCOMPARE(toastOn(&window), toastKey.isEmpty() ? QString() : textFor(toastKey));
    if (attached)
        QCOMPARE(image->bytes, *bytes);
}

void SupportImagesTest::previewAndButtonsFollowTheirActions()
{
    coretest::Fixture f;
    QVERIFY(f.initState());
    QWidget window;
    auto *col = new QVBoxLayout(&window);
    int removed = 0;
    int sent = 0;
    const SupportImage image { encoded(flat(300, 200), "png"), QStringLiteral("png") };
    auto *preview = new SupportImagePreview(image, [&removed] { ++removed; });
    // The same picture without a remove action, to be compared with the one above.
    auto *fixed = new SupportImagePreview(image, {});
    auto *attach = new SupportAttachButton({});
    auto *send = new ChatSendButton(false, [&sent] { ++sent; });
    col->addWidget(preview);
    col->addWidget(fixed);
    col->addWidget(attach);
    col->addWidget(send);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Polled, since the thumbnail need not be ready when the window is.
    QTRY_VERIFY(preview->hasThumbnail());
    // The remove button reaches beyond the thumbnail at the top right.
    QCOMPARE(preview->removeButton()->geometry().right(), preview->width() - 1);
    // With the check above this pins the button to the corner. QRect::right() is the last column
    // inside the rectangle, hence width() - 1 there.
    QCOMPARE(preview->removeButton()->y(), 0);
    tap(preview->removeButton());
    QCOMPARE(removed, 1);
    // An empty function as the action leaves a button disabled; the same holds for the attach
    // button below.
    QVERIFY(!fixed->removeButton()->isEnabled());
    QVERIFY(!attach->isEnabled());
    QCOMPARE(attach->toolTip(), textFor(QStringLiteral("w_support_image_attach_aria")));
    QCOMPARE(send->size(), QSize(46, 46));
    tap(send);
    QCOMPARE(sent, 1);
    // While busy the button swallows the tap, so the count stays at 1 and a message is not sent
    // twice.
    send->setBusy(true);
    tap(send);
    QCOMPARE(sent, 1);
}

void SupportImagesTest::messageImageLoadsOnlyWebAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("shown");
    // The %1 is filled with the root address of the fake server, known only once the test runs.
    QTest::newRow("http") << "%1/media/p.png" << true;
    QTest::newRow("a local file") << "file:///etc/passwd" << false;
    // After the escapes this reads \\host\share\x.png.
    QTest::newRow("a network share") << "\\\\host\\share\\x.png" << false;
    QTest::newRow("a share as a url") << "file://host/share/x.png" << false;
    QTest::newRow("no scheme") << "//127.0.0.1/media/p.png" << false;
    // An allowed address whose picture the server does not have ends in the same broken state as a
    // refused one.
    QTest::newRow("missing picture") << "%1/media/none.png" << false;
    QTest::newRow("empty") << "" << false;
}

void SupportImagesTest::messageImageLoadsOnlyWebAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, shown);
    coretest::Fixture f;
    QVERIFY(f.initState());
    const QByteArray png = encoded(flat(400, 300), "png");
    f.server.onPath(QStringLiteral("/media/p.png"),
        [png](const qvtest::FakeApiServer::Request &) { return Reply::raw(png, 200, "image/png"); });
    // Drops whatever starting up may have requested, so that the count at the end covers the
    // picture alone.
    f.server.clearLog();
    // arg() is called only where there is a placeholder, since QString warns about a missing one.
    const QString full = address.contains(QLatin1String("%1")) ? address.arg(f.server.rootUrl()) : address;
    QWidget window;
    auto *col = new QVBoxLayout(&window);
    auto *image = new SupportMessageImage(full);
    col->addWidget(image);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto expected = shown ? SupportMessageImage::Shown::image : SupportMessageImage::Shown::broken;
    QTRY_COMPARE(image->shown(), expected);
    if (shown) {
        // 400 x 300 is scaled to a width of 220: 300 x 220 / 400 = 165.
        QCOMPARE(image->sizeHint(), QSize(220, 165));
    } else {
        QCOMPARE(image->sizeHint(), QSize(96, 96));
        // The row with the missing picture does ask the server, so it is left out. For the others
        // the refusal has to come before any request.
        if (!full.startsWith(f.server.rootUrl()))
            QCOMPARE(f.server.requests().size(), 0);
    }
    // The viewer keeps to the same rule.
    SupportImageViewer viewer(full);
    QTRY_COMPARE(viewer.shown(), expected);
}

void SupportImagesTest::viewerOpensFromTheImageAndEscapeClosesIt()
{
    auto *page = new QWidget;
    PageEnv env(page);
    QVERIFY(env.ok);
    const QByteArray png = encoded(flat(800, 600), "png");
    env.f.server.onPath(QStringLiteral("/media/p.png"),
        [png](const qvtest::FakeApiServer::Request &) { return Reply::raw(png, 200, "image/png"); });
    auto *col = new QVBoxLayout(page);
    auto *image = new SupportMessageImage(env.f.server.rootUrl() + QStringLiteral("/media/p.png"));
    col->addWidget(image);
    col->addStretch();
    // The picture has to be loaded before the tap that opens the viewer.
    QTRY_COMPARE(image->shown(), SupportMessageImage::Shown::image);
    tap(image);
    SupportImageViewer *viewer = nullptr;
    QTRY_VERIFY((viewer = env.find<SupportImageViewer>(QString())));
    QTRY_COMPARE(viewer->shown(), SupportMessageImage::Shown::image);
    // Becomes null when the viewer is deleted, so the check after Escape accepts a viewer that is
    // hidden as well as one that is gone.
    QPointer<SupportImageViewer> alive(viewer);
    // Zoom with the wheel, then a drag moves the picture.
    QWheelEvent wheel(QPointF(viewer->rect().center()), viewer->mapToGlobal(QPointF(viewer->rect().center())),
        QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // The angle of 240 is two notches of 120 each on a common wheel, enough to pass the zoom
    // checked next.
    QCoreApplication::sendEvent(viewer, &wheel);
    QVERIFY(viewer->zoom() > 1.3);
    const QPointF before = viewer->offset();
    QTest::mousePress(viewer, Qt::LeftButton, Qt::NoModifier, QPoint(100, 300));
    QTest::mouseMove(viewer, QPoint(140, 320));
    QTest::mouseRelease(viewer, Qt::LeftButton, Qt::NoModifier, QPoint(140, 320));
    // From (100, 300) to (140, 320) the picture follows the pointer one to one, by 40 and 20,
    // whatever the zoom.
    QCOMPARE(viewer->offset() - before, QPointF(40, 20));
    QTest::keyClick(viewer, Qt::Key_Escape);
    flushDeletes();
    QTRY_VERIFY(!alive || !alive->isVisible());
    // Closing the viewer leaves the page and its picture in place.
    QVERIFY(env.find<SupportMessageImage>(QString()));
}

QV_TEST(SupportImagesTest)
#include "support_images_test.moc"
