#pragma once

#include "teacher/dash_kit.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <exception>
#include <functional>
#include <optional>

class DashTextField;
class QTimer;
class QVBoxLayout;

// The points of one student's attendance record: a small centred field that reports its whole
// number (0 for empty or anything else) 500 ms after the last edit. A pending value is reported
// at once when the field goes away, so an edit is never lost.
class AttendancePointsField : public QWidget {
    Q_OBJECT
public:
    AttendancePointsField(QString key, qint64 points, bool enabled, const QString &tooltip,
        std::function<void(qint64)> onChanged, QWidget *parent = nullptr);
    ~AttendancePointsField() override;
    // "pts" + student id + "-" + record id ("null" without one): a new record gets a new field.
    static QString keyFor(const QJsonObject &row);
    QString key() const { return m_key; }
    DashTextField *field() const { return m_field; }
    void setOnChanged(std::function<void(qint64)> onChanged) { m_onChanged = std::move(onChanged); }
    bool isPending() const;
    // Reports a pending value now.
    void flush();

private:
    void edited();
    QString m_key;
    std::function<void(qint64)> m_onChanged;
    DashTextField *m_field;
    QTimer *m_timer;
};

// The attendance sessions of a course with their counts, new sessions, deleting, one expanded
// roster with marks, points and resets, and taking attendance by roll call. Every call carries
// teacher_id. Only the newest sessions load's and roster load's replies are applied, and a row's
// answer changes the row only while its own session is still the expanded one.
class AttendanceTabState : public DashState {
    Q_OBJECT
public:
    explicit AttendanceTabState(QJsonObject course, QObject *parent = nullptr);
    QJsonObject course;
    std::optional<QList<QJsonObject>> sessions;
    // The sessions never loaded: the failure for the error view.
    std::exception_ptr sessionsError;
    QString sessionDate;
    QString note;
    // "session", "rollcall-start", "delsess" + id, and "mark" + student id while a row's call runs.
    QSet<QString> busyKeys;
    std::optional<qint64> expandedSessionId;
    std::optional<QList<QJsonObject>> expandedRoster;
    bool rosterFailed = false;
    // Opens the roll call of a session and completes when it closes (the tab's page stack by
    // default).
    std::function<QCoro::Task<void>(qint64 sessionId, QString courseTitle)> openRollCall;

    QCoro::Task<void> load();
    // Expands the session (loading its roster) or collapses it when it is the expanded one.
    QCoro::Task<void> toggleSession(qint64 sessionId);
    QCoro::Task<void> createSession();
    QCoro::Task<void> deleteSession(qint64 sessionId);
    QCoro::Task<void> takeAttendance();
    QCoro::Task<void> mark(qint64 studentId, QString status);
    // Stores new points for the student in that session with the row's status.
    QCoro::Task<void> changePoints(qint64 sessionId, qint64 studentId, QString status, qint64 points);
    QCoro::Task<void> resetStudent(qint64 studentId);
    std::optional<QJsonObject> rosterRow(qint64 studentId) const;

private:
    QCoro::Task<void> loadRoster(qint64 sessionId);
    void updateRow(qint64 sessionId, qint64 studentId, const QJsonObject &changes);
    RequestCounter m_loads;
    RequestCounter m_rosterLoads;
};

// The attendance tab of the teacher's course page (it receives at least id and title).
class AttendanceTab : public CourseTab {
    Q_OBJECT
public:
    explicit AttendanceTab(const QJsonObject &course, QWidget *parent = nullptr);
    ~AttendanceTab() override;
    AttendanceTabState *state() const { return m_state; }
    void setCourse(const QJsonObject &course) override;
    QList<AttendancePointsField *> pointsFields() const;

private:
    void rebuild();
    QWidget *buildSessionCard(const QJsonObject &session);
    QWidget *buildRosterRow(qint64 sessionId, const QJsonObject &row);
    AttendanceTabState *m_state;
    QVBoxLayout *m_box;
    QPointer<QWidget> m_body;
    // The points fields live across rebuilds while their key stays.
    QHash<QString, QPointer<AttendancePointsField>> m_fields;
    QHash<QString, QPointer<AttendancePointsField>> m_unused;
};
