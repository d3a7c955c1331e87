#include "teacher/teacher_pages.h"

#include <QLocale>

TeacherHubPage::TeacherHubPage(QWidget *parent)
    : StandInPage("داشبورد معلم", "Teacher dashboard", "Lehrkraft-Übersicht", parent)
{
    setObjectName(QStringLiteral("teacherHubPage"));
}

LiveClassPage::LiveClassPage(QWidget *parent)
    : StandInPage("آزمون زندهٔ کلاس", "Live class quiz", "Live-Klassenquiz", parent)
{
    setObjectName(QStringLiteral("liveClassPage"));
}
