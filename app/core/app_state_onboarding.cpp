/*
 * Marking onboarding completes at once and leaves the app state unchanged.
 */
#include "core/app_state.h"

QCoro::Task<void> AppState::markOnboarded() { co_return; }
