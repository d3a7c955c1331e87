#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// The two clocks of a live Duo game (deadline_in counts down, elapsed counts up), as pure rules.

// A clock field in whole seconds: none when absent or null; a time below none is none left, and
// the top is what a JSON number holds exactly, so a second's step never overflows.
std::optional<qint64> duoClockSeconds(const QJsonObject &state, const QString &key);
// One second on: the countdown toward 0 and never below it, the running time up.
void duoClockTick(std::optional<qint64> &countdown, std::optional<qint64> &runningTime);
