#pragma once

// The nine pet species as drawing data: colours, palette, wing and ear pivots, mouth style and the
// shape trees of each part, in the avatar's own 128-unit coordinates (x 50 is the middle, the
// feet stand near y 134). Built once on first use; the records never move, so the shape cache can
// know their nodes by address.

#include "ui/learning/pet_drawing/pet_shapes.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

struct PetMouthStyle {
    double y = 78.6;
    double halfWidth = 5.5;
    double depth = 1.0;
    bool split = false;
    quint32 colour = 0xFF3B1F2B;
};

struct PetEars {
    std::array<double, 4> pivots {}; // left x, y, right x, y
    PetShape left;
    PetShape right;
};

struct PetSpecies {
    QString key;
    quint32 baseColor = 0;    // eyelids and puffed cheeks (through the tint)
    quint32 outlineColor = 0; // eye outlines, lashes, squeeze marks
    quint32 lineColor = 0;    // brows and joy arcs
    quint32 accent = 0;       // irises
    QHash<QString, quint32> palette; // fur, light, deep, gold
    std::array<double, 4> wingPivots {};
    int wingSign = 1;
    PetMouthStyle mouth;
    std::optional<PetEars> ears;
    PetShape tail, footLeft, footRight, body, wingLeft, wingRight, head, face;
};

// All nine, always in this order: panda, wave, fox, axolotl, dragon, otter, cloud, frog, hedgehog.
const QList<const PetSpecies *> &petSpeciesList();
// The species of a key; the panda for an unknown key.
const PetSpecies &petSpeciesRecord(const QString &key);
