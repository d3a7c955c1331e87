// The play hub against the fake server: the guest's and the signed-in load, the turn lists with
// their show-all button and the nudge, the rooms with their join, the record card, the level
// choice, the lifecycle and the refresh that never overlaps itself.
#include "play_fixture.h"

#include "duels/play_hub_parts.h"
#include "support/qv_test.h"
#include "support/widget_steps.h"
#include "ui/kit/app_button.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>

using namespace playtest;

// Slots that open the hub script the fake server first, because openHub() already runs a load, and
// then compare three things: the server's request log, the hub's state and the widgets found by
// name. Work that stays pending, such as a join or a search, is started detached, and QTRY checks
// turn the event loop until its effect shows. To look at a state in the middle of a request, a
// test holds the answer back and releases it later. recordCard() is the exception and builds its
// card without a hub.
class PlayHubTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void guestGetsEmptyListsAndNoRequest();
    void fiveRequestsInOrder();
    // Qt Test runs a slot once per row of the slot with the same name plus _data, so the two names
    // must change together.
    void theirTurnList_data();
    void theirTurnList();
    void longTurnListsAPageAtATime_data();
    void longTurnListsAPageAtATime();
    void nudgeOffered_data();
    void nudgeOffered();
    void roomsByLevelThenId();
    void joiningDimsEveryRoomAndFailureRemovesIt();
    void findOpponentKeepsFlagWhileMatchShown();
    void recordCard_data();
    void recordCard();
    void weekGoalFromMeta_data();
    void weekGoalFromMeta();
    void oneAllowedLevelOpensNothing();
    void pausedStopsResumedLoads();
    void tickDuringLoadSendsNothing();
    void olderAnswerDoesNotReplaceNewer();
    void refreshRebuildsOnlyWhatChanged();
};

void PlayHubTest::guestGetsEmptyListsAndNoRequest()
{
    PlayFixture f(false);
    QVERIFY(f.started);
    PlayHubPage *hub = f.openHub();
    // A present but empty list means loaded with nothing in it. The next check dereferences the
    // optional, so this one has to come first.
    QVERIFY(hub->state()->activeMatches.has_value());
    QVERIFY(hub->state()->activeMatches->isEmpty());
    QVERIFY(!hub->state()->loadError);
    QCOMPARE(f.server.count("active_matches"), 0);
    QCOMPARE(f.server.count("open_matches"), 0);
    // The start card and the tiles still show; finding asks to sign in instead of posting.
    QCOMPARE(f.all("playStartCard").size(), 1);
    QCOMPARE(f.all("hubFriendsTile").size(), 1);
    startDetached(hub->state()->findOpponent());
    QTRY_VERIFY(!ModalOverlay::openOn(&f.window).isEmpty());
    // Counted only after the overlay has opened: by then findOpponent() has run far enough for a
    // zero to mean something.
    QCOMPARE(f.server.count("match_find"), 0);
}

void PlayHubTest::fiveRequestsInOrder()
{
    PlayFixture f;
    f.openHub();
    QStringList actions;
    // Other requests in the log are skipped, but a repeated, absent or reordered one of these five
    // still fails the comparison.
    for (const auto &r : f.server.requests())
        if (QStringList {"active_matches", "open_matches", "duo", "online_count", "history"}.contains(r.action))
            actions << r.action;
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(actions, (QStringList {"active_matches", "open_matches", "duo", "online_count", "history"}));
    QCOMPARE(f.server.last("duo").queryValue("action"), QString("list"));
    QCOMPARE(f.hub->state()->onlineCount, std::optional<qint64>(12));
}

void PlayHubTest::theirTurnList_data()
{
    QTest::addColumn<int>("theirs");
    QTest::addColumn<bool>("dropYourTurnKey");
    QTest::addColumn<int>("rowsShown");
    QTest::addColumn<QString>("button");
    // An empty button text means that no button is expected.
    QTest::newRow("three: no button") << 3 << false << 3 << QString();
    QTest::newRow("four: three and show all") << 4 << false << 3 << QString("Show all (4)");
    // Without the key a match must still be listed somewhere, and it goes to the other side's list
    // instead of looking playable.
    QTest::newRow("missing your_turn counts as theirs") << 4 << true << 3 << QString("Show all (4)");
}

void PlayHubTest::theirTurnList()
{
    QFETCH(int, theirs);
    QFETCH(bool, dropYourTurnKey);
    QFETCH(int, rowsShown);
    QFETCH(QString, button);
    PlayFixture f;
    // One match of the learner's own goes along, so the test also sees the split: with four of
    // theirs the answer holds five matches, one in the first section and four in the second.
    QJsonArray list {match(1, true)};
    for (int i = 0; i < theirs; ++i) {
        QJsonObject m = match(10 + i, false);
        if (dropYourTurnKey)
            m.remove("your_turn");
        list.append(m);
    }
    f.server.on("active_matches", Reply::ok(list));
    PlayHubPage *hub = f.openHub();
    QCOMPARE(hub->state()->theirTurn().size(), theirs);
    QCOMPARE(f.all("hubYourTurnRow").size(), 1);
    QCOMPARE(f.all("hubTheirTurnRow").size(), rowsShown);
    const QList<AppButton *> more = f.all<AppButton>("hubShowAll");
    if (button.isEmpty()) {
        QVERIFY(more.isEmpty());
        // Three rows or fewer have nothing to unfold, so the row of data ends here.
        return;
    }
    QCOMPARE(more.size(), 1);
    QCOMPARE(more.first()->text(), button);
    qvtest::tap(more.first());
    QTRY_COMPARE(f.all("hubTheirTurnRow").size(), theirs);
    // The button is looked up again instead of using the old pointer, since the tap can rebuild
    // the section.
    QCOMPARE(f.all<AppButton>("hubShowAll").first()->text(), QString("Show less"));
}

// Hundreds of running matches: each turn section lists thirty rows and a "Show more" with the
// number left (their turn once all are asked for); a tap lists thirty more, "Show less" folds
// their turn back to three and a later "Show all" starts again at thirty.
void PlayHubTest::longTurnListsAPageAtATime_data()
{
    QTest::addColumn<int>("mine");
    QTest::addColumn<int>("theirs");
    QTest::addColumn<int>("mineRows");
    QTest::addColumn<QString>("mineMore");
    QTest::addColumn<int>("theirRows");
    QTest::addColumn<QString>("theirMore");
    QTest::newRow("thirty of each: all") << 30 << 30 << 30 << QString() << 30 << QString();
    // One page is thirty rows, so 31 matches leave 31 - 30 = 1 for the button's number.
    QTest::newRow("thirty-one of each: one left") << 31 << 31 << 30 << "Show more (1)" << 30 << "Show more (1)";
    // 70 - 30 = 40 are left once their section is unfolded, while the single match of the
    // learner's own needs no button.
    QTest::newRow("seventy of theirs: forty left") << 1 << 70 << 1 << QString() << 30 << "Show more (40)";
}

void PlayHubTest::longTurnListsAPageAtATime()
{
    QFETCH(int, mine);
    QFETCH(int, theirs);
    QFETCH(int, mineRows);
    QFETCH(QString, mineMore);
    QFETCH(int, theirRows);
    QFETCH(QString, theirMore);
    PlayFixture f;
    QJsonArray list;
    for (int i = 0; i < mine; ++i)
        list.append(match(1 + i, true));
    // Ids from 1000 on keep these matches apart from the learner's own, which count up from 1.
    for (int i = 0; i < theirs; ++i)
        list.append(match(1000 + i, false));
    f.server.on("active_matches", Reply::ok(list));
    f.openHub();
    QCOMPARE(f.all("hubYourTurnRow").size(), mineRows);
    QCOMPARE(f.all("hubTheirTurnRow").size(), 3);
    // While the section is folded to three rows only "Show all" is offered; the paging button
    // comes after it is unfolded.
    QVERIFY(f.all<AppButton>("hubTheirTurnMore").isEmpty());
    qvtest::tap(f.all<AppButton>("hubShowAll").first());
    QTRY_COMPARE(f.all("hubTheirTurnRow").size(), theirRows);
    // Returns true without tapping when no button is expected and none is there, and false on a
    // wrong number of buttons or a wrong text. Otherwise it taps and waits for the new row count,
    // so rowsAfter matters only when there is a button.
    const auto tapMore = [&f](const char *name, const QString &text, int rowsAfter, const char *rowName) {
        const QList<AppButton *> more = f.all<AppButton>(name);
        if (text.isEmpty())
            return more.isEmpty();
        if (more.size() != 1 || more.first()->text() != text)
            return false;
        qvtest::tap(more.first());
        return QTest::qWaitFor([&] { return f.all(rowName).size() == rowsAfter; });
    };
    // Two pages are sixty rows: 31 matches end at 31 rows, 70 stop at 60.
    QVERIFY(tapMore("hubYourTurnMore", mineMore, std::min(mine, 60), "hubYourTurnRow"));
    QVERIFY(tapMore("hubTheirTurnMore", theirMore, std::min(theirs, 60), "hubTheirTurnRow"));
    // The same button now folds the section; its name stays hubShowAll while its text changes.
    qvtest::tap(f.all<AppButton>("hubShowAll").first());
    QTRY_COMPARE(f.all("hubTheirTurnRow").size(), 3);
    QVERIFY(f.all<AppButton>("hubTheirTurnMore").isEmpty());
    qvtest::tap(f.all<AppButton>("hubShowAll").first());
    // The page count does not survive folding: with 70 matches this shows 30 rows again, not the
    // 60 from before.
    QTRY_COMPARE(f.all("hubTheirTurnRow").size(), theirRows);
}

void PlayHubTest::nudgeOffered_data()
{
    QTest::addColumn<qint64>("agoSecs");
    QTest::addColumn<bool>("yourTurn");
    QTest::addColumn<bool>("withOpponent");
    QTest::addColumn<bool>("nudge");
    // The limit itself counts: exactly 21600 seconds offers the nudge, and the next row with 21540
    // does not.
    QTest::newRow("6 h, their turn") << qint64(6 * 3600) << false << true << true;
    QTest::newRow("5 h 59 min") << qint64(6 * 3600 - 60) << false << true << false;
    QTest::newRow("6 h, your turn") << qint64(6 * 3600) << true << true << false;
    QTest::newRow("6 h, still waiting for an opponent") << qint64(6 * 3600) << false << false << false;
}

void PlayHubTest::nudgeOffered()
{
    QFETCH(qint64, agoSecs);
    QFETCH(bool, yourTurn);
    QFETCH(bool, withOpponent);
    QFETCH(bool, nudge);
    PlayFixture f;
    QJsonObject m = match(3, yourTurn);
    // The time is taken from the fixture's clock, so the exact six-hour edge does not depend on
    // how long the test takes.
    m.insert("updated_at", serverTimeAgo(f.clock, agoSecs));
    // A match still waiting for a player is told by its absent opponent fields.
    if (!withOpponent) {
        m.remove("opponent_id");
        m.remove("opponent_name");
    }
    f.server.on("active_matches", Reply::ok(QJsonArray {m}));
    f.server.on("match_nudge", Reply::ok());
    f.openHub();
    const QList<QWidget *> pills = f.all("matchNudge");
    QCOMPARE(pills.size(), nudge ? 1 : 0);
    if (!withOpponent)
        QVERIFY(f.all<QLabel>("matchOpponentName").first()->text() == QString("Waiting for opponent"));
    if (!nudge)
        return;
    qvtest::tap(pills.first());
    QTRY_COMPARE(f.server.count("match_nudge"), 1);
    QCOMPARE(f.server.last("match_nudge").json().value("match_id").toInt(), 3);
    QTRY_VERIFY(f.toasts().contains("Reminder sent"));
}

void PlayHubTest::roomsByLevelThenId()
{
    // The two A1 rooms come first, 3 before 9, then the B1 room 7. The input is in neither order,
    // so an unsorted result cannot pass.
    QList<QJsonObject> sorted = sortedRooms({waitingRoom(7, "B1"), waitingRoom(9, "A1"), waitingRoom(3, "A1")});
    QList<qint64> ids;
    for (const QJsonObject &r : sorted)
        ids << asInt(r.value("id"));
    QCOMPARE(ids, (QList<qint64> {3, 9, 7}));

    PlayFixture f;
    f.server.on("open_matches", Reply::ok(QJsonArray {waitingRoom(7, "B1"), waitingRoom(9, "A1"), waitingRoom(3, "A1")}));
    f.openHub();
    const QList<OpenRoomCard *> cards = f.all<OpenRoomCard>("openRoomCard");
    QCOMPARE(cards.size(), 3);
    ids.clear();
    // The order is read from the list's own cards(), not from the order in which a widget search
    // finds them.
    for (OpenRoomCard *c : f.window.findChild<OpenRoomsList *>()->cards())
        ids << c->roomId();
    QCOMPARE(ids, (QList<qint64> {3, 9, 7}));
    // Three to a row: all three cards share one line.
    QCOMPARE(cards[0]->geometry().top(), cards[2]->geometry().top());
}

void PlayHubTest::joiningDimsEveryRoomAndFailureRemovesIt()
{
    PlayFixture f;
    f.server.on("open_matches", Reply::ok(QJsonArray {waitingRoom(7, "B1"), waitingRoom(9, "A1"), waitingRoom(3, "A1")}));
    // Holding the failure back keeps the join pending while the buttons are checked.
    f.server.on("match_join", Reply::fail("Room is gone", 409).heldBack());
    PlayHubPage *hub = f.openHub();
    startDetached(hub->state()->joinRoom(9));
    QTRY_COMPARE(f.server.count("match_join"), 1);
    // Builds at once, so the cards below are the ones that show the pending join.
    hub->rebuildNow();
    for (OpenRoomCard *c : f.window.findChild<OpenRoomsList *>()->cards()) {
        QVERIFY(!c->joinButton()->isEnabled());
        // Each button is disabled, but only the room being joined shows the ellipsis.
        QCOMPARE(c->joinButton()->text() == QString("…"), c->roomId() == 9);
    }
    f.server.releaseHeld();
    QTRY_VERIFY(!hub->state()->joiningRoomId.has_value());
    // A failed join drops the room from the local list, three to two.
    QCOMPARE(hub->state()->openRooms.size(), 2);
    for (const QJsonObject &r : hub->state()->openRooms)
        QVERIFY(asInt(r.value("id")) != 9);
    QTRY_VERIFY(!f.toasts(true).isEmpty());
}

void PlayHubTest::findOpponentKeepsFlagWhileMatchShown()
{
    PlayFixture f;
    f.server.on("match_find", Reply::ok(QJsonObject {{"match_id", 12}}));
    PlayHubPage *hub = f.openHub();
    startDetached(hub->state()->findOpponent());
    QTRY_VERIFY(qobject_cast<MatchPage *>(f.top()));
    QCOMPARE(qobject_cast<MatchPage *>(f.top())->matchId(), 12);
    QCOMPARE(f.server.last("match_find").json().value("level").toString(), QString("A2"));
    // The flag stays set while the match page lies over the hub and is cleared only after that
    // page is popped.
    QVERIFY(hub->state()->finding);
    // Clears the first load from the log, so the one request counted below is the reload.
    f.server.clearLog();
    f.stack->pop();
    QTRY_VERIFY(!hub->state()->finding);
    // Back on the hub: a quiet reload.
    QTRY_COMPARE(f.server.count("active_matches"), 1);
}

void PlayHubTest::recordCard_data()
{
    QTest::addColumn<QStringList>("periods");
    QTest::addColumn<QString>("period");
    QTest::addColumn<int>("weekGoal");
    QTest::addColumn<bool>("switchShown");
    QTest::addColumn<bool>("monthTappable");
    QTest::addColumn<QString>("goalLine");
    QTest::newRow("week only: no switch") << QStringList {"week"} << "week" << 5 << false << false
                                          << "Matches this week: 3 of 5";
    // The stats have no month entry, so its segment is shown but disabled.
    QTest::newRow("week and total: month not tappable") << QStringList {"week", "total"} << "week" << 5 << true << false
                                                        << "Matches this week: 3 of 5";
    // The weekly goal times four: 5 * 4 = 20. The 3 is 2 wins, 0 draws and 1 loss.
    QTest::newRow("month goal is four weeks") << QStringList {"week", "month", "total"} << "month" << 5 << true << true
                                              << "Matches this month: 3 of 20";
    // 2 wins in 3 matches are 66.7 percent, rounded to 67.
    QTest::newRow("total with goal 0 keeps the win rate") << QStringList {"week", "total"} << "total" << 0 << true << false
                                                          << "Total matches: 3 · win rate 67%";
    QTest::newRow("week with goal 0: no goal line") << QStringList {"week"} << "week" << 0 << false << false << QString();
}

void PlayHubTest::recordCard()
{
    QFETCH(QStringList, periods);
    QFETCH(QString, period);
    QFETCH(int, weekGoal);
    QFETCH(bool, switchShown);
    QFETCH(bool, monthTappable);
    QFETCH(QString, goalLine);
    socialtest::SocialFixture f;
    MatchStats stats;
    for (const QString &p : periods)
        stats.insert(p, {{"win", 2}, {"draw", 0}, {"loss", 1}});
    QStringList picked;
    // The callback holds picked by reference, so picked is declared before the card and outlives
    // it.
    MatchRecordCard card(stats, period, [&](const QString &p) { picked << p; }, weekGoal);
    // With a single period there is no switch and segment() returns null, hence the branch before
    // the segments are used.
    QCOMPARE(card.segment("week") != nullptr, switchShown);
    if (switchShown) {
        QCOMPARE(card.segment("month")->isEnabled(), monthTappable);
        QVERIFY(card.segment("total")->isEnabled());
        card.segment("total")->click();
        // The pick is reported even when "total" is already the card's period, as in the fourth
        // row.
        QCOMPARE(picked, QStringList {"total"});
    }
    // Checked after the click on "total" and still the line of the period passed in: the card
    // reports a pick but does not switch itself, that is left to its owner.
    QCOMPARE(card.goalText(), goalLine);
}

void PlayHubTest::weekGoalFromMeta_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("goal");
    QTest::newRow("absent") << QString() << 5;
    QTest::newRow("a number") << "3" << 3;
    // Unreadable text falls back to the default of 5, while the zero in the next row is a valid
    // goal and is kept.
    QTest::newRow("not a number") << "lots" << 5;
    QTest::newRow("zero") << "0" << 0;
}

void PlayHubTest::weekGoalFromMeta()
{
    QFETCH(QString, stored);
    QFETCH(int, goal);
    PlayFixture f;
    // An absent value is passed as nullopt, not as an empty string. It is set before the hub
    // opens, because the record card depends on it.
    setMeta("match_week_goal", stored.isEmpty() ? std::nullopt : std::optional<QString>(stored));
    QCOMPARE(matchWeekGoal(), goal);
    // Nothing played and no goal: no record card.
    f.openHub();
    QCOMPARE(f.all("matchRecordCard").size(), goal > 0 ? 1 : 0);
}

void PlayHubTest::oneAllowedLevelOpensNothing()
{
    PlayFixture f;
    AppState::instance().applyLangLevels(QJsonObject {{"de", QJsonArray {"A2"}}});
    PlayHubPage *hub = f.openHub();
    startDetached(hub->state()->pickLevel());
    // Gives a sheet the chance to open, so that finding none below is a real result.
    QCoreApplication::processEvents();
    QVERIFY(ModalOverlay::openOn(&f.window).isEmpty());
    QCOMPARE(hub->state()->level, QString("A2"));

    // The counterpart: with three levels the same call does open a sheet.
    AppState::instance().applyLangLevels(QJsonObject {{"de", QJsonArray {"A1", "A2", "B1"}}});
    startDetached(hub->state()->pickLevel());
    QTRY_VERIFY(!ModalOverlay::openOn(&f.window).isEmpty());
}

void PlayHubTest::pausedStopsResumedLoads()
{
    PlayFixture f;
    PlayHubPage *hub = f.openHub();
    QVERIFY(hub->state()->isRefreshing());
    AppLifecycle::instance().setState(AppLifecycle::State::paused);
    QVERIFY(!hub->state()->isRefreshing());
    f.server.clearLog();
    AppLifecycle::instance().setState(AppLifecycle::State::resumed);
    QVERIFY(hub->state()->isRefreshing());
    // The history request is the last of a load, so its arrival shows that resuming ran the load
    // to its end.
    QTRY_COMPARE(f.server.count("history"), 1);
}

void PlayHubTest::tickDuringLoadSendsNothing()
{
    PlayFixture f;
    PlayHubPage *hub = f.openHub();
    f.server.clearLog();
    // Held back, this answer keeps the load running while the further ticks arrive.
    f.server.enqueue("active_matches", Reply::ok(QJsonArray {}).heldBack());
    hub->state()->tick();
    QTRY_COMPARE(f.server.count("active_matches"), 1);
    QVERIFY(hub->state()->isLoading());
    hub->state()->tick();
    hub->state()->tick();
    f.server.releaseHeld();
    QTRY_VERIFY(!hub->state()->isLoading());
    // The two ticks were dropped, not queued: even after the release no second request follows.
    QCOMPARE(f.server.count("active_matches"), 1);
}

void PlayHubTest::olderAnswerDoesNotReplaceNewer()
{
    PlayFixture f;
    PlayHubPage *hub = f.openHub();
    // The older load still sees a match that the newer one no longer lists.
    f.server.enqueue("active_matches", Reply::ok(QJsonArray {match(1, true), match(2, false)}).heldBack());
    // Unlike tick(), load(true) starts although another load is running, which is how two come to
    // overlap.
    startDetached(hub->state()->load(true));
    // One request from opening the hub and one from the older load, which now waits for its held
    // answer.
    QTRY_COMPARE(f.server.count("active_matches"), 2);
    f.server.on("active_matches", Reply::ok(QJsonArray {match(2, false)}));
    startDetached(hub->state()->load(true));
    QTRY_VERIFY(hub->state()->activeMatches->size() == 1 && !f.server.requests("history").isEmpty());
    // Opening the hub and the newer load make two; the older load has not got this far.
    QTRY_COMPARE(f.server.count("history"), 2);
    f.server.releaseHeld();
    // Once released, the older load still goes through its remaining requests, which makes the
    // third. Waiting for it ensures that its late answer has been handled before the final check.
    QTRY_COMPARE(f.server.count("history"), 3);
    QTRY_VERIFY(!hub->state()->isLoading());
    // The older answer had two matches; a size of 2 here would mean that it had overwritten the
    // newer list.
    QCOMPARE(hub->state()->activeMatches->size(), 1);
}

void PlayHubTest::refreshRebuildsOnlyWhatChanged()
{
    PlayFixture f;
    QJsonObject waiting = match(2, false);
    // One minute short of six hours, so the nudge is not offered yet.
    waiting.insert("updated_at", serverTimeAgo(f.clock, 6 * 3600 - 60));
    f.server.on("active_matches", Reply::ok(QJsonArray {match(1, true), waiting, match(3, false)}));
    f.server.on("open_matches", Reply::ok(QJsonArray {waitingRoom(7, "A2")}));
    PlayHubPage *hub = f.openHub();
    // One quiet refresh, done when its last request was answered and its answer applied.
    const auto refresh = [&](int historyCalls) {
        hub->state()->tick();
        // The count is exact and includes the load from opening the hub, so the calls below pass
        // 2, 3 and 4 in turn.
        const bool done = QTest::qWaitFor([&] { return f.server.count("history") == historyCalls && !hub->state()->isLoading(); }, 5000);
        // Lets a rebuild that is still queued run before the caller compares build counts and
        // widgets.
        QCoreApplication::processEvents();
        return done;
    };
    const int builds = hub->buildCount();
    // QPointer turns null when its widget is deleted, so a new row at the same address cannot be
    // taken for the old one.
    QPointer<QWidget> mine = f.all("hubYourTurnRow").value(0);
    QPointer<QWidget> theirs = f.all("hubTheirTurnRow").value(0);
    QPointer<QWidget> rooms = f.all("openRoomsList").value(0);
    QVERIFY(mine && theirs && rooms);

    // The same answer again: nothing is built.
    QVERIFY(refresh(2));
    QCOMPARE(hub->buildCount(), builds);

    // One match changed: its row is new, the others are the ones shown before.
    QJsonObject moved = match(1, true);
    moved.insert("my_score", 5);
    f.server.on("active_matches", Reply::ok(QJsonArray {moved, waiting, match(3, false)}));
    QVERIFY(refresh(3));
    QCOMPARE(hub->buildCount(), builds + 1);
    QCOMPARE(f.all("hubYourTurnRow").size(), 1);
    QVERIFY(f.all("hubYourTurnRow").first() != mine.data());
    QCOMPARE(f.all("hubTheirTurnRow").size(), 2);
    // An unchanged row must be the same widget as before, not an equal copy.
    QVERIFY(f.all("hubTheirTurnRow").contains(theirs.data()));
    QCOMPARE(f.all("openRoomsList"), QList<QWidget *> {rooms.data()});

    // The same answer two minutes later: the waiting match is stale now and offers the nudge.
    QCOMPARE(f.all("matchNudge").size(), 0);
    // 21540 + 120 = 21660 seconds, past the limit of 21600. The server's answer stays the same, so
    // comparing answers alone would miss this change.
    f.clock.advanceSecs(120);
    QVERIFY(refresh(4));
    QCOMPARE(hub->buildCount(), builds + 2);
    QCOMPARE(f.all("matchNudge").size(), 1);
}

// The class with Q_OBJECT lives in a source file, so the moc output has to be included after it.
QV_TEST(PlayHubTest)
#include "play_hub_test.moc"
