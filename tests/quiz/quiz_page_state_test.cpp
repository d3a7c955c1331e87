/*
 * Drives QuizPageState without any widgets, against a scripted source that hands out prepared
 * questions and logs what it is asked to do as short text lines. A test loads the state, answers
 * through keys, tiles, typed text or submitAnswer(), then moves on with next(), and compares the
 * log and the state's getters with what it expects. Log lines read "check <question id> <stored
 * index> <text>", where the index is -1 if no option was chosen and the text is "-" if none was
 * sent. In the scripted questions stored option 1 is the right one. Work started by a key finishes
 * later in the event loop, so those results are polled, while awaited tasks can be checked at
 * once.
 */
#include "db/sync_fixture.h"
#include "quiz/quiz_page_state.h"
#include "ui/values/quiz_text_rules.h"
#include "quiz/scripted_quiz_source.h"
#include "support/qv_test.h"
#include "support/task_wait.h"
#include "ui/ui_language.h"

#include <stdexcept>

using quiztest::choiceQuestion;
using quiztest::ScriptedSource;
using quiztest::typedQuestion;

// Qt Test runs init() before each test function and before each row of a data-driven one. A slot
// whose name ends in _data supplies the rows for the slot of the same name, so the two have to be
// renamed together.
class QuizPageStateTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void noQuestionsIsReported();
    void tapsAndKeysReportStoredIndexes();
    void keysOutsideTheOptionsDoNothing_data();
    void keysOutsideTheOptionsDoNothing();
    void shownOptionsOfAnotherLengthFallBack();
    void typedAndOrderedAnswers();
    void orderTilesNeverShowTheSentence();
    void failedCheckRecordsNothing();
    void againRoundAndFinish();
    void leaveDiscardsOrAbandons();
    void timeOutAnswersWhatIsOnScreen_data();
    void timeOutAnswersWhatIsOnScreen();
    void untimedSourceNeverCounts();
    void gradesSendOnlyWhatDiffers_data();
    void gradesSendOnlyWhatDiffers();
    void powerUpAddsTenSeconds_data();
    void powerUpAddsTenSeconds();
};

void QuizPageStateTest::init()
{
    // The language is global and shownOptionsOfAnotherLengthFallBack() leaves it on German, so it
    // is put back before the next test.
    setUiLanguageCode(QStringLiteral("en"));
}

void QuizPageStateTest::noQuestionsIsReported()
{
    ScriptedSource source({});
    QuizPageState state(&source);
    // The spy has to be connected before load(), because the signal is sent while loading and
    // would otherwise be missed.
    QSignalSpy none(&state, &QuizPageState::noQuestions);
    qvtest::awaitTask(state.load());
    QCOMPARE(none.count(), 1);
    QVERIFY(!state.current());
    QVERIFY(!state.onKey(Qt::Key_1));
    QVERIFY(!state.onKey(Qt::Key_Return));
}

void QuizPageStateTest::tapsAndKeysReportStoredIndexes()
{
    seedQuizShuffle(3);
    ScriptedSource source({ choiceQuestion(1), choiceQuestion(2) });
    QuizPageState state(&source);
    qvtest::awaitTask(state.load());
    // optionOrder() maps a display position to a stored index. With an order of 2, 0, 3, 1 the
    // third key would report stored option 3. The expectations are built from this list, so they
    // don't depend on what the seed produces.
    const QList<int> order = state.optionOrder();
    QCOMPARE(order.size(), 4);
    // Key 3 picks the option shown third, reported by its stored index.
    QVERIFY(state.onKey(Qt::Key_3));
    QTRY_VERIFY(state.check().has_value());
    QCOMPARE(source.calls.last(), QStringLiteral("check 1 %1 -").arg(order.at(2)));
    QCOMPARE(state.answers().size(), 1);
    QCOMPARE(state.answers().first().chosen, order.at(2));
    // Enter after the verdict moves on.
    QVERIFY(state.onKey(Qt::Key_Enter));
    QTRY_COMPARE(state.index(), 1);
    QVERIFY(!state.check());
    // The second question has its own order, so position 0 is translated through storedIndexAt()
    // again and the copy taken above is no longer used.
    qvtest::awaitTask(state.submitAnswer(state.storedIndexAt(0)));
    QCOMPARE(source.calls.last(), QStringLiteral("check 2 %1 -").arg(state.optionOrder().at(0)));
}

void QuizPageStateTest::keysOutsideTheOptionsDoNothing_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("key");
    QTest::newRow("5 on four options") << "choice" << 4 << int(Qt::Key_5);
    QTest::newRow("4 on three options") << "choice" << 3 << int(Qt::Key_4);
    QTest::newRow("digit on fill") << "fill" << 0 << int(Qt::Key_1);
    // This question does have two options, so key 1 would be in range; it is the type that makes
    // the digit do nothing.
    QTest::newRow("digit on write") << "write" << 2 << int(Qt::Key_1);
}

void QuizPageStateTest::keysOutsideTheOptionsDoNothing()
{
    QFETCH(QString, type);
    QFETCH(int, options);
    QFETCH(int, key);
    Question q = choiceQuestion(1, options);
    q.qType = type;
    ScriptedSource source({ q });
    QuizPageState state(&source);
    qvtest::awaitTask(state.load());
    QVERIFY(!state.onKey(key));
    // A check started by mistake could still be waiting in the event loop, so the loop runs once
    // before the log is judged empty.
    QCoreApplication::processEvents();
    QVERIFY(source.calls.isEmpty());
}

void QuizPageStateTest::shownOptionsOfAnotherLengthFallBack()
{
    Question q = choiceQuestion(1, 3);
    // Two English texts for three stored options can't be matched by index, so the stored options
    // are shown instead. The German list has three entries and is therefore used once the language
    // changes.
    q.optionsEn = QStringList { "a", "b" };
    q.optionsDe = QStringList { "x", "y", "z" };
    ScriptedSource source({ q });
    QuizPageState state(&source);
    qvtest::awaitTask(state.load());
    QCOMPARE(state.shownOptions(), q.options);
    setUiLanguageCode(QStringLiteral("de"));
    QCOMPARE(state.shownOptions(), *q.optionsDe);
}

void QuizPageStateTest::typedAndOrderedAnswers()
{
    ScriptedSource source({ typedQuestion(1, "fill", "Hund"), typedQuestion(2, "order", "ich bin hier") });
    QuizPageState state(&source);
    qvtest::awaitTask(state.load());
    // Text of spaces alone counts as no answer: checkTyped() returns without asking the source.
    // The next input shows that surrounding spaces are cut before sending.
    state.setTypedText(QStringLiteral("   "));
    qvtest::awaitTask(state.checkTyped());
    QVERIFY(source.calls.isEmpty());
    state.setTypedText(QStringLiteral("  Hund "));
    QVERIFY(state.onKey(Qt::Key_Return));
    QTRY_VERIFY(state.check());
    QCOMPARE(source.calls.last(), QStringLiteral("check 1 -1 Hund"));
    QVERIFY(state.check()->correct);
    qvtest::awaitTask(state.next());
    // The tiles are shuffled, so each word is looked up by its position in this list. Picking a
    // tile leaves the positions as they were, and the answer is joined in the order of picking.
    const QStringList tiles = state.wordTiles();
    for (const QString word : { "ich", "bin", "hier" })
        state.pickTile(int(tiles.indexOf(word)));
    state.pickTile(0); // a tile is picked once
    QCOMPARE(state.pickedTiles().size(), 3);
    qvtest::awaitTask(state.checkTyped());
    QCOMPARE(source.calls.last(), QStringLiteral("check 2 -1 ich bin hier"));
}

void QuizPageStateTest::orderTilesNeverShowTheSentence()
{
    // Two words have just two orders, so "b", "a" is the one allowed result for any seed. A
    // shuffle that merely happened to differ would show the sentence for some of the twenty seeds.
    // A single word has no other order and is shown as it is.
    for (quint32 seed = 0; seed < 20; ++seed) {
        seedQuizShuffle(seed);
        ScriptedSource source({ typedQuestion(1, "order", "a b"), typedQuestion(2, "order", "allein") });
        QuizPageState state(&source);
        qvtest::awaitTask(state.load());
        QCOMPARE(state.wordTiles(), (QStringList { "b", "a" }));
        qvtest::awaitTask(state.submitAnswer(-1));
        qvtest::awaitTask(state.next());
        QCOMPARE(state.wordTiles(), QStringList { "allein" });
    }
}

void QuizPageStateTest::failedCheckRecordsNothing()
{
    ScriptedSource source({ choiceQuestion(1) });
    QuizPageState state(&source);
    qvtest::awaitTask(state.load());
    QSignalSpy failed(&state, &QuizPageState::failed);
    // The failure applies to one check. The state must drop the choice and its busy mark again,
    // otherwise the second submitAnswer() below could not be judged and recorded as the first
    // answer.
    source.failNext = true;
    qvtest::awaitTask(state.submitAnswer(2));
    QCOMPARE(failed.count(), 1);
    QVERIFY(!state.check());
    QVERIFY(state.answers().isEmpty());
    QCOMPARE(state.chosen(), -1);
    QVERIFY(!state.busy());
    qvtest::awaitTask(state.submitAnswer(1));
    QVERIFY(state.check()->correct);
    QCOMPARE(state.answers().size(), 1);
}

void QuizPageStateTest::againRoundAndFinish()
{
    ScriptedSource source({ choiceQuestion(1), choiceQuestion(2), choiceQuestion(3) }, true);
    QuizPageState state(&source);
    qvtest::awaitTask(state.load());
    QSignalSpy toasts(&state, &QuizPageState::toast);
    QSignalSpy finished(&state, &QuizPageState::finished);
    // Stored option 0 is wrong, so all three questions are missed and are appended once more after
    // the last next(): 3 + 3 = 6, with the new round starting at index 3.
    for (int i = 0; i < 3; ++i) {
        qvtest::awaitTask(state.submitAnswer(0));
        qvtest::awaitTask(state.next());
    }
    QCOMPARE(toasts.count(), 1);
    QCOMPARE(state.questions().size(), 6);
    QCOMPARE(state.index(), 3);
    QCOMPARE(state.roundStart(), 3);
    // The second round: one right, two wrong again; a third round brings back those two.
    qvtest::awaitTask(state.submitAnswer(1));
    qvtest::awaitTask(state.next());
    qvtest::awaitTask(state.submitAnswer(0));
    qvtest::awaitTask(state.next());
    qvtest::awaitTask(state.submitAnswer(0));
    qvtest::awaitTask(state.next());
    QCOMPARE(toasts.count(), 2);
    // Two of the second round's three were missed, so 6 + 2 = 8 questions. The loop below answers
    // those two correctly, which leaves nothing to repeat and ends the quiz.
    QCOMPARE(state.questions().size(), 8);
    for (int i = 0; i < 2; ++i) {
        qvtest::awaitTask(state.submitAnswer(1));
        qvtest::awaitTask(state.next());
    }
    QCOMPARE(finished.count(), 1);
    // Eight answers were given, but the three from the first round are what is handed in; repeats
    // don't count as further answers.
    QCOMPARE(source.calls.last(), QStringLiteral("finish 3"));
    QCOMPARE(finished.first().first().value<QList<QuizAnswer>>().size(), 3);
}

void QuizPageStateTest::leaveDiscardsOrAbandons()
{
    ScriptedSource source({ choiceQuestion(1), choiceQuestion(2) });
    QuizPageState state(&source);
    qvtest::awaitTask(state.load());
    QVERIFY(state.leaveNeedsNoConfirm());
    qvtest::awaitTask(state.leave());
    // With no answer given, leaving discards the round. After the first verdict the same call
    // abandons it instead, and the learner has to be asked beforehand.
    QCOMPARE(source.calls, QStringList { "discard" });
    qvtest::awaitTask(state.submitAnswer(1));
    QVERIFY(!state.leaveNeedsNoConfirm());
    qvtest::awaitTask(state.leave());
    QCOMPARE(source.calls.last(), QStringLiteral("abandon"));
    qvtest::awaitTask(state.next());
    qvtest::awaitTask(state.submitAnswer(1));
    // Both questions now have their verdict, so nothing would be lost by leaving and no
    // confirmation is needed.
    QVERIFY(state.leaveNeedsNoConfirm());
}

void QuizPageStateTest::timeOutAnswersWhatIsOnScreen_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("typed");
    // -1 stands for no pronunciation result, 0 for a wrong one and 1 for a right one. This differs
    // from the index sent for a speak question, where 0 means right and 1 means wrong.
    QTest::addColumn<int>("spoken");
    QTest::addColumn<QString>("call");
    QTest::newRow("fill") << "fill"
                          << "  Hu " << -1 << "check 1 -1 Hu";
    // An empty typed answer still counts as text, so the expected line ends in a space and not in
    // "-".
    QTest::newRow("fill empty") << "fill"
                                << "" << -1 << "check 1 -1 ";
    QTest::newRow("order, nothing picked") << "order"
                                           << "" << -1 << "check 1 -1 ";
    QTest::newRow("speak after a right result") << "speak"
                                                << "" << 1 << "check 1 0 -";
    QTest::newRow("speak without result") << "speak"
                                          << "" << -1 << "check 1 1 -";
    QTest::newRow("choice") << "choice"
                            << "" << -1 << "check 1 -1 -";
    QTest::newRow("write") << "write"
                           << "" << -1 << "check 1 -1 -";
}

void QuizPageStateTest::timeOutAnswersWhatIsOnScreen()
{
    QFETCH(QString, type);
    QFETCH(QString, typed);
    QFETCH(int, spoken);
    QFETCH(QString, call);
    Question q = typedQuestion(1, type, QStringLiteral("a b c"));
    ScriptedSource source({ q });
    source.isTimed = true;
    QuizPageState state(&source);
    // Thirty seconds at 2 ms a tick run out in about 60 ms, so the test sees a real time-out
    // without a long wait.
    state.setTickInterval(2);
    qvtest::awaitTask(state.load());
    QVERIFY(state.timerRunning());
    QCOMPARE(state.secondsLeft(), 30);
    if (!typed.isEmpty())
        state.setTypedText(typed);
    if (spoken >= 0)
        state.setSpokenResult(spoken == 1);
    QTRY_VERIFY(state.check().has_value());
    QCOMPARE(state.secondsLeft(), 0);
    // Comparing the whole log also shows that the time-out sent one check and did not fire again.
    QCOMPARE(source.calls, QStringList { call });
    QVERIFY(!state.timerRunning());
}

void QuizPageStateTest::untimedSourceNeverCounts()
{
    ScriptedSource source({ choiceQuestion(1) });
    QuizPageState state(&source);
    // With a 1 ms tick a running countdown would soon show, which makes the unchanged 30 below
    // meaningful.
    state.setTickInterval(1);
    qvtest::awaitTask(state.load());
    QVERIFY(!state.timerRunning());
    QCOMPARE(state.secondsLeft(), 30);
    // A tick while a verdict is shown changes nothing either.
    qvtest::awaitTask(state.submitAnswer(0));
    state.onTimerTick();
    QCOMPARE(state.secondsLeft(), 30);
}

void QuizPageStateTest::gradesSendOnlyWhatDiffers_data()
{
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("grade");
    QTest::addColumn<bool>("failGrade");
    QTest::addColumn<QString>("sent");
    // A right answer already counts as "good" and a wrong one as "again". Choosing that same grade
    // sends nothing; another grade is sent with the question id.
    QTest::newRow("right, easy") << 1 << "easy" << false << "grade 1 easy";
    QTest::newRow("right, hard") << 1 << "hard" << false << "grade 1 hard";
    QTest::newRow("right, good") << 1 << "good" << false << "";
    QTest::newRow("wrong, again") << 0 << "again" << false << "";
    QTest::newRow("failed grade goes on") << 1 << "easy" << true << "grade 1 easy";
}

void QuizPageStateTest::gradesSendOnlyWhatDiffers()
{
    QFETCH(int, chosen);
    QFETCH(QString, grade);
    QFETCH(bool, failGrade);
    QFETCH(QString, sent);
    ScriptedSource source({ choiceQuestion(1), choiceQuestion(2) });
    source.failGrade = failGrade;
    QuizPageState state(&source);
    qvtest::awaitTask(state.load());
    QSignalSpy failed(&state, &QuizPageState::failed);
    qvtest::awaitTask(state.submitAnswer(chosen));
    // The check made by submitAnswer() is dropped from the log, so what remains comes from
    // onGrade().
    source.calls.clear();
    qvtest::awaitTask(state.onGrade(grade));
    QCOMPARE(source.calls.join(QLatin1Char('|')), sent);
    QCOMPARE(failed.count(), failGrade ? 1 : 0);
    // The grade is kept on the answer and the quiz moves on in each row, even if sending the grade
    // failed; the failure is just reported through the signal.
    QCOMPARE(state.answers().first().grade, std::optional<QString>(grade));
    QCOMPARE(state.index(), 1);
}

void QuizPageStateTest::powerUpAddsTenSeconds_data()
{
    QTest::addColumn<bool>("granted");
    QTest::newRow("granted") << true;
    QTest::newRow("refused") << false;
}

void QuizPageStateTest::powerUpAddsTenSeconds()
{
    QFETCH(bool, granted);
    synctest::ServerDb server;
    QVERIFY(server.started);
    // The power-up goes to the server directly and not through the quiz source, so this test needs
    // the fake server as well. A refusal must leave the time at 30 and still clear the busy mark.
    server.server.on("powerup", granted ? synctest::Reply::ok() : synctest::Reply::fail("no coins", 400));
    ScriptedSource source({ choiceQuestion(4) });
    source.isTimed = true;
    QuizPageState state(&source);
    qvtest::awaitTask(state.load());
    QSignalSpy failed(&state, &QuizPageState::failed);
    qvtest::awaitTask(state.useTimePowerUp());
    QCOMPARE(server.server.last("powerup").json(), (QJsonObject { { "power", "time" }, { "question_id", 4 } }));
    QCOMPARE(state.secondsLeft(), granted ? 40 : 30);
    QCOMPARE(failed.count(), granted ? 0 : 1);
    QVERIFY(!state.powerUpBusy());
    // No power-up once the question is judged.
    qvtest::awaitTask(state.submitAnswer(1));
    qvtest::awaitTask(state.useTimePowerUp());
    QCOMPARE(server.server.count("powerup"), 1);
}

QV_TEST(QuizPageStateTest)
#include "quiz_page_state_test.moc"
