#pragma once

// The start's head start on the learned language's database. Called once by the app's entry,
// before the fonts and the boot screen: it opens (and, for a new file, creates and upgrades) the
// database that AppState::init will open, and gives a guest the starter pack, on their workers
// while the UI thread builds the first frame. AppState::init waits for it at its database step
// instead of opening again; a failure of the open fails init there, as its own open would.
// Without a loaded preference store it does nothing (init then fails at its first step). Tests
// that never call it get init's own open.
void openStoreEarly();
