/*
 * Checks the plain functions under the writing pad: cell size, conversion between data units and
 * cell pixels, splitting a text into characters, file keys, JSON decoding, stroke matching and the
 * two modes. Most are table-driven, with a _data method supplying the rows for the test of the
 * same name. The last test runs the decoder over each JSON file in the asset folder, so data that
 * the pad couldn't use fails here.
 */
#include "ui/learning/hanzi_writing/hanzi_stroke_data.h"
#include "support/qv_test.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFile>

using PointList = QList<QPointF>;

class HanziStrokeDataTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cellSize_data();
    void cellSize();
    void coordinatesRoundTrip();
    void padCharacters();
    void keys();
    void decode_data();
    void decode();
    void match_data();
    void match();
    void modes();
    void shippedFilesUsable();
};

// The result stays between 96 and 220: a width of 10 still gives 96, and 1000 for one character
// stops at 220.
void HanziStrokeDataTest::cellSize_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("side");
    QTest::newRow("one character, wide") << 1000.0 << 1 << 220;
    QTest::newRow("three characters") << 800.0 << 3 << 178;
    QTest::newRow("four on a narrow screen") << 400.0 << 4 << 96;
    QTest::newRow("no room") << 10.0 << 1 << 96;
    // Same result as the first row; a count of 0 must not end up as a divisor.
    QTest::newRow("count 0 counts as 1") << 1000.0 << 0 << 220;
}

void HanziStrokeDataTest::cellSize()
{
    QFETCH(double, width);
    QFETCH(int, count);
    QFETCH(int, side);
    QCOMPARE(padCellSize(width, count), side);
}

void HanziStrokeDataTest::coordinatesRoundTrip()
{
    // A side of 112 has a margin of 8, which leaves 96 px for 1024 units. The y axis is turned
    // over, with 900 at the top: x = 512 * 96 / 1024 + 8 = 56 and y = (900 - 388) * 96 / 1024 + 8
    // = 56.
    QCOMPARE(hanziDataToCell(QPointF(512, 388), 112), QPointF(56, 56));
    QCOMPARE(hanziCellToData(QPointF(56, 56), 112), QPointF(512, 388));
    // The visible square's corners land on the margin.
    QCOMPARE(hanziDataToCell(QPointF(0, 900), 112), QPointF(8, 8));
    QCOMPARE(hanziDataToCell(QPointF(1024, -124), 112), QPointF(104, 104));
}

void HanziStrokeDataTest::padCharacters()
{
    QCOMPARE(hanziPadCharacters(QString::fromUtf16(u" 你 \t好\n")), QList<char32_t>({ U'你', U'好' }));
    // U+20000 takes two UTF-16 units in a QString, and they must come back as one character, not
    // two halves.
    QCOMPARE(hanziPadCharacters(QString::fromUtf16(u"\U00020000中")), QList<char32_t>({ U'\U00020000', U'中' }));
    QVERIFY(hanziPadCharacters(QStringLiteral("   ")).isEmpty());
}

// Keys are lower-case hex without prefix, and may have more than four digits. They double as file
// names, as in 4e2d.json.
void HanziStrokeDataTest::keys()
{
    QCOMPARE(hanziDataKey(U'中'), "4e2d");
    QCOMPARE(hanziDataKey(U'\U00020000'), "20000");
}

// A count of -1 means that decoding must give no value at all. One bad stroke or median refuses
// the whole character, since strokes and medians belong together by index.
void HanziStrokeDataTest::decode_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("strokes");
    QTest::newRow("usable") << QByteArray(R"({"strokes": ["M 0 0 L 10 10 Z"], "medians": [[[1, 2], [3.5, 4]]]})") << 1;
    QTest::newRow("not JSON") << QByteArray("{") << -1;
    QTest::newRow("no medians") << QByteArray(R"({"strokes": ["M 0 0 Z"]})") << -1;
    QTest::newRow("no strokes") << QByteArray(R"({"strokes": [], "medians": []})") << -1;
    QTest::newRow("unequal lengths") << QByteArray(R"({"strokes": ["M 0 0 Z", "M 1 1 Z"], "medians": [[[1, 2]]]})")
                                     << -1;
    QTest::newRow("stroke not a text") << QByteArray(R"({"strokes": [5], "medians": [[[1, 2]]]})") << -1;
    QTest::newRow("empty median") << QByteArray(R"({"strokes": ["M 0 0 Z"], "medians": [[]]})") << -1;
    QTest::newRow("point of one number") << QByteArray(R"({"strokes": ["M 0 0 Z"], "medians": [[[1]]]})") << -1;
    QTest::newRow("point of texts") << QByteArray(R"({"strokes": ["M 0 0 Z"], "medians": [[["1", "2"]]]})") << -1;
    QTest::newRow("median not a list") << QByteArray(R"({"strokes": ["M 0 0 Z"], "medians": [7]})") << -1;
}

void HanziStrokeDataTest::decode()
{
    QFETCH(QByteArray, json);
    QFETCH(int, strokes);
    const auto data = HanziStrokeData::fromJson(json);
    QCOMPARE(data.has_value(), strokes >= 0);
    if (data) {
        QCOMPARE(data->strokeCount(), strokes);
        // Fits the "usable" row, the one row that decodes; a further accepted row would need the
        // same last point. The 3.5 shows that fractions survive.
        QCOMPARE(data->medians.first().last(), QPointF(3.5, 4));
    }
}

void HanziStrokeDataTest::match_data()
{
    QTest::addColumn<PointList>("drawn");
    QTest::addColumn<PointList>("expected");
    QTest::addColumn<int>("strokeIndex");
    QTest::addColumn<double>("tolerance");
    QTest::addColumn<bool>("accepted");
    const PointList line { { 100, 500 }, { 900, 500 } };
    QTest::newRow("along the line") << PointList { { 110, 510 }, { 500, 505 }, { 890, 495 } } << line << 1 << 1.2
                                    << true;
    // All points lie on the expected line and each end is just 200 units off, so this row is about
    // direction rather than distance.
    QTest::newRow("reversed, short") << PointList { { 300, 500 }, { 100, 500 } }
                                     << PointList { { 100, 500 }, { 300, 500 } } << 1 << 1.2 << false;
    QTest::newRow("reversed, long") << PointList { { 900, 500 }, { 100, 500 } } << line << 1 << 1.2 << false;
    // First stroke and a tolerance of 2.0 are the most generous settings here, yet a single point
    // is still no stroke.
    QTest::newRow("one point") << PointList { { 100, 500 } } << line << 0 << 2.0 << false;
    QTest::newRow("no expected points") << PointList { { 100, 500 }, { 900, 500 } } << PointList {} << 0 << 2.0
                                        << false;
    // 300 units off the line on average: within the first stroke's allowance, not a later one's.
    const PointList offset { { 100, 200 }, { 900, 200 } };
    QTest::newRow("first stroke, far") << offset << line << 0 << 1.0 << false; // start 300 > 250
    const PointList parallel { { 100, 300 }, { 900, 300 } };
    QTest::newRow("first stroke, 200 off") << parallel << line << 0 << 1.0 << true;
    // Differs from the row above in the stroke index alone: being 200 units off is accepted for
    // the first stroke and refused for a later one.
    QTest::newRow("later stroke, 200 off") << parallel << line << 1 << 1.0 << false;
    // The length ratio adds 25 to both lengths. This row and the next enclose the lower limit,
    // which lies between 0.28 and 0.36.
    QTest::newRow("too short") << PointList { { 100, 500 }, { 150, 500 } } << PointList { { 100, 500 }, { 340, 500 } }
                               << 1 << 1.0 << false; // (50+25)/(240+25) = 0.28
    QTest::newRow("just long enough") << PointList { { 100, 500 }, { 170, 500 } }
                                      << PointList { { 100, 500 }, { 340, 500 } } << 1 << 1.0
                                      << true; // (70+25)/(240+25) = 0.36
    // The expected length is 0 here, and the added 25 keeps the ratio defined: (20 + 25) / (0 +
    // 25) = 1.8, which must still be accepted.
    QTest::newRow("single expected point")
        << PointList { { 500, 500 }, { 520, 500 } } << PointList { { 510, 500 } } << 1 << 1.0 << true;
}

void HanziStrokeDataTest::match()
{
    QFETCH(PointList, drawn);
    QFETCH(PointList, expected);
    QFETCH(int, strokeIndex);
    QFETCH(double, tolerance);
    QFETCH(bool, accepted);
    QCOMPARE(matchStroke(drawn, expected, strokeIndex, tolerance), accepted);
}

// The mistake limits count per character. The rows of mistakeAllowance in the writing state test
// (12 and 32 for four characters) follow from 3 and 8, so change them together.
void HanziStrokeDataTest::modes()
{
    const HanziPadMode strict = HanziPadMode::forLenient(false);
    const HanziPadMode lenient = HanziPadMode::forLenient(true);
    QCOMPARE(strict.allowedMistakes, 3);
    QCOMPARE(strict.tolerance, 1.2);
    QCOMPARE(strict.hintAfterMisses, 3);
    QCOMPARE(lenient.allowedMistakes, 8);
    QCOMPARE(lenient.tolerance, 2.0);
    QCOMPARE(lenient.hintAfterMisses, 2);
}

void HanziStrokeDataTest::shippedFilesUsable()
{
    const QDir dir(qvtest::sourcePath("assets/hanzi-data"));
    const QStringList files = dir.entryList({ QStringLiteral("*.json") }, QDir::Files);
    // Without this check a wrong path or an empty folder would pass, as the loop below would have
    // nothing to run over.
    QVERIFY(files.contains("4e2d.json"));
    for (const QString &name : files) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(HanziStrokeData::fromJson(file.readAll()).has_value(), qPrintable(name));
    }
    // The *.json filter above doesn't list this text file, so its presence beside the data needs a
    // check of its own.
    QVERIFY(dir.exists("ARPHICPL.TXT"));
}

QV_TEST(HanziStrokeDataTest)
#include "hanzi_stroke_data_test.moc"
