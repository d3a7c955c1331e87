/*
 * Keeps one Duo game in step with the server: a repeating read fetches the record, the player's
 * moves are posted, and both kinds of reply meet in applyState(), which stores the record, sets
 * the clocks and emits changed(). Moves other than a report or a rematch go through runAction(),
 * which holds busy during the post and then reads once more. Objects can vanish while a coroutine
 * waits, so the coroutines test a QPointer to the state, and the closed flag or the user
 * generation, before they go on. The timers start in open(), and close() is final.
 */
#include "duels/duo_game_state.h"

#include "duels/duels_pages.h"
#include "duels/duo_clock.h"
#include "duels/duo_report_sheet.h"
#include "duels/duo_rules.h"

#include "api/api_client.h"
#include "api/api_errors.h"
#include "core/detached_task.h"
#include "state/app_state.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/json_values.h"

#include <memory>
#include <utility>

namespace {

// One interval shared by all pages: setIntervals() writes through the returned reference and
// open() reads it.
std::chrono::milliseconds &duoGamePollStore()
{
    static std::chrono::milliseconds interval {2500};
    return interval;
}

std::chrono::milliseconds &duoGameTickStore()
{
    static std::chrono::milliseconds interval {1000};
    return interval;
}

// kDuoGameAction names the endpoint; kDuoMoveAction is the key inside the request whose value
// picks the operation, such as "state" for a read or "guess" for a move.
const QString kDuoGameAction = QStringLiteral("duo");
const QString kDuoMoveAction = QStringLiteral("action");

} // namespace

DuoGamePageState::DuoGamePageState(int gameId, QObject *parent)
    : QObject(parent)
    , m_gameId(gameId)
{
    connect(&m_poll, &QTimer::timeout, this, [this] {
        // A tick while a slow read still runs adds nothing: that read's reply is as fresh.
        if (!m_reading)
            startDetached(load());
    });
    connect(&m_tick, &QTimer::timeout, this, &DuoGamePageState::tick);
}

DuoGamePageState::~DuoGamePageState()
{
    close();
}

// Affects only timers started afterwards, because open() reads the stored lengths once; a page
// that is already polling keeps its pace.
void DuoGamePageState::setIntervals(std::chrono::milliseconds poll, std::chrono::milliseconds tick)
{
    duoGamePollStore() = poll;
    duoGameTickStore() = tick;
}

bool DuoGamePageState::alive(quint64 generation) const
{
    // The generation is the one noted before the request went out, so a reply that returns under
    // another one is refused.
    return !m_closed && AppState::instance().isCurrent(generation);
}

void DuoGamePageState::open()
{
    // A second call while polling is ignored, and a closed page cannot be opened again because
    // m_closed is never reset.
    if (m_closed || m_poll.isActive())
        return;
    // A timer first fires after a full interval, so without this read the page would have no board
    // for the first 2.5 seconds.
    startDetached(load());
    m_poll.start(duoGamePollStore());
    m_tick.start(duoGameTickStore());
}

void DuoGamePageState::close()
{
    m_closed = true;
    m_poll.stop();
    m_tick.stop();
}

QJsonObject DuoGamePageState::body(const QJsonObject &fields) const
{
    // The game's id leads; the move's own fields follow in their order.
    QJsonObject out {{QStringLiteral("id"), m_gameId}};
    // insert() replaces the value of a key that is already there, so a move's fields must not
    // contain an id of their own.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

QCoro::Task<void> DuoGamePageState::load()
{
    // A read asked for during a move is dropped without setting m_readAgain, since runAction()
    // reads by itself once busy is cleared.
    if (busy || m_closed)
        co_return;
    if (m_reading) {
        // The running read may have left before a move: read once more when it is back.
        m_readAgain = true;
        co_return;
    }
    QPointer<DuoGamePageState> self(this);
    const quint64 generation = AppState::instance().generation();
    // Reads and moves draw from one counter. If read 4 is slow and move 5 is answered first,
    // m_shown becomes 5; read 4 then fails the number > m_shown test and its older board is
    // discarded.
    const quint64 number = ++m_sent;
    m_reading = true;
    std::optional<ApiReply> reply;
    try {
        reply = co_await ApiClient::instance().getReply(kDuoGameAction, ApiQuery {{kDuoMoveAction, QStringLiteral("state")}, {QStringLiteral("id"), m_gameId}});
    } catch (...) {
        // A failed read is silent: the board stays and the next poll tries again.
    }
    // The state may have been destroyed during the wait, so no member may be touched before this
    // test.
    if (!self)
        co_return;
    m_reading = false;
    // Both flags are cleared before the repeat: with m_reading still set, the nested load() would
    // only ask for another read and return.
    const bool again = std::exchange(m_readAgain, false);
    if (reply && alive(generation) && number > m_shown && !(reply->fromCache && m_live)) {
        m_shown = number;
        applyState(asJsonMapOrEmpty(reply->data), !reply->fromCache);
    }
    if (again && alive(generation))
        co_await load();
}

void DuoGamePageState::applyState(const QJsonObject &next, bool live)
{
    if (live) {
        // Cues need an earlier live record, so the first one is silent. When agents_found goes
        // from 3 to 4 the success cue plays once; the next poll compares 4 with 4 and stays quiet.
        // Likewise only the step into the lost phase vibrates.
        if (m_lastLive) {
            if (asInt(next.value(QStringLiteral("agents_found"))) > asInt(m_lastLive->value(QStringLiteral("agents_found"))))
                hapticFeedback(HapticKind::success);
            if (duoPhase(next) == DuoPhase::lost && duoPhase(*m_lastLive) != DuoPhase::lost)
                hapticFeedback(HapticKind::vibrate);
        }
        m_lastLive = next;
        countdown = duoClockSeconds(next, QStringLiteral("deadline_in"));
        runningTime = duoClockSeconds(next, QStringLiteral("elapsed"));
    } else {
        // The stored board is old: its deadline and running time no longer hold.
        countdown.reset();
        runningTime.reset();
    }
    m_live = live;
    state = next;
    rebuild();
}

// True means that the post returned without throwing, even when its reply was not applied because
// a newer board was already shown.
QCoro::Task<bool> DuoGamePageState::runAction(QJsonObject fields)
{
    if (m_closed)
        co_return false;
    QPointer<DuoGamePageState> self(this);
    const quint64 generation = AppState::instance().generation();
    busy = true;
    rebuild();
    bool ok = false;
    const quint64 number = ++m_sent;
    try {
        const QJsonValue answer = co_await ApiClient::instance().post(kDuoGameAction, body(fields));
        if (!self)
            co_return false;
        ok = true;
        if (alive(generation) && number > m_shown) {
            m_shown = number;
            applyState(asJsonMapOrEmpty(answer), true);
        }
    } catch (...) {
        if (!self)
            co_return false;
        if (alive(generation) && m_context)
            showApiError(m_context, std::current_exception());
    }
    // A page closed during the post gets no rebuild and no further read.
    if (m_closed)
        co_return ok;
    // busy has to fall before load(), which returns at once while it is set. If a read sent before
    // the move is still running, load() queues another behind it.
    busy = false;
    rebuild();
    co_await load();
    co_return ok;
}

QCoro::Task<void> DuoGamePageState::guess(int cell)
{
    co_await runAction(QJsonObject {{kDuoMoveAction, QStringLiteral("guess")}, {QStringLiteral("cell"), cell}});
}

QCoro::Task<void> DuoGamePageState::endTurn()
{
    if (busy)
        co_return;
    co_await runAction(QJsonObject {{kDuoMoveAction, QStringLiteral("end")}});
}

QCoro::Task<void> DuoGamePageState::sendClue()
{
    const QString word = clueText.trimmed();
    if (word.isEmpty() || busy || !state)
        co_return;
    QPointer<DuoGamePageState> self(this);
    const int number = duoClueNumber(*state, clueNumber);
    const bool ok = co_await runAction(QJsonObject {{kDuoMoveAction, QStringLiteral("clue")}, {QStringLiteral("word"), word}, {QStringLiteral("num"), number}});
    // After a failed post the word, the number and the translation switch stay as they were, so
    // the player can send the clue again.
    if (!ok || !self || m_closed)
        co_return;
    clueText.clear();
    Q_EMIT clueCleared();
    clueNumber = 1;
    showTranslations = false;
    rebuild();
}

QCoro::Task<void> DuoGamePageState::confirmLeave()
{
    if (busy || !m_context)
        co_return;
    QPointer<DuoGamePageState> self(this);
    // Picks the title, text and button together; with no record yet the wording for a game in play
    // is used.
    const bool waiting = state && duoPhase(*state) == DuoPhase::waiting;
    const bool yes = co_await confirmDialog(m_context, textFor(waiting ? QStringLiteral("duo_leave_wait_t") : QStringLiteral("duo_leave_play_t")),
        textFor(waiting ? QStringLiteral("duo_leave_wait_d") : QStringLiteral("duo_leave_play_d")), true,
        textFor(waiting ? QStringLiteral("duo_leave_close") : QStringLiteral("duo_leave_yes")));
    // busy is not set while the dialog is open, so polling goes on behind it and the page may be
    // closed or gone by the time of the answer.
    if (!yes || !self || m_closed)
        co_return;
    const bool ok = co_await runAction(QJsonObject {{kDuoMoveAction, QStringLiteral("leave")}});
    if (ok && self && !m_closed)
        Q_EMIT closeRequested();
}

// The reply is read only for the id of the next game. It bypasses runAction(), which would store
// it as this game's record.
QCoro::Task<void> DuoGamePageState::requestRematch()
{
    if (busy || m_closed)
        co_return;
    QPointer<DuoGamePageState> self(this);
    const quint64 generation = AppState::instance().generation();
    busy = true;
    rebuild();
    try {
        const QJsonValue answer = co_await ApiClient::instance().post(kDuoGameAction, body(QJsonObject {{kDuoMoveAction, QStringLiteral("rematch")}}));
        if (!self || !alive(generation))
            co_return;
        const qint64 next = asInt(asJsonMapOrEmpty(answer).value(QStringLiteral("id")));
        // With an id of zero or less the page stays, and the lines at the end clear busy to turn
        // its controls on again.
        if (next > 0) {
            // The page goes away: busy stays set until it does.
            Q_EMIT replaceRequested(int(next));
            co_return;
        }
    } catch (...) {
        if (!self || !alive(generation))
            co_return;
        if (m_context)
            showApiError(m_context, std::current_exception());
    }
    busy = false;
    rebuild();
}

QCoro::Task<void> DuoGamePageState::sendChat()
{
    const QString text = chatText.trimmed();
    if (text.isEmpty())
        co_return;
    // Emptied before the send, so that text typed while the post is under way is not wiped when it
    // returns.
    chatText.clear();
    Q_EMIT chatCleared();
    co_await runAction(QJsonObject {{kDuoMoveAction, QStringLiteral("chat")}, {QStringLiteral("body"), text}});
}

QCoro::Task<void> DuoGamePageState::openReportSheet()
{
    if (!m_context || m_closed)
        co_return;
    QPointer<DuoGamePageState> self(this);
    // The sheet goes with its overlay: what it holds is taken when send is pressed.
    struct Taken {
        QString reason;
        bool block = false;
    };
    auto taken = std::make_shared<Taken>();
    QPointer<ModalOverlay> overlay;
    QPointer<DuoReportSheet> sheet;
    // The callback takes both pointers by reference because neither is set yet when it is made.
    // They live in this coroutine's frame, which lasts while runModal() is awaited.
    sheet = new DuoReportSheet([taken, &overlay, &sheet] {
        if (!sheet || !overlay)
            return;
        taken->reason = sheet->reason();
        taken->block = sheet->block();
        overlay->finish(true);
    });
    overlay = new ModalOverlay(m_context->window(), sheet, ModalOverlay::Placement::bottom, 560);
    const QVariant result = co_await runModal(overlay);
    if (!self || m_closed || !result.toBool())
        co_return;
    if (!duoReportSendable(taken->reason, taken->block)) {
        if (m_context)
            showToast(m_context, textFor(QStringLiteral("duo_report_ph")), true);
        co_return;
    }
    const quint64 generation = AppState::instance().generation();
    try {
        // Posted directly, so busy stays untouched and the move controls remain on. The reply is
        // not used as a record; the load() below fetches one.
        co_await ApiClient::instance().post(kDuoGameAction, body(QJsonObject {{kDuoMoveAction, QStringLiteral("report")},
            {QStringLiteral("reason"), taken->reason}, {QStringLiteral("block"), taken->block}}));
        if (!self || !alive(generation))
            co_return;
        reported = true;
        rebuild();
        if (m_context)
            showToast(m_context, textFor(QStringLiteral("duo_report_done")));
        co_await load();
    } catch (...) {
        if (self && alive(generation) && m_context)
            showApiError(m_context, std::current_exception());
    }
}

void DuoGamePageState::tick()
{
    // Both clocks are empty before the first live record and while a cached board is shown, so
    // nothing is counted or redrawn then.
    if (m_closed || (!countdown && !runningTime))
        return;
    duoClockTick(countdown, runningTime);
    Q_EMIT clockTicked();
}

void DuoGamePageState::toggleChat()
{
    // Noted on opening and on closing alike. Closing with 5 messages stores 5; when 2 more arrive,
    // newMessageCount() compares 7 with 5.
    chatSeen = int(duoMapList(record().value(QStringLiteral("chat"))).size());
    chatOpen = !chatOpen;
    rebuild();
}

void DuoGamePageState::setClueNumber(int number)
{
    // Stored as given. clueValue() and sendClue() pass it through duoClueNumber() with the record
    // of that moment, so it follows later changes of the board.
    clueNumber = number;
    rebuild();
}

void DuoGamePageState::toggleTranslations()
{
    showTranslations = !showTranslations;
    rebuild();
}

int DuoGamePageState::clueMax() const
{
    return duoClueMax(record());
}

int DuoGamePageState::clueValue() const
{
    return duoClueNumber(record(), clueNumber);
}

int DuoGamePageState::newMessageCount() const
{
    return duoNewMessageCount(int(duoMapList(record().value(QStringLiteral("chat"))).size()), chatSeen, chatOpen);
}

std::optional<qint64> DuoGamePageState::myUserId() const
{
    const auto &user = AppState::instance().user();
    if (!user)
        return std::nullopt;
    return user->id();
}
