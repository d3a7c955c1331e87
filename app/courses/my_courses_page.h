#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QString>

#include <QList>
#include <functional>

class LoaderView;
class QAbstractButton;
class QWidget;

// A 36 × 36 round outlined button with one icon and its tooltip.
QAbstractButton *roundIconAction(const QString &icon, std::function<void()> onTap, const QString &tooltip);
// A teacher's own courses, each linking to the web site where teachers manage them.
QWidget *teachingSection(const QList<QJsonObject> &courses, QWidget *context);

// The product's web site address joined with a path ("/teacher/courses").
QString webSiteUrl(const QString &path);
void openTeacherCoursesOnWeb(QWidget *context);
void openTeacherCourseOnWeb(QWidget *context, qint64 courseId);

// The learner's course list: its load, and the row actions.
class MyCoursesPageState : public QObject {
    Q_OBJECT
public:
    explicit MyCoursesPageState(QWidget *context);
    void setLoader(LoaderView *loader) { m_loader = loader; }

    // my_courses: as_student and as_teacher.
    QCoro::Task<QJsonObject> load();
    // Opens the course and reloads the list when it closes.
    QCoro::Task<void> openCourse(QJsonObject entry);
    // Asks, leaves, and reloads the list.
    QCoro::Task<void> leaveCourse(QJsonObject entry);
    bool isLeaving(qint64 courseId) const { return m_leaving.contains(courseId); }
    // Writes the course's calendar file and hands it to the calendar program.
    QCoro::Task<void> exportCourseToCalendar(QJsonObject entry);

Q_SIGNALS:
    void changed();

private:
    QWidget *m_context;
    LoaderView *m_loader = nullptr;
    QSet<qint64> m_leaving;
};
