/*
 * Tests of TappableText, the widget that shows a text whose words can be tapped for a dictionary
 * lookup. The first tests feed strings through the language guess, the split into words and groups
 * and the choice of mode, and read the outcome back through accessors without showing anything.
 * The middle ones compare rendered images, computed styles and line heights. The last ones use
 * LookupFixture, whose fake server must have its replies set before a text or a tap asks for them,
 * and check the lexicon and the word popup. Popup checks go through openWordPopup() and
 * hideWordPopup(), which all texts share.
 */
#include "lookup_fixture.h"
#include "support/qv_test.h"
#include "ui/kit/kit_style.h"
#include "ui/theme/palette.h"
#include "ui/learning/word_views/tappable_text.h"

#include <QLabel>

using namespace lookuptest;

namespace {

// Both the widgets and the QFontMetricsF in linesBreakOnlyAtBlanks take their font from here. The
// width computed there fits the widget's own layout only as long as the two are the same font.
QFont ttFont()
{
    return kit::font(14);
}

} // namespace

// Qt Test runs a slot with a matching _data slot once per row of that table and fetches the
// columns by name, so a renamed column must be changed in both slots.
class TappableTextTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void guessLanguage_data();
    void guessLanguage();
    void splitsIntoWords_data();
    void splitsIntoWords();
    void plainWhen_data();
    void plainWhen();
    void persianKeepsItsDirection();
    void latinWordsReadTheSameOnARightToLeftPage();
    void highlightAndStyles();
    void linesBreakOnlyAtBlanks();
    void chinesePlainUntilTheLexicon();
    void tapOpensThePopupOwnedByTheText();
    void disposalClosesOnlyItsOwnPopup();
};

// The guess weighs known English words against known German ones. "Das is it" has one German word
// against two English ones and gives en; "die the" is one against one, and a tie goes to German.
// With no hit on either side the result is unknown, not a default language. The enum travels as
// int so that a plain integer column is enough.
void TappableTextTest::guessLanguage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("language");
    QTest::newRow("English words") << "Where is my house" << int(GuessedLanguage::en);
    QTest::newRow("no known word") << "Guten Morgen" << int(GuessedLanguage::unknown);
    // No word list is needed for this row: the umlaut alone tips the guess to German.
    QTest::newRow("an umlaut counts for German") << "Müll" << int(GuessedLanguage::de);
    QTest::newRow("German words") << "Ich gehe nach Hause." << int(GuessedLanguage::de);
    QTest::newRow("am counts for both") << "I am at home" << int(GuessedLanguage::en);
    QTest::newRow("more English than German") << "Das is it" << int(GuessedLanguage::en);
    QTest::newRow("a tie is German") << "die the" << int(GuessedLanguage::de);
    QTest::newRow("empty") << "" << int(GuessedLanguage::unknown);
}

void TappableTextTest::guessLanguage()
{
    QFETCH(QString, text);
    QFETCH(int, language);
    QCOMPARE(int(guessTextLanguage(text)), language);
}

// Two views of the same text are checked. Words are what a tap looks up, without punctuation;
// groups are the pieces between blanks, which stay together on a line. In "„Ja“, sagte er." the
// first word is "Ja" while its group is "„Ja“,".
void TappableTextTest::splitsIntoWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("groups");
    QTest::newRow("sentence") << "Ich gehe nach Hause." << QStringList { "Ich", "gehe", "nach", "Hause" }
                              << QStringList { "Ich", "gehe", "nach", "Hause." };
    QTest::newRow("quotation marks stay with their word")
        << "„Ja“, sagte er." << QStringList { "Ja", "sagte", "er" } << QStringList { "„Ja“,", "sagte", "er." };
    // "A" keeps its place as a group but yields no word, so there are four groups and three words.
    // An index into one list is therefore not valid for the other.
    QTest::newRow("one letter is not tappable")
        << "Vitamin A ist wichtig" << QStringList { "Vitamin", "ist", "wichtig" }
        << QStringList { "Vitamin", "A", "ist", "wichtig" };
    QTest::newRow("Turkish letters and apostrophe")
        << "İstanbul'da şehir" << QStringList { "İstanbul'da", "şehir" } << QStringList { "İstanbul'da", "şehir" };
    QTest::newRow("hyphenated word") << "Die E-Mail kam." << QStringList { "Die", "E-Mail", "kam" }
                                     << QStringList { "Die", "E-Mail", "kam." };
    // The digit and the hyphen drop out of the word but not out of the group: "3-mal." is one
    // group whose tappable part is "mal".
    QTest::newRow("digits are no word") << "Er kam 3-mal." << QStringList { "Er", "kam", "mal" }
                                        << QStringList { "Er", "kam", "3-mal." };
    // A newline separates groups just as a blank does, yet splitsIntoWords also expects
    // shownText() to return the text with its newline intact.
    QTest::newRow("line breaks") << "Das Haus\nist alt" << QStringList { "Das", "Haus", "ist", "alt" }
                                 << QStringList { "Das", "Haus", "ist", "alt" };
}

void TappableTextTest::splitsIntoWords()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QFETCH(QStringList, groups);
    // Tagged as the learned language, as the screens with such texts do: no guess.
    TappableTextOptions options;
    options.lookupLanguage = QStringLiteral("tr");
    TappableText t(text, ttFont(), Qt::black, options);
    QCOMPARE(int(t.mode()), int(TappableText::Mode::latin));
    QCOMPARE(t.tappableWords(), words);
    QCOMPARE(t.groups(), groups);
    QCOMPARE(t.shownText(), text);
}

// Each row combines a text with the options that decide its mode. Guessed English is plain, but
// the same sentence with a lookup language given is latin, because the given language wins over
// the guess. An unknown language is tappable unless plainIfUnknown is set. Persian makes the text
// plain even when Chinese stands beside it, and tappable = false does so for any language in the
// table.
void TappableTextTest::plainWhen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("tappable");
    QTest::addColumn<bool>("plainIfUnknown");
    QTest::addColumn<QString>("lookupLanguage");
    QTest::addColumn<int>("mode");
    const int plain = int(TappableText::Mode::plain), latin = int(TappableText::Mode::latin);
    QTest::newRow("English") << "Where is my house" << true << false << "" << plain;
    QTest::newRow("English, language given") << "Where is my house" << true << false << "de" << latin;
    QTest::newRow("unknown is tappable") << "Guten Morgen" << true << false << "" << latin;
    QTest::newRow("unknown, plain if unknown") << "Guten Morgen" << true << true << "" << plain;
    QTest::newRow("not tappable") << "Ich gehe nach Hause." << false << false << "" << plain;
    QTest::newRow("Persian") << "سلام دنیا" << true << false << "" << plain;
    QTest::newRow("Chinese with Persian") << "你好 سلام" << true << false << "" << plain;
    QTest::newRow("Chinese, not tappable") << "你好" << false << false << "" << plain;
    QTest::newRow("empty") << "" << true << false << "" << int(TappableText::Mode::empty);
}

void TappableTextTest::plainWhen()
{
    QFETCH(QString, text);
    QFETCH(bool, tappable);
    QFETCH(bool, plainIfUnknown);
    QFETCH(QString, lookupLanguage);
    QFETCH(int, mode);
    TappableTextOptions options;
    options.tappable = tappable;
    options.plainIfUnknown = plainIfUnknown;
    // The option is touched only in rows that name a language; the others must run with it unset,
    // since a given language would bypass the guess they are testing.
    if (!lookupLanguage.isEmpty())
        options.lookupLanguage = lookupLanguage;
    TappableText t(text, ttFont(), Qt::black, options);
    QCOMPARE(int(t.mode()), mode);
    // In plain mode the text is drawn by a child QLabel found by its object name. The format must
    // be Qt::PlainText, since a QLabel left to detect the format itself would interpret markup in
    // a learner's text instead of showing it.
    if (mode == int(TappableText::Mode::plain)) {
        QVERIFY(t.tappableWords().isEmpty());
        auto *label = t.findChild<QLabel *>(QStringLiteral("tappablePlain"));
        QVERIFY(label);
        QCOMPARE(label->text(), text);
        QCOMPARE(label->textFormat(), Qt::PlainText);
    }
    // An empty text is capped at 0 by 0, so it takes up no room in a layout.
    if (mode == int(TappableText::Mode::empty))
        QCOMPARE(t.maximumSize(), QSize(0, 0));
}

// The direction option reaches the plain label for Persian. The same options object is then reused
// with tappable off, so direction is still right to left when the Chinese text is built and the
// label must ignore it.
void TappableTextTest::persianKeepsItsDirection()
{
    TappableTextOptions options;
    options.direction = Qt::RightToLeft;
    TappableText persian(QStringLiteral("این یک <b>جمله</b> است"), ttFont(), Qt::black, options);
    auto *label = persian.findChild<QLabel *>(QStringLiteral("tappablePlain"));
    QVERIFY(label);
    QCOMPARE(label->layoutDirection(), Qt::RightToLeft);
    // Chinese shown plain reads left to right whatever the direction says.
    options.tappable = false;
    TappableText chinese(QStringLiteral("你好"), ttFont(), Qt::black, options);
    QCOMPARE(chinese.findChild<QLabel *>(QStringLiteral("tappablePlain"))->layoutDirection(), Qt::LeftToRight);
}

// A German sentence inside a Persian page: its full stop stays after the last word.
void TappableTextTest::latinWordsReadTheSameOnARightToLeftPage()
{
    // Renders the sentence inside a host with the given layout direction and returns the pixels.
    // The size is set by hand, 420 wide and as high as the text asks for, so both pictures have
    // equal dimensions and differ only if the page direction leaks into the text. The host is a
    // local and deletes its child text on return.
    const auto shot = [](Qt::LayoutDirection page) {
        QWidget host;
        host.setLayoutDirection(page);
        // AlignAbsolute matters here: without it Qt mirrors AlignLeft under a right-to-left
        // layout, and the two images could differ by alignment alone.
        auto *text = new TappableText(QStringLiteral("Der Bahnhof ist gleich um die Ecke."), ttFont(), Qt::black,
            Qt::AlignLeft | Qt::AlignAbsolute, true, Qt::LeftToRight, std::nullopt, 1.2, &host);
        text->setGeometry(0, 0, 420, text->heightForWidth(420));
        host.resize(420, text->height());
        return text->grab().toImage();
    };
    const QImage ltr = shot(Qt::LeftToRight);
    // Two null images would compare equal, so the first one is checked before the comparison.
    QVERIFY(!ltr.isNull());
    QCOMPARE(shot(Qt::RightToLeft), ltr);
}

// Style indexes follow tappableWords(): 0 "Die", 1 "Straßen", 2 "der", 3 "Stadt". The highlight
// word "Straße" also matches the inflected "Straßen", which gets the heaviest weight and the
// accent colour.
void TappableTextTest::highlightAndStyles()
{
    TappableTextOptions options;
    options.highlightWord = QStringLiteral("Straße");
    options.underline = true;
    // Returning nullopt keeps the computed style. For "Stadt" the callback copies the computed
    // style and changes only the colour, so the font and the rest carry over.
    options.styleFor = [](const QString &word, const TappableStyle &computed) -> std::optional<TappableStyle> {
        if (word != QLatin1String("Stadt"))
            return std::nullopt;
        TappableStyle s = computed;
        s.color = Qt::red;
        return s;
    };
    TappableText t(QStringLiteral("Die Straßen der Stadt"), ttFont(), Qt::black, options);
    QCOMPARE(t.tappableWords(), (QStringList { "Die", "Straßen", "der", "Stadt" }));
    QCOMPARE(t.highlightedForms(), QStringList { "Straßen" });
    QCOMPARE(t.tappableStyle(1).font.weight(), QFont::Black);
    QCOMPARE(t.tappableStyle(1).color, appPalette().accent);
    QCOMPARE(t.tappableStyle(0).color, QColor(Qt::black));
    QCOMPARE(t.tappableStyle(3).color, QColor(Qt::red));
    QVERIFY(t.tappableUnderlined(0));
    TappableText bare(QStringLiteral("Die Straßen"), ttFont(), Qt::black);
    QVERIFY(!bare.tappableUnderlined(0));
    // A highlight word as short as "zu" marks nothing, neither "zum", which merely begins with it,
    // nor the exact word "zu".
    TappableTextOptions zu;
    zu.highlightWord = QStringLiteral("zu");
    QVERIFY(TappableText(QStringLiteral("zu Hause zum Essen"), ttFont(), Qt::black, zu).highlightedForms().isEmpty());
}

void TappableTextTest::linesBreakOnlyAtBlanks()
{
    QWidget host;
    TappableText t(QStringLiteral("Ich gehe nach Hause."), ttFont(), Qt::black, TappableTextOptions {}, &host);
    const QFontMetricsF fm(ttFont());
    // Room for "Hause" but not for "Hause.": the full stop goes to the next line with its word.
    const int width = int(std::ceil(fm.horizontalAdvance(QStringLiteral("Hause")))) + 1;
    // tappableRect() takes no width, so its rectangles follow the widget's current size; the
    // resize has to come before they are read.
    t.resize(width, t.heightForWidth(width));
    const QRectF ich = t.tappableRect(0), hause = t.tappableRect(3);
    QVERIFY(hause.top() > ich.top());
    QVERIFY(t.heightForWidth(width) > t.heightForWidth(2000));
    // At 1000 and at 2000 the whole sentence fits on one line, so extra width no longer changes
    // the height.
    QCOMPARE(t.heightForWidth(2000), t.heightForWidth(1000));
}

// The mode is chinese from the start, but until the lexicon arrives the text stands in the plain
// label and no word can be tapped. QTRY_COMPARE runs the event loop until the reply has been
// handled; then the label must be gone.
void TappableTextTest::chinesePlainUntilTheLexicon()
{
    LookupFixture f;
    f.server.on(QStringLiteral("zh_lexicon"), Reply::ok(QJsonObject { { "words", QJsonArray { "你好", "朋友" } } }));
    auto *t = new TappableText(QStringLiteral("你好，朋友们"), ttFont(), Qt::black, TappableTextOptions {}, &f.window);
    QCOMPARE(int(t->mode()), int(TappableText::Mode::chinese));
    QVERIFY(t->findChild<QLabel *>(QStringLiteral("tappablePlain")));
    QTRY_COMPARE(t->tappableWords(), (QStringList { "你好", "朋友" }));
    QVERIFY(!t->findChild<QLabel *>(QStringLiteral("tappablePlain")));
    QVERIFY(t->tappableUnderlined(0)); // known phrases are always underlined
    // Only lexicon phrases become words. The comma and "们" are not in the lexicon and remain as
    // groups of their own, giving four groups but two words.
    QCOMPARE(t->groups(), (QStringList { "你好", "，", "朋友", "们" }));
    // A later text finds the lexicon at once.
    TappableText later(QStringLiteral("朋友"), ttFont(), Qt::black);
    // This compares at once, without waiting on the event loop, and the request count stays at 1:
    // the lexicon is shared between texts, not fetched for each.
    QCOMPARE(later.tappableWords(), QStringList { "朋友" });
    QCOMPARE(f.server.count(QStringLiteral("zh_lexicon")), 1);
}

void TappableTextTest::tapOpensThePopupOwnedByTheText()
{
    LookupFixture f;
    f.server.on(QStringLiteral("dictionary_search"), Reply::ok(QJsonArray()));
    TappableTextOptions options;
    options.clipId = 5;
    auto *t = new TappableText(QStringLiteral("Ich gehe nach Hause."), ttFont(), Qt::black, options, &f.window);
    t->move(20, 40);
    t->resize(400, t->heightForWidth(400));
    t->show();
    // Index 1 is "gehe". The click goes to the centre of its rectangle, in the text's own
    // coordinates.
    QTest::mouseClick(t, Qt::LeftButton, {}, t->tappableRect(1).center().toPoint());
    QVERIFY(openWordPopup());
    QCOMPARE(wordPopupOwner(), t);
    auto *sheet = openWordPopup()->findChild<DictionaryLookupSheet *>();
    QVERIFY(sheet);
    QCOMPARE(sheet->state()->word(), QStringLiteral("gehe"));
    // Below the word, 6 under its bottom, at its left edge.
    const QRect word = QRect(
        t->mapTo(&f.window, t->tappableRect(1).toAlignedRect().topLeft()), t->tappableRect(1).toAlignedRect().size());
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 before the gap of 6. A
    // word with top 40 and height 20 has bottom 59, so the popup starts at 66.
    QCOMPARE(openWordPopup()->geometry().top(), word.bottom() + 1 + 6);
    QCOMPARE(openWordPopup()->geometry().left(), word.left());
    // A tap beside the words opens nothing new.
    hideWordPopup();
    // The text is 400 wide, so x = 399 is its last column, beyond the end of the short sentence.
    // The earlier popup was hidden first, otherwise it would still be found by the check that
    // follows.
    QTest::mouseClick(t, Qt::LeftButton, {}, QPoint(399, 2));
    QVERIFY(!openWordPopup());
}

// The popup belongs to the text that was tapped. The other text is deleted first, while the popup
// is still open; in the reverse order there would be no popup left to prove that it survives. Both
// deletions are direct, with no event loop run before the checks, so closing must happen in the
// destructor's course and not later.
void TappableTextTest::disposalClosesOnlyItsOwnPopup()
{
    LookupFixture f;
    f.server.on(QStringLiteral("dictionary_search"), Reply::ok(QJsonArray()));
    auto *owner = new TappableText(QStringLiteral("Das Haus"), ttFont(), Qt::black, TappableTextOptions {}, &f.window);
    auto *other = new TappableText(QStringLiteral("Der Baum"), ttFont(), Qt::black, TappableTextOptions {}, &f.window);
    owner->resize(300, 40);
    other->move(0, 100);
    other->resize(300, 40);
    owner->show();
    other->show();
    QTest::mouseClick(owner, Qt::LeftButton, {}, owner->tappableRect(1).center().toPoint());
    QVERIFY(openWordPopup());
    delete other;
    QVERIFY(openWordPopup());
    delete owner;
    QVERIFY(!openWordPopup());
}

QV_TEST(TappableTextTest)
#include "tappable_text_test.moc"
