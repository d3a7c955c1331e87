#pragma once

#include "core/app_enums.h"
#include "ui/learning/pet_drawing/pet_avatar_look.h"

#include <QObject>
#include <QRandomGenerator>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

class PetAvatar;
struct PetSummary;

// The look of the learner's pet outside the pet screens: the summary's stage, species, skin and
// clothes (a stage-4 panda when summary is null), awake on a clear day, the talk language of
// the learned language, silent, taking no touches, at most 30 frames a second.
PetAvatarLook petCompanionLook(
    const PetSummary *summary, double size, const QString &mood, const PetReaction &reaction);

// Calls refresh, while context lives, when the pet summary changes or the learned language moves
// to another talk language.
void watchCompanionLook(QObject *context, std::function<void()> refresh);

// The learner's pet as a size × size element of another screen, drawn from the app's pet summary
// and following it. After its first frame, while it is still there, and when a signed-in user with
// a session token is present, it fills the pet store for that user (once).
class PetCompanionView : public QWidget {
    Q_OBJECT
public:
    int side() const { return m_side; }
    PetAvatar *avatar() const { return m_avatar; }
    // The look handed to the avatar last.
    PetAvatarLook look() const;

protected:
    PetCompanionView(int size, QWidget *parent);
    // Creates the avatar: the subclass calls it once buildLook can answer.
    void startAvatar();
    void refreshLook();
    virtual PetAvatarLook buildLook() const = 0;
    // After the first frame, once the pet is asked for.
    virtual void firstFrameShown() { }
    void showEvent(QShowEvent *) override;

private:
    int m_side;
    PetAvatar *m_avatar = nullptr;
    bool m_started = false;
};

// The mascot's clip and timer. Each reaction has its mood and its clips; scheduleReaction plays a
// clip of the current reaction 350 ms later (never in a test run), cancelling one pending.
class PetMascotState : public QObject {
    Q_OBJECT
public:
    explicit PetMascotState(QuoriReaction reaction, QObject *parent = nullptr);

    QuoriReaction reaction() const { return m_reaction; }
    // Changes the reaction and schedules its clip; the same reaction again changes nothing.
    void setReaction(QuoriReaction reaction);
    void scheduleReaction();
    // Plays a clip of the current reaction now (what the timer does when it fires).
    void playReaction();

    const PetReaction &trigger() const { return m_trigger; }
    QString mood() const { return moodOf(m_reaction); }
    bool reactionPending() const { return m_timer.isActive(); }
    void setRandomSeed(quint32 seed) { m_random.seed(seed); }

    static QString moodOf(QuoriReaction reaction);
    static const QStringList &clipsOf(QuoriReaction reaction);

Q_SIGNALS:
    void changed();

private:
    QuoriReaction m_reaction;
    PetReaction m_trigger { 0, QStringLiteral("blink") };
    QTimer m_timer;
    QRandomGenerator m_random;
};

// The learner's pet reacting to an outcome (cheer, calm or sorry) in a size × size square, drawn
// from the app's pet summary. It stops animating while scrolled off screen.
class PetMascot : public PetCompanionView {
    Q_OBJECT
public:
    PetMascot(QuoriReaction reaction, int size, QWidget *parent = nullptr);
    QuoriReaction reaction() const { return m_state->reaction(); }
    void setReaction(QuoriReaction reaction);
    PetMascotState *state() const { return m_state; }

protected:
    PetAvatarLook buildLook() const override;
    void firstFrameShown() override;

private:
    PetMascotState *m_state;
};
