#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

// What the word-search and word-guess boards of a race share: one request at a time behind the
// busy flag, the end of the game from a reply, and the give-up. Replies after close() or after
// another user signed in are dropped. UI thread only.
class RaceBoardState : public QObject {
    Q_OBJECT
public:
    using OnResult = std::function<void(QJsonObject)>;
    bool busy() const { return m_busy; }
    bool finished() const { return m_finished; }
    void close() { m_closed = true; }
    // Ends the game from a server reply; its result, when it has one, goes to the race screen.
    virtual void finishFromReply(const QJsonObject &reply) = 0;
    // The give-up: its reply, whatever it holds, ends the game; a failure leaves it running.
    QCoro::Task<void> giveUp();

Q_SIGNALS:
    void changed();

protected:
    RaceBoardState(int matchId, OnResult onResult, bool giveUpWithUi, QWidget *screen, QObject *parent);
    bool live() const;
    void rebuild() { Q_EMIT changed(); }
    // Sets busy (rebuild) and posts the sub-action. The reply; none after a failure (shown) or
    // when the board is gone or the user changed by then, so a caller checks its own pointer.
    QCoro::Task<std::optional<QJsonObject>> request(QString action, QJsonObject fields, bool withUi);
    // Clears busy with a rebuild.
    void endRequest();
    // Hands the reply's result, when it carries one, to the race screen.
    void handOnResult(const QJsonObject &reply);

    int m_matchId;
    OnResult m_onResult;
    bool m_giveUpWithUi;
    QPointer<QWidget> m_screen;
    quint64 m_generation;
    bool m_busy = false;
    bool m_finished = false;
    bool m_closed = false;
};

// The page of such a board: a column whose body is built again from the state, with the race time
// pill the race screen's clock refreshes.
class RaceBoardPage : public QWidget {
    Q_OBJECT
public:
    void refreshTime();

protected:
    RaceBoardPage(std::function<double()> raceTime, QWidget *parent);
    // A fresh body in place of the old one: its column.
    QVBoxLayout *newBody();
    // The time pill of the header, kept for refreshTime.
    QLabel *timePill(const QString &name);

private:
    std::function<double()> m_raceTime;
    QVBoxLayout *m_column;
    QWidget *m_body = nullptr;
    QLabel *m_timePill = nullptr;
};
