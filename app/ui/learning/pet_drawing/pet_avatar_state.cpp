/*
 * Animates one pet avatar: look changes, pointer samples, touches and elapsed time go in, and a
 * finished rig plus a repaint signal come out. A ticker shared by the avatars calls onTick, which
 * works out the avatar's own time and may skip the frame; otherwise stepFrame picks the expression
 * and clip, eases the base pose and layers clip, blinks, walk, gaze and springs over it. Touches
 * and look changes do not start clips themselves: they leave a name in the single slot
 * m_queuedClip, which the next frame takes. Whether frames run at all is decided in updateTicker,
 * so a change to still, visibility or ticker mode has to lead there.
 */
#include "ui/learning/pet_drawing/pet_avatar_state.h"

#include "core/clock.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/pointer_tracker.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace {

std::function<void(const QString &)> &petSoundRequester()
{
    // Built on first use, so it does not depend on the order in which statics are set up. The
    // reference lets setPetSoundRequester replace the function in place.
    static std::function<void(const QString &)> requester;
    return requester;
}

void requestPetSound(const QString &key)
{
    // Calling an empty std::function throws, so a key is dropped while no requester is set.
    if (petSoundRequester())
        petSoundRequester()(key);
}

// The expressions with a tone of their own; the others change the face silently.
const QSet<QString> &expressionTones()
{
    static const QSet<QString> names = { QStringLiteral("happy"), QStringLiteral("joy"), QStringLiteral("excited"),
        QStringLiteral("proud"), QStringLiteral("sad"), QStringLiteral("cry"), QStringLiteral("sleepy"),
        QStringLiteral("angry"), QStringLiteral("surprised"), QStringLiteral("curious"), QStringLiteral("thinking"),
        QStringLiteral("love"), QStringLiteral("dizzy"), QStringLiteral("laugh"), QStringLiteral("shy"),
        QStringLiteral("hungry") };
    return names;
}

// One time for the whole app, so two avatars on one screen do not both sound.
double g_lastExpressionSoundMs = 0;

double signOf(double v) { return v > 0 ? 1.0 : v < 0 ? -1.0 : 0.0; }

} // namespace

// ---------------------------------------------------------------- rules

double PetSpring::step(double target, double stiffness, double damping, double dtMs)
{
    // The step is split into two halves, in seconds: 16 ms gives h = 0.008. The cap at 64 ms keeps
    // h at 0.032 or less, since a long pause taken in one go would make a stiff spring overshoot
    // wildly.
    const double h = std::min(dtMs, 64.0) / 1000 / 2;
    for (int i = 0; i < 2; ++i) {
        // Velocity goes first and the value moves with the new velocity, which keeps the spring
        // stable. From rest at 0 with target 1, stiffness 140 and h = 0.008, velocity becomes 1.12
        // and value 0.00896 in the first half.
        velocity += ((target - value) * stiffness - damping * velocity) * h;
        value += velocity * h;
    }
    return value;
}

// Greeting clips for a change of mood; stepFrame picks one with equal chances. An expression with
// no entry yields an empty list there and changes without a greeting.
const QHash<QString, QStringList> &expressionReactions()
{
    static const QHash<QString, QStringList> table = {
        { QStringLiteral("happy"), { QStringLiteral("nodYes"), QStringLiteral("hop") } },
        { QStringLiteral("joy"), { QStringLiteral("doubleHop"), QStringLiteral("clap") } },
        { QStringLiteral("excited"), { QStringLiteral("flap"), QStringLiteral("hop") } },
        { QStringLiteral("proud"), { QStringLiteral("showoff") } },
        { QStringLiteral("sad"), { QStringLiteral("sigh") } },
        { QStringLiteral("cry"), { QStringLiteral("sniffle") } },
        { QStringLiteral("sleepy"), { QStringLiteral("yawn") } },
        { QStringLiteral("angry"), { QStringLiteral("stomp"), QStringLiteral("shakeNo") } },
        { QStringLiteral("surprised"), { QStringLiteral("gasp") } },
        { QStringLiteral("curious"), { QStringLiteral("tilt") } },
        { QStringLiteral("thinking"), { QStringLiteral("think") } },
        { QStringLiteral("love"), { QStringLiteral("blowKiss") } },
        { QStringLiteral("shy"), { QStringLiteral("peekaboo") } },
        { QStringLiteral("hungry"), { QStringLiteral("grumble") } },
        { QStringLiteral("worried"), { QStringLiteral("tremble") } },
        { QStringLiteral("smug"), { QStringLiteral("smirk") } },
        { QStringLiteral("grateful"), { QStringLiteral("bow") } },
        { QStringLiteral("determined"), { QStringLiteral("salute") } },
        { QStringLiteral("bored"), { QStringLiteral("sigh"), QStringLiteral("shrug") } },
        { QStringLiteral("scared"), { QStringLiteral("tremble"), QStringLiteral("coverEyes") } },
        { QStringLiteral("embarrassed"), { QStringLiteral("facepalm") } },
        { QStringLiteral("pouty"), { QStringLiteral("pout") } },
        { QStringLiteral("silly"), { QStringLiteral("bleh") } },
        { QStringLiteral("mischievous"), { QStringLiteral("smirk"), QStringLiteral("rubPaws") } },
        { QStringLiteral("relieved"), { QStringLiteral("relief") } },
        { QStringLiteral("confused"), { QStringLiteral("puzzled") } },
        { QStringLiteral("disgusted"), { QStringLiteral("yuck") } },
        { QStringLiteral("content"), { QStringLiteral("hum") } },
        { QStringLiteral("amazed"), { QStringLiteral("gasp") } },
        { QStringLiteral("panicked"), { QStringLiteral("panic") } },
    };
    return table;
}

// Used twice in stepFrame's idle choice: to filter these clips out for a while after one has
// played, and to notice that one was picked.
const QStringList &bigMoveClips()
{
    static const QStringList names = { QStringLiteral("roll"), QStringLiteral("spin"), QStringLiteral("backflip"),
        QStringLiteral("tailChase") };
    return names;
}

std::optional<PetBoredomPlan> boredomPlan(bool asleep, bool locked, double idleMs)
{
    // Built once: the frame step asks every frame while the pet is left alone.
    static const PetBoredomPlan sleepy { QStringLiteral("sleepy"), { { "nodOff", 4 }, { "yawn", 3 }, { "sigh", 1 } } };
    static const PetBoredomPlan bored { QStringLiteral("bored"),
        { { "sigh", 2 }, { "shrug", 1 }, { "whistle", 1 }, { "sulk", 1 }, { "lookAround", 2 }, { "pout", 1 } } };
    if (asleep || locked)
        return std::nullopt;
    // The longer limit has to be tested first, or the 60 s test would catch it. Both are strict:
    // exactly 60000 ms is not yet boredom, 60001 ms is.
    if (idleMs > 180000)
        return sleepy;
    if (idleMs > 60000)
        return bored;
    return std::nullopt;
}

// Joins the plan's clips with those of boredom. A clip found in both lists stands there twice, so
// its weights add up in pickWeightedClip.
QList<WeightedClip> idleClipCandidates(
    const QList<WeightedClip> &planClips, const std::optional<PetBoredomPlan> &bored, bool bigMovesAllowed)
{
    QList<WeightedClip> candidates = planClips;
    if (bored)
        candidates += bored->clips;
    if (bigMovesAllowed)
        return candidates;
    QList<WeightedClip> calm;
    for (const WeightedClip &c : std::as_const(candidates)) {
        if (!bigMoveClips().contains(c.clip))
            calm << c;
    }
    // If big moves were the sole candidates, the filter would leave nothing to play, so the
    // unfiltered list is used.
    return calm.isEmpty() ? candidates : calm;
}

QString pickWeightedClip(
    const QList<WeightedClip> &candidates, const QStringList &recent, const std::function<double()> &random)
{
    // Just the last two clips are avoided, though the caller may pass more. The max keeps the
    // start at 0 for a history of one or none.
    const QStringList avoid = recent.mid(std::max<qsizetype>(0, recent.size() - 2));
    QList<WeightedClip> pool;
    for (const WeightedClip &c : candidates) {
        if (!avoid.contains(c.clip))
            pool << c;
    }
    // A pet with one or two clips would otherwise run dry; here it repeats itself instead. An
    // empty name comes back only when there were no candidates at all.
    if (pool.isEmpty())
        pool = candidates;
    if (pool.isEmpty())
        return {};
    double total = 0;
    for (const WeightedClip &c : pool)
        total += c.weight;
    // Walks along the weights until the drawn point is used up. With weights 4, 3, 1 and a draw of
    // 0.6, x starts at 4.8, falls to 0.8 after the first and to -2.2 after the second, so the
    // second clip wins.
    double x = random() * total;
    for (const WeightedClip &c : pool) {
        x -= c.weight;
        if (x < 0)
            return c.clip;
    }
    // Reached when rounding, a draw of 1 or weights that are all zero leave x at 0 or above.
    return pool.last().clip;
}

QString pickFollowUp(const PetClip &clip, const std::function<double()> &random)
{
    // Each follow-up gets a draw of its own, in list order, so chances are not shares of one
    // total: of two with chance 0.5, the second plays in a quarter of the cases. A chance of 0
    // never passes, and with draws below 1 a chance of 1 always does.
    for (const ClipFollowUp &f : clip.followUps) {
        if (f.chance > random())
            return f.clip;
    }
    return {};
}

void setPetSoundRequester(std::function<void(const QString &)> requester)
{
    // Replaces the requester for the whole app; an empty function turns the sounds off.
    petSoundRequester() = std::move(requester);
}

// The prefix tells the requester the kind of sound: "a_" for clips, "e_" for expressions, none for
// touches and steps.
void playClipSound(const QString &clip) { requestPetSound(QStringLiteral("a_") + clip); }

void playPetTouchSound(const QString &name) { requestPetSound(name); }

void playExpressionSound(const QString &expression)
{
    // Leaves before the time is touched, so a silent expression does not hold back the next one
    // that has a tone.
    if (!expressionTones().contains(expression))
        return;
    const double now = double(Clock::nowMs());
    if (now - g_lastExpressionSoundMs < 1400)
        return;
    g_lastExpressionSoundMs = now;
    requestPetSound(QStringLiteral("e_") + expression);
}

void resetPetExpressionSoundTime() { g_lastExpressionSoundMs = 0; }

// ---------------------------------------------------------------- the shared ticker

PetFrameTicker &PetFrameTicker::instance()
{
    static PetFrameTicker ticker;
    return ticker;
}

PetFrameTicker::PetFrameTicker()
{
    // About 60 ticks a second. A coarse Qt timer may stray by some percent of its interval, which
    // would show as uneven motion.
    m_timer.setInterval(16);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &PetFrameTicker::tick);
}

void PetFrameTicker::add(PetAvatarState *state)
{
    // An avatar listed twice would be ticked twice per frame. The list does not own its pointers:
    // an avatar must be removed before it is destroyed, which dispose does through stopTicker.
    if (m_states.contains(state))
        return;
    m_states << state;
    if (!m_timer.isActive())
        m_timer.start();
}

void PetFrameTicker::remove(PetAvatarState *state)
{
    m_states.removeAll(state);
    if (m_states.isEmpty())
        m_timer.stop();
}

void PetFrameTicker::tick()
{
    // Read once, so the avatars of one tick share the same instant. The monotonic clock keeps a
    // change of the system time from making the animation jump.
    const double now = double(Clock::monotonicMs());
    // A tick may stop an avatar (off screen), which takes it off the list.
    const QList<PetAvatarState *> states = m_states;
    for (PetAvatarState *state : states) {
        // The copy may hold an avatar that an earlier one in this round caused to stop or be
        // deleted. The pointer is merely compared until the live list confirms it.
        if (m_states.contains(state))
            state->onTick(now - state->m_tickerStartMs);
    }
}

// ---------------------------------------------------------------- the state

PetAvatarState::PetAvatarState(PetAvatarLook look, PetAvatarHost *host, QObject *parent)
    : QObject(parent)
    , m_look(std::move(look))
    , m_host(host)
    , m_random(std::random_device {}())
{
    m_visibilityPoll.setInterval(400);
    m_holdTimer.setSingleShot(true);
    m_holdTimer.setInterval(600);
    connect(&m_holdTimer, &QTimer::timeout, this, &PetAvatarState::onHold);
    connect(&m_visibilityPoll, &QTimer::timeout, this, &PetAvatarState::recheckVisibility);
    connect(&kit::MotionSettings::instance(), &kit::MotionSettings::changed, this, &PetAvatarState::updateTicker);
    // Plan, base pose and clock are set here, before the next call can lead to frames that read
    // them.
    start();
    onDependenciesChanged();
}

PetAvatarState::~PetAvatarState() { dispose(); }

void PetAvatarState::start()
{
    m_context = PetIdleContext::fromAvatar(m_look);
    m_plan = m_context.choosePlan();
    // The base pose, the applied expression and the stage scale start at their goals. The first
    // frame therefore has nothing to ease from and does not take the opening expression for a
    // change with a sound.
    m_base = expressionPose(m_plan.name);
    m_appliedExpression = m_plan.name;
    m_rig.stageScale = stageScale(m_look.stage);
    const double t0 = double(Clock::nowMs());
    // The avatar's clock starts from wall time but then advances by monotonic ticks and stands
    // still while the ticker is stopped. Its values drift from Clock::nowMs, so the two must not
    // be compared.
    m_clockBase = t0;
    m_lastFrame = t0;
    drawStartTimers(t0);
    m_pointerConnection = connect(&lastPointer(), &LastPointer::changed, this, &PetAvatarState::onPointerSample);
}

void PetAvatarState::drawStartTimers(double t0)
{
    // Random delays keep avatars created together from moving in step: the first idle clip comes
    // after 0.9 to 2.3 s, the first blink after 1.5 to 4 s.
    m_nextIdleClip = t0 + 900 + random() * 1400;
    m_nextBlink = t0 + 1500 + random() * 2500;
    m_nextWander = t0 + 6000 + random() * 6000;
    m_nextSaccade = t0 + 700;
    m_nextEarTwitch = t0 + 2500 + random() * 4000;
    m_lastInteraction = t0;
}

void PetAvatarState::setRandomSeed(quint32 seed)
{
    m_random.seed(seed);
    // The constructor has already drawn these from a random seed, so they are drawn again. They
    // count from m_clockBase, which trails the current time once the ticker has run, so seeding
    // belongs before the first frames.
    drawStartTimers(m_clockBase);
}

double PetAvatarState::random() { return std::uniform_real_distribution<double>(0.0, 1.0)(m_random); }

std::function<double()> PetAvatarState::randomSource()
{
    // Captures this, so the function must not outlive the avatar.
    return [this] { return random(); };
}

void PetAvatarState::dispose()
{
    if (m_disposed)
        return;
    // Set first, so that updateTicker, called from anywhere after this, cannot start the ticker
    // again. The destructor calls dispose too, and the flag makes a second call harmless. The host
    // is let go, not deleted.
    m_disposed = true;
    disconnect(m_pointerConnection);
    for (const auto &c : std::as_const(m_scrollConnections))
        disconnect(c);
    m_scrollConnections.clear();
    m_visibilityPoll.stop();
    m_holdTimer.stop();
    stopTicker();
    m_host = nullptr;
}

void PetAvatarState::setLook(PetAvatarLook look)
{
    // The old look is kept because the changes below are found by comparing the two.
    PetAvatarLook old = std::exchange(m_look, std::move(look));
    onPropsChanged(old);
}

void PetAvatarState::onPropsChanged(const PetAvatarLook &old)
{
    m_context = PetIdleContext::fromAvatar(m_look);
    m_plan = m_context.choosePlan();
    if (clampStage(m_look.stage) > clampStage(old.stage))
        queueClip(QStringLiteral("hatch"));
    // The counter marks a new request, so walking to the same x again works with a higher counter.
    // With no earlier request the old counter is taken as 0, so a first request numbered 0 is
    // passed over.
    if (m_look.walkTo && m_look.walkTo->counter != (old.walkTo ? old.walkTo->counter : 0))
        m_pendingWalk = m_look.walkTo->x;
    // Comes after the hatch and shares its slot, so a reaction in the same update replaces it.
    if (m_look.reaction && m_look.reaction->counter != (old.reaction ? old.reaction->counter : 0))
        queueClip(m_look.reaction->clip);
    updateTicker();
}

void PetAvatarState::queueClip(const QString &name)
{
    // One slot, and the last name wins. An unknown name leaves an earlier queued clip in place.
    if (CreatureClips::has(name))
        m_queuedClip = name;
}

void PetAvatarState::addFloatingEmoji(const QString &text, double x)
{
    // The birth time comes from the avatar's own clock, the one stepFrame ages emojis by. With
    // more than five, the oldest goes first.
    m_rig.emojis.append(PetFloatingEmoji { now(), x, text });
    while (m_rig.emojis.size() > 5)
        m_rig.emojis.removeFirst();
}

bool PetAvatarState::isTestRun() { return kit::isTestRun(); }

bool PetAvatarState::isStill() const { return m_look.still || isTestRun() || kit::reducedMotion(); }

double PetAvatarState::now() const
{
    // The time of the last tick, not of this instant: it stands still between ticks. With a base
    // of 1000 and a last elapsed time of 250 it gives 1250. While stopped or muted, it falls back
    // to the base.
    const bool producing = m_ticking && (!m_host || m_host->tickerModeEnabled());
    return producing ? m_clockBase + m_lastElapsed : m_clockBase;
}

void PetAvatarState::startTicker()
{
    m_ticking = true;
    // Elapsed time counts from zero again here, so the caller must first have moved the time
    // reached so far into m_clockBase.
    m_tickerStartMs = double(Clock::monotonicMs());
    PetFrameTicker::instance().add(this);
}

void PetAvatarState::stopTicker()
{
    if (!m_ticking)
        return;
    m_ticking = false;
    PetFrameTicker::instance().remove(this);
}

void PetAvatarState::updateTicker()
{
    if (m_disposed)
        return;
    if (m_look.pauseOffscreen && m_host) {
        QObject *position = m_host->scrollPosition();
        // Listening is renewed only when the scroll position is another object; otherwise repeated
        // calls would tear down and rebuild the same connections.
        if (position != m_scrollPosition.data()) {
            for (const auto &c : std::as_const(m_scrollConnections))
                disconnect(c);
            m_scrollConnections.clear();
            m_scrollPosition = position;
            if (position)
                m_scrollConnections = m_host->listenToScroll(position, this, [this] { onScrolled(); });
        }
    }
    const bool tickerMode = !m_host || m_host->tickerModeEnabled();
    const bool shouldRun = !isStill() && !m_waitingForVisibility && tickerMode;
    if (shouldRun && !m_ticking) {
        // The clock goes on from where it stopped, so a pause does not count: a clip halfway
        // through continues from the same point, and boredom does not grow meanwhile.
        m_clockBase = now();
        m_lastElapsed = 0;
        startTicker();
    } else if (!shouldRun && m_ticking) {
        // A ticker already muted by a hidden window reads the time of its last start; going back
        // behind the frames already drawn would freeze clips and timers (and a negative frame
        // step blows the easing up), so the clock stops where the last frame was.
        m_clockBase = std::max(now(), m_lastFrame);
        m_lastElapsed = 0;
        stopTicker();
    }
    // A layout change can bring a paused avatar back without any scroll: look again now and then
    // while it waits in a shown window, unless the host tells of every move.
    const bool poll = m_waitingForVisibility && tickerMode && (!m_host || m_host->isMounted())
        && !(m_host && m_host->reportsMoves());
    // Starting an active QTimer restarts its interval, so frequent calls could keep it from ever
    // firing without this check.
    if (poll && !m_visibilityPoll.isActive())
        m_visibilityPoll.start();
    else if (!poll)
        m_visibilityPoll.stop();
    // Runs on each call while still, not just on the change, because no frame is coming that would
    // show a new look.
    if (isStill()) {
        // A clip or a floating emoji caught half-way would stay frozen there: the pet rests instead.
        m_clip = nullptr;
        m_clipProps.clear();
        m_rig.emojis.clear();
        resetPose();
    }
}

void PetAvatarState::resetPose()
{
    // Writes what stepFrame would have computed, straight from the plan's expression without
    // boredom, override or clip. Ears, wings and tail are set by hand because the springs that
    // otherwise move them do not run.
    m_rig.pose = clampRig(expressionPose(m_plan.name));
    m_rig.time = 0;
    m_rig.stageScale = stageScale(m_look.stage);
    m_rig.chew = -1;
    m_rig.bodyLag = 0;
    m_rig.headTilt = 0;
    m_rig.earL = 0;
    m_rig.earR = 0;
    m_rig.wingL = m_rig.pose[rig::wingL];
    m_rig.wingR = m_rig.pose[rig::wingR];
    m_rig.tail = m_rig.pose[rig::tail];
    m_rig.props = m_plan.props;
    bumpRepaint();
}

void PetAvatarState::bumpRepaint()
{
    ++m_repaintCounter;
    Q_EMIT repaintCounterChanged(m_repaintCounter);
}

bool PetAvatarState::isOnScreen() const
{
    const std::optional<QRectF> global = m_host ? m_host->globalBox() : std::nullopt;
    // With no box yet, the avatar counts as visible; otherwise one not laid out would pause before
    // it was ever shown.
    if (!global || global->isEmpty())
        return true;
    const QRectF screen = m_host->screenGeometry();
    // A second screen need not start at 0: with its left edge at 1920, a box at x = 2000 lies at
    // 80 on it. The tests below are strict, so a box that merely touches the edge is off screen.
    const QRectF box = global->translated(-screen.topLeft());
    return box.y() + box.height() > 0 && box.y() < screen.height() && box.x() + box.width() > 0
        && box.x() < screen.width();
}

void PetAvatarState::onScrolled() { recheckVisibility(); }

void PetAvatarState::recheckVisibility()
{
    // This only ends a wait. Leaving the screen is noticed in onTick, while frames are still
    // running.
    if (!m_waitingForVisibility || m_disposed || (m_host && !m_host->isMounted()))
        return;
    if (isOnScreen()) {
        m_waitingForVisibility = false;
        updateTicker();
    }
}

void PetAvatarState::onTick(double elapsedMs)
{
    // Stored before any early return, so now() stays current on skipped frames too.
    m_lastElapsed = elapsedMs;
    const double t = m_clockBase + m_lastElapsed;
    // The 2 ms of slack allow for the tick grid. A cap of 30 asks for 33.3 ms, and a frame after
    // two ticks, at 32 ms, passes; without the slack it would wait for the third tick, at 48 ms. A
    // cap of 0 means no limit.
    if (m_look.frameCap > 0 && t - m_lastFrame < 1000.0 / m_look.frameCap - 2)
        return;
    if (m_look.pauseOffscreen && t >= m_nextVisibilityCheck) {
        // Asking the host for its box on each frame would be wasteful, so it is done at most once
        // in 400 ms.
        m_nextVisibilityCheck = t + 400;
        if (!isOnScreen()) {
            m_waitingForVisibility = true;
            updateTicker();
            return;
        }
    }
    stepFrame(t);
}

std::optional<QString> PetAvatarState::currentClip() const
{
    if (!m_clip)
        return std::nullopt;
    return m_clip->name;
}

std::optional<QString> PetAvatarState::expressionOverride() const
{
    if (!m_override)
        return std::nullopt;
    return m_override->name;
}

void PetAvatarState::startClip(const QString &name, double at)
{
    const PetClip *clip = CreatureClips::find(name);
    // An unknown name changes nothing, and a running clip plays on. A known one replaces the
    // running clip at once.
    if (!clip)
        return;
    m_clip = clip;
    m_clipStart = at;
    // Kept apart from m_clipStart because it still counts after the clip is over: stepFrame uses
    // it to hold back an expression's sound.
    m_lastClipStart = at;
    if (!m_look.silent)
        playClipSound(name);
    m_recentClips << name;
    while (m_recentClips.size() > 4)
        m_recentClips.removeFirst();
    m_clipProps = clip->props;
}

void PetAvatarState::stepFrame(double t)
{
    using namespace rig;
    // 1-2. The frame's time step, at most 64 ms however long the pause was.
    const double dt = std::min(t - m_lastFrame, 64.0);
    // Time must not run backwards between calls: the step has an upper limit but no lower one, and
    // a negative step would make the exponentials below grow.
    m_lastFrame = t;
    const double dts = dt / 1000;
    const bool awake = !m_context.asleep;
    const double targetScale = stageScale(m_context.stage);
    if (m_override && t >= m_override->until)
        m_override.reset();
    // Zero or a negative range pins the pet to its place.
    const double range = std::clamp(m_look.wanderRange, 0.0, 28.0);

    // 3-4. Where to walk, and the walk.
    if (!awake) {
        // A sleeping pet drifts back to the middle. A pending walk is not dropped but waits until
        // the pet is awake.
        m_walkTarget = 0;
    } else if (m_pendingWalk) {
        m_walkTarget = std::clamp(*m_pendingWalk, -range, range);
        m_pendingWalk.reset();
        // Random wandering is put off for 10 to 16 s, so the pet stays a while where it was sent.
        m_nextWander = t + 10000 + random() * 6000;
    } else if (m_look.wander && !m_clip && t >= m_nextWander && range > 3) {
        // Maps a draw onto both sides: 0.75 with a range of 20 gives +10, 0.25 gives -10.
        m_walkTarget = (2 * random() - 1) * range;
        m_nextWander = t + 9000 + random() * 9000;
    }
    // A new look can shrink the range while an old target stands.
    if (std::abs(m_walkTarget) > range)
        m_walkTarget = std::copysign(range, m_walkTarget);
    const double toGo = m_walkTarget - m_walkX;
    const bool walking = std::abs(toGo) > 0.5;
    if (walking) {
        const double speed = m_context.stage > 2 ? 24 : 16;
        // The min stops the pet exactly on the target instead of swinging around it. At speed 24 a
        // 16 ms frame moves it by at most 0.384.
        m_walkX += std::copysign(std::min(std::abs(toGo), speed * dts), toGo);
    }

    // 5-6. Boredom and the expression of the moment.
    const std::optional<PetBoredomPlan> bored = boredomPlan(m_context.asleep, m_context.locked, t - m_lastInteraction);
    QString expression = m_plan.name;
    // Boredom replaces only these three moods; a sad pet keeps its face, though the bored clips
    // still join its idle choice below.
    if (bored && (expression == u"neutral" || expression == u"happy" || expression == u"sleepy"))
        expression = bored->name;

    // 7. A clip to start: the queued one, a greeting of a new expression, or the next idle clip.
    if (m_queuedClip) {
        // The slot is emptied as it is read, so the clip plays once. A queued clip interrupts the
        // running one and plays even in sleep.
        const QString queued = *std::exchange(m_queuedClip, std::nullopt);
        startClip(queued, t);
    } else if (m_moodExpression && expression != *m_moodExpression && !m_clip && awake && random() < 0.75) {
        // The first frame has no earlier mood and so gives no greeting. The mood is stored below
        // whether or not a greeting came, so a change gets one try: a failed draw or a running
        // clip lets it pass.
        const QStringList options = expressionReactions().value(expression);
        if (!options.isEmpty()) {
            // The min keeps the index valid should the product reach the size.
            const int pick = std::min(int(random() * options.size()), int(options.size()) - 1);
            startClip(options[pick], t);
        }
    } else if (!m_clip && !walking && t >= m_nextIdleClip) {
        // Only big moves chosen here count toward the 180 s; a spin brought on by poking does not.
        const QList<WeightedClip> candidates = idleClipCandidates(m_plan.clips, bored, t - m_lastBigMove > 180000);
        const QString clip = pickWeightedClip(candidates, m_recentClips, randomSource());
        if (bigMoveClips().contains(clip))
            m_lastBigMove = t;
        startClip(clip, t);
    }
    m_moodExpression = expression;

    // 9. The end of a clip, and its follow-up.
    if (m_clip && t - m_clipStart >= m_clip->duration) {
        // Must be drawn before m_clip is cleared, as it reads the clip. The props are cleared
        // before the follow-up starts because startClip fills them anew.
        const QString next = pickFollowUp(*m_clip, randomSource());
        m_clip = nullptr;
        m_nextIdleClip = t + m_context.idleDelay(randomSource());
        m_clipProps.clear();
        if (!next.isEmpty() && awake)
            startClip(next, t + 1);
    }

    // 10-12. The expression shown, its sound, and the base pose easing toward it.
    if (m_clip && awake && !m_clip->expression.isEmpty())
        expression = m_clip->expression;
    // The last assignment wins: an override beats the clip's expression, which beats boredom and
    // the plan.
    if (m_override)
        expression = m_override->name;
    if (expression != m_appliedExpression) {
        // Updated even when the sound is held back, so a tone suppressed within 600 ms of a clip's
        // start is not made up for later.
        m_appliedExpression = expression;
        if (awake && !m_look.silent && t - m_lastClipStart > 600)
            playExpressionSound(expression);
    }
    const PetPose target = expressionPose(expression);
    // The exponential makes the easing independent of the frame rate: two 8 ms steps close the
    // same share of the gap as one of 16 ms, about 11 percent here and 13 percent with the faster
    // rate.
    const double slowEase = std::exp(-7 * dts);
    const double fastEase = std::exp(-9 * dts);
    for (int i = 0; i < rig::count; ++i) {
        const auto p = Param(i);
        const double k = (p == rot || p == by || p == bx) ? slowEase : fastEase;
        m_base.set(p, target[p] + (m_base[p] - target[p]) * k);
    }

    // 13. The clip over the base.
    PetPose pose = m_clip ? clipPose(m_base, *m_clip, t - m_clipStart) : m_base;
    // Works on a copy of the base. Offsets written to m_base would pile up from frame to frame and
    // be eased away as if they were expression.
    const auto add = [&pose](Param p, double v) { pose.set(p, pose[p] + v); };

    // 14-15. Tired lids and blinks.
    if (awake && m_look.tiredness > 0.05) {
        // The max can only close a lid further, so tiredness never opens eyes that the clip or
        // expression has shut. Full tiredness of 1 gives 0.34.
        pose.set(lidL, std::max(pose[lidL], m_look.tiredness * 0.34));
        pose.set(lidR, std::max(pose[lidR], m_look.tiredness * 0.34));
    }
    if (awake && m_blinkStart < 0 && t >= m_nextBlink)
        m_blinkStart = t;
    if (m_blinkStart >= 0) {
        // A blink lasts 190 ms and -1 means none is running. This part does not ask whether the
        // pet is awake, so a blink begun before it fell asleep still ends.
        const double u = (t - m_blinkStart) / 190;
        if (u >= 1) {
            m_blinkStart = -1;
            m_nextBlink = t + 1600 + random() * 3600;
        } else {
            pose.set(lidL, std::max(pose[lidL], sinBump(u)));
            pose.set(lidR, std::max(pose[lidR], sinBump(u)));
        }
    }

    // 16-17. The walk's offset and its steps.
    add(bx, m_walkX);
    if (walking && awake) {
        const double s = std::sin(t / 90);
        // The sine changes sign about every 283 ms (90 times pi), and each change is one footfall.
        // Exactly 0 is passed over so that it does not count as a side of its own.
        if (signOf(s) != m_stepPhase && s != 0) {
            m_stepPhase = signOf(s);
            if (!m_look.silent)
                requestPetSound(QStringLiteral("step"));
        }
        // Set rather than added: while walking, the steps take the feet over from the clip.
        pose.set(foot, s);
        add(by, -std::abs(s) * 1.3);
        add(rot, 2.4 * s);
        add(tail, 8 * s);
        add(wingL, 5 + 4 * s);
        add(wingR, 5 - 4 * s);
    }

    // 18. Breathing, slower in sleep.
    const double breath = std::sin(t / (awake ? 650.0 : 900.0));
    // Height and width change in opposite directions: awake, at the top of a breath, sy is scaled
    // by 1.012 and sx by 0.993.
    pose.set(sy, pose[sy] * (1 + (awake ? 0.012 : 0.025) * breath));
    pose.set(sx, pose[sx] * (1 - (awake ? 0.007 : 0.015) * breath));

    // 19-20. Gaze toward the pointer, and small saccades.
    const QPointF gazeGoal = awake ? m_gazeTarget : QPointF();
    // The goal comes from onPointerSample and is at most 1 long. In sleep the goal is the centre,
    // so the eyes glide back.
    const double gazeEase = std::exp(-10 * dts);
    m_gaze = gazeGoal + (m_gaze - gazeGoal) * gazeEase;
    add(pupilX, 0.8 * m_gaze.x());
    add(pupilY, 0.6 * m_gaze.y());
    if (t >= m_nextSaccade) {
        const bool active = !m_clip && awake;
        // During a clip or in sleep the goal is 0, so the jitter does not disturb the clip's own
        // gaze. The high rate of 28 covers over a third of the way in a 16 ms frame, which makes
        // it a dart rather than a glide.
        m_saccadeTarget.setX(active ? (2 * random() - 1) * 0.28 : 0);
        m_saccadeTarget.setY(active ? (2 * random() - 1) * 0.16 : 0);
        m_nextSaccade = t + 600 + random() * 1900;
    }
    m_saccade = m_saccadeTarget + (m_saccade - m_saccadeTarget) * std::exp(-28 * dts);
    add(pupilX, m_saccade.x());
    add(pupilY, m_saccade.y());

    // 21-22. The stage scale, and the body's speeds for the springs.
    m_rig.stageScale = targetScale + (m_rig.stageScale - targetScale) * std::exp(-6 * dts);
    // At least 1 ms, so a repeated time cannot divide by zero.
    const double f = std::max(dt, 1.0);
    const double v = (pose[by] - m_previousBy) / f;
    double turnDelta = pose[rot] - m_previousRot;
    // Brings the turn into -180 to 180. From 350 to 10 degrees the raw difference is -340, which
    // becomes +20; without it, a finished spin would whip the head and tail.
    turnDelta -= std::floor((turnDelta + 180) / 360) * 360;
    const double turn = std::clamp(turnDelta / f, -1.0, 1.0);
    m_previousBy = pose[by];
    m_previousRot = pose[rot];

    // 23. The springs.
    const double body = m_bodySpring.step(pose[by], 140, 11, dt);
    // The spring trails the real position, and the gap between the two is the lag.
    m_rig.bodyLag = std::clamp((body - pose[by]) * 0.55, -5.0, 5.0);
    const double headGoal
        = 5 * m_gaze.x() + (awake ? 0.0 : 4.0) + (awake && pose[lidL] > 0.6 ? 2.0 : 0.0) - 40 * turn;
    m_rig.headTilt = m_headSpring.step(headGoal, 90, 9, dt);
    if (awake && m_earTwitchStart < 0 && t >= m_nextEarTwitch) {
        m_earTwitchStart = t;
        m_twitchRight = random() >= 0.5;
        // Counted from the start of the twitch, unlike the blink, whose next time is drawn at its
        // end.
        m_nextEarTwitch = t + 2600 + random() * 5200;
    }
    double twitch = 0;
    if (m_earTwitchStart >= 0) {
        const double u = (t - m_earTwitchStart) / 320;
        if (u < 1) {
            twitch = 16 * sinBump(u);
        } else {
            m_earTwitchStart = -1;
        }
    }
    const double earBase = 4 * pose[browY] - 4 * std::max(pose[browL], 0.0) + 14 * pose[ear] - (awake ? 0.0 : 10.0);
    // Needs the head tilt computed just above. It is taken from the left ear and given to the
    // right, so the ears lean in opposite ways; the twitch goes fully to one ear and by a quarter
    // to the other.
    const double m = 1.2 * m_rig.headTilt;
    m_rig.earL = m_earLSpring.step((m_twitchRight ? twitch / 4 : twitch) + earBase - m + 180 * v, 160, 9, dt);
    m_rig.earR = m_earRSpring.step((m_twitchRight ? twitch : twitch / 4) + earBase + m + 180 * v, 160, 9, dt);
    m_rig.wingL = m_wingLSpring.step(pose[wingL] + 260 * v, 150, 12, dt);
    m_rig.wingR = m_wingRSpring.step(pose[wingR] + 260 * v, 150, 12, dt);
    // Two waves of unrelated periods, so the sway does not look like a plain loop.
    const double sway = awake ? 5 * std::sin(t / 820) + 1.5 * std::sin(t / 333) : 0.0;
    m_rig.tail = m_tailSpring.step(pose[tail] + sway - 120 * turn, 70, 6, dt);

    // 24. How far the food is eaten.
    m_rig.chew = -1;
    if (m_clip && m_clip->name == u"chew") {
        const double elapsed = t - m_clipStart;
        // Runs from 0 to 1 over the first 30 percent of the clip, and is -1 otherwise. In a clip
        // of 2000 ms, 300 ms give 0.5.
        if (elapsed < 0.3 * m_clip->duration)
            m_rig.chew = elapsed / (0.3 * m_clip->duration);
    }

    // 25. Props with the time each appeared; old emoji go.
    QStringList props = m_plan.props;
    props += m_clipProps;
    for (const QString &prop : std::as_const(props)) {
        // The first time is kept while a prop stays, even if it passes from the clip to the plan.
        // Once gone it is erased below, so on its return it counts as newly appeared.
        if (!m_rig.propSince.contains(prop))
            m_rig.propSince.insert(prop, t);
    }
    for (auto it = m_rig.propSince.begin(); it != m_rig.propSince.end();) {
        if (props.contains(it.key()))
            ++it;
        else
            it = m_rig.propSince.erase(it);
    }
    m_rig.emojis.removeIf([t](const PetFloatingEmoji &e) { return t - e.born > 1100; });

    // 26. The rig.
    m_rig.pose = clampRig(pose);
    m_rig.time = t;
    m_rig.props = props;
    // Last, because listeners may read the rig as soon as the signal comes.
    bumpRepaint();
}

void PetAvatarState::onPointerSample()
{
    const std::optional<PointerSample> &sample = lastPointer().value();
    if (!sample || isStill() || m_disposed || (m_host && !m_host->isMounted()))
        return;
    const std::optional<QRectF> box = m_host ? m_host->globalBox() : std::nullopt;
    if (!box || box->isEmpty())
        return;
    const QPointF d = sample->global - box->center();
    // At least 1, so a pointer right on the centre does not divide by zero.
    const double length = std::max(std::hypot(d.x(), d.y()), 1.0);
    // Direction times strength: 130 pixels to the right gives (0.5, 0), and from 260 pixels on the
    // length is 1. It is set before the distance test below, so the eyes follow a faraway pointer
    // too.
    m_gazeTarget = d / length * std::min(length / 260, 1.0);

    const double at = now();
    double speed = 0;
    if (m_lastSampleTime > 0) {
        const QPointF moved = sample->global - m_lastSamplePosition;
        // Pixels per millisecond, timed by the samples themselves because now() stands still
        // between ticks.
        speed = std::hypot(moved.x(), moved.y()) / std::max(sample->epochMs - m_lastSampleTime, 1.0);
    }
    m_lastSamplePosition = sample->global;
    m_lastSampleTime = sample->epochMs;
    if (length >= 0.55 * box->width()) {
        // Leaving the area starts the hover over. Only a pointer this close counts as an
        // interaction, so movement elsewhere does not end boredom.
        m_hoverStart = 0;
        return;
    }
    m_lastInteraction = at;
    if (m_context.asleep || at - m_lastStartle < 12000)
        return;
    if (speed > 2.4) {
        m_lastStartle = at;
        queueClip(QStringLiteral("startle"));
    } else if (sample->isMouse) {
        // Zero means no hover has begun. The shy look needs more than 2.6 s without leaving, and
        // only a mouse can bring it on.
        if (m_hoverStart == 0) {
            m_hoverStart = at;
        } else if (at - m_hoverStart > 2600) {
            // The next startle or shy look waits 20 s.
            m_lastStartle = at + 8000;
            m_hoverStart = 0;
            m_override = Override { QStringLiteral("shy"), at + 2200 };
            queueClip(QStringLiteral("wiggle"));
        }
    }
}

// ---------------------------------------------------------------- touch

PetAvatarState::PokeZone PetAvatarState::pokeZone(std::optional<double> y)
{
    // Without a height the poke counts as the middle, as do 0.42 and 0.7 themselves.
    if (!y)
        return PokeZone::mid;
    if (*y < 0.42)
        return PokeZone::head;
    if (*y > 0.7)
        return PokeZone::belly;
    return PokeZone::mid;
}

void PetAvatarState::poke(std::optional<double> y)
{
    if (m_swallowNextTap) {
        // The release that ends a hug.
        m_swallowNextTap = false;
        return;
    }
    const double at = now();
    m_lastInteraction = at;
    const PokeZone zone = pokeZone(y);
    // Pokes older than 2.5 s are dropped before this one is added, so n is the number in the
    // current burst, this one included.
    m_pokeTimes.erase(std::remove_if(m_pokeTimes.begin(), m_pokeTimes.end(), [at](double t) { return at - t >= 2500; }),
        m_pokeTimes.end());
    m_pokeTimes.append(at);
    const qsizetype n = m_pokeTimes.size();
    const int c = m_pokeCounter;
    static const QString emotes[4] = { QStringLiteral("\U0001F49C"), QStringLiteral("\u2728"),
        QStringLiteral("\U0001F499"), QStringLiteral("\u2B50") };
    QString emote = emotes[c % 4];
    static const QString taps[3] = { QStringLiteral("tap"), QStringLiteral("tap2"), QStringLiteral("tap3") };
    // Tested before the lock, so a locked pet is silent for the first five quick pokes and sounds
    // from the sixth.
    if (n >= 6)
        playPetTouchSound(QStringLiteral("poke"));
    else if (!m_look.locked)
        playPetTouchSound(taps[c % 3]);

    if (m_look.locked) {
        queueClip(QStringLiteral("shakeNo"));
        emote = QStringLiteral("\U0001F4A2");
    } else if (n >= 6) {
        // Starts the count over, so the next dizzy spell needs six new pokes.
        m_pokeTimes.clear();
        m_override = Override { QStringLiteral("dizzy"), at + 2600 };
        queueClip(QStringLiteral("spin"));
        if (m_look.onPoked)
            m_look.onPoked();
        emote = QStringLiteral("\U0001F4AB");
    } else if (n >= 3) {
        queueClip(zone == PokeZone::belly ? QStringLiteral("tickle") : QStringLiteral("giggle"));
    } else if (zone == PokeZone::head) {
        queueClip(QStringLiteral("headPat"));
        emote = QStringLiteral("\U0001F49B");
    } else if (zone == PokeZone::belly) {
        queueClip(QStringLiteral("tickle"));
    } else {
        static const QStringList single = { QStringLiteral("hop"), QStringLiteral("wiggle"), QStringLiteral("wave"),
            QStringLiteral("doubleHop"), QStringLiteral("fluff"), QStringLiteral("flap"), QStringLiteral("bounce"),
            QStringLiteral("blowKiss"), QStringLiteral("smirk"), QStringLiteral("bleh"), QStringLiteral("shrug"),
            QStringLiteral("gasp") };
        // Goes through the clips in turn. The 12 is the length of the list and has to change with
        // it.
        queueClip(single[c % 12]);
    }
    m_pokeCounter = c + 1;
    // Spreads the emojis over 30 to 69: the first poke gives 67, the second 64. As 37 and 40 share
    // no factor, 40 pokes in a row use 40 different places.
    addEmote(emote, ((c + 1) * 37 % 40) + 30);
    bumpRepaint();
    if (m_look.onTap)
        m_look.onTap();
}

void PetAvatarState::onPointerDown()
{
    // A hold whose release never arrived as a tap would otherwise swallow this new one.
    m_swallowNextTap = false;
    m_holdTimer.start();
}

void PetAvatarState::cancelHold() { m_holdTimer.stop(); }

void PetAvatarState::onHold()
{
    m_holdTimer.stop();
    // Leaves before the flag is set, so for a locked or sleeping pet the release still counts as
    // an ordinary poke.
    if (m_disposed || (m_host && !m_host->isMounted()) || m_look.locked || m_look.asleep)
        return;
    m_swallowNextTap = true;
    m_lastInteraction = now();
    queueClip(QStringLiteral("hug"));
    playPetTouchSound(QStringLiteral("tap3"));
    ++m_pokeCounter;
    addEmote(QStringLiteral("\U0001F49E"), 40);
    bumpRepaint();
    if (m_look.onTap)
        m_look.onTap();
}

void PetAvatarState::onHover(QPointF global, bool isMouse)
{
    // Only fills in while no pointer position is known yet; an existing sample is not overwritten.
    if (lastPointer().value())
        return;
    // Setting the sample tells every avatar, this one included, through onPointerSample.
    lastPointer().set(PointerSample { global, double(Clock::nowMs()), isMouse });
}
