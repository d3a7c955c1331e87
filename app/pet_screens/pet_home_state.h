#pragma once

#include "pet/pet_pages.h"
#include "pet_screens/pet_home_rules.h"
#include "ui/learning/pet_drawing/pet_avatar_look.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

class ApiError;
class QTimer;
class QWidget;

// The pet home's timers: one-shot and periodic steps bound to their owner, all stopped at once
// when the page closes or is covered. Tests switch to manual time and move it by hand.
class PetHomeTimers : public QObject {
    Q_OBJECT
public:
    using Id = int;
    explicit PetHomeTimers(QObject *parent = nullptr);
    Id start(int ms, std::function<void()> step, bool repeat = false);
    void cancel(Id id);
    void cancelAll();
    bool isActive(Id id) const;
    int activeCount() const;

    void setManual(bool manual);
    bool isManual() const { return m_manual; }
    // Manual time: runs every step due within ms, in the order they fall due.
    void advance(qint64 ms);

private:
    struct Entry {
        Id id = 0;
        qint64 due = 0;
        int interval = 0;
        bool repeat = false;
        std::function<void()> step;
        QTimer *timer = nullptr;
    };
    void fire(Id id);
    QList<Entry> m_entries;
    Id m_next = 1;
    bool m_manual = false;
    qint64 m_now = 0;
};

// A bottom sheet for the pet's screens: rounded top corners (24), the palette's background, at
// most 92 % of the window's height. The builder gets the sheet's close function. Completes when
// the sheet closes; without a window it completes at once.
QCoro::Task<void> showPetSheet(QWidget *context, std::function<QWidget *(std::function<void()> close)> builder);

// Everything the pet home shows and does: the pet, the room, the bubble, the triggers the avatar
// and the scene follow, the weather city, and the care actions with their reactions. Emits
// changed() whenever the page should rebuild. Owns every timer of the page; setActive(false)
// (the page closed or covered) stops them and makes every awaited step end without effect, as
// does a user or learned-language switch.
class PetHomePageState : public QObject {
    Q_OBJECT
public:
    explicit PetHomePageState(std::function<void(int)> openFromHome = {}, QObject *parent = nullptr);
    ~PetHomePageState() override;

    // --- Fields ---
    std::optional<PetState> pet() const { return m_pet; }
    bool loadFailed() const { return m_loadFailed; }
    QString room() const { return m_room; }
    void setRoom(const QString &room);
    int ballThrows() const { return m_ballThrows; }
    double ballX() const { return m_ballX; }
    int ballPlays() const { return m_ballPlays; }
    using NeedChange = std::pair<int, QList<PetNeedDelta>>;
    std::optional<NeedChange> needChange() const { return m_needChange; }
    void clearNeedChange(int counter);
    std::optional<std::pair<QString, QString>> bubble() const { return m_bubble; }
    PetReaction reaction() const { return m_reaction; }
    PetWalkTrigger walkTarget() const { return m_walkTarget; }
    int confetti() const { return m_confetti; }
    QDateTime clock() const { return m_clock; }
    bool busy() const { return m_busy; }
    int tapCount() const { return m_tapCount; }
    QStringList recentTopics() const { return m_recentTopics; }
    bool sheetOpen() const { return m_sheetOpen; }
    std::optional<QJsonObject> weatherCity() const { return m_weatherCity; }
    std::optional<QJsonObject> weather() const { return m_weather; }
    double avatarSize() const { return m_avatarSize; }
    bool quickCareRunning() const { return m_quickCare; }
    bool hasOpenCallback() const { return bool(m_openFromHome); }

    // The pet shown: the loaded one, else the defaults.
    PetState shownPet() const;
    bool isSignedIn() const;
    bool isPetAsleep() const;
    QString talkLang() const;
    QString uiLang() const;
    PetLook look() const;
    PetScene scene() const;
    std::optional<QString> serverWeather() const { return petServerWeather(m_weather); }
    // The sky is dimmed while the pet sleeps outside the night.
    bool lightsOut() const;
    // White texts with a shadow over a dark scene or a sleeping pet.
    bool darkChrome() const;
    PetIdleSpeech idleSpeech() const;
    // The bubble as shown: main text, shown sub text, its key and whether it is tappable.
    struct BubbleView {
        QString main;
        QString sub;
        QString key;
        bool actionable = false;
    };
    BubbleView bubbleView() const;
    QList<PetActionButton> actionBar() const;
    QStringList quickCareList() const { return petQuickCareList(shownPet()); }
    // The avatar's inputs for the current state.
    PetAvatarLook avatarLook(double wanderRange) const;

    // --- Lifecycle ---
    // First show of the page: loads the sound setting, starts the clock and runs refresh.
    void start();
    // Shown (true) or closed or covered (false): false stops every timer and ends waiting steps.
    void setActive(bool active);
    bool isActive() const { return m_active; }
    // Whether a continuation may still act: active, not disposed, generation current.
    bool mounted() const;
    QCoro::Task<void> refresh();
    PetHomeTimers &timers() { return *m_timers; }
    const PetHomeTimers &timers() const { return *m_timers; }
    bool clockTimerActive() const;
    bool smallTalkTimerActive() const;
    // A step of the quick care (or another sequence) is waiting out its pause.
    bool pausing() const;

    // --- Hooks the page (or a test) sets ---
    // The widget sheets and toasts open over.
    void setContext(QWidget *context) { m_context = context; }
    QWidget *context() const { return m_context; }
    // Closes the page (pops its route).
    void setCloseHook(std::function<void()> close) { m_close = std::move(close); }
    // The random source of small talk and ball throws (a real in [0, 1)).
    void setRandom(std::function<double()> random) { m_random = std::move(random); }
    // The measured width of the scene area (-1: not measured yet).
    void setSceneArea(double width, double height);
    double sceneWidth() const { return m_sceneWidth; }
    double sceneHeight() const { return m_sceneHeight; }
    // Hears every sound the page asks for (tests); the pet's sound hook plays it either way.
    void setSoundHook(std::function<void(QString)> hook) { m_soundHook = std::move(hook); }

    // --- Talk and reactions ---
    void say(const QString &line, const QString &subLine, int ms);
    void react(const QString &clip);
    void setPet(const PetState &state);
    void celebrateGrowth(const PetState &state);
    void scheduleSmallTalk();
    void smallTalk();
    void onBubbleTap();

    // --- Care ---
    QCoro::Task<void> quickCare();
    QCoro::Task<void> toggleSleep();
    QCoro::Task<void> wash();
    QCoro::Task<void> feed(QString food);
    QCoro::Task<void> openGift();
    void throwBall();
    double ballReach() const;
    void onDrop(const QString &data);
    void onPetTap();
    void onPetPoke();
    void onSceneTap(double x);
    void runAction(const QString &action);
    // The needs panel's changes, shown over the pet.
    void onNeedsChanged(const QList<PetNeedDelta> &changes);

    // --- Sheets and leaving ---
    QCoro::Task<void> showSheet(std::function<QWidget *(std::function<void()> close)> builder);
    void openGame(const QString &kind);
    void openLesson();
    void openWardrobe();
    void leaveTo(int target);

    // --- Weather city ---
    QCoro::Task<void> loadWeatherCity();
    // The city sheet's state while it is open.
    struct CitySheet {
        QString error;
        bool searching = false;
    };
    std::optional<CitySheet> citySheet() const { return m_citySheet; }
    QCoro::Task<void> openCitySheet();
    QCoro::Task<void> searchCity(QString typed);
    QCoro::Task<void> clearCity();
    // Closes the open city sheet (the sheet sets it).
    void setCitySheetCloser(std::function<void()> close) { m_closeCitySheet = std::move(close); }

Q_SIGNALS:
    void changed();
    void citySheetChanged();

private:
    void rebuild() { Q_EMIT changed(); }
    // A refusal the server names as the pet's own reaction (shakeNo, a sound, a line), any other
    // failure as the error toast.
    void showRefusal(const ApiError &e, const QString &code, const QString &sound, const QString &lineKey);
    void endBusy();
    void sound(const QString &name);
    // Runs step after ms unless the page closed meanwhile.
    void later(int ms, std::function<void()> step, bool checkMounted = true);
    // Waits ms on the page's timers; false when the page closed meanwhile (it then returns at
    // once, from the event loop).
    QCoro::Task<bool> pause(int ms);
    void endPauses();
    double random() const;

    std::function<void(int)> m_openFromHome;
    std::function<double()> m_random;
    std::optional<PetState> m_pet;
    bool m_loadFailed = false;
    QString m_room = QStringLiteral("home");
    int m_ballThrows = 0;
    double m_ballX = 0;
    int m_ballPlays = 0;
    std::optional<NeedChange> m_needChange;
    int m_needChangeCounter = 0;
    std::optional<std::pair<QString, QString>> m_bubble;
    PetReaction m_reaction { 0, QStringLiteral("cheer") };
    PetWalkTrigger m_walkTarget;
    int m_confetti = 0;
    QDateTime m_clock;
    bool m_busy = false;
    int m_tapCount = 0;
    QStringList m_recentTopics;
    bool m_sheetOpen = false;
    std::optional<QJsonObject> m_weatherCity;
    std::optional<QJsonObject> m_weather;
    double m_avatarSize = 130;
    bool m_quickCare = false;
    double m_sceneWidth = -1;
    double m_sceneHeight = -1;

    PetHomeTimers *m_timers;
    PetHomeTimers::Id m_clockTimer = 0;
    PetHomeTimers::Id m_speechTimer = 0;
    PetHomeTimers::Id m_smallTalkTimer = 0;
    bool m_active = true;
    bool m_started = false;
    bool m_refreshed = false;
    bool m_disposed = false;
    quint64 m_generation = 0;
    QPointer<QWidget> m_context;
    std::function<void()> m_close;
    std::function<void(QString)> m_soundHook;
    std::optional<CitySheet> m_citySheet;
    std::function<void()> m_closeCitySheet;
    QList<QPointer<QObject>> m_pauses;
};

// The city sheet's content for a state (pet_home_controls.cpp).
QWidget *makePetCitySheet(QPointer<PetHomePageState> state);
