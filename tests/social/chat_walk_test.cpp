// The chat on a real X display, driven by clicks and keys: a signed-in learner opens the chat tab
// and a conversation, sends a text the fake server confirms, gets a reply by the poll, edits
// their message, goes back, and starts a new chat from the friend picker. Run by CTest on a
// virtual display (chat_walk); skipped elsewhere.
#include "chat_fixture.h"
#include "support/fixtures/chat_routes.h"
#include "social/chat_hub_page.h"
#include "social/chat_list_view.h"
#include "social/chat_message_bubble.h"
#include "social/friend_picker_page.h"
#include "support/walk_window.h"
#include "support/widget_steps.h"
#include "ui/kit/round_icon_button.h"
#include "ui/theme/palette.h"

#include <QGuiApplication>
#include <QPlainTextEdit>

using namespace chattest;

class ChatWalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void learnerChats();
};

void ChatWalkTest::learnerChats()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("runs on a virtual X display (CTest chat_walk)");
    ChatFixture f;
    setThemeBrightness(ThemeBrightness::light);
    const QDateTime now = f.clock.now();
    qvtest::ChatRoutes chat(5, [now] { return now; });
    chat.addThread({{"id", 9}, {"name", "Reza"}},
                   {message(1, 9, "Hallo Sara! Wie geht's?", serverTime(now.addSecs(-3600)))}, 1);
    chat.addFriend({{"id", 12}, {"name", "Mina"}, {"level", "A2"}});
    chat.install(f.server);
    f.server.on("support_tickets", Reply::ok(QJsonArray{}));
    f.server.setDefault(Reply::ok(QJsonObject{}));

    qvtest::WalkWindow walk("chat_walk", QSize(1100, 820));
    QVERIFY(walk.exposed);
    const auto snap = [&walk](const QString &step) { walk.snap(step); };
    auto *shell = walk.window.findChild<MainShell *>();
    QVERIFY(shell);

    // The chat tab (Ctrl+5), its list, and the conversation.
    QTest::keyClick(shell, Qt::Key_5, Qt::ControlModifier);
    QTRY_VERIFY(qvtest::shown<ChatHubPage>(&walk.window));
    auto *hub = qvtest::shown<ChatHubPage>(&walk.window);
    QTRY_COMPARE(hub->chatList()->rows().size(), 1);
    snap("hub");
    ConversationRow *row = hub->chatList()->rows().at(0);
    QTRY_VERIFY(row->isVisible());
    qvtest::clickInView(row);
    QTRY_VERIFY(qvtest::shown<ChatPage>(&walk.window));
    auto *page = qvtest::shown<ChatPage>(&walk.window);
    QTRY_VERIFY(page->state()->loaded());
    QTRY_VERIFY(page->composer() && page->composer()->isVisible());
    snap("thread");

    // A text typed and sent: "Sending…" until the server's copy comes.
    page->composer()->setFocus();
    QTest::keyClicks(page->composer(), QStringLiteral("Gut, danke!"));
    QTRY_VERIFY(page->actionButton()->isEnabled());
    qvtest::tap(page->actionButton());
    QTRY_COMPARE(f.server.count("chat_send"), 1);
    QCOMPARE(f.server.last("chat_send").json().value("body").toString(), QStringLiteral("Gut, danke!"));
    QTRY_VERIFY(page->state()->pending().isEmpty());
    QTRY_COMPARE(page->bubbles().size(), 2);
    QVERIFY(page->bubbles().last()->isMine());
    snap("sent");

    // The other user answers; the next poll brings it.
    chat.receive(9, "Super! Bis morgen.");
    apitest::runVoid(page->state()->load(true));
    QTRY_COMPARE(page->bubbles().size(), 3);
    snap("reply");

    // The learner edits their message from its long press (right click).
    ChatMessageBubble *own = page->bubbles().at(1);
    QVERIFY(own->isMine());
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), own->card()->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(own->card(), &menu);
    QTRY_VERIFY(walk.window.findChild<QWidget *>("sheet_edit"));
    snap("actions");
    qvtest::tap(walk.window.findChild<QWidget *>("sheet_edit"));
    QTRY_VERIFY(page->state()->editingId().has_value());
    QTRY_VERIFY(page->findChild<QWidget *>("chatEditBanner")->isVisible());
    page->composer()->setFocus();
    page->composer()->moveCursor(QTextCursor::End);
    QTest::keyClicks(page->composer(), QStringLiteral(" Und dir?"));
    snap("editing");
    qvtest::tap(page->actionButton());
    QTRY_COMPARE(f.server.count("chat_message_edit"), 1);
    QCOMPARE(f.server.last("chat_message_edit").json().value("body").toString(), QStringLiteral("Gut, danke! Und dir?"));
    QTRY_VERIFY(!page->state()->editingId());
    QTRY_VERIFY(page->bubbles().at(1)->meta().contains(QStringLiteral("edited")));
    snap("edited");

    // Back to the hub, then a new chat with a friend.
    QTest::keyClick(page, Qt::Key_Escape);
    QTRY_VERIFY(!qvtest::shown<ChatPage>(&walk.window));
    QTRY_VERIFY(qvtest::shown<ChatHubPage>(&walk.window));
    startDetached(hub->chatList()->state()->openFriendPicker());
    QTRY_VERIFY(qvtest::shown<FriendPickerPage>(&walk.window));
    auto *picker = qvtest::shown<FriendPickerPage>(&walk.window);
    QTRY_COMPARE(picker->friendCards().size(), 1);
    snap("picker");
    qvtest::tap(picker->friendCards().at(0));
    QTRY_VERIFY(qvtest::shown<ChatPage>(&walk.window));
    auto *mina = qvtest::shown<ChatPage>(&walk.window);
    QCOMPARE(mina->otherUserId(), 12);
    QTRY_VERIFY(mina->state()->loaded());
    snap("new_chat");
    QTest::keyClick(mina, Qt::Key_Escape);
    QTRY_VERIFY(qvtest::shown<ChatHubPage>(&walk.window));
}

QV_TEST(ChatWalkTest)
#include "chat_walk_test.moc"
