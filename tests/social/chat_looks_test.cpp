// The hub's tab pills, the filter chips' change of fill, the bubbles' line height and the pull
// that reloads the conversation list.
#include "chat_fixture.h"
#include "core/clock.h"
#include "social/chat_hub_page.h"
#include "social/chat_list_view.h"
#include "social/chat_message_bubble.h"
#include "support/widget_steps.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/paragraph_text.h"
#include "ui/kit/pull_to_refresh.h"
#include "ui/theme/palette.h"

#include <QFileInfo>
#include <QFontInfo>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace chattest;

namespace {

// A conversation as the list's endpoint answers it, with the person nested under "other". It has
// no last_at. unread_count defaults to 0, so a row counts as unread just when a test passes a
// number.
QJsonObject looksConversation(int id, const QString &name, int unread = 0)
{
    return {{"other", QJsonObject{{"id", id}, {"name", name}}}, {"unread_count", unread}, {"last_message", "Hallo"}};
}

// Adds to the chat fixture what the list needs: server answers for conversations and tickets, and
// a monotonic clock that moves by hand. A test fills conversations first and then calls openList()
// or pushes a hub, since the answer is read when the request arrives.
struct LooksListFixture : ChatFixture {
    explicit LooksListFixture(const QString &ui = QStringLiteral("en")) : ChatFixture(ui)
    {
        // A lambda rather than a fixed reply: it reads the member at each request, so
        // conversations set after construction, or changed before a reload, are what the list
        // receives.
        server.on("chat_conversations", [this](const Request &) { return Reply::ok(conversations); });
        server.on("support_tickets", Reply::ok(QJsonArray{}));
        // The clock source is set for the whole process and captures this fixture, so the
        // destructor has to take it out again. Left in place, the next reading of the clock would
        // go through a destroyed object.
        Clock::setMonotonicSource([this] { return monotonicMs; });
    }
    ~LooksListFixture() { Clock::setMonotonicSource({}); }
    // Shows a new list on the stack and runs the event loop until its state has conversations. On
    // a timeout qFail records the failure but does not leave the calling test, which still gets
    // the list and runs on.
    ChatListView *openList()
    {
        list = new ChatListView;
        stack.push(new TitledPage(QStringLiteral("list"), list));
        if (!QTest::qWaitFor([this] { return list->state()->conversations().has_value(); }))
            QTest::qFail("the conversations did not load", __FILE__, __LINE__);
        return list;
    }
    // The chip of a filter in the list as it is now (the last build's, not one going away).
    ChatFilterChip *chip(const QString &value) const
    {
        // A chip given to deleteLater() stays a child, with its object name, until the deferred
        // delete is handled, so findChild could return the old one. Handling those deletes first
        // leaves the newest chip, and it also ends chips fetched earlier: after a rebuild, fetch
        // again instead of using a kept pointer.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return list->findChild<ChatFilterChip *>(QStringLiteral("chatFilter_") + value);
    }
    QJsonArray conversations;
    QPointer<ChatListView> list;
    // Stands still until a test adds to it, so a change of look is at an exact point however long
    // the test itself takes.
    qint64 monotonicMs = 1000;
};

// Compares the 8-bit channels, alpha included. QColor's own == also compares the colour spec and
// the 16-bit components, so a blended colour could differ there while looking the same.
bool sameColour(const QColor &a, const QColor &b) { return a.rgba() == b.rgba(); }

// Strictly between two colours in every channel that differs.
bool between(const QColor &c, const QColor &a, const QColor &b)
{
    // Works in either direction: from 200 to 100, 150 passes while 200 and 100 fail. A channel
    // equal at both ends must keep that value. Ends that are neighbours, such as 100 and 101, have
    // nothing between them, so the two looks must differ by at least 2 in each changing channel.
    // Alpha is not looked at.
    const auto in = [](int x, int lo, int hi) { return lo == hi ? x == lo : (x > qMin(lo, hi) && x < qMax(lo, hi)); };
    return in(c.red(), a.red(), b.red()) && in(c.green(), a.green(), b.green()) && in(c.blue(), a.blue(), b.blue());
}

} // namespace

// Each test builds its own fixture and widgets, so what could leak from one to the next is the
// process-wide state: reduced motion, theme brightness and layout direction.
class ChatLooksTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this after every data row, also when a check failed or the test returned early,
    // so tests change these settings without restoring them.
    void cleanup()
    {
        kit::setReducedMotion(false);
        setThemeBrightness(ThemeBrightness::light);
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }

    void hubPills_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("en") << "en";
        QTest::newRow("fa") << "fa";
    }
    // Follows the selection through its three ways in: a click on either pill, and the state's
    // request for a new ticket. Pill, state and stacked page must agree after each click. The
    // widths may differ by 1 px because an odd width has no equal halves.
    void hubPills()
    {
        QFETCH(QString, lang);
        LooksListFixture f(lang);
        auto *hub = new ChatHubPage;
        hub->setLayoutDirection(lang == "fa" ? Qt::RightToLeft : Qt::LeftToRight);
        f.stack.push(hub);
        auto *chats = hub->findChild<ChatTabPill *>("chatTab0");
        auto *tickets = hub->findChild<ChatTabPill *>("chatTab1");
        QVERIFY(chats && tickets);
        QCOMPARE(chats->iconName(), QStringLiteral("chat_bubble"));
        QCOMPARE(chats->label(), chatText("chat_tab_chats"));
        QCOMPARE(tickets->iconName(), QStringLiteral("support_agent"));
        QCOMPARE(tickets->label(), chatText("chat_tab_tickets"));
        QVERIFY(kit::hasIcon(chats->iconName()) && kit::hasIcon(tickets->iconName()));
        // The layout gives the pills their size in a later pass of the event loop, so the geometry
        // checks have to wait for it.
        QTRY_VERIFY(chats->width() > 0);
        // Two equal pills, the chats first in the reading direction.
        QVERIFY(qAbs(chats->width() - tickets->width()) <= 1);
        // One comparison serves both languages: in "en" the chats pill must be to the left, in
        // "fa" the same expression must be false, which puts it on the right.
        QCOMPARE(chats->x() < tickets->x(), lang == "en");
        QVERIFY(chats->isSelected() && !tickets->isSelected());
        // The whole label fits at this width. That is the starting point for the narrow case at
        // the end, where shownLabel() and label() must differ.
        QCOMPARE(chats->shownLabel(), chats->label());

        QTest::mouseClick(tickets, Qt::LeftButton);
        QCOMPARE(hub->state()->tab(), 1);
        QVERIFY(tickets->isSelected() && !chats->isSelected());
        // Found by type alone, without an object name, so a second QStackedWidget inside the hub
        // could make this look at the wrong one.
        QCOMPARE(hub->findChild<QStackedWidget *>()->currentIndex(), 1);
        QTest::mouseClick(chats, Qt::LeftButton);
        QCOMPARE(hub->state()->tab(), 0);
        QVERIFY(chats->isSelected());
        // "Send a ticket" moves the fill to the tickets pill as well.
        hub->state()->requestNewTicket();
        QVERIFY(tickets->isSelected() && !chats->isSelected());

        // Too narrow for the label: it is cut with an ellipsis, on one line.
        tickets->setFixedWidth(70);
        // The fixed width takes effect when the layout runs again, and the label is cut for the
        // new width, so wait before reading it.
        QTRY_COMPARE(tickets->width(), 70);
        QVERIFY(tickets->shownLabel() != tickets->label());
        QVERIFY(tickets->shownLabel().endsWith(QChar(0x2026)));
    }

    void chipFillChanges_data()
    {
        QTest::addColumn<bool>("reduced");
        QTest::newRow("over 160 ms") << false;
        QTest::newRow("at once with reduced motion") << true;
    }
    // Traces one change of filter on the hand-moved clock: at 1000 ms the click, with the old
    // fills still showing, at 1080 both chips between their two fills, at 1160 the final fills.
    // Clicking and reloading both replace the chips, so they are fetched again after each.
    void chipFillChanges()
    {
        QFETCH(bool, reduced);
        kit::setReducedMotion(reduced);
        LooksListFixture f;
        f.conversations = {looksConversation(1, "Anna", 2), looksConversation(2, "Bert")};
        f.openList();
        QTRY_VERIFY(f.chip("unread"));
        const ChatChipLook on = ChatFilterChip::lookFor(true);
        const ChatChipLook off = ChatFilterChip::lookFor(false);
        // The first build shows its looks at once.
        QVERIFY(sameColour(f.chip("all")->shownLook().fill, on.fill));
        QVERIFY(sameColour(f.chip("unread")->shownLook().fill, off.fill));
        // The frame timer is a named child of the chip. Its absence shows that the first build has
        // no change running.
        QVERIFY(!f.chip("all")->findChild<QTimer *>("lookChangeFrames"));

        QTest::mouseClick(f.chip("unread"), Qt::LeftButton);
        QCOMPARE(f.list->state()->filter(), QStringLiteral("unread"));
        ChatFilterChip *unread = f.chip("unread");
        ChatFilterChip *all = f.chip("all");
        QVERIFY(unread->isSelected() && !all->isSelected());
        QTimer *frames = unread->findChild<QTimer *>("lookChangeFrames");
        if (reduced) {
            // With reduced motion no timer is made and the final looks are there although the
            // clock has not moved. The steps below need a running change, so this row ends here.
            QVERIFY(!frames);
            QVERIFY(sameColour(unread->shownLook().fill, on.fill));
            QVERIFY(sameColour(unread->shownLook().ink, on.ink));
            QVERIFY(sameColour(all->shownLook().fill, off.fill));
            return;
        }
        QVERIFY(frames && frames->isActive());
        // The new chips go on from the old ones' looks.
        QVERIFY(sameColour(unread->shownLook().fill, off.fill));
        QVERIFY(sameColour(all->shownLook().fill, on.fill));
        // Half of the 160 ms. No events are processed before the next checks, so shownLook() has
        // to work out the blend from the clock when asked, not from the last timer tick.
        f.monotonicMs += 80;
        QVERIFY(between(unread->shownLook().fill, off.fill, on.fill));
        QVERIFY(between(all->shownLook().fill, on.fill, off.fill));
        // A rebuild halfway (a quiet reload) does not start the change again.
        QVERIFY(apitest::runVoid(f.list->state()->load(true)).done);
        unread = f.chip("unread");
        // The clock has not moved since the reload. A change started again would show exactly
        // off.fill here, which between() rejects because it excludes the ends.
        QVERIFY(between(unread->shownLook().fill, off.fill, on.fill));
        // Now 160 ms after the click but just 80 ms after the reload, so reaching the final fill
        // also proves that the new chip kept the first start time.
        f.monotonicMs += 80;
        QVERIFY(sameColour(unread->shownLook().fill, on.fill));
        QVERIFY(sameColour(unread->shownLook().ink, on.ink));
        QVERIFY(sameColour(f.chip("all")->shownLook().fill, off.fill));
        frames = unread->findChild<QTimer *>("lookChangeFrames");
        // The look is final as soon as the clock says so, but the timer stops at a later tick,
        // which needs the event loop. A chip without a timer passes too.
        QTRY_VERIFY(!frames || !frames->isActive());
    }

    void bubbleLines_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("direction");
        QTest::addColumn<bool>("long_");
        const QString fa = QStringLiteral("امروز بعد از کلاس با هم تمرین می‌کنیم و بعدش چند جمله‌ی تازه می‌نویسیم. ");
        const QString de = QStringLiteral("Heute üben wir nach dem Unterricht zusammen und schreiben danach neue Sätze. ");
        QTest::newRow("long Persian") << fa.repeated(3) << int(Qt::RightToLeft) << true;
        QTest::newRow("long German") << de.repeated(3) << int(Qt::LeftToRight) << true;
        // In the mixed rows the first letter with a direction decides for the whole text: this one
        // starts in Persian and reads right to left, the next starts in German and reads left to
        // right, whatever follows.
        QTest::newRow("Persian with German words")
            << QStringLiteral("فردا ساعت ۱۸ درس «Präteritum» و «Perfekt» را مرور می‌کنیم، لطفاً دفترت را بیاور. ").repeated(2)
            << int(Qt::RightToLeft) << true;
        QTest::newRow("German with a Persian word")
            << QStringLiteral("Bis morgen — wir lesen „Der Brief“ und das Wort «دوست». ").repeated(2) << int(Qt::LeftToRight) << true;
        QTest::newRow("short") << QStringLiteral("سلام!") << int(Qt::RightToLeft) << false;
        QTest::newRow("two lines") << QStringLiteral("Hallo\nTschüss") << int(Qt::LeftToRight) << false;
    }
    // Lays out one real bubble and checks line height, line count and card size against each
    // other. The 1000 given to the bubble, the width of the screen and the argument of
    // maxBubbleWidth() belong together and have to change together.
    void bubbleLines()
    {
        QFETCH(QString, body);
        QFETCH(int, direction);
        QFETCH(bool, long_);
        ChatFixture f;
        QWidget screen;
        screen.resize(1000, 600);
        auto *col = new QVBoxLayout(&screen);
        auto *bubble = new ChatMessageBubble(message(1, 9, body), false, {}, 1000);
        col->addWidget(bubble);
        // The stretch takes the spare height. Without it the bubble could be given the full 600
        // px, and the height checks would pass for text that has no room of its own.
        col->addStretch(1);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        // Applies the layout at once, so the widths and heights read below are the final ones.
        col->activate();
        ParagraphText *text = bubble->bodyLabel();
        QVERIFY(text);
        QCOMPARE(text->text(), body);
        QCOMPARE(int(text->textDirection()), direction);
        // 1.5 times the text's size from line to line, whatever the script.
        const QFont font = text->font();
        const qreal px = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * text->logicalDpiY() / 72.0;
        QCOMPARE(text->linePixels(), px * 1.5);
        // Counted at the width the label really got, so the count belongs to the height checked
        // below. Three lines of 22.5 px need 67.5, rounded up to 68.
        const int lines = text->lineCountFor(text->width());
        // The text with a line break has exactly two lines although its row says it is not long:
        // here long_ means wrapped for width.
        if (body.contains('\n'))
            QCOMPARE(lines, 2);
        else
            QCOMPARE(lines > 1, long_);
        // Every line has its room: the text is not cut and the bubble grows with it.
        QVERIFY(text->height() >= qCeil(lines * text->linePixels()));
        QVERIFY(bubble->card()->height() >= text->height() + 9 + 7);
        QVERIFY(bubble->card()->width() <= ChatMessageBubble::maxBubbleWidth(1000));
        // maxBubbleWidth(1000) is 480, so a wrapping text must fill exactly 480 px, while a short
        // one stays under 240 and shows that the card shrinks to its text.
        if (long_)
            QCOMPARE(bubble->card()->width(), ChatMessageBubble::maxBubbleWidth(1000));
        else
            QVERIFY(bubble->card()->width() < ChatMessageBubble::maxBubbleWidth(1000) / 2);
        // A short text is never wrapped for want of width.
        if (!long_ && !body.contains('\n'))
            QCOMPARE(lines, 1);
    }

    // Screenshots: the hub with its pills and chips, a pull under way, and a thread of long and
    // mixed messages at 1.5 line height (build/screens/chat_looks_<screen>_<lang>.png).
    void screens_data()
    {
        // Three screens in two languages and two themes make 12 rows, named like "hub fa dark".
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("dark");
        for (const char *screen : {"hub", "pulling", "long_thread"})
            for (const char *lang : {"fa", "en"})
                for (bool dark : {false, true})
                    QTest::addRow("%s %s%s", screen, lang, dark ? " dark" : "") << screen << lang << dark;
    }
    // Checks that each screen reaches the state to be pictured and that the file is written. The
    // picture itself is not compared with anything.
    void screens()
    {
        QFETCH(QString, screen);
        QFETCH(QString, lang);
        QFETCH(bool, dark);
        LooksListFixture f(lang);
        setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
        const Qt::LayoutDirection direction = lang == "fa" ? Qt::RightToLeft : Qt::LeftToRight;
        // Language, theme and direction are set before any page is built, so the pages are made
        // with them from the start. The stack already exists and gets its direction explicitly.
        QGuiApplication::setLayoutDirection(direction);
        f.stack.setLayoutDirection(direction);
        const QDateTime now = f.clock.now();
        f.conversations = {QJsonObject{{"other", QJsonObject{{"id", 21}, {"name", "مینا رضایی"}}}, {"unread_count", 3},
                                       {"last_message", "فردا کلاس داریم؟"}, {"last_at", serverTime(now.addSecs(-600))}},
                           QJsonObject{{"other", QJsonObject{{"id", 22}, {"name", "Lena Berger"}}},
                                       {"last_message", "Bis morgen!"}, {"last_at", serverTime(now.addDays(-2))}}};
        QWidget *shot = nullptr;
        if (screen == "long_thread") {
            // Ten minutes apart, oldest first, counted back from the fixture's clock.
            const QString t1 = serverTime(now.addSecs(-3600)), t2 = serverTime(now.addSecs(-3000)),
                          t3 = serverTime(now.addSecs(-2400)), t4 = serverTime(now.addSecs(-1800));
            QJsonObject answer = threadAnswer(
                {message(1, 9,
                         "سلام! امروز بعد از کلاس با هم تمرین می‌کنیم و بعدش چند جمله‌ی تازه با فعل‌های جداشدنی "
                         "می‌نویسیم. اگر وقت شد، متن درس هفته‌ی پیش را هم دوباره می‌خوانیم تا تلفظ‌ها بهتر شوند.",
                         t1),
                 message(2, 5,
                         "فردا ساعت ۱۸ درس «Präteritum» و «Perfekt» را مرور می‌کنیم؛ جمله‌ی «Ich habe gestern "
                         "Brot gekauft» را هم بیاور.",
                         t2),
                 message(3, 9,
                         "Gern! Ich schreibe heute Abend noch drei Sätze mit trennbaren Verben und schicke sie dir, "
                         "damit wir morgen gleich anfangen können.",
                         t3),
                 message(4, 5, "Super — bis morgen, دوست خوبم!", t4)},
                QJsonObject{{"id", 9}, {"name", "مینا رضایی"}});
            QVERIFY(f.openOn(answer));
            QTRY_COMPARE(f.page->bubbles().size(), 4);
            shot = f.page;
        } else {
            auto *hub = new ChatHubPage;
            f.stack.push(hub);
            QTRY_VERIFY(hub->chatList()->state()->conversations().has_value());
            QTRY_COMPARE(hub->chatList()->rows().size(), 2);
            if (screen == "pulling") {
                ConversationRow *row = hub->chatList()->rows().at(0);
                const QPoint start = row->rect().center();
                // Pressed and moved but not released, so the pull is still under way when the
                // picture is taken. The release comes after the screenshot.
                QTest::mousePress(row, Qt::LeftButton, {}, start);
                const QPoint at = start + QPoint(0, 150);
                // NoButton is the button that changed and LeftButton the one held down, as in a
                // real drag. The event goes straight to the row although the point may lie below
                // it, as it does for a widget that holds the mouse after a press.
                QMouseEvent move(QEvent::MouseMove, at, row->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(row, &move);
                QVERIFY(hub->chatList()->pullToRefresh()->isPulling());
            }
            shot = hub;
        }
        qvtest::settleEventsAndLayouts();
        const QString path = qvtest::saveScreenshot(shot, QString("chat_looks_%1%2").arg(screen, dark ? "_dark" : ""), lang,
                                                    QSize(760, 900));
        QVERIFY(QFileInfo::exists(path));
        // Ends the gesture at the distance where it stood and waits for a refresh it may have
        // started, so nothing is still loading when the fixture goes. The cast holds because this
        // screen took the hub branch.
        if (screen == "pulling") {
            ConversationRow *row = static_cast<ChatHubPage *>(shot)->chatList()->rows().at(0);
            QTest::mouseRelease(row, Qt::LeftButton, {}, row->rect().center() + QPoint(0, 150));
            QTRY_VERIFY(!static_cast<ChatHubPage *>(shot)->chatList()->pullToRefresh()->isRefreshing());
        }
    }

    void pullReloadsTheList()
    {
        LooksListFixture f;
        f.conversations = {looksConversation(1, "Anna"), looksConversation(2, "Bert")};
        f.openList();
        QTRY_COMPARE(f.list->rows().size(), 2);
        // Opening the list has already made requests, so the test compares with this count rather
        // than with a fixed number.
        const int loads = f.server.count("chat_conversations");
        ConversationRow *row = f.list->rows().at(0);
        const QPoint start = row->rect().center();
        QTest::mousePress(row, Qt::LeftButton, {}, start);
        // Ten moves of 20 px, like a finger going down, up to the 200 px where the button is
        // released.
        for (int dy = 20; dy <= 200; dy += 20) {
            const QPoint at = start + QPoint(0, dy);
            QMouseEvent move(QEvent::MouseMove, at, row->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(row, &move);
        }
        QTest::mouseRelease(row, Qt::LeftButton, {}, start + QPoint(0, 200));
        QTRY_COMPARE(f.server.count("chat_conversations"), loads + 1);
        QTRY_VERIFY(!f.list->pullToRefresh()->isRefreshing());
        // The pull did not open the row's conversation, and the list is still shown.
        QVERIFY(!qobject_cast<ChatPage *>(f.stack.currentWidget()));
        QTRY_COMPARE(f.list->rows().size(), 2);
        // The drag began on a row that can also be swiped sideways. An offset of 0 shows that the
        // vertical pull did not move it.
        QCOMPARE(f.list->rows().at(0)->swipeOffset(), 0.0);
    }
};

QV_TEST(ChatLooksTest)
#include "chat_looks_test.moc"
