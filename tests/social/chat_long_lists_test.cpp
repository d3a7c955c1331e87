// Long threads and lists: a thread builds only the entries near the view and keeps the one being
// read in place while others are measured; a refresh keeps the bubbles and rows of what did not
// change.
#include "chat_fixture.h"
#include "social/chat_message_bubble.h"
#include "support/widget_steps.h"
#include "ui/kit/paragraph_text.h"

#include <QScrollArea>
#include <QScrollBar>

using namespace chattest;

namespace {

// A thread of n messages, one every 20 minutes up to now, short and long texts mixed.
QJsonArray longThread(int n, const QDateTime &now)
{
    QJsonArray out;
    for (int i = 1; i <= n; ++i) {
        const QString body = i % 5 == 0 ? QStringLiteral("Nachricht %1: ein längerer Text, der in der Blase über mehrere "
                                                         "Zeilen umbricht, damit die Höhen verschieden sind.")
                                                .arg(i)
                                        : QStringLiteral("Nachricht %1").arg(i);
        out.append(message(i, i % 3 ? 9 : 5, body, serverTime(now.addSecs(-(n - i) * 1200))));
    }
    return out;
}

QString bodyOf(ChatMessageBubble *b) { return b->bodyLabel() ? b->bodyLabel()->text() : QString(); }

// The first bubble whose top is in the middle third of the viewport.
ChatMessageBubble *bubbleInTheMiddle(ChatPage *page)
{
    QWidget *viewport = page->threadScroll()->viewport();
    for (ChatMessageBubble *b : page->bubbles()) {
        const int top = b->mapTo(viewport, QPoint(0, 0)).y();
        if (top >= viewport->height() / 3 && top < viewport->height() * 2 / 3)
            return b;
    }
    return nullptr;
}

// Built entries follow each other without overlap, oldest first.
bool entriesInOrder(ChatPage *page)
{
    int bottom = -1;
    for (ChatMessageBubble *b : page->bubbles()) {
        const int top = b->parentWidget()->y();
        if (top <= bottom)
            return false;
        bottom = b->parentWidget()->geometry().bottom();
    }
    return true;
}

QList<QPointer<QWidget>> pointers(const QList<ChatMessageBubble *> &bubbles)
{
    QList<QPointer<QWidget>> out;
    for (ChatMessageBubble *b : bubbles)
        out << QPointer<QWidget>(b);
    return out;
}

} // namespace

class ChatLongListsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void longThreadOpensAtTheNewestAndBuildsNearTheView()
    {
        ChatFixture f;
        QVERIFY(f.openOn(threadAnswer(longThread(400, f.clock.now()))));
        qvtest::settleEventsAndLayouts();
        QScrollBar *bar = f.page->threadScroll()->verticalScrollBar();
        QTRY_COMPARE(bar->value(), bar->maximum());
        QVERIFY(bar->maximum() > 0);
        QVERIFY(f.page->isBuilt(399));
        QVERIFY(!f.page->isBuilt(0));
        QVERIFY2(f.page->builtItems() < 120, qPrintable(QString::number(f.page->builtItems())));
        // The newest message is in view.
        ChatMessageBubble *newest = f.page->bubbles().last();
        QVERIFY(bodyOf(newest).startsWith(QStringLiteral("Nachricht 400")));
        QWidget *viewport = f.page->threadScroll()->viewport();
        QVERIFY(viewport->rect().contains(QRect(newest->mapTo(viewport, QPoint(0, 0)), newest->size())));
        QVERIFY(entriesInOrder(f.page));

        // Dragged to the top: the oldest entries are built there and the newest freed.
        bar->setValue(0);
        qvtest::settleEventsAndLayouts();
        QCOMPARE(bar->value(), 0);
        QVERIFY(f.page->isBuilt(0));
        QVERIFY(!f.page->isBuilt(399));
        QCOMPARE(bodyOf(f.page->bubbles().first()), QStringLiteral("Nachricht 1"));
        QVERIFY(f.page->findChild<QWidget *>("chatSafety")->isVisible());
        QVERIFY(entriesInOrder(f.page));

        // And back to the bottom.
        bar->setValue(bar->maximum());
        qvtest::settleEventsAndLayouts();
        QVERIFY(f.page->isBuilt(399));
        QCOMPARE(bar->value(), bar->maximum());
    }

    // Scrolling up a long way a step at a time, the message being read moves by exactly the step:
    // the entries built above it (measured then) do not push it.
    void readMessageKeepsItsPlaceWhileOlderOnesAreBuilt()
    {
        ChatFixture f;
        QVERIFY(f.openOn(threadAnswer(longThread(400, f.clock.now()))));
        qvtest::settleEventsAndLayouts();
        QScrollBar *bar = f.page->threadScroll()->verticalScrollBar();
        QTRY_COMPARE(bar->value(), bar->maximum());
        QWidget *viewport = f.page->threadScroll()->viewport();
        const int step = viewport->height() / 3;
        for (int i = 0; i < 25 && bar->value() > step; ++i) {
            QPointer<ChatMessageBubble> read = bubbleInTheMiddle(f.page);
            QVERIFY(read);
            const QString body = bodyOf(read);
            const int before = read->mapTo(viewport, QPoint(0, 0)).y();
            bar->setValue(bar->value() - step);
            qvtest::settleEventsAndLayouts();
            QVERIFY2(read, qPrintable(body));
            QCOMPARE(read->mapTo(viewport, QPoint(0, 0)).y(), before + step);
        }
        QVERIFY(entriesInOrder(f.page));
        QVERIFY(f.page->builtItems() < 120);
    }

    void narrowerPageMeasuresTheEntriesAgain()
    {
        ChatFixture f;
        QVERIFY(f.openOn(threadAnswer(longThread(60, f.clock.now()))));
        qvtest::settleEventsAndLayouts();
        f.stack.resize(420, 900);
        qvtest::settleEventsAndLayouts();
        QVERIFY(entriesInOrder(f.page));
        for (ChatMessageBubble *b : f.page->bubbles())
            QCOMPARE(b->parentWidget()->height(), b->parentWidget()->heightForWidth(b->parentWidget()->width()));
        QScrollBar *bar = f.page->threadScroll()->verticalScrollBar();
        QTRY_COMPARE(bar->value(), bar->maximum());
    }

    void refreshKeepsTheBubblesOfUnchangedMessages()
    {
        ChatFixture f;
        const QDateTime now = f.clock.now();
        QJsonArray messages{message(1, 9, "Hallo", serverTime(now.addSecs(-600))),
                            message(2, 5, "Hi!", serverTime(now.addSecs(-500))),
                            message(3, 9, "Wie geht's?", serverTime(now.addSecs(-400)))};
        QVERIFY(f.openOn(threadAnswer(messages)));
        QTRY_COMPARE(f.page->bubbles().size(), 3);
        const QList<QPointer<QWidget>> first = pointers(f.page->bubbles());

        // A new message: the three stay, the new one comes below them.
        messages.append(message(4, 5, "Gut!", serverTime(now.addSecs(-300))));
        f.current = threadAnswer(messages);
        f.load();
        QTRY_COMPARE(f.page->bubbles().size(), 4);
        QCOMPARE(pointers(f.page->bubbles()).mid(0, 3), first);
        QCOMPARE(bodyOf(f.page->bubbles().at(3)), QStringLiteral("Gut!"));

        // An edit: that bubble is built anew, in its place; the others stay.
        messages[1] = message(2, 5, "Hi, Reza!", serverTime(now.addSecs(-500)), serverTime(now.addSecs(-100)));
        f.current = threadAnswer(messages);
        f.load();
        QTRY_VERIFY(f.page->bubbles().at(1)->meta().contains(QStringLiteral("edited")));
        const QList<QPointer<QWidget>> now2 = pointers(f.page->bubbles());
        QCOMPARE(now2.at(0), first.at(0));
        QVERIFY(now2.at(1) != first.at(1));
        QCOMPARE(bodyOf(f.page->bubbles().at(1)), QStringLiteral("Hi, Reza!"));
        QCOMPARE(now2.at(2), first.at(2));
        QVERIFY(entriesInOrder(f.page));
        QTRY_VERIFY(first.at(1).isNull());
    }

    void listRefreshAndFiltersShowTheSameRows()
    {
        ListFixture f;
        for (int i = 0; i < 30; ++i)
            f.conversations.append(conversation(100 + i, QStringLiteral("User %1").arg(i),
                                                {{"unread_count", i % 3 ? 0 : 1}, {"last_message", QStringLiteral("Text %1").arg(i)}}));
        f.openList();
        QTRY_COMPARE(f.list->rows().size(), 30);
        QList<QPointer<ConversationRow>> rows;
        for (ConversationRow *r : f.list->rows())
            rows << r;

        // The same answer again: the same rows, in the same order.
        apitest::runVoid(f.ls()->load(true));
        Q_EMIT f.ls()->changed();
        QCOMPARE(f.list->rows().size(), 30);
        for (int i = 0; i < 30; ++i)
            QCOMPARE(f.list->rows().at(i), rows.at(i).data());

        // A chip and back: the rows filtered out come back as they were.
        f.ls()->setFilter("unread");
        QCOMPARE(f.list->rows().size(), 10);
        QCOMPARE(f.list->rows().at(1), rows.at(3).data());
        f.ls()->setFilter("all");
        QCOMPARE(f.list->rows().size(), 30);
        for (int i = 0; i < 30; ++i)
            QCOMPARE(f.list->rows().at(i), rows.at(i).data());

        // One conversation changes and one leaves: a new row for the first, the other's row goes.
        QJsonObject changed = f.conversations.at(4).toObject();
        changed.insert("last_message", "Neu!");
        f.conversations[4] = changed;
        f.conversations.removeAt(7);
        apitest::runVoid(f.ls()->load(true));
        QTRY_COMPARE(f.list->rows().size(), 29);
        QCOMPARE(f.list->rows().at(4)->lineText(), QStringLiteral("Neu!"));
        QVERIFY(f.list->rows().at(4) != rows.at(4).data());
        QCOMPARE(f.list->rows().at(3), rows.at(3).data());
        QCOMPARE(f.list->rows().at(7), rows.at(8).data());
        QTRY_VERIFY(rows.at(4).isNull());
        QTRY_VERIFY(rows.at(7).isNull());
    }
};

QV_TEST(ChatLongListsTest)
#include "chat_long_lists_test.moc"
