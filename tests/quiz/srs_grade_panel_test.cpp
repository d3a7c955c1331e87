/*
 * Drives the grade panel and the session summary the way the quiz page does and reads the effect
 * from their widgets and data. The panel tests load a QuizPageState from a scripted source, build
 * the panel on it, submit an answer and wait for the boxes, because the panel offers nothing until
 * the current question has a verdict. A tap then shows up in the state's index and answers and in
 * the source's call log, which tells whether a grade was really sent. The summary tests build
 * SessionSummary straight from a list of answers and check its tiles, then its due counts from a
 * test server or from the local database.
 */
#include "quiz/quiz_page_state.h"
#include "quiz/scripted_quiz_source.h"
#include "quiz/srs_grade_panel.h"
#include "result_fixture.h"
#include "support/qv_test.h"
#include "support/task_wait.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QCoroSignal>
#include <QJsonObject>

using resulttest::answerTo;
using resulttest::bankQuestion;
using resulttest::textOf;
using synctest::Reply;

namespace {

// A scripted source that knows an earlier schedule for every question and can hold its grade
// and its finish until the test lets them go.
class GradingSource : public quiztest::ScriptedSource {
    Q_OBJECT
public:
    using ScriptedSource::ScriptedSource;
    // Builds its reply from the public fields when it runs, so a test sets before and lastCorrect
    // ahead of loading the state. The reply is the same for every question.
    QCoro::Task<std::optional<PreviousSrs>> previousSrs(Question) override
    {
        PreviousSrs prev;
        prev.state = before;
        prev.lastCorrect = lastCorrect;
        co_return prev;
    }
    // Logs the call before it may suspend, so a test can see that a grade is on its way while the
    // state still waits for it.
    QCoro::Task<void> gradeSrs(Question question, QString grade) override
    {
        calls << QStringLiteral("grade %1 %2").arg(question.id).arg(grade);
        // Without the hold the coroutine finishes at once; with it, the caller stays suspended
        // until the test emits released().
        if (holdGrade)
            co_await qCoro(this, &GradingSource::released);
    }
    // Logs and holds in the same way as gradeSrs. The outcome carries only the number of answers,
    // which is all these tests need.
    QCoro::Task<QuizOutcome> finish(QList<QuizAnswer> answers) override
    {
        calls << QStringLiteral("finish %1").arg(answers.size());
        // Both holds wait for the same signal, and an emission wakes only a coroutine that is
        // already suspended on it. A finish that starts after the grade was released therefore
        // needs a second emission.
        if (holdFinish)
            co_await qCoro(this, &GradingSource::released);
        QuizOutcome o;
        o.total = int(answers.size());
        co_return o;
    }

    SrsState before;
    bool lastCorrect = true;
    bool holdGrade = false;
    bool holdFinish = false;

Q_SIGNALS:
    void released();
};

// Keeps the order of the boxes, so a comparison with a list checks their order as well as their
// texts.
QStringList gradePanelDetails(const SrsGradePanel &panel)
{
    QStringList out;
    for (SrsGradeBox *box : panel.boxes())
        out << box->detail();
    return out;
}

// Grades and finishes share one log. The prefix picks one kind out of it, so a test can demand an
// exact list without caring what else was called.
QStringList gradePanelCalls(const GradingSource &source, const QString &prefix)
{
    QStringList out;
    for (const QString &c : source.calls)
        if (c.startsWith(prefix))
            out << c;
    return out;
}

} // namespace

class SrsGradePanelTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void rightAnswerOffersFourGrades_data();
    void rightAnswerOffersFourGrades();
    void wrongAnswerOffersOnlyAgain_data();
    void wrongAnswerOffersOnlyAgain();
    void noPreviousStateShowsNothing();
    void tapSendsOnlyWhatDiffers_data();
    void tapSendsOnlyWhatDiffers();
    void oneTapPerAnswerAndDisabledWhileBusy();
    void summaryCountsGrades();
    void summaryServerCounts_data();
    void summaryServerCounts();
    void summaryLocalCounts();
};

void SrsGradePanelTest::init()
{
    // QtTest calls this before each test function and data row. The expected labels are English
    // literals, so the language is fixed here and not left to an earlier test.
    setUiLanguageCode(QStringLiteral("en"));
}

void SrsGradePanelTest::rightAnswerOffersFourGrades_data()
{
    QTest::addColumn<qint64>("interval");
    QTest::addColumn<double>("ease");
    QTest::addColumn<qint64>("reps");
    // One entry for each box, in the order Again, Hard, Good, Easy.
    QTest::addColumn<QStringList>("details");
    QTest::newRow("first review") << qint64(0) << 2.5 << qint64(0)
                                  << QStringList { "today", "1 day", "3 days", "7 days" };
    // The Good entry fits interval times ease: 3 × 2.5 = 7.5 is shown as 8 days, and in the row
    // below 40 × 2.5 = 100 days is shown as 3 months.
    QTest::newRow("after three days") << qint64(3) << 2.5 << qint64(1)
                                      << QStringList { "1 day", "4 days", "8 days", "10 days" };
    QTest::newRow("months ahead") << qint64(40) << 2.5 << qint64(4)
                                  << QStringList { "1 day", "2 months", "3 months", "4 months" };
}

void SrsGradePanelTest::rightAnswerOffersFourGrades()
{
    QFETCH(qint64, interval);
    QFETCH(double, ease);
    QFETCH(qint64, reps);
    QFETCH(QStringList, details);
    // A second question keeps the first from being the last one, so the panel shows the "next"
    // hint. With a single question it shows the "finish" hint, as
    // oneTapPerAnswerAndDisabledWhileBusy checks.
    GradingSource source({ quiztest::choiceQuestion(1), quiztest::choiceQuestion(2) });
    source.before = SrsState { interval, ease, reps };
    QuizPageState state(&source);
    qvtest::awaitTask(state.load());
    SrsGradePanel panel(&state);
    QVERIFY(panel.boxes().isEmpty());
    // Option 1 serves as the right answer in these tests and option 0 as the wrong one.
    qvtest::awaitTask(state.submitAnswer(1));
    // The boxes may arrive after submitAnswer has completed, so their number is polled for before
    // anything is read from them.
    QTRY_COMPARE(panel.boxes().size(), 4);
    QStringList headlines;
    for (SrsGradeBox *box : panel.boxes()) {
        headlines << box->headline();
        QVERIFY(box->isEnabled());
    }
    QCOMPARE(headlines, (QStringList { "Again", "Hard", "Good", "Easy" }));
    QCOMPARE(gradePanelDetails(panel), details);
    // Only the two ends of the row are compared: Again in the danger colour, Easy in the plain
    // text colour.
    QCOMPARE(panel.boxes().at(0)->colour(), appPalette().danger2);
    QCOMPARE(panel.boxes().at(3)->colour(), appPalette().text);
    QCOMPARE(textOf(&panel, "srs_question_grade"), textFor("srs_question_grade"));
    QCOMPARE(textOf(&panel, "srs_rate_next"), textFor("srs_rate_next"));
}

void SrsGradePanelTest::wrongAnswerOffersOnlyAgain_data()
{
    QTest::addColumn<int>("questions");
    QTest::addColumn<QString>("detail");
    // After a wrong answer the single box tells where its tap leads and not when the card comes
    // back, so the text depends on whether a question follows.
    QTest::newRow("more to come") << 2 << "Next";
    QTest::newRow("last question") << 1 << "Finish";
}

void SrsGradePanelTest::wrongAnswerOffersOnlyAgain()
{
    QFETCH(int, questions);
    QFETCH(QString, detail);
    QList<Question> list;
    for (int i = 1; i <= questions; ++i)
        list << quiztest::choiceQuestion(i);
    GradingSource source(list);
    source.lastCorrect = false;
    QuizPageState state(&source);
    qvtest::awaitTask(state.load());
    SrsGradePanel panel(&state);
    qvtest::awaitTask(state.submitAnswer(0));
    QTRY_COMPARE(panel.boxes().size(), 1);
    SrsGradeBox *again = panel.boxes().first();
    QCOMPARE(again->grade(), QStringLiteral("again"));
    QCOMPARE(again->headline(), QStringLiteral("Again"));
    QCOMPARE(again->detail(), detail);
    QCOMPARE(textOf(&panel, "srs_question_wrong"), textFor("srs_question_wrong"));
    // Its tap sends nothing (the check already recorded "again") and moves on.
    QTest::mouseClick(again, Qt::LeftButton);
    // With two questions the tap moves the index from 0 to 1. With one there is no next question,
    // so the sign of progress is the finish call with its single answer.
    if (questions > 1)
        QTRY_COMPARE(state.index(), 1);
    else
        QTRY_VERIFY(source.calls.contains(QStringLiteral("finish 1")));
    QVERIFY(gradePanelCalls(source, "grade").isEmpty());
    // The grade is kept on the answer although nothing was sent, so the summary can still count
    // it.
    QCOMPARE(state.answers().first().grade, std::optional<QString>(QStringLiteral("again")));
}

void SrsGradePanelTest::noPreviousStateShowsNothing()
{
    // The plain source lacks GradingSource's previousSrs, so a correct answer alone must not be
    // enough to bring up the boxes.
    quiztest::ScriptedSource source({ quiztest::choiceQuestion(1) });
    QuizPageState state(&source);
    qvtest::awaitTask(state.load());
    SrsGradePanel panel(&state);
    qvtest::awaitTask(state.submitAnswer(1));
    // Nothing is expected to appear, so there is no condition to wait for. One pass through the
    // event loop gives an unwanted box the chance to show up before the check.
    QCoreApplication::processEvents();
    QVERIFY(panel.boxes().isEmpty());
    QVERIFY(panel.isHidden());
}

void SrsGradePanelTest::tapSendsOnlyWhatDiffers_data()
{
    QTest::addColumn<QString>("grade");
    QTest::addColumn<QStringList>("sent");
    // After a right answer Good is the grade that needs no call, as Again is after a wrong one.
    // The other three differ from it and each cause one call.
    QTest::newRow("good sends nothing") << "good" << QStringList {};
    QTest::newRow("easy sends") << "easy" << QStringList { "grade 1 easy" };
    QTest::newRow("hard sends") << "hard" << QStringList { "grade 1 hard" };
    QTest::newRow("again after right sends") << "again" << QStringList { "grade 1 again" };
}

void SrsGradePanelTest::tapSendsOnlyWhatDiffers()
{
    QFETCH(QString, grade);
    QFETCH(QStringList, sent);
    GradingSource source({ quiztest::choiceQuestion(1), quiztest::choiceQuestion(2) });
    QuizPageState state(&source);
    qvtest::awaitTask(state.load());
    SrsGradePanel panel(&state);
    qvtest::awaitTask(state.submitAnswer(1));
    QTRY_COMPARE(panel.boxes().size(), 4);
    // The boxes are found by object name, "grade_" followed by the grade, so the lookup does not
    // depend on the label's language.
    SrsGradeBox *box = panel.findChild<SrsGradeBox *>(QStringLiteral("grade_") + grade);
    QVERIFY(box);
    QTest::mouseClick(box, Qt::LeftButton);
    // The move to the next question comes first, then the log is read. An empty log checked right
    // after the click would prove nothing, since the call might still follow.
    QTRY_COMPARE(state.index(), 1);
    QCOMPARE(gradePanelCalls(source, "grade"), sent);
    QCOMPARE(state.answers().first().grade, std::optional<QString>(grade));
    // The next question has no verdict yet: the panel offers nothing until it has one.
    QVERIFY(panel.boxes().isEmpty());
}

void SrsGradePanelTest::oneTapPerAnswerAndDisabledWhileBusy()
{
    // With one question the grade leads straight into the finish, so a single tap passes through
    // both holds.
    GradingSource source({ quiztest::choiceQuestion(1) });
    source.holdGrade = true;
    source.holdFinish = true;
    QuizPageState state(&source);
    qvtest::awaitTask(state.load());
    SrsGradePanel panel(&state);
    qvtest::awaitTask(state.submitAnswer(1));
    QTRY_COMPARE(panel.boxes().size(), 4);
    QCOMPARE(textOf(&panel, "srs_rate_finish"), textFor("srs_rate_finish"));
    SrsGradeBox *easy = panel.findChild<SrsGradeBox *>(QStringLiteral("grade_easy"));
    QTest::mouseClick(easy, Qt::LeftButton);
    // The entry is written before gradeSrs suspends, so a count of 1 means the grade is being held
    // at this point.
    QTRY_COMPARE(gradePanelCalls(source, "grade").size(), 1);
    // While the grade is on its way a second tap would grade again and skip a question.
    QVERIFY(!easy->isEnabled());
    QTest::mouseClick(panel.findChild<SrsGradeBox *>(QStringLiteral("grade_hard")), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(gradePanelCalls(source, "grade"), QStringList { "grade 1 easy" });
    // The spy has to exist before the first release, or a finished signal sent early would be
    // missed.
    QSignalSpy finished(&state, &QuizPageState::finished);
    // The first emission lets the grade complete. The state then calls finish, which suspends on
    // its own hold until the second emission below.
    Q_EMIT source.released();
    // The finish runs: the page is busy and every box stays disabled.
    QTRY_VERIFY(state.busy());
    for (SrsGradeBox *box : panel.boxes())
        QVERIFY(!box->isEnabled());
    Q_EMIT source.released();
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(gradePanelCalls(source, "finish"), QStringList { "finish 1" });
}

void SrsGradePanelTest::summaryCountsGrades()
{
    const Question q = bankQuestion(1);
    // The counts are ordered Again, Hard, Good, Easy. Answers without a grade are left out whether
    // right or wrong, so these two give four zeros.
    QCOMPARE(SessionSummary::countGrades({ answerTo(q, 1), answerTo(q, 0) }), (QList<int> { 0, 0, 0, 0 }));
    // Five answers of which the last has no grade: one Again, no Hard, one Good and two Easy, so
    // the counts add up to 4.
    const QList<QuizAnswer> graded { answerTo(q, 1, QStringLiteral("easy")), answerTo(q, 0, QStringLiteral("again")),
        answerTo(q, 1, QStringLiteral("easy")), answerTo(q, 1, QStringLiteral("good")), answerTo(q, 1) };
    // The second argument chooses where the due counts come from: true for the local database,
    // false for the server, as the later tests show.
    SessionSummary summary(graded, true);
    QCOMPARE(summary.gradeCounts(), (QList<int> { 1, 0, 1, 2 }));
    QStringList tiles;
    // The summary reuses SrsGradeBox as a tile, with the count as headline and the grade's name as
    // detail. The expected list also fixes the order of the tiles among the children.
    for (SrsGradeBox *tile : summary.findChildren<SrsGradeBox *>())
        tiles << tile->headline() + QLatin1Char(' ') + tile->detail();
    QCOMPARE(tiles, (QStringList { "1 Again", "0 Hard", "1 Good", "2 Easy" }));
    QCOMPARE(textOf(&summary, "sum_title"), textFor("sum_title"));
}

void SrsGradePanelTest::summaryServerCounts_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("tomorrow");
    QTest::addColumn<QString>("week");
    // The server sends 3.7 for tomorrow, and the fraction is dropped, not rounded to 4.
    QTest::newRow("counts truncated") << "ok"
                                      << "3 questions come back tomorrow"
                                      << "5 more within a week";
    // Zero for tomorrow has a sentence of its own, while zero for the week leaves the second line
    // out.
    QTest::newRow("nothing due") << "zero"
                                 << "Nothing is due tomorrow"
                                 << "<none>";
    // The week's count of 2 is valid here, but one unusable count discards both lines.
    QTest::newRow("count not a number") << "bad"
                                        << "<none>"
                                        << "<none>";
    QTest::newRow("server unreachable") << "drop"
                                        << "<none>"
                                        << "<none>";
    QTest::newRow("server fails") << "500"
                                  << "<none>"
                                  << "<none>";
}

void SrsGradePanelTest::summaryServerCounts()
{
    QFETCH(QString, mode);
    QFETCH(QString, tomorrow);
    QFETCH(QString, week);
    synctest::ServerDb f;
    QVERIFY(f.started);
    if (mode == QLatin1String("ok"))
        f.server.on("srs_overview",
            Reply::ok(QJsonObject { { "counts", QJsonObject { { "tomorrow", 3.7 }, { "week", 5 } } } }));
    else if (mode == QLatin1String("zero"))
        f.server.on(
            "srs_overview", Reply::ok(QJsonObject { { "counts", QJsonObject { { "tomorrow", 0 }, { "week", 0 } } } }));
    else if (mode == QLatin1String("bad"))
        f.server.on("srs_overview",
            Reply::ok(QJsonObject { { "counts", QJsonObject { { "tomorrow", "x" }, { "week", 2 } } } }));
    else if (mode == QLatin1String("drop"))
        f.server.on("srs_overview", Reply::drop());
    else
        f.server.on("srs_overview", Reply::fail("boom", 500));
    SessionSummary summary({ answerTo(bankQuestion(1), 1, QStringLiteral("easy")) }, false);
    summary.show();
    // done() becomes true after a failure too, so it is the condition that fits every mode.
    // loaded(), checked below, tells whether usable counts arrived.
    QTRY_VERIFY(summary.state()->done());
    // The number is kept instead of demanding exactly 1, so a repeated request is tolerated. What
    // counts is that showing the summary again adds none.
    const int asked = f.server.count("srs_overview");
    QVERIFY(asked >= 1);
    QCOMPARE(f.server.last("srs_overview").queryValue("limit"), QStringLiteral("1"));
    QCOMPARE(summary.state()->loaded(), tomorrow != QLatin1String("<none>"));
    QCOMPARE(textOf(&summary, "sumTomorrow"), tomorrow);
    QCOMPARE(textOf(&summary, "sumWeek"), week);
    // The grade tiles are there either way, and the counts are asked for once.
    QCOMPARE(summary.findChildren<SrsGradeBox *>().size(), 4);
    summary.hide();
    summary.show();
    // Lets the server catch up first, so that a request caused by the second show would be
    // included in the count.
    QVERIFY(f.server.waitDelivered());
    QCOMPARE(f.server.count("srs_overview"), asked);
}

void SrsGradePanelTest::summaryLocalCounts()
{
    synctest::ServerDb f;
    QVERIFY(f.started);
    ContentRepository &repo = ContentRepository::instance();
    // Pairs of question id and days until due. Ids 1 and 2 fall on tomorrow, 5 and 3 lie 3 and 7
    // days ahead and count for the week, and 4 at 8 days is just outside. The week leaves out
    // tomorrow's cards, which gives 2 and 2.
    for (const auto &[id, days] : QList<QPair<qint64, qint64>> { { 1, 1 }, { 2, 1 }, { 3, 7 }, { 4, 8 }, { 5, 3 } }) {
        LocalDb::instance().execute(
            QStringLiteral("INSERT INTO questions (id, level, category_id, q_type, prompt_de, options, correct_index) "
                           "VALUES (?, 'A1', 3, 'choice', 'F', '[\"a\",\"b\"]', 1)"),
            { id });
        // The due date comes from the repository itself, so the row holds the same form of date
        // that the repository works with.
        LocalDb::instance().execute(
            QStringLiteral("INSERT INTO srs (question_id, due_at, interval_days, ease, reps) VALUES (?, ?, 1, 2.5, 1)"),
            { id, repo.dueDateIn(days) });
    }
    SessionSummary summary({ answerTo(bankQuestion(1), 1, QStringLiteral("hard")) }, true);
    summary.show();
    QTRY_VERIFY(summary.state()->loaded());
    QCOMPARE(textOf(&summary, "sumTomorrow"), QStringLiteral("2 questions come back tomorrow"));
    QCOMPARE(textOf(&summary, "sumWeek"), QStringLiteral("2 more within a week"));
    // A summary fed from the local database must not ask the server at all, even though one is
    // running.
    QCOMPARE(f.server.count("srs_overview"), 0);
}

// The moc output is included after this because the classes with Q_OBJECT are defined in this
// source file and not in a header.
QV_TEST(SrsGradePanelTest)
#include "srs_grade_panel_test.moc"
