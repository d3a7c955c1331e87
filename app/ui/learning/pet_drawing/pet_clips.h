#pragma once

// The pet's 102 named clips. A clip lasts a fixed time and gives, for each moment t (0..1) of it,
// offsets of some rig parameters away from the pet's base pose (factors for sx and sy). The names
// are the vocabulary with which screens make the pet react (cheer, hop, oops, chew, wash, hug, ...):
// hand them to PetAvatarState::queueClip. Pure: the table is built once on first use and shared.

#include "ui/learning/pet_drawing/pet_rig.h"

#include <QList>
#include <QString>
#include <QStringList>

// A clip that may play right after another.
struct ClipFollowUp {
    QString clip;
    double chance = 0;
};

// A pose function: no state, any t in 0..1 in any order, one small value returned.
using PetPoseFunction = PetPose (*)(double t);

struct PetClip {
    QString name;
    int duration = 0; // ms
    PetPoseFunction pose = nullptr;
    QString expression; // a preset shown while the clip plays; empty for none
    QStringList props;  // props drawn while it plays
    QList<ClipFollowUp> followUps; // tried in order when it ends
};

class CreatureClips {
public:
    // The whole table in its order.
    static const QList<PetClip> &all();
    // The clip of a name, or none.
    static const PetClip *find(QStringView name);
    static bool has(QStringView name) { return find(name) != nullptr; }
};

// The first pose with the second's entries put over it (the second wins on a shared parameter).
PetPose mergePoses(const PetPose &first, const PetPose &second);
// The base with the clip's pose at elapsed / duration (clamped to 0..1) laid over it: sx and sy
// multiplied, every other entry added; then clamped.
PetPose clipPose(const PetPose &base, const PetClip &clip, double elapsedMs);
