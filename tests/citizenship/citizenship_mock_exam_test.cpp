// The mock exam page against the fake server with a monotonic clock the test moves: the hand-in
// with and without the unanswered check, the answer order, the clock's colours, its one hand-in
// (also during a manual one, and with the check still open), a failed hand-in, leaving, a jump of
// the system clock, and a tick that leaves an open word popup alone.
#include "citizenship/citizenship_mock_exam_page.h"
#include "citizenship/exam_option_tile.h"
#include "citizenship_fixture.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "ui/kit/app_bar.h"
#include "ui/theme/palette.h"
#include "ui/learning/word_views/tappable_text.h"
#include "ui/learning/word_views/word_popup.h"

#include <QLabel>
#include <QSignalSpy>

using namespace einbtest;

namespace {

// The verdict follows from the count: the default 20 of 33 passes and 16 would fail, because 17 is
// the mark. The review list stays empty, so a result can be shown without details for single
// questions.
QJsonObject gradedResult(int correct = 20)
{
    return QJsonObject { { "passed", correct >= 17 }, { "correct", correct }, { "total", 33 }, { "pass_mark", 17 },
        { "lid_pass_mark", 15 }, { "review", QJsonArray() } };
}

// Signs in, registers the graded reply and then pushes the page, so a hand-in finds an answer
// unless a test puts another one in place afterwards. The fake clock is a member, which means it
// exists before the constructor body creates the page.
struct ExamEnv : EinbFixture {
    explicit ExamEnv(const QString &lang = QStringLiteral("en"), const QJsonObject &start = startMap())
        : EinbFixture(lang)
    {
        signIn();
        server.on("einb_mock_submit", Reply::ok(gradedResult()));
        page = push(new CitizenshipMockExamPage(start));
    }
    CitizenshipMockExamState *state() const { return page->state(); }
    // Answers questions [from, to) with their first option, through the state.
    void answerRange(int from, int to)
    {
        // The upper bound is excluded: answerRange(0, 28) answers indexes 0 to 27 and leaves 5 of
        // the 33 open. The jump has to come first, because choose() is given an option position
        // and no question.
        for (int i = from; i < to; ++i) {
            state()->jump(i);
            state()->choose(0);
        }
        settle();
    }
    // Lets pending events run and then waits until the page has no rebuild outstanding. Look
    // widgets up after this call, since a rebuild may replace the ones found earlier. A timeout
    // here returns from the helper and not from the calling test.
    void settle()
    {
        QCoreApplication::processEvents();
        QTRY_VERIFY(!page->rebuildPending());
    }
    // Searches afresh on each call and gives null when nothing visible has that name, which the
    // tests use to assert that a control is absent.
    template <typename T = QWidget> T *shown(const QString &name) const { return qvtest::shown<T>(page, name); }
    QJsonObject lastBody() const { return server.last("einb_mock_submit").json(); }
    // Runs the clock to the given number of seconds left.
    void runClockTo(int left)
    {
        // The step is measured from the time already used: with a limit of 3600 and 100 seconds
        // elapsed, a target of 300 moves the clock by 3200. The target must not exceed the seconds
        // now left, or the step would be negative. The direct tick makes the state notice the new
        // time without waiting for a real timer, and at 0 it sets off the automatic hand-in.
        mono.advanceSecs(state()->timeLimit() - state()->elapsedSeconds() - left);
        state()->tick();
    }
    FakeMonotonicClock mono;
    CitizenshipMockExamPage *page = nullptr;
};

} // namespace

class CitizenshipMockExamTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void allAnsweredHandsInWithoutAsking();
    void unansweredAreCountedBeforeHandIn();
    void cancelledCheckSendsNothing();
    void answersGoInFirstAnswerOrder();
    void clockTurnsRedInTheLastFiveMinutes_data();
    void clockTurnsRedInTheLastFiveMinutes();
    void clockHandsInOnce();
    void clockAtZeroDuringManualHandIn();
    void clockHandInClosesOpenCheck();
    void failedHandInKeepsAnswersAndClock();
    void failedClockHandInIsNotRepeated();
    void translationIsPerQuestion();
    void noTranslationInGerman();
    void leavingAsksAndSendsNothing();
    void leavingAfterResultIsImmediate();
    void systemClockJumpChangesNothing_data();
    void systemClockJumpChangesNothing();
    void tickLeavesWordPopupOpen();
    void questionWithoutOptionsOrNumber();
};

void CitizenshipMockExamTest::allAnsweredHandsInWithoutAsking()
{
    ExamEnv env;
    QVERIFY(env.started);
    QCOMPARE(env.page->shownPhase(), QStringLiteral("exam"));
    env.answerRange(0, 33);
    // Together 125.7 seconds. The expected duration of 125 shows that part seconds are dropped, as
    // rounding would give 126.
    env.mono.advanceSecs(125);
    env.mono.advanceMs(700);
    env.state()->tick();
    env.shown<AppButton>("examNavSubmit")->click();
    QTRY_COMPARE(env.server.count("einb_mock_submit"), 1);
    // Checked once the request has arrived, so it shows that the hand-in went out without a
    // question being put to the learner first.
    QVERIFY(!env.topOverlay());
    const QJsonObject body = env.lastBody();
    QCOMPARE(body.value("session_id").toString(), QStringLiteral("sess-42"));
    QCOMPARE(body.value("answers").toArray().size(), 33);
    QCOMPARE(body.value("duration_sec").toInt(), 125);
    QTRY_COMPARE(env.page->shownPhase(), QStringLiteral("result"));
    // The clock has to stop once there is a result, or it could still run down to zero behind it.
    QVERIFY(!env.state()->tickerActive());
}

void CitizenshipMockExamTest::unansweredAreCountedBeforeHandIn()
{
    ExamEnv env;
    env.answerRange(0, 28);
    // Index 32 is the last of the 33 questions and is itself unanswered, so the open ones are
    // indexes 28 to 32.
    env.state()->jump(32);
    env.settle();
    // The last question offers the hand-in in place of "next".
    QVERIFY(!env.shown<AppButton>("examNext"));
    env.shown<AppButton>("examSubmit")->click();
    ModalOverlay *dialog = nullptr;
    // The check opens some time after the click, so the pointer is assigned inside the polled
    // expression and is ready for use when the wait ends.
    QTRY_VERIFY((dialog = env.page->submitDialog()));
    QStringList texts;
    // The message may sit in a plain label or in a ClampedText, so the texts of both are gathered
    // and searched as one. The number follows from 33 - 28 = 5.
    for (QWidget *w : dialog->findChildren<QWidget *>())
        if (auto *l = qobject_cast<QLabel *>(w))
            texts << l->text();
        else if (auto *c = qobject_cast<ClampedText *>(w))
            texts << c->text();
    QVERIFY2(texts.join('\n').contains(QStringLiteral("5 questions are still unanswered")), qPrintable(texts.join('|')));
    // While the check is open nothing may have been sent; the confirmation below is what releases
    // the request.
    QCOMPARE(env.server.count("einb_mock_submit"), 0);
    QVERIFY(env.answerDialog("confirm"));
    QTRY_COMPARE(env.server.count("einb_mock_submit"), 1);
    // Open questions are left out of the body and not padded with empty entries, hence 28 and not
    // 33.
    QCOMPARE(env.lastBody().value("answers").toArray().size(), 28);
}

void CitizenshipMockExamTest::cancelledCheckSendsNothing()
{
    ExamEnv env;
    env.answerRange(0, 3);
    env.shown<AppButton>("examNavSubmit")->click();
    QTRY_VERIFY(env.page->submitDialog());
    QVERIFY(env.answerDialog("cancel"));
    QTRY_VERIFY(!env.page->submitDialog());
    // Waiting before the count gives a request that is already under way the chance to show up; a
    // zero read straight after the dialog closes would prove little.
    QVERIFY(env.server.waitDelivered());
    QCOMPARE(env.server.count("einb_mock_submit"), 0);
    QCOMPARE(env.page->shownPhase(), QStringLiteral("exam"));
    QCOMPARE(env.state()->answers().count(), 3);
}

void CitizenshipMockExamTest::answersGoInFirstAnswerOrder()
{
    ExamEnv env;
    // Question 3 (index 2), then 1, then 3 again, by taps on the navigator and the options.
    auto tapCell = [&](int index) {
        // findChildren also returns hidden widgets, so just the visible cells are kept. Their
        // order is taken as the question order, and the size check guards the index access that
        // follows.
        QList<QWidget *> cells;
        for (QWidget *c : env.page->findChildren<QWidget *>(QStringLiteral("examNavCell")))
            if (c->isVisible())
                cells << c;
        QVERIFY(cells.size() == 33);
        qvtest::tap(cells[index]);
        // The state must have reached the question and the page must have settled before an option
        // is tapped, or the tap could land on a tile of the previous question.
        QTRY_COMPARE(env.state()->index(), index);
        env.settle();
    };
    auto tapOption = [&](int position) {
        // The tiles are collected again for each tap, because they belong to the question on show
        // and may have been replaced since the last one.
        QList<ExamOptionTile *> tiles;
        for (ExamOptionTile *t : env.page->findChildren<ExamOptionTile *>())
            if (t->isVisible())
                tiles << t;
        QCOMPARE(tiles.size(), 4);
        qvtest::tap(tiles[position]);
        env.settle();
    };
    // Index 2 gets option 2, index 0 gets option 0, and then index 2 is changed to option 1. The
    // change must replace the earlier choice without moving that question behind the other one.
    tapCell(2);
    tapOption(2);
    tapCell(0);
    tapOption(0);
    tapCell(2);
    tapOption(1);
    // The chosen tile and the answered cells show it.
    int chosen = 0;
    // The page is back at index 2, so exactly one tile may be marked, at position 1; the earlier
    // pick at position 2 must have lost its mark.
    for (ExamOptionTile *t : env.page->findChildren<ExamOptionTile *>())
        if (t->isVisible() && t->state() == ExamOptionState::chosen) {
            ++chosen;
            QCOMPARE(t->position(), 1);
        }
    QCOMPARE(chosen, 1);
    // Three option taps fell on two questions, so two cells count as answered.
    int answeredCells = 0;
    for (QWidget *cell : env.page->findChildren<QWidget *>(QStringLiteral("examNavCell")))
        answeredCells += cell->isVisible() && cell->property("answered").toBool() ? 1 : 0;
    QCOMPARE(answeredCells, 2);
    // Calling the state directly skips the page's unanswered check, which would otherwise open
    // here with 31 questions left.
    auto run = env.state()->submit();
    QTRY_COMPARE(env.server.count("einb_mock_submit"), 1);
    // Comparing the text fixes the order of the array as well as its content. Question 3 stays
    // first with its new choice 1. Within each entry the keys come out sorted, because QJsonObject
    // keeps them that way.
    QCOMPARE(compact(env.lastBody().value("answers")),
        QStringLiteral("[{\"chosen\":1,\"question_id\":3},{\"chosen\":0,\"question_id\":1}]"));
}

void CitizenshipMockExamTest::clockTurnsRedInTheLastFiveMinutes_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<bool>("red");
    QTest::addColumn<QString>("text");
    // The full hour is the untouched clock: reaching 3600 seconds left moves it by zero.
    QTest::newRow("full hour") << 3600 << false << "60:00";
    // This row and the next pin the edge: 300 seconds left still has the normal colour, and 299 is
    // the first red value.
    QTest::newRow("300 s") << 300 << false << "05:00";
    QTest::newRow("299 s") << 299 << true << "04:59";
    // The rows stop at 1, since a tick at 0 would hand the exam in and leave the exam phase.
    QTest::newRow("last second") << 1 << true << "00:01";
}

void CitizenshipMockExamTest::clockTurnsRedInTheLastFiveMinutes()
{
    QFETCH(int, left);
    QFETCH(bool, red);
    QFETCH(QString, text);
    ExamEnv env;
    // Kept from before the tick, so that the same pointer afterwards shows the content was not
    // built anew.
    QWidget *content = env.page->content();
    env.runClockTo(left);
    QCOMPARE(env.state()->remaining(), left);
    ExamClockPill *pill = env.page->clockPill();
    QVERIFY(pill);
    QCOMPARE(pill->text(), text);
    QCOMPARE(pill->color(), red ? appPalette().wrong : citizenshipAmber());
    // A tick repaints the pill alone.
    QCoreApplication::processEvents();
    QCOMPARE(env.page->content(), content);
    QVERIFY(!env.page->rebuildPending());
}

void CitizenshipMockExamTest::clockHandsInOnce()
{
    ExamEnv env;
    env.answerRange(0, 4);
    env.runClockTo(0);
    // The test runs no event loop between this tick and the one inside runClockTo(0), so it meets
    // a hand-in that has been started but not answered.
    env.state()->tick();
    QTRY_COMPARE(env.page->shownPhase(), QStringLiteral("result"));
    // A further tick, now with the result on show, must not send a second request either.
    env.mono.advanceSecs(5);
    env.state()->tick();
    QVERIFY(env.server.waitDelivered());
    QCOMPARE(env.server.count("einb_mock_submit"), 1);
    // No unanswered check: the clock hands in whatever there is.
    QCOMPARE(env.lastBody().value("answers").toArray().size(), 4);
    // The full limit and not 3605: the request was made at the first tick at zero, before the
    // clock moved on by five seconds.
    QCOMPARE(env.lastBody().value("duration_sec").toInt(), 3600);
    QVERIFY(env.state()->timeUp());
    QVERIFY(env.shown<QLabel>("examTimeUp"));
    QCOMPARE(env.shown<QLabel>("examTimeUp")->text(), textFor(QStringLiteral("einb_time_up")));
}

void CitizenshipMockExamTest::clockAtZeroDuringManualHandIn()
{
    ExamEnv env;
    // Replaces the immediate reply from the constructor with one that waits for releaseHeld(),
    // which keeps the page in the submitting phase while the clock runs out.
    env.server.on("einb_mock_submit", Reply::ok(gradedResult()).heldBack());
    env.answerRange(0, 33);
    env.shown<AppButton>("examNavSubmit")->click();
    QTRY_COMPARE(env.server.count("einb_mock_submit"), 1);
    QTRY_COMPARE(env.page->shownPhase(), QStringLiteral("submitting"));
    env.runClockTo(0);
    env.state()->tick();
    // The flag is set although the request on its way came from the button; the result below
    // therefore tells the learner that time was up, yet the count stays at one.
    QVERIFY(env.state()->autoSubmitted());
    QCOMPARE(env.server.releaseHeld(), 1);
    QTRY_COMPARE(env.page->shownPhase(), QStringLiteral("result"));
    QCOMPARE(env.server.count("einb_mock_submit"), 1);
    QVERIFY(env.shown<QLabel>("examTimeUp"));
}

void CitizenshipMockExamTest::clockHandInClosesOpenCheck()
{
    ExamEnv env;
    // Five questions stay open on purpose, as the check does not appear when all are answered.
    env.answerRange(0, 28);
    env.shown<AppButton>("examNavSubmit")->click();
    QTRY_VERIFY(env.page->submitDialog());
    // The time runs out while the learner is being asked.
    env.runClockTo(0);
    QTRY_COMPARE(env.page->shownPhase(), QStringLiteral("result"));
    // No one answers the dialog here, so it has to be closed by the hand-in itself; left open, it
    // would cover the result.
    QTRY_VERIFY(!env.page->submitDialog());
    QTRY_VERIFY(!env.topOverlay());
    QVERIFY(env.server.waitDelivered());
    QCOMPARE(env.server.count("einb_mock_submit"), 1);
    // A late confirmation, or another hand-in, sends nothing more.
    auto again = env.state()->submit();
    auto check = env.page->confirmSubmit();
    QVERIFY(env.server.waitDelivered());
    QCOMPARE(env.server.count("einb_mock_submit"), 1);
}

void CitizenshipMockExamTest::failedHandInKeepsAnswersAndClock()
{
    ExamEnv env;
    // A queued reply serves one request, so the first hand-in fails and the second gets the graded
    // result registered by the constructor.
    env.server.enqueue("einb_mock_submit", Reply::fail(QStringLiteral("خطای سرور"), 500));
    env.answerRange(0, 33);
    env.mono.advanceSecs(60);
    env.state()->tick();
    env.shown<AppButton>("examNavSubmit")->click();
    QTRY_COMPARE(env.server.count("einb_mock_submit"), 1);
    // A failure leads back from the submitting phase to the exam, with a toast for the learner and
    // the answers still in place.
    QTRY_COMPARE(env.page->shownPhase(), QStringLiteral("exam"));
    QTRY_VERIFY(!env.toasts().isEmpty());
    QCOMPARE(env.state()->answers().count(), 33);
    QVERIFY(env.state()->tickerActive());
    env.mono.advanceSecs(10);
    env.state()->tick();
    // The 60 seconds before the failure and the 10 after it add up, so the failed attempt neither
    // restarts nor pauses the clock.
    QCOMPARE(env.state()->remaining(), 3600 - 70);
    env.settle();
    env.shown<AppButton>("examNavSubmit")->click();
    QTRY_COMPARE(env.page->shownPhase(), QStringLiteral("result"));
    QCOMPARE(env.server.count("einb_mock_submit"), 2);
    // The duration is worked out again for the second attempt: 70 seconds, and not the 60 that the
    // failed request carried.
    QCOMPARE(env.lastBody().value("duration_sec").toInt(), 70);
}

void CitizenshipMockExamTest::failedClockHandInIsNotRepeated()
{
    ExamEnv env;
    env.server.enqueue("einb_mock_submit", Reply::fail(QStringLiteral("خطای سرور"), 503));
    env.answerRange(0, 33);
    env.runClockTo(0);
    QTRY_COMPARE(env.server.count("einb_mock_submit"), 1);
    QTRY_COMPARE(env.page->shownPhase(), QStringLiteral("exam"));
    env.settle();
    // The learner is back in the exam with no time left. The tick three seconds later must not try
    // again, or a failing server would get a new request on each tick; the button still works for
    // a hand-in by hand.
    QCOMPARE(env.page->clockPill()->text(), QStringLiteral("00:00"));
    env.mono.advanceSecs(3);
    env.state()->tick();
    QVERIFY(env.server.waitDelivered());
    QCOMPARE(env.server.count("einb_mock_submit"), 1);
    env.shown<AppButton>("examNavSubmit")->click();
    QTRY_COMPARE(env.page->shownPhase(), QStringLiteral("result"));
    QCOMPARE(env.server.count("einb_mock_submit"), 2);
}

void CitizenshipMockExamTest::translationIsPerQuestion()
{
    ExamEnv env;
    AppButton *translate = env.shown<AppButton>("examTranslate");
    QVERIFY(translate);
    QCOMPARE(translate->shownText(), textFor(QStringLiteral("einb_translate")));
    translate->click();
    env.settle();
    QVERIFY(env.state()->showTranslation());
    QCOMPARE(env.shown<QLabel>("examPromptTranslation")->text(), QStringLiteral("What is question 1?"));
    // The translation takes the place of the German prompt, so the two are not on show together.
    QVERIFY(!env.shown<TappableText>("examPrompt"));
    // The button is looked up again because the rebuild may have replaced the one found at the
    // start.
    QCOMPARE(env.shown<AppButton>("examTranslate")->shownText(), textFor(QStringLiteral("einb_show_original")));
    env.shown<AppButton>("examNext")->click();
    env.settle();
    QCOMPARE(env.state()->index(), 1);
    // The switch belongs to the question it was used on: moving from index 0 to index 1 shows
    // German again.
    QVERIFY(!env.state()->showTranslation());
    QCOMPARE(env.shown<TappableText>("examPrompt")->sourceText(), QStringLiteral("Was ist Frage 2 in Deutschland?"));
    QCOMPARE(env.shown<TappableText>("examPrompt")->layoutDirection(), Qt::LeftToRight);
}

void CitizenshipMockExamTest::noTranslationInGerman()
{
    ExamEnv env(QStringLiteral("de"));
    QVERIFY(env.shown<TappableText>("examPrompt"));
    QVERIFY(!env.shown<AppButton>("examTranslate"));
    // The missing button is not the sole guard: the state itself refuses the switch when the app
    // language is German.
    env.state()->toggleTranslation();
    QVERIFY(!env.state()->showTranslation());
}

void CitizenshipMockExamTest::leavingAsksAndSendsNothing()
{
    ExamEnv env;
    env.answerRange(0, 5);
    // True means that the back request was handled, not that the page has gone; it remains on top
    // until the learner confirms.
    QVERIFY(env.navigator->back());
    QTRY_VERIFY(env.topOverlay());
    QCOMPARE(env.topOverlay()->objectName(), QStringLiteral("qvConfirmDialog"));
    QVERIFY(env.answerDialog("cancel"));
    QTRY_VERIFY(!env.topOverlay());
    // The page must have finished its first question before the close button can ask a second one.
    QTRY_VERIFY(!env.page->asking());
    QCOMPARE(env.navigator->top(), env.page);
    // The bar's close button asks too.
    QPointer<CitizenshipMockExamPage> page(env.page);
    qvtest::tap(env.page->findChild<IconButton *>(QStringLiteral("examClose")));
    QTRY_VERIFY(env.topOverlay());
    QVERIFY(env.answerDialog("confirm"));
    QTRY_VERIFY(!page);
    QCOMPARE(env.server.count("einb_mock_submit"), 0);
}

void CitizenshipMockExamTest::leavingAfterResultIsImmediate()
{
    ExamEnv env;
    env.answerRange(0, 33);
    auto run = env.state()->submit();
    QTRY_COMPARE(env.page->shownPhase(), QStringLiteral("result"));
    // Watches for the deletion, since a successful Escape destroys the page that env.page points
    // to.
    QPointer<CitizenshipMockExamPage> page(env.page);
    QTest::keyClick(env.page, Qt::Key_Escape);
    QTRY_VERIFY(!page);
    QVERIFY(!env.topOverlay());
}

void CitizenshipMockExamTest::systemClockJumpChangesNothing_data()
{
    QTest::addColumn<int>("jumpSecs");
    QTest::newRow("an hour ahead") << 3600;
    QTest::newRow("an hour back") << -3600;
}

void CitizenshipMockExamTest::systemClockJumpChangesNothing()
{
    QFETCH(int, jumpSecs);
    // Created before the fixture, so the page lives under the fake system clock from its start.
    qvtest::FakeClock wall;
    ExamEnv env;
    env.answerRange(0, 33);
    env.mono.advanceSecs(100);
    wall.advanceSecs(jumpSecs);
    env.state()->tick();
    // The monotonic clock alone counts: 3600 - 100 = 3500 in both rows. A countdown tied to the
    // system clock would have run out after the jump ahead and gained time after the jump back.
    QCOMPARE(env.state()->remaining(), 3500);
    QVERIFY(!env.state()->autoSubmitted());
    auto run = env.state()->submit();
    QTRY_COMPARE(env.server.count("einb_mock_submit"), 1);
    QCOMPARE(env.lastBody().value("duration_sec").toInt(), 100);
}

void CitizenshipMockExamTest::tickLeavesWordPopupOpen()
{
    ExamEnv env;
    auto *prompt = env.shown<TappableText>("examPrompt");
    QVERIFY(prompt);
    // The click below goes to the word at index 2, so at least three words must have been laid
    // out.
    QTRY_VERIFY(prompt->tappableWords().size() > 2);
    QTest::mouseClick(prompt, Qt::LeftButton, {}, prompt->tappableRect(2).center().toPoint());
    QTRY_VERIFY(openWordPopup());
    // Comparing this pointer after two ticks also rules out a popup that was closed and opened
    // again.
    QWidget *popup = openWordPopup();
    env.mono.advanceSecs(1);
    env.state()->tick();
    env.mono.advanceSecs(1);
    env.state()->tick();
    QCoreApplication::processEvents();
    QCOMPARE(env.state()->remaining(), 3598);
    QCOMPARE(openWordPopup(), popup);
    QCOMPARE(env.shown<TappableText>("examPrompt"), prompt);
    // Closed by hand so that the popup does not stay open beyond this test.
    hideWordPopup();
}

void CitizenshipMockExamTest::questionWithoutOptionsOrNumber()
{
    // A sparse start reply: the session id is a number, the one question lacks options and number,
    // and the second entry is no object at all. That entry is dropped, which leaves one question,
    // and the absent time limit falls back to 3600 seconds.
    const QJsonObject start { { "session_id", 9 },
        { "questions", QJsonArray { QJsonObject { { "id", 1 }, { "prompt_de", "Nur Text" } }, 5 } } };
    ExamEnv env(QStringLiteral("en"), start);
    QCOMPARE(env.state()->questionCount(), 1);
    QCOMPARE(env.state()->timeLimit(), 3600);
    QVERIFY(!env.shown<StatPill>("examTag"));
    QVERIFY(env.page->findChildren<ExamOptionTile *>().isEmpty());
    // A single question is first and last at once, so the hand-in is offered while the way back is
    // disabled.
    QVERIFY(env.shown<AppButton>("examSubmit"));
    QVERIFY(!env.shown<AppButton>("examPrev")->isEnabled());
}

QV_TEST(CitizenshipMockExamTest)
#include "citizenship_mock_exam_test.moc"
