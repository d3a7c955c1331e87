/*
 * Drives the mistakes page, and the review page that embeds it as a tab, from rows in the local
 * database. Tests put packs and mistakes in the database first and then open the page, which reads
 * them as it is built; a later change in the tables shows after rebuild() or on coming back to the
 * page. Clicks and chip taps may take effect a little later, so their results are waited for,
 * while what must be there at once is compared directly. Ids serve as ages: a higher id is a newer
 * mistake and stands higher in the list.
 */
#include "home/home_pages.h"
#include "practice_review_fixture.h"
#include "quiz/practice/mistakes_page.h"
#include "quiz/practice/review_page.h"
#include "support/qv_test.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/learning/word_views/tappable_text.h"
#include "ui/texts/text_lookup.h"
#include "ui/ui_language.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>

using reviewtest::ReviewFixture;

namespace {

// The page is ready when this returns: callers read its cards and buttons straight away, so rows
// must be in the database before the call.
MistakesPage *openMistakes(ReviewFixture &f, bool embedded = false)
{
    auto *page = new MistakesPage(embedded);
    f.stack.push(page);
    return page;
}

// The prompt a card shows, or none while its content is not built.
std::optional<QString> shownPrompt(QWidget *card)
{
    // A card that only holds its place has no such text inside, which is how the lazy building is
    // observed.
    const auto *prompt = card->findChild<TappableText *>();
    if (!prompt)
        return std::nullopt;
    return prompt->sourceText();
}

// The same question for each type, so the type alone decides which fields are used. Both option
// lists run in parallel: index 2 is "das" and "the (n)", and it is the right one.
Question cardQuestion(const QString &type)
{
    Question q;
    q.id = 1;
    q.qType = type;
    q.promptDe = QStringLiteral("Ich komme aus Köln.");
    q.promptEn = QStringLiteral("I come from Cologne.");
    q.promptFa = QStringLiteral("من اهل کلن هستم.");
    q.options = { QStringLiteral("der"), QStringLiteral("die"), QStringLiteral("das") };
    q.optionsEn = QStringList { QStringLiteral("the (m)"), QStringLiteral("the (f)"), QStringLiteral("the (n)") };
    q.correctIndex = 2;
    q.acceptAnswer = QStringLiteral("komme|komm");
    return q;
}

} // namespace

class PracticeReviewMistakesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyStates_data();
    void emptyStates();
    void showMoreAddsFortyCards();
    void cardsAreBuiltAsTheyComeIntoView();
    void chipsOnlyWithTwoLevels_data();
    void chipsOnlyWithTwoLevels();
    void chipFiltersAndClearedFilterFallsBackToAll();
    void cardAnswers_data();
    void cardAnswers();
    void persianCountsInPersianDigits();
    void practiceRoundCoversTheNewestOfAllLevels();
    void reviewTabs_data();
    void reviewTabs();
};

void PracticeReviewMistakesTest::emptyStates_data()
{
    QTest::addColumn<bool>("pack");
    QTest::addColumn<bool>("mistake");
    QTest::addColumn<QString>("shown");
    // The last column names the one state that must show; the test checks that the other two do
    // not.
    QTest::newRow("no pack, no mistakes") << false << false << "mistakesNoPack";
    QTest::newRow("pack, no mistakes") << true << false << "mistakesEmpty";
    // Mistakes kept from a removed pack are still listed.
    QTest::newRow("no pack, a mistake") << false << true << "list";
}

void PracticeReviewMistakesTest::emptyStates()
{
    QFETCH(bool, pack);
    QFETCH(bool, mistake);
    QFETCH(QString, shown);
    ReviewFixture f;
    QVERIFY(f.started);
    if (pack)
        f.addPack();
    if (mistake)
        f.mistake(1, QStringLiteral("A1"));
    MistakesPage *page = openMistakes(f);
    QCOMPARE(page->appBar()->title(), QStringLiteral("My mistakes"));
    // The two empty states are found in different ways: this one by object name, the other by a
    // property set on its message panel.
    QCOMPARE(
        bool(page->findChild<QWidget *>(QStringLiteral("mistakesNoPack"))), shown == QLatin1String("mistakesNoPack"));
    MessagePanel *empty = nullptr;
    for (MessagePanel *m : page->findChildren<MessagePanel *>())
        if (m->property("mistakesEmpty").toBool())
            empty = m;
    QCOMPARE(bool(empty), shown == QLatin1String("mistakesEmpty"));
    if (empty) {
        QCOMPARE(empty->title(), QStringLiteral("No mistakes!"));
        // With nothing to practise there is no button at all, not a disabled one.
        QVERIFY(!page->practiceButton());
    }
    QCOMPARE(page->cards().size(), shown == QLatin1String("list") ? 1 : 0);
}

void PracticeReviewMistakesTest::showMoreAddsFortyCards()
{
    ReviewFixture f;
    QVERIFY(f.started);
    f.addPack();
    // 95 rows make two full steps of 40 and a rest of 15, so both a full and a partial step are
    // covered.
    for (int id = 1; id <= 95; ++id)
        f.mistake(id, QStringLiteral("A1"));
    MistakesPage *page = openMistakes(f);
    QCOMPARE(page->cards().size(), 40);
    // The button counts all mistakes, not the 40 cards shown.
    QCOMPARE(page->practiceButton()->shownText(), QStringLiteral("Practice (95)"));
    QVERIFY(page->showMoreButton());
    // The label tells what is still hidden: 95 - 40 = 55, and after the next step 95 - 80 = 15.
    QCOMPARE(page->showMoreButton()->shownText(), QStringLiteral("Show more (55)"));
    QTest::mouseClick(page->showMoreButton(), Qt::LeftButton);
    // The list grows after the click has returned. The button is asked for anew each time, as the
    // page may have replaced it.
    QTRY_COMPARE(page->cards().size(), 80);
    QCOMPARE(page->showMoreButton()->shownText(), QStringLiteral("Show more (15)"));
    QTest::mouseClick(page->showMoreButton(), Qt::LeftButton);
    QTRY_COMPARE(page->cards().size(), 95);
    QVERIFY(!page->showMoreButton());
}

void PracticeReviewMistakesTest::cardsAreBuiltAsTheyComeIntoView()
{
    ReviewFixture f;
    QVERIFY(f.started);
    f.addPack();
    // Exactly one step of cards, so all 40 are in the list from the start and no button is needed
    // to reach the last.
    for (int id = 1; id <= 40; ++id)
        f.mistake(id, QStringLiteral("A1"));
    MistakesPage *page = openMistakes(f);
    // Every card holds its place at once; the first ones show their question, newest first.
    QList<QWidget *> cards = page->cards();
    QCOMPARE(cards.size(), 40);
    QCOMPARE(shownPrompt(cards.first()), std::optional<QString>(QStringLiteral("Frage 40")));
    QCOMPARE(shownPrompt(cards.at(1)), std::optional<QString>(QStringLiteral("Frage 39")));
    // The last card is far below the window, so its content must not be there yet.
    QVERIFY(!shownPrompt(cards.last()));
    // Scrolled to the end, the last cards are built before anything else runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    auto *scroll = page->findChild<QScrollArea *>();
    QVERIFY(scroll);
    // The maximum is right only because the pending layout requests have just been sent. The next
    // check does not wait, so the cards must be built while the bar moves.
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QCOMPARE(shownPrompt(cards.last()), std::optional<QString>(QStringLiteral("Frage 1")));
    // The rest follow on their own, each with its own question in order.
    QTRY_VERIFY(std::all_of(cards.begin(), cards.end(), [](QWidget *c) { return shownPrompt(c).has_value(); }));
    // Card i shows question 40 - i: the first shows 40 and the last, at i = 39, shows 1.
    for (int i = 0; i < cards.size(); ++i)
        QCOMPARE(shownPrompt(cards.at(i)), std::optional<QString>(QStringLiteral("Frage %1").arg(40 - i)));
    // The same widgets as at the start: cards are filled in place, not swapped for new ones, so
    // their places in the list stay put.
    QCOMPARE(page->cards(), cards);
}

void PracticeReviewMistakesTest::chipsOnlyWithTwoLevels_data()
{
    QTest::addColumn<QStringList>("levels");
    QTest::addColumn<QStringList>("chips");
    QTest::newRow("only B1") << QStringList { "B1", "B1" } << QStringList {};
    // The rows go in as B1, A1, B1, but the chips follow the order of the levels and come after
    // the one for all.
    QTest::newRow("A1 and B1") << QStringList { "B1", "A1", "B1" } << QStringList { "All (3)", "A1 (1)", "B1 (2)" };
    // Another level counts only under All.
    QTest::newRow("an unknown level") << QStringList { "A1", "Z9", "C1" }
                                      << QStringList { "All (3)", "A1 (1)", "C1 (1)" };
    // Just one of the two levels is known, so there is nothing to choose between and no chips
    // show.
    QTest::newRow("B1 and an unknown level") << QStringList { "B1", "Z9" } << QStringList {};
}

void PracticeReviewMistakesTest::chipsOnlyWithTwoLevels()
{
    QFETCH(QStringList, levels);
    QFETCH(QStringList, chips);
    ReviewFixture f;
    QVERIFY(f.started);
    f.addPack();
    // Ids start at 1, and each level in the list becomes one mistake.
    for (int i = 0; i < levels.size(); ++i)
        f.mistake(i + 1, levels.at(i));
    MistakesPage *page = openMistakes(f);
    QCOMPARE(page->chipLabels(), chips);
    // Without a chosen chip each mistake is listed, also one of an unknown level.
    QCOMPARE(page->cards().size(), levels.size());
}

void PracticeReviewMistakesTest::chipFiltersAndClearedFilterFallsBackToAll()
{
    ReviewFixture f;
    QVERIFY(f.started);
    f.addPack();
    f.mistake(1, QStringLiteral("A1"));
    f.mistake(2, QStringLiteral("A2"));
    f.mistake(3, QStringLiteral("B1"));
    f.mistake(4, QStringLiteral("B1"));
    MistakesPage *page = openMistakes(f);
    QCOMPARE(page->chipLabels(), (QStringList { "All (4)", "A1 (1)", "A2 (1)", "B1 (2)" }));
    // 41 more A2 rows bring the total to 45, five more than one step shows, so the button for more
    // appears.
    for (int i = 0; i < 41; ++i)
        f.mistake(100 + i, QStringLiteral("A2"));
    // The page is not told of rows written straight to the database, so it has to be rebuilt by
    // hand.
    page->rebuild();
    QVERIFY(page->showMoreButton());
    // Grows the visible count past one step, so that the reset on choosing a level can be seen
    // below.
    page->state()->showMore();
    QTRY_VERIFY(!page->showMoreButton());

    // Chip 0 is for all levels, then A1, A2 and B1, so 3 is B1.
    QVERIFY(page->tapChip(3));
    QTRY_COMPARE(page->state()->selectedLevel(), std::optional<QString>(QStringLiteral("B1")));
    // Choosing a level starts again with a single step, whatever was unfolded before.
    QCOMPARE(page->state()->visibleCount(), MistakesPageState::kPageSize);
    QTRY_COMPARE(page->cards().size(), 2);
    // The practice count ignores the filter.
    QCOMPARE(page->practiceButton()->shownText(), QStringLiteral("Practice (45)"));

    // A round answered both B1 questions right: their rows went, and the list shows all levels.
    LocalDb::instance().execute(QStringLiteral("DELETE FROM mistakes WHERE question_id IN (3, 4)"));
    page->rebuild();
    // The chosen level has no rows left, so reading gives no level and the list is not left empty
    // under a chip that is gone.
    QCOMPARE(page->state()->read().level, std::nullopt);
    // 45 - 2 = 43 in all, and A2 has its first row and the 41 added ones.
    QCOMPARE(page->chipLabels(), (QStringList { "All (43)", "A1 (1)", "A2 (42)" }));
    QCOMPARE(page->cards().size(), 40);
    // 43 rows less the 40 shown leave 3, which also tells that the list is back to one step.
    QCOMPARE(page->showMoreButton()->shownText(), QStringLiteral("Show more (3)"));
}

void PracticeReviewMistakesTest::cardAnswers_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("correct");
    QTest::addColumn<QString>("wrong"); // empty: no second chip
    // In English the answers come from the English options: index 2 is "the (n)" and the chosen 0
    // is "the (m)".
    QTest::newRow("choice, wrong choice") << "en"
                                          << "choice" << 0 << "Ich komme aus Köln."
                                          << "the (n)"
                                          << "the (m)";
    // The question has no Persian options, so the German ones are shown.
    QTest::newRow("choice, persian options") << "fa"
                                             << "choice" << 1 << "Ich komme aus Köln."
                                             << "das"
                                             << "die";
    QTest::newRow("choice, german falls back") << "de"
                                               << "choice" << 1 << "Ich komme aus Köln."
                                               << "das"
                                               << "die";
    // A stored choice that equals the right answer must not be shown as the wrong one as well.
    QTest::newRow("choice equal to the correct one") << "en"
                                                     << "choice" << 2 << "Ich komme aus Köln."
                                                     << "the (n)"
                                                     << "";
    // Only 0 to 2 are valid here; 7 must give no chip and must not read past the list.
    QTest::newRow("choice outside the options") << "en"
                                                << "choice" << 7 << "Ich komme aus Köln."
                                                << "the (n)"
                                                << "";
    // -1 stands for a mistake without a stored choice.
    QTest::newRow("no choice stored") << "en"
                                      << "choice" << -1 << "Ich komme aus Köln."
                                      << "the (n)"
                                      << "";
    // The answer is the part of "komme|komm" before the bar. The stored 0 is no option of a fill
    // question, so it gives no wrong answer.
    QTest::newRow("fill shows the accepted answer only") << "en"
                                                         << "fill" << 0 << "Ich komme aus Köln."
                                                         << "komme"
                                                         << "";
    // The German sentence is itself the answer, so in German nothing is left to show as the
    // prompt.
    QTest::newRow("order in german: empty prompt") << "de"
                                                   << "order" << 0 << ""
                                                   << "Ich komme aus Köln."
                                                   << "";
    QTest::newRow("order in english") << "en"
                                      << "order" << 0 << "I come from Cologne."
                                      << "Ich komme aus Köln."
                                      << "";
    QTest::newRow("order in persian") << "fa"
                                      << "order" << 0 << "من اهل کلن هستم."
                                      << "Ich komme aus Köln."
                                      << "";
}

void PracticeReviewMistakesTest::cardAnswers()
{
    QFETCH(QString, lang);
    QFETCH(QString, type);
    QFETCH(int, chosen);
    QFETCH(QString, prompt);
    QFETCH(QString, correct);
    QFETCH(QString, wrong);
    ReviewFixture f;
    // The text functions are given the language, but buildCard() takes none, so the global one
    // must be set to match.
    setUiLanguageCode(lang);
    const Question q = cardQuestion(type);
    QCOMPARE(MistakesPage::promptText(q, lang), prompt);
    QCOMPARE(MistakesPage::correctAnswerText(q, lang), correct);
    // No wrong answer and an empty one look the same after value_or(), which fits the empty column
    // in the table.
    QCOMPARE(MistakesPage::wrongChoiceText(q, chosen, lang).value_or(QString()), wrong);

    // The card shows the same chips: the right answer with a check mark, the wrong one struck through.
    std::unique_ptr<QWidget> card(MistakesPage::buildCard({ q, chosen }));
    // The order counts: the right answer comes first and the wrong one, if there is one, second.
    const QList<MistakeTagChip *> chips = card->findChildren<MistakeTagChip *>();
    // An empty expected text means that the second chip is missing, not that it is blank.
    QCOMPARE(chips.size(), wrong.isEmpty() ? 1 : 2);
    QCOMPARE(chips.at(0)->label(), correct);
    QCOMPARE(chips.at(0)->iconName(), QStringLiteral("check"));
    QVERIFY(!chips.at(0)->isStruck());
    if (!wrong.isEmpty()) {
        QCOMPARE(chips.at(1)->label(), wrong);
        QVERIFY(chips.at(1)->isStruck());
        QVERIFY(chips.at(1)->iconName().isEmpty());
    }
}

void PracticeReviewMistakesTest::persianCountsInPersianDigits()
{
    ReviewFixture f;
    QVERIFY(f.started);
    // Set before the page is opened, so its labels are written in Persian from the first build.
    setUiLanguageCode(QStringLiteral("fa"));
    f.addPack();
    // Odd ids are A1, which makes 23 of the 45; the list shows 40 and leaves 5.
    for (int id = 1; id <= 45; ++id)
        f.mistake(id, id % 2 ? QStringLiteral("A1") : QStringLiteral("A2"));
    MistakesPage *page = openMistakes(f);
    QCOMPARE(resulttest::plain(page->showMoreButton()->shownText()), QStringLiteral("نمایش بیشتر (۵)"));
    // value() gives an empty text if the chip is missing, so the comparison fails instead of the
    // test crashing.
    QCOMPARE(page->chipLabels().value(1), QStringLiteral("A1 (۲۳)"));
    // The explanation is shown under its bold label.
    LocalDb::instance().execute(QStringLiteral("UPDATE questions SET expl_fa = 'چون <b>das</b>' WHERE id = 45"));
    page->rebuild();
    // Question 45 is the newest and so the first card; its explanation is recognised as the label
    // set to rich text.
    QLabel *expl = nullptr;
    for (QLabel *l : page->cards().at(0)->findChildren<QLabel *>())
        if (l->textFormat() == Qt::RichText)
            expl = l;
    QVERIFY(expl);
    // The label is rich text for its own bold heading, so markup inside the explanation is escaped
    // and appears as plain characters.
    QVERIFY(expl->text().contains(QStringLiteral("&lt;b&gt;das&lt;/b&gt;")));
}

void PracticeReviewMistakesTest::practiceRoundCoversTheNewestOfAllLevels()
{
    ReviewFixture f;
    QVERIFY(f.started);
    f.signIn();
    f.addPack();
    // The three B1 mistakes are the oldest of 25, so a round of the newest 20 contains none of
    // them.
    for (int id = 1; id <= 25; ++id)
        f.mistake(id, id <= 3 ? QStringLiteral("B1") : QStringLiteral("A1"));
    MistakesPage *page = openMistakes(f);
    // The chips are all, A1 and B1, so 2 filters the list to B1.
    QVERIFY(page->tapChip(2));
    QTRY_COMPARE(page->cards().size(), 3);
    // Remembered before the round so that the rebuild on coming back can be told from earlier
    // ones.
    const int builds = page->buildCount();
    QTest::mouseClick(page->practiceButton(), Qt::LeftButton);
    QTRY_VERIFY(f.practice());
    QCOMPARE(f.practice()->kind(), QStringLiteral("review"));
    QCOMPARE(f.practice()->title(), QStringLiteral("My mistakes"));
    const QList<Question> round = f.practice()->questionList();
    // A round takes at most 20 questions here, ids 25 down to 6. They are all A1 although the list
    // shows B1, so the filter has no say in it.
    QCOMPARE(round.size(), 20);
    QCOMPARE(round.first().id, 25);
    QCOMPARE(round.last().id, 6);
    // Back on the page after the round it is built again from the database.
    LocalDb::instance().execute(QStringLiteral("DELETE FROM mistakes WHERE question_id = 1"));
    f.stack.pop();
    QTRY_VERIFY(page->buildCount() > builds);
    // The B1 filter survives the round: three rows less the deleted one leave two cards.
    QTRY_COMPARE(page->cards().size(), 2);
}

void PracticeReviewMistakesTest::reviewTabs_data()
{
    QTest::addColumn<int>("initial");
    QTest::addColumn<int>("shown");
    QTest::newRow("mistakes first") << 0 << 0;
    QTest::newRow("weak topics") << 1 << 1;
    // An index with no tab behind it falls back to the first tab.
    QTest::newRow("out of range") << 5 << 0;
}

void PracticeReviewMistakesTest::reviewTabs()
{
    QFETCH(int, initial);
    QFETCH(int, shown);
    ReviewFixture f;
    QVERIFY(f.started);
    f.addPack();
    auto *page = new ReviewPage(initial);
    f.stack.push(page);
    QCOMPARE(page->appBar()->title(), QStringLiteral("Review"));
    QCOMPARE(page->tabs().size(), 2);
    QCOMPARE(page->tabs().at(0)->label(), QStringLiteral("My mistakes"));
    QCOMPARE(page->tabs().at(1)->label(), QStringLiteral("Weak topics"));
    QCOMPARE(page->currentTab(), shown);
    auto *mistakes = qobject_cast<MistakesPage *>(page->tabPage(0));
    QVERIFY(mistakes && mistakes->embedded());
    // isHidden() is asked because it tells that the bar itself was hidden; isVisible() would also
    // be false just because its tab is not in front.
    QVERIFY(mistakes->appBar()->isHidden());
    auto *focus = qobject_cast<FocusPage *>(page->tabPage(1));
    QVERIFY(focus && focus->embedded());
    // With two tabs, 1 - shown is the other one: 0 gives 1 and 1 gives 0.
    QTest::mouseClick(page->tabs().at(1 - shown), Qt::LeftButton);
    QCOMPARE(page->currentTab(), 1 - shown);
    // The checked state must move along with the page, so exactly one tab looks chosen.
    QVERIFY(page->tabs().at(1 - shown)->isChecked());
    QVERIFY(!page->tabs().at(shown)->isChecked());
    // The weak-topics page leaves its bar to the review page's.
    if (page->currentTab() == 1)
        QTRY_VERIFY(focus->appBar()->isHidden());
    // The language changes while the page is open, so the tab labels have to follow without the
    // page being opened again.
    setUiLanguageCode(QStringLiteral("de"));
    QTRY_COMPARE(page->tabs().at(1)->label(), QStringLiteral("Schwache Themen"));
}

QV_TEST(PracticeReviewMistakesTest)
#include "practice_review_mistakes_test.moc"
