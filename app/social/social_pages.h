#pragma once

#include "social/chat_hub_page.h"
#include "social/chat_page.h"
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

class LoaderView;
class SpeakingPartnerHubPageState;
class SpeakingPartnerRoomPageState;

// The speaking-partner hub: rules, level and find, open rooms, the site's activity and the
// learner's own rooms.
class SpeakingPartnerHubPage : public TitledPage {
    Q_OBJECT
public:
    explicit SpeakingPartnerHubPage(QWidget *parent = nullptr);
    SpeakingPartnerHubPageState *state() const { return m_state; }
    LoaderView *loader() const { return m_loader; }

private:
    SpeakingPartnerHubPageState *m_state;
    LoaderView *m_loader;
};

// One speaking-partner room: waiting, joined (call link, topic, chat, report), closed or the
// closed-beta panel; refreshed every 4 s while it exists.
class SpeakingPartnerRoomPage : public TitledPage {
    Q_OBJECT
public:
    SpeakingPartnerRoomPage(int roomId, QWidget *parent = nullptr);
    int roomId() const { return m_roomId; }
    SpeakingPartnerRoomPageState *state() const { return m_state; }
    LoaderView *loader() const { return m_loader; }

private:
    int m_roomId;
    SpeakingPartnerRoomPageState *m_state;
    LoaderView *m_loader;
};
