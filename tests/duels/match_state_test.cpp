// The match page's state against the fake server: the etag poll and its single flight, the
// phases the server state calls for, the stores across pages and users, the question clock with
// its automatic answer, pause and power-up, and that the clock never rebuilds the page.
#include "match_fixture.h"

#include "support/qv_test.h"
#include "ui/kit/app_button.h"
#include "ui/kit/chat_locked_notice.h"
#include "ui/kit/elements.h"
#include "ui/kit/press_controls.h"
#include "core/clock.h"
#include "ui/kit/error_views.h"
#include "ui/kit/status_panel.h"

#include <QDir>
#include <QSignalSpy>

using namespace matchtest;

namespace {

// Reads the newest recorded answer request, so the caller first waits until the request count
// shows that one has arrived.
QJsonObject answerBody(const qvtest::FakeApiServer &server)
{
    return server.last("match_answer").json();
}

} // namespace

// Each test builds its own fixture, with match 7 and, unless it is a guest, learner 5. Poll and
// ticker are set to an hour there, so a request or a tick happens because the test asked for it or
// because the page reacted to something, and time passes when the fake clock is moved.
class MatchStateTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void etagGoesBack();
    void unchangedRebuildsNothing();
    void threeRefreshesTwoRequests();
    void offlineStoresNothing();
    void nextRoundWaitsForFeedback();
    void phases_data();
    void phases();
    void invitationButtons_data();
    void invitationButtons();
    void catchUpAfterClearedStores();
    void catchUpEnds_data();
    void catchUpEnds();
    void finishStopsTimersForGood();
    void backgroundStopsAndResumeReloads();
    void userSwitchClearsStores();
    void guestChatOpensLockedSheet();
    void timeLimit_data();
    void timeLimit();
    void timedOutAnswer_data();
    void timedOutAnswer();
    void oneAutomaticAnswerPerQuestion();
    void powerUpsAndPauses();
    void awayTimeCounts();
    void ticksDoNotRebuild();
};

// The page's first request has no etag, as it holds no state yet. The next one sends e1, the etag
// of the state it has; the server meanwhile has e2, so it answers with the full state and the page
// takes over the new etag.
void MatchStateTest::etagGoesBack()
{
    MatchFixture f;
    QVERIFY(f.started);
    QVERIFY(f.openOn(matchState("e1")));
    QCOMPARE(f.server.count("match_state"), 1);
    QVERIFY(!f.server.last("match_state").query.hasQueryItem("etag"));
    QCOMPARE(*f.st()->etag, QString("e1"));
    f.current = matchState("e2");
    f.poll();
    const auto q = f.server.last("match_state");
    QCOMPARE(q.queryValue("match_id"), QString("7"));
    QCOMPARE(q.queryValue("etag"), QString("e1"));
    QCOMPARE(*f.st()->etag, QString("e2"));
}

void MatchStateTest::unchangedRebuildsNothing()
{
    MatchFixture f;
    QVERIFY(f.openOn(matchState("e1")));
    const int before = f.viewRebuilds();
    QSignalSpy changed(f.st(), &MatchPageState::changed);
    f.poll();
    f.poll();
    // One request from opening the page and two from the polls: the page did ask, and the two
    // "unchanged" answers led to no signal and no rebuild.
    QCOMPARE(f.server.count("match_state"), 3);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(f.viewRebuilds(), before);
}

void MatchStateTest::threeRefreshesTwoRequests()
{
    MatchFixture f;
    f.current = matchState("e1");
    // The held reply keeps the first request in flight, so both refreshes below meet a running
    // load. They are merged into the one flag reloadWanted instead of sending two more requests.
    f.server.enqueue("match_state", Reply::ok(f.current).heldBack());
    f.open();
    QTRY_COMPARE(f.server.count("match_state"), 1);
    f.st()->refreshState();
    f.st()->refreshState();
    QVERIFY(f.st()->reloadWanted);
    QCOMPARE(f.server.releaseHeld(), 1);
    QTRY_COMPARE(f.server.count("match_state"), 2);
    QTRY_VERIFY(!f.st()->loading);
    // Checked again after loading has ended, because a third request could start just as the
    // second one finishes. The second request carries e1, so the held state was applied before the
    // reload went out.
    QCOMPARE(f.server.count("match_state"), 2);
    QCOMPARE(f.server.last("match_state").queryValue("etag"), QString("e1"));
}

// A match state must come from the server or not at all. The test looks at it from three sides:
// the new page shows the error phase, the cache directory holds no file for the action, and the
// client does not count the action as cacheable.
void MatchStateTest::offlineStoresNothing()
{
    MatchFixture f;
    QVERIFY(f.openOn(matchState("e1", round(1, {choice(11)}))));
    delete f.page;
    // The server is gone: a new page must not come up on the earlier state.
    ApiClient::instance().setBaseUrl(QStringLiteral("http://127.0.0.1:1/api"));
    // Plain open() instead of openOn(), which waits for a state to be applied and would run into
    // its time limit here.
    f.open();
    QTRY_VERIFY(f.st()->error);
    QVERIFY(!f.st()->state);
    QCOMPARE(f.st()->phase(), MatchPageState::Phase::error);
    auto *view = f.named<ErrorView>();
    QVERIFY(view);
    QCOMPARE(view->shown(), ErrorView::Shown::onlineOnly);
    const QStringList cached = QDir(ApiClient::instance().cacheDir()).entryList({"*match_state*"}, QDir::Files);
    QVERIFY2(cached.isEmpty(), qPrintable(cached.join(',')));
    QVERIFY(!ApiClient::isCacheableAction("match_state"));
}

// A new round that arrives while the learner still reads the feedback must not replace the
// question under it. The poll's state is held off until nextQuestion() ends the feedback.
void MatchStateTest::nextRoundWaitsForFeedback()
{
    MatchFixture f;
    MatchFixture::seeRound(7, 2);
    QVERIFY(f.openOn(matchState("r2", round(2, {choice(21)}))));
    QCOMPARE(f.st()->phase(), MatchPageState::Phase::question);
    f.st()->sendAnswer(*f.st()->currentQuestion(), 0, std::nullopt);
    QTRY_VERIFY(f.st()->feedback.has_value());
    f.current = matchState("r3", round(3, {choice(31)}));
    f.poll();
    QCOMPARE(*f.st()->roundIndex, qint64(2));
    // The etag stays at r2 along with the state. Had the page kept r3 without applying its state,
    // the server would answer the next request with "unchanged" and round 3 would not appear.
    QCOMPARE(*f.st()->etag, QString("r2"));
    QCOMPARE(f.st()->phase(), MatchPageState::Phase::question);
    f.st()->nextQuestion();
    QTRY_COMPARE(f.st()->roundIndex.value_or(-1), qint64(3));
    QCOMPARE(*f.st()->etag, QString("r3"));
    // The finished round is shown as done until the learner says so.
    QCOMPARE(f.st()->phase(), MatchPageState::Phase::roundDone);
}

// The columns seen and progress are what the local stores hold for round 1 before the page opens;
// phase is the enum as an int. An empty panelTitle means the row does not look for a panel title.
void MatchStateTest::phases_data()
{
    QTest::addColumn<QJsonObject>("state");
    QTest::addColumn<bool>("seen");
    QTest::addColumn<int>("progress");
    QTest::addColumn<int>("phase");
    QTest::addColumn<QString>("panelTitle");

    const auto pick = [] {
        QJsonObject s = matchState("p");
        s.insert("your_turn_to_pick", true);
        return s;
    }();
    QTest::newRow("alone before the pick") << matchState("a", QJsonValue::Null, false) << false << 0
                                           << int(MatchPageState::Phase::waitingPick) << "Waiting for your opponent to join…";
    // The questions are an empty list here and a null round in the row above. That difference
    // decides between waiting for a pick and waiting for answers, though the title is the same
    // while there is no opponent.
    QTest::newRow("alone after the answers") << matchState("b", round(1, {}, 0), false) << true << 0
                                             << int(MatchPageState::Phase::waitingAnswers) << "Waiting for your opponent to join…";
    QTest::newRow("opponent picks") << matchState("c") << false << 0 << int(MatchPageState::Phase::waitingPick)
                                    << "Your opponent is picking a topic…";
    QTest::newRow("answers in") << matchState("d", round(1, {}, 0)) << true << 0 << int(MatchPageState::Phase::waitingAnswers)
                                << "Your answers are in";
    QTest::newRow("my pick") << pick << false << 0 << int(MatchPageState::Phase::pick) << "";
    // This row and the next have the same round and progress. The seen mark alone turns the
    // introduction into the question.
    QTest::newRow("new round") << matchState("e", round(1, {choice(11)})) << false << 0
                               << int(MatchPageState::Phase::roundIntro) << "A new round has started";
    QTest::newRow("question") << matchState("f", round(1, {choice(11)})) << true << 0 << int(MatchPageState::Phase::question)
                              << "";
    // A race has no questions in its round, so the answered count tells whether it is still open:
    // at 2 it is on offer, at 3 the learner is done and waits for the opponent.
    QJsonObject race2 = round(1, {}, 2);
    race2.insert("game", "search");
    QJsonObject race3 = round(1, {}, 3);
    race3.insert("game", "search");
    QTest::newRow("race at 2") << matchState("g", race2) << true << 2 << int(MatchPageState::Phase::race) << "Game round: a race!";
    QTest::newRow("no race at 3") << matchState("h", race3) << true << 3 << int(MatchPageState::Phase::waitingAnswers)
                                  << "Your answers are in";
    // One question and one answer: position 1 is past the end of the list. Since the round still
    // lists its question, this is "round done" and not the waiting phase of a round with an empty
    // list.
    QTest::newRow("round done") << matchState("i", round(1, {choice(11)}, 1)) << true << 1
                                << int(MatchPageState::Phase::roundDone) << "This round is done";
}

void MatchStateTest::phases()
{
    QFETCH(QJsonObject, state);
    QFETCH(bool, seen);
    QFETCH(int, progress);
    QFETCH(int, phase);
    QFETCH(QString, panelTitle);
    MatchFixture f;
    // The stores are filled between the fixture, whose constructor clears them, and the opening of
    // the page, which works out its phase from them.
    if (seen)
        MatchFixture::seeRound(7, 1);
    matchRoundProgress().insert(matchRoundKey(7, 1), progress);
    QVERIFY(f.openOn(state));
    QCOMPARE(int(f.st()->phase()), phase);
    if (!panelTitle.isEmpty()) {
        QStringList titles;
        for (auto *p : f.all<StatusPanel>())
            titles << p->title();
        QVERIFY2(titles.contains(panelTitle), qPrintable(titles.join('|')));
    }
    const bool question = phase == int(MatchPageState::Phase::question);
    // The question card and the scoreboard exclude each other: in the question phase there is the
    // card without the scoreboard, and in the other phases listed above it is the other way round.
    QCOMPARE(bool(f.named("questionCard")), question);
    QCOMPARE(bool(f.named("scoreboard")), !question);
}

void MatchStateTest::invitationButtons_data()
{
    QTest::addColumn<int>("invitedBy");
    QTest::addColumn<bool>("buttons");
    QTest::newRow("I invited") << 5 << false;
    QTest::newRow("I was invited") << 9 << true;
}

// The phase is the same for both sides; invited_by decides who gets the buttons. 9 is the
// opponent, so the learner may accept or decline, while 5 is the learner, who can just wait.
void MatchStateTest::invitationButtons()
{
    QFETCH(int, invitedBy);
    QFETCH(bool, buttons);
    MatchFixture f;
    QJsonObject s = matchState("inv");
    s.insert("invite_pending", true);
    s.insert("invited_by", invitedBy);
    QVERIFY(f.openOn(s));
    QCOMPARE(f.st()->phase(), MatchPageState::Phase::invitation);
    auto *panel = f.named<StatusPanel>("invitationPanel");
    QVERIFY(panel);
    QCOMPARE(panel->title(), buttons ? QString("Match request") : QString("Waiting for your friend"));
    QVERIFY(panel->subtitle().contains("Reza"));
    QCOMPARE(bool(f.named("matchInviteAccept")), buttons);
    QCOMPARE(bool(f.named("matchInviteDecline")), buttons);
    QVERIFY(!f.named("scoreboard"));
    if (buttons) {
        f.server.on("match_invite_answer", Reply::ok());
        // The server's next state is set before the click, because accepting makes the page load
        // again by itself. The wait for the etag "accepted" below proves that, as the test does
        // not poll.
        f.current = matchState("accepted", round(1, {choice(11)}));
        f.named<AppButton>("matchInviteAccept")->click();
        QTRY_COMPARE(f.server.count("match_invite_answer"), 1);
        QCOMPARE(f.server.last("match_invite_answer").json().value("accept").toBool(), true);
        QTRY_COMPARE(f.st()->etag.value_or(""), QString("accepted"));
    }
}

// The server counts one answered question but the local progress is empty, as after a restart of
// the app. The page must not ask question 11 again: after the introduction it offers to catch up,
// then moves to position 1, which is question 12, and writes that to the progress store.
void MatchStateTest::catchUpAfterClearedStores()
{
    MatchFixture f;
    QVERIFY(f.openOn(matchState("c1", round(1, {choice(11), choice(12), choice(13)}, 1))));
    QCOMPARE(f.st()->phase(), MatchPageState::Phase::roundIntro);
    f.named<AppButton>("matchYesStart")->click();
    QCOMPARE(f.st()->phase(), MatchPageState::Phase::catchUp);
    f.named<AppButton>("matchCatchUp")->click();
    QCOMPARE(f.st()->position, 1);
    QCOMPARE(matchRoundProgress().value(matchRoundKey(7, 1)), 1);
    QCOMPARE(f.st()->phase(), MatchPageState::Phase::question);
    QCOMPARE(asInt(f.st()->currentQuestion()->question.value("id")), qint64(12));
    // Reopened in the same run it continues there without the introduction.
    delete f.page;
    // The etag is the same c1, yet the full state comes back: a new page has no etag to send. Seen
    // mark and progress live in the stores and not in the page, so it goes straight to question
    // 12.
    QVERIFY(f.openOn(matchState("c1", round(1, {choice(11), choice(12), choice(13)}, 1))));
    QCOMPARE(f.st()->phase(), MatchPageState::Phase::question);
    QCOMPARE(f.st()->position, 1);
}

void MatchStateTest::catchUpEnds_data()
{
    QTest::addColumn<QJsonValue>("answered"); // the round's your_answered_count
    QTest::addColumn<bool>("catchUp");        // the "Next question" panel comes first
    QTest::addColumn<int>("after"); // MatchPageState::Phase
    QTest::newRow("one answered") << QJsonValue(1) << true << int(MatchPageState::Phase::question);
    // Three answers to three questions: catching up leads past the last question, so the round is
    // done.
    QTest::newRow("every one answered") << QJsonValue(3) << true << int(MatchPageState::Phase::roundDone);
    // Beyond an int: still past the round's end, not a small count that never catches up.
    QTest::newRow("2^32") << QJsonValue(4294967296.0) << true << int(MatchPageState::Phase::roundDone);
    // Cut to 32 bits this number would be 1 and end at the second question, and the one above
    // would be 0 with nothing to catch up on. As text it also takes the way through the conversion
    // of strings.
    QTest::newRow("2^32 as text") << QJsonValue("4294967297") << true << int(MatchPageState::Phase::roundDone);
    QTest::newRow("below none") << QJsonValue(-1) << false << int(MatchPageState::Phase::question);
}

void MatchStateTest::catchUpEnds()
{
    QFETCH(QJsonValue, answered);
    QFETCH(bool, catchUp);
    QFETCH(int, after);
    MatchFixture f;
    QJsonObject r = round(1, {choice(11), choice(12), choice(13)});
    // Overwrites the count that round() put in, so the row can hand over a large number, a text or
    // a negative value as it would come in the JSON.
    r.insert("your_answered_count", answered);
    QVERIFY(f.openOn(matchState("c1", r)));
    f.named<AppButton>("matchYesStart")->click();
    QCOMPARE(f.st()->phase() == MatchPageState::Phase::catchUp, catchUp);
    if (catchUp)
        f.named<AppButton>("matchCatchUp")->click();
    QCOMPARE(int(f.st()->phase()), after);
    // The position is an index into the round's questions, so a count of -1 must end at 0 and not
    // be taken over.
    QVERIFY(f.st()->position >= 0);
}

// Once the match is finished, poll and clock stop and stay stopped. The page is first seen running
// with both active, so their stop can be put down to the finished state.
void MatchStateTest::finishStopsTimersForGood()
{
    MatchFixture f;
    QList<HapticKind> pulses;
    setHapticHandler([&pulses](HapticKind k) { pulses << k; });
    f.server.on("me", Reply::ok(QJsonObject {{"id", 5}, {"name", "Sara"}}));
    QVERIFY(f.openOn(matchState("running")));
    QVERIFY(f.st()->pollActive());
    QVERIFY(f.st()->clockActive());
    QJsonObject done = matchState("done");
    done.insert("status", "finished");
    done.insert("winner_id", 5);
    f.current = done;
    f.poll();
    QVERIFY(f.st()->finished);
    QVERIFY(!f.st()->pollActive());
    QVERIFY(!f.st()->clockActive());
    // Exactly one pulse: the win is signalled when the state changes to finished, and just once.
    QCOMPARE(pulses.count(HapticKind::success), 1);
    // Coming back to the foreground restarts both timers of a running match, as the next test
    // shows. Here the same pair of calls must have no effect.
    AppLifecycle::instance().setState(AppLifecycle::State::paused);
    AppLifecycle::instance().setState(AppLifecycle::State::resumed);
    QVERIFY(!f.st()->pollActive());
    QVERIFY(!f.st()->clockActive());
    const int polls = f.server.count("match_state");
    QVERIFY(f.server.waitDelivered());
    // A reload set off by the resume would have reached the server while waitDelivered() ran and
    // raised the count.
    QCOMPARE(f.server.count("match_state"), polls);
    QVERIFY(f.named("resultCard"));
    setHapticHandler({});
}

// Inactive, for example a window without focus, keeps the poll going; paused stops poll and clock.
// On resume both start again and one request goes out at once, which cannot come from the poll
// timer because its interval is an hour.
void MatchStateTest::backgroundStopsAndResumeReloads()
{
    MatchFixture f;
    QVERIFY(f.openOn(matchState("e1")));
    AppLifecycle::instance().setState(AppLifecycle::State::inactive);
    QVERIFY(f.st()->pollActive());
    AppLifecycle::instance().setState(AppLifecycle::State::paused);
    QVERIFY(!f.st()->pollActive());
    QVERIFY(!f.st()->clockActive());
    const int polls = f.server.count("match_state");
    AppLifecycle::instance().setState(AppLifecycle::State::resumed);
    QVERIFY(f.st()->pollActive());
    QVERIFY(f.st()->clockActive());
    QTRY_COMPARE(f.server.count("match_state"), polls + 1);
}

void MatchStateTest::userSwitchClearsStores()
{
    MatchFixture f;
    QVERIFY(f.openOn(matchState("e1", round(1, {choice(11), choice(12)}))));
    f.st()->markQuestionSeen(1);
    f.st()->tick();
    // The key is match, round and question id: match 7, round 1, question 11. The first tick on a
    // visible question creates the entry, so the emptiness checked below is a real change.
    QVERIFY(matchDeadlines().contains("7:1:11"));
    matchRoundProgress().insert(matchRoundKey(7, 1), 1);
    delete f.page;
    // Another learner signs in on this computer.
    AppState::instance().setUserAndNotify(QJsonObject {{"id", 6}, {"name", "Mina"}});
    // The page is already deleted, so the stores are cleared by the change of user itself and not
    // by a page that reacts to it.
    QVERIFY(matchDeadlines().isEmpty());
    QVERIFY(matchSeenRounds().isEmpty());
    QVERIFY(matchRoundProgress().isEmpty());
    f.current.insert("you", player(6, "Mina", 0));
    QVERIFY(f.openOn(f.current));
    // With the first learner's marks gone, the second one gets the introduction and starts at
    // question 0. A leftover progress of 1 would have skipped a question this learner never
    // answered.
    QCOMPARE(f.st()->phase(), MatchPageState::Phase::roundIntro);
    QCOMPARE(f.st()->position, 0);
}

void MatchStateTest::guestChatOpensLockedSheet()
{
    MatchFixture f(false);
    f.stack.show();
    QVERIFY(f.openOn(matchState("e1")));
    auto *button = f.named("matchChatButton");
    QVERIFY(button);
    f.st()->openOpponentChat();
    const int pages = f.stack.count();
    QTRY_VERIFY(f.stack.window()->findChild<ChatLockedNotice *>());
    QCOMPARE(f.stack.count(), pages); // no chat page pushed
    // The notice is a modal layer on the stack's window; it is finished here so that it does not
    // stay open when the fixture is torn down.
    ModalOverlay::openOn(f.stack.window()).first()->finish();
}

// Topic 1 gives 60 seconds and the others 30. An id sent as text must find the same topic as the
// number, and an id that is not in the list falls back to 30 instead of leaving the question
// without a limit.
void MatchStateTest::timeLimit_data()
{
    QTest::addColumn<QJsonValue>("categoryId");
    QTest::addColumn<int>("seconds");
    QTest::newRow("satzbau") << QJsonValue(1) << 60;
    QTest::newRow("satzbau as text") << QJsonValue("1") << 60;
    QTest::newRow("food") << QJsonValue(2) << 30;
    QTest::newRow("unknown topic") << QJsonValue(99) << 30;
}

void MatchStateTest::timeLimit()
{
    QFETCH(QJsonValue, categoryId);
    QFETCH(int, seconds);
    MatchFixture f;
    QVERIFY(f.openOn(matchState("t", round(1, {choice(11)}, 0, categoryId))));
    QTRY_VERIFY(!f.st()->categories.isEmpty());
    QCOMPARE(f.st()->questionTimeLimit(), seconds);
}

// The column text is the value expected in the request body. Undefined stands for a body without
// that key, which is what QJsonObject::value() returns then; an empty string means the key is
// there with nothing in it. Typed text goes out with its spaces, and picks 1, 0 of "Ich", "bin"
// become "bin Ich".
void MatchStateTest::timedOutAnswer_data()
{
    QTest::addColumn<QJsonObject>("question");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("picks");
    QTest::addColumn<QJsonValue>("text");

    QTest::newRow("choice") << choice(11) << "" << QList<int> {} << QJsonValue(QJsonValue::Undefined);
    const QJsonObject fill {{"id", 11}, {"q_type", "fill"}, {"prompt_de", "Ich ___ müde."}};
    QTest::newRow("fill untrimmed") << fill << "  bin " << QList<int> {} << QJsonValue("  bin ");
    QTest::newRow("fill empty") << fill << "" << QList<int> {} << QJsonValue("");
    const QJsonObject order {{"id", 11}, {"q_type", "order"}, {"tiles", QJsonArray {"Ich", "bin"}}};
    QTest::newRow("order") << order << "" << QList<int> {1, 0} << QJsonValue("bin Ich");
    QTest::newRow("order none picked") << order << "" << QList<int> {} << QJsonValue("");
}

void MatchStateTest::timedOutAnswer()
{
    QFETCH(QJsonObject, question);
    QFETCH(QString, typed);
    QFETCH(QList<int>, picks);
    QFETCH(QJsonValue, text);
    MatchFixture f;
    MatchFixture::seeRound(7, 1);
    QVERIFY(f.openOn(matchState("t", round(1, {question}, 0, 2))));
    QTRY_VERIFY(!f.st()->categories.isEmpty());
    f.st()->fillText = typed;
    f.st()->orderPicks = picks;
    // The first tick sets the deadline, so the full time is left. Topic 2 has 30 seconds: after 29
    // the answer must still be held back, and at exactly 30, not a moment later, it goes out.
    f.st()->tick();
    QCOMPARE(f.st()->timeLeft, 1.0);
    f.clock.advanceMs(29000);
    f.st()->tick();
    QCOMPARE(f.server.count("match_answer"), 0);
    f.clock.advanceMs(1000);
    f.st()->tick();
    QTRY_COMPARE(f.server.count("match_answer"), 1);
    const QJsonObject body = answerBody(f.server);
    QCOMPARE(body.value("match_id").toInt(), 7);
    QCOMPARE(body.value("round_index").toInt(), 1);
    QCOMPARE(body.value("question_id").toInt(), 11);
    // -1 means that no option was chosen. It is sent for each kind of question here, so the text
    // is what tells a fill or order answer apart.
    QCOMPARE(body.value("chosen").toInt(), -1);
    QCOMPARE(body.value("text"), text);
    QTRY_VERIFY(f.st()->feedback.has_value());
}

// The automatic answer fails with an error 500. It must not be repeated on each following tick,
// which would flood the server and the learner with messages, so one attempt per question is made
// and the question stays open.
void MatchStateTest::oneAutomaticAnswerPerQuestion()
{
    MatchFixture f;
    MatchFixture::seeRound(7, 1);
    f.server.on("match_answer", Reply::fail("busy", 500));
    QVERIFY(f.openOn(matchState("t", round(1, {choice(11)}, 0, 2))));
    QTRY_VERIFY(!f.st()->categories.isEmpty());
    f.st()->tick();
    f.clock.advanceSecs(31);
    f.st()->tick();
    QTRY_COMPARE(f.server.count("match_answer"), 1);
    QTRY_VERIFY(!f.st()->posting);
    QTRY_COMPARE(f.toasts.size(), 1);
    // Eight more ticks, two seconds in all, with the deadline already passed: each would be a
    // reason to send again if the first attempt were not remembered.
    for (int i = 0; i < 8; ++i) {
        f.clock.advanceMs(250);
        f.st()->tick();
    }
    QVERIFY(f.server.waitDelivered());
    QCOMPARE(f.server.count("match_answer"), 1);
    // The question can still be answered by hand.
    QVERIFY(!f.st()->feedback);
    QCOMPARE(f.st()->phase(), MatchPageState::Phase::question);
}

void MatchStateTest::powerUpsAndPauses()
{
    MatchFixture f;
    MatchFixture::seeRound(7, 1);
    QVERIFY(f.openOn(matchState("t", round(1, {choice(11)}, 0, 2))));
    QTRY_VERIFY(!f.st()->categories.isEmpty());
    f.st()->tick();
    // The deadline is a point in time, 30 seconds after the first tick. Each power-up moves it by
    // 10000 ms, so two of them make it 50 seconds after that tick, in the page and in the shared
    // store alike.
    const qint64 start = f.st()->deadline;
    f.st()->useTimePowerUp();
    QTRY_COMPARE(f.st()->deadline, start + 10000);
    f.st()->useTimePowerUp();
    QTRY_COMPARE(f.st()->deadline, start + 20000);
    QCOMPARE(matchDeadlines().value("7:1:11"), start + 20000);
    QCOMPARE(f.server.last("powerup").json().value("power").toString(), QString("time"));
    // 20 s on the pinyin chart cost nothing.
    f.clock.advanceSecs(25);
    f.st()->tick();
    const qint64 left = f.st()->deadline - Clock::nowMs();
    // 50 seconds minus the 25 that have passed. Without the power-ups 5 would be left, and the
    // pause of 20 seconds below would run past the deadline.
    QCOMPARE(left, qint64(25000));
    f.st()->pauseClock();
    f.clock.advanceSecs(20);
    f.st()->tick();
    QCOMPARE(f.server.count("match_answer"), 0);
    f.st()->resumeClock();
    f.st()->tick();
    // Resuming moves the deadline by the length of the pause: from 50 to 70 seconds after the
    // first tick, with the clock now at 45, so again 25 are left. The store must follow, or a
    // reopened page would go back to the old deadline.
    QCOMPARE(f.st()->deadline - Clock::nowMs(), left);
    QCOMPARE(matchDeadlines().value("7:1:11"), f.st()->deadline);
    // No power-up while the answer's feedback is shown.
    f.st()->sendAnswer(*f.st()->currentQuestion(), 0, std::nullopt);
    QTRY_VERIFY(f.st()->feedback.has_value());
    f.st()->useTimePowerUp();
    QVERIFY(f.server.waitDelivered());
    // Still the two from before: the third use was dropped on the page's side and sent no request.
    QCOMPARE(f.server.count("powerup"), 2);
}

// Leaving the page is not a pause. The deadline stays in the store as a point in time, so after 20
// seconds away the new page finds 10 of 30 left, a third of the bar, and does not begin a new
// countdown.
void MatchStateTest::awayTimeCounts()
{
    MatchFixture f;
    MatchFixture::seeRound(7, 1);
    QVERIFY(f.openOn(matchState("t", round(1, {choice(11)}, 0, 2))));
    QTRY_VERIFY(!f.st()->categories.isEmpty());
    f.st()->tick();
    delete f.page;
    f.clock.advanceSecs(20);
    QVERIFY(f.openOn(matchState("t", round(1, {choice(11)}, 0, 2))));
    QTRY_VERIFY(!f.st()->categories.isEmpty());
    f.st()->tick();
    QVERIFY(qAbs(f.st()->timeLeft - 10.0 / 30.0) < 1e-9);
}

// Ticks come several times a second, so they must go through timeLeftChanged to the bar and leave
// changed alone, which stands for a rebuild of the page. A rebuild on each tick would replace
// widgets the learner is using.
void MatchStateTest::ticksDoNotRebuild()
{
    MatchFixture f;
    MatchFixture::seeRound(7, 1);
    QVERIFY(f.openOn(matchState("t", round(1, {choice(11)}, 0, 2))));
    QTRY_VERIFY(!f.st()->categories.isEmpty());
    const int before = f.viewRebuilds();
    QSignalSpy changed(f.st(), &MatchPageState::changed);
    QSignalSpy moved(f.st(), &MatchPageState::timeLeftChanged);
    auto *bar = f.page->findChild<ProgressBar *>("matchTimeBar");
    QVERIFY(bar);
    for (int i = 0; i < 40; ++i) {
        f.st()->tick();
        f.clock.advanceMs(250);
    }
    QCOMPARE(changed.count(), 0);
    QCOMPARE(f.viewRebuilds(), before);
    // 39 of the 40 ticks come after the clock has moved. The first one falls on the start of the
    // countdown and may or may not report a change.
    QVERIFY(moved.count() >= 39);
    // The clock is moved after each tick, so the last tick sees 39 steps of 250 ms, which is 9.75
    // seconds, and not the full 10. The bar then stands at 0.675.
    QVERIFY(qAbs(bar->value() - (1.0 - 9.75 / 30.0)) < 1e-6);
    // A state change does rebuild.
    f.current = matchState("t2", round(1, {choice(11)}, 0, 2));
    f.poll();
    QCOMPARE(changed.count(), 1);
}

QV_TEST(MatchStateTest)
#include "match_state_test.moc"
