#pragma once

#include "core/user_profile.h"

#include <QString>
#include <optional>

// The name a user record shows: its `name` as text, or "" when the record has none.
QString userDisplayName(const UserProfile &user);

// The learner's first name for greeting and personalising: the display name trimmed and cut
// before its first run of white space; "" for a guest or a user without a name.
QString userFirstName(const std::optional<UserProfile> &user);
