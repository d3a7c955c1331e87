#pragma once

#include "ui/kit/app_bar.h"

#include <QObject>
#include <QString>
#include <QWidget>
#include <functional>

class ChatListView;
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

// One of the hub's two equal tab pills: a 16 px icon and the label on one line (cut with an
// ellipsis); the selected pill is filled with the accent and drawn in the on-accent colour, the
// other is unfilled and muted. Named "chatTab" and its index.
class ChatTabPill : public QWidget {
    Q_OBJECT
public:
    ChatTabPill(int index, QString icon, QString label, std::function<void(int)> onTap, QWidget *parent = nullptr);
    int index() const { return m_index; }
    QString iconName() const { return m_icon; }
    QString label() const { return m_label; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // The label as drawn at the pill's width.
    QString shownLabel() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    QRectF contentRect() const;
    int m_index;
    QString m_icon;
    QString m_label;
    std::function<void(int)> m_onTap;
    bool m_selected = false;
};

// The two pills on a surface-coloured, bordered track rounded by 16.
class ChatHubTabs : public QWidget {
    Q_OBJECT
public:
    ChatHubTabs(QList<ChatTabPill *> pills, QWidget *parent = nullptr);
    // The selected index as text ("0", "1").
    QString selected() const { return QString::number(m_selected); }
    void setSelected(int index);
    QList<ChatTabPill *> pills() const { return m_pills; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QList<ChatTabPill *> m_pills;
    int m_selected = 0;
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
    ChatHubTabs *tabBar() const { return m_tabs; }
    // A tab pill: its index, icon and label; a tap selects that tab.
    ChatTabPill *tabPill(int index, const QString &icon, const QString &label);

protected:
    void showEvent(QShowEvent *) override;
    void paintEvent(QPaintEvent *) override;

private:
    void sync();
    ChatHubPageState *m_state;
    ChatHubTabs *m_tabs = nullptr;
    QStackedWidget *m_bodies;
    ChatListView *m_list;
    SupportTicketsPage *m_tickets;
};
