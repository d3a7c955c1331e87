#pragma once

// What an idling pet does in its present situation: the expression it rests in, the props around
// it and the weighted clips it picks from. Pure: PetIdleContext::choosePlan reads nothing but the
// context. The avatar rebuilds both on every new look.

#include "ui/learning/pet_drawing/pet_avatar_look.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

struct WeightedClip {
    QString clip;
    int weight = 1;
    bool operator==(const WeightedClip &other) const = default;
};

struct PetIdlePlan {
    QString name;      // an expression preset
    QStringList props; // zzz, umbrella, puff
    QList<WeightedClip> clips; // in the order added; a name may repeat, each entry counts
};

struct PetIdleContext {
    bool asleep = false;
    QString mood = QStringLiteral("happy");
    QString want = QStringLiteral("happy");
    QString timeOfDay = QStringLiteral("day");
    QString weather = QStringLiteral("clear");
    int stage = 4; // 1..6
    bool locked = false;
    double tiredness = 0;
    bool cranky = false;
    double moodPercent = 50;
    QString style;
    bool teased = false;
    double bond = 30;
    double dirt = 0;
    QString species = QStringLiteral("panda"); // always a key of the species table

    static PetIdleContext fromAvatar(const PetAvatarLook &look);
    PetIdlePlan choosePlan() const;
    // ms until the next idle clip; random gives a uniform number in [0, 1).
    double idleDelay(const std::function<double()> &random) const;
};

// The species key when the species table has it, else panda.
QString petSpeciesOrPanda(const std::optional<QString> &species);
// The keys of the species table, in its order.
const QStringList &petSpeciesKeys();
