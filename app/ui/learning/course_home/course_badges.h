#pragma once

#include <QString>

class QWidget;
class StatPill;

// The level mark of the course and teacher screens: a pill with the level text itself in the
// palette's level shade (A1 … C1 by exact match, anything else muted). None for an empty level
// or "all" (a course open to every level). Not the warm LevelBadge of the learning path.
StatPill *levelBadge(const QString &level, QWidget *parent = nullptr);

// A homework skill as the server names it ("sprechen", "schreiben", "lesen", "hoeren" or "hören",
// "general") in its spelling of the text keys ("hoeren"); a skill the app does not know gives "".
QString homeworkSkillName(const QString &skill);
// The text of a skill for its pill: the known skills' own texts, any other a neutral "other" label,
// never the raw value; "" for an empty skill.
QString homeworkSkillText(const QString &skill);
