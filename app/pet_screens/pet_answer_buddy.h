#pragma once

#include "pet_screens/pet_mascot.h"

#include <QObject>
#include <QRandomGenerator>
#include <QStringList>
#include <QWidget>

// The answer pet's streaks, mood and clip. Each new answer event (a count that changes, other than
// 0) counts a right or a wrong streak, sets the mood (happy from the 2nd right answer in a row,
// sad from the 2nd wrong one, else ok) and plays a clip: a dismayed one for a wrong answer, a big
// one on the 3rd, 6th, 9th ... right answer in a row, else a small cheerful one.
class PetAnswerBuddyState : public QObject {
    Q_OBJECT
public:
    explicit PetAnswerBuddyState(QObject *parent = nullptr);

    // Returns whether the event was a new one.
    bool setAnswers(int count, bool lastRight);
    int answerCount() const { return m_count; }
    bool lastRight() const { return m_lastRight; }
    int rightStreak() const { return m_rightStreak; }
    int wrongStreak() const { return m_wrongStreak; }
    const QString &mood() const { return m_mood; }
    const PetReaction &trigger() const { return m_trigger; }
    void setRandomSeed(quint32 seed) { m_random.seed(seed); }

    enum class ClipList { wrong, right, streak };
    static const QStringList &clipsOf(ClipList list);

Q_SIGNALS:
    void changed();

private:
    int m_count = 0;
    bool m_lastRight = false;
    int m_rightStreak = 0;
    int m_wrongStreak = 0;
    QString m_mood = QStringLiteral("ok");
    PetReaction m_trigger { 0, QStringLiteral("blink") };
    QRandomGenerator m_random;
};

// A small pet beside the progress bar of a quiz, a duel or the placement test that reacts to each
// answer, drawn from the app's pet summary.
class PetAnswerBuddy : public PetCompanionView {
    Q_OBJECT
public:
    explicit PetAnswerBuddy(int size = 48, QWidget *parent = nullptr);
    // The number of answers so far (in the placement test the current question's index) and
    // whether the last one was right.
    void setAnswers(int count, bool lastRight);
    int answerCount() const { return m_state->answerCount(); }
    bool lastRight() const { return m_state->lastRight(); }
    PetAnswerBuddyState *state() const { return m_state; }

protected:
    PetAvatarLook buildLook() const override;

private:
    PetAnswerBuddyState *m_state;
};
