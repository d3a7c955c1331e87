#include "social/chat_hub_page.h"

#include "account/account_pages.h"
#include "social/chat_list_view.h"
#include "ui/kit/app_button.h"
#include "ui/kit/elements.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

void ChatHubPageState::selectTab(int tab)
{
    if (tab == m_tab)
        return;
    m_tab = tab;
    Q_EMIT changed();
}

void ChatHubPageState::requestNewTicket()
{
    m_tab = 1;
    ++m_request;
    Q_EMIT changed();
}

ChatHubPage::ChatHubPage(QWidget *parent)
    : TitledPage(chatText(QStringLiteral("chat_title")), new QWidget, parent), m_state(new ChatHubPageState(this))
{
    setObjectName(QStringLiteral("chatHubPage"));
    auto *col = new QVBoxLayout(body());
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *header = new QWidget(body());
    header->setObjectName(QStringLiteral("chatHubHeader"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 12, 16, 4);
    row->setSpacing(8);
    m_tabs = new PillTabBar({{QStringLiteral("0"), chatText(QStringLiteral("chat_tab_chats"))},
                             {QStringLiteral("1"), chatText(QStringLiteral("chat_tab_tickets"))}},
                            QStringLiteral("0"), [this](const QString &v) { m_state->selectTab(v.toInt()); }, header);
    m_tabs->setObjectName(QStringLiteral("chatTabs"));
    row->addWidget(m_tabs, 1);
    auto *ticket = new AppButton(chatText(QStringLiteral("chat_new_ticket")), [this] { m_state->requestNewTicket(); },
                                 BtnKind::primary, header);
    ticket->setIconName(QStringLiteral("add")).setSmall(true);
    ticket->setObjectName(QStringLiteral("chatNewTicket"));
    row->addWidget(ticket);
    col->addWidget(header);
    m_bodies = new QStackedWidget(body());
    m_list = new ChatListView;
    m_tickets = new SupportTicketsPage(true, 0);
    m_bodies->addWidget(m_list);
    m_bodies->addWidget(m_tickets);
    col->addWidget(m_bodies, 1);
    connect(m_state, &ChatHubPageState::changed, this, &ChatHubPage::sync);
}

void ChatHubPage::showEvent(QShowEvent *e)
{
    setAppBarVisible(!kit::insideBarScope(this));
    TitledPage::showEvent(e);
}

void ChatHubPage::sync()
{
    const QString tab = QString::number(m_state->tab());
    if (m_tabs->selected() != tab) {
        // The pill bar keeps its choice; a new one shows the hub's.
        auto *old = m_tabs;
        m_tabs = new PillTabBar({{QStringLiteral("0"), chatText(QStringLiteral("chat_tab_chats"))},
                                 {QStringLiteral("1"), chatText(QStringLiteral("chat_tab_tickets"))}},
                                tab, [this](const QString &v) { m_state->selectTab(v.toInt()); }, old->parentWidget());
        m_tabs->setObjectName(QStringLiteral("chatTabs"));
        old->parentWidget()->layout()->replaceWidget(old, m_tabs);
        old->deleteLater();
    }
    m_bodies->setCurrentIndex(m_state->tab());
    if (m_tickets->newTicketRequest() != m_state->newTicketRequest())
        m_tickets->setNewTicketRequest(m_state->newTicketRequest());
}

void ChatHubPage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), appPalette().background);
}
