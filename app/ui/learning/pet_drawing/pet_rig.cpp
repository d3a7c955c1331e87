/*
 * Keeps the rig's constant tables and the pure functions that turn names, poses and clip progress
 * into numbers. The parameter table comes first: the name index, the rest pose, the clamping and
 * the map conversions all walk it by position. Expression lookup lays a sparse preset over the
 * full rest pose and hands back a copy. Each table is a function-local static built on first call,
 * so one table can use another while it is being built. The stage and easing functions at the end
 * keep no state.
 */
#include "ui/learning/pet_drawing/pet_rig.h"

#include <QtMath>
#include <algorithm>
#include <bit>
#include <cmath>

// A row's position is its identity: callers index with a rig::Param, so the rows must follow the
// enum's order exactly. A swapped pair would still compile but give both parameters the wrong name
// and range. A new parameter needs an enum entry, a higher rig::count and a row at the same place;
// a forgotten last row would be filled with an empty name and zeros.
const std::array<RigParameter, rig::count> &rigParameters()
{
    // The columns are name, low, high, rest. For example, pupilS runs from 0.5 to 1.5 and rests at
    // 1, while smile runs from -1 to 1 and rests at 0.3.
    static const std::array<RigParameter, rig::count> table = { {
        { QStringLiteral("lidL"), 0, 1, 0 },
        { QStringLiteral("lidR"), 0, 1, 0 },
        { QStringLiteral("squint"), 0, 1, 0 },
        { QStringLiteral("joy"), 0, 1, 0 },
        { QStringLiteral("browL"), -1, 1, 0 },
        { QStringLiteral("browR"), -1, 1, 0 },
        { QStringLiteral("browY"), -1, 1, 0 },
        { QStringLiteral("pupilX"), -1, 1, 0 },
        { QStringLiteral("pupilY"), -1, 1, 0 },
        { QStringLiteral("pupilS"), 0.5, 1.5, 1 },
        { QStringLiteral("mouth"), 0, 1, 0 },
        { QStringLiteral("cheeks"), 0, 1, 0 },
        { QStringLiteral("tear"), 0, 1, 0 },
        { QStringLiteral("sweat"), 0, 1, 0 },
        { QStringLiteral("sparkle"), 0, 1, 0 },
        { QStringLiteral("heart"), 0, 1, 0 },
        { QStringLiteral("dizzy"), 0, 1, 0 },
        { QStringLiteral("bx"), -30, 30, 0 },
        { QStringLiteral("by"), -40, 20, 0 },
        { QStringLiteral("rot"), -400, 400, 0 },
        { QStringLiteral("sx"), 0.6, 1.4, 1 },
        { QStringLiteral("sy"), 0.6, 1.4, 1 },
        { QStringLiteral("wingL"), -30, 120, 0 },
        { QStringLiteral("wingR"), -30, 120, 0 },
        { QStringLiteral("tail"), -30, 30, 0 },
        { QStringLiteral("foot"), -1, 1, 0 },
        { QStringLiteral("smile"), -1, 1, 0.3 },
        { QStringLiteral("smirk"), -1, 1, 0 },
        { QStringLiteral("tongue"), 0, 1, 0 },
        { QStringLiteral("puff"), 0, 1, 0 },
        { QStringLiteral("squeeze"), 0, 1, 0 },
        { QStringLiteral("gloom"), 0, 1, 0 },
        { QStringLiteral("vein"), 0, 1, 0 },
        { QStringLiteral("ear"), -1, 1, 0 },
    } };
    return table;
}

// Taken from the table once, so the names cannot drift from its order; entry i names
// rig::Param(i).
const QStringList &rigParameterOrder()
{
    static const QStringList names = [] {
        QStringList out;
        for (const RigParameter &p : rigParameters())
            out << p.name;
        return out;
    }();
    return names;
}

std::optional<rig::Param> rigParameter(QStringView name)
{
    // Maps each name back to its row number. Names have to be unique, because inserting a name
    // again replaces the earlier row number.
    static const QHash<QString, int> index = [] {
        QHash<QString, int> out;
        for (int i = 0; i < rig::count; ++i)
            out.insert(rigParameters()[i].name, i);
        return out;
    }();
    // The keys are QString, so the view is turned into one for the probe. The match is exact and
    // case-sensitive: "lidL" gives row 0, "lidl" gives none.
    const auto it = index.constFind(name.toString());
    if (it == index.constEnd())
        return std::nullopt;
    return rig::Param(it.value());
}

// Starts empty and sets the pairs in order, so if a parameter is listed twice the last value wins.
// Values go in unclamped.
PetPose::PetPose(std::initializer_list<std::pair<rig::Param, double>> values)
{
    for (const auto &[p, v] : values)
        set(p, v);
}

// Counts the held bits of the mask, not the non-zero values: a parameter set to 0 still counts.
int PetPose::size() const { return std::popcount(m_set); }

// Gives none both for an unknown name and for a parameter the pose does not hold, whereas the
// lookup by rig::Param answers with its fallback.
std::optional<double> PetPose::value(QStringView name) const
{
    const auto p = rigParameter(name);
    if (!p || !has(*p))
        return std::nullopt;
    return m_values[*p];
}

// Unknown names are dropped silently and ranges are not applied; pass the result through clampRig
// where the limits matter.
PetPose PetPose::fromMap(const QHash<QString, double> &map)
{
    PetPose out;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (const auto p = rigParameter(it.key()))
            out.set(*p, it.value());
    }
    return out;
}

// Writes only the held parameters, so fromMap rebuilds an equal pose, including which parameters
// are absent.
QHash<QString, double> PetPose::toMap() const
{
    QHash<QString, double> out;
    for (int i = 0; i < rig::count; ++i) {
        if (has(rig::Param(i)))
            out.insert(rigParameters()[i].name, m_values[i]);
    }
    return out;
}

// Two poses are equal when they hold the same parameters with exactly the same values. An absent
// parameter differs from one held at 0.
bool PetPose::operator==(const PetPose &other) const
{
    if (m_set != other.m_set)
        return false;
    // Only held slots are compared, since remove() clears the bit but leaves the old number in the
    // array.
    for (int i = 0; i < rig::count; ++i) {
        if (has(rig::Param(i)) && m_values[i] != other.m_values[i])
            return false;
    }
    return true;
}

// Holds every parameter, which is what makes the poses built on top of it in expressionPose full
// as well.
const PetPose &restPose()
{
    static const PetPose pose = [] {
        PetPose out;
        for (int i = 0; i < rig::count; ++i)
            out.set(rig::Param(i), rigParameters()[i].rest);
        return out;
    }();
    return pose;
}

// The 0 for a missing parameter is clamped too, so it need not end at rest: a missing sx becomes
// 0.6 rather than 1, and a missing smile 0 rather than 0.3. Lay a sparse pose over restPose()
// before clamping it.
PetPose clampRig(const PetPose &pose)
{
    PetPose out;
    const auto &table = rigParameters();
    for (int i = 0; i < rig::count; ++i)
        out.set(rig::Param(i), std::clamp(pose.value(rig::Param(i)), table[i].low, table[i].high));
    return out;
}

const QList<std::pair<QString, PetPose>> &expressionPresets()
{
    using namespace rig;
    // Leaving a parameter out means "stay at rest", so one whose rest value is not 0 must be
    // listed to reach 0, as "surprised" does with smile. The numbers are not clamped here; keep
    // new ones inside the ranges of rigParameters().
    static const QList<std::pair<QString, PetPose>> presets = {
        { QStringLiteral("neutral"), {} },
        { QStringLiteral("happy"),
            { { squint, 0.25 }, { browY, 0.3 }, { cheeks, 0.35 }, { wingL, 5 }, { wingR, 5 }, { smile, 0.65 },
                { ear, 0.3 } } },
        { QStringLiteral("joy"),
            { { joy, 1 }, { lidL, 1 }, { lidR, 1 }, { cheeks, 0.8 }, { browY, 0.5 }, { wingL, 18 }, { wingR, 18 },
                { smile, 0.95 }, { ear, 0.5 } } },
        { QStringLiteral("excited"),
            { { pupilS, 1.25 }, { browY, 0.9 }, { sparkle, 1 }, { mouth, 0.45 }, { cheeks, 0.5 }, { wingL, 26 },
                { wingR, 26 }, { smile, 0.9 }, { ear, 0.9 } } },
        { QStringLiteral("proud"),
            { { squint, 0.35 }, { browY, 0.4 }, { browL, -0.2 }, { browR, -0.2 }, { cheeks, 0.4 }, { rot, -3 },
                { smile, 0.6 }, { smirk, 0.25 }, { ear, 0.5 } } },
        { QStringLiteral("sad"),
            { { browL, 0.8 }, { browR, 0.8 }, { browY, -0.2 }, { pupilY, 0.35 }, { lidL, 0.25 }, { lidR, 0.25 },
                { rot, -3 }, { wingL, -8 }, { wingR, -8 }, { smile, -0.7 }, { ear, -0.8 } } },
        { QStringLiteral("cry"),
            { { browL, 1 }, { browR, 1 }, { browY, -0.2 }, { pupilY, 0.3 }, { lidL, 0.2 }, { lidR, 0.2 }, { tear, 1 },
                { mouth, 0.3 }, { rot, -5 }, { wingL, -8 }, { wingR, -8 }, { smile, -0.95 }, { ear, -1 } } },
        { QStringLiteral("sleepy"),
            { { lidL, 0.6 }, { lidR, 0.6 }, { browY, -0.3 }, { pupilY, 0.3 }, { smile, 0.05 }, { ear, -0.5 } } },
        { QStringLiteral("asleep"), { { lidL, 1 }, { lidR, 1 }, { browY, -0.2 }, { smile, 0.15 }, { ear, -0.6 } } },
        { QStringLiteral("angry"),
            { { browL, -1 }, { browR, -1 }, { browY, -0.3 }, { squint, 0.35 }, { pupilS, 0.8 }, { cheeks, 0.2 },
                { wingL, 22 }, { wingR, 22 }, { smile, -0.65 }, { vein, 0.85 }, { ear, -0.7 } } },
        { QStringLiteral("surprised"),
            { { pupilS, 0.7 }, { browY, 1 }, { mouth, 0.7 }, { wingL, 34 }, { wingR, 34 }, { smile, 0 }, { ear, 1 } } },
        { QStringLiteral("curious"),
            { { browL, 0.6 }, { browR, -0.3 }, { browY, 0.3 }, { rot, 6 }, { pupilX, 0.3 }, { pupilY, -0.2 },
                { smile, 0.25 }, { smirk, 0.3 }, { ear, 0.7 } } },
        { QStringLiteral("thinking"),
            { { pupilX, -0.6 }, { pupilY, -0.7 }, { browL, 0.3 }, { browR, -0.3 }, { mouth, 0.1 }, { smile, -0.05 },
                { smirk, -0.4 } } },
        { QStringLiteral("love"),
            { { heart, 1 }, { cheeks, 0.9 }, { browY, 0.4 }, { wingL, 10 }, { wingR, 10 }, { smile, 0.8 },
                { ear, 0.4 } } },
        { QStringLiteral("dizzy"), { { dizzy, 1 }, { mouth, 0.3 }, { smile, -0.2 }, { smirk, 0.5 }, { ear, -0.3 } } },
        { QStringLiteral("laugh"),
            { { joy, 1 }, { lidL, 1 }, { lidR, 1 }, { mouth, 0.9 }, { cheeks, 0.9 }, { wingL, 14 }, { wingR, 14 },
                { smile, 1 }, { ear, 0.4 } } },
        { QStringLiteral("shy"),
            { { pupilX, -0.5 }, { pupilY, 0.5 }, { cheeks, 1 }, { browL, 0.3 }, { browR, 0.3 }, { smile, 0.35 },
                { smirk, 0.2 }, { ear, -0.3 } } },
        { QStringLiteral("worried"),
            { { browL, 0.9 }, { browR, 0.9 }, { browY, 0.3 }, { pupilY, 0.15 }, { mouth, 0.12 }, { sweat, 0.35 },
                { wingL, 4 }, { wingR, 4 }, { smile, -0.45 }, { smirk, -0.2 }, { ear, -0.4 } } },
        { QStringLiteral("smug"),
            { { squint, 0.45 }, { browL, -0.25 }, { browR, 0.15 }, { browY, 0.2 }, { cheeks, 0.2 }, { pupilX, -0.3 },
                { rot, -4 }, { wingL, 12 }, { wingR, 12 }, { smile, 0.5 }, { smirk, 0.85 } } },
        { QStringLiteral("grateful"),
            { { joy, 0.7 }, { lidL, 0.7 }, { lidR, 0.7 }, { cheeks, 0.85 }, { browY, 0.4 }, { wingL, 14 },
                { wingR, 14 }, { smile, 0.85 }, { ear, 0.2 } } },
        { QStringLiteral("determined"),
            { { browL, -0.8 }, { browR, -0.8 }, { browY, 0.1 }, { squint, 0.12 }, { pupilS, 0.92 }, { wingL, 10 },
                { wingR, 10 }, { smile, -0.1 }, { smirk, 0.3 }, { ear, 0.6 } } },
        { QStringLiteral("hungry"),
            { { pupilS, 1.15 }, { browL, 0.7 }, { browR, 0.7 }, { browY, 0.2 }, { mouth, 0.15 }, { pupilY, 0.1 },
                { smile, -0.1 }, { tongue, 0.25 } } },
        { QStringLiteral("bored"),
            { { lidL, 0.45 }, { lidR, 0.45 }, { browY, -0.35 }, { pupilX, 0.35 }, { pupilY, 0.15 }, { rot, 3 },
                { smile, -0.25 }, { smirk, -0.3 }, { ear, -0.5 }, { wingL, -6 }, { wingR, -6 } } },
        { QStringLiteral("scared"),
            { { pupilS, 0.6 }, { browL, 0.9 }, { browR, 0.9 }, { browY, 0.85 }, { mouth, 0.22 }, { sweat, 0.6 },
                { wingL, 24 }, { wingR, 24 }, { sy, 0.96 }, { smile, -0.7 }, { ear, -1 } } },
        { QStringLiteral("embarrassed"),
            { { cheeks, 1 }, { pupilX, -0.6 }, { pupilY, 0.45 }, { sweat, 0.55 }, { browL, 0.45 }, { browR, 0.45 },
                { smile, 0.25 }, { smirk, 0.45 }, { rot, -4 }, { ear, -0.4 } } },
        { QStringLiteral("pouty"),
            { { puff, 0.85 }, { browL, -0.45 }, { browR, -0.45 }, { pupilX, 0.65 }, { rot, 5 }, { cheeks, 0.35 },
                { smile, -0.35 }, { ear, -0.4 }, { wingL, -4 }, { wingR, -4 } } },
        { QStringLiteral("silly"),
            { { tongue, 0.85 }, { lidL, 0.55 }, { smile, 0.6 }, { smirk, 0.55 }, { rot, -6 }, { browR, 0.3 },
                { browY, 0.3 }, { ear, 0.6 } } },
        { QStringLiteral("mischievous"),
            { { squint, 0.45 }, { browL, -0.55 }, { browR, 0.35 }, { pupilX, 0.55 }, { cheeks, 0.25 }, { smile, 0.5 },
                { smirk, 0.95 }, { rot, 3 }, { ear, 0.4 } } },
        { QStringLiteral("relieved"),
            { { lidL, 0.55 }, { lidR, 0.55 }, { browL, 0.5 }, { browR, 0.5 }, { browY, 0.2 }, { sweat, 0.45 },
                { smile, 0.55 }, { ear, 0.1 } } },
        { QStringLiteral("confused"),
            { { browL, 0.75 }, { browR, -0.55 }, { browY, 0.25 }, { pupilX, 0.2 }, { pupilY, -0.3 }, { rot, -7 },
                { mouth, 0.08 }, { smile, -0.2 }, { smirk, -0.7 }, { ear, 0.3 } } },
        { QStringLiteral("disgusted"),
            { { squint, 0.6 }, { browL, -0.6 }, { browR, -0.6 }, { rot, 5 }, { smile, -0.75 }, { smirk, 0.55 },
                { tongue, 0.45 }, { ear, -0.6 } } },
        { QStringLiteral("content"),
            { { lidL, 0.5 }, { lidR, 0.5 }, { joy, 0.25 }, { cheeks, 0.45 }, { browY, 0.15 }, { smile, 0.75 },
                { ear, 0.1 } } },
        { QStringLiteral("amazed"),
            { { pupilS, 1.35 }, { sparkle, 0.55 }, { mouth, 0.5 }, { browY, 1 }, { smile, 0.4 }, { ear, 1 },
                { wingL, 14 }, { wingR, 14 } } },
        { QStringLiteral("panicked"),
            { { pupilS, 0.55 }, { browL, 1 }, { browR, 1 }, { browY, 1 }, { mouth, 0.7 }, { sweat, 1 }, { wingL, 62 },
                { wingR, 62 }, { smile, -0.85 }, { ear, -1 } } },
    };
    return presets;
}

PetPose expressionPose(const QString &name)
{
    // The finished poses, so the frame step's lookup every frame is one hash probe.
    static const QHash<QString, PetPose> poses = [] {
        // Keyed by name, so preset names must be unique: of two equal names the later pose would
        // replace the earlier one here, though the list would keep both.
        QHash<QString, PetPose> out;
        for (const auto &[presetName, preset] : expressionPresets()) {
            // Each pose starts as its own copy of the rest pose, so nothing carries over from the
            // preset before it.
            PetPose pose = restPose();
            for (int i = 0; i < rig::count; ++i) {
                // Tests whether the parameter is held, not whether it is non-zero. For "surprised"
                // the held smile 0 replaces the rest 0.3, while sx is not held and stays 1.
                if (preset.has(rig::Param(i)))
                    pose.set(rig::Param(i), preset.value(rig::Param(i)));
            }
            out.insert(presetName, pose);
        }
        return out;
    }();
    const auto it = poses.constFind(name);
    return it == poses.constEnd() ? restPose() : it.value();
}

const std::array<double, 6> &stageScales()
{
    static const std::array<double, 6> scales = { 0.7, 0.78, 0.85, 0.91, 0.96, 1.0 };
    return scales;
}

// Stages count from 1. The clamp keeps the index in stageScale within the six entries: stage 0
// reads the first, 0.7, and stage 9 the last, 1.0.
int clampStage(int stage) { return std::clamp(stage, 1, 6); }

double stageScale(int stage) { return stageScales()[clampStage(stage) - 1]; }

double sinBump(double x)
{
    // Exactly 0 at the ends (sin(pi) is not), so a power of the bump cannot lift rounding into sight.
    if (x <= 0 || x >= 1)
        return 0;
    return std::sin(M_PI * x);
}

// The factor 4 with the cap at 1 makes the flat top. At t = 0.04 the bump is about 0.125, giving
// about 0.5; once the bump reaches 0.25, near t = 0.08, the result stays 1 until the mirrored
// fall.
double clipEnvelope(double t) { return std::min(1.0, 4 * sinBump(t)); }

double smoothStep(double x)
{
    // Without the clamp the cubic would run away outside 0..1: x = 2 would give -4. Inside, 0.25
    // gives about 0.156 and 0.5 gives 0.5, with zero slope at both ends.
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3 - 2 * x);
}

// Rises from 0 to 1 over a..a+r, holds, and falls back to 0 over b-r..b. With a = 0.2, b = 0.8, r
// = 0.1, t = 0.25 and t = 0.75 both give 0.5, and t = 0.5 gives 1. Keep b - a at least 2r: the
// rise is tested first, so in a shorter span the value jumps down where the rise ends. With r = 0
// neither ramp is entered, so nothing is divided by zero.
double plateau(double t, double a, double b, double r)
{
    if (t < a)
        return 0;
    if (t < a + r)
        return smoothStep((t - a) / r);
    if (t < b - r)
        return 1;
    if (t < b)
        return 1 - smoothStep((t - b + r) / r);
    return 0;
}

// Ties go upward, for negative input too: 0.4 gives 1/3, 0.5 gives 2/3 and -0.5 gives -1/3. The
// input is not clamped.
double quantizeThirds(double x) { return std::floor(3 * x + 0.5) / 3; }
