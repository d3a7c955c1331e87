#pragma once

#include <QWidget>

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class FlipLobbyPageState;

// The word-flip lobby: the daily board, classic, blind, against the clock and marathon, the
// level chips, the packs panel, the board size, the card backs and a leaderboard per mode.
class FlipLobbyPage : public QWidget {
    Q_OBJECT
public:
    explicit FlipLobbyPage(QWidget *parent = nullptr);
    FlipLobbyPageState *state() const { return m_state; }

    // Rebuilds the page from its state.
    void rebuildMenu() { rebuild(); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();
    FlipLobbyPageState *m_state;
    QWidget *m_body = nullptr;
    bool m_loaded = false;
    int m_shownBack = -1;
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

class SnakeGamePageState;
class SnakeBoardView;

// The word snake of the word of the day: the clue, the letter slots, the wrapping board with its
// speed panel, countdown and veils, the direction pad, the result card and the day's two
// leaderboards. The second flag is kept for the pages that open it and means nothing here.
class SnakeGamePage : public QWidget {
    Q_OBJECT
public:
    explicit SnakeGamePage(
        std::optional<int> puzzleId = std::nullopt, bool secondFlag = false, QWidget *parent = nullptr);
    ~SnakeGamePage() override;
    std::optional<int> puzzleId() const { return m_puzzleId; }
    bool secondFlag() const { return m_secondFlag; }
    SnakeGamePageState *state() const { return m_state; }
    SnakeBoardView *board() const { return m_board; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *) override;

private:
    void rebuild();
    QWidget *buildGame();

    std::optional<int> m_puzzleId;
    bool m_secondFlag;
    SnakeGamePageState *m_state;
    class QVBoxLayout *m_layout;
    QWidget *m_body = nullptr;
    SnakeBoardView *m_board = nullptr;
    int m_builtWidth = 0;
    // What each letter slot showed and since when, so a slot's change animates across rebuilds.
    struct SlotMemory;
    std::unique_ptr<SlotMemory> m_slotMemory;
};
