#pragma once

#include "api/api_uploads.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

// Submissions that must reach the server even when made offline (placement tests, mock exams):
// kept in the preference qv_outbox_v1 as a JSON list of items, oldest first, and replayed in
// order by flush. Every item records whose it is; a flush sends only the current user's items,
// so nothing queued by one account is ever sent with another's session.
//
// Item kinds: "post" {endpoint, body}; "upload" {endpoint, file, field, fields}; "exam"
// {exam_type, exam_id, steps, pay_endpoint?, pay_body?}. add() sets "at", "owner" and "uid".
//
// Delivery: an item leaves the queue only after its send succeeded (or was refused), so post and
// upload items are sent at least once: when the program is killed after the server took the
// request and before the removal was saved, the next flush sends that one item again (the
// server takes no request id to tell).
//
// Exam items keep their progress in the item: "pay_sent" before the attempt-opening call,
// "attempt_id" and "steps_done" once known, "step_sending" before each step. A replay goes on
// with the stored attempt; one that finds "pay_sent" without an attempt id (the answer was lost)
// first asks the exam's detail for an attempt already open and goes on with that, so no second
// attempt is opened (reading, listening, writing and speaking exams; another exam type has no
// such detail and pays again). A step that was being sent is sent again, except the hand-in of a reading or
// writing exam, whose arrival the detail shows (the attempt is no longer open).
//
// Several items of one attempt opened offline (the recordings of a speaking exam) carry the same
// "attempt_key": the first of them to be sent opens the attempt, its id is kept under the key
// (per owner, beside the queue) and every later item of that key uses it instead of opening
// another, so the teacher gets one complete submission.
//
// Files: an upload's file that lies in audioDir() is deleted once its item has left the queue,
// sent or refused; files anywhere else belong to their callers and are never touched.
class Outbox : public QObject {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    using Uploader
        = std::function<QCoro::Task<QJsonObject>(QString endpoint, QString file, QString field, ApiFields fields)>;

    static Outbox &instance();
    static void resetInstance();

    // The uploader of upload items and upload steps; uploadOutboxFile unless replaced.
    void setUploader(Uploader uploader) { m_uploader = std::move(uploader); }
    // Whose items are added and sent: "u:<user id>" for a signed-in user, "g:<guest id>" for a
    // guest. The default reads the app state and the API client.
    void setOwnerSource(std::function<QString()> source) { m_ownerSource = std::move(source); }
    QString currentOwner() const;

    int count() const { return m_count; }
    bool flushing() const { return m_flushing; }

    // Appends a copy of the item (with at, uid and, unless it names one already, the current
    // owner) and saves the queue. False when the
    // write failed: the item is queued in memory for this run only (the next successful write
    // stores it too), so the caller must not tell the user it was saved.
    QCoro::Task<bool> add(QJsonObject item);
    // As add, for a caller that may take its item back (removeOwn): the new item's uid, and
    // whether it was stored.
    struct Added {
        bool stored = false;
        QString uid;
    };
    Added addWithUid(QJsonObject item);
    // Takes the current owner's item with that uid out of the queue before it is sent. False when
    // no such item waits (already sent or refused, another owner's, or being sent right now, when
    // it may already have reached the server).
    bool removeOwn(const QString &uid);
    // The stored items (and count set to their number); absent or unreadable text gives an empty
    // list. Stored elements that are no objects are left out here and reported once; save keeps them.
    QList<QJsonObject> load();
    // Stores the items, followed by the stored elements that are no objects, unchanged. False
    // when the write failed (the preference store keeps the text in memory for this run).
    bool save(const QList<QJsonObject> &items);
    // Takes every item of that owner out of the queue (an account that was deleted); other
    // owners' items stay. Returns how many went; their queued files are deleted.
    int dropOwner(const QString &owner);
    // Sends the current owner's items one at a time, in order; returns how many were sent.
    // Returns 0 at once while another flush runs. Stops, keeping the rest, when the queue cannot
    // be written: nothing is sent whose progress or removal could not be stored.
    QCoro::Task<int> flush();
    // Sends one item by its kind; throws what the requests throw, and a std::runtime_error when
    // an exam item's progress cannot be stored before a request.
    QCoro::Task<void> send(QJsonObject item);

    static bool isKnownKind(const QString &kind);

    // The folder queued recordings are moved into (created with mode 0700).
    static QString audioDir();
    // Whether the path names a file inside audioDir() (after resolving links).
    static bool isQueuedAudioFile(const QString &path);
    // The attempt id an earlier item of this owner's attempt key opened, if any.
    std::optional<qint64> attemptForKey(const QString &owner, const QString &key) const;

Q_SIGNALS:
    void countChanged(int count);
    // An item of an offline attempt opened its attempt on the server: a page still showing that
    // attempt takes the id from here.
    void attemptKeyResolved(const QString &owner, const QString &key, qint64 attemptId);

private:
    Outbox();
    QCoro::Task<void> sendItem(QJsonObject item);
    // The attempt the server reports open for the exam item: its id, 0 when none is open, nullopt
    // when its exam type has no detail that tells or the server refuses the question.
    QCoro::Task<std::optional<qint64>> openAttempt(QJsonObject item);
    // Writes keys into the stored item with that uid (the exam's progress); false when the write
    // failed, true when it succeeded or no item has that uid.
    bool updateStored(const QString &uid, const QJsonObject &changes);
    bool removeStored(const QString &uid);
    bool rememberAttempt(const QString &owner, const QString &key, qint64 attemptId);
    // Deletes the item's upload files that lie in audioDir(); failures are only reported.
    static void deleteQueuedFiles(const QJsonObject &item);

    Uploader m_uploader;
    std::function<QString()> m_ownerSource;
    int m_count = 0;
    bool m_flushing = false;
    // The uid of the item a flush is sending.
    QString m_sendingUid;
    bool m_foreignReported = false;
};

// A submission that must not be lost: posted at once; when the server could not be reached,
// timed out or had trouble of its own (not a 401), the same body goes into the Outbox as a "post"
// item of owner (the current owner when none) and queued tells whether the Outbox stored it. A
// refusal is thrown.
struct PostOrQueueResult {
    std::optional<QJsonObject> reply;
    bool queued = false;
};
QCoro::Task<PostOrQueueResult> postOrQueue(
    QString endpoint, QJsonObject body, std::optional<QString> owner = std::nullopt, bool queueWhenFailed = true);

