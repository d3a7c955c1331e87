#include "home/home_pages.h"

#include <QLocale>

HomeTab::HomeTab(std::function<void(int)> openFromHome, QWidget *parent)
    : StandInPage("خانه", "Home", "Start", parent), m_openFromHome(std::move(openFromHome))
{
    setObjectName(QStringLiteral("homeTab"));
}

ProgressPage::ProgressPage(QWidget *parent)
    : StandInPage("پیشرفت", "Progress", "Fortschritt", parent)
{
    setObjectName(QStringLiteral("progressPage"));
}

DailyPracticePage::DailyPracticePage(QWidget *parent)
    : StandInPage("تمرین روزانه", "Daily practice", "Tägliche Übung", parent)
{
    setObjectName(QStringLiteral("dailyPracticePage"));
}

NightPillCard::NightPillCard(QWidget *parent)
    : StandInPage("مرور شبانه", "Evening review", "Abendwiederholung", parent)
{
    setObjectName(QStringLiteral("nightPillCard"));
}

ProteinCard::ProteinCard(QWidget *parent)
    : StandInPage("سؤال صبحگاهی", "Morning question", "Morgenfrage", parent)
{
    setObjectName(QStringLiteral("proteinCard"));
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
