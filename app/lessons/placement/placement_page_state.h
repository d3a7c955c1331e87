#pragma once

#include "db/question.h"
#include "lessons/placement/placement_question_set.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <exception>
#include <optional>

// Queues a placement run's answers for the server ({kind: post, endpoint: placement_submit,
// body: {answers}}) when it cannot be reached. False when the queue could not be stored: the
// entry is then taken out again, so nothing is sent that the learner was told had failed.
QCoro::Task<bool> placementSubmitLater(QJsonArray answers);

// The placement test: the saved result of a learner who took it, a run with the server's
// questions graded by the server, or (a guest offline) a run from the shipped question set
// estimated on the device. Every step after a wait stops when the page has closed; the one
// exception is queueing the answers, which is finished even then.
class PlacementPageState : public QObject {
    Q_OBJECT
public:
    // screen: the page, for the sign-in question, toasts and closing.
    explicit PlacementPageState(QWidget *screen, QObject *parent = nullptr);

    const std::optional<QList<Question>> &questions() const { return m_questions; }
    const std::optional<PlacementQuestionSet> &localSet() const { return m_localSet; }
    std::exception_ptr error() const { return m_error; }
    bool started() const { return m_started; }
    int currentIndex() const { return m_index; }
    const QList<QJsonObject> &answers() const { return m_answers; }
    bool busy() const { return m_busy; }
    const std::optional<QJsonObject> &result() const { return m_result; }
    bool queuedOffline() const { return m_queuedOffline; }
    const std::optional<QJsonObject> &historyAnswer() const { return m_history; }
    bool retaking() const { return m_retaking; }
    std::optional<bool> takenBefore() const { return m_takenBefore; }
    bool reviewExpanded() const { return m_reviewExpanded; }
    const QSet<qint64> &translationsShown() const { return m_translationsShown; }
    // The question shown on the question screen, none outside a run.
    std::optional<Question> currentQuestion() const;

    // Decides what the page shows and loads it.
    QCoro::Task<void> load();
    // The saved result of an attempt (none: the latest) becomes the history answer. Throws what
    // the request throws.
    QCoro::Task<void> showAttempt(std::optional<qint64> attemptId);
    // showAttempt for a tap on an attempt chip: a failure is shown as a toast and reported, and
    // the result on screen stays.
    QCoro::Task<void> openAttempt(qint64 attemptId);
    // The shipped set of the learned language becomes the run; false without a set or when the
    // page has closed.
    QCoro::Task<bool> loadLocalSet();
    // The answer to the shown question: an option index from 0, or -1 to skip.
    QCoro::Task<void> answer(int choice);
    QCoro::Task<void> retake();
    void start();
    void toggleReview();
    void toggleTranslation(qint64 questionId);

Q_SIGNALS:
    void changed();
    // The learner declined to go on as a guest or to sign in.
    void closeRequested();

private:
    QPointer<QWidget> m_screen;
    std::optional<QList<Question>> m_questions;
    std::optional<PlacementQuestionSet> m_localSet;
    std::exception_ptr m_error;
    bool m_started = false;
    int m_index = 0;
    QList<QJsonObject> m_answers;
    bool m_busy = false;
    std::optional<QJsonObject> m_result;
    bool m_queuedOffline = false;
    std::optional<QJsonObject> m_history;
    bool m_retaking = false;
    std::optional<bool> m_takenBefore;
    bool m_reviewExpanded = false;
    QSet<qint64> m_translationsShown;
};
