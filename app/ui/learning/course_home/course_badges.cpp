/*
 * Builds the level pill and turns a homework skill into a label, first reducing it to a known name
 * that completes a text key.
 */
#include "ui/learning/course_home/course_badges.h"

#include "ui/kit/elements.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

StatPill *levelBadge(const QString &level, QWidget *parent)
{
    if (level.isEmpty() || level == QLatin1String("all"))
        return nullptr;
    auto *pill = new StatPill(level, appPalette().levelShade(level), {}, parent);
    pill->setObjectName(QStringLiteral("levelBadge"));
    return pill;
}

QString homeworkSkillName(const QString &skill)
{
    // Case and outer spaces do not matter: " Hören " becomes "hören" and returns "hoeren", the
    // spelling used in the keys.
    const QString s = skill.trimmed().toLower();
    if (s == QStringLiteral("hören") || s == QLatin1String("hoeren"))
        return QStringLiteral("hoeren");
    for (const char *known : {"general", "sprechen", "schreiben", "lesen"})
        if (s == QLatin1String(known))
            return s;
    return QString();
}

QString homeworkSkillText(const QString &skill)
{
    // Tested first because homeworkSkillName gives "" for blank and unknown skills alike, and only
    // unknown ones get the neutral label.
    if (skill.trimmed().isEmpty())
        return QString();
    const QString name = homeworkSkillName(skill);
    // The plain "Other" of the app's word kinds: says nothing wrong about a skill it cannot name.
    return name.isEmpty() ? textFor(QStringLiteral("wf_pos_other")) : textFor(QStringLiteral("course_skill_") + name);
}
