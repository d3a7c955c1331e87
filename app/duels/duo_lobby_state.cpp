/*
 * Runs the lobby's talk with the server and tells the page through changed. Reads go through
 * refresh, from the poll or by request, while create and join share start, which marks the state
 * busy, posts and then opens the game. Each coroutine can outlive the state or the signed-in
 * session, so after a wait it checks the guarded pointer first and only then touches members.
 */
#include "duels/duo_lobby_state.h"

#include "duels/duo_game_page.h"

#include "api/api_client.h"
#include "api/api_errors.h"
#include "core/detached_task.h"
#include "state/app_state.h"
#include "ui/kit/overlays.h"
#include "ui/kit/sign_in_gates.h"
#include "ui/values/json_values.h"

#include <optional>
#include <utility>

namespace {

// One interval shared by all lobby states. It is read when open() starts the timer, so a new value
// does not change a poll already running.
std::chrono::milliseconds &duoLobbyPollStore()
{
    static std::chrono::milliseconds interval {5000};
    return interval;
}

const QString kDuoLobbyAction = QStringLiteral("duo");

} // namespace

DuoLobbyPageState::DuoLobbyPageState(QObject *parent)
    : QObject(parent)
{
    // The check here is more than a shortcut: refresh during a read asks for a follow-up, so with
    // a 12 s reply the ticks at 5 s and 10 s would cause an extra read right behind it.
    connect(&m_poll, &QTimer::timeout, this, [this] {
        if (!m_reading)
            startDetached(refresh());
    });
}

DuoLobbyPageState::~DuoLobbyPageState()
{
    close();
}

void DuoLobbyPageState::setPollInterval(std::chrono::milliseconds interval)
{
    duoLobbyPollStore() = interval;
}

// False once closed or once the app state has moved past the generation noted before the wait, so
// a reply belonging to an earlier one is dropped.
bool DuoLobbyPageState::alive(quint64 generation) const
{
    return !m_closed && AppState::instance().isCurrent(generation);
}

// A second call while polling does nothing, and a closed state cannot be opened again.
void DuoLobbyPageState::open()
{
    if (m_closed || m_poll.isActive())
        return;
    startDetached(refresh());
    m_poll.start(duoLobbyPollStore());
    static const QStringList creatable {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1"), QStringLiteral("B2"), QStringLiteral("C1")};
    const QString current = AppState::instance().currentLevel();
    // A level outside the list, such as C2, leaves the default A1.
    if (creatable.contains(current))
        chosenLevel = current;
}

void DuoLobbyPageState::close()
{
    m_closed = true;
    m_poll.stop();
}

// A missing active_id and a null one both mean no game; the guest map has none.
bool DuoLobbyPageState::hasActiveGame() const
{
    if (!lobbyList)
        return false;
    const QJsonValue v = lobbyList->value(QStringLiteral("active_id"));
    return !v.isUndefined() && !v.isNull();
}

QCoro::Task<void> DuoLobbyPageState::refresh()
{
    if (m_closed)
        co_return;
    if (!ApiClient::instance().hasToken()) {
        if (!lobbyList) {
            lobbyList = QJsonObject {{QStringLiteral("guest"), true}};
            Q_EMIT changed();
        }
        co_return;
    }
    if (m_reading) {
        // The running read may predate a create or a join: read once more when it is back.
        m_readAgain = true;
        co_return;
    }
    QPointer<DuoLobbyPageState> self(this);
    const quint64 generation = AppState::instance().generation();
    const quint64 number = ++m_sent;
    m_reading = true;
    std::optional<QJsonValue> answer;
    try {
        answer = co_await ApiClient::instance().get(kDuoLobbyAction, ApiQuery {{QStringLiteral("action"), QStringLiteral("list")}});
    } catch (...) {
        // The list stays; the next tick tries again.
    }
    if (!self)
        co_return;
    m_reading = false;
    // Reading and clearing the flag together gives one follow-up however often it was asked: three
    // requests during one read lead to one more read.
    const bool again = std::exchange(m_readAgain, false);
    if (answer && alive(generation) && number == m_sent) {
        lobbyList = asJsonMapOrEmpty(*answer);
        Q_EMIT changed();
    }
    if (again && alive(generation))
        co_await refresh();
}

QCoro::Task<void> DuoLobbyPageState::create()
{
    co_await start(QJsonObject {{QStringLiteral("action"), QStringLiteral("create")}, {QStringLiteral("level"), chosenLevel}},
        QStringLiteral("new"), std::nullopt);
}

QCoro::Task<void> DuoLobbyPageState::join(qint64 roomId)
{
    co_await start(QJsonObject {{QStringLiteral("action"), QStringLiteral("join")}, {QStringLiteral("id"), roomId}}, roomId, roomId);
}

// A join already knows its game and passes openId; a create passes none and takes the id from the
// reply. An id of 0 opens nothing.
QCoro::Task<void> DuoLobbyPageState::start(QJsonObject body, QVariant busyValue, std::optional<qint64> openId)
{
    if (m_closed || isBusy())
        co_return;
    if (!ApiClient::instance().hasToken()) {
        if (m_context)
            co_await showLoginPrompt(m_context);
        co_return;
    }
    QPointer<DuoLobbyPageState> self(this);
    const quint64 generation = AppState::instance().generation();
    busy = busyValue;
    Q_EMIT changed();
    try {
        const QJsonValue answer = co_await ApiClient::instance().post(kDuoLobbyAction, body);
        if (!self || !alive(generation))
            co_return;
        busy = QVariant();
        Q_EMIT changed();
        const qint64 id = openId ? *openId : asInt(asJsonMapOrEmpty(answer).value(QStringLiteral("id")));
        if (id > 0)
            co_await openGame(id);
        co_return;
    } catch (...) {
        if (!self || !alive(generation))
            co_return;
        busy = QVariant();
        Q_EMIT changed();
        if (m_context)
            showApiError(m_context, std::current_exception());
    }
    // Reached only after a failure, since success returns above. It stands outside the handler
    // because C++ forbids co_await inside a catch block.
    co_await refresh();
}

QCoro::Task<void> DuoLobbyPageState::openGame(qint64 gameId)
{
    if (m_closed || !m_context)
        co_return;
    QPointer<DuoLobbyPageState> self(this);
    co_await pushPage(m_context, new DuoGamePage(int(gameId)));
    if (self && !m_closed)
        co_await refresh();
}

void DuoLobbyPageState::chooseLevel(const QString &level)
{
    chosenLevel = level;
    Q_EMIT changed();
}
