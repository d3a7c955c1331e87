#pragma once

// The inputs of a pet avatar: what a screen tells the avatar about the pet it shows. A value;
// a screen that wants a change hands a new record to PetAvatar::setLook (the avatar compares it
// with the old one: a raised reaction or walk counter plays once more, a higher stage hatches).

#include <QString>
#include <functional>
#include <optional>

// A clip trigger: the avatar plays the clip whenever the counter differs from the last it saw.
struct PetReaction {
    int counter = 0;
    QString clip;
    bool operator==(const PetReaction &other) const = default;
};

// A walk trigger: raise the counter to send the pet to x (percent of the avatar size from the
// centre, positive to the right).
struct PetWalkTrigger {
    int counter = 0;
    double x = 0;
    bool operator==(const PetWalkTrigger &other) const = default;
};

struct PetAvatarLook {
    double size = 120;
    int stage = 4; // clamped to 1..6 wherever it is used
    QString mood = QStringLiteral("happy"); // happy, ok, sad, cry
    bool asleep = false;
    std::optional<QString> hat;
    std::optional<QString> face;
    std::optional<QString> neck;
    std::function<void()> onTap; // after an accepted poke or a hug
    bool locked = false;         // shown locked (guests on the pet home)
    std::optional<PetReaction> reaction;
    QString timeOfDay = QStringLiteral("day"); // dawn, day, sunset, night
    QString weather = QStringLiteral("clear");
    // The pet's current want code (happy when it wants nothing); a lesson's or a spotlight's
    // expression goes here too.
    QString want = QStringLiteral("happy");
    QString language = QStringLiteral("de"); // talk language, for the flag
    bool wander = false;
    double wanderRange = 0; // how far from the centre it may stroll, percent of the size
    double tiredness = 0;   // 0..1
    double paleness = 0;    // 0..1
    bool cranky = false;
    double moodPercent = 50; // 0..100
    QString style;           // play-style trait: player, learner, caretaker, new, ...
    bool teased = false;
    double bond = 30; // 0..100
    double dirt = 0;  // 0..1
    std::function<void()> onPoked; // when the pet gets dizzy from pokes
    std::optional<PetWalkTrigger> walkTo;
    std::optional<QString> species;
    std::optional<QString> skin;
    bool still = false;
    bool silent = false;
    bool noTouch = false;
    std::optional<QString> name; // the accessibility label
    int frameCap = 0;            // frames per second, 0 for every frame
    bool pauseOffscreen = false; // stop animating while scrolled out of the screen
};
