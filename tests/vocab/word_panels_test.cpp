/*
 * Checks the widgets that explain a looked-up word: the part-of-speech badge, the panel of verb
 * forms, the note that leads from a form back to its base word, and the Chinese character sheet.
 * Each widget is built directly from small hand-written data and read back through its accessors
 * or its label texts, with no server involved. Expected texts come from textFor, so the tests that
 * compare them first set the interface language to English. Widgets with nothing to show are
 * expected to take up no space.
 */
#include "lookup_fixture.h"
#include "support/qv_test.h"
#include "ui/texts/text_lookup.h"
#include "ui/learning/word_views/word_panels.h"

#include <QLabel>

using namespace lookuptest;

namespace {

// Text that is not valid JSON yields an empty object without any error, so a typing slip in a row
// shows up only as missing tenses.
QJsonObject wpConj(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// The search goes through all levels below the widget and includes hidden labels, so texts inside
// a closed panel are found as well.
QStringList wpLabels(const QWidget *w)
{
    QStringList out;
    for (const QLabel *l : w->findChildren<QLabel *>())
        out << l->text();
    return out;
}

// Six forms are what a tense needs to be shown, one per person. It fills the %1 places in the rows
// below.
const char *const wpSix = R"(["a1","a2","a3","a4","a5","a6"])";

} // namespace

class WordPanelsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void posBadge_data();
    void posBadge();
    void formsPanelTenses_data();
    void formsPanelTenses();
    void formsPanelHighlightsOnlyItsTense();
    void formNoteLines_data();
    void formNoteLines();
    void chineseSheetCharacters_data();
    void chineseSheetCharacters();
};

void WordPanelsTest::posBadge_data()
{
    QTest::addColumn<QString>("pos");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("noun") << "noun"
                          << "wf_pos_noun" << QColor(0x60A5FA);
    QTest::newRow("verb") << "verb"
                          << "wf_pos_verb" << QColor(0xF472B6);
    QTest::newRow("adverb") << "adverb"
                            << "wf_pos_adverb" << QColor(0x58CC02);
    QTest::newRow("particle") << "particle"
                              << "wf_pos_particle" << QColor(0x94A3B8);
    // A kind without its own colour gets the grey one, and its text key is still built from the
    // kind: gerund becomes wf_pos_gerund.
    QTest::newRow("unknown kind") << "gerund"
                                  << "wf_pos_gerund" << QColor(0x8A8A9A);
}

void WordPanelsTest::posBadge()
{
    QFETCH(QString, pos);
    QFETCH(QString, key);
    QFETCH(QColor, colour);
    setUiLanguageCode(QStringLiteral("en"));
    PosBadge badge(pos);
    QCOMPARE(badge.text(), textFor(key));
    QCOMPARE(badge.colour(), colour);
    QVERIFY(!badge.sizeHint().isEmpty());
    // An empty kind gives a badge of size 0 by 0, so it leaves no gap in a layout.
    QCOMPARE(PosBadge(QString()).sizeHint(), QSize(0, 0));
}

void WordPanelsTest::formsPanelTenses_data()
{
    QTest::addColumn<QString>("conj");
    QTest::addColumn<QStringList>("tenses");
    QTest::addColumn<QString>("regularity");
    const QString six = QString::fromUtf8(wpSix);
    // Of the four entries, present has 5 forms and futur1 has 7, so both drop out. The imperative
    // is not bound by the six-form rule and stays, listed after the tenses.
    QTest::newRow("five and seven forms are left out")
        << QStringLiteral(R"({"present":["a","b","c","d","e"],"praeteritum":%1,"futur1":["a","b","c","d","e","f","g"],)"
                          R"("strong":true,"imperativ":{"du":"geh","ihr":"geht","Sie":"gehen Sie"}})")
               .arg(six)
        << QStringList { "praeteritum", "imperativ" } << "wf_irregular";
    // Only a JSON true makes a verb irregular; the text "true" does not. An empty du form removes
    // the whole imperative, even with ihr and Sie filled in.
    QTest::newRow("strong as text is regular; empty du, no imperative")
        << QStringLiteral(R"({"present":%1,"strong":"true","imperativ":{"du":"","ihr":"macht","Sie":"machen Sie"}})")
               .arg(six)
        << QStringList { "present" } << "wf_regular";
    // The keys are written out of order on purpose for the check: the panel's own order decides,
    // not the order of the data.
    QTest::newRow("all seven tenses in order")
        << QStringLiteral(R"({"konjunktiv2":%1,"present":%1,"futur1":%1,"konjunktiv1":%1,"perfekt":%1,)"
                          R"("plusquamperfekt":%1,"praeteritum":%1})")
               .arg(six)
        << QStringList { "present", "praeteritum", "perfekt", "plusquamperfekt", "futur1", "konjunktiv1",
               "konjunktiv2" }
        << "wf_regular";
}

void WordPanelsTest::formsPanelTenses()
{
    QFETCH(QString, conj);
    QFETCH(QStringList, tenses);
    QFETCH(QString, regularity);
    setUiLanguageCode(QStringLiteral("en"));
    WordFormsPanel panel(wpConj(conj.toUtf8().constData()));
    QCOMPARE(panel.shownTenses(), tenses);
    QVERIFY(!panel.isOpen());
    QVERIFY(wpLabels(&panel).contains(textFor(regularity)));
    // The panel adds the exclamation mark itself, as the data holds only "gehen Sie".
    if (tenses.contains(QStringLiteral("imperativ")))
        QVERIFY(wpLabels(&panel).contains(QStringLiteral("gehen Sie!")));
}

// The form "ginge" occurs in two tenses, but the match names konjunktiv2. Its rows 1 and 3, for
// ich and er/sie/es, are marked, hence the same entry twice; the equal forms under praeteritum
// stay unmarked.
void WordPanelsTest::formsPanelHighlightsOnlyItsTense()
{
    const QJsonObject conj = wpConj(R"({"praeteritum":["ginge","x","ginge","y","z","w"],)"
                                    R"("konjunktiv2":["ginge","gingest","ginge","gingen","ginget","gingen"],)"
                                    R"("present":["gehe","","geht","gehen","geht","gehen"]})");
    WordFormsPanel panel(conj, { FormMatch { "konjunktiv2", "ginge", { "ich", "er/sie/es" } } });
    QCOMPARE(panel.highlightedRows(), (QStringList { "konjunktiv2|ginge", "konjunktiv2|ginge" }));
    // An empty form reads as a dash.
    QVERIFY(wpLabels(panel.findChild<QWidget *>(QStringLiteral("tense_present"))).contains(QStringLiteral("—")));
}

void WordPanelsTest::formNoteLines_data()
{
    QTest::addColumn<QString>("tense");
    QTest::addColumn<QStringList>("persons");
    QTest::addColumn<QString>("tenseKey");
    QTest::newRow("plural") << "plural" << QStringList {} << "wf_plural";
    QTest::newRow("unknown tense reads as the present") << "gerundium" << QStringList {} << "wf_present";
    QTest::newRow("with persons") << "praeteritum" << QStringList { "ich", "er/sie/es" } << "wf_praeteritum";
}

void WordPanelsTest::formNoteLines()
{
    QFETCH(QString, tense);
    QFETCH(QStringList, persons);
    QFETCH(QString, tenseKey);
    setUiLanguageCode(QStringLiteral("en"));
    WordFormNote note({ FormMatch { tense, "Häuser", persons } }, QStringLiteral("Haus"));
    QCOMPARE(note.lineTexts().size(), 1);
    QString line = note.lineTexts().first();
    // U+2068 and U+2069 are invisible marks that isolate text direction. They are taken out so
    // that the line can be compared with plain text.
    line.remove(QChar(0x2068));
    line.remove(QChar(0x2069));
    // With persons the part before the tense reads "ich, er/sie/es · " and the tense name follows;
    // without them the tense name stands alone.
    const QString who = persons.isEmpty() ? textFor(tenseKey) : persons.join(", ") + " · " + textFor(tenseKey);
    QCOMPARE(
        line, QStringLiteral("Häuser = ") + who + QLatin1Char(' ') + textFor("wf_form_of") + QStringLiteral(" Haus"));
    QVERIFY(wpLabels(&note).contains(textFor("wf_form_hint")));
    // No matches means no note: the maximum size of 0 keeps it from taking room.
    QCOMPARE(WordFormNote({}, QStringLiteral("Haus")).maximumSize(), QSize(0, 0));
}

void WordPanelsTest::chineseSheetCharacters_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("characters");
    QTest::newRow("ten characters give eight") << "一二三四五六七八九十"
                                               << "一二三四五六七八";
    QTest::newRow("only the Han characters") << "A你b好1"
                                             << "你好";
    QTest::newRow("none") << "abc"
                          << "";
}

void WordPanelsTest::chineseSheetCharacters()
{
    QFETCH(QString, word);
    QFETCH(QString, characters);
    // Other characters are dropped and at most eight Han characters are kept, in their order:
    // "A你b好1" gives two. The sheet built below must report the same result as the static function.
    QCOMPARE(ChineseWordSheet::padCharacters(word), characters);
    ChineseWordSheet sheet(word, QStringLiteral("nǐ hǎo"), QString());
    QCOMPARE(sheet.characters(), characters);
    QVERIFY(!sheet.findChild<QLabel *>(QStringLiteral("sheetMeaning"))); // an empty meaning is left out
}

QV_TEST(WordPanelsTest)
#include "word_panels_test.moc"
