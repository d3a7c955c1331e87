#pragma once

#include "teacher/dash_kit.h"
#include "ui/kit/kept_rows.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <exception>
#include <optional>

class PageList;

// The teacher's own courses (my_courses' as_teacher), split into active and archived, and the
// form that creates a course. A course of any other status is in neither list.
class TeacherCoursesPageState : public DashState {
    Q_OBJECT
public:
    explicit TeacherCoursesPageState(QObject *parent = nullptr);

    std::optional<QList<QJsonObject>> courses;
    std::exception_ptr loadError;
    bool formOpen = false;
    bool createBusy = false;
    QString filter = QStringLiteral("active");
    // The form, as typed.
    QString title, description, capacity, price, schedule;
    QString duration = QStringLiteral("60");
    QString levelChoice = QStringLiteral("all");
    QString formatChoice = QStringLiteral("group");
    QString recurrenceChoice = QStringLiteral("weekly");
    std::optional<QDateTime> startAt;

    QList<QJsonObject> coursesWithStatus(const QString &status) const;
    QList<QJsonObject> shownCourses() const { return coursesWithStatus(filter); }
    // The body course_create sends for the form as it is.
    QJsonObject createBody() const;

    void toggleForm();
    void setFilter(const QString &filter);
    void setStartAt(const std::optional<QDateTime> &start);
    // GET my_courses; only the newest load's reply is applied; a failed reload keeps the list.
    QCoro::Task<void> load();
    // Refuses a title under 3 characters; else course_create, and on success empties the form,
    // closes it and loads again.
    QCoro::Task<void> create();

private:
    RequestCounter m_loads;
};

// The teacher's course list: filters with counts, the new-course form, a card per course; a card
// opens the course page and the list loads again when it closes. Refresh (the bar's button or F5)
// loads again.
class TeacherCoursesPage : public DashPage {
    Q_OBJECT
public:
    explicit TeacherCoursesPage(QWidget *parent = nullptr);
    ~TeacherCoursesPage() override;
    TeacherCoursesPageState *state() const { return m_state; }
    QCoro::Task<void> openCourse(qint64 courseId);

protected:
    QString pageTitle() const override;
    QWidget *buildContent() override;
    void startLoads() override;
    void gateShown(bool teacher) override;
    bool updateContent() override;

private:
    // The list's items for the state, the cards of unchanged courses as they were; nothing when
    // the list shows these already.
    std::optional<QList<QWidget *>> listItems();
    QWidget *buildForm();
    QWidget *buildCourseCard(const QJsonObject &course);
    void refresh();
    TeacherCoursesPageState *m_state;
    QWidget *m_refresh = nullptr;
    QPointer<PageList> m_list;
    kit::KeptRows m_rows;
    // The rows were gathered by updateContent for the rebuild that follows.
    bool m_itemsReady = false;
};
