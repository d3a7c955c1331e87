/*
 * Steps pet avatars through hand-picked frame times and checks how walks, idle clips, moods,
 * blinks, pointer reactions, springs, props and sounds follow from them. Looks go in through
 * setLook, times through stepFrame or onTick, and the results are read back from the avatar, its
 * rig, or the sound list of the Rig. The helpers build looks with a walk trigger, a repeatable
 * random source and pointer samples. Chance is handled by fixed seeds, by loops over many seeds,
 * or by counting thousands of draws against a tolerance. Order matters inside a test: a look, a
 * queued clip or a pointer sample has to come before the frame that is to act on it.
 */
#include "pet_avatar_fixture.h"
#include "support/qv_test.h"

namespace petframetest {

using Shares = QHash<QString, double>;

using namespace petavatartest;

PetAvatarLook walker(int stage, double range)
{
    PetAvatarLook look;
    look.stage = stage;
    look.wanderRange = range;
    return look;
}

// The look again with the walk trigger raised to x.
PetAvatarLook walkTo(PetAvatarLook look, double x)
{
    // The counter goes up with every request, so a second walk to the same x still differs from
    // the first. A look without a trigger starts at 1.
    const int counter = look.walkTo ? look.walkTo->counter + 1 : 1;
    look.walkTo = PetWalkTrigger { counter, x };
    return look;
}

// Gives a random source that repeats for a given seed, with values from 0 up to but not including
// 1.
std::function<double()> seeded(quint32 seed)
{
    // The generator sits behind a shared pointer, so copies of the returned function go on with
    // one sequence. Held by value, each copy would replay the same numbers.
    auto gen = std::make_shared<std::mt19937>(seed);
    return [gen] { return std::uniform_real_distribution<double>(0, 1)(*gen); };
}

// Publishes a pointer sample. An avatar with a host reacts to it at once: the tests read the gaze
// target or the queued clip right after this call, with no tick between.
void sample(QPointF at, double ms, bool mouse = true)
{
    lastPointer().set(PointerSample { at, ms, mouse });
}

} // namespace petframetest

using namespace petframetest;

// Test functions ending in _data fill the rows for the function of the same name. The expected
// numbers are part of the pet's behaviour, so a changed limit or clip length has to be changed
// here too.
class PetFrameLoopTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void longGapActsAs64ms_data()
    {
        QTest::addColumn<int>("stage");
        QTest::addColumn<double>("moved");
        // 64 ms at 0.024 per ms is 1.536; stage 2 walks at 0.016 per ms, which gives 1.024.
        QTest::newRow("stage 3") << 3 << 1.536;
        QTest::newRow("stage 2") << 2 << 1.024;
    }
    // After a stall the pet must not jump across its range: a 500 ms gap moves it as far as 64 ms
    // would.
    void longGapActsAs64ms()
    {
        QFETCH(int, stage);
        QFETCH(double, moved);
        Rig rig;
        auto pet = rig.avatar(walker(stage, 20));
        pet->setLook(walkTo(pet->look(), 20));
        pet->stepFrame(kT0); // takes the walk, no time passed
        QCOMPARE(pet->walkTarget(), 20.0);
        QCOMPARE(pet->walkX(), 0.0);
        pet->stepFrame(kT0 + 500);
        QVERIFY(qFuzzyCompare(pet->walkX(), moved));
        // The frame time still advances by the full 500 ms, so the cut 436 ms are dropped and not
        // caught up on later frames.
        QCOMPARE(pet->lastFrame(), double(kT0 + 500));
    }

    void wanderRange_data()
    {
        QTest::addColumn<double>("range");
        QTest::addColumn<double>("asked");
        QTest::addColumn<double>("target");
        // Two limits act here: the range of 40 is cut to 28, then the asked 100 is cut to that
        // range.
        QTest::newRow("40 acts as 28") << 40.0 << 100.0 << 28.0;
        QTest::newRow("left side") << 40.0 << -35.0 << -28.0;
        QTest::newRow("inside") << 20.0 << -12.0 << -12.0;
        QTest::newRow("range 0 stays") << 0.0 << 5.0 << 0.0;
    }
    // The target is read after one frame, before the pet can have arrived, so this checks the
    // clamping and not the walk itself.
    void wanderRange()
    {
        QFETCH(double, range);
        QFETCH(double, asked);
        QFETCH(double, target);
        Rig rig;
        auto pet = rig.avatar(walker(4, range));
        pet->setLook(walkTo(pet->look(), asked));
        pet->stepFrame(kT0 + 16);
        QCOMPARE(pet->walkTarget(), target);
    }

    // With wandering on, a range of 3 gives no stroll in a minute, while a range of 10 does and
    // stays inside its limit.
    void smallRangeNeverStrolls()
    {
        Rig rig;
        PetAvatarLook look = walker(4, 3);
        look.wander = true;
        auto pet = rig.avatar(look);
        Rig::runTo(*pet, kT0 + 60000, 50);
        QCOMPARE(pet->walkTarget(), 0.0);
        QCOMPARE(pet->walkX(), 0.0);
        // A wider range strolls within it.
        look.wanderRange = 10;
        auto strolling = rig.avatar(look);
        double farthest = 0;
        for (double t = kT0 + 50; t <= kT0 + 60000; t += 50) {
            strolling->stepFrame(t);
            farthest = std::max(farthest, std::abs(strolling->walkX()));
        }
        // Half a unit is also the distance at which these tests count a walk as arrived, so the
        // pet has to move by more than that.
        QVERIFY(farthest > 0.5);
        QVERIFY(farthest <= 10);
    }

    // A walk asked for during sleep is kept as pending while the pet returns to the centre, and is
    // taken on the first frame after waking.
    void walkWhileAsleepWaits()
    {
        Rig rig;
        auto pet = rig.avatar(walker(4, 20));
        pet->setLook(walkTo(pet->look(), 10));
        Rig::runTo(*pet, kT0 + 2000);
        QVERIFY(std::abs(pet->walkX() - 10) <= 0.5);
        PetAvatarLook asleep = walkTo(pet->look(), -15);
        asleep.asleep = true;
        pet->setLook(asleep);
        Rig::runTo(*pet, kT0 + 4000);
        QCOMPARE(pet->walkTarget(), 0.0);
        QVERIFY(std::abs(pet->walkX()) <= 0.5); // back in the centre
        QCOMPARE(pet->pendingWalk(), std::optional<double>(-15));
        // The copied look has the same trigger counter as the sleeping one, so waking brings no
        // new request: the walk to -15 has to come from the pending one.
        PetAvatarLook awake = pet->look();
        awake.asleep = false;
        pet->setLook(awake);
        pet->stepFrame(pet->lastFrame() + 16);
        QCOMPARE(pet->walkTarget(), -15.0);
        QVERIFY(!pet->pendingWalk());
    }

    void queuedClipStartsNextFrame_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::newRow("over a clip") << "clip";
        QTest::newRow("while walking") << "walking";
        QTest::newRow("asleep") << "asleep";
    }
    // A queued clip takes over on the very next frame, whether a clip is running, the pet is
    // walking or it is asleep.
    void queuedClipStartsNextFrame()
    {
        QFETCH(QString, situation);
        Rig rig;
        PetAvatarLook look = walker(4, 28);
        look.asleep = situation == u"asleep";
        auto pet = rig.avatar(look);
        if (situation == u"clip")
            pet->startClip(QStringLiteral("stroll"), kT0);
        if (situation == u"walking")
            pet->setLook(walkTo(pet->look(), 28));
        pet->stepFrame(kT0 + 16);
        pet->queueClip(QStringLiteral("cheer"));
        pet->queueClip(QStringLiteral("noSuchClip")); // ignored, keeps cheer
        pet->stepFrame(kT0 + 32);
        QCOMPARE(pet->currentClip(), std::optional<QString>(QStringLiteral("cheer")));
        // The clip counts from the frame that starts it, not from the moment it was queued.
        QCOMPARE(pet->currentClipStart(), double(kT0 + 32));
        QVERIFY(!pet->queuedClip());
    }

    // An idle clip that falls due during a walk is held back until the pet has arrived. The pet is
    // sent to 28 and then to -28, so that the due time passes while it still walks.
    void noIdleClipWhileWalking()
    {
        Rig rig;
        auto pet = rig.avatar(walker(2, 28));
        pet->setLook(walkTo(pet->look(), 28));
        double t = kT0;
        bool turned = false;
        for (; t < kT0 + 20000; t += 16) {
            pet->stepFrame(t);
            // Arrival is tested after the step. The first arrival turns the pet round, the second
            // ends the loop with t at the last frame stepped.
            if (std::abs(pet->walkTarget() - pet->walkX()) <= 0.5) {
                if (turned)
                    break;
                turned = true;
                pet->setLook(walkTo(pet->look(), -28)); // 3.5 s of walking in all
                continue;
            }
            QVERIFY2(!pet->currentClip(), qPrintable(pet->currentClip().value_or(QString())));
        }
        QVERIFY(!pet->currentClip());
        // Without this check the test could pass just because no idle clip was due yet.
        QVERIFY(t > pet->nextIdleClip()); // the idle clip is overdue ...
        pet->stepFrame(t + 16);
        QVERIFY(pet->currentClip()); // ... and starts on the first frame after the walk
        QCOMPARE(pet->currentClipStart(), t + 16);
    }

    // Runs 20 minutes in 40 ms frames and notes each big move, then checks the candidate filter on
    // its own.
    void bigMovesWait180s()
    {
        Rig rig;
        PetAvatarLook look;
        look.mood = QStringLiteral("happy");
        look.moodPercent = 80;
        look.stage = 6;
        look.species = QStringLiteral("fox"); // tailChase 3
        auto pet = rig.avatar(look, 11);
        QList<double> starts;
        for (double t = kT0 + 40; t <= kT0 + 1200000; t += 40) {
            pet->stepFrame(t);
            // The exact comparison of doubles works because a big move is stamped with the very
            // frame time passed in.
            if (pet->lastBigMove() == t)
                starts << t;
        }
        // Without a minimum number of starts, the loop over the gaps could pass with nothing to
        // compare.
        QVERIFY2(starts.size() >= 3, qPrintable(QString::number(starts.size())));
        for (int i = 1; i < starts.size(); ++i)
            QVERIFY(starts[i] - starts[i - 1] > 180000);
        // Only big moves in the plan: they stay.
        const QList<WeightedClip> bigOnly = { { "roll", 1 }, { "spin", 2 } };
        // With big moves not allowed, dropping both would leave nothing to pick from, so the list
        // stays whole. In the mixed list below, roll is dropped because hum remains.
        QCOMPARE(idleClipCandidates(bigOnly, std::nullopt, false), bigOnly);
        const QList<WeightedClip> mixed = { { "roll", 1 }, { "hum", 2 } };
        QCOMPARE(idleClipCandidates(mixed, std::nullopt, false), (QList<WeightedClip> { { "hum", 2 } }));
        QCOMPARE(idleClipCandidates(mixed, std::nullopt, true), mixed);
        // The bored plan adds clips of its own: 7 candidates come out of a list of 2.
        QCOMPARE(idleClipCandidates(mixed, boredomPlan(false, false, 70000), false).size(), 7);
    }

    // Recently played clips are left out of the draw as long as another candidate remains; the
    // rest are drawn by weight.
    void weightedPick()
    {
        const QList<WeightedClip> three = { { "clap", 5 }, { "wave", 1 }, { "hum", 1 } };
        const QStringList recent = { "hop", "wave", "clap" };
        // Wave and clap are both recent, so hum is left alone and wins for low and high draws
        // alike, despite its small weight.
        for (double r : { 0.0, 0.3, 0.6, 0.999 })
            QCOMPARE(pickWeightedClip(three, recent, [r] { return r; }), QStringLiteral("hum"));
        // All candidates avoided: the whole list, by weight.
        const QList<WeightedClip> two = { { "clap", 5 }, { "wave", 1 } };
        // The weights add up to 6: 0.8 gives 4.8, inside clap's first 5, while 0.84 gives 5.04 and
        // falls to wave.
        QCOMPARE(pickWeightedClip(two, recent, [] { return 0.8; }), QStringLiteral("clap"));
        QCOMPARE(pickWeightedClip(two, recent, [] { return 0.84; }), QStringLiteral("wave"));
        auto random = seeded(3);
        int claps = 0;
        for (int i = 0; i < 6000; ++i)
            claps += pickWeightedClip(two, recent, random) == u"clap";
        // 5000 claps are expected, and the tolerance allows just under 90 more or fewer.
        QVERIFY2(std::abs(claps / 6000.0 - 5.0 / 6) < 0.015, qPrintable(QString::number(claps)));
        // An empty list gives an empty name.
        QCOMPARE(pickWeightedClip({}, recent, random), QString());
    }

    void followUpFrequencies_data()
    {
        QTest::addColumn<QString>("clip");
        QTest::addColumn<Shares>("shares");
        // The empty name stands for no follow-up. The shares fit follow-ups tried in turn: lick
        // takes 0.25, then burp gets 0.12 of the remaining 0.75, which is 0.09, and 0.66 is left.
        QTest::newRow("chew") << "chew" << Shares { { "lick", 0.25 }, { "burp", 0.09 }, { "", 0.66 } };
        QTest::newRow("gasp") << "gasp"
                              << Shares { { "coverEyes", 0.2 }, { "puzzled", 0.16 }, { "", 0.64 } };
        QTest::newRow("trip") << "trip" << Shares { { "oops", 0.6 }, { "shakeOff", 0.12 }, { "", 0.28 } };
        QTest::newRow("blink") << "blink" << Shares { { "", 1.0 } };
    }
    void followUpFrequencies()
    {
        QFETCH(QString, clip);
        // The Shares alias is needed here: the comma in QHash<QString, double> would split the
        // macro's arguments.
        QFETCH(Shares, shares);
        auto random = seeded(42);
        QHash<QString, int> counts;
        for (int i = 0; i < 10000; ++i)
            ++counts[pickFollowUp(*CreatureClips::find(clip), random)];
        // Equal sizes rule out a follow-up that the row doesn't list; the loop below looks up just
        // the listed names.
        QCOMPARE(counts.size(), shares.size());
        for (auto it = shares.constBegin(); it != shares.constEnd(); ++it)
            QVERIFY2(std::abs(counts.value(it.key()) / 10000.0 - it.value()) < 0.015, qPrintable(it.key()));
    }

    // The follow-up depends on chance, so seeds are tried until one gives it. At 0.7 per end, 59
    // misses in a row are practically impossible.
    void followUpStartsAfterTheEndFrame()
    {
        Rig rig;
        for (quint32 seed = 1; seed < 60; ++seed) {
            auto pet = rig.avatar({}, seed);
            pet->startClip(QStringLiteral("catchFly"), kT0); // lick follows with 0.7
            // One step covers the whole clip: the 64 ms limit on movement doesn't slow the clip's
            // own time.
            pet->stepFrame(kT0 + 3200);
            if (pet->currentClip()) {
                QCOMPARE(*pet->currentClip(), QStringLiteral("lick"));
                // The follow-up starts 1 ms after the end frame, so that frame still belongs to
                // the finished clip.
                QCOMPARE(pet->currentClipStart(), double(kT0 + 3201));
                return;
            }
        }
        QFAIL("no follow-up in 59 ends");
    }

    // The same clip chains lick with 0.7 when awake, so 40 seeds without a follow-up can't be
    // luck. Sleep also puts the next idle clip at least 4.2 s after the end.
    void asleepChainsNoFollowUp()
    {
        Rig rig;
        PetAvatarLook look;
        look.asleep = true;
        for (quint32 seed = 1; seed <= 40; ++seed) {
            auto pet = rig.avatar(look, seed);
            pet->startClip(QStringLiteral("catchFly"), kT0);
            pet->stepFrame(kT0 + 3200);
            QVERIFY(!pet->currentClip());
            QVERIFY(pet->nextIdleClip() >= kT0 + 3200 + 4200);
        }
    }

    void boredom_data()
    {
        QTest::addColumn<double>("idle");
        QTest::addColumn<bool>("asleep");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("name");
        // The limit itself doesn't count: 60000 ms gives no plan, 60001 does.
        QTest::newRow("60 s is not yet") << 60000.0 << false << false << "";
        QTest::newRow("bored") << 60001.0 << false << false << "bored";
        QTest::newRow("sleepy") << 180001.0 << false << false << "sleepy";
        QTest::newRow("locked") << 200000.0 << false << true << "";
        QTest::newRow("asleep") << 200000.0 << true << false << "";
    }
    void boredom()
    {
        QFETCH(double, idle);
        QFETCH(bool, asleep);
        QFETCH(bool, locked);
        QFETCH(QString, name);
        const auto plan = boredomPlan(asleep, locked, idle);
        // No plan becomes a null string, which compares equal to the empty name in the rows.
        QCOMPARE(plan ? plan->name : QString(), name);
    }

    void boredExpressionInTheLoop_data()
    {
        QTest::addColumn<QString>("mood");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("asleep");
        QTest::addColumn<QString>("at61");
        QTest::addColumn<QString>("at181");
        QTest::newRow("happy") << "happy" << false << false << "bored" << "sleepy";
        QTest::newRow("ok is neutral") << "ok" << false << false << "bored" << "sleepy";
        // Boredom replaces a happy or neutral face; sad, angry and asleep keep theirs however long
        // the pet is left alone.
        QTest::newRow("sad stays") << "sad" << false << false << "sad" << "sad";
        QTest::newRow("locked") << "happy" << true << false << "angry" << "angry";
        QTest::newRow("sleeping") << "happy" << false << true << "asleep" << "asleep";
    }
    // The two checks fall 1 s past the boredom limits of 60 s and 180 s, on the same avatar, so
    // the second also covers the change from bored to sleepy.
    void boredExpressionInTheLoop()
    {
        QFETCH(QString, mood);
        QFETCH(bool, locked);
        QFETCH(bool, asleep);
        QFETCH(QString, at61);
        QFETCH(QString, at181);
        Rig rig;
        PetAvatarLook look;
        look.mood = mood;
        look.locked = locked;
        look.asleep = asleep;
        auto pet = rig.avatar(look);
        Rig::runTo(*pet, kT0 + 61000, 100);
        QCOMPARE(pet->moodExpression(), std::optional<QString>(at61));
        Rig::runTo(*pet, kT0 + 181000, 100);
        QCOMPARE(pet->moodExpression(), std::optional<QString>(at181));
    }

    // Follows blinks through blinkStart, which is negative while the eyes are open, and measures
    // the pauses between them and their length.
    void blinks()
    {
        Rig rig;
        auto pet = rig.avatar({}, 5);
        double started = -1, ended = kT0;
        int count = 0;
        for (double t = kT0 + 10; t <= kT0 + 60000; t += 10) {
            const double before = pet->blinkStart();
            pet->stepFrame(t);
            if (before < 0 && pet->blinkStart() >= 0) {
                started = t;
                // The first blink has no earlier one to measure from, so its wait isn't checked.
                if (count > 0) {
                    QVERIFY(t - ended >= 1600);
                    // The extra 10 ms is one frame: a blink due between two frames shows on the
                    // later one.
                    QVERIFY(t - ended <= 5200 + 10);
                }
                ++count;
            } else if (before >= 0 && pet->blinkStart() < 0) {
                // Times move in steps of 10 ms, so 190 is the one value that passes.
                QVERIFY(t - started >= 190 && t - started < 200);
                ended = t;
            }
        }
        // The longest cycle is about 5400 ms, so 60 s hold about 11 even then.
        QVERIFY(count >= 10);
        PetAvatarLook sleeping;
        sleeping.asleep = true;
        auto asleep = rig.avatar(sleeping);
        for (double t = kT0 + 10; t <= kT0 + 20000; t += 10) {
            asleep->stepFrame(t);
            QCOMPARE(asleep->blinkStart(), -1.0);
        }
    }

    void gaze_data()
    {
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<QPointF>("target");
        QTest::newRow("260 px is full") << QPointF(260, 0) << QPointF(1, 0);
        QTest::newRow("farther is full") << QPointF(0, -520) << QPointF(0, -1);
        QTest::newRow("130 px is half") << QPointF(-130, 0) << QPointF(-0.5, 0);
        // The offset (156, 208) is 260 long, so dividing by 260 gives (0.6, 0.8). A longer offset
        // keeps its direction and is cut to length 1.
        QTest::newRow("diagonal") << QPointF(156, 208) << QPointF(0.6, 0.8);
    }
    void gaze()
    {
        QFETCH(QPointF, offset);
        QFETCH(QPointF, target);
        Rig rig(true);
        FakeHost host;
        auto pet = rig.avatar({}, 7, &host);
        sample(host.box->center() + offset, 1000);
        QVERIFY(std::abs(pet->gazeTarget().x() - target.x()) < 1e-9);
        QVERIFY(std::abs(pet->gazeTarget().y() - target.y()) < 1e-9);
    }

    // A fast stroke over the pet queues startle, but not again until about 12 s have passed.
    void swipeStartles()
    {
        Rig rig(true);
        FakeHost host;
        auto pet = rig.avatar({}, 7, &host);
        const QPointF c = host.box->center();
        pet->onTick(1000);
        // Sample times and tick times are separate here: the speed comes from the samples, the
        // wait from the ticks. The second stroke is 100 s later by its samples and is still
        // refused.
        sample(c + QPointF(-20, 0), 100000, false);
        sample(c + QPointF(20, 0), 100010, false); // 4 px per ms
        QCOMPARE(pet->queuedClip(), std::optional<QString>(QStringLiteral("startle")));
        pet->onTick(1016);
        QCOMPARE(pet->currentClip(), std::optional<QString>(QStringLiteral("startle")));
        pet->onTick(12900); // 11.9 s later: none
        sample(c + QPointF(-20, 0), 200000, false);
        sample(c + QPointF(20, 0), 200010, false);
        QVERIFY(!pet->queuedClip());
        pet->onTick(13100);
        sample(c + QPointF(-20, 0), 300000, false);
        sample(c + QPointF(20, 0), 300010, false);
        QCOMPARE(pet->queuedClip(), std::optional<QString>(QStringLiteral("startle")));
        // Far from the pet a swipe only turns the eyes.
        pet->onTick(40000);
        // Read after the tick at 40000, when the wait is long over, so distance alone keeps the
        // next, faster stroke from counting.
        const double interaction = pet->lastInteraction();
        sample(c + QPointF(100, 0), 400000, false);
        sample(c + QPointF(200, 0), 400010, false);
        QCOMPARE(pet->lastInteraction(), interaction);
    }

    // A mouse that stays on one spot of the pet for about 2.7 s makes it wiggle and look shy for a
    // while. That reaction also holds back startle, and for longer than startle holds back itself:
    // 20 s, not 12.
    void restingMouseIsShy()
    {
        Rig rig(true);
        FakeHost host;
        auto pet = rig.avatar({}, 7, &host);
        const QPointF c = host.box->center() + QPointF(10, 5);
        pet->onTick(1000);
        sample(c, 1000);
        pet->onTick(2000);
        sample(c, 2000);
        pet->onTick(3600); // 2.6 s: not yet
        sample(c, 3600);
        QVERIFY(!pet->queuedClip());
        pet->onTick(3700);
        sample(c, 3700);
        QCOMPARE(pet->queuedClip(), std::optional<QString>(QStringLiteral("wiggle")));
        pet->onTick(3716);
        QCOMPARE(pet->expressionOverride(), std::optional<QString>(QStringLiteral("shy")));
        QCOMPARE(pet->appliedExpression(), QStringLiteral("shy"));
        pet->onTick(3700 + 2200);
        QVERIFY(!pet->expressionOverride());
        // The next reaction comes 20 s after the shy one.
        pet->onTick(3700 + 19900);
        // The same stroke of 4 px per ms would startle a pet that isn't waiting, so the empty
        // queue shows that both reactions share one wait.
        sample(c + QPointF(-20, 0), 50000);
        sample(c + QPointF(20, 0), 50010);
        QVERIFY(!pet->queuedClip());
        pet->onTick(3700 + 20100);
        sample(c + QPointF(-20, 0), 60000);
        sample(c + QPointF(20, 0), 60010);
        QCOMPARE(pet->queuedClip(), std::optional<QString>(QStringLiteral("startle")));
    }

    // Cuts wild clips into each other and mixes in 500 ms stalls, the conditions under which a
    // spring stepped over too long a time would swing ever wider.
    void springsStayBounded()
    {
        Rig rig;
        PetAvatarLook look = walker(6, 28);
        look.wander = true;
        auto pet = rig.avatar(look, 9);
        const QStringList wild = { "backflip", "tickle", "panic", "jumpingJacks", "roll", "tailChase", "flap" };
        double t = kT0;
        for (int i = 0; i < 4000; ++i) {
            t += (i % 50 == 0) ? 500 : 64;
            // A new clip every 40 frames makes 100 in all, so each of the 7 comes up at least 14
            // times.
            if (i % 40 == 0)
                pet->queueClip(wild[(i / 40) % wild.size()]);
            pet->stepFrame(t);
            const PetRig &r = pet->rig();
            for (double v : { r.bodyLag, r.headTilt, r.earL, r.earR, r.wingL, r.wingR, r.tail }) {
                QVERIFY(std::isfinite(v));
                QVERIFY2(std::abs(v) < 400, qPrintable(QString::number(v)));
            }
            QVERIFY(std::abs(r.bodyLag) <= 5);
        }
        PetSpring spring;
        for (int i = 0; i < 200; ++i)
            spring.step(10, 160, 9, 5000); // capped at 64 ms
        // 200 steps of 64 ms are 12.8 s of spring time, enough to settle at 10.
        QVERIFY(std::abs(spring.value - 10) < 0.01);
    }

    // A prop keeps the time it first appeared for as long as it is shown, even when other props
    // come and go. Were it stamped anew on each frame, its age would stay at zero.
    void propsKeepTheirStart()
    {
        Rig rig;
        PetAvatarLook look;
        look.weather = QStringLiteral("rain");
        auto pet = rig.avatar(look);
        pet->stepFrame(kT0 + 16);
        QCOMPARE(pet->rig().props, QStringList { "umbrella" });
        QCOMPARE(pet->rig().propSince.value(QStringLiteral("umbrella")), double(kT0 + 16));
        pet->queueClip(QStringLiteral("dance"));
        pet->stepFrame(kT0 + 32);
        // The inner parentheses are needed: braces don't keep a comma from splitting the macro's
        // arguments.
        QCOMPARE(pet->rig().props, (QStringList { "umbrella", "notes" }));
        QCOMPARE(pet->rig().propSince.value(QStringLiteral("notes")), double(kT0 + 32));
        // Stops one 16 ms frame before the dance, 3200 ms long, is over.
        Rig::runTo(*pet, kT0 + 32 + 3200 - 16);
        QVERIFY(pet->rig().props.contains(QStringLiteral("notes")));
        pet->stepFrame(kT0 + 32 + 3200); // the end frame
        QVERIFY(!pet->rig().props.contains(QStringLiteral("notes")));
        QVERIFY(!pet->rig().propSince.contains(QStringLiteral("notes")));
        QCOMPARE(pet->rig().propSince.value(QStringLiteral("umbrella")), double(kT0 + 16));
    }

    void floatingEmoji()
    {
        Rig rig;
        auto pet = rig.avatar();
        for (int i = 0; i < 7; ++i)
            pet->addFloatingEmoji(QString::number(i), 10 * i);
        QCOMPARE(pet->rig().emojis.size(), 5);
        // At most five are kept and the oldest go first: of 0 to 6, 0 and 1 are dropped.
        QCOMPARE(pet->rig().emojis.first().text, QStringLiteral("2"));
        const double born = pet->rig().emojis.first().born;
        pet->stepFrame(born + 1100);
        QCOMPARE(pet->rig().emojis.size(), 5);
        // All five were added with no frame between them, so they leave together, 1 ms past their
        // 1100 ms.
        pet->stepFrame(born + 1101);
        QVERIFY(pet->rig().emojis.isEmpty());
    }

    // Expression sounds share one wait of 1400 ms across all avatars, so two pets turning sad
    // together make one sound.
    void expressionSoundsAppWide()
    {
        Rig rig;
        PetAvatarLook look;
        auto first = rig.avatar(look, 1);
        auto second = rig.avatar(look, 2);
        look.mood = QStringLiteral("sad");
        first->setLook(look);
        second->setLook(look);
        first->stepFrame(kT0 + 16);
        second->stepFrame(kT0 + 16);
        QCOMPARE(rig.sounds.filter(QStringLiteral("e_")), QStringList { "e_sad" });
        // 1399 ms is still too early; the single millisecond added below completes the wait.
        rig.wallMs += 1399;
        playExpressionSound(QStringLiteral("happy"));
        QCOMPARE(rig.sounds.filter(QStringLiteral("e_")).size(), 1);
        rig.wallMs += 1;
        // Had this call restarted the wait, the happy sound right after it would be dropped.
        playExpressionSound(QStringLiteral("bored")); // no tone: no request, no wait
        playExpressionSound(QStringLiteral("happy"));
        QCOMPARE(rig.sounds.filter(QStringLiteral("e_")), (QStringList { "e_sad", "e_happy" }));
        // A silent avatar asks for nothing.
        rig.sounds.clear();
        look.silent = true;
        auto quiet = rig.avatar(look);
        quiet->startClip(QStringLiteral("hop"), kT0);
        Rig::runTo(*quiet, kT0 + 5000);
        QVERIFY(rig.sounds.isEmpty());
        first->startClip(QStringLiteral("hop"), kT0 + 20);
        // The clip's sound is requested by startClip itself, before any frame is stepped.
        QCOMPARE(rig.sounds, QStringList { "a_hop" });
    }

    // Two avatars with the same seed, look and frame times must stay identical for 30 s of strolls
    // and idle clips. A random draw from anywhere but the avatar's own source would drive them
    // apart.
    void replaysExactly()
    {
        Rig rig;
        PetAvatarLook look = walker(5, 20);
        look.wander = true;
        look.mood = QStringLiteral("happy");
        auto a = rig.avatar(look, 99);
        auto b = rig.avatar(look, 99);
        for (double t = kT0 + 16; t < kT0 + 30000; t += 16) {
            a->stepFrame(t);
            b->stepFrame(t);
        }
        QVERIFY(a->rig().pose == b->rig().pose);
        QCOMPARE(a->recentClips(), b->recentClips());
        // Equal repaint counts show that both also asked for the same number of repaints, which a
        // matching final pose alone wouldn't prove.
        QCOMPARE(a->repaintCounter(), b->repaintCounter());
    }
};

QV_TEST(PetFrameLoopTest)
#include "pet_frame_loop_test.moc"
