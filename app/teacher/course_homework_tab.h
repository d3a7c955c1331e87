#pragma once

#include "teacher/dash_kit.h"

#include <QJsonObject>

// The homework tab of the teacher's course page. For now it only says that the course's homework
// comes here; the homework list, its results, editing, deleting and analytics fill it in later.
class CourseHomeworkTab : public CourseTab {
    Q_OBJECT
public:
    explicit CourseHomeworkTab(const QJsonObject &course, QWidget *parent = nullptr);
};

// The attendance tab of the teacher's course page. For now it only says that attendance comes
// here; the sessions, marks and roll call fill it in later (it receives at least id and title).
class AttendanceTab : public CourseTab {
    Q_OBJECT
public:
    explicit AttendanceTab(const QJsonObject &course, QWidget *parent = nullptr);
};
