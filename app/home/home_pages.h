#pragma once

#include "home/achievements_page.h"
#include "home/daily_practice_page.h"
#include "home/home_tab.h"
#include "home/night_pill_card.h"
#include "home/protein_question_page.h"
#include "home/ranking_page.h"
#include "ui/kit/stand_in_page.h"

#include <QString>
#include <functional>
#include <optional>

// Pages of this part of the app that are still stand-ins: each has its final name and arguments,
// and later releases fill in their bodies.

class ProgressPage : public StandInPage {
    Q_OBJECT
public:
    explicit ProgressPage(QWidget *parent = nullptr);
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
