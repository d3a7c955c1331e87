#pragma once

#include "social/partner_records.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class LoaderView;
class PartnerTopicCard;
class QTimer;
class QVBoxLayout;
class QWidget;

// The state of a speaking-partner room: the loaded record, the 4 s refresh and the actions.
class SpeakingPartnerRoomPageState : public QObject {
    Q_OBJECT
public:
    static constexpr int kRefreshMs = 4000;

    SpeakingPartnerRoomPageState(int roomId, QWidget *page);

    // sprechen_partner_state; a 403 gives {locked: true}, other failures go on to the loader.
    QCoro::Task<QJsonObject> loadRoom();
    // What the last applied load brought.
    const QJsonObject &record() const { return m_record; }
    PartnerRoom room() const { return PartnerRoom::from(m_record); }
    void applyRecord(const QJsonObject &record);

    void setLoader(LoaderView *loader) { m_loader = loader; }
    void setReload(std::function<void()> reload) { m_reload = std::move(reload); }
    // One refresh: skipped while a load runs, so an older answer never lands after a newer one.
    void tick();
    QTimer *refreshTimer() const { return m_refreshTimer; }

    bool isBusy() const { return m_busy; }
    std::optional<bool> notifyOverride() const { return m_notifyOverride; }
    bool isReported() const { return m_reported; }
    // The e-mail switch's value: the learner's change until the server's answer is in.
    bool notifyShown() const { return m_notifyOverride.value_or(room().notifyEmail); }

    QCoro::Task<void> runBusy(std::function<QCoro::Task<void>()> action);
    QCoro::Task<void> closeRoom(PartnerRoom room);
    QCoro::Task<void> renewCallLink();
    QCoro::Task<void> reportPartner(PartnerRoomMember partner);
    QCoro::Task<void> setNotifyEmail(bool enabled);
    QCoro::Task<void> openChat(PartnerRoom room);

Q_SIGNALS:
    void changed();

private:
    bool shown() const;
    QCoro::Task<void> reloadAndWait();
    QCoro::Task<void> closeSteps(PartnerRoom room);
    QCoro::Task<void> renewSteps();
    QCoro::Task<void> sendReport(qint64 userId, QString reason);

    int m_roomId;
    QPointer<QWidget> m_page;
    quint64 m_generation;
    QJsonObject m_record;
    QPointer<LoaderView> m_loader;
    std::function<void()> m_reload;
    QTimer *m_refreshTimer;
    bool m_busy = false;
    std::optional<bool> m_notifyOverride;
    bool m_reported = false;
    bool m_ratedHere = false;
};

// The empty seat of a room nobody has joined yet: a thin muted circle with a bold "?".
QWidget *makeEmptySeat(int side);

// One member of the room: the avatar, the name, the level and the rating.
QWidget *makePartnerTile(const PartnerRoomMember &member, const QString &shownName, const QColor &colour);

// The body of the room page: one of the four views, rebuilt only when what it shows changes; the
// topic card is kept (with its switches) while the joined view stays.
class PartnerRoomBody : public QWidget {
    Q_OBJECT
public:
    explicit PartnerRoomBody(SpeakingPartnerRoomPageState *state, QWidget *parent = nullptr);
    PartnerTopicCard *topicCard() const { return m_topic; }
    PartnerRoom::View view() const { return m_view; }

private:
    void sync();
    QWidget *buildView(const PartnerRoom &room);
    QWidget *reportButton(const PartnerRoom &room);
    SpeakingPartnerRoomPageState *m_state;
    QVBoxLayout *m_column;
    QWidget *m_content = nullptr;
    QPointer<PartnerTopicCard> m_topic;
    QByteArray m_signature;
    PartnerRoom::View m_view = PartnerRoom::View::waiting;
};
