#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QWidget>

class AppGate;
class AppState;

// Set by the welcome flow when the learner asked for the placement test instead of a level;
// the start checks open the test and clear it.
extern bool openPlacementAfterOnboarding;

// The start checks that follow the welcome flow: the placement test it asked for, what is new
// in this build, the link and the notification tap that waited for the app, the two reminder
// hooks and the offer of the guided tour.
QCoro::Task<void> runSignedInStartChecks(AppState &state);

// Reminder hooks of the start checks; they have nothing to remind of yet.
void remindStreak(qint64 streakCount);
void remindDailyGoal();

// The gate's start work and start checks.
class AppGateState : public QObject {
    Q_OBJECT
public:
    explicit AppGateState(AppGate *gate);
    ~AppGateState() override;

    AppState *watched() const { return m_watched; }
    bool started() const { return m_started; }
    bool onboarding() const { return m_onboarding; }
    // Runs that got past the started flag (tests: once per sign-in).
    int startCheckRuns() const { return m_runs; }

    // Watches the app state the gate finds now (a new one replaces the old).
    void watch(AppState *state);
    // The start checks for the watched app state; one run per sign-in.
    void runStartChecks();
    QCoro::Task<void> startAfterFirstFrame();
    void onUpdateRequired(bool required);
    void onOnboardingDone();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> runStartChecksTask();

    QPointer<AppGate> m_gate;
    QPointer<AppState> m_watched;
    QMetaObject::Connection m_watchConnection;
    bool m_started = false;
    bool m_onboarding = false;
    int m_runs = 0;
};

// The home screen of the app root: it wraps the start gate and runs the start checks.
class AppGate : public QWidget {
    Q_OBJECT
public:
    explicit AppGate(QWidget *parent = nullptr);

    AppGateState *state() const { return m_state; }
    // The start gate or the welcome flow.
    QWidget *content() const { return m_content; }

    // Whether the signed-in user still has to see the welcome flow on this device.
    static QCoro::Task<bool> needsOnboarding(AppState &state);

protected:
    bool event(QEvent *event) override;

private:
    void rebuild();

    AppGateState *m_state;
    QPointer<QWidget> m_content;
    bool m_showsFlow = false;
};
