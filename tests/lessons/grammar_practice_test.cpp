/*
 * Checks how a grammar topic leads to a practice quiz: the sheet that offers levels and counts,
 * the run from the sheet to the quiz page, and the button on the topic body. A fixture fills the
 * local database with a category, packs and questions, and the sheet counts from that bank. A
 * start goes from the sheet's button to a GrammarPracticeChoice, and startGrammarPractice() opens
 * a quiz for it. Packs that arrive later show after a rebuild of the sheet or in a newly made
 * body.
 */
#include "lessons/grammar/grammar_practice.h"
#include "lessons/grammar/grammar_topic_page.h"
#include "quiz/practice_quiz_source.h"
#include "quiz/quiz_page_state.h"
#include "quiz/quiz_pages.h"
#include "support/qv_test.h"
#include "support/widget_steps.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/texts/text_lookup.h"

#include "grammar_fixture.h"

#include <QTest>

using namespace grammartest;
using resulttest::plain;

namespace {

constexpr qint64 kGrammarTestCategory = 11;

// A topic of category "grammar" whose 7 questions of its subcategory are all at B1, with other
// questions of the category elsewhere, while the A1 and B1 packs are downloaded.
struct GrammarSheetFixture : GrammarFixture {
    // Ids count up from the last argument: 1000 to 1006 at B1, 2000 to 2003 at A1 and 3000 to 3002
    // at B2. For sub() that gives 7 at B1 and, without the extra 3002, 2 at B2, so 9 in all.
    GrammarSheetFixture()
    {
        addCategory(kGrammarTestCategory, QStringLiteral("grammar"));
        addPack(QStringLiteral("A1"));
        addPack(QStringLiteral("B1"));
        addQuestions(kGrammarTestCategory, QStringLiteral("B1"), 7, sub(), 1000);
        // Same category, another subcategory, and a level whose pack is not here.
        addQuestions(kGrammarTestCategory, QStringLiteral("A1"), 4, QStringLiteral("منفی کردن"), 2000);
        addQuestions(kGrammarTestCategory, QStringLiteral("B2"), 3, sub(), 3000);
        // An extra question (never practised) of the same choice.
        LocalDb::instance().execute(QStringLiteral("UPDATE questions SET extra = 1 WHERE id = 3002"));
    }
    // Questions are matched to the topic by this text, so it has to equal the subcategory of
    // topicAt(0).
    static QString sub() { return QStringLiteral("حرف تعریف و جنس"); }
    // The sheet reports its choice into started, which stays empty until a start goes through. The
    // callback holds the fixture's address, so the fixture must outlive any use of it.
    GrammarPracticeSheet *makeSheet(QJsonObject topic = topicAt(0))
    {
        sheet = new GrammarPracticeSheet(topic, kGrammarTestCategory, [this](GrammarPracticeChoice c) { started = c; });
        stack.push(sheet);
        return sheet;
    }
    QString shownText(const QString &name) const
    {
        if (auto *t = sheet->findChild<ClampedText *>(name))
            if (t->isVisible())
                return plain(t->text());
        return QStringLiteral("<none>");
    }
    AppButton *startButton() const { return qvtest::shown<AppButton>(sheet, QStringLiteral("grammarSheetStart")); }
    QPointer<GrammarPracticeSheet> sheet;
    std::optional<GrammarPracticeChoice> started;
};

} // namespace

class GrammarPracticeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void offeredLevelsAreDownloadedOnesWithQuestions();
    void startLabel_data();
    void startLabel();
    void noQuestionsForTheChoice();
    void progressBlockCountsTheChoice();
    void startHandsBackTheChosenCount();
    void startGrammarPracticeRunsTheChoice_data();
    void startGrammarPracticeRunsTheChoice();
    void dismissingTheSheetStartsNothing();
    void practiceButton_data();
    void practiceButton();
    void practiceLevelRule_data();
    void practiceLevelRule();
};

// A level is offered when its pack is downloaded and the topic's subcategory has a question there;
// one of the two is not enough.
void GrammarPracticeTest::offeredLevelsAreDownloadedOnesWithQuestions()
{
    GrammarSheetFixture f;
    GrammarPracticeSheet *sheet = f.makeSheet();
    // B2 has questions but no pack; A1 has a pack but no question of this subcategory.
    QCOMPARE(sheet->offeredLevels(), QStringList { QStringLiteral("B1") });
    QVERIFY(qvtest::shown(sheet, QStringLiteral("grammarLevelRandom")));
    QVERIFY(qvtest::shown(sheet, QStringLiteral("grammarLevel_B1")));
    QVERIFY(!sheet->findChild<QWidget *>(QStringLiteral("grammarLevel_A1")));
    QVERIFY(!sheet->findChild<QWidget *>(QStringLiteral("grammarLevel_B2")));
    // Random is the first choice and counts every level (the extra question not).
    QCOMPARE(sheet->level(), std::nullopt);
    QCOMPARE(sheet->count(), 10);
    // 7 at B1 plus 2 at B2: Random counts B2 too, although that level is not offered as a choice.
    QCOMPARE(sheet->available(), 9);
    // A tap on B1 selects it and reads the bank again.
    qvtest::tap(qvtest::shown(sheet, QStringLiteral("grammarLevel_B1")));
    QCOMPARE(sheet->level(), std::optional<QString>(QStringLiteral("B1")));
    QCOMPARE(sheet->available(), 7);
    // After the B2 pack arrives, the next rebuild offers it.
    f.addPack(QStringLiteral("B2"));
    // The number 15 does not matter here; choosing a count makes the sheet rebuild, and the
    // rebuild looks at the packs again.
    sheet->selectCount(15);
    QCOMPARE(sheet->offeredLevels(), (QStringList { QStringLiteral("B1"), QStringLiteral("B2") }));
}

// The label shows the smaller of the chosen count and what is available: 30 of 7 reads 7, and 5 of
// 7 reads 5. Persian also uses its own digits.
void GrammarPracticeTest::startLabel_data()
{
    QTest::addColumn<QString>("ui");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");
    QTest::newRow("en 30 of 7") << "en" << 30 << "Start (7 questions)";
    QTest::newRow("de 30 of 7") << "de" << 30 << "Starten (7 Fragen)";
    QTest::newRow("fa 30 of 7") << "fa" << 30 << QStringLiteral("شروع تمرین (۷ سؤال)");
    QTest::newRow("en 5 of 7") << "en" << 5 << "Start (5 questions)";
    QTest::newRow("de 5 of 7") << "de" << 5 << "Starten (5 Fragen)";
}

void GrammarPracticeTest::startLabel()
{
    QFETCH(QString, ui);
    QFETCH(int, count);
    QFETCH(QString, expected);
    GrammarSheetFixture f;
    setUiLanguageCode(ui);
    GrammarPracticeSheet *sheet = f.makeSheet();
    sheet->selectLevel(QStringLiteral("B1"));
    qvtest::tap(qvtest::shown(sheet, QStringLiteral("grammarCount_%1").arg(count)));
    // The sheet keeps the full choice even when the label shows less: 30 stays 30 while the text
    // says 7.
    QCOMPARE(sheet->count(), count);
    QCOMPARE(plain(sheet->startLabel()), plain(expected));
    QVERIFY(f.startButton());
    QCOMPARE(plain(f.startButton()->shownText()), plain(expected));
    QVERIFY(f.startButton()->isEnabled());
}

// With nothing to practise the sheet still opens: it says so, offers no levels, leaves out the
// progress block and disables the start button.
void GrammarPracticeTest::noQuestionsForTheChoice()
{
    GrammarSheetFixture f;
    // A topic of the same category whose subcategory has no question at all.
    QJsonObject topic = topicAt(0);
    topic.insert("subcategory", QStringLiteral("جمع اسم‌ها"));
    GrammarPracticeSheet *sheet = f.makeSheet(topic);
    QCOMPARE(sheet->available(), 0);
    QCOMPARE(sheet->offeredLevels(), QStringList());
    QCOMPARE(f.shownText(QStringLiteral("grammarSheetNone")), QStringLiteral("No questions for this choice"));
    QVERIFY(!sheet->findChild<QWidget *>(QStringLiteral("grammarSheetProgress")));
    QCOMPARE(f.startButton()->shownText(), QStringLiteral("Start (0 questions)"));
    QVERIFY(!f.startButton()->isEnabled());
    // Called directly, past the disabled button, to check that start() itself refuses when nothing
    // is available.
    sheet->start();
    QVERIFY(!f.started);
}

// A question counts once, and a mistake outweighs a mastered mark: 1000 is right, 1001 and 1002
// are wrong, and 7 - 1 - 2 = 4 stay open.
void GrammarPracticeTest::progressBlockCountsTheChoice()
{
    GrammarSheetFixture f;
    setUiLanguageCode(QStringLiteral("fa"));
    // Of the seven B1 questions: two mastered, one of them wrong since, one wrong only.
    LocalDb &db = LocalDb::instance();
    db.execute(QStringLiteral("INSERT INTO mastered (question_id) VALUES (1000), (1001)"));
    db.execute(QStringLiteral("INSERT INTO mistakes (question_id, chosen) VALUES (1001, 0), (1002, 0)"));
    GrammarPracticeSheet *sheet = f.makeSheet();
    sheet->selectLevel(QStringLiteral("B1"));
    auto valueOf = [&](const char *name) {
        auto *l = qvtest::shown<QLabel>(sheet, QLatin1String(name));
        return l ? l->text() : QStringLiteral("<none>");
    };
    QCOMPARE(valueOf("grammarLegendAll"), QStringLiteral("۷"));
    QCOMPARE(valueOf("grammarLegendRight"), QStringLiteral("۱"));
    QCOMPARE(valueOf("grammarLegendWrong"), QStringLiteral("۲"));
    QCOMPARE(valueOf("grammarLegendOpen"), QStringLiteral("۴"));
    auto *ring = qvtest::shown<AnswerRatioRing>(sheet, QStringLiteral("grammarSheetRing"));
    QVERIFY(ring);
    QCOMPARE(ring->size(), QSize(88, 88));
    // One right out of seven is about 14.3 percent, shown as a whole number in Persian digits.
    QCOMPARE(ring->centreText(), QStringLiteral("۱۴٪"));
}

void GrammarPracticeTest::startHandsBackTheChosenCount()
{
    GrammarSheetFixture f;
    GrammarPracticeSheet *sheet = f.makeSheet();
    qvtest::tap(qvtest::shown(sheet, QStringLiteral("grammarCount_30")));
    qvtest::tap(f.startButton());
    QVERIFY(f.started);
    // The chosen count, not the 9 the label shows.
    QCOMPARE(f.started->count, 30);
    // No level was tapped, so Random comes back as an empty optional and not as a level name.
    QCOMPARE(f.started->level, std::nullopt);
}

// The practice level and the questions are separate matters. Random takes questions from B1 and
// B2, yet the quiz carries the topic's own level, A1. B1 with 30 yields all 7 there, and B1 with 5
// yields 5 of them.
void GrammarPracticeTest::startGrammarPracticeRunsTheChoice_data()
{
    QTest::addColumn<QString>("level"); // "" for Random
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("practiceLevel");
    QTest::addColumn<int>("questions");
    QTest::newRow("Random, 30: every level, the topic's level") << "" << 30 << "A1" << 9;
    QTest::newRow("B1, 30: the 7 there") << "B1" << 30 << "B1" << 7;
    QTest::newRow("B1, 5") << "B1" << 5 << "B1" << 5;
}

void GrammarPracticeTest::startGrammarPracticeRunsTheChoice()
{
    QFETCH(QString, level);
    QFETCH(int, count);
    QFETCH(QString, practiceLevel);
    QFETCH(int, questions);
    GrammarSheetFixture f;
    auto *screen = new QWidget;
    f.stack.push(screen);
    // The call returns while the sheet is still to be answered; the quiz follows from the taps
    // below.
    auto run = startGrammarPractice(screen, topicAt(0), kGrammarTestCategory);
    GrammarPracticeSheet *sheet = nullptr;
    QTRY_VERIFY((sheet = qvtest::shown<GrammarPracticeSheet>(f.stack.window())));
    QVERIFY(ModalOverlay::openOn(f.stack.window()).size() == 1);
    // Random is the sheet's first choice, so that row needs no level tap.
    if (!level.isEmpty())
        qvtest::tap(qvtest::shown(sheet, QStringLiteral("grammarLevel_") + level));
    qvtest::tap(qvtest::shown(sheet, QStringLiteral("grammarCount_%1").arg(count)));
    qvtest::tap(qvtest::shown<AppButton>(sheet, QStringLiteral("grammarSheetStart")));

    QuizPage *quiz = nullptr;
    QTRY_VERIFY((quiz = qvtest::shown<QuizPage>(f.stack.window())));
    auto *source = qobject_cast<PracticeQuizSource *>(quiz->source());
    QVERIFY(source);
    QCOMPARE(source->kind(), QStringLiteral("quiz"));
    QCOMPARE(source->categoryId(), std::optional<qint64>(kGrammarTestCategory));
    QCOMPARE(source->level(), std::optional<QString>(practiceLevel));
    QCOMPARE(source->title(), QStringLiteral("Articles"));
    QCOMPARE(source->questionList().size(), qsizetype(questions));
    // Only the topic's subcategory, never the extra question.
    for (const Question &q : source->questionList()) {
        QCOMPARE(q.subcategory, std::optional<QString>(GrammarSheetFixture::sub()));
        QVERIFY(q.id != 3002);
        // Random mixes levels, so the level of a question is checked only for a fixed choice.
        if (!level.isEmpty())
            QCOMPARE(q.level, level);
    }
    f.stack.pop();
}

// Leaving the sheet must finish the run and not keep it waiting: the result becomes ready, no quiz
// page is made and the starting screen stays current.
void GrammarPracticeTest::dismissingTheSheetStartsNothing()
{
    GrammarSheetFixture f;
    auto *screen = new QWidget;
    f.stack.push(screen);
    auto run = startGrammarPractice(screen, topicAt(0), kGrammarTestCategory);
    QTRY_VERIFY(qvtest::shown<GrammarPracticeSheet>(f.stack.window()));
    // value(0) gives null for an empty list, where an index would be out of range, and the next
    // line then fails the test.
    ModalOverlay *overlay = ModalOverlay::openOn(f.stack.window()).value(0);
    QVERIFY(overlay);
    QTest::keyClick(overlay, Qt::Key_Escape);
    QTRY_VERIFY(run.isReady());
    QVERIFY(!f.stack.window()->findChild<QuizPage *>());
    QCOMPARE(f.stack.currentWidget(), screen);
}

// The button needs a grammar category and the pack of the topic's level. Without the category
// there is no button; without the pack it is visible but disabled, and its label names the level
// to download.
void GrammarPracticeTest::practiceButton_data()
{
    QTest::addColumn<bool>("category");
    QTest::addColumn<bool>("pack");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("label");
    QTest::newRow("no category: no button") << false << true << false << false << "";
    QTest::newRow("category without its pack")
        << true << false << true << false << "Download level A1 to practise offline";
    QTest::newRow("available") << true << true << true << true << "Practise this topic";
}

void GrammarPracticeTest::practiceButton()
{
    QFETCH(bool, category);
    QFETCH(bool, pack);
    QFETCH(bool, shown);
    QFETCH(bool, enabled);
    QFETCH(QString, label);
    // The plain fixture is used because the sheet fixture adds the category and the A1 pack, which
    // these rows switch on and off.
    GrammarFixture f;
    if (category)
        f.addCategory(kGrammarTestCategory, QStringLiteral("grammar"));
    if (pack)
        f.addPack(QStringLiteral("A1"));
    // Present in each row: the pack of another level must not make an A1 topic available.
    f.addPack(QStringLiteral("B2"));
    const GrammarPracticeLink link = lookupGrammarCategory(topicAt(0), nullptr);
    QCOMPARE(link.categoryId.has_value(), category);
    QCOMPARE(link.available, enabled);
    QCOMPARE(bool(link.start), enabled);
    auto *body = new GrammarTopicBody(topicAt(0));
    f.stack.push(body);
    AppButton *button = body->practiceButton();
    QCOMPARE(button != nullptr, shown);
    // The negations turn the pointer into a bool. The line checks that the widget tree agrees with
    // practiceButton(), so a button cannot exist there unreported.
    QVERIFY(!body->findChild<AppButton *>(QStringLiteral("grammarPractice")) == !shown);
    if (!button)
        return;
    QCOMPARE(button->shownText(), label);
    QCOMPARE(button->isEnabled(), enabled);
    QCOMPARE(button->iconName(), QStringLiteral("fitness_center"));
    // Only the row with a category and no A1 pack gets here. A second body is made, as the first
    // was built before the pack came.
    if (!enabled) {
        // The pack arrives: the next body built for the topic enables its button.
        f.addPack(QStringLiteral("A1"));
        auto *again = new GrammarTopicBody(topicAt(0));
        f.stack.push(again);
        QVERIFY(again->practiceButton()->isEnabled());
        QCOMPARE(again->practiceButton()->shownText(), QStringLiteral("Practise this topic"));
    }
}

void GrammarPracticeTest::practiceLevelRule_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("topicLevel");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Random: the topic's") << ""
                                         << "A2"
                                         << "A2";
    QTest::newRow("chosen") << "B1"
                            << "A2"
                            << "B1";
}

// A chosen level wins, and Random falls back to the level of the topic. The column holds a string,
// so the Random row is turned into nullopt before the call.
void GrammarPracticeTest::practiceLevelRule()
{
    QFETCH(QString, chosen);
    QFETCH(QString, topicLevel);
    QFETCH(QString, expected);
    const QJsonObject topic { { "level", topicLevel } };
    QCOMPARE(grammarPracticeLevel(chosen.isEmpty() ? std::nullopt : std::optional<QString>(chosen), topic), expected);
}

QV_TEST(GrammarPracticeTest)
#include "grammar_practice_test.moc"
