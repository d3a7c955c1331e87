/*
 * Runs the text lookup over a small made-up set of tables and compares its results across
 * languages, overlays, learned languages and digit settings. tsv() turns rows into table text,
 * lookupTables() gathers the tables, and TextTablesFixture installs them for one test and puts the
 * compiled-in ones back when it goes out of scope. The settings travel through the shared
 * UiLanguageState, which has to be set after the fixture is built because its constructor resets
 * that state. Tests without a fixture reset the state themselves.
 */
#include "support/qv_test.h"
#include "ui/text_fixture.h"
#include "ui/texts/text_lookup.h"
#include "ui/texts/text_tables.h"
#include "ui/ui_language.h"


namespace {

// Cells are joined as they are, with no escaping, so a cell must not hold a real tab or line
// break. The "escaped" row writes a backslash and a letter instead and leaves the decoding to the
// table parser. Main rows are key, fa, en, de; overlay rows are key and one text.
QString tsv(std::initializer_list<QStringList> rows)
{
    QString out;
    for (const QStringList &r : rows)
        out += r.join(QLatin1Char('\t')) + QLatin1Char('\n');
    return out;
}

// Rows chosen for the rules, not the shipped wording.
QHash<QString, QString> lookupTables()
{
    QHash<QString, QString> t;
    t[QStringLiteral("t01")] = tsv({
        {"home_hero_pre", "آلمانی یاد بگیر", "Learn German", "Deutsch lernen"},
        {"home_hero_post", "را", "", ""},
        {"half_empty", "فقط فارسی", "", "Nur Deutsch"},
        {"word_line", "یک واژه‌ی آلمانی", "a German word", "ein deutsches Wort"},
        {"de_forms", "-", "-", "Deutsch, deutsche, Deutschen, Deutschem, Deutscher, Deutsches, Deutschland, deutschsprachig"},
        {"level_n", "سطح {level}", "Level {level}", "Niveau {level}"},
        {"two_n", "{n} و {n}", "{n} and {n}", "{n} und {n}"},
        {"two_args", "{a} {b}", "{a} {b}", "{a} {b}"},
        {"fc_word_de", "واژه‌ی آلمانی", "German word (e.g. Haus)", "Deutsches Wort (z. B. Haus)"},
        {"learnlang_de", "آلمانی", "German", "Deutsch"},
        {"settings_voice", "صدای آلمانی", "German voice", "Deutsche Stimme"},
        {"tts_narrator_hint", "گوینده‌ی آلمانی", "German narrator", "Deutscher Sprecher"},
        {"pet_stage_1", "تخم", "Egg", "Ei"},
        {"escaped", "a\\nb", "tab\\there", "back\\\\slash"},
        {"shared_key", "t01 fa", "t01 en", "t01 de"},
    });
    t[QStringLiteral("t02")] = tsv({{"t02_key", "دو", "two", "zwei"}});
    // The same key stands in e9 with another wording, so a test can tell which part won.
    t[QStringLiteral("e1")] = tsv({{"match_waiting_for_you", "منتظر حریف", "Waiting for an opponent", "Warte auf Gegner"}});
    // Names German in its text, so the general lookup swaps the name while the misc lookup, which
    // finds the row in its own part, does not.
    t[QStringLiteral("e6")] = tsv({{"misc_german", "آلمانی {n}", "German {n}", "Deutsch {n}"}});
    // A variant's key is the base key, two underscores and the learned language's code. There is
    // none for tr, which leaves that case to the name swap.
    t[QStringLiteral("e9")] = tsv({
        {"match_waiting_for_you", "{name} منتظر توست", "{name} is waiting for you", "{name} wartet auf dich"},
        {"fc_word_de__zh", "واژه‌ی چینی", "Chinese word (e.g. 你好)", "Chinesisches Wort (z. B. 你好)"},
        {"fc_word_de__en", "واژه‌ی انگلیسی", "English word (e.g. house)", "Englisches Wort (z. B. house)"},
    });
    t[QStringLiteral("builtin")] = tsv({{"wf_pos_noun", "اسم", "Noun", "Nomen"}});
    // shared_key is in t01 as well and must lose to it here. late_key is in no other table, so
    // finding it shows that the search goes on past the extra table.
    t[QStringLiteral("t03")] = tsv({{"shared_key", "t03 fa", "t03 en", "t03 de"}, {"late_key", "دیر", "late", "spät"}});
    // Leaves out pet_stage_1 and has just the zh variant of fc_word_de, so the cases below can
    // reach the fallback to English.
    t[QStringLiteral("overlay_zh")] = tsv({
        {"home_hero_pre", "学德语，读德文"},
        {"level_n", "{level} 级"},
        {"settings_voice", "德语语音"},
        {"fc_word_de__zh", "中文单词"},
        {"misc_german", "德语 {n}"},
    });
    // Names German twice, in the feminine form for the language and the masculine one for the
    // teacher; a swap has to give the right form of both.
    t[QStringLiteral("overlay_ar")] = tsv({{"home_hero_pre", "تعلم الألمانية مع المعلم الألماني"}});
    t[QStringLiteral("overlay_hi")] = tsv({{"home_hero_pre", "जर्मन सीखें"}});
    return t;
}

struct LookupCase {
    int lang;
    const char *overlay;
    const char *learn;
};

} // namespace

// Qt Test calls a slot ending in _data first and then runs the slot of the same name once for each
// row it added.
class TextLookupTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lookup_data();
    void lookup();
    void miscTextSearchesItsPartFirstWithoutSwapOrVariant();
    void laterPartOfExtraTableWinsButEarlierTableWins();
    void pickByUiLanguage_data();
    void pickByUiLanguage();
    void builtinRowsAreTheExtraTablesTail();
};

// The column names and types must match the QFETCH lines in lookup(), and each row must fill the
// columns in this order. Plain literals fit the QString columns because QTestData stores a const
// char pointer as a QString.
void TextLookupTest::lookup_data()
{
    QTest::addColumn<int>("lang");
    QTest::addColumn<QString>("overlay");
    QTest::addColumn<QString>("learn");
    QTest::addColumn<bool>("latin");
    QTest::addColumn<QString>("key");
    QTest::addColumn<TextArgs>("args");
    QTest::addColumn<QString>("expected");

    // lookup() casts these numbers to Lang, so they have to equal its values.
    const int fa = 0, en = 1, de = 2;
    const QString none;
    // The tables are written for learning German, so with this code no name is swapped and no
    // variant is taken.
    const QString D = QStringLiteral("de");
    auto n = [](const QVariant &v) { return TextArgs{{QStringLiteral("n"), v}}; };

    // Plain rows, empty slots, missing keys.
    QTest::newRow("fa slot") << fa << none << D << false << "home_hero_pre" << TextArgs{} << "آلمانی یاد بگیر";
    QTest::newRow("de slot") << de << none << D << false << "home_hero_pre" << TextArgs{} << "Deutsch lernen";
    // A row that exists with an empty slot gives an empty text, not the key as for a missing row.
    // Sentences put together from a prefix and a suffix depend on it.
    QTest::newRow("empty en slot stays empty") << en << none << D << false << "home_hero_post" << TextArgs{} << "";
    QTest::newRow("empty de slot takes empty en") << de << none << D << false << "home_hero_post" << TextArgs{} << "";
    QTest::newRow("empty en slot is English already") << en << none << D << false << "half_empty" << TextArgs{} << "";
    QTest::newRow("fa slot kept beside empty en") << fa << none << D << false << "half_empty" << TextArgs{} << "فقط فارسی";
    QTest::newRow("missing key gives key") << en << none << D << false << "no_such_key" << TextArgs{} << "no_such_key";
    // With no row the key itself becomes the text and still goes through the filling: "items_{n}"
    // with n = 3 gives "items_3".
    QTest::newRow("missing key is still filled") << en << none << D << false << "items_{n}" << n(3) << "items_3";
    QTest::newRow("missing key filled in Persian digits") << fa << none << D << false << "items_{n}" << n(3) << "items_۳";
    QTest::newRow("escapes decoded") << en << none << D << false << "escaped" << TextArgs{} << "tab\there";
    QTest::newRow("escaped newline") << fa << none << D << false << "escaped" << TextArgs{} << "a\nb";
    // Two layers of escaping: the C++ literal in the table puts two backslashes in the cell, and
    // the parser turns them into one.
    QTest::newRow("escaped backslash") << de << none << D << false << "escaped" << TextArgs{} << "back\\slash";
    QTest::newRow("table after the extra one") << de << none << D << false << "late_key" << TextArgs{} << "spät";
    QTest::newRow("t02") << en << none << D << false << "t02_key" << TextArgs{} << "two";

    // Placeholders.
    QTest::newRow("placeholder filled") << en << none << D << false << "level_n" << TextArgs{{"level", "B1"}} << "Level B1";
    QTest::newRow("placeholder twice") << en << none << D << false << "two_n" << n(7) << "7 and 7";
    QTest::newRow("placeholder without argument stays") << en << none << D << false << "level_n" << TextArgs{} << "Level {level}";
    QTest::newRow("argument without placeholder ignored") << en << none << D << false << "level_n"
                                                         << TextArgs{{"level", "A2"}, {"other", 1}} << "Level A2";
    // An argument that is present with an invalid QVariant counts as an empty text, whereas an
    // argument left out keeps its braces, as in the row "placeholder without argument stays".
    QTest::newRow("absent value gives empty") << en << none << D << false << "level_n" << TextArgs{{"level", QVariant()}} << "Level ";
    // An argument's text is shown as it came (a learner or server name), never filled again.
    QTest::newRow("argument text not read again") << en << none << D << false << "two_args"
                                                  << TextArgs{{"a", "{b}"}, {"b", "x"}} << "{b} x";
    // The value "{n}" is put in for {level}, and although n = 5 is also given, it must stay "{n}".
    // A second pass over the result would turn it into a digit.
    QTest::newRow("name holding a placeholder") << fa << none << D << false << "level_n"
                                                << TextArgs{{"level", "{n}"}, {"n", 5}} << "سطح {n}";
    // The mirror of the case above: filling the arguments one after another in reverse order would
    // turn b's "{a}" into "1".
    QTest::newRow("later argument holding an earlier name") << en << none << D << false << "two_args"
                                                            << TextArgs{{"a", "1"}, {"b", "{a}"}} << "1 {a}";
    // No row has this key, so it is the text. {x} has no argument and stays, the inner {n} of
    // {{n}} becomes 4 with the outer braces kept, and the unclosed "{n" is no placeholder.
    QTest::newRow("unknown name between braces stays") << en << none << D << false << "{x}{{n}}{n"
                                                       << n(4) << "{x}{4}{n";
    QTest::newRow("first of a repeated name") << en << none << D << false << "level_n"
                                              << TextArgs{{"level", "A"}, {"level", "B"}} << "Level A";
    {
        // Ten arguments from outside, each naming the next four times: filled again and again they
        // grew into millions of characters.
        TextArgs chain;
        // a0 holds "{a1}" four times, a1 holds "{a2}" four times, up to a9 with "{a10}". Filled
        // repeatedly, ten rounds would give 4^10 = 1048576 copies of the five characters "{a10}";
        // a single pass stops at four copies of "{a1}".
        for (int i = 0; i < 10; ++i)
            chain.append({QStringLiteral("a%1").arg(i), QStringLiteral("{a%1}").arg(i + 1).repeated(4)});
        QTest::newRow("chained arguments") << en << none << D << false << "{a0}" << chain << "{a1}{a1}{a1}{a1}";
    }

    // Argument digits.
    QTest::newRow("fa number") << fa << none << D << false << "two_n" << n(12) << "۱۲ و ۱۲";
    // Numeric text is converted like a number, digit by digit, and the dot is not replaced by a
    // Persian decimal sign.
    QTest::newRow("fa numeric text keeps dot") << fa << none << D << false << "two_n" << n("3.5") << "۳.۵ و ۳.۵";
    QTest::newRow("fa double") << fa << none << D << false << "two_n" << n(2.25) << "۲.۲۵ و ۲.۲۵";
    // One letter is enough to leave the whole argument alone, so codes and names such as "3a" keep
    // their Latin digits.
    QTest::newRow("fa text with letter kept") << fa << none << D << false << "two_n" << n("3a") << "3a و 3a";
    QTest::newRow("fa Latin-digits switch") << fa << none << D << true << "two_n" << n(12) << "12 و 12";
    QTest::newRow("en never converted") << en << none << D << false << "two_n" << n(12) << "12 and 12";
    QTest::newRow("de never converted") << de << none << D << false << "two_n" << n("3.5") << "3.5 und 3.5";

    // Learned-language variants and name swaps.
    QTest::newRow("variant zh") << en << none << "zh" << false << "fc_word_de" << TextArgs{} << "Chinese word (e.g. 你好)";
    QTest::newRow("variant en, fa") << fa << none << "en" << false << "fc_word_de" << TextArgs{} << "واژه‌ی انگلیسی";
    // Without a fc_word_de__tr row the base row is used and "German" is swapped, but the sample
    // word Haus stays, which is why other languages have variants of their own.
    QTest::newRow("no variant for tr: swapped") << en << none << "tr" << false << "fc_word_de" << TextArgs{} << "Turkish word (e.g. Haus)";
    QTest::newRow("learning de: no swap") << en << none << D << false << "home_hero_pre" << TextArgs{} << "Learn German";
    QTest::newRow("en tr") << en << none << "tr" << false << "home_hero_pre" << TextArgs{} << "Learn Turkish";
    QTest::newRow("en a Turkish") << en << none << "tr" << false << "word_line" << TextArgs{} << "a Turkish word";
    // The article has to change with the name: "a German" becomes "an English", while Turkish and
    // Chinese keep "a".
    QTest::newRow("en an English") << en << none << "en" << false << "word_line" << TextArgs{} << "an English word";
    QTest::newRow("en a Chinese") << en << none << "zh" << false << "word_line" << TextArgs{} << "a Chinese word";
    // Each inflected form keeps its ending and its case, "deutsche" giving "chinesische".
    // Deutschland and deutschsprachig must survive, so matching the bare beginning "Deutsch" would
    // be wrong.
    QTest::newRow("de zh endings") << de << none << "zh" << false << "de_forms" << TextArgs{}
                                   << "Chinesisch, chinesische, Chinesischen, Chinesischem, Chinesischer, Chinesisches, "
                                      "Deutschland, deutschsprachig";
    QTest::newRow("de en") << de << none << "en" << false << "home_hero_pre" << TextArgs{} << "Englisch lernen";
    QTest::newRow("de tr lower case") << de << none << "tr" << false << "word_line" << TextArgs{} << "ein türkisches Wort";
    QTest::newRow("fa en") << fa << none << "en" << false << "home_hero_pre" << TextArgs{} << "انگلیسی یاد بگیر";
    QTest::newRow("fa zh") << fa << none << "zh" << false << "word_line" << TextArgs{} << "یک واژه‌ی چینی";
    QTest::newRow("fa tr") << fa << none << "tr" << false << "home_hero_pre" << TextArgs{} << "ترکی یاد بگیر";
    // These three keys mean German itself, whatever is being learned, so the swap is left out by
    // key and not by wording.
    QTest::newRow("exempt learnlang_") << en << none << "zh" << false << "learnlang_de" << TextArgs{} << "German";
    QTest::newRow("exempt settings_voice") << de << none << "tr" << false << "settings_voice" << TextArgs{} << "Deutsche Stimme";
    QTest::newRow("exempt narrator anywhere") << fa << none << "en" << false << "tts_narrator_hint" << TextArgs{} << "گوینده‌ی آلمانی";

    // Overlays.
    QTest::newRow("zh overlay") << en << "zh" << D << false << "home_hero_pre" << TextArgs{} << "学德语，读德文";
    // Chinese names a language in two ways, 德语 and 德文, and each must turn into its own
    // counterpart. For Chinese, in the next row, both become 中文.
    QTest::newRow("zh overlay, learning en") << en << "zh" << "en" << false << "home_hero_pre" << TextArgs{} << "学英语，读英文";
    QTest::newRow("zh overlay, learning zh") << en << "zh" << "zh" << false << "home_hero_pre" << TextArgs{} << "学中文，读中文";
    QTest::newRow("zh overlay, learning tr") << en << "zh" << "tr" << false << "home_hero_pre" << TextArgs{} << "学土耳其语，读土耳其文";
    // The overlay is searched for the variant key too: learning zh finds its fc_word_de__zh
    // although it has no plain fc_word_de.
    QTest::newRow("zh overlay variant") << en << "zh" << "zh" << false << "fc_word_de" << TextArgs{} << "中文单词";
    QTest::newRow("zh overlay exempt key") << en << "zh" << "en" << false << "settings_voice" << TextArgs{} << "德语语音";
    // The lang is en under an overlay, so the argument's digits are not converted.
    QTest::newRow("zh overlay keeps Latin digits") << en << "zh" << D << false << "level_n" << TextArgs{{"level", 3}} << "3 级";
    QTest::newRow("zh overlay missing key: English") << en << "zh" << D << false << "pet_stage_1" << TextArgs{} << "Egg";
    // The overlay has neither fc_word_de__en nor the base key, so the result is the English slot
    // of the variant row in e9, not a swapped base row.
    QTest::newRow("zh overlay missing, variant: English variant") << en << "zh" << "en" << false << "fc_word_de" << TextArgs{}
                                                                  << "English word (e.g. house)";
    QTest::newRow("ar overlay") << en << "ar" << D << false << "home_hero_pre" << TextArgs{} << "تعلم الألمانية مع المعلم الألماني";
    QTest::newRow("ar overlay, learning zh") << en << "ar" << "zh" << false << "home_hero_pre" << TextArgs{}
                                             << "تعلم الصينية مع المعلم الصيني";
    QTest::newRow("ar overlay, learning tr") << en << "ar" << "tr" << false << "home_hero_pre" << TextArgs{}
                                             << "تعلم التركية مع المعلم التركي";
    // The English text used as a fallback still gets its name swap, just as it would without an
    // overlay.
    QTest::newRow("ar overlay missing key: English swapped") << en << "ar" << "tr" << false << "word_line" << TextArgs{}
                                                             << "a Turkish word";
    QTest::newRow("hi overlay") << en << "hi" << D << false << "home_hero_pre" << TextArgs{} << "जर्मन सीखें";
    QTest::newRow("hi overlay, learning en") << en << "hi" << "en" << false << "home_hero_pre" << TextArgs{} << "अंग्रेज़ी सीखें";
    QTest::newRow("hi overlay missing key") << en << "hi" << D << false << "pet_stage_1" << TextArgs{} << "Egg";
}

void TextLookupTest::lookup()
{
    QFETCH(int, lang);
    QFETCH(QString, overlay);
    QFETCH(QString, learn);
    QFETCH(bool, latin);
    QFETCH(QString, key);
    QFETCH(TextArgs, args);
    QFETCH(QString, expected);

    // Has to come before the setters, since its constructor resets the state. Its destructor also
    // runs when a QCOMPARE below fails and returns early, so nothing leaks into the next row.
    qvtest::TextTablesFixture tables(lookupTables());
    auto &state = UiLanguageState::instance();
    state.setLang(Lang(lang));
    state.setOverlayCode(overlay);
    state.setLearnLangCode(learn);
    state.setLatinDigits(latin);

    // The zero-width non-joiner is taken out of both sides, so Persian texts that differ in
    // nothing but this invisible character compare as equal.
    QCOMPARE(qvtest::withoutZwnj(lookupText(Lang(lang), key, args)), qvtest::withoutZwnj(expected));
    // textFor reads the same state.
    QCOMPARE(textFor(key, args), lookupText(Lang(lang), key, args));
}

void TextLookupTest::miscTextSearchesItsPartFirstWithoutSwapOrVariant()
{
    qvtest::TextTablesFixture tables(lookupTables());
    auto &state = UiLanguageState::instance();
    state.setLearnLangCode(QStringLiteral("tr"));
    const TextArgs n = {{QStringLiteral("n"), 5}};
    // The general lookup swaps the learned language in; the misc lookup keeps the row as written.
    QCOMPARE(lookupText(Lang::en, QStringLiteral("misc_german"), n), QStringLiteral("Turkish 5"));
    QCOMPARE(lookupMiscText(Lang::en, QStringLiteral("misc_german"), n), QStringLiteral("German 5"));
    // Skipping the swap does not skip the digits: the argument 5 still comes out as a Persian
    // digit in fa.
    QCOMPARE(lookupMiscText(Lang::fa, QStringLiteral("misc_german"), n), QStringLiteral("آلمانی ۵"));
    // Not in the misc part: the general lookup, with its swap.
    QCOMPARE(lookupMiscText(Lang::en, QStringLiteral("home_hero_pre")), QStringLiteral("Learn Turkish"));
    // An overlay still comes first.
    state.setOverlayCode(QStringLiteral("zh"));
    // The overlay text is "德语 {n}", and the name in it is swapped for Turkish even here; the rule
    // of keeping the row as written holds for the main tables.
    QCOMPARE(lookupMiscText(Lang::en, QStringLiteral("misc_german"), n), QStringLiteral("土耳其语 5"));
}

void TextLookupTest::laterPartOfExtraTableWinsButEarlierTableWins()
{
    qvtest::TextTablesFixture tables(lookupTables());
    UiLanguageState::instance().setLang(Lang::en);
    // The e1 wording has no {name}, so the name can appear in the result only if the e9 row was
    // taken.
    QCOMPARE(textFor(QStringLiteral("match_waiting_for_you"), {{QStringLiteral("name"), QStringLiteral("Sara")}}),
        QStringLiteral("Sara is waiting for you"));
    QCOMPARE(textFor(QStringLiteral("shared_key")), QStringLiteral("t01 en"));
    // This key is in the built-in table alone. The null check comes first, as a missing row would
    // otherwise be dereferenced on the next line.
    const TextRow *row = findTextEntry(QStringLiteral("wf_pos_noun"));
    QVERIFY(row);
    QCOMPARE(row->de, QStringLiteral("Nomen"));
    QVERIFY(!findTextEntry(QStringLiteral("absent")));
    // The entry search stays within the misc part and gives null for a t01 key; it is
    // lookupMiscText() that falls back to the general lookup.
    QVERIFY(!findMiscTextEntry(QStringLiteral("home_hero_pre")));
}

// The texts stand in the order fa, en, de. A German text that is missing or empty gives way to the
// English one, then to the first in the list, and an empty list gives an empty string instead of
// an index error.
void TextLookupTest::pickByUiLanguage_data()
{
    QTest::addColumn<int>("lang");
    QTest::addColumn<QString>("overlay");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("expected");
    const QStringList three = {QStringLiteral("فا"), QStringLiteral("en"), QStringLiteral("de")};
    QTest::newRow("fa") << 0 << QString() << three << "فا";
    QTest::newRow("en") << 1 << QString() << three << "en";
    QTest::newRow("de") << 2 << QString() << three << "de";
    QTest::newRow("overlay uses English") << 1 << "zh" << three << "en";
    QTest::newRow("de, two strings: English") << 2 << QString() << QStringList{"فا", "en"} << "en";
    QTest::newRow("de, empty German: English") << 2 << QString() << QStringList{"فا", "en", ""} << "en";
    QTest::newRow("de, one string: the first") << 2 << QString() << QStringList{"only"} << "only";
    QTest::newRow("fa, empty Persian, one string") << 0 << QString() << QStringList{""} << "";
    QTest::newRow("empty list") << 1 << QString() << QStringList{} << "";
}

void TextLookupTest::pickByUiLanguage()
{
    QFETCH(int, lang);
    QFETCH(QString, overlay);
    QFETCH(QStringList, texts);
    QFETCH(QString, expected);
    // Needed here as well as at the end, because a failing QCOMPARE returns before the last line
    // is reached.
    UiLanguageState::instance().resetForTest();
    UiLanguageState::instance().setLang(Lang(lang));
    UiLanguageState::instance().setOverlayCode(overlay);
    // The leading :: is required: inside this class the plain name means the test slot, which
    // takes no arguments.
    QCOMPARE(::pickByUiLanguage(texts), expected);
    UiLanguageState::instance().resetForTest();
}

// Checks through lookupText() that the built-in rows can be reached with the real tables in place,
// in all three languages.
void TextLookupTest::builtinRowsAreTheExtraTablesTail()
{
    // The compiled-in data, whatever the other tables hold.
    texttables::setSourceForTest({});
    UiLanguageState::instance().resetForTest();
    QCOMPARE(lookupText(Lang::en, QStringLiteral("wf_form_hint")),
        QStringLiteral("This is an inflected form; its base word is shown below."));
    QCOMPARE(lookupText(Lang::de, QStringLiteral("ex_hint2")),
        QStringLiteral("Tippe auf ein Wort, um Bedeutung und Beispiele zu sehen - und füge es bei Bedarf deinen "
                       "Karteikarten hinzu."));
    QCOMPARE(qvtest::withoutZwnj(lookupText(Lang::fa, QStringLiteral("wf_irregular"))), QStringLiteral("بیقاعده"));
    QCOMPARE(lookupText(Lang::fa, QStringLiteral("wf_konj2")), QStringLiteral("وجه التزامی ۲ (Konjunktiv II)"));
}

QV_TEST(TextLookupTest)
#include "text_lookup_test.moc"
