// The word-flip game: deals, the preview, taps, matches and misses, the clock and the finish.
#include "games/flip_game_page.h"

#include "api/api_errors.h"
#include "core/clock.h"
#include "core/detached_task.h"
#include "core/ui_language_state.h"
#include "games/game_delays.h"
#include "games/game_requests.h"
#include "games/word_games_engine.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/json_values.h"

#include <QJsonArray>
#include <algorithm>
#include <cmath>

namespace {

// What a device deal gives, taken when a deal lacks the value.
constexpr int kDeviceTimeMs = 60000;
constexpr int kDeviceMistakeBudget = 5;
constexpr int kPreviewMs = 2000;
constexpr int kLoneCardMs = 2000;

// Two kinds of id are in play: pid ties cards to a pair on the current board, while vocab_id names
// the word across rounds and keys the exclude list, the miss counts and the struggled words.
qint64 wordId(const QJsonObject &pair)
{
    return asInt(pair.value(QStringLiteral("vocab_id")));
}

qint64 pairIdOf(const QJsonValue &v)
{
    return asWhole(v, wholeInt64Range).value_or(0);
}

// One word card and one other card for each pair, and no card of a pair that is not dealt: the
// board is played through its pairs, so anything else cannot be finished.
bool boardFitsPairs(const QList<QJsonObject> &pairs, const QList<FlipCard> &cards)
{
    // Four pairs with eight cards give (1, 1) everywhere and pass; a third card for one pair makes
    // it (2, 1) or (1, 2) and the whole deal is refused.
    QHash<qint64, QPair<int, int>> sides; // pair id → (word cards, other cards)
    for (const QJsonObject &p : pairs) {
        // A pid that cannot be read becomes 0, so two such pairs count as duplicates and fail the
        // check below.
        const qint64 pid = pairIdOf(p.value(QStringLiteral("pid")));
        if (sides.contains(pid))
            return false;
        sides.insert(pid, { 0, 0 });
    }
    for (const FlipCard &c : cards) {
        auto it = sides.find(c.pairId);
        if (it == sides.end())
            return false;
        if (c.wordSide)
            ++it->first;
        else
            ++it->second;
    }
    return std::all_of(sides.cbegin(), sides.cend(), [](const QPair<int, int> &s) { return s.first == 1 && s.second == 1; });
}

} // namespace

const QList<WordGameMode> &flipModeStyles()
{
    static const QList<WordGameMode> styles {
        { QStringLiteral("daily"), QColor(0xFBBF24), QColor(0xB45309), QColor(0x7C2D12), QStringLiteral("local_fire_department") },
        { QStringLiteral("classic"), QColor(0x3B82F6), QColor(0x1D4ED8), QColor(0x1E3A8A), QStringLiteral("layers") },
        { QStringLiteral("blind"), QColor(0xA855F7), QColor(0x6D28D9), QColor(0x4C1D95), QStringLiteral("visibility_off") },
        { QStringLiteral("time"), QColor(0xFB7185), QColor(0xBE123C), QColor(0x881337), QStringLiteral("timer") },
        { QStringLiteral("marathon"), QColor(0x34D399), QColor(0x047857), QColor(0x064E3B), QStringLiteral("terrain") },
    };
    return styles;
}

WordGameMode flipModeStyle(const QString &mode)
{
    return wordGameModeOf(flipModeStyles(), mode, 1);
}

// These colours are kept apart from flipModeStyles(): blind and classic have other values there,
// so a change of palette has to look at both places. Any mode not named here gets the last colour.
QColor flipModeColour(const QString &mode)
{
    if (mode == QLatin1String("daily"))
        return QColor(0xFBBF24);
    if (mode == QLatin1String("blind"))
        return QColor(0xC084FC);
    if (mode == QLatin1String("time"))
        return QColor(0xFB7185);
    if (mode == QLatin1String("marathon"))
        return QColor(0x34D399);
    return QColor(0x88CAEC);
}

FlipCard FlipCard::fromJson(const QJsonObject &card)
{
    return FlipCard { pairIdOf(card.value(QStringLiteral("pid"))), card.value(QStringLiteral("side")).toString() == QLatin1String("w") };
}

qreal flipCardFontSize(const QString &text)
{
    // Counts code points, not UTF-16 units, so a character outside the basic plane adds 1 to the
    // length instead of 2.
    const qsizetype n = text.toUcs4().size();
    if (n <= 5)
        return 17;
    if (n <= 8)
        return 15;
    if (n <= 14)
        return 13;
    return 11;
}

int flipFlameSize(int streak)
{
    // A streak of 2 gives 26 px, 4 gives 30, and from 6 on it stays at 34.
    return streak < 2 ? 0 : 22 + 2 * std::min(streak, 6);
}

FlipGamePageState::FlipGamePageState(QString mode, QString level, int size, int back, QWidget *screen, QObject *parent)
    : QObject(parent)
    , m_mode(std::move(mode))
    , m_level(std::move(level))
    , m_size(size)
    , m_back(std::clamp(back, 0, 5))
    , m_screen(screen)
{
    // Ten ticks a second while running; only the first tap of a time game starts the ticker.
    m_ticker.setInterval(100);
    connect(&m_ticker, &QTimer::timeout, this, &FlipGamePageState::tick);
}

FlipGamePageState::~FlipGamePageState()
{
    close();
}

// Final for this object: neither start() nor resetRecord() clears the flag, so delayed steps and
// resumed coroutines that ask live() stop from here on. Calling it again is harmless, which the
// destructor relies on after closeScreen().
void FlipGamePageState::close()
{
    m_closed = true;
    m_ticker.stop();
    ++m_previewSeq;
    ++m_blindSeq;
}

void FlipGamePageState::closeScreen()
{
    // The state is closed before the signal goes out, so whatever a slot does in response, no game
    // step can run any more.
    close();
    Q_EMIT closeRequested();
}

qint64 FlipGamePageState::clockMs() const
{
    // While running this is the time since the first tap; otherwise it is the value frozen by
    // finish(), or 0 before the first tap. The monotonic clock does not jump when the system time
    // is changed.
    return m_clockStart ? Clock::monotonicMs() - *m_clockStart : m_clockStopped;
}

QList<QJsonObject> FlipGamePageState::dealtPairs() const
{
    // A word dealt again in a later round appears once, at its first position but with the pair
    // data of its latest deal.
    QList<QJsonObject> out;
    for (qint64 id : m_dealOrder)
        out << m_pairsByWord.value(id);
    return out;
}

QJsonObject FlipGamePageState::pairOf(const FlipCard &card) const
{
    for (const QJsonObject &p : m_pairs) {
        if (pairIdOf(p.value(QStringLiteral("pid"))) == card.pairId)
            return p;
    }
    return {};
}

bool FlipGamePageState::showsFace(int index) const
{
    if (index < 0 || index >= m_cards.size())
        return false;
    // Matches are held by pair id and not by card index, so one entry keeps both cards of the pair
    // face up.
    return m_phase == QLatin1String("preview") || m_faceUp.contains(index) || m_matched.contains(m_cards[index].pairId);
}

double FlipGamePageState::progress() const
{
    if (m_mode == QLatin1String("time"))
        return std::clamp(m_timeLeft, 0.0, 1.0);
    if (m_pairs.isEmpty())
        return 0;
    return std::clamp(double(m_matched.size()) / double(m_pairs.size()), 0.0, 1.0);
}

void FlipGamePageState::resetRecord()
{
    // The new number voids what the earlier game still has pending: match and miss steps, the
    // pause between rounds, and replies to deals or finishes that compare their own copy with
    // m_game.
    ++m_game;
    m_phase = QStringLiteral("loading");
    m_matchedCount = m_mistakes = m_moves = m_streak = 0;
    m_round = 1;
    m_timeLeft = 1.0;
    m_hearts = 5;
    m_locked = m_finished = m_started = false;
    m_result.reset();
    m_praise.reset();
    m_shownStars = 0;
    m_struggled.clear();
    m_exclude.clear();
    m_missCounts.clear();
    m_pairsByWord.clear();
    m_dealOrder.clear();
    ++m_previewSeq;
    ++m_blindSeq;
    Q_EMIT changed();
}

QCoro::Task<void> FlipGamePageState::start()
{
    m_begun = true;
    m_ticker.stop();
    resetRecord();
    m_clockStart.reset();
    m_clockStopped = 0;
    // Must be read after resetRecord(), which raises the number; a copy taken earlier would never
    // match and the preview would not begin.
    const quint64 game = m_game;
    QPointer<FlipGamePageState> self(this);
    const bool dealt = co_await deal(1);
    // The object may be gone after the await, so self is tested before any member is touched. When
    // deal() returns false it has already dealt with the failure, and nothing is left to do here.
    if (!self || !live() || game != m_game || !dealt)
        co_return;
    beginPreview();
}

// Returns true only when a new board has been applied. It leaves the phase alone, so the caller
// must then choose between a preview and going straight to play.
QCoro::Task<bool> FlipGamePageState::deal(int round)
{
    QPointer<FlipGamePageState> self(this);
    const quint64 game = m_game;
    const games::DealReply reply
        = co_await games::requestDeal(QStringLiteral("flip"), games::dealBody(m_mode, m_level, round, m_exclude, m_size));
    const QJsonObject &answer = reply.answer;
    const std::exception_ptr failure = reply.failure;
    // In time mode the clock runs on during the request and may end the game meanwhile; a board
    // arriving after that is dropped, so it cannot replace the one the game ended on.
    if (!self || !live() || game != m_game || (round > 1 && m_finished))
        co_return false;
    const QList<QJsonObject> pairs = failure ? QList<QJsonObject>() : asMapList(answer.value(QStringLiteral("pairs")));
    QList<FlipCard> cards;
    for (const QJsonObject &c : asMapList(answer.value(QStringLiteral("cards"))))
        cards << FlipCard::fromJson(c);
    if (failure || pairs.size() < 4 || !boardFitsPairs(pairs, cards)) {
        if (failure)
            showApiError(m_screen, failure);
        else
            showToast(m_screen, textFor(QStringLiteral("flip_not_enough")), true);
        // A later board that cannot come ends the game with what was found; the first closes.
        if (round > 1)
            co_await finish(QStringLiteral("done"));
        else
            closeScreen();
        co_return false;
    }
    // Words are recorded only once the board is accepted, so a refused deal adds nothing to the
    // exclude list or the dealt pairs.
    for (const QJsonObject &p : pairs) {
        const qint64 id = wordId(p);
        m_exclude << id;
        if (!m_pairsByWord.contains(id))
            m_dealOrder << id;
        m_pairsByWord.insert(id, p);
    }
    applyDeal(answer, pairs, round);
    co_return true;
}

// Replaces the board and its limits but not the moves, mistakes, streak, miss counts or clock,
// which run on through all rounds of a game.
void FlipGamePageState::applyDeal(const QJsonObject &deal, const QList<QJsonObject> &pairs, int round)
{
    m_pairs = pairs;
    m_cards.clear();
    for (const QJsonObject &c : asMapList(deal.value(QStringLiteral("cards"))))
        m_cards << FlipCard::fromJson(c);
    m_round = round;
    const qint64 limit = asInt(deal.value(QStringLiteral("time_ms")));
    // Capped at one hour, which also keeps the value within int: 0 gives 60000, 45000 stays, and
    // 7200000 becomes 3600000.
    m_timeLimit = limit > 0 ? int(std::min<qint64>(limit, 3600000)) : kDeviceTimeMs;
    const qint64 budget = asInt(deal.value(QStringLiteral("mistake_budget")));
    m_mistakeBudget = budget > 0 ? int(std::min<qint64>(budget, 99)) : kDeviceMistakeBudget;
    // Face-up entries are indexes into the old card list and would point at unrelated cards of the
    // new one.
    m_faceUp.clear();
    m_matched.clear();
    m_lastMatch.reset();
    // Raised before the signal, so a view that reads the count in its slot already sees the new
    // board's number.
    ++m_dealCount;
    Q_EMIT changed();
}

void FlipGamePageState::beginPreview()
{
    m_phase = QStringLiteral("preview");
    const quint64 seq = ++m_previewSeq;
    Q_EMIT changed();
    games::afterDelay(this, kPreviewMs, [this, seq] {
        if (!live() || seq != m_previewSeq || m_phase != QLatin1String("preview"))
            return;
        // The first board waits in "ready" for the tap that starts the clock. Later marathon
        // boards find m_started set and go straight to "playing", with the clock having run
        // through their preview.
        m_phase = m_started ? QStringLiteral("playing") : QStringLiteral("ready");
        Q_EMIT changed();
    });
}

void FlipGamePageState::onCardTap(int index)
{
    if (!live() || (m_phase != QLatin1String("ready") && m_phase != QLatin1String("playing")))
        return;
    // The lock holds from the second card until the pair is resolved, so there are never more than
    // two cards face up. Refusing a card already up also keeps a double tap from pairing it with
    // itself.
    if (index < 0 || index >= m_cards.size() || m_locked || m_faceUp.contains(index) || m_matched.contains(m_cards[index].pairId))
        return;
    if (m_phase == QLatin1String("ready")) {
        m_started = true;
        m_clockStart = Clock::monotonicMs();
        m_phase = QStringLiteral("playing");
        if (m_mode == QLatin1String("time"))
            m_ticker.start();
    }
    // Voids the pending hiding of the first card once a second is tapped. It has to come before
    // the copy taken below, or the new timer would be void from the start.
    ++m_blindSeq;
    hapticFeedback(HapticKind::selection);
    m_faceUp = QList<int>(m_faceUp) << index;
    const quint64 game = m_game;
    if (m_faceUp.size() == 1) {
        if (m_mode == QLatin1String("blind")) {
            const quint64 seq = m_blindSeq;
            games::afterDelay(this, kLoneCardMs, [this, index, seq] { hideLoneCard(index, seq); });
        }
        Q_EMIT changed();
        return;
    }
    const int a = m_faceUp.at(0), b = m_faceUp.at(1);
    ++m_moves;
    m_locked = true;
    const FlipCard &ca = m_cards[a], &cb = m_cards[b];
    // Counting happens now for a miss but only in resolveMatch() for a match; the delayed steps
    // carry the game number so that a restart in between voids them.
    if (ca.pairId == cb.pairId && ca.wordSide != cb.wordSide) {
        games::afterDelay(this, 320, [this, a, game] { resolveMatch(a, game); });
    } else {
        ++m_mistakes;
        m_streak = 0;
        // Both words are charged: mixing up A with B and later A with C leaves A at 2 and B and C
        // at 1, so only A reaches the threshold used by finish().
        for (int i : { a, b })
            ++m_missCounts[wordId(pairOf(m_cards[i]))];
        // The wrong marks appear after 280 ms and are cleared at 950 ms, so they show for about
        // 670 ms while the lock keeps further taps out.
        games::afterDelay(this, 280, [this, a, b, game] { showMiss(a, b, game); });
        games::afterDelay(this, 950, [this, game] { resolveMiss(game); });
    }
    Q_EMIT changed();
}

void FlipGamePageState::hideLoneCard(int index, quint64 seq)
{
    // The sequence number proves no newer tap has come, and the remaining tests make sure that
    // this very card is still the only one up.
    if (!live() || seq != m_blindSeq || m_faceUp.size() != 1 || m_faceUp.first() != index)
        return;
    m_faceUp.clear();
    Q_EMIT changed();
}

void FlipGamePageState::resolveMatch(int a, quint64 game)
{
    if (!live() || game != m_game || a >= m_cards.size())
        return;
    ++m_streak;
    ++m_matchedCount;
    hapticFeedback(HapticKind::success);
    // A streak of 2 picks flip_praise_1, 3 picks flip_praise_2, and 5 or more stay at
    // flip_praise_4. The running count tells two praises with the same text apart.
    if (m_streak >= 2) {
        ++m_praiseCount;
        m_praise = qMakePair(m_praiseCount, textFor(QStringLiteral("flip_praise_%1").arg(std::min(m_streak - 1, 4))));
    }
    const QJsonObject pair = pairOf(m_cards[a]);
    m_lastMatch = pair;
    m_matched.insert(m_cards[a].pairId);
    m_faceUp.clear();
    m_locked = false;
    Q_EMIT changed();
    // The time may have run out during the 320 ms before this step; the game is then finished
    // already and no new round may start.
    if (m_matched.size() >= m_pairs.size() && !m_finished) {
        if (m_mode == QLatin1String("time") || m_mode == QLatin1String("marathon"))
            startDetached(nextRound());
        else
            startDetached(finish(QStringLiteral("done")));
    }
}

void FlipGamePageState::showMiss(int a, int b, quint64 game)
{
    if (!live() || game != m_game)
        return;
    hapticFeedback(HapticKind::miss);
    m_wrong = { a, b };
    Q_EMIT changed();
}

void FlipGamePageState::resolveMiss(quint64 game)
{
    if (!live() || game != m_game)
        return;
    m_wrong.clear();
    m_faceUp.clear();
    m_locked = false;
    Q_EMIT changed();
    if (m_mode == QLatin1String("marathon")) {
        // With a budget of 5, the fourth mistake leaves 1 heart and the fifth leaves 0, which ends
        // the game. The other modes count mistakes without ending on them.
        m_hearts = m_mistakeBudget - m_mistakes;
        Q_EMIT changed();
        if (m_hearts < 1)
            startDetached(finish(QStringLiteral("mistakes")));
    }
}

void FlipGamePageState::tick()
{
    if (!live() || m_finished)
        return;
    // The unclamped value decides the end and the clamped one feeds the progress bar: with a 60000
    // ms limit, 45000 ms gives 0.25. The lower bound of 1 rules out a division by zero.
    const double f = 1.0 - double(clockMs()) / double(std::max(1, m_timeLimit));
    m_timeLeft = std::clamp(f, 0.0, 1.0);
    Q_EMIT changed();
    if (f <= 0)
        startDetached(finish(QStringLiteral("time")));
}

QCoro::Task<void> FlipGamePageState::nextRound()
{
    const quint64 game = m_game;
    // Taps are ignored in this phase, so the finished board stays untouched through the pause and
    // the request for the next one. The coroutine itself ends at once; the timer carries the work
    // on.
    m_phase = QStringLiteral("between");
    Q_EMIT changed();
    games::afterDelay(this, 700, [this, game] {
        if (!live() || game != m_game || m_finished)
            return;
        // The lambda captures nothing and takes its values as parameters, because these are copied
        // into the coroutine frame, while captures would be gone with the lambda object at the
        // first suspension.
        startDetached([](QPointer<FlipGamePageState> s, quint64 g) -> QCoro::Task<void> {
            if (!s)
                co_return;
            const bool dealt = co_await s->deal(s->m_round + 1);
            if (!s || !dealt || !s->live() || g != s->m_game || s->m_finished)
                co_return;
            // Time mode skips the preview, since its clock is running; marathon shows each new
            // board first.
            if (s->m_mode == QLatin1String("time")) {
                s->m_phase = QStringLiteral("playing");
                Q_EMIT s->changed();
            } else {
                s->beginPreview();
            }
        }(this, game));
    });
    co_return;
}

// Several paths can lead here, such as the last match, the clock or the last heart; the first one
// wins and sets the reason, and later calls return at once.
QCoro::Task<void> FlipGamePageState::finish(QString reason)
{
    if (m_finished || !live())
        co_return;
    m_finished = true;
    m_ticker.stop();
    ++m_blindSeq;
    // The elapsed time must be taken before the start is reset, because without a start clockMs()
    // only returns the old stopped value.
    m_clockStopped = clockMs();
    m_clockStart.reset();
    const qint64 elapsed = m_clockStopped;

    // The words missed at least twice, most first (the earlier dealt first among equals).
    QList<qint64> ids;
    // Collecting in dealing order lets the stable sort settle ties: A, B and C dealt in that order
    // and missed 2, 3 and 2 times come out as B, A, C.
    for (qint64 id : std::as_const(m_dealOrder)) {
        if (m_missCounts.value(id) >= 2)
            ids << id;
    }
    for (auto it = m_missCounts.cbegin(); it != m_missCounts.cend(); ++it) {
        if (it.value() >= 2 && !ids.contains(it.key()))
            ids << it.key();
    }
    std::stable_sort(ids.begin(), ids.end(), [this](qint64 x, qint64 y) { return m_missCounts.value(x) > m_missCounts.value(y); });
    ids = ids.mid(0, 6);

    m_endReason = reason;
    m_phase = QStringLiteral("saving");
    m_struggled.clear();
    for (qint64 id : ids) {
        if (m_pairsByWord.contains(id))
            m_struggled << m_pairsByWord.value(id);
    }
    Q_EMIT changed();
    QJsonArray missed;
    for (qint64 id : ids)
        missed.append(id);
    // A game that took less than a millisecond is still reported as 1, never 0.
    qint64 ms = std::max<qint64>(elapsed, 1);
    if (m_mode == QLatin1String("time"))
        ms = std::min<qint64>(ms, kDeviceTimeMs);
    m_lastFinish = QJsonObject { { QStringLiteral("action"), QStringLiteral("finish") }, { QStringLiteral("mode"), m_mode },
        { QStringLiteral("size"), m_size }, { QStringLiteral("level"), m_level }, { QStringLiteral("ui"), uiLanguageCode() },
        { QStringLiteral("moves"), m_moves }, { QStringLiteral("ms"), ms }, { QStringLiteral("matched"), m_matchedCount },
        { QStringLiteral("mistakes"), m_mistakes }, { QStringLiteral("missed"), missed } };
    const QJsonObject body = m_lastFinish;
    QPointer<FlipGamePageState> self(this);
    const quint64 game = m_game;
    const std::optional<QJsonObject> answer = co_await games::submitFinish(QStringLiteral("flip"), body);
    // A new game may have begun while the result was being sent; its state must not be overwritten
    // by the old answer.
    if (!self || !live() || game != m_game)
        co_return;
    // Without an answer the game still reaches "done", but m_result stays empty, so a reader of
    // the state has to allow for that.
    if (!answer) {
        showToast(m_screen, textFor(QStringLiteral("flip_saved_error")), true);
        m_phase = QStringLiteral("done");
        Q_EMIT changed();
        co_return;
    }
    m_result = *answer;
    Q_EMIT changed();
    hapticFeedback(HapticKind::vibrate);
    // The check handed over turns false once the page closes or another game starts, so stars of
    // an old result do not count up in a new one.
    games::revealStars(this, *answer, [this, game] { return live() && game == m_game; }, [this](int k) {
        m_shownStars = k;
        Q_EMIT changed();
    });
    m_phase = QStringLiteral("done");
    Q_EMIT changed();
}
