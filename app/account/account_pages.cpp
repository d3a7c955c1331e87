#include "account/account_pages.h"

#include <QLocale>

NotificationsPage::NotificationsPage(QWidget *parent)
    : StandInPage("اعلان‌ها", "Notifications", "Benachrichtigungen", parent)
{
    setObjectName(QStringLiteral("notificationsPage"));
}

SupportTicketsPage::SupportTicketsPage(bool embedded, int start, QWidget *parent)
    : StandInPage("پشتیبانی", "Support", "Support", parent), m_embedded(embedded), m_start(start)
{
    setObjectName(QStringLiteral("supportTicketsPage"));
    QStringList detail;
    if (const QString part = QString::number(m_start); !part.isEmpty())
        detail << part;
    setDetail(detail.join(QStringLiteral(" · ")));
}

SupportTicketPage::SupportTicketPage(int ticketId, QWidget *parent)
    : StandInPage("درخواست پشتیبانی", "Support ticket", "Support-Anfrage", parent), m_ticketId(ticketId)
{
    setObjectName(QStringLiteral("supportTicketPage"));
    QStringList detail;
    if (const QString part = QString::number(m_ticketId); !part.isEmpty())
        detail << part;
    setDetail(detail.join(QStringLiteral(" · ")));
}
