#pragma once

#include "account/customize_profile_page.h"
#include "account/settings_page.h"
#include "ui/kit/stand_in_page.h"

#include <QString>
#include <functional>
#include <optional>

// Pages of this part of the app that are still stand-ins: each has its final name and arguments,
// and later releases fill in their bodies.

class NotificationsPage : public StandInPage {
    Q_OBJECT
public:
    explicit NotificationsPage(QWidget *parent = nullptr);
};

class SupportTicketsPage : public StandInPage {
    Q_OBJECT
public:
    SupportTicketsPage(bool embedded = false, int start = 0, QWidget *parent = nullptr);
    bool embedded() const { return m_embedded; }
    int start() const { return m_start; }

private:
    bool m_embedded;
    int m_start;
};

class SupportTicketPage : public StandInPage {
    Q_OBJECT
public:
    SupportTicketPage(int ticketId, QWidget *parent = nullptr);
    int ticketId() const { return m_ticketId; }

private:
    int m_ticketId;
};
