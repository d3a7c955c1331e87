/*
 * Carries pet actions and questions to the server and continues on the device when it cannot be
 * reached. An action given to act waits for the stored queue to be flushed, then is posted;
 * failing that, applyPetEvent works out its effect and it joins the user's queue for a later
 * flush. Resulting states reach listeners through PetStore. The account can change during any
 * wait, so the user id is taken beforehand and compared again before a state is published.
 * Questions fall back to the downloaded packs, and those are graded by answerOffline.
 */
#include "pet/pet_service.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "core/clock.h"
#include "core/pref_store.h"
#include "db/content_repository.h"
#include "pet/pet_json.h"
#include "pet/pet_reducer.h"
#include "pet/pet_store.h"
#include "state/app_state.h"
#include "state/pack_manager.h"
#include "state/stored_queue.h"
#include "ui/values/json_values.h"

#include <QCoroSignal>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <stdexcept>

namespace {

constexpr int kQueueLimit = 200;
// The keys of a stored queue entry. They are part of the saved format: after a rename, entries
// already on the device would no longer be recognised and flushQueue would discard them.
const QString kEntryAction = QStringLiteral("a");
const QString kEntryArgs = QStringLiteral("args");
const QString kEntryAt = QStringLiteral("at");

// Posts one action for a user; its answer is published only while that user's pet is held.
QCoro::Task<std::optional<PetState>> petPostFor(qint64 userId, QString action, QJsonObject args)
{
    // An action the server does not know makes no request and gives no state. The parameters are
    // taken by value because a coroutine may outlive the caller's own variables while it waits.
    const std::optional<QString> server = PetService::serverAction(action);
    if (!server)
        co_return std::nullopt;
    // A failed request throws here, before the store is touched; the callers decide whether that
    // means queueing, keeping or reporting.
    const QJsonValue data = co_await ApiClient::instance().post(*server, args);
    const PetState state(data.isObject() ? data.toObject() : QJsonObject());
    PetStore &store = PetStore::instance();
    store.followAppUser();
    // After a change of account the state is still returned to the caller; only the publishing is
    // left out.
    if (store.userId() == userId)
        store.publishIfFilled(state);
    co_return state;
}

// Applies the action on the device and queues it in the user's own queue. The reducer runs
// first: an action is never queued without its local effect.
PetState petActOfflineFor(qint64 userId, const QString &action, const QJsonObject &args)
{
    // Without a signed-in user there is no queue to put the action in.
    if (userId < 1)
        throw ApiError::noConnection();
    PetStore &store = PetStore::instance();
    // If another user's pet is held, the action is still queued for userId, but its effect is
    // worked out from the default pet and not published.
    const bool held = store.userId() == userId;
    const PetState base = held && store.state() ? *store.state() : PetState::defaults();
    // What the server would refuse is refused here too, with its codes, and not queued: a full
    // pet is not fed and a clean one not washed, so the pet reacts offline as it does online.
    if (action == QLatin1String("feed") && base.need(QStringLiteral("food")) >= feedCap)
        throw ApiError(QStringLiteral("pet_not_hungry"), 400, QStringLiteral("pet_not_hungry"));
    if (action == QLatin1String("wash") && base.need(QStringLiteral("clean")) > washCap)
        throw ApiError(QStringLiteral("pet_clean_already"), 400, QStringLiteral("pet_clean_already"));
    const PetState next = applyPetEvent(base, action, args);

    QList<QJsonObject> queue = PetService::loadQueue(userId);
    // Entries are told apart by (a, at, args) when the flush removes the one it sent, so two
    // actions queued within one millisecond get distinct times.
    qint64 at = Clock::nowMs();
    // With the last entry at 1000 and the clock also at 1000, the new one gets 1001. This also
    // keeps times rising when the device clock is set back.
    if (!queue.isEmpty())
        at = std::max(at, petInt(queue.last().value(kEntryAt)) + 1);
    queue.append(QJsonObject { { kEntryAction, action }, { kEntryArgs, args }, { kEntryAt, at } });
    while (queue.size() > kQueueLimit)
        queue.removeFirst();
    // An action that could not be queued is not shown as done: the server would never hear of it.
    if (!PetService::saveQueue(userId, queue))
        throw ApiError::noConnection();

    if (held)
        store.publish(next);
    return next;
}

// All three fields have to match, since the same action with the same arguments can be queued many
// times.
bool petSameEntry(const QJsonObject &a, const QJsonObject &b)
{
    return a.value(kEntryAction) == b.value(kEntryAction) && a.value(kEntryAt) == b.value(kEntryAt)
        && a.value(kEntryArgs) == b.value(kEntryArgs);
}

// Takes the entry out of the user's queue as it is stored now: entries added while it was being
// sent stay, and an entry the 200 limit already dropped is not replaced by another.
bool petRemoveEntry(qint64 userId, const QJsonObject &entry)
{
    QList<QJsonObject> queue = PetService::loadQueue(userId);
    const auto it
        = std::find_if(queue.begin(), queue.end(), [&](const QJsonObject &e) { return petSameEntry(e, entry); });
    if (it == queue.end())
        return false;
    queue.erase(it);
    PetService::saveQueue(userId, queue);
    return true;
}

QJsonObject petActionArgs(const char *name, const QString &value)
{
    return QJsonObject { { QString::fromLatin1(name), value } };
}

} // namespace

// Maps feed to pet_feed and so on, and doubles as the list of actions that may be sent. The learn
// action is not in it, so an offline answer's effect on the pet stays on the device.
std::optional<QString> PetService::serverAction(const QString &action)
{
    static const QStringList known { QStringLiteral("note"), QStringLiteral("sleep"), QStringLiteral("feed"),
        QStringLiteral("wash"), QStringLiteral("gift"), QStringLiteral("customize") };
    if (!known.contains(action))
        return std::nullopt;
    return QStringLiteral("pet_") + action;
}

// One key for each user, such as qv_pet_queue_7 for user 7, so that accounts sharing a device do
// not send each other's actions.
QString PetService::queueKey(qint64 userId)
{
    return QStringLiteral("qv_pet_queue_") + QString::number(userId);
}

QList<QJsonObject> PetService::loadQueue()
{
    return loadQueue(PetStore::instance().userId());
}

// A queue that cannot be read counts as empty rather than throwing. flushQueue relies on this: an
// exception there would leave the flushing flag set.
QList<QJsonObject> PetService::loadQueue(qint64 userId)
{
    if (userId < 1)
        return {};
    try {
        return loadStoredQueueObjects(PetStore::instance().prefs(), queueKey(userId));
    } catch (const std::exception &) {
        return {};
    }
}

bool PetService::saveQueue(const QList<QJsonObject> &entries)
{
    return saveQueue(PetStore::instance().userId(), entries);
}

// Reports failure by returning false, both without a user and when the write fails;
// petActOfflineFor turns that into an error for its caller.
bool PetService::saveQueue(qint64 userId, const QList<QJsonObject> &entries)
{
    if (userId < 1)
        return false;
    const PetKeyOrders order { { QString(), { kEntryAction, kEntryArgs, kEntryAt } } };
    // The array is joined by hand so that each entry goes through petJsonText with its key order;
    // an empty list gives "[]".
    QByteArray text = "[";
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (i > 0)
            text += ',';
        text += petJsonText(entries.at(i), order);
    }
    text += ']';
    try {
        return PetStore::instance().prefs().setString(queueKey(userId), QString::fromUtf8(text));
    } catch (const std::exception &) {
        return false;
    }
}

QCoro::Task<PetState> PetService::act(QString action, QJsonObject args)
{
    // An unknown name is the caller's mistake and not a connection problem, so it is neither sent
    // nor queued. The check also guarantees that petPostFor returns a state further down, where it
    // is dereferenced.
    if (!serverAction(action))
        throw std::invalid_argument("no such pet action: " + action.toStdString());
    // The store is asked for afresh after every wait rather than held by reference across it.
    PetStore::instance().followAppUser();
    // Remembered before the flush, because the store may follow another account by the time the
    // wait ends.
    const qint64 userId = PetStore::instance().userId();
    co_await flushQueue();
    // Another account signed in meanwhile: the request would go out with its session.
    PetStore::instance().followAppUser();
    if (PetStore::instance().userId() != userId)
        co_return petActOfflineFor(userId, action, args);
    // The flush had to keep an entry (the server busy, out of time or unreachable): this action
    // queues behind it, so that the server hears the actions in the order they were made.
    if (!loadQueue(userId).isEmpty())
        co_return petActOfflineFor(userId, action, args);

    // Unreachable (no connection or out of time): applied here and queued.
    try {
        const std::optional<PetState> state = co_await petPostFor(userId, action, args);
        co_return *state;
    } catch (const ApiError &e) {
        // A refusal by a server that was reached goes to the caller and is not queued; sending the
        // same action later would not be an offline retry.
        if (!e.isOffline())
            throw;
    } catch (const ApiTimeout &) {
    }
    co_return petActOfflineFor(userId, action, args);
}

// Applies and queues the action without trying the server or flushing first, even when a
// connection exists. Offline answers use it for their learn action.
QCoro::Task<PetState> PetService::actOffline(QString action, QJsonObject args)
{
    PetStore &store = PetStore::instance();
    store.followAppUser();
    co_return petActOfflineFor(store.userId(), action, args);
}

// An answer that is not an object becomes an empty one, so callers need no type check. Errors pass
// through, and the pet store is not involved.
QCoro::Task<QJsonObject> PetService::fetchWeather(QString q)
{
    const QJsonValue data = co_await ApiClient::instance().get(QStringLiteral("weather"), { { QStringLiteral("q"), q } });
    co_return data.isObject() ? data.toObject() : QJsonObject();
}

QCoro::Task<QJsonObject> PetService::fetchWeather(double lat, double lon, QString name)
{
    const QJsonValue data = co_await ApiClient::instance().get(QStringLiteral("weather"),
        { { QStringLiteral("lat"), lat }, { QStringLiteral("lon"), lon }, { QStringLiteral("name"), name } });
    co_return data.isObject() ? data.toObject() : QJsonObject();
}

// With a text it posts, without one it only reads. The optional decides, not its content: an empty
// text is still posted.
QCoro::Task<QJsonObject> PetService::visit(qint64 userId, std::optional<QString> text)
{
    const QString action = QStringLiteral("pet_visit");
    QJsonValue data;
    if (text)
        data = co_await ApiClient::instance().post(action, { { QStringLiteral("user"), userId }, { QStringLiteral("text"), *text } });
    else
        data = co_await ApiClient::instance().get(action, { { QStringLiteral("user"), userId } });
    co_return data.isObject() ? data.toObject() : QJsonObject();
}

// One direct attempt: no flush before it and no queueing after it. Connection errors reach the
// caller, and an unknown action gives no value.
QCoro::Task<std::optional<PetState>> PetService::callServer(QString action, QJsonObject args)
{
    PetStore &store = PetStore::instance();
    store.followAppUser();
    co_return co_await petPostFor(store.userId(), action, args);
}

// Sends the user's queued actions one at a time, oldest first, and stops at the first that has to
// be kept, so that later actions do not overtake it. Returning does not mean the queue is empty,
// which is why act looks at it again.
QCoro::Task<void> PetService::flushQueue()
{
    PetStore *store = &PetStore::instance();
    store->followAppUser();
    if (store->flushing()) {
        // The caller's own request comes after the entries that are being sent.
        co_await qCoro(store, &PetStore::flushFinished);
        co_return;
    }
    const qint64 userId = store->userId();
    if (userId < 1)
        co_return;
    // Set before the first send is awaited, so a caller arriving during that wait takes the branch
    // above instead of sending the same entries twice.
    store->setFlushing(true);

    while (true) {
        // Asked for afresh after each send: the store of the last turn may be gone.
        store = &PetStore::instance();
        store->followAppUser();
        // The session now belongs to someone else; the remaining entries stay stored under the old
        // user's key.
        if (store->userId() != userId)
            break;
        // Read again on each turn, because actions can be queued or dropped while a send is
        // waiting.
        const QList<QJsonObject> queue = loadQueue(userId);
        if (queue.isEmpty())
            break;
        const QJsonObject entry = queue.first();
        const QJsonValue argsValue = entry.value(kEntryArgs);
        const QString action = asText(entry.value(kEntryAction));
        // Stays false for an entry that can never be sent: one with unusable arguments, or an
        // action such as learn that serverAction does not know. Both are removed below without a
        // request, so they do not block the entries behind them.
        bool keep = false;
        // Missing or null arguments are accepted and sent as an empty object.
        if (!argsValue.isObject() && !argsValue.isUndefined() && !argsValue.isNull()) {
            qWarning().noquote() << "pet queue: dropped an entry whose arguments are no object:" << action;
        } else if (serverAction(action)) {
            try {
                co_await petPostFor(userId, action, argsValue.toObject());
            } catch (const ApiError &e) {
                // The error itself tells a lasting refusal from a passing trouble. A refused entry
                // is logged and removed, as keeping it would hold up the whole queue.
                keep = e.keepsQueuedItem();
                if (!keep)
                    qInfo().noquote() << "pet queue: the server refused" << action << e.toString();
            } catch (const ApiTimeout &) {
                keep = true;
            } catch (const std::exception &e) {
                keep = true;
                qWarning().noquote() << "pet queue:" << action << e.what();
            }
        }
        if (keep)
            break;
        // An entry that has already left the queue is no problem and the loop goes on. If it was
        // not found for removal and yet heads the queue, the loop ends instead of sending it over
        // and over.
        if (!petRemoveEntry(userId, entry)) {
            const QList<QJsonObject> now = loadQueue(userId);
            if (!now.isEmpty() && petSameEntry(now.first(), entry))
                break;
        }
    }
    // Nothing above throws: every failure of a send is caught, and the queue's reads and writes
    // never fail.
    PetStore::instance().setFlushing(false);
}

// Flushes first, so that the state asked for can include the actions made offline. The state is
// returned even when it is not published, together with whether it came from the cache.
QCoro::Task<PetStateReply> PetService::fetchState(int hour)
{
    PetStore::instance().followAppUser();
    const qint64 userId = PetStore::instance().userId();
    co_await flushQueue();
    const ApiReply reply
        = co_await ApiClient::instance().getReply(QStringLiteral("pet_state"), { { QStringLiteral("h"), hour } });
    const PetState state(reply.data.isObject() ? reply.data.toObject() : QJsonObject());
    PetStore &store = PetStore::instance();
    store.followAppUser();
    // A cached answer is an hour's old pet: it only fills an empty store.
    if (store.userId() == userId && (!reply.fromCache || !store.state()))
        store.publishIfFilled(state);
    co_return PetStateReply { state, reply.fromCache };
}

QCoro::Task<PetState> PetService::feed(QString food)
{
    co_return co_await act(QStringLiteral("feed"), petActionArgs("food", food));
}

QCoro::Task<PetState> PetService::wash()
{
    co_return co_await act(QStringLiteral("wash"), QJsonObject());
}

// Takes the state before the tap and asks for the opposite: true sends "wake", the one word the
// reducer treats as waking.
QCoro::Task<PetState> PetService::setSleep(bool wasAsleep)
{
    co_return co_await act(
        QStringLiteral("sleep"), petActionArgs("action", wasAsleep ? QStringLiteral("wake") : QStringLiteral("sleep")));
}

QCoro::Task<PetState> PetService::gift()
{
    co_return co_await act(QStringLiteral("gift"), QJsonObject());
}

QCoro::Task<PetState> PetService::note(QString event)
{
    co_return co_await act(QStringLiteral("note"), petActionArgs("event", event));
}

// --- Questions ---

QHash<QString, PetService::OfflineAnswer> &PetService::offlineAnswers()
{
    // Held in memory only. After a restart an older offline token is no longer found, and
    // answerOffline reports no connection.
    static QHash<QString, OfflineAnswer> answers;
    return answers;
}

// Has to match the prefix offlineQuestion puts on its tokens; answer uses it to choose between
// grading here and asking the server.
bool isOfflinePetToken(const QString &token)
{
    return token.startsWith(QLatin1String("offline:"));
}

// Asks the server first and turns to the packs only for a cached reply, an offline error or a
// timeout. Any other server error goes straight to the caller.
QCoro::Task<PetQuestion> PetService::askQuestion(QString lang, bool word)
{
    ApiQuery query { { QStringLiteral("lang"), lang } };
    if (word)
        query.append({ QStringLiteral("mode"), QStringLiteral("word") });
    // Keeps the first failure, so that the caller gets the network's error when the packs have no
    // question either.
    std::exception_ptr failure;
    try {
        const ApiReply reply = co_await ApiClient::instance().getReply(QStringLiteral("pet_question"), query);
        if (!reply.fromCache) {
            const PetQuestion question(reply.data.isObject() ? reply.data.toObject() : QJsonObject());
            co_return question;
        }
        // The cached question's token is an old one the server would not grade.
        failure = std::make_exception_ptr(ApiError::noConnection());
    } catch (const ApiError &e) {
        if (!e.isOffline())
            throw;
        failure = std::current_exception();
    } catch (const ApiTimeout &) {
        failure = std::current_exception();
    }
    if (const std::optional<PetQuestion> question = offlineQuestion(lang))
        co_return *question;
    std::rethrow_exception(failure);
}

// Builds a question from the downloaded packs in the same shape as the server's. It gives no value
// without a pack, without a fitting question, or when reading fails.
std::optional<PetQuestion> PetService::offlineQuestion(const QString &lang)
{
    QList<Question> picked;
    try {
        PackManager &packs = PackManager::instance();
        if (!packs.hasAnyPack())
            return std::nullopt;
        const QStringList levels = packs.downloadedLevels();
        const std::optional<QString> stored = PetStore::instance().level();
        const QString held = stored ? *stored : AppState::instance().currentLevel();
        std::optional<QString> level = held;
        // A level without a download is replaced by the first downloaded one: held X with
        // downloads Y and Z becomes Y. With no levels listed the held one stays.
        if (!levels.contains(held) && !levels.isEmpty())
            level = levels.first();
        const QString ui = lang == QLatin1String("fa") ? QStringLiteral("fa")
            : lang == QLatin1String("de")              ? QStringLiteral("de")
                                                       : QStringLiteral("en");
        picked = ContentRepository::instance().pickQuestions(8, ui, level);
    } catch (const std::exception &e) {
        // No database open (or one that fails): no offline question.
        qWarning().noquote() << "pet question: the local bank cannot be read:" << e.what();
        return std::nullopt;
    }
    // Takes the first choice question with at least two options; if none of the picked questions
    // qualifies, there is no offline question.
    const auto it = std::find_if(picked.begin(), picked.end(),
        [](const Question &q) { return q.qType == QLatin1String("choice") && q.options.size() >= 2; });
    if (it == picked.end())
        return std::nullopt;
    const Question &q = *it;
    // Question 42 at clock 1700000000000 gets "offline:42:1700000000000000". The time tells apart
    // repeated askings of one question.
    const QString token = QStringLiteral("offline:") + QString::number(q.id) + QLatin1Char(':')
        + QString::number(Clock::nowMs() * 1000);
    // The right index is kept here and not put in the question's map, so a view learns it only
    // from the answer's result.
    offlineAnswers().insert(token, OfflineAnswer { q, q.correctIndex });

    const QJsonValue null(QJsonValue::Null);
    const auto orNull = [&null](const std::optional<QString> &text) { return text ? QJsonValue(*text) : null; };
    // The prompt itself is German, so a German interface gets no translation; Persian gets the
    // Persian text and any other language the English one.
    const QJsonValue promptUi = lang == QLatin1String("fa") ? orNull(q.promptFa)
        : lang == QLatin1String("de")                       ? null
                                                            : orNull(q.promptEn);
    const QJsonObject map { { QStringLiteral("kind"), QStringLiteral("lesson") }, { QStringLiteral("token"), token },
        { QStringLiteral("lang"), QStringLiteral("de") }, { QStringLiteral("word"), QString() },
        { QStringLiteral("prompt"), q.promptDe }, { QStringLiteral("prompt_ui"), promptUi },
        { QStringLiteral("options"), QJsonArray::fromStringList(q.options) },
        { QStringLiteral("hint"), lang == QLatin1String("fa") ? orNull(q.hintFa) : null } };
    return PetQuestion(map,
        { QStringLiteral("kind"), QStringLiteral("token"), QStringLiteral("lang"), QStringLiteral("word"),
            QStringLiteral("prompt"), QStringLiteral("prompt_ui"), QStringLiteral("options"), QStringLiteral("hint") });
}

// Online answers are graded by the server, and a failure there reaches the caller without being
// queued. The pet that comes with the result is published only if the same user is still signed
// in.
QCoro::Task<PetAnswerResult> PetService::answer(QString token, int choice, QString lang)
{
    if (isOfflinePetToken(token))
        co_return co_await answerOffline(token, choice, lang);
    PetStore::instance().followAppUser();
    const qint64 userId = PetStore::instance().userId();
    const QJsonValue data = co_await ApiClient::instance().post(QStringLiteral("pet_answer"),
        QJsonObject { { QStringLiteral("token"), token }, { QStringLiteral("choice"), choice },
            { QStringLiteral("lang"), lang } });
    const PetAnswerResult result(data.isObject() ? data.toObject() : QJsonObject());
    PetStore &store = PetStore::instance();
    store.followAppUser();
    if (store.userId() == userId)
        store.publishIfFilled(PetState(result.pet()));
    co_return result;
}

QCoro::Task<PetAnswerResult> PetService::answerOffline(QString token, int choice, QString lang)
{
    const auto found = offlineAnswers().constFind(token);
    if (found == offlineAnswers().constEnd())
        throw ApiError::noConnection();
    // A copy, not a reference: a question asked during the wait below could insert into the hash
    // and invalidate the iterator.
    const OfflineAnswer stored = *found;
    const bool correct = choice == stored.correctIndex;
    try {
        // A failure to record the answer is only logged; the learner still gets the grading and
        // the pet its reward.
        ContentRepository::instance().recordLocalAnswer(stored.question, correct, choice, !correct);
    } catch (const std::exception &e) {
        qWarning().noquote() << "pet question: the answer could not be recorded:" << e.what();
    }
    // Changes and publishes the pet through the same path as other offline actions. It throws when
    // no user is signed in or the queue cannot be saved, and then no result is returned.
    const PetState pet
        = co_await actOffline(QStringLiteral("learn"), QJsonObject { { QStringLiteral("correct"), correct } });
    const Question &q = stored.question;
    const std::optional<QString> explanation = lang == QLatin1String("fa") ? q.explanationFa
        : lang == QLatin1String("de")                                      ? q.explanationDe
                                                                           : q.explanationEn;
    // Uses the keys PetAnswerResult reads. There is no crown entry, so crown() gives no value for
    // an offline answer.
    const PetAnswerResult result(
        QJsonObject { { QStringLiteral("correct"), correct }, { QStringLiteral("correct_index"), stored.correctIndex },
            { QStringLiteral("explanation"), explanation ? QJsonValue(*explanation) : QJsonValue(QJsonValue::Null) },
            { QStringLiteral("pet"), pet.map() } });
    co_return result;
}
