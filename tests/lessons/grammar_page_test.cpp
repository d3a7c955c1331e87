/*
 * Checks the grammar topic list, the page of one topic and the helpers behind them. Some tests
 * call the filter, count and Persian text functions directly on fixture data; the others put a
 * page, body or toggle on the fixture's stack, tap it and read back what is drawn. The learned
 * marks live in ContentRepository, outside the widgets, and link the list, the toggles and the
 * topic page. Loading, animation and layout finish later, so such results are awaited with QTRY_
 * macros. A list rebuild may replace the cards, so tests ask cardFor() again after one.
 */
#include "lessons/grammar/grammar_page.h"
#include "lessons/grammar/grammar_page_state.h"
#include "lessons/grammar/grammar_topic_page.h"
#include "lessons/lessons_pages.h"
#include "support/qv_test.h"
#include "support/widget_steps.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/kit_style.h"
#include "ui/texts/text_lookup.h"

#include "grammar_fixture.h"

#include <QLineEdit>
#include <QTest>

using namespace grammartest;
using resulttest::plain;

namespace {

// Reduces topics to their ids in the order given, so one QCOMPARE of string lists checks both
// which topics came back and that the catalogue order was kept.
QStringList grammarIds(const QList<QJsonObject> &topics)
{
    QStringList out;
    for (const QJsonObject &t : topics)
        out << grammarTopicId(t);
    return out;
}

// Builds the catalogue straight from the fixture's JSON, so the filter and count functions can be
// tested without opening a page.
GrammarCatalogue grammarFixtureTopics()
{
    GrammarCatalogue out;
    for (const QJsonValue &v : catalogue())
        out << v.toObject();
    return out;
}

// Adds the list page to the shared fixture. cardIds() uses the page pointer unchecked, so open()
// has to come first; loaded() may be asked at any time.
struct GrammarPageFixture : GrammarFixture {
    GrammarPage *open()
    {
        page = new GrammarPage;
        stack.push(page);
        return page;
    }
    // An optional that holds an empty list counts as loaded, which tells an empty catalogue apart
    // from one that is not there yet.
    bool loaded() const { return page && page->state()->topics().has_value(); }
    // Lists the visible cards in the order of cards(). A card that exists but is hidden is
    // skipped, so the result is right whether filtering hides cards or leaves them out.
    QStringList cardIds() const
    {
        QStringList out;
        for (GrammarTopicCard *c : page->cards())
            if (c->isVisible())
                out << grammarTopicId(c->topic());
        return out;
    }
    // The chip's label as drawn (LevelTag keeps it as its accessible text).
    QString chipText(const QString &name) const
    {
        QWidget *chip = qvtest::shown(page, name);
        return chip ? plain(chip->accessibleName()) : QStringLiteral("<none>");
    }
    QPointer<GrammarPage> page;
};

} // namespace

// Qt Test runs the private slots in declaration order. A slot whose name ends in _data fills the
// rows for the slot of the same name without the suffix, which then runs once per row, so the two
// names must stay paired.
class GrammarPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void filters_data();
    void filters();
    void chipCountsCoverTheWholeCatalogue();
    void pageShowsFilteredCardsAndCounts();
    void emptyCatalogue();
    void unreadableCatalogueShowsErrorWithRetry();
    void standInKeepsItsName();
    void cardOpensAndTurnsItsChevron();
    void markInsideACardShowsAtOnce();
    void markOnTheTopicPageShowsWhenItCloses();
    void topicBodyTranslations_data();
    void topicBodyTranslations();
    void exampleWithoutSentence();
    void tableRowsAndCaption();
    void learnedTogglePressedTwice();
    void topicPageBreadcrumbAndBack();
    void persianTextKeepsBracketPairs_data();
    void persianTextKeepsBracketPairs();
};

// Each row gives a level, a mark, the search text, the UI language and the learned ids, then the
// ids that must remain. "all" switches the level or the mark filter off. The fixture has topics 1
// and 2 at A1 and topic 5 at C1.
void GrammarPageTest::filters_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("learned");
    QTest::addColumn<QStringList>("expected");
    const QStringList none;
    QTest::newRow("everything") << "all"
                                << "all"
                                << ""
                                << "en" << none << QStringList { "1", "2", "3", "4", "5" };
    QTest::newRow("level A1") << "A1"
                              << "all"
                              << ""
                              << "en" << none << QStringList { "1", "2" };
    QTest::newRow("level C1") << "C1"
                              << "all"
                              << ""
                              << "en" << none << QStringList { "5" };
    QTest::newRow("learned") << "all"
                             << "learned"
                             << ""
                             << "en" << QStringList { "2", "4" } << QStringList { "2", "4" };
    QTest::newRow("not learned") << "all"
                                 << "not"
                                 << ""
                                 << "en" << QStringList { "2", "4" } << QStringList { "1", "3", "5" };
    QTest::newRow("not learned at A1") << "A1"
                                       << "not"
                                       << ""
                                       << "en" << QStringList { "2" } << QStringList { "1" };
    // The search text is trimmed and compared without regard to case, so this finds the sentence
    // "Der Tisch ist groß." in topic 1.
    QTest::newRow("German example, case and spaces") << "all"
                                                     << "all"
                                                     << "  DER TISCH  "
                                                     << "en" << none << QStringList { "1" };
    QTest::newRow("English example") << "all"
                                     << "all"
                                     << "lamp"
                                     << "fa" << none << QStringList { "1" };
    QTest::newRow("German example in a German UI") << "all"
                                                   << "all"
                                                   << "schwimmen"
                                                   << "de" << none << QStringList { "2" };
    // A Persian UI shows the Persian translations of the examples, but the search must pass over
    // them, hence the empty result.
    QTest::newRow("Persian translation is not searched")
        << "all"
        << "all" << QStringLiteral("ماهی") << "fa" << none << QStringList {};
    // This row and the next one search for the same word and differ in the UI language alone: the
    // German title of topic 4 is found in German and not in Persian.
    QTest::newRow("title in the UI language") << "all"
                                              << "all"
                                              << "passiv"
                                              << "de" << none << QStringList { "4" };
    QTest::newRow("title of another language is not searched") << "all"
                                                               << "all"
                                                               << "passiv"
                                                               << "fa" << none << QStringList {};
    QTest::newRow("explanation, English fallback") << "all"
                                                   << "all"
                                                   << "infinitive"
                                                   << "de" << none << QStringList { "2" };
    QTest::newRow("Persian explanation") << "all"
                                         << "all" << QStringLiteral("جنس") << "fa" << none << QStringList { "1" };
    // Search and level must both match, so a hit at another level does not come through the B1
    // filter.
    QTest::newRow("search within a filter") << "B1"
                                            << "all"
                                            << "the"
                                            << "en" << none << QStringList {};
    // Trimming leaves nothing to look for, which counts as no search rather than as one without
    // hits.
    QTest::newRow("spaces only: everything") << "all"
                                             << "all"
                                             << "   "
                                             << "en" << none << QStringList { "1", "2", "3", "4", "5" };
}

void GrammarPageTest::filters()
{
    QFETCH(QString, level);
    QFETCH(QString, mark);
    QFETCH(QString, search);
    QFETCH(QString, lang);
    QFETCH(QStringList, learned);
    QFETCH(QStringList, expected);
    const QSet<QString> set(learned.begin(), learned.end());
    QCOMPARE(grammarIds(filterGrammarTopics(grammarFixtureTopics(), level, mark, search, set, lang)), expected);
}

// The counts take no level, mark or search, so they cannot depend on the filter in force. Five
// topics with 1, 5 and 99 marked give 2 learned and 5 - 2 = 3 not learned.
void GrammarPageTest::chipCountsCoverTheWholeCatalogue()
{
    const GrammarChipCounts counts = grammarChipCounts(grammarFixtureTopics(), { "1", "5", "99" });
    QCOMPARE(counts.all, 5);
    QCOMPARE(counts.perLevel.value("A1"), 2);
    // value() gives 0 whether or not the level has an entry, so this pins the number and not the
    // entry.
    QCOMPARE(counts.perLevel.value("A2"), 0);
    QCOMPARE(counts.perLevel.value("B1"), 1);
    QCOMPARE(counts.perLevel.value("B2"), 1);
    QCOMPARE(counts.perLevel.value("C1"), 1);
    // An id in the set that no topic has counts for nothing.
    QCOMPARE(counts.learned, 2);
    QCOMPARE(counts.notLearned, 3);
}

// Marks topic 2 before the page opens, so the first load has to pick the mark up from the
// repository. The later steps build on each other: a chip chosen in one step stays in force until
// another one is tapped.
void GrammarPageTest::pageShowsFilteredCardsAndCounts()
{
    GrammarPageFixture f;
    ContentRepository::instance().setGrammarLearned(QStringLiteral("2"), true);
    GrammarPage *page = f.open();
    QVERIFY(qvtest::shown<LoadingView>(page) || f.loaded());
    QTRY_VERIFY(f.loaded());
    QTRY_COMPARE(f.cardIds(), (QStringList { "1", "2", "3", "4", "5" }));
    QCOMPARE(page->appBar()->title(), QStringLiteral("Grammar"));
    QVERIFY(qvtest::shown<PageHeading>(page));
    // Not learned at A1: one card, and the chips still count the whole catalogue.
    qvtest::tap(qvtest::shown(page, QStringLiteral("grammarMark_not")));
    // With 2 learned, the mark filter leaves 1, 3, 4 and 5, and A1 cuts that to 1. The check below
    // does not wait, since the taps must change the list at once.
    qvtest::tap(qvtest::shown(page, QStringLiteral("grammarLevel_A1")));
    QCOMPARE(f.cardIds(), QStringList { "1" });
    QCOMPARE(f.chipText(QStringLiteral("grammarLevel_all")), QStringLiteral("All · 5"));
    QCOMPARE(f.chipText(QStringLiteral("grammarLevel_A1")), QStringLiteral("A1 · 2"));
    QCOMPARE(f.chipText(QStringLiteral("grammarLevel_A2")), QStringLiteral("A2 · 0"));
    QCOMPARE(f.chipText(QStringLiteral("grammarMark_all")), QStringLiteral("All · 5"));
    QCOMPARE(f.chipText(QStringLiteral("grammarMark_learned")), QStringLiteral("Learned · 1"));
    QCOMPARE(f.chipText(QStringLiteral("grammarMark_not")), QStringLiteral("Not learned · 4"));
    // Typing searches at once; the field keeps its focus through the rebuilds.
    qvtest::tap(qvtest::shown(page, QStringLiteral("grammarMark_all")));
    // Both filters go back to all, or the search below would run inside them and prove less.
    qvtest::tap(qvtest::shown(page, QStringLiteral("grammarLevel_all")));
    page->searchField()->edit()->setFocus();
    QTest::keyClicks(page->searchField()->edit(), QStringLiteral("Lampe"));
    QCOMPARE(f.cardIds(), QStringList { "1" });
    QCOMPARE(page->searchField()->edit()->text(), QStringLiteral("Lampe"));
    QTest::keyClicks(page->searchField()->edit(), QStringLiteral("nschirm"));
    QVERIFY(f.cardIds().isEmpty());
    QVERIFY(qvtest::shown<QLabel>(page, QStringLiteral("grammarEmpty")));
    QCOMPARE(qvtest::shown<QLabel>(page, QStringLiteral("grammarEmpty"))->text(),
        QStringLiteral("No topics match your search."));
    // Persian digits in every count.
    setUiLanguageCode(QStringLiteral("fa"));
    // Only the count changes its digits; the level name keeps its Latin 1. The wait lets the page
    // catch up with the language change, and the search text must survive that.
    QTRY_COMPARE(f.chipText(QStringLiteral("grammarLevel_A1")), QStringLiteral("A1 · ۲"));
    QCOMPARE(page->searchField()->edit()->text(), QStringLiteral("Lampenschirm"));
}

// An empty array is a valid catalogue and not an error: the heading, the search field and the
// chips stay, with counts of 0.
void GrammarPageTest::emptyCatalogue()
{
    GrammarPageFixture f;
    f.useCatalogue(QJsonArray());
    GrammarPage *page = f.open();
    QTRY_VERIFY(f.loaded());
    QVERIFY(qvtest::shown<PageHeading>(page));
    QVERIFY(page->searchField() && page->searchField()->isVisible());
    QCOMPARE(f.chipText(QStringLiteral("grammarLevel_all")), QStringLiteral("All · 0"));
    QCOMPARE(f.chipText(QStringLiteral("grammarLevel_C1")), QStringLiteral("C1 · 0"));
    QCOMPARE(f.chipText(QStringLiteral("grammarMark_learned")), QStringLiteral("Learned · 0"));
    QCOMPARE(f.chipText(QStringLiteral("grammarMark_not")), QStringLiteral("Not learned · 0"));
    QVERIFY(qvtest::shown<QLabel>(page, QStringLiteral("grammarEmpty")));
}

void GrammarPageTest::unreadableCatalogueShowsErrorWithRetry()
{
    GrammarPageFixture f;
    f.useCatalogueText("not json");
    // The counter may already stand above zero, so it is read first and only the difference is
    // checked later.
    const int reportsBefore = clientErrorReportCount();
    GrammarPage *page = f.open();
    ErrorView *error = nullptr;
    // The macro evaluates the expression again on each try, so the assignment inside it leaves the
    // view that was found in error. The extra parentheses mark the assignment as intended.
    QTRY_VERIFY((error = qvtest::shown<ErrorView>(page)));
    QCOMPARE(error->shown(), ErrorView::Shown::failure);
    QVERIFY(!qvtest::shown<LoadingView>(page));
    QVERIFY(page->cards().isEmpty());
    // A retry that fails again: the error once more, and still one report.
    QWidget *retry = qvtest::shown(error, QStringLiteral("retry"));
    QVERIFY(retry);
    qvtest::tap(retry);
    QTRY_VERIFY(page->state()->error() && !page->state()->loading());
    QTRY_VERIFY(qvtest::shown<ErrorView>(page));
    QCOMPARE(clientErrorReportCount() - reportsBefore, 1);
    // The file is fixed: the retry shows the list.
    f.useCatalogue(catalogue());
    // The view is looked up again here rather than kept from above, as the earlier pointer may
    // belong to a view that the first retry replaced.
    qvtest::tap(qvtest::shown(qvtest::shown<ErrorView>(page), QStringLiteral("retry")));
    QTRY_COMPARE(f.cardIds().size(), 5);
    QVERIFY(!qvtest::shown<ErrorView>(page));
}

void GrammarPageTest::standInKeepsItsName()
{
    GrammarPageFixture f;
    // The class the menus build is this page, under the same object name.
    auto *page = new GrammarPage;
    f.stack.push(page);
    QCOMPARE(page->objectName(), QStringLiteral("grammarPage"));
    // metaObject() reports the nearest class that has Q_OBJECT, so this check would also fail if
    // GrammarPage lost that macro and answered with the name of its base.
    QCOMPARE(QString::fromLatin1(page->metaObject()->className()), QStringLiteral("GrammarPage"));
}

// Whether a card is open is held in the page state under the topic id and not just in the card, so
// a rebuilt card can start open.
void GrammarPageTest::cardOpensAndTurnsItsChevron()
{
    GrammarPageFixture f;
    GrammarPage *page = f.open();
    QTRY_COMPARE(f.cardIds().size(), 5);
    GrammarTopicCard *card = page->cardFor(QStringLiteral("1"));
    QVERIFY(card);
    // A closed card has no body at all: it is there once the card opens and gone again after it
    // closes.
    QVERIFY(!card->body());
    QCOMPARE(card->chevron()->turn(), 0.0);
    qvtest::tap(card->header());
    QVERIFY(card->isExpanded());
    QVERIFY(page->state()->isExpanded(QStringLiteral("1")));
    // The turn is animated, so its end value is awaited, whereas the expanded flag must be set
    // right after the tap.
    QTRY_COMPARE(card->chevron()->turn(), 180.0);
    QVERIFY(card->body() && card->body()->isVisible());
    // Another card's change rebuilds the list; this card stays open.
    qvtest::tap(qvtest::shown(page, QStringLiteral("grammarLevel_A1")));
    GrammarTopicCard *again = page->cardFor(QStringLiteral("1"));
    QVERIFY(again && again->isExpanded() && again->body());
    // Compared without waiting: a card that is open after the rebuild must stand at 180 already
    // and not play the turn again.
    QCOMPARE(again->chevron()->turn(), 180.0);
    qvtest::tap(again->header());
    QVERIFY(!again->isExpanded());
    QTRY_VERIFY(!again->body());
    QTRY_COMPARE(again->chevron()->turn(), 0.0);
}

void GrammarPageTest::markInsideACardShowsAtOnce()
{
    GrammarPageFixture f;
    GrammarPage *page = f.open();
    QTRY_COMPARE(f.cardIds().size(), 5);
    qvtest::tap(page->cardFor(QStringLiteral("1"))->header());
    GrammarTopicCard *card = page->cardFor(QStringLiteral("1"));
    QVERIFY(!card->learnedShown());
    QVERIFY(!card->findChild<StatPill *>(QStringLiteral("grammarLearnedPill")));
    QCOMPARE(f.chipText(QStringLiteral("grammarMark_learned")), QStringLiteral("Learned · 0"));
    // Pressed once the opened card is laid out.
    AppButton *learned = card->body()->toggle()->learnedButton();
    QTRY_VERIFY(learned->isVisible() && learned->width() > 0 && learned->height() > 0);
    qvtest::tap(learned);
    // The list re-read the set: the pill and the counts follow without leaving the page.
    QTRY_VERIFY(page->cardFor(QStringLiteral("1")) && page->cardFor(QStringLiteral("1"))->learnedShown());
    card = page->cardFor(QStringLiteral("1"));
    QVERIFY(card->isExpanded());
    QVERIFY(qvtest::shown<StatPill>(card, QStringLiteral("grammarLearnedPill")));
    QCOMPARE(f.chipText(QStringLiteral("grammarMark_learned")), QStringLiteral("Learned · 1"));
    QCOMPARE(f.chipText(QStringLiteral("grammarMark_not")), QStringLiteral("Not learned · 4"));
    QVERIFY(card->body()->toggle()->learned());
    QCOMPARE(card->body()->toggle()->learnedButton()->kind(), BtnKind::primary);
    // The marks are stored as a JSON array of id strings, so the quotes belong to the expected
    // text.
    QCOMPARE(f.storedLearned(), QStringLiteral("[\"1\"]"));
}

// Marks topic 2 on its own page, above the list. The store changes at once, while the list catches
// up after the page above it is popped.
void GrammarPageTest::markOnTheTopicPageShowsWhenItCloses()
{
    GrammarPageFixture f;
    GrammarPage *page = f.open();
    QTRY_COMPARE(f.cardIds().size(), 5);
    GrammarTopicCard *card = page->cardFor(QStringLiteral("2"));
    QCOMPARE(card->openButton()->toolTip(), QStringLiteral("Open topic page"));
    qvtest::tap(card->openButton());
    GrammarTopicPage *topicPage = nullptr;
    QTRY_VERIFY((topicPage = qvtest::shown<GrammarTopicPage>(f.stack.window())));
    QCOMPARE(topicPage->appBar()->title(), QStringLiteral("Modal verbs"));
    qvtest::tap(topicPage->topicBody()->toggle()->learnedButton());
    QCOMPARE(f.storedLearned(), QStringLiteral("[\"2\"]"));
    // The page has no callback; the list is still as it was underneath.
    QVERIFY(!page->cardFor(QStringLiteral("2"))->learnedShown());
    f.stack.pop();
    QTRY_VERIFY(page->cardFor(QStringLiteral("2")) && page->cardFor(QStringLiteral("2"))->learnedShown());
    QCOMPARE(f.chipText(QStringLiteral("grammarMark_learned")), QStringLiteral("Learned · 1"));
}

// Persian and English have a translation for both examples. German shows none, as the sentence
// itself is German.
void GrammarPageTest::topicBodyTranslations_data()
{
    QTest::addColumn<QString>("ui");
    QTest::addColumn<QStringList>("translations");
    QTest::newRow("fa") << "fa" << QStringList { QStringLiteral("میز بزرگ است."), QStringLiteral("چراغ نو است.") };
    QTest::newRow("en") << "en" << QStringList { "The table is big.", "The lamp is new." };
    QTest::newRow("de: none") << "de" << QStringList {};
}

void GrammarPageTest::topicBodyTranslations()
{
    QFETCH(QString, ui);
    QFETCH(QStringList, translations);
    GrammarPageFixture f;
    // The language is set before the body is made, so the body is built with the right
    // translations from the start.
    setUiLanguageCode(ui);
    auto *body = new GrammarTopicBody(topicAt(0));
    f.stack.push(body);
    QStringList sentences, shown;
    // findChildren() walks the tree in child order, so the lists also check that the first example
    // comes before the second.
    for (ClampedText *t : body->findChildren<ClampedText *>(QStringLiteral("grammarExampleDe"))) {
        sentences << t->text();
        // The German sentence reads left to right, whatever the screen.
        QCOMPARE(t->layoutDirection(), Qt::LeftToRight);
    }
    for (ClampedText *t : body->findChildren<ClampedText *>(QStringLiteral("grammarExampleTranslation")))
        shown << plain(t->text());
    QCOMPARE(sentences, (QStringList { "Der Tisch ist groß.", "Die Lampe ist neu." }));
    QCOMPARE(shown, translations);
    // The examples label is shown in capitals.
    auto *label = body->findChild<QLabel *>(QStringLiteral("grammarExamplesLabel"));
    QVERIFY(label);
    QCOMPARE(label->text(), textFor(QStringLiteral("w_grammar_examples_label")).toUpper());
}

void GrammarPageTest::exampleWithoutSentence()
{
    GrammarPageFixture f;
    QStringList spoken;
    // The speaker is set for the kit and not for one body, so the bodies made further down report
    // to this list too.
    kit::setSpeaker([&spoken](const QString &text) { spoken << text; });
    auto *body = new GrammarTopicBody(topicAt(3));
    f.stack.push(body);
    const auto sentences = body->findChildren<ClampedText *>(QStringLiteral("grammarExampleDe"));
    QCOMPARE(sentences.size(), 1);
    // A null QString equals an empty one in Qt, so this asks for empty text; the row itself must
    // still be there.
    QCOMPARE(sentences.first()->text(), QString());
    QWidget *listen = qvtest::shown(body, QStringLiteral("grammarExampleListen"));
    QVERIFY(listen);
    qvtest::tap(listen);
    // One entry that is empty means the button did call the speaker, once, with no text. An empty
    // list would mean that the tap did nothing.
    QCOMPARE(spoken, QStringList { QString() });
    // A topic without examples still shows the label; this one has no tables either.
    auto *bare = new GrammarTopicBody(topicAt(2));
    f.stack.push(bare);
    QVERIFY(qvtest::shown<QLabel>(bare, QStringLiteral("grammarExamplesLabel")));
    QVERIFY(!bare->findChild<QWidget *>(QStringLiteral("grammarExample")));
    QVERIFY(!bare->findChild<GrammarFormsTable *>());
    // The speaker of a real sentence speaks it.
    auto *withSentences = new GrammarTopicBody(topicAt(0));
    f.stack.push(withSentences);
    qvtest::tap(qvtest::shown(withSentences, QStringLiteral("grammarExampleListen")));
    QCOMPARE(spoken.last(), QStringLiteral("Der Tisch ist groß."));
    // The lambda refers to the local list, so it is removed before the function ends.
    kit::setSpeaker({});
}

// Uses a Persian UI because the German table must keep its own direction there, while the caption
// follows the UI language.
void GrammarPageTest::tableRowsAndCaption()
{
    GrammarPageFixture f;
    setUiLanguageCode(QStringLiteral("fa"));
    auto *body = new GrammarTopicBody(topicAt(0));
    f.stack.push(body);
    auto *table = body->findChild<GrammarFormsTable *>();
    QVERIFY(table);
    QCOMPARE(table->headers(), (QStringList { "Kasus", "maskulin", "feminin", "neutral" }));
    QCOMPARE(table->rows().size(), 3);
    QCOMPARE(table->rows().at(1), (QStringList { "Akkusativ", "den", "die", "das" }));
    // Tinting goes by the row index from 0: rows 0 and 2 are tinted and row 1 is plain. The
    // function is static, so it needs no table.
    QVERIFY(GrammarFormsTable::rowTinted(0));
    QVERIFY(!GrammarFormsTable::rowTinted(1));
    QVERIFY(GrammarFormsTable::rowTinted(2));
    // Left to right on a Persian screen too.
    QCOMPARE(table->layoutDirection(), Qt::LeftToRight);
    auto *caption = body->findChild<QLabel *>(QStringLiteral("grammarTableCaption"));
    QVERIFY(caption);
    QCOMPARE(caption->text(), QStringLiteral("حرف تعریف معین"));
    // A narrow screen scrolls the table sideways instead of cutting it.
    f.stack.resize(220, 900);
    // In a window 220 wide the table must keep at least the width it asks for rather than shrink
    // to the screen.
    QTRY_VERIFY(table->width() >= table->sizeHint().width());
    auto *box = body->findChild<GrammarTableBox *>();
    QVERIFY(box);
    QTRY_VERIFY(box->height() > table->sizeHint().height());
}

// A press reports through the callback even if the mark is already set, but the stored list must
// not gain a second "1".
void GrammarPageTest::learnedTogglePressedTwice()
{
    GrammarPageFixture f;
    int calls = 0;
    auto *toggle = new GrammarLearnedToggle(QStringLiteral("1"), [&calls] { ++calls; });
    f.stack.push(toggle);
    QVERIFY(!toggle->learned());
    QCOMPARE(toggle->notLearnedButton()->kind(), BtnKind::primary);
    QCOMPARE(toggle->learnedButton()->kind(), BtnKind::secondary);
    qvtest::tap(toggle->learnedButton());
    QTRY_VERIFY(toggle->learned());
    qvtest::tap(toggle->learnedButton());
    QTRY_COMPARE(calls, 2);
    QCOMPARE(f.storedLearned(), QStringLiteral("[\"1\"]"));
    QCOMPARE(toggle->learnedButton()->kind(), BtnKind::primary);
    QCOMPARE(toggle->notLearnedButton()->kind(), BtnKind::secondary);
    QCOMPARE(toggle->learnedButton()->shownText(), QStringLiteral("Learned"));
    QCOMPARE(toggle->notLearnedButton()->shownText(), QStringLiteral("Not learned"));
    // Equal widths, side by side.
    QTRY_COMPARE(toggle->learnedButton()->width(), toggle->notLearnedButton()->width());
    qvtest::tap(toggle->notLearnedButton());
    QTRY_VERIFY(!toggle->learned());
    // Taking the last mark away leaves an empty array in the store and not a missing value.
    QCOMPARE(f.storedLearned(), QStringLiteral("[]"));
    // A new toggle reads the mark when made.
    ContentRepository::instance().setGrammarLearned(QStringLiteral("1"), true);
    // The callback may be left out. The mark was set through the repository and not by a press, so
    // the new toggle has to fetch it itself.
    auto *fresh = new GrammarLearnedToggle(QStringLiteral("1"));
    f.stack.push(fresh);
    QVERIFY(fresh->learned());
}

// Closes one topic page by the breadcrumb and another by the back link, and checks the titles on
// the way. English is in force until the switch to German near the end.
void GrammarPageTest::topicPageBreadcrumbAndBack()
{
    GrammarPageFixture f;
    auto *first = new GrammarTopicPage(topicAt(0));
    f.stack.push(first);
    auto *crumbTitle = first->findChild<ClampedText *>(QStringLiteral("grammarBreadcrumbTitle"));
    QVERIFY(crumbTitle);
    QCOMPARE(crumbTitle->text(), QStringLiteral("Articles"));
    QCOMPARE(first->findChild<ClampedText *>(QStringLiteral("grammarTopicTitle"))->text(), QStringLiteral("Articles"));
    QVERIFY(first->findChild<LevelBadge *>());
    QCOMPARE(first->findChild<QLabel *>(QStringLiteral("grammarBreadcrumbList"))->text(), QStringLiteral("Grammar"));
    // The breadcrumb closes the page.
    qvtest::tap(qvtest::shown(first, QStringLiteral("grammarBreadcrumbList")));
    // Only the address is compared from here on, since the page may be deleted once it has left
    // the stack; first must not be read again.
    QTRY_VERIFY(f.stack.currentWidget() != first);
    auto *second = new GrammarTopicPage(topicAt(4));
    f.stack.push(second);
    // A title with only a German text reads it in English too (no English: the empty text).
    QCOMPARE(second->appBar()->title(), QString());
    auto *back = qvtest::shown<QLabel>(second, QStringLiteral("grammarBackLink"));
    QVERIFY(back);
    QCOMPARE(back->text(), QStringLiteral("← Grammar"));
    qvtest::tap(back);
    QTRY_VERIFY(f.stack.currentWidget() != second);
    setUiLanguageCode(QStringLiteral("de"));
    auto *german = new GrammarTopicPage(topicAt(4));
    f.stack.push(german);
    QCOMPARE(german->appBar()->title(), QStringLiteral("Nominalisierung"));
}

// Latin words inside Persian text are wrapped in isolates, which keep their direction apart from
// the text around them. Brackets around the whole run stay outside, as in ([der]), while a pair
// that opens and closes within the run stays inside, as in [ein (Tisch)].
void GrammarPageTest::persianTextKeepsBracketPairs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // [ and ] stand for the isolates
    QTest::newRow("word in brackets") << QStringLiteral("مذکر (der)، مؤنث") << QStringLiteral("مذکر ([der])، مؤنث");
    // The full stop after the bracket must stay outside as well, with the Persian sentence it
    // ends.
    QTest::newRow("brackets, full stop") << QStringLiteral("خنثی (das). جنس") << QStringLiteral("خنثی ([das]). جنس");
    QTest::newRow("two words in brackets")
        << QStringLiteral("هستند (das Mädchen) و") << QStringLiteral("هستند ([das Mädchen]) و");
    QTest::newRow("plain words") << QStringLiteral("با der Tisch و") << QStringLiteral("با [der Tisch] و");
    QTest::newRow("brackets inside the run")
        << QStringLiteral("مثل ein (Tisch) است") << QStringLiteral("مثل [ein (Tisch)] است");
    // Text without Persian letters gets no isolates, so the string comes back the same.
    QTest::newRow("no Persian: unchanged") << "masculine (der)."
                                           << "masculine (der).";
}

void GrammarPageTest::persianTextKeepsBracketPairs()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QString shown = grammarPersianText(text);
    // U+2066 and U+2069 are invisible, so they are turned into square brackets before the
    // comparison. This works as long as no row has square brackets in its own input.
    shown.replace(QChar(0x2066), QLatin1Char('[')).replace(QChar(0x2069), QLatin1Char(']'));
    QCOMPARE(shown, expected);
}

// The moc include below has to stay after the class: with Q_OBJECT in a .cpp file, the generated
// code needs the full class definition and is compiled as part of this file.
QV_TEST(GrammarPageTest)
#include "grammar_page_test.moc"
