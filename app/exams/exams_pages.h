#pragma once

#include "ui/kit/stand_in_page.h"

#include <QString>
#include <functional>
#include <optional>

// Pages of this part of the app that are still stand-ins: each has its final name and arguments,
// and later releases fill in their bodies.

class SprechenHistoryPage : public StandInPage {
    Q_OBJECT
public:
    explicit SprechenHistoryPage(QWidget *parent = nullptr);
};

class WritingHistoryPage : public StandInPage {
    Q_OBJECT
public:
    explicit WritingHistoryPage(QWidget *parent = nullptr);
};

class ExamHubPage : public StandInPage {
    Q_OBJECT
public:
    explicit ExamHubPage(QWidget *parent = nullptr);
};

class ExamHistoryPage : public StandInPage {
    Q_OBJECT
public:
    explicit ExamHistoryPage(QWidget *parent = nullptr);
};

class ExamFamilyPage : public StandInPage {
    Q_OBJECT
public:
    ExamFamilyPage(QString family, QWidget *parent = nullptr);
    QString family() const { return m_family; }

private:
    QString m_family;
};
