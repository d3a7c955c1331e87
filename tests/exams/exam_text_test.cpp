/*
 * Checks the texts of the exam screens in Persian, English, German and an overlay language, along
 * with two helpers that read localized fields and dates from server records. Some tests read the
 * text tables the program is set up with, while lookupRules replaces them with small tables of its
 * own to isolate single rules. The interface language is shared global state that examText reads,
 * so a test sets it before the lookup and cleanup puts it back. The field helper takes its
 * language as an argument and does not need that state.
 */
#include "ui/values/exam_text.h"
#include "ui/values/localized_field.h"
#include "support/qv_test.h"
#include "ui/text_fixture.h"
#include "ui/texts/text_lookup.h"
#include "ui/texts/text_tables.h"
#include "ui/ui_language.h"

#include <QJsonDocument>
#include <QJsonObject>

using qvtest::withoutZwnj;

namespace {

// Builds a table in the tab-separated form that the fixture takes, one line per row with the key
// first. Nothing is escaped, so a cell may not contain a tab or a line break.
QString examTsv(std::initializer_list<QStringList> rows)
{
    QString out;
    for (const QStringList &r : rows)
        out += r.join(QLatin1Char('\t')) + QLatin1Char('\n');
    return out;
}

void useUiLanguage(const QString &code)
{
    setUiLanguageCode(code);
}

} // namespace

// The rules checked here fall into two groups: which table and language slot supplies a text, and
// which field of a record is used when the wanted one is blank or not a text.
class ExamTextTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after each data row, also after a failed one, so a language set by one
    // row does not leak into the next.
    void cleanup() { useUiLanguage(QStringLiteral("fa")); }
    void everyKeyResolves_data();
    void everyKeyResolves();
    void quotedRows_data();
    void quotedRows();
    void lookupRules_data();
    void lookupRules();
    void localizedFieldOrder_data();
    void localizedFieldOrder();
    void datePartCuts_data();
    void datePartCuts();
};

void ExamTextTest::everyKeyResolves_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("lang");
    // Crosses the full key list with the three languages. The row name holds both, so a failure
    // tells which translation is concerned.
    for (const QString &key : examTextKeys())
        for (const char *lang : { "fa", "en", "de" })
            QTest::addRow("%s %s", qPrintable(key), lang) << key << QString::fromLatin1(lang);
}

void ExamTextTest::everyKeyResolves()
{
    QFETCH(QString, key);
    QFETCH(QString, lang);
    useUiLanguage(lang);
    const QString text = examText(key);
    // An unknown key comes back as itself, so a text equal to its key means that the lookup found
    // nothing.
    QVERIFY2(!text.trimmed().isEmpty() && text != key, qPrintable(key));
    const TextRow *row = findTextEntry(key);
    QVERIFY(row);
    const QString &slot = row->slot(*langFromName(lang));
    // An empty slot is allowed as long as English fills in for it. The text is compared with the
    // row itself, so adding a translation to the table needs no change here.
    QCOMPARE(text, slot.isEmpty() ? row->en : slot);
}

// These rows pin the exact wording, so a change to one of these texts in the table has to be
// repeated here. The Persian column is written without zero-width non-joiners, which the test
// strips from the real text before comparing.
void ExamTextTest::quotedRows_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("fa");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("de");
    QTest::newRow("hub title") << "exam_hub_title"
                               << "آزمونها"
                               << "Exams"
                               << "Prüfungen";
    QTest::newRow("hub sub") << "exam_hub_sub"
                             << "شبیهساز آزمونهای رسمی آلمانی و تمرین مهارتها"
                             << "Mock exams and skill practice for the official German tests"
                             << "Probeprüfungen und Training der Fertigkeiten für die offiziellen Deutschtests";
    // The German text is split over two adjacent literals that the compiler joins; the space at
    // the end of the first one is part of the sentence.
    QTest::newRow("hub offline")
        << "exam_hub_offline"
        << "آزمونها به اینترنت نیاز دارند. در حالت آفلاین فقط آخرین دادههای ذخیرهشده نمایش داده میشود."
        << "Exams need an internet connection. Offline, only your last saved data is shown."
        << "Prüfungen brauchen eine Internetverbindung. Offline werden nur deine zuletzt gespeicherten Daten "
           "angezeigt.";
    QTest::newRow("families") << "exam_hub_families"
                              << "مجموعه آزمونهای کامل"
                              << "Full exam sets"
                              << "Komplette Prüfungssätze";
    QTest::newRow("skills") << "exam_hub_skills"
                            << "تمرین مهارتها"
                            << "Practice by skill"
                            << "Training nach Fertigkeit";
    QTest::newRow("more") << "exam_hub_more"
                          << "بیشتر"
                          << "More"
                          << "Mehr";
    QTest::newRow("osd") << "exam_family_osd"
                         << "آزمون ÖSD"
                         << "ÖSD exam"
                         << "ÖSD-Prüfung";
    QTest::newRow("osd sub") << "exam_family_osd_sub"
                             << "آزمونهای کامل به سبک ÖSD برای سطحهای A1 تا C1"
                             << "Full ÖSD-style exams for levels A1 to C1"
                             << "Komplette Prüfungen im ÖSD-Stil für die Niveaus A1 bis C1";
    QTest::newRow("netzwerk") << "exam_family_netzwerk_a1"
                              << "Netzwerk neu A1"
                              << "Netzwerk neu A1"
                              << "Netzwerk neu A1";
    QTest::newRow("netzwerk sub") << "exam_family_netzwerk_sub"
                                  << "آزمونهای همراه کتاب Netzwerk neu برای سطح A1"
                                  << "Exams accompanying the Netzwerk neu coursebook, level A1"
                                  << "Prüfungen zum Lehrwerk Netzwerk neu, Niveau A1";
    QTest::newRow("lesen title") << "exam_lesen_title"
                                 << "خواندن (Lesen)"
                                 << "Reading (Lesen)"
                                 << "Lesen";
    QTest::newRow("lesen hub") << "exam_lesen_hub"
                               << "متنها و سؤالات درک مطلب"
                               << "Texts and comprehension questions"
                               << "Texte und Verständnisaufgaben";
}

// One key is looked up in three languages in a row, which also shows that a language change takes
// effect at once and no earlier text is held on to.
void ExamTextTest::quotedRows()
{
    QFETCH(QString, key);
    QFETCH(QString, fa);
    QFETCH(QString, en);
    QFETCH(QString, de);
    useUiLanguage(QStringLiteral("fa"));
    // Only the Persian text is normalized. English and German must match character for character.
    QCOMPARE(withoutZwnj(examText(key)), fa);
    useUiLanguage(QStringLiteral("en"));
    QCOMPARE(examText(key), en);
    useUiLanguage(QStringLiteral("de"));
    QCOMPARE(examText(key), de);
}

void ExamTextTest::lookupRules_data()
{
    // The two languages are separate settings: lang is that of the interface, learn is the one
    // being studied.
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("learn");
    QTest::addColumn<QString>("key");
    // Null: whatever textFor gives for the key.
    QTest::addColumn<QString>("expected");
    // This expected text does contain the zero-width non-joiner. It is compared without stripping,
    // so the character has to come through the lookup unchanged.
    QTest::newRow("persian slot") << "fa"
                                  << "de"
                                  << "exam_hub_title"
                                  << "آزمون‌ها";
    QTest::newRow("german slot") << "de"
                                 << "de"
                                 << "exam_hub_title"
                                 << "Prüfungen";
    // The same key exists in both tables, and the overlay text is the one returned.
    QTest::newRow("overlay wins over the exam row") << "zh"
                                                    << "de"
                                                    << "exam_hub_title"
                                                    << "考试";
    // The overlay has just one row, so this key falls back to the exam row and there to English.
    QTest::newRow("overlay without the key reads English") << "zh"
                                                           << "de"
                                                           << "exam_done"
                                                           << "Done";
    QTest::newRow("empty slot gives English") << "fa"
                                              << "de"
                                              << "exam_done"
                                              << "Done";
    // An empty literal gives an empty QString that is not null, so this row really expects an
    // empty text. The key is known, and therefore its name is not shown in place of the missing
    // text.
    QTest::newRow("all slots empty") << "de"
                                     << "de"
                                     << "exam_in_progress"
                                     << "";
    // The learned language is Turkish, yet the word German stays. Exam texts speak of German exams
    // whatever is being studied.
    QTest::newRow("no learned-language swap") << "en"
                                              << "tr"
                                              << "exam_hub_more"
                                              << "More German exams";
    // The lookup does not fill in {n}; that is left to the caller.
    QTest::newRow("placeholders stay") << "en"
                                       << "de"
                                       << "exam_vocab_hub"
                                       << "{n} words";
    // The default-constructed QString is null, which selects the comparison with textFor in the
    // test. This key lies in the same table as the exam rows but is treated as an ordinary text.
    QTest::newRow("other key as textFor") << "en"
                                          << "tr"
                                          << "plain_german" << QString();
    QTest::newRow("unknown key") << "en"
                                 << "de"
                                 << "exam_nowhere"
                                 << "exam_nowhere";
}

void ExamTextTest::lookupRules()
{
    QFETCH(QString, lang);
    QFETCH(QString, learn);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    // Columns are key, Persian, English and German. The overlay table further down has only a key
    // and one text.
    QHash<QString, QString> tables;
    tables[QStringLiteral("e3")] = examTsv({
        { "exam_hub_title", "آزمون‌ها", "Exams", "Prüfungen" },
        { "exam_done", "", "Done", "" },
        { "exam_in_progress", "", "", "" },
        { "exam_hub_more", "آزمون‌های آلمانی", "More German exams", "Mehr" },
        { "exam_vocab_hub", "{n} واژه", "{n} words", "{n} Wörter" },
        { "plain_german", "آلمانی", "German words", "Deutsch" },
    });
    tables[QStringLiteral("overlay_zh")] = examTsv({ { "exam_hub_title", "考试" } });
    // Has to be in place before the lookups and stay alive through them, so it is a named local
    // that lasts to the end of the function.
    qvtest::TextTablesFixture fixture(tables);
    UiLanguageState::instance().setLearnLangCode(learn);
    useUiLanguage(lang);
    const QString got = examText(key);
    // isNull and not isEmpty, because the row with empty slots expects an empty text and must go
    // to the other branch.
    if (expected.isNull()) {
        QCOMPARE(got, textFor(key));
        // Equality with textFor alone would also hold if neither replaced anything. With Turkish
        // as the learned language the plain table text must not come back.
        QVERIFY(got != QLatin1String("German words")); // the other tables' swap applies
    } else {
        QCOMPARE(got, expected);
    }
}

void ExamTextTest::localizedFieldOrder_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("expected");
    // The Persian title holds only spaces and so counts as missing. In Persian the next choice is
    // German, before English, which gives Brief; in English the same record gives Letter.
    const QByteArray letter = R"({"title_fa": "  ", "title_de": "Brief", "title_en": "Letter"})";
    QTest::newRow("blank Persian, fa") << letter << "fa"
                                       << "title"
                                       << "Brief";
    QTest::newRow("blank Persian, en") << letter << "en"
                                       << "title"
                                       << "Letter";
    QTest::newRow("de first") << letter << "de"
                              << "title"
                              << "Brief";
    // A language without a field of its own starts with English, not with German.
    QTest::newRow("overlay reads en first") << letter << "zh"
                                            << "title"
                                            << "Letter";
    // The number 5 is passed over and not turned into text. There is no German title either, so
    // the Persian one is used.
    QTest::newRow("numeric en skipped") << QByteArray(R"({"title_en": 5, "title_fa": "نامه"})") << "en"
                                        << "title"
                                        << "نامه";
    // Trimming serves only to decide whether a value is blank. The value itself is returned with
    // its spaces.
    QTest::newRow("untrimmed") << QByteArray(R"({"title_fa": " نامه "})") << "fa"
                               << "title"
                               << " نامه ";
    // Null, a list and a number are all passed over, and the result is an empty text.
    QTest::newRow("none is a text") << QByteArray(R"({"title_en": null, "title_de": [1], "title_fa": 3})") << "fa"
                                    << "title"
                                    << "";
    // The base name picks the group of fields: title_de is present but may not stand in for a
    // missing English description.
    QTest::newRow("description") << QByteArray(R"({"description_de": "Text", "title_de": "T"})") << "en"
                                 << "description"
                                 << "Text";
}

// The language is passed in directly, so this test leaves the global interface language alone.
void ExamTextTest::localizedFieldOrder()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, lang);
    QFETCH(QString, base);
    QFETCH(QString, expected);
    QCOMPARE(localizedField(QJsonDocument::fromJson(record).object(), lang, base), expected);
}

// A time stamp loses its time, and a plain date stays whole. Text shorter than a date, such as the
// five characters of Mai24, is returned as it is and not rejected. Null and absent values both
// give an empty text.
void ExamTextTest::datePartCuts_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("time stamp") << QJsonValue(QStringLiteral("2024-05-01 12:30:00")) << "2024-05-01";
    QTest::newRow("date") << QJsonValue(QStringLiteral("2024-05-01")) << "2024-05-01";
    QTest::newRow("short word") << QJsonValue(QStringLiteral("Mai24")) << "Mai24";
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "";
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << "";
}

void ExamTextTest::datePartCuts()
{
    QFETCH(QJsonValue, value);
    QFETCH(QString, expected);
    QCOMPARE(datePart(value), expected);
}

QV_TEST(ExamTextTest)
#include "exam_text_test.moc"
