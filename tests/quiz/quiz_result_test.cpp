/*
 * Tests the quiz result page: score, points, streak, mascot, review cards, and the buttons that
 * start another round or close the page. Most tests create a ResultFixture, change the online
 * flag, sign-in or stored questions, and then open a page with a source, answers and a hand-made
 * outcome. They find widgets by object name or type and compare what is shown. The outcome is
 * passed apart from the answers, so many tests leave the answer list empty and check the score
 * alone. The review text rules are tested through static functions of the page, without opening
 * one.
 */
#include "quiz/practice/missed_practice_button.h"
#include "pet_screens/pet_screens_pages.h"
#include "quiz/practice_quiz_source.h"
#include "quiz/quiz_pages.h"
#include "quiz/scripted_quiz_source.h"
#include "quiz/srs_grade_panel.h"
#include "result_fixture.h"
#include "support/qv_test.h"
#include "support/task_wait.h"
#include "ui/kit/app_button.h"
#include "ui/kit/elements.h"
#include "ui/kit/sign_in_gates.h"
#include "ui/kit/small_controls.h"
#include "ui/texts/text_lookup.h"

using resulttest::answerTo;
using resulttest::bankQuestion;
using resulttest::ResultFixture;
using resulttest::textOf;

namespace {

// Points and streak are optional because no value and 0 are shown differently: without points the
// tile has a placeholder, with 0 points it reads "0".
QuizOutcome resultOutcome(int correct, int total, std::optional<int> points = std::nullopt,
    std::optional<int> streak = std::nullopt, bool queued = false)
{
    QuizOutcome o;
    o.correct = correct;
    o.total = total;
    o.points = points;
    o.streak = streak;
    o.queued = queued;
    return o;
}

QString resultIconOf(const QWidget *tile)
{
    const IconView *icon = tile ? tile->findChild<IconView *>() : nullptr;
    return icon ? icon->iconName() : QStringLiteral("<none>");
}

} // namespace

class QuizResultTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scoreRingAndVerdict_data();
    void scoreRingAndVerdict();
    void pointsStreakAndQueuedNote_data();
    void pointsStreakAndQueuedNote();
    void queuedNoteFollowsTheOnlineFlag();
    void mascotOnlyForSignedIn_data();
    void mascotOnlyForSignedIn();
    void reviewTexts_data();
    void reviewTexts();
    void reviewCardsShowWrongAnswers();
    void missedAndSummaryFollowTheAnswers();
    void againOnlyAfterABuilderRound();
    void againReplacesThePageWithTheNextRound();
    void againWithoutARound_data();
    void againWithoutARound();
    void doneClosesThePage();
};

// The rows sit on the edges of the verdicts: great at 70 percent, good from 40 to 69, keep below
// 40. The ring column holds the unrounded share.
void QuizResultTest::scoreRingAndVerdict_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<int>("correct");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QString>("percentText");
    QTest::addColumn<QString>("countText");
    QTest::addColumn<qreal>("ring");
    // A round without questions must give 0 percent and an empty ring rather than divide by zero.
    QTest::newRow("0 of 0") << "en" << 0 << 0 << 0 << "result_keep"
                            << "0%"
                            << "0 of 0" << 0.0;
    QTest::newRow("7 of 10") << "en" << 7 << 10 << 70 << "result_great"
                             << "70%"
                             << "7 of 10" << 0.7;
    // 79 / 200 is 39.5 percent, shown as 40. The verdict follows the rounded number, so this is
    // already good, while the ring stays at 0.395.
    QTest::newRow("79 of 200 rounds up") << "en" << 79 << 200 << 40 << "result_good"
                                         << "40%"
                                         << "79 of 200" << 0.395;
    // 77 / 200 is 38.5 percent, which rounds up to 39 and so stays one short of good.
    QTest::newRow("just below 40") << "en" << 77 << 200 << 39 << "result_keep"
                                   << "39%"
                                   << "77 of 200" << 0.385;
    QTest::newRow("69 stays good") << "de" << 69 << 100 << 69 << "result_good"
                                   << "69%"
                                   << "69 von 100" << 0.69;
    // The escapes are Persian digits seven and zero and the Arabic percent sign. Both the
    // percentage and the count must use them.
    QTest::newRow("Persian digits and sign") << "fa" << 7 << 10 << 70 << "result_great"
                                             << "\u06F7\u06F0\u066A"
                                             << "\u06F7 از \u06F1\u06F0" << 0.7;
}

void QuizResultTest::scoreRingAndVerdict()
{
    QFETCH(QString, lang);
    QFETCH(int, correct);
    QFETCH(int, total);
    QFETCH(int, percent);
    QFETCH(QString, verdict);
    QFETCH(QString, percentText);
    QFETCH(QString, countText);
    QFETCH(qreal, ring);
    ResultFixture f;
    // Set before the page is opened, so its texts are built in this language, and textFor below
    // looks the verdict up in the same one.
    setUiLanguageCode(lang);
    QCOMPARE(QuizResultPage::percentOf(correct, total), percent);
    QuizResultPage *page = f.open(new quiztest::ScriptedSource({}), {}, resultOutcome(correct, total));
    QCOMPARE(textOf(page, "resultPercent"), percentText);
    QCOMPARE(textOf(page, "resultCount"), countText);
    QCOMPARE(textOf(page, "resultVerdict"), textFor(verdict));
    QCOMPARE(textOf(page, "resultSessionTitle"), QStringLiteral("Scripted"));
    auto *progress = page->findChild<ProgressRing *>("resultRing");
    QVERIFY(progress);
    // The ring value is a computed fraction, so it is compared with a small tolerance instead of
    // for equality.
    QVERIFY(qAbs(progress->value() - ring) < 1e-9);
}

// Points decide first: if there is a number it is shown, even 0, and no note appears. Without
// points, a queued round shows an ellipsis, with an icon and a note that depend on the online
// flag. With neither points nor a queue there is a dash and no icon name. The notes are looked up
// while the rows are built, so the language at that time must be the one the test runs in.
void QuizResultTest::pointsStreakAndQueuedNote_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<QuizOutcome>("outcome");
    QTest::addColumn<QString>("pointsText");
    QTest::addColumn<QString>("pointsIcon");
    QTest::addColumn<QString>("streak");
    QTest::addColumn<QString>("note");
    QTest::newRow("queued offline") << false << resultOutcome(3, 5, {}, {}, true) << "\u2026"
                                    << "cloud_off"
                                    << "<none>" << textFor("result_queued");
    QTest::newRow("queued online") << true << resultOutcome(3, 5, {}, {}, true) << "\u2026"
                                   << "cloud_upload"
                                   << "<none>" << textFor("result_syncing");
    QTest::newRow("points and streak") << true << resultOutcome(4, 5, 15, 3) << "15"
                                       << "emoji_events"
                                       << "3-day streak"
                                       << "<none>";
    // Offline and queued, but with 0 points already known: the number wins over the waiting state,
    // and the queued note is left out.
    QTest::newRow("points beat a queued flag") << false << resultOutcome(4, 5, 0, {}, true) << "0"
                                               << "emoji_events"
                                               << "<none>"
                                               << "<none>";
    // A streak of 0 is a value and gets its text; only an absent streak hides it.
    QTest::newRow("a streak of 0 is shown") << true << resultOutcome(1, 5, 0, 0) << "0"
                                            << "emoji_events"
                                            << "0-day streak"
                                            << "<none>";
    // Nothing waits to be booked (a guest's round): no promise of points to come.
    QTest::newRow("nothing pending") << true << resultOutcome(2, 5) << "\u2014"
                                     << ""
                                     << "<none>"
                                     << "<none>";
}

void QuizResultTest::pointsStreakAndQueuedNote()
{
    QFETCH(bool, online);
    QFETCH(QuizOutcome, outcome);
    QFETCH(QString, pointsText);
    QFETCH(QString, pointsIcon);
    QFETCH(QString, streak);
    QFETCH(QString, note);
    ResultFixture f;
    // Set before the page opens, so this covers the first build; queuedNoteFollowsTheOnlineFlag
    // covers a change while the page is open.
    AppState::instance().setOnline(online);
    QuizResultPage *page = f.open(new quiztest::ScriptedSource({}), {}, outcome);
    auto *tile = page->findChild<StatTile *>("resultPointsTile");
    QVERIFY(tile);
    QCOMPARE(textOf(tile, "value"), pointsText);
    QCOMPARE(resultIconOf(tile), pointsIcon);
    QCOMPARE(textOf(page, "resultStreak"), streak);
    QCOMPARE(textOf(page, "resultQueuedNote"), note);
    // The wrong count comes from the outcome, not from the answer list, which is empty here: 3 of
    // 5 must show 2.
    QCOMPARE(textOf(page->findChild<StatTile *>("resultWrongTile"), "value"),
        QString::number(outcome.total - outcome.correct));
}

// Changes the flag under an open page. The checks do not wait, so the page has to update within
// the setOnline call itself.
void QuizResultTest::queuedNoteFollowsTheOnlineFlag()
{
    ResultFixture f;
    AppState::instance().setOnline(false);
    QuizResultPage *page = f.open(new quiztest::ScriptedSource({}), {}, resultOutcome(1, 2, {}, {}, true));
    QCOMPARE(resultIconOf(page->findChild<StatTile *>("resultPointsTile")), QStringLiteral("cloud_off"));
    AppState::instance().setOnline(true);
    // The tile is looked up again instead of being kept in a variable, so the check also holds if
    // the page replaces its widgets.
    QCOMPARE(resultIconOf(page->findChild<StatTile *>("resultPointsTile")), QStringLiteral("cloud_upload"));
    QCOMPARE(textOf(page, "resultQueuedNote"), textFor("result_syncing"));
}

// The reaction changes at 80 and at 50 percent: 80 cheers, 79 and 50 are calm, 49 is sorry. A
// reaction of -1 marks the guest row, where no mascot is expected.
void QuizResultTest::mascotOnlyForSignedIn_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<int>("correct");
    QTest::addColumn<int>("reaction");
    QTest::newRow("guest") << false << 10 << -1;
    QTest::newRow("80 cheers") << true << 8 << int(QuoriReaction::cheer);
    QTest::newRow("79 is calm") << true << 79 << int(QuoriReaction::calm);
    QTest::newRow("50 is calm") << true << 50 << int(QuoriReaction::calm);
    QTest::newRow("49 is sorry") << true << 49 << int(QuoriReaction::sorry);
}

void QuizResultTest::mascotOnlyForSignedIn()
{
    QFETCH(bool, signedIn);
    QFETCH(int, correct);
    QFETCH(int, reaction);
    ResultFixture f;
    if (signedIn)
        f.signIn();
    // Only the row with 8 correct uses a total of 10, which makes 80 percent. The others use 100,
    // so their correct count is the percentage itself.
    const int total = correct == 8 ? 10 : 100;
    QuizResultPage *page = f.open(new quiztest::ScriptedSource({}), {}, resultOutcome(correct, total));
    auto *mascot = page->findChild<PetMascot *>("resultMascot");
    // The guest row ends inside this branch, since there is no mascot to ask for a reaction.
    if (reaction < 0) {
        QVERIFY(!mascot);
        // Signing in rebuilds the page with the mascot.
        f.signIn();
        QVERIFY(page->findChild<PetMascot *>("resultMascot"));
        return;
    }
    QVERIFY(mascot);
    QCOMPARE(int(mascot->reaction()), reaction);
    QCOMPARE(mascot->side(), 120);
}

void QuizResultTest::reviewTexts_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QuizAnswer>("answer");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("translation");
    QTest::addColumn<QString>("yours");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("explanation");

    Question q = bankQuestion(1);
    q.promptEn = QStringLiteral("Question 1");
    q.promptFa = QStringLiteral("سؤال ۱");
    // The English list has as many entries as the stored one and replaces it, so choice 2 reads
    // "C" in English but "c" in Persian, which has no list of its own here.
    q.optionsEn = QStringList { "A", "B", "C" };
    // With two German entries for three options, an index could point to the wrong text or past
    // the end, so German falls back to the stored "c" and "b".
    q.optionsDe = QStringList { "x", "y" }; // another length: the stored list is shown
    q.explanationEn = QStringLiteral("own en");
    QuizAnswer wrong = answerTo(q, 2);
    QTest::newRow("en options") << "en" << wrong << "Frage 1"
                                << "Question 1"
                                << "C"
                                << "B"
                                << "own en";
    QTest::newRow("de list of another length") << "de" << wrong << "Frage 1"
                                               << "<none>"
                                               << "c"
                                               << "b"
                                               << "own en";
    // The question has only an English explanation. German falls back to it, Persian does not and
    // shows none.
    QTest::newRow("fa base options") << "fa" << wrong << "Frage 1"
                                     << "سؤال ۱"
                                     << "c"
                                     << "b"
                                     << "<none>";

    // Index 7 is outside the three options and there is no typed text, so the answer reads as
    // skipped. The right answer is still known and shown.
    QuizAnswer skipped = answerTo(q, 7);
    QTest::newRow("chosen outside the list") << "en" << skipped << "Frage 1"
                                             << "Question 1" << textFor("result_skipped") << "B"
                                             << "own en";
    // An empty typed text counts as skipped too. The right index 9 matches no option, which gives
    // an empty text and not a read past the list.
    QuizAnswer timedOut = answerTo(q, -1);
    timedOut.text = QString();
    timedOut.check.correctIndex = 9;
    QTest::newRow("empty typed text, unknown right index") << "en" << timedOut << "Frage 1"
                                                           << "Question 1" << textFor("result_skipped") << ""
                                                           << "own en";

    // A question without options: the choice is -1, and both the learner's text and the right one
    // come from typed strings.
    Question fill = bankQuestion(2, QStringLiteral("fill"));
    // U+2063 is an invisible separator. The part after it is the spoken text, and the review shows
    // it in quotation marks after the instruction.
    fill.promptDe = QStringLiteral("Hör zu\u2063Guten Tag");
    fill.options.clear();
    QuizAnswer typed = answerTo(fill, -1);
    typed.text = QStringLiteral("gutn tag");
    typed.check.correct = false;
    typed.check.correctText = QStringLiteral("Guten Tag");
    typed.check.explanationFa = QStringLiteral("توضیح");
    // Three spaces count as no explanation, so the English row falls back to the Persian text that
    // came with the check.
    typed.check.explanationEn = QStringLiteral("   ");
    QTest::newRow("typed, spoken part quoted, blank en explanation") << "en" << typed << "Hör zu \u201CGuten Tag\u201D"
                                                                     << "<none>"
                                                                     << "gutn tag"
                                                                     << "Guten Tag"
                                                                     << "توضیح";
    // Set after the row above has taken its copy, so only the German row has a German explanation.
    typed.check.explanationDe = QStringLiteral("Erklärung");
    QTest::newRow("German explanation first") << "de" << typed << "Hör zu \u201CGuten Tag\u201D"
                                              << "<none>"
                                              << "gutn tag"
                                              << "Guten Tag"
                                              << "Erklärung";

    // Here the German prompt is the solution itself, so the review shows the Persian prompt in its
    // place and has no separate translation line. With a blank English prompt it goes back to the
    // German sentence.
    Question order = bankQuestion(3, QStringLiteral("order"));
    order.promptDe = QStringLiteral("ich bin hier");
    order.promptFa = QStringLiteral("من اینجا هستم");
    order.promptEn = QStringLiteral("  ");
    order.options.clear();
    QuizAnswer ordered = answerTo(order, -1);
    ordered.text = QStringLiteral("bin ich hier");
    ordered.check.correctText = QStringLiteral("ich bin hier");
    QTest::newRow("order in Persian") << "fa" << ordered << "من اینجا هستم"
                                      << "<none>"
                                      << "bin ich hier"
                                      << "ich bin hier"
                                      << "<none>";
    QTest::newRow("order, blank English prompt") << "en" << ordered << "ich bin hier"
                                                 << "<none>"
                                                 << "bin ich hier"
                                                 << "ich bin hier"
                                                 << "<none>";
}

// Needs no page or fixture, because all five texts come from static functions that depend on the
// answer and the current language.
void QuizResultTest::reviewTexts()
{
    QFETCH(QString, lang);
    QFETCH(QuizAnswer, answer);
    QFETCH(QString, prompt);
    QFETCH(QString, translation);
    QFETCH(QString, yours);
    QFETCH(QString, right);
    QFETCH(QString, explanation);
    setUiLanguageCode(lang);
    QCOMPARE(QuizResultPage::reviewPrompt(answer.question), prompt);
    QCOMPARE(QuizResultPage::reviewTranslation(answer.question).value_or(QStringLiteral("<none>")), translation);
    QCOMPARE(QuizResultPage::learnerAnswerText(answer), yours);
    QCOMPARE(QuizResultPage::correctAnswerText(answer), right);
    QCOMPARE(QuizResultPage::explanationText(answer).value_or(QStringLiteral("<none>")), explanation);
    setUiLanguageCode(QStringLiteral("en"));
}

// A right answer gets a card without a "your answer" line; a wrong one shows both the learner's
// answer and the right one.
void QuizResultTest::reviewCardsShowWrongAnswers()
{
    ResultFixture f;
    const Question q = bankQuestion(1);
    // Choice 1 is right, and choice 5 is outside the options, so the second card must be marked
    // wrong and read as skipped.
    QuizResultPage *page
        = f.open(new quiztest::ScriptedSource({}), { answerTo(q, 1), answerTo(q, 5) }, resultOutcome(1, 2));
    // The cards are checked by position, which relies on the page adding them in the order of the
    // answers.
    const QList<QWidget *> cards = page->findChildren<QWidget *>("reviewCard");
    QCOMPARE(cards.size(), 2);
    QVERIFY(cards.at(0)->findChild<QWidget *>("reviewRight"));
    QCOMPARE(textOf(cards.at(0), "reviewYourAnswer"), QStringLiteral("<none>"));
    QVERIFY(cards.at(1)->findChild<QWidget *>("reviewWrong"));
    QCOMPARE(textOf(cards.at(1), "reviewYourAnswer"), textFor("result_skipped"));
    QCOMPARE(textOf(cards.at(1), "reviewCorrectAnswer"), QStringLiteral("b"));
    QCOMPARE(textOf(cards.at(1), "reviewPrompt"), QStringLiteral("Frage 1"));
}

// The missed list is built from the wrong answers, and the summary appears if at least one answer
// has a grade.
void QuizResultTest::missedAndSummaryFollowTheAnswers()
{
    ResultFixture f;
    // Questions 4 and 9 are wrong and 2 is right, so the ids are 4 and 9 in the order of the
    // answers. Only the middle answer is graded, which is enough for the summary.
    const QList<QuizAnswer> graded { answerTo(bankQuestion(4), 0), answerTo(bankQuestion(2), 1, QStringLiteral("easy")),
        answerTo(bankQuestion(9), 2) };
    QuizResultPage *page = f.open(new quiztest::ScriptedSource({}), graded, resultOutcome(1, 3));
    auto *missed = page->findChild<MissedPracticeButton *>();
    QVERIFY(missed);
    // The extra parentheses are needed: without them the macro would take the comma between 4 and
    // 9 as the start of another argument.
    QCOMPARE(missed->distinctIds(), (QList<qint64> { 4, 9 }));
    QVERIFY(page->findChild<SessionSummary *>());

    const QList<QuizAnswer> ungraded { answerTo(bankQuestion(4), 1) };
    QuizResultPage *plainPage = f.open(new quiztest::ScriptedSource({}), ungraded, resultOutcome(1, 1));
    QVERIFY(!plainPage->findChild<SessionSummary *>());
    // With nothing missed the button is still on the page, just with an empty list.
    QVERIFY(plainPage->findChild<MissedPracticeButton *>()->distinctIds().isEmpty());
}

// Compares three sources: a practice source with a builder, one with an empty builder, and one
// that is no practice source. Only the first can make another round, so only it gets the button.
void QuizResultTest::againOnlyAfterABuilderRound()
{
    ResultFixture f;
    QVERIFY(f.started);
    f.storeQuestion(1);
    const QList<Question> bank { bankQuestion(1) };
    QuizResultPage *withBuilder = f.open(new PracticeQuizSource(QStringLiteral("quiz"), 3, QStringLiteral("A1"), bank,
                                             takeFirst(bank), QStringLiteral("Practice")),
        {}, resultOutcome(0, 0));
    QVERIFY(withBuilder->findChild<AppButton *>("resultAgain"));
    QCOMPARE(withBuilder->findChild<AppButton *>("resultAgain")->iconName(), QStringLiteral("replay"));
    QuizResultPage *noBuilder = f.open(new PracticeQuizSource(QStringLiteral("quiz"), 18, QStringLiteral("A1"), bank,
                                           {}, QStringLiteral("Einbürgerung")),
        {}, resultOutcome(0, 0));
    QVERIFY(!noBuilder->findChild<AppButton *>("resultAgain"));
    QuizResultPage *server = f.open(new quiztest::ScriptedSource({}), {}, resultOutcome(0, 0));
    QVERIFY(!server->findChild<AppButton *>("resultAgain"));
}

// Clicks the button and expects a quiz page in place of the result page, not on top of it.
void QuizResultTest::againReplacesThePageWithTheNextRound()
{
    ResultFixture f;
    QVERIFY(f.started);
    for (qint64 id : { 1, 2, 3 })
        f.storeQuestion(id);
    const QList<Question> bank { bankQuestion(1), bankQuestion(2), bankQuestion(3) };
    // The first round has one question but the builder has all three. A round size of 2 therefore
    // shows where the next round comes from: two questions can only be a newly built round, not
    // the old one repeated.
    auto *source = new PracticeQuizSource(
        QStringLiteral("quiz"), 3, QStringLiteral("A1"), bank.mid(0, 1), takeFirst(bank), QStringLiteral("Practice"));
    source->setRoundSize(2);
    // A QPointer turns null when the page is deleted, which is how the test sees that the old page
    // is gone and not just hidden.
    QPointer<QuizResultPage> page = f.open(source, {}, resultOutcome(1, 1, {}, {}, false));
    // Taken with the result page open. The same count afterwards means that one page went for the
    // one that came.
    const int depth = f.stack.count();
    QTest::mouseClick(page->findChild<AppButton *>("resultAgain"), Qt::LeftButton);
    // The next round starts asynchronously after the click, so both the new page and the removal
    // of the old one are waited for.
    QTRY_VERIFY(qobject_cast<QuizPage *>(f.stack.currentWidget()));
    QTRY_VERIFY(!page);
    QCOMPARE(f.stack.count(), depth);
    auto *next = qobject_cast<PracticeQuizSource *>(qobject_cast<QuizPage *>(f.stack.currentWidget())->source());
    QVERIFY(next);
    QCOMPARE(next->questionList().size(), 2);
    QVERIFY(f.toasts().isEmpty());
}

// The builder gives nothing in all three rows; what differs is what the user is told. A guest with
// 12 used is told that no questions are left, a guest with 30 is asked to sign in, and a signed-in
// user with 40 is not held to the guest limit.
void QuizResultTest::againWithoutARound_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<int>("localUsed");
    QTest::addColumn<bool>("prompt");
    QTest::newRow("guest with some left") << false << 12 << false;
    QTest::newRow("guest at the limit") << false << 30 << true;
    QTest::newRow("signed in, no limit") << true << 40 << false;
}

void QuizResultTest::againWithoutARound()
{
    QFETCH(bool, signedIn);
    QFETCH(int, localUsed);
    QFETCH(bool, prompt);
    ResultFixture f;
    QVERIFY(f.started);
    if (signedIn)
        f.signIn();
    f.setLocalUsed(localUsed);
    f.storeQuestion(1);
    const QList<Question> bank { bankQuestion(1) };
    // A builder that has nothing more to give.
    QuestionBuilder none = [](int) { return QList<Question>(); };
    QuizResultPage *page = f.open(
        new PracticeQuizSource(QStringLiteral("quiz"), 3, QStringLiteral("A1"), bank, none, QStringLiteral("Practice")),
        {}, resultOutcome(1, 1));
    // The task is kept in a variable so that the test can see when it ends. In the prompt row it
    // is still running while the overlay is open.
    auto again = page->startAgain();
    if (prompt) {
        QTRY_VERIFY(!ModalOverlay::openOn(f.stack.window()).isEmpty());
        QVERIFY(loginPromptShowing());
        QVERIFY(f.toasts().isEmpty());
        // The task waits for the overlay to close, so it must be finished here before the task can
        // become ready.
        ModalOverlay::openOn(f.stack.window()).first()->finish();
        QTRY_VERIFY(again.isReady());
    } else {
        QTRY_VERIFY(again.isReady());
        QCOMPARE(f.toasts(), QStringList { textFor("quiz_none_left") });
        QVERIFY(ModalOverlay::openOn(f.stack.window()).isEmpty());
    }
    // Either way no new round was started, and the result page is still the one shown.
    QCOMPARE(f.stack.currentWidget(), page);
}

// Two pages are on the stack, the one below and the result page. The click takes the result page
// off at once, while its deletion may come later and is waited for.
void QuizResultTest::doneClosesThePage()
{
    ResultFixture f;
    QPointer<QuizResultPage> page = f.open(new quiztest::ScriptedSource({}), {}, resultOutcome(0, 0));
    QPointer<QuizSource> source = page->source();
    QCOMPARE(f.stack.count(), 2);
    QTest::mouseClick(page->findChild<AppButton *>("resultDone"), Qt::LeftButton);
    QCOMPARE(f.stack.count(), 1);
    QTRY_VERIFY(!page);
    // Checked without waiting: by the time the page is gone its source must be gone too, which
    // shows that the page owns the source it was opened with.
    QVERIFY(!source);
}

// The moc output is included in this file because a class with Q_OBJECT is declared in a .cpp;
// without it the slots and the meta-object would not link.
QV_TEST(QuizResultTest)
#include "quiz_result_test.moc"
