/*
 * Keeps the data behind the four game menus and carries out their taps. loadLobby fetches the
 * lobby for the current level, drops an answer that has gone stale and emits changed, on which the
 * page rebuilds itself from level, lobby and error. The derived states add their game's key, the
 * page to push and the leaderboard; after a game they load the lobby again if the menu is still
 * visible. The flip state also takes its card back from each lobby. A menu can be closed during a
 * co_await, so code that uses the state afterwards checks a guarded pointer first.
 */
#include "games/word_game_menu_state.h"

#include "state/app_state.h"
#include "core/detached_task.h"
#include "core/ui_language_state.h"
#include "games/connections_board_page.h"
#include "games/flip_game_page.h"
#include "api/api_client.h"
#include "api/api_errors.h"
#include "ui/kit/sign_in_gates.h"
#include "games/game_widgets.h"
#include "games/word_game_leaderboard_page.h"
#include "games/word_games_engine.h"
#include "games/word_rain_page.h"
#include "games/word_search_page.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

WordGameMenuState::WordGameMenuState(QString game, bool flushAfterLobby, QObject *parent)
    : QObject(parent)
    , m_game(std::move(game))
    , m_flush(flushAfterLobby)
{
}

QString WordGameMenuState::menuLevel(const std::optional<QString> &chosen)
{
    // A chosen level is returned unchecked; only the app's level has to be one of the five. With
    // nothing chosen, B2 stays B2 and a level outside the list becomes A1.
    if (chosen && !chosen->isEmpty())
        return *chosen;
    static const QStringList known { QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1"), QStringLiteral("B2"),
        QStringLiteral("C1") };
    const QString current = AppState::instance().currentLevel();
    return known.contains(current) ? current : QStringLiteral("A1");
}

QString WordGameMenuState::level() const
{
    return menuLevel(m_chosenLevel);
}

QCoro::Task<void> WordGameMenuState::loadLobby()
{
    QPointer<WordGameMenuState> self(this);
    // The number and the copies of level, generation and language are taken before the wait, to be
    // compared with the values after it.
    const quint64 request = ++m_request;
    const QString level = this->level();
    const quint64 generation = AppState::instance().generation();
    const QString ui = uiLanguageCode();
    const QJsonObject body { { QStringLiteral("action"), QStringLiteral("lobby") }, { QStringLiteral("level"), level },
        { QStringLiteral("ui"), ui } };
    std::optional<QJsonObject> answer;
    std::exception_ptr failure;
    try {
        answer = co_await WordGamesEngine::instance().request(m_game, body);
    } catch (...) {
        failure = std::current_exception();
    }
    // self comes first, as the other tests read members. If A1 is request 1 and the learner picks
    // B1 meanwhile, request 2 is the newest and the late A1 answer is dropped; a late failure is
    // dropped the same way.
    if (!self || m_closed || request != m_request || level != this->level()
        || !AppState::instance().isCurrent(generation) || ui != uiLanguageCode())
        co_return;
    if (failure) {
        m_error = failure;
        Q_EMIT changed();
        co_return;
    }
    // Lobby and derived fields must be in place before changed is emitted, since the page reads
    // them while it rebuilds.
    m_lobby = *answer;
    takeLobby(*answer);
    Q_EMIT changed();
    // The flush runs detached, so the menu does not wait for it, and its failure is swallowed. The
    // lambda captures nothing and so may outlive this object.
    if (m_flush) {
        startDetached([]() -> QCoro::Task<void> {
            try {
                co_await WordGamesEngine::instance().flushQueue();
            } catch (...) {
            }
        }());
    }
}

QCoro::Task<void> WordGameMenuState::setLevel(QString level)
{
    // The new level shows at once, still with the old lobby, until the answer replaces it.
    m_chosenLevel = level;
    Q_EMIT changed();
    co_await loadLobby();
}

QCoro::Task<void> WordGameMenuState::retry()
{
    // Clearing the error first brings back the loading view, or the earlier lobby if there is one.
    m_error = nullptr;
    Q_EMIT changed();
    co_await loadLobby();
}

WordRainMenuPageState::WordRainMenuPageState(QWidget *screen, QObject *parent)
    : WordGameMenuState(QStringLiteral("rain"), true, parent)
    , m_screen(screen)
{
}

QCoro::Task<void> WordRainMenuPageState::openGame(QString mode)
{
    if (!m_screen)
        co_return;
    QPointer<WordRainMenuPageState> self(this);
    co_await pushPage(m_screen, new WordRainPage(mode, level()));
    if (self && self->m_screen && self->m_screen->isVisible())
        co_await self->loadLobby();
}

void WordRainMenuPageState::openLeaderboard(const QString &mode)
{
    const WordGameMode style = rainModeStyle(mode);
    WordGameLeaderboardArgs args;
    args.game = QStringLiteral("rain");
    args.mode = mode;
    args.level = level();
    args.title = textFor(QStringLiteral("rain_mode_") + mode);
    args.valueLabel = [](const QJsonObject &row) { return localizeDigits(asInt(row.value(QStringLiteral("score")))); };
    args.colour = style.face;
    args.icon = style.icon;
    WordGameLeaderboardPage::openSheet(m_screen, args);
}

ConnectionsHubPageState::ConnectionsHubPageState(QWidget *screen, QObject *parent)
    : WordGameMenuState(QStringLiteral("connections"), false, parent)
    , m_screen(screen)
{
}

QCoro::Task<void> ConnectionsHubPageState::openGame(QString mode)
{
    if (!m_screen)
        co_return;
    QPointer<ConnectionsHubPageState> self(this);
    co_await pushPage(m_screen, new ConnectionsBoardPage(mode, level()));
    if (self && self->m_screen && self->m_screen->isVisible())
        co_await self->loadLobby();
}

void ConnectionsHubPageState::openLeaderboard(const QString &mode)
{
    const WordGameMode style = connectionsModeStyle(mode);
    WordGameLeaderboardArgs args;
    args.game = QStringLiteral("connections");
    args.mode = mode;
    args.level = level();
    args.title = textFor(mode == QLatin1String("daily") ? QStringLiteral("conn_daily_title") : QStringLiteral("conn_mode_free"));
    args.valueLabel = [](const QJsonObject &row) {
        return gameTimeLabel(asInt(row.value(QStringLiteral("ms"))));
    };
    args.colour = style.face;
    args.icon = style.icon;
    WordGameLeaderboardPage::openSheet(m_screen, args);
}

WordSearchMenuPageState::WordSearchMenuPageState(QWidget *screen, QObject *parent)
    : WordGameMenuState(QStringLiteral("search"), false, parent)
    , m_screen(screen)
{
}

void WordSearchMenuPageState::selectSize(int size)
{
    // The lobby request carries no size, so a new size needs a rebuild but no reload.
    if (!sizes().contains(size) || size == m_size)
        return;
    m_size = size;
    Q_EMIT changed();
}

QCoro::Task<void> WordSearchMenuPageState::openGame(QString mode)
{
    if (!m_screen)
        co_return;
    QPointer<WordSearchMenuPageState> self(this);
    co_await pushPage(m_screen, new WordSearchPage(mode, level(), sizeFor(mode)));
    if (self && self->m_screen && self->m_screen->isVisible())
        co_await self->loadLobby();
}

void WordSearchMenuPageState::openLeaderboard(const QString &mode)
{
    const WordGameMode style = wordSearchModeStyle(mode);
    WordGameLeaderboardArgs args;
    args.game = QStringLiteral("search");
    args.mode = mode;
    args.level = level();
    args.title = textFor(QStringLiteral("search_mode_") + mode);
    if (mode == QLatin1String("time"))
        args.valueLabel = [](const QJsonObject &row) { return localizeDigits(asInt(row.value(QStringLiteral("score")))); };
    else
        args.valueLabel = [](const QJsonObject &row) { return gameTimeLabel(asInt(row.value(QStringLiteral("ms")))); };
    args.colour = style.face;
    args.icon = style.icon;
    // Just classic offers sizes. The size picked in the menu is not passed on; the sheet starts
    // from its own openingSize.
    if (mode == QLatin1String("classic")) {
        args.sizes = sizes();
        args.sizeLabel = [](int size) { return textFor(QStringLiteral("search_size_%1").arg(size)); };
    }
    WordGameLeaderboardPage::openSheet(m_screen, args);
}

FlipLobbyPageState::FlipLobbyPageState(QWidget *screen, QObject *parent)
    : WordGameMenuState(QStringLiteral("flip"), true, parent)
    , m_screen(screen)
{
}

void FlipLobbyPageState::takeLobby(const QJsonObject &lobby)
{
    // Clamping happens in 64 bits, before the cast, so a huge number cannot wrap; 9 becomes 5.
    m_back = int(std::clamp<qint64>(asInt(lobby.value(QStringLiteral("back_id"))), 0, 5));
}

int FlipLobbyPageState::unlockedBacks() const
{
    if (!lobby())
        return 0;
    // This is a count, not an id, hence 0 to 6: with 6, ids 0 to 5 are all open.
    return int(std::clamp<qint64>(asInt(lobby()->value(QStringLiteral("unlocked_backs"))), 0, 6));
}

void FlipLobbyPageState::selectSize(int size)
{
    if (!sizes().contains(size) || size == m_size)
        return;
    m_size = size;
    Q_EMIT changed();
}

QCoro::Task<void> FlipLobbyPageState::openGame(QString mode)
{
    if (!m_screen)
        co_return;
    QPointer<FlipLobbyPageState> self(this);
    co_await pushPage(m_screen, new FlipGamePage(mode, level(), sizeFor(mode), m_back));
    if (self && self->m_screen && self->m_screen->isVisible())
        co_await self->loadLobby();
}

QCoro::Task<void> FlipLobbyPageState::chooseBack(int back)
{
    if (back < 0 || back >= unlockedBacks())
        co_return;
    // The choice shows before the server has it. Without a token it stays local until the next
    // lobby sets m_back again.
    m_back = back;
    Q_EMIT changed();
    if (!ApiClient::instance().hasToken())
        co_return;
    QPointer<FlipLobbyPageState> self(this);
    std::exception_ptr failure;
    try {
        co_await ApiClient::instance().post(QStringLiteral("flip"),
            QJsonObject { { QStringLiteral("action"), QStringLiteral("back") }, { QStringLiteral("back_id"), back } });
    } catch (...) {
        failure = std::current_exception();
    }
    // co_await is not allowed inside a catch block, hence the kept exception. Loading the lobby
    // again replaces the choice shown too early, as takeLobby sets m_back from back_id.
    if (failure && self && self->m_screen && self->m_screen->isVisible()) {
        showApiError(self->m_screen, failure);
        co_await self->loadLobby();
    }
}

void FlipLobbyPageState::openBoard(const QString &mode)
{
    if (!ApiClient::instance().hasToken()) {
        // The screen is a parameter because a coroutine copies its parameters, while a capture
        // would die with the temporary lambda at the end of this statement. The board is not
        // opened after signing in; that takes another tap.
        startDetached([](QPointer<QWidget> screen) -> QCoro::Task<void> {
            if (screen)
                co_await ensureSignedIn(screen);
        }(m_screen));
        return;
    }
    WordGameLeaderboardPage::openSheet(m_screen, new FlipLeaderboardSheet(mode, level()));
}
