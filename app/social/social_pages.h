#pragma once

#include "social/chat_hub_page.h"
#include "social/chat_page.h"
// The Telegram banner of the home tab.
#include "social/telegram_banner.h"
#include "social/telegram_link_page.h"
#include "ui/kit/stand_in_page.h"

#include <QString>
#include <functional>
#include <optional>

// Pages of this part of the app that are still stand-ins: each has its final name and arguments,
// and later releases fill in their bodies.

class FriendsPage : public StandInPage {
    Q_OBJECT
public:
    explicit FriendsPage(QWidget *parent = nullptr);
};

class UserProfilePage : public StandInPage {
    Q_OBJECT
public:
    UserProfilePage(int userId, QWidget *parent = nullptr);
    int userId() const { return m_userId; }

private:
    int m_userId;
};

class SpeakingPartnerHubPage : public StandInPage {
    Q_OBJECT
public:
    explicit SpeakingPartnerHubPage(QWidget *parent = nullptr);
};

class SpeakingPartnerRoomPage : public StandInPage {
    Q_OBJECT
public:
    SpeakingPartnerRoomPage(int roomId, QWidget *parent = nullptr);
    int roomId() const { return m_roomId; }

private:
    int m_roomId;
};

class TelegramSettingsPage : public StandInPage {
    Q_OBJECT
public:
    explicit TelegramSettingsPage(QWidget *parent = nullptr);
};
