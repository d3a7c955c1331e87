/*
 * Queues submissions in the preference store and replays them one at a time, picking up an exam
 * where an earlier run stopped. Items enter through addWithUid; flush reloads the list for each
 * item, hands it to sendItem, then removes it or stops, depending on how the send ended. The
 * stored text is the shared state: each change loads the list, edits it and saves it with no
 * suspension in between, so items added while a request waits are not overwritten. An exam item
 * writes its progress before and after its requests, and attempt ids shared between items sit
 * under a second preference key.
 */
#include "state/outbox.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "core/app_paths.h"
#include "state/app_state.h"
#include "core/clock.h"
#include "state/client_error.h"
#include "core/pref_store.h"
#include "state/stored_queue.h"
#include "db/sql_values.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QUuid>
#include <memory>
#include <stdexcept>

namespace {

const QString kPrefKey = QStringLiteral("qv_outbox_v1");
// Attempts opened for attempt keys: {"<owner>|<key>": {"id", "at"}}.
const QString kAttemptsKey = QStringLiteral("qv_outbox_attempts_v1");
// An offline attempt's key outlives its last item by this long (a page still open may queue more).
constexpr qint64 kAttemptKeyKeepMs = 30LL * 24 * 3600 * 1000;

// Absent and unparsable text both give an empty object, so each attempt key then looks unresolved.
QJsonObject loadAttemptKeys()
{
    const auto text = PrefStore::instance().getString(kAttemptsKey);
    return text ? QJsonDocument::fromJson(text->toUtf8()).object() : QJsonObject();
}

// Joins owner and key, for example "u:7|abc", so the same key used by two accounts leads to two
// separate attempts.
QString attemptSlot(const QString &owner, const QString &key)
{
    return owner + QLatin1Char('|') + key;
}

// The static is built on first use. After resetInstance the next instance() call makes a new
// Outbox, so a reference obtained earlier must not be used again.
std::unique_ptr<Outbox> &outboxHolder()
{
    static std::unique_ptr<Outbox> h;
    return h;
}

QString str(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toString();
}

// A JSON value as the text a form field carries: numbers in decimal, whole numbers without a point.
QString fieldText(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble()) {
        const double d = v.toDouble();
        // The round trip through qint64 tells whole numbers apart: 3.0 becomes "3", while 2.5
        // fails the test and is written with up to 17 significant digits, enough to read back the
        // same double.
        if (d == double(qint64(d)))
            return QString::number(qint64(d));
        return QString::number(d, 'g', 17);
    }
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (v.isNull() || v.isUndefined())
        return QString();
    return QString::fromUtf8(v.isArray() ? QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact)
                                         : QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
}

// Given an attempt id, the values of payment_id and submission_id are only placeholders and are
// replaced by it; a null id becomes empty text. Plain upload items pass no id and keep their
// values as stored.
ApiFields fieldsOf(const QJsonObject &fields, const std::optional<QJsonValue> &attemptId = std::nullopt)
{
    ApiFields out;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const bool placeholder = it.key() == QLatin1String("payment_id") || it.key() == QLatin1String("submission_id");
        const QJsonValue v = placeholder && attemptId ? *attemptId : it.value();
        out.append({ it.key(), fieldText(v) });
    }
    return out;
}

// What a failed send means for the item.
enum class SendOutcome { Sent, KeepAndStop, Drop };

// The queue could not be written: what was not stored must not be sent, so the flush stops.
struct OutboxWriteFailure : std::runtime_error {
    OutboxWriteFailure()
        : std::runtime_error("the queue could not be saved")
    { }
};

// Where the server tells whether the learner has an attempt of an exam open: the exam's
// detail (GET with {id}) and its field with the open attempt's id.
struct OutboxAttemptSource {
    QString detailAction;
    QString field;
};

// The field name differs by exam type, and so must the lookup in openAttempt. No value means the
// server cannot be asked, and sendItem then opens an attempt without knowing of an earlier one.
std::optional<OutboxAttemptSource> outboxAttemptSource(const QString &examType)
{
    if (examType == QLatin1String("lesen"))
        return OutboxAttemptSource { QStringLiteral("lesen_quiz_detail"), QStringLiteral("active_payment_id") };
    if (examType == QLatin1String("listening"))
        return OutboxAttemptSource { QStringLiteral("listening_exam_detail"), QStringLiteral("active_payment_id") };
    if (examType == QLatin1String("writing"))
        return OutboxAttemptSource { QStringLiteral("writing_exam_detail"), QStringLiteral("active_submission_id") };
    if (examType == QLatin1String("sprechen"))
        return OutboxAttemptSource { QStringLiteral("sprechen_exam_detail"), QStringLiteral("active_submission_id") };
    return std::nullopt;
}

// Reading and writing exams are handed in by their last step, which closes the attempt: once it
// arrived the detail no longer reports the attempt open. Listening tasks and speaking recordings
// leave no such trace.
bool outboxHandInClosesAttempt(const QString &examType)
{
    return examType == QLatin1String("lesen") || examType == QLatin1String("writing");
}

// An id as the server writes it: a whole number or its text; anything else is 0.
qint64 outboxIdOf(const QJsonValue &v)
{
    if (v.isDouble()) {
        const double d = v.toDouble();
        return d == double(qint64(d)) ? qint64(d) : 0;
    }
    if (v.isString()) {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        return ok ? n : 0;
    }
    return 0;
}

} // namespace

Outbox &Outbox::instance()
{
    auto &h = outboxHolder();
    if (!h)
        h.reset(new Outbox);
    return *h;
}

void Outbox::resetInstance()
{
    outboxHolder().reset();
}

// count() stays 0 until the first load or save, since the constructor does not read the store.
Outbox::Outbox()
    : m_uploader(uploadOutboxFile)
{ }

// A token without a loaded user record still counts as the guest, so both must be there before
// items are tagged with "u:".
QString Outbox::currentOwner() const
{
    if (m_ownerSource)
        return m_ownerSource();
    const auto &user = AppState::instance().user();
    if (ApiClient::instance().hasToken() && user)
        return QStringLiteral("u:%1").arg(user->id());
    return QStringLiteral("g:") + ApiClient::instance().guestId();
}

QString Outbox::audioDir()
{
    const QString dir = AppPaths::ensureSubdir(QStringLiteral("outbox_audio"));
    // Set on each call, so a folder that already exists is narrowed too. The owner's execute bit
    // is needed to reach the files inside.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return dir;
}

// Both paths are made canonical first, so a link or ".." that leads out of the folder does not
// pass. The folder path is built here instead of through audioDir(), which would create it; a
// folder that does not exist gives an empty path and false.
bool Outbox::isQueuedAudioFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QString dir = QFileInfo(AppPaths::supportDir() + QStringLiteral("/outbox_audio")).canonicalFilePath();
    const QFileInfo file(path);
    if (dir.isEmpty() || !file.isFile())
        return false;
    // The added slash keeps a sibling such as "outbox_audio2" from matching as a prefix.
    return file.canonicalFilePath().startsWith(dir + QLatin1Char('/'));
}

// Collects the file of an upload item or those of an exam's upload steps. In flush this must come
// after the removal is stored: an item still queued would need its recording for the next try.
void Outbox::deleteQueuedFiles(const QJsonObject &item)
{
    QStringList files;
    if (str(item, "kind") == QLatin1String("upload"))
        files << str(item, "file");
    for (const QJsonValue &step : item.value(QStringLiteral("steps")).toArray()) {
        if (step.toObject().value(QStringLiteral("upload")).toBool())
            files << str(step.toObject(), "file");
    }
    for (const QString &file : files) {
        if (isQueuedAudioFile(file) && !QFile::remove(file))
            reportClientError(QStringLiteral("outbox: a sent recording could not be deleted"));
    }
}

std::optional<qint64> Outbox::attemptForKey(const QString &owner, const QString &key) const
{
    // Exam items without a key would otherwise all share the slot "<owner>|" and be sent into one
    // another's attempt.
    if (key.isEmpty())
        return std::nullopt;
    const QJsonValue entry = loadAttemptKeys().value(attemptSlot(owner, key));
    const qint64 id = outboxIdOf(entry.toObject().value(QStringLiteral("id")));
    if (id <= 0)
        return std::nullopt;
    return id;
}

// Also prunes old slots, which happens only here. Age counts from the moment the id was stored,
// and a slot without "at" reads as 0 and goes.
bool Outbox::rememberAttempt(const QString &owner, const QString &key, qint64 attemptId)
{
    QJsonObject all = loadAttemptKeys();
    const qint64 now = Clock::nowMs();
    // keys() returns a list of its own, so removing slots inside the loop does not disturb the
    // iteration.
    for (const QString &slot : all.keys()) {
        if (now - qint64(all.value(slot).toObject().value(QStringLiteral("at")).toDouble()) > kAttemptKeyKeepMs)
            all.remove(slot);
    }
    all.insert(attemptSlot(owner, key), QJsonObject { { QStringLiteral("id"), attemptId }, { QStringLiteral("at"), double(now) } });
    return PrefStore::instance().setString(kAttemptsKey, QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Compact)));
}

// Must name the same kinds as the branches of sendItem. A kind known only here would reach the
// throw there and be dropped by flush; one known only there would stay in the queue unsent.
bool Outbox::isKnownKind(const QString &kind)
{
    return kind == QLatin1String("post") || kind == QLatin1String("upload") || kind == QLatin1String("exam");
}

QList<QJsonObject> Outbox::load()
{
    QList<QJsonObject> out;
    int foreign = 0;
    for (const QJsonValue &v : loadStoredQueue(PrefStore::instance(), kPrefKey)) {
        if (v.isObject())
            out.append(v.toObject());
        else
            ++foreign;
    }
    if (foreign > 0 && !m_foreignReported) {
        m_foreignReported = true;
        qWarning("outbox: %d stored element(s) are no item objects; kept as they are and not sent", foreign);
    }
    const int n = int(out.size());
    // The signal goes out only when the number differs from the last one seen, so the repeated
    // loads of a flush do not notify listeners each time.
    if (n != m_count) {
        m_count = n;
        Q_EMIT countChanged(n);
    }
    return out;
}

// Replaces the whole stored list, so callers must pass a list loaded just before, without a
// co_await in between. With [A, 5, B] stored, saving [A] writes [A, 5].
bool Outbox::save(const QList<QJsonObject> &items)
{
    QJsonArray list;
    for (const QJsonObject &item : items)
        list.append(item);
    // Elements that are no item objects were written by something this version does not know;
    // they stay, after the items, rather than being lost with the next write.
    for (const QJsonValue &v : loadStoredQueue(PrefStore::instance(), kPrefKey)) {
        if (!v.isObject())
            list.append(v);
    }
    const bool ok = PrefStore::instance().setString(
        kPrefKey, QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)));
    // The count follows the new list even when the write failed, because later loads in this run
    // see the text held in memory.
    const int n = int(items.size());
    if (n != m_count) {
        m_count = n;
        Q_EMIT countChanged(n);
    }
    return ok;
}

int Outbox::dropOwner(const QString &owner)
{
    QList<QJsonObject> kept, dropped;
    for (const QJsonObject &item : load()) {
        if (item.value(QLatin1String("owner")).toString() == owner)
            dropped << item;
        else
            kept << item;
    }
    if (dropped.isEmpty())
        return 0;
    save(kept);
    for (const QJsonObject &item : dropped)
        deleteQueuedFiles(item);
    return int(dropped.size());
}

// Does not suspend: the item is already in the queue when the call returns its task.
QCoro::Task<bool> Outbox::add(QJsonObject item)
{
    co_return addWithUid(std::move(item)).stored;
}

// "at" and "uid" replace whatever the caller put there, so a stored item copied and added again
// gets an identity of its own. The uid is returned even when stored is false.
Outbox::Added Outbox::addWithUid(QJsonObject item)
{
    Added added;
    added.uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    item.insert(QStringLiteral("at"), nowIsoText());
    // An item that already names its owner (an exam handed in by the user who opened the
    // attempt, saved after a switch of account) stays that owner's.
    if (str(item, "owner").isEmpty())
        item.insert(QStringLiteral("owner"), currentOwner());
    item.insert(QStringLiteral("uid"), added.uid);
    QList<QJsonObject> items = load();
    items.append(item);
    added.stored = save(items);
    return added;
}

bool Outbox::removeOwn(const QString &uid)
{
    // The item being sent is refused because its request may already be out; flush removes it when
    // the answer comes.
    if (uid.isEmpty() || uid == m_sendingUid)
        return false;
    const QString owner = currentOwner();
    QList<QJsonObject> items = load();
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (str(items[i], "uid") == uid && str(items[i], "owner") == owner) {
            items.removeAt(i);
            save(items);
            return true;
        }
    }
    return false;
}

// Merges the keys into the item and leaves its others alone. A uid no longer in the queue counts
// as success: an item dropped in mid-send by dropOwner must neither be written back nor stop the
// flush.
bool Outbox::updateStored(const QString &uid, const QJsonObject &changes)
{
    QList<QJsonObject> items = load();
    for (QJsonObject &item : items) {
        if (str(item, "uid") != uid)
            continue;
        for (auto it = changes.begin(); it != changes.end(); ++it)
            item.insert(it.key(), it.value());
        return save(items);
    }
    return true;
}

bool Outbox::removeStored(const QString &uid)
{
    QList<QJsonObject> items = load();
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (str(items[i], "uid") == uid) {
            items.removeAt(i);
            return save(items);
        }
    }
    return true;
}

// The three results matter to the hand-in check in sendItem: 0 or a different id shows that the
// attempt is closed, whereas nullopt proves nothing. Errors that keep a queued item are passed on,
// so the item waits instead of opening a second attempt on a guess.
QCoro::Task<std::optional<qint64>> Outbox::openAttempt(QJsonObject item)
{
    const auto source = outboxAttemptSource(str(item, "exam_type"));
    if (!source)
        co_return std::nullopt;
    const ApiQuery query { { QStringLiteral("id"), outboxIdOf(item.value(QStringLiteral("exam_id"))) } };
    ApiReply reply;
    bool refused = false;
    try {
        reply = co_await ApiClient::instance().getReply(source->detailAction, query);
    } catch (const ApiError &e) {
        if (e.keepsQueuedItem())
            throw;
        refused = true;
    }
    if (refused)
        co_return std::nullopt;
    // A cached detail is an old answer: it cannot say what is open now.
    if (reply.fromCache)
        throw ApiError::noConnection();
    if (!reply.data.isObject())
        co_return std::nullopt;
    const qint64 id = outboxIdOf(reply.data.toObject().value(source->field));
    co_return id > 0 ? id : 0;
}

QCoro::Task<void> Outbox::send(QJsonObject item)
{
    co_await sendItem(std::move(item));
}

// Works on its own copy of the item; progress goes to the stored one through updateStored. A
// normal return means that the whole item arrived, and the way it throws decides in flush whether
// the item stays.
QCoro::Task<void> Outbox::sendItem(QJsonObject item)
{
    const QString kind = str(item, "kind");
    const QString uid = str(item, "uid");
    if (kind == QLatin1String("post")) {
        // At least once: the removal is stored after the answer, so a run killed in between
        // sends this item again.
        co_await ApiClient::instance().post(str(item, "endpoint"), item.value(QStringLiteral("body")).toObject());
    } else if (kind == QLatin1String("upload")) {
        if (!m_uploader)
            throw std::runtime_error("no uploader");
        ApiFields fields = fieldsOf(item.value(QStringLiteral("fields")).toObject());
        co_await m_uploader(str(item, "endpoint"), str(item, "file"), str(item, "field"), fields);
    } else if (kind == QLatin1String("exam")) {
        // Progress is stored before the request it guards, so that a replay after a kill
        // knows what may already have reached the server (see the class comment).
        auto store = [this, &uid](const QJsonObject &changes) {
            // An item passed to send without a uid has no stored counterpart, so there is no
            // progress to write.
            if (!uid.isEmpty() && !updateStored(uid, changes))
                throw OutboxWriteFailure();
        };
        const QString examType = str(item, "exam_type");
        const QString owner = str(item, "owner");
        const QString attemptKey = str(item, "attempt_key");
        QJsonValue id = item.value(QStringLiteral("attempt_id"));
        // Tests for the key, not for a usable id: a stored null means the opening call was
        // answered without an id, and it must not be made again.
        if (!item.contains(QStringLiteral("attempt_id"))) {
            // The id kept under the attempt key comes first as it needs no request. The server is
            // asked only if an earlier run had marked the opening call as sent, so a first send
            // goes straight to it.
            std::optional<qint64> open = attemptForKey(owner, attemptKey);
            if (!open && item.value(QStringLiteral("pay_sent")).toBool())
                open = co_await openAttempt(item);
            if (open && *open > 0) {
                id = QJsonValue(*open);
            } else {
                // Written before the call: if the run ends while the answer is on its way, this
                // mark makes the replay look for an open attempt first.
                store(QJsonObject { { QStringLiteral("pay_sent"), true } });
                QString payEndpoint = str(item, "pay_endpoint");
                if (payEndpoint.isEmpty())
                    payEndpoint = QStringLiteral("exam_pay");
                QJsonObject payBody;
                if (item.value(QStringLiteral("pay_body")).isObject()) {
                    payBody = item.value(QStringLiteral("pay_body")).toObject();
                } else {
                    payBody.insert(QStringLiteral("exam_type"), item.value(QStringLiteral("exam_type")));
                    payBody.insert(QStringLiteral("exam_id"), item.value(QStringLiteral("exam_id")));
                }
                const QJsonObject answer = (co_await ApiClient::instance().post(payEndpoint, payBody)).toObject();
                id = answer.value(QStringLiteral("payment_id"));
                if (id.isUndefined() || id.isNull())
                    id = answer.value(QStringLiteral("submission_id"));
                // Inserting an undefined value into a QJsonObject removes the key, so "attempt_id"
                // would not be stored and a replay would open another attempt. Null keeps the key.
                if (id.isUndefined())
                    id = QJsonValue::Null;
            }
            // Skipped when the id came from the key itself, so the signal goes out once, when the
            // key is first resolved.
            if (!attemptKey.isEmpty() && outboxIdOf(id) > 0 && !attemptForKey(owner, attemptKey)) {
                // Kept before any step goes out: a later item of the key must not open another.
                if (!rememberAttempt(owner, attemptKey, outboxIdOf(id)))
                    throw OutboxWriteFailure();
                Q_EMIT attemptKeyResolved(owner, attemptKey, outboxIdOf(id));
            }
            store(QJsonObject { { QStringLiteral("attempt_id"), id }, { QStringLiteral("steps_done"), 0 } });
            // A step mark has meaning only for an attempt already stored; without it no step below
            // is taken for one that was interrupted.
            item.remove(QStringLiteral("step_sending"));
        }
        const QJsonArray steps = item.value(QStringLiteral("steps")).toArray();
        const int wasSending = item.value(QStringLiteral("step_sending")).toInt(-1);
        // Say a writing exam has 3 steps, attempt 42, steps_done 2 and step_sending 2. The loop
        // starts at i = 2, the interrupted last step, and asks the server: 0 means the hand-in
        // arrived, so steps_done becomes 3 and the loop ends; 42 or no answer to go by sends the
        // step again. With steps_done 3 nothing is sent.
        for (int i = item.value(QStringLiteral("steps_done")).toInt(0); i < steps.size(); ++i) {
            if (i == wasSending && i == steps.size() - 1 && outboxHandInClosesAttempt(examType) && outboxIdOf(id) > 0) {
                // The hand-in was on its way when the last run ended: if the attempt is no longer
                // open, the server took it.
                const std::optional<qint64> open = co_await openAttempt(item);
                if (open && *open != outboxIdOf(id)) {
                    store(QJsonObject { { QStringLiteral("steps_done"), i + 1 } });
                    break;
                }
            }
            // step_sending goes in before the request and steps_done after it, so a replay can
            // tell a step never started from one whose answer was lost.
            store(QJsonObject { { QStringLiteral("step_sending"), i } });
            const QJsonObject step = steps[i].toObject();
            if (step.value(QStringLiteral("upload")).toBool()) {
                if (!m_uploader)
                    throw std::runtime_error("no uploader");
                ApiFields fields = fieldsOf(step.value(QStringLiteral("fields")).toObject(), id);
                co_await m_uploader(str(step, "endpoint"), str(step, "file"), str(step, "field"), fields);
            } else {
                QJsonObject body = step.value(QStringLiteral("body")).toObject();
                // Only keys already present are filled in; a body that names neither is posted as
                // it is.
                for (const QString &key : { QStringLiteral("payment_id"), QStringLiteral("submission_id") }) {
                    if (body.contains(key))
                        body.insert(key, id);
                }
                co_await ApiClient::instance().post(str(step, "endpoint"), body);
            }
            store(QJsonObject { { QStringLiteral("steps_done"), i + 1 } });
        }
    } else {
        // flush filters by isKnownKind first, so this is reached only by a direct call of send.
        throw std::logic_error("unknown outbox item kind");
    }
}

// The flag is set before the first suspension, so a second call made while a request waits returns
// at once. Items of the owner are taken oldest first.
QCoro::Task<int> Outbox::flush()
{
    if (m_flushing)
        co_return 0;
    m_flushing = true;
    // The destructor clears the flag on every way out, including an exception; a flag left set
    // would block all later flushes.
    struct Clear {
        bool &flag;
        ~Clear() { flag = false; }
    } clear { m_flushing };

    // Items from before owners and uids were recorded get a uid now and belong to whoever is
    // signed in at this first flush, as they did before.
    const QString owner = currentOwner();
    {
        QList<QJsonObject> items = load();
        bool changed = false;
        for (QJsonObject &item : items) {
            // Removal, progress and the set of tried items all go by uid, so an item must have
            // one, saved, before anything is sent.
            if (str(item, "uid").isEmpty()) {
                item.insert(QStringLiteral("uid"), QUuid::createUuid().toString(QUuid::WithoutBraces));
                changed = true;
            }
            if (!item.contains(QStringLiteral("owner"))) {
                item.insert(QStringLiteral("owner"), owner);
                changed = true;
            }
        }
        if (changed && !save(items)) {
            reportClientError(QStringLiteral("outbox: the queue could not be saved"));
            co_return 0;
        }
    }

    int sent = 0;
    // Uids already tried in this flush. Without it an item of unknown kind, which stays in the
    // queue, would be picked again forever.
    QSet<QString> passed;
    for (;;) {
        // The queue is read again for every item: features may add items while a send waits.
        std::optional<QJsonObject> next;
        for (const QJsonObject &item : load()) {
            if (str(item, "owner") == owner && !passed.contains(str(item, "uid"))) {
                next = item;
                break;
            }
        }
        if (!next)
            break;
        const QJsonObject item = *next;
        const QString uid = str(item, "uid");
        const QString kind = str(item, "kind");
        passed.insert(uid);

        if (!isKnownKind(kind)) {
            // Written by a newer version, perhaps: kept for it, reported once, never counted as sent.
            if (!item.value(QStringLiteral("reported")).toBool()) {
                // The mark is stored in the item itself, so the report is not repeated after a
                // restart either.
                reportClientError(QStringLiteral("outbox unknown kind: ") + kind);
                QJsonObject changes;
                changes.insert(QStringLiteral("reported"), true);
                updateStored(uid, changes);
            }
            continue;
        }

        SendOutcome outcome = SendOutcome::Sent;
        // Ends with this round of the loop, hence after the removal below: removeOwn refuses the
        // item until it has left the queue.
        struct SendingMark {
            QString &slot;
            ~SendingMark() { slot.clear(); }
        } sendingMark { m_sendingUid };
        m_sendingUid = uid;
        try {
            co_await sendItem(item);
        } catch (const OutboxWriteFailure &e) {
            outcome = SendOutcome::KeepAndStop;
            reportClientError(QStringLiteral("outbox: ") + QString::fromUtf8(e.what()));
        } catch (const ApiError &e) {
            // A refusal would come again on each try and hold up the items behind it, so the item
            // is dropped and reported.
            outcome = e.keepsQueuedItem() ? SendOutcome::KeepAndStop : SendOutcome::Drop;
            if (outcome == SendOutcome::Drop) {
                QString what = str(item, "endpoint");
                if (what.isEmpty())
                    what = str(item, "exam_type");
                reportClientError(
                    QStringLiteral("outbox ") + kind + QLatin1Char(' ') + what + QStringLiteral(": ") + e.message);
            }
        } catch (const ApiTimeout &) {
            // The server may or may not have taken the request; keeping the item risks a repeat
            // rather than a loss.
            outcome = SendOutcome::KeepAndStop;
        } catch (const std::exception &e) {
            outcome = SendOutcome::Drop;
            reportClientError(QStringLiteral("outbox ") + kind + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        }
        // Stopping here instead of trying the next item keeps the order of submissions.
        if (outcome == SendOutcome::KeepAndStop)
            break;
        if (outcome == SendOutcome::Sent)
            ++sent;
        // An item whose removal cannot be stored would be sent again by the next run; sending
        // more on top of a queue that cannot be written only adds to that.
        if (!removeStored(uid)) {
            reportClientError(QStringLiteral("outbox: the queue could not be saved"));
            break;
        }
        deleteQueuedFiles(item);
    }
    co_return sent;
}

// Ends in one of four ways: reply set when the server accepted, queued true when the item was
// stored, neither when it was not stored or queueWhenFailed is false, or an exception for a
// refusal. After a timeout the server may already have the body, and the queued copy then sends it
// again.
QCoro::Task<PostOrQueueResult> postOrQueue(
    QString endpoint, QJsonObject body, std::optional<QString> owner, bool queueWhenFailed)
{
    PostOrQueueResult result;
    // C++ allows no co_await inside a catch handler, so the handlers only set this flag and the
    // queueing follows after them.
    bool keep = false;
    try {
        const QJsonValue reply = co_await ApiClient::instance().post(endpoint, body);
        // A reply that is no object becomes an empty one, so that reply being set still means
        // accepted.
        result.reply = reply.isObject() ? reply.toObject() : QJsonObject();
        co_return result;
    } catch (const ApiError &e) {
        // A 401 is thrown even when the error would keep a queued item, so the caller learns of it
        // at once.
        if (!e.keepsQueuedItem() || e.status == 401)
            throw;
        keep = true;
    } catch (const ApiTimeout &) {
        keep = true;
    }
    if (keep && queueWhenFailed) {
        QJsonObject item{{QStringLiteral("kind"), QStringLiteral("post")}, {QStringLiteral("endpoint"), endpoint},
            {QStringLiteral("body"), body}};
        // addWithUid leaves an owner given here untouched, so the item stays with that account
        // even if another has signed in meanwhile.
        if (owner && !owner->isEmpty())
            item.insert(QStringLiteral("owner"), *owner);
        result.queued = co_await Outbox::instance().add(item);
    }
    co_return result;
}

