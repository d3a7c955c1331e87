#pragma once

#include <QStringList>

class QWidget;

// Pictures of the real program for looking over a local demo. With QV_DEMO_SHOTS set to a
// folder, and only while the program talks to a server on this machine (the demo server), the
// signed-in shell walks a list of steps once it is shown and then quits:
//   tab:N        the main tab N (0 home, 1 play, …)
//   open:NAME    a screen pushed on top: chat (Reza's thread), duel, duo, pet, board,
//                notifications, courses, teacher_hub
//   tap:NAME     the first visible control of that object name on the top screen (off
//                controls take no tap); NAME@0.6 at that share of its width from its start side,
//                NAME#2 the third visible button inside it, NAME>PROPERTY=VALUE the first visible
//                widget inside it whose property reads VALUE
//   type:NAME=T  the text T into that text field (or the first one inside it)
//   wait:NAME    until that widget shows and is on (a failure after 20 s)
//   back         one screen back
//   shot:NAME    the window saved as FOLDER/NAME.png
//   mark:NAME    nothing (its trace line is a point in time for a watcher outside)
//   timers       traces the running timers and animations of widgets not on screen
//   rest:S       S seconds of nothing, then traces what woke the program meanwhile
//   minimize, restore   the window minimized, shown again
// QV_DEMO_SHOT_STEPS (steps separated by ";") replaces the list the account's role gets.
// Each step waits for the one before to settle for a fixed pause. With QV_DEMO_CHECK=1 (the
// walk of scripts/demo --check-all) each step instead waits until the app's requests have
// ended, and the trace names ("app: demo check failed: …") every step that could not be done,
// every error toast and every error screen.
void startDemoShots(QWidget *shell);

// The steps for a role ("teacher" or any other) unless QV_DEMO_SHOT_STEPS gives its own.
QStringList demoShotSteps(const QString &role, const QString &override);
// Whether a base address points at this machine (the only case the pictures are taken in).
bool isLocalApiBase(const QString &baseUrl);
// Whether a picture's name is a plain file name (ASCII letters, digits, "_", "-"), so that no
// step writes outside the folder.
bool isDemoShotName(const QString &name);
