/*
 * Reads a text in up to three languages from a JSON map and picks the one to show for a language
 * code, passing over slots that are missing or empty.
 */
#include "pet/pet_title.h"

#include <QJsonObject>

namespace {

std::optional<QString> titleSlot(const QJsonObject &map, const char *key)
{
    const QJsonValue v = map.value(QLatin1String(key));
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

bool titleFilled(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

} // namespace

std::optional<PetTitle> PetTitle::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject map = value.toObject();
    return PetTitle { titleSlot(map, "fa"), titleSlot(map, "en"), titleSlot(map, "de") };
}

QString PetTitle::pick(const QString &code) const
{
    const std::optional<QString> &first = code == QLatin1String("fa") ? fa : code == QLatin1String("de") ? de : en;
    // For "de" with an empty de slot the order is de, en, de, fa; the repeated slot changes
    // nothing.
    for (const std::optional<QString> *text : { &first, &en, &de, &fa })
        if (titleFilled(*text))
            return **text;
    return QString();
}
