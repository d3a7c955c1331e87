/*
 * Runs the pet's home page: it loads the pet, talks, carries out care actions and opens the
 * sheets, and asks for a redraw through rebuild() after changes. A user action usually starts a
 * detached coroutine that awaits PetService and hands the new pet to setPet(), followed by
 * react(), sound() and say(). Since the page can close or be covered during any await, coroutines
 * hold a QPointer to the state and test it, mostly together with mounted(), before touching
 * members. Delays go through PetHomeTimers, which can run on real timers or on a clock moved by
 * hand. Leaving the page cancels those timers and releases waiting pauses, and coming back starts
 * the clock and the small talk again.
 */
#include "pet_screens/pet_home_state.h"

#include "api/api_error.h"
#include "api/api_errors.h"
#include "core/clock.h"
#include "core/detached_task.h"
#include "core/pref_store.h"
#include "core/ui_language_state.h"
#include "core/user_profile.h"
#include "pet/pet_pages.h"
#include "pet_screens/pet_catch_game.h"
#include "pet_screens/pet_lesson_page.h"
#include "pet_screens/pet_voice_game.h"
#include "pet_screens/pet_walk.h"
#include "pet_screens/pet_wardrobe_page.h"
#include "state/app_state.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"

#include <QCoroSignal>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTimer>
#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------- timers

PetHomeTimers::PetHomeTimers(QObject *parent)
    : QObject(parent)
{
}

// Registers a step and returns the id that cancel() and isActive() take. The due time is on the
// class's own clock, which matters only to advance(); a negative delay counts as 0.
PetHomeTimers::Id PetHomeTimers::start(int ms, std::function<void()> step, bool repeat)
{
    Entry e;
    e.id = m_next++;
    e.interval = std::max(0, ms);
    e.due = m_now + e.interval;
    e.repeat = repeat;
    e.step = std::move(step);
    // In manual mode no QTimer exists and the step waits for advance().
    if (!m_manual) {
        e.timer = new QTimer(this);
        e.timer->setSingleShot(!repeat);
        e.timer->setInterval(e.interval);
        // The connection carries the id and not the entry, because entries move in memory as the
        // list grows and shrinks.
        const Id id = e.id;
        connect(e.timer, &QTimer::timeout, this, [this, id] { fire(id); });
        e.timer->start();
    }
    m_entries.append(std::move(e));
    return m_entries.last().id;
}

void PetHomeTimers::cancel(Id id)
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).id == id) {
            // Deletion is deferred because a repeating step may cancel its own timer while that
            // timer is still emitting. Should a timeout arrive after the entry is gone, fire()
            // finds no such id and does nothing.
            if (QTimer *t = m_entries.at(i).timer)
                t->deleteLater();
            m_entries.removeAt(i);
            return;
        }
    }
}

void PetHomeTimers::cancelAll()
{
    for (const Entry &e : std::as_const(m_entries))
        if (e.timer)
            e.timer->deleteLater();
    m_entries.clear();
}

bool PetHomeTimers::isActive(Id id) const
{
    // Id 0 is what the page stores for "no timer", so it is not looked up.
    return id != 0 && std::any_of(m_entries.begin(), m_entries.end(), [id](const Entry &e) { return e.id == id; });
}

int PetHomeTimers::activeCount() const
{
    return int(m_entries.size());
}

void PetHomeTimers::setManual(bool manual)
{
    // Affects only timers started afterwards; those already running keep their QTimer.
    m_manual = manual;
}

void PetHomeTimers::fire(Id id)
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [id](const Entry &e) { return e.id == id; });
    if (it == m_entries.end())
        return;
    // The step is copied out and the bookkeeping finished before it is called. A step may start or
    // cancel timers, which changes the list and makes the iterator useless.
    std::function<void()> step = it->step;
    if (it->repeat) {
        // At least 1 ms is added, otherwise a repeating step with interval 0 would stay due at the
        // same moment and advance() would not end.
        it->due = m_now + std::max(1, it->interval);
    } else {
        if (it->timer)
            it->timer->deleteLater();
        m_entries.erase(it);
    }
    step();
}

void PetHomeTimers::advance(qint64 ms)
{
    // Moves the clock by hand and fires what falls due on the way, in order. With steps due at 100
    // and 250, advance(200) fires the first with the clock at 100 and ends at 200.
    const qint64 target = m_now + ms;
    for (;;) {
        // Searched anew on every round, so a step started by another step still fires in this call
        // if it falls due in time. Equal due times go by id, which is the order of starting.
        const auto next = std::min_element(m_entries.begin(), m_entries.end(),
            [](const Entry &a, const Entry &b) { return a.due < b.due || (a.due == b.due && a.id < b.id); });
        if (next == m_entries.end() || next->due > target)
            break;
        m_now = next->due;
        fire(next->id);
    }
    m_now = target;
}

// ---------------------------------------------------------------- sheets

QCoro::Task<void> showPetSheet(QWidget *context, std::function<QWidget *(std::function<void()> close)> builder)
{
    QWidget *host = context ? context->window() : nullptr;
    // Without a window to cover, the task ends at once and the builder is not called.
    if (!host)
        co_return;
    auto *content = new QWidget;
    auto *overlay = new ModalOverlay(host, content, ModalOverlay::Placement::bottom, 720, QMargins(18, 18, 18, 16));
    // The sheet's content may keep the close function longer than the overlay lives, so closing
    // goes through a guarded pointer and a late call does nothing.
    QPointer<ModalOverlay> guard = overlay;
    QWidget *inner = builder([guard] {
        if (guard)
            guard->finish();
    });
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(inner);
    // Leaves a strip of the window visible above a tall sheet. The width is 720, or the window's
    // width less 24 when that is smaller: 376 for a window of 400.
    overlay->card()->setMaximumHeight(int(host->height() * 0.92));
    overlay->card()->setMinimumWidth(std::min(720, host->width() - 24));
    // The task goes on only when runModal is done, which is what lets showSheet() and
    // openCitySheet() clear their state afterwards.
    co_await runModal(overlay);
}

// ---------------------------------------------------------------- the state

namespace {

// A pause of the page's steps: fired by its timer, or at once when the page stops.
class PetPauseSignal : public QObject {
    Q_OBJECT
public:
    void fire() { Q_EMIT fired(); }
Q_SIGNALS:
    void fired();
};

} // namespace

PetHomePageState::PetHomePageState(std::function<void(int)> openFromHome, QObject *parent)
    : QObject(parent)
    , m_openFromHome(std::move(openFromHome))
    , m_clock(Clock::now())
    , m_timers(new PetHomeTimers(this))
    , m_generation(AppState::instance().generation())
{
    // The default source gives a value from 0 up to but not including 1, the range pickTopic()
    // expects.
    m_random = [] { return QRandomGenerator::global()->generateDouble(); };
}

PetHomePageState::~PetHomePageState()
{
    // Set first so that mounted() is false for anything that still runs during the teardown. The
    // timers go before the pauses, so a pause is not fired by its timer as well.
    m_disposed = true;
    m_timers->cancelAll();
    endPauses();
}

double PetHomePageState::random() const
{
    return m_random ? m_random() : 0.0;
}

PetState PetHomePageState::shownPet() const
{
    // Gives the drawing code a pet before one has loaded. Code that has to know whether there is a
    // pet tests m_pet instead.
    return m_pet ? *m_pet : PetState::defaults();
}

bool PetHomePageState::isSignedIn() const
{
    return AppState::instance().isSignedIn();
}

bool PetHomePageState::isPetAsleep() const
{
    // A guest's pet does not count as asleep, so a tap by a guest reaches the guest lines in
    // onPetTap().
    return isSignedIn() && m_pet && m_pet->isAsleep();
}

QString PetHomePageState::talkLang() const
{
    return petTalkLang(learnLangCode(AppState::instance().currentLearnLang()));
}

QString PetHomePageState::uiLang() const
{
    // The language the page's texts are shown in (the app state follows it).
    const UiLanguageState &ui = UiLanguageState::instance();
    // The overlay language goes first when one is set; otherwise the name of the base language is
    // used.
    return ui.overlayCode().isEmpty() ? langName(ui.lang()) : ui.overlayCode();
}

PetLook PetHomePageState::look() const
{
    return PetLook::of(shownPet(), talkLang());
}

PetScene PetHomePageState::scene() const
{
    return petScene(shownPet().theme(), m_clock, serverWeather());
}

bool PetHomePageState::lightsOut() const
{
    // A scene that is already night needs no further darkening.
    return isPetAsleep() && scene().time != QLatin1String("night");
}

bool PetHomePageState::darkChrome() const
{
    return isPetAsleep() || isDarkScene(scene().time);
}

PetIdleSpeech PetHomePageState::idleSpeech() const
{
    return petIdleSpeech(isSignedIn(), m_loadFailed, m_pet, talkLang(), uiLang());
}

PetHomePageState::BubbleView PetHomePageState::bubbleView() const
{
    const PetIdleSpeech idle = idleSpeech();
    BubbleView v;
    QString fullSub;
    // A line just said wins over the idle speech, and an idle caption moves up to the main text
    // when the idle speech has no line.
    if (m_bubble) {
        v.main = m_bubble->first;
        fullSub = m_bubble->second;
    } else if (idle.line && !idle.line->isEmpty()) {
        v.main = *idle.line;
        fullSub = idle.caption;
    } else {
        v.main = idle.caption;
    }
    v.main = petLineForUi(v.main, uiLang());
    // The second text is dropped when both languages are the same, as it would only repeat the
    // first.
    v.sub = !fullSub.isEmpty() && uiLang() != talkLang() ? fullSub : QString();
    // Matches onBubbleTap(), which ignores taps while a said line is showing.
    v.actionable = !m_bubble && idle.action != QLatin1String("none");
    // The separator keeps the two texts apart, so "ab" with "c" and "a" with "bc" give different
    // keys. The full second text is used even when it is hidden.
    v.key = v.main + QChar(0x1F) + fullSub;
    return v;
}

QList<PetActionButton> PetHomePageState::actionBar() const
{
    // Guests and a pet that has not loaded get no buttons.
    if (!isSignedIn() || !m_pet)
        return {};
    return petActionBar(m_room, *m_pet, isPetAsleep(), m_quickCare);
}

PetAvatarLook PetHomePageState::avatarLook(double wanderRange) const
{
    const PetState p = shownPet();
    PetAvatarLook l;
    l.size = m_avatarSize;
    l.stage = p.stage();
    const QString mood = p.mood();
    l.mood = mood.isEmpty() ? QStringLiteral("ok") : mood;
    l.asleep = isPetAsleep();
    l.hat = p.hat();
    l.face = p.face();
    l.neck = p.neck();
    l.locked = !isSignedIn();
    l.reaction = m_reaction;
    // Read from the clock and not from the scene, so a fixed scene does not change the pet's own
    // time of day.
    l.timeOfDay = petTimeOfDay(m_clock.time().hour());
    l.weather = scene().weather;
    // Tests m_pet itself, so before loading the want is "happy" whatever the default pet would
    // say.
    l.want = m_pet ? m_pet->wantCode() : QStringLiteral("happy");
    l.language = talkLang();
    l.wander = isSignedIn() && !isPetAsleep();
    l.wanderRange = wanderRange;
    l.tiredness = p.tiredness();
    l.paleness = p.pale();
    l.cranky = p.isCranky();
    l.moodPercent = p.moodPct();
    l.style = p.style();
    l.teased = p.isTeased();
    l.bond = p.bond();
    l.dirt = p.dirt();
    l.walkTo = m_walkTarget;
    l.species = p.species();
    l.skin = p.skin();
    l.name = petShownName(p.name(), uiLang());
    return l;
}

void PetHomePageState::setRoom(const QString &room)
{
    if (m_room == room)
        return;
    m_room = room;
    rebuild();
}

void PetHomePageState::clearNeedChange(int counter)
{
    // The counter names the change that was shown. A late call for an older change does not match
    // and leaves the newer one in place.
    if (m_needChange && m_needChange->first == counter) {
        m_needChange.reset();
        rebuild();
    }
}

void PetHomePageState::setSceneArea(double width, double height)
{
    m_sceneWidth = width;
    m_sceneHeight = height;
    // An area without size keeps the last avatar size. The width is stored all the same, and
    // ballReach() and onSceneTap() replace a zero width by 300.
    if (width > 0 && height > 0)
        m_avatarSize = petSceneSize(width, height).avatarSize;
}

void PetHomePageState::sound(const QString &name)
{
    if (m_soundHook)
        m_soundHook(name);
    playPetSound(name);
}

void PetHomePageState::later(int ms, std::function<void()> step, bool checkMounted)
{
    QPointer<PetHomePageState> self = this;
    // Every delayed step is dropped when the state is gone, so the steps passed in may use their
    // own pointer unchecked. With checkMounted false the step still runs after the app's
    // generation has changed, but leaving the page cancels it through the timers.
    m_timers->start(ms, [self, step = std::move(step), checkMounted] {
        if (self && (!checkMounted || self->mounted()))
            step();
    });
}

// Suspends the caller for a time and tells whether the page is still there. On false the caller
// must stop without touching the state, which may have been deleted.
QCoro::Task<bool> PetHomePageState::pause(int ms)
{
    QPointer<PetHomePageState> self = this;
    auto signal = std::make_unique<PetPauseSignal>();
    QPointer<PetPauseSignal> s = signal.get();
    // The coroutine's frame owns the signal object, while the list and the timer hold guarded
    // pointers that turn null when the pause is over.
    m_pauses.append(QPointer<QObject>(signal.get()));
    m_timers->start(ms, [s] {
        if (s)
            s->fire();
    });
    co_await qCoro(signal.get(), &PetPauseSignal::fired);
    co_return self && self->mounted();
}

bool PetHomePageState::pausing() const
{
    // Finished pauses stay in the list as null pointers, so the list's length says nothing about
    // waiting.
    return std::any_of(m_pauses.begin(), m_pauses.end(), [](const QPointer<QObject> &p) { return !p.isNull(); });
}

void PetHomePageState::endPauses()
{
    // Waiting steps resume from the event loop and find the page gone.
    const QList<QPointer<QObject>> pauses = m_pauses;
    // Emptied before anything is fired; the loop works on the copy.
    m_pauses.clear();
    // Firing through a zero timer keeps a coroutine from resuming in the middle of the destructor
    // or setActive(). With the signal as context, the call is dropped if the signal is deleted
    // first.
    for (const QPointer<QObject> &p : pauses)
        if (auto *s = qobject_cast<PetPauseSignal *>(p.data()))
            QTimer::singleShot(0, s, [s] { s->fire(); });
}

// ---------------------------------------------------------------- lifecycle

bool PetHomePageState::mounted() const
{
    // True only while the page exists, is on top and belongs to the app's current generation.
    // Replies awaited across a change of generation are therefore discarded.
    return !m_disposed && m_active && AppState::instance().isCurrent(m_generation);
}

bool PetHomePageState::clockTimerActive() const
{
    return m_timers->isActive(m_clockTimer);
}

bool PetHomePageState::smallTalkTimerActive() const
{
    return m_timers->isActive(m_smallTalkTimer);
}

void PetHomePageState::start()
{
    // A second call would start another clock and another refresh.
    if (m_started)
        return;
    m_started = true;
    startDetached(PetSound::instance().load());
    QPointer<PetHomePageState> self = this;
    // Moves the page's clock once a minute, which lets the scene, the weather slot and the daytime
    // change while the page stays open.
    m_clockTimer = m_timers->start(60000, [self] {
        if (self && self->mounted()) {
            self->m_clock = Clock::now();
            self->rebuild();
        }
    }, true);
    // After the first frame.
    QTimer::singleShot(0, this, [this] { startDetached(refresh()); });
}

void PetHomePageState::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    if (!active) {
        // This also drops the timers behind waiting pauses, so endPauses() has to follow; without
        // it those coroutines would stay suspended.
        m_timers->cancelAll();
        // Cleared so that the ids do not point at entries that no longer exist.
        m_clockTimer = m_speechTimer = m_smallTalkTimer = 0;
        m_bubble.reset();
        endPauses();
        return;
    }
    // Back on top: the clock and the small talk go on; steps that were waiting have ended.
    if (m_started) {
        m_clock = Clock::now();
        QPointer<PetHomePageState> self = this;
        m_clockTimer = m_timers->start(60000, [self] {
            if (self && self->mounted()) {
                self->m_clock = Clock::now();
                self->rebuild();
            }
        }, true);
    }
    // Before the first refresh is done there is nothing to restart, as refresh() schedules the
    // small talk itself.
    if (m_refreshed && isSignedIn())
        scheduleSmallTalk();
    rebuild();
}

QCoro::Task<void> PetHomePageState::refresh()
{
    QPointer<PetHomePageState> self = this;
    // Loads in layers: first the pet stored on the device, then the service's answer, and after a
    // failure the store once more. A guest loads nothing.
    if (!mounted() || !isSignedIn())
        co_return;
    AppState &app = AppState::instance();
    // Takes the generation at the start of the load, so that mounted() judges the answers below
    // against it.
    m_generation = app.generation();
    const qint64 uid = app.user() ? app.user()->id() : 0;
    PetStore &store = PetStore::instance();
    // The user and level are set before anything is read from the store.
    store.setUserId(uid);
    store.setLevel(app.currentLevel());
    // The pet kept on this device (with what was done offline) shows at once, and an old answer
    // from the response cache below does not take its place.
    store.readStored(uid);
    if (store.state() && !m_pet) {
        m_pet = store.state();
        rebuild();
    }
    // A coroutine may not await inside a catch block, so the failure is noted here and handled
    // after it.
    bool failed = false;
    try {
        const PetStateReply reply = co_await PetService::fetchState(Clock::now().time().hour());
        if (!self || !self->mounted())
            co_return;
        // A cached answer is an older pet than the one the store holds, and its growth was
        // celebrated when it was new.
        const std::optional<PetState> held = PetStore::instance().state();
        // A fresh reply replaces the pet, while a cached one gives way to the pet in the store if
        // there is one.
        self->m_pet = reply.fromCache && held ? *held : reply.state;
        self->rebuild();
        if (!reply.fromCache)
            self->celebrateGrowth(reply.state);
    } catch (...) {
        failed = true;
    }
    if (failed) {
        if (!self || !self->mounted())
            co_return;
        co_await PetStore::instance().load(uid);
        if (!self || !self->mounted())
            co_return;
        // A pet already on screen hides the failure. The error text is used only when neither the
        // service nor the store had one.
        if (!self->m_pet) {
            if (PetStore::instance().state())
                self->m_pet = PetStore::instance().state();
            else
                self->m_loadFailed = true;
            self->rebuild();
        }
    }
    // From here on setActive() may restart the small talk.
    self->m_refreshed = true;
    startDetached(self->loadWeatherCity());
    self->scheduleSmallTalk();
}

// ---------------------------------------------------------------- talk

void PetHomePageState::say(const QString &line, const QString &subLine, int ms)
{
    m_bubble = std::make_pair(line, subLine);
    // The timer of the previous line has to go, or it would clear this newer line too early.
    m_timers->cancel(m_speechTimer);
    QPointer<PetHomePageState> self = this;
    m_speechTimer = m_timers->start(ms, [self] {
        if (!self)
            return;
        self->m_speechTimer = 0;
        // When the page is not mounted the bubble stays as it is; setActive(false) clears it on
        // its own.
        if (self->mounted()) {
            self->m_bubble.reset();
            self->rebuild();
        }
    });
    rebuild();
}

void PetHomePageState::react(const QString &clip)
{
    // The raised counter makes the value differ from the last one even when the same clip is asked
    // for twice in a row.
    m_reaction = PetReaction { m_reaction.counter + 1, clip };
    rebuild();
}

void PetHomePageState::setPet(const PetState &state)
{
    // Ignores a late answer, so a caller returning from an await needs only to check that the
    // state still exists.
    if (!mounted())
        return;
    m_pet = state;
    rebuild();
}

void PetHomePageState::celebrateGrowth(const PetState &state)
{
    if (!state.grewFrom())
        return;
    react(QStringLiteral("cheer"));
    sound(QStringLiteral("level"));
    ++m_confetti;
    rebuild();
    // The stage becomes part of a text key and is kept within 1 to 6, so a stage of 7 would use
    // the name of stage 6.
    const int stage = std::clamp(state.stage(), 1, 6);
    say(petLine(talkLang(), QStringLiteral("grew"), stage),
        textFor(QStringLiteral("pet_grew"),
            { { QStringLiteral("stage"), textFor(QStringLiteral("pet_stage_") + QString::number(stage)) } }),
        6000);
}

void PetHomePageState::scheduleSmallTalk()
{
    // Only one small talk is planned at a time; planning again restarts the wait.
    m_timers->cancel(m_smallTalkTimer);
    // Adds up to 21999 ms to the base of 26 seconds: a random value of 0.5 gives 11000 and a wait
    // of 37 seconds. The min covers a source that returns 1.
    const int r = std::min(21999, int(random() * 22000));
    QPointer<PetHomePageState> self = this;
    m_smallTalkTimer = m_timers->start(26000 + r, [self] {
        if (self) {
            self->m_smallTalkTimer = 0;
            self->smallTalk();
        }
    });
}

void PetHomePageState::smallTalk()
{
    // The chain stops here without a new timer, and setActive(true) starts it again.
    if (!mounted())
        return;
    // The pet holds its tongue while it sleeps, while a sheet opened by showSheet() is up and
    // while another line is showing, but the next turn is still planned.
    if (m_pet && !isPetAsleep() && !m_sheetOpen && !m_bubble) {
        const PetState p = *m_pet;
        const QString weather = scene().weather;
        const QString daytime = petTimeOfDay(m_clock.time().hour());
        const QString topic = PetTalkContext::of(p, weather, daytime).pickTopic(m_recentTopics, [this] { return random(); });
        // Four topics are remembered, though pickTopic() looks only at the last three.
        m_recentTopics.append(topic);
        while (m_recentTopics.size() > 4)
            m_recentTopics.removeFirst();
        react(petTopicClip(topic));
        say(smallTalkLine(talkLang(), topic, p.stage()), textFor(QStringLiteral("pet_chat_") + topic), 5200);
    }
    scheduleSmallTalk();
}

void PetHomePageState::onBubbleTap()
{
    if (m_bubble)
        return;
    const QString action = idleSpeech().action;
    if (action == QLatin1String("ask"))
        openLesson();
    else if (action == QLatin1String("play")) {
        // The game belongs to the garden, so the room changes first and is still the garden when
        // the game closes.
        setRoom(QStringLiteral("garden"));
        openGame(QStringLiteral("catch"));
    } else if (action == QLatin1String("topics"))
        leaveTo(2);
}

// ---------------------------------------------------------------- care

QCoro::Task<void> PetHomePageState::quickCare()
{
    QPointer<PetHomePageState> self = this;
    // Sets m_quickCare and not m_busy, because feed(), wash() and openGift() return at once while
    // m_busy is set.
    if (!m_pet || m_busy || m_quickCare)
        co_return;
    const PetState starting = *m_pet;
    // The steps are fixed at the start; a need that changes on the way does not add or remove one.
    const QStringList steps = petQuickCareList(starting);
    if (steps.isEmpty())
        co_return;
    m_quickCare = true;
    rebuild();
    bool ran = true;
    for (const QString &step : steps) {
        if (!self || !self->mounted()) {
            ran = false;
            break;
        }
        if (step == QLatin1String("gift")) {
            co_await self->openGift();
        } else if (step == QLatin1String("feed")) {
            // The wanted food is read again, since an earlier step may have replaced the pet.
            const PetState now = self->m_pet ? *self->m_pet : starting;
            co_await self->feed(now.wantedFood());
        } else if (step == QLatin1String("wash")) {
            co_await self->wash();
        } else if (step == QLatin1String("sleep")) {
            // toggleSleep() switches whatever state it finds, so a pet that has fallen asleep
            // meanwhile would be woken up.
            if (!(self->isSignedIn() && self->shownPet().isAsleep()))
                co_await self->toggleSleep();
        }
        // Gives the reaction to one step time to play before the next begins. The steps swallow or
        // show their own errors, so a failed step does not end the round.
        if (!self || !co_await self->pause(1400)) {
            ran = false;
            break;
        }
    }
    if (!self || !self->mounted())
        co_return;
    // No closing line after the sleep step, as it would replace the good night.
    if (ran && !self->shownPet().isAsleep())
        self->say(quickCareDoneLine(self->uiLang()), QString(), 2600);
    self->m_quickCare = false;
    self->rebuild();
}

QCoro::Task<void> PetHomePageState::toggleSleep()
{
    QPointer<PetHomePageState> self = this;
    // Remembered before the request, because after setPet() isPetAsleep() describes the new state.
    const bool wasAsleep = isPetAsleep();
    try {
        const PetState next = co_await PetService::setSleep(wasAsleep);
        if (!self || !self->mounted())
            co_return;
        self->setPet(next);
        if (wasAsleep) {
            self->react(QStringLiteral("stretch"));
            self->sound(QStringLiteral("wake"));
            self->say(textFor(QStringLiteral("pet_say_wake")), QString(), 2800);
        } else {
            self->sound(QStringLiteral("sleep"));
            self->say(QStringLiteral("Zzz…"), textFor(QStringLiteral("pet_say_goodnight")), 2800);
        }
    } catch (...) {
    }
}

QCoro::Task<void> PetHomePageState::wash()
{
    QPointer<PetHomePageState> self = this;
    if (m_busy || isPetAsleep())
        co_return;
    // Set before the first await, so a second tap or a drop during the request returns at once.
    m_busy = true;
    rebuild();
    try {
        const PetState next = co_await PetService::wash();
        if (self && self->mounted()) {
            self->setPet(next);
            self->react(QStringLiteral("wash"));
            // The sound comes 1.3 seconds after the clip begins; a later action does not cancel
            // it.
            self->later(1300, [self] { self->sound(QStringLiteral("clean")); }, false);
            self->say(textFor(QStringLiteral("pet_clean_ok")), QString(), 3000);
        }
    } catch (const ApiError &e) {
        if (self && self->mounted())
            self->showRefusal(e, QStringLiteral("pet_clean_already"), QString(), QStringLiteral("pet_clean_already"));
    } catch (...) {
    }
    if (self && self->mounted())
        self->endBusy();
}

// The food is taken by value because the coroutine goes on after the caller's string may be gone.
QCoro::Task<void> PetHomePageState::feed(QString food)
{
    QPointer<PetHomePageState> self = this;
    if (m_busy || isPetAsleep())
        co_return;
    m_busy = true;
    rebuild();
    // Kept from before the request, since setPet() brings in a pet that may want something else.
    const QString wanted = m_pet ? m_pet->wantedFood() : QString();
    try {
        const PetState next = co_await PetService::feed(food);
        if (self && self->mounted()) {
            self->setPet(next);
            // An answer that does not say whether the food was right is treated as wrong.
            if (next.isRightFood().value_or(false)) {
                self->react(QStringLiteral("chew"));
                self->later(700, [self] { self->sound(QStringLiteral("yum")); }, false);
                self->later(1800, [self] { self->react(QStringLiteral("cheer")); });
                self->say(yumLine(self->talkLang()), textFor(QStringLiteral("pet_yum")), 3200);
            } else {
                self->react(QStringLiteral("yuck"));
                self->later(500, [self] { self->sound(QStringLiteral("wrong")); }, false);
                // Names the food the pet had wished for, or uses the general text when there was
                // no wish.
                const QString line = wanted.isEmpty() ? textFor(QStringLiteral("pet_food_wrong")) : foodWishLine(wanted);
                self->say(line, textFor(QStringLiteral("pet_food_wrong")), 3600);
            }
        }
    } catch (const ApiError &e) {
        if (self && self->mounted())
            self->showRefusal(e, QStringLiteral("pet_not_hungry"), QStringLiteral("full"), QStringLiteral("pet_full"));
    } catch (...) {
    }
    if (self && self->mounted())
        self->endBusy();
}

QCoro::Task<void> PetHomePageState::openGift()
{
    QPointer<PetHomePageState> self = this;
    if (m_busy)
        co_return;
    m_busy = true;
    rebuild();
    try {
        const PetState next = co_await PetService::gift();
        if (self && self->mounted()) {
            self->setPet(next);
            self->react(QStringLiteral("cheer"));
            self->sound(QStringLiteral("crown"));
            const std::optional<QString> kind = next.giftKind();
            // Offline the gift waits for the server, which alone says what is inside.
            if (!kind) {
                self->say(QStringLiteral("🎁 ") + textFor(QStringLiteral("pet_gift_offline")), QString(), 3800);
            } else {
                self->say(petGiftEmoji(*kind) + QLatin1Char(' ')
                        + textFor(QStringLiteral("pet_gift_got"),
                            { { QStringLiteral("gift"), textFor(QStringLiteral("pet_gift_") + *kind) } }),
                    QString(), 3800);
            }
        }
    } catch (...) {
    }
    if (self && self->mounted())
        self->endBusy();
}

// One expected error code is played as the pet shaking its head with a line of its own. Any other
// error goes to the usual error display.
void PetHomePageState::showRefusal(const ApiError &e, const QString &code, const QString &sound, const QString &lineKey)
{
    if (e.code != code) {
        showApiError(m_context, std::make_exception_ptr(e));
        return;
    }
    react(QStringLiteral("shakeNo"));
    // The parameter hides the method of the same name, hence the explicit this.
    if (!sound.isEmpty())
        this->sound(sound);
    say(textFor(lineKey), QString(), 2600);
}

void PetHomePageState::endBusy()
{
    m_busy = false;
    rebuild();
}

double PetHomePageState::ballReach() const
{
    return petBallReach(m_sceneWidth > 0 ? m_sceneWidth : 300, m_avatarSize);
}

void PetHomePageState::throwBall()
{
    if (isPetAsleep())
        return;
    const double r = random();
    // Spreads the throw evenly to both sides, by at most 26 percent of the avatar's size. A random
    // value of 0.75 with enough room gives 0.5 * 26 = 13, to the right.
    const double x = std::round((2 * r - 1) * std::min(ballReach(), 26.0));
    ++m_ballThrows;
    m_ballX = x;
    // The pet walks to where the ball lands. The new counter makes this a fresh walk even if the
    // target is the same as before.
    m_walkTarget = PetWalkTrigger { m_walkTarget.counter + 1, x };
    rebuild();
    // The count from before this throw is captured, as the delayed step runs after m_ballPlays has
    // been raised.
    const int old = m_ballPlays;
    QPointer<PetHomePageState> self = this;
    later(750, [self, old] {
        // Counts 0 and 1 give a hop and 2 a backflip, so every third throw gets the bigger jump.
        // That same throw reports the play below.
        self->react(old % 3 == 2 ? QStringLiteral("backflip") : QStringLiteral("hop"));
        self->sound(QStringLiteral("ball"));
    });
    m_ballPlays = old + 1;
    if (m_ballPlays % 3 == 0) {
        // The pointer is a parameter and not a capture: parameters are copied into the coroutine's
        // frame, while captures would vanish with this temporary lambda at the first await.
        startDetached([](QPointer<PetHomePageState> self) -> QCoro::Task<void> {
            try {
                const PetState next = co_await PetService::note(QStringLiteral("play"));
                if (self)
                    self->setPet(next);
            } catch (...) {
            }
        }(self));
    }
}

void PetHomePageState::onDrop(const QString &data)
{
    // The data is what petActionBar() put on the button: the soap emoji for washing, a food code
    // for feeding.
    if (data == QStringLiteral("🧼"))
        startDetached(wash());
    else
        startDetached(feed(data));
}

void PetHomePageState::onPetTap()
{
    if (!isSignedIn()) {
        // A guest hears the three texts in turn, starting with the first.
        const int k = (m_tapCount % 3) + 1;
        ++m_tapCount;
        say(textFor(QStringLiteral("pet_guest_tap_") + QString::number(k)), QString(), 3200);
        return;
    }
    if (isPetAsleep()) {
        say(QStringLiteral("Zzz…"), textFor(QStringLiteral("pet_asleep_hint")), 2600);
        return;
    }
    ++m_tapCount;
    // Only every third tap gets a line, so quick tapping does not flood the bubble.
    if (m_tapCount % 3 != 0)
        return;
    // Runs through four texts: tap 3 gives 2, tap 6 gives 3, tap 9 gives 4 and tap 12 gives 1.
    const int k = ((m_tapCount / 3) & 3) + 1;
    say(petLine(talkLang(), QStringLiteral("tap"), shownPet().stage()),
        textFor(QStringLiteral("pet_tap_") + QString::number(k)), 2400);
}

void PetHomePageState::onPetPoke()
{
    if (!isSignedIn())
        return;
    QPointer<PetHomePageState> self = this;
    // Reported in the background, so the line below appears without waiting for the service and
    // also when the request fails. The pointer is passed as a parameter for the same reason as in
    // throwBall().
    startDetached([](QPointer<PetHomePageState> self) -> QCoro::Task<void> {
        try {
            const PetState next = co_await PetService::note(QStringLiteral("poke"));
            if (self)
                self->setPet(next);
        } catch (...) {
        }
    }(self));
    say(smallTalkLine(talkLang(), QStringLiteral("poked"), shownPet().stage()), textFor(QStringLiteral("pet_chat_poked")),
        4200);
}

void PetHomePageState::onSceneTap(double x)
{
    if (!isSignedIn() || isPetAsleep() || m_avatarSize <= 0)
        return;
    const double width = m_sceneWidth > 0 ? m_sceneWidth : 300;
    // Turns the tapped position into percent of the avatar's size from the centre. With width 400,
    // avatar 200 and x = 300 the target is 50.
    m_walkTarget = PetWalkTrigger { m_walkTarget.counter + 1, (x - width / 2) / m_avatarSize * 100 };
    rebuild();
}

void PetHomePageState::runAction(const QString &action)
{
    if (action == QLatin1String("feed")) {
        if (m_pet)
            startDetached(feed(m_pet->wantedFood()));
    } else if (action == QLatin1String("wash")) {
        // Two names, one switch: toggleSleep() looks at the pet itself to decide between sleeping
        // and waking.
        startDetached(wash());
    } else if (action == QLatin1String("sleep") || action == QLatin1String("wake")) {
        startDetached(toggleSleep());
    } else if (action == QLatin1String("lesson")) {
        openLesson();
    } else if (action == QLatin1String("games")) {
        setRoom(QStringLiteral("garden"));
        openGame(QStringLiteral("catch"));
    }
}

void PetHomePageState::onNeedsChanged(const QList<PetNeedDelta> &changes)
{
    if (changes.isEmpty())
        return;
    // The number goes with the changes so that clearNeedChange() can tell this change from a later
    // one.
    m_needChange = std::make_pair(++m_needChangeCounter, changes);
    rebuild();
}

// ---------------------------------------------------------------- sheets and leaving

QCoro::Task<void> PetHomePageState::showSheet(std::function<QWidget *(std::function<void()> close)> builder)
{
    QPointer<PetHomePageState> self = this;
    // Silences the small talk while the sheet is up. The state may be deleted during the await, so
    // it is checked before the mark is removed.
    m_sheetOpen = true;
    co_await showPetSheet(m_context, std::move(builder));
    if (self)
        self->m_sheetOpen = false;
}

void PetHomePageState::openGame(const QString &kind)
{
    if (!m_pet)
        return;
    // Look and languages are copied now, so an open game keeps them even if the page changes
    // underneath.
    const PetLook l = look();
    const QString ui = uiLang();
    const QString talk = talkLang();
    QPointer<PetHomePageState> self = this;
    const auto changed = [self](const PetState &s) {
        if (self)
            self->setPet(s);
    };
    startDetached(showSheet([=](std::function<void()>) -> QWidget * {
        if (kind == QLatin1String("voice"))
            return new PetVoiceGame(talk, ui, l, changed);
        if (kind == QLatin1String("walk"))
            return new PetWalk(talk, ui, l, changed);
        // Any kind other than voice and walk opens the catching game.
        return new PetCatchGame(ui, l, changed);
    }));
}

void PetHomePageState::openLesson()
{
    if (!m_pet)
        return;
    const PetState p = *m_pet;
    const QString ui = uiLang();
    const QString talk = talkLang();
    QPointer<PetHomePageState> self = this;
    const auto onResult = [self](const PetState &s, bool grew) {
        if (!self)
            return;
        self->setPet(s);
        // The pet is set first, so the celebration speaks for the grown pet.
        if (grew)
            self->celebrateGrowth(s);
    };
    std::function<void()> onLeave;
    // Without a way to open another page the callback stays empty, and the lesson page can tell
    // that leaving is not offered.
    if (m_openFromHome)
        onLeave = [self] {
            if (self)
                self->leaveTo(1);
        };
    startDetached(showSheet([=](std::function<void()>) -> QWidget * { return new PetLessonPage(p, ui, talk, onResult, onLeave); }));
}

void PetHomePageState::openWardrobe()
{
    if (!m_pet)
        return;
    const PetState p = *m_pet;
    QPointer<PetHomePageState> self = this;
    const auto changed = [self](const PetState &s) {
        if (self)
            self->setPet(s);
    };
    startDetached(showSheet([=](std::function<void()>) -> QWidget * { return new PetWardrobePage(p, changed); }));
}

void PetHomePageState::leaveTo(int target)
{
    // Copied before closing, because m_close may end this page and its members must not be read
    // after that.
    const std::function<void(int)> open = m_openFromHome;
    if (m_close)
        m_close();
    if (open)
        open(target);
}

// ---------------------------------------------------------------- weather city

namespace {

// loadWeatherCity(), searchCity() and clearCity() share this key, under which the city is stored
// as JSON text.
const QString kCityKey = QStringLiteral("qv_weather_city");

} // namespace

QCoro::Task<void> PetHomePageState::loadWeatherCity()
{
    QPointer<PetHomePageState> self = this;
    try {
        const std::optional<QString> text = PrefStore::instance().getString(kCityKey);
        if (!text)
            co_return;
        const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8());
        if (!doc.isObject())
            co_return;
        const QJsonObject city = doc.object();
        // Stored text that is not a complete city is skipped quietly, as if no city had been
        // chosen.
        if (!city.value(QStringLiteral("city")).isString() || !city.value(QStringLiteral("lat")).isDouble()
            || !city.value(QStringLiteral("lon")).isDouble())
            co_return;
        // Kept before the request, so a failed fetch still leaves the city known.
        m_weatherCity = city;
        const QJsonObject answer = co_await PetService::fetchWeather(city.value(QStringLiteral("lat")).toDouble(),
            city.value(QStringLiteral("lon")).toDouble(), city.value(QStringLiteral("city")).toString());
        if (self && self->mounted()) {
            self->m_weather = answer;
            self->rebuild();
        }
    } catch (...) {
    }
}

QCoro::Task<void> PetHomePageState::openCitySheet()
{
    QPointer<PetHomePageState> self = this;
    // This state exists only while the sheet is open; searchCity() uses its presence to decide
    // whether there is a sheet to update.
    m_citySheet = CitySheet {};
    Q_EMIT citySheetChanged();
    co_await showPetSheet(m_context, [self](std::function<void()> close) -> QWidget * {
        // Hands over the close function, so that a successful search or clearing the city can shut
        // the sheet.
        if (self)
            self->setCitySheetCloser(close);
        return makePetCitySheet(self);
    });
    if (self) {
        self->m_citySheet.reset();
        // Dropped together with the sheet, so a search that ends later does not call an old close
        // function.
        self->m_closeCitySheet = {};
        Q_EMIT self->citySheetChanged();
    }
}

QCoro::Task<void> PetHomePageState::searchCity(QString typed)
{
    QPointer<PetHomePageState> self = this;
    const QString q = typed.trimmed();
    // One letter is too short to search for, and a second search has to wait until the running one
    // is done.
    if (q.size() < 2 || (m_citySheet && m_citySheet->searching))
        co_return;
    if (m_citySheet) {
        m_citySheet->searching = true;
        m_citySheet->error.clear();
        Q_EMIT citySheetChanged();
    }
    // The language is read before the await, because the state may be gone when an error message
    // is built.
    const QString ui = uiLang();
    QString error;
    try {
        const QJsonObject answer = co_await PetService::fetchWeather(q);
        const std::optional<QJsonObject> saved = petCityRecord(answer);
        // Nothing found: the old city stays and the sheet says what to type.
        if (!saved) {
            error = textFor(QStringLiteral("pet_city_hint"));
        } else {
            // Saved even if the page has closed meanwhile, so the choice holds at the next load.
            // Only the four fields of the record are stored, while m_weather keeps the whole
            // answer.
            PrefStore::instance().setString(kCityKey, QString::fromUtf8(QJsonDocument(*saved).toJson(QJsonDocument::Compact)));
            if (self && self->mounted()) {
                self->m_weatherCity = saved;
                self->m_weather = answer;
                self->rebuild();
            }
            if (self && self->m_closeCitySheet)
                self->m_closeCitySheet();
        }
    } catch (const ApiError &e) {
        error = e.messageFor(ui);
    } catch (...) {
        error = textFor(QStringLiteral("error_generic"));
    }
    // Skipped when the sheet has closed during the search. After a success the error is empty,
    // which also clears an earlier message.
    if (self && self->m_citySheet) {
        self->m_citySheet->searching = false;
        self->m_citySheet->error = error;
        Q_EMIT self->citySheetChanged();
    }
}

QCoro::Task<void> PetHomePageState::clearCity()
{
    try {
        PrefStore::instance().remove(kCityKey);
    } catch (...) {
    }
    // The city leaves the page even if removing the stored one failed.
    if (mounted()) {
        m_weatherCity.reset();
        m_weather.reset();
        rebuild();
    }
    if (m_closeCitySheet)
        m_closeCitySheet();
    // There is nothing to await here; this statement is what makes the function a coroutine that
    // can return a Task.
    co_return;
}

#include "pet_home_state.moc"
