#pragma once

#include "teacher/teacher_tool_parts.h"

#include <QJsonObject>
#include <QList>
#include <exception>
#include <functional>
#include <optional>

// The teacher's start page: the figures of the teacher's courses and of the work waiting, and a
// tile for every teacher screen.
class TeacherHubPageState : public DashState {
    Q_OBJECT
public:
    explicit TeacherHubPageState(QObject *parent = nullptr);

    std::optional<QList<QJsonObject>> courses; // my_courses' as_teacher of the last good load
    int pendingReviews = 0;
    bool mockExamsAvailable = false;
    std::exception_ptr error;

    // The figures are derived from the courses: the active ones count, their accepted students,
    // and the join requests of every course, active or not.
    int activeCourseCount() const;
    int acceptedStudents() const;
    int pendingRequests() const;

    // my_courses, then teacher_pending_count, then listening_admin_list. A failed my_courses
    // stops the load (the error view shows only while no list is held); the other two fail
    // silently and keep their values. Only the newest load's replies are applied.
    QCoro::Task<void> load();

private:
    RequestCounter m_loads;
};

// The hub: the teaching language, the heading, four figures and the tiles; each tile opens its
// page on top and the figures load again when it closes. Refresh (the bar's button or F5) loads
// again.
class TeacherHubPage : public RefreshingDashPage {
    Q_OBJECT
public:
    explicit TeacherHubPage(QWidget *parent = nullptr);
    ~TeacherHubPage() override;
    TeacherHubPageState *state() const { return m_state; }
    // Opens a page over the hub and loads the figures again when it closes.
    QCoro::Task<void> openTile(std::function<QWidget *()> make);

protected:
    QString pageTitle() const override;
    QWidget *buildContent() override;
    void reload() override;

private:
    QWidget *buildTiles();
    TeacherHubPageState *m_state;
};
