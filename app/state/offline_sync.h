#pragma once

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class PrefStore;

// The offline answer queue (table queue of the open language's database), the pending review
// grades (preference qv_pending_grades) and the pull of the learner's progress (offline_state).
// Everything runs on the UI thread; the main connection is used one statement at a time except
// for the pull, which replaces the progress tables in one transaction.
class OfflineSync : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxBatchAnswers = 350;

    static OfflineSync &instance();
    static void resetInstance();

    bool busy() const { return m_busy; }

    // Whose pending grades are added and sent ("u:<id>" or "g:<guest id>"); by default the app
    // state's signed-in user, else the guest.
    void setOwnerSource(std::function<QString()> source) { m_ownerSource = std::move(source); }
    QString currentOwner() const;

    // A new row for one practice set; returns its client id (a random version-4 UUID).
    QString openQueueEntry(const QString &kind, std::optional<qint64> categoryId = std::nullopt,
        const std::optional<QString> &level = std::nullopt);
    // The set has ended: the row may be sent; a row without answers goes at once.
    void closeQueueEntry(const QString &clientId);
    // Appends one answer to the row (signed-in users only; unknown rows are left alone).
    void appendAnswer(const QString &clientId, const QJsonObject &answer);
    // Takes the row's last answer back; false when there is none (or no such row).
    bool removeLastAnswer(const QString &clientId);
    // Marks a review grade on the row's latest answer to that question ("good" removes the mark,
    // as good is what an answer means without one). The row is rewritten even when no answer
    // matched; an unknown row is left alone.
    void setQueuedAnswerGrade(const QString &clientId, qint64 questionId, const QString &grade);

    bool hasPendingAnswers();
    // Answers in all rows; a row whose answers cannot be read counts none.
    int pendingAnswerCount();

    // Sends the pending grades, then the ready rows in batches of at most 350 answers, deleting
    // only the rows the server lists. Returns the answer of the last batch, or none (nothing
    // sent, or another flush is running). A failed batch throws.
    QCoro::Task<std::optional<QJsonObject>> flushQueue();
    QCoro::Task<void> flushPendingGrades();
    // Replaces the local progress tables with the server's, unless answers are waiting or another
    // learner signed in while the answer was on its way.
    QCoro::Task<std::optional<QJsonObject>> pullState(QStringList levels);
    // The practice cap from the server (failures reach the caller), then the user record (none
    // on failure).
    QCoro::Task<std::optional<QJsonObject>> refreshPracticeMeter();

private:
    OfflineSync() = default;
    QCoro::Task<std::optional<QJsonObject>> sendBatch(QJsonArray batch);

    bool m_busy = false;
    std::function<QString()> m_ownerSource;
    // Rows already reported as unreadable in this run.
    QSet<QString> m_reportedRows;
};

// qv_pending_grades decoded: {q, g, u} entries; a text that is no list is kept aside
// (loadStoredQueue) and an element that is no object is left out.
QList<QJsonObject> readPendingGrades(PrefStore &prefs);
// Removes the pending grades tagged with that owner (an account that was deleted); entries of
// other owners stay.
void dropPendingGradesOf(PrefStore &prefs, const QString &owner);
// Queues a review grade that could not reach the server, replacing an earlier one of the same
// question for the same user; false when the preferences could not be written.
bool addPendingGrade(qint64 questionId, const QString &grade);
