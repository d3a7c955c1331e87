/*
 * Picks the text of a JSON record that suits the interface language: localizedField falls back
 * through the other languages, examPromptTranslation does not.
 */
#include "ui/values/localized_field.h"

#include "core/ui_language_state.h"
#include "ui/values/json_values.h"

#include <QJsonValue>
#include <QStringList>

QString localizedField(const QJsonObject &map, const QString &uiLang, const QString &base)
{
    const QStringList order = uiLang == QLatin1String("de") ? QStringList { "de", "en", "fa" }
        : uiLang == QLatin1String("fa")                     ? QStringList { "fa", "de", "en" }
                                                            : QStringList { "en", "de", "fa" };
    for (const QString &code : order) {
        const QJsonValue v = map.value(base + QLatin1Char('_') + code);
        // A number, null or blank text counts as missing and the next language is tried: for "fa"
        // with a blank title_fa, title_de is returned.
        if (v.isString() && !v.toString().trimmed().isEmpty())
            return v.toString();
    }
    return QString();
}

std::optional<QString> examPromptTranslation(const QJsonObject &question)
{
    QString key;
    switch (uiLang()) {
    case Lang::fa:
        key = QStringLiteral("prompt_fa");
        break;
    case Lang::en:
        key = QStringLiteral("prompt_en");
        break;
    case Lang::de:
        return std::nullopt;
    }
    // Read through asText, so a number is accepted here, and the result is trimmed, unlike that of
    // localizedField.
    const QString text = asText(question.value(key)).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}
