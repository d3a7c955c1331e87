/*
 * Checks the idle plan chosen for a pet: its name, props and weighted clips, and the base of the
 * delay that goes with it. Table rows begin from one calm context and change a few fields, so a
 * row's outcome can be traced to those fields. Rows sit on both sides of a threshold where one
 * exists, and several set competing conditions at once to pin which one wins. Two plans are also
 * compared clip by clip, and the conversion from an avatar look is checked for its clamping and
 * fallback.
 */
#include "support/qv_test.h"
#include "ui/learning/pet_drawing/pet_avatar_state.h"
#include "ui/learning/pet_drawing/pet_idle_plan.h"

// Lets QVariant hold a context, which the data columns and QFETCH below rely on. The macro has to
// stand outside any namespace and before the first use of the type.
Q_DECLARE_METATYPE(PetIdleContext)

namespace petidletest {

// Drops the weights but keeps order and repeats, so a clip listed twice in the plan appears twice
// here.
QStringList namesOf(const PetIdlePlan &plan)
{
    QStringList out;
    for (const WeightedClip &c : plan.clips)
        out << c.clip;
    return out;
}

// A calm, rested, stage-4 pet by day under a cloudy sky, neither loved nor neglected.
PetIdleContext calm()
{
    PetIdleContext c;
    c.mood = QStringLiteral("ok");
    c.want = QStringLiteral("happy");
    c.weather = QStringLiteral("cloudy");
    c.stage = 4;
    // Both percentages sit in the middle band: 50 is below the 75 that adds extras and above the
    // low limits (30 for mood, 25 for bond). Moving either default across a limit would change the
    // outcome of many rows at once.
    c.moodPercent = 50;
    c.bond = 50;
    return c;
}

// Hands the callable a fresh calm context by reference and returns the changed copy, so rows never
// affect one another. The lambdas take auto & for this reason; a by-value parameter would lose the
// change.
template <typename F> PetIdleContext with(F change)
{
    PetIdleContext c = calm();
    change(c);
    return c;
}

} // namespace petidletest

using namespace petidletest;

class PetIdlePlanTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void choosePlan_data()
    {
        // The values streamed into each row must follow this column order: context, name, props,
        // clips that must occur, clips that must not.
        QTest::addColumn<PetIdleContext>("context");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("props");
        QTest::addColumn<QStringList>("has");
        QTest::addColumn<QStringList>("hasNot");

        // Shared by the rows at 75 and 74, so the same three clips are required on one side of the
        // limit and forbidden on the other.
        const QStringList modifierA = { "clap", "wink", "blowKiss" };
        // Sleep outranks the lock, the bad temper and the rain: the name is asleep, zzz is the one
        // prop with no umbrella beside it, and even the common blink is gone.
        QTest::newRow("asleep, locked and rainy")
            << with([](auto &c) { c.asleep = true, c.locked = true, c.cranky = true, c.weather = "rain"; }) << "asleep"
            << QStringList { "zzz" } << QStringList { "snore", "sleepTalk", "dreamGiggle", "rollOver" }
            << QStringList { "lookUp", "shakeOff", "blink" };
        // The lock replaces the usual clips altogether, so snow adds neither its clips nor its
        // puff prop.
        QTest::newRow("locked awake")
            << with([](auto &c) { c.locked = true, c.weather = "snow"; }) << "angry" << QStringList()
            << QStringList { "shakeNo", "lookAround", "blink", "fluff" } << QStringList { "shiver", "catchSnow" };
        // Being cranky is decided before tiredness: 0.9 would otherwise give sleepy. It also shuts
        // out the extras that mood 80, dirt, teasing, clear weather and the panda species could
        // bring.
        QTest::newRow("cranky and tired 0.9")
            << with([](auto &c) { c.cranky = true, c.tiredness = 0.9, c.moodPercent = 80, c.dirt = 0.9,
                                  c.teased = true, c.weather = "clear"; })
            << "angry" << QStringList() << QStringList { "grumble", "stomp" }
            << QStringList { "yawn", "clap", "scratch", "preen", "shakeOff", "sunbathe", "roll", "meditate" };
        // At exactly 0.45 the name stays neutral and no yawn appears, yet the extras are already
        // withheld: mood 80 brings no clap. The neutral clip hum remains. Two separate tiredness
        // limits are therefore in play.
        QTest::newRow("tiredness 0.45 is rested for row 2 but not calm")
            << with([](auto &c) { c.tiredness = 0.45, c.moodPercent = 80, c.weather = "clear"; }) << "neutral"
            << QStringList() << QStringList { "hum" }
            << QStringList { "yawn", "nodOff", "clap", "scratch", "sunbathe", "roll" };
        QTest::newRow("tiredness 0.46 is sleepy") << with([](auto &c) { c.tiredness = 0.46; }) << "sleepy"
                                                  << QStringList() << QStringList { "yawn", "nodOff" } << QStringList();
        QTest::newRow("mood percent 75 adds the happy extras")
            << with([](auto &c) { c.moodPercent = 75; }) << "neutral" << QStringList() << modifierA << QStringList();
        // With the row before it, this fixes the limit as inclusive: 75 adds the extras, 74 does
        // not.
        QTest::newRow("mood percent 74 does not")
            << with([](auto &c) { c.moodPercent = 74; }) << "neutral" << QStringList() << QStringList() << modifierA;
        QTest::newRow("mood percent 30 is not low")
            << with([](auto &c) { c.moodPercent = 30; }) << "neutral" << QStringList() << QStringList()
            << QStringList { "sniffle", "sulk" };
        // The low side is strict: 30 keeps neutral, 29 renames the plan to worried and adds the
        // sad clips.
        QTest::newRow("mood percent 29 is worried")
            << with([](auto &c) { c.moodPercent = 29; }) << "worried" << QStringList()
            << QStringList { "sniffle", "sulk", "pout" } << QStringList();
        // A high bond reaches the extras by itself, while the mood percentage stays at 50.
        QTest::newRow("bond 75 winks") << with([](auto &c) { c.bond = 75; }) << "neutral" << QStringList()
                                       << QStringList { "wink", "clap" } << QStringList();
        QTest::newRow("bond 25 is not neglected") << with([](auto &c) { c.bond = 25; }) << "neutral" << QStringList()
                                                  << QStringList() << QStringList { "sigh" };
        QTest::newRow("bond 24 sighs") << with([](auto &c) { c.bond = 24; }) << "neutral" << QStringList()
                                       << QStringList { "sigh" } << QStringList();
        // Two renaming rules apply here, low mood and night. Low mood wins the name, but night
        // still contributes stargaze.
        QTest::newRow("neutral below 30 at night is worried")
            << with([](auto &c) { c.moodPercent = 20, c.timeOfDay = "night"; }) << "worried" << QStringList()
            << QStringList { "stargaze" } << QStringList();
        // Night changes the name only; dance from the happy plan stays, and stargaze and yawn join
        // it.
        QTest::newRow("happy at night is sleepy")
            << with([](auto &c) { c.mood = "happy", c.timeOfDay = "night"; }) << "sleepy" << QStringList()
            << QStringList { "dance", "stargaze", "yawn" } << QStringList();
        QTest::newRow("hungry keeps its name at night")
            << with([](auto &c) { c.want = "hello", c.timeOfDay = "night"; }) << "hungry" << QStringList()
            << QStringList { "grumble", "wave" } << QStringList { "sniff" };
        QTest::newRow("rain by day") << with([](auto &c) { c.weather = "rain"; }) << "neutral"
                                     << QStringList { "umbrella" } << QStringList { "lookUp", "shakeOff" }
                                     << QStringList { "read", "sunbathe" };
        QTest::newRow("snow") << with([](auto &c) { c.weather = "snow"; }) << "neutral" << QStringList { "puff" }
                              << QStringList { "catchSnow", "tremble" } << QStringList();
        QTest::newRow("cloudy has no weather") << calm() << "neutral" << QStringList() << QStringList()
                                               << QStringList { "lookUp", "shakeOff", "read", "sunbathe", "catchSnow" };
        QTest::newRow("stage-6 happy pet")
            << with([](auto &c) { c.mood = "happy", c.stage = 6, c.moodPercent = 80; }) << "happy" << QStringList()
            << QStringList { "jumpingJacks", "backflip", "salute", "pushups", "headbang", "bow", "showoff", "flex" }
            << QStringList();
        QTest::newRow("stage-2 happy pet")
            << with([](auto &c) { c.mood = "happy", c.stage = 2; }) << "happy" << QStringList()
            << QStringList { "hiccup", "peekaboo" } << QStringList { "jumpingJacks", "backflip", "headbang", "bow" };
        // An unknown key is turned into panda before it reaches the context, so the plan gets the
        // panda clips.
        QTest::newRow("a missing species is a panda")
            << with([](auto &c) { c.species = petSpeciesOrPanda(QStringLiteral("unicorn")); }) << "neutral"
            << QStringList() << QStringList { "roll", "meditate" } << QStringList { "tailChase" };
        QTest::newRow("a fox chases its tail") << with([](auto &c) { c.species = "fox"; }) << "neutral" << QStringList()
                                               << QStringList { "tailChase", "sneaky" } << QStringList { "roll" };
        QTest::newRow("want play") << with([](auto &c) { c.want = "play_soft"; }) << "excited" << QStringList()
                                   << QStringList { "hop", "spin" } << QStringList();
        QTest::newRow("a learner reads") << with([](auto &c) { c.style = "learner"; }) << "neutral" << QStringList()
                                         << QStringList { "read", "eureka" } << QStringList();
    }
    void choosePlan()
    {
        QFETCH(PetIdleContext, context);
        QFETCH(QString, name);
        QFETCH(QStringList, props);
        QFETCH(QStringList, has);
        QFETCH(QStringList, hasNot);
        const PetIdlePlan plan = context.choosePlan();
        QCOMPARE(plan.name, name);
        QCOMPARE(plan.props, props);
        const QStringList clips = namesOf(plan);
        // The lists are partial: a plan may hold clips that a row does not mention. The failing
        // clip's name is passed on as the message, since the row alone would not tell which one it
        // was.
        for (const QString &c : has)
            QVERIFY2(clips.contains(c), qPrintable(c));
        for (const QString &c : hasNot)
            QVERIFY2(!clips.contains(c), qPrintable(c));
        // Holds for whatever a row produces, listed or not: each clip must be known to the
        // animation table and have a positive weight.
        for (const WeightedClip &c : plan.clips) {
            QVERIFY2(CreatureClips::has(c.clip), qPrintable(c.clip));
            QVERIFY(c.weight > 0);
        }
        // A plan's name doubles as an expression key, so a new name without a pose fails here.
        QVERIFY(!::expressionPose(plan.name).isEmpty());
    }

    // Compares order, weights and repeats, unlike the table. In the calm plan hum stands fifth and
    // again fifteenth with weight 1 each, so rows are appended without merging equal clips.
    void fixedPlansExactly()
    {
        PetIdleContext locked = calm();
        locked.locked = true;
        QCOMPARE(locked.choosePlan().clips,
            (QList<WeightedClip> { { "shakeNo", 3 }, { "lookAround", 2 }, { "blink", 2 }, { "fluff", 1 } }));
        // Without any modifier: the base clips, then the neutral row.
        QCOMPARE(calm().choosePlan().clips,
            (QList<WeightedClip> { { "blink", 6 }, { "doubleBlink", 1 }, { "lookAround", 2 }, { "tilt", 1 },
                { "hum", 1 }, { "peek", 1 }, { "lookBack", 1 }, { "shrug", 1 }, { "puzzled", 1 }, { "whistle", 1 },
                { "scratch", 1 }, { "preen", 1 }, { "roll", 3 }, { "trip", 2 }, { "hum", 1 }, { "meditate", 1 },
                { "giggle", 1 } }));
    }

    // Stage is clamped to 1..6, so 9 becomes 6 and -2 becomes 1. The want passes through
    // unchanged, and an absent species becomes panda.
    void fromAvatar()
    {
        PetAvatarLook look;
        look.stage = 9;
        look.species = QStringLiteral("dragon");
        look.want = QStringLiteral("craves");
        PetIdleContext c = PetIdleContext::fromAvatar(look);
        QCOMPARE(c.stage, 6);
        QCOMPARE(c.species, QStringLiteral("dragon"));
        QCOMPARE(c.want, QStringLiteral("craves"));
        look.stage = -2;
        look.species.reset();
        c = PetIdleContext::fromAvatar(look);
        QCOMPARE(c.stage, 1);
        QCOMPARE(c.species, QStringLiteral("panda"));
        QCOMPARE(petSpeciesKeys().size(), 9);
    }

    void idleDelay_data()
    {
        QTest::addColumn<PetIdleContext>("context");
        QTest::addColumn<double>("base");
        // The mood is sad as well, which alone would give 2600; sleep is looked at first.
        QTest::newRow("asleep") << with([](auto &c) { c.asleep = true, c.mood = "sad"; }) << 4200.0;
        // A sad mood decides the delay even though the want asks for play.
        QTest::newRow("sad") << with([](auto &c) { c.mood = "sad", c.want = "play"; }) << 2600.0;
        QTest::newRow("cry") << with([](auto &c) { c.mood = "cry"; }) << 2600.0;
        QTest::newRow("play_soft") << with([](auto &c) { c.want = "play_soft"; }) << 1700.0;
        QTest::newRow("else") << calm() << 2300.0;
    }
    void idleDelay()
    {
        QFETCH(PetIdleContext, context);
        QFETCH(double, base);
        // The random source is passed in, which makes the delay exact: 0.0 yields the base itself
        // and 0.5 yields 1.6 times the base, rounded. For asleep that is 4200 and 6720, for
        // play_soft 1700 and 2720.
        QCOMPARE(context.idleDelay([] { return 0.0; }), base);
        QCOMPARE(context.idleDelay([] { return 0.5; }), std::round(base * 1.6));
    }
};

QV_TEST(PetIdlePlanTest)
#include "pet_idle_plan_test.moc"
