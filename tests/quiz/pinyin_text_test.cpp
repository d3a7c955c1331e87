/*
 * Checks the conversion of Chinese text to pinyin on two levels: whole strings, with their spacing
 * and mixed scripts, and the reading of single code points from the compiled table. Both tests are
 * driven by data rows.
 */
#include "ui/values/pinyin_text.h"
#include "support/qv_test.h"

#include <QFile>
#include <QProcess>

class PinyinTextTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void text_data();
    void text();
    void agreesWithUnihan_data();
    void agreesWithUnihan();
};

void PinyinTextTest::text_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("question particle") << QString::fromUtf16(u"你好吗") << QString::fromUtf16(u"nǐ hǎo ma");
    QTest::newRow("particle inside") << QString::fromUtf16(u"我的书") << QString::fromUtf16(u"wǒ de shū");
    // The full-width comma joins the syllable before it without a space and is followed by one.
    QTest::newRow("full-width comma") << QString::fromUtf16(u"你好，世界") << QString::fromUtf16(u"nǐ hǎo， shì jiè");
    QTest::newRow("Latin and digits stay")
        << QString::fromUtf16(u"我有 2 个 iPhone") << QString::fromUtf16(u"wǒ yǒu 2 gè iPhone");
    QTest::newRow("plural particle") << QString::fromUtf16(u"我们") << QString::fromUtf16(u"wǒ men");
    // Runs of spaces shrink to one even where nothing is converted.
    QTest::newRow("no Han") << "Hallo  Welt"
                            << "Hallo Welt";
    QTest::newRow("empty") << ""
                           << "";
}

void PinyinTextTest::text()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(textToPinyin(text), expected);
}

void PinyinTextTest::agreesWithUnihan_data()
{
    QTest::addColumn<uint>("codePoint");
    QTest::addColumn<QString>("reading");
    // Sampled from the Unihan readings: the first kMandarin reading is the one compiled in.
    QTest::newRow("zhong") << 0x4E2Du << QString::fromUtf16(u"zhōng");
    QTest::newRow("xue") << 0x5B66u << QString::fromUtf16(u"xué");
    // This character is read both "de" and "dì"; a lookup by code point has no context to choose
    // by.
    QTest::newRow("first of several") << 0x5730u << QStringLiteral("de");
    // U+3400 lies below the main Han block, which starts at U+4E00.
    QTest::newRow("extension A") << 0x3400u << QString::fromUtf16(u"qiū");
    QTest::newRow("lü") << 0x7EFFu << QString::fromUtf16(u"lǜ");
}

void PinyinTextTest::agreesWithUnihan()
{
    QFETCH(uint, codePoint);
    QFETCH(QString, reading);
    // The size check catches a table that is cut short although the few sampled characters are
    // still in it.
    QVERIFY(pinyinTableSize() > 40000);
    // Comparing whole optionals makes a missing reading fail as a mismatch, with no empty value
    // being read.
    QCOMPARE(pinyinReadingOf(char32_t(codePoint)), std::optional<QString>(reading));
    // A character the table lacks stays as written.
    QCOMPARE(hanToPinyin(QString::fromUtf16(u"\u4E2D\uE000")), QString::fromUtf16(u"zhōng \uE000"));
}

QV_TEST(PinyinTextTest)
#include "pinyin_text_test.moc"
