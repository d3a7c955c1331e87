/*
 * Turns a stream of answer counts into a pet that reacts. The buddy widget passes each count to
 * its state object, which decides whether it is a new answer, updates the streaks, mood and clip,
 * and emits changed. That signal makes the widget refresh its look, which buildLook puts together
 * from the state and the shared pet summary.
 */
#include "pet_screens/pet_answer_buddy.h"

#include "pet/pet_pages.h"
#include "state/app_state.h"

// ---------------------------------------------------------------- state

PetAnswerBuddyState::PetAnswerBuddyState(QObject *parent)
    : QObject(parent)
    , m_random(QRandomGenerator::global()->generate())
{ }

const QStringList &PetAnswerBuddyState::clipsOf(ClipList list)
{
    static const QStringList wrong { QStringLiteral("oops"), QStringLiteral("shrug"), QStringLiteral("facepalm"),
        QStringLiteral("sigh"), QStringLiteral("puzzled") };
    static const QStringList right { QStringLiteral("hop"), QStringLiteral("clap"), QStringLiteral("nodYes"),
        QStringLiteral("doubleHop"), QStringLiteral("wink"), QStringLiteral("bounce") };
    static const QStringList streak { QStringLiteral("backflip"), QStringLiteral("cheer"), QStringLiteral("flex"),
        QStringLiteral("dance") };
    switch (list) {
    case ClipList::wrong:
        return wrong;
    case ClipList::streak:
        return streak;
    case ClipList::right:
        break;
    }
    return right;
}

bool PetAnswerBuddyState::setAnswers(int count, bool lastRight)
{
    const int previous = m_count;
    m_count = count;
    m_lastRight = lastRight;
    // Any other count is one event, so a step from 3 to 5 or back to 2 adds one to a streak. The
    // count is stored before this check, so a 1 that follows a 0 is new again.
    if (count == previous || count == 0)
        return false;
    if (lastRight) {
        ++m_rightStreak;
        m_wrongStreak = 0;
    } else {
        ++m_wrongStreak;
        m_rightStreak = 0;
    }
    if (m_rightStreak >= 2)
        m_mood = QStringLiteral("happy");
    else if (m_wrongStreak >= 2)
        m_mood = QStringLiteral("sad");
    else
        m_mood = QStringLiteral("ok");
    // The 3rd and 6th right answers in a row take a streak clip, the 4th and 5th an ordinary right
    // one.
    const ClipList list = !lastRight                   ? ClipList::wrong
        : m_rightStreak >= 3 && m_rightStreak % 3 == 0 ? ClipList::streak
                                                       : ClipList::right;
    const QStringList &clips = clipsOf(list);
    // The counter rises with each event, so the same clip drawn twice running still makes a
    // different trigger. bounded leaves out its upper end, which keeps the index inside the list;
    // the list must not be empty.
    m_trigger = PetReaction { m_trigger.counter + 1, clips.at(qsizetype(m_random.bounded(quint32(clips.size())))) };
    Q_EMIT changed();
    return true;
}

// ---------------------------------------------------------------- buddy

PetAnswerBuddy::PetAnswerBuddy(int size, QWidget *parent)
    : PetCompanionView(size, parent)
    , m_state(new PetAnswerBuddyState(this))
{
    setObjectName(QStringLiteral("petAnswerBuddy"));
    startAvatar();
    connect(m_state, &PetAnswerBuddyState::changed, this, &PetAnswerBuddy::refreshLook);
}

void PetAnswerBuddy::setAnswers(int count, bool lastRight)
{
    m_state->setAnswers(count, lastRight);
}

PetAvatarLook PetAnswerBuddy::buildLook() const
{
    const std::optional<PetSummary> summary = PetStore::instance().summary();
    // summary() returns a copy, so the pointer passed on is valid only until this method returns.
    return petCompanionLook(summary ? &*summary : nullptr, side(), m_state->mood(), m_state->trigger());
}
