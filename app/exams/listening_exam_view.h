#pragma once

#include "exams/exam_submission.h"

#include <QCoroTask>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class AppButton;
class ExamStartCard;
class ListeningAudioCard;
class ListeningTranscript;
class QLabel;
class QVBoxLayout;

// The graded count of one listening task.
struct ListeningScore {
    qint64 correct = 0;
    qint64 total = 0;
};

// A listening exam's attempt, answers and scores. The server grades each task on its own, so a
// hand-in goes task by task and a task scored once is never sent again; when the server cannot be
// reached (or the attempt was opened offline) the tasks still without a score are queued in the
// Outbox for the next synchronisation. Nothing of it is saved: reopening starts from the detail.
class ListeningExamViewState : public QObject {
    Q_OBJECT
public:
    // fromCache: the detail came from the response cache, so its open attempt is not taken.
    ListeningExamViewState(QJsonObject detail, bool review, bool fromCache = false, QObject *parent = nullptr);

    // Where failures are shown.
    void setScreen(QWidget *screen) { m_screen = screen; }

    const QJsonObject &detail() const { return m_detail; }
    bool review() const { return m_review; }
    const QList<QJsonObject> &tasks() const { return m_tasks; }
    qint64 examId() const;
    std::optional<qint64> attemptId() const { return m_attemptId; }
    bool submitting() const { return m_submitting; }
    bool queued() const { return m_queued; }
    // The queued exam reached the stored Outbox (false: kept in memory for this run only).
    bool queueStored() const { return m_queueStored; }

    static qint64 listeningIdOf(const QJsonObject &task);
    ExamAnswers answersOf(qint64 listeningId) const { return m_answers.value(listeningId); }
    ExamTaskResults detailsOf(qint64 listeningId) const { return m_details.value(listeningId); }
    std::optional<ListeningScore> scoreOf(qint64 listeningId) const;

    // The answer controls of every task are locked: a review, or no attempt open.
    bool lockedAll() const { return m_review || !m_attemptId; }
    // Every task has a score (at least one task), or a review.
    bool isGraded() const;
    // As many answers as the task has questions (or photo texts).
    bool isFullyAnswered(const QJsonObject &task) const;
    bool allAnswered() const;
    bool showsStartCard() const;
    bool showsSubmit() const;
    // Sums over the task scores.
    ListeningScore totals() const;

    // The start card's answer: the attempt id (-1 offline).
    void startAttempt(qint64 attemptId);
    // A choice for an item of a task; ignored while the task is locked or scored.
    void answer(qint64 listeningId, const QString &itemKey, const QJsonValue &value);
    // The post steps of the tasks without a score, in task order; sent: a task the server just took.
    QJsonArray pendingSteps(std::optional<qint64> sent = std::nullopt) const;
    QCoro::Task<void> submit();
    QCoro::Task<void> queueOffline();

Q_SIGNALS:
    void changed();
    // One task's answers or score changed.
    void taskChanged(qint64 listeningId);
    // The attempt opened or ended: every lock changes.
    void lockChanged();

private:
    void noteAttemptOwner();

    QJsonObject m_detail;
    bool m_review;
    QList<QJsonObject> m_tasks;
    std::optional<qint64> m_attemptId;
    // Whose the attempt is: the Outbox owner when it opened.
    std::optional<QString> m_owner;
    QHash<qint64, ExamAnswers> m_answers;
    QHash<qint64, ExamTaskResults> m_details;
    QHash<qint64, ListeningScore> m_scores;
    bool m_submitting = false;
    bool m_queued = false;
    bool m_queueStored = false;
    QPointer<QWidget> m_screen;
};

// One task of a listening exam: heading, title, audio card (not in review), transcript, and the
// questions or the photo matching as answer tiles. Scored tasks show their score and no longer
// react.
class ListeningTaskCard : public QWidget {
    Q_OBJECT
public:
    using AnswerCallback = std::function<void(const QString &itemKey, const QJsonValue &value)>;
    ListeningTaskCard(QJsonObject task, bool lockedAll, bool review, ExamAnswers answers, ExamTaskResults details,
        std::optional<ListeningScore> score, AnswerCallback onAnswer, QWidget *parent = nullptr);

    // New answers, details or score: the tiles and marks follow; a change of lockedAll lays the
    // body out again.
    void update(bool lockedAll, const ExamAnswers &answers, const ExamTaskResults &details,
        std::optional<ListeningScore> score);

    qint64 listeningId() const;
    bool isPhotoTask() const;
    bool bodyLocked() const { return m_lockedAll || m_score.has_value(); }
    ListeningAudioCard *audioCard() const { return m_audio; }
    ListeningTranscript *transcript() const { return m_transcript; }
    // The score line as shown, empty before the task is scored.
    QString scoreText() const;

private:
    void buildBody();
    void refreshItems();
    QWidget *buildQuestions();
    QWidget *buildPhotoMatching();

    QJsonObject m_task;
    bool m_lockedAll;
    bool m_review;
    ExamAnswers m_answers;
    ExamTaskResults m_details;
    std::optional<ListeningScore> m_score;
    AnswerCallback m_onAnswer;
    ListeningAudioCard *m_audio = nullptr;
    ListeningTranscript *m_transcript = nullptr;
    QVBoxLayout *m_bodySlot = nullptr;
    QWidget *m_body = nullptr;
    QLabel *m_scoreLabel = nullptr;
    // Per item of the body: its tile row and its result mark, rebuilt in place.
    struct ItemSlots {
        QString key;
        QVBoxLayout *tiles = nullptr;
        QVBoxLayout *mark = nullptr;
    };
    QList<ItemSlots> m_items;
};

// The listening part of a mock exam, or a graded attempt again (review): header, score card,
// offline notice, start card, one card per task, the hand-in button and the way back.
class ListeningExamView : public QWidget {
    Q_OBJECT
public:
    ListeningExamView(QJsonObject detail, bool review, bool fromCache = false, QWidget *parent = nullptr);
    ListeningExamViewState *state() const { return m_state; }
    QList<ListeningTaskCard *> taskCards() const { return m_cards; }
    ExamStartCard *startCard() const { return m_start; }
    AppButton *submitButton() const { return m_submit; }

private:
    void refresh();
    void refreshTask(qint64 listeningId);

    ListeningExamViewState *m_state;
    QVBoxLayout *m_top = nullptr;
    QWidget *m_scoreSlot = nullptr;
    QWidget *m_notice = nullptr;
    ExamStartCard *m_start = nullptr;
    QList<ListeningTaskCard *> m_cards;
    AppButton *m_submit = nullptr;
    AppButton *m_submitting = nullptr;
    QLabel *m_answerAll = nullptr;
};
