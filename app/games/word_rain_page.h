#pragma once

#include "ui/learning/quiz_controls/word_game_look.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <exception>
#include <optional>

class WordGameResultView;
class WordGameGetReady;
class GameButton;
class RainBoard;

// The three word-rain modes: daily (amber, flame), classic (blue, drop), reverse (violet, swap).
const QList<WordGameMode> &rainModeStyles();
WordGameMode rainModeStyle(const QString &mode);

// One falling word.
struct RainDrop {
    int id = 0; // the drop counter after its spawn
    QJsonObject item;
    double spawn = 0; // clock ms
    double fall = 0; // ms to land, fixed at the spawn
    double x = 0.5; // 0.3 … 0.7: left edge at x × (field width − card width)
    QString state = QStringLiteral("fall"); // fall, ok, bad
    double lingerEnd = 0;
    QList<qint64> wrong;

    qint64 vocabId() const;
    // (clock − spawn) / fall held to 0..1; 1 once answered or landed.
    double progress(double clock) const;
};

// One word-rain run: the deals, the frame step that spawns, lands and clears the drops and asks
// for more words, the answers and the finish. UI thread only; after close() no late answer,
// delayed step or frame changes anything.
//
// Numbers a deal lacks (or gives as 0 or less) take the device deal's: 3 hearts, falls of 9000
// ms down to 3000 ms in steps of 160 ms. Round 1 that cannot be dealt closes the screen; a later
// round that cannot be dealt ends the supply: the words already dealt play out and the run
// finishes with "done", so what was played is still reported.
class WordRainPageState : public QObject {
    Q_OBJECT
public:
    WordRainPageState(QString mode, QString level, QWidget *screen, QObject *parent = nullptr);
    ~WordRainPageState() override;

    QString mode() const { return m_mode; }
    QString level() const { return m_level; }
    QString phase() const { return m_phase; }
    const QList<RainDrop> &drops() const { return m_drops; }
    const QList<QJsonObject> &queue() const { return m_queue; }
    const QMap<qint64, QJsonObject> &itemsById() const { return m_items; }
    const QList<qint64> &exclude() const { return m_exclude; }
    const QList<qint64> &spawnedIds() const { return m_spawned; }
    int missesOf(qint64 id) const;
    double clock() const { return m_clock; }
    int round() const { return m_round; }
    int score() const { return m_score; }
    int combo() const { return m_combo; }
    int bestCombo() const { return m_bestCombo; }
    int correct() const { return m_correct; }
    int hearts() const { return m_hearts; }
    int shownStars() const { return m_shownStars; }
    double startMs() const { return m_startMs; }
    double minMs() const { return m_minMs; }
    double stepMs() const { return m_stepMs; }
    bool dealing() const { return m_dealing; }
    bool over() const { return m_over; }
    bool supplyEnded() const { return m_supplyEnded; }
    const std::optional<QJsonObject> &lastItem() const { return m_lastItem; }
    const std::optional<QJsonObject> &result() const { return m_result; }
    int praiseCounter() const { return m_praiseCounter; }
    // The praise text and the clock at which it began; none without one.
    std::optional<QString> praise() const { return m_praise; }
    double praiseAt() const { return m_praiseAt; }
    QString finishReason() const { return m_finishReason; }
    const QList<QJsonObject> &missedWords() const { return m_missedWords; }
    const QList<QJsonObject> &roundWords() const { return m_roundWords; }
    bool closed() const { return m_closed; }
    bool started() const { return m_started; }
    bool tickerRunning() const { return m_tickerRunning; }

    // The fall time of a drop spawned now: max(min, start − step × correct).
    double fallMs() const;
    static double fallFor(double startMs, double minMs, double stepMs, int correct);
    // The falling drop that spawned first, or none.
    const RainDrop *target() const;

    // Reset and deal round 1; phase ready when it came. Also play again.
    QCoro::Task<void> start();
    // Asks for a round; true when its words were added.
    QCoro::Task<bool> deal(int round);
    // The start tap: phase playing, the frame driver starts.
    void beginPlay();
    // One frame; elapsed is the time since the frame driver (re)started.
    void tick(qint64 elapsedUs);
    // An answer button.
    void answer(qint64 id);
    void loseHeart();
    QCoro::Task<void> finish(QString reason);

    // The screen closed: the driver stops and nothing later applies.
    void close();
    // The screen was hidden or shown again: the driver pauses and resumes (playing only).
    void setPaused(bool paused);
    // Tests drive tick() themselves: no real frame driver runs.
    void setFrameDriverEnabled(bool enabled) { m_driverEnabled = enabled; }

Q_SIGNALS:
    void changed();
    // The screen should close (a first round that could not be dealt).
    void closeRequested();

private:
    bool live() const { return !m_closed; }
    void reset();
    void startDriver();
    void stopDriver();
    void beginSaving(const QString &reason, const QList<qint64> &missed);
    QList<qint64> topMissed() const;
    void startDeal(int round);
    void endSupply(const QString &toast, const std::exception_ptr &error);

    QString m_mode;
    QString m_level;
    QPointer<QWidget> m_screen;
    QString m_phase = QStringLiteral("loading");
    QList<RainDrop> m_drops;
    QList<QJsonObject> m_queue;
    QMap<qint64, QJsonObject> m_items;
    QList<qint64> m_exclude;
    // Misses by id in the order the ids were first missed.
    QList<QPair<qint64, int>> m_misses;
    double m_clock = 0;
    double m_lastSpawn = 0;
    int m_dropCounter = 0;
    int m_round = 1;
    int m_score = 0;
    int m_combo = 0;
    int m_bestCombo = 0;
    int m_correct = 0;
    int m_hearts = 3;
    int m_shownStars = 0;
    int m_praiseCounter = 0;
    double m_startMs = 9000;
    double m_minMs = 3000;
    double m_stepMs = 160;
    bool m_dealing = false;
    bool m_over = false;
    bool m_supplyEnded = false;
    std::optional<QJsonObject> m_lastItem;
    std::optional<QJsonObject> m_result;
    std::optional<QString> m_praise;
    double m_praiseAt = 0;
    QString m_finishReason = QStringLiteral("over");
    QList<QJsonObject> m_missedWords;
    QList<QJsonObject> m_roundWords;
    QList<qint64> m_spawned;
    qint64 m_lastElapsedUs = 0;
    quint64 m_run = 0;
    bool m_closed = false;
    bool m_started = false;
    bool m_paused = false;
    bool m_tickerRunning = false;
    bool m_driverEnabled = true;
    QTimer m_frameTimer;
    QElapsedTimer m_frameClock;
};

// The word-rain round screen for a mode and a level.
class WordRainPage : public QWidget {
    Q_OBJECT
public:
    WordRainPage(QString mode, QString level, QWidget *parent = nullptr);
    ~WordRainPage() override;
    WordRainPageState *state() const { return m_state; }
    RainBoard *board() const { return m_board; }
    WordGameResultView *resultView() const { return m_result; }
    void closeScreen();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void rebuild();

    WordRainPageState *m_state;
    QWidget *m_current = nullptr;
    QString m_shownPhase;
    RainBoard *m_board = nullptr;
    WordGameResultView *m_result = nullptr;
};

// The playing area: top bar (close, score, hearts), the field with the drops, the combo badge
// and the praise, the four answer buttons and the info line. Drawn from the state.
class RainBoard : public QWidget {
    Q_OBJECT
public:
    RainBoard(WordRainPageState *state, std::function<void()> onClose, QWidget *parent = nullptr);
    // The answer button rects (option order) and the close button's.
    QList<QRectF> answerRects() const;
    QRectF closeRect() const;
    QRectF fieldRect() const;
    // The option ids of the buttons (empty without a target).
    QList<qint64> optionIds() const;
    QString optionLabel(qint64 id) const;

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    void placeStart();
    WordRainPageState *m_state;
    std::function<void()> m_onClose;
    GameButton *m_start;
    QImage m_backdrop;
    QString m_backdropKey;
};
