#include "exams/exam_submission.h"

#include "state/outbox.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/json_values.h"

void ExamAnswers::set(const QString &key, const QJsonValue &value)
{
    if (!m_values.contains(key))
        m_order.append(key);
    m_values.insert(key, value);
}

std::optional<QJsonValue> ExamAnswers::value(const QString &key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<qint64> initialAttemptId(const QJsonObject &detail, bool review, bool fromCache, const QString &field)
{
    if (review || fromCache)
        return std::nullopt;
    const QJsonValue v = detail.value(field);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    return asInt(v);
}

QString examOfflineNotice()
{
    return pickByUiLanguage({
        QStringLiteral("بدون اینترنت ثبت شد. به محض اتصال به اینترنت خودکار ارسال و تصحیح می‌شود "
                       "و "
                       "نتیجه "
                       "در "
                       "تاریخچه‌ی آزمون‌ها می‌آید."),
        QStringLiteral("Saved without internet. It is sent and graded automatically as soon as you are online; the "
                       "result appears in your exam history."),
        QStringLiteral("Ohne Internet gespeichert. Sobald du online bist, wird es automatisch gesendet und bewertet; "
                       "das Ergebnis erscheint im Prüfungsverlauf."),
    });
}

// ---------------------------------------------------------------- reading

QString lesenItemKey(const QString &taskType, const QJsonObject &resultItem)
{
    if (taskType == QLatin1String("matching"))
        return asText(resultItem.value(QStringLiteral("label")));
    return QString::number(asInt(resultItem.value(QStringLiteral("index"))));
}

QHash<qint64, ExamTaskResults> parseLesenResults(const QJsonValue &value)
{
    QHash<qint64, ExamTaskResults> out;
    for (const QJsonObject &entry : asMapItems(value)) {
        const qint64 taskId = asInt(entry.value(QStringLiteral("task_id")));
        const QString type = asText(entry.value(QStringLiteral("type")));
        ExamTaskResults items;
        for (const QJsonObject &item : asMapItems(entry.value(QStringLiteral("items"))))
            items.insert(lesenItemKey(type, item), item);
        out.insert(taskId, items);
    }
    return out;
}

QJsonArray lesenTaskEntries(const QList<QJsonObject> &tasks, const QHash<qint64, ExamAnswers> &answers)
{
    QJsonArray out;
    for (const QJsonObject &task : tasks) {
        const qint64 taskId = asInt(task.value(QStringLiteral("id")));
        const QString type = asText(task.value(QStringLiteral("task_type")));
        QJsonArray list;
        const ExamAnswers given = answers.value(taskId);
        for (const QString &key : given.keys()) {
            const QJsonValue chosen = *given.value(key);
            if (type == QLatin1String("matching"))
                list.append(QJsonObject { { QStringLiteral("label"), key }, { QStringLiteral("chosen_key"), chosen } });
            else if (type == QLatin1String("yesno"))
                list.append(QJsonObject {
                    { QStringLiteral("index"), key.toLongLong() }, { QStringLiteral("chosen"), chosen } });
            else
                list.append(QJsonObject {
                    { QStringLiteral("index"), key.toLongLong() }, { QStringLiteral("chosen_index"), chosen } });
        }
        out.append(QJsonObject { { QStringLiteral("task_id"), taskId }, { QStringLiteral("type"), type },
            { QStringLiteral("answers"), list } });
    }
    return out;
}

// ---------------------------------------------------------------- listening

bool listeningIsPhotoTask(const QJsonObject &task)
{
    const QJsonValue photo = task.value(QStringLiteral("photo_matching"));
    return !photo.isUndefined() && !photo.isNull();
}

QString listeningSubmitAction(const QJsonObject &task)
{
    return listeningIsPhotoTask(task) ? QStringLiteral("listening_submit_matching")
                                      : QStringLiteral("listening_submit");
}

QJsonObject listeningSubmitBody(const QJsonObject &task, const ExamAnswers &answers)
{
    QJsonArray list;
    if (listeningIsPhotoTask(task)) {
        const QJsonObject photo = asJsonMapOrEmpty(task.value(QStringLiteral("photo_matching")));
        for (const QJsonObject &text : asMapItems(photo.value(QStringLiteral("texts")))) {
            const qint64 number = asInt(text.value(QStringLiteral("number")));
            const auto chosen = answers.value(QString::number(number));
            list.append(QJsonObject { { QStringLiteral("number"), number },
                { QStringLiteral("chosen_key"), chosen ? *chosen : QJsonValue() } });
        }
    } else {
        for (const QJsonObject &question : asMapItems(task.value(QStringLiteral("questions")))) {
            const qint64 id = asInt(question.value(QStringLiteral("id")));
            const auto chosen = answers.value(QString::number(id));
            list.append(QJsonObject {
                { QStringLiteral("question_id"), id }, { QStringLiteral("chosen"), chosen ? *chosen : QJsonValue() } });
        }
    }
    return QJsonObject { { QStringLiteral("listening_id"), asInt(task.value(QStringLiteral("listening_id"))) },
        { QStringLiteral("answers"), list } };
}

ExamTaskResults parseListeningDetails(const QJsonValue &value, bool photo)
{
    const QJsonValue list = value.isObject() ? value.toObject().value(QStringLiteral("items")) : value;
    const QString key = photo ? QStringLiteral("number") : QStringLiteral("question_id");
    ExamTaskResults out;
    for (const QJsonObject &item : asMapItems(list))
        out.insert(QString::number(asInt(item.value(key))), item);
    return out;
}

// ---------------------------------------------------------------- the Outbox

QJsonObject examPostStep(const QString &endpoint, const QJsonObject &body)
{
    return QJsonObject { { QStringLiteral("endpoint"), endpoint }, { QStringLiteral("body"), body } };
}

QJsonObject examOutboxItem(qint64 examId, const QString &examType, const QJsonArray &steps,
    const std::optional<QJsonObject> &payBody, const std::optional<QString> &payEndpoint,
    std::optional<qint64> attemptId, const std::optional<QString> &owner, const std::optional<QString> &attemptKey)
{
    QJsonObject item;
    item.insert(QStringLiteral("kind"), QStringLiteral("exam"));
    item.insert(QStringLiteral("exam_type"), examType);
    item.insert(QStringLiteral("exam_id"), examId);
    item.insert(QStringLiteral("steps"), steps);
    if (payEndpoint)
        item.insert(QStringLiteral("pay_endpoint"), *payEndpoint);
    if (payBody)
        item.insert(QStringLiteral("pay_body"), *payBody);
    if (attemptId && *attemptId > 0)
        item.insert(QStringLiteral("attempt_id"), *attemptId);
    if (owner && !owner->isEmpty())
        item.insert(QStringLiteral("owner"), *owner);
    if (attemptKey && !attemptKey->isEmpty() && !(attemptId && *attemptId > 0))
        item.insert(QStringLiteral("attempt_key"), *attemptKey);
    return item;
}

QCoro::Task<bool> submitExamLater(Outbox &outbox, qint64 examId, QString examType, QJsonArray steps,
    std::optional<QJsonObject> payBody, std::optional<QString> payEndpoint, std::optional<qint64> attemptId,
    std::optional<QString> owner, std::optional<QString> attemptKey)
{
    co_return co_await outbox.add(
        examOutboxItem(examId, examType, steps, payBody, payEndpoint, attemptId, owner, attemptKey));
}
