/*
 * Checks that the question card, the answer area and the feedback card follow one QuizPageState,
 * and that taps and keys on them reach it. Each test scripts its questions, awaits load() and only
 * then builds a ViewsHost on the state. From there it works in both directions: input on a widget
 * must appear in the state or in the calls the source recorded, and a change of the state must
 * appear in the widgets. Widgets are fetched again after a change, except where a test is about
 * the same object being kept. init() fixes languages and shuffle seed for each row.
 */
#include "api/api_errors.h"
#include "db/sync_fixture.h"
#include "ui/learning/hanzi_writing/hanzi_writing_pad.h"
#include "ui/values/pinyin_text.h"
#include "quiz/question_views.h"
#include "ui/learning/quiz_controls/quiz_controls.h"
#include "ui/learning/quiz_controls/quiz_help_controls.h"
#include "quiz/quiz_page_state.h"
#include "ui/values/quiz_text_rules.h"
#include "quiz/scripted_quiz_source.h"
#include "support/qv_test.h"
#include "support/task_wait.h"
#include "ui/kit/app_button.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/speech/pronunciation_check.h"
#include "ui/texts/text_lookup.h"
#include "ui/ui_language.h"
#include "ui/learning/word_views/tappable_text.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using quiztest::choiceQuestion;
using quiztest::ScriptedSource;
using quiztest::typedQuestion;

namespace {

// The views as the page stacks them, shown so that taps and keys reach them.
struct ViewsHost {
    // The views work on the given state for as long as they live, so it must outlive the host. The
    // tests declare source, state and host in that order, which destroys them in reverse.
    explicit ViewsHost(QuizPageState *state)
    {
        auto *col = new QVBoxLayout(&window);
        card = new QuestionCard(state);
        area = new AnswerArea(state);
        feedback = new FeedbackCard(state);
        col->addWidget(card);
        col->addWidget(area);
        col->addWidget(feedback);
        window.resize(680, 900);
        window.show();
    }
    // Searches anew on each call. A list taken before a verdict should not be used after it, since
    // the area may have rebuilt its tiles.
    QList<OptionTile *> tiles() const { return area->findChildren<OptionTile *>(); }
    // A missing holder and a holder without chips both give an empty list, so an empty result
    // alone does not prove that the box exists.
    QList<WordChip *> chips(const char *holder) const
    {
        QWidget *box = area->findChild<QWidget *>(QLatin1String(holder));
        return box ? box->findChildren<WordChip *>() : QList<WordChip *>();
    }
    // Null when the card has no such child; the tests use that to tell whether a part is present.
    template <class T> T *inCard(const char *name) const { return card->findChild<T *>(QLatin1String(name)); }

    // The layout on it makes the three views its children, so the window deletes them and the
    // pointers below are valid as long as the host.
    QWidget window;
    QuestionCard *card;
    AnswerArea *area;
    FeedbackCard *feedback;
};

void viewsClick(QWidget *w)
{
    // A null widget is recorded as a failure and ends this helper before the pointer is used. The
    // macro returns from here only, not from the calling test.
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

QStringList viewsTileTexts(const QList<OptionTile *> &tiles)
{
    QStringList out;
    for (OptionTile *t : tiles)
        out << t->text();
    return out;
}

QStringList viewsChipLabels(const QList<WordChip *> &chips)
{
    QStringList out;
    for (WordChip *c : chips)
        out << c->label();
    return out;
}

} // namespace

class QuizViewsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void choiceTapsReportStoredIndexes();
    void localisedOptionsFollowTheOrder_data();
    void localisedOptionsFollowTheOrder();
    void orderChipsPickAndUnpick();
    void fillFieldEnterChecksOnce();
    void promptSizeSwitchesAfter120_data();
    void promptSizeSwitchesAfter120();
    void quotedPersianPassage_data();
    void quotedPersianPassage();
    void listenAndTranslationByType_data();
    void listenAndTranslationByType();
    void hintStaysOpenUntilVerdict();
    void pinyinRowOfPinyinOptions_data();
    void pinyinRowOfPinyinOptions();
    void heavyPartsKeptPerQuestion_data();
    void heavyPartsKeptPerQuestion();
    void feedbackExplanationLanguage_data();
    void feedbackExplanationLanguage();
    void feedbackShowsCorrectTextOnlyWhenWrong();
};

// Runs before every data row. The seed makes the shuffles repeatable, and
// choiceTapsReportStoredIndexes() depends on it giving an order other than the stored one.
void QuizViewsTest::init()
{
    setUiLanguageCode(QStringLiteral("en"));
    UiLanguageState::instance().setLearnLangCode(QStringLiteral("de"));
    seedQuizShuffle(7);
}

// Some tests switch the interface or the learning language, both global, so they are put back even
// when a test stops early.
void QuizViewsTest::cleanup()
{
    setUiLanguageCode(QStringLiteral("en"));
    UiLanguageState::instance().setLearnLangCode(QStringLiteral("de"));
}

void QuizViewsTest::choiceTapsReportStoredIndexes()
{
    // Question 1 has four options, with stored index 2 as the right one.
    ScriptedSource source({ choiceQuestion(1, 4, 2) });
    QuizPageState state(&source);
    qvtest::awaitTask(state.load());
    ViewsHost host(&state);
    const QList<int> order = state.optionOrder();
    QCOMPARE(order.size(), 4);
    // If the shuffle left the order unchanged, position and stored index would be equal and a
    // mix-up of the two would go unnoticed.
    QVERIFY(order != QList<int>({ 0, 1, 2, 3 }));
    QList<OptionTile *> tiles = host.tiles();
    QCOMPARE(tiles.size(), 4);
    for (int i = 0; i < 4; ++i) {
        // The number follows the place on screen, the text follows the stored option behind it.
        QCOMPARE(tiles.at(i)->number(), i + 1);
        QCOMPARE(tiles.at(i)->text(), state.shownOptions().at(order.at(i)));
        QCOMPARE(tiles.at(i)->state(), OptionTileState::Idle);
    }
    // The third tile shown answers with the stored index behind it.
    viewsClick(tiles.at(2)->findChild<TapCard *>());
    QTRY_VERIFY(state.check());
    // A recorded call reads: check, question id, stored index, typed text, with "-" for no text.
    // Comparing the whole list also proves that one tap checks once.
    QCOMPARE(source.calls, QStringList { QStringLiteral("check 1 %1 -").arg(order.at(2)) });
    tiles = host.tiles();
    QCOMPARE(tiles.size(), 4);
    for (int i = 0; i < 4; ++i) {
        const int k = order.at(i);
        // With order 2, 0, 3, 1 the tap sends 3, and the tiles become Correct, Dim, Wrong, Dim.
        // Correct is tested first, so if the tapped tile were the right one, no tile would be
        // Wrong.
        const OptionTileState expected = k == 2 ? OptionTileState::Correct
            : k == order.at(2)                  ? OptionTileState::Wrong
                                                : OptionTileState::Dim;
        QCOMPARE(tiles.at(i)->state(), expected);
        QVERIFY(!tiles.at(i)->isTappable());
    }
    QVERIFY(!host.feedback->isHidden());
}

// Translated options count only when there is one for each stored option. Two German texts for
// four options could not be matched by index, so the stored texts are shown.
void QuizViewsTest::localisedOptionsFollowTheOrder_data()
{
    QTest::addColumn<QStringList>("optionsDe");
    QTest::addColumn<bool>("localisedShown");
    QTest::newRow("same length") << QStringList { "eins", "zwei", "drei", "vier" } << true;
    QTest::newRow("other length") << QStringList { "eins", "zwei" } << false;
}

void QuizViewsTest::localisedOptionsFollowTheOrder()
{
    QFETCH(QStringList, optionsDe);
    QFETCH(bool, localisedShown);
    setUiLanguageCode(QStringLiteral("de"));
    Question q = choiceQuestion(3, 4, 0);
    q.optionsDe = optionsDe;
    ScriptedSource source({ q });
    QuizPageState state(&source);
    qvtest::awaitTask(state.load());
    ViewsHost host(&state);
    // The tiles are expected in the shuffled order whichever list is used: order 2, 0, 3, 1 shows
    // "drei", "eins", "vier", "zwei".
    const QStringList shown = localisedShown ? optionsDe : q.options;
    QStringList expected;
    for (int k : state.optionOrder())
        expected << shown.at(k);
    QCOMPARE(viewsTileTexts(host.tiles()), expected);
    // Whatever is shown, the tap reports the stored index of that text.
    viewsClick(host.tiles().at(1)->findChild<TapCard *>());
    QTRY_VERIFY(state.check());
    // The position tapped is 1, but what must be sent is the stored index at that position, also
    // when the text came from the German list.
    QCOMPARE(source.calls.last(), QStringLiteral("check 3 %1 -").arg(state.optionOrder().at(1)));
}

void QuizViewsTest::orderChipsPickAndUnpick()
{
    // The repeated "das" is the point of this sentence: tiles have to be told apart by index,
    // because their labels are equal.
    ScriptedSource source({ typedQuestion(5, QStringLiteral("order"), QStringLiteral("das ist das Haus")) });
    QuizPageState state(&source);
    qvtest::awaitTask(state.load());
    ViewsHost host(&state);
    const QStringList tiles = state.wordTiles();
    QCOMPARE(viewsChipLabels(host.chips("orderTiles")), tiles);
    QVERIFY(host.chips("orderAnswerBox").isEmpty());
    // The two "das" are separate tiles: picking one leaves the other below.
    const int firstDas = int(tiles.indexOf(QStringLiteral("das")));
    const int secondDas = int(tiles.indexOf(QStringLiteral("das"), firstDas + 1));
    // Also fails when the second "das" is not found, as indexOf then gives -1.
    QVERIFY(secondDas > firstDas);
    // Turns a tile index into the chip now standing for it. With tile 1 picked, tile 3 has 0 and 2
    // before it and so stands at position 2. The tile asked for must not be picked itself.
    auto chipFor = [&](int tile) {
        // Chips below stand in tile order, skipping the picked ones.
        int pos = 0;
        for (int i = 0; i < tile; ++i)
            pos += state.pickedTiles().contains(i) ? 0 : 1;
        return host.chips("orderTiles").at(pos)->findChild<TapCard *>();
    };
    // Takes the second "das" first. Code that looked a tile up by its label would pick the first
    // one and fail here.
    viewsClick(chipFor(secondDas));
    QCOMPARE(state.pickedTiles(), QList<int> { secondDas });
    QCOMPARE(viewsChipLabels(host.chips("orderAnswerBox")), QStringList { "das" });
    QCOMPARE(host.chips("orderTiles").size(), 3);
    QVERIFY(viewsChipLabels(host.chips("orderTiles")).contains(QStringLiteral("das")));
    viewsClick(chipFor(firstDas));
    // Picks are kept in the order they were made, not in tile order, since that order is the
    // learner's sentence.
    QCOMPARE(state.pickedTiles(), QList<int>({ secondDas, firstDas }));
    QVERIFY(host.chips("orderAnswerBox").at(0)->selected());
    // A chip in the box goes back below.
    viewsClick(host.chips("orderAnswerBox").at(0)->findChild<TapCard *>());
    // The first chip in the box stands for secondDas, so only firstDas may remain; removing by
    // label could take out the wrong one.
    QCOMPARE(state.pickedTiles(), QList<int> { firstDas });
    // Picks the rest directly on the state, so the answer uses all four tiles when it is checked.
    for (int i = 0; i < tiles.size(); ++i)
        if (!state.pickedTiles().contains(i))
            state.pickTile(i);
    qvtest::awaitTask(state.checkTyped());
    QVERIFY(state.check());
    // After the verdict no chip may change the answer any more, neither in the box nor below it.
    for (WordChip *chip : host.chips("orderAnswerBox") + host.chips("orderTiles"))
        QVERIFY(!chip->isTappable());
}

void QuizViewsTest::fillFieldEnterChecksOnce()
{
    // Two questions, so the test can also see what the field does when the quiz moves on.
    ScriptedSource source({ typedQuestion(6, QStringLiteral("fill"), QStringLiteral("Hund")),
        typedQuestion(7, QStringLiteral("fill"), QStringLiteral("Katze")) });
    QuizPageState state(&source);
    qvtest::awaitTask(state.load());
    ViewsHost host(&state);
    QLineEdit *field = host.area->fillField();
    QVERIFY(field);
    QCOMPARE(field->layoutDirection(), Qt::LeftToRight);
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("Hund"));
    // Typed text reaches the state key by key, before anything is submitted.
    QCOMPARE(state.typedText(), QStringLiteral("Hund"));
    // Typing keeps the same field (and its focus and cursor).
    QCOMPARE(host.area->fillField(), field);
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_VERIFY(state.check());
    // Typed answers carry -1 as index and the text last. A Return handled twice would leave a
    // second entry in this list.
    QCOMPARE(source.calls, QStringList { QStringLiteral("check 6 -1 Hund") });
    // The key stopped at the field: the verdict stays on screen instead of moving on.
    QCOMPARE(state.index(), 0);
    QVERIFY(!field->isEnabled());
    qvtest::awaitTask(state.next());
    // Compares addresses only; the old field is not used after next(). The new question starts
    // with an empty, enabled field, so neither the old text nor the lock carries over.
    QVERIFY(host.area->fillField() != field);
    QVERIFY(host.area->fillField()->text().isEmpty());
    QVERIFY(host.area->fillField()->isEnabled());
}

// The two rows sit on either side of the limit: 120 characters still get the large, heavier font,
// 121 get the smaller one.
void QuizViewsTest::promptSizeSwitchesAfter120_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<qreal>("size");
    QTest::addColumn<int>("weight");
    QTest::newRow("120") << 120 << 22.0 << 800;
    QTest::newRow("121") << 121 << 18.0 << 700;
}

void QuizViewsTest::promptSizeSwitchesAfter120()
{
    QFETCH(int, length);
    QFETCH(qreal, size);
    QFETCH(int, weight);
    Question q = choiceQuestion(8);
    q.promptDe = QString(length, QLatin1Char('a'));
    ScriptedSource source({ q });
    QuizPageState state(&source);
    qvtest::awaitTask(state.load());
    ViewsHost host(&state);
    auto *prompt = qobject_cast<TappableText *>(host.card->promptLine());
    // promptLine() may return another kind of widget, and the cast then gives null, so this guards
    // the lines below.
    QVERIFY(prompt);
    QCOMPARE(prompt->sourceText().size(), length);
    // The expected size is taken from kit::font() instead of the bare number, so whatever
    // conversion it makes applies to both sides.
    QCOMPARE(prompt->font().pointSizeF(), kit::font(size, weight).pointSizeF());
    QCOMPARE(int(prompt->font().weight()), weight);
}

// Persian quoted inside a German sentence moves to a box of its own and leaves "…" between the
// quotation marks. A prompt that is nothing but the quote stays whole, with no box, as the line
// would otherwise be left empty.
void QuizViewsTest::quotedPersianPassage_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("passage");
    QTest::newRow("German around the quote")
        << QStringLiteral("Was bedeutet “سلام” auf Deutsch?") << QStringLiteral("Was bedeutet “…” auf Deutsch?")
        << QStringLiteral("سلام");
    QTest::newRow("quote alone") << QStringLiteral("“سلام”") << QStringLiteral("“سلام”") << QString();
}

void QuizViewsTest::quotedPersianPassage()
{
    QFETCH(QString, prompt);
    QFETCH(QString, line);
    QFETCH(QString, passage);
    Question q = choiceQuestion(9);
    q.promptDe = prompt;
    ScriptedSource source({ q });
    QuizPageState state(&source);
    qvtest::awaitTask(state.load());
    ViewsHost host(&state);
    auto *shown = qobject_cast<TappableText *>(host.card->promptLine());
    QVERIFY(shown);
    QCOMPARE(shown->sourceText(), line);
    auto *box = host.inCard<QLabel>("quotedPassage");
    // The box must exist exactly when a passage is expected, so a needless box fails as well as a
    // missing one.
    QCOMPARE(box != nullptr, !passage.isEmpty());
    if (box) {
        QCOMPARE(box->accessibleName(), passage);
        // The passage reads right to left although the interface is English here.
        QCOMPARE(box->layoutDirection(), Qt::RightToLeft);
    }
    // Words become tappable for a look-up only after the verdict.
    QVERIFY(!shown->isTappable());
    qvtest::awaitTask(state.submitAnswer(0));
    // The line is fetched again because the card may have replaced it on the verdict.
    QVERIFY(qobject_cast<TappableText *>(host.card->promptLine())->isTappable());
}

// The prompt of an order question is its own solution, so it gets no listen button that would read
// it out, and no translation button either. A part after U+2063 is meant to be heard, which swaps
// the small button for one large one.
void QuizViewsTest::listenAndTranslationByType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<int>("smallListen");
    QTest::addColumn<int>("largeListen");
    QTest::addColumn<bool>("translationButton");
    QTest::newRow("choice") << "choice"
                            << "Der Hund" << 1 << 0 << true;
    QTest::newRow("order") << "order"
                           << "ich bin hier" << 0 << 0 << false;
    QTest::newRow("spoken part") << "choice" << QStringLiteral("Was hörst du?\u2063Der Hund bellt") << 0 << 1 << true;
}

void QuizViewsTest::listenAndTranslationByType()
{
    QFETCH(QString, type);
    QFETCH(QString, prompt);
    QFETCH(int, smallListen);
    QFETCH(int, largeListen);
    QFETCH(bool, translationButton);
    // Starts as a choice question and only changes type and texts, so the rows differ in nothing
    // else.
    Question q = choiceQuestion(10);
    q.qType = type;
    q.promptDe = prompt;
    q.promptEn = QStringLiteral("The dog");
    ScriptedSource source({ q });
    QuizPageState state(&source);
    qvtest::awaitTask(state.load());
    ViewsHost host(&state);
    int small = 0, large = 0;
    // Both kinds of listen button share one object name, so width tells them apart: 72 pixels or
    // more counts as large.
    for (QWidget *w : host.card->findChildren<QWidget *>(QStringLiteral("quizListen")))
        (w->width() >= 72 ? large : small) += 1;
    QCOMPARE(small, smallListen);
    QCOMPARE(large, largeListen);
    QCOMPARE(host.inCard<AppButton>("translationButton") != nullptr, translationButton);
    if (type == QLatin1String("order")) {
        // The translation stands in the prompt line instead.
        QCOMPARE(host.card->promptLine()->accessibleName(), QStringLiteral("The dog"));
        // There is no translation button for this type, so the steps below would call click() on
        // null.
        return;
    }
    host.inCard<AppButton>("translationButton")->click();
    QVERIFY(state.translationShown());
    QVERIFY(host.inCard<QLabel>("promptTranslation"));
    // Looked up again after the click, since the card may have rebuilt the button. Its label must
    // now offer to hide the translation.
    QCOMPARE(host.inCard<AppButton>("translationButton")->shownText(), textFor(QStringLiteral("quiz_translate_hide")));
}

void QuizViewsTest::hintStaysOpenUntilVerdict()
{
    Question a = choiceQuestion(11);
    a.hintFa = QStringLiteral("به فعل دقت کن");
    Question b = choiceQuestion(12);
    // Both questions have the same hint, so if it is closed on the second one, that is because
    // moving on reset it and not because there was none.
    b.hintFa = a.hintFa;
    ScriptedSource source({ a, b });
    QuizPageState state(&source);
    qvtest::awaitTask(state.load());
    ViewsHost host(&state);
    QVERIFY(!host.inCard<QLabel>("hintText"));
    host.inCard<AppButton>("hintButton")->click();
    QVERIFY(state.hintShown());
    QVERIFY(host.inCard<QLabel>("hintText"));
    // Once the hint is open, its button has no more use and is gone.
    QVERIFY(!host.inCard<AppButton>("hintButton"));
    // Other changes leave it open.
    state.setTranslationShown(true);
    QVERIFY(host.inCard<QLabel>("hintText"));
    qvtest::awaitTask(state.submitAnswer(0));
    // The verdict takes away both the open hint and the way to open it.
    QVERIFY(!host.inCard<QLabel>("hintText"));
    QVERIFY(!host.inCard<AppButton>("hintButton"));
    qvtest::awaitTask(state.next());
    QVERIFY(host.inCard<AppButton>("hintButton"));
    QVERIFY(!host.inCard<QLabel>("hintText"));
}

// The row applies when the prompt has Han characters, unless the options are pinyin with tone
// marks, where it would give the answer away. "ni hao" without tones does not count as pinyin, so
// the row stays.
void QuizViewsTest::pinyinRowOfPinyinOptions_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("rowShown");
    QTest::newRow("Chinese prompt") << QStringLiteral("你好吗") << QStringList { "hello", "bye" } << true;
    QTest::newRow("pinyin options") << QStringLiteral("你好") << QStringList { "nǐ hǎo", "zài jiàn" } << false;
    QTest::newRow("toneless options") << QStringLiteral("你好") << QStringList { "ni hao", "zai jian" } << true;
    QTest::newRow("no Han") << QStringLiteral("Guten Tag") << QStringList { "hello", "bye" } << false;
}

void QuizViewsTest::pinyinRowOfPinyinOptions()
{
    QFETCH(QString, prompt);
    QFETCH(QStringList, options);
    QFETCH(bool, rowShown);
    // Set for all rows, so "no Han" is decided by the text of the prompt and not by the learning
    // language.
    UiLanguageState::instance().setLearnLangCode(QStringLiteral("zh"));
    Question q = choiceQuestion(13, 2, 0);
    q.promptDe = prompt;
    q.options = options;
    ScriptedSource source({ q, choiceQuestion(14) });
    QuizPageState state(&source);
    qvtest::awaitTask(state.load());
    ViewsHost host(&state);
    PinyinRow *row = host.card->pinyinRow();
    // The row object exists even where it does not apply; it is then hidden, so applies() and
    // isVisible() are checked separately.
    QVERIFY(row);
    QCOMPARE(row->applies(), rowShown);
    QCOMPARE(row->isVisible(), rowShown);
    if (!rowShown)
        return;
    // Applying is not the same as being open: the pinyin itself stays hidden until the learner
    // asks for it.
    QVERIFY(!row->shown());
    viewsClick(row->findChild<QWidget *>(QStringLiteral("pinyinToggle")));
    QVERIFY(row->shown());
    QCOMPARE(row->pinyin(), textToPinyin(prompt));
    // A rebuild of the card keeps the row as it is.
    state.setTranslationShown(true);
    // The same pointer means the row was kept; a new one would have started closed and lost what
    // the learner opened.
    QCOMPARE(host.card->pinyinRow(), row);
    QVERIFY(row->shown());
    // The same text keeps it shown; another text hides it again.
    row->setText(prompt);
    QVERIFY(row->shown());
    row->setText(QStringLiteral("世界"));
    // Without this reset, the pinyin of a new prompt would be visible before the learner asked for
    // it.
    QVERIFY(!row->shown());
}

void QuizViewsTest::heavyPartsKeptPerQuestion_data()
{
    QTest::addColumn<QString>("type");
    QTest::newRow("speak") << "speak";
    QTest::newRow("write") << "write";
}

void QuizViewsTest::heavyPartsKeptPerQuestion()
{
    QFETCH(QString, type);
    Question a = typedQuestion(15, type, QStringLiteral("Guten Morgen"));
    // Two alternatives for one character. The writing pad must offer one character to write, so
    // neither the '|' nor the second form may be counted.
    a.acceptAnswer = QStringLiteral("你|您");
    Question b = typedQuestion(16, type, QStringLiteral("Gute Nacht"));
    b.acceptAnswer = QStringLiteral("好");
    ScriptedSource source({ a, b });
    QuizPageState state(&source);
    qvtest::awaitTask(state.load());
    ViewsHost host(&state);
    // Fetches the current part on each call, so its address can be compared before and after a
    // change.
    auto part = [&]() -> QWidget * {
        return type == QLatin1String("speak") ? static_cast<QWidget *>(host.area->pronunciationCheck())
                                              : static_cast<QWidget *>(host.area->writingPad());
    };
    QWidget *first = part();
    QVERIFY(first);
    if (type == QLatin1String("speak")) {
        QCOMPARE(host.area->pronunciationCheck()->targetText(), QStringLiteral("Guten Morgen"));
        QCOMPARE(host.area->pronunciationCheck()->language(), QStringLiteral("de"));
        state.setSpokenResult(true);
        // The result lives in the state, where the check of the answer can find it.
        QCOMPARE(state.spokenResult(), std::optional<bool>(true));
    } else {
        QCOMPARE(host.area->writingPad()->state()->characters().size(), 1);
        QVERIFY(!host.area->writingPad()->state()->isLocked());
    }
    state.setTranslationShown(true);
    // An unrelated change of the state must not rebuild the part, or a recording or half-written
    // character would be lost.
    QCOMPARE(part(), first);
    // Skipped: the verdict comes without the pad, which then locks.
    qvtest::awaitTask(state.submitAnswer(-1));
    QVERIFY(state.check());
    // The part stays on screen through the verdict as well; only the move to the next question
    // replaces it.
    QCOMPARE(part(), first);
    if (type == QLatin1String("write"))
        QVERIFY(host.area->writingPad()->state()->isLocked());
    qvtest::awaitTask(state.next());
    QVERIFY(part());
    QVERIFY(part() != first);
}

// The order tried is the interface language, then English, then Persian. Text of blanks alone
// counts as empty, so "  " for German with no English falls to Persian. English does not fall to
// German, and Persian falls to nothing, which leaves the card without a panel.
void QuizViewsTest::feedbackExplanationLanguage_data()
{
    QTest::addColumn<QString>("ui");
    QTest::addColumn<QString>("fa");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("shown");
    QTest::newRow("de own") << "de"
                            << "فا"
                            << "en"
                            << "de"
                            << "de";
    QTest::newRow("de falls to en") << "de"
                                    << "فا"
                                    << "en"
                                    << ""
                                    << "en";
    QTest::newRow("de falls to fa") << "de"
                                    << "فا"
                                    << ""
                                    << "  "
                                    << "فا";
    QTest::newRow("en falls to fa") << "en"
                                    << "فا"
                                    << ""
                                    << "de"
                                    << "فا";
    QTest::newRow("fa has none") << "fa"
                                 << ""
                                 << "en"
                                 << "de"
                                 << "";
}

void QuizViewsTest::feedbackExplanationLanguage()
{
    QFETCH(QString, ui);
    QFETCH(QString, fa);
    QFETCH(QString, en);
    QFETCH(QString, de);
    QFETCH(QString, shown);
    setUiLanguageCode(ui);
    Question q = choiceQuestion(17, 2, 0);
    q.explanationFa = fa;
    q.explanationEn = en;
    q.explanationDe = de;
    ScriptedSource source({ q });
    QuizPageState state(&source);
    qvtest::awaitTask(state.load());
    ViewsHost host(&state);
    // Hidden while the question is open; the verdict brings the card up.
    QVERIFY(host.feedback->isHidden());
    qvtest::awaitTask(state.submitAnswer(0));
    QVERIFY(!host.feedback->isHidden());
    ExplanationPanel *panel = host.feedback->explanation();
    // No text in reach must mean no panel at all, not an empty one.
    QCOMPARE(panel != nullptr, !shown.isEmpty());
    if (!panel)
        return;
    QCOMPARE(panel->text(), shown);
    // Starts closed, so the learner decides whether to read it.
    QVERIFY(!panel->expanded());
    panel->toggle();
    // Later redraws of the card keep the panel open.
    state.setTranslationShown(true);
    // The panel must be the same object after a redraw; a rebuilt one would be closed again.
    QCOMPARE(host.feedback->explanation(), panel);
    QVERIFY(panel->expanded());
    QCOMPARE(panel->headerLabel(), textFor(QStringLiteral("result_hide_explanation")));
}

void QuizViewsTest::feedbackShowsCorrectTextOnlyWhenWrong()
{
    // Sends the correct text with every verdict, right or wrong. If the label is missing after a
    // right answer, that is then the card's own choice and not for lack of text.
    struct TextSource : ScriptedSource {
        using ScriptedSource::ScriptedSource;
        QCoro::Task<AnswerCheck> checkAnswer(Question question, int chosen, std::optional<QString> text) override
        {
            AnswerCheck c = co_await ScriptedSource::checkAnswer(question, chosen, text);
            c.correctText = QStringLiteral("Hund");
            co_return c;
        }
    };
    TextSource source({ typedQuestion(18, QStringLiteral("fill"), QStringLiteral("Hund")),
        typedQuestion(19, QStringLiteral("fill"), QStringLiteral("Hund")) });
    QuizPageState state(&source);
    qvtest::awaitTask(state.load());
    ViewsHost host(&state);
    // One letter off "Hund", so the verdict is wrong and the correct text has to appear.
    qvtest::awaitTask(state.submitAnswer(-1, QStringLiteral("Hunt")));
    QCOMPARE(host.feedback->findChild<QLabel *>(QStringLiteral("verdictTitle"))->text(),
        textFor(QStringLiteral("quiz_wrong")));
    auto *answer = host.feedback->findChild<QLabel *>(QStringLiteral("correctAnswer"));
    QVERIFY(answer);
    QCOMPARE(answer->text(), QStringLiteral("Hund"));
    qvtest::awaitTask(state.next());
    // Moving on clears the verdict, so the card of the last question must not linger.
    QVERIFY(host.feedback->isHidden());
    qvtest::awaitTask(state.submitAnswer(-1, QStringLiteral("Hund")));
    QCOMPARE(host.feedback->findChild<QLabel *>(QStringLiteral("verdictTitle"))->text(),
        textFor(QStringLiteral("quiz_correct")));
    // This verdict carried "Hund" too, yet no label may show it: the learner has just typed it.
    QVERIFY(!host.feedback->findChild<QLabel *>(QStringLiteral("correctAnswer")));
}

// The class is declared in this .cpp file, so its generated .moc has to be included after it.
QV_TEST(QuizViewsTest)
#include "quiz_views_test.moc"
