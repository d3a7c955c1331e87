#pragma once

#include "duels/category_list.h"
#include "duels/open_chat.h"
#include "duels/share_invite.h"
#include "ui/kit/app_bar.h"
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

class MatchPageState;
class MatchHistoryPage;
class MatchPageView;

// The screen of one turn-based match: whatever the server's state calls for (invitation, topic
// pick, round introduction, questions with their clock, waiting, the end of a round, a race round,
// the result), with the round history below. It polls while it is shown in the foreground and
// stops everything when it closes.
class MatchPage : public TitledPage {
    Q_OBJECT
public:
    MatchPage(int matchId, QWidget *parent = nullptr);
    ~MatchPage() override;
    int matchId() const { return m_matchId; }
    MatchPageState *state() const { return m_state; }
    MatchHistoryPage *historyPanel() const;
    // How many times the phase was built (tests: the clock never rebuilds).
    int rebuildCount() const;

private:
    int m_matchId;
    MatchPageState *m_state;
    MatchPageView *m_view;
};

// The screen of a race round of a match.
class RaceGamePage : public StandInPage {
    Q_OBJECT
public:
    RaceGamePage(int matchId, QWidget *parent = nullptr);
    int matchId() const { return m_matchId; }

private:
    int m_matchId;
};

class DuoLobbyPage : public StandInPage {
    Q_OBJECT
public:
    explicit DuoLobbyPage(QWidget *parent = nullptr);
};
