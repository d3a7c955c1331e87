/*
 * Pins the numbers behind the drawn pet: the rig's parameters and their limits, the expression
 * poses, the easing functions, and the table of animation clips. A pose maps parameters to values
 * and may be partial: a clip yields a partial pose of offsets for a time t from 0 to 1, and
 * clipPose lays that over a full base pose and clamps the sum. The first test class covers the
 * base poses and the maths, the second the clips. Both read shared tables through lookups by name,
 * so renaming or reordering entries there breaks checks here. The two helpers in front turn a clip
 * pose into a yes or no, or into one number.
 */
#include "support/qv_test.h"
#include "ui/learning/pet_drawing/pet_clips.h"
#include "ui/learning/pet_drawing/pet_rig.h"

#include <random>

namespace petrigtest {

using Shares = QHash<QString, double>;

// The rest value of every parameter, for the checks that a clip starts and ends on the base.
bool atRest(const PetPose &offsets, QString *why)
{
    // Works on the offsets of a clip, which may be partial. A parameter the clip leaves out cannot
    // move the pet, so it counts as at rest.
    for (int i = 0; i < rig::count; ++i) {
        const auto p = rig::Param(i);
        if (!offsets.has(p))
            continue;
        // sx and sy are factors that multiply the base, so their neutral value is 1; the other
        // parameters are added, so theirs is 0. A clip ending with sx = 0 would flatten the pet,
        // not leave it alone.
        const double rest = (p == rig::sx || p == rig::sy) ? 1.0 : 0.0;
        if (std::abs(offsets.value(p) - rest) > 1e-9) {
            *why = QStringLiteral("%1 = %2").arg(rigParameterOrder().at(i)).arg(offsets.value(p));
            return false;
        }
    }
    return true;
}

// Both names must exist, since each lookup is dereferenced straight away. A parameter the clip
// does not set comes back as NaN, and any comparison with NaN is false, so a check of the form
// "distance < tolerance" fails instead of passing on a made-up 0.
double valueOf(const QString &clip, double t, const char *param)
{
    const PetClip *c = CreatureClips::find(clip);
    return c->pose(t).value(*rigParameter(QString::fromLatin1(param)), qQNaN());
}

} // namespace petrigtest

using namespace petrigtest;

class PetRigTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parameterTable()
    {
        // The size and both end names fix the order of the table, which has to match the enum:
        // tests and poses turn an index into a parameter with rig::Param(i). A row added in one
        // place only shifts the parameters after it.
        QCOMPARE(rigParameterOrder().size(), 34);
        QCOMPARE(rigParameterOrder().first(), QStringLiteral("lidL"));
        QCOMPARE(rigParameterOrder().last(), QStringLiteral("ear"));
        QCOMPARE(restPose().size(), 34);
        for (int i = 0; i < rig::count; ++i) {
            const RigParameter &p = rigParameters()[i];
            QVERIFY2(p.low <= p.rest && p.rest <= p.high, qPrintable(p.name));
            // Closes the circle from index to name and back, so a name that is swapped with its
            // neighbour is caught even when the size is still right.
            QCOMPARE(*rigParameter(p.name), rig::Param(i));
        }
        QVERIFY(!rigParameter(u"nose"));
    }

    void clampRig_data()
    {
        QTest::addColumn<QString>("param");
        QTest::addColumn<double>("in");
        QTest::addColumn<double>("out");
        // A limit of 400 leaves room for the full turn of 360 that the roll clip ends on; a limit
        // below 360 would cut that clip short.
        QTest::newRow("rot 720") << "rot" << 720.0 << 400.0;
        QTest::newRow("by -55") << "by" << -55.0 << -40.0;
        QTest::newRow("wingL 150") << "wingL" << 150.0 << 120.0;
        QTest::newRow("pupilS 0.2") << "pupilS" << 0.2 << 0.5;
        // A value within its limits has to pass through unchanged, fraction included, so clamping
        // must not round.
        QTest::newRow("inside stays") << "tail" << -12.5 << -12.5;
    }
    void clampRig()
    {
        QFETCH(QString, param);
        QFETCH(double, in);
        QFETCH(double, out);
        PetPose pose = restPose();
        pose.set(*rigParameter(param), in);
        // The leading :: is needed: inside the class the plain name means the test slot of the
        // same name, which hides the free function. The same goes for expressionPose, stageScale
        // and mergePoses.
        const PetPose clamped = ::clampRig(pose);
        QCOMPARE(clamped.value(*rigParameter(param)), out);
        QCOMPARE(pose.value(*rigParameter(param)), in); // the input is not changed
        QVERIFY(clamped.isFull());
    }

    // A parameter missing from the input counts as 0 and is then pulled into its range; the rest
    // value plays no part. With a lower limit of 0.5 pupilS comes out as 0.5, while smile, whose
    // range includes 0, stays at 0.
    void clampOfEmptyPose()
    {
        const PetPose clamped = ::clampRig(PetPose());
        QVERIFY(clamped.isFull());
        for (int i = 0; i < rig::count; ++i) {
            const RigParameter &p = rigParameters()[i];
            QCOMPARE(clamped.value(rig::Param(i)), std::max(p.low, 0.0));
        }
        QCOMPARE(clamped[rig::pupilS], 0.5);
        QCOMPARE(clamped[rig::sx], 0.6);
        QCOMPARE(clamped[rig::sy], 0.6);
        QCOMPARE(clamped[rig::smile], 0.0);
    }

    void expressionPose_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Shares>("changed"); // what differs from the rest pose
        // An empty table of changes means the plain rest pose. Neutral, an empty name and an
        // unknown name all have to give it, so a misspelt expression shows a calm pet and raises
        // no error.
        QTest::newRow("neutral") << "neutral" << Shares {};
        QTest::newRow("empty") << "" << Shares {};
        QTest::newRow("unknown") << "grumpy" << Shares {};
        QTest::newRow("scared") << "scared"
                                << Shares { { "pupilS", 0.6 }, { "browL", 0.9 }, { "browR", 0.9 },
                                       { "browY", 0.85 }, { "mouth", 0.22 }, { "sweat", 0.6 }, { "wingL", 24 },
                                       { "wingR", 24 }, { "sy", 0.96 }, { "smile", -0.7 }, { "ear", -1 } };
        QTest::newRow("joy") << "joy"
                             << Shares { { "joy", 1 }, { "lidL", 1 }, { "lidR", 1 }, { "cheeks", 0.8 },
                                    { "browY", 0.5 }, { "wingL", 18 }, { "wingR", 18 }, { "smile", 0.95 },
                                    { "ear", 0.5 } };
        QTest::newRow("surprised smile replaces the rest") << "surprised"
                                                           << Shares { { "pupilS", 0.7 }, { "browY", 1 },
                                                                  { "mouth", 0.7 }, { "wingL", 34 }, { "wingR", 34 },
                                                                  { "smile", 0 }, { "ear", 1 } };
    }
    void expressionPose()
    {
        QFETCH(QString, name);
        QFETCH(Shares, changed);
        const PetPose pose = ::expressionPose(name);
        QVERIFY(pose.isFull());
        for (int i = 0; i < rig::count; ++i) {
            const QString &param = rigParameterOrder().at(i);
            // Rows list just the parameters that differ; the others are expected at rest. That way
            // an expression that moves something it should not fails too, with the parameter's
            // name as the message.
            const double expected = changed.value(param, rigParameters()[i].rest);
            // qFuzzyCompare measures relative to the smaller number and is of no use near 0, so
            // both sides are shifted by 1. For ear = -1 the shifted value is exactly 0, and there
            // the match has to be exact.
            QVERIFY2(qFuzzyCompare(1 + pose.value(rig::Param(i)), 1 + expected), qPrintable(param));
        }
    }

    void presetsInRange()
    {
        // This 34 counts expressions, not parameters, so the two numbers change independently.
        QCOMPARE(expressionPresets().size(), 34);
        // Clamping must leave each preset as it is. A preset outside the limits would be cut
        // silently when drawn, and the picture would no longer match the table.
        for (const auto &[name, preset] : expressionPresets())
            QVERIFY2(::clampRig(::expressionPose(name)) == ::expressionPose(name), qPrintable(name));
    }

    void stageScale_data()
    {
        QTest::addColumn<int>("stage");
        QTest::addColumn<double>("scale");
        // Stages outside 1 to 6 take the nearest end. The steps between are not even: a straight
        // line from 0.7 to 1.0 would give 0.82 at stage 3, where 0.85 is expected.
        QTest::newRow("0 as 1") << 0 << 0.7;
        QTest::newRow("1") << 1 << 0.7;
        QTest::newRow("3") << 3 << 0.85;
        QTest::newRow("6") << 6 << 1.0;
        QTest::newRow("9 as 6") << 9 << 1.0;
    }
    void stageScale()
    {
        QFETCH(int, stage);
        QFETCH(double, scale);
        QCOMPARE(::stageScale(stage), scale);
    }

    void primitives()
    {
        // Against 0.0 QCOMPARE accepts nothing but an exact zero, as its tolerance is relative. At
        // 1.0 a bare sin(pi) would leave about 1.2e-16 and fail, so the function has to return a
        // true 0 at and beyond its ends.
        QCOMPARE(sinBump(-0.5), 0.0);
        QCOMPARE(sinBump(0.5), 1.0);
        QCOMPARE(sinBump(1.0), 0.0);
        QCOMPARE(sinBump(1.5), 0.0);
        QCOMPARE(clipEnvelope(0.5), 1.0);
        QVERIFY(clipEnvelope(0.05) < 1);
        QCOMPARE(smoothStep(0.5), 0.5);
        QCOMPARE(smoothStep(2), 1.0);
        // The arguments are the time, the start, the end and the ramp. The ramp lies inside the
        // interval: at 0.25 the rise that began at 0.2 is half done, (0.25 - 0.2) / 0.1 = 0.5.
        QCOMPARE(plateau(0.1, 0.2, 0.8, 0.1), 0.0);
        QCOMPARE(plateau(0.5, 0.2, 0.8, 0.1), 1.0);
        QCOMPARE(plateau(0.25, 0.2, 0.8, 0.1), 0.5);
        QCOMPARE(plateau(0.9, 0.2, 0.8, 0.1), 0.0);
        // Rounds to the nearest third, not towards zero: 0.4 * 3 = 1.2 gives 1, so 1/3, and -0.9 *
        // 3 = -2.7 gives -3, so -1. Cutting off the fraction would give -2/3 for the second.
        QCOMPARE(quantizeThirds(0.4), 1.0 / 3);
        QCOMPARE(quantizeThirds(-0.9), -1.0);
    }
};

class PetClipsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void table()
    {
        const QList<PetClip> &clips = CreatureClips::all();
        // The size, both ends and two neighbours in the middle hold the order of the table in
        // place, so a clip inserted or moved shows up here first.
        QCOMPARE(clips.size(), 102);
        QCOMPARE(clips.first().name, QStringLiteral("blink"));
        QCOMPARE(clips.at(42).name, QStringLiteral("lick"));
        QCOMPARE(clips.at(43).name, QStringLiteral("nodOff"));
        QCOMPARE(clips.last().name, QStringLiteral("gillWiggle"));
        const QStringList knownProps = { "notes", "book", "foam", "kiss", "exclaim", "idea", "question", "drops",
            "sparkles", "stars", "hearts", "smoke", "fly" };
        QSet<QString> names;
        for (const PetClip &c : clips) {
            // Clips are looked up by name, so a second entry with the same name could never be
            // told apart from the first.
            QVERIFY2(!names.contains(c.name), qPrintable(c.name));
            names.insert(c.name);
            QVERIFY2(c.duration >= 240 && c.duration <= 4800, qPrintable(c.name));
            QVERIFY(c.pose);
            // Compares addresses, not contents: find has to return a pointer into the shared
            // table, not to a copy. This is also why clips is held by reference.
            QCOMPARE(CreatureClips::find(c.name), &c);
            if (!c.expression.isEmpty()) {
                // Searches the preset table itself. Asking expressionPose would prove nothing,
                // because it answers an unknown name with the rest pose.
                const bool preset = std::any_of(expressionPresets().begin(), expressionPresets().end(),
                    [&](const auto &e) { return e.first == c.expression; });
                QVERIFY2(preset, qPrintable(c.name + QLatin1Char(' ') + c.expression));
            }
            for (const QString &prop : c.props)
                QVERIFY2(knownProps.contains(prop), qPrintable(c.name + QLatin1Char(' ') + prop));
            for (const ClipFollowUp &f : c.followUps) {
                QVERIFY2(CreatureClips::has(f.clip), qPrintable(c.name + QLatin1Char(' ') + f.clip));
                // Follow-ups are left to chance, so 0 (never) and 1 (always) are both ruled out.
                QVERIFY(f.chance > 0 && f.chance < 1);
            }
        }
        QVERIFY(!CreatureClips::find(u"moonjump"));
        QVERIFY(!CreatureClips::find(u""));
    }

    void rows_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("duration");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QStringList>("props");
        QTest::newRow("blink") << "blink" << 240 << "" << QStringList();
        QTest::newRow("doubleBlink") << "doubleBlink" << 620 << "" << QStringList();
        QTest::newRow("stroll") << "stroll" << 4800 << "happy" << QStringList();
        QTest::newRow("dance") << "dance" << 3200 << "joy" << QStringList { "notes" };
        QTest::newRow("gasp") << "gasp" << 1300 << "surprised" << QStringList { "exclaim" };
        QTest::newRow("catchFly") << "catchFly" << 3200 << "curious" << QStringList { "fly" };
        QTest::newRow("shakeOff") << "shakeOff" << 1300 << "" << QStringList { "drops" };
    }
    void rows()
    {
        QFETCH(QString, name);
        QFETCH(int, duration);
        QFETCH(QString, expression);
        QFETCH(QStringList, props);
        const PetClip *c = CreatureClips::find(name);
        QVERIFY(c);
        QCOMPARE(c->duration, duration);
        QCOMPARE(c->expression, expression);
        QCOMPARE(c->props, props);
    }

    // Every clip starts on the base pose and ends on it; roll and backflip end a whole turn on.
    void startsAndEndsAtRest()
    {
        for (const PetClip &c : CreatureClips::all()) {
            QString why;
            QVERIFY2(atRest(c.pose(0), &why), qPrintable(c.name + QStringLiteral(" at 0: ") + why));
            PetPose end = c.pose(1);
            // After a whole turn the pet looks as it did before, but atRest would see 360 against
            // 0. The turn is therefore checked on its own and taken out of the pose, and the
            // remaining parameters go through the normal check. At t = 0 these two clips get no
            // exception.
            if (c.name == u"roll" || c.name == u"backflip") {
                QCOMPARE(end[rig::rot], c.name == u"roll" ? 360.0 : -360.0);
                end.remove(rig::rot);
            }
            QVERIFY2(atRest(end, &why), qPrintable(c.name + QStringLiteral(" at 1: ") + why));
        }
    }

    void spotValues_data()
    {
        QTest::addColumn<QString>("clip");
        QTest::addColumn<double>("t");
        QTest::addColumn<QString>("param");
        QTest::addColumn<double>("value");
        // Times are fractions of the clip: 1100 ms of 2200 ms is 0.5, the middle.
        const double showoff = 1100.0 / 2200;
        QTest::newRow("showoff sy") << "showoff" << showoff << "sy" << 1.06;
        QTest::newRow("showoff sx") << "showoff" << showoff << "sx" << 1.03;
        QTest::newRow("showoff wings") << "showoff" << showoff << "wingL" << 44.0;
        QTest::newRow("showoff by") << "showoff" << showoff << "by" << -1.5;
        QTest::newRow("showoff rot") << "showoff" << showoff << "rot" << 3.0;
        QTest::newRow("backflip rot") << "backflip" << 0.5 << "rot" << -180.0;
        QTest::newRow("backflip by") << "backflip" << 0.5 << "by" << -18.0;
        QTest::newRow("nodOff rot") << "nodOff" << 0.325 << "rot" << -3.25;
        QTest::newRow("nodOff sy") << "nodOff" << 0.325 << "sy" << 0.995;
        QTest::newRow("nodOff back at 0.75") << "nodOff" << 0.75 << "rot" << 0.0;
        QTest::newRow("nodOff still at 0.9") << "nodOff" << 0.9 << "rot" << 0.0;
        // smoothstep(t) = 0.25 at t ≈ 0.32635
        QTest::newRow("spin squeeze") << "spin" << 0.326352 << "sx" << 0.62;
        // 1 / 1.05 is about 0.952, where the look has come home ahead of the clip's end. The row
        // at 0.97 makes sure the pupils stay there and do not swing out again.
        QTest::newRow("lookAround pupils home") << "lookAround" << 1 / 1.05 << "pupilX" << 0.0;
        QTest::newRow("lookAround pupils at 0.97") << "lookAround" << 0.97 << "pupilX" << 0.0;
        QTest::newRow("chew shut at 0.92") << "chew" << 0.92 << "mouth" << 0.0;
        QTest::newRow("chew shut at 0.95") << "chew" << 0.95 << "mouth" << 0.0;
        QTest::newRow("wave right wing") << "wave" << 0.5 << "wingR" << 80.0;
        QTest::newRow("wink left lid") << "wink" << 0.5 << "lidL" << 1.0;
    }
    void spotValues()
    {
        QFETCH(QString, clip);
        QFETCH(double, t);
        QFETCH(QString, param);
        QFETCH(double, value);
        const double got = valueOf(clip, t, qPrintable(param));
        // The tolerance allows for rounded times in the rows, such as 0.326352 for spin. A clip
        // that lacks the parameter gives NaN and fails here.
        QVERIFY2(std::abs(got - value) < 2e-4, qPrintable(QStringLiteral("%1").arg(got)));
    }

    void oneSidedClips()
    {
        // Three times in the middle of the clip, where the movement is under way. The check is for
        // absence, not for 0: the idle side must not be in the pose at all.
        for (double t : { 0.3, 0.5, 0.7 }) {
            for (const char *name : { "wave", "scratch" })
                QVERIFY(!CreatureClips::find(QString::fromLatin1(name))->pose(t).has(rig::wingL));
            const PetPose wink = CreatureClips::find(u"wink")->pose(t);
            QVERIFY(!wink.has(rig::lidR));
            QVERIFY(!wink.has(rig::wingL));
        }
    }

    void cheerPeaksAtTheFirstRise()
    {
        double best = 0, bestT = 0;
        // Walks the 2800 ms clip in steps of 1 ms and looks for the most negative by. The strict <
        // keeps the earliest of equal peaks, so a later rise of the same height does not take
        // over. The expected time, 1 / 2.8 = 0.357, is 1000 ms.
        for (int i = 0; i <= 2800; ++i) {
            const double t = i / 2800.0;
            const double by = valueOf(QStringLiteral("cheer"), t, "by");
            if (by < best) {
                best = by;
                bestT = t;
            }
        }
        QVERIFY2(std::abs(bestT - 1 / 2.8) < 1e-3, qPrintable(QString::number(bestT)));
    }

    void robotMovesInThirds()
    {
        for (int i = 0; i <= 400; ++i) {
            const double t = i / 400.0;
            const double e = clipEnvelope(t);
            // At the ends the envelope is 0 and the division below would have no meaning, so those
            // points are skipped.
            if (e < 1e-9)
                continue;
            // Undoes the scaling to get the bare step: with the envelope at 1, a turn of 2.667
            // gives 2.667 / 8 * 3 = 1. A whole number from -3 to 3 means the movement jumps by
            // thirds and does not glide.
            const double steps = valueOf(QStringLiteral("robot"), t, "rot") / (8 * e) * 3;
            QVERIFY2(std::abs(steps - std::round(steps)) < 1e-9, qPrintable(QString::number(t)));
            QVERIFY(std::abs(steps) <= 3);
        }
    }

    void catchFlyPupilsLoosen()
    {
        // Where the wave is at its height after 0.75 the pupils sit at 0.24 of their range.
        QVERIFY(std::abs(std::abs(valueOf(QStringLiteral("catchFly"), 0.875, "pupilX")) - 0.24) < 1e-9);
        // Earlier in the clip the same swing reaches 0.8, and here the sign counts as well; the
        // check above accepts either side.
        QVERIFY(std::abs(valueOf(QStringLiteral("catchFly"), 0.625, "pupilX") - 0.8) < 1e-9);
        // The tongue stays fully in at 0.7 and is almost all the way out at 0.84, so it shoots out
        // in the short stretch between.
        QCOMPARE(valueOf(QStringLiteral("catchFly"), 0.7, "tongue"), 0.0);
        QVERIFY(valueOf(QStringLiteral("catchFly"), 0.84, "tongue") > 0.99);
    }

    void clipPoseLaysOffsetsOverTheBase()
    {
        PetPose base = ::expressionPose(u"scared"); // sy 0.96
        const PetClip &bow = *CreatureClips::find(u"bow");
        const PetPose mid = ::clipPose(base, bow, 900);
        QVERIFY(std::abs(mid[rig::sy] - 0.96 * 0.87) < 1e-9); // factors multiply
        QVERIFY(std::abs(mid[rig::by] - 2.5) < 1e-9);         // offsets add
        // The scared base already holds the wing at 24, so 18 means that the bow takes off 6 at
        // this moment.
        QVERIFY(std::abs(mid[rig::wingL] - 18) < 1e-9);
        // Past the end the clip is at t = 1, and the result is clamped.
        const PetClip &wave = *CreatureClips::find(u"wave");
        base.set(rig::wingR, 60);
        // 120 is a clamped sum: wave lifts this wing by 80 at its middle, and 60 + 80 = 140 is
        // over the limit. With the clip's offset back at 0 the wing would read 60.
        QCOMPARE(::clipPose(base, wave, 1000)[rig::wingR], 120.0);
    }

    void mergePoses()
    {
        // On a shared parameter the second pose wins: rot is 9, not the sum 13 that laying a clip
        // over a base would give. Parameters found in one pose alone are carried over.
        const PetPose merged = ::mergePoses({ { rig::by, -3 }, { rig::rot, 4 } }, { { rig::rot, 9 }, { rig::tail, 2 } });
        QCOMPARE(merged.size(), 3);
        QCOMPARE(merged[rig::by], -3.0);
        QCOMPARE(merged[rig::rot], 9.0);
        QCOMPARE(merged[rig::tail], 2.0);
    }
};

// The moc output is included below because the Q_OBJECT classes are declared in a .cpp file, and
// it has to come after them.
QV_TEST(PetRigTest)
QV_TEST(PetClipsTest)
#include "pet_rig_test.moc"
