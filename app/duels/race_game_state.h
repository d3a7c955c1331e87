#pragma once

#include "duels/race_protocol.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <exception>
#include <optional>

// One race round of a match as the race screen keeps it: the game record of the server's start,
// the race clock (the record's elapsed_ms plus the screen's own stopwatch), the Connections and
// pairs boards, and the result that ends the race. UI thread only. Replies that arrive after
// close() or after another user signed in are dropped, and delayed reveals, clears and pair
// checks do nothing then.
class RaceGamePageState : public QObject {
    Q_OBJECT
public:
    RaceGamePageState(int matchId, QWidget *screen, QObject *parent = nullptr);
    ~RaceGamePageState() override;

    int matchId() const { return m_matchId; }
    const std::optional<QJsonObject> &game() const { return m_game; }
    std::exception_ptr error() const { return m_error; }
    const std::optional<QJsonObject> &result() const { return m_result; }
    // The kind of the game record; connections before it arrives.
    QString kind() const;
    double elapsedMs() const { return m_elapsedMs; }
    // elapsed_ms plus the stopwatch.
    double raceTime() const;
    bool started() const { return m_started; }
    // The start request is out.
    bool startInFlight() const { return m_startInFlight; }
    bool clockRunning() const { return m_clockTimer.isActive(); }
    bool stopwatchRunning() const { return m_stopwatch.running(); }
    bool closed() const { return m_closed; }
    int rebuilds() const { return m_rebuilds; }
    // Moves on with every change but the clock's tick: what the boards are drawn from changed.
    int revision() const { return m_revision; }

    // Connections.
    const QMap<qint64, QJsonObject> &tilesById() const { return m_tilesById; }
    const QList<qint64> &gridIds() const { return m_gridIds; }
    const QList<qint64> &selected() const { return m_selected; }
    const QList<QJsonObject> &solvedGroups() const { return m_solvedGroups; }
    qint64 mistakes() const { return m_mistakes; }
    qint64 maxMistakes() const;
    bool guessBusy() const { return m_guessBusy; }
    std::optional<QString> feedback() const { return m_feedback; }
    const QSet<QString> &triedGuesses() const { return m_tried; }

    // Pairs.
    QList<QJsonObject> cards() const;
    QList<QJsonObject> pairs() const;
    const QList<int> &openCards() const { return m_openCards; }
    const QSet<qint64> &matchedPairs() const { return m_matched; }
    int moves() const { return m_moves; }
    bool locked() const { return m_locked; }
    bool finishBusy() const { return m_finishBusy; }
    // The pairs finish failed: the board stays complete with the error overlay, whose retry sends
    // the same moves again.
    bool finishFailed() const { return m_finishFailed; }
    // A card is face up while open or matched.
    bool cardFaceUp(int index) const;

    // Sends start once (behind the started flag); a cached answer counts as a failure, since a
    // race must run on the server's live clock.
    QCoro::Task<void> start();
    QCoro::Task<void> retry();
    // Takes a game record in one rebuild; the Connections board is derived from it.
    void applyGameState(const QJsonObject &game);
    // The 250 ms timer: rebuilds while no result is stored.
    void tick();

    void toggleTile(qint64 id);
    void shuffle();
    void deselect();
    QCoro::Task<void> guess();

    void tapCard(int index);
    QCoro::Task<void> finishPairs();
    QCoro::Task<void> retryFinish();

    // The screen was hidden or shown again: the 250 ms timer pauses (the race clock itself keeps
    // running from elapsed_ms and the stopwatch).
    void setShown(bool shown);
    void close();

    // The guard a delayed step or a reply checks: the screen exists and the user is the same.
    bool live() const;

    // Tests: the 250 ms timer's period.
    static void setTickInterval(int ms);

Q_SIGNALS:
    void changed();

private:
    friend void finishRaceWithResult(RaceGamePageState &state, std::optional<QJsonObject> result);
    void rebuild();
    void startClock();
    void removeFromGrid(const QJsonObject &group);
    void revealGroup(const QJsonObject &group);
    void reportError(const std::exception_ptr &error);

    int m_matchId;
    QPointer<QWidget> m_screen;
    quint64 m_generation;
    std::optional<QJsonObject> m_game;
    std::exception_ptr m_error;
    std::optional<QJsonObject> m_result;
    RaceStopwatch m_stopwatch;
    QTimer m_clockTimer;
    double m_elapsedMs = 0;
    bool m_started = false;
    bool m_startInFlight = false;
    bool m_closed = false;
    bool m_shown = true;
    int m_rebuilds = 0;
    int m_revision = 0;

    QMap<qint64, QJsonObject> m_tilesById;
    QList<qint64> m_gridIds;
    QList<qint64> m_selected;
    QList<QJsonObject> m_solvedGroups;
    qint64 m_mistakes = 0;
    bool m_guessBusy = false;
    std::optional<QString> m_feedback;
    quint64 m_feedbackSerial = 0;
    QSet<QString> m_tried;

    QList<int> m_openCards;
    QSet<qint64> m_matched;
    int m_moves = 0;
    bool m_locked = false;
    bool m_finishBusy = false;
    bool m_finishFailed = false;
};
