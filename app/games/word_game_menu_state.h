#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <exception>
#include <optional>

class QWidget;

// The lobby of a word-game menu: the chosen level, the lobby answer and the last failure. A reply
// for another level than the one now shown, or from before a change of user or learned language,
// is dropped. After each lobby answer the word-games queue is flushed in the background when the
// menu asks for it.
class WordGameMenuState : public QObject {
    Q_OBJECT
public:
    WordGameMenuState(QString game, bool flushAfterLobby, QObject *parent = nullptr);

    QString game() const { return m_game; }
    const std::optional<QJsonObject> &lobby() const { return m_lobby; }
    std::exception_ptr error() const { return m_error; }
    std::optional<QString> chosenLevel() const { return m_chosenLevel; }
    // The chosen level, else the app's level when it is A1 to C1, else A1.
    QString level() const;
    static QString menuLevel(const std::optional<QString> &chosen);

    QCoro::Task<void> loadLobby();
    QCoro::Task<void> setLevel(QString level);
    QCoro::Task<void> retry();
    // The menu is gone: later answers are dropped.
    void close() { m_closed = true; }

Q_SIGNALS:
    void changed();

private:
    QString m_game;
    bool m_flush;
    std::optional<QJsonObject> m_lobby;
    std::exception_ptr m_error;
    std::optional<QString> m_chosenLevel;
    quint64 m_request = 0;
    bool m_closed = false;
};

// The rain menu's state: its lobby, and the opening of a round and of a mode's leaderboard.
class WordRainMenuPageState : public WordGameMenuState {
    Q_OBJECT
public:
    WordRainMenuPageState(QWidget *screen, QObject *parent = nullptr);
    // Pushes the round screen and reloads the lobby when it closes.
    QCoro::Task<void> openGame(QString mode);
    void openLeaderboard(const QString &mode);

private:
    QPointer<QWidget> m_screen;
};

// The Connections hub's state: its lobby (no queue flush), a board per mode and the leaderboard.
class ConnectionsHubPageState : public WordGameMenuState {
    Q_OBJECT
public:
    ConnectionsHubPageState(QWidget *screen, QObject *parent = nullptr);
    QCoro::Task<void> openGame(QString mode);
    void openLeaderboard(const QString &mode);

private:
    QPointer<QWidget> m_screen;
};

// The word-search menu's state: its lobby, the grid size for classic (6, 8, 10, 12; 8 first),
// a game per mode (daily and time always at 8) and the leaderboards.
class WordSearchMenuPageState : public WordGameMenuState {
    Q_OBJECT
public:
    WordSearchMenuPageState(QWidget *screen, QObject *parent = nullptr);
    int selectedSize() const { return m_size; }
    void selectSize(int size);
    // The grid size a mode's game asks for.
    int sizeFor(const QString &mode) const { return mode == QLatin1String("classic") ? m_size : 8; }
    QCoro::Task<void> openGame(QString mode);
    void openLeaderboard(const QString &mode);
    static QList<int> sizes() { return { 6, 8, 10, 12 }; }

private:
    QPointer<QWidget> m_screen;
    int m_size = 8;
};
