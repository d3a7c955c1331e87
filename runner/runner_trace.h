#pragma once

// One line per runner event on the standard error stream, when QV_RUNNER_TRACE=1. Off by
// default; used to follow start-up, hand-over and shutdown from outside the process.
void runnerTrace(const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
bool runnerTraceEnabled();

// One line of the start-up clock ("start: <wall> ms, cpu <cpu> ms: <step>", counted from the
// process's exec) under the same switch: where the time before the first frame goes.
void runnerStartStep(const char *step);
