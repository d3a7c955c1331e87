/*
 * Marking the tour seen completes at once and changes no state.
 */
#include "core/app_state.h"

QCoro::Task<void> AppState::markTourSeen() { co_return; }
