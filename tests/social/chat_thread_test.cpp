// The chat thread's state against the fake server: loads and polls, typing signals, sends and
// edits, blocking, and the input bar.
#include "chat_fixture.h"
#include "support/reply_watch.h"
#include "support/widget_steps.h"
#include "social/chat_message_bubble.h"
#include "ui/kit/round_icon_button.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>

using namespace chattest;

// Runs a chat page against a fake server and checks what it shows, what it sends and when it
// redraws. Apart from the two signature tests, each test builds its own ChatFixture and opens the
// page on a first answer; it then swaps f.current and calls f.load() to play the next poll, or
// drives the state or the composer directly. Replies marked heldBack() stay open until
// releaseHeld(), which lets a test look at the page while a request is still under way. QTRY_
// checks wait for work that finishes on the event loop, while plain checks state what must already
// hold at that point. AppLifecycle, AppState and ApiClient are reached through instance(), so
// their state is not confined to one page.
class ChatThreadTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Pins the exact format, which the poll tests below build on. A value is written as its
    // length, a colon and its text, a missing edit time as a bare null, and a comma separates
    // messages. The second message gives 1:2 for its id and then 19: before the 19 characters of
    // its edit time. An empty thread gives an empty string.
    void signature()
    {
        const QList<QJsonObject> list{QJsonObject{{"id", 1}}, QJsonObject{{"id", 2}, {"edited_at", "2024-01-01 10:00:00"}}};
        QCOMPARE(messagesSignature(list), QStringLiteral("1:1null,1:219:2024-01-01 10:00:00"));
        QCOMPARE(messagesSignature({}), QString());
    }

    // Pairs that a plain join of ids and times would confuse. The lengths keep them apart, because
    // a separator inside a value is counted as part of that value.
    void signatureTellsThreadsApart_data()
    {
        QTest::addColumn<QList<QJsonObject>>("first");
        QTest::addColumn<QList<QJsonObject>>("second");
        QTest::addColumn<bool>("same");
        using List = QList<QJsonObject>;
        // Ids are compared by their text, so an id that arrives once as a number and once as a
        // string does not count as a change.
        QTest::newRow("a number id and its text") << List{{{"id", 1}}} << List{{{"id", "1"}}} << true;
        // Joined without lengths, both lists would read 1:a,2:b, one message looking like two.
        QTest::newRow("an edit time holding a comma and a second message")
            << List{{{"id", 1}, {"edited_at", "a,2:b"}}}
            << List{{{"id", 1}, {"edited_at", "a"}}, {{"id", 2}, {"edited_at", "b"}}} << false;
        QTest::newRow("an id holding a colon") << List{{{"id", "1:x"}}} << List{{{"id", 1}, {"edited_at", "x"}}}
                                               << false;
        // The text null carries a length and the marker for a missing value does not, so the two
        // differ.
        QTest::newRow("an id reading null and no id") << List{{{"id", "null"}}} << List{{}} << false;
        QTest::newRow("no edit time and an empty one") << List{{{"id", 1}}} << List{{{"id", 1}, {"edited_at", ""}}}
                                                       << false;
    }

    void signatureTellsThreadsApart()
    {
        QFETCH(QList<QJsonObject>, first);
        QFETCH(QList<QJsonObject>, second);
        QFETCH(bool, same);
        QCOMPARE(messagesSignature(first) == messagesSignature(second), same);
    }

    // Two answers in a row, and whether the second counts as news. The lock and the block flags
    // matter here as well as the messages.
    void pollRebuildsOnlyOnChange_data()
    {
        QTest::addColumn<QJsonObject>("first");
        QTest::addColumn<QJsonObject>("second");
        QTest::addColumn<bool>("rebuilds");
        const QJsonArray one{message(1, 9, "Hallo")};
        const QJsonObject withFlags{{"id", 9}, {"name", "Reza"}, {"is_blocked_me", false}, {"is_blocked_by_me", false}};
        const QJsonObject noFlags{{"id", 9}, {"name", "Reza"}};
        QTest::newRow("identical") << threadAnswer(one) << threadAnswer(one) << false;
        // The first answer spells both flags out as false and the second leaves them out. Both
        // mean not blocked, so a server that omits them must not cause a redraw.
        QTest::newRow("flags dropped (missing is false)") << threadAnswer(one, withFlags) << threadAnswer(one, noFlags) << false;
        QTest::newRow("new message") << threadAnswer(one) << threadAnswer({message(1, 9, "Hallo"), message(2, 5, "Hi")}) << true;
        QTest::newRow("edited") << threadAnswer(one)
                                << threadAnswer({message(1, 9, "Hallo!", QJsonValue::Null, "2026-03-10 12:00:00")}) << true;
        QJsonObject blocked = noFlags;
        blocked.insert("is_blocked_by_me", true);
        QTest::newRow("blocked") << threadAnswer(one) << threadAnswer(one, blocked) << true;
        // The match id stays 4 and only the active flag flips, so comparing locks by their id
        // alone would miss this change.
        QTest::newRow("lock turns inactive") << threadAnswer(one, noFlags, QJsonObject{{"active", true}, {"match_id", 4}})
                                             << threadAnswer(one, noFlags, QJsonObject{{"active", false}, {"match_id", 4}}) << true;
        QTest::newRow("lock ends") << threadAnswer(one, noFlags, QJsonObject{{"active", true}, {"match_id", 4}}) << threadAnswer(one)
                                   << true;
        QTest::newRow("same lock") << threadAnswer(one, noFlags, QJsonObject{{"active", true}, {"match_id", 4}})
                                   << threadAnswer(one, noFlags, QJsonObject{{"active", true}, {"match_id", 4}}) << false;
    }
    void pollRebuildsOnlyOnChange()
    {
        QFETCH(QJsonObject, first);
        QFETCH(QJsonObject, second);
        QFETCH(bool, rebuilds);
        ChatFixture f;
        QVERIFY(f.openOn(first));
        // Both counters are read after the first load, so the checks measure only what the second
        // answer does.
        const int before = f.st()->acceptedLoads();
        const int builds = f.page->threadBuilds();
        f.current = second;
        f.load();
        // An unchanged answer is fetched but not accepted, so the count stays put. This can be
        // checked without waiting because f.load() returns once the answer has been handled.
        QCOMPARE(f.st()->acceptedLoads(), before + (rebuilds ? 1 : 0));
        if (!rebuilds)
            QCOMPARE(f.page->threadBuilds(), builds);
    }

    // Looks closer than the test above: an accepted answer need not rebuild the message list,
    // since the change may lie outside it.
    void threadFollowsWhatTheAnswerChanged_data()
    {
        QTest::addColumn<QJsonObject>("second");
        QTest::addColumn<bool>("rebuilt");
        const QJsonObject other{{"id", 9}, {"name", "Reza"}};
        const QJsonObject lock{{"active", true}, {"match_id", 4}};
        // The lock changes the input bar, not the messages, so the bubbles already there are kept.
        QTest::newRow("only the lock comes") << threadAnswer({message(1, 9, "Hallo"), message(2, 5, "Hi")}, other, lock)
                                             << false;
        // Neither id nor edit time differs, so the messages have the same signature in both
        // answers. The new lock still makes the answer count, and the thread must then notice by
        // itself that Hallo became Hallo! and rebuild.
        QTest::newRow("the lock comes and a text changed without an edit time")
            << threadAnswer({message(1, 9, "Hallo!"), message(2, 5, "Hi")}, other, lock) << true;
        QTest::newRow("a message more") << threadAnswer({message(1, 9, "Hallo"), message(2, 5, "Hi"), message(3, 9, "Na?")})
                                        << true;
        QTest::newRow("a message gone") << threadAnswer({message(2, 5, "Hi")}) << true;
    }
    void threadFollowsWhatTheAnswerChanged()
    {
        // The thread is built again exactly when what it shows changed, and then shows the answer's
        // messages as they are.
        QFETCH(QJsonObject, second);
        QFETCH(bool, rebuilt);
        ChatFixture f;
        QVERIFY(f.openOn(threadAnswer({message(1, 9, "Hallo"), message(2, 5, "Hi")})));
        const int builds = f.page->threadBuilds();
        f.current = second;
        f.load();
        // Exactly one build is expected, so a page that rebuilds twice for one answer fails here
        // too.
        QCOMPARE(f.page->threadBuilds(), builds + (rebuilt ? 1 : 0));
        QStringList shown, sent;
        for (ChatMessageBubble *b : f.page->bubbles())
            shown << b->message().value("body").toString();
        for (const QJsonValue &m : second.value("messages").toArray())
            sent << m.toObject().value("body").toString();
        // Compares bodies in order, for the kept thread as well as the rebuilt one, so a skipped
        // rebuild cannot leave old text on screen.
        QCOMPARE(shown, sent);
    }

    // Walks one page through three answers: an active lock replaces the composer with the match
    // button, an inactive one removes that button, and no lock brings the composer back.
    void lockBarFollowsTheServer()
    {
        ChatFixture f;
        QVERIFY(f.openOn(threadAnswer({}, {{"id", 9}}, QJsonObject{{"active", true}, {"match_id", 4}})));
        QCOMPARE(f.st()->barCase(), ChatPageState::BarCase::matchLock);
        QVERIFY(f.page->findChild<QWidget *>("chatOpenMatch"));
        f.current = threadAnswer({}, {{"id", 9}}, QJsonObject{{"active", false}, {"match_id", 4}});
        f.load();
        QVERIFY(!f.page->findChild<QWidget *>("chatOpenMatch"));
        f.current = threadAnswer({}, {{"id", 9}});
        f.load();
        QCOMPARE(f.st()->barCase(), ChatPageState::BarCase::composer);
    }

    void loadsDuringALoadSendNothing()
    {
        ChatFixture f;
        f.server.enqueue("chat_messages", Reply::ok(threadAnswer({})).heldBack());
        f.open();
        // Waits until the held request has reached the server, so that the two loads below really
        // overlap with it.
        QTRY_COMPARE(f.server.count("chat_messages"), 1);
        QVERIFY(f.st()->loading());
        // Both values of the flag are tried, since neither kind of load may start a second request
        // while one is open.
        startDetached(f.st()->load(true));
        startDetached(f.st()->load(false));

        // The two would have gone out on this turn of the loop: only the held one is on its way.
        qvtest::settleEventsAndLayouts();
        // Counts on the client's side as well, which catches a request that has left but that the
        // server has not counted yet.
        QCOMPARE(qvtest::requestsInFlight(ApiClient::instance().network()), 1);
        QCOMPARE(f.server.count("chat_messages"), 1);
        f.server.releaseHeld();
        QTRY_VERIFY(f.st()->loaded());
        QVERIFY(!f.st()->loading());
    }

    void focusLossStopsThePollAndResumeLoads()
    {
        ChatFixture f;
        QVERIFY(f.openOn(threadAnswer({})));
        QVERIFY(f.st()->pollTimer() && f.st()->pollTimer()->isActive());
        // The poll runs every 5 seconds, given in milliseconds.
        QCOMPARE(f.st()->pollTimer()->interval(), 5000);
        AppLifecycle::instance().setState(AppLifecycle::State::inactive);
        // The timer is gone, not just stopped, so code that uses pollTimer() has to expect null
        // while the app is not in front.
        QVERIFY(!f.st()->pollTimer());
        AppLifecycle::instance().setState(AppLifecycle::State::paused);
        QVERIFY(!f.st()->pollTimer());
        const int before = f.server.count("chat_messages");
        // Coming back starts the timer and also loads at once, so the user does not wait a full
        // interval for messages that came in the meantime.
        AppLifecycle::instance().setState(AppLifecycle::State::resumed);
        QVERIFY(f.st()->pollTimer() && f.st()->pollTimer()->isActive());
        QTRY_COMPARE(f.server.count("chat_messages"), before + 1);
    }

    // Typing signals are limited in rate, and emptying the field sends a stop. Time comes from the
    // fixture's clock, so the ten seconds pass without waiting.
    void typingSignals()
    {
        ChatFixture f;
        QVERIFY(f.openOn(threadAnswer({})));
        QString text;
        // A keystroke every second for 10 s.
        for (int s = 0; s < 10; ++s) {
            text += QLatin1Char('a');
            // Goes through the composer widget, because text typed there counts as the user's own,
            // unlike replaceText() further down.
            f.page->composer()->setPlainText(text);
            f.clock.advanceSecs(1);
        }
        // Ten keystrokes fall at 0 to 9 seconds. Four signals fit one at once and then one every 3
        // seconds, at 0, 3, 6 and 9; a gap of 2 seconds would give five, one of 4 seconds only
        // three.
        QTRY_COMPARE(f.typing().size(), 4);
        for (const Request &r : f.typing())
            QCOMPARE(r.json().value("kind").toString(), QStringLiteral("typing"));
        f.page->composer()->clear();
        QTRY_COMPARE(f.typing().size(), 5);
        QCOMPARE(f.typing().last().json().value("kind").toString(), QStringLiteral("stop"));
        QCOMPARE(f.typing().last().json().value("to_user_id").toInt(), 9);
        // The page's own changes send nothing.
        f.clock.advanceSecs(10);
        // Lets the stop signal finish first, so that a request in flight after the next change
        // could only come from that change. The 10 seconds just added put it beyond the rate
        // limit, which could otherwise hide a signal.
        QTRY_COMPARE(qvtest::requestsInFlight(ApiClient::instance().network()), 0);
        f.st()->replaceText(QStringLiteral("set by the page"));
        qvtest::settleEventsAndLayouts();
        QCOMPARE(qvtest::requestsInFlight(ApiClient::instance().network()), 0);
        QCOMPARE(f.typing().size(), 5);
    }

    void twoQuickSendsShowTwoPlaceholders()
    {
        ChatFixture f;
        QVERIFY(f.openOn(threadAnswer({})));
        // Picks the id by the body, 11 for eins and 12 for the other, so the answers stay right
        // whichever request arrives first.
        f.server.on("chat_send", [](const Request &r) {
            return Reply::ok(message(r.json().value("body").toString() == "eins" ? 11 : 12, 5, r.json().value("body").toString()))
                .heldBack();
        });
        f.st()->setText(QStringLiteral("  eins "));
        // The task runs up to its first wait right away, so the placeholder exists and the field
        // is empty before any answer. That is why the second text can be set immediately.
        startDetached(f.st()->send());
        f.st()->setText(QStringLiteral("zwei"));
        startDetached(f.st()->send());
        QCOMPARE(f.st()->pending().size(), 2);
        // Placeholders count down from -1, which keeps them distinct from each other and from the
        // positive ids the server hands out here.
        QCOMPARE(f.st()->pending().at(0).id, -1);
        QCOMPARE(f.st()->pending().at(1).id, -2);
        QCOMPARE(f.st()->pending().at(0).body, QStringLiteral("eins"));
        QCOMPARE(f.st()->text(), QString());
        // The state holds the placeholders at once, but the bubbles follow on the event loop,
        // hence the wait.
        QTRY_VERIFY(f.page->bubbles().size() == 2);
        QVERIFY(f.page->bubbles().at(0)->isPending());
        QCOMPARE(f.page->bubbles().at(0)->meta(), QStringLiteral("Sending…"));
        QTRY_COMPARE(f.server.count("chat_send"), 2);
        f.server.releaseHeld();
        QTRY_VERIFY(f.st()->pending().isEmpty());
        // Each placeholder has given way to its server copy, leaving two messages rather than four
        // entries.
        QCOMPARE(f.st()->messages().size(), 2);
        QCOMPARE(f.server.last("chat_send").json().value("to_user_id").toInt(), 9);
    }

    // A poll can deliver a sent message before the send's own answer arrives. Id 21 then comes
    // twice and must end up in the list once.
    void pollBringingTheMessageFirstLeavesOneCopy()
    {
        ChatFixture f;
        QVERIFY(f.openOn(threadAnswer({})));
        f.server.on("chat_send", Reply::ok(message(21, 5, "Hallo")).heldBack());
        f.st()->setText(QStringLiteral("Hallo"));
        startDetached(f.st()->send());
        QTRY_COMPARE(f.server.count("chat_send"), 1);
        f.current = threadAnswer({message(21, 5, "Hallo")});
        f.load();
        QCOMPARE(f.st()->items().size(), 2); // the delivered copy and the placeholder
        f.server.releaseHeld();
        // The answer removes the placeholder, and as id 21 is already among the messages, it adds
        // nothing.
        QTRY_VERIFY(f.st()->pending().isEmpty());
        QCOMPARE(f.st()->messages().size(), 1);
        QCOMPARE(f.st()->items().size(), 1);
    }

    // A failed send gives the text back, but not at the cost of something typed since.
    void failedSendRestoresOnlyIntoAnEmptyField_data()
    {
        QTest::addColumn<QString>("typedMeanwhile");
        QTest::addColumn<QString>("fieldAfter");
        QTest::newRow("empty field") << QString() << "Hallo";
        QTest::newRow("new text kept") << "Neu" << "Neu";
    }
    void failedSendRestoresOnlyIntoAnEmptyField()
    {
        QFETCH(QString, typedMeanwhile);
        QFETCH(QString, fieldAfter);
        ChatFixture f;
        QVERIFY(f.openOn(threadAnswer({})));
        f.server.on("chat_send", Reply::fail(QStringLiteral("Too fast"), 200).heldBack());
        f.st()->setText(QStringLiteral("Hallo"));
        startDetached(f.st()->send());
        QTRY_COMPARE(f.server.count("chat_send"), 1);
        // Sending has already emptied the field, so this stands for a new text begun while the
        // first is still on its way.
        if (!typedMeanwhile.isEmpty())
            f.page->composer()->setPlainText(typedMeanwhile);
        f.server.releaseHeld();
        QTRY_VERIFY(f.st()->pending().isEmpty());
        QCOMPARE(f.st()->text(), fieldAfter);
        // State and widget are checked separately, since a restored text has to reach both.
        QCOMPARE(f.page->composer()->toPlainText(), fieldAfter);
        QTRY_VERIFY(f.toast().startsWith(QStringLiteral("Failed to send message: ")));
        // Some reason must follow the prefix; its wording is left open.
        QVERIFY(f.toast().size() > QStringLiteral("Failed to send message: ").size());
    }

    // The edit time comes from the answer if it has one, otherwise from the clock, which the
    // fixture holds at noon on 10 March 2026.
    void editSavesWithTheAnswersTime_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QString>("editedAt");
        QTest::newRow("server time") << QJsonObject{{"edited_at", "2026-03-10 12:30:00"}} << "2026-03-10 12:30:00";
        QTest::newRow("now") << QJsonObject{} << localAt(2026, 3, 10, 12).toString(Qt::ISODate);
    }
    void editSavesWithTheAnswersTime()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(QString, editedAt);
        ChatFixture f;
        QVERIFY(f.openOn(threadAnswer({message(3, 5, "Hallo"), message(4, 9, "Tag")})));
        // The signed-in user is 5, so message 3 is their own and can be edited, while message 4
        // from user 9 can only be copied.
        QCOMPARE(f.st()->messageActions(f.st()->messages().at(0)), (QStringList{"copy", "edit"}));
        QCOMPARE(f.st()->messageActions(f.st()->messages().at(1)), (QStringList{"copy"}));
        f.st()->runMessageAction(f.st()->messages().at(0), QStringLiteral("edit"));
        QCOMPARE(f.st()->editingId(), std::optional<qint64>(3));
        QCOMPARE(f.page->composer()->toPlainText(), QStringLiteral("Hallo"));
        // isVisibleTo() asks whether the banner would show if the page did, so the result does not
        // depend on the page being on screen.
        QVERIFY(f.page->findChild<QWidget *>("chatEditBanner")->isVisibleTo(f.page));
        QCOMPARE(f.page->actionButton()->iconName(), QStringLiteral("check"));
        f.server.on("chat_message_edit", Reply::ok(answer));
        f.st()->setText(QStringLiteral("Hallo du"));
        // The same send() saves an edit while editingId() is set. Running it to its end lets the
        // checks below go without waiting.
        apitest::runVoid(f.st()->send());
        QCOMPARE(f.server.last("chat_message_edit").json().value("id").toInt(), 3);
        QCOMPARE(f.server.last("chat_message_edit").json().value("body").toString(), QStringLiteral("Hallo du"));
        QCOMPARE(f.st()->messages().at(0).value("body").toString(), QStringLiteral("Hallo du"));
        QCOMPARE(f.st()->messages().at(0).value("edited_at").toString(), editedAt);
        QVERIFY(!f.st()->editingId());
        QVERIFY(!f.st()->sending());
        QCOMPARE(f.st()->text(), QString());
        // The edit must not go out as a new message as well.
        QCOMPARE(f.server.count("chat_send"), 0);
    }

    // A rejected edit keeps both the edit mode and the changed text, so the user can try again.
    // Leaving is up to cancelEdit(), which clears both.
    void failedEditStaysOpen()
    {
        ChatFixture f;
        QVERIFY(f.openOn(threadAnswer({message(3, 5, "Hallo")})));
        f.st()->beginEdit(f.st()->messages().at(0), QStringLiteral("Hallo"));
        f.server.on("chat_message_edit", Reply::fail(QStringLiteral("Too late")));
        f.st()->setText(QStringLiteral("Hallo!"));
        apitest::runVoid(f.st()->send());
        QCOMPARE(f.st()->editingId(), std::optional<qint64>(3));
        QCOMPARE(f.st()->text(), QStringLiteral("Hallo!"));
        QVERIFY(f.toast().startsWith(QStringLiteral("Failed to edit message: ")));
        f.st()->cancelEdit();
        QVERIFY(!f.st()->editingId());
        QCOMPARE(f.st()->text(), QString());
    }

    void copyPutsTheBodyOnTheClipboard()
    {
        ChatFixture f;
        QVERIFY(f.openOn(threadAnswer({message(4, 9, "Guten Tag")})));
        f.st()->runMessageAction(f.st()->messages().at(0), QStringLiteral("copy"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Guten Tag"));
        QCOMPARE(f.toast(), QStringLiteral("Copied"));
        // A voice message has an empty body, so there is nothing to copy, and as it comes from
        // user 9 there is nothing to edit. Its list of actions is therefore empty.
        QJsonObject voice = message(5, 9, "");
        voice.insert("audio_url", "https://cdn.example/a.wav");
        QVERIFY(f.st()->messageActions(voice).isEmpty());
    }

    void blockThenTheBarAndTheMenuChange()
    {
        ChatFixture f;
        QVERIFY(f.openOn(threadAnswer({message(3, 5, "Hallo")})));
        QCOMPARE(f.st()->menuActions(),
                 (QList<ChatMenuAction>{ChatMenuAction::deleteChat, ChatMenuAction::block, ChatMenuAction::report}));
        // Replaces the question to the user with an immediate yes, so no dialog holds up the test.
        f.st()->confirm = [](QString, QString) -> QCoro::Task<bool> { co_return true; };
        // The thread answer changes together with the block, so a load that follows confirms the
        // block instead of undoing it.
        f.server.on("block_user", [&f](const Request &) {
            f.current = threadAnswer({message(3, 5, "Hallo")}, {{"id", 9}, {"name", "Reza"}, {"is_blocked_by_me", true}});
            return Reply::ok();
        });
        apitest::runVoid(f.st()->onMenuAction(ChatMenuAction::block));
        QCOMPARE(f.server.last("block_user").json().value("user_id").toInt(), 9);
        QCOMPARE(f.st()->barCase(), ChatPageState::BarCase::blocked);
        QVERIFY(f.page->findChild<QWidget *>("chatUnblock"));
        QCOMPARE(f.st()->menuActions().at(1), ChatMenuAction::unblock);
        // The user's own message loses its edit action while the block lasts; copying still works.
        QVERIFY(f.st()->messageActions(f.st()->messages().at(0)) == QStringList{"copy"});
        QCOMPARE(f.toast(), QStringLiteral("User blocked"));
    }

    // The bar is blocked in both directions, but only the one who blocked can lift it. Here the
    // menu still offers block, since the user has not blocked the other.
    void blockedByTheOtherHasNoButton()
    {
        ChatFixture f;
        QVERIFY(f.openOn(threadAnswer({}, {{"id", 9}, {"is_blocked_me", true}})));
        QCOMPARE(f.st()->barCase(), ChatPageState::BarCase::blocked);
        QVERIFY(!f.page->findChild<QWidget *>("chatUnblock"));
        QCOMPARE(f.st()->menuActions().at(1), ChatMenuAction::block);
    }

    // The reason needs at least three characters once trimmed: the first row has five characters
    // but only two that count.
    void reportNeedsAReason_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("sent");
        QTest::newRow("short") << "  ab " << false;
        QTest::newRow("three") << "abc" << true;
    }
    void reportNeedsAReason()
    {
        QFETCH(QString, reason);
        QFETCH(bool, sent);
        ChatFixture f;
        QVERIFY(f.openOn(threadAnswer({})));
        f.server.on("report_user", Reply::ok());
        f.st()->askReportReason = [reason]() -> QCoro::Task<std::optional<QString>> { co_return reason; };
        apitest::runVoid(f.st()->onMenuAction(ChatMenuAction::report));
        QCOMPARE(f.server.count("report_user"), sent ? 1 : 0);
        // A reason that is too short sends nothing, and the user is told why.
        QCOMPARE(f.toast(), sent ? QStringLiteral("Report sent") : QStringLiteral("Please write a reason."));
        if (sent)
            QCOMPARE(f.server.last("report_user").json().value("reason").toString(), reason.trimmed());
    }

    void deleteClosesThePage()
    {
        ChatFixture f;
        QVERIFY(f.openOn(threadAnswer({})));
        f.st()->confirm = [](QString, QString) -> QCoro::Task<bool> { co_return true; };
        f.server.on("chat_archive", Reply::ok());
        // Closing may delete the page as well as hide it. The QPointer turns null in that case, so
        // the wait below tests it before calling isHidden().
        QPointer<ChatPage> page = f.page;
        startDetached(f.st()->onMenuAction(ChatMenuAction::deleteChat));
        QTRY_VERIFY(!page || page->isHidden());
        QCOMPARE(f.server.last("chat_archive").json().value("with").toInt(), 9);
    }

    // The title is the name given to the page, else the name from the answer, else Chat. Holding
    // the answer back makes the last case visible before the name arrives.
    void titleFallsBack()
    {
        ChatFixture f;
        f.server.on("chat_messages", Reply::ok(threadAnswer({}, {{"id", 9}, {"name", "Reza"}})).heldBack());
        f.page = new ChatPage(9, QString());
        f.stack.push(f.page);
        QCOMPARE(f.page->appBar()->title(), QStringLiteral("Chat"));
        QTRY_COMPARE(f.server.count("chat_messages"), 1);
        f.server.releaseHeld();
        QTRY_VERIFY(f.st()->loaded());
        QCOMPARE(f.page->appBar()->title(), QStringLiteral("Reza"));
        // A name passed in shows straight away, without a load.
        ChatPage named(9, QStringLiteral("Reza B."));
        QCOMPARE(named.appBar()->title(), QStringLiteral("Reza B."));
    }

    // An answer asked for by one user must not appear for the next one signed in on the same page.
    void answerAfterAnotherUserIsDropped()
    {
        ChatFixture f;
        f.server.enqueue("chat_messages", Reply::ok(threadAnswer({message(1, 9, "x")})).heldBack());
        f.open();
        QTRY_COMPARE(f.server.count("chat_messages"), 1);
        // The switch happens while the request is open, so the answer released next belongs to the
        // earlier user.
        AppState::instance().setUserAndNotify(QJsonObject{{"id", 6}, {"name", "Ali"}});
        f.server.releaseHeld();
        // The load has to end even though its answer is dropped; a loading flag left set would
        // block later loads.
        QTRY_VERIFY(!f.st()->loading());
        QVERIFY(!f.st()->loaded());
    }

    // With no earlier thread to fall back on, a failed first load shows the error view and leaves
    // the page not loaded.
    void firstLoadFailureShowsTheErrorView()
    {
        ChatFixture f;
        f.server.enqueue("chat_messages", Reply::fail(QStringLiteral("nope"), 500));
        f.open();
        QTRY_VERIFY(f.st()->error());
        QVERIFY(!f.st()->loaded());
        QVERIFY(f.page->findChild<ErrorView *>());
    }
};

// The class with Q_OBJECT lives in this source file, so its moc output has to be included below,
// after the class is complete.
QV_TEST(ChatThreadTest)
#include "chat_thread_test.moc"
