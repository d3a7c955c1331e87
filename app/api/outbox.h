#pragma once

#include "api/api_uploads.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

// Submissions that must reach the server even when made offline (placement tests, mock exams):
// kept in the preference qv_outbox_v1 as a JSON list of items, oldest first, and replayed in
// order by flush. Every item records whose it is; a flush sends only the current user's items,
// so nothing queued by one account is ever sent with another's session.
//
// Item kinds: "post" {endpoint, body}; "upload" {endpoint, file, field, fields}; "exam"
// {exam_type, exam_id, steps, pay_endpoint?, pay_body?}. add() sets "at", "owner" and "uid"; an
// exam item also keeps "attempt_id" and "steps_done" once they are known, so a replay goes on
// with the same attempt instead of opening another.
class Outbox : public QObject {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    using Uploader = std::function<QCoro::Task<QJsonObject>(QString endpoint, QString file, QString field,
                                                            ApiFields fields)>;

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

    // Appends a copy of the item (with at, owner and uid) and saves the queue.
    QCoro::Task<void> add(QJsonObject item);
    // The stored queue (and count set to its length); absent or unreadable text gives an empty list.
    QList<QJsonObject> load();
    void save(const QList<QJsonObject> &items);
    // Sends the current owner's items one at a time, in order; returns how many were sent.
    // Returns 0 at once while another flush runs.
    QCoro::Task<int> flush();
    // Sends one item by its kind; throws what the requests throw.
    QCoro::Task<void> send(QJsonObject item);

    static bool isKnownKind(const QString &kind);

Q_SIGNALS:
    void countChanged(int count);

private:
    Outbox();
    QCoro::Task<void> sendItem(QJsonObject item);
    // Writes keys into the stored item with that uid (the exam's progress).
    void updateStored(const QString &uid, const QJsonObject &changes);
    void removeStored(const QString &uid);

    Uploader m_uploader;
    std::function<QString()> m_ownerSource;
    int m_count = 0;
    bool m_flushing = false;
};
