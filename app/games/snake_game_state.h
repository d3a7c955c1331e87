#pragma once

#include <QColor>
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <exception>
#include <optional>

class QWidget;

enum class SnakeDirection { up, down, left, right };

// The step of a heading in cells (column, row) and its opposite.
QPoint snakeStep(SnakeDirection d);
SnakeDirection snakeOpposite(SnakeDirection d);

struct SnakeToken {
    QString letter;
    QPoint cell;
};

struct SnakeSpeed {
    int id = 2;
    int stepMs = 230;
};

// The look of a speed tile: 1 slow (hourglass, green), 2 normal (speedometer, sky), 3 fast
// (bolt, orange); other ids the speedometer in the accent colour.
struct SnakeSpeedLook {
    QString icon;
    QColor colour;
};
SnakeSpeedLook snakeSpeedLook(int id);

// The board's cell and drawn width for the width available: the board width is available − 28
// held to 240…520, the cell floor(board width / columns) held to 12…26.
struct SnakeBoardSize {
    int cell;
    int width;
    int height;
};
SnakeBoardSize snakeBoardSize(int available, int columns, int rows);

// The clue in the UI language (fa, de, else en), else en, else fa; empty for none.
QString snakeHintText(const QJsonObject &meaning, const QString &uiCode);

// The word snake of one puzzle: the load, the run (countdown, steps, steering), the solve and
// failure reports. Steps and the countdown run through games::afterDelay bound to the state, so
// a closed screen's steps never run.
//
// A puzzle whose map is narrower or lower than one cell, whose snake is empty or whose step time
// is 0 or less cannot be played and is a load failure; a speed of 0 ms or less is not offered. A
// signed-in learner's solve that cannot reach the server waits in the Outbox for that learner
// (pending()), so the solve is not lost; a failure report that cannot be sent is dropped.
class SnakeGamePageState : public QObject {
    Q_OBJECT
public:
    SnakeGamePageState(std::optional<int> puzzleId, QWidget *screen, QObject *parent = nullptr);
    ~SnakeGamePageState() override;

    std::optional<int> puzzleId() const { return m_puzzleId; }
    const std::optional<QJsonObject> &answer() const { return m_answer; }
    std::exception_ptr error() const { return m_error; }
    bool loaded() const { return m_answer.has_value() || m_error; }
    bool locked() const;
    int width() const { return m_width; }
    int height() const { return m_height; }
    int stepMs() const { return m_stepMs; }
    const QStringList &letters() const { return m_letters; }
    const QList<SnakeToken> &tokens() const { return m_tokens; }
    const QList<SnakeSpeed> &speeds() const { return m_speeds; }
    const QList<QPoint> &body() const { return m_body; }
    const QList<QPoint> &previousBody() const { return m_previous; }
    qint64 lastStepTime() const { return m_lastStep; }
    SnakeDirection heading() const { return m_heading; }
    SnakeDirection queuedHeading() const { return m_queued; }
    const QSet<int> &eaten() const { return m_eaten; }
    int collected() const { return m_collected; }
    QString phase() const { return m_phase; }
    QString message() const { return m_message; }
    qint64 elapsed() const { return m_elapsed; }
    int countdown() const { return m_countdown; }
    int speedId() const { return m_speedId; }
    int attempts() const { return m_attempts; }
    const std::optional<QJsonObject> &my() const { return m_my; }
    const QList<QJsonObject> &boardRows() const { return m_board; }
    const QList<QJsonObject> &boardRowsByTries() const { return m_boardTries; }
    QString boardSort() const { return m_sort; }
    // The rows of the current sort.
    const QList<QJsonObject> &shownRows() const { return m_sort == QLatin1String("tries") ? m_boardTries : m_board; }
    const QJsonObject &meaning() const { return m_meaning; }
    int streak() const { return m_streak; }
    // The solve was stored to be sent later.
    bool pending() const { return m_pending; }
    // The time the result card shows: my.solve_ms of a solved record, else the run's time.
    qint64 resultMs() const;

    QCoro::Task<void> loadPuzzle();
    // After a failed load: back to loading, and the load once more.
    QCoro::Task<void> retry();
    // Fills the state from a puzzle answer; false (nothing taken) when the puzzle cannot be played.
    bool applyPuzzle(const QJsonObject &answer, const QJsonObject &map);
    void resetRun();
    void startRun(int id, int stepMs);
    void steer(SnakeDirection d);
    void step();
    void setBoardSort(const QString &sort);
    void dispose();

Q_SIGNALS:
    void changed();

private:
    bool live() const { return !m_closed; }
    qint64 stopwatchMs() const;
    void countdownTick(quint64 run, int counter);
    void scheduleStep(quint64 run);
    void solve();
    void fail(const QString &reason);
    void takeReport(const QJsonObject &reply, bool solved);

    std::optional<int> m_puzzleId;
    QPointer<QWidget> m_screen;
    std::optional<QJsonObject> m_answer;
    std::exception_ptr m_error;
    int m_width = 20;
    int m_height = 20;
    int m_stepMs = 230;
    QStringList m_letters;
    QList<SnakeToken> m_tokens;
    QList<QPoint> m_start;
    QList<SnakeSpeed> m_speeds { SnakeSpeed { 2, 230 } };
    QList<QPoint> m_body;
    QList<QPoint> m_previous;
    qint64 m_lastStep = 0;
    SnakeDirection m_heading = SnakeDirection::right;
    SnakeDirection m_queued = SnakeDirection::right;
    QSet<int> m_eaten;
    int m_collected = 0;
    QString m_phase = QStringLiteral("ready");
    QString m_message;
    qint64 m_elapsed = 0;
    int m_countdown = 3;
    int m_speedId = 2;
    int m_attempts = 0;
    std::optional<qint64> m_watchStart;
    qint64 m_watchStopped = 0;
    std::optional<QJsonObject> m_my;
    QList<QJsonObject> m_board;
    QList<QJsonObject> m_boardTries;
    QString m_sort = QStringLiteral("time");
    QJsonObject m_meaning;
    int m_streak = 0;
    bool m_pending = false;
    // A run's steps and countdown carry its number: those of an earlier run do nothing.
    quint64 m_run = 0;
    bool m_closed = false;
};
