/*
 * Runs one race round: it fetches the game record, derives the Connections board from it, takes
 * the player's taps and ends by storing a result. Input methods change the members and then call
 * rebuild(), which raises the counters and emits changed() so that listeners read the new state.
 * Network steps are coroutines and timed steps are delayed lambdas; both check after the wait that
 * the object still exists and is live() before touching it. Both games end in
 * finishRaceWithResult(), and once a result is stored taps, guesses and ticks are refused.
 */
#include "duels/race_game_state.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "api/api_errors.h"
#include "core/detached_task.h"
#include "core/ui_language_state.h"
#include "state/app_state.h"
#include "ui/kit/press_controls.h"
#include "ui/learning/quiz_controls/game_delays.h"
#include "ui/learning/quiz_controls/word_game_look.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/json_values.h"

#include <QJsonArray>
#include <QRandomGenerator>
#include <algorithm>

namespace {

// One period shared by all instances. The constructor copies it into its timer, so a new value
// reaches only states created afterwards.
int &raceTickIntervalSlot()
{
    static int ms = 250;
    return ms;
}

// The ids of a group's words; a word that is not a map counts as id 0.
QList<qint64> raceGroupWordIds(const QJsonObject &group)
{
    QList<qint64> ids;
    for (const QJsonValue &w : group.value(QStringLiteral("words")).toArray())
        ids << asInt(w.toObject().value(QStringLiteral("vocab_id")));
    return ids;
}

} // namespace

RaceGamePageState::RaceGamePageState(int matchId, QWidget *screen, QObject *parent)
    : QObject(parent)
    , m_matchId(matchId)
    , m_screen(screen)
    , m_generation(AppState::instance().generation())
{
    m_clockTimer.setInterval(raceTickIntervalSlot());
    connect(&m_clockTimer, &QTimer::timeout, this, &RaceGamePageState::tick);
}

RaceGamePageState::~RaceGamePageState()
{
    close();
}

void RaceGamePageState::setTickInterval(int ms)
{
    raceTickIntervalSlot() = ms;
}

QString RaceGamePageState::kind() const
{
    return raceKindOf(m_game.value_or(QJsonObject {}));
}

// A record that starts at 12000 with 3500 on the stopwatch gives 15500. The tick timer adds
// nothing here, so pausing it loses no race time.
double RaceGamePageState::raceTime() const
{
    return m_elapsedMs + double(m_stopwatch.elapsedMs());
}

// The generation is the one read at construction, so a state never becomes live again once
// AppState has moved past it.
bool RaceGamePageState::live() const
{
    return !m_closed && AppState::instance().isCurrent(m_generation);
}

// Raises both counters, while tick() raises only m_rebuilds. A board change that skips this call
// would leave revision() unchanged.
void RaceGamePageState::rebuild()
{
    ++m_rebuilds;
    ++m_revision;
    Q_EMIT changed();
}

void RaceGamePageState::close()
{
    m_closed = true;
    m_clockTimer.stop();
}

void RaceGamePageState::setShown(bool shown)
{
    m_shown = shown;
    // The timer resumes only for a race in progress: record loaded, no result, stopwatch running.
    // The stopwatch itself is left alone in both directions.
    if (!shown)
        m_clockTimer.stop();
    else if (!m_closed && m_game && !m_result && m_stopwatch.running())
        m_clockTimer.start();
}

void RaceGamePageState::startClock()
{
    m_stopwatch.start();
    // If the screen is hidden when the start reply arrives, only the stopwatch starts;
    // setShown(true) then sees it running and starts the timer.
    if (m_shown)
        m_clockTimer.start();
}

void RaceGamePageState::reportError(const std::exception_ptr &error)
{
    if (m_screen)
        showApiError(m_screen, error);
}

QCoro::Task<void> RaceGamePageState::start()
{
    if (m_started || m_closed)
        co_return;
    m_started = true;
    m_startInFlight = true;
    // The object can be destroyed while the request is out, so after the co_await members are
    // reached only through this guarded pointer.
    QPointer<RaceGamePageState> self(this);
    std::exception_ptr failure;
    QJsonObject game;
    try {
        const ApiReply reply = co_await ApiClient::instance().getReply(QStringLiteral("match_game"),
            ApiQuery {{QStringLiteral("match_id"), m_matchId}, {QStringLiteral("action"), QStringLiteral("start")},
                {QStringLiteral("ui"), uiLanguageCode()}});
        // A stored answer of an earlier start is an old deal on a clock that kept running: offline.
        if (reply.fromCache)
            throw ApiError(QString(), 0);
        game = asJsonMap(reply.data);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Cleared before the live() check, so a closed state does not go on reporting a request in
    // flight.
    self->m_startInFlight = false;
    if (!self->live())
        co_return;
    // m_started stays true after a failure, so a second start() does nothing; retry() is the way
    // to send it again.
    if (failure) {
        self->m_error = failure;
        self->rebuild();
        co_return;
    }
    self->applyGameState(game);
    self->startClock();
}

QCoro::Task<void> RaceGamePageState::retry()
{
    // Both resets must come before start(), which returns at once while m_started is set. The
    // rebuild lets listeners drop the old error before the new request goes out.
    m_error = nullptr;
    m_started = false;
    rebuild();
    co_await start();
}

void RaceGamePageState::applyGameState(const QJsonObject &game)
{
    m_game = game;
    m_elapsedMs = double(asInt(game.value(QStringLiteral("elapsed_ms"))));
    // Any kind without a board of its own plays Connections.
    if (raceKindOf(game) == QLatin1String("connections")) {
        m_solvedGroups = asMapList(game.value(QStringLiteral("solved_groups")));
        // Solved ids are gathered first so the tile loop can leave them off the grid. With tiles 1
        // to 8 and a solved group of 1 to 4, the grid holds 5 to 8, while m_tilesById keeps all
        // eight.
        QSet<qint64> solved;
        for (const QJsonObject &group : std::as_const(m_solvedGroups))
            for (qint64 id : raceGroupWordIds(group))
                solved.insert(id);
        m_tilesById.clear();
        m_gridIds.clear();
        for (const QJsonObject &tile : asMapList(game.value(QStringLiteral("tiles")))) {
            const qint64 id = asInt(tile.value(QStringLiteral("vocab_id")));
            m_tilesById.insert(id, tile);
            // The second test keeps an id that is listed twice from taking two grid places.
            if (!solved.contains(id) && !m_gridIds.contains(id))
                m_gridIds << id;
        }
        m_mistakes = asInt(game.value(QStringLiteral("mistakes")));
        m_selected.clear();
    }
    rebuild();
}

void RaceGamePageState::tick()
{
    if (m_closed || m_result)
        return;
    ++m_rebuilds;
    Q_EMIT changed();
}

void finishRaceWithResult(RaceGamePageState &state, std::optional<QJsonObject> result)
{
    state.m_stopwatch.stop();
    state.m_clockTimer.stop();
    if (!state.m_closed) {
        // A missing result is stored as an empty object, because it is the presence of m_result
        // that marks the race as over.
        state.m_result = result.value_or(QJsonObject {});
        state.rebuild();
    }
    hapticFeedback(HapticKind::vibrate);
}

// ---------------------------------------------------------------- connections

qint64 RaceGamePageState::maxMistakes() const
{
    // Gives 0 before the record arrives, and also for a negative value.
    return qMax<qint64>(0, asInt(m_game.value_or(QJsonObject {}).value(QStringLiteral("max_mistakes"))));
}

void RaceGamePageState::toggleTile(qint64 id)
{
    if (m_closed || m_result || !m_gridIds.contains(id))
        return;
    hapticFeedback(HapticKind::light);
    // A selected tile can always be taken off, but a fifth one is ignored without a rebuild, which
    // keeps the selection at four or fewer.
    if (m_selected.contains(id))
        m_selected.removeAll(id);
    else if (m_selected.size() < 4)
        m_selected << id;
    else
        return;
    rebuild();
}

void RaceGamePageState::shuffle()
{
    std::shuffle(m_gridIds.begin(), m_gridIds.end(), *QRandomGenerator::global());
    rebuild();
}

void RaceGamePageState::deselect()
{
    if (m_selected.isEmpty())
        return;
    m_selected.clear();
    rebuild();
}

// Does not rebuild; both callers do so after their remaining changes, so listeners see one update.
void RaceGamePageState::removeFromGrid(const QJsonObject &group)
{
    for (qint64 id : raceGroupWordIds(group))
        m_gridIds.removeAll(id);
}

void RaceGamePageState::revealGroup(const QJsonObject &group)
{
    m_solvedGroups << group;
    removeFromGrid(group);
    for (qint64 id : raceGroupWordIds(group))
        m_selected.removeAll(id);
    rebuild();
}

QCoro::Task<void> RaceGamePageState::guess()
{
    if (m_closed || m_result || m_guessBusy || m_selected.size() != 4)
        co_return;
    // Taken before the request, because toggleTile() still works during the wait and m_selected
    // may differ when the reply comes.
    const QString key = connectionsGuessKey(m_selected);
    if (m_tried.contains(key))
        co_return;
    m_guessBusy = true;
    rebuild();
    QJsonArray ids;
    for (qint64 id : std::as_const(m_selected))
        ids.append(id);
    QPointer<RaceGamePageState> self(this);
    std::exception_ptr failure;
    QJsonObject reply;
    try {
        reply = co_await postRaceAction(m_matchId, QStringLiteral("guess"), QJsonObject {{QStringLiteral("ids"), ids}}, true);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !self->live())
        co_return;
    if (failure) {
        self->reportError(failure);
    } else {
        self->m_mistakes = asInt(reply.value(QStringLiteral("mistakes")));
        const QJsonObject group = asJsonMap(reply.value(QStringLiteral("group")));
        if (reply.value(QStringLiteral("correct")).toBool(false) && !group.isEmpty()) {
            hapticFeedback(HapticKind::success);
            self->m_solvedGroups << group;
            self->removeFromGrid(group);
        } else {
            // Only guesses the server answered as not correct are remembered. A request that
            // failed leaves its key out, so the same four can be sent again.
            self->m_tried.insert(key);
            hapticFeedback(HapticKind::miss);
            if (reply.value(QStringLiteral("one_away")).toBool(false)) {
                self->m_feedback = textFor(QStringLiteral("match_race_one_away"));
                // The serial ties each timer to its own message. With messages at 0 and 1000 ms,
                // the timer at 1400 finds a newer serial and does nothing, and the one at 2400
                // clears the text.
                const quint64 serial = ++self->m_feedbackSerial;
                games::afterDelay(self, 1400, [self, serial] {
                    if (!self || !self->live() || serial != self->m_feedbackSerial)
                        return;
                    self->m_feedback.reset();
                    self->rebuild();
                });
            }
        }
        self->m_selected.clear();
        self->m_guessBusy = false;
        self->rebuild();
        if (reply.value(QStringLiteral("done")).toBool(false)) {
            const QList<QJsonObject> reveal = asMapList(reply.value(QStringLiteral("reveal")));
            for (int i = 0; i < reveal.size(); ++i) {
                games::afterDelay(self, 400 + 500 * i, [self, group = reveal.at(i)] {
                    if (self && self->live())
                        self->revealGroup(group);
                });
            }
            // The result comes 700 ms after the last reveal. Three groups appear at 400, 900 and
            // 1400 ms and the result at 2100; with nothing to reveal it comes at 700.
            const int resultAt = reveal.isEmpty() ? 700 : 600 + 500 * int(reveal.size());
            const QJsonObject result = asJsonMap(reply.value(QStringLiteral("result")));
            games::afterDelay(self, resultAt, [self, result] {
                if (self && self->live())
                    finishRaceWithResult(*self, result);
            });
        }
        co_return;
    }
    // Reached only when the request failed. The selection is kept, so the player can send it
    // again.
    self->m_guessBusy = false;
    self->rebuild();
}

// ---------------------------------------------------------------- pairs

QList<QJsonObject> RaceGamePageState::cards() const
{
    return asMapList(m_game.value_or(QJsonObject {}).value(QStringLiteral("cards")));
}

QList<QJsonObject> RaceGamePageState::pairs() const
{
    return asMapList(m_game.value_or(QJsonObject {}).value(QStringLiteral("pairs")));
}

bool RaceGamePageState::cardFaceUp(int index) const
{
    const QList<QJsonObject> all = cards();
    if (index < 0 || index >= all.size())
        return false;
    // Matching is recorded by pid rather than by index, so one entry in m_matched turns up every
    // card with that pid.
    return m_openCards.contains(index) || m_matched.contains(asInt(all.at(index).value(QStringLiteral("pid"))));
}

void RaceGamePageState::tapCard(int index)
{
    const QList<QJsonObject> all = cards();
    if (m_closed || m_locked || m_result || m_finishBusy || m_finishFailed || index < 0 || index >= all.size()
        || m_openCards.contains(index))
        return;
    const qint64 pid = asInt(all.at(index).value(QStringLiteral("pid")));
    if (m_matched.contains(pid))
        return;
    hapticFeedback(HapticKind::light);
    m_openCards << index;
    rebuild();
    if (m_openCards.size() < 2)
        return;
    // A move is two cards turned, not one tap. The lock then refuses further taps until the
    // delayed step below clears it, so no third card can open.
    ++m_moves;
    m_locked = true;
    rebuild();
    const qint64 first = asInt(all.at(m_openCards.first()).value(QStringLiteral("pid")));
    QPointer<RaceGamePageState> self(this);
    // Cards match when their pids are equal; the same card cannot match itself, since an open
    // index was refused above. A match settles after 350 ms, while a mismatch stays face up for
    // 800 ms.
    if (first == pid) {
        games::afterDelay(this, 350, [self, pid] {
            if (!self || !self->live())
                return;
            hapticFeedback(HapticKind::success);
            self->m_matched.insert(pid);
            self->m_openCards.clear();
            self->m_locked = false;
            self->rebuild();
            // Checked after each match, so the finish request goes out with the last pair and
            // carries the final move count.
            if (self->m_matched.size() >= self->pairs().size())
                startDetached(self->finishPairs());
        });
    } else {
        games::afterDelay(this, 800, [self] {
            if (!self || !self->live())
                return;
            self->m_openCards.clear();
            self->m_locked = false;
            self->rebuild();
        });
    }
}

QCoro::Task<void> RaceGamePageState::finishPairs()
{
    if (m_closed || m_result || m_finishBusy)
        co_return;
    m_finishBusy = true;
    m_finishFailed = false;
    rebuild();
    QPointer<RaceGamePageState> self(this);
    std::exception_ptr failure;
    QJsonObject reply;
    try {
        reply = co_await postRaceAction(m_matchId, QStringLiteral("finish"), QJsonObject {{QStringLiteral("moves"), m_moves}}, false);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !self->live())
        co_return;
    self->m_finishBusy = false;
    if (failure) {
        self->reportError(failure);
        // While this is set tapCard() refuses input, so m_moves cannot change before the retry.
        self->m_finishFailed = true;
        self->rebuild();
        co_return;
    }
    self->rebuild();
    finishRaceWithResult(*self, asJsonMap(reply.value(QStringLiteral("result"))));
}

QCoro::Task<void> RaceGamePageState::retryFinish()
{
    // Without a failed finish there is nothing to resend. finishPairs() clears the flag itself, so
    // a second call during the request stops here.
    if (!m_finishFailed)
        co_return;
    co_await finishPairs();
}
