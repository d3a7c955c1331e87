#pragma once

// The Telegram banner of the home tab.
#include "social/telegram_banner.h"
#include "social/telegram_link_page.h"
#include "social/telegram_settings_page.h"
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

class ChatHubPage : public StandInPage {
    Q_OBJECT
public:
    explicit ChatHubPage(QWidget *parent = nullptr);
};

class ChatPage : public StandInPage {
    Q_OBJECT
public:
    ChatPage(int otherUserId, QString otherName = QString(), QWidget *parent = nullptr);
    int otherUserId() const { return m_otherUserId; }
    QString otherName() const { return m_otherName; }

private:
    int m_otherUserId;
    QString m_otherName;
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
