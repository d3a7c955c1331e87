// Results of the word games: guesses and finishes, the offline queue and its flush, the deck.
#include "games/word_games_engine.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "core/pref_store.h"
#include "games/offline_game_scorer.h"
#include "state/stored_queue.h"
#include "ui/values/json_values.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace {

// Takes in guesses, finishes and deck additions, and stores what could not be delivered until a
// later flush. submit() and addToDeck() add entries through enqueue(), and flushQueue() sends
// those of the current owner: finishes, then plays, then decks. The queue is one JSON array in the
// preferences under this key, rewritten whole on each save. New entries must go to the end,
// because the flush finds those added while it was waiting by their position.
const QString kQueueKey = QStringLiteral("qv_wg_queue");
// The most plays one flush delivers; the rest wait for the next flush.
constexpr int kPlaysPerSync = 30;

QString shortGameKeyOf(const QString &game)
{
    return game == QLatin1String("connections") ? QStringLiteral("conn") : game;
}

// The kinds written here are finish, play and deck; an entry of another kind is never sent and
// stays in the queue.
QString entryKind(const QJsonObject &entry)
{
    return asText(entry.value(QStringLiteral("kind")));
}

QJsonArray entryArray(const QList<QJsonObject> &list)
{
    QJsonArray a;
    for (const QJsonObject &o : list)
        a.append(o);
    return a;
}

} // namespace

QList<QJsonObject> WordGamesEngine::loadQueue() const
{
    return loadStoredQueueObjects(PrefStore::instance(), kQueueKey);
}

// Overwrites everything stored, so load, change and save with no co_await in between, or carry
// over what was added meanwhile as flushQueue() does.
bool WordGamesEngine::saveQueue(const QList<QJsonObject> &queue)
{
    return PrefStore::instance().setString(
        kQueueKey, QString::fromUtf8(QJsonDocument(entryArray(queue)).toJson(QJsonDocument::Compact)));
}

bool WordGamesEngine::enqueue(QJsonObject entry)
{
    // The owner is recorded now and not at sending time, so an entry stays with the user who
    // played even if someone else signs in first.
    if (!entry.contains(QStringLiteral("owner")))
        entry.insert(QStringLiteral("owner"), currentOwner());
    QList<QJsonObject> queue = loadQueue();
    queue << entry;
    return saveQueue(queue);
}

int WordGamesEngine::waitingCount() const
{
    const QString owner = currentOwner();
    int n = 0;
    for (const QJsonObject &e : loadQueue())
        n += asText(e.value(QStringLiteral("owner"))) == owner ? 1 : 0;
    return n;
}

void WordGamesEngine::flushQuietly()
{
    // The engine is passed as a parameter and not captured: a capture would live in this local
    // lambda, which is gone while the coroutine is still suspended.
    auto run = [](WordGamesEngine *engine) -> QCoro::Task<void> {
        try {
            co_await engine->flushQueue();
        } catch (...) {
            // The entries stay queued for the next flush.
        }
    };
    // A QCoro task starts at once and goes on after its handle is dropped, so the caller does not
    // wait for the network.
    run(this);
}

QCoro::Task<QJsonObject> WordGamesEngine::submit(QString game, QJsonObject body)
{
    ApiClient &api = ApiClient::instance();
    const QString action = asText(body.value(QStringLiteral("action")));
    // While a device round is held, guesses never reach the server, even for a signed-in learner.
    if (action == QLatin1String("guess") && m_connectionsRound) {
        QList<qint64> ids;
        for (const QJsonValue &v : body.value(QStringLiteral("ids")).toArray())
            ids << asInt(v, -1);
        const QJsonObject reply = m_connectionsRound->guess(ids, now());
        co_return reply;
    }
    if (action != QLatin1String("finish")) {
        const QJsonValue data = co_await api.post(game, body);
        co_return asJsonMapOrEmpty(data);
    }
    // Scored before any sending, because guests, device runs and failed sends all return this
    // result.
    QJsonObject local = OfflineGameScorer::scoreFinish(game, body);
    if (!api.hasToken())
        co_return local;
    if (isOfflineRun(game)) {
        // A Connections round dealt on the device is judged here and never reported.
        if (game == QLatin1String("connections"))
            co_return local;
        // The server has no run to finish for a device deal, so it gets a summary of the play
        // instead of the finish body.
        const QJsonObject play {
            {QStringLiteral("game"), shortGameKeyOf(game)},
            {QStringLiteral("level"), body.value(QStringLiteral("level"))},
            {QStringLiteral("stars"), local.value(QStringLiteral("stars"))},
            {QStringLiteral("score"), OfflineGameScorer::queueScore(game, body)},
            {QStringLiteral("ms"), body.value(QStringLiteral("ms"))},
            {QStringLiteral("missed"), body.value(QStringLiteral("missed"))},
        };
        // Queued before the flush, so the play survives a failed send. If a flush is already
        // running, the new one returns at once and the entry waits for a later flush.
        enqueue(QJsonObject {{QStringLiteral("kind"), QStringLiteral("play")}, {QStringLiteral("play"), play}});
        flushQuietly();
        local.insert(QStringLiteral("pending"), true);
        co_return local;
    }
    static const Ms waits[] = {Ms(1200), Ms(2400)};
    // Up to three attempts, with 1.2 s after the first and 2.4 s after the second; the third is
    // followed by no wait.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The error is carried out of the handler because C++ does not allow co_await inside a
        // catch block, and the wait below needs one.
        std::exception_ptr failure;
        try {
            const QJsonValue data = co_await api.post(game, body);
            co_return asJsonMapOrEmpty(data);
        } catch (...) {
            failure = std::current_exception();
        }
        // A finish that fails for a lasting reason is neither repeated nor queued; the caller gets
        // the error.
        if (!isTransientGameError(failure))
            std::rethrow_exception(failure);
        if (attempt < 2)
            co_await wait(waits[attempt]);
    }
    // Endpoint and body are kept whole so that flushQueue() can post the same request again. No
    // flush starts here; the entry waits for the next one.
    enqueue(QJsonObject {{QStringLiteral("kind"), QStringLiteral("finish")}, {QStringLiteral("endpoint"), game},
        {QStringLiteral("body"), body}});
    local.insert(QStringLiteral("pending"), true);
    co_return local;
}

QCoro::Task<int> WordGamesEngine::flushQueue()
{
    // Each post suspends this coroutine, so a second call can arrive on the same thread in the
    // middle of a flush and would send the same entries twice.
    if (m_flushing)
        co_return 0;
    m_flushing = true;
    // The destructor clears the flag on every way out, an exception included; otherwise no later
    // flush could run.
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done {m_flushing};

    ApiClient &api = ApiClient::instance();
    const QString owner = currentOwner();
    const QList<QJsonObject> start = loadQueue();
    QList<QJsonObject> others, finishes, plays, decks;
    for (const QJsonObject &e : start) {
        const QString kind = entryKind(e);
        if (asText(e.value(QStringLiteral("owner"))) != owner)
            others << e; // another user's entries wait for their owner
        else if (kind == QLatin1String("finish"))
            finishes << e;
        else if (kind == QLatin1String("play"))
            plays << e;
        else if (kind == QLatin1String("deck"))
            decks << e;
        else
            others << e;
    }

    int sent = 0;
    bool stop = false;
    QList<QJsonObject> keptFinishes, keptPlays, keptDecks;
    for (const QJsonObject &e : std::as_const(finishes)) {
        // After a failure that is no refusal, the remaining finishes are kept untried and in
        // order.
        if (stop) {
            keptFinishes << e;
            continue;
        }
        std::exception_ptr failure;
        try {
            co_await api.post(asText(e.value(QStringLiteral("endpoint"))), asJsonMapOrEmpty(e.value(QStringLiteral("body"))));
        } catch (...) {
            failure = std::current_exception();
        }
        // Three outcomes: delivered is counted and dropped, refused is dropped without counting,
        // and any other failure keeps the entry and stops the flush.
        if (!failure) {
            ++sent;
        } else if (!isRefusedGameError(failure)) {
            keptFinishes << e;
            stop = true;
        }
    }

    if (stop) {
        keptPlays = plays;
    } else if (!plays.isEmpty()) {
        // With 70 plays, the first 30 go out now and 40 stay queued after a success.
        const QList<QJsonObject> batch = plays.mid(0, kPlaysPerSync);
        QJsonArray records;
        for (const QJsonObject &e : batch)
            records.append(e.value(QStringLiteral("play")));
        std::exception_ptr failure;
        try {
            co_await api.post(QStringLiteral("wg_sync"),
                QJsonObject {{QStringLiteral("action"), QStringLiteral("plays")}, {QStringLiteral("plays"), records}});
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) {
            sent += int(batch.size());
            keptPlays = plays.mid(kPlaysPerSync);
        } else if (isRefusedGameError(failure)) {
            // A refusal applies to the batch as a whole, so all of its plays are dropped and only
            // those beyond it are kept.
            keptPlays = plays.mid(kPlaysPerSync);
        } else {
            // The batch was not accepted, so every play stays and the decks are not tried.
            keptPlays = plays;
            stop = true;
        }
    }

    if (stop) {
        keptDecks = decks;
    } else if (!decks.isEmpty()) {
        // Merges all deck entries without repeats in order of first appearance: [3, 5] and [5, 8]
        // become [3, 5, 8].
        QJsonArray ids;
        QSet<qint64> seen;
        for (const QJsonObject &e : std::as_const(decks)) {
            for (const QJsonValue &v : e.value(QStringLiteral("ids")).toArray()) {
                const qint64 id = asInt(v);
                if (!seen.contains(id)) {
                    seen.insert(id);
                    ids.append(id);
                }
            }
        }
        std::exception_ptr failure;
        try {
            co_await api.post(QStringLiteral("wg_sync"),
                QJsonObject {{QStringLiteral("action"), QStringLiteral("deck")}, {QStringLiteral("ids"), ids}});
        } catch (...) {
            failure = std::current_exception();
        }
        // The merged decks count as one delivery however many entries they came from. A refusal
        // drops them all; another failure keeps them as separate entries.
        if (!failure)
            ++sent;
        else if (!isRefusedGameError(failure))
            keptDecks = decks;
    }

    // Entries appended while the flush ran lie beyond the length first read.
    const QList<QJsonObject> now = loadQueue();
    // The kept entries are regrouped by kind, but the order within each group is unchanged.
    QList<QJsonObject> next = others + keptFinishes + keptPlays + keptDecks;
    // With 4 entries at the start and 6 now, the last two are new and carried over. This holds
    // because enqueue() only appends and nothing else here shortens the queue during a flush.
    if (now.size() > start.size())
        next += now.mid(start.size());
    // The stored queue is first changed here, so a flush that is cut short loses no entry.
    saveQueue(next);
    co_return sent;
}

QCoro::Task<QString> WordGamesEngine::addToDeck(QList<qint64> ids)
{
    ApiClient &api = ApiClient::instance();
    QJsonArray idArray;
    for (const qint64 id : std::as_const(ids))
        idArray.append(id);
    std::exception_ptr failure;
    try {
        co_await api.post(QStringLiteral("wg_sync"),
            QJsonObject {{QStringLiteral("action"), QStringLiteral("deck")}, {QStringLiteral("ids"), idArray}});
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return QStringLiteral("added");
    // A guest's deck request can never be accepted, so it is not kept for later.
    if (isTransientGameError(failure) && api.hasToken()) {
        // Stored with the ids exactly as given; repeats are removed when flushQueue() merges the
        // decks.
        enqueue(QJsonObject {{QStringLiteral("kind"), QStringLiteral("deck")}, {QStringLiteral("ids"), idArray}});
        co_return QStringLiteral("queued");
    }
    // Refusals, and all failures of a guest, reach the caller with their original type.
    std::rethrow_exception(failure);
}
