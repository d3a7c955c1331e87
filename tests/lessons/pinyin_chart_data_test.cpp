/*
 * Checks the pinyin chart's data functions: placing and removing tone marks, searching syllables,
 * and decoding the chart from JSON. The table-driven tests pair a _data method with a test of the
 * same name, which Qt Test runs once per row. Search runs on a small chart built in code, so its
 * expected lists can be worked out by hand, while the last test reads the chart from the assets
 * directory. The search tests depend on the fixture's contents, so a syllable added there can
 * change their expected lists.
 */
#include "lessons/pinyin/pinyin_chart_data.h"
#include "support/qv_test.h"
#include "support/test_paths.h"

#include <QFile>

// Lets an optional list travel as a test data column, so a row can tell no value from an empty
// list.
Q_DECLARE_METATYPE(std::optional<QStringList>)

namespace {

// A chart small enough to read: two finals, three initials, and examples for some syllables.
PinyinChartData chartDataFixture()
{
    // The literal is UTF-16 so the Chinese characters stay readable; fromJson takes bytes, hence
    // the conversion to UTF-8.
    const QByteArray json = QString::fromUtf16(uR"({
        "initials": ["-", "b", "m"],
        "finals": ["an", "ang", "a"],
        "cells": {"-|an": "an", "b|an": "ban", "m|an": "man", "-|ang": "ang", "b|ang": "bang",
                  "-|a": "a", "b|a": "ba", "m|a": "ma"},
        "tones": {"ma": {"1": "妈", "2": "麻", "3": "马", "4": "骂"},
                  "ban": {"1": "班"}, "bang": {"3": "榜样"}, "a": {"1": "啊"}}
    })")
                                .toUtf8();
    // The optional is dereferenced without a check, so the JSON above has to stay decodable, with
    // initials, finals, cells and tones all present.
    return *PinyinChartData::fromJson(json);
}

} // namespace

class PinyinChartDataTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addToneMark_data();
    void addToneMark();
    void stripToneMarks_data();
    void stripToneMarks();
    void search_data();
    void search();
    void decodeFailures_data();
    void decodeFailures();
    void shippedChart();
};

void PinyinChartDataTest::addToneMark_data()
{
    QTest::addColumn<QString>("syllable");
    QTest::addColumn<int>("tone");
    QTest::addColumn<QString>("expected");
    // An a takes the mark even when another vowel follows: hao with tone 3 marks the a, not the o.
    QTest::newRow("a first") << "hao" << 3 << QString::fromUtf16(u"hǎo");
    QTest::newRow("e") << "xue" << 2 << QString::fromUtf16(u"xué");
    QTest::newRow("er") << "er" << 4 << QString::fromUtf16(u"èr");
    // The pair ou is the exception to marking the last vowel: gou gets its mark on the o although
    // u comes later.
    QTest::newRow("ou on o") << "gou" << 3 << QString::fromUtf16(u"gǒu");
    // Without a, e or ou the last vowel is marked, so liu takes it on the u and gui, in the next
    // row, on the i.
    QTest::newRow("iu on u") << "liu" << 2 << QString::fromUtf16(u"liú");
    QTest::newRow("ui on i") << "gui" << 4 << QString::fromUtf16(u"guì");
    QTest::newRow("last vowel o") << "guo" << 2 << QString::fromUtf16(u"guó");
    // Consonants after the vowel don't matter: in jiong the last vowel is o, and n and g are
    // passed over.
    QTest::newRow("last vowel of iong") << "jiong" << 3 << QString::fromUtf16(u"jiǒng");
    QTest::newRow("zhi") << "zhi" << 1 << QString::fromUtf16(u"zhī");
    QTest::newRow("yu") << "yu" << 2 << QString::fromUtf16(u"yú");
    QTest::newRow("lü") << QString::fromUtf16(u"lü") << 4 << QString::fromUtf16(u"lǜ");
    // With no vowel to carry a mark the syllable comes back unchanged.
    QTest::newRow("ng has no vowel") << "ng" << 1 << "ng";
    QTest::newRow("m has no vowel") << "m" << 2 << "m";
    QTest::newRow("ie") << "ie" << 3 << QString::fromUtf16(u"iě");
    QTest::newRow("üe") << QString::fromUtf16(u"üe") << 4 << QString::fromUtf16(u"üè");
    // Here v is not read as ü, in contrast to stripToneMarks, which turns a typed lv into lü.
    QTest::newRow("v is no vowel") << "lv" << 4 << "lv";
    QTest::newRow("capital vowel") << "MA" << 1 << "MA";
    // Tones outside 1 to 4 add no mark; this row and the next cover one value on either side of
    // that range.
    QTest::newRow("tone 0") << "ma" << 0 << "ma";
    QTest::newRow("tone 5") << "ma" << 5 << "ma";
}

void PinyinChartDataTest::addToneMark()
{
    QFETCH(QString, syllable);
    QFETCH(int, tone);
    QFETCH(QString, expected);
    // The leading colons are needed: inside the class the plain name means the test method, which
    // hides the free function.
    QCOMPARE(::addToneMark(syllable, tone), expected);
}

void PinyinChartDataTest::stripToneMarks_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // Three steps in one row: the spaces go, the capital becomes small and the tone mark is
    // dropped, but the dots of ü stay because they belong to the letter.
    QTest::newRow("spaces and capital ü") << QString::fromUtf16(u" Nǚ ") << QString::fromUtf16(u"nü");
    QTest::newRow("v") << "lv" << QString::fromUtf16(u"lü");
    QTest::newRow("marked ü") << QString::fromUtf16(u"lǘ") << QString::fromUtf16(u"lü");
    QTest::newRow("capitals with mark") << QString::fromUtf16(u"ZHĀNG") << "zhang";
    // Four marks on each of a, e, i, o and u, twenty letters in all; marked ü has its own rows
    // above.
    QTest::newRow("every mark") << QString::fromUtf16(u"āáǎàēéěèīíǐìōóǒòūúǔù") << "aaaaeeeeiiiioooouuuu";
}

void PinyinChartDataTest::stripToneMarks()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QCOMPARE(::stripToneMarks(typed), expected);
}

void PinyinChartDataTest::search_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<std::optional<QStringList>>("expected");
    // No value means that there is no query, while an empty list means that a search ran and found
    // nothing. The page needs the difference to choose between the chart and the message for no
    // results.
    const std::optional<QStringList> none;
    QTest::newRow("empty") << "" << none;
    QTest::newRow("spaces only") << "   " << none;
    // An equal syllable comes first (an), then one that starts with the query (ang), then those
    // that merely contain it (ban, man, bang). The syllables a, ba and ma have no "an" and stay
    // out.
    QTest::newRow("rank: equal, prefix, inside")
        << "an" << std::optional(QStringList { "an", "ang", "ban", "man", "bang" });
    // The query is normalised to "ma" first, which equals ma and is a prefix of man.
    QTest::newRow("tone marks typed") << QString::fromUtf16(u" Mǎ ") << std::optional(QStringList { "ma", "man" });
    QTest::newRow("character") << QString::fromUtf16(u"妈") << std::optional(QStringList { "ma" });
    // The example of bang has two characters, and a query holding one of them is not enough. The
    // result is an empty list, not a missing one.
    QTest::newRow("two characters, one given") << QString::fromUtf16(u"榜") << std::optional(QStringList {});
    // Both characters of the example are in the query, so bang is found; the extra character in
    // front does no harm.
    QTest::newRow("two characters, both given")
        << QString::fromUtf16(u"好榜样") << std::optional(QStringList { "bang" });
    QTest::newRow("several characters") << QString::fromUtf16(u"班马") << std::optional(QStringList { "ban", "ma" });
    // One Chinese character makes the whole query Chinese: the Latin "ma" is ignored and the
    // example character leads to a alone.
    QTest::newRow("mixed query is Chinese") << QString::fromUtf16(u"ma 啊") << std::optional(QStringList { "a" });
    // This character lies outside the basic plane and takes two UTF-16 units. It still has to
    // count as a query, so the result is an empty list and not a missing value.
    QTest::newRow("extension block only") << QString::fromUtf16(u"\U00020000") << std::optional(QStringList {});
    QTest::newRow("no match") << "zzz" << std::optional(QStringList {});
}

void PinyinChartDataTest::search()
{
    QFETCH(QString, query);
    QFETCH(std::optional<QStringList>, expected);
    QCOMPARE(searchChartSyllables(chartDataFixture(), query), expected);
}

void PinyinChartDataTest::decodeFailures_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("not JSON") << QByteArray("{");
    QTest::newRow("an array") << QByteArray("[]");
    // The rows from here on are valid JSON objects with one key missing or of the wrong type, so
    // they test the checks on the chart's shape and not the JSON parser.
    QTest::newRow("no cells") << QByteArray(R"({"initials": [], "finals": [], "tones": {}})");
    QTest::newRow("no tones") << QByteArray(R"({"initials": [], "finals": [], "cells": {}})");
    QTest::newRow("initials an object") << QByteArray(R"({"initials": {}, "finals": [], "cells": {}, "tones": {}})");
    QTest::newRow("finals a text") << QByteArray(R"({"initials": [], "finals": "a", "cells": {}, "tones": {}})");
    QTest::newRow("cells an array") << QByteArray(R"({"initials": [], "finals": [], "cells": [], "tones": {}})");
}

void PinyinChartDataTest::decodeFailures()
{
    QFETCH(QByteArray, json);
    QString why;
    QVERIFY(!PinyinChartData::fromJson(json, &why).has_value());
    // A failed decode must also fill in the reason, since the caller has nothing else to report.
    QVERIFY(!why.isEmpty());
}

void PinyinChartDataTest::shippedChart()
{
    QFile file(qvtest::sourcePath("assets/pinyin-chart.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QString why;
    const auto data = PinyinChartData::fromJson(file.readAll(), &why);
    QVERIFY2(data.has_value(), qPrintable(why));
    // The count includes "-", the entry for syllables without an initial, which has to stay first.
    QCOMPARE(data->initials.size(), 22);
    QCOMPARE(data->initials.first(), "-");
    QCOMPARE(data->cell("m", "a"), "ma");
    const QStringList ma { QString::fromUtf16(u"妈"), QString::fromUtf16(u"麻"), QString::fromUtf16(u"马"),
        QString::fromUtf16(u"骂") };
    // Tones count from 1 and the list from 0, so tone 3 is compared with entry 2.
    for (int tone = 1; tone <= 4; ++tone)
        QCOMPARE(data->example("ma", tone), ma.at(tone - 1));
    QVERIFY(data->finals.indexOf("ia") > data->finals.indexOf("ong"));
    // Each opener has to begin a run of finals with a new first letter, so the final just before
    // it must start differently.
    for (const QString &opener : { QStringLiteral("ia"), QStringLiteral("ua"), QString::fromUtf16(u"üe") }) {
        QVERIFY(opensFinalGroup(opener));
        const qsizetype at = data->finals.indexOf(opener);
        // Rules out both a missing final (-1) and the first place (0), where reading the entry
        // before it would fail.
        QVERIFY(at > 0);
        QVERIFY(!data->finals.at(at - 1).startsWith(opener.at(0)));
    }
}

QV_TEST(PinyinChartDataTest)
#include "pinyin_chart_data_test.moc"
