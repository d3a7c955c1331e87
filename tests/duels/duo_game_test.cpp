// The Duo game: the record's reading rules, the screen's moves against the fake server (busy,
// failures, the clue number), the clocks, the cues, the cached board, the end card, the chat and
// the report.
#include "core/whole_number.h"
#include "duo_fixture.h"

#include "duels/duo_game_parts.h"
#include "duels/duo_report_sheet.h"
#include "duels/duo_rules.h"
#include "support/qv_test.h"
#include "support/widget_steps.h"
#include "ui/kit/app_button.h"
#include "ui/kit/kit_style.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

using namespace duotest;

// These tests call the duel rules as plain functions on records and numbers, with no page and no
// server. A slot with a matching _data slot runs once per row, so a new edge case only needs a new
// row.
class DuoRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after each test row, even one that failed, so a row that switched the
    // language to "fa" cannot change the texts the next row sees.
    void cleanup() { setUiLanguageCode("en"); }
    void clocks_data();
    void clocks();
    void countdownColour();
    void clueNumber_data();
    void clueNumber();
    void tapRule_data();
    void tapRule();
    void wordSize_data();
    void wordSize();
    void review();
    void chatBadge_data();
    void chatBadge();
    void ownMessage_data();
    void ownMessage();
    void reportSendable_data();
    void reportSendable();
};

// Each test builds its own DuoFixture, scripts the server's answers by action name with on(),
// opens the page and then looks at three things: the widgets found by object name, the page state
// behind st() and the requests counted by the fake server. Answers marked heldBack() wait for
// releaseHeld(), which is how the tests fix the order of overlapping requests.
class DuoGameTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cuesOnlyAgainstAnEarlierLiveState();
    void cachedStateIsShownWithoutClocksOrCues();
    void lateCachedReplyKeepsTheLiveBoard();
    void busyBlocksMovesAndPoll();
    void slowReadsRunOneAtATimeAndNeverGoBack();
    void failedMoveClearsBusyAndReadsAgain();
    void clueIsSentClamped();
    void countdownShownAndStopsAtZero_data();
    void countdownShownAndStopsAtZero();
    void clocksStayInRange_data();
    void clocksStayInRange();
    void foundWordTakesTheFindersColour_data();
    void foundWordTakesTheFindersColour();
    void endCard_data();
    void endCard();
    void reviewGroupsAndChips();
    void chatBadgeAndOwnMessages();
    void chatSendsWhileBusy();
    void report_data();
    void report();
    void timersStopAndLateRepliesAreDropped();
    void replyAfterUserSwitchIsDropped();
    void waitingGameOffersTheShareLink();
    void malformedRecordStillBuilds();
    void pollRebuildsOnlyWhatChanged_data();
    void pollRebuildsOnlyWhatChanged();
    void changesOfLookRunAcrossPolls();
    void cellPictureFollowsItsMarks_data();
    void cellPictureFollowsItsMarks();
};

// ---------------------------------------------------------------- rules

void DuoRulesTest::clocks_data()
{
    QTest::addColumn<QString>("ui");
    QTest::addColumn<bool>("countdown");
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("expected");
    // The running clock shows hours only when there are some: 3725 is 1 * 3600 + 2 * 60 + 5, so
    // 1:02:05 with the hour unpadded, while 59 stays in the two-part form as 00:59.
    QTest::newRow("hour en") << "en" << false << qint64(3725) << "1:02:05";
    QTest::newRow("59 en") << "en" << false << qint64(59) << "00:59";
    QTest::newRow("65 en") << "en" << false << qint64(65) << "01:05";
    QTest::newRow("hour fa") << "fa" << false << qint64(3725) << "۱:۰۲:۰۵";
    QTest::newRow("59 fa") << "fa" << false << qint64(59) << "۰۰:۵۹";
    QTest::newRow("65 fa") << "fa" << false << qint64(65) << "۰۱:۰۵";
    QTest::newRow("countdown 0") << "en" << true << qint64(0) << "00:00";
    // The countdown has no hour part, its minutes just grow: 6005 is 100 * 60 + 5 and gives
    // 100:05.
    QTest::newRow("countdown uncapped minutes") << "en" << true << qint64(6005) << "100:05";
    QTest::newRow("countdown fa") << "fa" << true << qint64(305) << "۰۵:۰۵";
}

void DuoRulesTest::clocks()
{
    QFETCH(QString, ui);
    QFETCH(bool, countdown);
    QFETCH(qint64, seconds);
    QFETCH(QString, expected);
    setUiLanguageCode(ui);
    const QString shown = countdown ? formatDuoCountdown(seconds) : formatDuoClock(seconds);
    QCOMPARE(shown, expected);
    // The comparison above gives the exact text; this also rules out a mix of Persian and Latin
    // digits in the same clock.
    if (ui == "fa")
        QVERIFY(!shown.contains(QRegularExpression("[0-9]")));
}

// The colour turns at 300 seconds: exactly 300 still has the calm colour, 299 and below take the
// palette's colour for wrong. The poll tests rely on the same limit when they expect the score to
// be rebuilt.
void DuoRulesTest::countdownColour()
{
    QCOMPARE(duoCountdownColor(300), QColor(0xFDE68A));
    QCOMPARE(duoCountdownColor(299), appPalette().wrong);
    QCOMPARE(duoCountdownColor(0), appPalette().wrong);
}

// Two limits work one after the other. The record's clue_max is first brought into 1 to 9, then
// the chosen number into 1 to that maximum. With 15 and a choice of 12 the maximum becomes 9 and 9
// is sent; with 5 and a choice of 0 the maximum stays 5 and 1 is sent.
void DuoRulesTest::clueNumber_data()
{
    QTest::addColumn<QJsonValue>("clueMax");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("sent");
    QTest::newRow("left over above max") << QJsonValue(3) << 5 << 3 << 3;
    QTest::newRow("zero") << QJsonValue(0) << 4 << 1 << 1;
    QTest::newRow("negative") << QJsonValue(-2) << 2 << 1 << 1;
    // A record without the key behaves like a maximum of 1, so a clue can still be given with the
    // lowest number.
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << 2 << 1 << 1;
    QTest::newRow("fifteen") << QJsonValue(15) << 12 << 9 << 9;
    // Numbers that arrive as text are read too: "4" is a maximum of 4, and a choice of 3 goes
    // through unchanged.
    QTest::newRow("numeric text") << QJsonValue("4") << 3 << 4 << 3;
    QTest::newRow("chosen below one") << QJsonValue(5) << 0 << 5 << 1;
}

void DuoRulesTest::clueNumber()
{
    QFETCH(QJsonValue, clueMax);
    QFETCH(int, chosen);
    QFETCH(int, max);
    QFETCH(int, sent);
    QJsonObject s;
    // An undefined value in the row stands for a record that lacks the key altogether.
    if (!clueMax.isUndefined())
        s.insert("clue_max", clueMax);
    QCOMPARE(duoClueMax(s), max);
    QCOMPARE(duoClueNumber(s, chosen), sent);
}

void DuoRulesTest::tapRule_data()
{
    QTest::addColumn<QJsonObject>("state");
    QTest::addColumn<int>("cell");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<int>("outcome");
    // In this record it is the user's turn to guess. Cell 2 is one of the user's own words, cell 7
    // the user's own bomb, and 12 and 13 are plain. Each variant below changes a single field of a
    // copy, so a differing outcome can only come from that field.
    const QJsonObject guessing = duoState("guess");
    QJsonObject notMine = guessing;
    notMine.insert("my_turn_to_guess", false);
    QJsonObject odd = guessing;
    // The total is what separates the two kinds of game here. With it set to 10, the user's own
    // word and own bomb can be guessed, while the unchanged record refuses both.
    odd.insert("agents_total", 10);
    QJsonObject found = guessing;
    // The marks are strings of 25 characters, one per cell, with '0' for no mark. In found, the
    // digit is the number of the player who found the word.
    found.insert("found", setChar(QString(25, '0'), 12, '2'));
    QJsonObject used = guessing;
    used.insert("my_neutral", setChar(QString(25, '0'), 13, '1'));
    // The outcomes travel through the table as int, so the enum needs no registration with Qt's
    // meta types; tapRule() casts the result the same way before comparing.
    const int guess = int(DuoTapOutcome::guess), lookUp = int(DuoTapOutcome::lookUp), nothing = int(DuoTapOutcome::nothing);
    QTest::newRow("plain word while guessing") << guessing << 12 << false << guess;
    QTest::newRow("own dotted word") << guessing << 2 << false << nothing;
    QTest::newRow("own bomb") << guessing << 7 << false << nothing;
    QTest::newRow("found word") << found << 12 << false << nothing;
    QTest::newRow("used word") << used << 13 << false << nothing;
    // Busy wins over everything else: cell 12 can be guessed in the first row with the same
    // record, and gives nothing here.
    QTest::newRow("busy") << guessing << 12 << true << nothing;
    // Out of turn, a tap looks the word up instead of guessing, and then the user's own words are
    // open to it as well.
    QTest::newRow("not my turn, plain") << notMine << 12 << false << lookUp;
    QTest::newRow("not my turn, own word") << notMine << 2 << false << lookUp;
    QTest::newRow("other game, own word") << odd << 2 << false << guess;
    QTest::newRow("other game, own bomb") << odd << 7 << false << guess;
}

void DuoRulesTest::tapRule()
{
    QFETCH(QJsonObject, state);
    QFETCH(int, cell);
    QFETCH(bool, busy);
    QFETCH(int, outcome);
    QCOMPARE(int(duoCellTapOutcome(state, cell, busy)), outcome);
}

void DuoRulesTest::wordSize_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<qreal>("size");
    // The rows sit on both sides of each step: 7 and 8 letters, 9 and 10, 12 and 13. The size
    // falls by one point at each step, from 12.5 to 9.5.
    QTest::newRow("7") << "Fenster" << 12.5;
    QTest::newRow("8") << "Kalender" << 11.5;
    QTest::newRow("9") << "Kartoffel" << 11.5;
    QTest::newRow("10") << "Straßenbau" << 10.5;
    QTest::newRow("12") << "Wochenendtag" << 10.5;
    QTest::newRow("13") << "Kühlschranken" << 9.5;
}

void DuoRulesTest::wordSize()
{
    QFETCH(QString, word);
    QFETCH(qreal, size);
    QCOMPARE(duoWordSize(word), size);
}

// Sorts the cells of a finished game into three groups and checks which group wins when a cell
// would fit two. Each group comes back in ascending cell order, because the lists are compared
// element by element.
void DuoRulesTest::review()
{
    QJsonObject s = duoState("lost");
    // Found: 0 (mine) and 10 (the partner's). Missed: the rest of mine and the partner's 11.
    // Trap: my bomb 7 and the partner's bomb 12; 1 is the partner's bomb but my agent: missed.
    QString found(25, '0');
    found[0] = '1';
    found[10] = '2';
    // The partner's key uses 'n' for a plain cell, 'g' for an agent and 'x' for a bomb, at the
    // same index as the found marks.
    QString partner(25, 'n');
    partner[10] = 'g';
    partner[11] = 'g';
    partner[12] = 'x';
    // Cell 1 is the case of conflict: a bomb in the partner's key and an agent in the user's own.
    // It must appear under missed and not under trap, since the agent counts first.
    partner[1] = 'x';
    s.insert("found", found);
    s.insert("partner_key", partner);
    const DuoReview r = duoReview(s);
    QCOMPARE(r.found, (QList<int> {0, 10}));
    QCOMPARE(r.missed, (QList<int> {1, 2, 3, 4, 5, 6, 11}));
    QCOMPARE(r.trap, (QList<int> {7, 12}));
    QCOMPARE(duoFoundChipColor('1'), duoPlayerColor(1));
    QCOMPARE(duoFoundChipColor('2'), duoPlayerColor(2));
    // An unknown mark falls back to the first player's colour, so a bad character still gives a
    // chip that can be seen.
    QCOMPARE(duoFoundChipColor('q'), duoPlayerColor(1));
}

void DuoRulesTest::chatBadge_data()
{
    QTest::addColumn<int>("messages");
    QTest::addColumn<int>("seen");
    QTest::addColumn<bool>("open");
    QTest::addColumn<int>("badge");
    // The badge is the number of messages beyond those seen, kept within 0 and 99, and 0 while the
    // chat is open. So 120 - 0 is cut to 99, 122 - 120 gives 2, and 3 - 5 gives 0 and not a
    // negative count.
    QTest::newRow("120 never opened") << 120 << 0 << false << 99;
    QTest::newRow("all seen") << 120 << 120 << false << 0;
    QTest::newRow("two new") << 122 << 120 << false << 2;
    QTest::newRow("open") << 130 << 0 << true << 0;
    QTest::newRow("fewer than seen") << 3 << 5 << false << 0;
}

void DuoRulesTest::chatBadge()
{
    QFETCH(int, messages);
    QFETCH(int, seen);
    QFETCH(bool, open);
    QFETCH(int, badge);
    QCOMPARE(duoNewMessageCount(messages, seen, open), badge);
}

void DuoRulesTest::ownMessage_data()
{
    QTest::addColumn<QJsonValue>("userId");
    QTest::addColumn<bool>("own");
    QTest::newRow("number") << QJsonValue(42) << true;
    // The sender's id may come as a number or as text, and both must match the signed-in user 42.
    // Text that is not a whole number, such as "x42", matches nobody.
    QTest::newRow("text") << QJsonValue("42") << true;
    QTest::newRow("other") << QJsonValue(9) << false;
    QTest::newRow("garbage") << QJsonValue("x42") << false;
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << false;
}

void DuoRulesTest::ownMessage()
{
    QFETCH(QJsonValue, userId);
    QFETCH(bool, own);
    QJsonObject m {{"body", "hi"}};
    if (!userId.isUndefined())
        m.insert("user_id", userId);
    QCOMPARE(duoIsOwnMessage(m, qint64(42)), own);
    // Without a known user no message is one's own. This runs for each row, so a message with no
    // user_id does not match an absent user either.
    QVERIFY(!duoIsOwnMessage(m, std::nullopt));
}

void DuoRulesTest::reportSendable_data()
{
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("block");
    QTest::addColumn<bool>("sendable");
    // A report can go out when the partner is to be blocked, or when the reason has at least three
    // characters once the spaces around it are gone. "  ab  " is six characters long but counts as
    // two, so it is refused.
    QTest::newRow("two letters with block") << "ab" << true << true;
    QTest::newRow("two letters") << "ab" << false << false;
    QTest::newRow("three letters") << "abc" << false << true;
    QTest::newRow("spaces only") << "     " << false << false;
    QTest::newRow("padded two") << "  ab  " << false << false;
}

void DuoRulesTest::reportSendable()
{
    QFETCH(QString, reason);
    QFETCH(bool, block);
    QFETCH(bool, sendable);
    QCOMPARE(duoReportSendable(reason, block), sendable);
}

// ---------------------------------------------------------------- the screen

void DuoGameTest::slowReadsRunOneAtATimeAndNeverGoBack()
{
    DuoFixture f;
    f.open(duoState());
    // The slow read left before the move: it brings the board as it was.
    const QJsonObject before = duoState();
    QJsonObject after = duoState();
    after.insert("agents_found", 1);
    after.insert("found", setChar(QString(25, '0'), 2, '1'));
    int reads = 0;
    f.on("state", [&](const Request &) {
        ++reads;
        // The handler is replaced after the page has opened, so the first call counted here is the
        // slow read started below. It gets the old board and waits; later reads get the new one at
        // once.
        return reads == 1 ? Reply::ok(before).heldBack() : Reply::ok(after);
    });
    // The count is taken after opening, which makes every later expectation a difference: one held
    // read and one follow-up give sent + 2.
    const int sent = f.count("state");
    startDetached(f.st()->load());
    // The read has to be waiting at the server before the move starts, otherwise the two would not
    // overlap.
    QVERIFY(QTest::qWaitFor([&] { return f.server.heldCount() == 1; }));
    QVERIFY(f.st()->reading());
    // Polls while that read waits add no read of their own.
    startDetached(f.st()->load());
    startDetached(f.st()->load());
    f.on("guess", Reply::ok(after));
    // The move completes while the read is still held, so an open read does not block a move. Its
    // own reply updates the board and gives the one success cue.
    QVERIFY(QCoro::waitFor(f.st()->runAction(QJsonObject {{"action", "guess"}, {"cell", 2}})));
    QCOMPARE(asInt(f.st()->state->value("agents_found")), 1);
    QCOMPARE(f.haptics.kinds, (QList<HapticKind> {HapticKind::success}));
    f.server.releaseHeld();
    // The older reply is dropped; exactly one read follows it and shows the same board again.
    QVERIFY(QTest::qWaitFor([&] { return f.count("state") == sent + 2 && !f.st()->reading(); }));
    // Gives a surplus read time to show up; the wait above ends as soon as the count fits and
    // would not notice a third one.
    duoSettle();
    QCOMPARE(f.count("state"), sent + 2);
    QCOMPARE(asInt(f.st()->state->value("agents_found")), 1);
    QCOMPARE(f.st()->state->value("found").toString(), after.value("found").toString());
    QCOMPARE(f.haptics.kinds, (QList<HapticKind> {HapticKind::success}));
}

// Cues come from comparing a live state with the live state before it. The test walks through the
// cases in order: first state, same state, a change with no cue, one more agent found, and a loss.
void DuoGameTest::cuesOnlyAgainstAnEarlierLiveState()
{
    DuoFixture f;
    QJsonObject s = duoState("lost");
    // A lost game with three agents found has reason for both cues, so silence on opening shows
    // that the first state is only taken as the starting point.
    s.insert("agents_found", 3);
    f.open(s);
    // The first state is no news.
    QVERIFY(f.haptics.kinds.isEmpty());
    f.poll(s);
    QVERIFY(f.haptics.kinds.isEmpty());
    QJsonObject playing = duoState("guess");
    playing.insert("agents_found", 3);
    // Going from lost back to playing with the same three agents is a change, but neither a find
    // nor a loss, so it stays silent.
    f.poll(playing);
    QVERIFY(f.haptics.kinds.isEmpty());
    playing.insert("agents_found", 4);
    f.poll(playing);
    QCOMPARE(f.haptics.kinds, (QList<HapticKind> {HapticKind::success}));
    QJsonObject lost = playing;
    lost.insert("phase", "lost");
    f.poll(lost);
    // The same loss is polled twice and must vibrate once: the second poll compares lost with
    // lost.
    f.poll(lost);
    QCOMPARE(f.haptics.kinds, (QList<HapticKind> {HapticKind::success, HapticKind::vibrate}));
}

// A board from the cache is good enough to look at, but its times are out of date and it is no
// basis for cues. The test opens the game once to fill the cache, then opens it again with the
// server dropping each read.
void DuoGameTest::cachedStateIsShownWithoutClocksOrCues()
{
    QJsonObject stored = duoState("guess");
    stored.insert("agents_found", 2);
    {
        DuoFixture first;
        first.open(stored);
        QVERIFY(first.st()->isLive());
        // The second run starts with the server gone; the first one's answer is in the cache.
        first.stack.closePage(first.game);
        // The first page must be gone before the second is made, or its polls could still reach
        // the server and mix with the new page's reads.
        QTRY_VERIFY(!first.game);
        first.on("state", Reply::drop());
        auto *page = new DuoGamePage(77);
        first.game = page;
        first.stack.push(page);
        QTRY_VERIFY(first.st()->hasState());
        QVERIFY(!first.st()->isLive());
        // Both clocks stay empty, not zero: the age of the stored record is unknown, and a
        // countdown at zero would look like a turn that had run out.
        QVERIFY(!first.st()->countdown);
        QVERIFY(!first.st()->runningTime);
        duoSettle();
        QVERIFY(!first.named<QLabel>("duoCountdown"));
        QVERIFY(first.named<QWidget>("duoCell0"));
        // A live state after the stored one gives no cue against the stale one.
        QJsonObject live = stored;
        // The stored board has 2 agents and the live one 5. Compared with each other they would
        // give a success cue, so silence shows that the stored state is left out of the
        // comparison.
        live.insert("agents_found", 5);
        first.poll(live);
        QVERIFY(first.st()->isLive());
        QVERIFY(first.haptics.kinds.isEmpty());
        QCOMPARE(first.st()->countdown, std::optional<qint64>(600));
    }
}

void DuoGameTest::lateCachedReplyKeepsTheLiveBoard()
{
    DuoFixture f;
    QJsonObject s = duoState("guess");
    f.open(s);
    // The board differs from the one first loaded, so a fallback to older data would show in the
    // record.
    QJsonObject newer = s;
    newer.insert("agents_found", 6);
    f.poll(newer);
    // Now the server is unreachable and the cache holds the last answer: it must not replace the
    // board shown.
    f.on("state", Reply::drop());
    QJsonObject shown = f.st()->record();
    // The read has finished when this returns, failure included, so the comparisons below look at
    // the outcome and not at a state still in progress.
    QCoro::waitFor(f.st()->load());
    QCOMPARE(f.st()->record(), shown);
    QVERIFY(f.st()->isLive());
    QCOMPARE(f.st()->countdown, std::optional<qint64>(600));
}

// While a move is under way, a second move and a poll must both do nothing, and one read follows
// once the move is over. The guess is held back to keep the page in that busy state for as long as
// the checks need it.
void DuoGameTest::busyBlocksMovesAndPoll()
{
    DuoFixture f;
    f.open(duoState("guess"));
    const int reads = f.count("state");
    f.on("guess", Reply::ok(duoState("guess")).heldBack());
    qvtest::tap(f.named<QWidget>("duoCell12"));
    QTRY_COMPARE(f.count("guess"), 1);
    QVERIFY(f.st()->busy);
    duoSettle();
    qvtest::tap(f.named<QWidget>("duoCell13"));
    // Had the second tap sent a request, the wait lets it arrive before the count is checked.
    // Without it the check could pass simply by being early.
    QVERIFY(f.server.waitDelivered());
    QCOMPARE(f.count("guess"), 1);
    // A poll during the move returns without asking the server, so the number of reads stays as it
    // was.
    QCoro::waitFor(f.st()->load());
    QCOMPARE(f.count("state"), reads);
    f.server.releaseHeld();
    QTRY_VERIFY(!f.st()->busy);
    // The read that was kept back during the move now happens once, which brings the page up to
    // date.
    QTRY_COMPARE(f.count("state"), reads + 1);
    QCOMPARE(f.requests("guess").first().json().value("cell").toInt(), 12);
    QCOMPARE(f.requests("guess").first().json().value("id").toInt(), 77);
}

// After a refused move the page must be usable again. The busy mark is cleared, the server's own
// message is shown as a toast, and the board is read afresh because it may differ from what the
// user saw.
void DuoGameTest::failedMoveClearsBusyAndReadsAgain()
{
    DuoFixture f;
    QJsonObject s = duoState("guess");
    // One guess has been made in this turn, and the button for ending the turn is expected to be
    // there and enabled in that state.
    s.insert("guessed_now", 1);
    f.open(s);
    const int reads = f.count("state");
    f.on("end", Reply::fail("Nicht jetzt", 400));
    auto *end = f.named<AppButton>("duoEndTurn");
    QVERIFY(end && end->isEnabled());
    const bool ok = QCoro::waitFor(f.st()->runAction(QJsonObject {{"action", "end"}}));
    QVERIFY(!ok);
    QVERIFY(!f.st()->busy);
    // There is no waiting here: the follow-up read is part of runAction(), so it has been made by
    // the time the move reports its failure.
    QCOMPARE(f.count("state"), reads + 1);
    QTRY_VERIFY(f.stack.findChild<Toast *>());
    QCOMPARE(f.stack.findChild<Toast *>()->message(), QString("Nicht jetzt"));
}

void DuoGameTest::clueIsSentClamped()
{
    DuoFixture f;
    QJsonObject s = duoState("clue");
    s.insert("my_turn_to_clue", true);
    s.insert("giver", 1);
    s.insert("clue_max", 3);
    s.remove("clue");
    f.open(s);
    // The choice of 5 stands for a number left over from a turn with a higher maximum. It is set
    // directly on the state, so the page has to be rebuilt by hand to show it.
    f.st()->clueNumber = 5;
    f.game->rebuild();
    duoSettle();
    auto *stepper = f.named<ClueNumberStepper>("duoClueStepper");
    QVERIFY(stepper);
    // The display is limited as well as the request: a choice of 5 with a maximum of 3 shows 3,
    // with no way up and a way down.
    QCOMPARE(stepper->valueText(), QString("3"));
    QVERIFY(!stepper->plus()->isEnabled());
    QVERIFY(stepper->minus()->isEnabled());
    // White space cannot be typed into the clue; 30 characters at most.
    QLineEdit *field = f.game->clueField();
    QVERIFY(field->isVisible());
    // The space is dropped as it is typed while the letters around it stay, so "See weg" becomes
    // one word.
    QTest::keyClicks(field, "See weg");
    QCOMPARE(field->text(), QString("Seeweg"));
    QCOMPARE(field->maxLength(), 30);
    QJsonObject after = duoState("guess");
    f.on("clue", Reply::ok(after));
    qvtest::tap(f.named<QWidget>("duoClueSend"));
    QTRY_COMPARE(f.count("clue"), 1);
    const QJsonObject body = f.requests("clue").first().json();
    QCOMPARE(body.value("num").toInt(), 3);
    QCOMPARE(body.value("word").toString(), QString("Seeweg"));
    QCOMPARE(body.value("id").toInt(), 77);
    // After a clue was accepted, the number goes back to 1 and the field is emptied, so nothing of
    // this clue is carried into the next one.
    QTRY_COMPARE(f.st()->clueNumber, 1);
    QVERIFY(f.game->clueField()->text().isEmpty());
}

void DuoGameTest::countdownShownAndStopsAtZero_data()
{
    QTest::addColumn<QJsonValue>("deadline");
    QTest::addColumn<QString>("shown");
    // A missing deadline and a null one both mean no countdown, so there is no label at all. A
    // deadline of 0 is a real value and shows 00:00.
    QTest::newRow("none") << QJsonValue(QJsonValue::Undefined) << QString();
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QString();
    QTest::newRow("zero") << QJsonValue(0) << "00:00";
    QTest::newRow("two") << QJsonValue(2) << "00:02";
}

void DuoGameTest::countdownShownAndStopsAtZero()
{
    QFETCH(QJsonValue, deadline);
    QFETCH(QString, shown);
    DuoFixture f;
    QJsonObject s = duoState("guess");
    // The fixture's record brings a deadline of its own, which has to go first or the row without
    // one would test that value.
    s.remove("deadline_in");
    if (!deadline.isUndefined())
        s.insert("deadline_in", deadline);
    f.open(s);
    auto *label = f.named<QLabel>("duoCountdown");
    QCOMPARE(label != nullptr, !shown.isEmpty());
    const int builds = f.game->buildCount();
    if (label) {
        QCOMPARE(label->text(), shown);
        // Four ticks are more than any row needs: from 2 the countdown goes 1, 0, 0, 0 and must
        // not pass below zero.
        for (int i = 0; i < 4; ++i)
            f.st()->tick();
        QCOMPARE(label->text(), QString("00:00"));
    } else {
        f.st()->tick();
    }
    // The running time still moves; the tick never rebuilds the body.
    QCOMPARE(f.st()->runningTime, std::optional<qint64>(65 + (label ? 4 : 1)));
    // A tick only writes new text into the labels that exist. The label pointer fetched before the
    // ticks is still usable for that reason.
    QCOMPARE(f.game->buildCount(), builds);
    QCOMPARE(f.named<QLabel>("duoElapsed")->text(), textFor("duo_elapsed") + "  " + formatDuoClock(*f.st()->runningTime));
}

void DuoGameTest::clocksStayInRange_data()
{
    QTest::addColumn<QJsonValue>("deadline");
    QTest::addColumn<QJsonValue>("elapsed");
    QTest::addColumn<qint64>("countdown"); // after one tick
    QTest::addColumn<qint64>("running");
    // Values at the edges are limited on reading and only then counted on. A deadline far below
    // zero becomes 0 and stays there in the tick; taking one from the lowest 64-bit number would
    // overflow.
    QTest::newRow("lowest deadline") << QJsonValue(-9223372036854775808.0) << QJsonValue(0) << qint64(0) << qint64(1);
    QTest::newRow("lowest deadline as text")
        << QJsonValue("-9223372036854775808") << QJsonValue(0) << qint64(0) << qint64(1);
    // 1e300 does not fit a 64-bit integer, so it is cut to jsonWholeMax, and one tick takes it to
    // jsonWholeMax - 1.
    QTest::newRow("deadline beyond a JSON number") << QJsonValue(1e300) << QJsonValue(0) << jsonWholeMax - 1 << qint64(1);
    // The running time is cut to jsonWholeMax too, although the text fits into 64 bits. The tick
    // then adds one, which that lower limit leaves room for.
    QTest::newRow("largest running time as text")
        << QJsonValue(5) << QJsonValue("9223372036854775807") << qint64(4) << jsonWholeMax + 1;
    // A running time below zero starts from 0: -7 gives 1 after the tick, not -6.
    QTest::newRow("running time below none") << QJsonValue(5) << QJsonValue(-7) << qint64(4) << qint64(1);
}

void DuoGameTest::clocksStayInRange()
{
    QFETCH(QJsonValue, deadline);
    QFETCH(QJsonValue, elapsed);
    QFETCH(qint64, countdown);
    QFETCH(qint64, running);
    DuoFixture f;
    QJsonObject s = duoState("guess");
    s.insert("deadline_in", deadline);
    s.insert("elapsed", elapsed);
    f.open(s);
    f.st()->tick();
    QCOMPARE(f.st()->countdown, std::optional<qint64>(countdown));
    QCOMPARE(f.st()->runningTime, std::optional<qint64>(running));
    QCOMPARE(f.named<QLabel>("duoCountdown")->text(), formatDuoCountdown(countdown));
}

void DuoGameTest::foundWordTakesTheFindersColour_data()
{
    QTest::addColumn<int>("me");
    QTest::newRow("me 1") << 1;
    QTest::newRow("me 2") << 2;
}

// The colour belongs to the player who found the word, not to the user looking at it. The mark is
// '2' in both rows, so the edge has the second player's colour whether the user is player 1 or 2.
void DuoGameTest::foundWordTakesTheFindersColour()
{
    QFETCH(int, me);
    DuoFixture f;
    QJsonObject s = duoState("guess", me);
    s.insert("found", setChar(QString(25, '0'), 12, '2'));
    f.open(s);
    auto *cell = f.named<DuoBoardCell>("duoCell12");
    QCOMPARE(cell->look().edge, duoPlayerColor(2));
    QCOMPARE(f.named<DuoBoardCell>("duoCell0")->wordSize(), 12.5);
    QCOMPARE(f.named<DuoBoardCell>("duoCell3")->wordSize(), 9.5);
}

void DuoGameTest::endCard_data()
{
    QTest::addColumn<QJsonObject>("extra");
    QTest::addColumn<QString>("sign");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("rematchKey");
    QTest::addColumn<bool>("waitText");
    // The personal result outranks the phase: the game is lost, yet the user won because the
    // partner gave up, so the trophy and the winning text appear. The reason for the loss is still
    // shown, since that follows the phase.
    QTest::newRow("forfeit win in a lost game") << QJsonObject {{"phase", "lost"}, {"my_result", "forfeit_win"}, {"end_reason", "left"}} << "🏆"
                                                << "duo_result_forfeit_win" << "duo_rematch" << false;
    QTest::newRow("won") << QJsonObject {{"phase", "won"}} << "🏆" << "duo_result_win" << "duo_rematch" << false;
    QTest::newRow("trap") << QJsonObject {{"phase", "lost"}, {"end_reason", "trap"}} << "💥" << "duo_result_loss" << "duo_rematch" << false;
    // An empty key means that no button for another game may appear, here because the partner is
    // blocked.
    QTest::newRow("blocked partner") << QJsonObject {{"phase", "won"}, {"partner_blocked", true}} << "🏆" << "duo_result_win" << "" << false;
    // A rematch the user has already started gives a button to continue into it, along with the
    // waiting text. One started by the partner gives a button to join instead.
    QTest::newRow("rematch mine") << QJsonObject {{"phase", "won"}, {"rematch", QJsonObject {{"mine", true}, {"id", 78}}}} << "🏆"
                                  << "duo_result_win" << "duo_continue" << true;
    QTest::newRow("rematch theirs") << QJsonObject {{"phase", "won"}, {"rematch", QJsonObject {{"mine", false}, {"id", 78}}}} << "🏆"
                                    << "duo_result_win" << "duo_rematch_join" << false;
}

void DuoGameTest::endCard()
{
    QFETCH(QJsonObject, extra);
    QFETCH(QString, sign);
    QFETCH(QString, status);
    QFETCH(QString, rematchKey);
    QFETCH(bool, waitText);
    DuoFixture f;
    QJsonObject s = duoState("won");
    s.insert("my_turn_to_guess", false);
    // The row's fields are laid over a won game, replacing what is there. A row therefore names
    // only what makes it different.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        s.insert(it.key(), it.value());
    f.open(s);
    QCOMPARE(f.named<QLabel>("duoEndSign")->text(), sign);
    QCOMPARE(f.named<QLabel>("duoStatus")->text(), textFor(status));
    if (s.value("phase") == "lost")
        QVERIFY(f.named<QLabel>("duoLostReason"));
    QVERIFY(f.named<AppButton>("duoBack"));
    // A finished game offers the way back and no longer the way to leave, which belongs to a game
    // still running.
    QVERIFY(!f.named<QWidget>("duoLeave"));
    QCOMPARE(f.named<QLabel>("duoRematchWait") != nullptr, waitText);
    auto *rematch = f.named<AppButton>("duoRematch");
    auto *go = f.named<AppButton>("duoContinue");
    if (rematchKey.isEmpty()) {
        QVERIFY(!rematch && !go);
    } else if (rematchKey == "duo_continue") {
        QVERIFY(go && !rematch);
    } else {
        QVERIFY(rematch && !go);
        QCOMPARE(rematch->text(), textFor(rematchKey));
        // The rematch takes this page's place.
        f.on("rematch", Reply::ok(QJsonObject {{"id", 78}}));
        // The next page reads its own state as soon as it opens, so the answer has to be changed
        // before the tap.
        f.on("state", Reply::ok(duoState("waiting")));
        qvtest::tap(rematch);
        // The old page is really destroyed, not just covered: the fixture's pointer turns null.
        // The page now on top must carry the id from the rematch reply, 78.
        QTRY_VERIFY(!f.game);
        auto *next = qobject_cast<DuoGamePage *>(f.stack.currentWidget());
        QVERIFY(next);
        QCOMPARE(next->gameId(), 78);
    }
}

void DuoGameTest::reviewGroupsAndChips()
{
    DuoFixture f;
    QJsonObject s = duoState("lost");
    s.insert("found", setChar(setChar(QString(25, '0'), 0, '1'), 10, '2'));
    s.insert("partner_key", setChar(setChar(QString(25, 'n'), 10, 'g'), 12, 'x'));
    f.open(s);
    QVERIFY(f.named<QWidget>("duoReview"));
    QCOMPARE(f.named<QLabel>("duoReviewHead_found")->text(), textFor("duo_review_found").toUpper() + " · 2");
    // The user's key holds the agents 0 to 6 and the bomb 7. With 0 and 10 found, 1 to 6 are left,
    // which makes six missed; the bombs 7 and 12 make two traps.
    QCOMPARE(f.named<QLabel>("duoReviewHead_missed")->text(), textFor("duo_review_missed").toUpper() + " · 6");
    QCOMPARE(f.named<QLabel>("duoReviewHead_trap")->text(), textFor("duo_review_trap").toUpper() + " · 2");
    QList<QColor> foundTints;
    // Only direct children are chips. A search through all levels would also pick up the widgets
    // inside them, which have no tint.
    for (QWidget *chip : f.named<QWidget>("duoReview_found")->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        foundTints << chip->property("tint").value<QColor>();
    QCOMPARE(foundTints, (QList<QColor> {duoPlayerColor(1), duoPlayerColor(2)}));
    for (QWidget *chip : f.named<QWidget>("duoReview_trap")->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        QCOMPARE(chip->property("tint").value<QColor>(), QColor(0xFBBF24));
    // Without the partner's key there is no review.
    QJsonObject noKey = s;
    noKey.insert("partner_key", QJsonValue::Null);
    f.poll(noKey);
    QVERIFY(!f.named<QWidget>("duoReview"));
}

void DuoGameTest::chatBadgeAndOwnMessages()
{
    DuoFixture f;
    QJsonObject s = duoState("guess");
    QJsonArray chat;
    // Odd messages carry the user's id as text and even ones another id as a number, so the split
    // of 60 and 60 also covers both forms of the id.
    for (int i = 0; i < 120; ++i)
        chat.append(QJsonObject {{"user_id", i % 2 ? QJsonValue("42") : QJsonValue(9)}, {"body", QString("m%1").arg(i)}});
    s.insert("chat", chat);
    f.open(s);
    QCOMPARE(f.named<QLabel>("duoChatBadge")->text(), QString("99"));
    qvtest::tap(f.named<QWidget>("duoChatHeader"));
    duoSettle();
    QVERIFY(f.st()->chatOpen);
    QVERIFY(!f.named<QLabel>("duoChatBadge"));
    QCOMPARE(f.game->findChildren<QWidget *>("duoChatOwn").size(), 60);
    QCOMPARE(f.game->findChildren<QWidget *>("duoChatOther").size(), 60);
    // More messages while open: still no badge.
    chat.append(QJsonObject {{"user_id", 9}, {"body", "neu"}});
    s.insert("chat", chat);
    f.poll(s);
    QVERIFY(!f.named<QLabel>("duoChatBadge"));
    qvtest::tap(f.named<QWidget>("duoChatHeader"));
    duoSettle();
    QVERIFY(!f.named<QLabel>("duoChatBadge"));
    chat.append(QJsonObject {{"user_id", 9}, {"body", "noch"}});
    s.insert("chat", chat);
    f.poll(s);
    QCOMPARE(f.named<QLabel>("duoChatBadge")->text(), QString("1"));
}

// The chat is not held up by a move: a message goes out while the guess is still waiting for its
// answer.
void DuoGameTest::chatSendsWhileBusy()
{
    DuoFixture f;
    f.open(duoState("guess"));
    f.st()->toggleChat();
    duoSettle();
    f.on("guess", Reply::ok(duoState("guess")).heldBack());
    qvtest::tap(f.named<QWidget>("duoCell12"));
    QTRY_VERIFY(f.st()->busy);
    duoSettle();
    QLineEdit *field = f.game->chatField();
    QVERIFY(field->isVisible());
    QCOMPARE(field->maxLength(), 300);
    // The chat field keeps the spaces as typed, unlike the clue field, and the ones at the ends
    // are cut off when the message is sent.
    QTest::keyClicks(field, "  Hallo  ");
    f.on("chat", Reply::ok(duoState("guess")));
    QTest::keyClick(field, Qt::Key_Return);
    // The guess is still held at this point, so a chat that waited for the busy state to end would
    // run into the timeout here.
    QTRY_COMPARE(f.count("chat"), 1);
    QCOMPARE(f.requests("chat").first().json().value("body").toString(), QString("Hallo"));
    QVERIFY(field->text().isEmpty());
    f.server.releaseHeld();
    QTRY_VERIFY(!f.st()->busy);
}

void DuoGameTest::report_data()
{
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("block");
    QTest::addColumn<bool>("sent");
    QTest::newRow("two letters with block") << "ab" << true << true;
    QTest::newRow("two letters without block") << "ab" << false << false;
    QTest::newRow("spaces") << "    " << false << false;
    QTest::newRow("reason") << "beleidigend" << false << true;
}

void DuoGameTest::report()
{
    QFETCH(QString, reason);
    QFETCH(bool, block);
    QFETCH(bool, sent);
    DuoFixture f;
    f.open(duoState("guess"));
    f.on("report", Reply::ok(QJsonObject {}));
    qvtest::tap(f.named<QWidget>("duoReport"));
    DuoReportSheet *sheet = nullptr;
    // The sheet is looked up from the window because it need not be a child of the page, and it is
    // tried repeatedly because it may open only after the tap has been handled.
    QTRY_VERIFY((sheet = f.stack.window()->findChild<DuoReportSheet *>()));
    QTest::keyClicks(sheet->reasonField(), reason);
    sheet->blockBox()->setChecked(block);
    qvtest::tap(sheet->findChild<QWidget *>("duoReportSend"));
    if (sent) {
        QTRY_COMPARE(f.count("report"), 1);
        const QJsonObject body = f.requests("report").first().json();
        QCOMPARE(body.value("reason").toString(), reason.trimmed());
        QCOMPARE(body.value("block").toBool(), block);
        // The mark on the state is what takes the report button away, so the user cannot report
        // the same game again from this page.
        QTRY_VERIFY(f.st()->reported);
        duoSettle();
        QVERIFY(!f.named<QWidget>("duoReport"));
    } else {
        QTRY_VERIFY(f.stack.findChild<Toast *>());
        QVERIFY(f.stack.findChild<Toast *>()->isError());
        QCOMPARE(f.stack.findChild<Toast *>()->message(), textFor("duo_report_ph"));
        // A refused report sends nothing, explains itself with an error toast, and leaves the
        // button in place for another try.
        QCOMPARE(f.count("report"), 0);
        QVERIFY(f.named<QWidget>("duoReport"));
    }
}

void DuoGameTest::timersStopAndLateRepliesAreDropped()
{
    DuoGamePageState::setIntervals(std::chrono::milliseconds(2500), std::chrono::milliseconds(1000));
    DuoFixture f;
    // The intervals are static and shared by all states. They are set again after the fixture was
    // built, so the page made below runs with these values whatever the fixture has set.
    DuoGamePageState::setIntervals(std::chrono::milliseconds(2500), std::chrono::milliseconds(1000));
    f.on("state", Reply::ok(duoState("guess")).heldBack());
    f.game = new DuoGamePage(77);
    // The guarded pointer turns null when the state is deleted, which shows below that the state
    // goes with its page.
    QPointer<DuoGamePageState> state = f.game->state();
    f.stack.push(f.game);
    QVERIFY(state->pollActive());
    QVERIFY(state->tickActive());
    QTRY_COMPARE(f.count("state"), 1);
    f.stack.closePage(f.game);
    QTRY_VERIFY(!f.game);
    QVERIFY(!state);
    // Exactly one answer was still waiting. It arrives when the page and its state no longer
    // exist, and it must be dropped without touching either.
    QCOMPARE(f.server.releaseHeld(), 1);
    QVERIFY(f.server.waitDelivered());
    duoSettle();
    // A state object closed by hand keeps nothing running either.
    DuoGamePageState alone(5);
    alone.open();
    QVERIFY(alone.pollActive() && alone.tickActive());
    alone.close();
    QVERIFY(!alone.pollActive() && !alone.tickActive());
}

void DuoGameTest::replyAfterUserSwitchIsDropped()
{
    DuoFixture f;
    f.open(duoState("guess"));
    QJsonObject other = duoState("won");
    f.on("state", Reply::ok(other).heldBack());
    const int reads = f.count("state");
    f.st()->load();
    QTRY_COMPARE(f.count("state"), reads + 1);
    // The user changes between the request and its answer. The answer belongs to the earlier user,
    // so the record must keep the phase "guess" and not take "won".
    AppState::instance().setUserAndNotify(QJsonObject {{"id", 6}, {"name", "Omid"}});
    QCOMPARE(f.server.releaseHeld(), 1);
    QVERIFY(f.server.waitDelivered());
    QCOMPARE(asText(f.st()->record().value("phase")), QString("guess"));
}

void DuoGameTest::waitingGameOffersTheShareLink()
{
    DuoFixture f;
    // The base address is kept in the shared ApiClient and outlives this fixture, so the default
    // is put back in the last line.
    ApiClient::instance().setDuoLinkBase("https://duo.example/g/");
    QJsonObject s = duoState("waiting");
    s.insert("partner", QJsonObject {});
    s.insert("my_turn_to_guess", false);
    f.open(s);
    // With no partner yet there is nobody to play, talk to or report, so those parts are left out
    // and a spinner holds the partner's place.
    QVERIFY(!f.named<QWidget>("duoBoard"));
    QVERIFY(!f.named<QWidget>("duoChat"));
    QVERIFY(!f.named<QWidget>("duoTranslateToggle"));
    QVERIFY(!f.named<QWidget>("duoReport"));
    QVERIFY(f.named<QWidget>("duoPartnerSpinner"));
    qvtest::tap(f.named<QWidget>("duoCopyLink"));
    // The link is the base followed directly by the game's id, so the base has to end with its own
    // slash.
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("https://duo.example/g/77"));
    QTRY_VERIFY(f.stack.findChild<Toast *>());
    ApiClient::instance().setDuoLinkBase(ApiClient::defaultDuoLinkBase());
}

// Fields of the wrong type must count as empty without stopping the page from building. A text in
// place of a word object leaves cell 0 blank, and the good entry after it still lands in cell 1.
void DuoGameTest::malformedRecordStillBuilds()
{
    DuoFixture f;
    QJsonObject s = duoState("guess");
    s.insert("words", QJsonArray {"kein Wort", QJsonObject {{"w", "Haus"}}});
    // A number in place of the message list gives no messages, and an object in place of the log
    // gives no history part.
    s.insert("chat", 5);
    s.insert("log", QJsonObject {{"by", 1}});
    s.insert("found", 12);
    s.insert("agents_total", 400);
    f.open(s);
    QVERIFY(f.named<QWidget>("duoBoard"));
    QCOMPARE(f.named<DuoBoardCell>("duoCell1")->word(), QString("Haus"));
    QVERIFY(f.named<DuoBoardCell>("duoCell0")->word().isEmpty());
    QCOMPARE(f.st()->newMessageCount(), 0);
    QVERIFY(!f.named<QWidget>("duoHistory"));
}

namespace {

// The names under which the page counts its builds. Their order matters: the rebuilt parts are
// collected in this order and compared as a list, so each row must name its parts in the same
// order.
const QStringList kDuoParts {"players", "youAre", "score", "status", "clueCard", "board", "chat", "history", "report", "leave"};

// Takes the record by value, so the caller's copy stays as it is and can serve as the base for
// several polls.
QJsonObject withChanges(QJsonObject s, const QJsonObject &changes)
{
    for (auto it = changes.begin(); it != changes.end(); ++it)
        s.insert(it.key(), it.value());
    return s;
}

QJsonObject oneMove(int cell)
{
    return QJsonObject {{"by", 2}, {"clue", "Wetter"}, {"num", 2}, {"picks", QJsonArray {QJsonObject {{"cell", cell}, {"r", "g"}}}}};
}

} // namespace

void DuoGameTest::pollRebuildsOnlyWhatChanged_data()
{
    QTest::addColumn<QJsonObject>("changes");
    QTest::addColumn<QStringList>("rebuilt");
    QTest::newRow("same reply") << QJsonObject {} << QStringList {};
    // The clocks change with each reply and have their labels updated in place. 590 is still at or
    // above 300, so the colour stays and no part is rebuilt.
    QTest::newRow("clocks only") << QJsonObject {{"elapsed", 70}, {"deadline_in", 590}} << QStringList {};
    QTest::newRow("a chat message") << QJsonObject {{"chat", QJsonArray {QJsonObject {{"user_id", 9}, {"body", "Hallo"}}}}}
                                    << QStringList {"chat"};
    QTest::newRow("a move") << QJsonObject {{"log", QJsonArray {oneMove(3), oneMove(4)}}} << QStringList {"history"};
    // The board is not in the list although a cell changed: the cells are kept and only given new
    // marks. The count, the turn's text and the guesses left are what need new parts.
    QTest::newRow("a found word") << QJsonObject {{"found", setChar(QString(25, '0'), 2, '2')}, {"agents_found", 1}, {"guesses_left", 2}}
                                  << QStringList {"score", "status", "clueCard"};
    QTest::newRow("the partner's turn") << QJsonObject {{"my_turn_to_guess", false}, {"giver", 1}}
                                     << QStringList {"players", "score", "status", "clueCard"};
    // 30 seconds is below the limit of 300, so the countdown takes its other colour, and that is
    // part of how the score is built.
    QTest::newRow("the countdown turns urgent") << QJsonObject {{"deadline_in", 30}} << QStringList {"score"};
}

void DuoGameTest::pollRebuildsOnlyWhatChanged()
{
    QFETCH(QJsonObject, changes);
    QFETCH(QStringList, rebuilt);
    DuoFixture f;
    // The log starts with one move so that a history part exists from the beginning and can be
    // seen to be kept.
    const QJsonObject first = withChanges(duoState("guess"), {{"log", QJsonArray {oneMove(3)}}});
    f.open(first);
    QHash<QString, int> before;
    for (const QString &part : kDuoParts)
        before.insert(part, f.game->partBuildCount(part));
    // Guarded pointers show whether the cells survive the poll; a deleted one turns null instead
    // of pointing at freed memory.
    QList<QPointer<DuoBoardCell>> cells;
    for (int i = 0; i < 25; ++i)
        cells << f.named<DuoBoardCell>(QString("duoCell%1").arg(i));
    const QPointer<QWidget> chat = f.named<QWidget>("duoChat");

    f.poll(withChanges(first, changes));
    QStringList built;
    for (const QString &part : kDuoParts)
        if (f.game->partBuildCount(part) > before.value(part))
            built << part;
    QCOMPARE(built, rebuilt);
    // The board stays whatever the marks did, and each part is shown once.
    for (int i = 0; i < 25; ++i) {
        QVERIFY(cells[i]);
        QCOMPARE(f.named<DuoBoardCell>(QString("duoCell%1").arg(i)), cells[i].data());
    }
    QCOMPARE(f.game->findChildren<QWidget *>("duoChat").size(), 1);
    // The old chat widget must live exactly when the chat was not rebuilt. A null pointer here
    // means that it was replaced.
    QCOMPARE(bool(chat), !rebuilt.contains("chat"));
    QCOMPARE(f.game->findChildren<QWidget *>("duoHistory").size(), 1);
    // The clocks follow the reply even where the score was kept.
    QCOMPARE(f.named<QLabel>("duoElapsed")->text(), textFor("duo_elapsed") + "  " + formatDuoClock(*f.st()->runningTime));
    if (f.st()->countdown)
        QCOMPARE(f.named<QLabel>("duoCountdown")->text(), formatDuoCountdown(*f.st()->countdown));
    // The found word takes its finder's look on the kept cell.
    QCOMPARE(cells[2]->look(), duoCellLook(duoCellFacts(f.st()->record(), 2), duoPlayerColor(1)));
}

void DuoGameTest::changesOfLookRunAcrossPolls()
{
    // With reduced motion there is no timer to observe, so the test would fail for a reason that
    // is no error.
    if (kit::reducedMotion())
        QSKIP("changes of look are instant with reduced motion");
    DuoFixture f;
    const QJsonObject first = duoState("guess");
    f.open(first);
    auto *cell = f.named<DuoBoardCell>("duoCell2");
    // Nothing runs on the first board.
    QVERIFY(!cell->findChild<QTimer *>("lookChangeFrames"));
    // look() is where the cell is heading and shownLook() what it paints at the moment. On the
    // first board the two are equal, because there is no earlier look to come from.
    QCOMPARE(cell->shownLook(), cell->look());
    const DuoCellLook unfound = cell->look();

    f.poll(withChanges(first, {{"found", setChar(QString(25, '0'), 2, '2')}, {"my_turn_to_guess", false}, {"giver", 1}}));
    QCOMPARE(f.named<DuoBoardCell>("duoCell2"), cell);
    QVERIFY(!(cell->look() == unfound));
    // The timer exists only once a look has changed, so finding it shows that the change runs in
    // steps.
    auto *frames = cell->findChild<QTimer *>("lookChangeFrames");
    QVERIFY(frames);
    // The cards were built afresh for the partner's turn; their tint goes on from the last one.
    auto *card = f.named<DuoPlayerCard>("duoPlayerCard2");
    QVERIFY(card->isActive());
    auto *cardFrames = card->findChild<QTimer *>("lookChangeFrames");
    QVERIFY(cardFrames);
    // A poll while it runs (or just after) does not start it again.
    f.poll(withChanges(first, {{"found", setChar(QString(25, '0'), 2, '2')}, {"my_turn_to_guess", false}, {"giver", 1},
                                  {"elapsed", 67}}));
    // Repeating the same marks must not add a second timer; each poll during a change would
    // otherwise set it back to its start.
    QCOMPARE(cell->findChildren<QTimer *>("lookChangeFrames").size(), 1);
    QTRY_VERIFY(!frames->isActive());
    QCOMPARE(cell->shownLook(), cell->look());
    QTRY_VERIFY(!cardFrames->isActive());
    QCOMPARE(card->shownLook(), duoPlayerCardLook(2, true));
    QCOMPARE(f.named<DuoPlayerCard>("duoPlayerCard1")->shownLook(), duoPlayerCardLook(1, false));
}

void DuoGameTest::cellPictureFollowsItsMarks_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("redrawn");
    QTest::newRow("nothing: a poll repaints the board") << "none" << false;
    QTest::newRow("the same marks set again") << "same" << false;
    QTest::newRow("found by this user") << "found" << true;
    QTest::newRow("used up") << "used" << true;
    QTest::newRow("the partner's key comes") << "partner" << true;
    QTest::newRow("a wider cell") << "resize" << true;
}

void DuoGameTest::cellPictureFollowsItsMarks()
{
    QFETCH(QString, change);
    QFETCH(bool, redrawn);
    // A cell with no marks: not found, not used, and with the partner's key unknown, which is a
    // different case from a key that says 'n'.
    const DuoCellFacts plain { QLatin1Char('0'), QLatin1Char('n'), false, std::nullopt };
    DuoBoardCell cell(3, QJsonObject { { "w", "Haus" }, { "a", "das" } }, plain, duoPlayerColor(1), duoPlayerColor(2),
        false, false, [](int) {});
    cell.resize(96, 66);
    // grab() makes the cell paint itself, and the picture is built in that first painting. The
    // count of 1 is the base for the comparison below.
    const QImage before = cell.grab().toImage();
    QCOMPARE(cell.pictureBuilds(), 1);
    DuoCellFacts next = plain;
    if (change == "found")
        next.found = QLatin1Char('1');
    else if (change == "used")
        next.used = true;
    else if (change == "partner")
        next.partnerKey = QLatin1Char('g');
    if (change == "resize")
        cell.resize(120, 66);
    else if (change != "none")
        cell.setFacts(next);
    const QImage after = cell.grab().toImage();
    // A stale picture would show the old marks.
    QCOMPARE(cell.pictureBuilds(), redrawn ? 2 : 1);
    QCOMPARE(after != before, redrawn);
}

// Both classes use Q_OBJECT inside a .cpp file, so the output of moc has to be included at the
// end, after their declarations.
QV_TEST(DuoRulesTest)
QV_TEST(DuoGameTest)
#include "duo_game_test.moc"
