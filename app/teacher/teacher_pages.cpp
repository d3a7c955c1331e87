#include "teacher/teacher_pages.h"

#include <QLocale>

TeacherHubPage::TeacherHubPage(QWidget *parent)
    : StandInPage("داشبورد معلم", "Teacher dashboard", "Lehrkraft-Übersicht", parent)
{
    setObjectName(QStringLiteral("teacherHubPage"));
}
