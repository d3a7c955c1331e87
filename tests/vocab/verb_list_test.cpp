// The verb list of the languages without the verb hub: the match rule, the meaning by UI
// language, the rows as drawn, the no-pack prompt and a database that cannot be read.
#include "quiz/practice/no_pack_prompt.h"
#include "support/qv_test.h"
#include "ui/kit/elements.h"
#include "ui/texts/text_lookup.h"
#include "vocab/verb_list_page.h"
#include "words_fixture.h"

#include <QLabel>
#include <QLineEdit>

using namespace wordstest;

namespace {

// The match rule and the choice of meaning are tested as plain functions on rows built here,
// without a page or a database. The other tests open the page over a signed-in fixture whose
// learning language is "tr": without a pack it shows the prompt, with one it reads the verbs from
// the vocabulary table and filters them as the query changes. Sign-in, pack and words must be in
// place before the page is opened, because its first content is checked right away.
QVariantMap verbRow(const QString &word, const QVariant &en, const QVariant &fa, const QVariant &expl = QVariant())
{
    return QVariantMap { { "word_de", word }, { "tr_en", en }, { "tr_fa", fa }, { "expl_de", expl } };
}

// Takes the words from the page's rows in their shown order, not from the drawn labels.
QStringList verbListWords(const VerbListPage *page)
{
    QStringList out;
    for (const QVariantMap &row : page->shownRows())
        out << row.value(QStringLiteral("word_de")).toString();
    return out;
}

} // namespace

class VerbListTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void matches_data();
    void matches();
    void meaning_data();
    void meaning();
    void noPackShowsThePrompt();
    void searchAndRows();
    void unreadableDatabaseShowsAnEmptyList();
};

// Each field of the sample row holds a different text, so a hit shows which field was searched.
void VerbListTest::matches_data()
{
    QTest::addColumn<QVariantMap>("row");
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("expected");
    const QVariantMap go = verbRow(QStringLiteral("gitmek"), QStringLiteral("to Go"), QStringLiteral("رفتن"),
        QStringLiteral("Bir yerden ayrılmak"));
    // A query of blanks counts as no query and lets every row through.
    QTest::newRow("blank query") << go << "   " << true;
    QTest::newRow("word in another case") << go << "GITMEK" << true;
    QTest::newRow("English meaning in any case") << go << "go" << true;
    QTest::newRow("Persian meaning as typed") << go << " رفتن " << true;
    QTest::newRow("explanation") << go << "ayrılmak" << true;
    QTest::newRow("no match") << go << "essen" << false;
    // Null translations and a missing explanation simply don't match.
    QTest::newRow("missing values") << verbRow(QStringLiteral("kaçmak"), QVariant(), QVariant()) << "run" << false;
}

void VerbListTest::matches()
{
    QFETCH(QVariantMap, row);
    QFETCH(QString, query);
    QFETCH(bool, expected);
    QCOMPARE(verbListMatches(row, query), expected);
}

// An English UI prefers English, the German and Persian ones prefer Persian, and each falls back
// to the other language. With neither the result is empty.
void VerbListTest::meaning_data()
{
    QTest::addColumn<QString>("ui");
    QTest::addColumn<QVariant>("en");
    QTest::addColumn<QVariant>("fa");
    QTest::addColumn<QString>("expected");
    QTest::newRow("English UI: English") << "en" << QVariant("to go") << QVariant("رفتن") << "to go";
    QTest::newRow("English UI without English: Persian") << "en" << QVariant() << QVariant("رفتن") << "رفتن";
    QTest::newRow("German UI: Persian") << "de" << QVariant("to go") << QVariant("رفتن") << "رفتن";
    // An empty string counts as missing, just like a null value.
    QTest::newRow("Persian UI without Persian: English") << "fa" << QVariant("to go") << QVariant("") << "to go";
    QTest::newRow("neither") << "de" << QVariant() << QVariant() << "";
}

void VerbListTest::meaning()
{
    QFETCH(QString, ui);
    QFETCH(QVariant, en);
    QFETCH(QVariant, fa);
    QFETCH(QString, expected);
    // The dereference needs a language name that langFromName knows.
    QCOMPARE(verbListMeaning(verbRow(QStringLiteral("x"), en, fa), *langFromName(ui)), expected);
}

void VerbListTest::noPackShowsThePrompt()
{
    WordsFixture f;
    f.signIn(QStringLiteral("A1"), QStringLiteral("tr"));
    auto *page = f.open(new VerbListPage);
    // findChild looks only below a widget, so the content itself is checked separately for being
    // the prompt.
    QVERIFY(page->content()->findChild<NoPackPrompt *>() || qobject_cast<NoPackPrompt *>(page->content()));
    QVERIFY(!page->searchField());
    QCOMPARE(page->appBar()->title(), textFor(QStringLiteral("words_verbs_lang")));
}

void VerbListTest::searchAndRows()
{
    WordsFixture f;
    f.signIn(QStringLiteral("A1"), QStringLiteral("tr"));
    f.pack(QStringLiteral("A1"));
    // yazmak has the lowest id but level A2, so it must still come last.
    f.word(1, QStringLiteral("A2"), QStringLiteral("yazmak"), 0,
        { { "pos", "verb" }, { "tr_fa", "نوشتن" }, { "tr_en", "to write" }, { "ex_de", "Mektup yazıyorum." } });
    f.word(2, QStringLiteral("A1"), QStringLiteral("gitmek"), 0,
        { { "pos", "verb" }, { "tr_fa", "رفتن" }, { "tr_en", "to go" }, { "pron", "git-mek" } });
    // A noun, there to show that only verbs are listed.
    f.word(3, QStringLiteral("A1"), QStringLiteral("ev"), 0, { { "pos", "noun" } });
    // Without a pronunciation its explanation becomes the second text, and without a Persian
    // meaning the English one is shown.
    f.word(4, QStringLiteral("A1"), QStringLiteral("koşmak"), 1,
        { { "pos", "verb" }, { "tr_fa", QVariant() }, { "tr_en", "to run" }, { "expl_de", "hızlı gitmek" } });
    auto *page = f.open(new VerbListPage);
    QVERIFY(page->searchField());
    QCOMPARE(page->searchField()->edit()->placeholderText(), textFor(QStringLiteral("words_dictionary")));
    // By level, then pack order.
    QCOMPARE(verbListWords(page), (QStringList { "gitmek", "koşmak", "yazmak" }));
    // The second text: the pronunciation, else the explanation; the example only when there is one.
    const QList<QWidget *> rows = page->content()->findChildren<QWidget *>(QStringLiteral("verbListRow"));
    // The row indexes below follow the word order just checked: 0 is gitmek, 1 koşmak, 2 yazmak.
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0)->findChild<QLabel *>(QStringLiteral("verbListSecond"))->text(), QStringLiteral("git-mek"));
    QCOMPARE(rows.at(1)->findChild<QLabel *>(QStringLiteral("verbListSecond"))->text(), QStringLiteral("hızlı gitmek"));
    QCOMPARE(rows.at(1)->findChild<QLabel *>(QStringLiteral("verbListMeaning"))->text(), QStringLiteral("to run"));
    // Without an example the label is not created at all, rather than left empty.
    QVERIFY(!rows.at(0)->findChild<QLabel *>(QStringLiteral("verbListExample")));
    QCOMPARE(rows.at(2)->findChild<QLabel *>(QStringLiteral("verbListExample"))->text(),
        QStringLiteral("Mektup yazıyorum."));
    QCOMPARE(rows.at(2)->findChild<QLabel *>(QStringLiteral("verbListLevel"))->text(), QStringLiteral("A2"));
    // A Persian query matches the Persian meaning; typing keeps the field.
    QLineEdit *edit = page->searchField()->edit();
    edit->setText(QStringLiteral("نوشتن"));
    QTRY_COMPARE(verbListWords(page), QStringList { QStringLiteral("yazmak") });
    // The same object must survive the new search; the pointer is used again below, and a replaced
    // field would lose focus while typing.
    QCOMPARE(page->searchField()->edit(), edit);
    edit->setText(QStringLiteral("essen"));
    // None of the three verbs has "essen" in a searched text, so the empty note takes the place of
    // the rows.
    QTRY_VERIFY(verbListWords(page).isEmpty());
    QLabel *none = page->content()->findChild<QLabel *>(QStringLiteral("verbListEmpty"));
    QVERIFY(none);
    QCOMPARE(none->text(), textFor(QStringLiteral("words_verbs_lang_sub")));
}

void VerbListTest::unreadableDatabaseShowsAnEmptyList()
{
    WordsFixture f;
    f.signIn(QStringLiteral("A1"), QStringLiteral("tr"));
    // The pack is still needed, or the page would stop at the prompt and never read the verbs.
    f.pack(QStringLiteral("A1"));
    // The vocabulary table gone: every read of the verbs fails.
    LocalDb::instance().execute(QStringLiteral("DROP TABLE vocab"));
    // Reset before the page opens, so that its first failed read is the one report counted at the
    // end.
    resetClientErrorReports();
    auto *page = f.open(new VerbListPage);
    QVERIFY(page->shownRows().isEmpty());
    QVERIFY(page->content()->findChild<QLabel *>(QStringLiteral("verbListEmpty")));
    // The failure also reaches the user as a toast, while the page itself stays usable.
    QTRY_VERIFY(f.toasts().contains(textFor(QStringLiteral("error_generic"))));
    // Typing reads again; the failure is reported once.
    page->searchField()->edit()->setText(QStringLiteral("a"));
    QTRY_COMPARE(page->state()->query(), QStringLiteral("a"));
    // Gives pending work of the second read a chance to run before the reports are counted.
    QCoreApplication::processEvents();
    QCOMPARE(clientErrorReportCount(), 1);
}

QV_TEST(VerbListTest)
#include "verb_list_test.moc"
