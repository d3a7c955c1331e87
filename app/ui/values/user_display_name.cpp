/*
 * Reads account fields out of a user record, mostly by JSON key with a fallback for a missing
 * value.
 */
#include "ui/values/user_display_name.h"

#include "ui/kit/levels.h"
#include "ui/values/json_values.h"

#include <QRegularExpression>
#include <cmath>

QString userDisplayName(const UserProfile &user)
{
    const QJsonValue name = user.map().value(QLatin1String("name"));
    if (name.isUndefined() || name.isNull())
        return QString();
    // A name that is not a string is still passed on for conversion to text, unlike the e-mail,
    // which must be a string.
    return asText(name);
}

QString userFirstName(const std::optional<UserProfile> &user)
{
    if (!user)
        return QString();
    // Trimming comes first, since a leading space would put the cut at 0 and give an empty name. "
    // Anna Maria " gives "Anna".
    const QString trimmed = userDisplayName(*user).trimmed();
    static const QRegularExpression space(QStringLiteral("\\s"));
    const qsizetype cut = trimmed.indexOf(space);
    return cut < 0 ? trimmed : trimmed.left(cut);
}

QString userEmail(const UserProfile &user)
{
    const QJsonValue email = user.map().value(QLatin1String("email"));
    return email.isString() ? email.toString() : QString();
}

std::optional<QString> userPhotoThumbUrl(const UserProfile &user)
{
    const QJsonValue url = user.map().value(QLatin1String("photo_thumb_url"));
    if (!url.isString() || url.toString().isEmpty())
        return std::nullopt;
    return url.toString();
}

int userDailyGoalXp(const UserProfile &user)
{
    const QJsonValue goal = user.map().value(QLatin1String("daily_goal_xp"));
    // The type must be a number: a goal stored as the text "30" gives 20. The fallback below
    // covers a number for which asWhole has no result.
    if (!goal.isDouble())
        return 20;
    return int(asWhole(goal, wholeIntRange).value_or(20));
}

QString userLevelLabel(const UserProfile &user)
{
    const LearnLang lang = user.learnLang();
    return hskLevelName(user.levelFor(lang), lang);
}

bool hasPassword(const UserProfile &user)
{
    const QJsonValue value = user.map().value(QLatin1String("has_password"));
    // Missing, null and non-boolean values all count as having a password.
    return !(value.isBool() && !value.toBool());
}
