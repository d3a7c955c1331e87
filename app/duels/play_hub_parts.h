#pragma once

#include "core/user_profile.h"
#include "ui/kit/look_changes.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QFont>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

// The pieces the play hub is built from. They hold no state of their own: every value comes from
// the hub and every action is one of its callbacks.

// The short code a duel screen writes for a learned language ("DE", "中文", "EN", "TR").
QString learnLangShortCode(LearnLang lang);

// What a match row shows of its last move (updated_at, a server time), from one reading of it (a
// reading converts to local time, which asks the system for its zone each time): the time since,
// and whether the match is stale, which it is once the move lies 6 whole hours or more back.
struct MatchSince {
    QString ago; // "" for a missing or unparsable time
    bool stale = false;
    // Both in a key for telling rows apart.
    QString key() const { return (stale ? QStringLiteral("s") : QStringLiteral("f")) + ago; }
};
MatchSince matchSince(const QJsonObject &match, const QDateTime &now);
// A score's share of the highest reachable one, the divisor never below 1, clamped to 0 … 1.
qreal scoreShare(qint64 score, qint64 maxScore);
// The rooms by level (A1 first), then by id.
QList<QJsonObject> sortedRooms(QList<QJsonObject> rooms);

// One running match: opponent, language and level, the nudge when it is due, the round, whose turn
// it is, both scores as bars.
class ActiveMatchRow : public QWidget {
    Q_OBJECT
public:
    ActiveMatchRow(QJsonObject match, std::function<void()> onTap, std::function<void()> onNudge = {},
                   QWidget *parent = nullptr);
    // Whether the nudge pill is offered.
    bool offersNudge() const { return m_nudge != nullptr; }
    QWidget *nudgeButton() const { return m_nudge; }
    qreal myShare() const { return m_myShare; }
    qreal oppShare() const { return m_oppShare; }

private:
    QWidget *m_nudge = nullptr;
    qreal m_myShare = 0, m_oppShare = 0;
};

// The card that finds a random opponent at a level, with the online count and the history link.
class PlayStartCard : public QWidget {
    Q_OBJECT
public:
    PlayStartCard(QString level, bool finding, bool canPlay, std::optional<qint64> onlineCount,
                  std::function<void()> onFind, std::function<void()> onLevel, std::function<void()> onHistory,
                  QWidget *parent = nullptr);
    bool isFinding() const { return m_finding; }
    bool canFind() const { return m_canFind; }

private:
    bool m_finding;
    bool m_canFind;
};

using MatchStats = QMap<QString, QMap<QString, qint64>>;

// What a period segment shows: its fill (transparent when not selected) and its label's ink.
struct HubSegmentLook {
    QColor fill;
    QColor ink;
    bool operator==(const HubSegmentLook &) const = default;
};
constexpr int kHubPeriodChangeMs = 180;

// Wins, draws and losses of one period, a period switch when there are several, and the goal line.
class MatchRecordCard : public QWidget {
    Q_OBJECT
public:
    // `changes`, kept by the hub across its rebuilds, lets a switch of period fade its segments.
    MatchRecordCard(MatchStats stats, QString period, std::function<void(const QString &)> onPeriod, int weekGoal,
                    LookChanges<HubSegmentLook> *changes = nullptr, QWidget *parent = nullptr);
    // The goal of a period: four weeks for a month, else the weekly one.
    static int periodGoal(const QString &period, int weekGoal);
    // The goal line's text, or none when the card shows no goal line.
    static std::optional<QString> goalLine(const QMap<QString, qint64> &counts, const QString &period, int weekGoal);
    // The win rate in whole percent (0 without matches).
    static int winRate(const QMap<QString, qint64> &counts);
    // The segment of a period (none while the card has no switch).
    QAbstractButton *segment(const QString &period) const;
    // The segment's look as drawn now (none while the card has no switch).
    std::optional<HubSegmentLook> segmentLook(const QString &period) const;
    QString goalText() const { return m_goalText; }

private:
    QMap<QString, QAbstractButton *> m_segments;
    QString m_goalText;
};

// What a join button shows besides its label: its fill and its opacity (dimmed while disabled).
struct RoomJoinLook {
    QColor fill;
    qreal opacity = 1;
    bool operator==(const RoomJoinLook &) const = default;
};
constexpr int kRoomJoinChangeMs = 200;
using RoomJoinChanges = LookChanges<RoomJoinLook>;

// A room's join button in its level's colour: the level's name, "…" while this room is joined.
// Given the hub's remembered looks, a change of fill or dimming goes over 200 ms across rebuilds.
class RoomJoinButton : public QAbstractButton {
    Q_OBJECT
public:
    RoomJoinButton(QString level, LearnLang lang, bool joining, std::function<void()> onTap,
                   RoomJoinChanges *changes = nullptr, const QString &changeKey = {}, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QColor fillColor() const;
    // The fill and opacity as drawn now.
    RoomJoinLook shownLook() const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    RoomJoinLook targetLook() const;
    static QFont labelFont();
    int labelWidth() const;
    QString m_level;
    QFont m_font;
    mutable QString m_labelWidthOf;
    mutable int m_labelWidth = -1;
    std::function<void()> m_onTap;
    RoomJoinChanges *m_changes = nullptr;
    std::optional<RoomJoinChanges::Change> m_change;
};

// A room of someone waiting for an opponent: the creator and the join button.
class OpenRoomCard : public QWidget {
    Q_OBJECT
public:
    OpenRoomCard(QJsonObject room, bool joining, bool busy, std::function<void()> onJoin, RoomJoinChanges *changes = nullptr,
                 QWidget *parent = nullptr);
    RoomJoinButton *joinButton() const { return m_join; }
    qint64 roomId() const { return m_id; }

private:
    RoomJoinButton *m_join;
    qint64 m_id;
};

// The rooms sorted by level, three to a row.
class OpenRoomsList : public QWidget {
    Q_OBJECT
public:
    OpenRoomsList(QList<QJsonObject> rooms, std::optional<qint64> joiningRoomId, std::function<void(qint64)> onJoin,
                  RoomJoinChanges *changes = nullptr, QWidget *parent = nullptr);
    QList<OpenRoomCard *> cards() const { return m_cards; }

private:
    QList<OpenRoomCard *> m_cards;
};
