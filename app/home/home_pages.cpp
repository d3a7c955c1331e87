#include "home/home_pages.h"

#include <QLocale>

ProgressPage::ProgressPage(QWidget *parent)
    : StandInPage("پیشرفت", "Progress", "Fortschritt", parent)
{
    setObjectName(QStringLiteral("progressPage"));
}

RankingPage::RankingPage(QWidget *parent)
    : StandInPage("رتبه‌بندی", "Ranking", "Rangliste", parent)
{
    setObjectName(QStringLiteral("rankingPage"));
}

AchievementsPage::AchievementsPage(QWidget *parent)
    : StandInPage("دستاوردها", "Achievements", "Erfolge", parent)
{
    setObjectName(QStringLiteral("achievementsPage"));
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
