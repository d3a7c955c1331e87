#pragma once

#include "ui/kit/app_bar.h"
#include "vocab/word_of_day_rules.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <exception>
#include <optional>

class QTimer;
class QVBoxLayout;

// One word-of-the-day puzzle as the server keeps it: the state of the last answer, the guess in
// flight (one at a time), a local seconds counter while the learner plays, and the leaderboard
// once the word is solved. A guest's guessed letters are kept in the learned language's database
// and sent with every request. Answers that arrive after the state is gone change nothing.
class WordOfDayPageState : public QObject {
    Q_OBJECT
public:
    explicit WordOfDayPageState(std::optional<int> puzzleId = std::nullopt, QObject *parent = nullptr);

    // Where the toasts go.
    void setScreen(QWidget *screen) { m_screen = screen; }

    std::optional<int> puzzleId() const { return m_puzzleId; }
    // The last puzzle state from the server; none until a load succeeded.
    const std::optional<QJsonObject> &puzzle() const { return m_puzzle; }
    std::exception_ptr loadError() const { return m_loadError; }
    bool busy() const { return m_busy; }

    // Read from the puzzle state (each key may be missing).
    bool isToday() const;
    bool solved() const;
    // Today's puzzle, not solved yet: the keys take guesses.
    bool playing() const;
    QJsonArray pattern() const;
    QJsonArray guessedLetters() const;
    int mistakes() const;
    std::optional<int> solveSeconds() const;
    QString hint() const;
    QString lang() const;
    std::optional<QJsonObject> reveal() const;
    WotdLetterResult resultOf(const QString &key) const { return wotdLetterResult(guessedLetters(), key); }

    // The local counter: whole seconds since it started on this screen.
    int elapsedSeconds() const { return m_elapsed; }
    bool tickerRunning() const;
    std::optional<QDateTime> counterStart() const { return m_counterStart; }
    void setTickInterval(int ms);
    void tick();
    // The screen closes: the counter stops for good.
    void stop();

    bool hintShown() const { return m_hintShown; }
    void showHint();

    // Leaderboard: rows in the server's order, sorted by "fehler" (mistakes) or "time".
    const QList<QJsonObject> &leaderboardRows() const { return m_rows; }
    QString sort() const { return m_sort; }
    // A tap on a segment: another sort reloads, the current one does nothing.
    void setSort(const QString &sort);

    QCoro::Task<void> load();
    QCoro::Task<void> guess(QString letter);
    // Only for a solved puzzle of a signed-in learner; failures keep the rows. Only the answer to
    // the newest load is applied, and only while its sort is still the chosen one.
    QCoro::Task<void> loadLeaderboard();

Q_SIGNALS:
    void changed();

private:
    void takeState(const QJsonObject &state);
    void updateCounter();

    QPointer<QWidget> m_screen;
    std::optional<int> m_puzzleId;
    std::optional<QJsonObject> m_puzzle;
    std::exception_ptr m_loadError;
    bool m_busy = false;
    int m_elapsed = 0;
    std::optional<QDateTime> m_counterStart;
    QTimer *m_ticker;
    bool m_stopped = false;
    bool m_hintShown = false;
    QList<QJsonObject> m_rows;
    QString m_sort = QStringLiteral("fehler");
    quint64 m_boardSeq = 0;
    quint64 m_loadSeq = 0;
};

// The word-of-the-day screen: while today's word is open, its tiles, progress, mistakes, the
// counter, the hint and the letter keyboard of the word's language; afterwards the result with the
// word card, the snake game link and the leaderboard. Opened without an id it shows today's word.
class WordOfDayPage : public TitledPage {
    Q_OBJECT
public:
    explicit WordOfDayPage(std::optional<int> puzzleId = std::nullopt, QWidget *parent = nullptr);
    ~WordOfDayPage() override;
    std::optional<int> puzzleId() const { return m_state->puzzleId(); }
    WordOfDayPageState *state() const { return m_state; }
    // What is shown now: "error", "loading", "playing" or "finished".
    QString shownPhase() const { return m_phase; }
    QWidget *content() const { return m_content; }
    // A change of the state waits for the next turn of the event loop to be shown.
    bool rebuildPending() const { return m_rebuildQueued; }

private:
    void scheduleRebuild();
    void rebuild();
    QWidget *buildPlaying();
    QWidget *buildFinished();
    QWidget *buildWordCard(const QJsonObject &reveal);
    QWidget *buildLeaderboard();

    WordOfDayPageState *m_state;
    QVBoxLayout *m_box;
    QWidget *m_content = nullptr;
    QString m_phase;
    // The keys' looks of the last build, so a key that changes fades into its new look.
    QHash<QString, WotdLetterResult> m_keyLooks;
    QString m_shownSort;
    bool m_rebuildQueued = false;
};
