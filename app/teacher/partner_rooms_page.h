#pragma once

#include "teacher/teacher_tool_parts.h"

#include <QJsonObject>
#include <QList>
#include <exception>
#include <optional>

// The speaking-partner rooms for a teacher: how many run and ended, the recent rooms, and one
// room's detail in a sheet. Both screens only read; nothing polls.

// The colour of a room's status: open gold, active success, anything else muted.
QColor roomStatusColor(const QString &status);

class PartnerRoomsPageState : public DashState {
    Q_OBJECT
public:
    explicit PartnerRoomsPageState(QObject *parent = nullptr);

    std::optional<QJsonObject> data; // sprechen_partner of admin_video_calls_overview
    std::exception_ptr error;

    QList<QJsonObject> recent() const;
    // GET admin_video_calls_overview; only the newest load's reply is applied; a failed reload
    // keeps the figures and rows.
    QCoro::Task<void> load();

private:
    RequestCounter m_loads;
};

class PartnerRoomsPage : public KeptListPage {
    Q_OBJECT
public:
    explicit PartnerRoomsPage(QWidget *parent = nullptr);
    ~PartnerRoomsPage() override;
    PartnerRoomsPageState *state() const { return m_state; }
    // Opens the room's sheet over the page and completes when it closes (the overview stays as
    // it is).
    QCoro::Task<void> openPartnerRoom(qint64 roomId);

protected:
    QString pageTitle() const override;
    bool showsList() const override;
    QWidget *buildInstead() override;
    void listRows(kit::KeptRows &rows) override;
    void reload() override;

private:
    QWidget *buildStats();
    QWidget *buildRecentRow(const QJsonObject &room);
    PartnerRoomsPageState *m_state;
    KeptCard m_card;
};

class PartnerRoomPageState : public DashState {
    Q_OBJECT
public:
    explicit PartnerRoomPageState(qint64 roomId, QObject *parent = nullptr);
    qint64 roomId() const { return m_roomId; }

    std::optional<QJsonObject> data;
    std::exception_ptr error;

    // The second partner, or none when the record's p2 is not a map.
    std::optional<QJsonObject> secondPartner() const;
    // The name a chat message is shown under: the first partner's when from_user_id is theirs,
    // else the second partner's, or "?" without one.
    QString authorOf(const QJsonObject &message) const;
    // GET admin_sprechen_partner_room with the id, once per opening.
    QCoro::Task<void> load();

private:
    qint64 m_roomId;
};

// The detail of one room, the content of the sheet the overview opens: the partners, the
// meeting link, the reports, the topic and the chat, and a close button.
class PartnerRoomPage : public QWidget {
    Q_OBJECT
public:
    explicit PartnerRoomPage(qint64 roomId, QWidget *parent = nullptr);
    ~PartnerRoomPage() override;
    PartnerRoomPageState *state() const { return m_state; }
    // The sheet grows with its content up to this height and scrolls beyond it.
    void setMaxSheetHeight(int height);
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent *) override;

private:
    void rebuild();
    QWidget *buildRoom();
    PartnerRoomPageState *m_state;
    class QScrollArea *m_scroll;
    int m_maxHeight = 600;
    bool m_started = false;
};
