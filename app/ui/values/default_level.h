#pragma once

#include <QString>
#include <QStringList>

// The level a screen works on among the levels it has (the downloaded packs, in ascending order):
// the current level when it is there; else the highest one below it in list order; else the first;
// with no levels at all, the current level. Codes other than A1 … C1 rank as A1.
QString pickDefaultLevel(const QStringList &levels, const QString &current);
// The same with the current level of the learned language.
QString pickDefaultLevel(const QStringList &levels);
