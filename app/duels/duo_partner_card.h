#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

// The play hub's Duo card: the learner's games waiting for their move (a tap opens the game)
// and the open rooms with a quick join. It shows what the hub passes; after a game opened from
// it closes, and after a failed join, it calls onChanged so the hub reads its lists again.
class DuoPartnerCardState : public QObject {
    Q_OBJECT
public:
    DuoPartnerCardState(std::function<void()> onChanged, QWidget *context);
    ~DuoPartnerCardState() override;
    void close() { m_closed = true; }
    QCoro::Task<void> openGame(QJsonObject game);
    QCoro::Task<void> join(qint64 roomId);
    // The room being joined; no join starts while it is set.
    std::optional<qint64> joiningId;

Q_SIGNALS:
    void changed();

private:
    bool alive(quint64 generation) const;
    std::function<void()> m_onChanged;
    QPointer<QWidget> m_context;
    bool m_closed = false;
};

class DuoPartnerCard : public QWidget {
    Q_OBJECT
public:
    DuoPartnerCard(QList<QJsonObject> openRooms, QList<QJsonObject> myTurn, std::function<void()> onChanged,
        QWidget *parent = nullptr);
    ~DuoPartnerCard() override;
    DuoPartnerCardState *state() const { return m_state; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void rebuild();
    QList<QJsonObject> m_openRooms;
    QList<QJsonObject> m_myTurn;
    DuoPartnerCardState *m_state;
    QWidget *m_content = nullptr;
};
