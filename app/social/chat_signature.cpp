#include "social/chat_signature.h"

#include "ui/values/json_values.h"

#include <QStringList>

QString messagesSignature(const QList<QJsonObject> &messages)
{
    // Each field is "null" or its length, ":" and its text, so no text (with ":" or "," in it)
    // can make two different threads read alike.
    const auto field = [](const QJsonValue &v) {
        if (v.isNull() || v.isUndefined())
            return QStringLiteral("null");
        const QString text = asText(v);
        return QString::number(text.size()) + QLatin1Char(':') + text;
    };
    QStringList parts;
    parts.reserve(messages.size());
    for (const QJsonObject &m : messages)
        parts << field(m.value(QLatin1String("id"))) + field(m.value(QLatin1String("edited_at")));
    return parts.join(QLatin1Char(','));
}
