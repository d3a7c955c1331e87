#include "courses/courses_pages.h"

#include <QLocale>

MyCoursesPage::MyCoursesPage(QWidget *parent)
    : StandInPage("دوره‌های من", "My courses", "Meine Kurse", parent)
{
    setObjectName(QStringLiteral("myCoursesPage"));
}

CourseListPage::CourseListPage(QWidget *parent)
    : StandInPage("دوره‌ها", "Courses", "Kurse", parent)
{
    setObjectName(QStringLiteral("courseListPage"));
}

TeachersPage::TeachersPage(QWidget *parent)
    : StandInPage("معلم‌ها", "Teachers", "Lehrkräfte", parent)
{
    setObjectName(QStringLiteral("teachersPage"));
}

TeacherProfilePage::TeacherProfilePage(int teacherId, QWidget *parent)
    : StandInPage("معلم", "Teacher", "Lehrkraft", parent)
    , m_teacherId(teacherId)
{
    setObjectName(QStringLiteral("teacherProfilePage"));
    setDetail(QString::number(teacherId));
}
