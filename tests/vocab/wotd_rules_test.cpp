// The word-of-the-day rules without a screen: keyboards, letter results, tile and key layouts,
// medals and the time of the next word.
#include "support/qv_test.h"
#include "vocab/word_of_day_rules.h"

#include <QJsonArray>
#include <QJsonObject>

// QtTest runs a slot once for each row that its "_data" twin adds, so a new case is usually one
// more row. Only medals() has no table and checks its values directly.
class WotdRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void alphabets_data();
    void alphabets();
    void letterResults_data();
    void letterResults();
    void progress_data();
    void progress();
    void tileLayout_data();
    void tileLayout();
    void keySide_data();
    void keySide();
    void medals();
    void nextWordTime_data();
    void nextWordTime();
};

// A row holds the language code, the number of keys, the last key and letters that must not be on
// the keyboard. German has 26 + 4 = 30 keys, ending in ß after the umlauts. An unlisted code such
// as "fr", or an empty one, must fall back to those same 30 keys and not to an empty keyboard.
void WotdRulesTest::alphabets_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QStringList>("absent");
    QTest::newRow("de") << "de" << 30 << QString::fromUtf8("ß") << QStringList();
    QTest::newRow("en") << "en" << 26 << "Z" << QStringList { QString::fromUtf8("Ä") };
    QTest::newRow("zh") << "zh" << 26 << "Z" << QStringList { QString::fromUtf8("ß") };
    QTest::newRow("tr") << "tr" << 29 << "Z" << QStringList { "Q", "W", "X" };
    QTest::newRow("fr gets German") << "fr" << 30 << QString::fromUtf8("ß") << QStringList();
    QTest::newRow("empty gets German") << "" << 30 << QString::fromUtf8("ß") << QStringList();
}

void WotdRulesTest::alphabets()
{
    QFETCH(QString, lang);
    QFETCH(int, count);
    QFETCH(QString, last);
    QFETCH(QStringList, absent);
    const QStringList keys = wotdAlphabet(lang);
    // The size comes first because a failed QCOMPARE leaves the function, so last() and first()
    // are not reached with an empty list.
    QCOMPARE(keys.size(), count);
    QCOMPARE(keys.last(), last);
    QCOMPARE(keys.first(), QStringLiteral("A"));
    for (const QString &k : absent)
        QVERIFY2(!keys.contains(k), qPrintable(k));
    // The total of 29 would not show a misplaced letter. Ç must follow A, B, C at index 3, and the
    // dotted İ needs a key of its own beside I.
    if (lang == QLatin1String("tr")) {
        QCOMPARE(keys.at(3), QString::fromUtf8("Ç"));
        QVERIFY(keys.contains(QString::fromUtf8("İ")) && keys.contains(QString::fromUtf8("Ğ")));
    }
}

void WotdRulesTest::letterResults_data()
{
    QTest::addColumn<QJsonArray>("guessed");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("result");
    // Both parameters are QJsonValue, so a row can also pass a "correct" that is no boolean, such
    // as the number 1.
    const auto entry = [](const QJsonValue &letter, const QJsonValue &correct) {
        return QJsonObject { { "letter", letter }, { "correct", correct } };
    };
    // The enum values travel as ints, so the table needs no metatype for WotdLetterResult.
    const int none = int(WotdLetterResult::notGuessed), right = int(WotdLetterResult::right),
              wrong = int(WotdLetterResult::wrong);
    QTest::newRow("not guessed") << QJsonArray { QJsonValue(entry("a", true)) } << "B" << none;
    QTest::newRow("lower-case right") << QJsonArray { QJsonValue(entry("h", true)) } << "H" << right;
    QTest::newRow("ä colours Ä") << QJsonArray { QJsonValue(entry(QString::fromUtf8("ä"), false)) } << QString::fromUtf8("Ä")
                                 << wrong;
    QTest::newRow("ß colours ß") << QJsonArray { QJsonValue(entry(QString::fromUtf8("ß"), true)) } << QString::fromUtf8("ß")
                                 << right;
    // QString::toUpper() turns ß into "SS", so matching by upper case alone would miss the ß key.
    // This row and the one before it require ß to colour its own key and leave S alone.
    QTest::newRow("ß not S") << QJsonArray { QJsonValue(entry(QString::fromUtf8("ß"), true)) } << "S" << none;
    // With E listed as false and then e as true, the key stays wrong: both entries match it
    // regardless of case, and the later one must not override the first.
    QTest::newRow("first entry decides") << QJsonArray { entry("E", false), entry("e", true) } << "E" << wrong;
    // Only a JSON true counts as right. The number 1 here and the missing field in the next row
    // both give wrong, not notGuessed, because the letter itself was found.
    QTest::newRow("correct not exactly true") << QJsonArray { QJsonValue(entry("E", 1)) } << "E" << wrong;
    QTest::newRow("correct missing") << QJsonArray { QJsonObject { { "letter", "K" } } } << "K" << wrong;
    // An array element that is a plain string instead of an object is passed over, even when its
    // text equals the key.
    QTest::newRow("not a map") << QJsonArray { "K" } << "K" << none;
}

void WotdRulesTest::letterResults()
{
    QFETCH(QJsonArray, guessed);
    QFETCH(QString, key);
    QFETCH(int, result);
    QCOMPARE(int(wotdLetterResult(guessed, key)), result);
}

void WotdRulesTest::progress_data()
{
    QTest::addColumn<QJsonArray>("pattern");
    QTest::addColumn<int>("revealed");
    QTest::addColumn<double>("progress");
    // An empty pattern must give 0.0; dividing 0 by 0 would give NaN, which compares unequal to
    // everything.
    QTest::newRow("empty") << QJsonArray() << 0 << 0.0;
    // Null and the empty string both stand for a hidden letter: H and S are 2 revealed out of 4,
    // so the progress is 0.5.
    QTest::newRow("half") << QJsonArray { "H", QJsonValue(), "", "S" } << 2 << 0.5;
    QTest::newRow("all") << QJsonArray { "A", "B" } << 2 << 1.0;
}

void WotdRulesTest::progress()
{
    QFETCH(QJsonArray, pattern);
    QFETCH(int, revealed);
    QFETCH(double, progress);
    QCOMPARE(wotdRevealedCount(pattern), revealed);
    QCOMPARE(wotdProgress(pattern), progress);
}

// The expected sizes follow from a gap of 7 between tiles, a width kept within 30 to 50 and a
// height of 1.2 times the width. Rows are filled evenly: 12 letters become 6 and 6.
void WotdRulesTest::tileLayout_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("perRow");
    QTest::addColumn<double>("tileWidth");
    QTest::addColumn<double>("tileHeight");
    // Six tiles have five gaps: (320 - 5 * 7) / 6 = 47.5 wide, and 47.5 * 1.2 = 57 high. All 12 in
    // one row would be only 20.25 wide, below the minimum of 30.
    QTest::newRow("320, 12 letters: two rows of 6") << 320.0 << 12 << 2 << 6 << 47.5 << 57.0;
    QTest::newRow("200, 3 letters: clamped to 50") << 200.0 << 3 << 1 << 3 << 50.0 << 60.0;
    // Two tiles side by side would be (60 - 7) / 2 = 26.5 wide, under 30, so each letter gets its
    // own row. The single tile could then fill 60 but stops at 50.
    QTest::newRow("narrow: at least 30") << 60.0 << 5 << 5 << 1 << 50.0 << 60.0;
    // The odd letter goes to the first row, so the fuller row sets the size: (320 - 6 * 7) / 7 =
    // 39.71. QCOMPARE compares doubles with a small relative tolerance, so the last digits need
    // not match exactly.
    QTest::newRow("13 letters in 320: rows of 7 and 6")
        << 320.0 << 13 << 2 << 7 << 39.714285714285715 << 47.65714285714286;
    // Zero letters must give an all-zero layout, with no division by a row length of 0.
    QTest::newRow("no letters") << 320.0 << 0 << 0 << 0 << 0.0 << 0.0;
}

void WotdRulesTest::tileLayout()
{
    QFETCH(double, width);
    QFETCH(int, count);
    QFETCH(int, rows);
    QFETCH(int, perRow);
    QFETCH(double, tileWidth);
    QFETCH(double, tileHeight);
    const WotdTileLayout l = wotdTileLayout(width, count);
    QCOMPARE(l.rows, rows);
    QCOMPARE(l.perRow, perRow);
    QCOMPARE(l.tileWidth, tileWidth);
    QCOMPARE(l.tileHeight, tileHeight);
}

// One width for the upper bound of 54, one for the lower bound of 30 and one that lands between
// them at 42.
void WotdRulesTest::keySide_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("side");
    QTest::newRow("wide: 54") << 728.0 << 54.0;
    QTest::newRow("between") << 292.0 << 42.0;
    QTest::newRow("narrow: 30") << 120.0 << 30.0;
}

void WotdRulesTest::keySide()
{
    QFETCH(double, width);
    QFETCH(double, side);
    QCOMPARE(wotdKeySide(width), side);
}

void WotdRulesTest::medals()
{
    QCOMPARE(wotdMedalColor(1), QColor(0xFBBF24));
    QCOMPARE(wotdMedalColor(2), QColor(0xC0C0CC));
    QCOMPARE(wotdMedalColor(3), QColor(0xCD7F32));
    // 4 and 0 lie just outside the medal ranks on either side. The result must be empty there, not
    // some default colour.
    QVERIFY(!wotdMedalColor(4));
    QVERIFY(!wotdMedalColor(0));
}

// All rows come from one moment, 18:30 UTC, shown in the learner's zone. Berlin adds one hour in
// January (19:30) and two in July (20:30), so the offset has to be taken for the date and not
// fixed per zone. Tehran's offset of 3:30 covers zones that are not whole hours.
void WotdRulesTest::nextWordTime_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("text");
    const QDateTime winter(QDate(2026, 1, 15), QTime(9, 0), Qt::UTC);
    const QDateTime summer(QDate(2026, 7, 15), QTime(9, 0), Qt::UTC);
    QTest::newRow("Tehran") << winter << "Asia/Tehran"
                            << "22:00";
    QTest::newRow("Berlin winter") << winter << "Europe/Berlin"
                                   << "19:30";
    QTest::newRow("Berlin summer") << summer << "Europe/Berlin"
                                   << "20:30";
    QTest::newRow("UTC") << summer << "UTC"
                         << "18:30";
    // The UTC date decides: late evening in Los Angeles is already the next UTC day.
    QTest::newRow("Los Angeles") << QDateTime(QDate(2026, 1, 15), QTime(23, 0), Qt::UTC) << "America/Los_Angeles"
                                 << "10:30";
}

void WotdRulesTest::nextWordTime()
{
    QFETCH(QDateTime, now);
    QFETCH(QString, zone);
    QFETCH(QString, text);
    const QTimeZone tz(zone.toUtf8());
    // An ID that the system's time zone data doesn't know gives an invalid zone. Stopping here
    // tells that apart from a wrong time.
    QVERIFY(tz.isValid());
    QCOMPARE(nextWordTimeText(now, tz), text);
}

// Q_OBJECT is used inside a .cpp file, so the moc output has to be included after the class.
QV_TEST(WotdRulesTest)
#include "wotd_rules_test.moc"
