/*
 * Turns an avatar's look into the resting expression, props and weighted clips of an idle pet, and
 * into the wait before its next clip. fromAvatar copies the look into a context, passing stage and
 * species through checks, and choosePlan works on that copy alone. Two fixed plans return early;
 * otherwise a single situation row names the expression, then independent modifiers append more
 * clips, and two of them may rename the expression. idleDelay reads the same context through a
 * shorter chain of its own.
 */
#include "ui/learning/pet_drawing/pet_idle_plan.h"

#include "ui/learning/pet_drawing/pet_rig.h"

#include <QHash>
#include <cmath>

namespace {

using Clips = QList<WeightedClip>;

// Gives an empty list for a key the table lacks, so choosePlan can append the result unchecked.
Clips idleSpeciesClips(const QString &species)
{
    static const QHash<QString, Clips> table = {
        { QStringLiteral("panda"), { { "roll", 3 }, { "trip", 2 }, { "hum", 1 }, { "meditate", 1 }, { "giggle", 1 } } },
        { QStringLiteral("wave"),
            { { "antennaBuzz", 3 }, { "hum", 2 }, { "robot", 2 }, { "stargaze", 1 }, { "whistle", 1 } } },
        { QStringLiteral("fox"),
            { { "tailChase", 3 }, { "sneaky", 3 }, { "smirk", 2 }, { "peek", 2 }, { "lookBack", 1 } } },
        { QStringLiteral("axolotl"),
            { { "gillWiggle", 3 }, { "float", 2 }, { "meditate", 1 }, { "bounce", 1 }, { "blowKiss", 1 } } },
        { QStringLiteral("dragon"), { { "roar", 3 }, { "flex", 2 }, { "backflip", 1 }, { "salute", 1 }, { "stomp", 1 } } },
        { QStringLiteral("otter"), { { "rubPaws", 3 }, { "roll", 2 }, { "shakeOff", 2 }, { "hula", 1 } } },
        { QStringLiteral("cloud"), { { "float", 3 }, { "meditate", 2 }, { "whistle", 1 }, { "sneeze", 1 } } },
        { QStringLiteral("frog"), { { "catchFly", 3 }, { "bounce", 3 }, { "raspberry", 1 }, { "jumpingJacks", 1 } } },
        { QStringLiteral("hedgehog"),
            { { "curl", 3 }, { "peek", 2 }, { "tremble", 1 }, { "coverEyes", 1 }, { "pout", 1 } } },
    };
    return table.value(species);
}

} // namespace

// Must name the same species as the clip table above: a key listed only here passes
// petSpeciesOrPanda yet adds no clips, and one listed only there can never come out of fromAvatar.
const QStringList &petSpeciesKeys()
{
    static const QStringList keys = { QStringLiteral("panda"), QStringLiteral("wave"), QStringLiteral("fox"),
        QStringLiteral("axolotl"), QStringLiteral("dragon"), QStringLiteral("otter"), QStringLiteral("cloud"),
        QStringLiteral("frog"), QStringLiteral("hedgehog") };
    return keys;
}

// The match is exact and case-sensitive: "fox" is kept, while "Fox" and an unset value both become
// "panda".
QString petSpeciesOrPanda(const std::optional<QString> &species)
{
    if (species && petSpeciesKeys().contains(*species))
        return *species;
    return QStringLiteral("panda");
}

PetIdleContext PetIdleContext::fromAvatar(const PetAvatarLook &look)
{
    PetIdleContext c;
    c.asleep = look.asleep;
    c.mood = look.mood;
    c.want = look.want;
    c.timeOfDay = look.timeOfDay;
    c.weather = look.weather;
    // Stage and species are the two values adjusted here; the rest are taken as they come, so the
    // thresholds in choosePlan meet whatever numbers the look holds.
    c.stage = clampStage(look.stage);
    c.locked = look.locked;
    c.tiredness = look.tiredness;
    c.cranky = look.cranky;
    c.moodPercent = look.moodPercent;
    c.style = look.style;
    c.teased = look.teased;
    c.bond = look.bond;
    c.dirt = look.dirt;
    c.species = petSpeciesOrPanda(look.species);
    return c;
}

PetIdlePlan PetIdleContext::choosePlan() const
{
    // 1. The fixed plans take nothing of the later steps.
    if (asleep)
        return { QStringLiteral("asleep"), { QStringLiteral("zzz") },
            { { "snore", 6 }, { "wiggle", 1 }, { "sigh", 1 }, { "sleepTalk", 2 }, { "dreamGiggle", 2 }, { "rollOver", 2 } } };
    // Sleep is tested before the lock, so a pet that is both asleep and locked gets the sleeping
    // plan.
    if (locked)
        return { QStringLiteral("angry"), {}, { { "shakeNo", 3 }, { "lookAround", 2 }, { "blink", 2 }, { "fluff", 1 } } };

    PetIdlePlan plan;
    // 2. Weather props and the base clips.
    if (weather == u"rain")
        plan.props << QStringLiteral("umbrella");
    else if (weather == u"snow")
        plan.props << QStringLiteral("puff");
    Clips &clips = plan.clips;
    clips = { { "blink", 6 }, { "doubleBlink", 1 }, { "lookAround", 2 }, { "tilt", 1 } };
    // Appends without merging, so a clip's share is the sum of its entries. The default context
    // ends with a total weight of 48: blink has 6 of it and hum 3, 2 from the happy row and 1 from
    // the panda clips.
    const auto add = [&clips](const Clips &more) { clips += more; };

    // 3. The situation: the first row that matches.
    const bool wantsFood = want == u"hungry" || want == u"hello" || want == u"food";
    // Row order is priority. Crankiness and tiredness hide the mood, a sad or crying mood hides
    // the want, and a listed want hides a happy mood: a happy pet that wants play rests as
    // "excited".
    if (cranky) {
        plan.name = QStringLiteral("angry");
        add({ { "grumble", 3 }, { "sigh", 3 }, { "shakeNo", 2 }, { "eyeRoll", 2 }, { "pout", 2 }, { "sulk", 1 },
            { "stomp", 3 } });
    } else if (tiredness > 0.45) {
        plan.name = QStringLiteral("sleepy");
        add({ { "yawn", 5 }, { "stretch", 2 }, { "sigh", 2 }, { "nodOff", 3 } });
    } else if (mood == u"cry") {
        plan.name = QStringLiteral("cry");
        add({ { "sniffle", 4 }, { "sigh", 2 }, { "shiver", 1 }, { "coverEyes", 1 }, { "sulk", 1 } });
    } else if (mood == u"sad") {
        plan.name = QStringLiteral("sad");
        add({ { "sigh", 3 }, { "sniffle", 1 }, { "oops", 1 }, { "sulk", 2 }, { "pout", 1 } });
    } else if (want == u"sleepy") {
        plan.name = QStringLiteral("sleepy");
        add({ { "yawn", 4 }, { "stretch", 1 }, { "sigh", 2 } });
    } else if (wantsFood) {
        plan.name = QStringLiteral("hungry");
        add({ { "grumble", 4 }, { "sigh", 1 } });
        // A greeting shares the hungry row, but the sniff modifier further down leaves it out.
        if (want == u"hello")
            add({ { "wave", 3 } });
    } else if (want == u"play" || want == u"play_soft") {
        plan.name = QStringLiteral("excited");
        add({ { "hop", 3 }, { "doubleHop", 2 }, { "spin", 1 }, { "wiggle", 2 }, { "flap", 2 }, { "stroll", 2 } });
    } else if (want == u"bored") {
        plan.name = QStringLiteral("bored");
        add({ { "eyeRoll", 3 }, { "sigh", 2 }, { "think", 1 }, { "shrug", 1 }, { "whistle", 1 }, { "pout", 1 } });
    } else if (want == u"craves") {
        plan.name = QStringLiteral("curious");
        add({ { "think", 2 }, { "tilt", 2 }, { "lookUp", 1 }, { "puzzled", 2 }, { "eureka", 1 } });
    } else if (want == u"snack") {
        plan.name = QStringLiteral("curious");
        add({ { "tilt", 2 }, { "grumble", 1 }, { "nodYes", 1 } });
    } else if (mood == u"happy") {
        plan.name = QStringLiteral("happy");
        add({ { "hop", 2 }, { "doubleHop", 1 }, { "nodYes", 1 }, { "dance", 1 }, { "giggle", 1 }, { "wave", 1 },
            { "flap", 1 }, { "stroll", 1 }, { "hum", 2 }, { "whistle", 1 }, { "bounce", 1 }, { "hula", 1 },
            { "moonwalk", 1 }, { "robot", 1 }, { "peek", 1 }, { "lookBack", 1 }, { "kick", 1 } });
        // The stage conditions nest: stage 5 gets all three additions, stage 3 only the jumping
        // jacks.
        if (stage > 2)
            add({ { "jumpingJacks", 1 } });
        if (stage > 3)
            add({ { "backflip", 1 }, { "salute", 1 }, { "pushups", 1 } });
        if (stage > 4)
            add({ { "headbang", 1 } });
    } else {
        plan.name = QStringLiteral("neutral");
        add({ { "hum", 1 }, { "peek", 1 }, { "lookBack", 1 }, { "shrug", 1 }, { "puzzled", 1 }, { "whistle", 1 } });
    }

    // 4. The modifiers, every one that holds, in order.
    const bool sadMood = mood == u"cry" || mood == u"sad";
    // Strict, like the test of the sleepy row: a tiredness of exactly 0.45 misses that row and is
    // not rested either, which also rules out calm.
    const bool rested = tiredness < 0.45;
    const bool calm = !cranky && !sadMood && rested;
    if (moodPercent >= 75 && calm) {
        add({ { "clap", 2 }, { "wink", 2 }, { "dance", 1 }, { "blowKiss", 1 } });
        if (stage > 4)
            add({ { "showoff", 2 }, { "flex", 1 } });
    }
    // Only a neutral name changes; a happy pet at 20 percent stays "happy" and merely gains sighs.
    // This has to run before the night step, which would otherwise turn "neutral" into "sleepy"
    // first and leave nothing to become "worried".
    if (moodPercent < 30 && !cranky && mood != u"cry") {
        add({ { "sigh", 2 }, { "sniffle", 1 }, { "sulk", 1 }, { "pout", 1 } });
        if (plan.name == u"neutral")
            plan.name = QStringLiteral("worried");
    }
    if (want == u"food" || want == u"hungry")
        add({ { "sniff", 2 } });
    if (stage > 2 && !cranky && rested)
        add({ { "scratch", 1 }, { "preen", 1 } });
    if (stage == 6)
        add({ { "bow", 1 } });
    if (dirt > 0.5 && !cranky)
        add({ { "scratch", 2 }, { "shiver", 2 }, { "sigh", 1 }, { "shakeOff", 1 } });
    if (style == u"player")
        add({ { "hop", 2 }, { "flap", 1 }, { "stroll", 1 }, { "bounce", 1 } });
    if (style == u"learner")
        add({ { "read", 2 }, { "think", 1 }, { "nodYes", 1 }, { "eureka", 1 } });
    if (style == u"caretaker")
        add({ { "wink", 1 }, { "bow", 1 }, { "blowKiss", 1 } });
    if (teased && !cranky)
        add({ { "eyeRoll", 3 }, { "stomp", 1 }, { "shakeNo", 1 }, { "pout", 1 } });
    // A bond from 25 to just under 75 adds nothing. Neither bond step checks crankiness, so even
    // an angry pet may wink.
    if (bond >= 75)
        add({ { "wink", 2 }, { "clap", 1 } });
    if (bond < 25)
        add({ { "sigh", 2 }, { "lookAround", 2 } });
    if (timeOfDay == u"dawn")
        add({ { "yawn", 3 }, { "stretch", 3 } });
    if (timeOfDay == u"sunset")
        add({ { "lookUp", 1 }, { "sigh", 1 } });
    if (timeOfDay == u"night") {
        add({ { "yawn", 4 }, { "stretch", 1 }, { "stargaze", 2 } });
        if (plan.name == u"happy" || plan.name == u"neutral")
            plan.name = QStringLiteral("sleepy");
    }
    if (timeOfDay == u"dawn" && stage > 2)
        add({ { "jumpingJacks", 1 } });
    if (timeOfDay == u"day" && !sadMood && stage > 3 && weather == u"clear")
        add({ { "read", 2 }, { "stroll", 1 } });
    if (weather == u"rain")
        add({ { "lookUp", 3 }, { "fluff", 1 }, { "shakeOff", 2 } });
    if (weather == u"snow")
        add({ { "shiver", 3 }, { "sneeze", 1 }, { "fluff", 1 }, { "catchSnow", 3 }, { "tremble", 1 } });
    if (weather == u"clear" && timeOfDay == u"day" && rested && !cranky && stage > 1)
        add({ { "sunbathe", 2 } });
    if (stage < 3)
        add({ { "hiccup", 2 }, { "giggle", 2 }, { "wiggle", 2 }, { "peekaboo", 1 }, { "bleh", 1 }, { "raspberry", 1 },
            { "trip", 1 }, { "bounce", 1 } });
    // Species clips need calm: a cranky, tired or sad pet gets none from its species table.
    if (calm)
        add(idleSpeciesClips(species));
    if (stage == 3)
        add({ { "giggle", 1 }, { "startle", 1 }, { "doubleHop", 1 } });
    if (stage > 4 && mood != u"cry")
        add({ { "read", 2 }, { "think", 1 } });
    return plan;
}

// Spreads the wait evenly from base to 2.2 times base, in whole ms: with base 2300, a random of
// 0.5 gives 2300 + 1380 = 3680. The mood is tested before the want, so a crying pet that wants
// play uses 2600, not 1700. random is called once and must hold a callable.
double PetIdleContext::idleDelay(const std::function<double()> &random) const
{
    double base = 2300;
    if (asleep)
        base = 4200;
    else if (mood == u"cry" || mood == u"sad")
        base = 2600;
    else if (want == u"play" || want == u"play_soft")
        base = 1700;
    return std::round(base + random() * base * 1.2);
}
