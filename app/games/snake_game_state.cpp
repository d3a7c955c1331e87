// The word snake: the puzzle, the run and its reports.
#include "games/snake_game_state.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "core/clock.h"
#include "core/detached_task.h"
#include "games/game_delays.h"
#include "state/outbox.h"
#include "ui/kit/press_controls.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"

#include <QJsonArray>
#include <algorithm>
#include <cmath>

namespace {

// A number truncated, or text parsed; 0 otherwise.
qint64 lenientInt(const QJsonValue &v)
{
    // Text is trimmed and parsed as a number: "abc" gives 0, and so does a number outside the
    // 64-bit range. Callers cannot tell such a 0 from a real one, so those that need a positive
    // value have to test for it.
    if (v.isString()) {
        // A text may hold a fraction too ("3.5"), which asWhole would refuse.
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok ? wholeOf(d, wholeInt64Range).value_or(0) : 0;
    }
    return v.isDouble() ? asWhole(v, wholeInt64Range).value_or(0) : 0;
}

QString letterText(const QJsonValue &v)
{
    // The word's letters and the tokens on the board both pass through here, so step() compares
    // like with like: a 7 sent as a number and a "7" sent as text are the same letter.
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble());
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return QString();
}

// Each element a map, else the answer is broken.
std::optional<QList<QJsonObject>> mapRows(const QJsonValue &v)
{
    // Two results must be kept apart: an empty list means that nothing was sent, while nullopt
    // means that something of the wrong shape was. One bad element spoils the whole list.
    QList<QJsonObject> out;
    if (v.isUndefined() || v.isNull())
        return out;
    if (!v.isArray())
        return std::nullopt;
    for (const QJsonValue &e : v.toArray()) {
        if (!e.isObject())
            return std::nullopt;
        out << e.toObject();
    }
    return out;
}

// A missing coordinate becomes 0, so an incomplete cell lies at the edge and is not reported.
QPoint cellOf(const QJsonObject &m)
{
    return QPoint(int(lenientInt(m.value(QStringLiteral("x")))), int(lenientInt(m.value(QStringLiteral("y")))));
}

// Lets an answer that arrived but cannot be played travel as an exception_ptr, like a failed
// request, so that the page needs only one error view.
struct BrokenPuzzle : std::exception {
    const char *what() const noexcept override { return "broken puzzle"; }
};

} // namespace

// The unit move for a direction. Rows count downwards, so "up" lowers y. Right is returned after
// the switch, so that every path has a value.
QPoint snakeStep(SnakeDirection d)
{
    switch (d) {
    case SnakeDirection::up:
        return { 0, -1 };
    case SnakeDirection::down:
        return { 0, 1 };
    case SnakeDirection::left:
        return { -1, 0 };
    case SnakeDirection::right:
        break;
    }
    return { 1, 0 };
}

SnakeDirection snakeOpposite(SnakeDirection d)
{
    switch (d) {
    case SnakeDirection::up:
        return SnakeDirection::down;
    case SnakeDirection::down:
        return SnakeDirection::up;
    case SnakeDirection::left:
        return SnakeDirection::right;
    case SnakeDirection::right:
        break;
    }
    return SnakeDirection::left;
}

// Gives icon and colour for the speed ids 1 to 3. An id that is not known here still gets a usable
// look, so the server can offer further speeds.
SnakeSpeedLook snakeSpeedLook(int id)
{
    switch (id) {
    case 1:
        return { QStringLiteral("hourglass_empty"), QColor(0xFF34D399) };
    case 2:
        return { QStringLiteral("speed"), QColor(0xFF88CAEC) };
    case 3:
        return { QStringLiteral("bolt"), QColor(0xFFFB923C) };
    default:
        return { QStringLiteral("speed"), appPalette().accent };
    }
}

// Picks a whole number of pixels per cell. For 390 px and 20 columns: 390 - 28 = 362, and 362 / 20
// gives 18, so the board is 360 px wide. With 10 columns the 36 is cut to 26. With 60 columns the
// 6 is raised to 12, and the board becomes wider than the space available. The floor of 1 for
// columns avoids a division by zero.
SnakeBoardSize snakeBoardSize(int available, int columns, int rows)
{
    const int boardWidth = std::clamp(available - 28, 240, 520);
    const int cell = std::clamp(boardWidth / std::max(1, columns), 12, 26);
    return { cell, cell * std::max(1, columns), cell * std::max(1, rows) };
}

QString snakeHintText(const QJsonObject &meaning, const QString &uiCode)
{
    // Tries the learner's language, then English, then Persian, and skips texts that are blank
    // after trimming. With "de" and an empty German text the English one is used; an interface
    // language not listed here starts at English.
    const QString own = uiCode == QLatin1String("fa") ? QStringLiteral("fa") : uiCode == QLatin1String("de") ? QStringLiteral("de") : QStringLiteral("en");
    for (const QString &key : { own, QStringLiteral("en"), QStringLiteral("fa") }) {
        const QString text = asText(meaning.value(key)).trimmed();
        if (!text.isEmpty())
            return text;
    }
    return QString();
}

SnakeGamePageState::SnakeGamePageState(std::optional<int> puzzleId, QWidget *screen, QObject *parent)
    : QObject(parent)
    , m_puzzleId(puzzleId && *puzzleId > 0 ? puzzleId : std::nullopt) // 0 or less is no puzzle id
    , m_screen(screen)
{
}

SnakeGamePageState::~SnakeGamePageState()
{
    dispose();
}

// Closes the state for good. Raising m_run as well makes delayed calls that carry an older run
// number drop out. It may be called more than once.
void SnakeGamePageState::dispose()
{
    m_closed = true;
    ++m_run;
}

bool SnakeGamePageState::locked() const
{
    return m_answer && m_answer->value(QStringLiteral("locked")).toBool(false);
}

// While m_watchStart is set the time is still running; after that the stopped value counts. The
// monotonic clock keeps a change of the system time out of the result.
qint64 SnakeGamePageState::stopwatchMs() const
{
    return m_watchStart ? Clock::monotonicMs() - *m_watchStart : m_watchStopped;
}

// The server's time counts only if its record says solved and holds a time that is not null;
// otherwise the locally measured time is shown.
qint64 SnakeGamePageState::resultMs() const
{
    if (m_my && m_my->value(QStringLiteral("solved")).toBool(false) && m_my->contains(QStringLiteral("solve_ms"))
        && !m_my->value(QStringLiteral("solve_ms")).isNull())
        return lenientInt(m_my->value(QStringLiteral("solve_ms")));
    return m_elapsed;
}

QCoro::Task<void> SnakeGamePageState::retry()
{
    // With no error there is nothing to retry. As the error is cleared before the load begins, a
    // second press during the load ends here too and starts no second request.
    if (!m_error || !live())
        co_return;
    m_error = nullptr;
    Q_EMIT changed();
    co_await loadPuzzle();
}

QCoro::Task<void> SnakeGamePageState::loadPuzzle()
{
    // The state may be deleted while the request is under way, so this pointer has to be tested
    // before any member is touched again.
    QPointer<SnakeGamePageState> self(this);
    ApiQuery query;
    if (m_puzzleId)
        query.append({ QStringLiteral("puzzle_id"), *m_puzzleId });
    std::exception_ptr failure;
    QJsonObject answer;
    try {
        answer = asJsonMapOrEmpty(co_await ApiClient::instance().get(QStringLiteral("word_snake"), query));
    } catch (...) {
        // Kept instead of handled here, so that the check for a deleted state comes first and both
        // kinds of failure take the same path below.
        failure = std::current_exception();
    }
    if (!self || !live())
        co_return;
    if (!failure) {
        // A locked answer is kept as it is, without asking for a map; it would otherwise count as
        // a broken puzzle.
        if (answer.value(QStringLiteral("locked")).toBool(false)) {
            m_answer = answer;
            Q_EMIT changed();
            co_return;
        }
        const QJsonValue map = answer.value(QStringLiteral("map"));
        if (!map.isObject() || !applyPuzzle(answer, map.toObject()))
            failure = std::make_exception_ptr(BrokenPuzzle());
    }
    if (failure) {
        m_error = failure;
        Q_EMIT changed();
        co_return;
    }
    Q_EMIT changed();
}

// Reads and checks the parts that can make a puzzle unplayable before it writes the first member,
// so returning false leaves the state as it was. The sizes are compared as 64-bit values and
// narrowed only afterwards.
bool SnakeGamePageState::applyPuzzle(const QJsonObject &answer, const QJsonObject &map)
{
    const qint64 width = lenientInt(map.value(QStringLiteral("width")));
    const qint64 height = lenientInt(map.value(QStringLiteral("height")));
    const qint64 tick = lenientInt(answer.value(QStringLiteral("tick_ms")));
    const auto tokenRows = mapRows(map.value(QStringLiteral("tokens")));
    const auto snakeRows = mapRows(map.value(QStringLiteral("snake")));
    const auto board = mapRows(answer.value(QStringLiteral("board")));
    const QJsonValue triesValue = answer.value(QStringLiteral("board_tries"));
    const auto boardTries = mapRows(triesValue);
    const QJsonValue my = answer.value(QStringLiteral("my"));
    // A board of no cells makes the wrap a division by zero, no snake has no head, and a step
    // time of 0 would run the snake without pause: such a puzzle cannot be played.
    if (width < 1 || height < 1 || width > 200 || height > 200 || tick <= 0 || !tokenRows || !snakeRows || snakeRows->isEmpty()
        || !board || !boardTries || !my.isObject())
        return false;
    m_answer = answer;
    m_width = int(width);
    m_height = int(height);
    // Capped at a minute, which also makes the narrowing to int certain to fit.
    m_stepMs = int(std::min<qint64>(tick, 60000));
    m_letters.clear();
    for (const QJsonValue &l : answer.value(QStringLiteral("letters")).toArray())
        m_letters << letterText(l);
    m_tokens.clear();
    for (const QJsonObject &t : *tokenRows)
        m_tokens << SnakeToken { letterText(t.value(QStringLiteral("ch"))), cellOf(t) };
    m_start.clear();
    for (const QJsonObject &c : *snakeRows)
        m_start << cellOf(c);
    QList<SnakeSpeed> speeds;
    for (const QJsonValue &v : answer.value(QStringLiteral("speeds")).toArray()) {
        const QJsonObject s = v.toObject();
        const qint64 ms = lenientInt(s.value(QStringLiteral("tick_ms")));
        // A speed without a positive step time could not be started, so it is left out. If none
        // remains, m_speeds keeps what it held.
        if (ms > 0)
            speeds << SnakeSpeed { int(lenientInt(s.value(QStringLiteral("id")))), int(std::min<qint64>(ms, 60000)) };
    }
    if (!speeds.isEmpty())
        m_speeds = speeds;
    m_my = my.toObject();
    m_attempts = int(std::max<qint64>(0, lenientInt(m_my->value(QStringLiteral("attempts")))));
    const QJsonValue speed = m_my->value(QStringLiteral("speed"));
    m_speedId = speed.isUndefined() || speed.isNull() ? 2 : int(lenientInt(speed));
    m_board = *board;
    // A missing list of tries falls back to the main board; mapRows() alone would have turned it
    // into an empty one.
    m_boardTries = triesValue.isUndefined() || triesValue.isNull() ? *board : *boardTries;
    m_meaning = asJsonMapOrEmpty(answer.value(QStringLiteral("meaning")));
    m_streak = int(lenientInt(asJsonMapOrEmpty(answer.value(QStringLiteral("streak"))).value(QStringLiteral("current"))));
    // Must come after m_start is filled, as the body is copied from it, and before the solved case
    // below, as it sets the phase to "ready" and the time to 0.
    resetRun();
    if (m_my->value(QStringLiteral("solved")).toBool(false)) {
        m_phase = QStringLiteral("solved");
        m_elapsed = lenientInt(m_my->value(QStringLiteral("solve_ms")));
    }
    return true;
}

// Puts the run back to its start. The new run number comes with it, so a countdown or step timer
// of the earlier run finds a number that is no longer current and does nothing.
void SnakeGamePageState::resetRun()
{
    ++m_run;
    m_watchStart.reset();
    m_watchStopped = 0;
    m_body = m_start;
    m_previous = m_start;
    m_heading = m_queued = SnakeDirection::right;
    m_eaten.clear();
    m_collected = 0;
    m_phase = QStringLiteral("ready");
    m_message.clear();
    m_elapsed = 0;
}

// Starts a run from any phase but "solved". A step time of 0 or less is refused, as it would make
// the snake run without pause.
void SnakeGamePageState::startRun(int id, int stepMs)
{
    if (!live() || stepMs <= 0 || m_phase == QLatin1String("solved") || m_body.isEmpty())
        return;
    hapticFeedback(HapticKind::selection);
    resetRun();
    m_speedId = id;
    m_stepMs = stepMs;
    m_phase = QStringLiteral("countdown");
    m_countdown = 3;
    m_pending = false;
    Q_EMIT changed();
    // Read after resetRun() has raised the number, so the timers started from here belong to this
    // run.
    const quint64 run = m_run;
    games::afterDelay(this, 700, [this, run] { countdownTick(run, 3); });
}

// Counts down by one every 700 ms: 3 shows at once, 2 after 700 ms, 1 after 1400 ms, and play
// begins after 2100 ms. Each tick first checks that its run is still the current one.
void SnakeGamePageState::countdownTick(quint64 run, int counter)
{
    if (!live() || run != m_run)
        return;
    --counter;
    if (counter > 0) {
        m_countdown = counter;
        Q_EMIT changed();
        games::afterDelay(this, 700, [this, run, counter] { countdownTick(run, counter); });
        return;
    }
    m_phase = QStringLiteral("playing");
    // Two clocks start together: nowMs() serves the drawing of the movement, the monotonic one the
    // measured time.
    m_lastStep = Clock::nowMs();
    m_watchStart = Clock::monotonicMs();
    Q_EMIT changed();
    scheduleStep(run);
}

// Each step arms the next only once it is done, so steps cannot overlap or pile up. The run and
// the phase are tested again after step(), because it may have ended the run by solving or
// failing.
void SnakeGamePageState::scheduleStep(quint64 run)
{
    games::afterDelay(this, m_stepMs, [this, run] {
        if (!live() || run != m_run || m_phase != QLatin1String("playing"))
            return;
        step();
        if (run == m_run && m_phase == QLatin1String("playing"))
            scheduleStep(run);
    });
}

void SnakeGamePageState::steer(SnakeDirection d)
{
    if (m_phase == QLatin1String("ready") || m_phase == QLatin1String("failed") || m_phase == QLatin1String("solved"))
        return;
    // Compared with the heading of the last step taken, not with the queued one. Heading right,
    // quick presses of up and then left leave up queued: left is refused, as it would turn the
    // snake back into itself. Among allowed presses the last one before the step wins.
    if (d == snakeOpposite(m_heading))
        return;
    m_queued = d;
}

// One move: take the queued heading, find the next cell, test for the snake itself, then for a
// token, and only then change the body.
void SnakeGamePageState::step()
{
    if (!live() || m_phase != QLatin1String("playing") || m_body.isEmpty())
        return;
    m_heading = m_queued;
    const QPoint delta = snakeStep(m_heading);
    const QPoint head = m_body.first();
    // The board wraps round. The remainder of a negative number is negative in C++, so the width
    // is added first: from column 0 to the left on 20 columns, -1 becomes 19, and from 19 to the
    // right 20 becomes 0.
    const QPoint next(((head.x() + delta.x()) % m_width + m_width) % m_width, ((head.y() + delta.y()) % m_height + m_height) % m_height);
    // The last cell is left out of the test, since the tail moves away from it in an ordinary
    // step. On a hit the body is not changed, so the snake stays where it was.
    for (qsizetype i = 0; i + 1 < m_body.size(); ++i) {
        if (m_body[i] == next) {
            fail(textFor(QStringLiteral("snake_fail_self")));
            return;
        }
    }
    int token = -1;
    for (int i = 0; i < m_tokens.size(); ++i) {
        // Eaten tokens are remembered by index and not by letter, so a word with the same letter
        // twice keeps both tokens apart.
        if (!m_eaten.contains(i) && m_tokens[i].cell == next) {
            token = i;
            break;
        }
    }
    // Saved before the head is added; the painter gets both bodies for drawing the movement
    // between them.
    m_previous = m_body;
    m_body.prepend(next);
    m_lastStep = Clock::nowMs();
    if (token < 0) {
        // Dropping the tail keeps the length. A step that eats a letter skips this, so the snake
        // grows by one cell.
        m_body.removeLast();
    } else {
        const QString wanted = m_collected < m_letters.size() ? m_letters[m_collected] : QString();
        // Letters must be eaten in the order of the word. The head has already moved at this
        // point, so a failed board shows it on the wrong letter.
        if (m_tokens[token].letter != wanted) {
            fail(textFor(QStringLiteral("snake_fail_wrong"), { { QStringLiteral("ch"), m_tokens[token].letter } }));
            return;
        }
        m_eaten.insert(token);
        ++m_collected;
        hapticFeedback(HapticKind::light);
        if (m_collected >= m_letters.size()) {
            solve();
            return;
        }
    }
    m_elapsed = stopwatchMs();
    Q_EMIT changed();
}

void SnakeGamePageState::solve()
{
    ++m_run; // no further step
    // Read before m_watchStart is cleared, as stopwatchMs() needs it while the watch is running.
    m_watchStopped = stopwatchMs();
    m_watchStart.reset();
    hapticFeedback(HapticKind::success);
    const qint64 ms = m_watchStopped;
    m_phase = QStringLiteral("solved");
    m_elapsed = ms;
    ++m_attempts;
    // The result shows at once; the report goes out afterwards and only adds to it.
    Q_EMIT changed();
    const QJsonObject body { { QStringLiteral("puzzle_id"), m_answer ? m_answer->value(QStringLiteral("puzzle_id")) : QJsonValue() },
        { QStringLiteral("action"), QStringLiteral("solve") }, { QStringLiteral("ms"), ms }, { QStringLiteral("speed"), m_speedId } };
    const bool signedIn = ApiClient::instance().hasToken();
    // The values are passed as parameters and not captured: a coroutine copies its parameters into
    // its own frame, while the captures would die with the temporary lambda at its first wait.
    startDetached([](QPointer<SnakeGamePageState> self, QJsonObject body, bool signedIn) -> QCoro::Task<void> {
        PostOrQueueResult result;
        try {
            // A learner's solve must not be lost: without a connection it waits in the Outbox.
            result = co_await postOrQueue(QStringLiteral("word_snake"), body, std::nullopt, signedIn);
        } catch (...) {
            co_return;
        }
        if (!self || !self->live())
            co_return;
        if (result.reply) {
            self->takeReport(*result.reply, true);
        } else if (result.queued) {
            self->m_pending = true;
            Q_EMIT self->changed();
        }
    }(this, body, signedIn));
}

// Ends the run like solve(), but with a message for the speed panel. The attempt is counted
// locally before the report is sent.
void SnakeGamePageState::fail(const QString &reason)
{
    ++m_run;
    m_watchStopped = stopwatchMs();
    m_watchStart.reset();
    hapticFeedback(HapticKind::miss);
    m_phase = QStringLiteral("failed");
    m_message = reason;
    ++m_attempts;
    Q_EMIT changed();
    const QJsonObject body { { QStringLiteral("puzzle_id"), m_answer ? m_answer->value(QStringLiteral("puzzle_id")) : QJsonValue() },
        { QStringLiteral("action"), QStringLiteral("fail") } };
    // Unlike a solve, a failed attempt is sent directly and never queued; if the request fails,
    // only the local count knows of it.
    startDetached([](QPointer<SnakeGamePageState> self, QJsonObject body) -> QCoro::Task<void> {
        QJsonObject reply;
        try {
            reply = asJsonMapOrEmpty(co_await ApiClient::instance().post(QStringLiteral("word_snake"), body));
        } catch (...) {
            co_return;
        }
        if (self && self->live())
            self->takeReport(reply, false);
    }(this, body));
}

void SnakeGamePageState::takeReport(const QJsonObject &reply, bool solved)
{
    const QJsonObject my = asJsonMapOrEmpty(reply.value(QStringLiteral("my")));
    // The count can only rise. If the learner has already failed a fifth time when the reply to
    // the fourth arrives, 5 is kept and not set back to 4.
    m_attempts = int(std::max<qint64>(m_attempts, lenientInt(my.value(QStringLiteral("attempts")))));
    // The reply to a failure changes nothing but the count; record, boards and streak are taken
    // over from the reply to a solve.
    if (solved) {
        if (!my.isEmpty())
            m_my = my;
        const auto board = mapRows(reply.value(QStringLiteral("board")));
        const QJsonValue triesValue = reply.value(QStringLiteral("board_tries"));
        const auto tries = mapRows(triesValue);
        // mapRows() gives an empty list for a missing key, so without the contains() test a short
        // reply would wipe the leaderboard.
        if (board && reply.contains(QStringLiteral("board"))) {
            m_board = *board;
            m_boardTries = (triesValue.isUndefined() || triesValue.isNull() || !tries) ? *board : *tries;
        }
        if (reply.contains(QStringLiteral("streak")))
            m_streak = int(lenientInt(asJsonMapOrEmpty(reply.value(QStringLiteral("streak"))).value(QStringLiteral("current"))));
    }
    Q_EMIT changed();
}

void SnakeGamePageState::setBoardSort(const QString &sort)
{
    // Any value other than "tries" means "time". Choosing the current sort again emits nothing and
    // saves a rebuild.
    const QString next = sort == QLatin1String("tries") ? QStringLiteral("tries") : QStringLiteral("time");
    if (next == m_sort)
        return;
    m_sort = next;
    Q_EMIT changed();
}
