#pragma once

#include "core/ui_language_state.h"
#include "core/user_profile.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QStringList>
#include <chrono>
#include <exception>
#include <functional>
#include <optional>

class PrefStore;
class QTimer;

// Process-wide copies of settings for code without access to the app state.
extern bool soundEnabled;
extern bool hapticsEnabled;
extern bool useLatinDigits;
extern QString textOverlayCode;
extern QString textLearnLang;

// A preference text, or none when absent or anything fails.
QCoro::Task<std::optional<QString>> readPrefString(QString key);
// Stores a preference text; failures are ignored.
QCoro::Task<void> writePrefString(QString key, QString value);

// True when the server or the product's web site answers a HEAD request (any status counts).
QCoro::Task<bool> probeConnectivity();
// How long each probe request may take (6 s; tests shorten it).
void setProbeConnectivityLimit(std::chrono::milliseconds limit);

// The one app-wide state: UI and learned languages, levels, font step, narrator, the signed-in
// user, the online flag and the counters of the top bar. Every visible change emits changed().
class AppState : public QObject {
    Q_OBJECT
public:
    // Work of other services that the app state drives. Until a service installs its part the
    // step is skipped (a queue that does not exist yet holds nothing).
    struct Hooks {
        // Outbox / offline answer queue: answers waiting to be sent.
        std::function<int()> pendingAnswers;
        // Sends the offline queue before the learned language switches.
        std::function<QCoro::Task<void>()> flushQueue;
        // Pack manager: levels whose downloaded pack is outdated.
        std::function<QStringList()> outdatedLevels;
        // Pack manager: installs the starter pack of the open language when it has no A1 pack.
        std::function<QCoro::Task<void>()> installStarterPack;
        // Quiet synchronisation with the server.
        std::function<void()> syncQuietly;
        // The quiet synchronisation, awaited (the session start waits for it); when unset the
        // session start runs syncQuietly without waiting.
        std::function<QCoro::Task<void>()> syncAwait;
        // Pack manager: removes the guest's starter packs before a sign-in goes on.
        std::function<QCoro::Task<void>()> dropStarterPacks;
        // Pack manager: whether any level is downloaded, and which of them are outdated.
        std::function<bool()> hasAnyPack;
        std::function<QCoro::Task<QStringList>()> checkVersions;
        // Drops the stored pet when the user signs out.
        std::function<void()> clearPetCache;
        // Writes a boot stage name (the boot screen shows the current one).
        std::function<void(const QString &)> bootStage;
        // The narrator: its voice and speed when init reads them and at every change, and the
        // learned language's code whenever it is set.
        std::function<void(Narrator voice, double speed)> narratorVoice;
        std::function<void(const QString &code)> narratorLearnLang;
    };

    // Time limits and periods of init and the periodic work; tests shorten them.
    struct Timing {
        std::chrono::milliseconds connectivityLimit { 5000 };
        std::chrono::milliseconds tokenLimit { 8000 };
        std::chrono::milliseconds probeInterval { 8000 };
        std::chrono::milliseconds syncInterval { 5 * 60 * 1000 };
    };

    // What moved the generation on: another signed-in user (a sign-in, a sign-out, another
    // account) and another learned language; a sign-in can be both.
    enum class Switch { user = 0x1, learnLang = 0x2 };
    Q_DECLARE_FLAGS(Switches, Switch)
    Q_FLAG(Switches)

    static AppState &instance();
    // Drops the process-wide state (tests).
    static void resetInstance();

    Hooks &hooks() { return m_hooks; }
    Timing &timing() { return m_timing; }

    // Loads the settings, opens the learned language's database, restores the session and
    // starts the periodic work. Throws when the store or the database cannot be opened, or a
    // new guest id cannot be stored.
    QCoro::Task<void> init();
    // Stops the connectivity listener, the timers and the lifecycle hook.
    void dispose();

    PrefStore *prefs() const { return m_prefs; }
    Lang uiLang() const { return m_uiLang; }
    QString uiOverlay() const { return m_uiOverlay; }
    QString uiLangCode() const;
    int fontStep() const { return m_fontStep; }
    const QHash<LearnLang, QString> &levelByLang() const { return m_levelByLang; }
    std::optional<LearnLang> guestLearnLang() const { return m_guestLearnLang; }
    const QHash<LearnLang, QStringList> &allowedLevelsByLang() const { return m_allowedLevelsByLang; }
    const std::optional<UserProfile> &user() const { return m_user; }
    bool online() const { return m_online; }
    int unreadCount() const { return m_unreadCount; }
    bool syncing() const { return m_syncing; }
    // Whether a sync, quiet or not, is on its way (syncing() is only the visible one).
    bool syncRunning() const { return m_syncRuns > 0; }
    std::optional<QDateTime> lastSyncStart() const { return m_lastSyncStart; }
    bool syncFailed() const { return m_syncFailed; }
    int pendingAnswers() const { return m_pendingAnswers; }
    std::optional<QDateTime> lastSyncOk() const { return m_lastSyncOk; }
    QStringList outdatedLevels() const { return m_outdatedLevels; }
    Narrator narrator() const { return m_narrator; }
    double narratorSpeed() const { return m_narratorSpeed; }
    bool probeTimerActive() const;
    bool syncTimerActive() const;

    // Moves on with every switch of the signed-in user or of the learned language and with
    // nothing else; no number comes twice in a run, not even from a replaced state. A page or
    // card keeps it when it sends a request and drops the reply unless isCurrent still holds.
    quint64 generation() const { return m_generation; }
    bool isCurrent(quint64 generation) const { return generation == m_generation; }
    // What the last move was for (none before the first).
    Switches lastSwitch() const { return m_lastSwitch; }
    // Who the data on screen belongs to: the signed-in user's id, or "guest". The shell's tab
    // keys carry it, so a tab is built afresh for each user.
    QString userKey() const;

    // A store that outlives its pages and holds the signed-in user's data names how it empties
    // itself. Every switch of the signed-in user (a sign-in, a sign-out, a 401 that ends the
    // session, another account) runs each of them at the moment the generation moves, before
    // generationChanged and before any screen rebuilds. Process-wide, so a replaced state (tests)
    // keeps them; the same name again replaces the function.
    static void addUserSwitchReset(const QString &store, std::function<void()> reset);
    static QStringList userSwitchResets();

    bool isSignedIn() const;
    LearnLang currentLearnLang() const;
    QStringList allowedLevels(LearnLang lang) const;
    QString currentLevel() const;

    // Settings of the settings page: set, store, notify.
    void setSound(bool on);
    void setHaptics(bool on);
    void setLatinDigits(bool on);
    void setFontStep(int step);
    void setNarrator(Narrator narrator);
    void setNarratorSpeed(double speed);

    void applyLangLevels(const QJsonObject &answer);
    QCoro::Task<void> loadLangLevels();
    QCoro::Task<void> setLearnLang(LearnLang lang, bool force = false);
    QCoro::Task<void> pushLearnLang(LearnLang lang);
    void setSignedInUser(const QJsonObject &map);
    void setUserAndNotify(const QJsonObject &map);
    void logoutToGuest();
    void onApiError(const std::exception_ptr &error);
    void markSetupDoneDevice();
    bool setupDoneDevice() const;
    // The offline page's list of levels with a newer version on the server; notifies.
    void setOutdatedLevels(const QStringList &levels);
    // Records on the device and on the server that the signed-in user was onboarded / has seen
    // the guided tour; server failures are ignored (app_state_onboarding.cpp, app_state_tour.cpp).
    QCoro::Task<void> markOnboarded();
    QCoro::Task<void> markTourSeen();
    void refreshPendingCount();

    // Session (sign-in answer = {token, user}).
    QCoro::Task<void> login(QString email, QString password);
    QCoro::Task<void> onLoggedIn(QJsonObject answer);
    QCoro::Task<void> startSession();
    // False when answers are still queued and force is off: the user stays signed in.
    QCoro::Task<bool> logout(bool force = false);
    void setCurrentLevel(const QString &level);

    // Setters for the synchronisation and the unread badge (they notify on change).
    void setUnreadCount(int count);
    void setOnline(bool online);
    void setSyncStatus(bool syncing, bool failed, std::optional<QDateTime> lastStart, std::optional<QDateTime> lastOk);

    // Periodic work (public so the lifecycle and tests can drive it).
    QCoro::Task<void> onConnectivityChanged(bool connected);
    QCoro::Task<void> onProbeTick();
    void onSyncTick();
    void onResumed();

    // --- Synchronisation with the server (app_state_sync.cpp) ---
    // Sends the queued answers and grades, pulls the progress of the downloaded levels, then
    // starts the Outbox and the unread count. A quiet run is held back for 120 s after a run that
    // failed while the server was reachable. Never throws.
    QCoro::Task<void> sync(bool quiet = false);
    // Reloads the user record (throws when it cannot), then syncs quietly.
    QCoro::Task<void> refreshMe();
    // Counts the unread notifications; failures leave the count as it was.
    QCoro::Task<void> refreshUnreadCount();
    // Points the hooks of the queues, the pack manager and the quiet sync at their services.
    void bindOfflineHooks();

    static double snapNarratorSpeed(double speed);

Q_SIGNALS:
    void changed();
    // The generation moved on, for these switches; comes just before the changed() that shows it.
    void generationChanged(quint64 generation, AppState::Switches switches);

private:
    AppState();
    void notify();
    // Moves the generation on when the signed-in user or the learned language is another one.
    void followGeneration();
    static quint64 nextGeneration();
    void stage(const QString &name);
    void setLearnLangEverywhere(const QString &code);
    void refreshCounters();
    void tellNarratorVoice();
    void followUiLanguage();
    QCoro::Task<void> onApiErrorImpl();

    Hooks m_hooks;
    Timing m_timing;
    PrefStore *m_prefs = nullptr;
    Lang m_uiLang = Lang::en;
    QString m_uiOverlay;
    int m_fontStep = 3;
    QHash<LearnLang, QString> m_levelByLang;
    std::optional<LearnLang> m_guestLearnLang;
    QHash<LearnLang, QStringList> m_allowedLevelsByLang;
    std::optional<UserProfile> m_user;
    bool m_online = true;
    int m_unreadCount = 0;
    bool m_syncing = false;
    int m_syncRuns = 0;
    std::optional<QDateTime> m_lastSyncStart;
    bool m_syncFailed = false;
    int m_pendingAnswers = 0;
    std::optional<QDateTime> m_lastSyncOk;
    QStringList m_outdatedLevels;
    Narrator m_narrator = Narrator::thorsten;
    double m_narratorSpeed = 1.0;
    QMetaObject::Connection m_connectivitySubscription;
    QMetaObject::Connection m_lifecycleSubscription;
    QTimer *m_syncTimer = nullptr;
    QTimer *m_probeTimer = nullptr;
    bool m_lastConnected = true;
    bool m_haveLastConnected = false;
    quint64 m_generation = nextGeneration();
    Switches m_lastSwitch;
    Switches m_unannounced;
    std::optional<qint64> m_generationUser;
    LearnLang m_generationLearnLang = LearnLang::de;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(AppState::Switches)

// A notification counts as unread unless its is_read is true, 1 or "1".
bool isUnreadNotification(const QJsonValue &element);

// The app state without subscribing (callbacks, one-off reads).
AppState &readAppState();
