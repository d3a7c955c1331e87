#pragma once

#include <QStringList>

class QWidget;

// Pictures of the real program for looking over a local demo. With QV_DEMO_SHOTS set to a
// folder, and only while the program talks to a server on this machine (the demo server), the
// signed-in shell walks a list of steps once it is shown and then quits:
//   tab:N        the main tab N (0 home, 1 play, …)
//   open:NAME    a screen pushed on top: chat (Reza's thread), duel, duo, pet, board,
//                notifications, courses, teacher_hub
//   tap:NAME     the first visible control of that object name on the top screen
//   back         one screen back
//   shot:NAME    the window saved as FOLDER/NAME.png
// QV_DEMO_SHOT_STEPS (steps separated by ";") replaces the list the account's role gets.
// Each step waits for the one before to settle for a fixed pause: these pictures are for
// people to look at, not for checks.
void startDemoShots(QWidget *shell);

// The steps for a role ("teacher" or any other) unless QV_DEMO_SHOT_STEPS gives its own.
QStringList demoShotSteps(const QString &role, const QString &override);
// Whether a base address points at this machine (the only case the pictures are taken in).
bool isLocalApiBase(const QString &baseUrl);
// Whether a picture's name is a plain file name (ASCII letters, digits, "_", "-"), so that no
// step writes outside the folder.
bool isDemoShotName(const QString &name);
