/*
 * Checks how stored vocab rows, server cards and idiom JSON turn into VocabWord values, and how
 * typed text finds words by headword, translation, plural or conjugated form. The helpers write
 * rows through the LocalDb singleton and the tests read them back through ContentRepository, so a
 * test that touches the database creates its OpenDb before calling either. Table-driven tests come
 * in pairs, with the _data slot filling rows that its partner fetches by column name. The last two
 * index tests also wait until an index matches the current database path and change stamp, and
 * expect the same answers with and without that wait.
 */
#include "db/inflected_form_index.h"
#include "db_fixture.h"
#include "support/qv_test.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace dbtest;

namespace {

// One vocab row with the given columns (the others NULL); returns it read back as a word.
VocabWord vwRowWord(const QVariantMap &columns)
{
    // Names and values grow in step, so position n in one belongs to position n in the other. The
    // id goes first, with 1 as its default, which lets the read-back query use values.first().
    QStringList names { QStringLiteral("id") };
    QVariantList values { columns.value(QStringLiteral("id"), 1) };
    for (auto it = columns.begin(); it != columns.end(); ++it) {
        // The id is already in both lists; adding it again would name the column twice in the
        // INSERT.
        if (it.key() == QLatin1String("id"))
            continue;
        names << it.key();
        values << it.value();
    }
    // One placeholder per column: three names give "?,?,?". Column names cannot be bound in SQL,
    // so they are spliced into the text, while the values are bound.
    const QString marks = QStringList(QList<QString>(names.size(), QStringLiteral("?"))).join(QLatin1Char(','));
    LocalDb::instance().execute(
        QStringLiteral("INSERT INTO vocab (%1) VALUES (%2)").arg(names.join(QLatin1Char(',')), marks), values);
    // The constant 0 AS strength gives the row a strength field, so a word read through this
    // helper reports strength 0 whatever columns the caller passes.
    const auto rows = LocalDb::instance().select(
        QStringLiteral("SELECT v.*, 0 AS strength FROM vocab v WHERE id = ?"), { values.first() });
    return ContentRepository::vocabDetails(rows.value(0));
}

QJsonObject vwObject(const char *json)
{
    // Text that does not parse gives a null document, whose object() is empty. A typo in a test's
    // JSON therefore shows up as missing fields, not as a parse error.
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

void vwVocab(qint64 id, const QString &word, const QVariant &trFa = QVariant(), const QVariant &trEn = QVariant(),
    const QVariant &conj = QVariant(), const QVariant &plural = QVariant())
{
    // An argument left out is an invalid QVariant and is bound as NULL, which is different from
    // passing an empty text. The level is A1 for each word added this way.
    LocalDb::instance().execute(
        QStringLiteral(
            "INSERT INTO vocab (id, level, word_de, tr_fa, tr_en, conj, plural) VALUES (?, 'A1', ?, ?, ?, ?, ?)"),
        { id, word, trFa, trEn, conj, plural });
}

QStringList vwWords(const QList<VocabWord> &words)
{
    // The order of the hits is kept, so comparing the result with an expected list checks the
    // ranking as well as the content.
    QStringList out;
    for (const VocabWord &w : words)
        out << w.wordDe;
    return out;
}

// A verb's forms as the packs store them.
QString vwVerbConj(const QString &infinitive, const QStringList &present, const QStringList &praeteritum,
    const QStringList &perfekt = {}, const QString &partizip2 = {}, const QStringList &konj2 = {})
{
    // The position in a list stands for the person: 0 ich, 1 du, 2 er/sie/es, 3 wir, 4 ihr, 5
    // sie/Sie. A shorter list just leaves the later persons without a form; { "ging aus" } fills
    // ich alone.
    QJsonObject c { { "infinitive", infinitive }, { "present", QJsonArray::fromStringList(present) },
        { "praeteritum", QJsonArray::fromStringList(praeteritum) } };
    // An empty optional argument leaves its key out of the object altogether instead of storing an
    // empty list.
    if (!perfekt.isEmpty())
        c.insert(QStringLiteral("perfekt"), QJsonArray::fromStringList(perfekt));
    if (!partizip2.isEmpty())
        c.insert(QStringLiteral("partizip2"), partizip2);
    if (!konj2.isEmpty())
        c.insert(QStringLiteral("konjunktiv2"), QJsonArray::fromStringList(konj2));
    // The conj column holds text, so the object is written out as compact JSON.
    return QString::fromUtf8(QJsonDocument(c).toJson(QJsonDocument::Compact));
}

// "geht" stands at 2 and 4 and "gehen" at 3 and 5; one form can belong to several persons, and a
// lookup reports them together.
const QStringList vwGehenPresent { "gehe", "gehst", "geht", "gehen", "geht", "gehen" };
// "ging" at 0 and 2 is what makes the lookups below expect ich and er/sie/es for it.
const QStringList vwGehenPast { "ging", "gingst", "ging", "gingen", "gingt", "gingen" };

} // namespace

// Covers building a VocabWord from each of its sources and the small methods on it. Qt Test runs
// each private slot as a test, except that a slot named with the suffix _data is called first to
// fill the table for the slot without it.
class VocabWordTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void vocabRowFieldByField();
    void personalRowFieldByField();
    void storedExamples_data();
    void storedExamples();
    void textLists_data();
    void textLists();
    void conjugation_data();
    void conjugation();
    void meaningFor_data();
    void meaningFor();
    void displayWord();
    void serverCard();
    void idiom();
    void formMatchFromJson();
};

// Sets most columns of one vocab row and leaves out level and expl_de on purpose, to show which
// absent columns get a default and which stay absent.
void VocabWordTest::vocabRowFieldByField()
{
    OpenDb env;
    const VocabWord w = vwRowWord({ { "id", 7 }, { "word_de", "Haus" }, { "article", "das" }, { "plural", "Häuser" },
        { "tr_fa", "خانه" }, { "tr_en", "" }, { "ex_de", "Das Haus ist alt." }, { "ex_fa", "خانه قدیمی است." },
        { "ex_en", "The house is old." }, { "pron", "haʊ̯s" },
        { "examples", "[[\"Ein Haus.\",\"یک خانه.\",\"A house.\"]]" }, { "syn", "[\"Gebäude\"]" }, { "ant", "[]" },
        { "pos", "noun" }, { "conj", "{\"strong\":true}" } });
    QCOMPARE(w.id, 7);
    // No level was given, yet the word has one: a vocab row without a level reads as A1. A
    // personal row does not get this default.
    QCOMPARE(w.level, QStringLiteral("A1")); // none
    QCOMPARE(w.wordDe, QStringLiteral("Haus"));
    QCOMPARE(w.article, QStringLiteral("das"));
    QCOMPARE(w.plural, QStringLiteral("Häuser"));
    QCOMPARE(w.trFa, std::optional<QString>(QStringLiteral("خانه")));
    // Qt treats a null and an empty QString as equal, so this line proves that the optional holds
    // a value, not which kind of empty text is in it.
    QCOMPARE(w.trEn, std::optional<QString>(QString())); // empty stays empty
    QVERIFY(!w.explDe.has_value()); // none stays none
    QCOMPARE(w.exDe, QStringLiteral("Das Haus ist alt."));
    QCOMPARE(w.exFa, QStringLiteral("خانه قدیمی است."));
    QCOMPARE(w.exEn, QStringLiteral("The house is old."));
    // The vocab row supplies nothing for ourFa; the personal row and the server card below do.
    QVERIFY(w.ourFa.isNull());
    QCOMPARE(w.pron, QStringLiteral("haʊ̯s"));
    QCOMPARE(w.examples, (QList<QStringList> { { "Ein Haus.", "یک خانه.", "A house." } }));
    QCOMPARE(w.synonyms, QStringList { "Gebäude" });
    QVERIFY(w.antonyms.isEmpty());
    QCOMPARE(w.pos, QStringLiteral("noun"));
    QVERIFY(w.conj.has_value());
    QCOMPARE(w.conj->value(QStringLiteral("strong")), QJsonValue(true));
    QVERIFY(!w.personal);
    QVERIFY(w.clipUrl.isNull());
    QCOMPARE(w.strength, 0);
    // No learning progress was stored, so these are the starting values: interval 0, ease 2.5, no
    // repetitions.
    QCOMPARE(w.intervalDays, 0);
    QCOMPARE(w.ease, 2.5);
    QCOMPARE(w.reps, 0);

    // A row without a headword still has one: the empty text.
    const VocabWord bare = vwRowWord({ { "id", 8 }, { "level", "B2" } });
    QCOMPARE(bare.level, QStringLiteral("B2"));
    // isNull() is checked on its own because comparing with an empty text would also pass for a
    // null string.
    QVERIFY(!bare.wordDe.isNull());
    QVERIFY(bare.wordDe.isEmpty());
    // Unlike the headword, a missing article stays null.
    QVERIFY(bare.article.isNull());
    QVERIFY(bare.examples.isEmpty()); // NULL reads as []
    QVERIFY(!bare.conj);
}

// The same field check for a word the learner added. It goes through personalVocab(), which
// returns each word paired with its due date.
void VocabWordTest::personalRowFieldByField()
{
    OpenDb env;
    // Inserted by hand because vwRowWord() writes only to vocab. The row mixes an empty tr_fa, a
    // NULL level and columns that are not mentioned, so each kind of missing value is covered.
    LocalDb::instance().execute(
        QStringLiteral("INSERT INTO personal_vocab (id, word_de, article, plural, tr_fa, ex_de, ex_fa, our_fa, level, "
                       "strength, due_at, reviewed, interval_days, ease, reps, examples) VALUES (3, 'Tisch', 'der', "
                       "'Tische', '', 'Der Tisch.', 'میز.', 'میز', NULL, 2, '2026-03-01', 1, 4, 2.2, 3, "
                       "'[[\"Ein Tisch.\", null]]')"));
    const auto list = ContentRepository::instance().personalVocab(QStringLiteral("all"));
    QCOMPARE(list.size(), 1);
    const VocabWord &w = list.first().first;
    QCOMPARE(w.id, 3);
    // A NULL level stays empty here, where a vocab row would have become A1.
    QCOMPARE(w.level, QString());
    QCOMPARE(w.wordDe, QStringLiteral("Tisch"));
    QCOMPARE(w.article, QStringLiteral("der"));
    QCOMPARE(w.plural, QStringLiteral("Tische"));
    // The stored empty text is a present translation, while tr_en and expl_de, never set, have no
    // value at all.
    QCOMPARE(w.trFa, std::optional<QString>(QString()));
    QVERIFY(!w.trEn && !w.explDe);
    QCOMPARE(w.exDe, QStringLiteral("Der Tisch."));
    QCOMPARE(w.ourFa, QStringLiteral("میز"));
    QVERIFY(w.pos.isNull() && !w.conj && w.synonyms.isEmpty());
    QCOMPARE(w.examples.size(), 1);
    // The inner list keeps the length it was stored with: two entries, not padded to three for the
    // missing English.
    QCOMPARE(w.examples.first().size(), 2);
    // A JSON null becomes a null string, so a missing translation can still be told from an empty
    // one.
    QVERIFY(w.examples.first().at(1).isNull());
    QVERIFY(w.personal);
    QCOMPARE(w.strength, 2);
    QCOMPARE(w.intervalDays, 4);
    QCOMPARE(w.ease, 2.2);
    QCOMPARE(w.reps, 3);
    // The due date travels beside the word, as the second half of the pair, in the text form it
    // was stored in.
    QCOMPARE(list.first().second, QStringLiteral("2026-03-01"));
}

// The examples column must be a list of lists holding texts or nulls. Anything else gives an empty
// list, with no error.
void VocabWordTest::storedExamples_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QList<QStringList>>("examples");
    QTest::newRow("not JSON") << QVariant("[[\"Satz\"") << QList<QStringList> {};
    QTest::newRow("an object") << QVariant("{\"a\":[\"Satz\"]}") << QList<QStringList> {};
    QTest::newRow("numbers") << QVariant("[1,2]") << QList<QStringList> {};
    // The list is taken whole or not at all: the 3 in the second example also discards the first,
    // which is well formed.
    QTest::newRow("a list holding a number") << QVariant("[[\"Satz\",\"جمله\"],[\"Satz\",3]]") << QList<QStringList> {};
    QTest::newRow("empty text") << QVariant("") << QList<QStringList> {};
    QTest::newRow("a number column") << QVariant(5) << QList<QStringList> {};
    // The expected "" matches the null string the parser gives, because Qt compares the two as
    // equal; storedExamples() checks the difference separately.
    QTest::newRow("German and null") << QVariant("[[\"Satz\", null]]") << QList<QStringList> { { "Satz", "" } };
    // Examples may differ in length: the first has German, Persian and English, the second only
    // German.
    QTest::newRow("two examples") << QVariant("[[\"A\",\"ب\",\"C\"],[\"D\"]]")
                                  << QList<QStringList> { { "A", "ب", "C" }, { "D" } };
}

void VocabWordTest::storedExamples()
{
    QFETCH(QVariant, stored);
    QFETCH(QList<QStringList>, examples);
    OpenDb env;
    const VocabWord w = vwRowWord({ { "examples", stored } });
    QCOMPARE(w.examples, examples);
    // currentDataTag() returns a char pointer; comparing it with a QByteArray compares the text
    // and not the addresses.
    if (QTest::currentDataTag() == QByteArray("German and null"))
        QVERIFY(w.examples.first().at(1).isNull()); // Persian none, not an empty text
}

// Synonym and antonym lists are read more leniently than examples: an unsuitable entry is dropped
// or turned into text and the rest of the list survives.
void VocabWordTest::textLists_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QStringList>("words");
    // The blank entry is dropped and the number 3 becomes "3", so three stored entries give two
    // words.
    QTest::newRow("word, blank, number") << QVariant("[\"Wort\",\" \",3]") << QStringList { "Wort", "3" };
    QTest::newRow("kept untrimmed, null dropped")
        << QVariant("[\" Haus \",null,true]") << QStringList { " Haus ", "true" };
    // From here on the column holds no JSON list at all, and each such value reads as an empty
    // list.
    QTest::newRow("empty text") << QVariant("") << QStringList {};
    QTest::newRow("not JSON") << QVariant("Wort, Satz") << QStringList {};
    QTest::newRow("an object") << QVariant("{\"a\":\"b\"}") << QStringList {};
    QTest::newRow("none") << QVariant() << QStringList {};
}

void VocabWordTest::textLists()
{
    QFETCH(QVariant, stored);
    QFETCH(QStringList, words);
    OpenDb env;
    // The same value goes into both columns, so the two must follow the same rules for the test to
    // pass.
    const VocabWord w = vwRowWord({ { "syn", stored }, { "ant", stored } });
    QCOMPARE(w.synonyms, words);
    QCOMPARE(w.antonyms, words);
}

// Only a JSON object counts as a conjugation. A valid JSON list is refused just like text that is
// no JSON, and both give an empty optional.
void VocabWordTest::conjugation_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("present");
    QTest::newRow("a JSON list") << QVariant("[]") << false;
    QTest::newRow("empty text") << QVariant("") << false;
    QTest::newRow("not JSON") << QVariant("gehen") << false;
    QTest::newRow("none") << QVariant() << false;
    QTest::newRow("an object") << QVariant("{\"aux\":\"sein\",\"present\":[\"gehe\"]}") << true;
}

void VocabWordTest::conjugation()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, present);
    OpenDb env;
    const VocabWord w = vwRowWord({ { "conj", stored } });
    QCOMPARE(w.conj.has_value(), present);
    // The optional may be read only when it holds a value, so the rows that expect none stop
    // before this block.
    if (present) {
        QCOMPARE(w.conj->value(QStringLiteral("aux")).toString(), QStringLiteral("sein"));
        QCOMPARE(w.conj->value(QStringLiteral("present")).toArray().size(), 1);
    }
    // A map is taken unchanged.
    const QJsonObject map = vwObject("{\"strong\":\"yes\"}");
    // The text "yes" is not turned into a boolean, and no keys are added. parseConjugation() takes
    // an object here and a text in conjugatedForms().
    QCOMPARE(parseConjugation(map), std::optional<QJsonObject>(map));
}

// Each language has its own fallback chain: German tries the explanation, then English, then
// Persian; English tries English, then Persian; Persian has no fallback. Only a missing value
// moves on to the next step, while an empty text ends the search.
void VocabWordTest::meaningFor_data()
{
    QTest::addColumn<int>("lang");
    QTest::addColumn<QVariant>("expl");
    QTest::addColumn<QVariant>("en");
    QTest::addColumn<QVariant>("fa");
    QTest::addColumn<QString>("meaning");
    // The language travels through the table as an int and is cast back to Lang in meaningFor().
    const int de = int(Lang::de), en = int(Lang::en), fa = int(Lang::fa);
    QTest::newRow("German falls through to Persian") << de << QVariant() << QVariant() << QVariant("خانه") << "خانه";
    // "house" and the Persian word are both available, but the empty explanation is present and so
    // wins.
    QTest::newRow("German: empty explanation is kept")
        << de << QVariant("") << QVariant("house") << QVariant("خانه") << "";
    QTest::newRow("German: English before Persian")
        << de << QVariant() << QVariant("house") << QVariant("خانه") << "house";
    // The German explanation is not part of the English chain, even when it is filled.
    QTest::newRow("English") << en << QVariant("Gebäude") << QVariant("house") << QVariant("خانه") << "house";
    QTest::newRow("English: empty is kept") << en << QVariant() << QVariant("") << QVariant("خانه") << "";
    QTest::newRow("English falls through") << en << QVariant() << QVariant() << QVariant("خانه") << "خانه";
    // An explanation and an English meaning exist, but neither is offered in place of the missing
    // Persian; the result is empty.
    QTest::newRow("Persian only Persian") << fa << QVariant("Gebäude") << QVariant("house") << QVariant() << "";
}

void VocabWordTest::meaningFor()
{
    QFETCH(int, lang);
    QFETCH(QVariant, expl);
    QFETCH(QVariant, en);
    QFETCH(QVariant, fa);
    QFETCH(QString, meaning);
    OpenDb env;
    const VocabWord w = vwRowWord({ { "expl_de", expl }, { "tr_en", en }, { "tr_fa", fa } });
    QCOMPARE(w.meaningFor(Lang(lang)), meaning);
}

// Needs no database, as the word is filled in by hand. An empty article must not leave a space in
// front of the headword.
void VocabWordTest::displayWord()
{
    VocabWord w;
    w.wordDe = QStringLiteral("Stadt");
    w.article = QStringLiteral("");
    QCOMPARE(w.displayWord(), QStringLiteral("Stadt"));
    w.article = QStringLiteral("die");
    QCOMPARE(w.displayWord(), QStringLiteral("die Stadt"));
}

// Server cards use longer key names than the tables, such as translation_fa for trFa and
// pronunciation for pron. The card mixes in values of unexpected types to show that they are
// converted or skipped and do not spoil the rest.
void VocabWordTest::serverCard()
{
    const VocabWord w = VocabWord::fromCardJson(
        vwObject(
            "{\"id\": 12.0, \"word_de\": \"Hund\", \"article\": \"der\", \"plural\": 5, \"translation_fa\": \"سگ\","
            "\"translation_en\": \"\", \"explanation_de\": \"ein Tier\", \"example_de\": \"Der Hund bellt.\","
            "\"our_translation_fa\": \"سگ\", \"pronunciation\": \"hʊnt\", \"clip_url\": \"https://x/c.mp4\","
            "\"examples\": [{\"example_de\": \"Ein Hund.\", \"example_en\": \"A dog.\"}, \"skip\", 3]}"),
        QStringLiteral("B1"));
    // The JSON number 12.0 is read as the whole number 12.
    QCOMPARE(w.id, 12);
    // The card has no level of its own, so the second argument of fromCardJson() is used.
    QCOMPARE(w.level, QStringLiteral("B1")); // the level asked for
    QCOMPARE(w.wordDe, QStringLiteral("Hund"));
    QCOMPARE(w.article, QStringLiteral("der"));
    QCOMPARE(w.plural, QStringLiteral("5")); // a number in its text form
    QCOMPARE(w.trFa, std::optional<QString>(QStringLiteral("سگ")));
    QCOMPARE(w.trEn, std::optional<QString>(QString()));
    QCOMPARE(w.explDe, std::optional<QString>(QStringLiteral("ein Tier")));
    QCOMPARE(w.exDe, QStringLiteral("Der Hund bellt."));
    QVERIFY(w.exFa.isNull());
    QCOMPARE(w.ourFa, QStringLiteral("سگ"));
    QCOMPARE(w.pron, QStringLiteral("hʊnt"));
    QCOMPARE(w.clipUrl, QStringLiteral("https://x/c.mp4"));
    // The text "skip" and the number 3 are passed over and the one object is kept. This differs
    // from the stored examples column, where one bad entry empties the whole list.
    QCOMPARE(w.examples.size(), 1);
    QCOMPARE(w.examples.first().at(0), QStringLiteral("Ein Hund."));
    // An example from a card has fixed places for German, Persian and English. The missing Persian
    // leaves a null in the middle, so the English stays at position 2.
    QVERIFY(w.examples.first().at(1).isNull());
    QCOMPARE(w.examples.first().at(2), QStringLiteral("A dog."));
    QVERIFY(w.synonyms.isEmpty() && w.pos.isNull() && !w.conj && !w.personal);
    QCOMPARE(w.strength, 0);
    QCOMPARE(w.intervalDays, 0);
    // The card carries no progress fields, so the word starts with the same values as a plain
    // vocab row.
    QCOMPARE(w.ease, 2.5);
    QCOMPARE(w.reps, 0);

    const VocabWord levelled
        = VocabWord::fromCardJson(vwObject("{\"id\": 3, \"level\": \"A2\", \"strength\": 4.7}"), QStringLiteral("B1"));
    // A level in the card wins over the B1 passed in.
    QCOMPARE(levelled.level, QStringLiteral("A2"));
    // The fraction is cut off, not rounded: 4.7 gives 4 and not 5.
    QCOMPARE(levelled.strength, 4);
    QVERIFY(!levelled.wordDe.isNull()); // never none
}

// An idiom is read with the card's key names, but article and translation_en are ignored. Both are
// present in the JSON here, so the checks below prove that they are skipped and not merely absent.
void VocabWordTest::idiom()
{
    const VocabWord w = VocabWord::fromIdiomJson(
        vwObject("{\"id\": 4, \"word_de\": \"Daumen drücken\", \"translation_fa\": \"آرزوی موفقیت\", \"example_de\": "
                 "\"Ich drücke dir die Daumen.\", \"example_fa\": \"برایت آرزوی موفقیت می‌کنم.\", "
                 "\"article\": "
                 "\"der\", "
                 "\"translation_en\": \"fingers crossed\", \"strength\": 2}"));
    QCOMPARE(w.id, 4);
    // fromIdiomJson() takes no level argument and the JSON names none, so the idiom gets A1.
    QCOMPARE(w.level, QStringLiteral("A1"));
    QCOMPARE(w.wordDe, QStringLiteral("Daumen drücken"));
    QVERIFY(w.article.isNull()); // idioms carry no article or English
    QVERIFY(!w.trEn);
    QCOMPARE(w.trFa, std::optional<QString>(QStringLiteral("آرزوی موفقیت")));
    QCOMPARE(w.exDe, QStringLiteral("Ich drücke dir die Daumen."));
    // Strength does come from the JSON, while ease keeps its starting value.
    QCOMPARE(w.strength, 2);
    QCOMPARE(w.ease, 2.5);
}

// An empty object still gives a usable match: the tense falls back to "present", and the form and
// the persons are empty.
void VocabWordTest::formMatchFromJson()
{
    const FormMatch empty = FormMatch::fromJson({});
    QCOMPARE(empty.tense, QStringLiteral("present"));
    QCOMPARE(empty.form, QString());
    QVERIFY(empty.persons.isEmpty());
    const FormMatch m
        = FormMatch::fromJson(vwObject("{\"tense\":\"praeteritum\",\"form\":\"ging\",\"persons\":[\"ich\",3]}"));
    QCOMPARE(m.tense, QStringLiteral("praeteritum"));
    QCOMPARE(m.form, QStringLiteral("ging"));
    // As in the text lists, a number among the persons becomes its text form.
    QCOMPARE(m.persons, (QStringList { "ich", "3" }));
}

// Covers the two ways typed text finds words: searchVocab() looks for it inside headwords and
// translations, while matchInflectedForm() asks which word has it as a plural or conjugated form.
// matchConjugatedForms(), which works on a single conjugation, is tested directly as well.
class VocabLookupQueriesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void searchVocabShortestFirst();
    void searchVocabTakesTypedTextLiterally_data();
    void searchVocabTakesTypedTextLiterally();
    void conjugatedForms_data();
    void conjugatedForms();
    void inflectedFormByPlural();
    void inflectedFormReadsPastNearMisses();
    void inflectedFormExactFirst();
    void inflectedFormThroughTheIndex_data();
    void inflectedFormThroughTheIndex();
    void inflectedFormIndexFollowsNewWords();
};

void VocabLookupQueriesTest::searchVocabShortestFirst()
{
    OpenDb env;
    // Row 100 gets 40 x's and row 139 gets one, so the longest words go in first. Results in
    // insertion order would therefore fail the shortest-first check.
    for (int i = 0; i < 40; ++i)
        vwVocab(100 + i, QStringLiteral("Haus") + QString(40 - i, QLatin1Char('x')));
    vwVocab(1, QStringLiteral("Haus"));
    vwVocab(2, QStringLiteral("Baum"), QStringLiteral("درخت"), QStringLiteral("tree by the Haus"));
    vwVocab(3, QStringLiteral("Tür"), QStringLiteral("در خانه"));
    ContentRepository &repo = ContentRepository::instance();
    // The query has spaces around it and a small h, so finding "Haus" also proves that it is
    // trimmed and that case is ignored.
    const QList<VocabWord> hits = repo.searchVocab(QStringLiteral("  haus "));
    // 42 rows match (40 with x's, Haus, and Baum by its translation), so 30 is the default limit
    // at work.
    QCOMPARE(hits.size(), 30);
    QCOMPARE(hits.at(0).wordDe, QStringLiteral("Haus"));
    // The headword's length decides the order, not the length of the text that matched: Baum has 4
    // letters and comes before the 5 letters of "Hausx", though its translation is 16 characters
    // long.
    QCOMPARE(hits.at(1).wordDe, QStringLiteral("Baum")); // by its English translation
    QVERIFY(hits.at(2).wordDe.startsWith(QStringLiteral("Hausx")));
    QCOMPARE(hits.at(1).trEn, std::optional<QString>(QStringLiteral("tree by the Haus")));
    // The typed word is only the second word of the Persian translation, so a match need not start
    // at the beginning.
    QCOMPARE(repo.searchVocab(QStringLiteral("خانه")).value(0).wordDe, QStringLiteral("Tür"));
    // The second argument replaces the default limit.
    QCOMPARE(repo.searchVocab(QStringLiteral("haus"), 5).size(), 5);
}

// The percent sign and the underscore are wildcards in an SQL LIKE pattern. Each row here has a
// neighbour in the table that would be found too if the typed character acted as a pattern.
void VocabLookupQueriesTest::searchVocabTakesTypedTextLiterally_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("words");
    // As a pattern this would also find "500".
    QTest::newRow("percent") << "50%" << QStringList { "50%" };
    // As a pattern the underscore stands for one character of any kind and would also find "axb".
    QTest::newRow("underscore") << "a_b" << QStringList { "a_b" };
    QTest::newRow("backslash") << "c\\d" << QStringList { "c\\d" };
    // As a bare wildcard this would return all seven words; only the one that contains the
    // character is expected.
    QTest::newRow("percent alone") << "%" << QStringList { "50%" };
    // The quote must reach the query as data; put straight into the SQL text it would end the
    // string literal early.
    QTest::newRow("quote") << "d'a" << QStringList { "d'accord" };
}

void VocabLookupQueriesTest::searchVocabTakesTypedTextLiterally()
{
    QFETCH(QString, query);
    QFETCH(QStringList, words);
    OpenDb env;
    vwVocab(1, QStringLiteral("50%"));
    vwVocab(2, QStringLiteral("500"));
    vwVocab(3, QStringLiteral("a_b"));
    vwVocab(4, QStringLiteral("axb"));
    vwVocab(5, QStringLiteral("c\\d"));
    vwVocab(6, QStringLiteral("cd"));
    vwVocab(7, QStringLiteral("d'accord"));
    QCOMPARE(vwWords(ContentRepository::instance().searchVocab(query)), words);
}

// Sets out which part of a stored form counts. Present, past, subjunctive and imperative forms
// match by their first word, perfect forms by their last, and the infinitive gives nothing.
// Persons sharing the same form in a tense are merged into one match, and the order of the matches
// is part of what is compared.
void VocabLookupQueriesTest::conjugatedForms_data()
{
    QTest::addColumn<QString>("conj");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QList<FormMatch>>("matches");
    const QString gehen = vwVerbConj(
        "gehen", vwGehenPresent, vwGehenPast, {}, {}, { "ginge", "gingest", "ginge", "gingen", "ginget", "gingen" });
    const QString machen = vwVerbConj("machen", { "mache", "machst", "macht", "machen", "macht", "machen" },
        { "machte", "machtest", "machte", "machten", "machtet", "machten" },
        { "habe gemacht", "hast gemacht", "hat gemacht", "haben gemacht", "habt gemacht", "haben gemacht" }, "gemacht",
        { "würde machen", "würdest machen", "würde machen", "würden machen", "würdet machen", "würden machen" });
    const QString werden = vwVerbConj("werden", { "werde", "wirst", "wird", "werden", "werdet", "werden" },
        { "wurde", "wurdest", "wurde", "wurden", "wurdet", "wurden" }, {}, {},
        { "würde", "würdest", "würde", "würden", "würdet", "würden" });
    // The form stands at positions 0 and 2, which gives one match with two persons.
    QTest::newRow("ging at 0 and 2") << gehen << "ging"
                                     << QList<FormMatch> { { "praeteritum", "ging", { "ich", "er/sie/es" } } };
    // The same spelling occurs in two tenses, so there are two matches, with the past before the
    // subjunctive.
    QTest::newRow("gingen: wir and sie/Sie") << gehen << "gingen"
                                             << QList<FormMatch> { { "praeteritum", "gingen", { "wir", "sie/Sie" } },
                                                    { "konjunktiv2", "gingen", { "wir", "sie/Sie" } } };
    QTest::newRow("ginge by its first word")
        << gehen << "ginge" << QList<FormMatch> { { "konjunktiv2", "ginge", { "ich", "er/sie/es" } } };
    // "gehen" is also the present form for wir and sie/Sie, but a word typed in its own base form
    // is not reported as an inflection.
    QTest::newRow("the infinitive itself") << gehen << "gehen" << QList<FormMatch> {};
    // Six perfect forms give five matches, because "haben gemacht" at 3 and 5 is merged. The
    // participle follows as a match of its own, without persons.
    QTest::newRow("gemacht: perfekt by the last word and the participle")
        << machen << "gemacht"
        << QList<FormMatch> { { "perfekt", "habe gemacht", { "ich" } }, { "perfekt", "hast gemacht", { "du" } },
               { "perfekt", "hat gemacht", { "er/sie/es" } }, { "perfekt", "haben gemacht", { "wir", "sie/Sie" } },
               { "perfekt", "habt gemacht", { "ihr" } }, { "partizip2", "gemacht", {} } };
    QTest::newRow("machen: the infinitive") << machen << "machen" << QList<FormMatch> {};
    // The first-word rule has an exception: "würde" is only the helper in "würde machen", so it
    // must not lead to machen. In the next row the whole form is "würde", and it does count for
    // werden.
    QTest::newRow("würde is not würde machen") << machen << "würde" << QList<FormMatch> {};
    QTest::newRow("würde of werden") << werden << "würde"
                                     << QList<FormMatch> { { "konjunktiv2", "würde", { "ich", "er/sie/es" } } };
    // "steht auf" starts with "steht", not "steh", so only du matches. For the imperative the
    // persons come from the keys of the object and not from positions.
    QTest::newRow("imperative by its first word")
        << QString("{\"imperativ\":{\"du\":\"steh auf\",\"ihr\":\"steht auf\",\"Sie\":\"stehen Sie auf\"}}") << "steh"
        << QList<FormMatch> { { "imperativ", "steh auf", { "du" } } };
    QTest::newRow("an empty word") << gehen << "" << QList<FormMatch> {};
}

void VocabLookupQueriesTest::conjugatedForms()
{
    QFETCH(QString, conj);
    QFETCH(QString, word);
    QFETCH(QList<FormMatch>, matches);
    const auto map = parseConjugation(conj);
    // QVERIFY leaves the function on failure, so the optional is not dereferenced below when the
    // text did not parse.
    QVERIFY(map);
    QCOMPARE(matchConjugatedForms(*map, word), matches);
}

// A plural is found only by its full spelling. Spaces around the typed text are ignored but case
// is not, unlike verb forms, where "Gehe" finds "gehe".
void VocabLookupQueriesTest::inflectedFormByPlural()
{
    OpenDb env;
    vwVocab(1, QStringLiteral("Haus"), QStringLiteral("خانه"), QVariant(), QVariant(), QStringLiteral("Häuser"));
    vwVocab(2, QStringLiteral("Schaf"), QVariant(), QVariant(), QVariant(), QStringLiteral("Schafe"));
    ContentRepository &repo = ContentRepository::instance();
    const auto hits = repo.matchInflectedForm(QStringLiteral(" Häuser "));
    QCOMPARE(hits.size(), 1);
    QCOMPARE(hits.first().first.wordDe, QStringLiteral("Haus"));
    // A plural match uses the tense field to say "plural" and has no persons.
    QCOMPARE(hits.first().second, (QList<FormMatch> { { "plural", "Häuser", {} } }));
    // The plural is compared exactly as typed.
    QVERIFY(repo.matchInflectedForm(QStringLiteral("häuser")).isEmpty());
    // A single letter from the start of "Häuser" or "Haus" finds nothing.
    QVERIFY(repo.matchInflectedForm(QStringLiteral("H")).isEmpty());
    // A word whose plural is the word itself is no form of it.
    vwVocab(3, QStringLiteral("Zimmer"), QVariant(), QVariant(), QVariant(), QStringLiteral("Zimmer"));
    QVERIFY(repo.matchInflectedForm(QStringLiteral("Zimmer")).isEmpty());
}

void VocabLookupQueriesTest::inflectedFormReadsPastNearMisses()
{
    // 80 words that hold "ging" as the first word of a perfect form (perfect forms count by their
    // last word, so it is none of their forms) come first in the table; the word whose form it is
    // comes after them and is still found.
    OpenDb env;
    // The typed word comes first in these forms, so a search over the stored text finds it, but
    // the last word "weg" is what counts for a perfect form.
    const QStringList near { "ging weg", "ging weg", "ging weg", "ging weg", "ging weg", "ging weg" };
    for (int i = 0; i < 80; ++i) {
        // The present and past forms are fillers that cannot match "ging", so the perfect list is
        // the only place where these words contain it.
        vwVocab(10 + i, QStringLiteral("weggehen%1").arg(i), QVariant(), QVariant(),
            vwVerbConj(QStringLiteral("weggehen%1").arg(i), { "a", "b", "c", "d", "e", "f" }, { "g" }, near));
    }
    vwVocab(500, QStringLiteral("gehen"), QVariant(), QVariant(), vwVerbConj("gehen", vwGehenPresent, vwGehenPast));
    // A lookup that cut its candidates to a small number before checking their forms would be used
    // up by the 80 near misses and never reach row 500.
    const auto hits = ContentRepository::instance().matchInflectedForm(QStringLiteral("ging"));
    QCOMPARE(hits.size(), 1);
    QCOMPARE(hits.first().first.wordDe, QStringLiteral("gehen"));
    QCOMPARE(hits.first().second.first().persons, (QStringList { "ich", "er/sie/es" }));
    // The learner's % matches only itself.
    QVERIFY(ContentRepository::instance().matchInflectedForm(QStringLiteral("g%g")).isEmpty());
}

void VocabLookupQueriesTest::inflectedFormExactFirst()
{
    OpenDb env;
    // The form "gehe" is matched by the first word of "gehe aus" too, but only "gehe" is exact.
    vwVocab(1, QStringLiteral("ausgehen"), QVariant(), QVariant(),
        vwVerbConj(
            "ausgehen", { "gehe aus", "gehst aus", "geht aus", "gehen aus", "geht aus", "gehen aus" }, { "ging aus" }));
    vwVocab(2, QStringLiteral("weggehen"), QVariant(), QVariant(),
        vwVerbConj(
            "weggehen", { "gehe weg", "gehst weg", "geht weg", "gehen weg", "geht weg", "gehen weg" }, { "ging weg" }));
    vwVocab(3, QStringLiteral("gehen"), QVariant(), QVariant(), vwVerbConj("gehen", vwGehenPresent, vwGehenPast));
    vwVocab(4, QStringLiteral("angehen"), QVariant(), QVariant(),
        vwVerbConj("angehen", { "gehe an", "gehst an", "geht an", "gehen an", "geht an", "gehen an" }, { "ging an" }));
    // All four words match by a first word, and the capital G is ignored. Only gehen has "gehe" as
    // a complete form, so it moves from row 3 to the front.
    const auto hits = ContentRepository::instance().matchInflectedForm(QStringLiteral("Gehe"));
    // Four words match but three come back: the exact one, then ausgehen and weggehen in table
    // order. angehen, in row 4, falls outside the limit.
    QCOMPARE(hits.size(), 3);
    QCOMPARE(hits.at(0).first.wordDe, QStringLiteral("gehen"));
    QCOMPARE(hits.at(1).first.wordDe, QStringLiteral("ausgehen"));
    QCOMPARE(hits.at(2).first.wordDe, QStringLiteral("weggehen"));
}

namespace {

// Words whose forms are looked up by their first word, their last, würde's rule, the imperative,
// the participle and the plural.
void vwFormsFixture()
{
    // The one word here with all four of present, past, perfect and participle, so a lookup can
    // reach it by a first word, a last word or the participle.
    vwVocab(1, QStringLiteral("gehen"), QVariant(), QVariant(),
        vwVerbConj("gehen", vwGehenPresent, vwGehenPast,
            { "bin gegangen", "bist gegangen", "ist gegangen", "sind gegangen", "seid gegangen", "sind gegangen" },
            "gegangen"));
    // Shares "gehe" and "ging" with gehen, but only as the first word of a longer form, so it has
    // to rank behind it.
    vwVocab(2, QStringLiteral("ausgehen"), QVariant(), QVariant(),
        vwVerbConj("ausgehen", { "gehe aus", "gehst aus", "geht aus", "gehen aus", "geht aus", "gehen aus" },
            { "ging aus" }));
    // Holds "würde machen" as a counterpart to werden below: typing "würde" must lead to werden
    // and not here.
    vwVocab(3, QStringLiteral("machen"), QVariant(), QVariant(),
        vwVerbConj("machen", { "mache", "machst", "macht", "machen", "macht", "machen" }, { "machte" },
            { "habe gemacht", "hast gemacht", "hat gemacht", "haben gemacht", "habt gemacht", "haben gemacht" },
            "gemacht", { "würde machen", "würdest machen" }));
    vwVocab(4, QStringLiteral("werden"), QVariant(), QVariant(),
        vwVerbConj("werden", { "werde", "wirst", "wird" }, { "wurde" }, {}, {}, { "würde", "würdest", "würde" }));
    // Has nothing but an imperative, so it can be found through that alone.
    vwVocab(5, QStringLiteral("aufstehen"), QVariant(), QVariant(),
        QStringLiteral("{\"imperativ\":{\"du\":\"steh auf\",\"ihr\":\"steht auf\",\"Sie\":\"stehen Sie auf\"}}"));
    vwVocab(6, QStringLiteral("Haus"), QVariant(), QVariant(), QVariant(), QStringLiteral("Häuser"));
    // The plural equals the headword, so looking up "Zimmer" must give no match.
    vwVocab(7, QStringLiteral("Zimmer"), QVariant(), QVariant(), QVariant(), QStringLiteral("Zimmer"));
}

QStringList vwFound(const QList<QPair<VocabWord, QList<FormMatch>>> &hits)
{
    QStringList out;
    // Each match becomes one line of word, tense, form and persons, such as "gehen praeteritum
    // ging ich,er/sie/es". Without persons the line ends in a space, which the expected texts for
    // plurals and participles include.
    for (const auto &[word, forms] : hits)
        for (const FormMatch &m : forms)
            out << word.wordDe + QLatin1Char(' ') + m.tense + QLatin1Char(' ') + m.form + QLatin1Char(' ')
                    + m.persons.join(QLatin1Char(','));
    return out;
}

} // namespace

// Each row is looked up twice by the test below, before and after it waits for the index, so the
// expected lines must hold for both.
void VocabLookupQueriesTest::inflectedFormThroughTheIndex_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("a present form, exact first") << "gehe"
                                                 << QStringList { "gehen present gehe ich", "ausgehen present gehe aus ich" };
    // ausgehen was stored with a single past form, so only ich is listed for it, while gehen has
    // the form for two persons.
    QTest::newRow("a past form") << "ging" << QStringList { "gehen praeteritum ging ich,er/sie/es", "ausgehen praeteritum ging aus ich" };
    QTest::newRow("a perfect form by its last word")
        << "gegangen" << QStringList { "gehen perfekt bin gegangen ich", "gehen perfekt bist gegangen du",
                             "gehen perfekt ist gegangen er/sie/es", "gehen perfekt sind gegangen wir,sie/Sie",
                             "gehen perfekt seid gegangen ihr", "gehen partizip2 gegangen " };
    // "habe gemacht" counts by its last word, so the helper verb in front finds nothing.
    QTest::newRow("not by its first word") << "habe" << QStringList {};
    QTest::newRow("würde of werden, not würde machen") << "würde"
                                                        << QStringList { "werden konjunktiv2 würde ich,er/sie/es" };
    QTest::newRow("würde machen by its last word") << "machen" << QStringList {};
    QTest::newRow("an imperative by its first word") << "steh" << QStringList { "aufstehen imperativ steh auf du" };
    // The typed word is matched without regard to case, and the form is reported as it is stored.
    QTest::newRow("typed in capitals") << "MACHTE" << QStringList { "machen praeteritum machte ich" };
    QTest::newRow("a plural as typed") << "Häuser" << QStringList { "Haus plural Häuser " };
    QTest::newRow("a plural in other letters") << "häuser" << QStringList {};
    QTest::newRow("a plural that is the word") << "Zimmer" << QStringList {};
    QTest::newRow("a word in no form") << "Baum" << QStringList {};
    // The percent sign is an ordinary character here; as a pattern it would fit forms such as
    // "gehe" and "ging".
    QTest::newRow("a pattern character") << "g%" << QStringList {};
}

void VocabLookupQueriesTest::inflectedFormThroughTheIndex()
{
    // The index names the words to read; what it finds is what reading every word finds.
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    OpenDb env;
    vwFormsFixture();
    ContentRepository &repo = ContentRepository::instance();
    const QString path = LocalDb::instance().filePath();
    // Asked before the wait below, so the answer must be right whether or not an index exists yet.
    QCOMPARE(vwFound(repo.matchInflectedForm(typed)), found);
    // QTRY_VERIFY repeats the expression until it holds or a timeout passes, and takes the change
    // stamp afresh each time. Without this wait the second lookup might not run with the index in
    // place.
    QTRY_VERIFY(inflectedFormIndexFor(path, vocabChangeStamp(env.db())));
    QCOMPARE(vwFound(repo.matchInflectedForm(typed)), found);
}

// Changes the vocab table after an index exists. Each lookup follows its change without a wait, so
// an answer taken from the earlier index alone would fail here.
void VocabLookupQueriesTest::inflectedFormIndexFollowsNewWords()
{
    OpenDb env;
    vwFormsFixture();
    ContentRepository &repo = ContentRepository::instance();
    const QString path = LocalDb::instance().filePath();
    // Makes sure an index of the original seven words exists before the table is changed;
    // otherwise there would be nothing outdated to test against.
    QTRY_VERIFY(inflectedFormIndexFor(path, vocabChangeStamp(env.db())));
    // A word added, changed or removed after the index was built is seen at once.
    vwVocab(9, QStringLiteral("laufen"), QVariant(), QVariant(), vwVerbConj("laufen", { "laufe" }, { "lief" }));
    QCOMPARE(vwFound(repo.matchInflectedForm(QStringLiteral("lief"))), QStringList { "laufen praeteritum lief ich" });
    // The past form changes from "lief" to "liefe", so the lookup that has just succeeded must now
    // find nothing.
    LocalDb::instance().execute(
        QStringLiteral("UPDATE vocab SET conj = ? WHERE id = 9"), { vwVerbConj("laufen", { "laufe" }, { "liefe" }) });
    QVERIFY(repo.matchInflectedForm(QStringLiteral("lief")).isEmpty());
    LocalDb::instance().execute(QStringLiteral("DELETE FROM vocab WHERE id = 1"));
    // With gehen deleted, the exact match for "gehe" is gone and only ausgehen remains, by its
    // first word.
    QCOMPARE(vwFound(repo.matchInflectedForm(QStringLiteral("gehe"))), QStringList { "ausgehen present gehe aus ich" });
    // And through the index built again.
    QTRY_VERIFY(inflectedFormIndexFor(path, vocabChangeStamp(env.db())));
    // "liefe" exists only since the update, so this shows that the new index holds the changed
    // row; the next line shows that the deleted word has not come back.
    QCOMPARE(vwFound(repo.matchInflectedForm(QStringLiteral("liefe"))), QStringList { "laufen praeteritum liefe ich" });
    QCOMPARE(vwFound(repo.matchInflectedForm(QStringLiteral("gehe"))), QStringList { "ausgehen present gehe aus ich" });
}

// Both Q_OBJECT classes are defined in this .cpp file, so the .moc include below is needed to
// bring in their meta-object code.
QV_TEST(VocabWordTest)
QV_TEST(VocabLookupQueriesTest)
#include "vocab_word_test.moc"
