#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Where a screen's named controls sit in their window, on the run's trace (QV_RUNNER_TRACE=1),
// for the tools that drive the real program: "control <name> <x> <y> <width> <height>" when a
// control appears or moves, "control <name> gone" when it is no longer shown. Names and places
// only, never a text of the screen. Does nothing while the trace is off.
void traceControlPlaces(QWidget *screen, const QStringList &names);

// Stops (and starts again) every screen's looks: a measure of the program at rest must not count
// the trace's own ten looks a second, which a user's program never makes.
void setControlTracesPaused(bool paused);
