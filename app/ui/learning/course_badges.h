#pragma once

#include <QString>

class QWidget;
class StatPill;

// The level mark of the course and teacher screens: a pill with the level text itself in the
// palette's level shade (A1 … C1 by exact match, anything else muted). None for an empty level
// or "all" (a course open to every level). Not the warm LevelBadge of the learning path.
StatPill *levelBadge(const QString &level, QWidget *parent = nullptr);
