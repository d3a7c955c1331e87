/*
 * Derives the key and the file name of a word pack and converts its registry entry to and from
 * JSON; the reader accepts incomplete entries, so one with missing fields still yields a filled
 * WordPackInfo.
 */
#include "games/word_pack.h"

#include "api/api_client.h"
#include "ui/values/json_values.h"

#include <QJsonValue>
#include <cmath>

QString wordPackKey(const QString &level, const QString &ui, const std::optional<QString> &lang)
{
    QString code = lang ? *lang : ApiClient::instance().learnLang();
    // A language passed in but empty ends here too, without the API client being asked.
    if (code.isEmpty())
        code = QStringLiteral("de");
    return code + QLatin1Char('|') + level + QLatin1Char('|') + ui;
}

QString wordPackFileName(const QString &key)
{
    QString name = key;
    // The bar is not allowed in Windows file names; "de|A1|en" gives "wgpack_de_A1_en.json".
    name.replace(QLatin1Char('|'), QLatin1Char('_'));
    return QStringLiteral("wgpack_") + name + QStringLiteral(".json");
}

namespace {

qint64 packInfoInt(const QJsonValue &value)
{
    // A number stored as text, such as "12", counts as 0; so does one that asWhole() gives no
    // value for.
    return value.isDouble() ? asWhole(value, wholeInt64Range).value_or(0) : 0;
}

QString packInfoText(const QJsonValue &value)
{
    // A missing text becomes the word "null", not an empty string, and toJson() writes it back as
    // that word.
    if (value.isUndefined() || value.isNull())
        return QStringLiteral("null");
    return asText(value);
}

} // namespace

WordPackInfo WordPackInfo::fromJson(const QJsonObject &json)
{
    WordPackInfo info;
    info.lang = packInfoText(json.value(QStringLiteral("lang")));
    info.level = packInfoText(json.value(QStringLiteral("level")));
    info.ui = packInfoText(json.value(QStringLiteral("ui")));
    info.version = packInfoText(json.value(QStringLiteral("version")));
    info.words = packInfoInt(json.value(QStringLiteral("words")));
    info.bytes = packInfoInt(json.value(QStringLiteral("bytes")));
    info.savedAt = packInfoInt(json.value(QStringLiteral("savedAt")));
    return info;
}

QJsonObject WordPackInfo::toJson() const
{
    return QJsonObject {
        {QStringLiteral("lang"), lang},
        {QStringLiteral("level"), level},
        {QStringLiteral("ui"), ui},
        {QStringLiteral("version"), version},
        {QStringLiteral("words"), words},
        {QStringLiteral("bytes"), bytes},
        {QStringLiteral("savedAt"), savedAt},
    };
}
