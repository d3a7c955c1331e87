#pragma once

#include "ui/learning/quiz_controls/exam_controls.h"

#include <QJsonObject>
#include <QString>

class LoaderView;

// The page an entry's link opens: "/lesen/review/<n>" and "/listening/review/<n>" the review of
// that attempt, "/writing/history" and "/sprechen/history" the submissions; any other link none.
QWidget *examHistoryLinkPage(const QString &link);

// Every mock exam the learner took, of all four skills, in the server's order: graded attempts
// with their score, submissions with their review status.
class ExamHistoryPage : public ExamPageFrame {
    Q_OBJECT
public:
    explicit ExamHistoryPage(QWidget *parent = nullptr);
    LoaderView *loader() const { return m_loader; }

private:
    LoaderView *m_loader;
};

// The exam history as the app's navigation table builds it.
QWidget *examHistoryRoute();

// One entry of the exam history (exposed for its tests): skill look, title, score or status.
class ExamHistoryEntryCard : public QWidget {
    Q_OBJECT
public:
    explicit ExamHistoryEntryCard(const QJsonObject &entry, QWidget *parent = nullptr);
    QString pillText() const { return m_pillText; }
    QColor pillColor() const { return m_pillColor; }
    QString title() const { return m_title; }
    QString skillName() const { return m_skillName; }
    bool isTappable() const { return !m_link.isEmpty(); }
    // Follows the entry's link (as a tap does).
    void open();

private:
    QString m_pillText;
    QColor m_pillColor;
    QString m_title;
    QString m_skillName;
    QString m_link;
};
