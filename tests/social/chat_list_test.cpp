// The chat hub, the conversation list with its sections, search and row actions, and the friend
// picker, against the fake server.
#include "account/account_pages.h"
#include "chat_fixture.h"
#include "support/reply_watch.h"
#include "support/widget_steps.h"
#include "social/chat_hub_page.h"
#include "social/chat_list_view.h"
#include "social/friend_picker_page.h"
#include "ui/kit/app_button.h"

#include <QLineEdit>

using namespace chattest;

class ChatListTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sections_data()
    {
        QTest::addColumn<QJsonObject>("conversation");
        QTest::addColumn<int>("section");
        const QDateTime now = localAt(2026, 3, 10, 9);
        using S = ChatListViewState::Section;
        QTest::newRow("23 h ago, previous day") << conversation(1, "a", {{"last_at", serverTime(now.addSecs(-23 * 3600))}})
                                                << int(S::week);
        QTest::newRow("this morning") << conversation(1, "a", {{"last_at", serverTime(now.addSecs(-3600))}}) << int(S::today);
        QTest::newRow("exactly 7 days") << conversation(1, "a", {{"last_at", serverTime(now.addDays(-7))}}) << int(S::earlier);
        QTest::newRow("6 days") << conversation(1, "a", {{"last_at", serverTime(now.addDays(-6))}}) << int(S::week);
        QTest::newRow("no last_at") << conversation(1, "a") << int(S::earlier);
        QTest::newRow("no last_at, pinned") << conversation(1, "a", {{"pinned", true}}) << int(S::pinned);
        QTest::newRow("future, other day") << conversation(1, "a", {{"last_at", serverTime(now.addDays(2))}}) << int(S::week);
        QTest::newRow("pinned is not \"true\"") << conversation(1, "a", {{"pinned", "true"}}) << int(S::earlier);
    }
    void sections()
    {
        QFETCH(QJsonObject, conversation);
        QFETCH(int, section);
        qvtest::FakeClock clock(localAt(2026, 3, 10, 9));
        QCOMPARE(int(ChatListViewState::sectionOf(conversation, clock.now())), section);
    }

    void filtersSearchAndPinnedOrder()
    {
        ListFixture f;
        f.conversations = {conversation(1, "Anna", {{"pinned", true}, {"pinned_at", "2026-03-02"}, {"unread_count", 2}}),
                           conversation(2, "Bert", {{"pinned", true}, {"pinned_at", "2026-03-01"}}),
                           conversation(3, "Cem", {{"last_message_from_match", true}, {"unread_count", 1.7}}),
                           conversation(4, "Dora", {{"last_message", "Wie geht's?"}})};
        f.openList();
        QCOMPARE(f.ls()->unreadTotal(), 3);
        const auto pinned = f.ls()->section(ChatListViewState::Section::pinned);
        QCOMPARE(pinned.size(), 2);
        QCOMPARE(pinned.at(0).value("other").toObject().value("name").toString(), QStringLiteral("Bert"));
        f.ls()->setFilter("unread");
        QCOMPARE(f.ls()->filtered().size(), 2);
        f.ls()->setFilter("matches");
        QCOMPARE(f.ls()->filtered().size(), 1);
        f.ls()->setFilter("all");
        f.ls()->onSearchChanged(QStringLiteral("GEHT"));
        QCOMPARE(f.ls()->filtered().size(), 1);
        f.ls()->onSearchChanged(QStringLiteral("x"));
        QVERIFY(f.list->findChild<QWidget *>("chatSearchNone"));
        QVERIFY(!f.ls()->debounceTimer()->isActive()); // one character: no people search
    }

    // A page of conversations at a time, those passing the chip in section order (the pinned one,
    // last from the server, comes first); "Show more" builds the next page, a quiet reload keeps
    // it and another chip starts again at the first.
    void pagesOfConversations_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("firstPage");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("secondPage");
        QTest::newRow("a few") << 3 << "all" << 3 << 0 << 3;
        QTest::newRow("a page exactly") << 50 << "all" << 50 << 0 << 50;
        QTest::newRow("one over a page") << 51 << "all" << 50 << 1 << 51;
        QTest::newRow("three pages") << 120 << "all" << 50 << 70 << 100;
        QTest::newRow("unread of 120") << 120 << "unread" << 50 << 11 << 61;
    }
    void pagesOfConversations()
    {
        QFETCH(int, count);
        QFETCH(QString, filter);
        QFETCH(int, firstPage);
        QFETCH(int, left);
        QFETCH(int, secondPage);
        ListFixture f;
        for (int i = 0; i < count; ++i) {
            const bool last = i == count - 1;
            f.conversations << conversation(100 + i, QStringLiteral("P%1").arg(i),
                                            {{"unread_count", i % 2 == 0 || last ? 1 : 0}, {"pinned", last}});
        }
        f.openList();
        f.ls()->setFilter(filter);
        qvtest::settleEventsAndLayouts();
        QCOMPARE(f.list->rows().size(), firstPage);
        QCOMPARE(f.list->rows().first()->conversation().value("other").toObject().value("name").toString(),
                 QStringLiteral("P%1").arg(count - 1));
        AppButton *more = qvtest::shown<AppButton>(f.list, "chatShowMore");
        if (left == 0) {
            QVERIFY(!more);
            return;
        }
        QVERIFY(more);
        QCOMPARE(more->text(), QStringLiteral("Show more (%1)").arg(left));
        qvtest::clickInView(more);
        qvtest::settleEventsAndLayouts();
        QCOMPARE(f.list->rows().size(), secondPage);
        QCOMPARE(bool(qvtest::shown<AppButton>(f.list, "chatShowMore")), secondPage < firstPage + left);
        // The 10 s reload brings the same list: the page stays.
        Q_EMIT f.ls()->changed();
        qvtest::settleEventsAndLayouts();
        QCOMPARE(f.list->rows().size(), secondPage);
        f.ls()->setFilter(filter == QLatin1String("all") ? QStringLiteral("unread") : QStringLiteral("all"));
        f.ls()->setFilter(filter);
        qvtest::settleEventsAndLayouts();
        QCOMPARE(f.list->rows().size(), firstPage);
    }

    void peopleSearch()
    {
        ListFixture f;
        f.conversations = {conversation(7, "Reza")};
        f.openList();
        f.server.enqueue("search_users", Reply::ok(QJsonArray{QJsonObject{{"id", 70}, {"name", "Old answer"}}}).heldBack());
        f.server.on("search_users", Reply::ok(QJsonArray{QJsonObject{{"user_id", 7}, {"name", "Reza"}},
                                                           QJsonObject{{"id", 8}, {"name", "Rezvan"}, {"level", "B1"}}}));
        QLineEdit *edit = f.list->searchField()->edit();
        edit->setText(QStringLiteral("R"));
        QVERIFY(!f.ls()->debounceTimer()->isActive());
        edit->setText(QStringLiteral("Re"));
        QVERIFY(f.ls()->debounceTimer()->isActive());
        QCOMPARE(f.ls()->debounceTimer()->interval(), 350);
        QTRY_COMPARE(f.server.count("search_users"), 1);
        QCOMPARE(f.server.last("search_users").queryValue("q"), QStringLiteral("Re"));
        edit->setText(QStringLiteral(" Rez "));
        QTRY_COMPARE(f.server.count("search_users"), 2);
        QCOMPARE(f.server.last("search_users").queryValue("q"), QStringLiteral("Rez"));
        QTRY_VERIFY(f.ls()->people().has_value() && !f.ls()->searching());
        qvtest::ReplyWatch watch(ApiClient::instance().network());
        f.server.releaseHeld(); // the first search's late answer
        QTRY_COMPARE(watch.finished(QStringLiteral("search_users")), 1);
        qvtest::settleEventsAndLayouts();
        QCOMPARE(f.ls()->people()->size(), 2);
        // Reza is listed above already.
        QCOMPARE(f.ls()->shownPeople().size(), 1);
        QCOMPARE(f.ls()->shownPeople().at(0).value("name").toString(), QStringLiteral("Rezvan"));
        QCOMPARE(f.list->findChildren<QWidget *>("personRow").size(), 1);
    }

    void nobodyFound()
    {
        ListFixture f;
        f.conversations = {conversation(7, "Reza")};
        f.openList();
        // Only people already listed above.
        f.server.on("search_users", Reply::ok(QJsonArray{QJsonObject{{"id", 7}, {"name", "Reza"}}}));
        f.ls()->onSearchChanged(QStringLiteral("ez"));
        QTRY_VERIFY(f.ls()->people().has_value() && !f.ls()->searching());
        QVERIFY(f.list->findChild<QWidget *>("chatNobody"));
        QCOMPARE(f.list->rows().size(), 1);
        // No conversation matches: the people part alone, no "No chats found".
        f.server.on("search_users", Reply::ok(QJsonArray{}));
        f.ls()->onSearchChanged(QStringLiteral("zz"));
        QTRY_VERIFY(!f.ls()->searching() && f.ls()->people() && f.ls()->people()->isEmpty());
        QVERIFY(f.list->findChild<QWidget *>("chatNobody"));
        QVERIFY(!f.list->findChild<QWidget *>("chatSearchNone"));
    }

    void personWithoutIdOpensNothing()
    {
        ListFixture f;
        f.openList();
        f.server.on("search_users", Reply::ok(QJsonArray{QJsonObject{{"name", "Ghost"}}}));
        f.ls()->onSearchChanged(QStringLiteral("Gh"));
        QTRY_VERIFY(f.ls()->people().has_value() && !f.ls()->searching());
        apitest::runVoid(f.ls()->openPerson(0));
        QCOMPARE(f.stack.count(), 2);
        QVERIFY(!f.stack.findChild<ChatPage *>());
        QCOMPARE(f.toast(), QStringLiteral("Could not open the chat."));
    }

    void rowActionsPostAndReload_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("serverAction");
        QTest::addColumn<QString>("field");
        QTest::newRow("pin") << "pin" << "chat_pref" << "pinned";
        QTest::newRow("mute") << "mute" << "chat_pref" << "muted";
        QTest::newRow("delete") << "delete" << "chat_archive" << "with";
    }
    void rowActionsPostAndReload()
    {
        QFETCH(QString, action);
        QFETCH(QString, serverAction);
        QFETCH(QString, field);
        ListFixture f;
        f.conversations = {conversation(7, "Reza", {{"muted", true}})};
        f.openList();
        f.server.on("chat_pref", Reply::ok());
        f.server.on("chat_archive", Reply::ok());
        f.ls()->pickRowAction = [action](bool, bool) -> QCoro::Task<std::optional<QString>> { co_return action; };
        f.ls()->confirm = [](QString, QString) -> QCoro::Task<bool> { co_return true; };
        const int loads = f.server.count("chat_conversations");
        apitest::runVoid(f.ls()->showRowMenu(f.conversations.at(0).toObject()));
        QCOMPARE(f.server.count(serverAction), 1);
        const QJsonObject body = f.server.last(serverAction).json();
        if (action == "pin")
            QCOMPARE(body.value("pinned"), QJsonValue(true));
        else if (action == "mute")
            QCOMPARE(body.value("muted"), QJsonValue(false));
        else
            QCOMPARE(body.value(field).toInt(), 7);
        if (serverAction == "chat_pref")
            QCOMPARE(body.value("other_id").toInt(), 7);
        QCOMPARE(f.server.count("chat_conversations"), loads + 1);
    }

    void swipeAsksAndSpringsBack()
    {
        ListFixture f;
        f.conversations = {conversation(7, "Reza")};
        f.openList();
        int asked = 0;
        f.ls()->confirm = [&asked](QString, QString) -> QCoro::Task<bool> {
            ++asked;
            co_return false;
        };
        QTRY_COMPARE(f.list->rows().size(), 1);
        ConversationRow *row = f.list->rows().at(0);
        QCOMPARE(row->swipeKey(), QStringLiteral("chat7"));
        row->endSwipe(30);
        QCOMPARE(asked, 0);
        row->endSwipe(-120);
        QTRY_COMPARE(asked, 1);
        QTRY_COMPARE(row->swipeOffset(), 0.0);
        QCOMPARE(f.server.count("chat_archive"), 0);
        QCOMPARE(f.list->rows().size(), 1);
    }

    void rowMarks()
    {
        ListFixture f;
        f.conversations = {conversation(7, "Reza", {{"typing", "recording"}, {"last_message_is_audio", true},
                                                    {"last_message_mine", true}, {"unread_count", 12}}),
                           conversation(8, "Lena", {{"last_message_mine", true}, {"last_message_read", true}})};
        f.openList();
        QTRY_COMPARE(f.list->rows().size(), 2);
        ConversationRow *rec = f.list->rows().at(0);
        QCOMPARE(rec->lineText(), QStringLiteral("recording…"));
        QVERIFY(!rec->findChild<QWidget *>("micMark"));
        QVERIFY(!rec->findChild<QWidget *>("sentTick"));
        QCOMPARE(rec->badgeText(), QStringLiteral("12"));
        QVERIFY(f.list->rows().at(1)->findChild<QWidget *>("readTicks"));
        QVERIFY(f.list->rows().at(1)->badgeText().isEmpty());
    }

    void emptyListOffersANewChat()
    {
        ListFixture f;
        f.openList();
        QVERIFY(f.list->findChild<QWidget *>("chatEmpty"));
        QVERIFY(!f.list->findChild<QWidget *>("chatFilters"));
    }

    void sendATicketTwiceOpensTheFormTwice()
    {
        ListFixture f;
        auto *hub = new ChatHubPage;
        f.stack.push(hub);
        QCOMPARE(hub->state()->tab(), 0);
        hub->state()->requestNewTicket();
        QCOMPARE(hub->state()->tab(), 1);
        QCOMPARE(hub->tickets()->newTicketRequest(), 1);
        QTRY_VERIFY(hub->tickets()->state()->formOpen());
        hub->tickets()->state()->setFormOpen(false);
        hub->state()->requestNewTicket();
        QCOMPARE(hub->tickets()->newTicketRequest(), 2);
        QTRY_VERIFY(hub->tickets()->state()->formOpen());
        QCOMPARE(hub->state()->tab(), 1);
        QCOMPARE(hub->tabBar()->selected(), QStringLiteral("1"));
    }

    void pickerClosesAndBackLeadsToTheHub()
    {
        ListFixture f;
        f.friends = {QJsonObject{{"id", 12}, {"name", "Mina"}, {"level", "A2"}}};
        auto *hub = new ChatHubPage;
        f.stack.push(hub);
        QTRY_VERIFY(hub->chatList()->state()->conversations().has_value());
        startDetached(hub->chatList()->state()->openFriendPicker());
        auto *picker = qobject_cast<FriendPickerPage *>(f.stack.currentWidget());
        QVERIFY(picker);
        QTRY_COMPARE(picker->friendCards().size(), 1);
        const int loads = f.server.count("chat_conversations");
        picker->state()->openChat(picker->state()->friends()->at(0));
        auto *chat = qobject_cast<ChatPage *>(f.stack.currentWidget());
        QVERIFY(chat);
        QCOMPARE(chat->otherUserId(), 12);
        QCOMPARE(chat->otherName(), QStringLiteral("Mina"));
        QTRY_VERIFY(!f.stack.findChild<FriendPickerPage *>());
        f.stack.pop();
        QCOMPARE(f.stack.currentWidget(), hub);
        QTRY_COMPARE(f.server.count("chat_conversations"), loads + 1);
    }

    void pickerWithoutFriends()
    {
        ListFixture f;
        f.server.on("friends", Reply::ok(QJsonObject{}));
        auto *picker = new FriendPickerPage;
        f.stack.push(picker);
        QTRY_VERIFY(picker->findChild<QWidget *>("chatNoFriends"));
    }
};

QV_TEST(ChatListTest)
#include "chat_list_test.moc"
