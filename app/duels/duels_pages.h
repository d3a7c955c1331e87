#pragma once

#include "duels/share_invite.h"
#include "ui/kit/stand_in_page.h"

#include <QString>
#include <functional>
#include <optional>

// Pages of this part of the app that are still stand-ins: each has its final name and arguments,
// and later releases fill in their bodies.

class PlayHubPage : public StandInPage {
    Q_OBJECT
public:
    explicit PlayHubPage(QWidget *parent = nullptr);
};

class MatchPage : public StandInPage {
    Q_OBJECT
public:
    MatchPage(int matchId, QWidget *parent = nullptr);
    int matchId() const { return m_matchId; }

private:
    int m_matchId;
};

class DuoLobbyPage : public StandInPage {
    Q_OBJECT
public:
    explicit DuoLobbyPage(QWidget *parent = nullptr);
};
