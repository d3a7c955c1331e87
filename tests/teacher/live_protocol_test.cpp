// The live quiz protocol against the simulator: the time share, what a phase shows, the end of a
// session, replies without a session, polls without a connection, one poll at a time, no older
// record over a newer one, a page behind another page, and a switch of user.
#include "live_fixture.h"

#include <QDir>
#include <QLineEdit>

using namespace livetest;
using qvtest::LiveServer;

// Several tests here control the order of replies with the same steps. holdStates makes the
// simulator keep back replies to state requests, a rising count("state") shows that a poll has
// left, and releaseHeld() lets the kept replies go and returns how many there were. openPolls()
// reaching 0 then tells that the page has dealt with them, so what is checked afterwards is the
// effect of the late reply.
class LiveProtocolTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void timeShare_data();
    void timeShare();
    void unknownPhaseShowsQuestionAndTapSendsNothing();
    void replyAfterCloseIsDropped();
    void sessionGoneBringsStartScreen_data();
    void sessionGoneBringsStartScreen();
    void replyWithoutIdIsNoSession_data();
    void replyWithoutIdIsNoSession();
    void pollWithoutConnection();
    void heldPollKeepsNextTickFromSending();
    void slowPollCannotUndoReveal();
    void lateRecordOfOldSessionIsNotShown();
    void pageBehindAnotherPageDoesNotPoll();
    void userSwitchDropsSession();
};

// The share is the time left divided by the question's length, held between 0 and 1. The record's
// left_ms counts from its arrival, so the elapsed time is taken off first: (8000 - 3000) / 10000
// gives 0.5, and (8000 - 6000) / 10000 gives 0.2, which is already urgent.
void LiveProtocolTest::timeShare_data()
{
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<double>("share");
    QTest::addColumn<bool>("urgent");
    const QJsonObject q { { "phase", "question" }, { "secs", 10 }, { "left_ms", 8000 } };
    QTest::newRow("running") << q << qint64(3000) << 0.5 << false;
    QTest::newRow("urgent") << q << qint64(6000) << 0.2 << true;
    // 8000 - 9000 is below zero and is held at 0.0.
    QTest::newRow("more time passed than left") << q << qint64(9000) << 0.0 << true;
    QJsonObject noLeft = q;
    noLeft.remove("left_ms");
    // A missing left_ms reads as no time left, so the bar is empty and urgent instead of full.
    QTest::newRow("no left_ms") << noLeft << qint64(0) << 0.0 << true;
    QJsonObject noSecs = q;
    // With a length of 0 there is nothing to divide by: the share must be 0.0 although left_ms
    // still says 8000.
    noSecs.insert("secs", 0);
    QTest::newRow("secs 0") << noSecs << qint64(0) << 0.0 << true;
    QJsonObject textual { { "phase", "question" }, { "secs", "10" }, { "left_ms", "12000" } };
    // Numbers sent as text are read like numbers, and 12000 / 10000 = 1.2 is held at 1.0.
    QTest::newRow("numeric texts, more left than secs") << textual << qint64(0) << 1.0 << false;
    // Outside times: no overflow once a millisecond passes, the bar ends at empty or full.
    for (const QJsonValue &lowest : { QJsonValue(-9223372036854775808.0), QJsonValue("-9223372036854775808") }) {
        QJsonObject r = q;
        r.insert("left_ms", lowest);
        QTest::addRow("lowest left_ms as %s", lowest.isString() ? "text" : "number") << r << qint64(1) << 0.0 << true;
    }
    QJsonObject beyond = q;
    // 1e300 does not fit a 64-bit integer, so it has to be limited before it is converted. It
    // counts as plenty of time: full and not urgent.
    beyond.insert("left_ms", 1e300);
    QTest::newRow("left_ms beyond a JSON number") << beyond << qint64(1) << 1.0 << false;
    // The same 8000 ms are left, but outside a running question they do not count, and an empty
    // bar is not urgent here.
    QJsonObject reveal = q;
    reveal.insert("phase", "reveal");
    QTest::newRow("reveal") << reveal << qint64(0) << 0.0 << false;
}

void LiveProtocolTest::timeShare()
{
    QFETCH(QJsonObject, record);
    QFETCH(qint64, elapsed);
    QFETCH(double, share);
    QFETCH(bool, urgent);
    LiveEnv env;
    LiveWindow<LiveClassPage> w;
    LiveClassPageState *s = w.page->state();
    s->applyState(record);
    // The clock moves after the record was applied; moved before, the time would not count as
    // passed since its arrival.
    env.monoMs += elapsed;
    // Shares such as 0.2 have no exact binary form, and an absolute tolerance also works for the
    // rows that expect 0.0.
    QVERIFY(qAbs(s->barShare() - share) < 1e-9);
    QCOMPARE(s->barUrgent(), urgent);
    QVERIFY(s->timeFraction() >= 0 && s->timeFraction() <= 1);
}

// A phase the page does not know falls back to the question view, so the player still sees
// something sensible. Answering is tied to the known question phase, so neither a tap nor a direct
// call to answer() may send or even note a choice.
void LiveProtocolTest::unknownPhaseShowsQuestionAndTapSendsNothing()
{
    LiveEnv env;
    LiveWindow<LiveClassPage> w;
    const qint64 session = env.sim->hostSession();
    joinLobby(env, w, session);
    // Otherwise the next poll would replace the altered record with the simulator's real one.
    w.page->state()->stopPolling();
    QJsonObject record = env.sim->record(session, 7);
    record.insert("phase", "warmup");
    record.insert("question", QJsonObject { { "prompt", "das Haus" }, { "options", QJsonArray { "a", "b", "c", "d" } } });
    w.page->state()->applyState(record);
    QCOMPARE(w.page->view(), QStringLiteral("question"));
    QCOMPARE(w.page->tiles().size(), 4);
    for (LiveOptionTile *tile : w.page->tiles())
        QVERIFY(!tile->isTappable());
    w.page->state()->answer(1);
    qvtest::tap(w.page->tiles().at(1));
    QCOMPARE(env.count("answer"), 0);
    QVERIFY(!w.page->state()->chosenOption());
}

// The page is destroyed while its poll is open. The window stays alive, so the reply is delivered
// into a running application and must find neither a dangling page nor one that polls again.
void LiveProtocolTest::replyAfterCloseIsDropped()
{
    LiveEnv env;
    auto w = std::make_unique<LiveWindow<LiveClassPage>>();
    const qint64 session = env.sim->hostSession();
    joinLobby(env, *w, session);
    env.sim->holdStates = true;
    const int before = env.count("state");
    QTRY_VERIFY(env.count("state") > before);
    QPointer<LiveClassPage> page = w->page;
    w->stack->closePage(page);
    QTRY_VERIFY(!page);
    // Counted after the page is gone, so polls that left before the closing are included and any
    // later one would raise the number.
    const int sent = env.count("state");
    QVERIFY(env.server().releaseHeld() >= 1);
    // The answer lands on nothing, and no further request leaves.
    QVERIFY(env.server().waitDelivered());
    QCOMPARE(env.count("state"), sent);
}

void LiveProtocolTest::sessionGoneBringsStartScreen_data()
{
    QTest::addColumn<bool>("host");
    QTest::addColumn<QString>("code");
    QTest::newRow("host lobby, not_found") << true << "not_found";
    QTest::newRow("player, not_joined") << false << "not_joined";
    QTest::newRow("player, not_found") << false << "not_found";
}

void LiveProtocolTest::sessionGoneBringsStartScreen()
{
    QFETCH(bool, host);
    QFETCH(QString, code);
    LiveEnv env;
    std::unique_ptr<LiveWindow<LiveHostPage>> hw;
    std::unique_ptr<LiveWindow<LiveClassPage>> pw;
    // Both pages' states are driven through the common base, so the checks below hold for host and
    // player alike. Only one of the two windows is built per row, and it owns the page behind this
    // pointer for the rest of the test.
    LivePollState *state;
    if (host) {
        hw = std::make_unique<LiveWindow<LiveHostPage>>();
        createLobby(*hw);
        state = hw->page->state();
    } else {
        pw = std::make_unique<LiveWindow<LiveClassPage>>();
        joinLobby(env, *pw, env.sim->hostSession());
        state = pw->page->state();
    }
    // The page is idle apart from its polls, so the next poll takes this reply. No tap or call is
    // needed to make the session vanish.
    env.server().enqueue("live", Reply::json(QJsonObject { { "success", false }, { "message", "gone" }, { "code", code } }, 404));
    QTRY_VERIFY(!state->sessionId());
    QCOMPARE(host ? hw->page->view() : pw->page->view(), host ? QStringLiteral("create") : QStringLiteral("join"));
    QVERIFY(state->ended());
    QVERIFY(!state->polling());
    // The end of a session is told by the start screen, not by an error toast.
    QVERIFY(env.errors.isEmpty());
    // Nothing is polled until a new session starts.
    const int sent = env.count("state");
    // Once ended, the state has to refuse both a single poll and a restart of polling. Processing
    // events gives a request that was wrongly queued the chance to leave before the count is
    // compared.
    state->pollOnce();
    state->startPolling();
    QCoreApplication::processEvents();
    QCOMPARE(env.count("state"), sent);
    if (host) {
        tapWhenShown(hw->page, "liveCreateButton");
        QTRY_COMPARE(hw->page->view(), QStringLiteral("lobby"));
    } else {
        joinLobby(env, *pw, env.sim->hostSession());
    }
    // A new session clears the ended mark, and polling resumes; a mark left standing would freeze
    // the new lobby.
    QVERIFY(!state->ended());
    QVERIFY(env.count("state") > sent);
}

// An id counts from 1 upwards: 0 stands for a missing one, and a negative one is treated the same
// way.
void LiveProtocolTest::replyWithoutIdIsNoSession_data()
{
    QTest::addColumn<QString>("sub");
    QTest::addColumn<qint64>("id");
    QTest::newRow("create, no id") << "create" << qint64(0);
    QTest::newRow("create, negative id") << "create" << qint64(-3);
    QTest::newRow("join, no id") << "join" << qint64(0);
    QTest::newRow("active, no id") << "active" << qint64(0);
}

void LiveProtocolTest::replyWithoutIdIsNoSession()
{
    QFETCH(QString, sub);
    QFETCH(qint64, id);
    LiveEnv env;
    if (sub == QLatin1String("join")) {
        LiveWindow<LiveClassPage> w;
        env.sim->nextReplyId = id;
        w.page->codeField()->setText(env.sim->session(env.sim->hostSession())->code);
        tapWhenShown(w.page, "liveJoinButton");
        // The server reported success but gave no usable session, so the player gets a toast,
        // stays on the join form, and no poll is sent for a session that does not exist.
        QTRY_COMPARE(env.errors.size(), 1);
        QCOMPARE(w.page->view(), QStringLiteral("join"));
        QVERIFY(!w.page->state()->sessionId());
        QCOMPARE(env.count("state"), 0);
        return;
    }
    // Queued before the host page is built, so that it is in place for the first request the page
    // makes. A null id is the normal reply when no session is running, hence no toast for this
    // row.
    if (sub == QLatin1String("active"))
        env.server().enqueue("live", Reply::ok(QJsonObject { { "id", QJsonValue() } }));
    LiveWindow<LiveHostPage> w;
    QTRY_COMPARE(w.page->view(), QStringLiteral("create"));
    if (sub == QLatin1String("create")) {
        env.sim->nextReplyId = id;
        tapWhenShown(w.page, "liveCreateButton");
        QTRY_COMPARE(env.errors.size(), 1);
        // The busy state has to end after the unusable reply as well, or the create form would
        // stay blocked.
        QTRY_VERIFY(!w.page->state()->busy());
        QCOMPARE(w.page->view(), QStringLiteral("create"));
    } else {
        QVERIFY(env.errors.isEmpty());
    }
    QVERIFY(!w.page->state()->sessionId());
    QCOMPARE(env.count("state"), 0);
}

// Losing the connection must not stop the question: polls go on in silence, and the bar is worked
// out from the last record and the clock.
void LiveProtocolTest::pollWithoutConnection()
{
    LiveEnv env;
    LiveWindow<LiveClassPage> w;
    const qint64 session = env.sim->hostSession(3, 10);
    joinLobby(env, w, session);
    env.sim->start(session);
    QTRY_COMPARE(w.page->state()->phase(), QStringLiteral("question"));
    QTRY_VERIFY(w.page->state()->barShare() > 0.99);
    env.sim->dropStates = true;
    // Once a poll has met the dropped server, no answer of before can still come in.
    const int before = env.count("state");
    QTRY_VERIFY(env.count("state") > before);
    const int sent = env.count("state");
    // Polls keep leaving and failing; the bar keeps running down from the last record.
    for (int step = 1; step <= 3; ++step) {
        // Two of the question's ten seconds pass per step, so the share falls by 0.2 each time:
        // 0.8, 0.6, then 0.4. The tolerance of 0.02 leaves room for a first record that did not
        // show a completely full bar.
        env.monoMs += 2000;
        QTRY_VERIFY(env.count("state") > sent + step);
        QVERIFY(qAbs(w.page->state()->barShare() - (1.0 - 0.2 * step)) < 0.02);
        // The widget takes over the share with its own update, so it is waited for, while the
        // state's value is right at once.
        QTRY_VERIFY(qAbs(w.page->timeBar()->share() - w.page->state()->barShare()) < 1e-9);
    }
    QCOMPARE(w.page->state()->phase(), QStringLiteral("question"));
    // Live records must stay out of the reply cache: an old one served while offline would look
    // like the current state of the quiz.
    QVERIFY(!ApiClient::isCacheableAction(QStringLiteral("live")));
    const QStringList cached = QDir(ApiClient::instance().cacheDir()).entryList(QDir::Files);
    QVERIFY2(cached.isEmpty(), qPrintable(cached.join(',')));
    QVERIFY(env.errors.isEmpty());
}

// There is at most one open poll. A reply slower than the interval would otherwise let requests
// pile up, and their answers could arrive in any order.
void LiveProtocolTest::heldPollKeepsNextTickFromSending()
{
    LiveEnv env;
    LiveWindow<LiveClassPage> w;
    joinLobby(env, w, env.sim->hostSession());
    env.sim->holdStates = true;
    const int before = env.count("state");
    QTRY_COMPARE(env.count("state"), before + 1);
    QVERIFY(w.page->state()->pollInFlight());
    // Ticks come and go while that reply is held: none sends.
    QVERIFY(w.page->state()->polling());
    // The ticks are made by hand here, so the test does not depend on the timer firing while the
    // reply is held.
    w.page->state()->pollOnce();
    w.page->state()->pollOnce();
    QCOMPARE(w.page->state()->openPolls(), 1);
    QCOMPARE(env.count("state"), before + 1);
    env.sim->holdStates = false;
    // Exactly one held reply confirms from the server's side that no second poll left. Once it is
    // delivered, polling must go on by itself.
    QCOMPARE(env.server().releaseHeld(), 1);
    QTRY_VERIFY(env.count("state") > before + 1);
}

// The reveal reaches the host's page through the reply to its own button while an older poll is
// still out. If records were taken purely in order of arrival, that poll would bring the question
// back.
void LiveProtocolTest::slowPollCannotUndoReveal()
{
    LiveEnv env;
    LiveWindow<LiveHostPage> w;
    createLobby(w);
    LiveServer::Session *s = env.sim->appHostedSession();
    env.sim->addPlayer(s->id, "Ali");
    // The page learns of the new player through a poll, so the button has to be awaited until it
    // is enabled.
    QTRY_VERIFY(named(w.page, "liveStartButton") && named(w.page, "liveStartButton")->isEnabled());
    tapWhenShown(w.page, "liveStartButton");
    QTRY_COMPARE(w.page->state()->phase(), QStringLiteral("question"));
    // A poll leaves and its reply (still the question) is held back.
    env.sim->holdStates = true;
    const int before = env.count("state");
    QTRY_COMPARE(env.count("state"), before + 1);
    tapWhenShown(w.page, "liveRevealButton");
    QTRY_COMPARE(w.page->state()->phase(), QStringLiteral("reveal"));
    // The held answer was produced while the question still ran.
    env.sim->holdStates = false;
    QCOMPARE(env.server().releaseHeld(), 1);
    // From here on the old record has been handled, so the phase below is what is left after it,
    // not before it.
    QTRY_COMPARE(w.page->state()->openPolls(), 0);
    QCOMPARE(w.page->state()->phase(), QStringLiteral("reveal"));
    // The reveal is a phase within the question view, so the view's name does not change.
    QCOMPARE(w.page->view(), QStringLiteral("question"));
    QVERIFY(named(w.page, "liveNextButton"));
}

// The final board still polls, so leaving it for a new session can leave a poll of the old session
// open. Its record must be dropped because its session is no longer the page's.
void LiveProtocolTest::lateRecordOfOldSessionIsNotShown()
{
    LiveEnv env;
    LiveWindow<LiveHostPage> w;
    createLobby(w);
    const qint64 first = env.sim->appHostedSession()->id;
    env.sim->end(first);
    QTRY_COMPARE(w.page->view(), QStringLiteral("done"));
    env.sim->holdStates = true;
    const int before = env.count("state");
    QTRY_COMPARE(env.count("state"), before + 1);
    tapWhenShown(w.page, "liveNewButton");
    QCOMPARE(w.page->view(), QStringLiteral("create"));
    // Holding stops before the new session is created so that its own replies get through; the
    // reply already kept back stays with the server until releaseHeld().
    env.sim->holdStates = false;
    tapWhenShown(w.page, "liveCreateButton");
    QTRY_COMPARE(w.page->view(), QStringLiteral("lobby"));
    QVERIFY(w.page->state()->sessionId() != first);
    // Only the old session's poll is still out; its final board arrives last, when it is not
    // this page's session any more.
    w.page->state()->stopPolling();
    QTRY_COMPARE(w.page->state()->openPolls(), 1);
    QCOMPARE(env.server().releaseHeld(), 1);
    QTRY_COMPARE(w.page->state()->openPolls(), 0);
    QCOMPARE(w.page->view(), QStringLiteral("lobby"));
    QCOMPARE(w.page->state()->phase(), QStringLiteral("lobby"));
}

void LiveProtocolTest::pageBehindAnotherPageDoesNotPoll()
{
    LiveEnv env;
    LiveWindow<LiveClassPage> w;
    joinLobby(env, w, env.sim->hostSession());
    auto *cover = new QWidget;
    w.stack->push(cover);
    QTRY_VERIFY(!w.page->state()->polling());
    QVERIFY(!w.page->state()->countdownRunning());
    QTRY_COMPARE(w.page->state()->openPolls(), 0);
    const int sent = env.count("state");
    // A tick by hand must not get round the pause: a covered page sends nothing even if its
    // countdown is triggered.
    w.page->state()->countdownTick();
    QCOMPARE(w.page->state()->openPolls(), 0);
    w.stack->closePage(cover);
    // Checked without waiting, as closing the cover has to resume polling within the same call.
    QVERIFY(w.page->state()->polling());
    // The first poll leaves at once, not a whole interval later.
    QCOMPARE(w.page->state()->openPolls(), 1);
    QTRY_VERIFY(env.count("state") > sent);
}

// A session belongs to the user who joined it. After the switch the page returns to the join form,
// and the open poll's reply must not bring the earlier user's session back.
void LiveProtocolTest::userSwitchDropsSession()
{
    LiveEnv env;
    LiveWindow<LiveClassPage> w;
    joinLobby(env, w, env.sim->hostSession());
    env.sim->holdStates = true;
    const int before = env.count("state");
    QTRY_COMPARE(env.count("state"), before + 1);
    AppState::instance().setUserAndNotify(QJsonObject { { "id", 8 }, { "name", "Reza" } });
    QTRY_COMPARE(w.page->view(), QStringLiteral("join"));
    QVERIFY(!w.page->state()->sessionId());
    QVERIFY(!w.page->state()->polling());
    // The earlier user's reply lands on nothing.
    QCOMPARE(env.server().releaseHeld(), 1);
    QTRY_COMPARE(w.page->state()->openPolls(), 0);
    QCOMPARE(w.page->view(), QStringLiteral("join"));
    // The count is unchanged since the held poll, so nothing was asked in the new user's name for
    // the old session.
    QCOMPARE(env.count("state"), before + 1);
}

QV_TEST(LiveProtocolTest)
#include "live_protocol_test.moc"
