#include "api/outbox.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "core/app_state.h"
#include "core/client_error.h"
#include "core/pref_store.h"
#include "db/sql_values.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QUuid>
#include <memory>
#include <stdexcept>

namespace {

const QString kPrefKey = QStringLiteral("qv_outbox_v1");

std::unique_ptr<Outbox> &outboxHolder()
{
    static std::unique_ptr<Outbox> h;
    return h;
}

QString str(const QJsonObject &o, const char *key) { return o.value(QLatin1String(key)).toString(); }

// A JSON value as the text a form field carries: numbers in decimal, whole numbers without a point.
QString fieldText(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble()) {
        const double d = v.toDouble();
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

ApiFields fieldsOf(const QJsonObject &fields, const std::optional<QJsonValue> &attemptId = std::nullopt)
{
    ApiFields out;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const bool placeholder = it.key() == QLatin1String("payment_id") || it.key() == QLatin1String("submission_id");
        const QJsonValue v = placeholder && attemptId ? *attemptId : it.value();
        out.append({it.key(), fieldText(v)});
    }
    return out;
}

// What a failed send means for the item.
enum class SendOutcome { Sent, KeepAndStop, Drop };

} // namespace

Outbox &Outbox::instance()
{
    auto &h = outboxHolder();
    if (!h)
        h.reset(new Outbox);
    return *h;
}

void Outbox::resetInstance() { outboxHolder().reset(); }

Outbox::Outbox() : m_uploader(uploadOutboxFile) {}

QString Outbox::currentOwner() const
{
    if (m_ownerSource)
        return m_ownerSource();
    const auto &user = AppState::instance().user();
    if (ApiClient::instance().hasToken() && user)
        return QStringLiteral("u:%1").arg(user->id());
    return QStringLiteral("g:") + ApiClient::instance().guestId();
}

bool Outbox::isKnownKind(const QString &kind)
{
    return kind == QLatin1String("post") || kind == QLatin1String("upload") || kind == QLatin1String("exam");
}

QList<QJsonObject> Outbox::load()
{
    QList<QJsonObject> out;
    const auto text = PrefStore::instance().getString(kPrefKey);
    if (text) {
        const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8());
        for (const QJsonValue &v : doc.array()) {
            if (!v.isObject()) {
                out.clear();
                break;
            }
            out.append(v.toObject());
        }
    }
    const int n = int(out.size());
    if (n != m_count) {
        m_count = n;
        Q_EMIT countChanged(n);
    }
    return out;
}

void Outbox::save(const QList<QJsonObject> &items)
{
    QJsonArray list;
    for (const QJsonObject &item : items)
        list.append(item);
    PrefStore::instance().setString(kPrefKey, QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)));
    const int n = int(items.size());
    if (n != m_count) {
        m_count = n;
        Q_EMIT countChanged(n);
    }
}

QCoro::Task<void> Outbox::add(QJsonObject item)
{
    item.insert(QStringLiteral("at"), nowIsoText());
    item.insert(QStringLiteral("owner"), currentOwner());
    item.insert(QStringLiteral("uid"), QUuid::createUuid().toString(QUuid::WithoutBraces));
    QList<QJsonObject> items = load();
    items.append(item);
    save(items);
    co_return;
}

void Outbox::updateStored(const QString &uid, const QJsonObject &changes)
{
    QList<QJsonObject> items = load();
    for (QJsonObject &item : items) {
        if (str(item, "uid") != uid)
            continue;
        for (auto it = changes.begin(); it != changes.end(); ++it)
            item.insert(it.key(), it.value());
        save(items);
        return;
    }
}

void Outbox::removeStored(const QString &uid)
{
    QList<QJsonObject> items = load();
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (str(items[i], "uid") == uid) {
            items.removeAt(i);
            save(items);
            return;
        }
    }
}

QCoro::Task<void> Outbox::send(QJsonObject item)
{
    co_await sendItem(std::move(item));
}

QCoro::Task<void> Outbox::sendItem(QJsonObject item)
{
    const QString kind = str(item, "kind");
    const QString uid = str(item, "uid");
    if (kind == QLatin1String("post")) {
        co_await ApiClient::instance().post(str(item, "endpoint"), item.value(QStringLiteral("body")).toObject());
    } else if (kind == QLatin1String("upload")) {
        if (!m_uploader)
            throw std::runtime_error("no uploader");
        ApiFields fields = fieldsOf(item.value(QStringLiteral("fields")).toObject());
        co_await m_uploader(str(item, "endpoint"), str(item, "file"), str(item, "field"), fields);
    } else if (kind == QLatin1String("exam")) {
        // The attempt is opened once: its id is stored with the item as soon as the server gave
        // it, and the steps already sent are counted, so a replay neither opens a second attempt
        // nor sends a step twice.
        QJsonValue id = item.value(QStringLiteral("attempt_id"));
        if (!item.contains(QStringLiteral("attempt_id"))) {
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
            if (id.isUndefined())
                id = QJsonValue::Null;
            QJsonObject changes;
            changes.insert(QStringLiteral("attempt_id"), id);
            changes.insert(QStringLiteral("steps_done"), 0);
            if (!uid.isEmpty())
                updateStored(uid, changes);
        }
        const QJsonArray steps = item.value(QStringLiteral("steps")).toArray();
        for (int i = item.value(QStringLiteral("steps_done")).toInt(0); i < steps.size(); ++i) {
            const QJsonObject step = steps[i].toObject();
            if (step.value(QStringLiteral("upload")).toBool()) {
                if (!m_uploader)
                    throw std::runtime_error("no uploader");
                ApiFields fields = fieldsOf(step.value(QStringLiteral("fields")).toObject(), id);
                co_await m_uploader(str(step, "endpoint"), str(step, "file"), str(step, "field"), fields);
            } else {
                QJsonObject body = step.value(QStringLiteral("body")).toObject();
                for (const QString key : {QStringLiteral("payment_id"), QStringLiteral("submission_id")}) {
                    if (body.contains(key))
                        body.insert(key, id);
                }
                co_await ApiClient::instance().post(str(step, "endpoint"), body);
            }
            if (!uid.isEmpty()) {
                QJsonObject changes;
                changes.insert(QStringLiteral("steps_done"), i + 1);
                updateStored(uid, changes);
            }
        }
    } else {
        throw std::logic_error("unknown outbox item kind");
    }
}

QCoro::Task<int> Outbox::flush()
{
    if (m_flushing)
        co_return 0;
    m_flushing = true;
    struct Clear {
        bool &flag;
        ~Clear() { flag = false; }
    } clear{m_flushing};

    // Items from before owners and uids were recorded get a uid now and belong to whoever is
    // signed in at this first flush, as they did before.
    const QString owner = currentOwner();
    {
        QList<QJsonObject> items = load();
        bool changed = false;
        for (QJsonObject &item : items) {
            if (str(item, "uid").isEmpty()) {
                item.insert(QStringLiteral("uid"), QUuid::createUuid().toString(QUuid::WithoutBraces));
                changed = true;
            }
            if (!item.contains(QStringLiteral("owner"))) {
                item.insert(QStringLiteral("owner"), owner);
                changed = true;
            }
        }
        if (changed)
            save(items);
    }

    int sent = 0;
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
                reportClientError(QStringLiteral("outbox unknown kind: ") + kind);
                QJsonObject changes;
                changes.insert(QStringLiteral("reported"), true);
                updateStored(uid, changes);
            }
            continue;
        }

        SendOutcome outcome = SendOutcome::Sent;
        try {
            co_await sendItem(item);
        } catch (const ApiError &e) {
            outcome = e.keepsQueuedItem() ? SendOutcome::KeepAndStop : SendOutcome::Drop;
            if (outcome == SendOutcome::Drop) {
                QString what = str(item, "endpoint");
                if (what.isEmpty())
                    what = str(item, "exam_type");
                reportClientError(QStringLiteral("outbox ") + kind + QLatin1Char(' ') + what + QStringLiteral(": ")
                                  + e.message);
            }
        } catch (const ApiTimeout &) {
            outcome = SendOutcome::KeepAndStop;
        } catch (const std::exception &e) {
            outcome = SendOutcome::Drop;
            reportClientError(QStringLiteral("outbox ") + kind + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        }
        if (outcome == SendOutcome::KeepAndStop)
            break;
        if (outcome == SendOutcome::Sent)
            ++sent;
        removeStored(uid);
    }
    co_return sent;
}
