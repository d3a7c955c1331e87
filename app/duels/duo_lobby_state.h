#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <chrono>
#include <optional>

class QWidget;

// The Duo lobby's data: the lobby list (read at once, then every 5 s, also while a game page
// lies on top), the level of the game to create, and one create or join at a time. One read at a
// time: a poll that finds a read running skips, a read asked for meanwhile (after a create, a
// join or a game page) follows it; each read is numbered and only the newest one's reply is
// kept. A guest asks the server nothing: the list is the guest map and create or join asks to
// sign in.
class DuoLobbyPageState : public QObject {
    Q_OBJECT
public:
    explicit DuoLobbyPageState(QObject *parent = nullptr);
    ~DuoLobbyPageState() override;
    static void setPollInterval(std::chrono::milliseconds interval);

    void setContext(QWidget *context) { m_context = context; }
    // The first read, the poll and the chosen level.
    void open();
    void close();
    bool isClosed() const { return m_closed; }
    bool pollActive() const { return m_poll.isActive(); }
    bool reading() const { return m_reading; }

    QCoro::Task<void> refresh();
    QCoro::Task<void> create();
    QCoro::Task<void> join(qint64 roomId);
    // Opens a game on top and reads the list at once when it closes.
    QCoro::Task<void> openGame(qint64 gameId);
    void chooseLevel(const QString &level);

    bool isBusy() const { return busy.isValid(); }
    bool hasActiveGame() const;
    std::optional<QJsonObject> lobbyList;
    QString chosenLevel = QStringLiteral("A1");
    // "new" while a create runs, the room id while a join runs.
    QVariant busy;

Q_SIGNALS:
    void changed();

private:
    bool alive(quint64 generation) const;
    QCoro::Task<void> start(QJsonObject body, QVariant busyValue, std::optional<qint64> openId);

    QPointer<QWidget> m_context;
    bool m_closed = false;
    bool m_reading = false;
    bool m_readAgain = false;
    quint64 m_sent = 0;
    QTimer m_poll;
};
