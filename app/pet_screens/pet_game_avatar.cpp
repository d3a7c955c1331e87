/*
 * Builds the avatar record for the pet games: the pet's own looks come from PetLook, and the
 * remaining values set here are fixed, so its needs do not show during a game.
 */
#include "pet_screens/pet_game_avatar.h"

#include "ui/learning/pet_drawing/pet_avatar.h"

PetAvatarLook petGameAvatarLook(const PetLook &look, const PetReaction &reaction, double size, const QString &mood)
{
    PetAvatarLook l;
    l.size = size;
    l.stage = look.stage;
    // An empty species, like an empty language further down, keeps the default that PetAvatarLook
    // starts with instead of overwriting it with an empty string.
    if (!look.species.isEmpty())
        l.species = look.species;
    l.skin = look.skin;
    l.hat = look.hat;
    l.face = look.face;
    l.neck = look.neck;
    if (!look.talkLang.isEmpty())
        l.language = look.talkLang;
    l.mood = mood;
    l.reaction = reaction;
    l.timeOfDay = QStringLiteral("day");
    l.weather = QStringLiteral("clear");
    l.want = QStringLiteral("happy");
    l.wander = false;
    l.wanderRange = 0;
    l.tiredness = 0;
    l.paleness = 0;
    l.cranky = false;
    l.moodPercent = 50;
    l.style.clear();
    l.teased = false;
    l.bond = 30;
    l.dirt = 0;
    l.still = false;
    l.silent = false;
    l.noTouch = true;
    l.frameCap = 0;
    l.pauseOffscreen = false;
    return l;
}

PetAvatar *petGameAvatar(const PetLook &look, const PetReaction &reaction, double size, const QString &mood, QWidget *parent)
{
    return new PetAvatar(petGameAvatarLook(look, reaction, size, mood), parent);
}
