#pragma once

#include "core/user_profile.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

class QWidget;

// The learned languages a duel can be played in (de, zh, en, tr, those with levels).
QList<LearnLang> offeredChallengeLanguages();
// Where the level choice of a challenge starts: the learner's level in their own language, else the
// language's first level (A1 without any).
QString initialChallengeLevel(LearnLang lang);

// Asks for the language (restricted to the friend's when given); none when dismissed or no
// language has questions (a toast says so).
QCoro::Task<std::optional<LearnLang>> pickChallengeLanguage(QWidget *context, std::optional<LearnLang> friendLanguage);
// Asks for the level of the chosen language; none when dismissed or the language has no levels.
QCoro::Task<std::optional<QString>> chooseChallengeLevel(QWidget *context, LearnLang lang);

// Challenges a friend: language, level, the server's new match, then that match's screen until it
// closes. An answer without a match shows the generic error and opens nothing. Every failure is
// reported here; the flow stops quietly once the context's screen has closed.
QCoro::Task<void> challengeFriend(QWidget *context, int friendId, std::optional<LearnLang> friendLanguage);
