#pragma once

#include "duels/category_list.h"
// Challenging a friend to a duel (the friends page and the profile).
#include "duels/challenge_friend.h"
#include "duels/open_chat.h"
#include "duels/share_invite.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/reused_widgets.h"

#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class PlayHubPageState;
class PageList;
struct PlayHubLooks;

// The play tab: running matches by whose turn it is, rooms waiting for an opponent, the start
// card, the tiles to friends, the ranking and an invitation, the record card and the board of
// all running matches. It refreshes every 6 s while the app is in the foreground.
class PlayHubPage : public TitledPage {
    Q_OBJECT
public:
    explicit PlayHubPage(QWidget *parent = nullptr);
    ~PlayHubPage() override;
    PlayHubPageState *state() const { return m_state; }
    // How many times the body was built (tests, benches).
    int buildCount() const;
    // Builds the body now instead of after the current event (tests, benches).
    void rebuildNow();

protected:
    void showEvent(QShowEvent *) override;

private:
    QWidget *build();
    void dropOldList();
    PlayHubPageState *m_state;
    class BodySlot *m_slot;
    // The items of the last build, taken again while what they show is unchanged.
    ReusedWidgets m_rows;
    // The list of the loaded hub, updated in place by each build.
    QPointer<PageList> m_list;
    QString m_listLook;
    std::unique_ptr<PlayHubLooks> m_looks;
    // How many rows of each turn section are listed: a page at first, a page more per "Show more".
    int m_mineShown;
    int m_theirsShown;
};

class ActiveMatchesPageState;

// The board of the matches running on the server between any two players, with the number of
// finished ones; refreshed every 8 s while it is open.
class ActiveMatchesPage : public TitledPage {
    Q_OBJECT
public:
    explicit ActiveMatchesPage(QWidget *parent = nullptr);
    ActiveMatchesPageState *state() const { return m_state; }
    void rebuildNow();
    // How many times the body was built (tests, benches).
    int buildCount() const;

private:
    QWidget *build();
    QWidget *boardHead() const;
    QWidget *boardMore(qsizetype left);
    ActiveMatchesPageState *m_state;
    class BodySlot *m_slot;
    // The rows of the last build, taken again while their match is unchanged.
    ReusedWidgets m_rows;
    // The list of the last build, kept while a refresh only changes rows: its head (for its
    // number of finished matches) and the box that holds the rows in order.
    QPointer<PageList> m_list;
    QPointer<QWidget> m_head;
    QPointer<QWidget> m_gap;
    QPointer<QWidget> m_card;
    QPointer<QWidget> m_rowsBox;
    qint64 m_headTotal = -1;
    QString m_listLook;
    // How many rows the board lists (a page at first, a page more per "Show more"), and the
    // button under them with the number of rows it has left.
    int m_boardShown;
    QPointer<QWidget> m_more;
    qsizetype m_moreLeft = -1;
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

class RaceGamePageState;
class AppBar;
class QVBoxLayout;

// The screen of a race round of a match: it starts the race on the server, hosts the board of the
// game's kind (Connections, pairs, word search, word guess or word rain) with the race clock, and
// shows the result the server hands back. Its timers stop while it is hidden and when it closes;
// the match screen reads the match again once it has closed.
class RaceGamePage : public QWidget {
    Q_OBJECT
public:
    RaceGamePage(int matchId, QWidget *parent = nullptr);
    ~RaceGamePage() override;
    int matchId() const { return m_matchId; }
    RaceGamePageState *state() const { return m_state; }
    // The board shown now (none while loading, failed or for a rain result).
    QWidget *board() const { return m_board; }
    void closeScreen();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();
    void refreshClock();
    QWidget *buildConnections();
    void updateConnections();
    QWidget *buildPairs();
    QWidget *buildResult();

    // The looks the Connections tiles last showed, so a selection change animates across rebuilds.
    struct TileMemory;
    std::unique_ptr<TileMemory> m_tileMemory;
    int m_matchId;
    RaceGamePageState *m_state;
    AppBar *m_bar;
    class ArcadeBackground *m_backdrop;
    QVBoxLayout *m_layout;
    QWidget *m_body = nullptr;
    QWidget *m_board = nullptr;
    QWidget *m_result = nullptr;
    QVBoxLayout *m_scrollColumn = nullptr;
    QString m_shownMode;
    int m_shownRevision = -1;
};

class DuoLobbyPageState;
class DuoLeaderboardPage;
class QScrollArea;

// The entrance to Duo: create a game at a level, go back to the running game, the learner's
// games, the open rooms to join and the leaderboards. It reads the lobby list every 5 s while it
// exists (also under a game page) and opens the tutorial on the first visit.
class DuoLobbyPage : public QWidget {
    Q_OBJECT
public:
    explicit DuoLobbyPage(QWidget *parent = nullptr);
    ~DuoLobbyPage() override;
    DuoLobbyPageState *state() const { return m_state; }
    // The leaderboard panel (none before the first list arrives).
    DuoLeaderboardPage *leaderboard() const { return m_leaderboard; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();
    QWidget *buildHeader();
    QWidget *buildActiveCard(qint64 activeId);
    QWidget *buildCreateCard(bool dimmed);
    QWidget *buildGameRow(const QJsonObject &game);
    QWidget *buildRoomRow(const QJsonObject &room, bool joinBlocked);

    DuoLobbyPageState *m_state;
    QVBoxLayout *m_layout;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_loading = nullptr;
    DuoLeaderboardPage *m_leaderboard = nullptr;
    bool m_tutorialChecked = false;
};
