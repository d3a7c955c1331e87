/*
 * Pins down the byte layout of a saved window placement, the decision whether to restore it, and
 * its storage in an INI file. The codec tests encode a record, compare raw bytes, decode it back,
 * and hand damaged copies to both decodePlacement and placementToRestore, which have to reject
 * them alike. The store tests send such bytes through PlacementStore and look at the same file
 * with a plain QSettings, so the key is checked as well as the value. Helpers at the top turn the
 * encoder's array into a QByteArray and supply a record and a screen to test against.
 */
#include "geometry_metatypes.h"
#include "placement_store.h"
#include "support/qv_test.h"
#include "window_placement.h"

#include <QSettings>
#include <QTemporaryDir>

using runner::PlacementBytes;
using runner::Rect;
using runner::WindowPlacementRecord;

namespace {

// Makes a deep copy, so the result stays valid after the temporary array returned by
// encodePlacement is gone.
QByteArray toBytes(const PlacementBytes &b) { return QByteArray(reinterpret_cast<const char *>(b.data()), qsizetype(b.size())); }

std::optional<WindowPlacementRecord> decode(const QByteArray &b)
{
    return runner::decodePlacement(reinterpret_cast<const std::uint8_t *>(b.constData()), std::size_t(b.size()));
}

// Negative numbers stand in both points and in the rectangle, which lies wholly left of x = 0, so
// a codec that lost the sign would be noticed.
WindowPlacementRecord sample(std::uint32_t showCommand)
{
    WindowPlacementRecord r;
    r.flags = 2;
    r.showCommand = showCommand;
    r.minPosition = {-32000, -32000};
    r.maxPosition = {-1, -1};
    r.normalRect = {-1700, 40, -300, 900};
    return r;
}

// Plays a single 1920 by 1080 screen at the origin. Touching an edge is not enough: a rectangle
// with right = 0 or left = 1920 is off screen. {1800, 900, 3000, 1700} overlaps the lower right
// corner and passes, {2000, 0, 3200, 800} fails at left < 1920.
bool onPrimary(const Rect &r) { return r.right > 0 && r.left < 1920 && r.bottom > 0 && r.top < 1080; }

} // namespace

class PlacementCodecTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void layoutIsTheWindowsRecord();
    void roundTripKeepsNegativeCoordinates();
    // Qt Test calls the slot with the _data suffix first, then runs the plain one once per row;
    // the column names must match those given to QFETCH.
    void invalidValuesAreIgnored_data();
    void invalidValuesAreIgnored();
    void restoreDecision_data();
    void restoreDecision();
};

void PlacementCodecTest::layoutIsTheWindowsRecord()
{
    WindowPlacementRecord r;
    // Four different bytes, so a wrong byte order cannot go unnoticed.
    r.flags = 0x01020304;
    r.showCommand = 3;
    r.minPosition = {5, 6};
    r.maxPosition = {7, 8};
    r.normalRect = {100, 200, 1380, 1020};
    const QByteArray b = toBytes(runner::encodePlacement(r));
    // Eleven fields of 4 bytes: length, flags, show command, two points of two and a rectangle of
    // four. The length is not part of the record; the encoder puts it first, as 0x2c = 44.
    QCOMPARE(b.size(), 44);
    // Little-endian 32-bit fields at the offsets Windows uses.
    QCOMPARE(b.mid(0, 4), QByteArray::fromHex("2c000000"));
    QCOMPARE(b.mid(4, 4), QByteArray::fromHex("04030201"));
    QCOMPARE(b.mid(8, 4), QByteArray::fromHex("03000000"));
    QCOMPARE(b.mid(12, 8), QByteArray::fromHex("0500000006000000"));
    QCOMPARE(b.mid(20, 8), QByteArray::fromHex("0700000008000000"));
    // 100 = 0x64, 200 = 0xc8, 1380 = 0x564 and 1020 = 0x3fc, lowest byte first.
    QCOMPARE(b.mid(28, 16), QByteArray::fromHex("64000000c800000064050000fc030000"));
}

void PlacementCodecTest::roundTripKeepsNegativeCoordinates()
{
    const WindowPlacementRecord r = sample(runner::kShowMinimized);
    const QByteArray b = toBytes(runner::encodePlacement(r));
    QCOMPARE(b.mid(12, 4), QByteArray::fromHex("0083ffff")); // -32000
    const auto back = decode(b);
    QVERIFY(back);
    QVERIFY(*back == r);
}

void PlacementCodecTest::invalidValuesAreIgnored_data()
{
    QTest::addColumn<QByteArray>("value");
    const QByteArray good = toBytes(runner::encodePlacement(sample(runner::kShowNormal)));
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("40 bytes") << good.left(40);
    // Begins with a complete valid record, so a decoder that asked only for at least 44 bytes
    // would wrongly take it.
    QTest::newRow("48 bytes") << good + QByteArray(4, '\0');
    QByteArray lengthForty = good;
    // The buffer keeps its 44 bytes while the stored length says 40, so the field itself has to be
    // compared, not just the buffer size.
    lengthForty[0] = char(40);
    QTest::newRow("length field 40") << lengthForty;
    QByteArray lengthHuge = good;
    lengthHuge[3] = char(1); // 44 + 2^24
    QTest::newRow("length field with a high byte set") << lengthHuge;
}

void PlacementCodecTest::invalidValuesAreIgnored()
{
    QFETCH(QByteArray, value);
    QVERIFY(!decode(value));
    // The predicate accepts every rectangle, so an empty result can come only from the bytes.
    QVERIFY(!runner::placementToRestore(reinterpret_cast<const std::uint8_t *>(value.constData()),
                                        std::size_t(value.size()), [](const Rect &) { return true; }));
}

void PlacementCodecTest::restoreDecision_data()
{
    QTest::addColumn<uint>("showCommand");
    QTest::addColumn<Rect>("normalRect");
    QTest::addColumn<bool>("restored");
    QTest::addColumn<bool>("maximised");
    const Rect onScreen{100, 100, 1380, 920};
    QTest::newRow("normal") << uint(runner::kShowNormal) << onScreen << true << false;
    QTest::newRow("maximised") << uint(runner::kShowMaximized) << onScreen << true << true;
    QTest::newRow("minimised comes back normal") << uint(runner::kShowMinimized) << onScreen << true << false;
    QTest::newRow("partly on screen") << uint(runner::kShowNormal) << Rect{1800, 900, 3000, 1700} << true << false;
    QTest::newRow("on a monitor now gone") << uint(runner::kShowMaximized) << Rect{2000, 0, 3200, 800} << false
                                           << false;
}

void PlacementCodecTest::restoreDecision()
{
    QFETCH(uint, showCommand);
    QFETCH(Rect, normalRect);
    QFETCH(bool, restored);
    QFETCH(bool, maximised);
    WindowPlacementRecord r = sample(showCommand);
    // Replaces the sample's rectangle, which ends at x = -300 and which onPrimary would turn down
    // in every row.
    r.normalRect = normalRect;
    const PlacementBytes b = runner::encodePlacement(r);
    const auto result = runner::placementToRestore(b.data(), b.size(), onPrimary);
    QCOMPARE(bool(result), restored);
    // The row without a restored placement ends here, as an empty optional must not be
    // dereferenced.
    if (!result)
        return;
    // The returned record has its show command replaced by kShowHide, so this flag is what still
    // carries the maximised state.
    QCOMPARE(result->maximised, maximised);
    // Applied while hidden: everything else as saved.
    QCOMPARE(result->record.showCommand, runner::kShowHide);
    QVERIFY(result->record.normalRect == normalRect);
    QVERIFY(result->record.minPosition == r.minPosition);
    QCOMPARE(result->record.flags, r.flags);
}

class PlacementStoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bytesSurviveUnderTheRegistryNames();
    void valueThatIsNotBinaryReadsAsNone();
};

void PlacementStoreTest::bytesSurviveUnderTheRegistryNames()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Quorivelta.ini"));
    const QByteArray bytes = toBytes(runner::encodePlacement(sample(runner::kShowMaximized)));
    // Writing and reading use separate PlacementStore objects, so the bytes cannot have been kept
    // in a member of the writer.
    PlacementStore(file).write(bytes);
    QCOMPARE(PlacementStore(file).read(), bytes);
    QSettings raw(file, QSettings::IniFormat);
    QCOMPARE(raw.value(QStringLiteral("Software/Quorivelta/WindowPlacement")).toByteArray(), bytes);
    QVERIFY(PlacementStore(dir.filePath(QStringLiteral("missing.ini"))).read().isEmpty());
}

void PlacementStoreTest::valueThatIsNotBinaryReadsAsNone()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Quorivelta.ini"));
    {
        // The inner scope matters: the QSettings destructor writes pending changes to the file
        // before the store reads it.
        QSettings raw(file, QSettings::IniFormat);
        // 44 characters, but text: a registry read restricted to binary would not take it either.
        raw.setValue(QStringLiteral("Software/Quorivelta/WindowPlacement"), QString(44, QLatin1Char('x')));
    }
    QVERIFY(PlacementStore(file).read().isEmpty());
}

QV_TEST(PlacementCodecTest)
QV_TEST(PlacementStoreTest)
#include "window_placement_test.moc"
