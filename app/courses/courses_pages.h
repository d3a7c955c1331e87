#pragma once

#include "ui/kit/stand_in_page.h"

#include <QString>
#include <functional>
#include <optional>

// Pages of this part of the app that are still stand-ins: each has its final name and arguments,
// and later releases fill in their bodies.

class MyCoursesPage : public StandInPage {
    Q_OBJECT
public:
    explicit MyCoursesPage(QWidget *parent = nullptr);
};

class CourseListPage : public StandInPage {
    Q_OBJECT
public:
    explicit CourseListPage(QWidget *parent = nullptr);
};

class TeachersPage : public StandInPage {
    Q_OBJECT
public:
    explicit TeachersPage(QWidget *parent = nullptr);
};

class TeacherProfilePage : public StandInPage {
    Q_OBJECT
public:
    explicit TeacherProfilePage(int teacherId, QWidget *parent = nullptr);
    int teacherId() const { return m_teacherId; }

private:
    int m_teacherId;
};
