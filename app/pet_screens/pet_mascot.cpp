/*
 * Shows the pet as a small companion on other pages and lets it react with a mood and a short
 * clip. The base view holds the avatar and builds its look anew when the pet summary or the talk
 * language changes; the mascot adds a state object that supplies mood and clip. A new reaction
 * changes the mood at once, while the clip follows from a timer. The first clip waits until the
 * view has been shown, and the pet summary is requested at that point too.
 */
#include "pet_screens/pet_mascot.h"

#include "core/detached_task.h"
#include "core/user_profile.h"
#include "pet/pet_pages.h"
#include "pet_screens/pet_game_avatar.h"
#include "state/app_state.h"
#include "ui/learning/pet_drawing/pet_avatar.h"
#include "ui/learning/pet_drawing/pet_avatar_state.h"

#include <QShowEvent>
#include <QVBoxLayout>

namespace {

constexpr int kMascotReactionDelayMs = 350;
constexpr int kCompanionFrameCap = 30;

QString companionTalkLang()
{
    return petTalkLang(learnLangCode(AppState::instance().currentLearnLang()));
}

} // namespace

PetAvatarLook petCompanionLook(const PetSummary *summary, double size, const QString &mood, const PetReaction &reaction)
{
    PetLook look;
    // Without a summary a stage 4 panda stands in, and skin, hat, face and neck keep the defaults
    // of PetLook.
    look.species = summary ? summary->species : QStringLiteral("panda");
    look.stage = summary ? summary->stage : 4;
    if (summary) {
        look.skin = summary->skin;
        look.hat = summary->hat;
        look.face = summary->face;
        look.neck = summary->neck;
    }
    look.talkLang = companionTalkLang();
    // As the games show the pet, awake by day; silent and at a capped frame rate beside a page's
    // own work.
    PetAvatarLook l = petGameAvatarLook(look, reaction, size, mood);
    l.silent = true;
    l.frameCap = kCompanionFrameCap;
    return l;
}

void watchCompanionLook(QObject *context, std::function<void()> refresh)
{
    QObject::connect(&PetStore::instance(), &PetStore::summaryChanged, context, [refresh] { refresh(); });
    // AppState reports changes of many kinds, so the last language is kept in the lambda (hence
    // mutable) and a refresh runs only when it differs. Both connections end with the context
    // object.
    QObject::connect(
        &AppState::instance(), &AppState::changed, context, [refresh, seen = companionTalkLang()]() mutable {
            const QString lang = companionTalkLang();
            if (lang == seen)
                return;
            seen = lang;
            refresh();
        });
}

// ---------------------------------------------------------------- companion view

PetCompanionView::PetCompanionView(int size, QWidget *parent)
    : QWidget(parent)
    , m_side(std::max(0, size))
{
    // Clicks pass through to whatever lies beneath the pet.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(m_side, m_side);
}

void PetCompanionView::startAvatar()
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    // buildLook() must be ready to run here: PetMascot calls this from its constructor body, once
    // the m_state its look reads exists. look() and refreshLook() use m_avatar unchecked, so they
    // may be called only after this.
    m_avatar = new PetAvatar(buildLook());
    col->addWidget(m_avatar);
    watchCompanionLook(this, [this] { refreshLook(); });
}

PetAvatarLook PetCompanionView::look() const
{
    return m_avatar->look();
}

void PetCompanionView::refreshLook()
{
    m_avatar->setLook(buildLook());
}

void PetCompanionView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show loads the pet and starts the clip; hiding the view and showing it again
    // does neither.
    if (m_started)
        return;
    m_started = true;
    // A zero timer runs once the event loop is back, so after the paint that showed the element;
    // it is this object's, so it never runs after the element went.
    QTimer::singleShot(0, this, [this] {
        const AppState &app = AppState::instance();
        // Signed out there is no user to load for, but the first reaction still plays. A summary
        // that arrives later reaches the avatar through summaryChanged.
        if (app.isSignedIn())
            startDetached(PetStore::instance().load(app.user()->id()));
        firstFrameShown();
    });
}

// ---------------------------------------------------------------- mascot state

PetMascotState::PetMascotState(QuoriReaction reaction, QObject *parent)
    : QObject(parent)
    , m_reaction(reaction)
    , m_random(QRandomGenerator::global()->generate())
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kMascotReactionDelayMs);
    // The timer is this object's: a clip due after the mascot went is never played.
    connect(&m_timer, &QTimer::timeout, this, &PetMascotState::playReaction);
}

QString PetMascotState::moodOf(QuoriReaction reaction)
{
    switch (reaction) {
    case QuoriReaction::cheer:
        return QStringLiteral("happy");
    case QuoriReaction::sorry:
        return QStringLiteral("sad");
    case QuoriReaction::calm:
        break;
    }
    return QStringLiteral("ok");
}

const QStringList &PetMascotState::clipsOf(QuoriReaction reaction)
{
    static const QStringList cheer { QStringLiteral("cheer"), QStringLiteral("backflip"), QStringLiteral("clap"),
        QStringLiteral("dance"), QStringLiteral("flex"), QStringLiteral("doubleHop"), QStringLiteral("bounce") };
    static const QStringList calm { QStringLiteral("nodYes"), QStringLiteral("wave"), QStringLiteral("hum"),
        QStringLiteral("shrug"), QStringLiteral("smirk") };
    static const QStringList sorry { QStringLiteral("sigh"), QStringLiteral("sniffle"), QStringLiteral("sulk"),
        QStringLiteral("oops"), QStringLiteral("facepalm") };
    switch (reaction) {
    case QuoriReaction::cheer:
        return cheer;
    case QuoriReaction::sorry:
        return sorry;
    case QuoriReaction::calm:
        break;
    }
    return calm;
}

void PetMascotState::setReaction(QuoriReaction reaction)
{
    // Setting the same reaction again neither restarts the wait nor plays another clip.
    if (reaction == m_reaction)
        return;
    m_reaction = reaction;
    Q_EMIT changed();
    scheduleReaction();
}

void PetMascotState::scheduleReaction()
{
    if (PetAvatarState::isTestRun())
        return;
    // Starting a running timer begins its wait again. If cheer is followed by sorry 200 ms later,
    // one clip plays, 350 ms after the second change, and it is a sorry one because playReaction()
    // reads the reaction only then.
    m_timer.start();
}

void PetMascotState::playReaction()
{
    const QStringList &clips = clipsOf(m_reaction);
    // bounded(n) gives 0 to n - 1, so the seven cheer clips use 0 to 6; every list needs at least
    // one entry. The counter grows each time, so drawing the same clip twice in a row still gives
    // a different trigger.
    m_trigger = PetReaction { m_trigger.counter + 1, clips.at(qsizetype(m_random.bounded(quint32(clips.size())))) };
    Q_EMIT changed();
}

// ---------------------------------------------------------------- mascot

PetMascot::PetMascot(QuoriReaction reaction, int size, QWidget *parent)
    : PetCompanionView(size, parent)
    , m_state(new PetMascotState(reaction, this))
{
    setObjectName(QStringLiteral("petMascot"));
    startAvatar();
    // Connected after startAvatar(), since refreshLook() needs the avatar.
    connect(m_state, &PetMascotState::changed, this, &PetMascot::refreshLook);
}

void PetMascot::setReaction(QuoriReaction reaction)
{
    m_state->setReaction(reaction);
}

PetAvatarLook PetMascot::buildLook() const
{
    const std::optional<PetSummary> summary = PetStore::instance().summary();
    // The pointer refers to the local summary, which lives until this method returns.
    PetAvatarLook l = petCompanionLook(summary ? &*summary : nullptr, side(), m_state->mood(), m_state->trigger());
    l.name = summary ? summary->name : QStringLiteral("Quori");
    l.pauseOffscreen = true;
    return l;
}

void PetMascot::firstFrameShown()
{
    m_state->scheduleReaction();
}
