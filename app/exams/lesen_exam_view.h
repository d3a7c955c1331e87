#pragma once

#include "exams/exam_submission.h"

#include <QCoroTask>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class AppButton;
class QScrollArea;
class QVBoxLayout;

// The reading exam's attempt, answers and results. The attempt comes from the detail's
// active_payment_id (not in review, not from the response cache) or from the start card; the
// answers are kept per task in first-answered order; submit hands them in with lesen_submit, or
// queues the exam in the Outbox when the attempt was opened offline or the server cannot be
// reached. The Outbox item belongs to the user who opened the attempt.
class LesenExamViewState : public QObject {
    Q_OBJECT
public:
    LesenExamViewState(QJsonObject detail, bool review, bool fromCache = false, QObject *parent = nullptr);

    const QJsonObject &detail() const { return m_detail; }
    bool review() const { return m_review; }
    qint64 examId() const;
    const QList<QJsonObject> &tasks() const { return m_tasks; }

    std::optional<qint64> attemptId() const { return m_attemptId; }
    // The start card's onStarted: a positive id or -1 (offline).
    void setAttemptId(qint64 id);
    const QHash<qint64, ExamAnswers> &answers() const { return m_answers; }
    ExamAnswers answersFor(qint64 taskId) const { return m_answers.value(taskId); }
    const QHash<qint64, ExamTaskResults> &results() const { return m_results; }
    std::optional<ExamTaskResults> resultsFor(qint64 taskId) const;
    std::optional<int> correct() const { return m_correct; }
    std::optional<int> total() const { return m_total; }
    bool graded() const { return m_correct.has_value(); }
    bool submitting() const { return m_submitting; }
    bool queued() const { return m_queued; }
    // Whether the queued hand-in reached the Outbox's file (not only its memory for this run).
    bool queueStored() const { return m_queueStored; }
    // The Outbox owner the attempt was opened under ("" before an attempt).
    QString owner() const { return m_owner; }

    bool isLocked() const;
    // The answer callback of a task card; ignored while locked.
    void answer(qint64 taskId, const QString &itemKey, const QJsonValue &value);
    // The number of items a task asks for: situations, yes/no items or questions.
    static int itemCount(const QJsonObject &task);
    bool taskFullyAnswered(const QJsonObject &task) const;
    bool fullyAnswered() const;
    // Whether the start card is offered.
    bool offersStart() const;
    // Whether the submit button is shown / enabled.
    bool showsSubmit() const;
    bool canSubmit() const;

    QJsonArray taskEntries() const;
    QCoro::Task<void> submit();
    QCoro::Task<void> queueOffline(QJsonArray entries);

    // What a submission does with its context: the widget it reports failures on.
    void setErrorContext(QWidget *context) { m_errorContext = context; }

Q_SIGNALS:
    void changed();

private:
    QJsonObject m_detail;
    bool m_review;
    QList<QJsonObject> m_tasks;
    std::optional<qint64> m_attemptId;
    QHash<qint64, ExamAnswers> m_answers;
    QHash<qint64, ExamTaskResults> m_results;
    std::optional<int> m_correct;
    std::optional<int> m_total;
    bool m_submitting = false;
    bool m_queued = false;
    bool m_queueStored = false;
    QString m_owner;
    QPointer<QWidget> m_errorContext;
};

// One reading task: its numbered heading with the German instruction, the task hint, and the body
// of its type (matching, yes/no, multiple choice) left to right, with answer tiles that call
// onAnswer(item key, value) unless locked.
class LesenTaskCard : public QWidget {
    Q_OBJECT
public:
    using OnAnswer = std::function<void(const QString &itemKey, const QJsonValue &value)>;
    LesenTaskCard(QJsonObject task, ExamAnswers answers, std::optional<ExamTaskResults> results, bool locked,
        OnAnswer onAnswer, QWidget *parent = nullptr);

    // "Finden Sie …", "Kreuzen Sie …", "Wählen Sie …" by task type.
    static QString instruction(const QString &taskType);

private:
    void addMatching(QVBoxLayout *body, const QJsonObject &content);
    void addYesNo(QVBoxLayout *body, const QJsonObject &content);
    void addChoice(QVBoxLayout *body, const QJsonObject &content);
    QWidget *prompt(const QString &lead, const QString &text, const QString &itemKey);
    QWidget *hint(const QString &path, bool present, bool itemLocked);
    bool itemLocked(const QString &itemKey) const;

    QJsonObject m_task;
    qint64 m_taskId;
    ExamAnswers m_answers;
    std::optional<ExamTaskResults> m_results;
    bool m_locked;
    OnAnswer m_onAnswer;
};

// The reading exam, or a graded attempt in review: the header, the score, the offline notice or
// the start card, the task cards, the submit button and the answer-all note. Embedded, a plain
// column for a page that scrolls itself; otherwise it scrolls, at most 760 wide.
class LesenExamView : public QWidget {
    Q_OBJECT
public:
    LesenExamView(QJsonObject detail, bool review, bool embedded, bool fromCache = false, QWidget *parent = nullptr);

    LesenExamViewState *state() const { return m_state; }
    bool embedded() const { return m_embedded; }
    AppButton *submitButton() const { return m_submit; }

private:
    void rebuild();

    LesenExamViewState *m_state;
    bool m_embedded;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_host = nullptr;
    QWidget *m_content = nullptr;
    AppButton *m_submit = nullptr;
    bool m_showedOutcome = false;
};
