#pragma once

#include "ui/learning/quiz_controls/exam_controls.h"
#include "home/progress_records.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class LoaderView;
class QVBoxLayout;

// What the readiness page keeps while open: the chosen target level (none until the first record).
class ExamReadinessPageState : public QObject {
    Q_OBJECT
public:
    explicit ExamReadinessPageState(QObject *parent = nullptr);
    const std::optional<QString> &targetLevel() const { return m_target; }
    void setTargetLevel(const QString &level);
    // The record's level ("A1" when missing) unless a target was chosen before.
    void takeDefaultTarget(const QJsonObject &record);

    // GET progress; on a failure the copy the progress page stored for the signed-in user.
    static QCoro::Task<QJsonObject> loadProgress();
    // The three shared lines and the subject.
    QString shareText(int score) const;
    QString shareTitle(int score) const;

Q_SIGNALS:
    void changed();

private:
    std::optional<QString> m_target;
};

// How ready the learner is for an exam at a chosen level: the score, its factors, advice and a
// result to share.
class ExamReadinessPage : public ExamPageFrame {
    Q_OBJECT
public:
    explicit ExamReadinessPage(QWidget *parent = nullptr);
    ExamReadinessPageState *state() const { return m_state; }
    LoaderView *loader() const { return m_loader; }
    // Shares the shown result; toasts the outcome while the page is shown.
    QCoro::Task<void> shareResult();
    // The score of the shown record for the current target (none before a record).
    std::optional<ReadinessResult> shownResult() const;

private:
    QWidget *content(const QJsonObject &record);
    QWidget *recommendationRow(const QString &icon, const QColor &color, const QString &text,
        std::function<QWidget *()> page);
    ExamReadinessPageState *m_state;
    LoaderView *m_loader;
    std::optional<QJsonObject> m_record;
};
