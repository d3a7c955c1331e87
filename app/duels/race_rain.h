#pragma once

#include <QCoroTask>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <exception>
#include <functional>
#include <optional>

#include "duels/race_protocol.h"

class QLabel;
class QVBoxLayout;
class RaceRainSky;

// The rain race: after a three-second countdown one word falls at a time and the player taps its
// translation among four answers; every answer scores locally with a streak bonus, and when the
// play time is up or every word was answered all answers go to the server in one request whose
// result ends the race. The race clock is the game record's elapsed_ms plus the state's own
// stopwatch, so a reopened or hidden screen stays on the server's time. UI thread only; after
// close() no reply, frame or delayed clear changes anything.
class RaceRainPageState : public QObject {
    Q_OBJECT
public:
    using OnResult = std::function<void(QJsonObject)>;
    RaceRainPageState(QJsonObject game, int matchId, OnResult onResult, QWidget *screen, QObject *parent = nullptr);
    ~RaceRainPageState() override;

    static constexpr int countdownMs = 3000;
    static constexpr int tapGapMs = 520;

    const QList<QJsonObject> &items() const { return m_items; }
    QString translationOf(qint64 id) const { return m_translations.value(id); }
    int index() const { return m_index; }
    std::optional<QJsonObject> currentItem() const;
    int score() const { return m_score; }
    int streak() const { return m_streak; }
    qint64 fallMs() const { return m_fallMs; }
    qint64 durationMs() const { return m_durationMs; }
    std::optional<double> fallStart() const { return m_fallStart; }
    std::optional<QString> flash() const { return m_flash; }
    std::optional<QString> feedback() const { return m_feedback; }
    bool finished() const { return m_finished; }
    std::exception_ptr error() const { return m_error; }
    const QList<QJsonObject> &answers() const { return m_answers; }
    bool tickerRunning() const { return m_ticker.isActive(); }

    // The race clock and what it derives.
    double now() const;
    bool countdown() const;
    double remaining() const;
    bool playing() const;
    bool hurry() const;
    double fallProgress() const;
    // ceil((3000 − now) / 1000).
    int countdownSeconds() const;

    void tick();
    // A tapped option, or none for a word that landed.
    void answer(std::optional<qint64> option);
    QCoro::Task<void> submitAnswers();
    void retrySubmit();

    // The screen was hidden or shown again: the frame driver stops and starts.
    void setShown(bool shown);
    void close();
    // Tests drive tick() themselves: no real frame driver runs.
    void setFrameDriverEnabled(bool enabled);

    // The score of a right answer after `streak` right ones in a row.
    static int pointsFor(int streak) { return 10 + qMin(2 * streak, 20); }

Q_SIGNALS:
    void changed();

private:
    bool live() const;
    void rebuild() { Q_EMIT changed(); }
    void startTicker();

    QJsonObject m_game;
    int m_matchId;
    OnResult m_onResult;
    QPointer<QWidget> m_screen;
    quint64 m_generation;
    QList<QJsonObject> m_items;
    QHash<qint64, QString> m_translations;
    qint64 m_fallMs = 0;
    qint64 m_elapsedMs = 0;
    qint64 m_durationMs = 0;
    RaceStopwatch m_stopwatch;
    QTimer m_ticker;
    bool m_driverEnabled = true;
    bool m_shown = true;
    bool m_closed = false;
    int m_index = 0;
    int m_score = 0;
    int m_streak = 0;
    std::optional<double> m_fallStart;
    std::optional<QString> m_flash;
    std::optional<QString> m_feedback;
    bool m_finished = false;
    std::exception_ptr m_error;
    double m_lastTap = -100000;
    QList<QJsonObject> m_answers;
};

// The rain race's board inside the race screen: the pills, the time bar, the sky with the falling
// word, the hint and the four answer buttons. Rebuilt from its state on every frame.
class RaceRainPage : public QWidget {
    Q_OBJECT
public:
    RaceRainPage(QJsonObject game, int matchId, RaceRainPageState::OnResult onResult, std::function<void()> onBack,
                 QWidget *parent = nullptr);
    ~RaceRainPage() override;
    RaceRainPageState *state() const { return m_state; }
    RaceRainSky *sky() const { return m_sky; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void refresh();

    RaceRainPageState *m_state;
    std::function<void()> m_onBack;
    QWidget *m_pills;
    QLabel *m_timer;
    QWidget *m_streakPill;
    QLabel *m_streak;
    QLabel *m_score;
    class RaceRainBar *m_bar;
    RaceRainSky *m_sky;
    QWidget *m_overlay;
    QList<class RaceRainOption *> m_options;
};

// The sky of the rain race, drawn from its state: gradient, clouds and drops, the falling word,
// the ground, the countdown, the waiting spinner and the correction pill.
class RaceRainSky : public QWidget {
    Q_OBJECT
public:
    explicit RaceRainSky(RaceRainPageState *state, QWidget *parent = nullptr);
    // Where the falling word's card is (empty while none falls).
    QRectF wordRect() const;
    QSize minimumSizeHint() const override { return QSize(200, 220); }

protected:
    void paintEvent(QPaintEvent *) override;
    void hideEvent(QHideEvent *event) override;

private:
    RaceRainPageState *m_state;
    // The waiting spinner turns by itself once the frame driver has stopped.
    class QTimer *m_spinFrames;
    QElapsedTimer m_spinClock;
};
