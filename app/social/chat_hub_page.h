#pragma once

#include "ui/kit/app_bar.h"

#include <QObject>

class ChatListView;
class PillTabBar;
class QStackedWidget;
class SupportTicketsPage;

// The hub's tab (0 chats, 1 tickets) and the count of "Send a ticket" presses.
class ChatHubPageState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    int tab() const { return m_tab; }
    int newTicketRequest() const { return m_request; }
    void selectTab(int tab);
    // Shows the tickets and opens the new-ticket form again, however often it is pressed.
    void requestNewTicket();

Q_SIGNALS:
    void changed();

private:
    int m_tab = 0;
    int m_request = 0;
};

// The chat tab of a signed-in learner: the conversations and the support tickets, both built once
// and kept alive, with "Send a ticket" beside the tab pills. Its own bar shows only outside the
// shell's tab stack.
class ChatHubPage : public TitledPage {
    Q_OBJECT
public:
    explicit ChatHubPage(QWidget *parent = nullptr);
    ChatHubPageState *state() const { return m_state; }
    ChatListView *chatList() const { return m_list; }
    SupportTicketsPage *tickets() const { return m_tickets; }
    PillTabBar *tabBar() const { return m_tabs; }

protected:
    void showEvent(QShowEvent *) override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void sync();
    ChatHubPageState *m_state;
    PillTabBar *m_tabs = nullptr;
    QStackedWidget *m_bodies;
    ChatListView *m_list;
    SupportTicketsPage *m_tickets;
};
