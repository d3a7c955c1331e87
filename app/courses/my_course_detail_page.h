#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>

class LoaderView;
class QWidget;

// One course of the learner: the enrolment entry of my_courses and, once accepted, its homework
// and announcements.
class MyCourseDetailPageState : public QObject {
    Q_OBJECT
public:
    MyCourseDetailPageState(qint64 courseId, QWidget *context);
    void setLoader(LoaderView *loader) { m_loader = loader; }

    // {course, homework, announcements}; course absent when the learner has no such course. A
    // failing announcements call leaves them empty.
    QCoro::Task<QJsonObject> load();
    // Opens a homework and reloads when it closes.
    QCoro::Task<void> openHomework(QJsonObject homework);

private:
    qint64 m_courseId;
    QWidget *m_context;
    LoaderView *m_loader = nullptr;
};
