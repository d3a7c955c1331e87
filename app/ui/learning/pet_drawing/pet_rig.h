#pragma once

// The pet's rig: 34 named pose values, their ranges and rest values, the expression presets, the
// stage scales and the live rig that the avatar's frame step writes and the painters read.
// Pure values and functions: no widgets, no I/O, nothing shared but constant tables.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>

namespace rig {
// The rig parameters, in rigParameterOrder.
enum Param : int {
    lidL, lidR, squint, joy, browL, browR, browY, pupilX, pupilY, pupilS, mouth, cheeks, tear, sweat,
    sparkle, heart, dizzy, bx, by, rot, sx, sy, wingL, wingR, tail, foot, smile, smirk, tongue, puff,
    squeeze, gloom, vein, ear,
};
constexpr int count = 34;
} // namespace rig

struct RigParameter {
    QString name;
    double low;
    double high;
    double rest;
};
// The 34 parameters with their ranges and rest values, indexed by rig::Param.
const std::array<RigParameter, rig::count> &rigParameters();
// Their names in order.
const QStringList &rigParameterOrder();
// The parameter of a name, or none.
std::optional<rig::Param> rigParameter(QStringView name);

// A pose map: some or all of the rig parameters with a value each. A fixed array, so building and
// merging poses in the frame step allocates nothing.
class PetPose {
public:
    PetPose() = default;
    PetPose(std::initializer_list<std::pair<rig::Param, double>> values);

    bool has(rig::Param p) const { return (m_set >> p) & 1u; }
    // The value, or fallback when the pose does not hold the parameter.
    double value(rig::Param p, double fallback = 0) const { return has(p) ? m_values[p] : fallback; }
    double operator[](rig::Param p) const { return value(p); }
    void set(rig::Param p, double v)
    {
        m_values[p] = v;
        m_set |= std::uint64_t(1) << p;
    }
    void remove(rig::Param p) { m_set &= ~(std::uint64_t(1) << p); }
    int size() const;
    bool isEmpty() const { return m_set == 0; }
    bool isFull() const { return size() == rig::count; }

    // By name; names that are not rig parameters are not held.
    std::optional<double> value(QStringView name) const;
    static PetPose fromMap(const QHash<QString, double> &map);
    QHash<QString, double> toMap() const;

    bool operator==(const PetPose &other) const;

private:
    std::array<double, rig::count> m_values {};
    std::uint64_t m_set = 0;
};

// Every parameter at its rest value (smile 0.3; pupilS, sx, sy 1; the others 0).
const PetPose &restPose();
// Each of the 34 parameters present and inside its range; a missing one counts as 0 first.
PetPose clampRig(const PetPose &pose);
// The named presets, in table order; each holds only the parameters it moves.
const QList<std::pair<QString, PetPose>> &expressionPresets();
// The rest pose with the preset of the name put over it; an unknown name gives the rest pose.
PetPose expressionPose(const QString &name);
inline PetPose expressionPose(QStringView name) { return expressionPose(name.toString()); }
// The body scale of stages 1..6; a stage outside is clamped first.
const std::array<double, 6> &stageScales();
double stageScale(int stage);
int clampStage(int stage);

// The shape primitives of the clip poses; t is a clip's progress 0..1.
double sinBump(double x);          // sin(pi x), x clamped to 0..1
double clipEnvelope(double t);     // min(1, 4 sinBump(t)): in over 8 %, hold, out over 8 %
double smoothStep(double x);       // x²(3 − 2x), x clamped to 0..1
double plateau(double t, double a, double b, double r);
double quantizeThirds(double x);   // snapped to the nearest third

// An emoji that floats up from the pet for 1100 ms; x in percent of the avatar width.
struct PetFloatingEmoji {
    double born = 0;
    double x = 0;
    QString text;
    bool operator==(const PetFloatingEmoji &other) const = default;
};

// The live rig of one avatar. The frame step fills every field each frame; a still pet's reset
// fills all but the prop start times and the emoji. A painter reads it whole after the avatar's
// repaint counter moved and keeps nothing of it.
struct PetRig {
    PetPose pose = clampRig(expressionPose(u"neutral")); // full and clamped
    double time = 0;                                     // animation ms of the frame
    double stageScale = 1.0;                             // eased toward stageScale(stage)
    double chew = -1; // 0..1 while the food is eaten (first 30 % of `chew`), else -1
    double bodyLag = 0;  // the head's lag behind the body's vertical motion, design units, −5..5 ("bounce")
    double headTilt = 0; // the head's turn about the neck in degrees ("lean")
    double earL = 0;     // ear, wing and tail spring outputs in degrees
    double earR = 0;
    double wingL = 0;
    double wingR = 0;
    double tail = 0;
    QStringList props;                 // the idle plan's props, then the running clip's
    QHash<QString, double> propSince;  // each drawn prop -> the animation time it appeared
    QList<PetFloatingEmoji> emojis;    // at most five, none older than 1100 ms after a frame
};
