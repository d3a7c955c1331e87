// The word-rain run: deals, the frame step, answers and the finish.
#include "games/word_rain_page.h"

#include "api/api_errors.h"
#include "core/detached_task.h"
#include "core/ui_language_state.h"
#include "games/game_delays.h"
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

// Used when round 1 lacks a positive number of its own. The heart count also fills reset(), so the
// count has a value before the first answer arrives.
constexpr int kDeviceHearts = 3;
constexpr double kDeviceStartMs = 9000;
constexpr double kDeviceMinMs = 3000;
constexpr double kDeviceStepMs = 160;

// A positive whole number of a deal, else the device deal's value.
double positiveOr(const QJsonValue &value, double fallback)
{
    const qint64 v = asInt(value);
    return v > 0 ? double(v) : fallback;
}

qint64 itemId(const QJsonObject &item)
{
    return asInt(item.value(QStringLiteral("vocab_id")));
}

} // namespace

const QList<WordGameMode> &rainModeStyles()
{
    static const QList<WordGameMode> styles {
        { QStringLiteral("daily"), QColor(0xFBBF24), QColor(0xB45309), QColor(0x7C2D12), QStringLiteral("local_fire_department") },
        { QStringLiteral("classic"), QColor(0x3B82F6), QColor(0x1D4ED8), QColor(0x1E3A8A), QStringLiteral("water_drop") },
        { QStringLiteral("reverse"), QColor(0xA855F7), QColor(0x6D28D9), QColor(0x4C1D95), QStringLiteral("swap_vert") },
    };
    return styles;
}

WordGameMode rainModeStyle(const QString &mode)
{
    return wordGameModeOf(rainModeStyles(), mode, 1);
}

qint64 RainDrop::vocabId() const
{
    return itemId(item);
}

double RainDrop::progress(double clock) const
{
    if (state != QLatin1String("fall"))
        return 1;
    // A fall time of 0 or less counts as landed, which also avoids a division by zero. With spawn
    // 1000 and fall 9000, clock 5500 gives (5500 − 1000) / 9000 = 0.5.
    return fall > 0 ? std::clamp((clock - spawn) / fall, 0.0, 1.0) : 1.0;
}

WordRainPageState::WordRainPageState(QString mode, QString level, QWidget *screen, QObject *parent)
    : QObject(parent)
    , m_mode(std::move(mode))
    , m_level(std::move(level))
    , m_screen(screen)
{
    m_frameTimer.setTimerType(Qt::PreciseTimer);
    m_frameTimer.setInterval(16);
    // The timer just asks for a frame; how far the game moves comes from m_frameClock, in
    // microseconds, so a late timeout gives a larger step instead of slower drops.
    connect(&m_frameTimer, &QTimer::timeout, this, [this] { tick(m_frameClock.nsecsElapsed() / 1000); });
}

WordRainPageState::~WordRainPageState()
{
    m_closed = true;
    m_frameTimer.stop();
}

int WordRainPageState::missesOf(qint64 id) const
{
    for (const auto &[key, count] : m_misses) {
        if (key == id)
            return count;
    }
    return 0;
}

double WordRainPageState::fallFor(double startMs, double minMs, double stepMs, int correct)
{
    // With the device numbers, 10 correct answers give 9000 − 1600 = 7400 ms. The floor takes over
    // at the 38th, where 9000 − 6080 = 2920 is raised to 3000.
    return std::max(minMs, startMs - stepMs * correct);
}

double WordRainPageState::fallMs() const
{
    return fallFor(m_startMs, m_minMs, m_stepMs, m_correct);
}

const RainDrop *WordRainPageState::target() const
{
    const RainDrop *best = nullptr;
    for (const RainDrop &d : m_drops) {
        // The strict comparison keeps the drop that comes earlier in the list when two have the
        // same spawn time. Answered and landed drops that still linger are passed over.
        if (d.state == QLatin1String("fall") && (!best || d.spawn < best->spawn))
            best = &d;
    }
    return best;
}

void WordRainPageState::close()
{
    m_closed = true;
    stopDriver();
}

void WordRainPageState::setPaused(bool paused)
{
    m_paused = paused;
    // A pause leaves m_tickerRunning set, which is how the resume knows a run was in progress.
    // After stopDriver() the flag is clear, so showing the screen again starts nothing.
    if (paused)
        m_frameTimer.stop();
    else if (m_tickerRunning)
        startDriver();
}

void WordRainPageState::startDriver()
{
    m_tickerRunning = true;
    // The last elapsed time and the frame clock must restart together, since tick() takes their
    // difference. This also keeps the time spent paused out of the game clock.
    m_lastElapsedUs = 0;
    m_frameClock.start();
    // The flag above is set even if the timer may not run yet, so play begun while paused gets its
    // frames at the next setPaused(false).
    if (m_driverEnabled && !m_paused && !m_closed)
        m_frameTimer.start();
}

void WordRainPageState::stopDriver()
{
    m_tickerRunning = false;
    m_frameTimer.stop();
}

void WordRainPageState::reset()
{
    // A new run number makes a deal, finish or star delay still pending from the previous run
    // recognise itself as stale and drop its outcome.
    ++m_run;
    m_phase = QStringLiteral("loading");
    m_drops.clear();
    m_queue.clear();
    m_items.clear();
    m_exclude.clear();
    m_misses.clear();
    m_spawned.clear();
    m_clock = m_lastSpawn = 0;
    m_dropCounter = m_shownStars = m_score = m_combo = m_bestCombo = m_correct = 0;
    m_hearts = kDeviceHearts;
    m_round = 1;
    m_dealing = m_over = m_supplyEnded = false;
    m_result.reset();
    m_lastItem.reset();
    m_praise.reset();
    m_finishReason = QStringLiteral("over");
    m_missedWords.clear();
    m_roundWords.clear();
    Q_EMIT changed();
}

QCoro::Task<void> WordRainPageState::start()
{
    m_started = true;
    stopDriver();
    reset();
    QPointer<WordRainPageState> self(this);
    const quint64 run = m_run;
    const bool dealt = co_await deal(1);
    // When round 1 failed, deal() has already closed the state and asked for the screen to close,
    // so nothing is left to do here.
    if (!self || !live() || run != m_run || !dealt)
        co_return;
    m_phase = QStringLiteral("ready");
    Q_EMIT changed();
}

QCoro::Task<bool> WordRainPageState::deal(int round)
{
    // The state can be destroyed or restarted while the request is out. The guarded pointer and
    // the run number taken here are compared after the wait, before any member is touched.
    QPointer<WordRainPageState> self(this);
    const quint64 run = m_run;
    m_dealing = true;
    // Ids of the words dealt so far in this run, joined as in "12,40"; round 1 sends an empty
    // text.
    QStringList exclude;
    for (qint64 id : std::as_const(m_exclude))
        exclude << QString::number(id);
    const QJsonObject body { { QStringLiteral("action"), QStringLiteral("deal") }, { QStringLiteral("mode"), m_mode },
        { QStringLiteral("level"), m_level }, { QStringLiteral("ui"), uiLanguageCode() }, { QStringLiteral("round"), round },
        { QStringLiteral("exclude"), exclude.join(QLatin1Char(',')) } };
    QJsonObject answer;
    std::exception_ptr failure;
    try {
        answer = co_await WordGamesEngine::instance().request(QStringLiteral("rain"), body);
    } catch (...) {
        failure = std::current_exception();
    }
    // A closed screen or a run replaced by play again takes nothing from this answer.
    if (!self || !live() || run != m_run)
        co_return false;
    // Cleared after the stale check on purpose: an answer from an old run must not release the
    // flag that now belongs to the new run's own deal.
    m_dealing = false;
    const QList<QJsonObject> items = failure ? QList<QJsonObject>() : asMapList(answer.value(QStringLiteral("items")));
    // Fewer than 8 words counts as a deal that failed, and none of them are added.
    if (failure || items.size() < 8) {
        if (round > 1) {
            endSupply(failure ? QString() : textFor(QStringLiteral("wg_not_enough")), failure);
            co_return false;
        }
        if (failure)
            showApiError(m_screen, failure);
        else
            showToast(m_screen, textFor(QStringLiteral("wg_not_enough")), true);
        close();
        Q_EMIT closeRequested();
        co_return false;
    }
    // Moves on once the words are accepted, so m_round names the last round that was really dealt.
    m_round = round;
    for (const QJsonObject &item : items) {
        const qint64 id = itemId(item);
        // Items stay here after their drops are gone, because beginSaving() looks up the played
        // and missed words by id.
        m_items.insert(id, item);
        m_exclude << id;
    }
    m_queue << items;
    // Later rounds leave hearts and speeds alone, so a new deal neither refills lost hearts nor
    // resets the pace reached through m_correct.
    if (round == 1) {
        m_hearts = int(positiveOr(answer.value(QStringLiteral("hearts")), kDeviceHearts));
        const QJsonObject speed = asJsonMap(answer.value(QStringLiteral("speed")));
        m_startMs = positiveOr(speed.value(QStringLiteral("start_ms")), kDeviceStartMs);
        m_minMs = positiveOr(speed.value(QStringLiteral("min_ms")), kDeviceMinMs);
        m_stepMs = positiveOr(speed.value(QStringLiteral("step_ms")), kDeviceStepMs);
    }
    co_return true;
}

void WordRainPageState::endSupply(const QString &toast, const std::exception_ptr &error)
{
    // The run keeps what it has: the words queued and falling play out, then it finishes.
    m_supplyEnded = true;
    if (error)
        showApiError(m_screen, error);
    else
        showToast(m_screen, toast, true);
    Q_EMIT changed();
}

void WordRainPageState::startDeal(int round)
{
    // The state and round are passed as parameters, not captured: parameters are copied into the
    // coroutine, while captures would die with this temporary lambda at the first suspension.
    startDetached([](QPointer<WordRainPageState> self, int r) -> QCoro::Task<void> {
        if (self)
            co_await self->deal(r);
    }(this, round));
}

void WordRainPageState::beginPlay()
{
    // Accepts the tap in the ready phase alone, so a second tap cannot restart the frame clock in
    // mid-play.
    if (m_phase != QLatin1String("ready") || !live())
        return;
    m_phase = QStringLiteral("playing");
    startDriver();
    Q_EMIT changed();
}

void WordRainPageState::tick(qint64 elapsedUs)
{
    if (m_over || !live())
        return;
    // Microseconds become whole milliseconds, held to 0..100. A 2 s stall thus moves the game by
    // 100 ms, and the drops do not jump to the ground.
    const qint64 dt = std::clamp<qint64>((elapsedUs - m_lastElapsedUs) / 1000, 0, 100);
    m_lastElapsedUs = elapsedUs;
    m_clock += double(dt);
    const double fall = fallMs();

    const auto fallingCount = [this] {
        return std::count_if(m_drops.cbegin(), m_drops.cend(), [](const RainDrop &d) { return d.state == QLatin1String("fall"); });
    };
    const qsizetype falling = fallingCount();
    // At most 3 words fall at once, spaced by half the current fall time: 4500 ms at a fall of
    // 9000. With nothing falling the next word comes at once, without the wait.
    if (!m_queue.isEmpty() && falling < 3 && (falling == 0 || m_clock - m_lastSpawn >= 0.5 * fall)) {
        RainDrop drop;
        drop.item = m_queue.takeFirst();
        m_spawned << drop.vocabId();
        drop.id = ++m_dropCounter;
        drop.spawn = m_clock;
        // Stored in the drop, so later correct answers speed up new drops and not the ones already
        // on their way.
        drop.fall = fall;
        drop.x = 0.3 + 0.4 * QRandomGenerator::global()->generateDouble();
        m_drops << drop;
        m_lastSpawn = m_clock;
    }

    for (RainDrop &d : m_drops) {
        // Landing is judged on the drop's own fall time. Several drops may land in one frame, and
        // each costs a heart.
        if (d.state != QLatin1String("fall") || m_clock - d.spawn < d.fall)
            continue;
        d.state = QStringLiteral("bad");
        // Keeps the landed drop in the list for another 900 ms of game time; the erase below
        // removes it after that.
        d.lingerEnd = m_clock + 900;
        const qint64 id = d.vocabId();
        bool counted = false;
        for (auto &[key, count] : m_misses) {
            if (key == id) {
                ++count;
                counted = true;
            }
        }
        if (!counted)
            m_misses.append({ id, 1 });
        m_lastItem = d.item;
        --m_hearts;
        m_combo = 0;
        hapticFeedback(HapticKind::miss);
        // finish() runs up to its first wait right here and sets m_over, so another landing in
        // this same loop does not finish the run twice.
        if (m_hearts < 1 && !m_over)
            startDetached(finish(QStringLiteral("over")));
    }

    m_drops.erase(std::remove_if(m_drops.begin(), m_drops.end(),
                      [this](const RainDrop &d) { return d.state != QLatin1String("fall") && d.lingerEnd <= m_clock; }),
        m_drops.end());

    if (!m_over && live()) {
        const bool anyFalling = fallingCount() > 0;
        // Daily plays a single deal; the other modes keep asking for rounds until the supply ends.
        const bool endless = m_mode != QLatin1String("daily") && !m_supplyEnded;
        if (!m_queue.isEmpty() || anyFalling) {
            // Asks ahead while words remain, so play need not stop for the answer. After a deal of
            // 8, the third spawn leaves 5 queued and round 2 is requested. m_dealing holds back
            // further requests meanwhile.
            if (endless && m_queue.size() < 6 && !m_dealing) {
                m_dealing = true;
                startDeal(m_round + 1);
            }
        } else if (!endless) {
            // Lingering drops do not delay this; an empty queue and no falling word are enough.
            startDetached(finish(QStringLiteral("done")));
        } else if (!m_dealing) {
            // Nothing is left to play and no deal is pending. If one is pending, the frames simply
            // go on until its words arrive.
            m_dealing = true;
            startDeal(m_round + 1);
        }
    }
    Q_EMIT changed();
}

void WordRainPageState::answer(qint64 id)
{
    if (m_phase != QLatin1String("playing") || m_over || !live())
        return;
    RainDrop *t = const_cast<RainDrop *>(target());
    // Repeating a wrong choice on the same drop costs nothing. The drop keeps falling after a
    // wrong answer, so a different wrong choice takes another heart.
    if (!t || t->wrong.contains(id))
        return;
    if (id == t->vocabId()) {
        // Uses the combo before this answer: the first correct word gives 10, the second 12, and
        // from the eleventh in a row on 30.
        m_score += 10 + 2 * std::min(m_combo, 10);
        ++m_combo;
        ++m_correct;
        m_bestCombo = std::max(m_bestCombo, m_combo);
        t->state = QStringLiteral("ok");
        t->lingerEnd = m_clock + 450;
        m_lastItem = t->item;
        hapticFeedback(HapticKind::success);
        if (m_combo >= 5 && m_combo % 5 == 0) {
            ++m_praiseCounter;
            // Every fifth word in a row praises: combo 5 uses text 1, combo 20 text 4, and longer
            // combos stay at 4.
            m_praise = textFor(QStringLiteral("rain_praise_%1").arg(std::min(m_combo / 5, 4)));
            m_praiseAt = m_clock;
        }
    } else {
        t->wrong << id;
        const qint64 targetId = t->vocabId();
        bool counted = false;
        // Counted on the word asked for, not on the one chosen. A word answered wrongly twice that
        // then lands has 3 misses.
        for (auto &[key, count] : m_misses) {
            if (key == targetId) {
                ++count;
                counted = true;
            }
        }
        if (!counted)
            m_misses.append({ targetId, 1 });
        loseHeart();
    }
    Q_EMIT changed();
}

void WordRainPageState::loseHeart()
{
    --m_hearts;
    m_combo = 0;
    hapticFeedback(HapticKind::miss);
    if (m_hearts < 1)
        startDetached(finish(QStringLiteral("over")));
}

QList<qint64> WordRainPageState::topMissed() const
{
    QList<QPair<qint64, int>> sorted = m_misses;
    // The stable sort keeps words with equal misses in the order first missed. Misses of 7: 1, 3:
    // 2 and 9: 1 give 3, 7, 9; at most six ids are kept.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    QList<qint64> ids;
    for (qsizetype i = 0; i < std::min<qsizetype>(6, sorted.size()); ++i)
        ids << sorted[i].first;
    return ids;
}

void WordRainPageState::beginSaving(const QString &reason, const QList<qint64> &missed)
{
    m_finishReason = reason;
    m_phase = QStringLiteral("saving");
    m_missedWords.clear();
    for (qint64 id : missed) {
        if (m_items.contains(id))
            m_missedWords << m_items.value(id);
    }
    m_roundWords.clear();
    // The word list keeps spawn order, drops repeats and stops at 40 distinct ids.
    QList<qint64> seen;
    for (qint64 id : std::as_const(m_spawned)) {
        if (seen.size() >= 40)
            break;
        if (seen.contains(id))
            continue;
        seen << id;
        if (m_items.contains(id))
            m_roundWords << m_items.value(id);
    }
    Q_EMIT changed();
}

QCoro::Task<void> WordRainPageState::finish(QString reason)
{
    // Landings and wrong answers can both end the run; the first call wins and its reason stands.
    if (m_over)
        co_return;
    m_over = true;
    stopDriver();
    const QList<qint64> missed = topMissed();
    beginSaving(reason, missed);
    // Without a correct answer nothing is submitted. The result view gets a local result of zeros
    // in the submitted answer's place.
    if (m_correct == 0) {
        m_result = QJsonObject { { QStringLiteral("stars"), 0 }, { QStringLiteral("points"), 0 },
            { QStringLiteral("new_best"), false }, { QStringLiteral("streak"), QJsonObject { { QStringLiteral("current"), 0 } } },
            { QStringLiteral("board"), QJsonObject { { QStringLiteral("rows"), QJsonArray() } } } };
        m_phase = QStringLiteral("done");
        Q_EMIT changed();
        co_return;
    }
    QJsonArray missedIds;
    for (qint64 id : missed)
        missedIds.append(id);
    const QJsonObject body { { QStringLiteral("action"), QStringLiteral("finish") }, { QStringLiteral("mode"), m_mode },
        { QStringLiteral("level"), m_level }, { QStringLiteral("ui"), uiLanguageCode() }, { QStringLiteral("correct"), m_correct },
        { QStringLiteral("score"), m_score }, { QStringLiteral("combo"), m_bestCombo },
        { QStringLiteral("ms"), qint64(std::llround(m_clock)) }, { QStringLiteral("missed"), missedIds } };
    QPointer<WordRainPageState> self(this);
    const quint64 run = m_run;
    std::optional<QJsonObject> answer;
    try {
        answer = co_await WordGamesEngine::instance().submit(QStringLiteral("rain"), body);
    } catch (...) {
    }
    if (!self || !live() || run != m_run)
        co_return;
    // A failed submit still reaches "done", but m_result stays empty, so readers must handle a
    // finished run without a result.
    if (!answer) {
        showToast(m_screen, textFor(QStringLiteral("wg_saved_error")), true);
        m_phase = QStringLiteral("done");
        Q_EMIT changed();
        co_return;
    }
    m_result = *answer;
    Q_EMIT changed();
    hapticFeedback(HapticKind::vibrate);
    const int stars = int(std::clamp<qint64>(asInt(answer->value(QStringLiteral("stars"))), 0, 3));
    for (int k = 1; k <= stars; ++k) {
        // Stars appear one by one, at 880, 1260 and 1640 ms for three. Each step checks the run
        // again, as play again may have reset the count in between.
        games::afterDelay(this, 500 + 380 * k, [this, k, run] {
            if (!live() || run != m_run)
                return;
            hapticFeedback(HapticKind::success);
            m_shownStars = k;
            Q_EMIT changed();
        });
    }
    m_phase = QStringLiteral("done");
    Q_EMIT changed();
}
