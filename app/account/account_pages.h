#pragma once

#include "account/notifications_page.h"
#include "account/support_ticket_page.h"
#include "account/support_tickets_page.h"
#include "ui/kit/stand_in_page.h"

#include <QString>
#include <functional>
#include <optional>

// Pages of this part of the app that are still stand-ins: each has its final name and arguments,
// and later releases fill in their bodies.

class SettingsPage : public StandInPage {
    Q_OBJECT
public:
    explicit SettingsPage(QWidget *parent = nullptr);
};

class CustomizeProfilePage : public StandInPage {
    Q_OBJECT
public:
    explicit CustomizeProfilePage(QWidget *parent = nullptr);
};
