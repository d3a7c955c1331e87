#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>

class QWidget;

// Everything the Duo game screen shows for one game: the server's record of it (kept whole and
// replaced by every reply), the moves the screen sends, the move countdown and the running time
// (a one-second tick between the 2.5-second reads), and the chat and report fields.
//
// One move at a time: while busy the move controls are off and the poll does not read. One read
// at a time: a poll that finds a read still running skips; a read asked for meanwhile (after a
// move) follows the running one. Every read and move is numbered when sent, and a reply older
// than the board shown is dropped, so a slow reply never brings back an older board or a cue. A
// served from the response cache (the server cannot be reached) is the last known board: it is
// shown without clocks and without cues, and never replaces a live board already shown.
// Replies after close() or after a switch of the signed-in user are dropped. Dialogs, sheets and
// toasts go through the context widget the page sets; without one those steps are skipped.
class DuoGamePageState : public QObject {
    Q_OBJECT
public:
    explicit DuoGamePageState(int gameId, QObject *parent = nullptr);
    ~DuoGamePageState() override;

    // The board poll (2.5 s) and the clock tick (1 s); tests stretch them to move time by hand.
    static void setIntervals(std::chrono::milliseconds poll, std::chrono::milliseconds tick);

    int gameId() const { return m_gameId; }
    void setContext(QWidget *context) { m_context = context; }
    QWidget *context() const { return m_context; }

    // The first read and both timers.
    void open();
    // Stops both timers; later replies change nothing.
    void close();
    bool isClosed() const { return m_closed; }
    bool pollActive() const { return m_poll.isActive(); }
    bool tickActive() const { return m_tick.isActive(); }
    bool reading() const { return m_reading; }

    QCoro::Task<void> load();
    // Takes a reply as the current record. A live one sets both clocks and may give the found
    // or lost cue against the last live record; a cached one does neither.
    void applyState(const QJsonObject &next, bool live = true);
    // Sends one move (id first, then the fields); true when the server took it. Always ends
    // with busy cleared and a fresh read.
    QCoro::Task<bool> runAction(QJsonObject fields);
    QCoro::Task<void> guess(int cell);
    QCoro::Task<void> endTurn();
    QCoro::Task<void> sendClue();
    QCoro::Task<void> confirmLeave();
    QCoro::Task<void> requestRematch();
    QCoro::Task<void> sendChat();
    QCoro::Task<void> openReportSheet();
    void tick();
    // The chat header: remembers what was seen and opens or closes the panel.
    void toggleChat();
    void setClueNumber(int number);
    void toggleTranslations();

    // Derived values.
    bool hasState() const { return state.has_value(); }
    QJsonObject record() const { return state.value_or(QJsonObject()); }
    int clueMax() const;
    int clueValue() const;
    int newMessageCount() const;
    std::optional<qint64> myUserId() const;
    // Whether the record shown came from the server now (false: the last stored one).
    bool isLive() const { return m_live; }

    // Fields.
    std::optional<QJsonObject> state;
    bool busy = false;
    QString clueText;
    QString chatText;
    int clueNumber = 1;
    bool showTranslations = false;
    std::optional<qint64> countdown;
    std::optional<qint64> runningTime;
    bool chatOpen = false;
    int chatSeen = 0;
    bool reported = false;

Q_SIGNALS:
    void changed();
    // Only the countdown and the running time moved on (the page redraws its two clocks).
    void clockTicked();
    // The clue field and the chat field were cleared by the state (the page empties its editors).
    void clueCleared();
    void chatCleared();
    // The page should close (after a leave), or give its place to another game (a rematch).
    void closeRequested();
    void replaceRequested(int gameId);

private:
    bool alive(quint64 generation) const;
    void rebuild() { Q_EMIT changed(); }
    QJsonObject body(const QJsonObject &fields) const;

    int m_gameId;
    QPointer<QWidget> m_context;
    bool m_closed = false;
    bool m_live = false;
    std::optional<QJsonObject> m_lastLive;
    bool m_reading = false;
    bool m_readAgain = false;
    // Numbers of the last read or move sent, and of the one whose reply the board shows.
    quint64 m_sent = 0;
    quint64 m_shown = 0;
    QTimer m_poll;
    QTimer m_tick;
};
