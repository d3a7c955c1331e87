// The result and review of a graded mock exam, as the exam page shows it after the server's
// answer: pass and fail, the default pass marks, the review filter, the celebration panel, a
// skipped question, the explanation by UI language and review items of questions not in the exam.
#include "citizenship/citizenship_mock_exam_page.h"
#include "citizenship/exam_option_tile.h"
#include "citizenship_fixture.h"
#include "support/qv_test.h"
#include "ui/kit/cards.h"
#include "ui/theme/palette.h"
#include "ui/learning/word_views/tappable_text.h"

#include <QAbstractButton>
#include <QLabel>

using namespace einbtest;

namespace {

// An exam of three questions, answered as given (-1: skipped), graded with the result.
struct ResultEnv : EinbFixture {
    // Builds the whole path to a graded exam: sign in, register the reply, push the page, answer,
    // submit, wait. The reply has to be registered before submit() asks for it. answers is indexed
    // by position, and position 0 is question id 1. The list may be shorter than the three
    // questions, and the rest then stay unanswered, so { 0 } answers only question 1.
    ResultEnv(const QString &lang, const QJsonObject &result, const QList<int> &answers)
        : EinbFixture(lang)
    {
        signIn();
        server.on("einb_mock_submit", Reply::ok(result));
        page = push(new CitizenshipMockExamPage(startMap(3)));
        for (int i = 0; i < answers.size(); ++i) {
            if (answers[i] < 0)
                continue;
            page->state()->jump(i);
            page->state()->choose(answers[i]);
        }
        // The return value of submit() stays in a local until the constructor ends, so it outlives
        // the wait below.
        auto run = page->state()->submit();
        // Waits on the phase the page shows, since the tests go on to search the page's widgets.
        // The macro keeps the event loop running, which lets the reply arrive and the page change.
        QTRY_VERIFY_WITH_TIMEOUT(page->shownPhase() == QLatin1String("result"), 5000);
        // One more pass handles events still queued when the phase changed, before a test looks
        // for child widgets.
        QCoreApplication::processEvents();
    }
    // Collects the review cards by object name at any depth. isVisibleTo(page) asks whether a card
    // would show if the page did, so hidden cards drop out even when the window itself is not on
    // screen.
    QList<QWidget *> cards() const
    {
        QList<QWidget *> out;
        for (QWidget *w : page->findChildren<QWidget *>(QStringLiteral("reviewCard")))
            if (w->isVisibleTo(page))
                out << w;
        return out;
    }
    // Looks only among the cards that cards() returns, so a hidden card counts as absent. Returns
    // null when no card carries the id, and the tests check for that before using the pointer.
    QWidget *card(qint64 id) const
    {
        for (QWidget *w : cards())
            if (w->property("questionId").toLongLong() == id)
                return w;
        return nullptr;
    }
    QString labelText(const QString &name) const
    {
        auto *l = page->findChild<QLabel *>(name);
        return l ? l->text() : QStringLiteral("<none>");
    }
    // Set once by the constructor and not cleared when the page goes away. closingButtons
    // therefore watches the page through a QPointer.
    CitizenshipMockExamPage *page = nullptr;
};

// Builds one review entry. Leaving out correctIndex omits the key altogether, while a JSON null
// would be inserted as null. The three explanations differ, so a test can tell which language was
// picked.
QJsonObject item(int id, bool right, QJsonValue correctIndex = QJsonValue(QJsonValue::Undefined))
{
    QJsonObject o { { "question_id", id }, { "correct", right }, { "explanation_fa", "توضیح" },
        { "explanation_en", "Because." }, { "explanation_de", "Weil." } };
    if (!correctIndex.isUndefined())
        o.insert("correct_index", correctIndex);
    return o;
}

} // namespace

// Each test builds its own ResultEnv, so replies, answers and the filter setting do not carry over
// from one test to the next. A function ending in _data fills the rows for the test of the same
// name.
class CitizenshipResultTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void passAndFail_data();
    void passAndFail();
    void defaultPassMarks();
    void noReviewCelebrates();
    void onlyWrongFiltersTheReview();
    void reviewMarksOptions();
    void skippedQuestion();
    void explanationByLanguage_data();
    void explanationByLanguage();
    void unknownQuestionLeavesNoCard();
    void closingButtons();
};

// The two rows sit on either side of the pass mark of 17 in the reply: 17 just reaches it and 16
// misses it by one.
void CitizenshipResultTest::passAndFail_data()
{
    QTest::addColumn<bool>("passed");
    QTest::addColumn<int>("correct");
    QTest::newRow("passed with 17") << true << 17;
    QTest::newRow("failed with 16") << false << 16;
}

void CitizenshipResultTest::passAndFail()
{
    QFETCH(bool, passed);
    QFETCH(int, correct);
    // The reply names both marks, so no default comes into play here; defaultPassMarks covers that
    // case.
    const QJsonObject result { { "passed", passed }, { "correct", correct }, { "total", 33 }, { "pass_mark", 17 },
        { "lid_pass_mark", 15 } };
    ResultEnv env(QStringLiteral("en"), result, { 0, 1, 2 });
    QWidget *card = env.page->findChild<QWidget *>(QStringLiteral("resultCard"));
    QVERIFY(card);
    QCOMPARE(card->property("passed").toBool(), passed);
    // The 33 comes from the reply's total, not from the exam, which has three questions. With 17
    // correct the label reads "17 of 33".
    QCOMPARE(env.labelText("resultScore"), QStringLiteral("%1 of 33").arg(correct));
    QCOMPARE(env.labelText("resultVerdict"),
        textFor(passed ? QStringLiteral("einb_result_pass") : QStringLiteral("einb_result_fail")));
    QVERIFY(env.page->findChild<QWidget *>(passed ? QStringLiteral("resultPassedIcon") : QStringLiteral("resultFailedIcon")));
    auto *verdict = env.page->findChild<QLabel *>(QStringLiteral("resultVerdict"));
    // rgb() leaves the alpha value out, so only the red, green and blue parts have to match the
    // palette.
    QCOMPARE(verdict->palette().color(QPalette::WindowText).rgb(), (passed ? appPalette().success : appPalette().wrong).rgb());
    // The exam was handed in by a call to submit() and not by the clock, so there must be no
    // time-up label.
    QVERIFY(!env.page->findChild<QLabel *>(QStringLiteral("examTimeUp")));
}

void CitizenshipResultTest::defaultPassMarks()
{
    // The reply carries neither mark, and its correct count is the text "9". The page must read
    // the text as a number and fill in 17 and 15 itself.
    ResultEnv env(QStringLiteral("fa"), QJsonObject { { "passed", false }, { "correct", "9" }, { "total", 33 } }, { 0 });
    QCOMPARE(bare(env.labelText("resultScore")), QStringLiteral("۹ از ۳۳"));
    // Only the number is looked for, in Persian digits, so the sentence around it can be reworded
    // without touching this test.
    QVERIFY(env.labelText("resultRule").contains(QStringLiteral("۱۷")));
    QVERIFY(env.labelText("resultLid").contains(QStringLiteral("۱۵")));
}

void CitizenshipResultTest::noReviewCelebrates()
{
    // The reply has no review key. The panel depends on the list of cards being empty and not on
    // the score: it appears here although the exam was failed with 3 of 33.
    ResultEnv env(QStringLiteral("en"), QJsonObject { { "passed", false }, { "correct", 3 }, { "total", 33 } }, { 0 });
    QVERIFY(env.cards().isEmpty());
    QVERIFY(env.page->findChild<MessagePanel *>(QStringLiteral("reviewAllRight")));
}

void CitizenshipResultTest::onlyWrongFiltersTheReview()
{
    const QJsonObject allRight { { "passed", true }, { "correct", 3 }, { "total", 3 },
        { "review", QJsonArray { item(1, true, 0), item(2, true, 1), item(3, true, 2) } } };
    ResultEnv env(QStringLiteral("en"), allRight, { 0, 1, 2 });
    // The filter is off at first, so right answers get cards too and the panel stays away.
    QCOMPARE(env.cards().size(), 3);
    QVERIFY(!env.page->findChild<MessagePanel *>(QStringLiteral("reviewAllRight")));
    auto *filter = env.page->findChild<QAbstractButton *>(QStringLiteral("examOnlyWrong"));
    QVERIFY(filter);
    filter->click();
    // Waits for the state first and then for the widgets, because the page may follow the state
    // only after further events.
    QTRY_VERIFY(env.page->state()->onlyWrong());
    // With no wrong answer in the review the filtered list is empty, which brings up the same
    // panel as a reply without a review.
    QTRY_VERIFY(env.page->findChild<MessagePanel *>(QStringLiteral("reviewAllRight")));
    QTRY_VERIFY(env.cards().isEmpty());
    // The button is looked up again instead of reusing the old pointer, so the check also holds
    // when the page has replaced its widgets after the click.
    filter = env.page->findChild<QAbstractButton *>(QStringLiteral("examOnlyWrong"));
    QVERIFY(filter->isChecked());
}

void CitizenshipResultTest::reviewMarksOptions()
{
    // Question 1 was answered with option 0, which is right. Question 2 was answered with 1 where
    // 3 is right. Question 3 is neither answered nor reviewed.
    const QJsonObject result { { "passed", false }, { "correct", 1 }, { "total", 3 },
        { "review", QJsonArray { item(1, true, 0), item(2, false, 3) } } };
    ResultEnv env(QStringLiteral("en"), result, { 0, 1 });
    auto tilesOf = [](QWidget *card) { return card->findChildren<ExamOptionTile *>(); };
    QWidget *right = env.card(1);
    QVERIFY(right);
    // The list index is used as the option position from here on, so the tiles must be found in
    // option order.
    const QList<ExamOptionTile *> rightTiles = tilesOf(right);
    QCOMPARE(rightTiles.size(), 4);
    QCOMPARE(rightTiles[0]->state(), ExamOptionState::right);
    // A right choice gets no "your answer" note; the note marks a wrong choice only.
    QVERIFY(!rightTiles[0]->note());
    QVERIFY(right->findChild<QWidget *>(QStringLiteral("reviewRight")));
    QWidget *wrong = env.card(2);
    QVERIFY(wrong);
    const QList<ExamOptionTile *> wrongTiles = tilesOf(wrong);
    // Three states meet on this card: the chosen option 1 is wrong, option 3 is right though not
    // chosen, and option 0 is idle.
    QCOMPARE(wrongTiles[1]->state(), ExamOptionState::wrong);
    QCOMPARE(wrongTiles[1]->note(), std::optional<QString>(textFor(QStringLiteral("einb_your_answer"))));
    QCOMPARE(wrongTiles[3]->state(), ExamOptionState::right);
    QCOMPARE(wrongTiles[0]->state(), ExamOptionState::idle);
    QVERIFY(wrong->findChild<QWidget *>(QStringLiteral("reviewWrong")));
    // Inert tiles: their words open the word popup; the rows read left to right.
    QVERIFY(!wrongTiles[0]->isTappable());
    QVERIFY(wrongTiles[0]->findChild<TappableText *>(QStringLiteral("examOptionText")));
    QCOMPARE(wrongTiles[0]->layoutDirection(), Qt::LeftToRight);
    // The onlyWrong switch keeps the wrong one only.
    env.page->findChild<QAbstractButton *>(QStringLiteral("examOnlyWrong"))->click();
    // Polls, since the card of question 1 may go only after the click has returned.
    QTRY_COMPARE(env.cards().size(), 1);
    QVERIFY(env.card(2));
}

void CitizenshipResultTest::skippedQuestion()
{
    const QJsonObject result { { "passed", false }, { "correct", 0 }, { "total", 3 },
        { "review", QJsonArray { item(2, false, 1) } } };
    // The -1 leaves question 2 without an answer, while its neighbours are answered with 0 and 2.
    ResultEnv env(QStringLiteral("en"), result, { 0, -1, 2 });
    QWidget *card = env.card(2);
    QVERIFY(card);
    QVERIFY(card->findChild<QLabel *>(QStringLiteral("reviewNotAnswered")));
    // The entry says correct is false, yet no tile may be marked wrong, because nothing was
    // chosen. The right option, at index 1, is still shown.
    int wrong = 0;
    for (ExamOptionTile *t : card->findChildren<ExamOptionTile *>()) {
        wrong += t->state() == ExamOptionState::wrong ? 1 : 0;
        QVERIFY(!t->note());
    }
    QCOMPARE(wrong, 0);
    QCOMPARE(card->findChildren<ExamOptionTile *>().at(1)->state(), ExamOptionState::right);
}

// German has no translation label, since the prompt is German already. Persian and English have
// one.
void CitizenshipResultTest::explanationByLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("explanation");
    QTest::addColumn<bool>("translation");
    QTest::newRow("fa") << "fa" << "توضیح" << true;
    QTest::newRow("en") << "en" << "Because." << true;
    QTest::newRow("de") << "de" << "Weil." << false;
}

void CitizenshipResultTest::explanationByLanguage()
{
    QFETCH(QString, lang);
    QFETCH(QString, explanation);
    QFETCH(bool, translation);
    const QJsonObject result { { "passed", false }, { "correct", 0 }, { "total", 3 },
        { "review", QJsonArray { item(1, false, 2) } } };
    ResultEnv env(lang, result, { 0 });
    QWidget *card = env.card(1);
    QVERIFY(card);
    auto *text = card->findChild<QLabel *>(QStringLiteral("reviewExplanation"));
    QVERIFY(text);
    QCOMPARE(text->text(), explanation);
    QCOMPARE(card->findChild<QLabel *>(QStringLiteral("reviewTranslation")) != nullptr, translation);
    // The prompt itself stays German in all three rows; only the explanation and the translation
    // follow the UI language.
    QCOMPARE(card->findChild<TappableText *>(QStringLiteral("reviewPrompt"))->sourceText(),
        QStringLiteral("Was ist Frage 1 in Deutschland?"));
}

void CitizenshipResultTest::unknownQuestionLeavesNoCard()
{
    // Four entries, two of them usable: id 99 is not among the exam's three questions, and "x" is
    // not an object. Both are passed over without stopping the entry for question 3 that follows.
    const QJsonObject result { { "passed", false }, { "correct", 0 }, { "total", 3 },
        { "review", QJsonArray { item(1, false, 0), item(99, false, 0), "x", item(3, false, 0) } } };
    ResultEnv env(QStringLiteral("en"), result, { 1, 1, 1 });
    QCOMPARE(env.cards().size(), 2);
    QVERIFY(env.card(1) && env.card(3));
    QVERIFY(!env.card(99));
    // Two cards are left, so the panel for an empty review must not appear.
    QVERIFY(!env.page->findChild<MessagePanel *>(QStringLiteral("reviewAllRight")));
}

void CitizenshipResultTest::closingButtons()
{
    // Each button closes the page, so each needs an environment of its own.
    for (const char *name : { "resultNewExam", "resultBackHub" }) {
        ResultEnv env(QStringLiteral("en"), QJsonObject { { "passed", true } }, { 0 });
        // A QPointer turns null when its object is destroyed. The wait at the end of the loop thus
        // proves that the page was deleted and not merely hidden.
        QPointer<CitizenshipMockExamPage> page(env.page);
        auto *button = env.page->findChild<AppButton *>(QString::fromLatin1(name));
        QVERIFY(button);
        button->click();
        QTRY_VERIFY(!page);
    }
}

QV_TEST(CitizenshipResultTest)
#include "citizenship_result_test.moc"
