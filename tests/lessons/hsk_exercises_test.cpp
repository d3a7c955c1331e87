/*
 * Feeds small JSON exercise maps to the choice, fill and model exercise widgets and checks the
 * state they keep along with what they show. Input arrives through clicks on the child buttons or
 * through direct calls such as choose() and tapWord(), and results are read from state() and from
 * dynamic properties that mark the child widgets. Where a widget changes or goes after an action,
 * the checks look it up again and often wait with QTRY. The interface language and the speaker
 * hook are shared by the process, so they are set and put back around each test.
 */
#include "core/ui_language_state.h"
#include "ui/learning/course_home/course_texts.h"
#include "ui/learning/course_home/course_widgets.h"
#include "lessons/courses/hsk_exercises.h"
#include "support/qv_test.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QLabel>

namespace {

// Repeats one item, so 是 is the right answer at every index and a test can score any number of
// items. Zero items give an empty list, which serves as an unplayable map.
QJsonObject choiceMap(int items)
{
    const QJsonObject a { { "before", QString::fromUtf16(u"我") }, { "options", QJsonArray { "是", "很", "的" } },
        { "answer", QString::fromUtf16(u"是") }, { "after", QString::fromUtf16(u"学生。") } };
    QJsonArray list;
    for (int i = 0; i < items; ++i)
        list << a;
    return { { "type", "choice" }, { "items", list } };
}

// Takes bank and items as they come, without checking that the answers fit the blanks; the "short
// answers" row needs such a mismatch.
QJsonObject fillMap(QJsonArray bank, QJsonArray items)
{
    return { { "type", "fill" }, { "bank", bank }, { "items", items } };
}

// Each run of four underscores in the text is one blank, and the answers are listed in the order
// of those blanks.
QJsonObject fillItem(const QString &text, QJsonArray answers)
{
    return { { "text", text }, { "answers", answers } };
}

// Two items: the first with two blanks, the second with one.
QJsonObject threeBlanks()
{
    // Blanks are numbered through all items: 0 and 1 lie in the first text, 2 in the second, so
    // the key is A, B, C.
    return fillMap(QJsonArray { "A", "B", "C" },
        QJsonArray {
            fillItem(QStringLiteral("x ____ y ____"), { "A", "B" }), fillItem(QStringLiteral("____ z"), { "C" }) });
}

// Chips of one item share the property value, so the label has to match too. Chips hidden inside
// root are passed over, and the result is null when nothing matches.
CourseChip *chipOf(QWidget *root, const char *property, const QVariant &value, const QString &label)
{
    for (CourseChip *c : root->findChildren<CourseChip *>())
        if (c->property(property) == value && c->text() == label && c->isVisibleTo(root))
            return c;
    return nullptr;
}

// Puts each button at the index of its blank, so the order in which findChildren() returns them
// does not matter. A blank without a visible button stays null.
QList<QAbstractButton *> blanksOf(HskFillExercise &ex)
{
    QList<QAbstractButton *> out(ex.state().placed.size(), nullptr);
    for (QAbstractButton *b : ex.findChildren<QAbstractButton *>())
        if (b->property("fillBlank").isValid() && b->isVisibleTo(&ex))
            out[b->property("fillBlank").toInt()] = b;
    return out;
}

// A null result means that no score is shown, which the tests use as a check of its own.
QLabel *scoreOf(QWidget *root)
{
    for (QLabel *l : root->findChildren<QLabel *>(QStringLiteral("exerciseScore")))
        if (l->isVisibleTo(root))
            return l;
    return nullptr;
}

} // namespace

class HskExercisesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The expected score texts are English unless a data row names another language.
    void init() { UiLanguageState::instance().setLang(Lang::en); }
    void cleanup()
    {
        UiLanguageState::instance().resetForTest();
        // An empty function drops the recorder from modelRevealAndPinyin(), whose lambda holds a
        // reference to a local list and must not be called once that test has ended.
        setCourseSpeakerForTest({});
    }
    void scoreLine_data();
    void scoreLine();
    void blanksAndKey_data();
    void blanksAndKey();
    void choiceMarksAndLocks();
    void choiceScoreAndReset();
    void fillPlacesIntoSelectionThenFirstEmpty();
    void fillTakesOutAndChecks();
    void fillMarksBlanks_data();
    void fillMarksBlanks();
    void fillBankUsage_data();
    void fillBankUsage();
    void modelRevealAndPinyin();
};

// The colour depends on whether everything is right: 3 of 4 and 1 of 2 share one value, 4 of 4 and
// 2 of 2 the other. A full score also gets the praise appended.
void HskExercisesTest::scoreLine_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("color");
    QTest::newRow("3 of 4") << "en" << 3 << 4 << "3 of 4 correct" << QColor::fromRgba(0xFFFBBF24);
    QTest::newRow("4 of 4") << "en" << 4 << 4 << "4 of 4 correct · Perfect! All correct."
                            << QColor::fromRgba(0xFF58CC02);
    QTest::newRow("de") << "de" << 1 << 2 << "1 von 2 richtig" << QColor::fromRgba(0xFFFBBF24);
    QTest::newRow("fa digits") << "fa" << 2 << 2 << QString::fromUtf16(u"۲ از ۲ درست · عالی! همه درست بود.")
                               << QColor::fromRgba(0xFF58CC02);
}

void HskExercisesTest::scoreLine()
{
    QFETCH(QString, lang);
    QFETCH(int, right);
    QFETCH(int, total);
    QFETCH(QString, text);
    QFETCH(QColor, color);
    // The result of langFromName() is dereferenced unchecked, so a row may only use a language
    // name it knows.
    UiLanguageState::instance().setLang(*langFromName(lang));
    // The label is created without a parent, so the unique_ptr deletes it.
    std::unique_ptr<QLabel> line(exerciseScoreLine(right, total));
    QCOMPARE(line->text(), text);
    QCOMPARE(line->property("scoreColor").value<QColor>(), color);
}

// Only the first row is playable. The others fail for different reasons: a text without a gap, an
// empty or absent item list, and a type that is not handled.
void HskExercisesTest::blanksAndKey_data()
{
    QTest::addColumn<QJsonObject>("map");
    QTest::addColumn<int>("blanks");
    QTest::addColumn<QStringList>("key");
    QTest::addColumn<bool>("playable");
    QTest::newRow("numbered across items") << threeBlanks() << 3 << QStringList { "A", "B", "C" } << true;
    QTest::newRow("no blanks") << fillMap({ "A" }, { fillItem("no gap", {}) }) << 0 << QStringList {} << false;
    QTest::newRow("no items") << fillMap({ "A" }, {}) << 0 << QStringList {} << false;
    QTest::newRow("choice without items") << choiceMap(0) << 0 << QStringList {} << false;
    QTest::newRow("model without items") << QJsonObject { { "type", "model" } } << 0 << QStringList {} << false;
    // The list holds one item here, so it is the type and not emptiness that makes the map
    // unplayable.
    QTest::newRow("another type") << QJsonObject { { "type", "match" }, { "items", QJsonArray { QJsonObject {} } } }
                                  << 0 << QStringList {} << false;
}

void HskExercisesTest::blanksAndKey()
{
    QFETCH(QJsonObject, map);
    QFETCH(int, blanks);
    QFETCH(QStringList, key);
    QFETCH(bool, playable);
    QCOMPARE(fillBlankCount(map), blanks);
    QCOMPARE(fillAnswerKey(map), key);
    QCOMPARE(hskExerciseIsPlayable(map), playable);
}

// Only item 0 of two is answered, which shows the marks of a single item while the exercise as a
// whole is still open.
void HskExercisesTest::choiceMarksAndLocks()
{
    HskChoiceExercise ex(choiceMap(2));
    ex.show();
    chipOf(&ex, "choiceItem", 0, QString::fromUtf16(u"很"))->click();
    QCOMPARE(ex.state().chosen.value(0), QString::fromUtf16(u"很"));
    // The wrong choice is red, the right option green, and the item no longer reacts.
    CourseChip *wrong = chipOf(&ex, "choiceItem", 0, QString::fromUtf16(u"很"));
    CourseChip *right = chipOf(&ex, "choiceItem", 0, QString::fromUtf16(u"是"));
    CourseChip *other = chipOf(&ex, "choiceItem", 0, QString::fromUtf16(u"的"));
    QCOMPARE(wrong->look(), CourseChip::Look::wrong);
    QCOMPARE(right->look(), CourseChip::Look::right);
    QCOMPARE(other->look(), CourseChip::Look::neutral);
    QVERIFY(!right->isEnabled());
    // Calls choose() directly because a disabled chip ignores clicks; the state itself has to
    // refuse a second answer.
    ex.choose(0, QString::fromUtf16(u"是"));
    QCOMPARE(ex.state().chosen.value(0), QString::fromUtf16(u"很"));
    // Not every item answered: no score yet, but the reset shows.
    QVERIFY(!scoreOf(&ex));
    QVERIFY(ex.findChild<QAbstractButton *>(QStringLiteral("exerciseReset")));
}

void HskExercisesTest::choiceScoreAndReset()
{
    HskChoiceExercise ex(choiceMap(4));
    ex.show();
    QVERIFY(!ex.findChild<QAbstractButton *>(QStringLiteral("exerciseReset")));
    // Items 0 to 2 get the right answer and item 3 a wrong one, hence 3 of 4. The score appears
    // once the last item is answered.
    for (int i = 0; i < 3; ++i)
        ex.choose(i, QString::fromUtf16(u"是"));
    ex.choose(3, QString::fromUtf16(u"的"));
    QCOMPARE(scoreOf(&ex)->text(), QStringLiteral("3 of 4 correct"));
    ex.reset();
    QVERIFY(ex.state().chosen.isEmpty());
    // The state is empty as soon as reset() returns, but the check allows the label some time to
    // go.
    QTRY_VERIFY(!scoreOf(&ex));
    // The same items accept answers again, so the reset lifts the lock as well as the marks.
    for (int i = 0; i < 4; ++i)
        ex.choose(i, QString::fromUtf16(u"是"));
    QCOMPARE(scoreOf(&ex)->text(), QStringLiteral("4 of 4 correct · Perfect! All correct."));
    QCOMPARE(scoreOf(&ex)->property("scoreColor").value<QColor>(), QColor::fromRgba(0xFF58CC02));
}

void HskExercisesTest::fillPlacesIntoSelectionThenFirstEmpty()
{
    HskFillExercise ex(threeBlanks());
    ex.show();
    // No blank selected: the word goes to the first empty one and the selection moves on.
    ex.tapWord(QStringLiteral("A"));
    // QCOMPARE needs the same type on both sides, so the expected word is wrapped in an optional.
    QCOMPARE(ex.state().placed[0], std::optional<QString>(QStringLiteral("A")));
    QCOMPARE(ex.state().selectedBlank, std::optional<int>(1));
    // A selected blank takes the word; the selection goes to the first blank still empty.
    ex.tapBlank(2);
    QVERIFY(blanksOf(ex)[2]->property("selected").toBool());
    ex.tapWord(QStringLiteral("C"));
    QCOMPARE(ex.state().placed[2], std::optional<QString>(QStringLiteral("C")));
    // The search for an empty blank covers those before the one just filled: 0 and 2 are taken, so
    // the selection goes back to 1.
    QCOMPARE(ex.state().selectedBlank, std::optional<int>(1));
    // A placed word is greyed in the bank and does not react.
    CourseChip *a = chipOf(&ex, "bankWord", QStringLiteral("A"), QStringLiteral("A"));
    QVERIFY(a->isFaded());
    QVERIFY(!a->isEnabled());
    // The direct call goes past the disabled chip. The bank lists A once and blank 0 holds it, so
    // the selected blank 1 stays empty.
    ex.tapWord(QStringLiteral("A"));
    QVERIFY(!ex.state().placed[1]);
}

void HskExercisesTest::fillTakesOutAndChecks()
{
    HskFillExercise ex(threeBlanks());
    ex.show();
    // Looks the button up at each call, since it disappears after marking and a kept pointer could
    // outlive it.
    auto check = [&ex] { return ex.findChild<QAbstractButton *>(QStringLiteral("fillCheck")); };
    QVERIFY(!check()->isEnabled());
    ex.tapWord(QStringLiteral("A"));
    ex.tapWord(QStringLiteral("B"));
    // Two of three blanks are filled, which is not enough to check.
    QTRY_VERIFY(!check()->isEnabled());
    // Tapping a filled blank takes its word out and selects that blank.
    blanksOf(ex)[0]->click();
    QVERIFY(!ex.state().placed[0]);
    QCOMPARE(ex.state().selectedBlank, std::optional<int>(0));
    QVERIFY(!chipOf(&ex, "bankWord", QStringLiteral("A"), QStringLiteral("A"))->isFaded());
    // C goes into the selected blank 0. Blank 1 still holds B, so the next word, A, lands in blank
    // 2. Against the key A, B, C the row C, B, A has only its middle word right: 1 of 3.
    ex.tapWord(QStringLiteral("C"));
    ex.tapWord(QStringLiteral("A"));
    QVERIFY(ex.state().allFilled());
    QTRY_VERIFY(check() && check()->isEnabled());
    check()->click();
    QVERIFY(ex.state().marked);
    QTRY_VERIFY(!check());
    QCOMPARE(scoreOf(&ex)->text(), QStringLiteral("1 of 3 correct"));
    // After marking only the reset acts.
    ex.tapBlank(0);
    // Before marking, the same tap would have taken C out again.
    QCOMPARE(ex.state().placed[0], std::optional<QString>(QStringLiteral("C")));
    QVERIFY(!blanksOf(ex)[0]->isEnabled());
    ex.findChild<QAbstractButton *>(QStringLiteral("exerciseReset"))->click();
    QVERIFY(!ex.state().marked);
    QVERIFY(!ex.state().anyPlaced());
    QVERIFY(!ex.state().selectedBlank);
}

// No blank is selected at first, so the words fill the blanks in the order they are tapped. For
// "one swapped", B and A miss the key at blanks 0 and 1 and only C at blank 2 counts, giving 1 of
// 3.
void HskExercisesTest::fillMarksBlanks_data()
{
    QTest::addColumn<QJsonObject>("map");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("score");
    QTest::addColumn<QList<bool>>("right");
    QTest::newRow("all right") << threeBlanks() << QStringList { "A", "B", "C" }
                               << "3 of 3 correct · Perfect! All correct." << QList<bool> { true, true, true };
    QTest::newRow("one swapped") << threeBlanks() << QStringList { "B", "A", "C" } << "1 of 3 correct"
                                 << QList<bool> { false, false, true };
    // Fewer answers than blanks: the blank without a key entry is wrong, never an index past the end.
    QTest::newRow("short answers") << fillMap({ "A", "B" }, { fillItem("____ and ____", { "A" }) })
                                   << QStringList { "A", "B" } << "1 of 2 correct" << QList<bool> { true, false };
}

void HskExercisesTest::fillMarksBlanks()
{
    QFETCH(QJsonObject, map);
    QFETCH(QStringList, words);
    QFETCH(QString, score);
    QFETCH(QList<bool>, right);
    HskFillExercise ex(map);
    ex.show();
    for (const QString &w : words)
        ex.tapWord(w);
    ex.check();
    QCOMPARE(scoreOf(&ex)->text(), score);
    const QList<QAbstractButton *> blanks = blanksOf(ex);
    // Each row lists one flag per blank, so this loop reaches every blank, including the one that
    // has no answer.
    for (int i = 0; i < right.size(); ++i) {
        const QColor expected = QColor::fromRgba(right[i] ? 0xFF58CC02 : 0xFFF87171);
        QCOMPARE(blanks[i]->property("lineColor").value<QColor>(), expected);
    }
}

void HskExercisesTest::fillBankUsage_data()
{
    QTest::addColumn<QStringList>("bank");
    QTest::addColumn<QStringList>("taps");
    QTest::addColumn<int>("placed");
    // Tells whether the first word of the bank can still be placed, whichever word was tapped
    // last. In "distinct words" only Y is tapped, so X is still usable.
    QTest::addColumn<bool>("lastUsable");
    // A word listed twice fills two blanks and is used up after the second.
    QTest::newRow("listed twice") << QStringList { "X", "X" } << QStringList { "X", "X", "X" } << 2 << false;
    QTest::newRow("listed once") << QStringList { "X", "Y" } << QStringList { "X", "X" } << 1 << false;
    QTest::newRow("distinct words") << QStringList { "X", "Y" } << QStringList { "Y" } << 1 << true;
}

void HskExercisesTest::fillBankUsage()
{
    QFETCH(QStringList, bank);
    QFETCH(QStringList, taps);
    QFETCH(int, placed);
    QFETCH(bool, lastUsable);
    const QJsonObject map = fillMap(QJsonArray::fromStringList(bank), { fillItem("____ ____", { "X", "X" }) });
    HskFillExercise ex(map);
    // The widget is never shown: only its state is read, and tapWord() works without it.
    for (const QString &t : taps)
        ex.tapWord(t);
    int n = 0;
    // Each entry is an optional, so bool(p) adds one for a filled blank.
    for (const auto &p : ex.state().placed)
        n += bool(p);
    QCOMPARE(n, placed);
    QCOMPARE(ex.state().isUsable(bank.first()), lastUsable);
    // Only this row fills both blanks. The key is X, X, so a repeated word counts once for each
    // blank, which makes 2.
    if (bank == QStringList { "X", "X" }) {
        QVERIFY(ex.state().allFilled());
        ex.check();
        QCOMPARE(ex.state().rightCount(ex.answerKey()), 2);
    }
}

void HskExercisesTest::modelRevealAndPinyin()
{
    QStringList spoken;
    // Records the texts instead of speaking them, in the order of the clicks. The list is declared
    // before the exercise and outlives it.
    setCourseSpeakerForTest([&spoken](const QString &t) { spoken << t; });
    const QJsonObject item1 { { "q", QString::fromUtf16(u"你好吗？") }, { "q_py", "nǐ hǎo ma?" },
        { "a", QString::fromUtf16(u"我很好。") }, { "a_py", "wǒ hěn hǎo." } };
    const QJsonObject item2 { { "q", QString::fromUtf16(u"你是谁？") }, { "q_py", "nǐ shì shéi?" },
        { "a", QString::fromUtf16(u"我是老师。") }, { "a_py", "wǒ shì lǎoshī." } };
    HskModelExercise ex(QJsonObject { { "type", "model" }, { "items", QJsonArray { item1, item2 } } }, true);
    ex.show();
    // Counts visible widgets that carry the property, whatever its value.
    auto visible = [&ex](const char *property) {
        int n = 0;
        for (QWidget *w : ex.findChildren<QWidget *>())
            n += w->property(property).isValid() && w->isVisibleTo(&ex);
        return n;
    };
    QCOMPARE(visible("modelShow"), 2);
    QCOMPARE(visible("modelPinyin"), 2);
    // Revealing item 1 swaps its show button for the answer: modelShow falls from 2 to 1, and the
    // answer's pinyin joins the two question lines to make 3.
    ex.reveal(1);
    QCOMPARE(ex.state().revealed, QSet<int> { 1 });
    QCOMPARE(visible("modelShow"), 1);
    QCOMPARE(visible("modelAnswer"), 1);
    QCOMPARE(visible("modelPinyin"), 3);
    // The page's switch hides the question and the answer pinyin; the revealed answer stays.
    ex.setShowPinyin(false);
    QTRY_COMPARE(visible("modelPinyin"), 0);
    QCOMPARE(visible("modelAnswer"), 1);
    ex.setShowPinyin(true);
    QTRY_COMPARE(visible("modelPinyin"), 3);
    // Item 1 is the only one revealed, so a single answer is clicked and its text is the first one
    // spoken.
    for (QAbstractButton *b : ex.findChildren<QAbstractButton *>())
        if (b->property("modelAnswer").isValid() && b->isVisibleTo(&ex))
            b->click();
    for (QAbstractButton *b : ex.findChildren<QAbstractButton *>())
        if (b->property("modelQuestion").toInt() == 0 && b->isVisibleTo(&ex))
            b->click();
    QCOMPARE(spoken, QStringList({ QString::fromUtf16(u"我是老师。"), QString::fromUtf16(u"你好吗？") }));
}

QV_TEST(HskExercisesTest)
#include "hsk_exercises_test.moc"
