/*
 * Builds the quiz widgets directly and checks them through their accessors: option tiles, progress
 * bar, question image, pinyin row, clock face and bookmark button. Each slot ending in _data fills
 * a table, and the slot of the same name runs once per row, fetching the columns by name and type.
 * The image tests open a database and put pictures and index rows in place before they construct a
 * widget, because they read its state straight afterwards. The bookmark tests talk to a fake
 * server, whose handler has to be registered before the button is shown or toggled.
 */
#include "api/api_errors.h"
#include "state/pack_manager.h"
#include "db/sync_fixture.h"
#include "quiz/question_views.h"
#include "ui/learning/quiz_controls/quiz_controls.h"
#include "ui/learning/quiz_controls/quiz_help_controls.h"
#include "support/qv_test.h"
#include "support/task_wait.h"
#include "ui/kit/image_disk_cache.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include <QDir>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QNetworkReply>
#include <QPainter>
#include <QtMath>

namespace {

using ControlsReply = qvtest::FakeApiServer::Reply;

// A small picture file.
bool controlsWritePicture(const QString &path)
{
    // QImage::save does not create missing folders, so without this the first picture in a fresh
    // folder would fail to save.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The 2:1 shape matters: the height checks in localImageShowsWithoutNetwork are worked out
    // from it.
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    return image.save(path, "PNG");
}

// Points an image address at a file in the local index. localImageShowsWithoutNetwork records the
// same address twice and counts on the second file taking the place of the first.
void controlsRecordImage(const QString &url, const QString &file)
{
    SQLite::Statement st(LocalDb::instance().db(), "INSERT OR REPLACE INTO images (url, file) VALUES (?, ?)");
    st.bind(1, url.toStdString());
    st.bind(2, file.toStdString());
    st.exec();
}

} // namespace

class QuizControlsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void optionTileBadge_data();
    void optionTileBadge();
    void optionTileColours_data();
    void optionTileColours();
    void progressIsClamped_data();
    void progressIsClamped();
    void localImageShowsWithoutNetwork();
    void unsafeImageFilesAreRefused_data();
    void unsafeImageFilesAreRefused();
    void unsafeImageAddressesShowTheBox_data();
    void unsafeImageAddressesShowTheBox();
    void pinyinText_data();
    void pinyinText();
    void clockHands_data();
    void clockHands();
    void bookmarkReadsAndSaves();
    void bookmarkFailureFlipsBack_data();
    void bookmarkFailureFlipsBack();
};

// QtTest calls init() before each test function and each data row, so a language set by an earlier
// test cannot leak into the next one.
void QuizControlsTest::init()
{
    setUiLanguageCode(QStringLiteral("en"));
}

// Numbers count from 1, so 1 gives A, 3 gives C and 4 gives D. Only the correct and wrong states
// replace the letter, with an icon name; pending and dim keep it.
void QuizControlsTest::optionTileBadge_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("mark");
    QTest::newRow("3 idle") << 3 << int(OptionTileState::Idle) << "C";
    QTest::newRow("1 pending") << 1 << int(OptionTileState::Pending) << "A";
    QTest::newRow("3 correct") << 3 << int(OptionTileState::Correct) << "check";
    QTest::newRow("2 wrong") << 2 << int(OptionTileState::Wrong) << "cross";
    QTest::newRow("4 dim") << 4 << int(OptionTileState::Dim) << "D";
}

void QuizControlsTest::optionTileBadge()
{
    QFETCH(int, number);
    QFETCH(int, state);
    QFETCH(QString, mark);
    const auto tileState = OptionTileState(state);
    // No callback is passed here, which is why tap() has to report false further down.
    OptionTile tile(number, QStringLiteral("۲ سیب"), tileState);
    QCOMPARE(tile.badgeMark(), mark);
    // Digits are skipped: the Persian letters decide.
    QCOMPARE(tile.textDirection(), Qt::RightToLeft);
    QVERIFY(!tile.tap());
    // The effect is expected on dim tiles alone; in the other states the pointer is null and the
    // opacity check is skipped.
    auto *fade = qobject_cast<QGraphicsOpacityEffect *>(tile.graphicsEffect());
    QCOMPARE(fade != nullptr, tileState == OptionTileState::Dim);
    if (fade)
        QCOMPARE(fade->opacity(), 0.6);
    int taps = 0;
    // The opening bracket has no direction of its own, so the H decides. With a callback the tap
    // gets through in each of the five states, so the tile itself does not lock after an answer.
    OptionTile tappable(number, QStringLiteral("[Hund]"), tileState, [&taps] { ++taps; });
    QCOMPARE(tappable.textDirection(), Qt::LeftToRight);
    QVERIFY(tappable.tap());
    QCOMPARE(taps, 1);
}

// Light success and danger texts are read from the palette, so they move with it, while the dark
// texts are fixed numbers that must be edited here when the colours change.
void QuizControlsTest::optionTileColours_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("part");
    QTest::addColumn<QColor>("expected");
    const Palette &light = Palette::light();
    QTest::newRow("idle border dark") << int(OptionTileState::Idle) << true << "border" << QColor(0x3A3A43);
    QTest::newRow("idle badge light") << int(OptionTileState::Idle) << false << "badgeFill" << QColor(0xEBEAF3);
    QTest::newRow("pending mark") << int(OptionTileState::Pending) << false << "badgeMark" << QColor(0x04121A);
    // A tint at 8 percent opacity: 0.08 of 255 becomes an alpha of 20 once rgba() reduces it to 8
    // bits.
    QTest::newRow("pending fill") << int(OptionTileState::Pending) << false << "fill"
                                  << QColor::fromRgbF(0xC9 / 255.0, 0xA7 / 255.0, 0x65 / 255.0, 0.08);
    QTest::newRow("correct text light") << int(OptionTileState::Correct) << false << "text" << light.success;
    QTest::newRow("correct text dark") << int(OptionTileState::Correct) << true << "text" << QColor(0x5FD6C2);
    QTest::newRow("wrong text light") << int(OptionTileState::Wrong) << false << "text" << light.danger2;
    QTest::newRow("wrong text dark") << int(OptionTileState::Wrong) << true << "text" << QColor(0xFF9C94);
    QTest::newRow("wrong badge border") << int(OptionTileState::Wrong) << true << "badgeBorder" << QColor(0xE05A53);
    QTest::newRow("dim fill dark") << int(OptionTileState::Dim) << true << "fill" << QColor(0x16161A);
    QTest::newRow("dim badge as border") << int(OptionTileState::Dim) << true << "badgeFill" << QColor(0x2B2B32);
    QTest::newRow("dim badge border neutral")
        << int(OptionTileState::Dim) << false << "badgeBorder" << QColor(0xE3E2ED);
}

void QuizControlsTest::optionTileColours()
{
    QFETCH(int, state);
    QFETCH(bool, dark);
    QFETCH(QString, part);
    QFETCH(QColor, expected);
    const OptionTileColors c = optionTileColors(OptionTileState(state), dark ? Palette::dark() : Palette::light());
    // A part name missing from this map yields an invalid colour that reads as opaque black, which
    // no row expects, so a misspelt row fails instead of passing.
    const QHash<QString, QColor> parts { { "fill", c.fill }, { "border", c.border }, { "badgeFill", c.badgeFill },
        { "badgeBorder", c.badgeBorder }, { "badgeMark", c.badgeMark }, { "text", c.text } };
    // rgba() includes alpha. QColor built from a plain number is opaque, so the solid parts must
    // come out with full alpha too.
    QCOMPARE(parts.value(part).rgba(), expected.rgba());
}

void QuizControlsTest::progressIsClamped_data()
{
    QTest::addColumn<double>("fraction");
    QTest::addColumn<double>("kept");
    QTest::newRow("over") << 1.2 << 1.0;
    QTest::newRow("under") << -0.1 << 0.0;
    QTest::newRow("half") << 0.5 << 0.5;
}

void QuizControlsTest::progressIsClamped()
{
    QFETCH(double, fraction);
    QFETCH(double, kept);
    // Clamping happens on the way in: 1.2 is kept as 1.0 and fills all 200 pixels, -0.1 is kept as
    // 0.0 and fills none, and 0.5 fills 100.
    QuizProgressBar bar(fraction);
    bar.resize(200, 12);
    QCOMPARE(bar.height(), 12);
    QCOMPARE(bar.fraction(), kept);
    QCOMPARE(bar.filledRect().width(), 200 * kept);
    QCOMPARE(bar.filledRect().left(), 0.0);
    // From the start side: the right edge in a right-to-left page.
    bar.setLayoutDirection(Qt::RightToLeft);
    // Half of 200 now spans 100 to 200. An empty bar has its left and right edges both at 200, so
    // the check holds for each row.
    QCOMPARE(bar.filledRect().right(), 200.0);
}

void QuizControlsTest::localImageShowsWithoutNetwork()
{
    dbtest::OpenDb db;
    const QString file = PackManager::instance().imageDir() + QStringLiteral("/pic.png");
    QVERIFY(controlsWritePicture(file));
    // An address that could never be fetched: the index alone must serve it.
    const QString url = QStringLiteral("http://127.0.0.1:9/pic.png");
    controlsRecordImage(url, file);
    QuestionImage image(url);
    QCOMPARE(image.shown(), QuestionImage::Shown::image);
    // The widget reports the canonical path, with links resolved. The expected side must be
    // resolved as well, or a temporary folder reached through a link would not match.
    QCOMPARE(image.localFile(), QFileInfo(file).canonicalFilePath());
    QVERIFY(!ImageDiskCache::isFetching(url));
    QVERIFY(image.findChildren<QNetworkReply *>().isEmpty());
    // The 40 by 20 picture keeps its shape at 400 wide, giving 200. At 1000 wide it would need
    // 500, so the cap of 260 applies.
    QCOMPARE(image.heightForWidth(400), 200);
    QCOMPARE(image.heightForWidth(1000), 260);
    // A relative name is a file of the image folder.
    controlsRecordImage(url, QStringLiteral("pic.png"));
    // A new widget is built because the index row changed after the first one had read it.
    QCOMPARE(QuestionImage(url).shown(), QuestionImage::Shown::image);
}

// The @ stands for the parent of the image folder, which is known only at run time; the test fills
// it in. The link row has a harmless name inside the folder but leads outside, so checking the
// name alone would let it pass.
void QuizControlsTest::unsafeImageFilesAreRefused_data()
{
    QTest::addColumn<QString>("recorded");
    QTest::newRow("dot dot") << "../outside.png";
    QTest::newRow("dot dot inside a path") << "sub/../../outside.png";
    QTest::newRow("absolute elsewhere") << "@/outside.png";
    QTest::newRow("file address") << "file://@/outside.png";
    QTest::newRow("data address") << "data:image/png;base64,iVBORw0KGgo=";
    QTest::newRow("link out of the folder") << "link.png";
    QTest::newRow("missing file") << "gone.png";
    QTest::newRow("the folder itself") << ".";
}

void QuizControlsTest::unsafeImageFilesAreRefused()
{
    QFETCH(QString, recorded);
    dbtest::OpenDb db;
    const QString folder = PackManager::instance().imageDir();
    const QString outside = QFileInfo(folder).absolutePath() + QStringLiteral("/outside.png");
    // The outside picture really exists and is readable, so a refusal comes from where it lies and
    // not from a missing file.
    QVERIFY(controlsWritePicture(outside));
    // Saving this also creates the image folder and its sub folder. It has to come before the
    // link, as QFile::link creates no folders and fails if link.png is already there.
    QVERIFY(controlsWritePicture(folder + QStringLiteral("/sub/inside.png")));
    QVERIFY(QFile::link(outside, folder + QStringLiteral("/link.png")));
    recorded.replace(QLatin1Char('@'), QFileInfo(folder).absolutePath());
    QVERIFY(!QuestionImage::safeImageFile(recorded, folder));
    // The widget falls back to the box (the address is no web address either).
    const QString url = QStringLiteral("asset:pic");
    controlsRecordImage(url, recorded);
    QuestionImage image(url);
    QCOMPARE(image.shown(), QuestionImage::Shown::unavailable);
    QVERIFY(image.localFile().isEmpty());
    // A file that does lie inside passes.
    QVERIFY(QuestionImage::safeImageFile(folder + QStringLiteral("/sub/inside.png"), folder));
}

// Each row fails for its own reason: a scheme other than web, a web scheme with an empty host, a
// path with no scheme, or nothing at all.
void QuizControlsTest::unsafeImageAddressesShowTheBox_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("file") << "file:///etc/hostname";
    QTest::newRow("data") << "data:image/png;base64,iVBORw0KGgo=";
    QTest::newRow("ftp") << "ftp://example.com/a.png";
    QTest::newRow("no host") << "http:///a.png";
    QTest::newRow("plain path") << "/etc/hostname";
    QTest::newRow("empty") << "";
}

void QuizControlsTest::unsafeImageAddressesShowTheBox()
{
    QFETCH(QString, url);
    // No image row is recorded for the address, so the decision rests on the address itself.
    dbtest::OpenDb db;
    QVERIFY(!QuestionImage::isLoadableAddress(url));
    QuestionImage image(url);
    QCOMPARE(image.shown(), QuestionImage::Shown::unavailable);
    QVERIFY(!ImageDiskCache::isFetching(url));
    QVERIFY(image.findChildren<QNetworkReply *>().isEmpty());
    // With no picture there is no shape to scale by; the box is 120 high at this width.
    QCOMPARE(image.heightForWidth(600), 120);
}

// Text counts as pinyin only if it has a tone mark and no Han character. The mixed row has both,
// and the Han character wins.
void QuizControlsTest::pinyinText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("pinyin");
    QTest::newRow("tone marks") << QStringLiteral("nǐ hǎo") << true;
    QTest::newRow("ü with tone") << QStringLiteral("lǜ") << true;
    QTest::newRow("no tone marks") << QStringLiteral("ni hao") << false;
    QTest::newRow("with Han") << QStringLiteral("你 nǐ") << false;
    QTest::newRow("Han alone") << QStringLiteral("你好") << false;
}

void QuizControlsTest::pinyinText()
{
    QFETCH(QString, text);
    QFETCH(bool, pinyin);
    QCOMPARE(isPinyinText(text), pinyin);
    // A prompt whose options are pinyin, or without Han, gets no row at all.
    PinyinRow row(QStringLiteral("你好"), pinyin);
    QCOMPARE(row.applies(), !pinyin);
    if (pinyin)
        QVERIFY(row.isHidden());
}

// Angles run clockwise from 12. The hour hand moves 30 degrees an hour plus half a degree a
// minute: 15:30 wraps to 3, giving 90 + 15 = 105, and 9:45 gives 270 + 22.5 = 292.5. The minute
// hand moves 6 degrees a minute.
void QuizControlsTest::clockHands_data()
{
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<qreal>("hourAngle");
    QTest::addColumn<qreal>("minuteAngle");
    QTest::newRow("15:30 halfway between 3 and 4") << 15 << 30 << 105.0 << 180.0;
    QTest::newRow("12:00") << 12 << 0 << 0.0 << 0.0;
    QTest::newRow("9:45") << 9 << 45 << 292.5 << 270.0;
}

void QuizControlsTest::clockHands()
{
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(qreal, hourAngle);
    QFETCH(qreal, minuteAngle);
    QCOMPARE(ClockFacePainter::hourHandAngle(hour, minute), hourAngle);
    QCOMPARE(ClockFacePainter::minuteHandAngle(minute), minuteAngle);
    const ClockFacePainter now(hour, minute, Palette::light());
    // Equal time and palette need no repaint; a change in either the palette or the minute does.
    QVERIFY(!now.shouldRepaint(ClockFacePainter(hour, minute, Palette::light())));
    QVERIFY(now.shouldRepaint(ClockFacePainter(hour, minute, Palette::dark())));
    QVERIFY(now.shouldRepaint(ClockFacePainter(hour, minute + 1, Palette::light())));
    // The minute hand in the accent colour points where it should.
    QImage canvas(170, 170, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    now.paint(p, QRectF(0, 0, 170, 170));
    // Painting is ended before the pixels are read back.
    p.end();
    // Samples a point 65 percent along the radius from the centre at 85, 85. Cosine is subtracted
    // because y grows downwards: 12:00 samples 85, 32 and 15:30 samples 85, 138. A miss would read
    // the transparent canvas as black.
    const qreal r = 81, rad = qDegreesToRadians(minuteAngle);
    const QPoint tip(qRound(85 + 0.65 * r * std::sin(rad)), qRound(85 - 0.65 * r * std::cos(rad)));
    QCOMPARE(canvas.pixelColor(tip).rgb(), Palette::light().accent.rgb());
}

void QuizControlsTest::bookmarkReadsAndSaves()
{
    synctest::ServerDb server;
    QVERIFY(server.started);
    // GET always reports the question as saved, while POST echoes the wanted value, so the two
    // replies can be told apart by the button's state.
    server.server.on(QStringLiteral("question_bookmark"), [](const qvtest::FakeApiServer::Request &r) {
        if (r.method == "GET")
            return ControlsReply::ok(QJsonObject { { "saved", true } });
        return ControlsReply::ok(QJsonObject { { "saved", r.json().value("on").toBool() } });
    });
    QuestionBookmarkButton button(42);
    QVERIFY(!button.saved());
    QCOMPARE(button.toolTip(), textFor(QStringLiteral("qr_save")));
    // Showing the button, not constructing it, sends the first read; that is why it is still
    // unsaved just above.
    button.show();
    QTRY_VERIFY(button.saved());
    QCOMPARE(server.server.count(QStringLiteral("question_bookmark")), 1);
    QCOMPARE(server.server.last(QStringLiteral("question_bookmark")).queryValue("question_id"), QStringLiteral("42"));
    QCOMPARE(button.toolTip(), textFor(QStringLiteral("qr_saved")));
    // Showing again reads nothing more.
    button.hide();
    button.show();
    // The button is saved at this point, so the toggle asks for off. Waiting for the task makes
    // sure the reply has been handled before the checks.
    qvtest::awaitTask(button.toggle());
    QVERIFY(!button.saved());
    QVERIFY(!button.busy());
    const auto post = server.server.last(QStringLiteral("question_bookmark"));
    QCOMPARE(post.method, QByteArray("POST"));
    QCOMPARE(post.json().value("question_id"), QJsonValue(42));
    QCOMPARE(post.json().value("on"), QJsonValue(false));
    // One GET and one POST: the second show added no request.
    QCOMPARE(server.server.count(QStringLiteral("question_bookmark")), 2);
}

void QuizControlsTest::bookmarkFailureFlipsBack_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("offline") << 0;
    QTest::newRow("server error") << 500;
}

void QuizControlsTest::bookmarkFailureFlipsBack()
{
    QFETCH(int, status);
    synctest::ServerDb server;
    QVERIFY(server.started);
    // Status 0 is this table's own sign for a dropped connection; 500 is a real HTTP answer.
    const ControlsReply failure = status == 0 ? ControlsReply::drop() : ControlsReply::fail("broken", status);
    QStringList toasts;
    // The presenter outlives this call while the lambda refers to the local list, so the last line
    // clears it before the list is gone.
    setErrorToastPresenter([&toasts](QWidget *, const QString &text) { toasts << text; });
    QuestionBookmarkButton button(7);
    // What the button showed while its request was on the way.
    QList<bool> shownMeanwhile;
    server.server.on(QStringLiteral("question_bookmark"), [&](const qvtest::FakeApiServer::Request &) {
        // Recorded as the request arrives, to prove that the button flips before the server has
        // answered.
        shownMeanwhile << button.saved();
        return failure;
    });
    bool ended = false;
    // The pointers are passed as parameters, which a coroutine copies into its own frame, so it
    // does not depend on the lambda object.
    auto watch = [](QuestionBookmarkButton *b, bool *end) -> QCoro::Task<void> {
        co_await b->toggle();
        *end = true;
    };
    // A QCoro task runs at once up to its first real wait, so the flip and the busy flag can be
    // checked on the very next lines.
    auto run = watch(&button, &ended);
    QVERIFY(button.saved());
    QVERIFY(button.busy());
    // A second tap while busy is ignored.
    qvtest::awaitTask(button.toggle());
    QTRY_VERIFY(ended);
    QVERIFY(!shownMeanwhile.isEmpty());
    // Unsaved at first, shown as saved during the request, then unsaved again after the failure.
    QVERIFY(shownMeanwhile.first());
    QVERIFY(!button.saved());
    QVERIFY(!button.busy());
    // One toast in total: the ignored second tap must not report a failure of its own.
    QCOMPARE(toasts.size(), 1);
    setErrorToastPresenter({});
}

QV_TEST(QuizControlsTest)
#include "quiz_controls_test.moc"
