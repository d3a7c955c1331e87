/*
 * Holds the data behind the play hub and carries out its actions against the API, telling the page
 * through changed(). load() sends its requests one after another, gathers the answers in locals
 * and publishes them together at the end; only the list of active matches is required. A timer
 * repeats it silently while the app is in the foreground. Since the page can close or the AppState
 * generation can move on during a wait, the coroutines hold a guarded pointer to this object and
 * check it together with shown() before they touch the state again.
 */
#include "duels/play_hub_page_state.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "api/api_errors.h"
#include "core/clock.h"
#include "core/detached_task.h"
#include "db/local_db.h"
#include "duels/challenge_sheets.h"
#include "duels/duels_pages.h"
#include "state/app_state.h"
#include "ui/kit/overlays.h"
#include "ui/kit/sign_in_gates.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/json_values.h"
#include "ui/values/server_time.h"

#include <QJsonArray>
#include <QTimer>
#include <tuple>

namespace {

std::chrono::milliseconds g_refreshInterval {6000};

QMap<QString, qint64> integerMap(const QJsonObject &map)
{
    QMap<QString, qint64> out;
    for (auto it = map.begin(); it != map.end(); ++it)
        out.insert(it.key(), asInt(it.value()));
    return out;
}

bool hasToken()
{
    return ApiClient::instance().token().has_value();
}

} // namespace

// Stored text is trimmed and parsed: " 7 " gives 7 and "0" gives 0, which is a valid goal. A
// missing entry, text that is no number or a failed read gives 5.
int matchWeekGoal()
{
    try {
        const std::optional<QString> stored = getMeta(QStringLiteral("match_week_goal"));
        bool ok = false;
        const int goal = stored ? stored->trimmed().toInt(&ok) : 0;
        return ok ? goal : 5;
    } catch (...) {
        return 5;
    }
}

void PlayHubPageState::setRefreshInterval(std::chrono::milliseconds interval)
{
    // A timer that is already running keeps its old interval until startTimer() is called again.
    g_refreshInterval = interval;
}

// The current level if the learning language allows it, otherwise the first allowed one. A1 is
// used only when the allowed list is empty.
QString PlayHubPageState::initialLevel()
{
    const AppState &app = AppState::instance();
    const QStringList allowed = app.allowedLevels(app.currentLearnLang());
    if (allowed.contains(app.currentLevel()))
        return app.currentLevel();
    return allowed.value(0, QStringLiteral("A1"));
}

// The generation is noted once, here. When AppState has moved on from it, shown() turns false and
// answers still under way are dropped.
PlayHubPageState::PlayHubPageState(QWidget *page)
    : QObject(page), level(initialLevel()), m_page(page), m_generation(AppState::instance().generation())
{
    connect(&AppLifecycle::instance(), &AppLifecycle::changed, this,
            [this](AppLifecycle::State state) { onLifecycleChanged(state); });
    startDetached(load(false));
    startTimer();
}

PlayHubPageState::~PlayHubPageState()
{
    dispose();
}

bool PlayHubPageState::shown() const
{
    return m_page && AppState::instance().isCurrent(m_generation);
}

void PlayHubPageState::startTimer()
{
    if (!m_timer) {
        m_timer = new QTimer(this);
        connect(m_timer, &QTimer::timeout, this, &PlayHubPageState::tick);
    }
    // Starting a running timer restarts it, so the next tick comes a full interval from now.
    m_timer->start(int(g_refreshInterval.count()));
}

bool PlayHubPageState::isRefreshing() const
{
    return m_timer && m_timer->isActive();
}

void PlayHubPageState::tick()
{
    // Five requests of up to 25 s each may outlast the 6 s tick: the running load answers for it.
    if (isLoading())
        return;
    startDetached(load(true));
}

// Coming back refreshes at once instead of waiting for the next tick. States other than resumed
// and paused leave the timer as it is.
void PlayHubPageState::onLifecycleChanged(AppLifecycle::State state)
{
    if (state == AppLifecycle::State::resumed) {
        startTimer();
        startDetached(load(true));
    } else if (state == AppLifecycle::State::paused) {
        if (m_timer)
            m_timer->stop();
    }
}

// Also run by the destructor, so it must bear being called twice. It stops new ticks but does not
// cancel a load under way.
void PlayHubPageState::dispose()
{
    disconnect(&AppLifecycle::instance(), nullptr, this, nullptr);
    if (m_timer)
        m_timer->stop();
}

QList<QJsonObject> PlayHubPageState::yourTurn() const
{
    QList<QJsonObject> out;
    // Only a JSON true counts. A missing, null or numeric value puts the match in theirTurn(), so
    // the two lists together hold each active match exactly once.
    for (const QJsonObject &m : activeMatches.value_or(QList<QJsonObject>()))
        if (m.value(QStringLiteral("your_turn")) == QJsonValue(true))
            out << m;
    return out;
}

QList<QJsonObject> PlayHubPageState::theirTurn() const
{
    QList<QJsonObject> out;
    for (const QJsonObject &m : activeMatches.value_or(QList<QJsonObject>()))
        if (m.value(QStringLiteral("your_turn")) != QJsonValue(true))
            out << m;
    return out;
}

// A silent load, as the timer uses, leaves a shown error alone until it succeeds and does not
// report its own failure. A load that is not silent clears the error first and shows a new one if
// the matches cannot be fetched.
QCoro::Task<void> PlayHubPageState::load(bool silent)
{
    QPointer<PlayHubPageState> self(this);
    if (!hasToken()) {
        // Without a token the hub is simply empty. Once it is, repeated ticks return here and
        // cause no rebuild.
        if (activeMatches && activeMatches->isEmpty() && openRooms.isEmpty() && !loadError)
            co_return;
        activeMatches = QList<QJsonObject>();
        openRooms.clear();
        loadError = nullptr;
        Q_EMIT changed();
        co_return;
    }
    // Loads can overlap, because only tick() checks for a running one. The number is presented to
    // m_order before a result or an error is published, to keep an older load from replacing what
    // a newer one brought.
    const quint64 seq = m_order.next();
    ++m_loading;
    // Counts the load down however the coroutine ends, early returns included; a missed decrement
    // would make tick() skip every later refresh. The guard is needed because the object may be
    // gone by then.
    struct Ending {
        QPointer<PlayHubPageState> self;
        ~Ending()
        {
            if (self)
                --self->m_loading;
        }
    } ending {self};
    if (!silent) {
        loadError = nullptr;
        Q_EMIT changed();
    }
    ApiClient &api = ApiClient::instance();
    QList<QJsonObject> matches;
    try {
        matches = asMapList(co_await api.get(QStringLiteral("active_matches")));
    } catch (...) {
        if (self && self->shown() && !silent && self->m_order.take(seq)) {
            self->loadError = std::current_exception();
            Q_EMIT self->changed();
        }
        co_return;
    }
    if (!self || !self->shown())
        co_return;
    QList<QJsonObject> rooms;
    // The remaining requests may fail without failing the load. Rooms and duo games then come out
    // empty, so their sections disappear, while the online count and the history keep their last
    // known values.
    try {
        rooms = asMapList(co_await api.get(QStringLiteral("open_matches")));
    } catch (...) {
    }
    if (!self || !self->shown())
        co_return;
    QList<QJsonObject> duoOpen, duoMine;
    try {
        const QJsonObject duo = asJsonMapOrEmpty(co_await api.get(QStringLiteral("duo"), {{QStringLiteral("action"), QStringLiteral("list")}}));
        duoOpen = asMapList(duo.value(QStringLiteral("open")));
        for (const QJsonObject &g : asMapList(duo.value(QStringLiteral("mine"))))
            if (g.value(QStringLiteral("my_turn")) == QJsonValue(true))
                duoMine << g;
    } catch (...) {
        duoOpen.clear();
        duoMine.clear();
    }
    if (!self || !self->shown())
        co_return;
    std::optional<qint64> online = onlineCount;
    try {
        online = asInt(asJsonMapOrEmpty(co_await api.get(QStringLiteral("online_count"))).value(QStringLiteral("online")));
    } catch (...) {
    }
    if (!self || !self->shown())
        co_return;
    std::optional<QJsonObject> history;
    try {
        history = asJsonMapOrEmpty(co_await api.get(QStringLiteral("history")));
    } catch (...) {
    }
    // The last check comes after the last wait. Nothing below suspends, so the page never sees a
    // mix of old and new data.
    if (!self || !self->shown() || !self->m_order.take(seq))
        co_return;
    // What the hub shows now: the record, the lists and the count. A refresh that brings the same
    // again changes nothing on screen and rebuilds nothing, unless the time since a match's last
    // move (or its nudge) now reads differently: that changes with the clock alone.
    const auto shownNow = [this] {
        // The error is compared only as present or absent: two exception pointers from separate
        // failures would differ even when the screen looks the same.
        return std::make_tuple(activeMatches, openRooms, duoOpenRooms, duoMyTurn, onlineCount, winCount, lossCount, drawCount,
                               playedThisWeek, matchStats, bool(loadError));
    };
    const auto before = shownNow();
    openRooms = rooms;
    duoOpenRooms = duoOpen;
    duoMyTurn = duoMine;
    onlineCount = online;
    if (history) {
        int wins = 0, losses = 0, draws = 0, week = 0;
        const QDateTime weekAgo = Clock::now().addDays(-7);
        for (const QJsonObject &m : asMapItems(history->value(QStringLiteral("matches")))) {
            const QString outcome = asText(m.value(QStringLiteral("outcome")));
            // Each comparison adds 1 or 0, so an outcome other than these three is counted
            // nowhere.
            wins += outcome == QLatin1String("win");
            losses += outcome == QLatin1String("loss");
            draws += outcome == QLatin1String("draw");
            const auto at = parseServerDateTime(asText(m.value(QStringLiteral("created_at"))));
            // A date that is missing or cannot be parsed is taken as the year 2000 and so falls
            // outside the last seven days.
            if (at.value_or(QDateTime(QDate(2000, 1, 1), QTime(0, 0))) > weekAgo)
                ++week;
        }
        winCount = wins;
        lossCount = losses;
        drawCount = draws;
        playedThisWeek = week;
        const QJsonValue stats = history->value(QStringLiteral("match_stats"));
        if (stats.isObject()) {
            MatchStats periods;
            for (const QString &key : {QStringLiteral("week"), QStringLiteral("month"), QStringLiteral("total")}) {
                const QJsonValue v = stats.toObject().value(key);
                if (v.isObject())
                    periods.insert(key, integerMap(v.toObject()));
            }
            matchStats = periods;
            // The server's week replaces the number counted above: 3 wins, 1 draw and 2 losses
            // give 6. A missing entry counts as 0.
            const QMap<QString, qint64> w = periods.value(QStringLiteral("week"));
            playedThisWeek = int(w.value(QStringLiteral("win")) + w.value(QStringLiteral("draw")) + w.value(QStringLiteral("loss")));
        }
    }
    activeMatches = matches;
    loadError = nullptr;
    QStringList since;
    const QDateTime now = Clock::now();
    for (const QJsonObject &m : matches)
        since << matchSince(m, now).key();
    if (shownNow() != before || since != m_shownSince) {
        m_shownSince = since;
        Q_EMIT changed();
    }
}

QCoro::Task<void> PlayHubPageState::openMatch(qint64 matchId)
{
    QPointer<PlayHubPageState> self(this);
    if (!shown())
        co_return;
    // Resumes when the match page closes; the reload then picks up what was played there.
    co_await pushPage(m_page, new MatchPage(int(matchId)));
    if (self && self->shown())
        co_await self->load(true);
}

QCoro::Task<void> PlayHubPageState::findOpponent()
{
    QPointer<PlayHubPageState> self(this);
    if (!hasToken()) {
        co_await showLoginPrompt(m_page);
        co_return;
    }
    // finding stays set until the opened match page has closed, not just until the answer arrives,
    // so further taps in between start no second search.
    if (finding)
        co_return;
    finding = true;
    Q_EMIT changed();
    try {
        const QJsonValue answer = co_await ApiClient::instance().post(QStringLiteral("match_find"), {{QStringLiteral("level"), level}});
        const qint64 id = asInt(asJsonMapOrEmpty(answer).value(QStringLiteral("match_id")));
        // An answer without a positive match id opens nothing and reports nothing; the button only
        // becomes free again.
        if (id > 0 && self && self->shown())
            co_await self->openMatch(id);
    } catch (...) {
        if (self && self->shown())
            showApiError(self->m_page, std::current_exception());
    }
    if (self && self->shown()) {
        self->finding = false;
        Q_EMIT self->changed();
    }
}

QCoro::Task<void> PlayHubPageState::joinRoom(qint64 roomId)
{
    QPointer<PlayHubPageState> self(this);
    if (!hasToken()) {
        co_await showLoginPrompt(m_page);
        co_return;
    }
    if (joiningRoomId)
        co_return;
    joiningRoomId = roomId;
    Q_EMIT changed();
    bool failed = false;
    std::exception_ptr failure;
    qint64 matchId = roomId;
    try {
        const QJsonValue answer = co_await ApiClient::instance().post(QStringLiteral("match_join"), {{QStringLiteral("match_id"), roomId}});
        // Falls back to the room's own id when the answer names no match.
        matchId = asInt(asJsonMapOrEmpty(answer).value(QStringLiteral("match_id")), roomId);
    } catch (...) {
        failed = true;
        failure = std::current_exception();
    }
    if (!self || !self->shown())
        co_return;
    if (failed) {
        showApiError(m_page, failure);
        // A room that could not be joined leaves the list at once instead of staying until the
        // next refresh.
        openRooms.erase(std::remove_if(openRooms.begin(), openRooms.end(),
                                       [roomId](const QJsonObject &r) { return asInt(r.value(QStringLiteral("id"))) == roomId; }),
                        openRooms.end());
        joiningRoomId.reset();
        Q_EMIT changed();
        co_return;
    }
    // joiningRoomId remains set while the match is open, which blocks joining another room until
    // the learner is back.
    co_await openMatch(matchId);
    if (self && self->shown()) {
        self->joiningRoomId.reset();
        Q_EMIT self->changed();
    }
}

QCoro::Task<void> PlayHubPageState::nudge(qint64 matchId)
{
    QPointer<PlayHubPageState> self(this);
    try {
        co_await ApiClient::instance().post(QStringLiteral("match_nudge"), {{QStringLiteral("match_id"), matchId}});
        if (self && self->shown())
            showToast(self->m_page, textFor(QStringLiteral("match_nudge_sent")));
    } catch (const ApiError &error) {
        if (self && self->shown())
            showToast(self->m_page, errorText(error), true);
    } catch (...) {
        if (self && self->shown())
            showApiError(self->m_page, std::current_exception());
    }
}

QCoro::Task<void> PlayHubPageState::pickLevel()
{
    QPointer<PlayHubPageState> self(this);
    const LearnLang lang = AppState::instance().currentLearnLang();
    const QStringList levels = AppState::instance().allowedLevels(lang);
    // With fewer than two levels there is nothing to choose, so no sheet opens.
    if (levels.size() < 2)
        co_return;
    const std::optional<QString> chosen = co_await pickChallengeLevel(m_page, level, lang, levels);
    if (!chosen || !self || !self->shown())
        co_return;
    // Written in both places: AppState supplies the level for the next hub, while this object read
    // it only at construction.
    AppState::instance().setCurrentLevel(*chosen);
    self->level = *chosen;
    Q_EMIT self->changed();
}

void PlayHubPageState::setPeriod(const QString &period)
{
    // Needs no request, as the numbers for the periods are already loaded; changed() only has the
    // card drawn for the new one.
    selectedPeriod = period;
    Q_EMIT changed();
}

void PlayHubPageState::toggleShowAll()
{
    showAllTheirTurn = !showAllTheirTurn;
    Q_EMIT changed();
}
