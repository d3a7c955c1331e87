#pragma once

#include "core/user_profile.h"

#include <QString>
#include <optional>

// The name a user record shows: its `name` as text, or "" when the record has none.
QString userDisplayName(const UserProfile &user);

// The learner's first name for greeting and personalising: the display name trimmed and cut
// before its first run of white space; "" for a guest or a user without a name.
QString userFirstName(const std::optional<UserProfile> &user);

// The other fields of the user record that the account screens read; each gives its default when
// the key is missing.
QString userEmail(const UserProfile &user);
// photo_thumb_url, or none when missing, null or empty.
std::optional<QString> userPhotoThumbUrl(const UserProfile &user);
// daily_goal_xp truncated to an integer; 20 when missing or not a number.
int userDailyGoalXp(const UserProfile &user);
// The level of the user's learned language, as its HSK name for learners of Chinese.
QString userLevelLabel(const UserProfile &user);
// An account has a password of its own unless has_password is exactly false.
bool hasPassword(const UserProfile &user);
