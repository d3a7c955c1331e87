#pragma once

#include "social/chat_hub_page.h"
#include "social/chat_page.h"
// The Telegram banner of the home tab.
#include "social/telegram_banner.h"
#include "social/telegram_link_page.h"
#include "social/telegram_settings_page.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class FriendsPageState;
class SearchField;
namespace kit {
class KeptRows;
}

// Friends, incoming requests and a search for other users, with the referral card at the top;
// rows open profiles, continue a running duel or challenge a friend. Refreshed every 30 s.
class FriendsPage : public TitledPage {
    Q_OBJECT
public:
    explicit FriendsPage(QWidget *parent = nullptr);
    ~FriendsPage() override;
    FriendsPageState *state() const { return m_state; }
    SearchField *searchField() const { return m_search; }
    // Builds the changing parts now instead of after the current event (tests, benches).
    void rebuildNow();

private:
    QWidget *referralCard();
    QWidget *searchArea();
    void showLists();
    QWidget *rowsCard(QPointer<QWidget> &box);
    FriendsPageState *m_state;
    QWidget *m_shown = nullptr;
    QWidget *m_content = nullptr;
    SearchField *m_search = nullptr;
    QWidget *m_searchHost = nullptr;
    QWidget *m_listsHost = nullptr;
    // The rows of the last build, kept while what they show is unchanged: a refresh every 30 s
    // that changed one friend built every row again. The lists, the requests' and the friends'.
    std::unique_ptr<kit::KeptRows> m_listRows, m_requestRows, m_friendRows;
    QPointer<QWidget> m_requestsBox, m_friendsBox;
    // How many friends and how many requests the lists show: a page at first, a page more per
    // "Show more".
    int m_friendsShown;
    int m_requestsShown;
    bool m_pending = false;
};

class UserProfilePageState;

// A user's public profile: cover, header with the relation and its actions, the block note, the
// duel statistics, the pet (for friends) and the duels the two have played.
class UserProfilePage : public TitledPage {
    Q_OBJECT
public:
    UserProfilePage(int userId, QWidget *parent = nullptr);
    int userId() const { return m_userId; }
    UserProfilePageState *state() const { return m_state; }
    void rebuildNow();

private:
    QWidget *build();
    int m_userId;
    UserProfilePageState *m_state;
    class BodySlot *m_slot;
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
