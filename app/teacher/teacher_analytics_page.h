#pragma once

#include "teacher/teacher_tool_parts.h"

#include <QJsonObject>
#include <QList>
#include <exception>
#include <optional>

// The analytics of the teacher's students (teacher_analytics), filtered by course and level. The
// server ranks the students and averages the topics; the state only keeps the newest reply.
class TeacherAnalyticsPageState : public DashState {
    Q_OBJECT
public:
    explicit TeacherAnalyticsPageState(QObject *parent = nullptr);

    std::optional<QJsonObject> data;
    std::exception_ptr error;
    QString courseFilter; // empty: all courses
    QString levelFilter; // empty: all levels
    QList<QJsonObject> courseList;

    QList<QJsonObject> students() const;
    QList<QJsonObject> aspects() const;

    // GET teacher_analytics with course_id, level and teacher_id. Only the reply to the newest
    // load is applied; a failure keeps the data shown. The course list is taken from the reply
    // while it is empty or no course is chosen, so choosing a course keeps the other choices.
    QCoro::Task<void> load();
    // Set the filter (empty: all) and load.
    void chooseCourse(const QString &courseId);
    void chooseLevel(const QString &level);

private:
    RequestCounter m_loads;
};

// The page: the two filters, then the top student, the average ability by topic and the ranking.
// Refresh (the bar's button or F5) loads again; the rows whose data did not change stay as built.
class TeacherAnalyticsPage : public KeptListPage {
    Q_OBJECT
public:
    explicit TeacherAnalyticsPage(QWidget *parent = nullptr);
    ~TeacherAnalyticsPage() override;
    TeacherAnalyticsPageState *state() const { return m_state; }

protected:
    QString pageTitle() const override;
    void listRows(kit::KeptRows &rows) override;
    void reload() override;

private:
    QWidget *buildFilters();
    QWidget *buildTopCard(const QJsonObject &student);
    QWidget *buildTopicsCard(const QList<QJsonObject> &aspects);
    QWidget *buildRankingRow(const QJsonObject &student);
    TeacherAnalyticsPageState *m_state;
    KeptCard m_ranking;
};
