/*
 * Defines how every named clip moves and turns a clip plus an elapsed time into a finished pose.
 * The motions are written as compact rows of functions over progress t, converted on first use
 * into one lasting table with a name index, and looked up there by name. Sampling a clip calls its
 * function, lays the parameters it sets over a base pose and clamps the result; parameters it
 * leaves unset keep the base value. The pose functions capture nothing and keep no state, so
 * frames may be skipped, repeated or sampled in any order with the same result.
 */
#include "ui/learning/pet_drawing/pet_clips.h"

#include <QHash>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace petclips {

// The notation of the pose rows: B(x) a single arch over 0..1; W(a, b) an arch from t = a to t = b;
// s(k) = sin(kπt) and c(k) = cos(kπt), so s(2k) makes k full waves over the clip.
double B(double x) { return sinBump(x); }
// Takes the same 0..1 progress as B but gets its shape from clipEnvelope, so a change there
// reshapes every row that scales by E at once.
double E(double t) { return clipEnvelope(t); }
// Rescales time so that a becomes 0 and b becomes 1: W(0.5, 0.4, 0.6) samples the middle of the
// arch. Outside the window the argument leaves 0..1, for example about -0.71 for W(0, 0.25, 0.6),
// and the rows count on sinBump giving no movement there. a and b must differ, since their
// difference is the divisor.
double W(double t, double a, double b) { return sinBump((t - a) / (b - a)); }
// k counts half waves, so with a whole k the wave is zero at both ends of the clip and needs no
// envelope to start or stop without a jump. s(5, t) makes two and a half waves and still ends at
// zero.
double s(double k, double t) { return std::sin(k * M_PI * t); }
// Starts at 1, not 0, so a row that uses it has to multiply by B or E, as eyeRoll and tailChase
// do; without that the pet would jump aside on the first frame.
double c(double k, double t) { return std::cos(k * M_PI * t); }
// Folds the negative half waves up, giving k equal bumps over the clip: as(3, t) makes three. It
// suits hops, chews and wing lifts that must not swing past the resting position.
double as(double k, double t) { return std::abs(s(k, t)); }

// One clip as it is written in the table below. The rows are filled in by position, so the order
// of these members must match the order of the values in each row.
struct Row {
    const char *name;
    // In milliseconds; clipPose divides the elapsed time by it to get t. Changing it also changes
    // how fast the waves run, because they are counted per clip and not per second.
    int duration;
    const char *expression;
    QStringList props;
    // Pairs of a clip name and its chance, tried in order with a draw each. Order therefore
    // matters: after chew, lick has 0.25, and burp is tried only when lick fails, which leaves it
    // 0.75 * 0.12 = 0.09. The names are plain strings, so a misspelt one still compiles.
    QList<ClipFollowUp> followUps;
    // Receives t in 0..1 and returns changes to a base pose, not a full pose. sx and sy are
    // factors around 1, while the other parameters are amounts to add, so "no change" is 1 for the
    // scales and 0 for the rest.
    PetPoseFunction pose;
};

// Builds the whole list anew on each call and returns it by value, which lets table() move the
// lists out of the rows. The order here is also the order of CreatureClips::all(). The bare
// parameter names such as lidL and by come from the rig namespace.
QList<Row> rows()
{
    using namespace rig;
    return {
        // ------------------------------------------------------------------ eyes and gestures
        { "blink", 240, "", {}, {}, [](double t) { return PetPose { { lidL, B(t) }, { lidR, B(t) } }; } },
        { "doubleBlink", 620, "", {}, {},
            [](double t) {
                // Two closings that do not overlap, so max simply picks the one in progress.
                // Between t = 0.4 and 0.5, which is 62 of the 620 ms, neither runs and the eyes
                // are open; without that gap the two blinks would read as one.
                const double v = std::max(W(t, 0, 0.4), W(t, 0.5, 0.9));
                return PetPose { { lidL, v }, { lidR, v } };
            } },
        { "lookAround", 2600, "", {}, {},
            [](double t) {
                // The power 0.3 flattens the arch, so the gaze gets wide early: where B is 0.1 the
                // factor is already about 0.5. The factor 1.05 finishes the sideways look at t =
                // 0.95, shortly before the end, and min keeps B inside its arch, as a negative
                // base with a fractional power would give NaN.
                return PetPose { { pupilX, 0.9 * s(2, t) * std::pow(B(std::min(1.0, 1.05 * t)), 0.3) },
                    { pupilY, 0.15 * s(4, t) } };
            } },
        { "lookUp", 1800, "", {}, {},
            [](double t) { return PetPose { { pupilY, -0.9 * B(t) }, { pupilX, 0.25 * B(t) }, { browY, 0.3 * B(t) } }; } },
        { "eyeRoll", 1100, "", {}, {},
            [](double t) {
                // Cosine and sine of the same wave and size move the pupils once round a circle of
                // radius 0.8 * b. b has to open the circle from the centre, because the cosine is
                // already 1 at t = 0.
                const double b = std::pow(B(t), 0.4);
                return PetPose { { pupilX, 0.8 * c(2, t) * b }, { pupilY, 0.8 * s(2, t) * b } };
            } },
        { "tilt", 1800, "curious", {}, {}, [](double t) { return PetPose { { rot, 7 * B(t) }, { by, -1.5 * B(t) } }; } },
        { "hop", 700, "", {}, {},
            [](double t) {
                // The squash is timed to the ground contact: the body is shorter and wider during
                // the first 15 % as it pushes off and again in the last 20 % as it lands. A
                // negative by lifts the pet. The scales are written as 1 plus or minus something
                // because clipPose multiplies by them.
                return mergePoses(
                    PetPose { { by, -12 * B(t) },
                        { sy, 1 + 0.07 * B(t) - 0.14 * W(t, 0.8, 1) - 0.1 * W(t, 0, 0.15) },
                        { sx, 1 - 0.04 * B(t) + 0.1 * W(t, 0.8, 1) + 0.06 * W(t, 0, 0.15) } },
                    PetPose { { wingL, 30 * B(t) }, { wingR, 30 * B(t) }, { tail, 8 * B(t) } });
            } },
        { "doubleHop", 1300, "happy", {}, {},
            [](double t) {
                // One h drives both the height and the wings, so they cannot drift apart. The
                // stretch windows lie inside the hops, 0.05 to 0.4 and 0.55 to 0.9, which leaves
                // the body at its normal height at each take-off and landing.
                const double h = std::max(W(t, 0, 0.5), W(t, 0.5, 1));
                return mergePoses(
                    PetPose { { by, -10 * h }, { sy, 1 + 0.06 * std::max(W(t, 0.05, 0.4), W(t, 0.55, 0.9)) } },
                    PetPose { { wingL, 26 * h }, { wingR, 26 * h } });
            } },
        { "spin", 1100, "excited", {}, {},
            [](double t) {
                // The turn is suggested by narrowing the body. The absolute cosine keeps sx
                // between 0.62 and 1, so the pet never collapses to a line or appears mirrored. It
                // is narrowest when the smoothed progress is 0.25 and 0.75.
                return mergePoses(PetPose { { sx, 0.62 + 0.38 * std::abs(std::cos(2 * M_PI * smoothStep(t))) },
                                      { by, -9 * B(t) }, { rot, 6 * s(4, t) * B(t) } },
                    PetPose { { wingL, 45 * B(t) }, { wingR, 45 * B(t) } });
            } },
        { "shakeNo", 800, "angry", {}, {},
            [](double t) {
                return mergePoses(PetPose { { rot, 11 * s(6, t) * B(t) } },
                    PetPose { { wingL, 12 * B(t) }, { wingR, 12 * B(t) } });
            } },
        { "nodYes", 800, "happy", {}, {},
            [](double t) {
                // The same wave enters by and sy with opposite signs, so the body gets shorter as
                // it dips and longer as it rises. Flipping just one of them would make the nod
                // look like floating.
                return PetPose { { by, 2.5 * s(4, t) * B(t) }, { sy, 1 - 0.04 * s(4, t) * B(t) } };
            } },
        { "wiggle", 900, "", {}, {},
            [](double t) {
                // The wings use the folded wave, so both lift on every sway to either side, eight
                // times, while the body makes four full waves.
                return mergePoses(PetPose { { rot, 5 * s(8, t) * B(t) }, { bx, 1.2 * s(8, t) * B(t) } },
                    PetPose { { wingL, 8 * as(8, t) * B(t) }, { wingR, 8 * as(8, t) * B(t) },
                        { tail, 12 * s(8, t) * B(t) } });
            } },
        { "stretch", 1700, "sleepy", {}, {},
            [](double t) {
                return mergePoses(PetPose { { sy, 1 + 0.12 * B(t) }, { sx, 1 - 0.06 * B(t) }, { by, -2.5 * B(t) },
                                      { lidL, 0.5 * B(t) }, { lidR, 0.5 * B(t) } },
                    PetPose { { wingL, 85 * B(t) }, { wingR, 85 * B(t) } });
            } },
        { "yawn", 2000, "sleepy", {}, { { QStringLiteral("stretch"), 0.35 } },
            [](double t) {
                // The power 0.6 lets the mouth open ahead of the eyelids: where B is 0.3 the mouth
                // is at about 0.46 and the lids at 0.24.
                return mergePoses(PetPose { { mouth, 0.95 * std::pow(B(t), 0.6) }, { lidL, 0.8 * B(t) },
                                      { lidR, 0.8 * B(t) }, { sy, 1 + 0.05 * B(t) }, { browY, 0.4 * B(t) } },
                    PetPose { { wingL, 30 * B(t) }, { wingR, 30 * B(t) } });
            } },
        { "shiver", 1100, "", {}, {},
            [](double t) {
                // A straight decay instead of an arch, so the shaking is strongest at the start
                // and dies away. The sines are zero at t = 0, so this still starts without a jump.
                // The 17 waves of bx take about 65 ms each, roughly four frames of the 16 ms
                // ticker; many more waves would leave too few frames to show them.
                const double d = 1 - t;
                return mergePoses(
                    PetPose { { bx, 0.9 * s(34, t) * d }, { rot, 1.2 * s(30, t) * d }, { squint, 0.4 * B(t) } },
                    PetPose { { wingL, 7 * s(30, t) * d }, { wingR, -7 * s(30, t) * d } });
            } },
        { "fluff", 650, "", {}, {},
            [](double t) {
                // sx and sy get the same wave with opposite signs, so the body is widest when it
                // is shortest, and the decay lets the wobble settle by the end.
                const double d = 1 - t;
                return mergePoses(PetPose { { sx, 1 + 0.12 * s(12, t) * d }, { sy, 1 - 0.12 * s(12, t) * d },
                                      { rot, 2 * s(14, t) * d } },
                    PetPose { { wingL, 14 * as(12, t) * d }, { wingR, 14 * as(12, t) * d },
                        { tail, 10 * s(14, t) * d } });
            } },
        { "startle", 700, "surprised", {}, { { QStringLiteral("relief"), 0.3 } },
            [](double t) {
                // The jump and the spread of the wings are over after 35 to 40 % of the clip,
                // while the pupils follow an arch over the whole 700 ms, so the fright lasts in
                // the eyes after the pet has landed.
                return mergePoses(PetPose { { by, -7 * W(t, 0, 0.35) }, { sx, 1 + 0.05 * W(t, 0, 0.35) },
                                      { pupilS, -0.25 * B(t) } },
                    PetPose { { wingL, 55 * W(t, 0, 0.4) }, { wingR, 55 * W(t, 0, 0.4) } });
            } },
        { "hiccup", 900, "", {}, {},
            [](double t) {
                const double h = std::max(W(t, 0, 0.3), W(t, 0.5, 0.8));
                return mergePoses(PetPose { { by, -5 * h }, { sy, 1 + 0.05 * h }, { mouth, 0.25 * h } },
                    PetPose { { wingL, 12 * h }, { wingR, 12 * h } });
            } },
        { "sneeze", 1500, "", {}, { { QStringLiteral("sniffle"), 0.5 } },
            [](double t) {
                // Two phases meet at t = 0.5: the breath in stretches the body and lowers it a
                // little, then the sneeze squashes it and throws it up. The mouth windows overlap
                // from 0.5 to 0.55 and are added, not maximised, so one opening runs into the
                // next.
                return PetPose { { lidL, 0.9 * W(t, 0, 0.55) }, { lidR, 0.9 * W(t, 0, 0.55) },
                    { mouth, 0.5 * W(t, 0.2, 0.55) + 0.8 * W(t, 0.5, 0.75) },
                    { sy, 1 + 0.07 * W(t, 0.15, 0.5) - 0.1 * W(t, 0.5, 0.7) },
                    { by, 3 * W(t, 0.15, 0.5) - 8 * W(t, 0.5, 0.7) }, { rot, 4 * W(t, 0.5, 0.75) } };
            } },
        { "grumble", 1500, "hungry", {}, {},
            [](double t) {
                return mergePoses(PetPose { { sx, 1 + 0.045 * s(10, t) * B(t) }, { bx, 0.5 * s(20, t) * B(t) },
                                      { sweat, 0.8 * B(t) } },
                    PetPose { { wingL, 14 * B(t) }, { wingR, 14 * B(t) } });
            } },
        { "sigh", 2200, "sad", {}, {},
            [](double t) {
                // Breathing in ends and breathing out begins at t = 0.45, which is 990 ms. sy and
                // by share that edge and the mouth opens from it, so it has to be moved in all of
                // them together.
                return mergePoses(PetPose { { sy, 1 + 0.04 * W(t, 0, 0.45) - 0.06 * W(t, 0.45, 1) },
                                      { by, -1.2 * W(t, 0, 0.45) + 2 * W(t, 0.45, 1) },
                                      { mouth, 0.3 * W(t, 0.45, 0.9) }, { lidL, 0.3 * B(t) }, { lidR, 0.3 * B(t) } },
                    PetPose { { wingL, -8 * B(t) }, { wingR, -8 * B(t) } });
            } },
        { "snore", 3600, "asleep", {}, {},
            [](double t) { return PetPose { { mouth, 0.3 * B(t) }, { sx, 1 + 0.02 * B(t) }, { sy, 1 + 0.02 * B(t) } }; } },
        { "giggle", 1400, "laugh", {}, {},
            [](double t) {
                return mergePoses(PetPose { { by, -2.5 * as(6, t) * B(t) }, { rot, 3 * s(10, t) * B(t) } },
                    PetPose { { wingL, 12 * as(6, t) * B(t) }, { wingR, 12 * as(6, t) * B(t) },
                        { tail, 10 * s(10, t) * B(t) } });
            } },
        { "cheer", 1700, "excited", {}, {},
            [](double t) {
                // The beat is half the size of the lift, so the wings swing between 30 and 90
                // times B and stay raised through all six beats. In by, the first jump is sped up
                // by 1.4 and ends at t = 0.71, while the second has already begun at 0.6, so they
                // blend. min holds the first jump at its end afterwards.
                const double w = 60 * B(t) + 30 * s(12, t) * B(t);
                return mergePoses(PetPose { { by, -14 * B(std::min(1.0, 1.4 * t)) - 6 * W(t, 0.6, 1) },
                                      { rot, 9 * s(10, t) * B(t) }, { sx, 1 + 0.05 * W(t, 0.6, 0.78) },
                                      { sy, 1 + 0.06 * W(t, 0.1, 0.45) - 0.12 * W(t, 0.6, 0.78) } },
                    PetPose { { wingL, w }, { wingR, w }, { tail, 12 * s(12, t) * B(t) } });
            } },
        { "oops", 1600, "sad", {}, {},
            [](double t) {
                return PetPose { { sweat, B(t) }, { rot, -7 * B(t) }, { by, 1.5 * B(t) }, { pupilY, 0.4 * B(t) },
                    { mouth, 0.25 * B(t) } };
            } },
        { "chew", 1700, "happy", {}, { { QStringLiteral("lick"), 0.25 }, { QStringLiteral("burp"), 0.12 } },
            [](double t) {
                // The folded wave gives five chews, but the last is cut at t = 0.92 while the
                // mouth is still about 0.52 open, so it snaps shut. The final 136 ms then add
                // nothing to the mouth.
                return PetPose { { mouth, t < 0.92 ? 0.55 * as(5, t) : 0.0 }, { cheeks, 0.4 * B(t) },
                    { sy, 1 - 0.015 * s(10, t) } };
            } },
        { "dance", 3200, "joy", { QStringLiteral("notes") }, {},
            [](double t) {
                // The power 0.3 brings the sway to nearly full size soon after the start. The
                // offset 1.2 makes the tilt run ahead of the sideways step by about 306 ms, which
                // gives a roll instead of a stiff swing; it also makes the tilt's sine nonzero at
                // t = 0, so g must scale it. The wings take turns, each between 0 and 42.
                const double g = std::pow(B(t), 0.3);
                return mergePoses(PetPose { { bx, 3.5 * s(4, t) * g }, { rot, 9 * std::sin(4 * M_PI * t + 1.2) * g },
                                      { by, -3 * as(4, t) * g }, { foot, s(8, t) * E(t) } },
                    PetPose { { wingL, 21 * (1 + s(4, t)) * E(t) }, { wingR, 21 * (1 - s(4, t)) * E(t) },
                        { tail, 12 * s(8, t) * E(t) } });
            } },
        { "think", 2200, "thinking", {}, { { QStringLiteral("eureka"), 0.3 } },
            [](double t) { return PetPose { { rot, -4 * B(t) }, { pupilX, 0.15 * s(3, t) } }; } },
        { "read", 4200, "happy", { QStringLiteral("book") }, {},
            [](double t) {
                // A sawtooth for six lines of text, 700 ms each: the pupils sweep from one side to
                // the other and jump back at once. At t = 0.25, 6t is 1.5, so frac is 0.5 and the
                // pupils are centred.
                const double frac = 6 * t - std::floor(6 * t);
                // The lids stay slightly lowered, and one blink of 210 ms is added halfway
                // through, from 1890 to 2100 ms.
                const double lids = 0.1 * E(t) + 0.3 * W(t, 0.45, 0.5);
                return mergePoses(PetPose { { pupilX, 0.7 * (2 * frac - 1) * E(t) }, { pupilY, 0.55 * E(t) },
                                      { lidL, lids }, { lidR, lids }, { rot, -2 * B(t) } },
                    PetPose { { wingL, 22 * E(t) }, { wingR, 22 * E(t) } });
            } },
        { "sniffle", 1300, "sad", {}, {},
            [](double t) {
                const double h = std::max(W(t, 0.1, 0.3), W(t, 0.4, 0.6));
                return PetPose { { sy, 1 + 0.025 * h }, { by, -h } };
            } },
        { "peekaboo", 2400, "shy", {}, {},
            [](double t) {
                // The body is back from its duck at t = 0.5, but the lids need until 0.6, so the
                // pet is up for 240 ms before its eyes are fully open.
                return PetPose { { lidL, W(t, 0.05, 0.6) }, { lidR, W(t, 0.05, 0.6) }, { by, 6 * W(t, 0.05, 0.5) },
                    { sx, 1 - 0.05 * W(t, 0.05, 0.5) } };
            } },
        { "hatch", 1800, "surprised", {}, {},
            [](double t) {
                return mergePoses(PetPose { { by, -9 * W(t, 0.25, 0.6) },
                                      { sy, 1 - 0.1 * W(t, 0, 0.25) + 0.1 * W(t, 0.25, 0.55) },
                                      { rot, 14 * s(5, t) * (1 - t) } },
                    PetPose { { wingL, 45 * W(t, 0.25, 0.75) }, { wingR, 45 * W(t, 0.25, 0.75) } });
            } },
        // ------------------------------------------------------------------ longer actions
        { "wave", 2000, "happy", {}, {},
            [](double t) {
                // The wave is inside the brackets with the lift, so the raised wing swings between
                // 54 and 106 and E fades the whole gesture in and out as one.
                return PetPose { { wingR, (80 + 26 * s(10, t)) * E(t) }, { rot, -3 * E(t) },
                    { tail, 6 * s(12, t) * E(t) } };
            } },
        { "flap", 1500, "excited", {}, {},
            [](double t) {
                // The square root lets the wing beat grow faster than the lift, so the first beats
                // are already visible: where B is 0.25 the beat has half its full size and the
                // lift a quarter. by keeps between 40 and 100 % of its lift, so the pet stays in
                // the air between beats.
                const double w = 55 * B(t) + 45 * s(16, t) * std::sqrt(B(t));
                return PetPose { { wingL, w }, { wingR, w }, { by, -6 * B(t) * (0.7 + 0.3 * s(16, t)) } };
            } },
        { "stroll", 4800, "happy", {}, {},
            [](double t) {
                // bx makes one full wave, so the pet walks to one side, back through the middle to
                // the other side and home. The feet make 13 waves and the body 13 bobs, one bob
                // per wave of the feet; keep 26 and 13 in this ratio or the steps lose their
                // rhythm. The wings run 1 radian ahead of the sway.
                const double w = 6 * std::sin(13 * M_PI * t + 1) * E(t);
                return PetPose { { bx, 13 * s(2, t) * E(t) }, { foot, s(26, t) * E(t) },
                    { by, -1.2 * as(13, t) * E(t) }, { rot, 2.5 * s(13, t) * E(t) }, { tail, 9 * s(13, t) * E(t) },
                    { wingL, w }, { wingR, w } };
            } },
        { "clap", 1900, "joy", {}, {},
            [](double t) {
                // The wings move between 8 and 60 and so never fall back to rest between claps.
                // Eight waves here and eight bobs in by give one bob per clap.
                const double w = (34 + 26 * s(16, t)) * E(t);
                return PetPose { { wingL, w }, { wingR, w }, { by, -1.6 * as(8, t) * E(t) },
                    { tail, 8 * s(10, t) * E(t) } };
            } },
        { "wink", 1100, "happy", {}, {},
            [](double t) {
                return PetPose { { lidL, B(t) }, { cheeks, 0.35 * B(t) }, { rot, -3 * B(t) }, { wingR, 18 * B(t) } };
            } },
        { "scratch", 2000, "thinking", {}, {},
            [](double t) {
                return PetPose { { wingR, (78 + 10 * s(14, t)) * E(t) }, { rot, 5 * E(t) }, { lidL, 0.3 * E(t) },
                    { lidR, 0.3 * E(t) } };
            } },
        { "stomp", 1700, "angry", {}, {},
            [](double t) {
                return PetPose { { foot, s(20, t) * E(t) }, { by, -2.4 * as(10, t) * E(t) },
                    { sy, 1 - 0.03 * as(10, t) * E(t) }, { wingL, 16 * E(t) }, { wingR, 16 * E(t) },
                    { rot, 2.5 * s(10, t) * E(t) } };
            } },
        { "bow", 1800, "grateful", {}, {},
            [](double t) {
                return PetPose { { sy, 1 - 0.13 * B(t) }, { sx, 1 + 0.05 * B(t) }, { by, 2.5 * B(t) },
                    { wingL, -6 * B(t) }, { wingR, -6 * B(t) } };
            } },
        { "sunbathe", 3200, "joy", {}, {},
            [](double t) {
                return PetPose { { wingL, 58 * E(t) }, { wingR, 58 * E(t) }, { sy, 1 + 0.035 * B(t) }, { by, -B(t) },
                    { tail, 6 * s(5, t) * E(t) } };
            } },
        { "catchSnow", 2800, "excited", {}, {},
            [](double t) {
                return PetPose { { pupilY, -0.9 * E(t) }, { mouth, 0.85 * E(t) }, { sy, 1 + 0.05 * E(t) },
                    { rot, 4 * s(6, t) * E(t) }, { wingL, 22 * E(t) }, { wingR, 22 * E(t) } };
            } },
        { "lick", 1200, "happy", {}, {},
            [](double t) {
                return PetPose { { mouth, 0.3 * as(6, t) * E(t) }, { cheeks, 0.5 * E(t) }, { pupilY, 0.2 * E(t) } };
            } },
        // ------------------------------------------------------------------ reactions and flourishes
        { "nodOff", 2600, "sleepy", {}, {},
            [](double t) {
                // The head sinks slowly and ever faster, then jerks back. At t = 0.325 it is only
                // at -3.25, at 0.65 it reaches -13, and the next tenth (260 ms) brings it back to
                // 0. The pieces agree at both joints, so a change to 0.65, 0.1 or 13 must be made
                // in every place it occurs.
                const double r = t < 0.65 ? -13 * (t / 0.65) * (t / 0.65) : t < 0.75 ? -13 * (1 - (t - 0.65) / 0.1) : 0.0;
                // The lids' arch is squeezed to end at t = 0.75, the moment the head is upright
                // again, and min keeps it finished from then on.
                const double lids = 0.55 * B(std::min(t / 0.75, 1.0));
                return PetPose { { rot, r }, { lidL, lids }, { lidR, lids }, { sy, 1 - 0.02 * std::abs(r) / 13 } };
            } },
        { "sniff", 1600, "curious", {}, {},
            [](double t) {
                return PetPose { { pupilX, 0.5 * s(4, t) * E(t) }, { mouth, 0.12 * as(12, t) * E(t) },
                    { by, -as(12, t) * E(t) }, { rot, 5 * s(4, t) * E(t) } };
            } },
        { "preen", 2400, "happy", {}, {},
            [](double t) {
                return PetPose { { wingL, 72 * E(t) }, { rot, 6 * s(5, t) * E(t) }, { pupilY, 0.6 * E(t) },
                    { mouth, 0.2 * as(10, t) * E(t) } };
            } },
        { "wash", 2800, "joy", { QStringLiteral("foam") }, {},
            [](double t) {
                return PetPose { { rot, 6 * s(12, t) * E(t) }, { by, -1.2 * as(6, t) * E(t) },
                    { wingL, (20 + 14 * s(12, t)) * E(t) }, { wingR, (20 - 14 * s(12, t)) * E(t) },
                    { tail, 10 * s(12, t) * E(t) } };
            } },
        { "showoff", 2200, "smug", {}, {},
            [](double t) {
                return PetPose { { sy, 1 + 0.06 * E(t) }, { sx, 1 + 0.03 * E(t) }, { wingL, 44 * E(t) },
                    { wingR, 44 * E(t) }, { by, -1.5 * E(t) }, { rot, -3 * s(3, t) * E(t) } };
            } },
        { "yuck", 1800, "angry", {}, {},
            [](double t) {
                return PetPose { { rot, 7 * s(8, t) * B(t) }, { mouth, 0.45 * B(t) }, { sweat, 0.5 * B(t) },
                    { by, -1.5 * B(t) }, { wingL, 22 * B(t) }, { wingR, 22 * B(t) },
                    { sx, 1 + 0.04 * s(10, t) * B(t) } };
            } },
        { "blowKiss", 1900, "love", { QStringLiteral("kiss") }, {},
            [](double t) {
                // The wing's movement is a sum: a held raise to the mouth and a second arch from t
                // = 0.5 that carries the kiss away. The cheeks stop puffing at that same 0.5, so
                // the two times belong together.
                return PetPose { { wingR, 88 * plateau(t, 0.05, 0.55, 0.2) + 46 * W(t, 0.5, 0.95) },
                    { puff, 0.45 * W(t, 0.08, 0.5) }, { rot, -4 * E(t) }, { cheeks, 0.3 * E(t) },
                    { lidL, 0.6 * W(t, 0.45, 0.8) } };
            } },
        { "raspberry", 1500, "silly", {}, {},
            [](double t) {
                return PetPose { { tongue, E(t) }, { rot, 3 * s(30, t) * E(t) }, { bx, 0.5 * s(40, t) * E(t) },
                    { lidL, 0.5 * E(t) }, { lidR, 0.5 * E(t) }, { puff, 0.3 * E(t) } };
            } },
        { "pout", 2200, "pouty", {}, {},
            [](double t) {
                return PetPose { { puff, 0.3 * E(t) }, { rot, 7 * E(t) }, { by, E(t) }, { wingL, -8 * E(t) },
                    { wingR, -8 * E(t) }, { pupilX, 0.3 * E(t) } };
            } },
        { "facepalm", 2100, "embarrassed", {}, {},
            [](double t) {
                return PetPose { { wingR, 102 * E(t) }, { lidL, 0.9 * E(t) }, { lidR, 0.9 * E(t) },
                    { rot, -7 * E(t) }, { by, 1.6 * E(t) }, { gloom, 0.6 * E(t) } };
            } },
        { "shrug", 1500, "confused", {}, {},
            [](double t) {
                return PetPose { { wingL, 46 * B(t) }, { wingR, 46 * B(t) }, { by, -2.6 * B(t) },
                    { browY, 0.6 * B(t) }, { smirk, 0.5 * B(t) }, { sy, 1 + 0.04 * B(t) } };
            } },
        { "gasp", 1300, "surprised", { QStringLiteral("exclaim") },
            { { QStringLiteral("coverEyes"), 0.2 }, { QStringLiteral("puzzled"), 0.2 } },
            [](double t) {
                return PetPose { { by, -6 * W(t, 0, 0.35) }, { sx, 1 + 0.06 * W(t, 0, 0.3) },
                    { sy, 1 - 0.05 * W(t, 0, 0.3) }, { wingL, 50 * W(t, 0, 0.55) }, { wingR, 50 * W(t, 0, 0.55) },
                    { mouth, 0.3 * W(t, 0.05, 0.6) }, { ear, 0.6 * B(t) } };
            } },
        { "eureka", 1700, "excited", { QStringLiteral("idea") }, { { QStringLiteral("nodYes"), 0.4 } },
            [](double t) {
                // The windows tell the story in order: a look up, a short crouch from 0.18 to
                // 0.32, then the leap from 0.3 to 0.75 while the wing points up until 0.92.
                return PetPose { { by, -12 * W(t, 0.3, 0.75) }, { wingR, 100 * W(t, 0.2, 0.92) },
                    { pupilY, -0.6 * W(t, 0, 0.4) }, { browY, 0.6 * B(t) },
                    { sy, 1 - 0.08 * W(t, 0.18, 0.32) + 0.06 * W(t, 0.32, 0.6) } };
            } },
        { "puzzled", 2600, "confused", { QStringLiteral("question") },
            { { QStringLiteral("shrug"), 0.35 }, { QStringLiteral("eureka"), 0.2 } },
            [](double t) {
                return PetPose { { rot, 9 * s(3, t) * E(t) }, { pupilX, 0.45 * s(3, t) * E(t) },
                    { wingR, 74 * E(t) }, { ear, 0.4 * s(3, t) * E(t) } };
            } },
        { "panic", 2200, "panicked", { QStringLiteral("drops") }, {},
            [](double t) {
                return PetPose { { bx, 6 * s(6, t) * E(t) }, { foot, s(30, t) * E(t) },
                    { by, -1.8 * as(15, t) * E(t) }, { wingL, (40 + 40 * s(18, t)) * E(t) },
                    { wingR, (40 - 40 * s(18, t)) * E(t) }, { rot, 4 * s(15, t) * E(t) } };
            } },
        { "coverEyes", 2400, "scared", {}, {},
            [](double t) {
                return PetPose { { wingL, 96 * E(t) }, { wingR, 96 * E(t) }, { lidL, E(t) }, { lidR, E(t) },
                    { sy, 1 - 0.08 * E(t) }, { by, 3 * E(t) }, { bx, 0.6 * s(40, t) * E(t) } };
            } },
        { "tremble", 1600, "scared", {}, {},
            [](double t) {
                return PetPose { { bx, 0.8 * s(44, t) * E(t) }, { rot, 1.4 * s(38, t) * E(t) },
                    { sy, 1 - 0.04 * E(t) }, { ear, -0.4 * E(t) }, { wingL, 10 * E(t) }, { wingR, 10 * E(t) } };
            } },
        { "sulk", 3000, "pouty", {}, { { QStringLiteral("sigh"), 0.4 } },
            [](double t) {
                return PetPose { { gloom, E(t) }, { sy, 1 - 0.06 * E(t) }, { by, 2 * E(t) }, { rot, -5 * E(t) },
                    { pupilY, 0.4 * E(t) }, { wingL, -10 * E(t) }, { wingR, -10 * E(t) } };
            } },
        { "sneaky", 3200, "mischievous", {}, {},
            [](double t) {
                return PetPose { { bx, 7 * s(2, t) * E(t) }, { foot, 0.6 * s(12, t) * E(t) }, { by, 1.5 * E(t) },
                    { sy, 1 - 0.05 * E(t) }, { pupilX, 0.6 * s(4, t) * E(t) }, { wingL, 20 * E(t) },
                    { wingR, 20 * E(t) } };
            } },
        { "smirk", 1400, "mischievous", {}, { { QStringLiteral("rubPaws"), 0.3 } },
            [](double t) {
                return PetPose { { smirk, 0.4 * E(t) }, { squint, 0.2 * E(t) }, { rot, 4 * E(t) },
                    { browR, 0.4 * E(t) } };
            } },
        { "bleh", 1300, "silly", {}, {},
            [](double t) {
                return PetPose { { tongue, E(t) }, { lidL, E(t) }, { rot, -5 * E(t) },
                    { wingR, 60 * E(t) + 14 * s(20, t) * E(t) } };
            } },
        { "lookBack", 2200, "curious", {}, {},
            [](double t) {
                return PetPose { { rot, -10 * E(t) }, { bx, -3 * E(t) }, { pupilX, -0.9 * E(t) }, { ear, 0.6 * E(t) },
                    { tail, 10 * E(t) } };
            } },
        { "relief", 1800, "relieved", {}, {},
            [](double t) {
                return PetPose { { sy, 1 + 0.04 * W(t, 0, 0.35) - 0.06 * W(t, 0.3, 1) }, { by, 1.5 * W(t, 0.3, 1) },
                    { mouth, 0.25 * W(t, 0.3, 0.8) }, { wingL, -8 * W(t, 0.3, 1) }, { wingR, -8 * W(t, 0.3, 1) } };
            } },
        { "backflip", 1500, "excited", {}, { { QStringLiteral("showoff"), 0.3 } },
            [](double t) {
                // The turn takes place between t = 0.2 and 0.8, inside the leap from 0.15 to 0.85,
                // so the pet does not rotate on the ground. Before and after, the argument lies
                // outside 0..1 and smoothStep has to hold its end values. The clip ends at -360,
                // which looks the same as 0, so its end shows no jump; any other final angle
                // would.
                return PetPose { { rot, -360 * smoothStep((t - 0.2) / 0.6) }, { by, -18 * W(t, 0.15, 0.85) },
                    { sy, 1 - 0.12 * W(t, 0, 0.15) - 0.12 * W(t, 0.85, 1) + 0.06 * W(t, 0.15, 0.4) },
                    { sx, 1 + 0.08 * W(t, 0, 0.15) + 0.08 * W(t, 0.85, 1) }, { wingL, 70 * W(t, 0.1, 0.9) },
                    { wingR, 70 * W(t, 0.1, 0.9) } };
            } },
        { "trip", 1500, "surprised", {}, { { QStringLiteral("oops"), 0.6 }, { QStringLiteral("shakeOff"), 0.3 } },
            [](double t) {
                return PetPose { { rot, 22 * W(t, 0.1, 0.6) }, { bx, 3 * W(t, 0.1, 0.6) }, { by, 3 * W(t, 0.3, 0.6) },
                    { wingL, 80 * W(t, 0.1, 0.55) }, { wingR, 60 * W(t, 0.1, 0.55) }, { sweat, 0.8 * B(t) },
                    { mouth, 0.4 * W(t, 0.1, 0.5) } };
            } },
        { "faint", 3200, "dizzy", {}, { { QStringLiteral("shakeOff"), 0.5 } },
            [](double t) {
                // One value drives the fall, the eyelids, the tongue and the wings, so all of them
                // go down, stay and come back together.
                const double x = plateau(t, 0, 1, 0.22);
                return PetPose { { rot, -80 * x }, { by, 6 * x }, { lidL, x }, { lidR, x }, { tongue, 0.6 * x },
                    { wingL, -10 * x }, { wingR, 30 * x } };
            } },
        { "bounce", 2200, "joy", {}, {},
            [](double t) {
                // Three bounces of about 733 ms. The folded wave is zero at both ends and at each
                // landing, so no envelope is needed, and the stretch and the wings follow the
                // height exactly.
                const double a = as(3, t);
                return PetPose { { by, -14 * a }, { sy, 1 + 0.07 * a }, { sx, 1 - 0.03 * a }, { wingL, 40 * a },
                    { wingR, 40 * a }, { tail, 10 * s(6, t) } };
            } },
        { "moonwalk", 3600, "smug", { QStringLiteral("notes") }, {},
            [](double t) {
                return PetPose { { bx, -9 * std::sin(M_PI * t) }, { foot, s(16, t) * E(t) }, { rot, -3 * E(t) },
                    { by, -0.6 * as(8, t) * E(t) }, { smirk, 0.3 * E(t) }, { wingL, 14 * E(t) },
                    { wingR, 14 * E(t) } };
            } },
        { "robot", 3200, "determined", { QStringLiteral("notes") }, {},
            [](double t) {
                // The waves pass through quantizeThirds before the scaling, so the stepping
                // applies to the wave itself and not to the fading by E. The wings get
                // complementary shares, 0.5 + 0.5w and 0.5 - 0.5w: at w = 1 one is fully up and
                // the other down.
                const double w = s(4, t);
                return PetPose { { rot, 8 * quantizeThirds(w) * E(t) },
                    { wingL, 60 * quantizeThirds(0.5 + 0.5 * w) * E(t) },
                    { wingR, 60 * quantizeThirds(0.5 - 0.5 * w) * E(t) },
                    { bx, 2 * quantizeThirds(s(2, t)) * E(t) } };
            } },
        { "hula", 3200, "happy", { QStringLiteral("notes") }, {},
            [](double t) {
                // bx runs 1 radian ahead of the tilt, so the hips circle instead of swinging along
                // a line. The wings balance against each other between 10 and 50.
                return PetPose { { rot, 7 * s(6, t) * E(t) }, { bx, 3 * std::sin(6 * M_PI * t + 1) * E(t) },
                    { wingL, (30 + 20 * s(6, t)) * E(t) }, { wingR, (30 - 20 * s(6, t)) * E(t) },
                    { tail, 12 * s(6, t) * E(t) }, { lidL, 0.3 * E(t) }, { lidR, 0.3 * E(t) } };
            } },
        { "headbang", 2400, "excited", { QStringLiteral("notes") }, {},
            [](double t) {
                return PetPose { { rot, 10 * s(10, t) * E(t) }, { by, 2 * as(10, t) * E(t) }, { wingL, 60 * E(t) },
                    { wingR, 60 * E(t) }, { mouth, 0.5 * E(t) }, { lidL, E(t) }, { lidR, E(t) },
                    { squeeze, 0.8 * E(t) } };
            } },
        { "hum", 3200, "content", { QStringLiteral("notes") }, {},
            [](double t) {
                return PetPose { { rot, 3 * s(4, t) * E(t) }, { mouth, 0.12 * as(8, t) * E(t) },
                    { tail, 6 * s(4, t) * E(t) }, { lidL, 0.2 * E(t) }, { lidR, 0.2 * E(t) } };
            } },
        { "whistle", 2800, "happy", { QStringLiteral("notes") }, {},
            [](double t) {
                return PetPose { { mouth, 0.14 * E(t) }, { smile, -0.45 * E(t) }, { puff, 0.3 * E(t) },
                    { pupilY, -0.5 * E(t) }, { rot, 3 * s(3, t) * E(t) } };
            } },
        { "meditate", 4400, "content", {}, {},
            [](double t) {
                return PetPose { { lidL, E(t) }, { lidR, E(t) }, { by, -4 * B(t) + 0.8 * s(6, t) * E(t) },
                    { wingL, 40 * E(t) }, { wingR, 40 * E(t) }, { ear, -0.3 * E(t) } };
            } },
        { "pushups", 3000, "determined", {}, { { QStringLiteral("relief"), 0.6 } },
            [](double t) {
                return PetPose { { sy, 1 - 0.14 * as(6, t) * E(t) }, { sx, 1 + 0.06 * as(6, t) * E(t) },
                    { by, 4 * as(6, t) * E(t) }, { sweat, 0.7 * B(t) }, { wingL, 50 * E(t) }, { wingR, 50 * E(t) } };
            } },
        { "jumpingJacks", 2800, "happy", {}, {},
            [](double t) {
                return PetPose { { by, -6 * as(8, t) * E(t) }, { wingL, 100 * as(8, t) * E(t) },
                    { wingR, 100 * as(8, t) * E(t) }, { sweat, 0.3 * B(t) }, { sy, 1 + 0.04 * as(8, t) * E(t) } };
            } },
        { "shakeOff", 1300, "", { QStringLiteral("drops") }, {},
            [](double t) {
                // sx has twice the frequency of the tilt, so the body pulses once for each swing
                // to a side. Ears and tail share the tilt's wave and move with it.
                return PetPose { { rot, 14 * s(14, t) * B(t) }, { sx, 1 + 0.05 * s(28, t) * B(t) },
                    { ear, 0.6 * s(14, t) * B(t) }, { tail, 20 * s(14, t) * B(t) }, { lidL, 0.7 * B(t) },
                    { lidR, 0.7 * B(t) } };
            } },
        { "burp", 1500, "embarrassed", {}, { { QStringLiteral("giggle"), 0.5 } },
            [](double t) {
                // The parts follow one another with overlaps: the body swells from 0.05, the mouth
                // opens at 0.15 while the body sinks again, and the blush starts at 0.3 and
                // outlasts the sound of it to the end.
                return PetPose { { mouth, 0.7 * W(t, 0.15, 0.4) },
                    { sy, 1 + 0.06 * W(t, 0.05, 0.25) - 0.05 * W(t, 0.15, 0.4) }, { cheeks, 0.6 * W(t, 0.3, 1) },
                    { by, -2 * W(t, 0.15, 0.4) } };
            } },
        { "cough", 1400, "worried", {}, {},
            [](double t) {
                // Three coughs of 280 ms with pauses of 140 ms between them; the windows do not
                // overlap, so max picks the current one. The wing is scaled by E instead and stays
                // at the mouth through all three.
                const double k = std::max({ W(t, 0.1, 0.3), W(t, 0.4, 0.6), W(t, 0.7, 0.9) });
                return PetPose { { by, 2 * k }, { mouth, 0.35 * k }, { lidL, 0.5 * k }, { lidR, 0.5 * k },
                    { wingR, 72 * E(t) } };
            } },
        { "salute", 1700, "determined", {}, {},
            [](double t) {
                return PetPose { { wingR, 105 * E(t) }, { rot, -2 * E(t) }, { sy, 1 + 0.04 * E(t) }, { by, -E(t) } };
            } },
        { "flex", 2000, "proud", { QStringLiteral("sparkles") }, {},
            [](double t) {
                return PetPose { { wingL, 95 * E(t) }, { wingR, 95 * E(t) }, { sy, 1 + 0.06 * E(t) },
                    { sx, 1 + 0.05 * E(t) }, { rot, 3 * s(4, t) * E(t) }, { puff, 0.4 * E(t) } };
            } },
        { "stargaze", 3600, "amazed", { QStringLiteral("stars") }, {},
            [](double t) {
                return PetPose { { pupilY, -0.95 * E(t) }, { pupilX, 0.4 * s(2, t) * E(t) }, { rot, -4 * E(t) },
                    { mouth, 0.2 * E(t) } };
            } },
        { "peek", 2400, "curious", {}, {},
            [](double t) {
                return PetPose { { bx, 7 * E(t) }, { rot, 14 * E(t) }, { by, E(t) }, { pupilX, 0.8 * E(t) },
                    { ear, 0.5 * E(t) } };
            } },
        { "kick", 1100, "determined", {}, {},
            [](double t) {
                // Everything hangs on this one window, so the kick is over at t = 0.6 and the pet
                // stands still for the remaining 440 ms.
                const double k = W(t, 0.1, 0.6);
                return PetPose { { foot, k }, { rot, -6 * k }, { wingL, 30 * k }, { wingR, 30 * k }, { by, -2 * k } };
            } },
        { "headPat", 1800, "content", {}, {},
            [](double t) {
                return PetPose { { by, 2.5 * E(t) }, { sy, 1 - 0.05 * E(t) }, { lidL, E(t) }, { lidR, E(t) },
                    { joy, 0.8 * E(t) }, { cheeks, 0.5 * E(t) }, { ear, -0.7 * E(t) }, { rot, 3 * s(4, t) * E(t) } };
            } },
        { "tickle", 1800, "laugh", {}, { { QStringLiteral("giggle"), 0.5 } },
            [](double t) {
                return PetPose { { squeeze, E(t) }, { rot, 8 * s(16, t) * E(t) }, { by, -2.5 * as(12, t) * E(t) },
                    { wingL, (40 + 30 * s(20, t)) * E(t) }, { wingR, (40 - 30 * s(20, t)) * E(t) },
                    { tail, 14 * s(16, t) * E(t) }, { bx, 1.2 * s(16, t) * E(t) } };
            } },
        { "hug", 2200, "love", { QStringLiteral("hearts") }, {},
            [](double t) {
                return PetPose { { sx, 1 + 0.08 * E(t) }, { sy, 1 - 0.07 * E(t) }, { wingL, 92 * E(t) },
                    { wingR, 92 * E(t) }, { lidL, 0.9 * E(t) }, { lidR, 0.9 * E(t) }, { joy, 0.9 * E(t) },
                    { cheeks, 0.6 * E(t) }, { by, 2 * E(t) } };
            } },
        { "sleepTalk", 2600, "", {}, {},
            [](double t) {
                return PetPose { { mouth, 0.2 * as(10, t) * E(t) }, { smile, 0.35 * E(t) }, { browY, 0.3 * E(t) } };
            } },
        { "dreamGiggle", 2000, "", {}, {},
            [](double t) {
                return PetPose { { smile, 0.6 * E(t) }, { cheeks, 0.5 * E(t) }, { by, -as(8, t) * E(t) },
                    { mouth, 0.1 * as(8, t) * E(t) } };
            } },
        { "rollOver", 3000, "", {}, {},
            [](double t) {
                return PetPose { { rot, 14 * B(t) }, { bx, 2 * B(t) }, { sy, 1 - 0.03 * B(t) }, { wingL, 20 * B(t) } };
            } },
        { "roar", 2000, "proud", { QStringLiteral("smoke") }, {},
            [](double t) {
                return PetPose { { mouth, 0.95 * W(t, 0.15, 0.85) }, { by, -2 * E(t) },
                    { sy, 1 + 0.06 * W(t, 0.1, 0.6) }, { wingL, 55 * E(t) }, { wingR, 55 * E(t) },
                    { browL, -0.5 * E(t) }, { browR, -0.5 * E(t) }, { rot, -3 * E(t) },
                    { tail, 12 * s(10, t) * E(t) } };
            } },
        { "catchFly", 3200, "curious", { QStringLiteral("fly") }, { { QStringLiteral("lick"), 0.7 } },
            [](double t) {
                // The pupils follow the fly closely, then only loosely once it is caught.
                return PetPose { { pupilX, 0.8 * s(4, t) * E(t) * (t >= 0.75 ? 0.3 : 1.0) },
                    { pupilY, -0.5 * s(2, t) * E(t) }, { tongue, W(t, 0.78, 0.9) }, { mouth, 0.5 * W(t, 0.76, 0.92) },
                    { by, -4 * W(t, 0.74, 0.9) }, { rot, 4 * s(4, t) * E(t) } };
            } },
        { "curl", 2600, "scared", {}, { { QStringLiteral("peek"), 0.4 } },
            [](double t) {
                return PetPose { { sy, 1 - 0.3 * E(t) }, { sx, 1 + 0.12 * E(t) }, { by, 8 * E(t) }, { lidL, E(t) },
                    { lidR, E(t) }, { wingL, -20 * E(t) }, { wingR, -20 * E(t) }, { rot, 10 * s(4, t) * E(t) } };
            } },
        { "float", 4000, "content", {}, {},
            [](double t) {
                return PetPose { { by, -8 * B(t) - 1.5 * s(4, t) * E(t) }, { rot, 4 * s(2, t) * E(t) },
                    { wingL, 30 * E(t) }, { wingR, 30 * E(t) }, { lidL, 0.4 * E(t) }, { lidR, 0.4 * E(t) } };
            } },
        { "antennaBuzz", 1800, "excited", { QStringLiteral("sparkles") }, {},
            [](double t) {
                // The right wing runs 1.5 radians ahead, close to a quarter wave, so the two buzz
                // out of step instead of beating as a pair.
                return PetPose { { wingL, (30 + 18 * s(40, t)) * E(t) },
                    { wingR, (30 + 18 * std::sin(40 * M_PI * t + 1.5)) * E(t) }, { by, -E(t) },
                    { pupilY, -0.6 * E(t) } };
            } },
        { "rubPaws", 2000, "mischievous", {}, {},
            [](double t) {
                return PetPose { { wingL, (55 + 12 * s(24, t)) * E(t) }, { wingR, (55 - 12 * s(24, t)) * E(t) },
                    { smirk, 0.3 * E(t) }, { squint, 0.3 * E(t) }, { by, 0.5 * E(t) } };
            } },
        { "tailChase", 3000, "joy", {}, {},
            [](double t) {
                // The tilt uses the sine and the position the cosine of the same wave, a quarter
                // wave apart, so the pet leans most while passing the middle and stands upright at
                // the far sides, which reads as running in a circle.
                return PetPose { { rot, 25 * s(4, t) * E(t) }, { bx, 6 * c(4, t) * E(t) },
                    { tail, 25 * s(8, t) * E(t) }, { pupilX, -0.8 * s(4, t) * E(t) }, { foot, s(20, t) * E(t) },
                    { by, -1.2 * as(10, t) * E(t) } };
            } },
        { "roll", 1600, "joy", {}, {},
            [](double t) { return PetPose { { rot, 360 * smoothStep(t) }, { by, -6 * B(t) }, { sy, 1 - 0.08 * B(t) } }; } },
        { "gillWiggle", 1600, "happy", {}, {},
            [](double t) {
                return PetPose { { wingL, (25 + 20 * s(20, t)) * E(t) }, { wingR, (25 - 20 * s(20, t)) * E(t) },
                    { smile, 0.2 * E(t) }, { cheeks, 0.3 * E(t) }, { rot, 3 * s(8, t) * E(t) } };
            } },
    };
}

// The clips in table order with a lookup by name. Both are filled together and must not be changed
// separately, because the index holds positions in the list.
struct Table {
    QList<PetClip> clips;
    // Holds positions and not pointers, since appending can move the clips to new memory while the
    // table is being built.
    QHash<QString, int> index;
};

// Builds the table on the first call and keeps it until the program ends. The language makes the
// initialisation of a local static safe against several threads arriving at once, and nothing
// changes the table afterwards, so pointers and references into it stay valid.
const Table &table()
{
    static const Table built = [] {
        Table out;
        // The loop keeps the temporary list alive until it ends. The reference is not const
        // because the rows give up their props and follow-ups below.
        for (Row &row : rows()) {
            // Must come before the append: the current size is the position the clip is about to
            // take, 0 for the first row. Names need to be unique, as a repeated one would replace
            // the earlier entry here, leaving the first clip in the list but out of reach of find.
            out.index.insert(QString::fromLatin1(row.name), int(out.clips.size()));
            // The values are given by position and must follow the member order of PetClip. The
            // names are converted from Latin-1, so the literals in the rows should stay plain
            // ASCII.
            out.clips.append(PetClip { QString::fromLatin1(row.name), row.duration, row.pose,
                QString::fromLatin1(row.expression), std::move(row.props), std::move(row.followUps) });
        }
        return out;
    }();
    return built;
}

} // namespace petclips

// Returns the shared table itself, not a copy; the first call to this or to find pays for building
// it.
const QList<PetClip> &CreatureClips::all() { return petclips::table().clips; }

// Matches the exact name, including case, and returns null for an unknown one, so callers must
// check before use. The clip belongs to the table: the pointer may be kept, as PetAvatarState does
// with its running clip, and must not be deleted.
const PetClip *CreatureClips::find(QStringView name)
{
    const auto &t = petclips::table();
    // The hash is keyed by QString, so each lookup makes a string copy of the view.
    const auto it = t.index.constFind(name.toString());
    return it == t.index.constEnd() ? nullptr : &t.clips[it.value()];
}

// Combines two poses without adding them: where both set a parameter, the second wins, so rot 7
// and rot 3 give 3. The rows above use it to join a body part with a wing and tail part that set
// different parameters, so nothing is lost there.
PetPose mergePoses(const PetPose &first, const PetPose &second)
{
    PetPose out = first;
    for (int i = 0; i < rig::count; ++i) {
        const auto p = rig::Param(i);
        // Asks whether the parameter was set, not whether it is nonzero, so an explicit 0 in the
        // second pose does replace a value of the first.
        if (second.has(p))
            out.set(p, second.value(p));
    }
    return out;
}

// Lays a clip over the base pose at a moment of the clip. Scales multiply and everything else
// adds: base sy 1.05 with a clip value of 0.9 gives 0.945, and base rot 2 with a clip value of 5
// gives 7. The base itself is not changed, so the result must not be fed back in as the next base
// or the offsets would pile up.
PetPose clipPose(const PetPose &base, const PetClip &clip, double elapsedMs)
{
    // 350 ms into a 700 ms clip gives 0.5. Times before the start count as 0 and times after the
    // end as 1, so a late frame shows the final pose and the clip does not repeat. A duration of
    // zero or less goes straight to the end and avoids the division.
    const double u = clip.duration > 0 ? std::clamp(elapsedMs / clip.duration, 0.0, 1.0) : 1.0;
    const PetPose offsets = clip.pose(u);
    PetPose out = base;
    for (int i = 0; i < rig::count; ++i) {
        const auto p = rig::Param(i);
        // Leaves the base alone where the clip says nothing. This matters most for the scales,
        // which are multiplied and need a real factor.
        if (!offsets.has(p))
            continue;
        // The two scales are the only parameters treated as factors. A new scale-like parameter
        // has to be added here, or its neutral 1 would be added to the base.
        if (p == rig::sx || p == rig::sy)
            out.set(p, base.value(p) * offsets.value(p));
        else
            out.set(p, base.value(p) + offsets.value(p));
    }
    // The limits apply to the combined pose and not to the clip's share, because a base and an
    // offset that are each within range can exceed it together.
    return clampRig(out);
}
