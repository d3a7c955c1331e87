#pragma once

#include "pet/pet_pages.h"
#include "pet_screens/pet_home_state.h"
#include "ui/learning/pet_drawing/pet_avatar_look.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

// The catch game as it goes: five turns of one word question each, asked from the pet's question
// service; a tap answers through the same grading as the pet lessons, the pet reacts (a ball
// flies on a right answer) and after 1.3 s the next turn loads; after the fifth the score shows.
// The new pet state of each answer goes to onPetChanged. Owns its one pause: dispose() (the sheet
// closed) ends it and makes every later step do nothing, as does a user switch.
class PetCatchGameState : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, ready, none, end };
    static constexpr int kTurns = 5;
    static constexpr int kPauseMs = 1300;
    static constexpr int kBallMs = 800;

    PetCatchGameState(QString uiLang, std::function<void(const PetState &)> onPetChanged, QObject *parent = nullptr);
    ~PetCatchGameState() override;

    // Questions come in Persian or Arabic for those UIs, else in English; answers are graded in
    // German, Persian or Arabic for those UIs, else in English.
    static QString questionLangFor(const QString &uiLang);
    static QString answerLangFor(const QString &uiLang);
    // The pet's clip at the end: shrug below 2, clap for 2 and 3, cheer from 4.
    static QString endClip(int score);

    QString uiLang() const { return m_uiLang; }
    Phase phase() const { return m_phase; }
    const std::optional<PetQuestion> &question() const { return m_question; }
    // The picked index and the right one, once the current turn is answered.
    std::optional<std::pair<int, int>> pick() const { return m_pick; }
    int answered() const { return m_answered; }
    int score() const { return m_score; }
    PetReaction reaction() const { return m_reaction; }
    int ballCount() const { return m_ballCount; }
    // An answer is on its way: the tiles take no taps.
    bool isAnswering() const { return m_answering; }
    bool isDisposed() const { return m_disposed; }
    bool ballFlies() const { return m_pick && m_pick->first == m_pick->second; }

    // The line over the options: "…" before the first question, else its word, else (a question
    // built from a downloaded pack has none) its prompt.
    QString shownWord() const;
    QStringList options() const;
    bool takesTaps() const;
    // "2 / 5 · ⭐ 1" with the turn under way, and the end's "4 / 5", in the UI's digits.
    QString progressText() const;
    QString scoreText() const;

    // The first question (once).
    void start();
    QCoro::Task<void> nextQuestion();
    QCoro::Task<void> tap(int index);
    void playAgain();
    void dispose();

    PetHomeTimers &timers() { return *m_timers; }
    // Hears every sound the game asks for (tests); the pet's sound hook plays it either way.
    void setSoundHook(std::function<void(QString)> hook) { m_soundHook = std::move(hook); }

Q_SIGNALS:
    void changed();

private:
    bool live() const;
    void react(const QString &clip);
    void sound(const QString &name);
    void afterPause();

    QString m_uiLang;
    std::function<void(const PetState &)> m_onPetChanged;
    Phase m_phase = Phase::loading;
    std::optional<PetQuestion> m_question;
    std::optional<std::pair<int, int>> m_pick;
    int m_answered = 0;
    int m_score = 0;
    PetReaction m_reaction { 0, QStringLiteral("blink") };
    int m_ballCount = 0;
    bool m_answering = false;
    bool m_started = false;
    bool m_disposed = false;
    quint64 m_generation = 0;
    int m_request = 0;
    PetHomeTimers *m_timers;
    std::function<void(QString)> m_soundHook;
};
