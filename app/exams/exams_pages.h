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

// The exam pages of one skill, opened with the exam's number (the id of its list entry).
#include "exams/lesen_pages.h"

#include "exams/listening_pages.h"

class WritingExamPage : public StandInPage {
    Q_OBJECT
public:
    explicit WritingExamPage(qint64 examId, QWidget *parent = nullptr);
    qint64 examId() const { return m_examId; }

private:
    qint64 m_examId;
};

class SprechenExamPage : public StandInPage {
    Q_OBJECT
public:
    explicit SprechenExamPage(qint64 examId, QWidget *parent = nullptr);
    qint64 examId() const { return m_examId; }

private:
    qint64 m_examId;
};

class VocabExamPage : public StandInPage {
    Q_OBJECT
public:
    explicit VocabExamPage(QWidget *parent = nullptr);
};
