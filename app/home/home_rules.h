#pragma once

#include "core/ui_language_state.h"
#include "core/user_profile.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <optional>

// The pure rules of the home tab and its daily pages: no widgets, no I/O.

// The number of the local calendar day of t (in t's own zone): the start of that day in
// milliseconds since the epoch, divided by a day and truncated. It moves at local midnight, also
// on a day whose midnight the zone skips (the day then starts at its first valid time).
qint64 localDayIndex(const QDateTime &t);

// The evening page's own line: the streak line when the streak is at least 2 and the day index
// is divisible by 3, else row (day mod 12) of the evening table, in the UI language.
QString nightPillMessage(Lang lang, qint64 dayIndex, qint64 streak);
// Row (day mod 9) of the morning table in the UI language.
QString morningMessage(Lang lang, qint64 dayIndex);
// The morning page's title in the UI language.
QString morningTitle(Lang lang);

// The colour of a daily result's correct count by correct / total (0 when total is 0).
QColor dailyScoreColour(int correct, int total);

// Days missed since the last active day: calendar days from that local date to today's, minus
// one. 0 for no streak, no date or one that does not parse; -1 when last active today.
int streakMissedDays(qint64 streak, const std::optional<QString> &lastActive, const QDateTime &now);

// Whether a signed-in learner gets the first-steps card: a student who has taken the placement
// (or is not offered one) and has never been active.
bool firstStepsDue(const std::optional<QString> &lastActive, bool placementDone, const QString &role);

// What the stats card shows of a user for a learned language.
struct HomeStatsFigures {
    qint64 points = 0;
    qint64 rating = 0;
    qint64 streak = 0;
    QString level;
    std::optional<QString> nextLevel;
    double progress = 0;
};
HomeStatsFigures homeStatsFigures(const UserProfile &user, LearnLang lang);

// A text key with the learned-language suffix: the plain key for German, key_<code> otherwise.
QString learnLangKey(const QString &key, LearnLang lang);
