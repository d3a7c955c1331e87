#pragma once

#include <QCoroTask>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

class Outbox;

// The answers of one task: item key → chosen value, in the order the items were first answered
// (a later choice for the same item replaces the value and keeps its place). Item keys are texts:
// a matching situation's label, or an index or id written in decimal.
class ExamAnswers {
public:
    void set(const QString &key, const QJsonValue &value);
    std::optional<QJsonValue> value(const QString &key) const;
    bool contains(const QString &key) const { return m_values.contains(key); }
    int size() const { return int(m_order.size()); }
    bool isEmpty() const { return m_order.isEmpty(); }
    // The keys in first-answered order.
    const QList<QString> &keys() const { return m_order; }

private:
    QList<QString> m_order;
    QHash<QString, QJsonValue> m_values;
};

// Graded items of one task by item key.
using ExamTaskResults = QHash<QString, QJsonObject>;

// The attempt a page opens with: active_payment_id (the writing and speaking pages:
// active_submission_id) when present, else none. A review never has one, and neither has a detail
// served from the response cache: its attempt may have been finished since, so the page offers
// the start card (which yields -1 offline) instead of handing in into a closed attempt.
std::optional<qint64> initialAttemptId(
    const QJsonObject &detail, bool review, bool fromCache, const QString &field = QStringLiteral("active_payment_id"));

// The note a page shows once its exam has been queued for a later hand-in.
QString examOfflineNotice();

// --- Reading ---

// The item key of a reading answer or result: the label for "matching", else the index.
QString lesenItemKey(const QString &taskType, const QJsonObject &resultItem);
// Task id → graded items, from the results of lesen_submit or of a reading review.
QHash<qint64, ExamTaskResults> parseLesenResults(const QJsonValue &value);
// The task entries of a lesen_submit body, one per task in the given order; a task without
// answers gets an empty answers list.
QJsonArray lesenTaskEntries(const QList<QJsonObject> &tasks, const QHash<qint64, ExamAnswers> &answers);

// --- Listening ---

// Whether a listening task matches photos to texts (it has photo_matching).
bool listeningIsPhotoTask(const QJsonObject &task);
// listening_submit or listening_submit_matching.
QString listeningSubmitAction(const QJsonObject &task);
// {listening_id, answers}: one answer per question (or photo text) in content order, chosen
// (chosen_key) null where nothing was chosen.
QJsonObject listeningSubmitBody(const QJsonObject &task, const ExamAnswers &answers);
// The details of one graded listening task by item key (number for a photo task, else
// question_id); a map value stands for its items.
ExamTaskResults parseListeningDetails(const QJsonValue &value, bool photo);

// --- The Outbox ---

// A post step of an Outbox exam item.
QJsonObject examPostStep(const QString &endpoint, const QJsonObject &body);

// The Outbox item submitExamLater stores (for a caller that must be able to take it back).
QJsonObject examOutboxItem(qint64 examId, const QString &examType, const QJsonArray &steps,
    const std::optional<QJsonObject> &payBody, const std::optional<QString> &payEndpoint,
    std::optional<qint64> attemptId, const std::optional<QString> &owner, const std::optional<QString> &attemptKey);

// Queues a finished exam in the Outbox, to be sent by the next synchronisation: the item
// {kind "exam", exam_type, exam_id, steps, pay_endpoint?, pay_body?}. With a known attempt
// (attemptId > 0) the item carries it as attempt_id, so the replay opens no second attempt and
// fills the steps' payment_id / submission_id with it; without one the replay opens an attempt
// first. owner (an Outbox owner, "u:<id>") names whose the item is: the user who opened the
// attempt, also when someone else is signed in by the time it is saved. attemptKey joins the
// items of one attempt opened offline, so that the replay opens it once for all of them.
// Completes with whether the item was stored.
QCoro::Task<bool> submitExamLater(Outbox &outbox, qint64 examId, QString examType, QJsonArray steps,
    std::optional<QJsonObject> payBody = std::nullopt, std::optional<QString> payEndpoint = std::nullopt,
    std::optional<qint64> attemptId = std::nullopt, std::optional<QString> owner = std::nullopt,
    std::optional<QString> attemptKey = std::nullopt);
