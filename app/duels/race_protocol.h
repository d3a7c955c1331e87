#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QPushButton>
#include <QString>
#include <functional>
#include <optional>

class RaceGamePageState;

// The result of a race as the server hands it on: who won (outcome "won", "lost", anything else
// while the opponent is still playing), whether the player failed the game, and the figures. A
// missing map reads as empty and missing numbers as 0.
struct RaceResult {
    QString outcome;
    bool failed = false;
    qint64 score = 0;
    qint64 ms = 0;
    qint64 mistakes = 0;
    static RaceResult from(const QJsonObject &result);
};

// The game record's kind; a missing or unknown "game" is connections.
QString raceKindOf(const QJsonObject &game);

// Every race exchange is the one action match_game with the match and a sub-action. Ids in the
// body are integers; "ui" goes with the sub-actions that need the learner's language.
QJsonObject raceBody(int matchId, const QString &action, bool withUi);
// POSTs a sub-action with the extra fields; the reply's data as a map.
QCoro::Task<QJsonObject> postRaceAction(int matchId, QString action, QJsonObject fields, bool withUi);

// The race's own time: milliseconds on the app's monotonic clock since start(), frozen by stop().
class RaceStopwatch {
public:
    void start();
    void stop();
    bool running() const { return m_running; }
    qint64 elapsedMs() const;

private:
    bool m_running = false;
    qint64 m_startedAt = 0;
    qint64 m_frozen = 0;
};

// Ends a race on the race screen: the only way a result gets there. Stops the stopwatch and the
// 250 ms timer, stores the result (an empty map for none) with one rebuild while the screen
// exists, then one vibration.
void finishRaceWithResult(RaceGamePageState &state, std::optional<QJsonObject> result);

// The give-up control of the word-search and word-guess races: an underlined text button that
// asks first and calls its callback only on the confirming answer; disabled without a callback.
class RaceGiveUpButton : public QPushButton {
    Q_OBJECT
public:
    explicit RaceGiveUpButton(std::function<void()> onGiveUp, QWidget *parent = nullptr);

private:
    QCoro::Task<void> ask();
    std::function<void()> m_onGiveUp;
};
