#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <chrono>
#include <exception>
#include <optional>

class QWidget;
enum class HapticKind;

// The live class quiz: one server action, "live", whose sub-action goes in the field "action".
namespace live {
inline const QString action = QStringLiteral("live");
// The phases a state record can be in; any other name is shown like a question.
inline const QString lobby = QStringLiteral("lobby");
inline const QString question = QStringLiteral("question");
inline const QString reveal = QStringLiteral("reveal");
inline const QString done = QStringLiteral("done");
// A share of the question's time below this is urgent (the red bar).
inline constexpr double urgentShare = 0.25;
// The phase of a record ("" when it has none).
QString phaseOf(const QJsonObject &record);
// A haptic cue, given only while the haptics setting is on; nothing is awaited.
void haptic(HapticKind kind);
// Whether a failure is an ApiError with this code.
bool hasErrorCode(const std::exception_ptr &error, const QString &code);
} // namespace live

// The polling base of both live pages' states: the session followed, the last state record and
// the time since it came, the 1.1 s poll and the 100 ms countdown.
//
// One poll is in flight at a time (a tick while one runs sends nothing). A reply is applied only
// while the state follows the session the request was sent for, and a poll reply is dropped when
// a command's record was applied after the poll left, so an older record never replaces a newer
// one. The timers run only while the page is shown; after dispose() nothing is sent or applied.
// A switch of the signed-in user drops the session.
class LivePollState : public QObject {
    Q_OBJECT
public:
    using Ms = std::chrono::milliseconds;
    struct Intervals {
        Ms poll { 1100 };
        Ms countdown { 100 };
    };
    // The intervals new states start with; tests shorten them.
    static Intervals &defaultIntervals();

    explicit LivePollState(QWidget *screen, QObject *parent = nullptr);
    ~LivePollState() override;

    std::optional<qint64> sessionId() const { return m_sessionId; }
    const std::optional<QJsonObject> &liveState() const { return m_liveState; }
    // The phase of liveState ("" without one).
    QString phase() const;
    // Milliseconds since liveState was last replaced (0 before the first record).
    qint64 sinceStateMs() const;
    bool ended() const { return m_ended; }
    // A join, create or host command is running.
    bool busy() const { return m_busy; }
    bool polling() const { return m_pollTimer.isActive(); }
    bool countdownRunning() const { return m_countdownTimer.isActive(); }
    // A state request for the followed session is on its way.
    bool pollInFlight() const { return m_pollFollowing == m_follow; }
    // State requests still unanswered, for any session (an old one's reply may still come).
    int openPolls() const { return m_openPolls; }
    bool isShown() const { return m_shown; }
    bool disposed() const { return m_disposed; }
    QWidget *screen() const;

    void setIntervals(const Intervals &intervals);

    // Starts (again) the polling of sessionId: one poll at once, then the two timers. Only while
    // the page is shown; otherwise showing it starts them.
    void startPolling();
    void stopPolling();
    // One state request, unless there is no session, it ended, or one is still on its way.
    void pollOnce();
    // Replaces liveState with a record (restarting sinceState) and rebuilds.
    void applyState(const QJsonObject &record);
    // Forgets the session: the page shows its start screen.
    void dropSession();
    // The share of the question's time still left, 0 to 1; 0 outside a question, without left_ms
    // and without a positive secs.
    double timeFraction() const;
    // The share the time bar shows (0 in reveal) and whether it is urgent.
    double barShare() const;
    bool barUrgent() const;
    // Repaints the countdown while a question runs.
    void countdownTick();
    // The page is shown (or hidden behind another page): the timers follow.
    void setShown(bool shown);
    // The page closes: the timers stop, and nothing is sent or applied any more.
    virtual void dispose();
    // Follows a session (after create, join or active): ended is cleared, polling starts.
    void followSession(qint64 id);

Q_SIGNALS:
    // Rebuild the page.
    void changed();
    // Repaint the countdown bar.
    void countdownChanged();

protected:
    // A token of what the state follows now: it moves on with every new or dropped session and
    // every switch of the signed-in user. A reply sent under another token is stale.
    quint64 followToken() const { return m_follow; }
    bool follows(quint64 token) const { return !m_disposed && token == m_follow; }
    // A command's record: applied while the same session is followed, and newer than any poll
    // still on its way.
    void applyCommandState(quint64 token, const QJsonObject &record);
    // POSTs live with the body while busy is set. Gives the reply's map; none after a failure
    // (shown as an error toast), a reply for another session, or once the page closed (the
    // caller then stops without touching the state).
    QCoro::Task<std::optional<QJsonObject>> postWhileBusy(QJsonObject body);
    // Follows the session a create or join reply names; a reply without a positive id joined
    // nothing and shows the generic error.
    void followReplySession(const QJsonObject &reply);
    // Hook for the page states: the session is being dropped (before changed()).
    virtual void sessionDropped() { }

    QCoro::Task<void> poll();

private:
    void userSwitched();

    QPointer<QWidget> m_screenWidget;
    Intervals m_intervals;
    std::optional<qint64> m_sessionId;
    std::optional<QJsonObject> m_liveState;
    std::optional<qint64> m_stateAtMs;
    bool m_ended = false;
    bool m_busy = false;
    bool m_shown = true;
    bool m_disposed = false;
    bool m_wantPolling = false; // polling was started and not stopped
    quint64 m_follow = 1;
    std::optional<quint64> m_pollFollowing;
    quint64 m_commandApplied = 0;
    int m_openPolls = 0;
    QTimer m_pollTimer;
    QTimer m_countdownTimer;
};
