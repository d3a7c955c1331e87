/*
 * Checks that a main window opens in the right place, restores what its placement file holds,
 * writes that file on close and comes forward when asked. Each test builds a WindowFixture, which
 * pairs a temporary folder with a PlacementStore, and the store goes to the window before Create,
 * where the saved placement takes effect. Two helpers cover the file's bytes: recordBytes encodes
 * a record to put in the store, and storedRecord decodes what a close left there. The geometry is
 * already settled while the window is still hidden, so tests compare it before Show.
 */
#include "geometry_metatypes.h"
#include "support/qv_test.h"
#include "win32_window.h"
#include "window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

using runner::Rect;
using runner::WindowPlacementRecord;

namespace {

// The three offscreen screens of tests/runner/screens.json, when the test runs with them.
bool haveTestScreens()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    return screens.size() == 3 && screens[0]->geometry() == QRect(0, 0, 1920, 1040)
        && qFuzzyCompare(screens[1]->devicePixelRatio(), 1.5);
}

QByteArray recordBytes(std::uint32_t showCommand, const Rect &normal)
{
    WindowPlacementRecord r;
    r.showCommand = showCommand;
    r.normalRect = normal;
    // The encoded bytes stay in a named local because QByteArray copies them through a raw
    // pointer, which must still point at live data.
    const runner::PlacementBytes b = runner::encodePlacement(r);
    return QByteArray(reinterpret_cast<const char *>(b.data()), qsizetype(b.size()));
}

std::optional<WindowPlacementRecord> storedRecord(const PlacementStore &store)
{
    const QByteArray b = store.read();
    return runner::decodePlacement(reinterpret_cast<const std::uint8_t *>(b.constData()), std::size_t(b.size()));
}

QRect qrect(const Rect &r) { return QRect(r.left, r.top, r.width(), r.height()); }

// A main window with its own placement file.
struct WindowFixture {
    // The folder is declared before the store because members are initialised in that order and
    // the store's path comes from it. The folder and its file go away with the fixture, so no
    // placement leaks into the next test.
    QTemporaryDir dir;
    PlacementStore store{dir.filePath(QStringLiteral("Quorivelta.ini"))};

    // Returns null when Create fails. The store must be set before Create; set later, the window
    // would be placed without the saved record.
    std::unique_ptr<Win32Window> create(runner::Point origin = {10, 10})
    {
        auto window = std::make_unique<Win32Window>();
        window->setPlacementStore(store);
        if (!window->Create(QStringLiteral("Quorivelta"), origin, {1280, 820}))
            return nullptr;
        return window;
    }
};

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstStartIsCentredForTheScreensDpi_data();
    void firstStartIsCentredForTheScreensDpi();
    void createdHidden();
    void savedPlacementRestored_data();
    void savedPlacementRestored();
    void badValuesFallBackToCentring_data();
    void badValuesFallBackToCentring();
    void closeSavesPlacement_data();
    void closeSavesPlacement();
    void closedMaximisedReopensMaximisedWithItsNormalRect();
    void bringToFront();
};

void MainWindowTest::firstStartIsCentredForTheScreensDpi_data()
{
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<QRect>("expected");
    QTest::addColumn<double>("ratio");
    // Centring takes half the free space: (1920 - 1280) / 2 = 320 across and (1040 - 820) / 2 =
    // 110 down. The same offsets on the next screen, which starts at x = 1920, give 2240.
    QTest::newRow("96 DPI screen") << QPoint(10, 10) << QRect(320, 110, 1280, 820) << 1.0;
    // 1920 x 1040 logical at 1.5 is 2880 x 1560 physical: 1920 x 1230 fits, back to logical.
    QTest::newRow("144 DPI screen") << QPoint(2000, 10) << QRect(2240, 110, 1280, 820) << 1.5;
    // 1280 x 700 logical at 1.5: the scaled size is cut to the work area.
    QTest::newRow("144 DPI small screen: cut") << QPoint(4000, 10) << QRect(3840, 0, 1280, 700) << 1.5;
    QTest::newRow("origin off every screen: nearest") << QPoint(-500, -500) << QRect(320, 110, 1280, 820) << 1.0;
}

void MainWindowTest::firstStartIsCentredForTheScreensDpi()
{
    if (!haveTestScreens())
        QSKIP("needs QT_QPA_PLATFORM=offscreen:configfile=tests/runner/screens.json (as ctest runs it)");
    QFETCH(QPoint, origin);
    QFETCH(QRect, expected);
    QFETCH(double, ratio);
    WindowFixture f;
    auto window = f.create({origin.x(), origin.y()});
    QVERIFY(window);
    QCOMPARE(window->geometry(), expected);
    QCOMPARE(window->devicePixelRatioF(), ratio);
    // 420 x 620 at 96 DPI, 630 x 930 physical at 144 DPI: the same logical size.
    QCOMPARE(window->minimumSize(), QSize(420, 620));
}

void MainWindowTest::createdHidden()
{
    WindowFixture f;
    auto window = f.create();
    QVERIFY(window);
    QVERIFY(window->isCreated());
    QVERIFY(window->windowHandle());
    QVERIFY(!window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Quorivelta"));
    // Show returns the visibility from before the call, so the first one gives false even though
    // it succeeds.
    QVERIFY(!window->Show());
    QVERIFY(window->isVisible());
    QVERIFY(window->Show()); // reports that it was visible already
}

void MainWindowTest::savedPlacementRestored_data()
{
    QTest::addColumn<uint>("showCommand");
    QTest::addColumn<bool>("maximised");
    QTest::newRow("normal") << uint(runner::kShowNormal) << false;
    QTest::newRow("maximised") << uint(runner::kShowMaximized) << true;
    QTest::newRow("minimised: shown normally") << uint(runner::kShowMinimized) << false;
}

void MainWindowTest::savedPlacementRestored()
{
    QFETCH(uint, showCommand);
    QFETCH(bool, maximised);
    WindowFixture f;
    const Rect saved{60, 40, 760, 690};
    f.store.write(recordBytes(showCommand, saved));

    auto window = f.create();
    QVERIFY(window);
    QVERIFY(!window->isVisible());
    // The normal rectangle applies even when the record says maximised; the state itself waits in
    // maximisedFromPlacement until Show, as the checks after it confirm.
    QCOMPARE(window->geometry(), qrect(saved));
    QCOMPARE(window->maximisedFromPlacement(), maximised);

    window->Show();
    QVERIFY(window->isVisible());
    QCOMPARE(window->isMaximized(), maximised);
    QVERIFY(!window->isMinimized());
    QCOMPARE(window->normalGeometry(), qrect(saved));
}

void MainWindowTest::badValuesFallBackToCentring_data()
{
    QTest::addColumn<QByteArray>("value");
    const QByteArray good = recordBytes(runner::kShowNormal, {60, 40, 760, 690});
    QTest::newRow("40 bytes") << good.left(40);
    QTest::newRow("48 bytes") << good + QByteArray(4, '\0');
    QByteArray wrongLength = good;
    // The rest of the record stays good and the array keeps its 44 bytes, so the size is right and
    // the length field alone has to be refused.
    wrongLength[0] = char(40);
    QTest::newRow("length field 40") << wrongLength;
    // This record is well formed and also asks for maximised, so the test shows that a lost screen
    // drops the state along with the rectangle.
    QTest::newRow("rectangle on a screen that is gone") << recordBytes(runner::kShowMaximized, {9000, 0, 10000, 700});
}

void MainWindowTest::badValuesFallBackToCentring()
{
    QFETCH(QByteArray, value);
    QRect centred;
    {
        // A window with an empty store gives the expected rectangle, so the test needs no
        // particular screen layout. The block ends that window before the second one is made.
        WindowFixture fresh;
        auto window = fresh.create();
        QVERIFY(window);
        centred = window->geometry();
    }
    WindowFixture f;
    f.store.write(value);
    auto window = f.create();
    QVERIFY(window);
    QCOMPARE(window->geometry(), centred);
    QVERIFY(!window->maximisedFromPlacement());
    QCOMPARE(f.store.read(), value); // a bad value is ignored, not rewritten at start
}

void MainWindowTest::closeSavesPlacement_data()
{
    QTest::addColumn<int>("state"); // 0 normal, 1 maximised, 2 minimised
    QTest::addColumn<uint>("showCommand");
    QTest::newRow("normal") << 0 << uint(runner::kShowNormal);
    QTest::newRow("maximised") << 1 << uint(runner::kShowMaximized);
    QTest::newRow("minimised") << 2 << uint(runner::kShowMinimized);
}

void MainWindowTest::closeSavesPlacement()
{
    QFETCH(int, state);
    QFETCH(uint, showCommand);
    WindowFixture f;
    auto window = f.create();
    QVERIFY(window);
    window->Show();
    const QRect normal(150, 160, 1000, 700);
    // Set before the state changes, because the record must keep this rectangle and not the
    // maximised or minimised one.
    window->setGeometry(normal);
    if (state == 1)
        window->showMaximized();
    else if (state == 2)
        window->showMinimized();
    // Nothing may be written before close, neither by Show nor by the state change; otherwise the
    // record read below might not come from close().
    QVERIFY(f.store.read().isEmpty());

    QVERIFY(window->close());
    QVERIFY(!window->isCreated());
    const auto record = storedRecord(f.store);
    QVERIFY(record);
    QCOMPARE(record->length, 44u);
    QCOMPARE(record->showCommand, std::uint32_t(showCommand));
    QCOMPARE(qrect(record->normalRect), normal);
}

void MainWindowTest::closedMaximisedReopensMaximisedWithItsNormalRect()
{
    WindowFixture f;
    const QRect normal(90, 80, 900, 640);
    {
        // The first window is closed and destroyed inside the block, so the second Create reads a
        // finished file from the same store.
        auto window = f.create();
        window->Show();
        window->setGeometry(normal);
        window->showMaximized();
        window->close();
    }
    auto window = f.create();
    QVERIFY(window);
    QVERIFY(window->maximisedFromPlacement());
    window->Show();
    QVERIFY(window->isMaximized());
    // Leaving the maximised state brings out the normal rectangle, which has had to pass through
    // the file to match.
    window->showNormal();
    QCOMPARE(window->geometry(), normal);
}

void MainWindowTest::bringToFront()
{
    WindowFixture f;
    auto window = f.create();
    QVERIFY(window);

    // Before its first frame the window stays hidden, even when a later start asks.
    QCOMPARE(window->bringToFront(), Win32Window::FrontResult::NotShown);
    QVERIFY(!window->isVisible());

    window->Show();
    // A visible window that is not minimised is just raised; Restored is reported when it had to
    // be brought back from minimised first.
    QCOMPARE(window->bringToFront(), Win32Window::FrontResult::Raised);

    window->showMinimized();
    QCOMPARE(window->bringToFront(), Win32Window::FrontResult::Restored);
    QVERIFY(!window->isMinimized());
    QVERIFY(window->isVisible());

    // Minimised from maximised comes back maximised, as a restore does.
    window->showMaximized();
    window->showMinimized();
    QCOMPARE(window->bringToFront(), Win32Window::FrontResult::Restored);
    QVERIFY(!window->isMinimized());
    QVERIFY(window->isMaximized());
}

QV_TEST(MainWindowTest)
#include "main_window_test.moc"
