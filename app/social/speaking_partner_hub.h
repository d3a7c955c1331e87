#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

// The hub's state for one visit: the level to find a partner at, the rules tick and the busy
// flag of a find or join. Nothing is kept beyond the visit.
class SpeakingPartnerHubPageState : public QObject {
    Q_OBJECT
public:
    using Request = std::function<QCoro::Task<QJsonValue>()>;

    explicit SpeakingPartnerHubPageState(QWidget *page);

    // my_room, list (level "all"), my_rooms and recent_public, in this order. A 403 from either
    // of the first two gives {locked: true}; the last two fail to empty maps.
    QCoro::Task<QJsonObject> loadHub();
    // Accepts the rules first when asked, runs the request and opens the room it names.
    QCoro::Task<void> runRoomAction(Request request, std::function<void()> reload, bool acceptRules = true);
    // Pushes the room page, waits until it closes, then reloads the hub.
    QCoro::Task<void> openRoom(qint64 roomId, std::function<void()> reload);

    // The level of the signed-in user when it is A1 … C1, else A1.
    static QString initialLevel();
    QString level() const { return m_level.value_or(initialLevel()); }
    void setLevel(const QString &level);
    bool rulesAccepted() const { return m_rulesAccepted; }
    void setRulesAccepted(bool accepted);
    bool isBusy() const { return m_busy; }

    // Waits until the reload handed to openRoom has applied (set by the page).
    void setReloadWaiter(std::function<QCoro::Task<void>()> waiter) { m_reloadWaiter = std::move(waiter); }

Q_SIGNALS:
    void changed();

private:
    bool shown() const;
    QPointer<QWidget> m_page;
    quint64 m_generation;
    std::optional<QString> m_level;
    bool m_rulesAccepted = false;
    bool m_busy = false;
    std::function<QCoro::Task<void>()> m_reloadWaiter;
};

// The hub's body for one loaded answer; it redraws itself when the state changes.
QWidget *speakingPartnerHubBody(const QJsonObject &data, SpeakingPartnerHubPageState *state, std::function<void()> reload);
