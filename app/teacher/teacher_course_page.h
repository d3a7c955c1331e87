#pragma once

#include "teacher/dash_kit.h"

#include <QJsonObject>
#include <exception>
#include <optional>

class CourseTab;

// One of the teacher's courses, found by id among my_courses' as_teacher, and the tab shown.
// Loads may overlap (a tab's change and a retry): only the newest one's reply is applied, and a
// failed reload keeps the course shown.
class TeacherCoursePageState : public DashState {
    Q_OBJECT
public:
    TeacherCoursePageState(qint64 courseId, QString initialTab, QObject *parent = nullptr);
    qint64 courseId() const { return m_courseId; }

    std::optional<QJsonObject> course;
    std::exception_ptr error;
    bool notFound = false;
    QString tab;

    QCoro::Task<void> load();
    void setTab(const QString &value);
    // The roster tab's name, with the pending count in brackets from 1 on.
    QString rosterLabel() const;

private:
    qint64 m_courseId;
    RequestCounter m_loads;
};

// The teacher's page of one course: level, format and state, the accepted and pending counters,
// and the overview, roster, homework and attendance tabs. Only the shown tab exists; switching
// tabs starts the new one afresh, while a reload of the course keeps the shown tab's state.
class TeacherCoursePage : public DashPage {
    Q_OBJECT
public:
    TeacherCoursePage(qint64 courseId, QString initialTab, QWidget *parent = nullptr);
    ~TeacherCoursePage() override;
    TeacherCoursePageState *state() const { return m_state; }
    CourseTab *shownTab() const { return m_tab; }

protected:
    QString pageTitle() const override;
    QWidget *buildContent() override;
    void startLoads() override;

private:
    QWidget *buildHeader(const QJsonObject &course);
    CourseTab *tabFor(const QJsonObject &course);
    TeacherCoursePageState *m_state;
    QPointer<CourseTab> m_tab;
    QString m_tabName;
};
