#pragma once

#include "teacher/dash_kit.h"
#include "teacher/feedback_form.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <exception>
#include <functional>
#include <optional>

// A task id as the reviews read it: a whole number (a number or a numeric text); 0, a text that
// does not parse, or none gives none.
std::optional<qint64> reviewTaskId(const QJsonValue &value);

// A submission's feedback by task_id, in server order: feedback without task_id under none, a
// present value read as a whole number (0 when it does not parse).
using FeedbackGroups = QMap<std::optional<qint64>, QList<QJsonObject>>;
FeedbackGroups groupFeedbackByTask(const QList<QJsonObject> &feedback);

// One task of a review: what the learner handed in for it and the feedback given on it so far.
struct ReviewSection {
    qint64 taskNumber = 0;
    std::optional<qint64> taskId; // sent as task_id when present and not 0
    QString briefTitle;           // German, left to right
    QString briefInstructions;    // Persian
    QString audioUrl;             // speaking
    QString transcript;           // speaking
    QString text;                 // writing
    QList<QJsonObject> previous;
};

// What a review shows. With tasks: one section per recording or answer part, then the feedback
// on none of them (general). Without: one section without a task id holding all feedback, and
// for writing the whole answer above it.
struct ReviewPlan {
    bool hasTasks = false;
    QList<ReviewSection> sections;
    QList<QJsonObject> general;
    QString wholeAnswer;
};
ReviewPlan speakingReviewPlan(const QJsonObject &submission);
ReviewPlan writingReviewPlan(const QJsonObject &submission);

// The texts of a review's feedback sections (trWeb keys).
struct TaskSectionKeys {
    QString action;
    QString reviewedNote;
    QString title;
    FeedbackFormKeys form;
    static TaskSectionKeys speaking();
    static TaskSectionKeys writing();
};

// The feedback of one task: the earlier feedback under the reviewed note, the section title and
// the form sending submission_id and, for a task id other than 0, task_id.
class TaskFeedbackSection : public QWidget {
    Q_OBJECT
public:
    TaskFeedbackSection(const TaskSectionKeys &keys, qint64 submissionId, std::optional<qint64> taskId,
        const QList<QJsonObject> &previous, std::function<void()> onDone, QWidget *parent = nullptr);
    FeedbackForm *form() const { return m_form; }

private:
    FeedbackForm *m_form;
};

// The review's first lines: the learner and the exam's title, the German title beside another UI
// language, the homework it came from, the role label and when it was handed in.
QWidget *submissionHeader(const QJsonObject &submission, const QString &roleLabelKey);
// A task's German title and Persian instructions in an accent-tinted box; null when both are empty.
QWidget *taskBriefBox(const QString &titleDe, const QString &instructionsFa);

class SubmissionLoader;
using SubmissionBuilder = std::function<QWidget *(SubmissionLoader *page, const QJsonObject &submission,
    std::function<void()> reload)>;

// The loading of one submission by id: the first map of the action's list, not found for an
// empty list. A failed load keeps what was shown; overlapping loads apply only the newest reply.
class SubmissionLoaderState : public DashState {
    Q_OBJECT
public:
    SubmissionLoaderState(QString action, qint64 id, QObject *parent = nullptr);
    std::optional<QJsonObject> submission;
    bool notFound = false;
    std::exception_ptr error;
    QCoro::Task<void> load();
    const QString &action() const { return m_action; }

private:
    QString m_action;
    qint64 m_id;
    RequestCounter m_loads;
};

// A review page: the loaded submission built by the builder in the teacher column, or the error
// view, the loading view or the not-found panel.
class SubmissionLoader : public DashPage {
    Q_OBJECT
public:
    SubmissionLoader(QString action, qint64 id, SubmissionBuilder builder, QWidget *parent = nullptr);
    ~SubmissionLoader() override;
    SubmissionLoaderState *state() const { return m_state; }

protected:
    QString pageTitle() const override;
    QWidget *buildContent() override;
    void startLoads() override;

private:
    SubmissionLoaderState *m_state;
    SubmissionBuilder m_builder;
};

// A learner's speaking submission: the recordings per task with their transcripts, and under
// each the earlier feedback and the form.
class SpeakingReviewPage : public SubmissionLoader {
    Q_OBJECT
public:
    explicit SpeakingReviewPage(qint64 submissionId, QWidget *parent = nullptr);
};

// A learner's writing submission: the answer cut into its tasks at the marker lines, and under
// each the earlier feedback and the form.
class WritingReviewPage : public SubmissionLoader {
    Q_OBJECT
public:
    explicit WritingReviewPage(qint64 submissionId, QWidget *parent = nullptr);
};
