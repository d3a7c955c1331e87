#pragma once

#include "core/app_lifecycle.h"
#include "core/support_answer_order.h"
#include "duels/play_hub_parts.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <chrono>
#include <exception>
#include <optional>

class QTimer;
class QWidget;

// The weekly match goal kept in the local meta table (match_week_goal); 5 when absent or not a
// number.
int matchWeekGoal();

// The play hub's data and actions: running matches, open rooms, the word-spy lists, the online
// count, the record, and the finding and joining marks. It refreshes quietly every 6 s while the
// app is in the foreground; a tick is skipped while a load still runs, and an answer older than
// the one shown is dropped.
class PlayHubPageState : public QObject {
    Q_OBJECT
public:
    explicit PlayHubPageState(QWidget *page);
    ~PlayHubPageState() override;

    std::optional<QList<QJsonObject>> activeMatches;
    QList<QJsonObject> openRooms;
    QList<QJsonObject> duoOpenRooms;
    QList<QJsonObject> duoMyTurn;
    std::exception_ptr loadError;
    QString level;
    bool finding = false;
    std::optional<qint64> joiningRoomId;
    std::optional<qint64> onlineCount;
    bool showAllTheirTurn = false;
    int winCount = 0, lossCount = 0, drawCount = 0, playedThisWeek = 0;
    MatchStats matchStats;
    QString selectedPeriod = QStringLiteral("week");

    // The hub's level at start: the current level when it is allowed, else the first allowed, else A1.
    static QString initialLevel();

    QCoro::Task<void> load(bool silent = false);
    // One refresh tick: a quiet load, unless one is still running.
    void tick();
    void onLifecycleChanged(AppLifecycle::State state);
    QCoro::Task<void> openMatch(qint64 matchId);
    QCoro::Task<void> findOpponent();
    QCoro::Task<void> joinRoom(qint64 roomId);
    QCoro::Task<void> nudge(qint64 matchId);
    QCoro::Task<void> pickLevel();
    void setPeriod(const QString &period);
    void toggleShowAll();
    void dispose();

    bool isLoading() const { return m_loading > 0; }
    bool isRefreshing() const;
    QList<QJsonObject> yourTurn() const;
    QList<QJsonObject> theirTurn() const;

    // Tests set a longer interval to drive the ticks themselves.
    static void setRefreshInterval(std::chrono::milliseconds interval);

Q_SIGNALS:
    void changed();

private:
    bool shown() const;
    void startTimer();
    QPointer<QWidget> m_page;
    quint64 m_generation;
    QTimer *m_timer = nullptr;
    int m_loading = 0;
    SupportAnswerOrder m_order;
    // The times since the last moves (and the nudges) the last answer was shown with.
    QStringList m_shownSince;
};
