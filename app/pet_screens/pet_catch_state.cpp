/*
 * Runs one round of the catch game as a chain of detached steps: nextQuestion() loads a word,
 * tap() grades the pick, a timed pause leads to afterPause(), and that loads again or ends the
 * round. Each step that resumes after a wait first checks that the object still exists and that
 * live() holds, so a closed sheet or a user switch stops the chain. Views read the state through
 * the getters and redraw on changed().
 */
#include "pet_screens/pet_catch_state.h"

#include "core/detached_task.h"
#include "state/app_state.h"
#include "ui/values/digits.h"

#include <QPointer>
#include <algorithm>

PetCatchGameState::PetCatchGameState(QString uiLang, std::function<void(const PetState &)> onPetChanged, QObject *parent)
    : QObject(parent)
    , m_uiLang(std::move(uiLang))
    , m_onPetChanged(std::move(onPetChanged))
    , m_generation(AppState::instance().generation())
    , m_timers(new PetHomeTimers(this))
{
}

PetCatchGameState::~PetCatchGameState()
{
    dispose();
}

QString PetCatchGameState::questionLangFor(const QString &uiLang)
{
    if (uiLang == QLatin1String("fa") || uiLang == QLatin1String("ar"))
        return uiLang;
    return QStringLiteral("en");
}

QString PetCatchGameState::answerLangFor(const QString &uiLang)
{
    if (uiLang == QLatin1String("de") || uiLang == QLatin1String("fa") || uiLang == QLatin1String("ar"))
        return uiLang;
    return QStringLiteral("en");
}

QString PetCatchGameState::endClip(int score)
{
    if (score < 2)
        return QStringLiteral("shrug");
    if (score < 4)
        return QStringLiteral("clap");
    return QStringLiteral("cheer");
}

QString PetCatchGameState::shownWord() const
{
    if (!m_question)
        return QStringLiteral("…");
    const QString word = m_question->word();
    return word.isEmpty() ? m_question->prompt() : word;
}

QStringList PetCatchGameState::options() const
{
    return m_question ? m_question->optionTexts() : QStringList();
}

bool PetCatchGameState::takesTaps() const
{
    // m_pick stays set through the pause after an answer, so the tiles remain shut until
    // nextQuestion() clears it; m_answering covers the time before the result arrives.
    return !m_disposed && m_phase == Phase::ready && m_question && !m_pick && !m_answering;
}

QString PetCatchGameState::progressText() const
{
    // The count moves on as soon as an answer lands, so after the fifth answer m_answered + 1
    // would be 6; the cap holds it at 5.
    const int n = std::min(m_answered + 1, kTurns);
    return localizeDigits(n) + QStringLiteral(" / ") + localizeDigits(kTurns) + QStringLiteral(" · ⭐ ")
        + localizeDigits(m_score);
}

QString PetCatchGameState::scoreText() const
{
    return localizeDigits(m_score) + QStringLiteral(" / ") + localizeDigits(kTurns);
}

bool PetCatchGameState::live() const
{
    return !m_disposed && AppState::instance().isCurrent(m_generation);
}

void PetCatchGameState::react(const QString &clip)
{
    // The raised counter makes two equal clips in a row, such as "hop" after "hop", count as two
    // reactions.
    m_reaction = PetReaction { m_reaction.counter + 1, clip };
}

void PetCatchGameState::sound(const QString &name)
{
    if (m_soundHook)
        m_soundHook(name);
    playPetSound(name);
}

void PetCatchGameState::start()
{
    if (m_started || m_disposed)
        return;
    m_started = true;
    startDetached(nextQuestion());
}

QCoro::Task<void> PetCatchGameState::nextQuestion()
{
    if (!live())
        co_return;
    QPointer<PetCatchGameState> self = this;
    // If a second load starts while one is waiting, the numbers differ when the first resumes (1
    // against 2), and its late reply is dropped.
    const int request = ++m_request;
    // The last word and options stay on screen, without taps, until the next ones arrive.
    m_phase = Phase::loading;
    m_pick.reset();
    Q_EMIT changed();
    std::optional<PetQuestion> question;
    try {
        // An exception leaves the question empty, which ends in Phase::none below, the same as a
        // reply without a question.
        question = co_await PetService::askQuestion(questionLangFor(m_uiLang), true);
    } catch (...) {
    }
    if (!self || !self->live() || self->m_request != request)
        co_return;
    if (question) {
        self->m_question = std::move(question);
        self->m_phase = Phase::ready;
    } else {
        self->m_phase = Phase::none;
    }
    Q_EMIT self->changed();
}

QCoro::Task<void> PetCatchGameState::tap(int index)
{
    // One tap, one answer: the tiles stay shut while the answer is on its way.
    if (!takesTaps() || index < 0 || index >= options().size())
        co_return;
    QPointer<PetCatchGameState> self = this;
    // Set before changed() goes out, so a listener that calls tap() from its slot is already
    // refused.
    m_answering = true;
    Q_EMIT changed();
    std::optional<PetAnswerResult> result;
    try {
        result = co_await PetService::answer(m_question->token(), index, answerLangFor(m_uiLang));
    } catch (...) {
    }
    if (!self || !self->live())
        co_return;
    self->m_answering = false;
    if (!result) {
        // The failed turn does not count: the same turn gets a new question.
        co_await self->nextQuestion();
        co_return;
    }
    const bool right = result->correct();
    self->m_pick = std::make_pair(index, int(result->correctIndex()));
    ++self->m_answered;
    if (right) {
        ++self->m_score;
        ++self->m_ballCount;
    }
    // The score already includes this answer: the first and second right answers hop, the third
    // and later ones do the backflip.
    self->react(right ? (self->m_score < 3 ? QStringLiteral("hop") : QStringLiteral("backflip")) : QStringLiteral("oops"));
    Q_EMIT self->changed();
    self->sound(right ? QStringLiteral("ball") : QStringLiteral("wrong"));
    const QJsonObject pet = result->pet();
    if (!pet.isEmpty() && self->m_onPetChanged)
        self->m_onPetChanged(PetState(pet));
    // Checked a second time because the callback above runs outside code that may close the game
    // or destroy this object.
    if (!self || !self->live())
        co_return;
    self->m_timers->start(kPauseMs, [self] {
        if (self)
            self->afterPause();
    });
}

void PetCatchGameState::afterPause()
{
    if (!live())
        return;
    if (m_answered < kTurns) {
        startDetached(nextQuestion());
        return;
    }
    m_phase = Phase::end;
    react(endClip(m_score));
    Q_EMIT changed();
}

void PetCatchGameState::playAgain()
{
    if (!live() || m_phase != Phase::end)
        return;
    // The ball and reaction counters run on across rounds, so a change in them still marks a new
    // flight or clip.
    m_answered = 0;
    m_score = 0;
    startDetached(nextQuestion());
}

void PetCatchGameState::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    m_timers->cancelAll();
}
