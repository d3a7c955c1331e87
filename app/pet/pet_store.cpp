/*
 * Holds one user's pet in memory, mirrors it in the preferences, and separately keeps the on/off
 * sound setting. A pet enters through readStored or publish and reaches listeners by the change
 * signals; publish then writes it back. Both of them, and setUserId, call followAppUser first, so
 * a pending account change empties the store before new data is judged against the held id. load
 * adds a freshness check and one server fetch on top of readStored. The store and the sound
 * setting each live in a slot filled on first use, which can be emptied and filled again.
 */
#include "pet/pet_store.h"

#include "core/clock.h"
#include "core/pref_store.h"
#include "pet/pet_service.h"
#include "state/app_state.h"
#include "ui/kit/kit_style.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <memory>

namespace {

const QString kMyPet = QStringLiteral("qv_my_pet");
const QString kMyPetState = QStringLiteral("qv_my_pet_state");
const QString kPetSound = QStringLiteral("qv_pet_sound");

// How long a successful fetch keeps load from asking again.
constexpr qint64 kFetchFreshMs = 600 * 1000;

std::unique_ptr<PetStore> &petStoreSlot()
{
    static std::unique_ptr<PetStore> store;
    return store;
}

std::unique_ptr<PetSound> &petSoundSlot()
{
    static std::unique_ptr<PetSound> sound;
    return sound;
}

// qv_my_pet_state: {uid, pet}, the pet's keys in the defaults' order.
const PetKeyOrders &petStoredStateOrders()
{
    static const PetKeyOrders orders = [] {
        PetKeyOrders out { { QString(), { QStringLiteral("uid"), QStringLiteral("pet") } } };
        const PetKeyOrders &pet = PetState::keyOrders();
        // Moves each of the pet's key orders one level down, because the pet sits under "pet" in
        // the stored object: the empty path becomes "pet" and a path "x" becomes "pet.x".
        for (auto it = pet.begin(); it != pet.end(); ++it)
            out.insert(it.key().isEmpty() ? QStringLiteral("pet") : QStringLiteral("pet.") + it.key(), it.value());
        return out;
    }();
    return orders;
}

std::optional<QJsonObject> petStoredObject(PrefStore &prefs, const QString &key)
{
    const std::optional<QString> text = prefs.getString(key);
    if (!text)
        return std::nullopt;
    // Text that does not parse gives a null document, so broken JSON and a JSON array both end as
    // none, like a missing key.
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8());
    if (!doc.isObject())
        return std::nullopt;
    return doc.object();
}

} // namespace

PetStore &PetStore::instance()
{
    std::unique_ptr<PetStore> &slot = petStoreSlot();
    if (!slot) {
        slot.reset(new PetStore());
        // With the other stores of the signed-in user, at the moment the generation moves.
        AppState::addUserSwitchReset(QStringLiteral("pet store"), [] {
            // resetInstance leaves this hook registered, so it looks in the slot itself;
            // instance() would build a store just to reset it.
            if (auto &store = petStoreSlot())
                store->followAppUser();
        });
    }
    return *slot;
}

void PetStore::resetInstance()
{
    petStoreSlot().reset();
}

PetStore::PetStore()
{
    // Held from the start for the user signed in now (none for a guest).
    followAppUser();
}

PrefStore &PetStore::prefs() const
{
    return m_prefs ? *m_prefs : PrefStore::instance();
}

void PetStore::watchAppState()
{
    AppState *app = &AppState::instance();
    if (m_appState == app)
        return;
    // Remembering the object keeps it to one connection per AppState, while a replaced AppState is
    // connected anew.
    m_appState = app;
    connect(app, &AppState::generationChanged, this, [this] { followAppUser(); });
}

void PetStore::followAppUser()
{
    watchAppState();
    const AppState &app = AppState::instance();
    if (app.generation() == m_seenGeneration)
        return;
    // Both seen values are recorded before adoptUser emits, so a listener that calls back into the
    // store returns at the generation check. The generation can also move with the same user
    // signed in; the second check then keeps the pet.
    m_seenGeneration = app.generation();
    const std::optional<qint64> user = app.user() ? std::optional<qint64>(app.user()->id()) : std::nullopt;
    if (user == m_seenAppUser)
        return;
    m_seenAppUser = user;
    adoptUser(user.value_or(0));
}

void PetStore::adoptUser(qint64 userId)
{
    if (userId == m_userId)
        return;
    m_userId = userId;
    // Enough to make load ask again for the new user, even though m_lastFetch still holds the
    // earlier user's time.
    m_fetched = false;
    setState(std::nullopt);
    setSummary(std::nullopt);
}

void PetStore::setUserId(qint64 userId)
{
    // Done first, or an account change not yet noticed would be picked up by a later call and
    // replace the id set here.
    followAppUser();
    adoptUser(userId);
}

void PetStore::setFlushing(bool flushing)
{
    m_flushing = flushing;
    if (!flushing)
        Q_EMIT flushFinished();
}

void PetStore::setState(const std::optional<PetState> &state)
{
    if (!state && !m_state)
        return;
    if (state && m_state && state->isSameRecord(*m_state))
        return;
    m_state = state;
    Q_EMIT stateChanged(m_state);
}

void PetStore::setSummary(const std::optional<PetSummary> &summary)
{
    if (!summary && !m_summary)
        return;
    m_summary = summary;
    Q_EMIT summaryChanged(m_summary);
}

void PetStore::publish(const PetState &state)
{
    followAppUser();
    if (m_userId <= 0)
        return;
    const PetSummary summary = PetSummary::of(state, m_userId);
    // Only a different record goes to the listeners, and the summary travels with it; the writing
    // below happens either way.
    if (!m_state || !m_state->isSameRecord(state)) {
        setState(state);
        setSummary(summary);
    }
    const QJsonObject stored { { QStringLiteral("uid"), m_userId }, { QStringLiteral("pet"), state.storedMap() } };
    savePrefs(summary.toJsonText(), petJsonText(stored, petStoredStateOrders()));
}

PetState PetStore::publishIfFilled(const PetState &state)
{
    if (!state.isEmpty())
        publish(state);
    return state;
}

void PetStore::savePrefs(const QByteArray &summaryJson, const QByteArray &stateJson)
{
    PrefStore &store = prefs();
    if (!store.setString(kMyPet, QString::fromUtf8(summaryJson)))
        return;
    store.setString(kMyPetState, QString::fromUtf8(stateJson));
}

void PetStore::readStored(qint64 userId)
{
    if (userId < 1)
        return;
    followAppUser();
    adoptUser(userId);

    // The stored pet, when it is this user's; a summary that cannot be read ends the reading.
    try {
        PrefStore &store = prefs();
        if (const std::optional<QJsonObject> stored = petStoredObject(store, kMyPet)) {
            const std::optional<PetSummary> summary = PetSummary::fromJson(*stored);
            if (summary && summary->uid == userId && !m_summary)
                setSummary(summary);
        }
        if (const std::optional<QJsonObject> stored = petStoredObject(store, kMyPetState)) {
            const QJsonValue pet = stored->value(QStringLiteral("pet"));
            // The fallback of -1 cannot match, since ids below 1 have already returned. A state
            // already held is newer than the stored one and stays.
            if (petInt(stored->value(QStringLiteral("uid")), -1) == userId && pet.isObject() && !m_state)
                setState(PetState(pet.toObject()));
        }
    } catch (const std::exception &) { }
}

QCoro::Task<void> PetStore::load(qint64 userId)
{
    if (userId < 1)
        co_return;
    readStored(userId);

    const QDateTime now = Clock::now();
    // A fetch at 12:00:00 counts as recent until 12:09:59 and no longer at 12:10:00. A clock set
    // back gives a negative span, which counts as not recent.
    const bool recent = m_lastFetch && m_lastFetch->msecsTo(now) >= 0 && m_lastFetch->msecsTo(now) < kFetchFreshMs;
    if ((m_fetched && recent) || m_loading)
        co_return;
    m_loading = true;
    // The store can be deleted while the fetch is awaited, so members are touched after it only
    // once this pointer has been checked.
    const QPointer<PetStore> self = this;
    try {
        const PetStateReply reply = co_await PetService::fetchState(now.toLocalTime().time().hour());
        if (!self)
            co_return;
        // An answer from the response cache is an old one: the next view asks the server again.
        if (!reply.fromCache && m_userId == userId) {
            m_fetched = true;
            m_lastFetch = Clock::now();
        }
    } catch (...) { }
    if (self)
        m_loading = false;
}

void PetStore::clear()
{
    // Cleared before the signals go out, so listeners that ask for userId() already see that no
    // user is held.
    m_userId = 0;
    setState(std::nullopt);
    setSummary(std::nullopt);
    m_fetched = false;
    m_lastFetch.reset();
    PrefStore &store = prefs();
    if (!store.remove(kMyPet))
        return;
    store.remove(kMyPetState);
}

void clearPetCache()
{
    PetStore::instance().clear();
}

// --- PetSound ---

PetSound &PetSound::instance()
{
    std::unique_ptr<PetSound> &slot = petSoundSlot();
    if (!slot)
        slot.reset(new PetSound());
    return *slot;
}

void PetSound::resetInstance()
{
    petSoundSlot().reset();
}

bool PetSound::isTestRun()
{
    return kit::isTestRun();
}

void PetSound::setSoundOn(bool on)
{
    if (m_soundOn == on)
        return;
    m_soundOn = on;
    Q_EMIT soundOnChanged(on);
}

QCoro::Task<void> PetSound::load()
{
    // Asks whether a value is cached, not what it is: a cached off counts as loaded too. Since set
    // fills the cache as well, a later load cannot overwrite the user's choice.
    if (m_cached)
        co_return;
    if (isTestRun()) {
        m_cached = false;
        co_return;
    }
    bool on = true;
    try {
        // Goes through the pet store's preferences, so setPrefs there redirects the sound setting
        // too.
        const std::optional<QString> text = PetStore::instance().prefs().getString(kPetSound);
        on = !(text && *text == QLatin1String("off"));
    } catch (const std::exception &) { }
    m_cached = on;
    setSoundOn(on);
}

void PetSound::set(bool on)
{
    m_cached = on;
    setSoundOn(on);
    PetStore::instance().prefs().setString(kPetSound, on ? QStringLiteral("on") : QStringLiteral("off"));
}

void setPetSound(bool on)
{
    PetSound::instance().set(on);
}
