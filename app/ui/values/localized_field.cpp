#include "ui/values/localized_field.h"

#include <QJsonValue>
#include <QStringList>

QString localizedField(const QJsonObject &map, const QString &uiLang, const QString &base)
{
    const QStringList order = uiLang == QLatin1String("de") ? QStringList { "de", "en", "fa" }
        : uiLang == QLatin1String("fa")                     ? QStringList { "fa", "de", "en" }
                                                            : QStringList { "en", "de", "fa" };
    for (const QString &code : order) {
        const QJsonValue v = map.value(base + QLatin1Char('_') + code);
        if (v.isString() && !v.toString().trimmed().isEmpty())
            return v.toString();
    }
    return QString();
}
