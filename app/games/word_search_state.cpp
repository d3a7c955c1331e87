// The word-search game: boards, swipes, hints, the clock and the finish.
#include "games/word_search_page.h"

#include "api/api_errors.h"
#include "core/clock.h"
#include "core/detached_task.h"
#include "core/ui_language_state.h"
#include "games/game_delays.h"
#include "games/game_requests.h"
#include "games/game_widgets.h"
#include "games/word_games_engine.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/json_values.h"

#include <QJsonArray>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>

namespace {

// Ninety seconds, used in two places: applyDeal falls back on it when a deal brings no positive
// time_ms, and finish caps the time it reports in time mode with it.
constexpr int kDeviceTimeMs = 90000;

// The found, hinted, excluded and dealt records are all keyed by this id, so a word can be
// followed across them without comparing its text.
qint64 wordId(const QJsonObject &w)
{
    return asInt(w.value(QStringLiteral("vocab_id")));
}

// Half away from zero, as the snapping of a swipe rounds.
int roundAway(double v)
{
    // For -2.5 this takes floor(2.5 + 0.5) = 3 and negates it to -3, where a bare floor(v + 0.5)
    // would give -2. Swipes to the left and to the right so snap alike.
    return int(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

// A null, array or object cell becomes an empty string instead of being dropped, so the cells
// after it keep their column numbers.
QString cellText(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble());
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return QString();
}

} // namespace

const QList<WordGameMode> &wordSearchModeStyles()
{
    static const QList<WordGameMode> styles {
        { QStringLiteral("daily"), QColor(0xFBBF24), QColor(0xB45309), QColor(0x7C2D12), QStringLiteral("local_fire_department") },
        { QStringLiteral("classic"), QColor(0x14B8A6), QColor(0x0F766E), QColor(0x134E4A), QStringLiteral("search") },
        { QStringLiteral("time"), QColor(0xFB7185), QColor(0xBE123C), QColor(0x881337), QStringLiteral("timer") },
    };
    return styles;
}

WordGameMode wordSearchModeStyle(const QString &mode)
{
    return wordGameModeOf(wordSearchModeStyles(), mode, 1);
}

// Ten colours, the same number as the modulus that onSwipeEnd applies to its colour counter;
// change the two together.
const QList<QColor> &foundWordPalette()
{
    static const QList<QColor> palette { QColor(0xF472B6), QColor(0xFB923C), QColor(0xA78BFA), QColor(0x38BDF8), QColor(0xFACC15),
        QColor(0x34D399), QColor(0xF87171), QColor(0x818CF8), QColor(0x2DD4BF), QColor(0xE879F9) };
    return palette;
}

// Straightens a free drag into a run of cells along one of eight directions, both ends included.
// From (2,2) to (3,6) the angle is about 14 degrees, which rounds to direction 0, and the
// projection gives 4 steps, so the path is row 2, columns 2 to 6. The start must lie on the board,
// and the result holds at least that cell.
QList<SearchCell> snapSwipePath(SearchCell start, SearchCell target, int size)
{
    // Two equal cells have no direction to snap to.
    if (start == target)
        return { start };
    const int dr = target.row - start.row;
    const int dc = target.col - start.col;
    // The angle counted in steps of 45 degrees lies between -4 and 4. Masking with 7 wraps the
    // negative ones onto the table: -1 becomes 7, up and to the right, and -4 becomes 4, the same
    // left as +4.
    const int k = roundAway(std::atan2(double(dr), double(dc)) / (M_PI / 4)) & 7;
    static const int steps[8][2] = { { 0, 1 }, { 1, 1 }, { 1, 0 }, { 1, -1 }, { 0, -1 }, { -1, -1 }, { -1, 0 }, { -1, 1 } };
    const int sr = steps[k][0], sc = steps[k][1];
    // Projects the drag onto the chosen direction; the divisor is 1 for a straight step and 2 for
    // a diagonal one. From (0,0) to (3,2) the direction is diagonal and (3 + 2) / 2 = 2.5 rounds
    // to 3 steps, ending at (3,3).
    int n = roundAway(double(dr * sr + dc * sc) / double(sr * sr + sc * sc));
    const auto inside = [size](int r, int c) { return r >= 0 && c >= 0 && r < size && c < size; };
    // Rounding can carry the end off the board. With size 10, a drag from (7,8) to (9,9) gives 2
    // diagonal steps to (9,10), which is cut back to 1 step, ending at (8,9).
    while (n > 0 && !inside(start.row + n * sr, start.col + n * sc))
        --n;
    QList<SearchCell> path;
    for (int l = 0; l <= std::max(0, n); ++l)
        path.append({ start.row + l * sr, start.col + l * sc });
    return path;
}

WordSearchPageState::WordSearchPageState(QString mode, QString level, int size, QWidget *screen, QObject *parent)
    : QObject(parent)
    , m_mode(std::move(mode))
    , m_level(std::move(level))
    , m_requestSize(size)
    , m_screen(screen)
{
    // The interval is set here, but the ticker runs only once start() has a board in time mode.
    m_ticker.setInterval(100);
    connect(&m_ticker, &QTimer::timeout, this, &WordSearchPageState::tick);
}

WordSearchPageState::~WordSearchPageState()
{
    m_closed = true;
    m_ticker.stop();
}

void WordSearchPageState::close()
{
    m_closed = true;
    m_ticker.stop();
}

// The ticker is stopped before the signal goes out, so no tick can fall while its receivers take
// the screen down.
void WordSearchPageState::closeScreen()
{
    close();
    Q_EMIT closeRequested();
}

// A set m_clockStart means the clock is running; otherwise the frozen value is returned, which is
// 0 until a game has been finished.
qint64 WordSearchPageState::clockMs() const
{
    return m_clockStart ? Clock::monotonicMs() - *m_clockStart : m_clockStopped;
}

// Keeps the order in which the words were first dealt. A word dealt again in a later round keeps
// its old place but shows its newest data.
QList<QJsonObject> WordSearchPageState::dealtWords() const
{
    QList<QJsonObject> out;
    for (qint64 id : m_dealOrder)
        out << m_wordsById.value(id);
    return out;
}

std::optional<SearchCell> WordSearchPageState::cellAt(QPointF pos, qreal side) const
{
    if (side <= 0 || m_size <= 0)
        return std::nullopt;
    // Floor matters just above and left of the board: y = -5 with side 300 and size 10 gives
    // -0.17, which floors to -1 and is rejected, while a plain cast to int would make it row 0.
    const int row = int(std::floor(pos.y() / side * m_size));
    const int col = int(std::floor(pos.x() / side * m_size));
    if (row < 0 || col < 0 || row >= m_size || col >= m_size)
        return std::nullopt;
    return SearchCell { row, col };
}

// Rebuilds the colouring from the found words of the current board. A word at r 2, c 3 with dr 0,
// dc 1 and len 4 colours (2,3) to (2,6). Where two words cross, the one later in m_words gives the
// colour.
QHash<SearchCell, int> WordSearchPageState::foundCellColours() const
{
    QHash<SearchCell, int> out;
    for (const QJsonObject &w : m_words) {
        const auto it = m_found.constFind(wordId(w));
        if (it == m_found.cend())
            continue;
        const int r = int(asInt(w.value(QStringLiteral("r")))), c = int(asInt(w.value(QStringLiteral("c"))));
        const int dr = int(asInt(w.value(QStringLiteral("dr")))), dc = int(asInt(w.value(QStringLiteral("dc"))));
        const int len = int(std::clamp<qint64>(asInt(w.value(QStringLiteral("len"))), 0, 64));
        for (int j = 0; j < len; ++j)
            out.insert({ r + j * dr, c + j * dc }, *it);
    }
    return out;
}

// Serves for the first game and for a restart: all the game's state is reset before the first
// board is requested.
QCoro::Task<void> WordSearchPageState::start()
{
    m_started = true;
    m_ticker.stop();
    // Each start takes a new number. Replies and delayed calls compare it with the one they
    // remember, so those of an earlier game are dropped.
    const quint64 game = ++m_game;
    m_phase = QStringLiteral("loading");
    m_round = 1;
    m_found.clear();
    m_path.clear();
    m_swipeStart.reset();
    m_hint.reset();
    m_foundCount = m_hintsUsed = m_colourCounter = m_shownStars = 0;
    m_elapsed = 0;
    m_timeFraction = 1.0;
    m_finishing = false;
    m_result.reset();
    m_missedWords.clear();
    m_hinted.clear();
    m_exclude.clear();
    m_wordsById.clear();
    m_dealOrder.clear();
    m_clockStart.reset();
    m_clockStopped = 0;
    Q_EMIT changed();
    QPointer<WordSearchPageState> self(this);
    const bool dealt = co_await deal(1);
    // The pointer must be tested first, since the other tests read members of an object that may
    // have been deleted during the wait.
    if (!self || !live() || game != m_game || !dealt)
        co_return;
    // The clock starts once the board is there, so loading time is not counted against the player.
    m_clockStart = Clock::monotonicMs();
    m_phase = QStringLiteral("playing");
    if (m_mode == QLatin1String("time"))
        m_ticker.start();
    Q_EMIT changed();
}

// Requests a board and gives true only when it was applied. On false the caller must leave the
// phase alone, since the failure has been dealt with here or the reply no longer matters.
QCoro::Task<bool> WordSearchPageState::deal(int round)
{
    QPointer<WordSearchPageState> self(this);
    const quint64 game = m_game;
    const games::DealReply reply
        = co_await games::requestDeal(QStringLiteral("search"), games::dealBody(m_mode, m_level, round, m_exclude, m_requestSize));
    const QJsonObject &answer = reply.answer;
    const std::exception_ptr failure = reply.failure;
    // Time can run out while a later board is on its way; that board is then dropped so that it
    // does not overwrite the finished game.
    if (!self || !live() || game != m_game || (round > 1 && m_finishing))
        co_return false;
    const QList<QJsonObject> words = failure ? QList<QJsonObject>() : asMapList(answer.value(QStringLiteral("words")));
    // Fewer than three words is treated like a failed request, only with its own message.
    if (failure || words.size() < 3) {
        if (failure)
            showApiError(m_screen, failure);
        else
            showToast(m_screen, textFor(QStringLiteral("wg_not_enough")), true);
        // A later board that cannot come ends the game with what was found; the first closes.
        if (round > 1)
            co_await finish(QStringLiteral("done"));
        else
            closeScreen();
        co_return false;
    }
    for (const QJsonObject &w : words) {
        const qint64 id = wordId(w);
        // The ids go out with the next request as the words to leave out, so the list grows over
        // the whole game.
        m_exclude << id;
        if (!m_wordsById.contains(id))
            m_dealOrder << id;
        m_wordsById.insert(id, w);
    }
    applyDeal(answer, words, round);
    co_return true;
}

// Resets what belongs to one board. The found count, hints, colour counter and clock are left
// alone, because they run through every round of a game.
void WordSearchPageState::applyDeal(const QJsonObject &deal, const QList<QJsonObject> &words, int round)
{
    m_words = words;
    m_cells.clear();
    for (const QJsonValue &row : deal.value(QStringLiteral("cells")).toArray()) {
        QStringList cells;
        for (const QJsonValue &cell : row.toArray())
            cells << cellText(cell);
        m_cells << cells;
    }
    m_size = int(std::clamp<qint64>(asInt(deal.value(QStringLiteral("size"))), 0, 40));
    // Without a usable size the number of rows decides.
    if (m_size <= 0)
        m_size = int(m_cells.size());
    m_round = round;
    const qint64 limit = asInt(deal.value(QStringLiteral("time_ms")));
    // A limit of 0 gives 90000, and 7200000 is cut to one hour. The clock is not restarted per
    // round, so the limit is measured from the start of the game.
    m_timeLimit = limit > 0 ? int(std::min<qint64>(limit, 3600000)) : kDeviceTimeMs;
    m_found.clear();
    m_path.clear();
    m_swipeStart.reset();
    m_hint.reset();
    m_lastFound.reset();
    Q_EMIT changed();
}

void WordSearchPageState::tick()
{
    if (!live() || m_finishing)
        return;
    // With a limit of 90000, 67500 ms played leaves 0.25. The lower bound of 1 keeps the division
    // from meeting a zero limit.
    const double fraction = 1.0 - double(clockMs()) / double(std::max(1, m_timeLimit));
    m_timeFraction = std::clamp(fraction, 0.0, 1.0);
    // Only the time bar moves: a rebuild here would drop the swipe or tap in progress.
    Q_EMIT clockChanged();
    // finish stops the ticker and sets m_finishing before its first wait, so the end of time is
    // handled once.
    if (fraction <= 0)
        startDetached(finish(QStringLiteral("time")));
}

// The phase "between" refuses swipes and hints for the pause and the loading, while the clock goes
// on and may still end the game.
QCoro::Task<void> WordSearchPageState::nextRound()
{
    const quint64 game = m_game;
    m_phase = QStringLiteral("between");
    Q_EMIT changed();
    QPointer<WordSearchPageState> self(this);
    games::afterDelay(this, 800, [this, game] {
        if (!live() || game != m_game || m_finishing)
            return;
        // The pointer and the game number are passed as parameters because a coroutine copies
        // those into its frame, whereas captures would vanish with the temporary lambda at its
        // first wait.
        startDetached([](QPointer<WordSearchPageState> s, quint64 g) -> QCoro::Task<void> {
            if (!s)
                co_return;
            const bool dealt = co_await s->deal(s->m_round + 1);
            if (s && dealt && s->live() && g == s->m_game && !s->m_finishing) {
                s->m_phase = QStringLiteral("playing");
                Q_EMIT s->changed();
            }
        }(this, game));
    });
    co_return;
}

// Freezes the clock, reports the game and keeps the answer. The flag set at the top lets just the
// first of several callers through, be it the clock, the last word or a failed deal.
QCoro::Task<void> WordSearchPageState::finish(QString reason)
{
    if (m_finishing || !live())
        co_return;
    m_finishing = true;
    m_ticker.stop();
    // The time must be read before m_clockStart is cleared, as clockMs would otherwise return the
    // old stopped value.
    m_clockStopped = clockMs();
    m_clockStart.reset();
    m_elapsed = std::max<qint64>(1, m_clockStopped);
    // Reported as missed are the first six words a hint was used on, whether or not they were
    // found afterwards.
    const QList<qint64> missed = m_hinted.mid(0, 6);
    m_finishReason = reason;
    m_phase = QStringLiteral("saving");
    m_missedWords.clear();
    for (qint64 id : missed) {
        if (m_wordsById.contains(id))
            m_missedWords << m_wordsById.value(id);
    }
    Q_EMIT changed();
    QJsonArray missedIds;
    for (qint64 id : missed)
        missedIds.append(id);
    const qint64 ms = m_mode == QLatin1String("time") ? std::min<qint64>(m_elapsed, kDeviceTimeMs) : m_elapsed;
    const QJsonObject body { { QStringLiteral("action"), QStringLiteral("finish") }, { QStringLiteral("mode"), m_mode },
        { QStringLiteral("size"), m_requestSize }, { QStringLiteral("level"), m_level }, { QStringLiteral("ui"), uiLanguageCode() },
        { QStringLiteral("found"), m_foundCount }, { QStringLiteral("ms"), ms }, { QStringLiteral("hints"), m_hintsUsed },
        { QStringLiteral("missed"), missedIds } };
    QPointer<WordSearchPageState> self(this);
    const quint64 game = m_game;
    const std::optional<QJsonObject> answer = co_await games::submitFinish(QStringLiteral("search"), body);
    if (!self || !live() || game != m_game)
        co_return;
    // Without an answer the game still reaches "done", but with no result and no stars.
    if (!answer) {
        showToast(m_screen, textFor(QStringLiteral("wg_saved_error")), true);
        m_phase = QStringLiteral("done");
        Q_EMIT changed();
        co_return;
    }
    m_result = *answer;
    hapticFeedback(HapticKind::vibrate);
    games::revealStars(this, *answer, [this, game] { return live() && game == m_game; }, [this](int k) {
        m_shownStars = k;
        Q_EMIT changed();
    });
    // revealStars is not awaited, so the phase changes here even if stars are still being counted
    // up.
    m_phase = QStringLiteral("done");
    Q_EMIT changed();
}

void WordSearchPageState::onSwipeStart(QPointF pos, qreal side)
{
    if (m_phase != QLatin1String("playing") || !live())
        return;
    const std::optional<SearchCell> cell = cellAt(pos, side);
    if (!cell)
        return;
    m_swipeStart = *cell;
    hapticFeedback(HapticKind::selection);
    m_path = { *cell };
    // Swipes announce themselves with pathChanged, not changed, so listeners can redraw the path
    // alone.
    ++m_swipeRepaints;
    Q_EMIT pathChanged();
}

void WordSearchPageState::onSwipeUpdate(QPointF pos, qreal side)
{
    if (!m_swipeStart || m_phase != QLatin1String("playing"))
        return;
    const std::optional<SearchCell> cell = cellAt(pos, side);
    if (!cell)
        return;
    const QList<SearchCell> next = snapSwipePath(*m_swipeStart, *cell, m_size);
    // Paths from one start with the same length and the same last cell are identical, so moves
    // within a cell cause no repaint.
    if (!m_path.isEmpty() && next.size() == m_path.size() && next.last() == m_path.last())
        return;
    m_path = next;
    ++m_swipeRepaints;
    Q_EMIT pathChanged();
}

// Compares the swiped letters, forward and backward, with the words not yet found. The path is
// copied and cleared first, so the swipe is over whatever the outcome.
void WordSearchPageState::onSwipeEnd()
{
    if (!m_swipeStart)
        return;
    m_swipeStart.reset();
    const QList<SearchCell> path = m_path;
    m_path.clear();
    Q_EMIT pathChanged();
    if (path.size() < 2)
        return;
    QString forward;
    for (const SearchCell &c : path) {
        // The cells arrive separately from the size, so a row may be shorter than the board; such
        // places add no letter.
        if (c.row >= 0 && c.row < m_cells.size() && c.col >= 0 && c.col < m_cells[c.row].size())
            forward += m_cells[c.row][c.col];
    }
    // Letters may be more than one UTF-16 unit; reverse by code point.
    const QList<uint> points = forward.toUcs4();
    QString backward;
    for (auto it = points.crbegin(); it != points.crend(); ++it)
        backward += QString::fromUcs4(reinterpret_cast<const char32_t *>(&*it), 1);
    // Points into m_words and is therefore read before that list can be replaced by another deal.
    // The const loop also keeps the list from detaching under it.
    const QJsonObject *match = nullptr;
    for (const QJsonObject &w : std::as_const(m_words)) {
        if (m_found.contains(wordId(w)))
            continue;
        const QString text = asText(w.value(QStringLiteral("text")));
        if (text == forward || text == backward) {
            match = &w;
            break;
        }
    }
    if (!match) {
        hapticFeedback(HapticKind::miss);
        m_wrong = true;
        Q_EMIT changed();
        games::afterDelay(this, 350, [this] {
            if (!live())
                return;
            m_wrong = false;
            Q_EMIT changed();
        });
        return;
    }
    hapticFeedback(HapticKind::success);
    // The counter runs on through the rounds, so the eleventh word of a game gets index 0 again.
    m_found.insert(wordId(*match), m_colourCounter % 10);
    ++m_colourCounter;
    ++m_foundCount;
    m_lastFound = *match;
    const SearchCell first { int(asInt(match->value(QStringLiteral("r")))), int(asInt(match->value(QStringLiteral("c")))) };
    // A hint marks the first cell of its word, so finding that word takes the mark away.
    if (m_hint && *m_hint == first)
        m_hint.reset();
    Q_EMIT changed();
    if (m_found.size() >= m_words.size() && !m_finishing) {
        if (m_mode == QLatin1String("time")) {
            startDetached(nextRound());
        } else {
            // The game number is kept so that a restart within the 650 ms does not finish the new
            // game.
            const quint64 game = m_game;
            games::afterDelay(this, 650, [this, game] {
                if (live() && game == m_game)
                    startDetached(finish(QStringLiteral("done")));
            });
        }
    }
}

// Marks the first cell of a random unfound word. Every use raises the count sent at the end, even
// when the same word comes up twice, while m_hinted lists it once.
void WordSearchPageState::useHint()
{
    if (m_phase != QLatin1String("playing") || !live())
        return;
    QList<QJsonObject> unfound;
    for (const QJsonObject &w : std::as_const(m_words)) {
        if (!m_found.contains(wordId(w)))
            unfound << w;
    }
    // With nothing left to find there is no valid index to draw.
    if (unfound.isEmpty())
        return;
    const QJsonObject &w = unfound.at(int(QRandomGenerator::global()->bounded(quint32(unfound.size()))));
    ++m_hintsUsed;
    if (!m_hinted.contains(wordId(w)))
        m_hinted << wordId(w);
    hapticFeedback(HapticKind::selection);
    m_hint = SearchCell { int(asInt(w.value(QStringLiteral("r")))), int(asInt(w.value(QStringLiteral("c")))) };
    Q_EMIT changed();
}
