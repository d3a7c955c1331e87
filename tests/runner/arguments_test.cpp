/*
 * Checks how the runner turns UTF-16 text and the program's argument vector into UTF-8 strings,
 * and which paths it derives for the engine. In both conversions invalid input empties the whole
 * string instead of being repaired, and for the argument vector an emptied entry keeps its place.
 * The tests pass raw pointers as a platform entry point would, so null and terminated input
 * matter.
 */
#include "runner_main.h"
#include "support/qv_test.h"
#include "utf8_conversion.h"

namespace {

// Builds text from single code units, because a string literal cannot spell half a surrogate pair.
std::u16string units(std::initializer_list<char16_t> list) { return std::u16string(list); }

} // namespace

class ArgumentConversionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void utf16ToUtf8_data();
    void utf16ToUtf8();
    void nullTextIsEmpty();
    void longTextIsCutAtTheLimit();
    void argvKeepsCountAndEmptiesInvalid_data();
    void argvKeepsCountAndEmptiesInvalid();
    void projectPathsUnderTheFolder();
};

void ArgumentConversionTest::utf16ToUtf8_data()
{
    QTest::addColumn<QByteArray>("utf16"); // native-endian char16_t units
    QTest::addColumn<QByteArray>("utf8");
    // Copies the terminating zero along with the text, (size + 1) × 2 bytes, since the converter
    // gets only a pointer and has to find the end itself. Even the empty row thus holds two bytes.
    const auto row = [](const char *name, const std::u16string &text, const QByteArray &expected) {
        QTest::newRow(name) << QByteArray(reinterpret_cast<const char *>(text.c_str()),
                                          qsizetype((text.size() + 1) * sizeof(char16_t)))
                            << expected;
    };
    row("empty", u"", QByteArray());
    row("ascii link", u"quorivelta://word/Haus", "quorivelta://word/Haus");
    row("two-byte and three-byte forms", u"Tür \u0645\u06cc\u200c\u0634\u0648\u062f",
        QByteArray("T\xc3\xbcr \xd9\x85\xdb\x8c\xe2\x80\x8c\xd8\xb4\xd9\x88\xd8\xaf"));
    // 0xD83D gives 0x3D × 0x400 = 0xF400 and 0xDE00 adds 0x200; with 0x10000 the code point is
    // U+1F600. The expected literal is split before "b", because b is a hex digit and would extend
    // the escape.
    row("surrogate pair becomes one four-byte form", units({u'a', 0xD83D, 0xDE00, u'b'}), "a\xf0\x9f\x98\x80" "b");
    row("last code point U+10FFFF", units({0xDBFF, 0xDFFF}), "\xf4\x8f\xbf\xbf");
    // One bad unit empties the result completely: the valid "a" and "b" around it are not kept.
    row("unpaired high surrogate", units({u'a', 0xD83D, u'b'}), QByteArray());
    row("high surrogate at the end", units({u'a', 0xD83D}), QByteArray());
    row("lone low surrogate", units({0xDE00, u'a'}), QByteArray());
    row("pair in the wrong order", units({0xDE00, 0xD83D}), QByteArray());
}

void ArgumentConversionTest::utf16ToUtf8()
{
    QFETCH(QByteArray, utf16);
    QFETCH(QByteArray, utf8);
    const std::string out = runner::utf8FromUtf16(reinterpret_cast<const char16_t *>(utf16.constData()));
    QCOMPARE(QByteArray::fromStdString(out), utf8);
}

void ArgumentConversionTest::nullTextIsEmpty() { QVERIFY(runner::utf8FromUtf16(nullptr).empty()); }

void ArgumentConversionTest::longTextIsCutAtTheLimit()
{
    // Each x takes one byte in UTF-8, so the limit in units can be compared directly with the size
    // in bytes.
    const std::u16string longText(runner::kMaxArgumentUnits + 10, u'x');
    QCOMPARE(runner::utf8FromUtf16(longText.c_str()).size(), runner::kMaxArgumentUnits);

    // A cut through a surrogate pair leaves half a pair: the whole text is invalid then.
    std::u16string split(runner::kMaxArgumentUnits - 1, u'x');
    // The high half becomes the last unit inside the limit and the low half the first one beyond
    // it.
    split += units({0xD83D, 0xDE00});
    QVERIFY(runner::utf8FromUtf16(split.c_str()).empty());
}

void ArgumentConversionTest::argvKeepsCountAndEmptiesInvalid_data()
{
    QTest::addColumn<QByteArrayList>("argv"); // including the program name
    QTest::addColumn<QByteArrayList>("expected");
    QTest::newRow("no arguments") << QByteArrayList{"Quorivelta"} << QByteArrayList{};
    // The first entry is dropped whatever it contains, so the result is one shorter than argv.
    QTest::newRow("program name never passed")
        << QByteArrayList{"/opt/q/Quorivelta", "quorivelta://u/7", "two words"}
        << QByteArrayList{"quorivelta://u/7", "two words"};
    QTest::newRow("empty argument kept") << QByteArrayList{"Q", "", "x"} << QByteArrayList{"", "x"};
    QTest::newRow("non-ASCII UTF-8 kept") << QByteArrayList{"Q", "Stra\xc3\x9f" "e", "\xf0\x9f\x98\x80"}
                                          << QByteArrayList{"Stra\xc3\x9f" "e", "\xf0\x9f\x98\x80"};
    // 0xDF alone is not UTF-8. The entry becomes empty instead of being removed, so "b" stays at
    // its position.
    QTest::newRow("Latin-1 byte") << QByteArrayList{"Q", "a", "Stra\xdf" "e", "b"} << QByteArrayList{"a", "", "b"};
    QTest::newRow("stray continuation byte") << QByteArrayList{"Q", "\x80"} << QByteArrayList{""};
    // 0xC0 0xAF is "/" written in two bytes where one is enough. UTF-8 allows only the shortest
    // form, and the next row has the same in three bytes.
    QTest::newRow("overlong slash") << QByteArrayList{"Q", "\xc0\xaf"} << QByteArrayList{""};
    QTest::newRow("overlong three-byte") << QByteArrayList{"Q", "\xe0\x80\xaf"} << QByteArrayList{""};
    QTest::newRow("encoded surrogate") << QByteArrayList{"Q", "\xed\xa0\x80"} << QByteArrayList{""};
    // These bytes would decode to U+110000, one past the last code point.
    QTest::newRow("above U+10FFFF") << QByteArrayList{"Q", "\xf4\x90\x80\x80"} << QByteArrayList{""};
    // 0xE2 announces three bytes but only two are there. The valid "ok" before them is lost too.
    QTest::newRow("sequence cut short at the end") << QByteArrayList{"Q", "ok\xe2\x82"} << QByteArrayList{""};
    QTest::newRow("0xFF") << QByteArrayList{"Q", "\xff"} << QByteArrayList{""};
}

void ArgumentConversionTest::argvKeepsCountAndEmptiesInvalid()
{
    QFETCH(QByteArrayList, argv);
    QFETCH(QByteArrayList, expected);
    // The pointers borrow the bytes of argv, which stays alive and unchanged until the conversion
    // is done.
    std::vector<const char *> pointers;
    for (const QByteArray &a : argv)
        pointers.push_back(a.constData());
    // Ends the vector with a null pointer as main's argv does. The count passed below leaves it
    // out.
    pointers.push_back(nullptr);
    const std::vector<std::string> out = runner::utf8Arguments(int(argv.size()), pointers.data());
    QByteArrayList got;
    for (const std::string &s : out)
        got << QByteArray::fromStdString(s);
    QCOMPARE(got, expected);
}

void ArgumentConversionTest::projectPathsUnderTheFolder()
{
    // The folder is only put in front of the file names, so a relative one stays relative. The
    // entry point and its arguments are left empty.
    const engine::EngineProject p = makeEngineProject(QStringLiteral("data"));
    QCOMPARE(p.assetsPath, QStringLiteral("data/assets"));
    QCOMPARE(p.icuDataPath, QStringLiteral("data/icudtl.dat"));
    QCOMPARE(p.appLibraryPath, QStringLiteral("data/app.so"));
    QVERIFY(p.entryPointName.empty());
    QVERIFY(p.entryArguments.empty());
}

QV_TEST(ArgumentConversionTest)
#include "arguments_test.moc"
