// Screenshots of the dictionary, the word popup and the Chinese writing sheet in fa, en and de
// (build/screens/*.png), for a look by eye; the test checks only that each screen came up.
#include "lookup_fixture.h"
#include "ui/values/digits.h"
#include "support/qv_test.h"
#include "ui/kit/kit_style.h"
#include "ui/theme/palette.h"
#include "vocab/dictionary_page.h"
#include "ui/learning/word_views/tappable_text.h"
#include "ui/learning/word_views/word_panels.h"

#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

using namespace lookuptest;

namespace {

// The rows fit the counts that screens() waits for: the search haus finds Haus and Hausaufgabe,
// and gehen finds one row.
void lgWords(LookupFixture &f)
{
    // syn and ant are columns of text that hold a JSON array, hence the escaped quotes.
    f.vocab(1, QStringLiteral("Haus"),
        { { "article", "das" }, { "plural", "Häuser" }, { "pos", "noun" }, { "tr_fa", "خانه" }, { "tr_en", "house" },
            { "expl_de", "ein Gebäude, in dem man wohnt" }, { "ex_de", "Das Haus ist sehr alt." },
            { "ex_fa", "این خانه خیلی قدیمی است." }, { "ex_en", "The house is very old." },
            { "syn", "[\"Gebäude\",\"Heim\"]" }, { "ant", "[\"die Straße\"]" } });
    f.vocab(2, QStringLiteral("gehen"),
        { { "pos", "verb" }, { "tr_fa", "رفتن" }, { "tr_en", "to go" }, { "expl_de", "sich zu Fuß fortbewegen" },
            { "conj", gehenConj() }, { "ex_de", "Ich gehe nach Hause." },
            { "ex_fa", "من به خانه می‌روم." }, { "ex_en", "I am going home." } });
    f.vocab(3, QStringLiteral("Hausaufgabe"),
        { { "article", "die" }, { "pos", "noun" }, { "tr_fa", "تکلیف" }, { "tr_en", "homework" } });
}

// A question card with its sentence as tappable text, the way the quiz shows it.
QWidget *lgQuestion(QWidget *window, const QString &sentence)
{
    // The window owns the card, and the object names are how screens() gets the sentence back.
    auto *card = new QWidget(window);
    card->setObjectName(QStringLiteral("lgQuestion"));
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(24, 24, 24, 24);
    auto *title = kit::label(countOfTotal(1, 10), 12, 700, appPalette().textMuted, card);
    col->addWidget(title);
    auto *text = new TappableText(sentence, kit::font(18, 700), appPalette().text, TappableTextOptions {}, card);
    text->setObjectName(QStringLiteral("lgSentence"));
    col->addWidget(text);
    // The stretch takes the spare height, so the title and sentence stay at the top of the card.
    col->addStretch(1);
    card->setGeometry(0, 0, 700, 600);
    card->show();
    return card;
}

// Sends a real mouse click to the middle of the first occurrence of the word. An unknown word
// gives index -1; QVERIFY2 then records the failure and returns from this helper only, so the
// caller runs on.
void lgTap(TappableText *text, const QString &word)
{
    const QStringList words = text->tappableWords();
    const int n = int(words.indexOf(word));
    QVERIFY2(n >= 0, qPrintable(word));
    QTest::mouseClick(text, Qt::LeftButton, {}, text->tappableRect(n).center().toPoint());
}

} // namespace

class LookupGalleryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void screens_data();
    void screens();
};

// The language code is the row name, the UI language and the label passed with each screenshot.
void LookupGalleryTest::screens_data()
{
    QTest::addColumn<QString>("lang");
    for (const char *lang : { "fa", "en", "de" })
        QTest::newRow(lang) << QString::fromLatin1(lang);
}

void LookupGalleryTest::screens()
{
    QFETCH(QString, lang);
    LookupFixture f;
    // This has to follow the fixture, whose constructor sets the language to English.
    setUiLanguageCode(lang);
    const Qt::LayoutDirection dir = lang == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight;
    f.window.setLayoutDirection(dir);
    lgWords(f);
    // With the search failing throughout, the hits come from the local rows, and the page shows
    // its offline label.
    f.server.on(QStringLiteral("dictionary_search"), Reply::fail(QStringLiteral("down"), 503));

    // The dictionary: first view, offline hits, a noun and a verb.
    {
        DictionaryPage page;
        page.setLayoutDirection(dir);
        // A short debounce lets the search start almost at once after setText().
        page.state()->setDebounceInterval(5);
        page.resize(900, 820);
        page.show();
        QVERIFY(QFileInfo::exists(
            qvtest::saveScreenshot(&page, QStringLiteral("dictionary_initial"), lang, QSize(900, 820))));
        page.searchField()->edit()->setText(QStringLiteral("haus"));
        // The search ignores case and takes the beginning of a word, so haus gives both Haus and
        // Hausaufgabe.
        QTRY_COMPARE(page.findChildren<QWidget *>(QStringLiteral("dictRow")).size(), 2);
        QVERIFY(page.findChild<QLabel *>(QStringLiteral("dictOffline")));
        qvtest::saveScreenshot(&page, QStringLiteral("dictionary_offline"), lang, QSize(900, 820));
        // The returned value is held in a local declared after page, so it lives through the wait
        // and is destroyed before the page.
        auto run = page.state()->select(page.state()->results().first());
        QTRY_VERIFY(page.findChild<QWidget *>(QStringLiteral("dictDetail")));
        qvtest::saveScreenshot(&page, QStringLiteral("dictionary_noun"), lang, QSize(900, 1100));
        page.searchField()->edit()->setText(QStringLiteral("gehen"));
        // Until the new search is through, the list still holds the two hits for haus, and first()
        // would open the noun again. Waiting for a single result makes sure that gehen is the one
        // selected.
        QTRY_COMPARE(page.state()->results().size(), 1);
        page.state()->closeDetail();
        auto verb = page.state()->select(page.state()->results().first());
        QTRY_VERIFY(page.findChild<QWidget *>(QStringLiteral("dictConjugation")));
        qvtest::saveScreenshot(&page, QStringLiteral("dictionary_verb"), lang, QSize(900, 1800));
    }

    // The popup over a question: found, a form of a word, not found.
    f.window.resize(700, 600);
    QWidget *card = lgQuestion(&f.window, QStringLiteral("Ich gehe heute mit Freunden ins Haus."));
    auto *sentence = card->findChild<TappableText *>(QStringLiteral("lgSentence"));
    // Lays the card out now. Otherwise the sentence could still lack its final geometry, and
    // lgTap() would click beside the word.
    card->layout()->activate();
    // Haus is a stored word, gehe is found through the conj column of gehen, and Freunden has no
    // row and gets no help from the failing server.
    const struct {
        const char *word;
        const char *name;
    } taps[] = { { "Haus", "popup_found" }, { "gehe", "popup_form" }, { "Freunden", "popup_not_found" } };
    for (const auto &tap : taps) {
        lgTap(sentence, QString::fromUtf8(tap.word));
        // results() is an optional that is set once the look-up has ended, even with an empty
        // list, so this wait also ends for Freunden.
        QTRY_VERIFY(openWordPopup() && openWordPopup()->findChild<DictionaryLookupSheet *>()->state()->results());
        // Lets pending layout and paint events run before the window is captured.
        QCoreApplication::processEvents();
        qvtest::saveScreenshot(&f.window, QString::fromLatin1(tap.name), lang, QSize(700, 600));
    }
    // The popup sits over the same window and would otherwise still be open in the next picture.
    hideWordPopup();

    // The Chinese writing sheet.
    openChineseWordSheet(card, QStringLiteral("你好"), QStringLiteral("nǐ hǎo"), QStringLiteral("hello"));
    QVERIFY(f.window.findChild<ChineseWordSheet *>());
    qvtest::saveScreenshot(&f.window, QStringLiteral("chinese_sheet"), lang, QSize(700, 800));
}

QV_TEST(LookupGalleryTest)
#include "lookup_gallery_test.moc"
