#pragma once

#include "pet/pet_state.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

class AppState;
class PrefStore;

// The signed-in user's pet for the whole app: the current PetState and its PetSummary, whose pet
// they are, and the stored copy in the preferences (qv_my_pet, qv_my_pet_state) that shows the
// pet at once, offline too, on the next start.
//
// Everything held belongs to userId(). When the app state moves to another signed-in user (or
// signs out) the store resets for that user before anything else reads it, so no publish, queued
// action or stored pet of one account ever lands with another. All on the UI thread.
class PetStore : public QObject {
    Q_OBJECT
public:
    static PetStore &instance();
    // Drops the process-wide store (tests).
    static void resetInstance();

    // The preferences used; PrefStore::instance() unless a test sets another.
    void setPrefs(PrefStore *prefs) { m_prefs = prefs; }
    PrefStore &prefs() const;

    std::optional<PetState> state() const { return m_state; }
    std::optional<PetSummary> summary() const { return m_summary; }
    qint64 userId() const { return m_userId; }
    // Takes the user whose pet is held (the pet home does); another id than the held one empties
    // both notifiers and clears the fetched flag, as load does.
    void setUserId(qint64 userId);
    bool flushing() const { return m_flushing; }
    bool fetched() const { return m_fetched; }
    bool loading() const { return m_loading; }
    std::optional<QDateTime> lastFetch() const { return m_lastFetch; }
    // The learn level of the pet's offline questions; the pet home sets it at each refresh.
    std::optional<QString> level() const { return m_level; }
    void setLevel(const std::optional<QString> &level) { m_level = level; }

    // Shows and stores a new state for the held user. With no user held (0) nothing happens. The
    // state notifier gets the record itself, event keys included; the stored copy has none.
    // Republishing the held record notifies no one but still rewrites the preferences.
    void publish(const PetState &state);
    // Publishes the state unless its map is empty; returns it.
    PetState publishIfFilled(const PetState &state);
    // Writes qv_my_pet, then qv_my_pet_state; a failed write ends the writing quietly.
    void savePrefs(const QByteArray &summaryJson, const QByteArray &stateJson);

    // Fills the store for a user: the stored pet first (when it is that user's and the notifier is
    // still empty), then pet_state from the server unless a fetch for this user succeeded less than
    // 600 s ago or one is already running. Ids below 1 are ignored. Never throws.
    QCoro::Task<void> load(qint64 userId);
    // The first part of load, at once: the stored pet and summary of that user fill the notifiers
    // that are still empty. Ids below 1 are ignored. Never throws.
    void readStored(qint64 userId);
    // Empties the store and removes the stored pet (sign-out); the action queues stay.
    void clear();

    // Resets the store when the app state's signed-in user changed since the last look. Every pet
    // operation calls it first; the app state's generationChanged calls it at once.
    void followAppUser();

    // For the pet service.
    void setFlushing(bool flushing);

Q_SIGNALS:
    // The held state or summary was replaced; none after a reset or a clear.
    void stateChanged(const std::optional<PetState> &state);
    void summaryChanged(const std::optional<PetSummary> &summary);
    // A flush of the action queue ended (flushing() is false again).
    void flushFinished();

private:
    PetStore();
    void setState(const std::optional<PetState> &state);
    void setSummary(const std::optional<PetSummary> &summary);
    // What load does for another user's id.
    void adoptUser(qint64 userId);
    void watchAppState();

    PrefStore *m_prefs = nullptr;
    std::optional<PetState> m_state;
    std::optional<PetSummary> m_summary;
    qint64 m_userId = 0;
    bool m_flushing = false;
    bool m_fetched = false;
    bool m_loading = false;
    std::optional<QDateTime> m_lastFetch;
    std::optional<QString> m_level;
    // The app state last looked at: its generation and signed-in user then (0 and none before the
    // first look).
    QPointer<AppState> m_appState;
    quint64 m_seenGeneration = 0;
    std::optional<qint64> m_seenAppUser;
};

// Empties the pet store and removes the stored pet; installed as the app state's sign-out hook.
void clearPetCache();

// The pet-sound setting that the pet home's sound switch shows (the pet's sounds are silent
// either way). qv_pet_sound holds "on" or "off"; anything but "off", or nothing, reads as on.
class PetSound : public QObject {
    Q_OBJECT
public:
    static PetSound &instance();
    static void resetInstance();

    bool soundOn() const { return m_soundOn; }
    std::optional<bool> cached() const { return m_cached; }
    // Reads the setting once a run; in a test run (QV_TEST_RUN) the cached value is off and
    // soundOn keeps its value. Never throws.
    QCoro::Task<void> load();
    // The switch: sets both values and stores "on" or "off".
    void set(bool on);

    static bool isTestRun();

Q_SIGNALS:
    void soundOnChanged(bool on);

private:
    PetSound() = default;
    void setSoundOn(bool on);
    bool m_soundOn = true;
    std::optional<bool> m_cached;
};

// The sound switch's setter (PetSound::set).
void setPetSound(bool on);
