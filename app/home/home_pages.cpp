/*
 * Defines three pages that give StandInPage their Persian, English and German titles and set an
 * object name; FocusPage also keeps its flag.
 */
#include "home/home_pages.h"

#include <QLocale>

ProgressPage::ProgressPage(QWidget *parent)
    : StandInPage("پیشرفت", "Progress", "Fortschritt", parent)
{
    setObjectName(QStringLiteral("progressPage"));
}

ExamReadinessPage::ExamReadinessPage(QWidget *parent)
    : StandInPage("آمادگی آزمون", "Exam readiness", "Prüfungsbereitschaft", parent)
{
    setObjectName(QStringLiteral("examReadinessPage"));
}

FocusPage::FocusPage(bool flag, QWidget *parent)
    : StandInPage("نقاط ضعف", "Weak areas", "Schwachstellen", parent), m_flag(flag)
{
    setObjectName(QStringLiteral("focusPage"));
}
