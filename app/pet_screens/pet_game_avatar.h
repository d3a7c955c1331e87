#pragma once

#include "pet/pet_pages.h"
#include "ui/learning/pet_drawing/pet_avatar_look.h"

#include <QString>

class PetAvatar;
class QWidget;

// The pet as the pet games show it: the look's stage, species, skin, clothes and language, the
// given mood and reaction, by day in clear weather, rested, clean and content, standing still
// (no wander, no walk), taking no touches and never silent. The games raise the reaction's
// counter and hand the avatar a new record (PetAvatar::setLook) to play a clip.
PetAvatarLook petGameAvatarLook(
    const PetLook &look, const PetReaction &reaction, double size, const QString &mood = QStringLiteral("happy"));
PetAvatar *petGameAvatar(const PetLook &look, const PetReaction &reaction, double size,
    const QString &mood = QStringLiteral("happy"), QWidget *parent = nullptr);
