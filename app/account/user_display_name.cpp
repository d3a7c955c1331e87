/*
 * Reads a user's name as text and derives the first name from that result, so a missing name gives
 * an empty string in both.
 */
#include "account/user_display_name.h"

#include "ui/values/json_values.h"

#include <QRegularExpression>

QString userDisplayName(const UserProfile &user)
{
    const QJsonValue name = user.map().value(QLatin1String("name"));
    if (name.isUndefined() || name.isNull())
        return QString();
    return asText(name);
}

QString userFirstName(const std::optional<UserProfile> &user)
{
    if (!user)
        return QString();
    const QString trimmed = userDisplayName(*user).trimmed();
    static const QRegularExpression space(QStringLiteral("\\s"));
    // Without white space this is -1 and the whole name stays; "Ana Maria" gives 3, so "Ana".
    const qsizetype cut = trimmed.indexOf(space);
    return cut < 0 ? trimmed : trimmed.left(cut);
}
