/*
 * Checks the explanatory texts and the example groups that go with the pinyin chart. The text
 * tests set a base language and an optional overlay in the global language state, then ask for a
 * text by key or for a group's description. The overlay rows fix the rule for fallback: a Chinese
 * overlay replaces the base text, while Arabic and Hindi overlays show the English one. The
 * structural tests pin the order and number of the groups and tie their examples to the chart
 * asset, so editing one side without the other fails.
 */
#include "core/ui_language_state.h"
#include "lessons/pinyin/pinyin_chart_data.h"
#include "lessons/pinyin/pinyin_guide.h"
#include "support/qv_test.h"
#include "support/test_paths.h"

#include <QFile>

namespace {

// Drops zero-width non-joiners. The comparisons apply it to both sides, so Persian texts match
// whether or not they carry these invisible joiners.
QString withoutZwnj(QString text)
{
    return text.remove(QChar(0x200C));
}

void setGuideLanguage(const QString &lang, const QString &overlay)
{
    UiLanguageState &state = UiLanguageState::instance();
    // Resets first, so neither the language nor the overlay of an earlier row or loop step stays
    // behind.
    state.resetForTest();
    // The result is dereferenced without a check, so rows may use just names that langFromName
    // knows; here these are fa, en and de.
    state.setLang(*langFromName(lang));
    state.setOverlayCode(overlay);
}

} // namespace

class PinyinGuideTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The language state outlives the test object, so it is put back after every test for those
    // that follow.
    void cleanup() { UiLanguageState::instance().resetForTest(); }
    void pageTexts_data();
    void pageTexts();
    void groupDescriptions_data();
    void groupDescriptions();
    void everyTextInEveryLanguage();
    void chineseTermsInHeadings();
    void groupsAndExamples();
    void examplesAreChartCells();
};

void PinyinGuideTest::pageTexts_data()
{
    // The columns lang and overlay are set before the lookup; key names the text, and expected is
    // its full wording.
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("overlay");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("fa title") << "fa"
                              << ""
                              << "title" << QString::fromUtf16(u"جدول پینیین");
    QTest::newRow("fa intro")
        << "fa"
        << ""
        << "intro"
        << QString::fromUtf16(u"پینیین نوشتن صداهای چینی با حروف لاتین است. هر هجا سه بخش دارد: آغازه (صامت اول)، "
                              u"پایانه (بقیهی هجا) و آهنگ. روی هر هجای جدول بزن تا چهار آهنگش را با یک حرف نمونه "
                              u"ببینی و بشنوی.");
    QTest::newRow("fa voice") << "fa"
                              << ""
                              << "voice"
                              << QString::fromUtf16(u"صدا را یک صدای رایانهای میخواند و آهنگها در آن کمی صافتر از "
                                                    u"گفتار واقعیاند؛ همیشه به علامت آهنگ نگاه کن.");
    QTest::newRow("en search") << "en"
                               << ""
                               << "search" << QString::fromUtf16(u"Search a syllable or character (e.g. zh, ang, 妈)");
    QTest::newRow("en r5") << "en"
                           << ""
                           << "r5"
                           << QString::fromUtf16(u"The i in zhi, chi, shi, ri, zi, ci, si is not an “ee” sound - it "
                                                 u"just continues the consonant.");
    QTest::newRow("de noInitial") << "de"
                                  << ""
                                  << "noInitial"
                                  << "ohne Anlaut";
    QTest::newRow("de r5") << "de"
                           << ""
                           << "r5"
                           << QString::fromUtf16(u"Das i in zhi, chi, shi, ri, zi, ci, si ist kein „i“-Laut - es "
                                                 u"verlängert nur den Konsonanten.");
    // The overlay wins over the base language: English is set, yet the Chinese text is expected.
    QTest::newRow("zh overlay") << "en"
                                << "zh"
                                << "noResults" << QString::fromUtf16(u"没有找到音节。");
    // The same holds over Persian, so the overlay's effect does not depend on the base language
    // being English.
    QTest::newRow("zh overlay over Persian") << "fa"
                                             << "zh"
                                             << "title" << QString::fromUtf16(u"拼音表");
    // For this overlay the expected text is the English one, so an overlay without a translation
    // here must not give an empty text.
    QTest::newRow("ar overlay is English") << "en"
                                           << "ar"
                                           << "tones"
                                           << "The four tones";
    QTest::newRow("hi overlay is English") << "en"
                                           << "hi"
                                           << "t4"
                                           << "sharply falling";
    QTest::newRow("numbers stay as written") << "fa"
                                             << ""
                                             << "neutral"
                                             << QString::fromUtf16(u"آهنگ خنثی: هجای سبک و کوتاه، بدون علامت (مثل ma "
                                                                   u"در 妈妈 māma).");
    // An unknown key gives an empty text and no failure. That is why everyTextInEveryLanguage
    // checks for emptiness: a missing translation would otherwise go unnoticed.
    QTest::newRow("unknown key") << "en"
                                 << ""
                                 << "nope"
                                 << "";
}

void PinyinGuideTest::pageTexts()
{
    QFETCH(QString, lang);
    QFETCH(QString, overlay);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    setGuideLanguage(lang, overlay);
    QCOMPARE(withoutZwnj(pinyinText(key)), withoutZwnj(expected));
}

void PinyinGuideTest::groupDescriptions_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("overlay");
    // Chooses the list, true for initials and false for finals; index then counts from 0 within
    // that list.
    QTest::addColumn<bool>("initials");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");
    QTest::newRow("fa lips") << "fa"
                             << "" << true << 0
                             << QString::fromUtf16(u"با لبها ساخته میشوند: b و p (در p هوا با یک دمیدن بیرون میآید)، "
                                                   u"m و f.");
    // Index 5 of the finals is the last group, after simple, compound, nasal, i and u.
    QTest::newRow("en ue") << "en"
                           << "" << false << 5
                           << QString::fromUtf16(u"Finals that start with ü (written without the dots after j, q, x "
                                                 u"and y): üe, üan, ün.");
    QTest::newRow("de back") << "de"
                             << "" << true << 2
                             << QString::fromUtf16(u"Hinterer Zungenrücken: g und k (k mit Luftstoß); h ist hauchiger "
                                                   u"und rauer als im Deutschen.");
    // The base language is German here, so a Chinese result can come from the overlay alone.
    QTest::newRow("zh compound") << "de"
                                 << "zh" << false << 1 << QString::fromUtf16(u"两个元音相互滑动：ai、ei、ao、ou。");
    // Index 6 is the last group of initials. The expected text is English, as in the Arabic row of
    // the page texts.
    QTest::newRow("ar semi") << "en"
                             << "ar" << true << 6
                             << "y and w are not real consonants: they only spell the start of a syllable that begins "
                                "with i / u / ü (yi, wu, yu).";
}

void PinyinGuideTest::groupDescriptions()
{
    QFETCH(QString, lang);
    QFETCH(QString, overlay);
    QFETCH(bool, initials);
    QFETCH(int, index);
    QFETCH(QString, expected);
    setGuideLanguage(lang, overlay);
    // The index is not checked beforehand, so rows have to stay within the 7 groups of initials
    // and the 6 of finals.
    const auto &groups = initials ? pinyinInitialGroups() : pinyinFinalGroups();
    QCOMPARE(withoutZwnj(pinyinGroupDescription(groups.at(index))), withoutZwnj(expected));
}

void PinyinGuideTest::everyTextInEveryLanguage()
{
    // Pins the number of keys, so a text added or dropped has to be matched here on purpose.
    QCOMPARE(pinyinTextKeys().size(), 24);
    // The first entry names std::pair and the others take their type from it. Chinese is reached
    // as an overlay over English, not as a base language.
    for (const auto &[lang, overlay] : { std::pair { "fa", "" }, { "en", "" }, { "de", "" }, { "en", "zh" } }) {
        setGuideLanguage(QLatin1String(lang), QLatin1String(overlay));
        for (const QString &key : pinyinTextKeys()) {
            // Names the key on failure, since the loop covers all keys in four language settings
            // and a bare failure would not tell which one is empty.
            QVERIFY2(!pinyinText(key).isEmpty(), qPrintable(key));
        }
    }
}

void PinyinGuideTest::chineseTermsInHeadings()
{
    for (const char *lang : { "fa", "en", "de" }) {
        setGuideLanguage(QLatin1String(lang), QString());
        // In the three base languages the heading ends with the Chinese term in brackets, so
        // learners see both.
        QVERIFY(pinyinText("initials").endsWith(QString::fromUtf16(u"(声母)")));
        QVERIFY(pinyinText("finals").endsWith(QString::fromUtf16(u"(韵母)")));
    }
    setGuideLanguage("en", "zh");
    // Under the Chinese overlay the term is the whole heading; adding it in brackets would repeat
    // it.
    QCOMPARE(pinyinText("initials"), QString::fromUtf16(u"声母"));
    QCOMPARE(pinyinText("finals"), QString::fromUtf16(u"韵母"));
}

void PinyinGuideTest::groupsAndExamples()
{
    QStringList keys;
    qsizetype examples = 0;
    // Walks both lists through pointers, initials first, so the keys land in a single list in the
    // order checked below.
    for (const auto *groups : { &pinyinInitialGroups(), &pinyinFinalGroups() }) {
        for (const PinyinGroup &group : *groups) {
            keys << group.key;
            examples += group.examples.size();
            QVERIFY(!group.examples.isEmpty());
        }
    }
    // The order is fixed because groupDescriptions picks groups by index; a group moved or
    // inserted would shift those rows to other texts.
    QCOMPARE(keys,
        QStringList({ "lips", "tip", "back", "jqx", "retroflex", "zcs", "semi", "simple", "compound", "nasal", "i", "u",
            "ue" }));
    QCOMPARE(examples, 58);
    // The third example of the lips group, after b and p; its four fields are checked to pin how
    // an example is put together.
    const PinyinExample &m = pinyinInitialGroups().at(0).examples.at(2);
    QCOMPARE(m.letter, "m");
    QCOMPARE(m.syllable, "ma");
    QCOMPARE(m.tone, 1);
    QCOMPARE(m.character, QString::fromUtf16(u"妈"));
    const PinyinExample &last = pinyinFinalGroups().last().examples.last();
    // Letter and syllable may differ: the final is ün, but as a whole syllable it is written yun,
    // with a y in front and no dots.
    QCOMPARE(last.letter, QString::fromUtf16(u"ün"));
    QCOMPARE(last.syllable, "yun");
    QCOMPARE(last.tone, 2);
    QCOMPARE(last.character, QString::fromUtf16(u"云"));
    // The leading FF is the alpha byte of a QRgb, so both colours are fully opaque.
    QCOMPARE(pinyinInitialsColor, QRgb(0xFFFBBF24));
    QCOMPARE(pinyinFinalsColor, QRgb(0xFF1CB0F6));
}

void PinyinGuideTest::examplesAreChartCells()
{
    QFile file(qvtest::sourcePath("assets/pinyin-chart.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const auto data = PinyinChartData::fromJson(file.readAll());
    QVERIFY(data.has_value());
    // Takes the syllables and not the keys: a cell is keyed by initial and final, while an example
    // names the finished syllable.
    const QStringList cells = data->cells.values();
    for (const auto *groups : { &pinyinInitialGroups(), &pinyinFinalGroups() }) {
        for (const PinyinGroup &group : *groups) {
            // An example such as ma must be a syllable of the chart, and the message names the one
            // that is not.
            for (const PinyinExample &ex : group.examples)
                QVERIFY2(cells.contains(ex.syllable), qPrintable(ex.syllable));
        }
    }
}

QV_TEST(PinyinGuideTest)
#include "pinyin_guide_test.moc"
