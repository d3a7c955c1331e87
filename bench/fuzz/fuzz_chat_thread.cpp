// libFuzzer target: two chat threads (a JSON list of two lists of messages) through their
// signature. Two threads read alike exactly when their messages' ids and edit times do.
#include "fuzz_input.h"
#include "social/chat_signature.h"
#include "ui/values/json_values.h"

#include <QJsonArray>

namespace {

QList<QJsonObject> thread(const QJsonValue &list)
{
    QList<QJsonObject> out;
    for (const QJsonValue &m : list.toArray())
        out << m.toObject();
    return out;
}

// What a thread's signature stands for: per message its id and edit time, as texts or none.
QList<std::pair<std::optional<QString>, std::optional<QString>>> fields(const QList<QJsonObject> &messages)
{
    const auto text = [](const QJsonValue &v) -> std::optional<QString> {
        if (v.isNull() || v.isUndefined())
            return std::nullopt;
        return asText(v);
    };
    QList<std::pair<std::optional<QString>, std::optional<QString>>> out;
    for (const QJsonObject &m : messages)
        out.append({text(m.value(QStringLiteral("id"))), text(m.value(QStringLiteral("edited_at")))});
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonDocument doc = QJsonDocument::fromJson(fuzz::bytesOf(data, size));
    if (!doc.isArray() || doc.array().size() != 2)
        return 0;
    const QList<QJsonObject> a = thread(doc.array().at(0));
    const QList<QJsonObject> b = thread(doc.array().at(1));
    if ((messagesSignature(a) == messagesSignature(b)) != (fields(a) == fields(b)))
        fuzz::fail("chat", "the signature tells two threads apart wrongly");
    return 0;
}
