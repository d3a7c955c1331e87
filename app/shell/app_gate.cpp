/*
 * Shows either the welcome flow or the start gate as the home screen and runs the checks due after
 * a sign-in. AppGateState keeps the flags and follows the app state; AppGate swaps its content
 * when told of a change. A sign-in leads through runStartChecksTask() to needsOnboarding(): if the
 * flow is needed, the checks wait for onOnboardingDone(), otherwise they follow at once. Objects
 * can go away while a coroutine is suspended, so QPointer copies are tested afterwards.
 */
#include "shell/app_gate.h"

#include "core/pref_store.h"
#include "lessons/lessons_pages.h"
#include "shell/app_update.h"
#include "shell/deep_links.h"
#include "shell/guided_tour.h"
#include "shell/onboarding_flow.h"
#include "shell/start_gate.h"
#include "state/analytics_tracker.h"
#include "state/app_state.h"
#include "ui/app_state_scope.h"
#include "ui/kit/navigator.h"

#include <QEvent>
#include <QTimer>
#include <QVBoxLayout>

bool openPlacementAfterOnboarding = false;

void remindStreak(qint64) {}
void remindDailyGoal() {}

namespace {

// The server writes flags as true, 1 or "1".
bool truthy(const QJsonValue &v)
{
    if (v.isBool())
        return v.toBool();
    if (v.isDouble())
        return v.toDouble() == 1;
    if (v.isString())
        return v.toString() == QLatin1String("1") || v.toString() == QLatin1String("true");
    // Null and a missing key land here; the number 2 and the text "True" have already failed
    // above.
    return false;
}

} // namespace

QCoro::Task<void> runSignedInStartChecks(AppState &stateRef)
{
    QPointer<AppState> state(&stateRef);
    if (openPlacementAfterOnboarding) {
        // Cleared before the await, so another run during the test does not open a second page.
        openPlacementAfterOnboarding = false;
        if (Navigator *nav = navigatorKey())
            co_await pushPage(nav, new PlacementPage);
        if (state) {
            try {
                // A failed refresh is swallowed so that the remaining checks still run.
                co_await state->refreshMe();
            } catch (...) {
            }
        }
    }
    if (!state)
        co_return;
    co_await showWhatsNew(*state);
    openPendingDeepLink();
    co_await markNotificationTapsReady();
    if (!state)
        co_return;
    remindStreak(state->user() ? state->user()->streakCount() : 0);
    remindDailyGoal();
    co_await offerTourIfNeeded(*state);
}

// ---------------------------------------------------------------- state

AppGateState::AppGateState(AppGate *gate) : QObject(gate), m_gate(gate)
{
    connect(&UpdateNotifier::instance(), &UpdateNotifier::updateRequiredChanged, this, &AppGateState::onUpdateRequired);
    watch(&appStateOf(gate, {}));
    // The zero timer puts this off until the event loop runs, after the gate's constructor has
    // finished.
    QTimer::singleShot(0, this, [this] { auto start = startAfterFirstFrame(); });
}

AppGateState::~AppGateState() { QObject::disconnect(m_watchConnection); }

void AppGateState::watch(AppState *state)
{
    if (state == m_watched)
        return;
    QObject::disconnect(m_watchConnection);
    m_watched = state;
    // The signal can come for any change of the state, so runStartChecksTask() itself must filter
    // out repeats.
    if (state)
        m_watchConnection = connect(state, &AppState::changed, this, &AppGateState::runStartChecks);
}

QCoro::Task<void> AppGateState::startAfterFirstFrame()
{
    QPointer<AppGateState> self(this);
    if (!m_gate)
        co_return;
    setDeepLinkSignedInTest([self] { return self && self->m_watched && self->m_watched->isSignedIn(); });
    AnalyticsTracker::instance().start();
    co_await DeepLinks::start();
    if (!self || !self->m_gate)
        co_return;
    co_await checkForUpdate();
    if (!self || !self->m_gate)
        co_return;
    self->runStartChecks();
}

void AppGateState::runStartChecks()
{
    // The coroutine runs up to its first suspension here and continues after this local is gone.
    auto run = runStartChecksTask();
}

QCoro::Task<void> AppGateState::runStartChecksTask()
{
    if (!m_watched)
        co_return;
    AppState &state = *m_watched;
    if (!state.isSignedIn()) {
        // Rearms the checks for the next sign-in.
        m_started = false;
        // A flow left open by a user who signed out must not greet the next one.
        if (m_onboarding) {
            m_onboarding = false;
            Q_EMIT changed();
        }
        co_return;
    }
    if (m_started)
        co_return;
    // Set before the first await: a changed() arriving while needsOnboarding() is pending would
    // otherwise start a second run.
    m_started = true;
    ++m_runs;
    QPointer<AppGateState> self(this);
    QPointer<AppState> watched(&state);
    const bool needs = co_await AppGate::needsOnboarding(state);
    if (!self || !watched)
        co_return;
    if (needs) {
        if (self->m_gate) {
            self->m_onboarding = true;
            Q_EMIT self->changed();
        }
        co_return;
    }
    try {
        co_await runSignedInStartChecks(*watched);
    } catch (...) {
        // Each check keeps its own failures; none may stop the app.
    }
}

void AppGateState::onUpdateRequired(bool required)
{
    if (!required)
        return;
    QPointer<AppGateState> self(this);
    // Shown from the event loop rather than inside the signal, and tested again because the
    // requirement may have been lifted by then.
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->m_gate || !UpdateNotifier::instance().updateRequired())
            return;
        auto show = []() -> QCoro::Task<void> {
            try {
                co_await showUpdateRequired();
            } catch (...) {
            }
        };
        auto task = show();
    });
}

void AppGateState::onOnboardingDone()
{
    if (m_gate) {
        m_onboarding = false;
        Q_EMIT changed();
    }
    if (!m_watched)
        return;
    // The pointer is a parameter, not a capture: parameters are copied into the coroutine's frame,
    // while captures would die with this closure when the function returns.
    auto run = [](QPointer<AppState> state) -> QCoro::Task<void> {
        try {
            if (state)
                co_await runSignedInStartChecks(*state);
        } catch (...) {
        }
    };
    auto task = run(m_watched);
}

// ---------------------------------------------------------------- gate

QCoro::Task<bool> AppGate::needsOnboarding(AppState &state)
{
    const auto &user = state.user();
    if (!user)
        co_return false;
    if (truthy(user->map().value(QLatin1String("onboarded"))))
        co_return false;
    if (user->placementTaken())
        co_return false;
    // Asked last, for users whose account data shows neither sign of completion; an unset
    // preference counts as not onboarded.
    co_return !PrefStore::instance().getBool(onboardedPrefKey(user->id())).value_or(false);
}

AppGate::AppGate(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("appGate"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    // Must exist before the calls below, since rebuild() reads it.
    m_state = new AppGateState(this);
    connect(m_state, &AppGateState::changed, this, &AppGate::rebuild);
    appStateOf(this, [this] { rebuild(); });
    rebuild();
}

bool AppGate::event(QEvent *event)
{
    // Put under another app state's scope: follow that one.
    if (event->type() == QEvent::ParentChange && m_state)
        m_state->watch(&appStateOf(this, {}));
    return QWidget::event(event);
}

void AppGate::rebuild()
{
    AppState *state = m_state->watched();
    // Testing the sign-in too removes the flow on sign-out even if the onboarding flag is not yet
    // cleared.
    const bool showFlow = m_state->onboarding() && state && state->isSignedIn();
    // Without this, each state change would replace the page and lose the learner's place in it.
    if (m_content && showFlow == m_showsFlow)
        return;
    m_showsFlow = showFlow;
    if (m_content) {
        m_content->hide();
        m_content->setParent(nullptr);
        // Deletion is deferred because the flow's own callback can lead here through
        // onOnboardingDone() and changed(), with the flow still on the call stack.
        m_content->deleteLater();
    }
    QWidget *content = nullptr;
    if (showFlow) {
        QPointer<AppGateState> st(m_state);
        content = new OnboardingFlow([st] {
            if (st)
                st->onOnboardingDone();
        });
    } else {
        content = new StartGate;
    }
    m_content = content;
    layout()->addWidget(content);
    content->show();
}
