#pragma once

#include <QString>

// The run's trace on stderr ("app: …" lines) when QV_RUNNER_TRACE=1, beside the runner's own
// lines: which start screen is shown, where its controls are, and the stop. Tools that drive
// the real program (the smoke run) wait on these lines instead of guessing with timers. It
// never carries user data: no names, texts, links or tokens.
bool appTraceEnabled();
void appTrace(const QString &line);
// A step of the start-up on the process's clock ("start: <wall> ms, cpu <cpu> ms: <step>"),
// under the same switch as the trace.
void appStartStep(const char *step);
