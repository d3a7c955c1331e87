#pragma once

#include "pet/pet_state.h"

#include <QJsonObject>
#include <QString>

// The device's own rule for a pet action, a simplified mirror of the server's: what an offline
// action does to the pet until the next server answer replaces it. A pure function: the input
// record is not changed, and nothing is stored or published.
//
// Actions and their arguments: feed {food}, wash, sleep {action: "wake" | "sleep"}, gift,
// note {event: "poke" | "play" | "walk" | "talk"}, customize {name, skin, theme, hat, face,
// neck, species}, learn {correct}. Any other action only recomputes the mood and the dirt.
// Needs, mood_pct and the counters are read leniently (a need given as "50" counts as 50, an
// unreadable or missing one as 60), so no record makes it throw.
PetState applyPetEvent(const PetState &state, const QString &action, const QJsonObject &args);

// The reducer's constants in one place.
namespace petrules {
inline constexpr double feedCap = 88; // feeding only below it
inline constexpr double washCap = 88; // washing at or below it
inline constexpr double foodRight = 30;
inline constexpr double foodOther = 10;
inline constexpr double cleanGain = 50;
inline constexpr double funGain = 8;
inline constexpr double learnRight = 4;
inline constexpr double learnWrong = 1.5;
inline constexpr double moodFeedRight = 2;
inline constexpr double moodFeedOther = 0.5;
inline constexpr double moodWash = 1;
inline constexpr double moodGift = 4;
inline constexpr double moodPoke = 0.2;
inline constexpr double moodNote = 0.5;
inline constexpr double moodRightAnswer = 1;
inline constexpr double dirtBelow = 40;
inline constexpr double cryBelow = 8;
inline constexpr double happyFrom = 65;
inline constexpr double okFrom = 40;
inline constexpr double sadFrom = 20;
inline constexpr double missingNeed = 60;
inline constexpr double missingMood = 50;
} // namespace petrules
