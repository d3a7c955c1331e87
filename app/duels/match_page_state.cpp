/*
 * Drives one match screen by polling the server for its state, deriving the panel to show and
 * sending the learner's actions back. Each poll passes through refreshState and applyState;
 * phase() then works out the panel from that state plus local marks such as position, feedback and
 * roundDone. Answers go through sendAnswer, which leaves feedback on screen until nextQuestion
 * advances. Round progress, seen rounds and answer deadlines live in stores outside the object,
 * keyed by match and round or question. Coroutines check a QPointer and alive() after a wait
 * before they apply a reply, because the page may have closed or the session changed meanwhile.
 */
#include "duels/match_page_state.h"
#include "duels/match_json.h"

#include "duels/category_list.h"
#include "duels/duels_pages.h"
#include "duels/match_stores.h"
#include "duels/open_chat.h"

#include "api/api_client.h"
#include "api/api_errors.h"
#include "core/clock.h"
#include "core/platform/audio_player.h"
#include "state/app_state.h"
#include "ui/kit/navigator.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/texts/text_lookup.h"
#include "ui/ui_language.h"
#include "ui/values/json_values.h"
#include "ui/values/practice_category_rules.h"

#include <QCoroSignal>
#include <QJsonArray>
#include <algorithm>
#include <limits>
#include <numeric>
#include <random>

namespace {

// Holds the poll interval for the whole process: the function-local static is shared by every
// MatchPageState, and callers change it through the returned reference.
std::chrono::milliseconds &pollStore()
{
    static std::chrono::milliseconds interval {1800};
    return interval;
}

std::chrono::milliseconds &tickStore()
{
    static std::chrono::milliseconds interval {250};
    return interval;
}



// Duplicates collapse, and a value that is no array gives an empty set. A caller that must tell a
// missing list from an empty one has to check the value itself, as availableCategories does.
QSet<qint64> idSet(const QJsonValue &list)
{
    QSet<qint64> out;
    for (const QJsonValue &v : list.toArray())
        out.insert(asInt(v));
    return out;
}

// The offers of the topic pick: one generator for the run, seeded from the system.
std::mt19937 &offerRandom()
{
    static std::mt19937 random {std::random_device {}()};
    return random;
}


} // namespace

// Only wires the timers. Nothing is read and no timer runs until onOpen, so an object can be built
// before its page is shown.
MatchPageState::MatchPageState(int matchId, QObject *parent)
    : QObject(parent)
    , m_matchId(matchId)
{
    m_poll.setInterval(pollStore());
    m_clock.setInterval(tickStore());
    connect(&m_poll, &QTimer::timeout, this, [this] { refreshState(); });
    connect(&m_clock, &QTimer::timeout, this, [this] { tick(); });
}

MatchPageState::~MatchPageState()
{
    // close() returns at once if the page has closed the state already, so both paths may run.
    close();
}

// Timers already running keep their interval. The new values are picked up by the next startTimers
// or the next object built.
void MatchPageState::setIntervals(std::chrono::milliseconds poll, std::chrono::milliseconds tick)
{
    pollStore() = poll;
    tickStore() = tick;
}

std::chrono::milliseconds MatchPageState::pollInterval()
{
    return pollStore();
}

std::chrono::milliseconds MatchPageState::tickInterval()
{
    return tickStore();
}

// The check to make after a wait, before a reply touches the state: generation is the AppState
// value taken before the request, so a reply that belongs to an earlier generation is dropped. It
// reads members, so the QPointer must be checked first.
bool MatchPageState::alive(quint64 generation) const
{
    return !m_closed && AppState::instance().isCurrent(generation);
}

// ---------------------------------------------------------------- lifecycle

void MatchPageState::onOpen()
{
    if (m_opened || m_closed)
        return;
    // Set before the loads start, so a second call neither connects the lifecycle signal twice nor
    // starts a second pair of loads. A closed state cannot be opened again.
    m_opened = true;
    m_lifecycle = connect(&AppLifecycle::instance(), &AppLifecycle::changed, this,
                          [this](AppLifecycle::State s) { onLifecycleChange(s); });
    loadCategories();
    refreshState();
    startTimers();
}

void MatchPageState::close()
{
    if (m_closed)
        return;
    // Set first, so coroutines still waiting on a reply find alive() false when they resume.
    m_closed = true;
    disconnect(m_lifecycle);
    stopTimers();
    if (m_audio) {
        m_audio->stop();
        delete m_audio;
        m_audio = nullptr;
    }
}

void MatchPageState::startTimers()
{
    // Stopping first makes a repeated start harmless, and on a closed state it leaves both timers
    // off.
    stopTimers();
    if (m_closed)
        return;
    m_poll.setInterval(pollStore());
    m_clock.setInterval(tickStore());
    m_poll.start();
    m_clock.start();
}

void MatchPageState::stopTimers()
{
    m_poll.stop();
    m_clock.stop();
}

// Polling rests while the app is paused. On resume the first timer poll is a full interval away,
// so a read is made at once; a finished match stays without timers. Other lifecycle states change
// nothing.
void MatchPageState::onLifecycleChange(AppLifecycle::State lifecycle)
{
    if (m_closed)
        return;
    if (lifecycle == AppLifecycle::State::resumed && !finished) {
        startTimers();
        refreshState();
    } else if (lifecycle == AppLifecycle::State::paused) {
        stopTimers();
    }
}

// ---------------------------------------------------------------- the state

QCoro::Task<void> MatchPageState::refreshState()
{
    if (m_closed)
        co_return;
    // One read runs at a time. Calls made meanwhile collapse into a single follow-up read through
    // reloadWanted, so a caller that has just changed something on the server still gets a read
    // started after its change.
    if (loading) {
        reloadWanted = true;
        co_return;
    }
    loading = true;
    QPointer<MatchPageState> self(this);
    const quint64 generation = AppState::instance().generation();
    ApiQuery query {{QStringLiteral("match_id"), m_matchId}};
    // Sending the last applied tag lets the server answer with just "unchanged", in which case the
    // state is left as it is.
    if (etag)
        query.append({QStringLiteral("etag"), *etag});
    try {
        const QJsonValue answer = co_await ApiClient::instance().get(QStringLiteral("match_state"), query);
        if (!self)
            co_return;
        if (alive(generation)) {
            const QJsonObject next = asJsonMapOrEmpty(answer);
            if (!matchIsTrue(next.value(QStringLiteral("unchanged"))))
                applyState(next);
            // An earlier failure is cleared as soon as there is a state to show. The extra rebuild
            // follows because applyState may have rebuilt while error was still set.
            if (error && state) {
                error = nullptr;
                rebuild();
            }
            retryCategoriesIfPickShown();
        }
    } catch (...) {
        if (!self)
            co_return;
        // A failure is shown only while there is nothing else to show. Once a state has arrived, a
        // failed poll is silent, the last state stays and the next poll tries again.
        if (alive(generation) && !state) {
            error = std::current_exception();
            rebuild();
        }
    }
    // Cleared on success, failure and a dropped reply alike; left set, it would turn every later
    // poll into a mere reloadWanted mark.
    loading = false;
    if (reloadWanted && !m_closed) {
        reloadWanted = false;
        refreshState();
    }
    // The follow-up read above sets loading again before it first waits, so the signal is held
    // back until no read is left. pickCategory waits for it.
    if (!loading)
        Q_EMIT readsSettled();
}

// Takes over a new state and, when the round changes, resets what belongs to the old round. The
// tag is stored together with the state, so a state that is turned away must leave both untouched.
void MatchPageState::applyState(const QJsonObject &next)
{
    const QJsonValue roundValue = next.value(QStringLiteral("round"));
    std::optional<qint64> nextIndex;
    if (roundValue.isObject())
        nextIndex = asInt(roundValue.toObject().value(QStringLiteral("index")));
    // A state of another round waits while the answer of this one is posted or its feedback is
    // on screen: the etag stays, so the next poll brings it again.
    if (nextIndex != roundIndex && (feedback || posting))
        return;
    state = next;
    const QJsonValue tag = next.value(QStringLiteral("etag"));
    etag = matchPresent(tag) ? std::optional<QString>(asText(tag)) : std::nullopt;
    // Within the same round the typed text, the picked tiles and the position survive each poll. A
    // missing round counts as a change too, since nullopt differs from any index. roundDone is
    // deliberately not reset here: its panel stays until confirmRoundDone.
    if (nextIndex != roundIndex) {
        roundIndex = nextIndex;
        feedback.reset();
        fillText.clear();
        orderPicks.clear();
        roundEndSeen = false;
        if (nextIndex) {
            const QString key = matchRoundKey(m_matchId, *nextIndex);
            // Takes up a round where the learner left it, even in a newly opened page; a round
            // without stored progress starts at question 0.
            position = matchRoundProgress().value(key, 0);
            roundSeen = matchSeenRounds().contains(key);
        } else {
            position = 0;
            roundSeen = false;
        }
    }
    rebuild();
    // The finished flag makes this run once, though later states of the match carry the same
    // status.
    if (next.value(QStringLiteral("status")).toString() == QLatin1String("finished") && !finished)
        handleFinish();
}

void MatchPageState::handleFinish()
{
    finished = true;
    stopTimers();
    if (hapticsEnabled)
        hapticFeedback(HapticKind::success);
    // Refreshes the signed-in user in a detached coroutine. It captures nothing of this object, so
    // it may outlive the page, and a failure is swallowed because the result is on screen
    // regardless.
    []() -> QCoro::Task<void> {
        try {
            co_await AppState::instance().refreshMe();
        } catch (...) {
        }
    }();
}

// Asks for the topics again when the pick is shown without any. A stored categoryError blocks
// this, so a failed load is not repeated on every poll and needs a direct loadCategories call.
void MatchPageState::retryCategoriesIfPickShown()
{
    if (categories.isEmpty() && !categoriesLoading && !categoryError && phase() == Phase::pick)
        loadCategories();
}

QCoro::Task<void> MatchPageState::loadCategories()
{
    if (categoriesLoading || m_closed)
        co_return;
    categoriesLoading = true;
    QPointer<MatchPageState> self(this);
    const quint64 generation = AppState::instance().generation();
    std::optional<CategoryList> list;
    std::exception_ptr failure;
    try {
        list = co_await loadGameCategories();
    } catch (...) {
        // The exception is kept rather than handled here, so that the checks below run once for
        // both outcomes.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Cleared before the alive check, so a dropped reply does not block the next load.
    categoriesLoading = false;
    if (!alive(generation))
        co_return;
    if (list) {
        categories = list->categories;
        categoryError = nullptr;
    } else {
        // Topics from an earlier successful load stay in place; only the error is added.
        categoryError = failure;
    }
    rebuild();
}

// ---------------------------------------------------------------- reading the state

std::optional<QJsonObject> MatchPageState::currentRound() const
{
    if (!state)
        return std::nullopt;
    const QJsonValue round = state->value(QStringLiteral("round"));
    if (!round.isObject())
        return std::nullopt;
    return round.toObject();
}

QList<QJsonObject> MatchPageState::roundQuestions() const
{
    const auto round = currentRound();
    return round ? asMapItems(round->value(QStringLiteral("questions"))) : QList<QJsonObject> {};
}

bool MatchPageState::roundHasCategory() const
{
    const auto round = currentRound();
    return round && matchPresent(round->value(QStringLiteral("category_id")));
}

// The intro belongs to a round whose topic is known and which has not been marked seen; a round
// still waiting for its pick has none.
bool MatchPageState::needsRoundIntro() const
{
    return roundHasCategory() && !roundSeen;
}

// True when the server counts more answers than this device has stepped through, for example 2
// answered there while position is still 0.
bool MatchPageState::needsCatchUp() const
{
    // While feedback is shown, position still points at the question just answered, so the
    // server's count may rightly be one ahead.
    if (feedback)
        return false;
    const auto round = currentRound();
    return round && position < matchAnsweredCount(*round);
}

bool MatchPageState::hasOpponent() const
{
    return state && state->value(QStringLiteral("opponent")).isObject();
}

QJsonObject MatchPageState::opponent() const
{
    return state ? asJsonMapOrEmpty(state->value(QStringLiteral("opponent"))) : QJsonObject {};
}

QJsonObject MatchPageState::you() const
{
    return state ? asJsonMapOrEmpty(state->value(QStringLiteral("you"))) : QJsonObject {};
}

bool MatchPageState::isInviter() const
{
    const auto &user = AppState::instance().user();
    const qint64 me = user ? user->id() : 0;
    return state && asInt(state->value(QStringLiteral("invited_by"))) == me;
}

// Topic names are matched by their Persian form; a name not found, or asked for before the topics
// are loaded, is returned unchanged.
QString MatchPageState::categoryDisplayName(const QString &persianName) const
{
    for (const QJsonObject &c : categories)
        if (c.value(QStringLiteral("name_fa")).toString() == persianName)
            return categoryName(c, uiLang());
    return persianName;
}

// The order of the checks is the priority of the panels: a finished match wins over everything,
// then an open invitation, the end of a round, its intro, catching up, and only then play or the
// pick. Moving a check changes which panel hides which.
MatchPageState::Phase MatchPageState::phase() const
{
    if (!state)
        return error ? Phase::error : Phase::loading;
    const QJsonObject &s = *state;
    if (s.value(QStringLiteral("status")).toString() == QLatin1String("finished"))
        return Phase::result;
    if (matchIsTrue(s.value(QStringLiteral("invite_pending"))))
        return Phase::invitation;
    const QList<QJsonObject> questions = roundQuestions();
    // roundDone holds an index, so round 0 counts as set. The second half covers a page opened on
    // a round already played through, such as position 3 of 3 questions, until its end panel has
    // been confirmed.
    if (roundDone || (!questions.isEmpty() && position >= questions.size() && !roundEndSeen))
        return Phase::roundDone;
    if (needsRoundIntro())
        return Phase::roundIntro;
    if (needsCatchUp())
        return Phase::catchUp;
    if (roundHasCategory()) {
        const QJsonObject round = *currentRound();
        // A round with a game goes to the race until the learner has 3 answers counted; from then
        // on it falls through to the checks below.
        if (matchPresent(round.value(QStringLiteral("game")))
            && matchAnsweredCount(round) < 3)
            return Phase::race;
        if (currentQuestion())
            return Phase::question;
        // The round has its topic but no question is left for the learner at this position.
        return Phase::waitingAnswers;
    }
    if (matchIsTrue(s.value(QStringLiteral("your_turn_to_pick"))))
        return Phase::pick;
    return Phase::waitingPick;
}

// ---------------------------------------------------------------- panel buttons

void MatchPageState::confirmRoundDone()
{
    roundDone.reset();
    // Position still stands past the last question, so without this mark phase() would return the
    // end panel again until the next round arrives.
    roundEndSeen = true;
    rebuild();
    refreshState();
}

// The index is that of a round, not of a question. The store remembers it for later pages, while
// roundSeen answers for the round on screen.
void MatchPageState::markQuestionSeen(qint64 index)
{
    matchSeenRounds().insert(matchRoundKey(m_matchId, index));
    roundSeen = true;
    rebuild();
}

// Skips the questions the server already counts as answered. With 2 counted, play goes on at
// position 2, the third question; the store is updated too, so reopening the page does not ask
// again.
void MatchPageState::catchUp()
{
    const auto round = currentRound();
    if (!round)
        return;
    const int answered = matchAnsweredCount(*round);
    matchRoundProgress()[matchRoundKey(m_matchId, asInt(round->value(QStringLiteral("index"))))] = answered;
    position = answered;
    rebuild();
}

// ---------------------------------------------------------------- clock and answers

std::optional<MatchCurrentQuestion> MatchPageState::currentQuestion() const
{
    const auto round = currentRound();
    if (!round || state->value(QStringLiteral("status")).toString() == QLatin1String("finished"))
        return std::nullopt;
    if (!roundHasCategory() || roundDone || !roundSeen || needsCatchUp())
        return std::nullopt;
    const qint64 index = asInt(round->value(QStringLiteral("index")));
    // Keeps the answered question in view while its feedback is up.
    const int at = feedback && feedback->roundIndex == index ? feedback->position : position;
    const QList<QJsonObject> questions = roundQuestions();
    if (at < 0 || at >= questions.size())
        return std::nullopt;
    return MatchCurrentQuestion {at, questions.at(at), *round};
}

// Seconds for one question: 60 for the four slugs listed, 30 for others. The topic is looked up in
// the loaded list, so 30 also applies when the round or its topic is not found there.
int MatchPageState::questionTimeLimit() const
{
    static const QSet<QString> slow = {QStringLiteral("reading"), QStringLiteral("satzbau"),
                                       QStringLiteral("bildbeschreibung"), QStringLiteral("mathe")};
    const auto round = currentRound();
    if (!round)
        return 30;
    const qint64 id = asInt(round->value(QStringLiteral("category_id")));
    for (const QJsonObject &c : categories)
        if (asInt(c.value(QStringLiteral("id"))) == id)
            return slow.contains(c.value(QStringLiteral("slug")).toString()) ? 60 : 30;
    return 30;
}

// Match, round and question joined by colons, such as "12:2:340". The round is part of the key, so
// a question that comes back in a later round gets a deadline of its own.
QString MatchPageState::questionKeyOf(const MatchCurrentQuestion &current) const
{
    return QString::number(m_matchId) + QLatin1Char(':') + asText(current.round.value(QStringLiteral("index")))
        + QLatin1Char(':') + asText(current.question.value(QStringLiteral("id")));
}

void MatchPageState::setTimeLeft(double value)
{
    // Clamping comes before the comparison, so ticks after the deadline keep giving 0 and emit no
    // further signals.
    value = std::clamp(value, 0.0, 1.0);
    if (value == timeLeft)
        return;
    timeLeft = value;
    Q_EMIT timeLeftChanged(value);
}

// Runs the countdown from a fixed deadline instead of counting ticks, so late or missed ticks cost
// no accuracy. It stands still while paused, posting or showing feedback.
void MatchPageState::tick()
{
    if (m_closed || pausedAt != 0 || feedback || posting)
        return;
    const auto current = currentQuestion();
    if (!current)
        return;
    const qint64 limit = qint64(questionTimeLimit()) * 1000;
    const QString key = questionKeyOf(*current);
    const qint64 now = Clock::nowMs();
    if (questionKey != key) {
        questionKey = key;
        const auto stored = matchDeadlines().constFind(key);
        // A deadline stored earlier is taken up again, so leaving and reopening the page does not
        // win new time.
        if (stored != matchDeadlines().constEnd()) {
            deadline = *stored;
        } else {
            deadline = now + limit;
            matchDeadlines().insert(key, deadline);
        }
    }
    // The share of time left: with a 30 s limit and 7500 ms to go it is 0.25.
    setTimeLeft(double(deadline - now) / double(limit));
    if (deadline - now > 0)
        return;
    // A timeout is sent once per question. If that post fails, posting is false again and the
    // deadline is still past, so without this key every tick would send another.
    if (autoSubmittedKey == key)
        return;
    autoSubmittedKey = key;
    const QString type = current->question.value(QStringLiteral("q_type")).toString();
    std::optional<QString> text;
    if (type == QLatin1String("fill"))
        text = fillText;
    else if (type == QLatin1String("order"))
        text = orderAnswerText(current->question);
    // Index -1 stands for no option chosen; for typed and ordered questions, what was entered so
    // far goes along.
    sendAnswer(*current, -1, text);
}

void MatchPageState::pauseClock()
{
    pausedAt = Clock::nowMs();
}

// Moves the deadline by the length of the pause: paused at 10000 and resumed at 14000, it lies
// 4000 ms later. The stored copy moves as well, so a reopened page agrees. A pausedAt of 0 means
// the clock is running.
void MatchPageState::resumeClock()
{
    if (pausedAt == 0)
        return;
    const qint64 start = pausedAt;
    pausedAt = 0;
    if (questionKey) {
        deadline += Clock::nowMs() - start;
        matchDeadlines().insert(*questionKey, deadline);
    }
}

// Joins the tiles in the order they were picked: tiles "Haus", "das", "ist" with picks 1, 0 give
// "das Haus". Indices outside the list are skipped.
QString MatchPageState::orderAnswerText(const QJsonObject &question) const
{
    const QJsonArray tiles = question.value(QStringLiteral("tiles")).toArray();
    QStringList words;
    for (int pick : orderPicks)
        if (pick >= 0 && pick < tiles.size())
            words << asText(tiles.at(pick));
    return words.join(QLatin1Char(' '));
}

// Leaves the feedback and moves on. This is where position advances after an answer; sendAnswer
// leaves it alone.
void MatchPageState::nextQuestion()
{
    if (!feedback)
        return;
    // A copy, because feedback is reset below while its values are still needed.
    const MatchAnswerFeedback done = *feedback;
    const int next = done.position + 1;
    matchRoundProgress()[matchRoundKey(m_matchId, done.roundIndex)] = next;
    feedback.reset();
    fillText.clear();
    orderPicks.clear();
    position = next;
    // The count was taken when the answer was sent. After position 2 of 3, next is 3 and the end
    // panel opens.
    if (next >= done.questionCount)
        roundDone = done.roundIndex;
    rebuild();
    // With the feedback gone, a state of the next round that applyState turned away can now be
    // taken over.
    refreshState();
}

// Posts one answer and turns the reply into feedback. The arguments are taken by value because the
// coroutine outlives the caller's variables while it waits.
QCoro::Task<void> MatchPageState::sendAnswer(MatchCurrentQuestion current, int chosen, std::optional<QString> text)
{
    if (posting || feedback || m_closed)
        co_return;
    // Set before the first wait: it shuts out a second answer, stops tick() and makes applyState
    // hold back another round.
    posting = true;
    rebuild();
    QPointer<MatchPageState> self(this);
    const quint64 generation = AppState::instance().generation();
    const qint64 index = asInt(current.round.value(QStringLiteral("index")));
    QJsonObject body {{QStringLiteral("match_id"), m_matchId},
                      {QStringLiteral("round_index"), index},
                      {QStringLiteral("question_id"), asInt(current.question.value(QStringLiteral("id")))},
                      {QStringLiteral("chosen"), chosen}};
    if (text)
        body.insert(QStringLiteral("text"), *text);
    try {
        const QJsonValue answer = co_await ApiClient::instance().post(QStringLiteral("match_answer"), body);
        if (!self)
            co_return;
        const QJsonObject reply = asJsonMapOrEmpty(answer);
        const bool right = matchIsTrue(reply.value(QStringLiteral("is_correct")));
        if (hapticsEnabled)
            hapticFeedback(right ? HapticKind::success : HapticKind::miss);
        if (alive(generation)) {
            const Lang lang = uiLang();
            QString explanation = reply.value(lang == Lang::de   ? QStringLiteral("explanation_de")
                                              : lang == Lang::en ? QStringLiteral("explanation_en")
                                                                 : QStringLiteral("explanation_fa"))
                                      .toString();
            // Without a text in the UI language the Persian explanation is used; if that is empty
            // too, the feedback carries none.
            if (explanation.isEmpty())
                explanation = reply.value(QStringLiteral("explanation_fa")).toString();
            MatchAnswerFeedback f;
            f.chosen = chosen;
            // A reply without the index gives -1, which matches no option, instead of pointing at
            // the first one.
            f.correctIndex = matchPresent(reply.value(QStringLiteral("correct_index")))
                ? int(asInt(reply.value(QStringLiteral("correct_index")), -1))
                : -1;
            f.roundIndex = index;
            f.position = current.position;
            f.questionCount = int(asMapItems(current.round.value(QStringLiteral("questions"))).size());
            f.isCorrect = right;
            if (matchPresent(reply.value(QStringLiteral("correct_text"))))
                f.correctText = asText(reply.value(QStringLiteral("correct_text")));
            if (!explanation.isEmpty())
                f.explanation = explanation;
            answeredCount += 1;
            lastCorrect = right;
            feedback = f;
        }
    } catch (...) {
        if (!self)
            co_return;
        // The server may have counted the answer although its reply was lost. The fresh read then
        // shows a count above position, and phase() leads to the catch-up instead of asking again.
        if (alive(generation)) {
            toastError(std::current_exception());
            refreshState();
        }
    }
    if (!m_closed) {
        posting = false;
        rebuild();
    }
}

// Adds ten seconds once the server has accepted the power-up. It needs a questionKey, which the
// first tick of a question sets, and checks it again after the wait.
QCoro::Task<void> MatchPageState::useTimePowerUp()
{
    if (!questionKey || posting || feedback || m_closed)
        co_return;
    QPointer<MatchPageState> self(this);
    const quint64 generation = AppState::instance().generation();
    try {
        co_await ApiClient::instance().post(QStringLiteral("powerup"), QJsonObject {{QStringLiteral("power"), QStringLiteral("time")}});
        if (!self || !alive(generation) || !questionKey)
            co_return;
        deadline += 10000;
        // The store must follow, or a reopened page would take up the shorter deadline.
        matchDeadlines().insert(*questionKey, deadline);
        rebuild();
    } catch (...) {
        if (self && alive(generation) && m_context)
            showApiError(m_context, std::current_exception());
    }
}

// ---------------------------------------------------------------- the other actions

void MatchPageState::toastError(const std::exception_ptr &e)
{
    const QString text = errorText(e);
    if (errorToast)
        errorToast(text);
    else if (m_context)
        showToast(m_context, text, true);
}

QCoro::Task<void> MatchPageState::pickCategory(QJsonObject topic)
{
    if (picking || m_closed)
        co_return;
    picking = true;
    rebuild();
    QPointer<MatchPageState> self(this);
    const quint64 generation = AppState::instance().generation();
    bool failed = false;
    try {
        co_await ApiClient::instance().post(
            QStringLiteral("match_pick_category"),
            QJsonObject {{QStringLiteral("match_id"), m_matchId},
                         {QStringLiteral("category_id"), asInt(topic.value(QStringLiteral("id")))}});
        if (!self)
            co_return;
        if (alive(generation)) {
            // The learner who picked the topic already knows it, so the round is marked seen and
            // its intro is skipped.
            if (const auto round = currentRound())
                markQuestionSeen(asInt(round->value(QStringLiteral("index"))));
        }
    } catch (...) {
        if (!self)
            co_return;
        failed = true;
        if (alive(generation))
            toastError(std::current_exception());
    }
    if (!alive(generation))
        co_return;
    if (failed) {
        refreshState();
    } else {
        // A poll's read may be running: it returns at once and a fresh read follows it. The pick
        // stays closed until a read that knows of it has arrived, so a topic is never picked twice.
        co_await refreshState();
        // The loop checks again after each signal, since another read may have started in between,
        // and ends when the object is gone or closed.
        while (self && !m_closed && loading)
            co_await qCoro(this, &MatchPageState::readsSettled);
    }
    if (self && !m_closed) {
        picking = false;
        rebuild();
    }
}

QCoro::Task<void> MatchPageState::rematch()
{
    if (rematching || m_closed)
        co_return;
    rematching = true;
    rebuild();
    QPointer<MatchPageState> self(this);
    const quint64 generation = AppState::instance().generation();
    try {
        const QJsonValue answer = co_await ApiClient::instance().post(
            QStringLiteral("rematch"), QJsonObject {{QStringLiteral("match_id"), m_matchId}});
        if (!self || !alive(generation))
            co_return;
        const qint64 next = asInt(asJsonMapOrEmpty(answer).value(QStringLiteral("match_id")));
        // The reply is checked in 64 bits before it is narrowed, because MatchPage takes an int.
        if (next <= 0 || next > std::numeric_limits<int>::max()) {
            // No match to open: the result stays, with its rematch button back.
            if (m_context)
                showToast(m_context, textFor(QStringLiteral("error_generic")), true);
            rematching = false;
            rebuild();
            co_return;
        }
        // On success rematching stays set, so no second rematch can be sent while the page is
        // being replaced.
        if (m_context)
            replacePageWith(m_context, new MatchPage(int(next)));
    } catch (...) {
        if (!self || !alive(generation))
            co_return;
        toastError(std::current_exception());
        rematching = false;
        rebuild();
    }
}

// Accepting reads the state again so that the invitation panel gives way; declining asks the page
// to close through the signal.
QCoro::Task<void> MatchPageState::answerInvite(bool accept)
{
    if (m_closed)
        co_return;
    QPointer<MatchPageState> self(this);
    const quint64 generation = AppState::instance().generation();
    try {
        co_await ApiClient::instance().post(
            QStringLiteral("match_invite_answer"),
            QJsonObject {{QStringLiteral("match_id"), m_matchId}, {QStringLiteral("accept"), accept}});
        if (!self || !alive(generation))
            co_return;
        if (accept)
            refreshState();
        else
            Q_EMIT closeRequested();
    } catch (...) {
        if (self && alive(generation))
            toastError(std::current_exception());
    }
}

QCoro::Task<void> MatchPageState::openRaceGame()
{
    if (!m_context || m_closed)
        co_return;
    QPointer<MatchPageState> self(this);
    co_await pushPage(m_context, new RaceGamePage(m_matchId));
    // The race may have changed the round, so the state is read without waiting for the next poll.
    if (self && !m_closed)
        refreshState();
}

QCoro::Task<void> MatchPageState::shareResult()
{
    const qint64 mine = asInt(you().value(QStringLiteral("score")));
    const qint64 theirs = asInt(opponent().value(QStringLiteral("score")));
    co_await shareProductText(m_context, QString::number(mine) + QStringLiteral(" - ") + QString::number(theirs)
                                             + QStringLiteral("  ") + ApiClient::instance().siteBaseUrl());
}

// Plays http and https addresses only; an empty or relative one has no such scheme and is ignored.
// One player is created on first use and reused, with the previous sound stopped first.
void MatchPageState::playAudio(const QString &address)
{
    const QUrl url(address);
    if (m_closed || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return;
    if (!m_audio)
        m_audio = new AudioPlayer(this);
    m_audio->stop();
    // The player and source are parameters, not captures: a coroutine frame keeps its parameters,
    // whereas captures would end with the temporary lambda. A playback failure is ignored.
    [](AudioPlayer *player, QString source) -> QCoro::Task<void> {
        QPointer<AudioPlayer> guard(player);
        try {
            co_await player->playSource(source);
        } catch (...) {
        }
    }(m_audio, address);
}

QCoro::Task<void> MatchPageState::openOpponentChat()
{
    if (!hasOpponent() || !m_context || m_closed)
        co_return;
    const QJsonObject other = opponent();
    QPointer<MatchPageState> self(this);
    co_await openChatWith(m_context, int(asInt(other.value(QStringLiteral("id")))), asText(other.value(QStringLiteral("name"))));
    if (!self || m_closed || !state)
        co_return;
    if (asInt(state->value(QStringLiteral("unread_chat_count"))) != 0) {
        // Changes the local copy so that the unread count clears at once; the next full state from
        // the server replaces it.
        state->insert(QStringLiteral("unread_chat_count"), 0);
        rebuild();
    }
}

// ---------------------------------------------------------------- the card's inputs

void MatchPageState::setFillText(const QString &text)
{
    // Input is closed while an answer is under way or its feedback is up, so what is shown stays
    // what was sent. Unchanged text causes no rebuild.
    if (feedback || posting || text == fillText)
        return;
    fillText = text;
    rebuild();
}

// Picks are tile indices, so two tiles with the same word can both be used, while one tile counts
// only once.
void MatchPageState::pickOrderTile(int index)
{
    if (feedback || posting || orderPicks.contains(index))
        return;
    orderPicks.append(index);
    rebuild();
}

void MatchPageState::unpickOrderTile(int index)
{
    if (feedback || posting)
        return;
    orderPicks.removeAll(index);
    rebuild();
}

void MatchPageState::toggleTranslation(qint64 questionId)
{
    // A question not toggled before reads as hidden, so the first call shows its translation.
    translationShown[questionId] = !translationShown.value(questionId);
    rebuild();
}

// Only remembers the panel for later rebuilds and, unlike the inputs above, starts none itself.
void MatchPageState::setPanelOpen(const QString &key, bool open)
{
    if (open)
        m_openPanels.insert(key);
    else
        m_openPanels.remove(key);
}

QStringList MatchPageState::displayedOptions(const QJsonObject &question)
{
    const auto texts = [](const QJsonValue &v) {
        QStringList out;
        for (const QJsonValue &item : v.toArray())
            out << asText(item);
        return out;
    };
    const QStringList base = texts(question.value(QStringLiteral("options")));
    const Lang lang = uiLang();
    const QString key = lang == Lang::de   ? QStringLiteral("options_de")
                        : lang == Lang::en ? QStringLiteral("options_en")
                                           : QString();
    if (key.isEmpty() || !question.value(key).isArray())
        return base;
    // A list of another length cannot be the same options: the indices sent would not match.
    const QStringList own = texts(question.value(key));
    return own.size() == base.size() ? own : base;
}

// Gives the order in which options are shown, as indices into the original list: with 2, 0, 1 the
// first row shows option 2, and that is the index an answer must carry.
QList<int> MatchPageState::optionOrder(const QJsonObject &question, int count)
{
    const qint64 id = asInt(question.value(QStringLiteral("id")));
    // The count belongs to the key, so a stored order cannot be applied to a list of another
    // length.
    const QString key = QString::number(id) + QLatin1Char(':') + QString::number(count);
    const auto stored = optionOrders.constFind(key);
    if (stored != optionOrders.constEnd())
        return *stored;
    QList<int> order(std::max(count, 0));
    std::iota(order.begin(), order.end(), 0);
    // Seeding with the question's id gives the same order again in a new page, not just across
    // rebuilds.
    std::mt19937 random(static_cast<std::mt19937::result_type>(id));
    std::shuffle(order.begin(), order.end(), random);
    optionOrders.insert(key, order);
    return order;
}

// ---------------------------------------------------------------- topic pick

QList<QJsonObject> MatchPageState::availableCategories() const
{
    if (!state)
        return {};
    const QSet<qint64> used = idSet(state->value(QStringLiteral("used_category_ids")));
    const QJsonValue pickableValue = state->value(QStringLiteral("pickable_category_ids"));
    // A missing or null list means no restriction, while an empty one allows nothing; idSet alone
    // gives an empty set for both. With topics 1 to 4, used 2 and pickable 2 and 3, only 3
    // remains.
    const bool restricted = matchPresent(pickableValue);
    const QSet<qint64> pickable = idSet(pickableValue);
    QList<QJsonObject> out;
    for (const QJsonObject &c : categories) {
        const qint64 id = asInt(c.value(QStringLiteral("id")));
        if (!used.contains(id) && (!restricted || pickable.contains(id)))
            out << c;
    }
    return out;
}

int MatchPageState::usedCategoryCount() const
{
    return state ? int(idSet(state->value(QStringLiteral("used_category_ids"))).size()) : 0;
}

// Draws up to three topics and keeps them per number of used topics, so polls and rebuilds do not
// reshuffle the choice under the learner's finger.
QList<QJsonObject> MatchPageState::offeredCategories(int usedCount, const QList<QJsonObject> &available)
{
    QSet<qint64> availableIds;
    for (const QJsonObject &c : available)
        availableIds.insert(asInt(c.value(QStringLiteral("id"))));
    const auto stored = offeredByUsedCount.constFind(usedCount);
    if (stored != offeredByUsedCount.constEnd()) {
        // One topic that is no longer available discards the whole stored offer, and a new one is
        // drawn.
        const bool stillThere = std::all_of(stored->begin(), stored->end(), [&](const QJsonObject &c) {
            return availableIds.contains(asInt(c.value(QStringLiteral("id"))));
        });
        if (stillThere)
            return *stored;
    }
    QList<QJsonObject> shuffled = available;
    std::shuffle(shuffled.begin(), shuffled.end(), offerRandom());
    // With fewer than three topics left, mid() returns just those.
    const QList<QJsonObject> offer = shuffled.mid(0, 3);
    offeredByUsedCount.insert(usedCount, offer);
    return offer;
}
