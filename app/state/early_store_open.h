#pragma once

#include <QCoroTask>

// The start's head start on the learned language's database. Called once by the app's entry,
// before the fonts and the boot screen: it opens (and, for a new file, creates and upgrades) the
// database that AppState::init will open, and starts a guest's starter pack, on their workers
// while the UI thread builds the first frame. AppState::init waits for it at its database step
// instead of opening again; a failure of the open fails init there, as its own open would.
// Without a loaded preference store it does nothing (init then fails at its first step). Tests
// that never call it get init's own open.
void openStoreEarly();

// Ends once the guest's starter pack that the start (or an earlier call) began has gone in, at
// once when none is going in. A new guest's start does not wait for it (their first screen, the
// chooser, reads none of it); what reads or replaces packs after that start waits here first: a
// choice of language, a sign-in's removal of the starter packs.
QCoro::Task<void> starterContentSettled();
