// Lobbies and deals of the word games, online or from the device's word pack.
#include "games/word_games_engine.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "core/app_paths.h"
#include "core/clock.h"
#include "core/pref_store.h"
#include "games/offline_game_scorer.h"
#include "state/app_state.h"
#include "state/outbox.h"
#include "ui/values/json_values.h"

#include <QCoroFuture>
#include <QCoroTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>
#include <memory>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// Serves the lobbies and deals of the word games, from the server when it can and from a word pack
// on the device when it cannot. request() picks the route; offlineAnswer() loads the pack, marks
// the game as running on the device and builds the round. That mark is shared state: request()
// reads it to keep later rounds of a run on the device, and submit() reads it to decide how a
// finish is reported. A Connections round dealt here also stays in the engine, because later
// guesses are judged against it.
std::unique_ptr<WordGamesEngine> &wordGamesEngineSlot()
{
    // Built on first use, so it does not depend on the order in which static objects of other
    // files are set up.
    static std::unique_ptr<WordGamesEngine> engine;
    return engine;
}

// Card back fields of the last flip lobby the server sent; request() writes them and
// offlineLobby() reads them.
const QString kFlipLobbyKey = QStringLiteral("qv_flip_lobby");

// Missing, null and empty values all give the fallback, so a level of "" is played as A1 just like
// no level at all.
QString paramText(const QJsonObject &params, const char *key, const QString &fallback)
{
    const QJsonValue v = params.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return fallback;
    const QString text = asText(v);
    return text.isEmpty() ? fallback : text;
}

// Accepts a JSON number or a numeric text, so 8 and "8" both give 8, while "abc", a bool or a
// missing key gives the fallback.
int paramInt(const QJsonObject &params, const char *key, int fallback)
{
    const QJsonValue v = params.value(QLatin1String(key));
    // A number an int cannot hold is no setting.
    if (v.isDouble())
        return int(asWhole(v, wholeIntRange).value_or(fallback));
    if (v.isString()) {
        bool ok = false;
        const double d = v.toString().toDouble(&ok);
        if (ok)
            return int(asWhole(QJsonValue(d), wholeIntRange).value_or(fallback));
    }
    return fallback;
}

// Passes every parameter on under its own name, including those this engine does not read itself.
ApiQuery paramQuery(const QJsonObject &params)
{
    ApiQuery query;
    for (auto it = params.begin(); it != params.end(); ++it)
        query.append({it.key(), it.value().toVariant()});
    return query;
}

} // namespace

WordGamesEngine &WordGamesEngine::instance()
{
    auto &slot = wordGamesEngineSlot();
    if (!slot) {
        slot.reset(new WordGamesEngine());
        // The callback looks the engine up in the slot instead of capturing a pointer, so after
        // resetInstance() it meets either an empty slot or the new engine, never the destroyed
        // one.
        AppState::addUserSwitchReset(QStringLiteral("word games"), [] {
            if (auto &engine = wordGamesEngineSlot())
                engine->forgetRuns();
        });
    }
    return *slot;
}

// Packs and the Connections index stay in memory, since they hold words and not a user's plays.
void WordGamesEngine::forgetRuns()
{
    m_offlineRuns.clear();
    m_connectionsRound.reset();
}

// References obtained from instance() dangle after this call; fetch a new one, which also builds
// the new engine.
void WordGamesEngine::resetInstance()
{
    wordGamesEngineSlot().reset();
}

QString WordGamesEngine::supportDir() const
{
    return m_supportDir.isEmpty() ? AppPaths::supportDir() : m_supportDir;
}

QDateTime WordGamesEngine::now() const
{
    return m_now ? m_now() : Clock::now();
}

QString WordGamesEngine::currentOwner() const
{
    return m_owner ? m_owner() : Outbox::instance().currentOwner();
}

// sleepFor suspends the coroutine without blocking the UI thread; a function set by setRetryWait()
// replaces the real delay.
QCoro::Task<void> WordGamesEngine::wait(Ms ms)
{
    if (m_wait)
        co_await m_wait(ms);
    else
        co_await QCoro::sleepFor(ms);
}

ApiError WordGamesEngine::noPackError()
{
    ApiError error(QStringLiteral("برای بازی آفلاین، یک بار با اینترنت کلمه\u200Cهای این سطح را دانلود کن."), 0,
        QStringLiteral("no_pack"));
    return error;
}

// "3, 7,x,9" gives 3, 7, 9. An empty text splits into one empty piece, which is not a number, so
// the list is empty. Duplicates are kept.
QList<qint64> WordGamesEngine::parseExclude(const QString &text)
{
    QList<qint64> ids;
    for (const QString &piece : text.split(QLatin1Char(','))) {
        bool ok = false;
        const qint64 id = piece.trimmed().toLongLong(&ok);
        if (ok)
            ids << id;
    }
    return ids;
}

QCoro::Task<QJsonObject> WordGamesEngine::request(QString game, QJsonObject params)
{
    ApiClient &api = ApiClient::instance();
    const QString action = asText(params.value(QStringLiteral("action")));
    // Other actions have no counterpart on the device, so a failure here goes straight to the
    // caller.
    if (action != QLatin1String("lobby") && action != QLatin1String("deal")) {
        const QJsonValue data = co_await api.get(game, paramQuery(params));
        co_return asJsonMapOrEmpty(data);
    }
    // These defaults serve the device route; the server receives the parameters as they were
    // given.
    const QString level = paramText(params, "level", QStringLiteral("A1"));
    const QString ui = paramText(params, "ui", QStringLiteral("en"));
    const int round = paramInt(params, "round", 1);
    const bool isDeal = action == QLatin1String("deal");
    // A run that began on the device stays there for all its rounds.
    const bool continuation = isDeal && round > 1 && isOfflineRun(game);
    if (!continuation && api.hasToken()) {
        std::exception_ptr failure;
        std::optional<ApiReply> reply;
        try {
            reply = co_await api.getReply(game, paramQuery(params));
        } catch (...) {
            failure = std::current_exception();
        }
        // Only a transient failure may fall through to the device. Any other error is passed on,
        // so that a refusal is not hidden behind a device deal.
        if (failure && !isTransientGameError(failure))
            std::rethrow_exception(failure);
        // A cached lobby or deal is yesterday's daily state or a run the server no longer knows:
        // it counts as a failure to reach the server.
        if (reply && !reply->fromCache) {
            const QJsonObject answer = asJsonMapOrEmpty(reply->data);
            // The type check matters: a reply that is no object would become an empty map and
            // overwrite the stored backs with nulls.
            if (!isDeal && game == QLatin1String("flip") && reply->data.isObject()) {
                QJsonObject backs;
                for (const char *key : {"back_id", "backs", "unlocked_backs"}) {
                    const QJsonValue v = answer.value(QLatin1String(key));
                    // An absent field is stored as null, and offlineLobby() then puts that null in
                    // place of its own default.
                    backs.insert(QLatin1String(key), v.isUndefined() ? QJsonValue(QJsonValue::Null) : v);
                }
                PrefStore::instance().setString(
                    kFlipLobbyKey, QString::fromUtf8(QJsonDocument(backs).toJson(QJsonDocument::Compact)));
            }
            if (isDeal) {
                // A run that starts on the server clears the mark, so its next rounds are asked
                // from the server too.
                if (round == 1)
                    m_offlineRuns[game] = false;
                // Without this, submit() would go on judging guesses against the older device
                // round instead of posting them.
                if (game == QLatin1String("connections"))
                    m_connectionsRound.reset();
            }
            co_return answer;
        }
    }
    // Reached by guests, by continued device runs, and after a transient failure or a cached
    // reply.
    co_return co_await offlineAnswer(game, action, params, level, ui, round);
}

// The arguments are taken by value because the coroutine suspends while loading and must not
// depend on the caller's variables.
QCoro::Task<QJsonObject> WordGamesEngine::offlineAnswer(
    QString game, QString action, QJsonObject params, QString level, QString ui, int round)
{
    const std::optional<QJsonObject> pack = co_await loadPack(level, ui);
    if (!pack)
        throw noPackError();
    if (action == QLatin1String("lobby") && game == QLatin1String("connections")) {
        // Awaiting the index here keeps the scan of the pack off the UI thread, as offlineLobby()
        // itself runs synchronously.
        const std::shared_ptr<const ConnectionsPackIndex> index = co_await connectionsIndexOf(*pack);
        co_return offlineLobby(game, *pack, index.get());
    }
    if (action == QLatin1String("lobby"))
        co_return offlineLobby(game, *pack);
    const QString mode = paramText(params, "mode", QStringLiteral("classic"));
    const QList<qint64> exclude = parseExclude(asText(params.value(QStringLiteral("exclude"))));
    // Set only for deals and only once a pack is loaded, so a lobby or a missing pack leaves the
    // earlier mark untouched.
    m_offlineRuns[game] = true;
    const QString day = todayKey(now());
    if (game == QLatin1String("rain"))
        co_return offlineRainDeal(*pack, mode, round, exclude, day);
    if (game == QLatin1String("search"))
        co_return offlineSearchDeal(*pack, mode, paramInt(params, "size", 8), round, exclude, day);
    if (game == QLatin1String("flip"))
        co_return offlineFlipDeal(*pack, mode, paramInt(params, "size", 6), round, exclude, day);
    // Connections is what remains after the three checks above; its round is kept in the engine,
    // unlike the other deals, which are just returned.
    const std::shared_ptr<const ConnectionsPackIndex> index = co_await connectionsIndexOf(*pack);
    m_connectionsRound = offlineConnectionsDeal(*pack, *index, mode == QLatin1String("daily"), now());
    // When the pack yields no round, the member is empty too, so submit() will not judge guesses
    // on the device.
    if (!m_connectionsRound)
        co_return QJsonObject {{QStringLiteral("tiles"), QJsonArray()}};
    QJsonArray tiles;
    for (const QJsonObject &t : std::as_const(m_connectionsRound->tiles))
        tiles.append(t);
    co_return QJsonObject {
        {QStringLiteral("run_id"), 0},
        {QStringLiteral("mode"), mode},
        {QStringLiteral("tiles"), tiles},
        {QStringLiteral("max_mistakes"), 4},
        {QStringLiteral("day_key"), 0},
    };
}

// Keeps the index of one pack only; asking for another pack replaces it.
QCoro::Task<std::shared_ptr<const ConnectionsPackIndex>> WordGamesEngine::connectionsIndexOf(QJsonObject pack)
{
    // Copies of one loaded pack share their data, so the comparison is quick for the same pack.
    if (m_connectionsIndex && m_indexedPack == pack) {
        std::shared_ptr<const ConnectionsPackIndex> kept = m_connectionsIndex;
        co_return kept;
    }
    // Carries an exception across the worker by hand, because QtConcurrent keeps the type only of
    // exceptions derived from QException.
    struct Built {
        std::shared_ptr<const ConnectionsPackIndex> index;
        std::exception_ptr failure;
    };
    // The worker has its own copy of the pack and touches no member of the engine, so no lock is
    // needed.
    const Built built = co_await QtConcurrent::run([pack] {
        Built out;
        try {
            out.index = std::make_shared<const ConnectionsPackIndex>(connectionsPackIndex(pack));
        } catch (...) {
            out.failure = std::current_exception();
        }
        return out;
    });
    if (built.failure)
        std::rethrow_exception(built.failure);
    // Pack and index are replaced together, with no suspension between them and only after a
    // successful build, so they always match.
    m_indexedPack = pack;
    m_connectionsIndex = built.index;
    std::shared_ptr<const ConnectionsPackIndex> index = built.index;
    co_return index;
}

QJsonObject WordGamesEngine::offlineLobby(const QString &game, const QJsonObject &pack, const ConnectionsPackIndex *index) const
{
    const QJsonValue wordsValue = pack.value(QStringLiteral("words"));
    // A pack without a words array counts as having 0 words.
    const qsizetype words = wordsValue.isArray() ? wordsValue.toArray().size() : 0;
    bool enough = false;
    // Connections needs fitting groups and not just many words, so a trial deal decides. For the
    // others the count does: 15 words are enough for flip (12) but not for rain or search (20).
    if (game == QLatin1String("connections"))
        enough = (index ? offlineConnectionsDeal(pack, *index, false, now()) : offlineConnectionsDeal(pack, false, now())).has_value();
    else if (game == QLatin1String("flip"))
        enough = words >= 12;
    else
        enough = words >= 20;
    // The daily and streak values are constants here and say nothing about what the learner has
    // reached on the server.
    QJsonObject lobby {
        {QStringLiteral("lang"), pack.value(QStringLiteral("lang"))},
        {QStringLiteral("level"), pack.value(QStringLiteral("level"))},
        {QStringLiteral("enough_words"), enough},
        {QStringLiteral("offline"), true},
        {QStringLiteral("daily"), QJsonObject {{QStringLiteral("done"), false}, {QStringLiteral("stars"), QJsonValue::Null}}},
        {QStringLiteral("streak"), QJsonObject {{QStringLiteral("current"), 0}, {QStringLiteral("best"), 0}}},
    };
    if (game == QLatin1String("flip")) {
        // Defaults for a device that has stored no flip lobby yet; stored fields replace them one
        // by one below.
        QJsonObject backs {{QStringLiteral("back_id"), 0}, {QStringLiteral("backs"), 6}, {QStringLiteral("unlocked_backs"), 1}};
        const QString stored = PrefStore::instance().getString(kFlipLobbyKey).value_or(QStringLiteral("{}"));
        QJsonParseError error {};
        const QJsonDocument doc = QJsonDocument::fromJson(stored.toUtf8(), &error);
        // Unreadable stored text is ignored and the defaults stand.
        if (error.error == QJsonParseError::NoError && doc.isObject()) {
            const QJsonObject cached = doc.object();
            for (auto it = cached.begin(); it != cached.end(); ++it)
                backs.insert(it.key(), it.value());
        }
        for (auto it = backs.begin(); it != backs.end(); ++it)
            lobby.insert(it.key(), it.value());
    }
    return lobby;
}
