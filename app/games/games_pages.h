#pragma once

#include "ui/kit/stand_in_page.h"

#include <QString>
#include <functional>
#include <optional>

// Pages of this part of the app that are still stand-ins: each has its final name and arguments,
// and later releases fill in their bodies.

class FlipLobbyPage : public StandInPage {
    Q_OBJECT
public:
    explicit FlipLobbyPage(QWidget *parent = nullptr);
};

class WordSearchMenuPageState;

// The word-search menu: the lobby card with the day's grid, classic and against the clock, the
// level chips, the packs panel, the grid size for classic and a leaderboard per mode.
class WordSearchMenuPage : public QWidget {
    Q_OBJECT
public:
    explicit WordSearchMenuPage(QWidget *parent = nullptr);
    WordSearchMenuPageState *state() const { return m_state; }

    // Rebuilds the page from its state.
    void rebuildMenu() { rebuild(); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();
    WordSearchMenuPageState *m_state;
    QWidget *m_body = nullptr;
    bool m_loaded = false;
};

class WordRainMenuPageState;

// The word-rain menu: the lobby card with the day's round, the classic and reverse modes, the
// level chips, the packs panel and a leaderboard per mode.
class WordRainMenuPage : public QWidget {
    Q_OBJECT
public:
    explicit WordRainMenuPage(QWidget *parent = nullptr);
    WordRainMenuPageState *state() const { return m_state; }

    // Rebuilds the page from its state.
    void rebuildMenu() { rebuild(); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();
    WordRainMenuPageState *m_state;
    QWidget *m_body = nullptr;
    bool m_loaded = false;
};

class ConnectionsHubPageState;

// The Connections hub: the lobby card with the day's puzzle, free play, the level chips, the
// packs panel and a leaderboard per mode.
class ConnectionsHubPage : public QWidget {
    Q_OBJECT
public:
    explicit ConnectionsHubPage(QWidget *parent = nullptr);
    ConnectionsHubPageState *state() const { return m_state; }

    // Rebuilds the page from its state.
    void rebuildMenu() { rebuild(); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();
    ConnectionsHubPageState *m_state;
    QWidget *m_body = nullptr;
    bool m_loaded = false;
};

class SnakeGamePage : public StandInPage {
    Q_OBJECT
public:
    explicit SnakeGamePage(
        std::optional<int> puzzleId = std::nullopt, bool secondFlag = false, QWidget *parent = nullptr);
    std::optional<int> puzzleId() const { return m_puzzleId; }
    bool secondFlag() const { return m_secondFlag; }

private:
    std::optional<int> m_puzzleId;
    bool m_secondFlag;
};
