#pragma once

// The live pet avatar without its widget: PetAvatarState turns the avatar's look, its idle plan,
// the clip table, the latest pointer sample and its own clock into one PetRig per frame.
//
// Who calls what:
// - The widget (PetAvatar) owns the state, gives it a PetAvatarHost (what the window system
//   knows: shown, on screen, the enclosing scroll area) and calls onDependenciesChanged whenever
//   one of those may have changed (show, hide, window state, a new parent) and recheckVisibility
//   when the avatar was shown, moved or resized or its window activated or exposed.
// - New inputs go through setLook; a screen asks for a clip with queueClip (or a raised reaction
//   counter in the look) and adds floating emoji with addFloatingEmoji.
// - A painter draws rig() after repaintCounterChanged and keeps nothing of it; the widget only
//   calls update() on that signal.
// - Frames come from one shared 16 ms ticker (PetFrameTicker) that runs only while some avatar
//   animates; a still, hidden, scrolled-away, reduced-motion or test-run avatar costs no timer.
// - Tests drive stepFrame at chosen times with a seeded random source (setRandomSeed) and the
//   fake clock (Clock::setSource for the start time, Clock::setMonotonicSource for the ticker).

#include "ui/learning/pet_drawing/pet_avatar_look.h"
#include "ui/learning/pet_drawing/pet_clips.h"
#include "ui/learning/pet_drawing/pet_idle_plan.h"
#include "ui/learning/pet_drawing/pet_rig.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QTimer>
#include <functional>
#include <optional>
#include <random>

// A damped spring; step integrates two half steps of at most 64 ms together and returns the value.
struct PetSpring {
    double value = 0;
    double velocity = 0;
    double step(double target, double stiffness, double damping, double dtMs);
};

// Expression -> the clips that greet a change to it.
const QHash<QString, QStringList> &expressionReactions();
// The clips the idle choice plays at most once in 180 s.
const QStringList &bigMoveClips();

// What a pet left alone for idleMs shows and may play; none when asleep or locked or not yet bored.
struct PetBoredomPlan {
    QString name;
    QList<WeightedClip> clips;
};
std::optional<PetBoredomPlan> boredomPlan(bool asleep, bool locked, double idleMs);

// The idle choice's candidates: the plan's clips, then the boredom extras; without the big moves
// unless they may come again (180 s after the last) or nothing else would remain.
QList<WeightedClip> idleClipCandidates(
    const QList<WeightedClip> &planClips, const std::optional<PetBoredomPlan> &bored, bool bigMovesAllowed);
// A clip by weight, avoiding the last two recent ones unless nothing else is left.
QString pickWeightedClip(
    const QList<WeightedClip> &candidates, const QStringList &recent, const std::function<double()> &random);
// The follow-up of a clip that ends: each tried in order with its own draw; empty for none.
QString pickFollowUp(const PetClip &clip, const std::function<double()> &random);

// Pet sounds are asked for by key and played by the pet's sound hook, which the shell installs
// (playPetSound); until then the requests go nowhere. A clip asks for "a_<clip>"; an expression
// for "e_<expression>" when it has a tone and no avatar of the app asked within 1400 ms.
void setPetSoundRequester(std::function<void(const QString &key)> requester);
void playClipSound(const QString &clip);
void playExpressionSound(const QString &expression);
void resetPetExpressionSoundTime(); // for tests
// A touch sound by its own name (tap, tap2, tap3, poke); touch sounds play even for a silent avatar.
void playPetTouchSound(const QString &name);

// What the window system tells the state; the widget implements it.
class PetAvatarHost {
public:
    virtual ~PetAvatarHost() = default;
    // Visible in a shown, unminimised window.
    virtual bool tickerModeEnabled() const = 0;
    // Still in a widget tree.
    virtual bool isMounted() const = 0;
    // The avatar's box in global coordinates; none until it is laid out with a size.
    virtual std::optional<QRectF> globalBox() const = 0;
    // The geometry of the screen it is on, in global coordinates.
    virtual QRectF screenGeometry() const = 0;
    // The nearest enclosing scroll area, or none.
    virtual QObject *scrollPosition() const = 0;
    // Calls onScrolled on every scroll of the position; the connections are dropped by the caller.
    virtual QList<QMetaObject::Connection> listenToScroll(
        QObject *position, QObject *receiver, std::function<void()> onScrolled) = 0;
    // Whether the host itself calls recheckVisibility on every move of the avatar in its window
    // (its own and its ancestors'): then a paused avatar needs no looking now and then.
    virtual bool reportsMoves() const { return false; }
};

class PetAvatarState : public QObject {
    Q_OBJECT
public:
    // Starts at once (timers drawn from the clock's wall time); host may be null in tests (then
    // the avatar counts as shown and on screen).
    explicit PetAvatarState(PetAvatarLook look, PetAvatarHost *host = nullptr, QObject *parent = nullptr);
    ~PetAvatarState() override;

    // Reseeds the random source and redraws the start timers, so a run replays exactly.
    void setRandomSeed(quint32 seed);

    const PetAvatarLook &look() const { return m_look; }
    void setLook(PetAvatarLook look);
    void queueClip(const QString &name);
    void addFloatingEmoji(const QString &text, double x);

    const PetRig &rig() const { return m_rig; }
    int repaintCounter() const { return m_repaintCounter; }
    const PetIdleContext &idleContext() const { return m_context; }
    const PetIdlePlan &idlePlan() const { return m_plan; }

    // The control layer.
    void onDependenciesChanged() { updateTicker(); }
    void updateTicker();
    double now() const;
    bool isStill() const;
    static bool isTestRun();
    void resetPose();
    bool isOnScreen() const;
    void onScrolled();
    // While waiting for visibility: runs again when the avatar is back on screen.
    void recheckVisibility();
    bool isTicking() const { return m_ticking; }
    bool waitingForVisibility() const { return m_waitingForVisibility; }
    bool isPollingVisibility() const { return m_visibilityPoll.isActive(); }

    // The frame loop.
    void onTick(double elapsedMs);
    void stepFrame(double t);
    void startClip(const QString &name, double at);
    void onPointerSample();
    void dispose();

    // Touch. A poke at a relative height y (0 top, 1 bottom; none for the accessibility action)
    // pats the head above 42 %, tickles the belly below 70 %, else plays a single-poke clip; the
    // sixth poke within 2.5 s makes an unlocked pet dizzy. A press held 600 ms hugs an awake,
    // unlocked pet and its release is not a poke. Each poke and hug calls the look's onTap.
    enum class PokeZone { head, mid, belly };
    static PokeZone pokeZone(std::optional<double> y);
    void poke(std::optional<double> y);
    void onPointerDown();
    void cancelHold();
    void onHold();
    // A hover feeds lastPointer only while no pointer has reached the app-level tracker.
    void onHover(QPointF global, bool isMouse);
    void addEmote(const QString &text, double x) { addFloatingEmoji(text, x); }
    int pokeCounter() const { return m_pokeCounter; }
    bool isHoldRunning() const { return m_holdTimer.isActive(); }

    // What the frame loop holds, for tests and the painters' debugging.
    std::optional<QString> currentClip() const;
    double currentClipStart() const { return m_clipStart; }
    std::optional<QString> queuedClip() const { return m_queuedClip; }
    const QStringList &recentClips() const { return m_recentClips; }
    QString appliedExpression() const { return m_appliedExpression; }
    std::optional<QString> moodExpression() const { return m_moodExpression; }
    std::optional<QString> expressionOverride() const;
    double walkX() const { return m_walkX; }
    double walkTarget() const { return m_walkTarget; }
    std::optional<double> pendingWalk() const { return m_pendingWalk; }
    double nextIdleClip() const { return m_nextIdleClip; }
    double nextBlink() const { return m_nextBlink; }
    double blinkStart() const { return m_blinkStart; }
    double lastFrame() const { return m_lastFrame; }
    double lastBigMove() const { return m_lastBigMove; }
    double lastInteraction() const { return m_lastInteraction; }
    double lastStartle() const { return m_lastStartle; }
    QPointF gazeTarget() const { return m_gazeTarget; }
    const PetPose &basePose() const { return m_base; }
    double clockBase() const { return m_clockBase; }

Q_SIGNALS:
    void repaintCounterChanged(int counter);

private:
    friend class PetFrameTicker;
    // The plan, the base pose, the clock from the wall time and the first timers.
    void start();
    void onPropsChanged(const PetAvatarLook &old);
    void drawStartTimers(double t0);
    double random();
    std::function<double()> randomSource();
    void bumpRepaint();
    void startTicker();
    void stopTicker();

    PetAvatarLook m_look;
    PetAvatarHost *m_host = nullptr;
    std::mt19937 m_random;
    PetIdleContext m_context;
    PetIdlePlan m_plan;
    PetRig m_rig;
    int m_repaintCounter = 0;

    // The clock and the ticker.
    bool m_ticking = false;
    double m_tickerStartMs = 0; // monotonic ms when the shared ticker took this avatar on
    double m_clockBase = 0;
    double m_lastElapsed = 0;
    double m_lastFrame = 0;
    bool m_waitingForVisibility = false;
    double m_nextVisibilityCheck = 0;
    QTimer m_visibilityPoll;
    QPointer<QObject> m_scrollPosition;
    QList<QMetaObject::Connection> m_scrollConnections;
    QMetaObject::Connection m_pointerConnection;
    bool m_disposed = false;

    // The frame loop.
    PetPose m_base;
    std::optional<QString> m_queuedClip;
    struct Override {
        QString name;
        double until;
    };
    std::optional<Override> m_override;
    const PetClip *m_clip = nullptr;
    double m_clipStart = 0;
    double m_lastClipStart = -9999;
    QString m_appliedExpression = QStringLiteral("neutral");
    double m_stepPhase = 1.0;
    double m_nextIdleClip = 0;
    double m_blinkStart = -1;
    double m_nextBlink = 0;
    QPointF m_gaze;
    double m_walkX = 0;
    double m_walkTarget = 0;
    double m_nextWander = 0;
    QStringList m_recentClips;
    PetSpring m_bodySpring, m_headSpring, m_wingLSpring, m_wingRSpring, m_tailSpring, m_earLSpring, m_earRSpring;
    double m_previousBy = 0;
    double m_previousRot = 0;
    QPointF m_saccade;
    QPointF m_saccadeTarget;
    double m_nextSaccade = 0;
    double m_earTwitchStart = -1;
    double m_nextEarTwitch = 0;
    bool m_twitchRight = false;
    std::optional<QString> m_moodExpression;
    double m_lastInteraction = 0;
    std::optional<double> m_pendingWalk;
    QStringList m_clipProps;
    QPointF m_gazeTarget;
    double m_lastSampleTime = 0;
    QPointF m_lastSamplePosition;
    double m_hoverStart = 0;
    double m_lastStartle = -99999;
    double m_lastBigMove = -9e9;

    // Touch.
    QList<double> m_pokeTimes;
    int m_pokeCounter = 0;
    bool m_swallowNextTap = false;
    QTimer m_holdTimer;
};

// The one frame ticker of all running avatars: a precise 16 ms timer that runs while at least
// one avatar is on it, and hands each its elapsed ms on the monotonic clock.
class PetFrameTicker : public QObject {
    Q_OBJECT
public:
    static PetFrameTicker &instance();
    void add(PetAvatarState *state);
    void remove(PetAvatarState *state);
    bool isRunning() const { return m_timer.isActive(); }
    int count() const { return int(m_states.size()); }

private:
    PetFrameTicker();
    void tick();
    QTimer m_timer;
    QList<PetAvatarState *> m_states;
};
