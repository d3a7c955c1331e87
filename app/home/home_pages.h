#pragma once

#include "ui/kit/stand_in_page.h"

#include <QString>
#include <functional>
#include <optional>

// Pages of this part of the app that are still stand-ins: each has its final name and arguments,
// and later releases fill in their bodies.

class HomeTab : public StandInPage {
    Q_OBJECT
public:
    explicit HomeTab(std::function<void(int)> openFromHome = {}, QWidget *parent = nullptr);
    std::function<void(int)> openFromHome() const { return m_openFromHome; }

private:
    std::function<void(int)> m_openFromHome;
};

class ProgressPage : public StandInPage {
    Q_OBJECT
public:
    explicit ProgressPage(QWidget *parent = nullptr);
};

class DailyPracticePage : public StandInPage {
    Q_OBJECT
public:
    explicit DailyPracticePage(QWidget *parent = nullptr);
};

class NightPillCard : public StandInPage {
    Q_OBJECT
public:
    explicit NightPillCard(QWidget *parent = nullptr);
};

class ProteinCard : public StandInPage {
    Q_OBJECT
public:
    explicit ProteinCard(QWidget *parent = nullptr);
};

class RankingPage : public StandInPage {
    Q_OBJECT
public:
    explicit RankingPage(QWidget *parent = nullptr);
};

class AchievementsPage : public StandInPage {
    Q_OBJECT
public:
    explicit AchievementsPage(QWidget *parent = nullptr);
};

class ExamReadinessPage : public StandInPage {
    Q_OBJECT
public:
    explicit ExamReadinessPage(QWidget *parent = nullptr);
};

class FocusPage : public StandInPage {
    Q_OBJECT
public:
    explicit FocusPage(bool flag = false, QWidget *parent = nullptr);
    bool flag() const { return m_flag; }

private:
    bool m_flag;
};
